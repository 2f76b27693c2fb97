#include "platform/Connection.h"

#include "platform/ConnectionLimits.h"
#include "platform/ConnectionNative.h"
#include "platform/LooseWork.h"
#include "platform/SQLDialectInfo.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QSqlError>
#include <QThread>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace qv {

QString QtDriverForDriverID(const QString &driverId)
{
    bool known = false;
    const TSQLDialect d = DialectOfDriverId(driverId, &known);
    return known ? QString::fromLatin1(DialectInfo(d).QtDriver) : QString();
}

bool OpensThroughOdbc(const QString &driverId)
{
    // The driver of an engine unknown, which SQL Server's driver ids share.
    return QtDriverForDriverID(driverId) == QLatin1String(DialectInfo(sdStandard).QtDriver);
}

TSQLDialect DialectFromDriverID(const QString &driverId, const QString &database)
{
    if (!driverId.trimmed().isEmpty())
        return DialectOfDriverId(driverId);
    const QString ext = QFileInfo(database).suffix().toLower();
    if (!ext.isEmpty())
        for (const TSQLDialectInfo &r : DialectInfos())
            if (QString::fromLatin1(r.FileSuffixes).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(ext))
                return r.Dialect;
    return sdStandard;
}

namespace {

QString NewQtName()
{
    return QStringLiteral("qvconn_") + QUuid::createUuid().toString(QUuid::Id128);
}

// The driver's own limits end most logins that hang; this one ends the rest: a
// client library without a limit of its own (Firebird's) and the statements a driver
// sends once logged in (PostgreSQL's session set-up), which no login limit covers.
constexpr int LoginGraceMs = 1000;

// A login on a thread of its own, which the caller gives up at the limit.
struct TLogin {
    std::mutex Mutex;
    std::condition_variable Ended;
    QSqlDatabase Db;
    bool Done = false;
    bool Opened = false;
    bool Abandoned = false;
    QString Error;
};

// Opens db within limitMs; false with the reason. Given up, the login goes on where
// it runs, holding nothing of the caller's, and drops the link's name when it ends:
// the caller must not use that name again.
bool OpenWithin(QSqlDatabase &db, int limitMs, QString *error, bool *abandoned)
{
    auto login = std::make_shared<TLogin>();
    login->Db = db;
    RunLoose([login] {
        const bool opened = login->Db.open();
        const QString message = opened ? QString() : login->Db.lastError().text().trimmed();
        std::unique_lock<std::mutex> lock(login->Mutex);
        login->Done = true;
        login->Opened = opened;
        login->Error = message;
        if (!login->Abandoned) {
            // The caller's copy is the link from here on.
            login->Db = QSqlDatabase();
            login->Ended.notify_all();
            return;
        }
        lock.unlock();
        const QString name = login->Db.connectionName();
        login->Db.close();
        login->Db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    });
    // A login waited for on a thread of the pool does not count against it: a login
    // that hangs holds no other work, and no later login.
    QThreadPool *pool = QThreadPool::globalInstance();
    const bool onPool = pool->contains(QThread::currentThread());
    if (onPool)
        pool->releaseThread();
    std::unique_lock<std::mutex> lock(login->Mutex);
    // The program's exit gives the wait up too: a pool thread held here would hold the exit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    bool done = login->Done;
    while (!done && !LooseWaitsEnded() && std::chrono::steady_clock::now() < until)
        done = login->Ended.wait_until(lock, std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(LooseWaitSliceMs)),
                                       [&] { return login->Done; });
    if (!done)
        login->Abandoned = true;
    lock.unlock();
    if (onPool)
        pool->reserveThread();
    *abandoned = !done;
    if (!done) {
        *error = QStringLiteral("The server did not complete the login within %1 s").arg((limitMs + 999) / 1000);
        return false;
    }
    *error = login->Error;
    return login->Opened;
}

// The rows' login limit in seconds, else the settings'.
int LoginLimitS(const TDBConnection &conn)
{
    const int rows = conn.Param(QStringLiteral("LoginTimeout")).toInt();
    return rows > 0 ? rows : ReadConnectionLimits().LoginS;
}

