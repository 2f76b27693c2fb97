// Backup and restore round trips through gbak on Firebird and pg_dump and
// pg_restore on PostgreSQL, driven through the wizard: the table's rows come
// back after they were changed, no running process shows the password on its
// command line, and the explorer's own connection on the target is closed for
// the run and open again afterwards.
#include "../../explorer/ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/tools/ToolRunner.h"
#include "explorer/tools/ToolWizards.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Typed into each wizard's password field and then searched for in the command lines, so it has to
// be a text that no other process would carry by chance.
const QString Secret = QStringLiteral("Pw-7d1f-never-shown");

// ASSERT_TRUE returns from this helper only. A failed statement marks the test as failed and shows
// its SQL, but the calling test runs on.
void Exec(TDBConnection &conn, const QString &sql)
{
    QSqlQuery q(conn.Database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// Gives -1 when the query fails or yields no row. No count can be -1, so a failed query never
// passes for an empty table where 0 is expected.
int Count(TDBConnection &conn, const QString &sql)
{
    QSqlQuery q(conn.Database());
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// A fresh PostgreSQL database of the name (any text), with the server's admin connection
// and one on the new database, dropped again when it goes.
struct TFreshPgDatabase {
    // Two connections, because PostgreSQL cannot drop a database from a session that is inside it:
    // Admin creates and drops, Conn works in the new database.
    TDBConnection Admin, Conn;
    QString Quoted;
    bool Open(const TServerSettings &s, const QString &name, QString *error)
    {
        // Doubling the inner quotes keeps any text one identifier: a"b becomes "a""b", and spaces,
        // equals signs and apostrophes need nothing more. Set before Admin opens, so the
        // destructor has it whenever Admin is connected.
        Quoted = QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        if (!OpenServerConnection(Admin, QStringLiteral("PG"), s, error))
            return false;
        QSqlQuery q(Admin.Database());
        // The drop comes first because a run that was cut short may have left the database behind,
        // and CREATE DATABASE fails on an existing name.
        if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + Quoted) || !q.exec(QStringLiteral("CREATE DATABASE ") + Quoted)) {
            *error = q.lastError().text();
            return false;
        }
        TServerSettings own = s;
        // The name goes in unquoted here: this is a connection setting, not SQL.
        own.Database = name;
        return OpenServerConnection(Conn, QStringLiteral("PG"), own, error);
    }
    ~TFreshPgDatabase()
    {
        // Conn has to close first, since PostgreSQL refuses to drop a database that still has
        // sessions. If Admin never opened there is nothing to drop.
        Conn.Close();
        if (Admin.Connected())
            QSqlQuery(Admin.Database()).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + Quoted);
    }
};

// Watches every process's command line while a tool runs.
struct CommandLineWatch {
    // Fires only while this thread's event loop runs, so samples are taken when the tool run lets
    // events through.
    QTimer Timer;
    bool SawSecret = false;
    QStringList ToolLines;
    explicit CommandLineWatch(const QString &tool)
    {
        QObject::connect(&Timer, &QTimer::timeout, [this, tool] {
            // Relies on Linux's /proc. A process that ended after the listing fails to open and is
            // skipped, as is a directory without a cmdline.
            for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                QFile f(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                // The arguments are separated by zero bytes; as spaces they make one searchable
                // line.
                const QString line = QString::fromLocal8Bit(f.readAll().replace('\0', ' '));
                // Looked for in every process, not just the tool's, so a shell or helper started
                // along the way counts too.
                if (line.contains(Secret))
                    SawSecret = true;
                if (line.contains(tool) && !ToolLines.contains(line))
                    ToolLines << line;
            }
        });
        Timer.start(2);
    }
};

// Answers Yes to every dialog so that no question blocks the run, and keeps the requests in order,
// so Seen.back() is the closing message. The hook is global and points at this object, hence the
// reset in the destructor.
struct Answers {
    std::vector<TDialogRequest> Seen;
    Answers()
    {
        SetDialogHook([this](const TDialogRequest &r) {
            Seen.push_back(r);
            return TDialogAnswer{QMessageBox::Yes, QString()};
        });
    }
    ~Answers() { SetDialogHook(nullptr); }
};

void RunWatched(TToolWizard &w, const QString &toolName)
{
    CommandLineWatch watch(toolName);
    const int code = w.RunTool();
    EXPECT_FALSE(watch.SawSecret) << "the password was on a command line";
    // Without a sighting of the tool, not having seen the password would prove nothing.
    EXPECT_FALSE(watch.ToolLines.isEmpty()) << "the tool's command line was seen while it ran";
    EXPECT_EQ(code, 0) << w.Log->toPlainText().toStdString();
}

