// A workspace with server connections saved and reopened: every connection open again
// with its parameters, the secret one decrypted, and nothing secret in the file.
#include "TestSupport.h"

#include "app/ComponentLinks.h"
#include "project/ProjectWorkspace.h"
#include "../ProjectFixtures.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/ExplorerTree.h"
#include "platform/Connection.h"
#include "querybuilder/QueryBuilder.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

using Workspace = TProjectWorkspace;

// The order of the entries matters: the test compares this whole list with the parameters read
// back, and list equality fails on a changed order as well as on a changed value.
QStringList ServerParams(const QString &driver, const TServerSettings &s, const QString &password)
{
    return {QStringLiteral("DriverID=") + driver, QStringLiteral("Server=") + s.Host,
            QStringLiteral("Port=") + QString::number(s.Port), QStringLiteral("Database=") + s.Database,
            QStringLiteral("User_Name=") + s.User, QStringLiteral("Password=") + password};
}

} // namespace

TEST(ProjectServer, EngineConnectionsRoundTripThroughAProject)
{
    const TSignedIn signedIn; // secrets are encrypted under a key of the user's
    auto pg = PostgresSettings();
    QV_REQUIRE_SERVER(pg, "PostgreSQL");
    auto my = MariaDbSettings();
    QV_REQUIRE_SERVER(my, "MariaDB");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("engines.mfdproj"));
    const QString secret = pg->Password;
    const QStringList pgParams = ServerParams(QStringLiteral("PG"), *pg, secret);
    const QStringList myParams = ServerParams(QStringLiteral("MySQL"), *my, my->Password);
    {
        // The inner scope ends this workspace before the file is opened again, so the connections
        // checked below can come only from the project file and not from objects still alive.
        Workspace w;
        w.Add(QStringLiteral("pg"), pgParams);
        w.Add(QStringLiteral("maria"), myParams);
        // This entry has no password, which is why only two encrypted values are expected in the
        // file. It is added last and so becomes slot 2, the one expected to be active after
        // loading.
        w.Add(QStringLiteral("lite"), {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + dir.filePath(QStringLiteral("l.db"))});
        QString error;
        ASSERT_TRUE(SaveWorkspaceProject(path, w.Explorer, &w.Editor, &w.Builder, &error)) << error.toStdString();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The plain password must be absent, and the count that follows shows that the two server
    // passwords were written in encrypted form and not simply dropped.
    EXPECT_FALSE(text.contains("Password=" + secret.toUtf8()));
    EXPECT_EQ(text.count("\"Password=ENC:"), 2);

    Workspace w;
    QString error;
    QStringList notes;
    ASSERT_TRUE(LoadWorkspaceProject(path, w.Explorer, &w.Editor, &w.Builder, &error, &notes)) << error.toStdString();
    EXPECT_TRUE(notes.isEmpty()) << notes.join(QLatin1Char('\n')).toStdString();
    // A fatal check, since the lines below index the slots without looking at the size again.
    ASSERT_EQ(w.Explorer.Slots.size(), 3u);
    EXPECT_EQ(w.Explorer.Slots[0].Connection->Params, pgParams);
    EXPECT_EQ(w.Explorer.Slots[1].Connection->Params, myParams);
    for (const TConnectionSlot &s : w.Explorer.Slots) {
        ASSERT_TRUE(s.Connection->Connected()) << s.Name.toStdString();
        // Running a statement shows that the connection answers, beyond reporting itself as open.
        QSqlQuery q(s.Connection->Database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT 1")) && q.next()) << s.Name.toStdString();
    }
    EXPECT_EQ(w.Explorer.Slots[0].Dialect, sdPostgreSQL);
    EXPECT_EQ(w.Explorer.Slots[1].Dialect, sdMySQL);
    EXPECT_EQ(w.Explorer.ActiveSlotIndex, 2);
}