// Opens the closed link again within limitMs; the reason when it did not open. A login
// given up keeps the link's name to itself (it drops it when it ends): abandoned then,
// and db is let go of.
QString Reopen(QSqlDatabase &db, int limitMs, bool *abandoned)
{
    *abandoned = false;
    db.close();
    QString error;
    const bool opened = DialectOfQtDriver(db.driverName()) == sdSQLite ? db.open()
                                                                         : OpenWithin(db, limitMs, &error, abandoned);
    if (*abandoned) {
        db = QSqlDatabase();
        return error;
    }
    if (!opened) {
        if (error.isEmpty())
            error = db.lastError().text().trimmed();
        return error.isEmpty() ? QStringLiteral("The connection could not be opened") : error;
    }
    if (DialectOfQtDriver(db.driverName()) == sdMySQL && !RefuseLocalInfile(db)) {
        db.close();
        return QStringLiteral("The MySQL client library does not let local file requests of the server be refused");
    }
    return QString();
}

} // namespace

// A renewal under way: the worker holds the only copy of the link until Done.
struct TDBConnection::TRenewal {
    QSqlDatabase Db; // handed to the worker, which lets go of it before Done
    std::mutex Mutex;
    bool Done = false;
    QString Abandoned; // the link's name, once its connection let go of it
    bool LoginGivenUp = false; // the login's own thread drops the name when it ends
    QPointer<QFutureWatcher<QString>> Watcher;
};

TDBConnection::TDBConnection(QObject *parent) : QObject(parent), FQtName(NewQtName())
{
}

TDBConnection::~TDBConnection()
{
    Close();
}

QString TDBConnection::Param(const QString &key) const
{
    const QString prefix = key + QLatin1Char('=');
    for (const QString &row : Params)
        if (row.startsWith(prefix, Qt::CaseInsensitive))
            return row.mid(prefix.size());
    return QString();
}

