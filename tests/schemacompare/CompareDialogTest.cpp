// The compare windows driven offscreen on SQLite files: the tag compare's
// list, script, send and save, a side that cannot be read; the result window's
// export and run of the additions; the schema compare command end to end.
#include "RoundTrip.h"
#include "StallMeter.h"
#include "TestSupport.h"

#include "compare/DBTagCompareDialog.h"
#include "compare/SchemaDiffDialog.h"
#include "editor/EditorText.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Answers the dialogs in place of a user and keeps what they asked. GoogleTest builds a new
// fixture for each test, so the recorded requests and the answers start afresh.
struct Dialogs : ::testing::Test {
    std::vector<TDialogRequest> Asked;
    // Path given back for a save dialog. It has to be set before the click that opens the dialog.
    QString SaveAs;
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    std::function<void()> OnAsked; // as each question is asked
    void SetUp() override
    {
        // The tests compare English texts, and an earlier test may have left another language in
        // the shared manager.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        SetDialogHook([this](const TDialogRequest &r) {
            // Recorded before the callback runs, so the callback can already see the request in
            // the list.
            Asked.push_back(r);
            if (OnAsked)
                OnAsked();
            TDialogAnswer a;
            a.Button = Answer;
            if (r.Kind == TDialogKind::SaveFile)
                a.Text = SaveAs;
            return a;
        });
    }
    // The hook refers to this fixture, which is destroyed after the test, so it must not outlive
    // it.
    void TearDown() override { SetDialogHook(nullptr); }
    // Deletes a file left by an earlier run, so the database starts empty. The function returns
    // void because ASSERT_TRUE needs that; a failed open ends this function and not the calling
    // test.
    static void Open(TDBConnection &c, const QString &name)
    {
        const QString path = ScratchDir() + QLatin1Char('/') + name;
        QFile::remove(path);
        c.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        ASSERT_TRUE(c.Open());
    }
    // A file that cannot be opened reads as empty, so the checks on its content fail instead of
    // the test stopping.
    static QByteArray Read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Runs fn on the result window once it is the modal window (the progress window comes first).
void WhenResultShown(std::function<void(TSchemaDiffDialog *)> fn)
{
    // The command runs its window modally and does not return until it is closed, so the callback
    // has to come from the event loop. Call this before the command is started.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        if (auto *d = qobject_cast<TSchemaDiffDialog *>(QApplication::activeModalWidget())) {
            // Stopped before fn is called: fn may run an event loop of its own, and a timer still
            // active would then call it a second time.
            timer->stop();
            // Deleted later, because this code runs inside the timer's own signal.
            timer->deleteLater();
            fn(d);
        }
    });
    timer->start(10);
}

} // namespace

// The tag boxes' examples and a count of one speak the interface's language.
TEST_F(Dialogs, TagCompareHintsAndOneDifferenceFollowTheLanguage)
{
    TDBConnection a, b;
    Open(a, QStringLiteral("one_a.db"));
    Open(b, QStringLiteral("one_b.db"));
    // The table exists on one side alone and has no index or other object, which gives exactly one
    // difference and so the singular form of the text.
    ASSERT_TRUE(RunSqlScript(&a, QStringLiteral("CREATE TABLE only_here (id INTEGER PRIMARY KEY);\n")).Ok);
    const std::vector<TDBConnection *> conns{&a, &b};
    const QStringList names{QStringLiteral("dev"), QStringLiteral("prod")};
    const struct {
        const char *Code, *Initial, *Final, *Status;
    } cases[] = {
        {"en", "e.g. H21", "e.g. 2025", "1 difference  |"},
        {"de", "z. B. H21", "z. B. 2025", "1 Unterschied  |"},
        {"it", "es. H21", "es. 2025", "1 differenza  |"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Code);
        TLanguageManager::Instance()->SetLanguage(QString::fromLatin1(c.Code));
        // A new dialog for each language, as the hints are checked on a window built after the
        // language was set.
        TDBTagCompareDialog d(nullptr, &conns, &names, sdSQLite);
        EXPECT_EQ(d.FSourceInitialTagEdit->placeholderText(), QString::fromUtf8(c.Initial));
        EXPECT_EQ(d.FTargetFinalTagEdit->placeholderText(), QString::fromUtf8(c.Final));
        d.FCompareButton->click();
        ASSERT_EQ(d.Diffs().size(), 1u);
        EXPECT_TRUE(d.FStatusLabel->text().startsWith(QString::fromUtf8(c.Status))) << d.FStatusLabel->text().toStdString();
    }
    // The manager is shared by the process, so the last language of the loop would otherwise reach
    // tests outside this fixture.
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
}

