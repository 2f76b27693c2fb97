// Saving a live workspace and putting it back: explorer, editor and builder wired as in the main window.
#include "app/ComponentLinks.h"
#include "project/ProjectWorkspace.h"
#include "ProjectFixtures.h"
#include "StallMeter.h"

#include "editor/sql/SQLEditor.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "querybuilder/QueryBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <tuple>

#include <gtest/gtest.h>

using namespace qv;

namespace {

using Workspace = TProjectWorkspace;

// Turns a project into text, so that two snapshots of a workspace can be compared as strings. The
// tests below collect a workspace before and after a save, a load or a refused load and compare
// the two through this. Section 3 onward drops the first three lines, the opening brace, the
// version and the saved time, so the text begins at the connections.
QString Json(const TWorkspaceProject &p)
{
    QString json, error;
    EXPECT_TRUE(BuildProjectJson(p, &json, &error));
    // The time of writing is the one member that differs between two saves.
    return json.section(QLatin1Char('\n'), 3);
}

} // namespace

TEST(ProjectWorkspace, SaveAndLoadBringEveryConnectionTabAndSnippetBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.mfdproj"));
    TWorkspaceProject before;
    {
        Workspace w;
        w.Open(QStringLiteral("alpha"), dir.filePath(QStringLiteral("a.db")));
        const int beta = w.Open(QStringLiteral("beta"), dir.filePath(QStringLiteral("b.db")));
        w.Explorer.Slots[size_t(beta)].Color = 0x123456;
        // The tab must be active first, as SetText takes no tab and writes to the current one.
        w.Editor.ActivateTab(w.Explorer.Slots[size_t(beta)].EditorTabId);
        w.Editor.SetText(QStringLiteral("select 2"));
        // The group id is what ties this additional tab to beta, so the round trip has to keep two
        // tabs under one connection.
        w.Editor.AddTab(QStringLiteral("second of beta"), QStringLiteral("select 22"), w.Explorer.Slots[size_t(beta)].GroupId);
        w.Builder.GetSnippets().push_back({1, QStringLiteral("count"), QStringLiteral("Mine"), QStringLiteral("select count(*)"), QStringLiteral("t")});
        // Makes alpha active again after the work in beta's tab; the saved active connection is
        // checked against this below.
        w.Explorer.ActivateSlot(0);
        QString error;
        ASSERT_TRUE(SaveWorkspaceProject(path, w.Explorer, &w.Editor, &w.Builder, &error)) << error.toStdString();
        EXPECT_EQ(w.Explorer.CurrentProjectFile, path);
        // Taken while the first workspace still lives; the end of the block closes its connections
        // before the second one opens the same database files.
        before = CollectWorkspace(w.Explorer, &w.Editor, &w.Builder);
        ASSERT_EQ(before.Connections.size(), 2u);
        EXPECT_EQ(before.ActiveConnection, QStringLiteral("alpha"));
    }
    Workspace w;
    // A connection that is not in the file: loading has to replace it, so two slots are expected
    // afterwards and not three.
    w.Open(QStringLiteral("old"), dir.filePath(QStringLiteral("old.db")));
    QString error;
    QStringList notes;
    ASSERT_TRUE(LoadWorkspaceProject(path, w.Explorer, &w.Editor, &w.Builder, &error, &notes)) << error.toStdString();
    EXPECT_TRUE(notes.isEmpty()) << notes.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(w.Explorer.Slots.size(), 2u);
    EXPECT_TRUE(w.Explorer.Slots[0].Connection->Connected());
    EXPECT_EQ(w.Explorer.Slots[1].Color, TColor(0x123456));
    EXPECT_EQ(w.Explorer.ActiveSlotIndex, 0);
    const TWorkspaceProject after = CollectWorkspace(w.Explorer, &w.Editor, &w.Builder);
    // Tab ids are new; everything else, the grouping by connection included, is as saved.
    auto normalise = [](TWorkspaceProject p) {
        std::map<int, int> ids;
        // Renumbers ids by first appearance: tabs 7 and 9 become 0 and 1. emplace keeps the entry
        // of an id it already knows, so a repeated id would get the same number again.
        for (auto &t : p.EditorTabs)
            t.Id = ids.emplace(t.Id, int(ids.size())).first->second;
        // The active tab goes through the same map, so it still points at the same tab; an id that
        // belongs to no tab becomes -1.
        p.ActiveEditorTab = ids.count(p.ActiveEditorTab) ? ids[p.ActiveEditorTab] : -1;
        // Builder tabs are numbered on their own, starting from 0 again.
        ids.clear();
        for (auto &t : p.BuilderTabs)
            t.Id = ids.emplace(t.Id, int(ids.size())).first->second;
        p.ActiveBuilderTab = ids.count(p.ActiveBuilderTab) ? ids[p.ActiveBuilderTab] : -1;
        // Snippet ids are left out of the comparison; their order and contents still count.
        for (auto &s : p.Snippets)
            s.Id = 0;
        return p;
    };
    EXPECT_EQ(Json(normalise(after)).toStdString(), Json(normalise(before)).toStdString());
    EXPECT_TRUE(w.EditorTitles().contains(QStringLiteral("second of beta")));
}

