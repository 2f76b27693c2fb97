#include "DocsTestModel.h"
#include "TestSupport.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"
#include "querybuilder/documents/QBHistory.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qv;

namespace {

QString Scratch(const QString &name) { return qvtest::ScratchDir() + u'/' + name; }

void AddNode(TOstrivel &b, const QString &name)
{
    auto n = std::make_unique<TQBTable>();
    n->Id = b.TakeId();
    n->Name = name;
    b.Model.Nodes.push_back(std::move(n));
}

} // namespace

TEST(StateFiles, SaveWritesBomAndCrLfAndReloads)
{
    TOstrivel b;
    ASSERT_TRUE(b.LoadStateJSON(docstest::ReadData(QStringLiteral("full_state.json"))));
    const QString path = Scratch(QStringLiteral("diagram.json"));
    QString error;
    ASSERT_TRUE(b.SaveStateFile(path, &error)) << error.toStdString();
    const QByteArray bytes = docstest::ReadBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("}\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));

    TOstrivel c;
    ASSERT_TRUE(c.LoadStateFile(path, &error)) << error.toStdString();
    EXPECT_EQ(c.GetStateJSON(), b.GetStateJSON());
    c.Undo();  // the load pushed the diagram shown before
    EXPECT_TRUE(c.Model.Nodes.empty());
}

TEST(StateFiles, ForeignFileWithoutBomAndWithLfLoads)
{
    const QString path = Scratch(QStringLiteral("foreign.json"));
    docstest::WriteBytes(path, "{\n\"tables\":[{\"id\":4,\"name\":\"T\"}]\n}\n");
    TOstrivel b;
    ASSERT_TRUE(b.LoadStateFile(path));
    ASSERT_EQ(b.Model.Nodes.size(), 1u);
    EXPECT_EQ(b.Model.Nodes[0]->Name, "T");
}

TEST(StateFiles, MissingOrDamagedFileLeavesTheDiagramAndUndoAlone)
{
    const QString damaged = Scratch(QStringLiteral("damaged.json"));
    docstest::WriteBytes(damaged, "\xEF\xBB\xBF{\"tables\":[{\"id\":1,\"name\":\"half");
    const QString wrongType = Scratch(QStringLiteral("wrongtype.json"));
    docstest::WriteBytes(wrongType, "{\"tables\":[{\"id\":1,\"x\":\"left\"}]}");
    const QString paths[] = {Scratch(QStringLiteral("nothing-here.json")), damaged, wrongType,
                             qvtest::ScratchDir(), QString()};
    for (const QString &path : paths) {
        TOstrivel b;
        AddNode(b, QStringLiteral("KEEP"));
        b.SaveUndo();
        const QString before = b.GetStateJSON();
        QString error;
        EXPECT_FALSE(b.LoadStateFile(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
        EXPECT_EQ(b.GetStateJSON(), before) << path.toStdString();
        EXPECT_EQ(b.UndoStates.size(), 1) << path.toStdString();
    }
}

TEST(StateFiles, SaveReportsAnUnwritablePath)
{
    TOstrivel b;
    QString error;
    EXPECT_FALSE(b.SaveStateFile(QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(b.SaveStateFile(Scratch(QStringLiteral("no/such/folder/x.json")), &error));
}

TEST(StateFiles, RestoreRegeneratesWithoutUndoSnapshot)
{
    TOstrivel b;
    int refreshes = 0;
    b.OnSQLChanged = [&](QObject *, const QString &) { ++refreshes; };
    EXPECT_TRUE(b.RestoreStateJSON(QStringLiteral("{\"tables\":[{\"id\":1,\"name\":\"T\",\"fields\":[{\"fn\":\"A\"}]}]}")));
    EXPECT_FALSE(b.CanUndo());
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(b.RestoreStateJSON(QStringLiteral("not json")));
    EXPECT_EQ(b.Model.Nodes.size(), 1u);
}

TEST(AutoSave, IntervalsAndSwitching)
{
    TOstrivel b;
    b.DisableAutoSave();  // before any enable: harmless
    EXPECT_EQ(b.AutoSaveTimer, nullptr);
    struct Case {
        int seconds;
        int expected;
    } cases[] = {{0, 120}, {-5, 120}, {30, 30}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s");
        b.EnableAutoSave(Scratch(QStringLiteral("auto.json")), c.seconds);
        EXPECT_TRUE(b.IsAutoSaveEnabled());
        EXPECT_EQ(b.AutoSaveInterval, c.expected);
        EXPECT_EQ(b.AutoSaveTimer->interval(), c.expected * 1000);
        EXPECT_TRUE(b.AutoSaveTimer->isActive());
    }
    b.DisableAutoSave();
    EXPECT_FALSE(b.IsAutoSaveEnabled());
    EXPECT_FALSE(b.AutoSaveTimer->isActive());
    EXPECT_EQ(b.AutoSaveInterval, 30);

    b.EnableAutoSave(QString(), 10);
    EXPECT_FALSE(b.IsAutoSaveEnabled());
    EXPECT_TRUE(b.Documents->AutoSaveTick());
}

TEST(AutoSave, FailedWriteIsReported)
{
    TOstrivel b;
    QStringList reports;
    b.Documents->OnAutoSaveFailed = [&](const QString &path, const QString &why) { reports << path << why; };
    const QString bad = Scratch(QStringLiteral("missing-folder/auto.json"));
    b.EnableAutoSave(bad, 60);
    EXPECT_FALSE(b.Documents->AutoSaveTick());
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0], bad);
    EXPECT_FALSE(reports[1].isEmpty());
    EXPECT_TRUE(b.IsAutoSaveEnabled());  // the next tick tries again
    EXPECT_TRUE(b.AutoSaveTimer->isActive());
}

TEST(AutoSave, WritesOnlyTheTabItWasStartedIn)
{
    TOstrivel b;
    const int a = b.AddQueryTab(QStringLiteral("A"), -1, QString(), 0);
    AddNode(b, QStringLiteral("IN_A"));
    const QString path = Scratch(QStringLiteral("tab-auto.json"));
    b.EnableAutoSave(path, 60);
    const int other = b.AddQueryTab(QStringLiteral("B"), -1, QString(), 0);
    AddNode(b, QStringLiteral("IN_B"));
    ASSERT_TRUE(b.Documents->AutoSaveTick());

    TOstrivel check;
    ASSERT_TRUE(check.LoadStateFile(path));
    ASSERT_EQ(check.Model.Nodes.size(), 1u);
    EXPECT_EQ(check.Model.Nodes[0]->Name, "IN_A");

    QStringList reports;
    b.Documents->OnAutoSaveFailed = [&](const QString &, const QString &why) { reports << why; };
    b.SwitchToQueryTab(a);
    SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Yes, {}}; });
    b.CloseQueryTab(a);
    SetDialogHook(nullptr);
    EXPECT_EQ(b.GetActiveQueryTabId(), other);
    EXPECT_FALSE(b.IsAutoSaveEnabled());
    EXPECT_EQ(reports.size(), 1);
}

