#include "platform/TypeMapping.h"

#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"
#include "platform/TextTrim.h"

#include <QDateTime>
#include <QTimeZone>
#include <QHash>
#include <QRegularExpression>

namespace qv {

QString NormalizeDataType(const QString &type)
{
    // Blanks inside an enumeration's quoted values are part of the values.
    const QString upper = TrimControl(UpperOutsideSqlStrings(type));
    QString t;
    bool quoted = false;
    for (const QChar c : upper) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char(' ') || !t.endsWith(QLatin1Char(' ')))
            t += c;
    }
    static const std::pair<const char *, const char *> folds[] = {
        {"INT", "INTEGER"}, {"INT4", "INTEGER"}, {"INT2", "SMALLINT"}, {"INT8", "BIGINT"},
        {"BOOL", "BOOLEAN"}, {"CHARACTER VARYING", "VARCHAR"}, {"DOUBLE", "DOUBLE PRECISION"},
        {"FLOAT4", "FLOAT"}, {"REAL", "FLOAT"}, {"FLOAT8", "DOUBLE PRECISION"}};
    for (const auto &[from, to] : folds)
        if (t == QLatin1String(from))
            return QString::fromLatin1(to);
    // A length after the long spelling is the same type as after the short one.
    if (t.startsWith(QLatin1String("CHARACTER VARYING(")))
        return QStringLiteral("VARCHAR") + t.mid(17);
    return t;
}