// A connection that does not open (a file in a missing folder, a server that refuses, a tunnel
// that does not start) stays, not connected, with its tabs; the next save writes it back as read.
TEST(ProjectWorkspace, UnopenedConnectionStaysAndIsSavedBackAsRead)
{
    // The node suffix and the notes are compared with English text below, so the language must not
    // depend on the machine.
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    QTemporaryDir dir;
    int closedPort = 0;
    {
        // Listening on port 0 lets the system pick a free port. The probe closes at the end of the
        // block, which leaves a port number where nobody listens, so a connection to it is
        // refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    TWorkspaceProject p;
    // SQLite creates a missing database file but not a missing folder, so this connection cannot
    // open.
    p.Connections.push_back({QStringLiteral("gone"), QStringLiteral("SQLite"), false, 0x00AA00,
                             {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + dir.filePath(QStringLiteral("no/such/dir/x.db"))}});
    p.Connections.push_back({QStringLiteral("down"), QStringLiteral("PostgreSQL"), false, 0x112233,
                             {QStringLiteral("DriverID=PG"), QStringLiteral("Server=127.0.0.1"),
                              QStringLiteral("Port=%1").arg(closedPort), QStringLiteral("Database=shop"),
                              QStringLiteral("User_Name=clerk"), QStringLiteral("Password=Pw-9c2e kept")}});
    // The SSH host makes this a connection through a tunnel; its port, user and host key must also
    // come back unchanged.
    p.Connections.push_back({QStringLiteral("tunnelled"), QStringLiteral("PostgreSQL"), false, 0x445566,
                             {QStringLiteral("DriverID=PG"), QStringLiteral("Server=db.internal"), QStringLiteral("Port=5432"),
                              QStringLiteral("Database=shop")},
                             QStringLiteral("bastion.example"), 2222, QStringLiteral("ops"), QString(), QStringLiteral("SHA256:abc")});
    // The only one of the four that can open, which shows that the failures before it do not stop
    // the load.
    p.Connections.push_back({QStringLiteral("here"), QStringLiteral("SQLite"), true, 0x778899,
                             {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + dir.filePath(QStringLiteral("h.db"))}});
    p.EditorTabs.push_back({1, QStringLiteral("of gone"), QStringLiteral("select 1"), false, QStringLiteral("gone"), 0});
    // The last value is the connection's position in the list: "here" is the fourth, so 3.
    p.EditorTabs.push_back({2, QStringLiteral("of here"), QStringLiteral("select 2"), false, QStringLiteral("here"), 3});
    p.ActiveConnection = QStringLiteral("here");
    const QString path = dir.filePath(QStringLiteral("p.mfdproj"));
    QString error;
    ASSERT_TRUE(WriteProjectFile(path, p, &error));
    // The later save is compared with what the reader returns from this file, not with the project
    // built by hand.
    TWorkspaceProject read;
    ASSERT_TRUE(ReadProjectFile(path, &read, &error)) << error.toStdString();

    Workspace w;
    // Must be set before the load, which opens the connections. Returning false plays a tunnel
    // that does not start, without running an SSH process.
    w.Explorer.SSHTunnelStarter = [](TPalvenor *, TConnectionSlot &) { return false; };
    QStringList notes;
    ASSERT_TRUE(LoadWorkspaceProject(path, w.Explorer, &w.Editor, &w.Builder, &error, &notes)) << error.toStdString();
    ASSERT_EQ(w.Explorer.Slots.size(), 4u);
    const char *names[] = {"gone", "down", "tunnelled", "here"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const TConnectionSlot &slot = w.Explorer.Slots[size_t(i)];
        EXPECT_EQ(slot.Name, QString::fromLatin1(names[i]));
        EXPECT_EQ(slot.Connection->Connected(), i == 3);
        // Connection nodes begin at top-level item 1, so slot 0 belongs to item 1 and slot 3 to
        // item 4.
        const QTreeWidgetItem *node = w.Explorer.topLevelItem(i + 1);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->text(0).endsWith(QStringLiteral("(not connected)")), i != 3) << node->text(0).toStdString();
    }
    // One note for each connection that did not open; "here" adds none.
    ASSERT_EQ(notes.size(), 3);
    for (const QString &note : notes) {
        SCOPED_TRACE(note.toStdString());
        EXPECT_TRUE(note.startsWith(QStringLiteral("Connection \"")));
        EXPECT_TRUE(note.endsWith(QStringLiteral("\n\nThe connection stays in the project, not connected, and is saved as it was.")));
    }
    const int goneGroup = w.Explorer.Slots[0].GroupId;
    bool goneTabFound = false;
    // The tab is looked up by its title, because tab ids are given anew on loading.
    for (const TEditorTab &t : w.Editor.Tabs)
        if (t.Name == QLatin1String("of gone")) {
            goneTabFound = true;
            EXPECT_EQ(t.GroupId, goneGroup) << "the tab stays with its connection";
        }
    EXPECT_TRUE(goneTabFound);

    const QString again = dir.filePath(QStringLiteral("again.mfdproj"));
    ASSERT_TRUE(SaveWorkspaceProject(again, w.Explorer, &w.Editor, &w.Builder, &error)) << error.toStdString();
    TWorkspaceProject reread;
    ASSERT_TRUE(ReadProjectFile(again, &reread, &error)) << error.toStdString();
    // Only the connections are copied into two otherwise empty projects, so new tab ids and other
    // workspace state cannot make the texts differ.
    TWorkspaceProject connectionsRead, connectionsSaved;
    connectionsRead.Connections = read.Connections;
    connectionsSaved.Connections = reread.Connections;
    EXPECT_EQ(Json(connectionsSaved).toStdString(), Json(connectionsRead).toStdString());
}

