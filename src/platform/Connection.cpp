#include "platform/Connection.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

namespace qv {

QString QtDriverForDriverID(const QString &driverId)
{
    const QString d = driverId.trimmed().toUpper();
    if (d == QLatin1String("FB") || d == QLatin1String("IB") || d == QLatin1String("IBLITE") || d == QLatin1String("FBEMBED"))
        return QStringLiteral("QIBASE");
    if (d == QLatin1String("MYSQL"))
        return QStringLiteral("QMYSQL");
    if (d == QLatin1String("PG"))
        return QStringLiteral("QPSQL");
    if (d == QLatin1String("SQLITE"))
        return QStringLiteral("QSQLITE");
    if (d == QLatin1String("MSSQL") || d == QLatin1String("ODBC") || d == QLatin1String("MSACC"))
        return QStringLiteral("QODBC");
    if (d == QLatin1String("ORA"))
        return QStringLiteral("QOCI");
    return QString();
}

TSQLDialect DialectFromDriverID(const QString &driverId, const QString &database)
{
    const QString d = driverId.trimmed().toUpper();
    if (d == QLatin1String("FB") || d == QLatin1String("FBEMBED")) return sdFirebird;
    if (d == QLatin1String("IB") || d == QLatin1String("IBLITE")) return sdInterBase;
    if (d == QLatin1String("MYSQL")) return sdMySQL;
    if (d == QLatin1String("MSSQL")) return sdSQLServer;
    if (d == QLatin1String("PG")) return sdPostgreSQL;
    if (d == QLatin1String("ORA")) return sdOracle;
    if (d == QLatin1String("SQLITE")) return sdSQLite;
    if (!d.isEmpty())
        return sdStandard;
    const QString ext = QFileInfo(database).suffix().toLower();
    if (ext == QLatin1String("fdb")) return sdFirebird;
    if (ext == QLatin1String("gdb") || ext == QLatin1String("ib")) return sdInterBase;
    if (ext == QLatin1String("db") || ext == QLatin1String("sqlite") || ext == QLatin1String("sqlite3") || ext == QLatin1String("db3"))
        return sdSQLite;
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
    if (!QSqlDatabase::isDriverAvailable(qtDriver))
        return fail(QStringLiteral("The database driver %1 for \"%2\" is not installed").arg(qtDriver, DriverID()));
    QSqlDatabase db = QSqlDatabase::addDatabase(qtDriver, FQtName);
    const QString server = Param(QStringLiteral("Server"));
    if (!server.isEmpty())
        db.setHostName(server);
    const int port = Param(QStringLiteral("Port")).toInt();
    if (port > 0)
        db.setPort(port);
    db.setDatabaseName(Param(QStringLiteral("Database")));
    db.setUserName(Param(QStringLiteral("User_Name")));
    db.setPassword(Param(QStringLiteral("Password")));
    if (!db.open()) {
        const QString msg = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(FQtName);
        return fail(msg);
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