namespace {

enum TKind {
    kUnknown, kTinyInt, kSmallInt, kMediumInt, kInteger, kBigInt, kBoolean, kNumeric, kReal, kDouble,
    kChar, kVarchar, kText, kBinary, kVarbinary, kBlob, kDate, kTime, kTimeTz, kTimestamp, kTimestampTz,
    kLocalTimestamp, kJson, kJsonb, kUuid, kEnum, kSet, kYear, kBit,
    kPostgresOwn, // a type only PostgreSQL has (interval, inet, ranges...): elsewhere its values are text
    KindCount
};

constexpr unsigned FB = 1u << sdFirebird | 1u << sdInterBase, MY = 1u << sdMySQL, MS = 1u << sdSQLServer,
                   PG = 1u << sdPostgreSQL, ORA = 1u << sdOracle, LITE = 1u << sdSQLite, STD = 1u << sdStandard,
                   ALL = 0xFFu;

struct TTypeName {
    const char *Name;
    TKind Kind;
    unsigned Dialects; // the engines whose own spelling this is
    int Size;          // MySQL's text and blob size class: 1 tiny, 2 plain, 3 medium, 4 long
    // The engine reads the name, but a new column of that meaning is written in another form
    // (a name kept for old tables, or one that means another character set there).
    bool Deprecated = false;
};

// The first entry of a name whose engines hold the dialect decides; a name the dialect does
// not know is read as the first entry of that name says.
const TTypeName TypeNames[] = {
    {"SMALLINT", kSmallInt, ALL, 0},     {"INT2", kSmallInt, PG, 0},
    {"INTEGER", kInteger, ALL, 0},       {"INT", kInteger, ALL, 0},          {"INT4", kInteger, PG, 0},
    {"BIGINT", kBigInt, ALL, 0},         {"INT8", kBigInt, PG, 0},
    {"TINYINT", kTinyInt, MY | MS | LITE, 0}, {"MEDIUMINT", kMediumInt, MY | LITE, 0},
    {"BOOLEAN", kBoolean, FB | MY | PG | LITE | STD, 0}, {"BOOL", kBoolean, MY | PG, 0},
    {"BIT", kBoolean, MS, 0},            {"BIT", kBit, MY | PG, 0},
    {"NUMERIC", kNumeric, ALL, 0},       {"DECIMAL", kNumeric, ALL, 0},      {"DEC", kNumeric, MY | FB, 0},
    {"NUMBER", kNumeric, ORA, 0},
    {"REAL", kReal, FB | MS | PG | ORA | STD, 0}, {"REAL", kDouble, MY | LITE, 0},
    {"FLOAT4", kReal, PG, 0},            {"FLOAT", kReal, FB | MY, 0},       {"FLOAT", kDouble, MS | PG | LITE | ORA | STD, 0},
    {"DOUBLE PRECISION", kDouble, ALL, 0}, {"DOUBLE", kDouble, MY | LITE, 0}, {"FLOAT8", kDouble, PG, 0},
    {"BINARY_FLOAT", kReal, ORA, 0},     {"BINARY_DOUBLE", kDouble, ORA, 0},
    // Firebird reads NCHAR as ISO8859_1 text: a national (Unicode) text is written there with UTF8.
    {"NCHAR", kChar, FB, 0, true},
    {"CHAR", kChar, ALL, 0},             {"CHARACTER", kChar, ALL, 0},       {"NCHAR", kChar, MS | MY | ORA, 0},
    {"BPCHAR", kChar, PG, 0},
    {"VARCHAR", kVarchar, ALL, 0},       {"CHARACTER VARYING", kVarchar, PG | FB | STD, 0},
    {"NVARCHAR", kVarchar, MS | MY, 0},  {"VARCHAR2", kVarchar, ORA, 0},     {"NVARCHAR2", kVarchar, ORA, 0},
    // SQL Server keeps TEXT, NTEXT and IMAGE for old tables only; a new column takes the (MAX) types.
    {"TEXT", kText, MS, 2, true},        {"NTEXT", kText, MS, 0, true},      {"IMAGE", kBlob, MS, 0, true},
    {"TEXT", kText, MY | PG | LITE, 2}, {"TINYTEXT", kText, MY, 1},     {"MEDIUMTEXT", kText, MY, 3},
    {"LONGTEXT", kText, MY, 4},          {"CLOB", kText, ORA | LITE | STD, 0}, {"NCLOB", kText, ORA, 0},
    {"CITEXT", kText, PG, 0},
    {"BLOB SUB_TYPE TEXT", kText, FB, 0}, {"BLOB SUB_TYPE 1", kText, FB, 0},
    {"BINARY", kBinary, MY | MS, 0},     {"VARBINARY", kVarbinary, MY | MS, 0}, {"RAW", kVarbinary, ORA, 0},
    {"BLOB", kBlob, FB | MY | LITE | ORA | STD, 2}, {"TINYBLOB", kBlob, MY, 1}, {"MEDIUMBLOB", kBlob, MY, 3},
    {"LONGBLOB", kBlob, MY, 4},          {"BYTEA", kBlob, PG, 0},
    {"BLOB SUB_TYPE 0", kBlob, FB, 0},   {"BLOB SUB_TYPE BINARY", kBlob, FB, 0},
    {"DATE", kDate, ALL, 0},             {"TIME", kTime, ALL, 0},            {"TIMETZ", kTimeTz, PG, 0},
    // On SQL Server TIMESTAMP is the row version, eight bytes the engine sets on each change, not a date.
    {"TIMESTAMP", kBinary, MS, 0},       {"ROWVERSION", kBinary, MS, 0},
    {"TIMESTAMP", kLocalTimestamp, MY, 0}, {"TIMESTAMP", kTimestamp, ALL, 0}, {"TIMESTAMPTZ", kTimestampTz, PG, 0},
    {"DATETIME", kTimestamp, MY | MS | LITE, 0}, {"DATETIME2", kTimestamp, MS, 0}, {"SMALLDATETIME", kTimestamp, MS, 0},
    {"DATETIMEOFFSET", kTimestampTz, MS, 0},
    {"JSON", kJson, MY | PG, 0},         {"JSONB", kJsonb, PG, 0},
    {"UUID", kUuid, PG | MY, 0},         {"UNIQUEIDENTIFIER", kUuid, MS, 0},
    {"ENUM", kEnum, MY, 0},              {"SET", kSet, MY, 0},               {"YEAR", kYear, MY, 0},
    {"INTERVAL", kPostgresOwn, PG, 0},   {"INET", kPostgresOwn, PG, 0},      {"CIDR", kPostgresOwn, PG, 0},
    {"MACADDR", kPostgresOwn, PG, 0},    {"MACADDR8", kPostgresOwn, PG, 0},  {"MONEY", kPostgresOwn, PG, 0},
    {"XML", kPostgresOwn, PG, 0},        {"TSVECTOR", kPostgresOwn, PG, 0},  {"TSQUERY", kPostgresOwn, PG, 0},
    {"INT4RANGE", kPostgresOwn, PG, 0},  {"INT8RANGE", kPostgresOwn, PG, 0}, {"NUMRANGE", kPostgresOwn, PG, 0},
    {"TSRANGE", kPostgresOwn, PG, 0},    {"TSTZRANGE", kPostgresOwn, PG, 0}, {"DATERANGE", kPostgresOwn, PG, 0},
    {"POINT", kPostgresOwn, PG, 0},      {"LINE", kPostgresOwn, PG, 0},      {"LSEG", kPostgresOwn, PG, 0},
    {"BOX", kPostgresOwn, PG, 0},        {"PATH", kPostgresOwn, PG, 0},      {"POLYGON", kPostgresOwn, PG, 0},
    {"CIRCLE", kPostgresOwn, PG, 0},
};

struct TParsedType {
    TKind Kind = kUnknown;
    bool Native = false;  // the name is one of the dialect's own
    QString Text;         // as given, trimmed
    QString Base;         // upper-cased, blanks single, without arguments and flags
    QString Args;         // inside the parentheses, as written
    QList<int> Numbers;   // the numeric arguments
    QStringList Values;   // ENUM and SET
    bool Unsigned = false, WithTimeZone = false, Octets = false;
    int Size = 0;
    bool Deprecated = false; // the dialect's own name, which a new column is not written in
    bool National = false;   // NCHAR, NVARCHAR, NTEXT: Unicode text wherever the engine has a choice
    bool Array = false;
    QString Dims;         // Firebird's bounds ("[1:5]"); PostgreSQL writes none
};


// The values of a quoted list ('a','b''c'); a backslash escapes on MySQL.
QStringList QuotedValues(const QString &args)
{
    QStringList values;
    QString current;
    bool quoted = false;
    for (int i = 0; i < args.size(); ++i) {
        const QChar c = args.at(i);
        if (!quoted) {
            if (c == QLatin1Char('\'')) {
                quoted = true;
                current.clear();
            }
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < args.size()) {
            current += args.at(++i);
        } else if (c == QLatin1Char('\'')) {
            if (i + 1 < args.size() && args.at(i + 1) == QLatin1Char('\'')) {
                current += c;
                ++i;
            } else {
                quoted = false;
                values << current;
            }
        } else {
            current += c;
        }
    }
    return values;
}

bool IsFirebirdFamily(TSQLDialect d) { return d == sdFirebird || d == sdInterBase; }

const TTypeName *FindName(const QString &base, TSQLDialect dialect, bool *native)
{
    const unsigned bit = 1u << unsigned(dialect);
    const TTypeName *any = nullptr;
    for (const TTypeName &n : TypeNames) {
        if (base != QLatin1String(n.Name))
            continue;
        if (n.Dialects & bit) {
            *native = true;
            return &n;
        }
        if (!any)
            any = &n;
    }
    *native = false;
    return any;
}

TParsedType ParseTypeText(const QString &type, TSQLDialect dialect)
{
    TParsedType p;
    p.Text = TrimControl(type);
    QString t = p.Text;
    static const QRegularExpression fbDims(QStringLiteral("\\s*(\\[[0-9:, ]+\\])$"));
    while (t.endsWith(QLatin1String("[]"))) {
        p.Array = true;
        t = t.left(t.size() - 2).trimmed();
    }
    const QRegularExpressionMatch dims = fbDims.match(t);
    if (dims.hasMatch()) {
        p.Array = true;
        p.Dims = dims.captured(1).remove(QLatin1Char(' '));
        t = t.left(dims.capturedStart()).trimmed();
    }
    // The name, the first parenthesised arguments (quotes respected) and what follows.
    QString name = t, rest;
    const int open = int(t.indexOf(QLatin1Char('(')));
    if (open >= 0) {
        bool quoted = false;
        int depth = 0, close = -1;
        for (int i = open; i < t.size() && close < 0; ++i) {
            const QChar c = t.at(i);
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && c == QLatin1Char('('))
                ++depth;
            else if (!quoted && c == QLatin1Char(')') && --depth == 0)
                close = i;
        }
        name = t.left(open);
        p.Args = t.mid(open + 1, (close < 0 ? t.size() : close) - open - 1).trimmed();
        rest = close < 0 ? QString() : t.mid(close + 1);
    }
    QString words = (UpperOutsideSqlStrings(name) + QLatin1Char(' ') + UpperOutsideSqlStrings(rest)).simplified();
    static const QRegularExpression charset(QStringLiteral("\\bCHARACTER SET (\\w+)"));
    const QRegularExpressionMatch cs = charset.match(words);
    if (cs.hasMatch()) {
        p.Octets = cs.captured(1) == QLatin1String("OCTETS") || cs.captured(1) == QLatin1String("BINARY");
        words.remove(cs.capturedStart(), cs.capturedLength());
    }
    static const QRegularExpression collate(QStringLiteral("\\bCOLLATE \\w+"));
    words.remove(collate);
    auto flag = [&](const char *phrase) {
        const QString f = QLatin1Char(' ') + QLatin1String(phrase);
        QString padded = QLatin1Char(' ') + words + QLatin1Char(' ');
        if (!padded.contains(f + QLatin1Char(' ')))
            return false;
        words = padded.replace(f + QLatin1Char(' '), QStringLiteral(" ")).simplified();
        return true;
    };
    p.Unsigned = flag("UNSIGNED");
    flag("SIGNED");
    flag("ZEROFILL");
    p.WithTimeZone = flag("WITH TIME ZONE") || flag("WITH LOCAL TIME ZONE");
    const bool withoutTimeZone = flag("WITHOUT TIME ZONE");
    p.Base = words.simplified();
    for (const QString &a : p.Args.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = a.trimmed().toInt(&ok);
        if (ok)
            p.Numbers << n;
    }
    bool native = false;
    const TTypeName *found = FindName(p.Base, dialect, &native);
    // Firebird's older blob spelling carries the sub-type as its second argument.
    if (p.Base.startsWith(QLatin1String("BLOB SUB_TYPE ")) && !found) {
        found = FindName(QStringLiteral("BLOB"), dialect, &native);
    } else if (p.Base == QLatin1String("BLOB") && (dialect == sdFirebird || dialect == sdInterBase) && p.Numbers.size() == 2 &&
               p.Numbers[1] == 1) {
        found = FindName(QStringLiteral("BLOB SUB_TYPE TEXT"), dialect, &native);
    }
    if (!found)
        return p;
    p.Kind = found->Kind;
    p.Native = native;
    p.Size = found->Size;
    p.Deprecated = native && found->Deprecated;
    static const QStringList nationalNames{QStringLiteral("NCHAR"), QStringLiteral("NVARCHAR"), QStringLiteral("NTEXT"),
                                           QStringLiteral("NATIONAL CHARACTER"), QStringLiteral("NATIONAL CHAR"),
                                           QStringLiteral("NCHAR VARYING"), QStringLiteral("NVARCHAR2"), QStringLiteral("NCLOB")};
    p.National = !IsFirebirdFamily(dialect) && nationalNames.contains(p.Base);
    if (dialect == sdSQLServer && (p.Base == QLatin1String("TIMESTAMP") || p.Base == QLatin1String("ROWVERSION")))
        p.Numbers = {8};
    const QString upperArgs = p.Args.toUpper();
    if (upperArgs == QLatin1String("MAX")) {
        if (p.Kind == kVarchar)
            p.Kind = kText;
        else if (p.Kind == kVarbinary)
            p.Kind = kBlob;
    }
    if (p.Octets && p.Kind == kChar)
        p.Kind = kBinary;
    else if (p.Octets && p.Kind == kVarchar)
        p.Kind = kVarbinary;
    if (dialect == sdMySQL && p.Kind == kTinyInt && p.Numbers == QList<int>{1} && !p.Unsigned)
        p.Kind = kBoolean;
    if (dialect == sdMySQL && p.Base == QLatin1String("FLOAT") && p.Numbers.size() == 1 && p.Numbers[0] > 24)
        p.Kind = kDouble;
    // SQL Server's TINYINT holds 0 to 255.
    if (dialect == sdSQLServer && p.Kind == kTinyInt)
        p.Unsigned = true;
    if (p.WithTimeZone && p.Kind == kTime)
        p.Kind = kTimeTz;
    else if (p.WithTimeZone && (p.Kind == kTimestamp || p.Kind == kLocalTimestamp))
        p.Kind = kTimestampTz;
    if (p.Kind == kEnum || p.Kind == kSet)
        p.Values = QuotedValues(p.Args);
    // A known name with what the dialect does not write after it is another engine's spelling.
    // PostgreSQL writes an array without bounds, Firebird with them; no other engine has arrays.
    const bool arrayOfDialect = (dialect == sdPostgreSQL && p.Dims.isEmpty()) || (IsFirebirdFamily(dialect) && !p.Dims.isEmpty());
    // WITHOUT TIME ZONE is PostgreSQL's and the standard's word only: MariaDB and Firebird 3 refuse it.
    if ((p.WithTimeZone && dialect != sdPostgreSQL && dialect != sdOracle && dialect != sdStandard) ||
        (withoutTimeZone && dialect != sdPostgreSQL && dialect != sdStandard) ||
        (p.Unsigned && dialect != sdMySQL) || (p.Array && !arrayOfDialect))
        p.Native = false;
    return p;
}