// Each refused load must leave the connections, tabs, snippets and current project file untouched,
// so a file has to be read and checked in full before anything is replaced.
TEST(ProjectWorkspace, AFileThatDoesNotReadLeavesTheWorkspaceAsItWas)
{
    QTemporaryDir dir;
    Workspace w;
    w.Open(QStringLiteral("keep"), dir.filePath(QStringLiteral("k.db")));
    // A recognisable value that a refused load must not overwrite.
    w.Explorer.CurrentProjectFile = QStringLiteral("previous.mfdproj");
    const QString before = Json(CollectWorkspace(w.Explorer, &w.Editor, &w.Builder));
    const QString damaged = dir.filePath(QStringLiteral("d.mfdproj"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The connection list is well formed and the fault comes later, a tab id that is text instead
    // of a number. A loader that applied the connections as it read them would already have
    // changed the workspace.
    f.write(R"({"connections":[{"label":"x","params":["DriverID=SQLite"]}],"editor_tabs":[{"id":"one"}]})");
    f.close();
    // Whole projects of both forms with one byte of a member's name damaged.
    QStringList paths = {damaged, dir.filePath(QStringLiteral("missing.mfdproj"))};
    for (const auto &[form, from, to] : {std::tuple{TProjectForm::Text, "\"connections\"", "\"connectionz\""},
                                         std::tuple{TProjectForm::DataSet, "\"format\"", "\"formaT\""}}) {
        // The list already holds two paths, so the files are named whole2 and whole3 and do not
        // overwrite each other.
        const QString path = dir.filePath(QStringLiteral("whole%1.mfdproj").arg(paths.size()));
        QString error;
        ASSERT_TRUE(WriteProjectFile(path, CollectWorkspace(w.Explorer, &w.Editor, &w.Builder), &error, form)) << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        // Makes sure the key is there to be damaged; otherwise the replacement would do nothing
        // and the file would stay a good project.
        ASSERT_TRUE(bytes.contains(from));
        // Reading left the position at the end. Both names have the same length, so writing from
        // the start covers the old bytes exactly and no truncation is needed.
        file.seek(0);
        file.write(QByteArray(bytes).replace(from, to));
        // Closing flushes the change to disk before the load opens the file by its path.
        file.close();
        paths << path;
    }
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        QStringList notes;
        EXPECT_FALSE(LoadWorkspaceProject(path, w.Explorer, &w.Editor, &w.Builder, &error, &notes));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Json(CollectWorkspace(w.Explorer, &w.Editor, &w.Builder)), before);
        EXPECT_EQ(w.Explorer.CurrentProjectFile, QStringLiteral("previous.mfdproj"));
    }
}

