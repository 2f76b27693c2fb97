// The schema import, ALTER script and diagram compare commands, driven from their actions.
#include "CommandFakes.h"
#include "TestSupport.h"

#include "commands/CommandMenu.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <deque>

using namespace qv;
using namespace cmdtest;

namespace {

// Runs the menu commands against fakes for editor and explorer, a real SQLite file and a real
// query builder. A dialog hook stands in for message boxes and file dialogs: it records each
// request and hands out queued answers in order, so a test queues them in the order the command
// asks. Both tests first import the one table through the menu, save the diagram as a JSON
// snapshot, change the model in memory and then have the two compared. Results are read from the
// editor's tabs, the clipboard, the rows of the compare dialog and the last recorded request.
class ImportCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        SetDialogHook([this](const TDialogRequest &r) {
            Requests.push_back(r);
            if (Answers.empty())
                return TDialogAnswer{QMessageBox::Ok, QString()};
            // Each dialog of whatever kind takes one answer, so an answer left over would go to
            // the next command's first dialog. With none queued, a dialog gets Ok and an empty
            // text, which is enough for closing messages.
            TDialogAnswer a = Answers.front();
            Answers.pop_front();
            return a;
        });
        Menu = new TVelmoraMenu(&Window, &Editor, nullptr, &Explorer);
        Menu->SetQueryBuilder(&Builder);
        // The menu takes the language of the settings when it starts.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        Conn.Params = {QStringLiteral("DriverID=SQLite"),
                       QStringLiteral("Database=") + QDir(qvtest::ScratchDir()).filePath(QStringLiteral("imp.db"))};
        ASSERT_TRUE(Conn.Open());
        // The database file stays in the scratch directory between tests, so a table left by an
        // earlier one has to go before the CREATE below.
        QSqlQuery(Conn.Database()).exec(QStringLiteral("DROP TABLE IF EXISTS items"));
        ASSERT_TRUE(QSqlQuery(Conn.Database()).exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, label TEXT)")));
        Explorer.Conn = &Conn;
        Snapshot = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("snapshot.json"));
        QFile::remove(Snapshot);
    }
    void TearDown() override
    {
        SetDialogHook(nullptr);
        // The runner is static and a test's lambda refers to that test's locals, so it must not
        // outlive the test.
        TQBCanvas::DialogRunner() = nullptr;
        delete Menu;
    }
    void Answer(QMessageBox::StandardButton b, const QString &text = {}) { Answers.push_back({b, text}); }
    // Refreshes the states first, then insists on an enabled action: trigger() on a disabled
    // QAction does nothing, and the test would fail later with a less telling message.
    void Trigger(int index)
    {
        Menu->UpdateActionStates();
        ASSERT_TRUE(Menu->Action(index)->isEnabled()) << index;
        Menu->Action(index)->trigger();
    }
    void ImportAll()
    {
        // Accepts the builder's input prompt with an empty text in place of a user.
        Builder.InputBox = [](const QString &, const QString &, QString &v) {
            v.clear();
            return true;
        };
        int done = 0;
        // The hook already installed is kept and called first, so its work is done by the time the
        // import counts as complete.
        const TOnImportComplete menuHook = Builder.OnImportComplete;
        Builder.OnImportComplete = [&](QObject *sender, int count, const QString &text) {
            menuHook(sender, count, text);
            ++done;
        };
        Trigger(66);
        QDeadlineTimer deadline(10000);
        // The import reports back through the event loop, so events are pumped in slices of up to
        // 20 ms, for 10 s at most. Afterwards 0 means it timed out and 2 that it completed twice;
        // both fail.
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(done, 1);
    }

    TEditorFake Editor;
    TExplorerFake Explorer;
    TOstrivel Builder;
    QMainWindow Window;
    // Deleted in TearDown, before the window, editor, explorer and builder it was given pointers
    // to are destroyed.
    TVelmoraMenu *Menu = nullptr;
    TDBConnection Conn;
    QString Snapshot;
    std::vector<TDialogRequest> Requests;
    std::deque<TDialogAnswer> Answers;
};

} // namespace