bool TDBConnection::HasParam(const QString &key) const
{
    const QString prefix = key + QLatin1Char('=');
    for (const QString &row : Params)
        if (row.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

void TDBConnection::RemoveParam(const QString &key)
{
    const QString prefix = key + QLatin1Char('=');
    Params.erase(std::remove_if(Params.begin(), Params.end(),
                                [&](const QString &row) { return row.startsWith(prefix, Qt::CaseInsensitive); }),
                 Params.end());
}

void TDBConnection::LimitLogin(int seconds)
{
    if (!HasParam(QStringLiteral("LoginTimeout")))
        SetParam(QStringLiteral("LoginTimeout"), QString::number(seconds > 0 ? seconds : ReadConnectionLimits().LoginS));
}

QString TDBConnection::LimitedConnectOptions() const
{
    if (HasParam(QStringLiteral("LoginTimeout")))
        return DriverConnectOptions();
    TDBConnection limited;
    limited.Params = Params;
    limited.LimitLogin();
    return limited.DriverConnectOptions();
}

void TDBConnection::SetParam(const QString &key, const QString &value)
{
    const QString prefix = key + QLatin1Char('=');
    for (QString &row : Params)
        if (row.startsWith(prefix, Qt::CaseInsensitive)) {
            row = prefix + value;
            return;
        }
    Params << prefix + value;
}

TSQLDialect TDBConnection::Dialect() const
{
    return DialectFromDriverID(DriverID(), Param(QStringLiteral("Database")));
}

namespace {

// Rows the program reads itself; every other row is handed to the driver.
const char *const OwnParams[] = {
    "DriverID", "Server", "Port", "Database", "User_Name", "Password", "CharacterSet", "LoginTimeout",
    "ODBCAdvanced", "LoginPrompt", "LocalSQLType", "LocalSQLFolder", "LocalSQLExt", "HostName",
    // Kept from the files of the original data layer; read where they mean something here.
    "ApplicationName", "MetaDefSchema", "MetaDefCatalog", "LocalSQLMemFiles", "DataSource",
    // A copy's way to the in-memory database of the connection it copies; never saved.
    "MemoryName",
};

// The options each Qt driver reads, by the names it gives them (libpq's are
// asked of libpq itself). A row by any other name would be dropped by the
// driver (the MySQL driver also drops CLIENT_SSL: its SSL_ options turn TLS on).
const char *const MySqlOptions[] = {
    "CLIENT_COMPRESS", "CLIENT_FOUND_ROWS", "CLIENT_IGNORE_SPACE", "CLIENT_ODBC", "CLIENT_NO_SCHEMA",
    "CLIENT_INTERACTIVE", "UNIX_SOCKET", "MYSQL_OPT_RECONNECT", "MYSQL_OPT_CONNECT_TIMEOUT",
    "MYSQL_OPT_READ_TIMEOUT", "MYSQL_OPT_WRITE_TIMEOUT", "SSL_KEY", "SSL_CERT", "SSL_CA", "SSL_CAPATH", "SSL_CIPHER",
};
const char *const IbaseOptions[] = {"ISC_DPB_LC_CTYPE", "ISC_DPB_SQL_ROLE_NAME"};
const char *const SqliteOptions[] = {
    "QSQLITE_BUSY_TIMEOUT", "QSQLITE_OPEN_READONLY", "QSQLITE_OPEN_URI", "QSQLITE_ENABLE_SHARED_CACHE",
    "QSQLITE_ENABLE_REGEXP", "QSQLITE_NO_USE_EXTENDED_RESULT_CODES",
};
const char *const OdbcOptions[] = {
    "SQL_ATTR_ACCESS_MODE", "SQL_ATTR_LOGIN_TIMEOUT", "SQL_ATTR_CONNECTION_TIMEOUT", "SQL_ATTR_CURRENT_CATALOG",
    "SQL_ATTR_METADATA_ID", "SQL_ATTR_PACKET_SIZE", "SQL_ATTR_TRACEFILE", "SQL_ATTR_TRACE",
    "SQL_ATTR_CONNECTION_POOLING", "SQL_ATTR_ODBC_VERSION",
};

QStringList ReadPqKeywords();

template <size_t N>
bool InList(const char *const (&list)[N], const QString &name, Qt::CaseSensitivity cs)
{
    for (const char *n : list)
        if (name.compare(QLatin1String(n), cs) == 0)
            return true;
    return false;
}

// libpq's own list of connection keywords, read once; the driver loads libpq.
QStringList PqKeywords()
{
    static const QStringList keywords = [] {
        const QString driver = QString::fromLatin1(DialectInfo(sdPostgreSQL).QtDriver);
        if (!PqFunction("PQconndefaults") && QSqlDatabase::isDriverAvailable(driver)) {
            const QString probe = QStringLiteral("qv_pq_keywords");
            QSqlDatabase::addDatabase(driver, probe);
            QSqlDatabase::removeDatabase(probe);
        }
        return ReadPqKeywords();
    }();
    return keywords;
}

QStringList ReadPqKeywords()
{
    struct TOption {
        char *keyword, *envvar, *compiled, *val, *label, *dispchar;
        int dispsize;
    };
    auto defaults = reinterpret_cast<TOption *(*)()>(PqFunction("PQconndefaults"));
    auto free = reinterpret_cast<void (*)(TOption *)>(PqFunction("PQconninfoFree"));
    QStringList out;
    if (!defaults || !free)
        return out;
    TOption *options = defaults();
    for (TOption *o = options; o && o->keyword; ++o)
        out << QString::fromLatin1(o->keyword);
    free(options);
    return out;
}

// A value in libpq's conninfo syntax: quoted, with its quotes and backslashes escaped.
QString PqValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

bool IsOwnConnectionParam(const QString &key)
{
    // Rows beginning with "_" are the program's notes in connection files (_Dialect, _ConnColor).
    const QString k = key.trimmed();
    return k.startsWith(QLatin1Char('_')) || InList(OwnParams, k, Qt::CaseInsensitive);
}

QStringList TDBConnection::DriverParams() const
{
    QStringList out;
    for (const QString &row : Params) {
        const int eq = row.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? row.trimmed() : row.left(eq).trimmed();
        if (!key.isEmpty() && !key.startsWith(QLatin1Char('#')) && !IsOwnConnectionParam(key))
            out << row.trimmed();
    }
    return out;
}

bool DriverTakesParam(const QString &driverId, const QString &key)
{
    if (IsOwnConnectionParam(key))
        return true;
    const QString qtDriver = QtDriverForDriverID(driverId);
    const TSQLDialect driver = DialectOfQtDriver(qtDriver);
    if (driver == sdPostgreSQL) {
        const QStringList pq = PqKeywords();
        return pq.isEmpty() || pq.contains(key); // without libpq the client library says no itself
    }
    if (driver == sdMySQL)
        return InList(MySqlOptions, key, Qt::CaseSensitive);
    if (driver == sdFirebird)
        return InList(IbaseOptions, key, Qt::CaseSensitive);
    if (driver == sdSQLite)
        return InList(SqliteOptions, key, Qt::CaseSensitive);
    if (OpensThroughOdbc(driverId))
        return InList(OdbcOptions, key, Qt::CaseSensitive);
    return false;
}

QString TDBConnection::CheckDriverParams() const
{
    for (const QString &row : DriverParams()) {
        const int eq = row.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? row : row.left(eq).trimmed();
        const QString value = eq < 0 ? QString() : row.mid(eq + 1).trimmed();
        const bool known = DriverTakesParam(DriverID(), key);
        if (!known)
            return QStringLiteral("The connection parameter \"%1\" is not known to the %2 driver").arg(key, DriverID());
        // The drivers split their options at semicolons.
        if (value.contains(QLatin1Char(';')))
            return QStringLiteral("The value of the connection parameter \"%1\" may not hold a semicolon").arg(key);
    }
    return QString();
}

QString TDBConnection::DriverConnectOptions() const
{
    const QString id = DriverID();
    const TSQLDialect dialect = DialectOfDriverId(id);
    QStringList opts;
    const QString charset = Param(QStringLiteral("CharacterSet"));
    if (DialectOfQtDriver(QtDriverForDriverID(id)) == sdFirebird) {
        if (!charset.isEmpty())
            opts << QStringLiteral("ISC_DPB_LC_CTYPE=") + charset;
    } else if (dialect == sdMySQL) {
        // The driver takes no option for local files: Open refuses them through the client library.
    } else if (dialect == sdSQLite) {
        // SQLite has no REGEXP function of its own; the driver supplies one on request.
        opts << QStringLiteral("QSQLITE_ENABLE_REGEXP");
        if (!MemoryName().isEmpty())
            opts << QStringLiteral("QSQLITE_OPEN_URI");
    } else if (dialect == sdPostgreSQL) {
        const QString timeout = Param(QStringLiteral("LoginTimeout"));
        if (!timeout.isEmpty())
            opts << QStringLiteral("connect_timeout=") + timeout;
        const QString application = Param(QStringLiteral("ApplicationName"));
        if (!application.isEmpty() && !application.contains(QLatin1Char(';')))
            opts << QStringLiteral("application_name=") + PqValue(application);
    }
    if (dialect == sdMySQL) {
        const QString timeout = Param(QStringLiteral("LoginTimeout"));
        if (timeout.toInt() > 0)
            opts << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=") + QString::number(timeout.toInt());
    }
    const bool pg = dialect == sdPostgreSQL;
    for (const QString &row : DriverParams()) {
        const int eq = row.indexOf(QLatin1Char('='));
        if (eq < 0)
            opts << row;
        else
            opts << row.left(eq).trimmed() + QLatin1Char('=') + (pg ? PqValue(row.mid(eq + 1).trimmed()) : row.mid(eq + 1).trimmed());
    }
    return opts.join(QLatin1Char(';'));
}

QString TDBConnection::DriverDatabaseName() const
{
    const QString id = DriverID();
    const bool sqlServer = DialectOfDriverId(id) == sdSQLServer;
    const QString database = Param(QStringLiteral("Database"));
    if (OpensThroughOdbc(id)) {
        QStringList parts;
        const QString advanced = Param(QStringLiteral("ODBCAdvanced"));
        if (!advanced.isEmpty())
            parts << advanced;
        else if (sqlServer)
            parts << QStringLiteral("DRIVER={FreeTDS}");
        const QString server = Param(QStringLiteral("Server"));
        if (!server.isEmpty())
            parts << QStringLiteral("SERVER=") + server;
        const QString port = Param(QStringLiteral("Port"));
        if (!port.isEmpty() && sqlServer)
            parts << QStringLiteral("PORT=") + port;
        if (!database.isEmpty())
            parts << QStringLiteral("DATABASE=") + database;
        return parts.join(QLatin1Char(';'));
    }
    const QString memory = MemoryName();
    // SQLite's memdb file system shares a database whose name begins with '/' among the
    // links of the process, each with its own locks, for as long as one of them is open.
    if (!memory.isEmpty())
        return QStringLiteral("file:") + memory + QStringLiteral("?vfs=memdb");
    return database;
}

QString TDBConnection::MemoryName() const
{
    if (DialectOfDriverId(DriverID()) != sdSQLite)
        return QString();
    const QString database = Param(QStringLiteral("Database")).trimmed();
    if (!database.isEmpty() && database.compare(QLatin1String(":memory:"), Qt::CaseInsensitive) != 0)
        return QString();
    const QString given = Param(QStringLiteral("MemoryName"));
    return given.isEmpty() ? QStringLiteral("/") + FQtName : given;
}

QStringList TDBConnection::CopyParams() const
{
    QStringList params = Params;
    const QString memory = MemoryName();
    if (!memory.isEmpty() && !HasParam(QStringLiteral("MemoryName")))
        params << QStringLiteral("MemoryName=") + memory;
    return params;
}

bool TDBConnection::OpenCopy(const QStringList &params, QString *error)
{
    Params = params;
    LimitLogin();
    return Open(error);
}

bool TDBConnection::Open(QString *error)
{
    Close();
    auto fail = [&](const QString &msg) {
        if (error)
            *error = msg;
        return false;
    };
    const QString qtDriver = QtDriverForDriverID(DriverID());
    if (qtDriver.isEmpty())
        return fail(QStringLiteral("Unknown driver id \"%1\"").arg(DriverID()));
    if (DialectOfQtDriver(qtDriver) == sdOracle && !QSqlDatabase::isDriverAvailable(qtDriver))
        return fail(QStringLiteral("Oracle connections are not available: the Oracle client driver is not installed on this system"));
    if (!QSqlDatabase::isDriverAvailable(qtDriver))
        return fail(QStringLiteral("The database driver %1 for \"%2\" is not installed").arg(qtDriver, DriverID()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(qtDriver, FQtName);
        // Asked once the driver is loaded: libpq names its own keywords.
        const QString refused = CheckDriverParams();
        if (!refused.isEmpty()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(FQtName);
            return fail(refused);
        }
        const QString server = Param(QStringLiteral("Server"));
        const bool odbc = OpensThroughOdbc(DriverID());
        if (!server.isEmpty() && !odbc)
            db.setHostName(server);
        const int port = Param(QStringLiteral("Port")).toInt();
        if (port > 0 && !odbc)
            db.setPort(port);
        db.setDatabaseName(DriverDatabaseName());
        db.setUserName(Param(QStringLiteral("User_Name")));
        db.setPassword(Param(QStringLiteral("Password")));
        db.setConnectOptions(LimitedConnectOptions());
        QString msg;
        bool abandoned = false;
        // A local SQLite file has no server to wait for.
        const bool opened = DialectOfQtDriver(qtDriver) == sdSQLite
                                ? db.open()
                                : OpenWithin(db, LoginLimitS(*this) * 1000 + LoginGraceMs, &msg, &abandoned);
        if (!opened) {
            if (msg.isEmpty())
                msg = db.lastError().text().trimmed();
            if (msg.isEmpty())
                msg = QStringLiteral("The connection could not be opened");
            db = QSqlDatabase();
            if (abandoned)
                FQtName = NewQtName(); // the login's thread drops the old name when it ends
            else
                QSqlDatabase::removeDatabase(FQtName);
            return fail(msg);
        }
        if (!MemoryName().isEmpty())
            LiftMemoryDatabaseLimit(db);
        // A server may answer any query with a request for a file of this machine
        // (LOAD DATA LOCAL INFILE): the client never sends one.
        if (DialectOfQtDriver(qtDriver) == sdMySQL && !RefuseLocalInfile(db)) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(FQtName);
            return fail(QStringLiteral("The MySQL client library does not let local file requests of the server be refused"));
        }
    }
    emit AfterConnect();
    return true;
}

void TDBConnection::Close()
{
    if (FRenewal) {
        AbandonRenewal();
        emit AfterDisconnect();
        return;
    }
    if (!QSqlDatabase::contains(FQtName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(FQtName, false);
        const bool wasOpen = db.isOpen();
        db.close();
        if (!wasOpen) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(FQtName);
            return;
        }
    }
    QSqlDatabase::removeDatabase(FQtName);
    emit AfterDisconnect();
}

bool TDBConnection::Connected() const
{
    if (FRenewal)
        return false;
    return QSqlDatabase::contains(FQtName) && QSqlDatabase::database(FQtName, false).isOpen();
}

QSqlDatabase TDBConnection::Database() const
{
    // The worker opening the link again is the only one to touch it.
    if (FRenewal || !QSqlDatabase::contains(FQtName))
        return QSqlDatabase();
    QSqlDatabase db = QSqlDatabase::database(FQtName, false);
    if (RenewLink && db.isOpen() && NativeLinkGone(db)) {
        auto *self = const_cast<TDBConnection *>(this);
        if (RenewOffThread) {
            self->StartRenewal(db);
            return QSqlDatabase();
        }
        self->Renew(db);
    }
    return db;
}

void TDBConnection::StartRenewal(QSqlDatabase db)
{
    // Read before the close: afterwards the client library no longer knows.
    const bool inTx = NativeTransactionState(db) == TNativeTxState::InTransaction;
    auto renewal = std::make_shared<TRenewal>();
    renewal->Db = db;
    db = QSqlDatabase();
    auto *watcher = new QFutureWatcher<QString>(this);
    renewal->Watcher = watcher;
    FRenewal = renewal;
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, renewal, inTx] {
        watcher->deleteLater();
        if (FRenewal != renewal)
            return;
        FRenewal.reset();
        if (renewal->LoginGivenUp)
            FQtName = NewQtName();
        emit LinkRenewed(inTx, watcher->result());
    });
    // The task holds no copy of the link itself: the worker's is gone before the owner may take it back.
    const int limitMs = LoginLimitS(*this) * 1000 + LoginGraceMs;
    watcher->setFuture(QtConcurrent::run([renewal, limitMs] {
        QString error;
        bool givenUp = false;
        {
            QSqlDatabase db = std::exchange(renewal->Db, QSqlDatabase());
            // The same Qt connection opens again, so copies of it held elsewhere stay good.
            error = Reopen(db, limitMs, &givenUp);
        }
        QString abandoned;
        {
            std::lock_guard<std::mutex> lock(renewal->Mutex);
            renewal->Done = true;
            renewal->LoginGivenUp = givenUp;
            abandoned = renewal->Abandoned;
        }
        // A login still under way is inside the driver: only its own thread may drop the name.
        if (!abandoned.isEmpty() && !givenUp)
            QSqlDatabase::removeDatabase(abandoned);
        return error;
    }));
}

void TDBConnection::AbandonRenewal()
{
    const std::shared_ptr<TRenewal> renewal = std::move(FRenewal);
    if (renewal->Watcher)
        renewal->Watcher->deleteLater();
    bool done = false;
    bool givenUp = false;
    {
        std::lock_guard<std::mutex> lock(renewal->Mutex);
        done = renewal->Done;
        givenUp = renewal->LoginGivenUp;
        if (!done)
            renewal->Abandoned = FQtName;
    }
    if (done && !givenUp) {
        QSqlDatabase::removeDatabase(FQtName);
        return;
    }
    // The worker removes the old name when it is done; the next Open takes a new one.
    FQtName = NewQtName();
}

void TDBConnection::Renew(QSqlDatabase &db)
{
    // Read before the close: afterwards the client library no longer knows.
    const bool inTx = NativeTransactionState(db) == TNativeTxState::InTransaction;
    // The same Qt connection opens again, so copies of it held elsewhere stay good.
    bool givenUp = false;
    const QString error = Reopen(db, LoginLimitS(*this) * 1000 + LoginGraceMs, &givenUp);
    if (givenUp)
        FQtName = NewQtName(); // the login's thread drops the old name when it ends
    emit LinkRenewed(inTx, error);
}

} // namespace qv