TEST(History, FileHasThreeLinesAndReadsBack)
{
    std::vector<TQBHistoryEntry> h;
    const QDateTime t(QDate(2026, 3, 4), QTime(5, 6, 7));
    AddHistoryEntry(h, QStringLiteral("SELECT 1"), QString(), t);
    AddHistoryEntry(h, QStringLiteral("SELECT \"a\"\r\nFROM t\t-- x\\y"), QStringLiteral("note"), t);
    AddHistoryEntry(h, QStringLiteral("SELECT 3"), QString(), t);
    EXPECT_EQ(WriteHistoryText(h),
              QStringLiteral("{\"history\":[\n"
                             "{\"ts\":\"2026-03-04 05:06:07\",\"note\":\"\",\"sql\":\"SELECT 1\"},"
                             "{\"ts\":\"2026-03-04 05:06:07\",\"note\":\"note\",\"sql\":\"SELECT \\\"a\\\"\\r\\nFROM t\\t-- x\\\\y\"},"
                             "{\"ts\":\"2026-03-04 05:06:07\",\"note\":\"\",\"sql\":\"SELECT 3\"}"
                             "\n]}"));

    TOstrivel b;
    b.QueryHistory = h;
    const QString path = Scratch(QStringLiteral("history.json"));
    ASSERT_TRUE(b.SaveHistoryFile(path));
    EXPECT_TRUE(docstest::ReadBytes(path).startsWith("\xEF\xBB\xBF{\"history\":[\r\n"));
    b.ClearHistory();
    EXPECT_EQ(b.GetHistoryCount(), 0);
    ASSERT_TRUE(b.LoadHistoryFile(path));
    ASSERT_EQ(b.GetHistoryCount(), 3);
    EXPECT_EQ(b.QueryHistory[1].SQL, h[1].SQL);
    EXPECT_EQ(b.QueryHistory[1].Note, "note");
}

TEST(History, AddingSkipsBlanksAndRepeatsAndKeepsTheNewestHundred)
{
    std::vector<TQBHistoryEntry> h;
    const QDateTime t = QDateTime::currentDateTime();
    AddHistoryEntry(h, QStringLiteral(" \r\n\t"), QString(), t);
    EXPECT_TRUE(h.empty());
    AddHistoryEntry(h, QStringLiteral(" SELECT 1 "), QString(), t);
    AddHistoryEntry(h, QStringLiteral(" SELECT 1 "), QString(), t);
    EXPECT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].SQL, " SELECT 1 ");
    for (int i = 0; i < 120; ++i)
        AddHistoryEntry(h, QStringLiteral("SELECT %1").arg(i), QString(), t);
    ASSERT_EQ(h.size(), 100u);
    EXPECT_EQ(h.front().SQL, "SELECT 20");
    EXPECT_EQ(h.back().SQL, "SELECT 119");
}