// A schema names the same few types over and over, and a compare parses each column's
// several times: a parse is kept, per thread, for a few thousand texts at most.
TParsedType ParseType(const QString &type, TSQLDialect dialect)
{
    thread_local QHash<QPair<int, QString>, TParsedType> parsed;
    const QPair<int, QString> key(int(dialect), type);
    if (const auto it = parsed.constFind(key); it != parsed.constEnd())
        return *it;
    if (parsed.size() >= 4096)
        parsed.clear();
    return *parsed.insert(key, ParseTypeText(type, dialect));
}

// Fractional digits of a time type that the dialect gives when none are written.
int DefaultFsp(TSQLDialect d) { return DialectInfo(d).Limits.TimeDigits; }

QString Num(int n) { return QString::number(n); }

// Each value a literal of the dialect, by its rules: MariaDB's backslash escapes too.
QString QuotedList(const QStringList &values, TSQLDialect dialect)
{
    QStringList q;
    for (const QString &v : values)
        q << SqlStringLiteral(v, dialect);
    return q.join(QLatin1Char(','));
}

QString CanonicalOf(const TParsedType &p, TSQLDialect d)
{
    const bool my = d == sdMySQL;
    auto args = [](const QString &base, const QList<int> &n) {
        QStringList s;
        for (int x : n)
            s << Num(x);
        return s.isEmpty() ? base : base + QLatin1Char('(') + s.join(QLatin1Char(',')) + QLatin1Char(')');
    };
    auto integral = [&](const char *name) {
        return QString::fromLatin1(name) + (p.Unsigned ? QStringLiteral(" UNSIGNED") : QString());
    };
    auto sized = [&](const char *tiny, const char *plain, const char *medium, const char *longer, const char *other) {
        if (!my)
            return QString::fromLatin1(other);
        return QString::fromLatin1(p.Size == 1 ? tiny : p.Size == 3 ? medium : p.Size == 4 ? longer : plain);
    };
    auto fsp = [&](const char *name) {
        if (d == sdFirebird || d == sdInterBase || p.Numbers.isEmpty() || p.Numbers[0] == DefaultFsp(d))
            return QString::fromLatin1(name);
        return QString::fromLatin1(name) + QLatin1Char('(') + Num(p.Numbers[0]) + QLatin1Char(')');
    };
    QString r;
    switch (p.Kind) {
    case kUnknown:
    case kPostgresOwn: return NormalizeDataType(p.Text);
    case kTinyInt: r = integral("TINYINT"); break;
    case kSmallInt: r = integral("SMALLINT"); break;
    case kMediumInt: r = integral("MEDIUMINT"); break;
    case kInteger: r = integral("INTEGER"); break;
    case kBigInt: r = integral("BIGINT"); break;
    case kBoolean: r = QStringLiteral("BOOLEAN"); break;
    case kNumeric: {
        QList<int> n = p.Numbers;
        if (n.size() == 1)
            n << 0;
        if (n.isEmpty() && my)
            n = {10, 0};
        r = args("NUMERIC", n);
        break;
    }
    case kReal: r = QStringLiteral("REAL"); break;
    case kDouble: r = QStringLiteral("DOUBLE PRECISION"); break;
    case kChar: r = args("CHAR", p.Numbers.isEmpty() ? QList<int>{1} : p.Numbers); break;
    case kVarchar: r = args("VARCHAR", p.Numbers); break;
    case kText: r = sized("TINYTEXT", "TEXT", "MEDIUMTEXT", "LONGTEXT", "TEXT"); break;
    case kBinary: r = args("BINARY", p.Numbers.isEmpty() ? QList<int>{1} : p.Numbers); break;
    case kVarbinary: r = args("VARBINARY", p.Numbers); break;
    case kBlob: r = sized("TINYBLOB", "BLOB", "MEDIUMBLOB", "LONGBLOB", "BLOB"); break;
    case kDate: r = QStringLiteral("DATE"); break;
    case kTime: r = fsp("TIME"); break;
    case kTimeTz: r = fsp("TIMETZ"); break;
    case kTimestamp: r = fsp("TIMESTAMP"); break;
    case kTimestampTz: r = fsp("TIMESTAMPTZ"); break;
    case kLocalTimestamp: r = fsp("LOCAL TIMESTAMP"); break;
    case kJson: r = QStringLiteral("JSON"); break;
    case kJsonb: r = QStringLiteral("JSONB"); break;
    case kUuid: r = QStringLiteral("UUID"); break;
    // The canonical text compares values, so it keeps one spelling whatever the engine.
    case kEnum: r = QStringLiteral("ENUM(") + QuotedList(p.Values, sdStandard) + QLatin1Char(')'); break;
    case kSet: r = QStringLiteral("SET(") + QuotedList(p.Values, sdStandard) + QLatin1Char(')'); break;
    case kYear: r = QStringLiteral("YEAR"); break;
    case kBit: r = args("BIT", p.Numbers.isEmpty() ? QList<int>{1} : p.Numbers); break;
    case KindCount: break;
    }
    if (p.Array)
        r += p.Dims.isEmpty() ? QStringLiteral("[]") : p.Dims;
    return r;
}

