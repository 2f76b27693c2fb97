/*
 * Locates test data, checks output against golden files, reads the test servers' settings from
 * environment variables, and builds databases and connections. Settings start in FromEnv and reach
 * OpenServerConnection or OpenTestConnection by way of the caller; an empty host or a port of 0
 * there means that the parameter is left out, which is how an embedded database is addressed. The
 * golden helpers record a non-fatal GoogleTest failure and return, while the Firebird builders and
 * OpenServerConnection answer false with an error text.
 */
#include "TestSupport.h"

#include "explorer/connections/StoredSecrets.h"

#include "platform/AtomicFile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

namespace qvtest {

QString DataDir(const QString &area)
{
    return QStringLiteral(QV_TESTS_DIR) + QLatin1Char('/') + area + QStringLiteral("/data");
}

QString ScratchDir()
{
    // Relies on main having set APPDATA; the folder goes away with main's QTemporaryDir.
    return qEnvironmentVariable("APPDATA");
}

QByteArray ReadData(const QString &area, const QString &name)
{
    QFile f(DataDir(area) + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << f.fileName().toStdString() << ": " << f.errorString().toStdString();
        // The failure is non-fatal, so the caller carries on with empty bytes, the same value an
        // empty file gives.
        return {};
    }
    return f.readAll();
}

void ExpectGolden(const QString &area, const QString &name, const QByteArray &actual)
{
    const QString path = DataDir(area) + QLatin1Char('/') + name;
    const QString actualPath = path + QStringLiteral(".actual");
    // In this mode nothing is compared, and an .actual file from an earlier mismatch is dropped.
    if (qEnvironmentVariable("QV_WRITE_GOLDEN") == QLatin1String("1")) {
        QString error;
        EXPECT_TRUE(qv::WriteFileAtomically(path, actual, &error)) << path.toStdString() << ": " << error.toStdString();
        QFile::remove(actualPath);
        return;
    }
    const QByteArray expected = ReadData(area, name);
    if (actual == expected) {
        QFile::remove(actualPath);  // left by an earlier failing run
        return;
    }
    QString error;
    const bool written = qv::WriteFileAtomically(actualPath, actual, &error);
    const QList<QByteArray> want = expected.split('\n'), got = actual.split('\n');
    qsizetype i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    ADD_FAILURE() << "data/" << name.toStdString() << " differs at line " << i + 1
                  << "\n  golden: " << (i < want.size() ? want[i].toStdString() : std::string("<end>"))
                  << "\n  actual: " << (i < got.size() ? got[i].toStdString() : std::string("<end>"))
                  << (written ? "\n  actual file: " + actualPath.toStdString()
                              : "\n  actual file not written: " + error.toStdString());
}

void ExpectGolden(const QString &area, const QString &name, const QString &actual)
{
    ExpectGolden(area, name, actual.toUtf8());
}

static std::optional<TServerSettings> FromEnv(const char *prefix)
{
    const QString p = QString::fromLatin1(prefix);
    auto get = [&](const char *k) { return qEnvironmentVariable((p + QLatin1String(k)).toLatin1().constData()); };
    TServerSettings s;
    s.Host = get("_HOST");
    s.Database = get("_DB");
    // An engine counts as absent when host and database are both empty, so a database path alone
    // is enough for an embedded engine.
    if (s.Host.isEmpty() && s.Database.isEmpty())
        return std::nullopt;
    // An unset or non-numeric port becomes 0, which the connection helpers leave out.
    s.Port = get("_PORT").toInt();
    s.User = get("_USER");
    s.Password = get("_PASSWORD");
    return s;
}

std::optional<TServerSettings> PostgresSettings() { return FromEnv("QV_TEST_PG"); }
std::optional<TServerSettings> MariaDbSettings() { return FromEnv("QV_TEST_MYSQL"); }
std::optional<TServerSettings> FirebirdSettings() { return FromEnv("QV_TEST_FB"); }

TServerSettings EmbeddedFirebird(const TServerSettings &server, const QString &path)
{
    TServerSettings own = server;
    // With no host and port 0, OpenServerConnection adds neither Server nor Port; user and
    // password stay the server's.
    own.Host.clear();
    own.Port = 0;
    own.Database = path;
    return own;
}

bool CreateFirebirdDatabase(const QString &path, QString *error, const QString &characterSet, int pageSize)
{
    QFile::remove(path);
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    if (!isql.waitForStarted()) {
        if (error)
            *error = QStringLiteral("isql-fb did not start");
        return false;
    }
    const QString page = pageSize > 0 ? QStringLiteral(" PAGE_SIZE %1").arg(pageSize) : QString();
    isql.write(("CREATE DATABASE '" + path + "' USER 'SYSDBA'" + page + " DEFAULT CHARACTER SET " + characterSet + ";\n").toUtf8());
    // End of input makes isql quit; with the channel open it would wait for more statements until
    // the 30 s ran out.
    isql.closeWriteChannel();
    const bool finished = isql.waitForFinished(30000);
    // The exit code is not looked at: the old file was removed first, so a file at path now is
    // taken as success.
    if (finished && QFile::exists(path))
        return true;
    if (error)
        *error = QString::fromUtf8(isql.readAll());
    return false;
}

// Unlike in CreateFirebirdDatabase, error must not be null here; missing may be.
bool BuildFirebirdEmployee(const QString &path, QString *error, bool *missing)
{
    const QString sample = QStringLiteral("/usr/share/doc/firebird3.0-examples/examples/employee.sql.gz");
    if (missing)
        *missing = !QFile::exists(sample);
    if (!QFile::exists(sample)) {
        *error = QStringLiteral("firebird3.0-examples is not installed");
        return false;
    }
    QProcess unzip;
    unzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), sample});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) {
        *error = QStringLiteral("gzip could not read ") + sample;
        return false;
    }
    QByteArray sql = unzip.readAllStandardOutput();
    // The engine's own script, in a UTF8 database where CHAR values come back blank-padded.
    const QByteArray create = "create database 'employee.fdb';";
    // Replacing text that is not there does nothing, and the script would then create its database
    // under its own name instead of at path.
    if (!sql.contains(create)) {
        *error = QStringLiteral("The sample script creates no employee.fdb");
        return false;
    }
    QFile::remove(path);
    sql.replace(create, "create database '" + path.toUtf8() + "' user 'SYSDBA' default character set UTF8;");
    QFile script(path + QStringLiteral(".sql"));
    if (!script.open(QIODevice::WriteOnly) || script.write(sql) != sql.size()) {
        *error = QStringLiteral("Cannot write ") + script.fileName();
        return false;
    }
    script.close();
    QProcess isql;
    // Error messages join the ordinary output, so the readAll below returns both.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), script.fileName()});
    const bool finished = isql.waitForFinished(120000);
    // The temporary script goes whether or not isql succeeded.
    script.remove();
    if (finished && QFile::exists(path))
        return true;
    *error = finished ? QString::fromUtf8(isql.readAll()) : QStringLiteral("isql-fb did not finish");
    return false;
}

