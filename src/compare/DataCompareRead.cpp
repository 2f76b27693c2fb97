#include "compare/DataCompareRead.h"

#include "editor/results/ExactRows.h"
#include "platform/ConnectionNative.h"
#include "platform/NativeRowStream.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace qv {

namespace {

// What a probe learns of one column, from the client library or the driver.
struct TRawColumn {
    QString Name;
    QMetaType::Type Meta = QMetaType::UnknownType;
    unsigned Code = 0;     // the engine's type code (PostgreSQL oid, MySQL field type, Firebird SQL type)
    int Scale = 0;         // Firebird: digits after the point of a scaled integer
    unsigned Charset = 0;  // MySQL: 63 is binary; Firebird: 1 (OCTETS) is bytes
    unsigned Flags = 0;    // MySQL field flags
    int BlobSubType = -1;  // Firebird: 1 holds text
    int Width = 0;         // PostgreSQL: the type modifier; MySQL: the length
    bool AnyValue = false; // SQLite: the declared type gives no text affinity
};

struct TCodeForm {
    unsigned Code;
    TDCForm Form;
};

constexpr TCodeForm PgForms[] = {
    {16, TDCForm::Bool},       {17, TDCForm::ByteaText},    {20, TDCForm::Integer},  {21, TDCForm::Integer},
    {23, TDCForm::Integer},    {26, TDCForm::Integer},      {700, TDCForm::Float4},  {701, TDCForm::Float8},
    {1042, TDCForm::PaddedText}, {1082, TDCForm::Date},     {1083, TDCForm::Time},   {1114, TDCForm::DateTime},
    {1184, TDCForm::DateTimeZone}, {1560, TDCForm::Bits},       {1562, TDCForm::Bits},   {1700, TDCForm::Decimal},
};
constexpr unsigned PgBit = 1560;

// MySQL's enum_field_types; the string and BLOB types depend on the character set.
constexpr TCodeForm MyForms[] = {
    {0, TDCForm::Decimal},   {1, TDCForm::Integer},  {2, TDCForm::Integer},  {3, TDCForm::Integer},
    {4, TDCForm::Float4},    {5, TDCForm::Float8},   {7, TDCForm::DateTime}, {8, TDCForm::Integer},
    {9, TDCForm::Integer},   {10, TDCForm::Date},    {11, TDCForm::Time},    {12, TDCForm::DateTime},
    {13, TDCForm::Integer},  {14, TDCForm::Date},    {16, TDCForm::BitBytes}, {17, TDCForm::DateTime},
    {18, TDCForm::DateTime}, {19, TDCForm::Time},    {245, TDCForm::Text},   {246, TDCForm::Decimal},
    {247, TDCForm::Text},    {248, TDCForm::Text},   {255, TDCForm::Binary},
};
constexpr unsigned MyString = 254, MyBinaryCharset = 63, MyBit = 16;
constexpr unsigned MyEnumFlag = 256, MySetFlag = 2048;

// Firebird's SQL types without the nullable bit; scaled integers and BLOBs depend on more.
constexpr TCodeForm FbForms[] = {
    {452, TDCForm::PaddedText}, {448, TDCForm::Text},   {482, TDCForm::Float4}, {480, TDCForm::Float8},
    {530, TDCForm::Float8},     {510, TDCForm::DateTime}, {560, TDCForm::Time}, {570, TDCForm::Date},
    {32764, TDCForm::Bool},
};
constexpr unsigned FbShort = 500, FbLong = 496, FbInt64 = 580, FbBlob = 520, FbOctets = 1;

// SQLite's rule: a declared type naming CHAR, CLOB or TEXT (and none naming INT) stores every value as text.
bool HasTextAffinity(const QString &declared)
{
    const QString t = declared.toUpper();
    return !t.contains(QLatin1String("INT")) &&
           (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")));
}

TDCForm Lookup(const TCodeForm *table, size_t n, unsigned code, TDCForm otherwise)
{
    for (size_t i = 0; i < n; ++i)
        if (table[i].Code == code)
            return table[i].Form;
    return otherwise;
}

TDCForm FormOf(TSQLDialect dialect, const TRawColumn &c)
{
    switch (dialect) {
    case sdPostgreSQL: return Lookup(PgForms, std::size(PgForms), c.Code, TDCForm::Text);
    case sdMySQL: {
        const TDCForm f = Lookup(MyForms, std::size(MyForms), c.Code, TDCForm::Auto);
        if (f != TDCForm::Auto)
            return f;
        // CHAR, VARCHAR, TEXT and their binary kin: text unless the character set is binary,
        // whatever the collation (utf8mb4_bin keys are text).
        if (c.Flags & (MyEnumFlag | MySetFlag))
            return TDCForm::Text;
        if (c.Charset == MyBinaryCharset)
            return TDCForm::Binary;
        return c.Code == MyString ? TDCForm::PaddedText : TDCForm::Text;
    }
    case sdFirebird:
    case sdInterBase: {
        const unsigned t = c.Code & ~1u;
        if (t == FbShort || t == FbLong || t == FbInt64)
            return c.Scale > 0 ? TDCForm::Decimal : TDCForm::Integer;
        if (t == FbBlob)
            return c.BlobSubType == 1 ? TDCForm::Text : TDCForm::Binary;
        // Text in the OCTETS character set is bytes, though a UTF8 link hands it over as characters.
        if ((t == 452 || t == 448) && (c.Meta == QMetaType::QByteArray || c.Charset == FbOctets))
            return TDCForm::Binary;
        return Lookup(FbForms, std::size(FbForms), t, TDCForm::Auto);
    }
    default: return TDCForm::Auto;
    }
}

QString ProbeSql(TSQLDialect dialect, const TDCTable &table)
{
    return QStringLiteral("SELECT * FROM ") + DCQualifiedName(table, dialect) + QStringLiteral(" WHERE 1=0");
}

std::optional<std::vector<TRawColumn>> ProbeRaw(const QSqlDatabase &db, TSQLDialect dialect, const TDCTable &table, QString *error)
{
    std::vector<TRawColumn> out;
    // The client library tells more than the driver: MySQL's character set above all.
    if (dialect == sdPostgreSQL || dialect == sdMySQL) {
        QString e;
        std::unique_ptr<TNativeRowStream> s = TNativeRowStream::Open(db, ProbeSql(dialect, table), &e);
        if (!s && !e.isEmpty()) {
            *error = e;
            return std::nullopt;
        }
        if (s) {
            for (const TNativeColumn &n : s->Columns()) {
                TRawColumn c;
                c.Name = QString::fromUtf8(n.Name);
                c.Code = n.Type;
                c.Charset = n.Charset;
                c.Flags = n.Flags;
                // A fixed-width bit string keeps its leading zeros in its digits.
                if (dialect == sdPostgreSQL && n.Type == PgBit)
                    c.Width = std::max(n.Modifier, 0);
                else if (dialect == sdMySQL && n.Type == MyBit)
                    c.Width = int(n.Length);
                out.push_back(c);
            }
            while (s->Next()) {
            }
            // The driver's types too, for reads that fall back to it.
        }
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(ProbeSql(dialect, table))) {
        *error = DriverErrorText(db, q.lastError());
        return std::nullopt;
    }
    const QSqlRecord rec = q.record();
    const bool fromNative = !out.empty();
    if (fromNative && int(out.size()) != rec.count()) {
        *error = QStringLiteral("The client library and the driver disagree on the columns of %1").arg(table.Name);
        return std::nullopt;
    }
    // Firebird's driver and SQLite's mangle some names (letters outside ASCII, quotes): the client library tells them right.
    const QVector<TColumnOrigin> origins = dialect == sdFirebird || dialect == sdInterBase || dialect == sdSQLite ? NativeColumnOrigins(q)
                                                                                                                   : QVector<TColumnOrigin>();
    const QVector<TFbColumnInfo> described = dialect == sdFirebird || dialect == sdInterBase ? FbDescribe(q) : QVector<TFbColumnInfo>();
    out.resize(size_t(rec.count()));
    for (int i = 0; i < rec.count(); ++i) {
        TRawColumn &c = out[size_t(i)];
        const QSqlField f = rec.field(i);
        if (!fromNative) {
            c.Name = i < origins.size() && !origins[i].Name.isEmpty() ? origins[i].Name : f.name();
            c.Code = unsigned(f.typeID());
            c.Scale = f.precision();
            if (dialect == sdMySQL && c.Code == MyBit)
                c.Width = f.length();
        }
        c.Meta = QMetaType::Type(f.metaType().id());
        if (i < origins.size())
            c.BlobSubType = origins[i].BlobSubType;
        if (dialect == sdSQLite && i < origins.size())
            c.AnyValue = !HasTextAffinity(origins[i].DeclaredType);
        if (i < described.size())
            c.Charset = unsigned(described[i].Charset);
    }
    return out;
}

// Reads through the driver: for the engines without a streamed read of our own.
class TQueryRows : public TDCRowReader {
public:
    TQueryRows(const QSqlDatabase &db, std::vector<TDCColumn> columns, bool forwardOnly)
        : FDb(db), FQuery(db), FColumns(std::move(columns))
    {
        FQuery.setForwardOnly(forwardOnly);
        // Exact decimals as their text: no rounding through double, and no conversion both ways.
        FQuery.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    bool Open(const QString &sql)
    {
        if (FQuery.exec(sql)) {
            // The engine's text where the driver keeps it: its own values cut times to milliseconds.
            FRows = std::make_unique<TExactRows>(FQuery);
            return true;
        }
        Error = DriverErrorText(FDb, FQuery.lastError());
        return false;
    }
    bool Next(TDCValues &values) override
    {
        if (!FRows->Next()) {
            if (FQuery.lastError().isValid())
                Error = DriverErrorText(FDb, FQuery.lastError());
            return false;
        }
        values.resize(FColumns.size());
        for (size_t i = 0; i < FColumns.size(); ++i)
            values[i] = DCValueOf(FRows->Value(int(i)), FColumns[i].Type, FColumns[i].Form, FColumns[i].Width);
        return true;
    }

private:
    QSqlDatabase FDb;
    QSqlQuery FQuery;
    std::unique_ptr<TExactRows> FRows;
    std::vector<TDCColumn> FColumns;
};

// Reads the engine's text form row by row through the client library.
class TNativeRows : public TDCRowReader {
public:
    TNativeRows(std::unique_ptr<TNativeRowStream> stream, std::vector<TDCColumn> columns)
        : FStream(std::move(stream)), FColumns(std::move(columns))
    {
    }
    bool Next(TDCValues &values) override
    {
        if (!FStream->Next()) {
            Error = FStream->Error;
            return false;
        }
        values.resize(FColumns.size());
        for (size_t i = 0; i < FColumns.size(); ++i) {
            const int c = int(i);
            values[i] = FStream->IsNull(c) ? TDCValue()
                                           : DCValueFromText(QByteArrayView(FStream->Data(c), FStream->Length(c)), FColumns[i].Form, FColumns[i].Width);
        }
        return true;
    }

private:
    std::unique_ptr<TNativeRowStream> FStream;
    std::vector<TDCColumn> FColumns;
};

} // namespace

std::optional<std::vector<TDCColumn>> DCProbeColumns(const QSqlDatabase &db, TSQLDialect dialect, const TDCTable &table,
                                                     QString *error)
{
    const std::optional<std::vector<TRawColumn>> raw = ProbeRaw(db, dialect, table, error);
    if (!raw)
        return std::nullopt;
    std::vector<TDCColumn> out;
    for (const TRawColumn &c : *raw)
        out.push_back({c.Name, c.Meta, FormOf(dialect, c), c.Width,
                       (dialect == sdFirebird || dialect == sdInterBase) && (c.Code & ~1u) == FbInt64, c.AnyValue});
    return out;
}

bool DCIsTextColumn(const TDCColumn &column)
{
    if (column.Form == TDCForm::Text || column.Form == TDCForm::PaddedText)
        return true;
    return column.Form == TDCForm::Auto && (column.Type == QMetaType::QString || column.Type == QMetaType::QChar);
}

TDCKeyOrder DCKeyOrderOf(const TDCColumn &column)
{
    if (DCIsTextColumn(column))
        return column.AnyValue && column.Form != TDCForm::Auto ? TDCKeyOrder::AsAnyText : TDCKeyOrder::AsText;
    return column.Int64 ? TDCKeyOrder::AsInt64 : TDCKeyOrder::AsStored;
}

std::unique_ptr<TDCRowReader> DCOpenRows(const QSqlDatabase &db, const QString &sql, std::vector<TDCColumn> columns,
                                         bool native, QString *error)
{
    error->clear();
    if (native) {
        std::unique_ptr<TNativeRowStream> s = TNativeRowStream::Open(db, sql, error);
        if (s) {
            if (s->Columns().size() != columns.size()) {
                *error = QStringLiteral("The read returned %1 columns where %2 were asked for").arg(s->Columns().size()).arg(columns.size());
                return nullptr;
            }
            return std::make_unique<TNativeRows>(std::move(s), std::move(columns));
        }
        if (!error->isEmpty())
            return nullptr;
    }
    // PostgreSQL's driver reads a forward-only result row by row, which holds the
    // session: two reads of one session take their results whole.
    const bool forwardOnly = native || !db.driver() || db.driver()->dbmsType() != QSqlDriver::PostgreSQL;
    auto q = std::make_unique<TQueryRows>(db, std::move(columns), forwardOnly);
    if (!q->Open(sql)) {
        *error = q->Error;
        return nullptr;
    }
    return q;
}

} // namespace qv