const char *WrittenName(TKind kind, TSQLDialect to)
{
    const TDialectTypeNames &n = DialectInfo(to).Types;
    switch (kind) {
    case kTinyInt: return n.TinyInt;
    case kSmallInt: return n.SmallInt;
    case kMediumInt: return n.MediumInt;
    case kInteger: return n.Integer;
    case kBigInt: return n.BigInt;
    case kBoolean: return n.Boolean;
    case kNumeric: return n.Numeric;
    case kReal: return n.Real;
    case kDouble: return n.Double;
    case kChar: return n.Char;
    case kVarchar: return n.Varchar;
    case kText: return n.Text;
    case kBinary: return n.Binary;
    case kVarbinary: return n.Varbinary;
    case kBlob: return n.Blob;
    case kDate: return n.Date;
    case kTime: return n.Time;
    case kTimeTz: return n.TimeTz;
    case kTimestamp: return n.Timestamp;
    case kTimestampTz: return n.TimestampTz;
    case kLocalTimestamp: return n.LocalTimestamp;
    case kJson: return n.Json;
    case kJsonb: return n.Jsonb;
    case kUuid: return n.Uuid;
    case kEnum: return n.Enum;
    case kSet: return n.Set;
    case kYear: return n.Year;
    case kUnknown:
    case kBit:
    case kPostgresOwn:
    case KindCount: break;
    }
    return nullptr;
}

// The longest text a bounded character type holds on the target; longer ones become its text type.
int MaxChars(TKind kind, TSQLDialect to)
{
    const TDialectLimits &l = DialectInfo(to).Limits;
    return kind == kChar ? l.CharLength : l.VarcharLength;
}