std::optional<TServerSettings> ServerSettingsFor(qv::TSQLDialect dialect)
{
    if (dialect == qv::sdPostgreSQL)
        return PostgresSettings();
    if (dialect == qv::sdMySQL)
        return MariaDbSettings();
    return FirebirdSettings();
}

std::optional<TServerSettings> CaseServerSettings(qv::TSQLDialect dialect, const char *name)
{
    std::optional<TServerSettings> s = ServerSettingsFor(dialect);
    if (!s && ServersRequired())
        ADD_FAILURE() << name << " test server settings are missing";
    return s;
}

bool OpenServerConnection(qv::TDBConnection &conn, const QString &driverId, const TServerSettings &s, QString *error)
{
    conn.Params = {QStringLiteral("DriverID=") + driverId, QStringLiteral("Database=") + s.Database,
                   QStringLiteral("User_Name=") + s.User, QStringLiteral("Password=") + s.Password};
    if (!s.Host.isEmpty())
        conn.Params << QStringLiteral("Server=") + s.Host;
    if (s.Port > 0)
        conn.Params << QStringLiteral("Port=") + QString::number(s.Port);
    // Up to 100 tries with a 200 ms pause after each failure, so a lasting error such as a wrong
    // password takes at least 20 s to come back.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (conn.Open(error))
            return true;
        QThread::msleep(200);
    }
    return false;
}

TSignedIn::TSignedIn(const QString &sessionKey)
{
    qv::SetSessionKeyProvider([sessionKey] { return std::optional<QString>(sessionKey); });
}

TSignedIn::~TSignedIn()
{
    // Clears the provider instead of putting back an earlier one, so these objects do not nest:
    // the end of an inner one signs the outer one out too.
    qv::SetSessionKeyProvider({});
}

bool ServersRequired()
{
    return qEnvironmentVariable("QV_TEST_REQUIRE_SERVERS") == QLatin1String("1");
}

QSqlDatabase OpenTestConnection(const QString &qtDriver, const TServerSettings &s, const QString &connectOptions)
{
    // addDatabase replaces a connection that has the same name, so each one gets a fresh UUID.
    const QString name = QStringLiteral("qvtest_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase db = QSqlDatabase::addDatabase(qtDriver, name);
    if (!s.Host.isEmpty())
        db.setHostName(s.Host);
    if (s.Port > 0)
        db.setPort(s.Port);
    db.setDatabaseName(s.Database);
    db.setUserName(s.User);
    db.setPassword(s.Password);
    db.setConnectOptions(connectOptions);
    // The caller checks the outcome through isOpen() or lastError(). The name stays registered
    // after a failure, so CloseTestConnection is still due.
    db.open();
    return db;
}

void CloseTestConnection(QSqlDatabase &db)
{
    const QString name = db.connectionName();
    db.close();
    // removeDatabase needs every handle on the connection gone, so the caller's handle is emptied
    // first, after its name was read. Queries on the connection must be gone by then too.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void OnNextModal(std::function<void(QWidget *)> look, bool reject)
{
    // On the heap because this function returns before the modal window opens; the timer then
    // ticks inside that window's own event loop.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, look, reject] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            // Stopped before look runs, since look may process events and a further tick would
            // call it again.
            timer->stop();
            timer->deleteLater();
            look(w);
            // The window is used after look, so look must not delete it when reject is true.
            if (auto *d = qobject_cast<QDialog *>(w); d && reject)
                d->reject();
        }
    });
    timer->start(10);
}

} // namespace qvtest
