// How one side of the data compare is read: its columns with the form their
// values take, and its rows, streamed through the client library where the
// driver offers it (PostgreSQL, MySQL and MariaDB) and through the driver
// otherwise.
#pragma once

#include "compare/DataCompare.h"

#include <QSqlDatabase>
#include <memory>
#include <optional>
#include <vector>

namespace qv {

struct TDCColumn {
    QString Name;
    QMetaType::Type Type = QMetaType::UnknownType; // the driver's type of the column
    TDCForm Form = TDCForm::Auto;
    int Width = 0; // the bits of a fixed-width bit string (bit(n), BIT(n)); 0 otherwise
    bool Int64 = false; // Firebird: held as a 64-bit integer (BIGINT, NUMERIC of 10 to 18 digits)
    // SQLite: a column without text affinity (serial, NUMERIC, INTEGER, none), whose values keep
    // their own storage class: numbers stay numbers and sort before any text.
    bool AnyValue = false;
};

// The columns of a table and the forms of their values, without reading a row.
std::optional<std::vector<TDCColumn>> DCProbeColumns(const QSqlDatabase &db, TSQLDialect dialect, const TDCTable &table,
                                                     QString *error);
// Whether a key column is ordered as text (by code point) in the read.
bool DCIsTextColumn(const TDCColumn &column);
// How a key column is ordered in the read.
TDCKeyOrder DCKeyOrderOf(const TDCColumn &column);

class TDCRowReader {
public:
    virtual ~TDCRowReader() = default;
    // The next row's values in column order; false at the end, with Error set on a failure.
    virtual bool Next(TDCValues &values) = 0;
    QString Error;
};

// Runs sql, whose result holds the given columns in their order. native
// allows the client library's streamed read; it must be false when another
// read runs on the same session at the same time.
std::unique_ptr<TDCRowReader> DCOpenRows(const QSqlDatabase &db, const QString &sql, std::vector<TDCColumn> columns,
                                         bool native, QString *error);

} // namespace qv