TMappedType WriteType(const TParsedType &p, TSQLDialect from, TSQLDialect to)
{
    TMappedType m;
    auto with = [](const QString &name, const QList<int> &n) {
        QStringList s;
        for (int x : n)
            s << Num(x);
        return s.isEmpty() ? name : name + QLatin1Char('(') + s.join(QLatin1Char(',')) + QLatin1Char(')');
    };
    const bool toMy = to == sdMySQL, toFb = IsFirebirdFamily(to);
    const QString national = toFb && p.National && !p.Octets ? QStringLiteral(" CHARACTER SET UTF8") : QString();
    auto named = [&](TKind k) { return QString::fromLatin1(WrittenName(k, to)); };
    // A type the target has no equivalent for keeps its values as text, so the script still runs.
    auto asText = [&]() {
        m.Type = named(kText);
        m.Unmapped = true;
        m.Note = QStringLiteral("no equivalent here: %1 is kept as text").arg(p.Text);
        return m;
    };
    if (p.Kind == kUnknown || p.Kind == KindCount || (p.Kind == kPostgresOwn && to != sdPostgreSQL))
        return asText();
    if (p.Kind == kPostgresOwn) {
        m.Type = p.Text;
        return m;
    }
    if (p.Array) {
        if (to == sdPostgreSQL) {
            TParsedType element = p;
            element.Array = false;
            TMappedType e = WriteType(element, from, to);
            e.Type += QStringLiteral("[]");
            return e;
        }
        if (toFb)
            return asText();
        m.Type = named(kText);
        m.Note = QStringLiteral("an array is kept as text");
        return m;
    }
    TKind k = p.Kind;
    QList<int> n = p.Numbers;
    // Unsigned integers take the next wider type wherever the target has no unsigned ones.
    if (p.Unsigned && !toMy && !(to == sdSQLServer && k == kTinyInt)) {
        if (k == kTinyInt)
            k = kSmallInt;
        else if (k == kSmallInt || k == kMediumInt)
            k = kInteger;
        else if (k == kInteger)
            k = kBigInt;
        else if (k == kBigInt) {
            if (toFb) {
                m.Type = named(kBigInt);
                m.Note = QStringLiteral("values above 9223372036854775807 do not fit");
                return m;
            }
            k = kNumeric;
            n = {20, 0};
            // SQLite keeps a whole number in 64 signed bits and any larger one as a double.
            if (to == sdSQLite)
                m.Note = QStringLiteral("values above 9223372036854775807 are stored as approximate floating-point numbers");
        }
    }
    switch (k) {
    case kTinyInt:
    case kSmallInt:
    case kMediumInt:
    case kInteger:
    case kBigInt:
        // SQL Server's TINYINT holds 0 to 255: only an unsigned one fits it, a signed one takes SMALLINT.
        m.Type = to == sdSQLServer && k == kTinyInt && p.Unsigned ? QStringLiteral("TINYINT")
                 : named(k) + (p.Unsigned && toMy ? QStringLiteral(" UNSIGNED") : QString());
        return m;
    case kNumeric:
        if (n.isEmpty()) {
            if (toMy)
                n = {65, 30};
            else if (toFb) {
                n = {18, 4};
                m.Note = QStringLiteral("an unbounded numeric keeps 18 digits, 4 of them decimals");
            } else if (to == sdSQLServer) {
                n = {38, 10};
                m.Note = QStringLiteral("an unbounded numeric keeps 38 digits, 10 of them decimals");
            }
        }
        if (n.size() == 1)
            n << 0;
        if (!n.isEmpty()) {
            const int limit = toFb ? 18 : toMy ? 65 : to == sdSQLServer || to == sdOracle ? 38 : 1000;
            if (n[0] > limit) {
                m.Type = named(kDouble);
                m.Note = QStringLiteral("%1 digits exceed the target's %2: stored as a floating-point number").arg(n[0]).arg(limit);
                return m;
            }
        }
        m.Type = with(named(kNumeric), n);
        return m;
    case kChar:
    case kVarchar: {
        if (n.isEmpty() && k == kChar)
            n = {1};
        if (n.isEmpty()) {
            m.Type = (to == sdPostgreSQL || to == sdSQLite || to == sdStandard ? named(kVarchar) : named(kText)) + national;
            return m;
        }
        if (n[0] > MaxChars(k, to)) {
            if (toMy && k == kChar && n[0] <= MaxChars(kVarchar, to))
                m.Type = with(named(kVarchar), n);
            else
                m.Type = named(kText) + national;
            return m;
        }
        m.Type = with(named(k), n.mid(0, 1)) + national;
        return m;
    }
    case kBinary:
    case kVarbinary:
        if (n.isEmpty())
            n = {k == kBinary ? 1 : 255};
        if (toFb)
            m.Type = with(named(k), n.mid(0, 1)) + QStringLiteral(" CHARACTER SET OCTETS");
        else if (to == sdPostgreSQL || to == sdSQLite)
            m.Type = named(k);
        else
            m.Type = with(named(k), n.mid(0, 1));
        return m;
    case kTime:
    case kTimeTz:
    case kTimestamp:
    case kTimestampTz:
    case kLocalTimestamp: {
        m.Type = named(k);
        if ((k == kTimeTz || k == kTimestampTz) && to != sdPostgreSQL && to != sdOracle && to != sdSQLServer && to != sdStandard)
            m.Note = QStringLiteral("the time zone is not kept");
        // Never fewer fractional digits than the source keeps: MySQL writes none unless asked.
        int digits = p.Numbers.isEmpty() ? DefaultFsp(from) : p.Numbers[0];
        if (IsFirebirdFamily(from) && p.Numbers.isEmpty())
            digits = 4;
        if (from == sdSQLite || from == sdStandard)
            digits = p.Numbers.isEmpty() ? 6 : p.Numbers[0];
        digits = std::min(digits, 6);
        if (toMy && digits > 0)
            m.Type += QLatin1Char('(') + Num(digits) + QLatin1Char(')');
        else if (to == sdPostgreSQL && !p.Numbers.isEmpty() && digits < 6)
            m.Type = k == kTimeTz      ? QStringLiteral("TIME(%1) WITH TIME ZONE").arg(digits)
                     : k == kTimestampTz ? QStringLiteral("TIMESTAMP(%1) WITH TIME ZONE").arg(digits)
                                         : m.Type + QLatin1Char('(') + Num(digits) + QLatin1Char(')');
        return m;
    }
    case kEnum:
    case kSet:
        if (toMy) {
            m.Type = named(k) + QLatin1Char('(') + QuotedList(p.Values, to) + QLatin1Char(')');
            return m;
        }
        {
            int longest = 1, total = 0;
            for (const QString &v : p.Values) {
                longest = std::max(longest, int(v.size()));
                total += int(v.size()) + 1;
            }
            m.Type = with(named(k), {k == kEnum ? longest : std::max(1, total - 1)});
            if (k == kEnum)
                m.Values = p.Values;
        }
        return m;
    case kText:
        m.Type = named(kText) + national;
        return m;
    case kBit: {
        const int bits = n.isEmpty() ? 1 : n[0];
        if (toMy || to == sdPostgreSQL)
            m.Type = QStringLiteral("BIT(%1)").arg(bits);
        else if (bits == 1)
            m.Type = named(kBoolean);
        else
            return asText();
        return m;
    }
    default:
        m.Type = named(k);
        return m;
    }
}

} // namespace

namespace {
TTypeClass ClassOfKind(TKind kind);
} // namespace

QString CanonicalDataType(const QString &type, TSQLDialect dialect)
{
    if (dialect == sdStandard)
        return NormalizeDataType(type);
    return CanonicalOf(ParseType(type, dialect), dialect);
}

TMappedType MapColumnType(const QString &type, TSQLDialect from, TSQLDialect to)
{
    TMappedType m;
    if (from == to) {
        m.Type = type;
        return m;
    }
    if (from == sdStandard) {
        // A spelling the target knows stays; another is read as the engine it belongs to would.
        // A name the target reads as another sort of value (SQL Server's TIMESTAMP is a row
        // version), or keeps for old columns only, is mapped instead; so is one it reads with
        // another sign (SQL Server's TINYINT holds no negative number), or as another type that
        // it spells otherwise (MariaDB's REAL is its DOUBLE): such a name was not written for it.
        TParsedType own = ParseType(type, to);
        const TParsedType standard = ParseType(type, sdStandard);
        const char *ownName = WrittenName(own.Kind, to);
        const bool sameSort = ClassOfKind(own.Kind) == ClassOfKind(standard.Kind) && own.Unsigned == standard.Unsigned &&
                              (own.Kind == standard.Kind || (ownName && own.Base == QLatin1String(ownName)));
        if ((own.Native && !own.Deprecated && sameSort) || own.Kind == kUnknown) {
            m.Type = type;
            return m;
        }
        for (TSQLDialect d : {sdPostgreSQL, sdMySQL, sdFirebird, sdSQLServer, sdSQLite, sdOracle}) {
            const TParsedType p = ParseType(type, d);
            if (p.Native)
                return WriteType(p, d, to);
        }
        return WriteType(own, sdStandard, to);
    }
    return WriteType(ParseType(type, from), from, to);
}

TMappedType RewriteColumnType(const QString &type, TSQLDialect reader, TSQLDialect to)
{
    return WriteType(ParseType(type, reader), reader, to);
}

