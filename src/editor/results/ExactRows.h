// Rows of a statement read through the driver with every value as the engine
// holds it. The drivers lose part of some values: PostgreSQL's and MySQL's
// dates and times are cut to milliseconds and moved into the machine's zone,
// MySQL's utf8mb4_bin text comes as bytes, and Firebird's NUMERIC and DECIMAL
// pass through a double (123456789012345.67 becomes ...69) and its times lose
// their fourth digit, and it pads a CHAR of a multi-byte character set to its
// length in bytes. PostgreSQL and MySQL rows are taken from the engine's
// text that the driver received; Firebird's from a statement that has the
// engine write those columns as text.
#pragma once

#include "editor/results/ResultTypes.h"
#include "platform/ConnectionNative.h"
#include "platform/EngineText.h"
#include "platform/SQLDialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

namespace qv {

// The statement a read runs in place of the one given, and what the given
// one's columns are.
class TExactRead {
public:
    // On Firebird a statement whose result holds scaled integers, times or
    // time stamps is described first and then read through a rewrite that
    // has the engine write those columns as text; every other statement runs
    // as it is.
    TExactRead(QSqlDatabase db, const QString &sql);
    const QString &Sql() const { return FSql; }
    bool Rewritten() const { return !FColumns.isEmpty(); }
    // The fields of the executed query as the statement given has them (the
    // rewritten read's text columns keep their own types and origins).
    QList<TResultField> Fields(const QSqlQuery &executed, const QString &qtDriver) const;

    // The select list of the rewritten read around a Firebird statement whose
    // columns are as described; empty when no column needs it.
    static QString FirebirdRead(const QString &sql, const QVector<TFbColumnInfo> &columns);

private:
    QString FSql;
    QVector<TFbColumnInfo> FColumns; // Firebird: the described columns of a rewritten read
};

// Whether an executed statement hands back rows to read. The Firebird driver
// calls a procedure or a block without outputs a query too, and fails on its first step.
bool HandsBackRows(const QSqlQuery &executed);

// Reads the rows of an executed forward-only query.
class TExactRows {
public:
    explicit TExactRows(QSqlQuery &query);
    ~TExactRows();
    // Steps the query on to its next row.
    bool Next();
    void Read(TResultRow &row) const;
    QVariant Value(int column) const;
    // Where the row came as the engine's text (PostgreSQL, MySQL): a column's NULL, its
    // text and the kind of that text, from which Value makes the value.
    bool HasText() const { return FRawRow; }
    bool IsNull(int column) const;
    QByteArrayView Text(int column) const;
    TTextCell Kind(int column) const { return TTextCell(FCells[column]); }

private:
    QSqlQuery &FQuery;
    std::unique_ptr<TDriverRawRow> FRaw;
    QVector<quint8> FCells;      // per column: the kind of its text (TTextCell)
    QVector<QMetaType> FNulls;   // per column: the type of its NULL, as the driver gives it
    QVector<int> FChars;         // Firebird: per column, the characters of a CHAR the driver pads by bytes (0: none)
    bool FRawRow = false;        // the current row's text is in reach
    bool FSingleton = false;     // Firebird: the one row comes with the execution, and the driver repeats it
    bool FSingletonRead = false;
};

} // namespace qv