TEST_F(Dialogs, TagCompareListsSendsAndSavesTheScript)
{
    TDBConnection a, b;
    Open(a, QStringLiteral("dlg_a.db"));
    Open(b, QStringLiteral("dlg_b.db"));
    ASSERT_TRUE(RunSqlScript(&a, TagSourceFixture(sdSQLite)).Ok);
    ASSERT_TRUE(RunSqlScript(&b, TagTargetFixture(sdSQLite)).Ok);
    const std::vector<TDBConnection *> conns{&a, &b};
    const QStringList names{QStringLiteral("dev"), QStringLiteral("prod")};
    TDBTagCompareDialog d(nullptr, &conns, &names, sdSQLite);
    EXPECT_EQ(d.FSourceConnCombo->currentIndex(), 0);
    EXPECT_EQ(d.FTargetConnCombo->currentIndex(), 1);
    EXPECT_EQ(d.FDialectCombo->currentText(), QStringLiteral("SQLite"));
    // A tag box holding nothing but blanks must not stop the compare or count as an error.
    d.FTargetInitialTagEdit->setText(QStringLiteral("  "));
    d.FCompareButton->click();
    // One row for each difference. The assertion stops the test before a row is read that might
    // not exist.
    ASSERT_EQ(d.FDiffList->topLevelItemCount(), int(d.Diffs().size()));
    EXPECT_EQ(d.FDiffList->topLevelItemCount(), 27);
    EXPECT_EQ(d.FDiffList->topLevelItem(4)->text(0), QStringLiteral("[C] TYPE-DIFF"));
    EXPECT_EQ(d.FDiffList->topLevelItem(4)->text(6), QStringLiteral("VARCHAR(60) \u2192 VARCHAR(40)"));
    // The three counts add up to the total: 10 to add, 12 to remove and 5 to change make 27.
    EXPECT_EQ(d.FStatusLabel->text(), QStringLiteral("27 differences  |  \u279510  \u279612  \u21C65"));
    const QString script = d.FScriptMemo->toPlainText();
    EXPECT_TRUE(script.contains(QStringLiteral("-- Source: dev  [TAG: ...]")));
    EXPECT_TRUE(script.contains(QStringLiteral("CREATE TABLE \"notes\" (")));

    QString sent;
    d.OnSendScript = [&sent](const QString &s) { sent = s; };
    d.FSendButton->click();
    // The script is short enough for the pane to show it whole, so what is sent equals the text of
    // the pane. With a long script the two differ.
    EXPECT_EQ(sent, script);

    // Given without an extension: the dialog adds .sql, and the message at the end shows the file
    // name without its folder.
    SaveAs = ScratchDir() + QStringLiteral("/tagmig");
    d.FSaveButton->click();
    const QByteArray file = Read(SaveAs + QStringLiteral(".sql"));
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF-- ====")) << file.left(20).toStdString();
    EXPECT_TRUE(file.endsWith("=====\r\n"));
    // With CR LF a blank line reads CR LF CR LF, so two LF in a row could come only from bare line
    // ends.
    EXPECT_FALSE(file.contains("\n\n")) << "every line ends with CR LF";
    ASSERT_FALSE(Asked.empty());
    EXPECT_EQ(Asked.back().Text, QStringLiteral("Script saved: tagmig.sql"));
}

TEST_F(Dialogs, TagCompareShowsASideThatCannotBeReadAndComparesNothing)
{
    TDBConnection a, b;
    Open(a, QStringLiteral("dlg_c.db"));
    Open(b, QStringLiteral("dlg_d.db"));
    ASSERT_TRUE(RunSqlScript(&b, TagTargetFixture(sdSQLite)).Ok);
    // The worker opens its own copy from the parameters, which no longer lead anywhere.
    a.SetParam(QStringLiteral("Database"), QStringLiteral("/nonexistent-dir/x/y.db"));
    // Both connections are still open here, so the dialog passes its check for active connections
    // and the failure comes from the reading itself.
    const std::vector<TDBConnection *> conns{&a, &b};
    const QStringList names{QStringLiteral("dev"), QStringLiteral("prod")};
    TDBTagCompareDialog d(nullptr, &conns, &names, sdSQLite);
    d.FCompareButton->click();
    // Taken for an empty schema, the first side would make each table of the second look
    // superfluous, and the script would offer to drop them.
    EXPECT_EQ(d.FDiffList->topLevelItemCount(), 0) << "an unreadable side is no empty schema";
    EXPECT_TRUE(d.FScriptMemo->toPlainText().isEmpty());
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Kind, TDialogKind::Error);
    EXPECT_TRUE(Asked[0].Text.startsWith(QStringLiteral("Error during comparison: The schema of dev could not be read: ")))
        << Asked[0].Text.toStdString();

    Asked.clear();
    // The first side still cannot be read, but now the second is closed. The message shows that
    // both connections are checked before either schema is read.
    b.Close();
    d.FCompareButton->click();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text, QStringLiteral("Both connections must be active."));
}