TEST(ProjectWorkspace, ATabLongerThanTheEditorTakesIsOpenedKeptAndSavedWhole)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    QTemporaryDir dir;
    const QString row = QStringLiteral("INSERT INTO t VALUES (1, 'a');\n");
    // Integer division rounds down, so one more row always takes the text past the limit. With a
    // limit of 100 and this row of 31 characters, 100 / 31 is 3, and 4 rows give 124.
    const QString dump = row.repeated(int(TSQLEditor::TextLimit / row.size() + 1));
    TWorkspaceProject p;
    p.Connections.push_back({QStringLiteral("here"), QStringLiteral("SQLite"), true, 0x778899,
                             {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + dir.filePath(QStringLiteral("h.db"))}});
    // The connection's own tab takes the text in place (a new tab is the editor's own test).
    p.EditorTabs.push_back({1, QStringLiteral("of here"), dump, true, QStringLiteral("here"), 0});
    p.ActiveConnection = QStringLiteral("here");
    const QString path = dir.filePath(QStringLiteral("p.mfdproj"));
    QString error;
    ASSERT_TRUE(WriteProjectFile(path, p, &error)) << error.toStdString();

    Workspace w;
    QStringList notes;
    ASSERT_TRUE(LoadWorkspaceProject(path, w.Explorer, &w.Editor, &w.Builder, &error, &notes)) << error.toStdString();
    ASSERT_EQ(w.Explorer.Slots.size(), 1u);
    // Puts the connection's tab on show, as the questions below concern the current tab.
    w.Editor.ActivateTab(w.Explorer.Slots[0].EditorTabId);
    // The text went into the tab that came with the connection; no second one was opened for it.
    EXPECT_EQ(w.Editor.Tabs.size(), 1u);
    // Text over the limit is held beside the edit widget, which shows a placeholder in its place,
    // while GetText still returns all of it.
    EXPECT_TRUE(w.Editor.IsTextHeld());
    // Compared inside EXPECT_TRUE so that a failure does not print two huge texts.
    EXPECT_TRUE(w.Editor.GetText() == dump);
    EXPECT_FALSE(w.Editor.reEditor->placeholderText().isEmpty());
    // Saved again, the project holds the text whole.
    const TWorkspaceProject after = CollectWorkspace(w.Explorer, &w.Editor, &w.Builder);
    ASSERT_EQ(after.EditorTabs.size(), 1u);
    EXPECT_TRUE(after.EditorTabs[0].SQL == dump);
    // The project holds the text it opened with: nothing of it is unsaved.
    EXPECT_FALSE(after.EditorTabs[0].Modified);
}