// The tests compare whole messages such as "Restore completed.", so the language is fixed.
struct RoundTrip : ::testing::Test {
    void SetUp() override { TLanguageManager::Instance()->SetLanguage(QStringLiteral("en")); }
};

} // namespace

// The permission bits of a file, as every user of the machine sees them.
static int ModeOf(const QString &path)
{
    struct stat st {};
    // The mask drops the file type and keeps the nine permission bits. A missing file gives -1,
    // which never equals 0600.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST_F(RoundTrip, FirebirdThroughGbak)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    TServerSettings own = *s;
    own.Database = ScratchDir() + QStringLiteral("/roundtrip.fdb");
    const QString backupFile = ScratchDir() + QStringLiteral("/roundtrip.fbk");
    // A file left from an earlier run could otherwise satisfy the size check.
    QFile::remove(backupFile);
    QString error;
    ASSERT_TRUE(CreateFirebirdDatabase(own.Database, &error)) << error.toStdString();

    TPalvenor tree;
    TRecordingEditor editor;
    tree.Editor = &editor;
    auto *conn = new TDBConnection;
    ASSERT_TRUE(OpenServerConnection(*conn, QStringLiteral("FB"), own, &error)) << error.toStdString();
    Exec(*conn, QStringLiteral("CREATE TABLE KEEP_ME (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))"));
    // The system tables serve as a ready source of rows with distinct ids; a new database already
    // has them.
    Exec(*conn, QStringLiteral("INSERT INTO KEEP_ME SELECT RDB$RELATION_ID, RDB$RELATION_NAME FROM RDB$RELATIONS"));
    // gbak reads through its own connection and sees only committed data.
    conn->Database().commit();
    const int rows = Count(*conn, QStringLiteral("SELECT COUNT(*) FROM KEEP_ME"));
    // Guards the final comparison, which would mean little with hardly any rows.
    ASSERT_GT(rows, 10);
    tree.AddConnection(conn, &editor, QStringLiteral("FBRT"), nullptr);

    Answers answers;
    {
        TToolWizard backup(TToolKind::Backup, sdFirebird, conn->Params);
        WatchToolTarget(backup, &tree); // the embedded engine needs the file to itself
        EXPECT_EQ(backup.EditDatabase->text(), own.Database);
        // The embedded engine opens the file itself: no host or port is filled in.
        EXPECT_EQ(backup.EditHost->text(), QString());
        EXPECT_EQ(backup.EditPort->text(), QString());
        backup.EditPassword->setText(Secret);
        backup.EditFile->setText(backupFile);
        RunWatched(backup, QStringLiteral("gbak"));
        EXPECT_TRUE(QFileInfo(backupFile).size() > 0);
        EXPECT_EQ(ModeOf(backupFile), 0600);
        EXPECT_EQ(answers.Seen.back().Text, QStringLiteral("Backup completed.\n") + backupFile);
    }

    // With the table emptied and committed, rows found later can only come from the backup file.
    Exec(*conn, QStringLiteral("DELETE FROM KEEP_ME"));
    conn->Database().commit();
    ASSERT_EQ(Count(*conn, QStringLiteral("SELECT COUNT(*) FROM KEEP_ME")), 0);

    TToolWizard restore(TToolKind::Restore, sdFirebird, conn->Params);
    WatchToolTarget(restore, &tree);
    bool closedDuringRun = false;
    // Taken after WatchToolTarget has put its hook in place. The replacement has to call that hook
    // first, then looks at the state it left; without the call the connection would not be closed
    // for the run.
    const auto before = restore.BeforeRun;
    restore.BeforeRun = [&](const TToolForm &f) {
        before(f);
        closedDuringRun = !conn->Connected();
    };
    EXPECT_EQ(restore.EditHost->text(), QString());
    restore.EditPassword->setText(Secret);
    restore.EditFile->setText(backupFile);
    RunWatched(restore, QStringLiteral("gbak"));
    EXPECT_TRUE(closedDuringRun) << "the explorer's connection on the target is closed for the run";
    ASSERT_TRUE(conn->Connected()) << "and open again afterwards";
    EXPECT_EQ(Count(*conn, QStringLiteral("SELECT COUNT(*) FROM KEEP_ME")), rows);
    EXPECT_EQ(answers.Seen.back().Text, QStringLiteral("Restore completed."));
    EXPECT_TRUE(restore.Log->toPlainText().contains(QStringLiteral("Exit code: 0")));
    tree.CloseAllConnections();
}

