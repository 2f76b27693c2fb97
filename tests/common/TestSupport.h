// Shared helpers for the GoogleTest executables: data folders, the private
// temporary folder of the run and the connection settings of the test servers.
#pragma once

#include "platform/Connection.h"
#include "platform/SQLDialect.h"

#include <QString>
#include <QSqlDatabase>
#include <functional>
#include <optional>

class QWidget;

namespace qvtest {

// tests/<area>/data, for golden files.
QString DataDir(const QString &area);

// The fresh folder that APPDATA, TEMP and TMP point at for this executable.
QString ScratchDir();

// The bytes of tests/<area>/data/<name>; a file that cannot be read fails the test.
QByteArray ReadData(const QString &area, const QString &name);

// Compares actual with the golden file tests/<area>/data/<name> byte for byte (a text as
// UTF-8). On a mismatch it writes <name>.actual beside the golden file and fails with that
// path and the first differing line. With QV_WRITE_GOLDEN=1 the golden file is rewritten
// instead, for review with git diff.
void ExpectGolden(const QString &area, const QString &name, const QByteArray &actual);
void ExpectGolden(const QString &area, const QString &name, const QString &actual);

struct TServerSettings {
    QString Host;
    int Port = 0;
    QString User;
    QString Password;
    QString Database;
};

// Settings exported by scripts/test; empty when the engine was not started.
// When QV_TEST_REQUIRE_SERVERS=1 a missing engine fails the test instead of skipping it.
std::optional<TServerSettings> PostgresSettings();
std::optional<TServerSettings> MariaDbSettings();
std::optional<TServerSettings> FirebirdSettings(); // Database is the .fdb path
bool ServersRequired();
// The settings of the test server of a dialect: PostgreSQL, MariaDB for MySQL, else Firebird.
std::optional<TServerSettings> ServerSettingsFor(qv::TSQLDialect dialect);
// The same for one case of a table of engines, which goes on to the next case when
// it is empty; a missing engine is a failure when servers are required.
std::optional<TServerSettings> CaseServerSettings(qv::TSQLDialect dialect, const char *name);
// Opens conn on a test server under the program's driver id (FB, PG, MySQL ...); waits
// while the embedded Firebird engine refuses a file another test process holds.
bool OpenServerConnection(qv::TDBConnection &conn, const QString &driverId, const TServerSettings &s, QString *error);

// Creates a fresh embedded Firebird database file at path (an old one is removed), with
// characterSet as its default and pages of pageSize bytes (0: the engine's default), through isql-fb;
// on failure returns false with isql's output in error.
bool CreateFirebirdDatabase(const QString &path, QString *error = nullptr, const QString &characterSet = QStringLiteral("UTF8"),
                            int pageSize = 0);
// The test server's settings for a database file of the embedded engine at path.
TServerSettings EmbeddedFirebird(const TServerSettings &server, const QString &path);

// Builds Firebird's EMPLOYEE sample database at path, in a UTF8 database, from the
// script the Debian package firebird3.0-examples ships, through isql-fb. False with
// the reason in error; missing is set when the package is not installed.
bool BuildFirebirdEmployee(const QString &path, QString *error, bool *missing = nullptr);

// Opens a Qt Sql connection under a unique name; the caller removes it with
// CloseTestConnection. Returns an invalid database with lastError() on failure.
QSqlDatabase OpenTestConnection(const QString &qtDriver, const TServerSettings &s, const QString &connectOptions = {});
void CloseTestConnection(QSqlDatabase &db);

// Stands for a signed-in user while it lives: secrets are then written
// encrypted under that user's key (with nobody signed in they are kept in clear).
class TSignedIn {
public:
    explicit TSignedIn(const QString &sessionKey = QStringLiteral("test-session-key"));
    ~TSignedIn();
};

// Looks at the next modal window once it shows, then closes it (a dialog is rejected
// unless reject is false).
void OnNextModal(std::function<void(QWidget *)> look, bool reject = true);

} // namespace qvtest

// Skips (or, in CI, fails) a server test whose engine is not available.
#define QV_REQUIRE_SERVER(opt, name)                                                   \
    do {                                                                               \
        if (!(opt)) {                                                                  \
            if (qvtest::ServersRequired())                                             \
                FAIL() << name << " test server settings are missing";                 \
            GTEST_SKIP() << name << " test server not configured";                     \
        }                                                                              \
    } while (0)