TEST_F(Dialogs, TagCompareOfThousandsOfTablesKeepsTheWindowAnsweringAndTakesTheWholeScript)
{
    TDBConnection a, b;
    Open(a, QStringLiteral("dlg_many_a.db"));
    Open(b, QStringLiteral("dlg_many_b.db"));
    // Each table comes with an index, so the script has 4000 statements to run.
    const int tables = 2000;
    QString ddl;
    for (int i = 0; i < tables; ++i)
        ddl += QStringLiteral("CREATE TABLE t%1 (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, note TEXT);"
                              "CREATE INDEX ix%1 ON t%1(name);\n")
                   .arg(i);
    // One transaction around the whole script. Without it SQLite commits after each statement,
    // which is far slower for thousands of them.
    ASSERT_TRUE(RunSqlScript(&a, QStringLiteral("BEGIN;\n") + ddl + QStringLiteral("COMMIT;\n")).Ok);
    const std::vector<TDBConnection *> conns{&a, &b};
    const QStringList names{QStringLiteral("dev"), QStringLiteral("prod")};
    TDBTagCompareDialog d(nullptr, &conns, &names, sdSQLite);
    d.show();
    d.FCompareButton->click(); // the first shows the progress window for the first time
    // Compared, written and listed beside the window: only the results' hand-over is on it.
    TStallMeter stall;
    d.FCompareButton->click();
    // Read right after the click, before the checks below can add time of their own.
    EXPECT_LT(stall.WorstMs(), StallLimitMs);
    ASSERT_EQ(d.FDiffList->topLevelItemCount(), int(d.Diffs().size()));
    QString sent;
    d.OnSendScript = [&sent](const QString &s) { sent = s; };
    d.FSendButton->click();
    ASSERT_TRUE(sent.contains(QStringLiteral("CREATE TABLE \"t%1\" (").arg(tables - 1)));
    // The test is about a script longer than the pane shows, so it stops here if the script is not
    // longer than ViewLines.
    const qsizetype lines = TextShape(sent).Lines;
    ASSERT_GT(lines, ViewLines);
    // The pane holds just the start, while the sent text is the full script. This is why saving,
    // sending and running must not take their text from the pane.
    EXPECT_EQ(d.FScriptMemo->toPlainText(), ViewableStart(sent));
    EXPECT_FALSE(d.FScriptNoteLabel->isHidden());
    EXPECT_EQ(d.FScriptNoteLabel->text(), QStringLiteral("The script has %1 lines: the pane shows its start, read-only; sending it to the "
                                                         "editor, saving it or running it takes the whole script.")
                                              .arg(lines));

    SaveAs = ScratchDir() + QStringLiteral("/many.sql");
    d.FSaveButton->click();
    // Builds the expected file from the sent text: a line end is added if the last line has none,
    // then LF becomes CR LF, and the UTF-8 mark goes in front.
    QString crlf = sent.endsWith(QLatin1Char('\n')) ? sent : sent + QLatin1Char('\n');
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_TRUE(Read(SaveAs) == QByteArray("\xEF\xBB\xBF") + crlf.toUtf8()) << "the file holds the whole script";
    // The question's count was made with the script, beside the window.
    qint64 stalled = -1;
    Asked.clear();
    {
        TStallMeter stall;
        OnAsked = [&] {
            // Just the first question is measured, with -1 meaning none was asked yet. Later
            // dialogs come after the run has started, and its time would be counted too.
            if (stalled < 0)
                stalled = stall.WorstMs();
        };
        d.FRunButton->click();
        // The callback refers to the meter of this block, so it has to be cleared before the block
        // ends.
        OnAsked = nullptr;
    }
    ASSERT_FALSE(Asked.empty());
    // Two statements for each table, its CREATE TABLE and its CREATE INDEX: 2 times 2000 is 4000.
    // The question names prod, the target, as the side the script runs on.
    EXPECT_TRUE(Asked[0].Text.startsWith(QStringLiteral("Run the %1 statements of the script on prod?").arg(2 * tables))) << Asked[0].Text.toStdString();
    EXPECT_LT(stalled, StallLimitMs) << "the window waited for the count";
    QSqlQuery q(b.Database());
    // Asks the database itself. The indexes are counted because each one needs its table to exist
    // first, so 2000 of them prove the tables too.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'ix%'")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), tables) << "the run took the whole script";
    // The list is empty without another click on Compare, so the dialog has refreshed itself after
    // the run.
    EXPECT_EQ(d.FDiffList->topLevelItemCount(), 0);
    EXPECT_TRUE(d.FScriptNoteLabel->isHidden()) << "the script of no differences is shown whole";
}

