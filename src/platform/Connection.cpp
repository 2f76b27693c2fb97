#include "platform/Connection.h"

#include "platform/ConnectionNative.h"
#include "platform/SQLDialectInfo.h"

#include <QFileInfo>
#include <algorithm>
#include <QSqlError>
#include <QUuid>

namespace qv {

QString QtDriverForDriverID(const QString &driverId)
{
    bool known = false;
    const TSQLDialect d = DialectOfDriverId(driverId, &known);
    return known ? QString::fromLatin1(DialectInfo(d).QtDriver) : QString();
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

TDBConnection::TDBConnection(QObject *parent)
    : QObject(parent), FQtName(QStringLiteral("qvconn_") + QUuid::createUuid().toString(QUuid::Id128))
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

QString TDBConnection::DriverConnectOptions() const
{
    const QString id = DriverID().trimmed().toUpper();
    QStringList opts;
    const QString charset = Param(QStringLiteral("CharacterSet"));
    if (QtDriverForDriverID(id) == QLatin1String("QIBASE")) {
        if (!charset.isEmpty())
            opts << QStringLiteral("ISC_DPB_LC_CTYPE=") + charset;
    } else if (id == QLatin1String("MYSQL")) {
        // The driver takes no option for local files: Open refuses them through the client library.
    } else if (id == QLatin1String("SQLITE")) {
        // SQLite has no REGEXP function of its own; the driver supplies one on request.
        opts << QStringLiteral("QSQLITE_ENABLE_REGEXP");
    } else if (id == QLatin1String("PG")) {
        const QString timeout = Param(QStringLiteral("LoginTimeout"));
        if (!timeout.isEmpty())
            opts << QStringLiteral("connect_timeout=") + timeout;
    }
    return opts.join(QLatin1Char(';'));
}

QString TDBConnection::DriverDatabaseName() const
{
    const QString id = DriverID().trimmed().toUpper();
    const QString database = Param(QStringLiteral("Database"));
    if (QtDriverForDriverID(id) == QLatin1String("QODBC")) {
        QStringList parts;
        const QString advanced = Param(QStringLiteral("ODBCAdvanced"));
        if (!advanced.isEmpty())
            parts << advanced;
        else if (id == QLatin1String("MSSQL"))
            parts << QStringLiteral("DRIVER={FreeTDS}");
        const QString server = Param(QStringLiteral("Server"));
        if (!server.isEmpty())
            parts << QStringLiteral("SERVER=") + server;
        const QString port = Param(QStringLiteral("Port"));
        if (!port.isEmpty() && id == QLatin1String("MSSQL"))
            parts << QStringLiteral("PORT=") + port;
        if (!database.isEmpty())
            parts << QStringLiteral("DATABASE=") + database;
        return parts.join(QLatin1Char(';'));
    }
    return database;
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
    if (qtDriver == QLatin1String("QOCI") && !QSqlDatabase::isDriverAvailable(qtDriver))
        return fail(QStringLiteral("Oracle connections are not available: the Oracle client driver is not installed on this system"));
    if (!QSqlDatabase::isDriverAvailable(qtDriver))
        return fail(QStringLiteral("The database driver %1 for \"%2\" is not installed").arg(qtDriver, DriverID()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(qtDriver, FQtName);
        const QString server = Param(QStringLiteral("Server"));
        const bool odbc = qtDriver == QLatin1String("QODBC");
        if (!server.isEmpty() && !odbc)
            db.setHostName(server);
        const int port = Param(QStringLiteral("Port")).toInt();
        if (port > 0 && !odbc)
            db.setPort(port);
        db.setDatabaseName(DriverDatabaseName());
        db.setUserName(Param(QStringLiteral("User_Name")));
        db.setPassword(Param(QStringLiteral("Password")));
        db.setConnectOptions(DriverConnectOptions());
        if (!db.open()) {
            QString msg = db.lastError().text().trimmed();
            if (msg.isEmpty())
                msg = QStringLiteral("The connection could not be opened");
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(FQtName);
            return fail(msg);
        }
        // A server may answer any query with a request for a file of this machine
        // (LOAD DATA LOCAL INFILE): the client never sends one.
        if (qtDriver == QLatin1String("QMYSQL") && !RefuseLocalInfile(db)) {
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
    return QSqlDatabase::contains(FQtName) && QSqlDatabase::database(FQtName, false).isOpen();
}

QSqlDatabase TDBConnection::Database() const
{
    if (!QSqlDatabase::contains(FQtName))
        return QSqlDatabase();
    return QSqlDatabase::database(FQtName, false);
}

} // namespace qv
