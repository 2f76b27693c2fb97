// The connection layer: a database connection opened from a parameter list of
// "Key=Value" rows (DriverID=PG, Database=..., Server=..., Port=..., User_Name=...,
// Password=...), mapped onto a Qt Sql driver.
#pragma once

#include "platform/SQLDialect.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <memory>

namespace qv {

// The Qt driver for a driver id, as the dialect's record names it; empty when unknown.
QString QtDriverForDriverID(const QString &driverId);
// True for a driver id that opens through the ODBC driver (SQL Server's and an engine unknown's).
bool OpensThroughOdbc(const QString &driverId);

// Dialect from the stored driver id, else from the database file's extension.
TSQLDialect DialectFromDriverID(const QString &driverId, const QString &database = QString());

// True for the rows the program reads itself (DriverID, Server, Password ...).
bool IsOwnConnectionParam(const QString &key);
// True for the program's own rows and the options the driver of driverId takes by that name.
bool DriverTakesParam(const QString &driverId, const QString &key);

class TDBConnection : public QObject {
    Q_OBJECT
public:
    explicit TDBConnection(QObject *parent = nullptr);
    ~TDBConnection() override;

    // The parameter rows; changing them takes effect at the next Open.
    QStringList Params;
    QString Param(const QString &key) const;
    bool HasParam(const QString &key) const;
    // Replaces the first row of that key (any letter case) or appends one.
    void SetParam(const QString &key, const QString &value);
    void RemoveParam(const QString &key);
    // Sets LoginTimeout where the rows name no limit of their own: seconds, or the
    // login limit of the settings when none is given.
    void LimitLogin(int seconds = 0);
    QString DriverID() const { return Param(QStringLiteral("DriverID")); }
    TSQLDialect Dialect() const;

    // The name the user gave the connection (shown in the explorer).
    QString ConnectionName;

    // The options string handed to the Qt driver for the current parameters
    // (extra rows such as CharacterSet); exposed so it can be checked as text.
    QString DriverConnectOptions() const;
    // The rows handed to the driver as written (every row the program does not read itself).
    QStringList DriverParams() const;
    // Why the driver cannot take those rows (a name it does not know); empty when it can.
    QString CheckDriverParams() const;
    // The database name handed to the Qt driver (an ODBC connection string for ODBC ids).
    QString DriverDatabaseName() const;
    // An in-memory SQLite database is held under a name of this connection's own
    // (empty for every other database), so that a link of a worker thread reaches
    // the same data rather than a second, empty database.
    QString MemoryName() const;
    // The rows a link of its own opens with to reach this connection's data (a
    // worker's session, an import): Params, plus the memory database's name.
    QStringList CopyParams() const;

    // Opens with the current parameters; false with the driver's message in error. A server
    // that takes the link and says nothing, or stops once logged in, is given up after the
    // rows' LoginTimeout, else after the login limit of the settings (the rows stay as they
    // are), and a second more. The login given up goes on on a thread of its own.
    bool Open(QString *error = nullptr);
    // Opens a link of its own with the rows of an open connection (a worker's copy), its login limited as LimitLogin does.
    bool OpenCopy(const QStringList &params, QString *error = nullptr);
    void Close();
    bool Connected() const;

    // The Qt connection to run queries on; invalid while closed. A link the
    // server has closed (a restart, a kill) is opened again before it is
    // handed out, so no statement goes to a link known dead; LinkRenewed tells.
    QSqlDatabase Database() const;
    // Off for connections whose owner looks at the link itself (and must let go
    // of its handles before the connection opens again).
    bool RenewLink = true;
    // For connections used on the window's thread: a link found gone is opened
    // again on a worker, so a server that is slow to answer holds no one. Until
    // it is back, Connected() is false and Database() hands out no link (what
    // asks meanwhile is refused); LinkRenewed tells when it is done.
    bool RenewOffThread = false;
    bool Renewing() const { return FRenewal != nullptr; }
    // Unique Qt connection name of this object.
    QString QtConnectionName() const { return FQtName; }

signals:
    void AfterConnect();
    void AfterDisconnect();
    // The server had ended the session and it was opened anew; lostTransaction
    // when a transaction was open then. error is set when opening failed: the
    // connection is closed.
    void LinkRenewed(bool lostTransaction, const QString &error);

private:
    struct TRenewal;
    void Renew(QSqlDatabase &db);
    // The driver's options with the login limited as Open limits it.
    QString LimitedConnectOptions() const;
    void StartRenewal(QSqlDatabase db);
    // Lets go of a renewal still under way: its worker removes the link when done.
    void AbandonRenewal();
    QString FQtName;
    std::shared_ptr<TRenewal> FRenewal;
};

} // namespace qv