TEST(History, ReadingKeepsTheNewestAndRejectsOtherShapes)
{
    QString many = QStringLiteral("{\"history\":[");
    for (int i = 1; i <= 150; ++i)
        many += QStringLiteral("%1{\"sql\":\"S%2\"}").arg(i > 1 ? QStringLiteral(",") : QString()).arg(i);
    many += QStringLiteral(",42]}");
    std::vector<TQBHistoryEntry> h;
    ASSERT_TRUE(ReadHistoryText(many, h));
    ASSERT_EQ(h.size(), 100u);
    EXPECT_EQ(h.front().SQL, "S51");
    EXPECT_EQ(h.back().SQL, "S150");
    EXPECT_TRUE(h.back().Note.isEmpty());

    const char *rejected[] = {"{\"history\":{}}", "{\"history\":\"x\"}", "[]", "{}", "{\"history\":["};
    for (const char *text : rejected) {
        EXPECT_FALSE(ReadHistoryText(QString::fromLatin1(text), h)) << text;
        EXPECT_EQ(h.size(), 100u) << text;
    }
    // Raw control characters inside strings load as they stand.
    ASSERT_TRUE(ReadHistoryText(QStringLiteral("{\"history\":[{\"sql\":\"a\tb\rc\",\"x\":1}]}"), h));
    EXPECT_EQ(h[0].SQL, "a\tb\rc");

    TOstrivel b;
    EXPECT_FALSE(b.LoadHistoryFile(Scratch(QStringLiteral("no-history.json"))));
    EXPECT_FALSE(b.LoadHistoryFile(QString()));
    EXPECT_TRUE(b.SaveHistoryFile(Scratch(QStringLiteral("empty-history.json"))));  // nothing to write
    EXPECT_FALSE(QFile::exists(Scratch(QStringLiteral("empty-history.json"))));
}

TEST(History, ListItemTexts)
{
    struct Case {
        TQBHistoryEntry entry;
        const char *text;
    } cases[] = {
        {{QStringLiteral("SELECT 1"), QStringLiteral("2026-01-02 03:04:05"), QString()},
         "2026-01-02 03:04:05 SELECT 1..."},
        {{QStringLiteral("SELECT A,\nB FROM A_VERY_LONG_TABLE_NAME_HERE"), QStringLiteral("T"), QString()},
         "T SELECT A, B FROM A_VERY_LONG_T..."},
        {{QStringLiteral("SELECT 1"), QStringLiteral("T"), QStringLiteral("monthly")}, "T - monthly"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HistoryListItemText(c.entry).toStdString(), c.text);
    }
}

TEST(HistoryDialog, EmptyHistoryShowsTheMessage)
{
    QStringList texts;
    SetDialogHook([&](const TDialogRequest &r) {
        texts << r.Text;
        return TDialogAnswer{QMessageBox::Ok, {}};
    });
    TOstrivel b;
    b.ShowHistoryDialog();
    SetDialogHook(nullptr);
    EXPECT_EQ(texts, QStringList{Tr(QStringLiteral("msg.no_history"))});
}

TEST(HistoryDialog, CopyPutsTheChosenEntryOnTheClipboard)
{
    TOstrivel b;
    b.AddHistoryEntry(QStringLiteral("SELECT OLD"), QString());
    b.AddHistoryEntry(QStringLiteral("SELECT NEW"), QString());
    QApplication::clipboard()->setText(QStringLiteral("before"));

    struct Step {
        int row;
        const char *button;
        const char *clipboard;
    } steps[] = {{1, "copyButton", "SELECT OLD"}, {-1, "recallButton", "untouched"}, {0, "closeButton", "untouched"}};
    for (const Step &s : steps) {
        if (QString::fromLatin1(s.clipboard) == "untouched")
            QApplication::clipboard()->setText(QStringLiteral("untouched"));
        QString title;
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            title = dlg->windowTitle();
            auto *list = dlg->findChild<QListWidget *>(QStringLiteral("historyList"));
            EXPECT_EQ(list->count(), 2);
            EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("SELECT NEW...")));
            if (s.row >= 0)
                list->setCurrentRow(s.row);
            dlg->findChild<QPushButton *>(QString::fromLatin1(s.button))->click();
        });
        b.ShowHistoryDialog();
        EXPECT_EQ(title, Tr(QStringLiteral("qb.w_qhist_title")).arg(2));
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), s.clipboard) << s.button;
    }
}
