// Where connection files live: the user's folder, not the build's, with the
// files next to the program still listed after the user's own.
#include "ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/connections/NewConnectionWizard.h"
#include "platform/Paths.h"

#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Checks which folder connection files go to and in what order the tree lists them. The first test
// reads UserConnectionsFolder with and without APPDATA, then what a new tree and its wizard make
// of it. The second gives one tree two folders filled by Touch and compares the child texts after
// RebuildTree and again after ReloadConnections.
void Touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[FireDAC]\r\nDriverID=SQLite\r\nDatabase=:memory:\r\n");
}

} // namespace

TEST(ConnectionsFolder, IsTheUsersDataFolderAndNeverTheProgramsOne)
{
    EXPECT_EQ(UserConnectionsFolder(), ScratchDir() + QStringLiteral("/Velmora/connections"));
    const QByteArray saved = qgetenv("APPDATA");
    // Removing the variable brings out the fallback folder. It is put back right after the one
    // call, because the tree built below has to see the scratch folder again.
    qunsetenv("APPDATA");
    const QString linux = UserConnectionsFolder();
    qputenv("APPDATA", saved);
    EXPECT_EQ(linux, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_FALSE(linux.isEmpty());
    EXPECT_FALSE(linux.startsWith(ProgramFolder())) << linux.toStdString();

    TPalvenor tree;
    EXPECT_EQ(tree.ConnectionsFolder, UserConnectionsFolder() + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(tree.ConnectionsFolder).isDir()) << "created so the first save can go there";
    TNewConnectionWizard w(&tree);
    EXPECT_EQ(w.EditFdcPath->text(), tree.ConnectionsFolder + QStringLiteral("MyConn.fdc"));
}

TEST(ConnectionsFolder, ListsTheUsersFilesFirstThenThoseNextToTheProgram)
{
    const QString user = ScratchDir() + QStringLiteral("/list_user/"), program = ScratchDir() + QStringLiteral("/list_program/");
    for (const QString &d : {user, program}) {
        // Files left by an earlier run would appear in the list and break the exact comparison.
        QDir(d).removeRecursively();
        QDir().mkpath(d);
    }
    Touch(user + QStringLiteral("b.fdc"));
    Touch(user + QStringLiteral("d.fdc"));
    Touch(program + QStringLiteral("a.fdc"));
    // Differs from the user's b.fdc in case alone, so the two count as one name only if case is
    // ignored.
    Touch(program + QStringLiteral("B.fdc"));
    TPalvenor tree;
    tree.SetConnectionsFolder(user);
    tree.ProgramConnectionsFolder = program;
    tree.RebuildTree();
    QTreeWidgetItem *root = Expand(tree, tree.topLevelItem(0));
    EXPECT_EQ(ChildTexts(root), (QStringList{QStringLiteral("b.fdc"), QStringLiteral("d.fdc"), QStringLiteral("a.fdc")}))
        << "the user's b.fdc hides the program's B.fdc";
    // Extra holds the full path. It shows which folder an entry came from, which the bare file
    // name in the tree cannot.
    EXPECT_EQ(TPalvenor::NodeData(root->child(0))->Extra, QFileInfo(user + QStringLiteral("b.fdc")).absoluteFilePath());
    EXPECT_EQ(TPalvenor::NodeData(root->child(2))->Extra, QFileInfo(program + QStringLiteral("a.fdc")).absoluteFilePath());

    // The same folder twice is listed once.
    tree.ProgramConnectionsFolder = user;
    tree.ReloadConnections();
    EXPECT_EQ(ChildTexts(tree.topLevelItem(0)), (QStringList{QStringLiteral("b.fdc"), QStringLiteral("d.fdc")}));
}