TEST_F(Dialogs, SchemaCompareCommandAppliesTheAdditionsAndASecondRunIsInSync)
{
    TPalvenor explorer;
    auto *conn = new TDBConnection;
    Open(*conn, QStringLiteral("dlg_live.db"));
    ASSERT_TRUE(RunSqlScript(conn, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b INTEGER DEFAULT 3);"
                                                  "CREATE TABLE u (id INTEGER);")).Ok);
    explorer.AddConnection(conn, nullptr, QStringLiteral("live"), nullptr);
    TExplorerSchemaModel models;
    // Nothing has been captured for this connection yet, so the command has no model to compare
    // with and answers with a message instead of a window.
    RunSchemaCompareCommand(nullptr, &explorer, &models);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text, Tr(QStringLiteral("sc.model_pending")));
    // From here on the model keeps the schema as it is now. The changes on the next line reach the
    // database alone, and that makes the differences.
    models.Capture(conn);
    ASSERT_TRUE(RunSqlScript(conn, QStringLiteral("ALTER TABLE t DROP COLUMN b; DROP TABLE u; CREATE TABLE w (x INTEGER);")).Ok);

    Asked.clear();
    bool shown = false;
    QByteArray exported;
    WhenResultShown([&](TSchemaDiffDialog *d) {
        shown = true;
        // Seen from the model, column b of t and table u have to be added back, and w, which the
        // model does not know, is to be removed: 2 added, 1 removed.
        EXPECT_EQ(d->CountsLabel->text(), QStringLiteral("2 added  |  1 removed  |  0 modified  \u2014  3 total"));
        EXPECT_EQ(d->Grid->item(0, 0)->text(), QStringLiteral("DROP"));
        // In the grid a removal is a commented line. The box ticked further down makes it a live
        // statement in the exported file.
        EXPECT_EQ(d->Grid->item(0, 3)->text(), QStringLiteral("-- DROP TABLE IF EXISTS \"w\";  -- tabella non nel diagramma"));
        EXPECT_EQ(d->Grid->item(2, 0)->text(), QStringLiteral("ADD"));
        EXPECT_EQ(d->Grid->item(2, 2)->text(), QStringLiteral("T.B"));
        EXPECT_EQ(d->Grid->item(2, 3)->text(), QStringLiteral("ALTER TABLE \"t\" ADD COLUMN \"b\" INTEGER DEFAULT 3;"));
        SaveAs = ScratchDir() + QStringLiteral("/schema_migration.sql");
        d->LiveDropsCheck->setChecked(true);
        d->ExportButton->click();
        exported = Read(SaveAs);
        // The callback does not close the window itself, so the command below returns because the
        // run ends it.
        d->ApplyButton->click();
    });
    RunSchemaCompareCommand(nullptr, &explorer, &models);
    // If the window had not come up, none of the checks in the callback would have run, and the
    // test must not pass on that.
    ASSERT_TRUE(shown);
    EXPECT_TRUE(exported.startsWith("\xEF\xBB\xBF-- Schema Migration"));
    EXPECT_TRUE(exported.contains("\r\nDROP TABLE IF EXISTS \"w\";\r\n")) << exported.toStdString();
    ASSERT_EQ(Asked.size(), 4u) << "the file name, saved, one question, the summary";
    EXPECT_EQ(Asked[2].Kind, TDialogKind::Question);
    // Two statements and not three: the box for live drops is still ticked, yet it affects the
    // export alone, and running the script leaves w in place.
    EXPECT_EQ(Asked[2].Text, QStringLiteral("Run 2 statements that bring live in line with the model? Removals stay commented out."));
    EXPECT_EQ(Asked[3].Text, QStringLiteral("Migration done: 2 statements ran."));

    // What is left is the table the model never had.
    Asked.clear();
    WhenResultShown([&](TSchemaDiffDialog *d) {
        EXPECT_EQ(d->Grid->rowCount(), 1);
        d->CloseButton->click();
    });
    RunSchemaCompareCommand(nullptr, &explorer, &models);
    // With the last difference removed by hand, the next run has nothing to list. No callback is
    // set for it, as a message takes the place of the result window.
    ASSERT_TRUE(RunSqlScript(conn, QStringLiteral("DROP TABLE w;")).Ok);
    Asked.clear();
    RunSchemaCompareCommand(nullptr, &explorer, &models);
    ASSERT_EQ(Asked.size(), 1u);
    // "No differences" holds for what was compared, and the message says what was not.
    EXPECT_EQ(Asked[0].Text.toStdString(), "No differences found \u2014 the explorer's model is in sync with the database.\n\nNot compared:\n"
                                           "triggers, routines, sequences, domains as objects, privileges, comments, collations and"
                                           " storage options are not compared.");
}

