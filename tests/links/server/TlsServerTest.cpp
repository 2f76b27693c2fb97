// Encrypted connections on servers of the tests' own whose certificate names
// another host: the parameter rows reach the driver as written, and a row the
// driver does not know is refused by its name.
#include "OwnServer.h"

#include "explorer/connections/NewConnectionWizard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace qv;
using qvtest::TOwnServer;

namespace {

// A certificate authority and a server certificate it signed for other.example,
// made with openssl in dir; empty on success, else openssl's words.
QString MakeCertificates(const QString &dir)
{
    // QFile does not create missing folders, so the folder has to exist before ext.cnf is opened.
    // When the caller has already made it, mkpath just succeeds.
    QDir().mkpath(dir);
    QFile ext(dir + QStringLiteral("/ext.cnf"));
    if (!ext.open(QIODevice::WriteOnly) || ext.write("subjectAltName=DNS:other.example\n") < 0)
        return QStringLiteral("no extension file");
    // Closing flushes the buffered line to disk, where openssl, a separate process, can read it.
    ext.close();
    // The order matters: the first step makes the self-signed authority, the second a key and a
    // request, and the third signs that request with ca.key. The alternative name is passed in the
    // last step through ext.cnf. With -nodes the keys carry no passphrase, so no step stops to ask
    // for one.
    const QStringList steps[] = {
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
         QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.crt"), QStringLiteral("-days"),
         QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=qv-test-ca")},
        {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
         QStringLiteral("server.key"), QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
         QStringLiteral("/CN=other.example")},
        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"), QStringLiteral("-CA"),
         QStringLiteral("ca.crt"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
         QStringLiteral("-out"), QStringLiteral("server.crt"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
         QStringLiteral("ext.cnf")},
    };
    for (const QStringList &args : steps) {
        QProcess p;
        // The steps name their files without a path, so they land in dir only because openssl runs
        // there.
        p.setWorkingDirectory(dir);
        // openssl complains on standard error; merged, those words come back from readAll below.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), args);
        // False here also covers a program that could not be started or ran past 60 seconds. There
        // may be no output then, which is why errorString is added to the reason.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("openssl ") + args.join(QLatin1Char(' ')) + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) +
                   p.errorString();
    }
    // The server reads its key only when no one else may.
    const QByteArray key = QFile::encodeName(dir + QStringLiteral("/server.key"));
    // Without a postgres account the key keeps its owner. With one, a chown that fails ends the
    // setup, and the test is skipped or failed with that one word as the reason.
    if (const passwd *pw = getpwnam("postgres"))
        if (chown(key.constData(), pw->pw_uid, pw->pw_gid) != 0)
            return QStringLiteral("chown");
    QFile::setPermissions(dir + QStringLiteral("/server.key"), QFile::ReadOwner | QFile::WriteOwner);
    return QString();
}

// Starts server after making its certificates in dir; skips (or fails in CI) when it cannot.
#define QV_START_TLS_SERVER(server, dir)                                                  \
    do {                                                                                  \
        QString why = MakeCertificates(dir);                                              \
        if (why.isEmpty() && !(server).Start(&why)) {}                                    \
        else if (why.isEmpty()) break;                                                    \
        if (qvtest::ServersRequired())                                                    \
            FAIL() << why.toStdString();                                                  \
        GTEST_SKIP() << why.toStdString();                                                \
    } while (0)

// Tries one connection and gives the reason it failed. An empty string means it opened, so a
// failure that comes without words is returned as "failed" and cannot pass for success.
QString OpenError(QStringList params)
{
    TDBConnection c;
    c.Params = std::move(params);
    QString error;
    return c.Open(&error) ? QString() : (error.isEmpty() ? QStringLiteral("failed") : error);
}

} // namespace

TEST(TlsServer, PostgresChecksTheCertificateAsAsked)
{
    // A space in the folder's name: the values reach libpq quoted.
    const QString dir = QStringLiteral("/tmp/qv-tls-") + QString::number(getpid()) + QStringLiteral("/with space");
    // The destructor also runs when an ASSERT or a skip leaves the test early. It is declared
    // before server and so destroyed after it, which keeps the certificates in place until the
    // server object is gone. Dir is the parent, /tmp/qv-tls-<pid>, so "with space" goes with it.
    struct TCleanup {
        QString Dir;
        ~TCleanup() { QDir(Dir).removeRecursively(); }
    } cleanup{QFileInfo(dir).path()};
    // The certificate files named here do not exist yet; QV_START_TLS_SERVER makes them before it
    // calls Start.
    TOwnServer server(TOwnServer::Postgres, {QStringLiteral("-c"), QStringLiteral("ssl=on"), QStringLiteral("-c"),
                                             QStringLiteral("ssl_cert_file=") + dir + QStringLiteral("/server.crt"), QStringLiteral("-c"),
                                             QStringLiteral("ssl_key_file=") + dir + QStringLiteral("/server.key")});
    // Made ahead of MakeCertificates so that both folder levels can be handed to the server's
    // account first. The parent counts too: a file is reachable only through folders the account
    // may enter.
    QDir().mkpath(dir);
    if (const passwd *pw = getpwnam("postgres")) {
        (void)chown(QFile::encodeName(QFileInfo(dir).path()).constData(), pw->pw_uid, pw->pw_gid);
        (void)chown(QFile::encodeName(dir).constData(), pw->pw_uid, pw->pw_gid);
    }
    // The macro returns from the test when the server is not up, so it has to stand directly in
    // the test body. Everything after it can count on a running server.
    QV_START_TLS_SERVER(server, dir);
    const QString ca = QStringLiteral("sslrootcert=") + dir + QStringLiteral("/ca.crt");
    // One certificate gives different outcomes by sslmode: verify-full compares the host name and
    // refuses, verify-ca checks only who signed it, and require without an authority file checks
    // neither. The last two rows guard against silent loss: were "SSLMODE=verify-full" dropped,
    // the connection would open without the host check.
    const struct {
        const char *Name;
        QStringList Rows;
        const char *Refusal; // a part of the error; null: it connects, encrypted
    } cases[] = {
        {"verify-full, certificate for another host", {QStringLiteral("sslmode=verify-full"), ca}, "does not match host name"},
        {"verify-ca", {QStringLiteral("sslmode=verify-ca"), ca}, nullptr},
        {"require", {QStringLiteral("sslmode=require")}, nullptr},
        {"a keyword libpq does not know", {QStringLiteral("sslmood=require")}, "\"sslmood\""},
        {"a keyword in another letter case", {QStringLiteral("SSLMODE=verify-full"), ca}, "\"SSLMODE\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString error = OpenError(server.Params() + c.Rows);
        // A refused case has no session to query, so it ends here.
        if (c.Refusal) {
            EXPECT_TRUE(error.contains(QLatin1String(c.Refusal))) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The connection inside OpenError was local to it, so a second one is opened with the same
        // rows to look at the session itself.
        TDBConnection conn;
        conn.Params = server.Params() + c.Rows;
        ASSERT_TRUE(conn.Open());
        QSqlQuery q(conn.Database());
        // pg_stat_ssl has a row per server process; the filter picks the one serving this very
        // session.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")) && q.next());
        EXPECT_TRUE(q.value(0).toBool());
    }
    // The wizard's choices write the same rows.
    EXPECT_TRUE(OpenError(server.Params() + TlsParams(QStringLiteral("PG"), 4, dir + QStringLiteral("/ca.crt")))
                    .contains(QLatin1String("does not match host name")));
    // Choice 2 without an authority file connects, as "require" does above, while choice 4 with
    // ca.crt is refused over the host name, as verify-full is.
    EXPECT_TRUE(OpenError(server.Params() + TlsParams(QStringLiteral("PG"), 2, QString())).isEmpty());
}

TEST(TlsServer, MariaDbTakesTheDriversSslOptions)
{
    const QString dir = QStringLiteral("/tmp/qv-tls-my-") + QString::number(getpid());
    struct TCleanup {
        QString Dir;
        ~TCleanup() { QDir(Dir).removeRecursively(); }
    } cleanup{dir};
    // Each MariaDB option is a single argument, unlike the PostgreSQL ones, where every setting
    // follows its own "-c".
    TOwnServer server(TOwnServer::MariaDb, {QStringLiteral("--ssl-cert=") + dir + QStringLiteral("/server.crt"),
                                            QStringLiteral("--ssl-key=") + dir + QStringLiteral("/server.key"),
                                            QStringLiteral("--ssl-ca=") + dir + QStringLiteral("/ca.crt")});
    QV_START_TLS_SERVER(server, dir);
    // Encrypted is compared only for cases that connect; one with a Refusal ends before the cipher
    // is read.
    const struct {
        const char *Name;
        QStringList Rows;
        bool Encrypted;
        const char *Refusal; // a part of the error
    } cases[] = {
        {"no row", {}, false, nullptr},
        {"SSL_CA", {QStringLiteral("SSL_CA=") + dir + QStringLiteral("/ca.crt")}, true, nullptr},
        {"the wizard's check with the CA file", TlsParams(QStringLiteral("MySQL"), 3, dir + QStringLiteral("/ca.crt")), true, nullptr},
        // The system's authorities do not know the test's own.
        {"the wizard's check without a CA file", TlsParams(QStringLiteral("MySQL"), 3, QString()), true, "certificate"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TDBConnection conn;
        conn.Params = server.Params() + c.Rows;
        QString error;
        if (c.Refusal) {
            EXPECT_FALSE(conn.Open(&error));
            EXPECT_TRUE(error.contains(QLatin1String(c.Refusal))) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
        QSqlQuery q(conn.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) && q.next());
        // The status row is a name and a value, so column 1 holds the cipher. It is empty on a
        // plain session: "no row" gives an empty text and false, SSL_CA a cipher name and true.
        EXPECT_EQ(!q.value(1).toString().isEmpty(), c.Encrypted) << q.value(1).toString().toStdString();
    }
    // Names the driver would drop: one it does not know, one it ignores.
    for (const char *row : {"MYSQL_OPT_SSL_VERIFY_SERVER_CERT=1", "CLIENT_SSL=TRUE"}) {
        // Takes the part before the first "=", so "CLIENT_SSL=TRUE" gives CLIENT_SSL, and the
        // error must hold that name in double quotes.
        const QString name = QString::fromLatin1(row).section(QLatin1Char('='), 0, 0);
        const QString refused = OpenError(server.Params() + QStringList{QString::fromLatin1(row)});
        EXPECT_TRUE(refused.contains(QLatin1Char('"') + name + QLatin1Char('"'))) << refused.toStdString();
    }
}