QString MapDataType(const QString &type, TSQLDialect from, TSQLDialect to, bool *unmapped)
{
    const TMappedType m = MapColumnType(type, from, to);
    if (unmapped)
        *unmapped = m.Unmapped;
    return m.Type;
}

TTypeClass ClassOfType(const QString &type, TSQLDialect dialect) { return ClassOfKind(ParseType(type, dialect).Kind); }

namespace {

TTypeClass ClassOfKind(TKind kind)
{
    switch (kind) {
    case kBoolean: return TTypeClass::Boolean;
    case kTinyInt:
    case kSmallInt:
    case kMediumInt:
    case kInteger:
    case kBigInt:
    case kNumeric:
    case kReal:
    case kDouble:
    case kYear: return TTypeClass::Number;
    case kChar:
    case kVarchar:
    case kText:
    case kEnum:
    case kSet:
    case kJson:
    case kJsonb:
    case kUuid: return TTypeClass::Text;
    case kDate: return TTypeClass::Date;
    case kTime:
    case kTimeTz: return TTypeClass::Time;
    case kTimestamp:
    case kTimestampTz:
    case kLocalTimestamp: return TTypeClass::Timestamp;
    default: return TTypeClass::Other;
    }
}

} // namespace

// ---- defaults ----

namespace {

enum TDefaultKind { dNone, dNull, dNumber, dString, dBool, dNow, dToday, dTimeNow, dUser, dExpression };

struct TDefault {
    TDefaultKind Kind = dNone;
    QString Text; // the number, the string's value (unescaped) or the expression
    bool Truth = false;
    bool ZeroDate = false;
};

// Outer parentheses that enclose the whole text, as SQL Server and PostgreSQL write them.
QString Unwrapped(QString v)
{
    while (v.startsWith(QLatin1Char('(')) && v.endsWith(QLatin1Char(')'))) {
        int depth = 0;
        bool quoted = false, whole = true;
        for (int i = 0; i < v.size(); ++i) {
            const QChar c = v.at(i);
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && c == QLatin1Char('('))
                ++depth;
            else if (!quoted && c == QLatin1Char(')') && --depth == 0 && i + 1 < v.size())
                whole = false;
        }
        if (!whole)
            break;
        v = v.mid(1, v.size() - 2).trimmed();
    }
    return v;
}

// The value of a whole single-quoted literal; false when the text is something else.
bool StringValue(const QString &v, TSQLDialect d, QString *value)
{
    if (v.size() < 2 || !v.startsWith(QLatin1Char('\'')) || !v.endsWith(QLatin1Char('\'')))
        return false;
    QString out;
    for (int i = 1; i < v.size() - 1; ++i) {
        const QChar c = v.at(i);
        if (c == QLatin1Char('\\') && d == sdMySQL && i + 1 < v.size() - 1) {
            const QChar e = v.at(++i);
            out += e == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : e == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                   : e == QLatin1Char('0') ? QChar(0) : e;
        } else if (c == QLatin1Char('\'')) {
            if (i + 1 >= v.size() - 1 || v.at(i + 1) != QLatin1Char('\''))
                return false; // a quote that ends the literal early: two literals or an expression
            out += c;
            ++i;
        } else {
            out += c;
        }
    }
    *value = out;
    return true;
}



TDefault ParseDefault(const QString &raw, TSQLDialect d, TTypeClass cls)
{
    TDefault def;
    QString v = TrimControl(raw);
    if (IsFirebirdFamily(d) && v.left(7).compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0 &&
        (v.size() == 7 || !v.at(7).isLetterOrNumber()))
        v = TrimControl(v.mid(7));
    if (v.isEmpty())
        return def;
    if (d == sdPostgreSQL) {
        // PostgreSQL spells a literal with its casts ('x'::character varying, ('0'::integer)::numeric).
        static const QRegularExpression cast(
            QStringLiteral("^(.*?)(::(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*(?: (?:varying|precision|without|with|time|zone))*)(\\([0-9, ]*\\))?(\\[\\])?)+$"));
        for (int guard = 0; guard < 8; ++guard) {
            const QString before = v;
            v = Unwrapped(v);
            const QRegularExpressionMatch m = cast.match(v);
            if (m.hasMatch())
                v = m.captured(1).trimmed();
            if (v == before)
                break;
        }
    }
    v = Unwrapped(v);
    const QString upper = v.toUpper();
    QString text;
    static const QRegularExpression now(QStringLiteral(
        "^(CURRENT_TIMESTAMP|NOW|LOCALTIMESTAMP|GETDATE|SYSDATETIME|TRANSACTION_TIMESTAMP|SYSTIMESTAMP)(\\([0-9 ]*\\))?$"));
    static const QRegularExpression today(QStringLiteral("^(CURRENT_DATE|CURDATE)(\\(\\))?$"));
    static const QRegularExpression timeNow(QStringLiteral("^(CURRENT_TIME|CURTIME|LOCALTIME)(\\([0-9 ]*\\))?$"));
    static const QRegularExpression user(QStringLiteral("^(CURRENT_USER|USER|SESSION_USER)(\\(\\))?$"));
    if (upper == QLatin1String("NULL")) {
        def.Kind = dNull;
    } else if (IsSqlNumber(v)) {
        def.Kind = dNumber;
        def.Text = v;
    } else if (StringValue(v, d, &text)) {
        // MariaDB pads a BINARY(n) default with NUL bytes to its length: the value is what was written.
        if (d == sdMySQL)
            while (text.endsWith(QChar(0)))
                text.chop(1);
        def.Kind = dString;
        def.Text = text;
        const QString t = text.toUpper();
        // Firebird reads these words in a date or time column as the moment of the insert.
        if (IsFirebirdFamily(d) && (cls == TTypeClass::Timestamp || cls == TTypeClass::Time || cls == TTypeClass::Date)) {
            if (t == QLatin1String("NOW"))
                def.Kind = cls == TTypeClass::Date ? dToday : cls == TTypeClass::Time ? dTimeNow : dNow;
            else if (t == QLatin1String("TODAY"))
                def.Kind = dToday;
            else if (t == QLatin1String("TOMORROW") || t == QLatin1String("YESTERDAY")) {
                def.Kind = dExpression;
                def.Text = v;
            }
        }
        def.ZeroDate = text.startsWith(QLatin1String("0000-00-00"));
    } else if (upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE")) {
        def.Kind = dBool;
        def.Truth = upper == QLatin1String("TRUE");
    } else if (now.match(upper).hasMatch()) {
        def.Kind = dNow;
    } else if (today.match(upper).hasMatch()) {
        def.Kind = dToday;
    } else if (timeNow.match(upper).hasMatch()) {
        def.Kind = dTimeNow;
    } else if (user.match(upper).hasMatch() || upper == QLatin1String("\"CURRENT_USER\"()")) {
        def.Kind = dUser;
    } else {
        def.Kind = dExpression;
        def.Text = v;
    }
    // What the column's type makes of the literal.
    if (cls == TTypeClass::Boolean && (def.Kind == dNumber || def.Kind == dString)) {
        const QString t = def.Text.trimmed().toLower();
        static const QStringList truths{QStringLiteral("1"), QStringLiteral("t"), QStringLiteral("true"), QStringLiteral("y"),
                                        QStringLiteral("yes"), QStringLiteral("on")};
        static const QStringList falsehoods{QStringLiteral("0"), QStringLiteral("f"), QStringLiteral("false"), QStringLiteral("n"),
                                            QStringLiteral("no"), QStringLiteral("off")};
        if (truths.contains(t) || falsehoods.contains(t)) {
            def.Kind = dBool;
            def.Truth = truths.contains(t);
        }
    } else if (cls == TTypeClass::Number && def.Kind == dString && IsSqlNumber(def.Text.trimmed())) {
        def.Kind = dNumber;
        def.Text = def.Text.trimmed();
    } else if (cls == TTypeClass::Number && def.Kind == dBool) {
        def.Kind = dNumber;
        def.Text = def.Truth ? QStringLiteral("1") : QStringLiteral("0");
    }
    return def;
}