TEST_F(Dialogs, SchemaCompareOfThousandsOfItemsKeepsTheWindowAnsweringAndEachRowFitsItsStatement)
{
    TPalvenor explorer;
    auto *conn = new TDBConnection;
    Open(*conn, QStringLiteral("dlg_live_many.db"));
    // One table has a single column and the other has four, so their CREATE statements take a
    // different number of lines and need rows of different height.
    ASSERT_TRUE(RunSqlScript(conn, QStringLiteral("CREATE TABLE u (id INTEGER);"
                                                  "CREATE TABLE v (id INTEGER PRIMARY KEY, a TEXT, b INTEGER, c REAL);")).Ok);
    explorer.AddConnection(conn, nullptr, QStringLiteral("live"), nullptr);
    TExplorerSchemaModel models;
    // Captured while just u and v exist. The script below drops both and creates 2000 others, so
    // model and database have no table in common.
    models.Capture(conn);
    const int tables = 2000;
    QString ddl = QStringLiteral("BEGIN;\nDROP TABLE u;\nDROP TABLE v;\n");
    for (int i = 0; i < tables; ++i)
        ddl += QStringLiteral("CREATE TABLE t%1 (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL);\n").arg(i);
    ASSERT_TRUE(RunSqlScript(conn, ddl + QStringLiteral("COMMIT;")).Ok);

    bool shown = false;
    WhenResultShown([&](TSchemaDiffDialog *d) {
        shown = true;
        // 2000 tables to drop and 2 to create make 2002 rows.
        ASSERT_EQ(d->Grid->rowCount(), tables + 2);
        std::vector<int> heights, added;
        for (int r = 0; r < d->Grid->rowCount(); ++r) {
            // The heights are noted before resizeRowsToContents is called below, since that call
            // overwrites them.
            heights.push_back(d->Grid->rowHeight(r));
            if (d->Grid->item(r, 0)->text() == QLatin1String("ADD"))
                added.push_back(r);
        }
        // The two tables the model has are created over lines of their columns; the others are dropped in one.
        ASSERT_EQ(added.size(), 2u);
        // Row 0 is a removal of one line and serves as the measure for a statement that spans
        // several.
        EXPECT_GT(heights[size_t(added[0])], heights[0]);
        EXPECT_NE(heights[size_t(added[0])], heights[size_t(added[1])]);
        // Qt measures each row here, which gives the reference. The heights the dialog set on its
        // own must be the same, row by row.
        d->Grid->resizeRowsToContents();
        for (int r = 0; r < d->Grid->rowCount(); ++r)
            ASSERT_EQ(heights[size_t(r)], d->Grid->rowHeight(r)) << "row " << r << ": " << d->Grid->item(r, 3)->text().toStdString();
        d->CloseButton->click();
    });
    RunSchemaCompareCommand(nullptr, &explorer, &models);
    ASSERT_TRUE(shown);

    // Read, compared and listed again, with the window answering until the list is on show
    // (the first run showed the progress and result windows for the first time).
    TStallMeter stall;
    // Stays at -1 if the callback is not reached, so a window that did not come up is not mistaken
    // for a fast one.
    qint64 stallMs = -1;
    WhenResultShown([&](TSchemaDiffDialog *d) {
        // Read first thing in the callback, so the figure covers the time up to the list being on
        // show and not the closing of the window.
        stallMs = stall.WorstMs();
        d->CloseButton->click();
    });
    RunSchemaCompareCommand(nullptr, &explorer, &models);
    ASSERT_GE(stallMs, 0) << "the list was not shown";
    EXPECT_LT(stallMs, StallLimitMs);
}