// Sets the slot's fields by hand to the state a tunnel leaves, over an ordinary SQLite connection,
// so neither an SSH process nor a server is needed.
TEST(ProjectWorkspace, TunnelledConnectionIsSavedWithItsRealServer)
{
    QTemporaryDir dir;
    Workspace w;
    const int s = w.Open(QStringLiteral("tunnelled"), dir.filePath(QStringLiteral("t.db")));
    TConnectionSlot &slot = w.Explorer.Slots[size_t(s)];
    // What a running tunnel leaves behind: the local end in the parameters, the target in the slot.
    slot.Connection->SetParam(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    slot.Connection->SetParam(QStringLiteral("Port"), QStringLiteral("40001"));
    slot.LocalPort = 40001;
    slot.SavedServer = QStringLiteral("db.internal");
    slot.SavedPort = QStringLiteral("5432");
    slot.TunnelRewroteParams = true;
    slot.OriginalServer = QStringLiteral("db.internal");
    slot.OriginalPort = QStringLiteral("5432");
    slot.SSHHost = QStringLiteral("bastion");
    // Port 0 stands for no port given; the project is expected to hold 22, the standard SSH port.
    slot.SSHPort = 0;
    slot.SSHUser = QStringLiteral("ops");
    slot.SSHPassword = QStringLiteral("never saved");
    slot.SSHHostKey = QStringLiteral("SHA256:abcdefghijklmnopqrstuvwxyz0123456789ABCDEFG");
    const TWorkspaceProject p = CollectWorkspace(w.Explorer, &w.Editor, &w.Builder);
    ASSERT_EQ(p.Connections.size(), 1u);
    const TProjectConnection &c = p.Connections[0];
    EXPECT_TRUE(c.Params.contains(QStringLiteral("Server=db.internal")));
    EXPECT_TRUE(c.Params.contains(QStringLiteral("Port=5432")));
    EXPECT_EQ(c.SSHHost, QStringLiteral("bastion"));
    EXPECT_EQ(c.SSHPort, 22);
    EXPECT_EQ(c.SSHHostKey, slot.SSHHostKey);
    QString text, error;
    ASSERT_TRUE(BuildProjectJson(p, &text, &error)) << error.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"ssh_hostkey\"")));
    // The SSH password stays out of the project text, while the host key is written.
    EXPECT_FALSE(text.contains(QStringLiteral("never saved")));
    // The live connection keeps pointing at the tunnel.
    EXPECT_EQ(slot.Connection->Param(QStringLiteral("Server")), QStringLiteral("127.0.0.1"));
    // Has to happen before the workspace goes out of scope, since its destructor closes all
    // connections.
    slot.LocalPort = 0; // no tunnel process to stop
}

TEST(ProjectWorkspace, ALongTabIsSavedBesideTheWindowAndOpensWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.mfdproj"));
    QString dump;
    // Grows the text to at least 8 << 20, that is 8,388,608 characters. The row number appears
    // twice in each line, so a lost, repeated or misplaced piece would show in the comparison.
    for (int i = 1; dump.size() < (8 << 20); ++i)
        dump += QStringLiteral("INSERT INTO customers (id, name, note) VALUES (%1, 'name %1', 'a note -- with \"text\"');\n").arg(i);
    // The editor takes a long text in steps driven by the event loop, so events must be processed
    // until it reports that loading is done. Each pass is given at most about 5 ms.
    const auto settle = [](Workspace &w) {
        while (w.Editor.IsTextLoading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    QString error;
    {
        Workspace w;
        w.Editor.show();
        w.Editor.ActivateTab(w.Explorer.Slots[size_t(w.Open(QStringLiteral("here"), dir.filePath(QStringLiteral("h.db"))))].EditorTabId);
        w.Editor.SetText(dump);
        settle(w);
        // The text on show painted and coloured first: that is the editor's, not the save's.
        QElapsedTimer quiet;
        // Keeps processing events for 300 ms, so that painting still queued after the load is over
        // before the measuring starts.
        for (quiet.start(); quiet.elapsed() < 300;)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Created only now, so that the worst stall it reports covers the save and not the loading
        // of the text.
        qvtest::TStallMeter stall;
        ASSERT_TRUE(SaveWorkspaceProject(path, w.Explorer, &w.Editor, &w.Builder, &error)) << error.toStdString();
        // Asked before the next save: the file is as this save left it.
        EXPECT_FALSE(ProjectChangedOnDisk(w.Explorer, path));
        EXPECT_LT(stall.WorstMs(), qvtest::StallLimitMs);
        // After a successful save the text counts as unmodified.
        EXPECT_FALSE(w.Editor.IsModified());
    }
    // The file is read directly first, so a fault in saving shows here and is not mistaken for one
    // in loading.
    TWorkspaceProject saved;
    ASSERT_TRUE(ReadProjectFile(path, &saved, &error)) << error.toStdString();
    ASSERT_EQ(saved.EditorTabs.size(), 1u);
    EXPECT_TRUE(saved.EditorTabs[0].SQL == dump);

    Workspace w;
    w.Editor.show();
    QStringList notes;
    ASSERT_TRUE(LoadWorkspaceProject(path, w.Explorer, &w.Editor, &w.Builder, &error, &notes)) << error.toStdString();
    // LoadWorkspaceProject can return while the editor is still taking in the text, so the
    // comparisons have to wait.
    settle(w);
    // The editor's own answer and the widget's contents are checked separately: unlike a text over
    // the limit, this one must really arrive in the widget.
    EXPECT_TRUE(w.Editor.GetText() == dump);
    EXPECT_TRUE(w.Editor.reEditor->toPlainText() == dump);
}