TEST_F(RoundTrip, PostgreSQLThroughPgDumpAndPgRestore)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TFreshPgDatabase db;
    QString error;
    ASSERT_TRUE(db.Open(*s, QStringLiteral("qv_tools_rt"), &error)) << error.toStdString();
    TDBConnection &conn = db.Conn;
    Exec(conn, QStringLiteral("CREATE TABLE keep_me (id int PRIMARY KEY, name text)"));
    // The names run from 'row 1' to 'row 500', so exactly one row is called 'row 77' after the
    // restore.
    Exec(conn, QStringLiteral("INSERT INTO keep_me SELECT g, 'row ' || g FROM generate_series(1, 500) g"));

    const QString dump = ScratchDir() + QStringLiteral("/roundtrip.dump");
    QFile::remove(dump);
    Answers answers;
    // A backup made before, readable by all: the new one in its place is not.
    for (const bool existing : {false, true}) {
        // The first pass left the dump at 0600; this widens it to 0644. Writing into the same file
        // would keep 0644 and fail the mode check below.
        if (existing)
            QFile::setPermissions(dump, QFile::permissions(dump) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
        TToolWizard backup(TToolKind::Backup, sdPostgreSQL, conn.Params);
        EXPECT_EQ(backup.EditHost->text(), s->Host);
        EXPECT_EQ(backup.EditPort->text(), QString::number(s->Port));
        backup.EditPassword->setText(Secret);
        backup.EditFile->setText(dump);
        RunWatched(backup, QStringLiteral("pg_dump"));
        EXPECT_TRUE(QFileInfo(dump).size() > 0);
        EXPECT_EQ(ModeOf(dump), 0600) << existing;
    }
    // The runs must not leave the password in this process's own environment. A PGPASSWORD with
    // another value, set by whoever runs the tests, is accepted.
    EXPECT_FALSE(qEnvironmentVariableIsSet("PGPASSWORD") && qEnvironmentVariable("PGPASSWORD") == Secret);

    // Ten rows stay behind, so the restore has to replace them as well as bring back the other
    // 490: the count must be 500 again.
    Exec(conn, QStringLiteral("DELETE FROM keep_me WHERE id > 10"));
    Exec(conn, QStringLiteral("CREATE TABLE added_later (x int)"));
    TToolWizard restore(TToolKind::Restore, sdPostgreSQL, conn.Params);
    restore.EditPassword->setText(Secret);
    restore.EditFile->setText(dump);
    RunWatched(restore, QStringLiteral("pg_restore"));
    EXPECT_EQ(Count(conn, QStringLiteral("SELECT count(*) FROM keep_me")), 500);
    EXPECT_EQ(Count(conn, QStringLiteral("SELECT count(*) FROM keep_me WHERE name = 'row 77'")), 1);

    // A failing run reports errors and says so in the log.
    restore.EditFile->setText(ScratchDir() + QStringLiteral("/missing.dump"));
    // Called directly, because RunWatched expects exit code 0.
    EXPECT_NE(restore.RunTool(), 0);
    EXPECT_EQ(answers.Seen.back().Text, QStringLiteral("Restore ended with errors."));
}

// A database name that reads as a connection string names only a database: the dump and
// the password go to the connection's own server, never to the host and port the name holds.
TEST_F(RoundTrip, PostgreSQLDatabaseNameHoldingEqualsStaysOneName)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    QTcpServer other;
    // Port 0 lets the system pick a free port, which is then written into the database name.
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    int reached = 0;
    QObject::connect(&other, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *peer = other.nextPendingConnection()) {
            ++reached;
            // Dropping the peer at once makes a tool that came here fail instead of waiting for a
            // reply.
            peer->abort();
            peer->deleteLater();
        }
    });
    const QString name = QStringLiteral("dbname=qvtest host=127.0.0.1 port=%1 it's").arg(other.serverPort());
    TFreshPgDatabase db;
    QString error;
    ASSERT_TRUE(db.Open(*s, name, &error)) << error.toStdString();
    TDBConnection &conn = db.Conn;
    Exec(conn, QStringLiteral("CREATE TABLE only_here (id int)"));
    Exec(conn, QStringLiteral("INSERT INTO only_here SELECT generate_series(1, 7)"));

    const QString dump = ScratchDir() + QStringLiteral("/equals.dump");
    QFile::remove(dump);
    Answers answers;
    TToolWizard backup(TToolKind::Backup, sdPostgreSQL, conn.Params);
    EXPECT_EQ(backup.EditDatabase->text(), name);
    backup.EditPassword->setText(Secret);
    backup.EditFile->setText(dump);
    RunWatched(backup, QStringLiteral("pg_dump"));
    Exec(conn, QStringLiteral("DELETE FROM only_here"));
    TToolWizard restore(TToolKind::Restore, sdPostgreSQL, conn.Params);
    restore.EditPassword->setText(Secret);
    restore.EditFile->setText(dump);
    RunWatched(restore, QStringLiteral("pg_restore"));
    EXPECT_EQ(Count(conn, QStringLiteral("SELECT count(*) FROM only_here")), 7);
    // Connections are counted in a signal handler, so pending events are delivered before the
    // counter is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(reached, 0) << "a tool connected to the port the database name holds";
}