TEST_F(ImportCommands, ImportSnapshotAndAlterScript)
{
    ImportAll();
    ASSERT_EQ(Builder.Model.Nodes.size(), 1u);

    // Yes: the snapshot is saved.
    Answer(QMessageBox::Yes);
    Answer(QMessageBox::Ok, Snapshot);
    Trigger(44);
    ASSERT_TRUE(QFile::exists(Snapshot));
    EXPECT_EQ(Requests.back().Text, "Schema snapshot saved:\n" + Snapshot);

    // The diagram moves on: one column more, one less.
    TQBTable &items = *Builder.Model.Nodes[0];
    // Index 1 is label. The snapshot holds id and label, the model now id and price, so the script
    // must add price and drop label.
    items.Fields.erase(items.Fields.begin() + 1);
    items.Fields.emplace_back(QStringLiteral("price"), QStringLiteral("NUMERIC"), false, false);
    Builder.SetDialect(sdSQLite);

    // No: the script from the snapshot; the drop stays a comment unless asked for.
    for (const auto drops : {QMessageBox::No, QMessageBox::Yes}) {
        // Three dialogs in order: No chooses the script over saving, the file dialog names the
        // snapshot, and the last answer decides on the drops. The first round fills tab 0, the
        // second tab 1.
        Answer(QMessageBox::No);
        Answer(QMessageBox::Ok, Snapshot);
        Answer(drops);
        Trigger(44);
    }
    ASSERT_EQ(Editor.Tabs.size(), 2u);
    EXPECT_EQ(Editor.Tabs[0].Name, "Generated");
    EXPECT_TRUE(Editor.Tabs[0].Text.contains("ALTER TABLE \"items\" ADD COLUMN \"price\" NUMERIC;\n"));
    EXPECT_TRUE(Editor.Tabs[0].Text.contains("-- ALTER TABLE \"items\" DROP COLUMN \"label\";\n"));
    // The leading line break matters: the commented form holds the same statement after "-- ", so
    // without it this check would pass for a drop that is still a comment.
    EXPECT_TRUE(Editor.Tabs[1].Text.contains("\nALTER TABLE \"items\" DROP COLUMN \"label\";\n"));
    EXPECT_EQ(Requests.back().Text, Tr("msg.migration_include_drops"));

    // Cancel, and a cancelled file dialog, do nothing; a file that is no state gives the error text.
    Answer(QMessageBox::Cancel);
    Trigger(44);
    Answer(QMessageBox::No);
    // An empty file name is how the hook plays a cancelled file dialog.
    Answer(QMessageBox::Ok, QString());
    Trigger(44);
    EXPECT_EQ(Editor.Tabs.size(), 2u);
    const QString bad = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("bad.json"));
    {
        // The inner scope closes the file, so its content is on disk before the command reads it.
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Well-formed JSON, but an array where a state object is expected.
        f.write("[1, 2]");
    }
    Answer(QMessageBox::No);
    Answer(QMessageBox::Ok, bad);
    Trigger(44);
    ASSERT_EQ(Editor.Tabs.size(), 3u);
    EXPECT_EQ(Editor.Tabs[2].Text, "-- Could not parse old JSON for comparison");
}

TEST_F(ImportCommands, SchemaCompareShowsTheDiagramAgainstASnapshotAndCopiesTheScript)
{
    ImportAll();
    Answer(QMessageBox::Yes);
    Answer(QMessageBox::Ok, Snapshot);
    Trigger(44);
    Builder.Model.Nodes[0]->Fields.emplace_back(QStringLiteral("note"), QStringLiteral("TEXT"), false, false);
    Builder.SetDialect(sdPostgreSQL);

    QStringList rows;
    int closeWith = mrOk;
    // Stands in for running the dialog: reads the three columns of each row and closes with the
    // chosen result. If the list is not found, rows stays empty and the comparison below fails.
    TQBCanvas::DialogRunner() = [&](QDialog *d) {
        auto *list = d->findChild<QTreeWidget *>(QStringLiteral("compareList"));
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1) + "|"
                        + list->topLevelItem(i)->text(2);
        return closeWith;
    };
    // A marker text: if it is still there after closing with Ok, nothing was copied.
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    const qsizetype before = Requests.size();
    Answer(QMessageBox::Ok, Snapshot);
    Trigger(135);
    EXPECT_EQ(rows, QStringList({"CHANGED|items|+ note"}));
    EXPECT_EQ(QApplication::clipboard()->text(), "untouched");
    // One request only, the file dialog: closing with Ok brings no message.
    EXPECT_EQ(Requests.size(), before + 1);

    closeWith = mrYes;
    Answer(QMessageBox::Ok, Snapshot);
    Trigger(135);
    QFile saved(Snapshot);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The expected text comes from the same generator, fed with the saved file, so this shows that
    // the command passes its script on whole; the next check looks at the SQL itself.
    EXPECT_EQ(QApplication::clipboard()->text(), Builder.GenerateMigrationScript(QString::fromUtf8(saved.readAll())));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("ALTER TABLE \"items\" ADD COLUMN \"note\" TEXT;"));
    EXPECT_EQ(Requests.back().Text, "ALTER TABLE migration script copied to clipboard.");

    // A file that is no state object: the message, and no dialog.
    rows.clear();
    const QString bad = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("bad2.json"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not json");
    }
    Answer(QMessageBox::Ok, bad);
    Trigger(135);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(Requests.back().Text, "Could not load comparison diagram from JSON.");
}
