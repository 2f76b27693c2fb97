// A statement's rows read one by one in the engine's own text form, through the
// client library the Qt driver loaded: PostgreSQL in single-row mode, MySQL and
// MariaDB unbuffered, SQLite step by step. Memory stays flat however many rows come, and no value
// passes through a QVariant (the drivers' timestamp conversion alone costs
// seconds per million values).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

namespace qv {

enum class TNativeEngine { PostgreSQL, MySQL, SQLite };

// What the client library says of one result column.
struct TNativeColumn {
    QByteArray Name;
    unsigned Type = 0;   // PostgreSQL: the type's oid; MySQL: enum_field_types
    int Modifier = -1;   // PostgreSQL: the type modifier
    unsigned Charset = 0; // MySQL: the character set number (63: binary)
    unsigned Flags = 0;   // MySQL: the field flags
    unsigned Decimals = 0;
    unsigned long Length = 0; // MySQL: the column's length (the bits of a BIT(n))
};

class TNativeRowStream {
public:
    // Null when the connection's driver or client library offers no such read
    // (error then stays empty) or when the statement failed (error says why).
    static std::unique_ptr<TNativeRowStream> Open(const QSqlDatabase &db, const QString &sql, QString *error);
    // The same on a SQLite connection, for reads that take every value as text (the
    // catalogue's): SQLite's own text of a number, and no column types. Kept apart from
    // Open, whose callers decode values by the server's column types.
    static std::unique_ptr<TNativeRowStream> OpenSqlite(const QSqlDatabase &db, const QString &sql, QString *error);
    // A stream that ends early cancels its statement (PostgreSQL) or reads
    // the rest away (MySQL), so the connection is ready for the next statement.
    virtual ~TNativeRowStream() = default;

    TNativeEngine Engine() const { return FEngine; }
    const std::vector<TNativeColumn> &Columns() const { return FColumns; }
    // False at the end of the rows, or on a failure: Error then says why.
    virtual bool Next() = 0;
    // The current row's values; valid until the next call of Next.
    virtual bool IsNull(int column) const = 0;
    virtual const char *Data(int column) const = 0;
    virtual int Length(int column) const = 0;
    // Data and Length in one, empty for a null.
    virtual QByteArrayView Text(int column) const { return IsNull(column) ? QByteArrayView() : QByteArrayView(Data(column), Length(column)); }
    QString Error;

protected:
    TNativeEngine FEngine = TNativeEngine::PostgreSQL;
    std::vector<TNativeColumn> FColumns;
};

// True when db and other are one session of the client library: one such
// session cannot stream two statements at once.
bool SameNativeSession(const QSqlDatabase &db, const QSqlDatabase &other);

} // namespace qv