// The fractional digits of a written time type (DATETIME(6) -> 6).
int FspOf(const QString &type)
{
    static const QRegularExpression digits(QStringLiteral("\\(\\s*([0-9]+)\\s*\\)"));
    const QRegularExpressionMatch m = digits.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

namespace {

// A moment written with its offset from UTC ('1970-01-01 00:00:00+00') as the moment in UTC,
// which an engine without offsets reads; a target type that keeps a zone gets "+00:00".
QString MomentWithoutOffset(const QString &text, const QString &targetType)
{
    static const QRegularExpression moment(QStringLiteral(
        "^(\\d{4}-\\d\\d-\\d\\d[ T]\\d\\d:\\d\\d(?::\\d\\d)?)(\\.\\d+)?\\s*(?:([+-])(\\d\\d):?(\\d\\d)?|Z|UTC)$"));
    const QRegularExpressionMatch m = moment.match(text.trimmed());
    if (!m.hasMatch())
        return text;
    QString whole = m.captured(1);
    whole.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime at = QDateTime::fromString(whole, whole.size() > 16 ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!at.isValid())
        return text;
    at.setTimeZone(QTimeZone::utc());
    if (!m.captured(3).isEmpty()) {
        const int minutes = m.captured(4).toInt() * 60 + m.captured(5).toInt();
        at = at.addSecs((m.captured(3) == QLatin1String("+") ? -60 : 60) * minutes);
    }
    QString out = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + m.captured(2);
    if (targetType.contains(QLatin1String("TIME ZONE"), Qt::CaseInsensitive))
        out += QStringLiteral(" +00:00");
    return out;
}

} // namespace

QString MapDefaultValue(const QString &value, const QString &type, TSQLDialect from, TSQLDialect to, bool *dropped)
{
    if (dropped)
        *dropped = false;
    if (from == to || TrimControl(value).isEmpty())
        return value;
    const TSQLDialect read = from == sdStandard ? to : from;
    const TTypeClass cls = ClassOfType(type, read);
    const TDefault def = ParseDefault(value, read, cls);
    auto drop = [&]() {
        if (dropped)
            *dropped = true;
        return QString();
    };
    const bool toMy = to == sdMySQL;
    switch (def.Kind) {
    case dNone:
    case dNull: return QString();
    case dNumber: return def.Text;
    case dString:
        if (def.ZeroDate && !toMy)
            return drop();
        if (cls == TTypeClass::Timestamp && to != sdPostgreSQL)
            return SqlStringLiteral(MomentWithoutOffset(def.Text, MapDataType(type, from, to)), to);
        return SqlStringLiteral(def.Text, to);
    case dBool:
        if (toMy || to == sdSQLServer || to == sdOracle)
            return def.Truth ? QStringLiteral("1") : QStringLiteral("0");
        return def.Truth ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case dNow: {
        if (toMy) {
            // MariaDB wants the moment with as many fractional digits as the column keeps.
            const int fsp = FspOf(MapDataType(type, from, to));
            return fsp > 0 ? QStringLiteral("CURRENT_TIMESTAMP(%1)").arg(fsp) : QStringLiteral("CURRENT_TIMESTAMP");
        }
        return QStringLiteral("CURRENT_TIMESTAMP");
    }
    case dToday: return toMy ? QStringLiteral("(CURRENT_DATE)") : QStringLiteral("CURRENT_DATE");
    case dTimeNow: return toMy ? QStringLiteral("(CURRENT_TIME)") : QStringLiteral("CURRENT_TIME");
    case dUser:
        if (to == sdSQLite || toMy)
            return drop();
        return QStringLiteral("CURRENT_USER");
    case dExpression: return drop();
    }
    return drop();
}

QString MapDefaultValue(const QString &value, TSQLDialect from, TSQLDialect to, bool *dropped)
{
    return MapDefaultValue(value, QString(), from, to, dropped);
}

// MariaDB stores a number given as a date or time column's default as the moment its digits spell:
// 0 is the zero date; YYMMDD, YYYYMMDD, YYMMDDhhmmss and YYYYMMDDhhmmss a day and time (a two-digit
// year below 70 in this century); hhmmss a time. Any other number is refused by the engine and stays as written.
QString MySqlMomentOfNumber(TTypeClass type, const QString &value)
{
    static const QRegularExpression number(QStringLiteral("^([0-9]+)(?:\\.0*)?$"));
    const QRegularExpressionMatch m = number.match(value.trimmed());
    if (!m.hasMatch())
        return value;
    QString digits = m.captured(1);
    digits.remove(QRegularExpression(QStringLiteral("^0+(?=.)")));
    const auto quoted = [](const QString &t) { return QLatin1Char('\'') + t + QLatin1Char('\''); };
    const auto clock = [](const QString &d) { return d.left(2) + QLatin1Char(':') + d.mid(2, 2) + QLatin1Char(':') + d.mid(4, 2); };
    if (type == TTypeClass::Time)
        return digits.size() <= 6 ? quoted(clock(digits.rightJustified(6, QLatin1Char('0')))) : value;
    const bool withClock = type != TTypeClass::Date;
    if (digits == QLatin1String("0"))
        return quoted(withClock ? QStringLiteral("0000-00-00 00:00:00") : QStringLiteral("0000-00-00"));
    if (digits.size() == 5 || digits.size() == 11)
        digits.prepend(QLatin1Char('0'));
    if (digits.size() == 6 || digits.size() == 12)
        digits.prepend(digits.left(2).toInt() < 70 ? QStringLiteral("20") : QStringLiteral("19"));
    if (digits.size() != 8 && digits.size() != 14)
        return value;
    QString moment = digits.left(4) + QLatin1Char('-') + digits.mid(4, 2) + QLatin1Char('-') + digits.mid(6, 2);
    if (withClock)
        moment += QLatin1Char(' ') + (digits.size() == 14 ? clock(digits.mid(8)) : QStringLiteral("00:00:00"));
    return quoted(moment);
}

namespace {

// PostgreSQL's catalogue tells each literal inside an expression with the type it took
// (lower('AB'::text), ARRAY['p'::character varying]) and a typed literal as a cast (interval
// '1 day' as '1 day'::interval), which the text that made the default need not spell: the
// expression compares without those casts and type names.
QString WithoutLiteralCasts(const QString &text)
{
    static const QStringList typedLiterals{QStringLiteral("interval"), QStringLiteral("date"), QStringLiteral("time"),
                                           QStringLiteral("timestamp"), QStringLiteral("timestamptz"), QStringLiteral("text"),
                                           QStringLiteral("varchar"), QStringLiteral("numeric"), QStringLiteral("integer"),
                                           QStringLiteral("bigint"), QStringLiteral("boolean"), QStringLiteral("json"),
                                           QStringLiteral("jsonb"), QStringLiteral("uuid"), QStringLiteral("bytea")};
    // The words a type name may go on with (character varying, timestamp without time zone).
    static const QStringList typeWords{QStringLiteral("varying"), QStringLiteral("precision"), QStringLiteral("without"),
                                       QStringLiteral("with"), QStringLiteral("time"), QStringLiteral("zone")};
    const auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    const qsizetype n = text.size();
    const auto skipSpaces = [&](qsizetype i) {
        while (i < n && text.at(i).isSpace())
            ++i;
        return i;
    };
    const auto wordAt = [&](qsizetype i) {
        qsizetype e = i;
        while (e < n && isWord(text.at(e)))
            ++e;
        return text.mid(i, e - i);
    };
    // The end of a cast that starts at i ("::" and a type), or i where none does.
    const auto castEnd = [&](qsizetype i) {
        qsizetype j = skipSpaces(i);
        if (j + 1 >= n || text.at(j) != QLatin1Char(':') || text.at(j + 1) != QLatin1Char(':'))
            return i;
        j = skipSpaces(j + 2);
        if (j < n && text.at(j) == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), j + 1);
            if (close < 0)
                return i;
            j = close + 1;
        } else {
            const QString first = wordAt(j);
            if (first.isEmpty() || first.at(0).isDigit())
                return i;
            j += first.size();
            for (;;) {
                const qsizetype k = skipSpaces(j);
                const QString next = wordAt(k);
                if (next.isEmpty() || !typeWords.contains(next.toLower()))
                    break;
                j = k + next.size();
            }
        }
        for (;;) {
            const qsizetype k = skipSpaces(j);
            if (k < n && text.at(k) == QLatin1Char('(')) {
                const qsizetype close = text.indexOf(QLatin1Char(')'), k);
                if (close < 0)
                    break;
                j = close + 1;
            } else if (k + 1 < n && text.at(k) == QLatin1Char('[') && text.at(k + 1) == QLatin1Char(']')) {
                j = k + 2;
            } else {
                break;
            }
        }
        return j;
    };
    QString out;
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'')) {
            qsizetype e = i + 1;
            while (e < n && (text.at(e) != QLatin1Char('\'') || (e + 1 < n && text.at(e + 1) == QLatin1Char('\''))))
                e += text.at(e) == QLatin1Char('\'') ? 2 : 1;
            e = std::min(e + 1, n);
            out += text.mid(i, e - i);
            i = castEnd(e);
            continue;
        }
        if (c == QLatin1Char(']')) {
            out += c;
            i = castEnd(i + 1);
            continue;
        }
        if (isWord(c) && (i == 0 || !isWord(text.at(i - 1)))) {
            const QString word = wordAt(i);
            const qsizetype after = skipSpaces(i + word.size());
            if (after > i + word.size() && after < n && text.at(after) == QLatin1Char('\'') && typedLiterals.contains(word.toLower())) {
                i = after;
                continue;
            }
            out += word;
            i += word.size();
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

QString CanonicalDefault(const QString &value, const QString &type, TSQLDialect dialect)
{
    const TDefault def = ParseDefault(value, dialect, ClassOfType(type, dialect));
    switch (def.Kind) {
    case dNone:
    case dNull: return QString();
    case dNumber:
        // A text column holds the number as the text it was written in, but for a whole number's digits:
        // every engine stores the number (SQLite's catalogue still tells DEFAULT 00 as written, its rows get '0').
        if (ClassOfType(type, dialect) == TTypeClass::Text) {
            static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
            const QString text = whole.match(def.Text.trimmed()).hasMatch() ? CanonicalSqlNumber(def.Text) : def.Text;
            return QLatin1Char('\'') + text + QLatin1Char('\'');
        }
        // MariaDB holds a number given to a date or time column as the moment it spells.
        if (dialect == sdMySQL) {
            const TTypeClass k = ClassOfType(type, dialect);
            if (k == TTypeClass::Date || k == TTypeClass::Time || k == TTypeClass::Timestamp) {
                const QString moment = MySqlMomentOfNumber(k, def.Text);
                if (moment != def.Text)
                    return moment;
            }
        }
        return CanonicalSqlNumber(def.Text);
    case dString: {
        // A number column holds a quoted number as the number ('0' and 0 alike).
        if (ClassOfType(type, dialect) == TTypeClass::Number && IsSqlNumber(def.Text.trimmed()))
            return CanonicalSqlNumber(def.Text.trimmed());
        // A moment reads alike with its fraction of zeros or without (MariaDB's DATETIME(6) and TIME(6) add one).
        QString text = def.Text;
        static const QRegularExpression zeros(
            QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d|\\d\\d:\\d\\d:\\d\\d)\\.0+$"));
        if (const QRegularExpressionMatch m = zeros.match(text); m.hasMatch())
            text = m.captured(1);
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    case dBool: return def.Truth ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case dNow: return QStringLiteral("CURRENT_TIMESTAMP");
    case dToday: return QStringLiteral("CURRENT_DATE");
    case dTimeNow: return QStringLiteral("CURRENT_TIME");
    case dUser: return QStringLiteral("CURRENT_USER");
    case dExpression: break;
    }
    // An expression compares by its words, blanks and letter case aside outside literals.
    QString out;
    bool quoted = false;
    for (const QChar c : dialect == sdPostgreSQL ? WithoutLiteralCasts(def.Text) : def.Text) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c.isSpace())
            continue;
        out += quoted ? c : c.toLower();
    }
    return out;
}

} // namespace qv
