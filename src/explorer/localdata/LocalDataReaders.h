// Readers of local data files for the local-data connections and the file
// import: delimited text (CSV, TXT), JSON arrays of objects and the program's
// own table files. Each gives typed columns and rows of typed cells; values
// are typed by fixed rules that do not depend on the user's locale.
#pragma once

#include "platform/CsvReader.h"

#include <QString>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class TLocalColumnType { Text, Integer, Real, DateTime };

struct LocalTableColumn {
    QString Name;
    QString SqlType; // "VARCHAR(255)", "INTEGER", "REAL" or "DATETIME"
    TLocalColumnType Type = TLocalColumnType::Text;
};

QString LocalSqlTypeName(TLocalColumnType t);

// One value of a row. Text and Blob point into the source's storage and stay
// valid until its next Next().
struct TLocalCell {
    enum TKind { Null, Integer, Real, Text, Blob };
    TKind Kind = Null;
    qint64 Int = 0;
    double Dbl = 0;
    std::string_view Bytes; // UTF-8 for Text
    // Bytes also hold the value as the file wrote it (delimited files), so a
    // text column can take a number exactly as written.
    bool HasText = false;
};

// The value as text: the file's own text when it has one, else the shortest
// text of the number.
QString LocalCellText(const TLocalCell &c);

// An optional sign, then 0 or digits without a leading zero, within 64 bits.
bool ParseLocalInteger(std::string_view s, qint64 &value);
// A decimal number with a point and/or an exponent (or an integer); no
// grouping, no comma, no inf or nan.
bool ParseLocalReal(std::string_view s, double &value);
// YYYY-MM-DD, optionally followed by a blank or T and HH:MM[:SS[.fraction]]
// and a zone (Z or +HH:MM); the date must exist.
bool IsIsoDateTime(std::string_view s);
// The narrowest type that holds one non-empty text.
TLocalColumnType LocalValueType(std::string_view s);

enum class TLocalFileKind { Delimited, Json, TableFile, SqliteDatabase };
// Decided by the file name's last extension only: .csv, .txt, .tsv delimited;
// .json JSON; .db, .sqlite, .sqlite3, .s3db SQLite databases; any other a table file.
TLocalFileKind LocalFileKindForPath(const QString &path);

struct TLocalReadOptions {
    char Separator = 0;       // 0: detected from the first line of a delimited file
    // How text files are read; Strict refuses a file with a byte that is not valid in its encoding.
    TTextDecoding Decoding = TTextDecoding::Strict;
    bool EmptyAsNull = false; // an empty delimited field becomes NULL instead of an empty text
    // Strict checks a delimited file's bytes as its rows are read: a bad byte
    // ends the rows there (for a reader that takes back what it stored).
    bool CheckWhileReading = false;
    // A delimited file's CheckedStamp from a strict read before: while the
    // file keeps it, Strict does not check its bytes again.
    QByteArray CheckedStamp;
    int TypeSampleRows = 1000;
    // Strict's pass over a delimited file before its first row adds the bytes
    // it checked to CheckedBytes and stops at Cancel.
    std::atomic<qint64> *CheckedBytes = nullptr;
    const std::atomic_bool *Cancel = nullptr;
};

class TLocalRowSource {
public:
    virtual ~TLocalRowSource() = default;
    // Reads what is needed to know the columns. False with Error() set.
    virtual bool Open() = 0;
    // The next row into Cells(); false at the end or after an error (Error() set).
    virtual bool Next() = 0;
    // Line (delimited files) or element number (JSON) of the current row, from 1.
    virtual qint64 Position() const = 0;
    virtual qint64 BytesRead() const = 0;
    virtual qint64 TotalBytes() const = 0;
    // "line" or "element": what Position counts.
    virtual QString PositionName() const = 0;

    const std::vector<LocalTableColumn> &Columns() const { return FColumns; }
    const std::vector<TLocalCell> &Cells() const { return FCells; }
    const QString &Error() const { return FError; }
    // Text files: what their bytes hold; EncodingRefused when Open failed
    // because Strict found a byte that is not valid (the caller may ask how to read it).
    const TTextEncodingCheck &EncodingCheck() const { return FEncoding; }
    bool EncodingRefused() const { return FEncodingRefused; }
    // Delimited files: the file's identity where a strict Open checked every byte valid, else empty.
    const QByteArray &CheckedStamp() const { return FCheckedStamp; }

protected:
    std::vector<LocalTableColumn> FColumns;
    std::vector<TLocalCell> FCells;
    QString FError;
    TTextEncodingCheck FEncoding;
    bool FEncodingRefused = false;
    QByteArray FCheckedStamp;
};

// The reader for the file's kind; null for a SQLite database file (error says why).
std::unique_ptr<TLocalRowSource> MakeLocalRowSource(const QString &path, const TLocalReadOptions &options,
                                                    QString *error);

} // namespace qv
