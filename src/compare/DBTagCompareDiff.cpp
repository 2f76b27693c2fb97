// The difference engine of the tag compare and the type spelling it compares by.
#include "compare/DBTagCompare.h"

#include <QRegularExpression>
#include <map>
#include <set>

namespace qv {

QString NormalizeDataType(const QString &type)
{
    QString t = TagTrim(type.toUpper());
    while (t.contains(QLatin1String("  ")))
        t.replace(QLatin1String("  "), QLatin1String(" "));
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

// Splits "NAME(args) rest" into its parts; args and rest may be empty.
struct TTypeParts {
    QString Base;
    QString Args; // without parentheses, blanks removed
    QString Rest;
};

TTypeParts SplitType(const QString &normalized)
{
    TTypeParts p;
    const int open = int(normalized.indexOf(QLatin1Char('(')));
    if (open < 0) {
        p.Base = normalized;
        return p;
    }
    const int close = int(normalized.indexOf(QLatin1Char(')'), open));
    p.Base = normalized.left(open).trimmed();
    p.Args = normalized.mid(open + 1, (close < 0 ? normalized.size() : close) - open - 1);
    p.Args.remove(QLatin1Char(' '));
    if (close >= 0)
        p.Rest = normalized.mid(close + 1).trimmed();
    return p;
}

QString WithArgs(const QString &base, const QString &args)
{
    return args.isEmpty() ? base : base + QLatin1Char('(') + args + QLatin1Char(')');
}

} // namespace

QString CanonicalDataType(const QString &type, TSQLDialect dialect)
{
    const QString n = NormalizeDataType(type);
    if (dialect == sdStandard || dialect == sdOracle)
        return n;
    TTypeParts p = SplitType(n);
    // Signedness and zero fill are MySQL's own; other engines have no place for them.
    if (dialect == sdMySQL) {
        p.Rest.remove(QLatin1String("UNSIGNED")).remove(QLatin1String("ZEROFILL"));
        p.Rest = p.Rest.simplified();
    }
    const QString b = p.Base;
    auto is = [&](std::initializer_list<const char *> names) {
        for (const char *x : names)
            if (b == QLatin1String(x))
                return true;
        return false;
    };
    QString r;
    if (dialect == sdMySQL && b == QLatin1String("TINYINT") && p.Args == QLatin1String("1"))
        r = QStringLiteral("BOOLEAN");
    else if (dialect == sdSQLServer && b == QLatin1String("BIT"))
        r = QStringLiteral("BOOLEAN");
    else if (is({"INT", "INTEGER", "INT4", "MEDIUMINT"}))
        r = QStringLiteral("INTEGER"); // a MySQL display width is no part of the type
    else if (is({"SMALLINT", "INT2", "TINYINT"}))
        r = QStringLiteral("SMALLINT");
    else if (is({"BIGINT", "INT8"}))
        r = QStringLiteral("BIGINT");
    else if (is({"BOOL", "BOOLEAN"}))
        r = QStringLiteral("BOOLEAN");
    else if (is({"VARCHAR", "NVARCHAR", "CHARACTER VARYING", "VARCHAR2", "NVARCHAR2"}) && !p.Args.isEmpty() &&
             p.Args != QLatin1String("MAX"))
        r = WithArgs(QStringLiteral("VARCHAR"), p.Args);
    else if (is({"CHAR", "NCHAR", "BPCHAR", "CHARACTER"}))
        r = WithArgs(QStringLiteral("CHAR"), p.Args.isEmpty() ? QStringLiteral("1") : p.Args);
    else if (is({"TEXT", "TINYTEXT", "MEDIUMTEXT", "LONGTEXT", "CLOB", "NTEXT"}) || n == QLatin1String("BLOB SUB_TYPE TEXT") ||
             ((b == QLatin1String("VARCHAR") || b == QLatin1String("NVARCHAR")) && p.Args == QLatin1String("MAX")))
        r = QStringLiteral("TEXT");
    else if (is({"NUMERIC", "DECIMAL", "DEC"}))
        r = WithArgs(QStringLiteral("NUMERIC"), p.Args);
    else if (is({"FLOAT4", "REAL"}) && dialect != sdSQLServer && dialect != sdMySQL)
        r = QStringLiteral("REAL");
    else if (b == QLatin1String("FLOAT") && dialect == sdSQLServer)
        r = QStringLiteral("DOUBLE PRECISION");
    else if (is({"FLOAT", "FLOAT4", "REAL"}))
        r = QStringLiteral("REAL");
    else if (is({"DOUBLE", "DOUBLE PRECISION", "FLOAT8"}))
        r = QStringLiteral("DOUBLE PRECISION");
    else if (is({"DATETIME", "DATETIME2", "TIMESTAMP"}))
        r = QStringLiteral("TIMESTAMP");
    else if (is({"DATE", "TIME"}))
        r = b;
    else if (is({"BLOB", "BYTEA", "LONGBLOB", "MEDIUMBLOB", "TINYBLOB"}) ||
             (b == QLatin1String("VARBINARY") && p.Args == QLatin1String("MAX")))
        r = QStringLiteral("BLOB");
    else
        return n;
    return p.Rest.isEmpty() || r == QLatin1String("BOOLEAN") ? r : r + QLatin1Char(' ') + p.Rest;
}

QString MapDataType(const QString &type, TSQLDialect from, TSQLDialect to, bool *unmapped)
{
    if (unmapped)
        *unmapped = false;
    if (from == to)
        return type;
    const QString c = CanonicalDataType(type, from);
    const TTypeParts p = SplitType(c);
    const QString &b = p.Base;
    auto pick = [&](const char *fb, const char *my, const char *ms, const char *pg, const char *lite,
                    const char *std) {
        const char *t = to == sdFirebird || to == sdInterBase ? fb
                        : to == sdMySQL                       ? my
                        : to == sdSQLServer                   ? ms
                        : to == sdPostgreSQL                  ? pg
                        : to == sdSQLite                      ? lite
                                                              : std;
        return WithArgs(QString::fromLatin1(t), p.Args);
    };
    if (!p.Rest.isEmpty()) {
        if (unmapped)
            *unmapped = true;
        return type;
    }
    if (b == QLatin1String("INTEGER") || b == QLatin1String("SMALLINT") || b == QLatin1String("BIGINT") ||
        b == QLatin1String("DATE") || b == QLatin1String("TIME") || b == QLatin1String("CHAR") ||
        b == QLatin1String("NUMERIC"))
        return to == sdMySQL && b == QLatin1String("NUMERIC") ? WithArgs(QStringLiteral("DECIMAL"), p.Args)
               : to == sdSQLServer && b == QLatin1String("CHAR") ? WithArgs(QStringLiteral("NCHAR"), p.Args)
                                                                 : c;
    if (b == QLatin1String("VARCHAR"))
        return pick("VARCHAR", "VARCHAR", "NVARCHAR", "VARCHAR", "VARCHAR", "VARCHAR");
    if (b == QLatin1String("BOOLEAN"))
        return pick("BOOLEAN", "BOOLEAN", "BIT", "BOOLEAN", "BOOLEAN", "BOOLEAN");
    if (b == QLatin1String("TEXT"))
        return pick("BLOB SUB_TYPE TEXT", "TEXT", "NVARCHAR(MAX)", "TEXT", "TEXT", "CLOB");
    if (b == QLatin1String("REAL"))
        return pick("FLOAT", "FLOAT", "REAL", "REAL", "REAL", "REAL");
    if (b == QLatin1String("DOUBLE PRECISION"))
        return pick("DOUBLE PRECISION", "DOUBLE", "FLOAT", "DOUBLE PRECISION", "DOUBLE PRECISION", "DOUBLE PRECISION");
    if (b == QLatin1String("TIMESTAMP"))
        return pick("TIMESTAMP", "DATETIME", "DATETIME2", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP");
    if (b == QLatin1String("BLOB"))
        return pick("BLOB", "LONGBLOB", "VARBINARY(MAX)", "BYTEA", "BLOB", "BLOB");
    if (unmapped)
        *unmapped = true;
    return type;
}

QString MapDefaultValue(const QString &value, TSQLDialect from, TSQLDialect to, bool *dropped)
{
    if (dropped)
        *dropped = false;
    if (from == to || value.isEmpty())
        return value;
    QString v = TagTrim(value);
    // PostgreSQL spells a literal with its cast ('x'::character varying).
    static const QRegularExpression cast(QStringLiteral("^(.*?)(::[A-Za-z_][A-Za-z0-9_ ]*(\\[\\])?)+$"));
    const QRegularExpressionMatch m = cast.match(v);
    if (from == sdPostgreSQL && m.hasMatch())
        v = m.captured(1);
    while (v.startsWith(QLatin1Char('(')) && v.endsWith(QLatin1Char(')')))
        v = v.mid(1, v.size() - 2).trimmed();
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    static const QRegularExpression quoted(QStringLiteral("^'([^']|'')*'$"));
    const QString upper = v.toUpper();
    if (number.match(v).hasMatch() || upper == QLatin1String("NULL"))
        return v;
    // A MySQL literal may hold backslash escapes that other engines read as text.
    if (quoted.match(v).hasMatch() && !(from == sdMySQL && v.contains(QLatin1Char('\\'))))
        return v;
    if (upper == QLatin1String("CURRENT_TIMESTAMP") || upper == QLatin1String("CURRENT_TIMESTAMP()") ||
        upper == QLatin1String("NOW()") || upper == QLatin1String("GETDATE()") || upper == QLatin1String("'NOW'"))
        return QStringLiteral("CURRENT_TIMESTAMP");
    if (upper == QLatin1String("CURRENT_DATE") || upper == QLatin1String("CURDATE()"))
        return QStringLiteral("CURRENT_DATE");
    if (upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE"))
        return to == sdSQLServer ? (upper == QLatin1String("TRUE") ? QStringLiteral("1") : QStringLiteral("0")) : upper;
    if (dropped)
        *dropped = true;
    return QString();
}

QString IndexMatchKey(const TDBTagIndex &index)
{
    QStringList cols;
    for (const QString &c : index.Columns)
        cols << c.toUpper();
    std::sort(cols.begin(), cols.end(), [](const QString &a, const QString &b) { return a < b; });
    const QString prefix = index.IsPrimaryKey ? QStringLiteral("PK:") : index.IsUnique ? QStringLiteral("UQ:") : QStringLiteral("IX:");
    return prefix + cols.join(QLatin1Char(','));
}

QString ForeignKeyMatchKey(const TDBTagForeignKey &key)
{
    QString k = key.RefLogicalTable.toUpper() + QLatin1Char(':');
    for (const QString &c : key.Columns)
        k += c.toUpper() + QLatin1Char(',');
    return k;
}

QString TagDiffCaption(TDBTagDiffKind kind)
{
    static const char *const captions[] = {"[T] MISSING", "[T] EXTRA", "[C] MISSING", "[C] EXTRA", "[C] TYPE-DIFF",
                                           "[I] MISSING", "[I] EXTRA", "[K] MISSING", "[K] EXTRA"};
    return QString::fromLatin1(captions[int(kind)]);
}

int TagDiffClass(TDBTagDiffKind kind)
{
    switch (kind) {
    case dkTableExtra:
    case dkColumnExtra:
    case dkIndexExtra:
    case dkForeignKeyExtra: return 1;
    case dkColumnTypeDiff: return 2;
    default: return 0;
    }
}

namespace {

QString JoinCols(const QStringList &cols) { return cols.join(QLatin1Char(',')); }

QString FkDetail(const TDBTagForeignKey &k)
{
    return k.RefLogicalTable + QLatin1Char('(') + (k.Columns.isEmpty() ? QString() : k.Columns.first()) + QLatin1Char(')');
}

// Upper-cased text compared by UTF-16 code unit, as std::less on QString does.
template <typename T>
std::map<QString, const T *> ByUpperName(const std::vector<T> &items, QString (*name)(const T &))
{
    std::map<QString, const T *> m;
    for (const T &x : items)
        m[name(x).toUpper()] = &x;
    return m;
}

QString TableKey(const TDBTagTable &t) { return t.LogicalName; }
QString ColumnKey(const TDBTagColumn &c) { return c.Name; }

} // namespace

std::vector<TDBTagDiff> CompareTagSchemas(const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                                          const TDBTagSide &targetSide, const TDBTagCompareOptions &options)
{
    std::vector<TDBTagDiff> out;
    const auto src = ByUpperName<TDBTagTable>(source.Tables, TableKey);
    const auto dst = ByUpperName<TDBTagTable>(target.Tables, TableKey);
    if (options.CompareTables) {
        for (const auto &[key, t] : src)
            if (!dst.count(key)) {
                TDBTagDiff d;
                d.Kind = dkTableMissing;
                d.LogicalTable = t->LogicalName;
                d.SourceTable = t->PhysicalName;
                d.TargetTable = targetSide.InitialTag + t->LogicalName + targetSide.FinalTag;
                d.SourceDetail = QString::number(t->Columns.size()) + QStringLiteral(" col");
                out.push_back(d);
            }
        for (const auto &[key, t] : dst)
            if (!src.count(key)) {
                TDBTagDiff d;
                d.Kind = dkTableExtra;
                d.LogicalTable = t->LogicalName;
                d.TargetTable = t->PhysicalName;
                d.TargetDetail = QString::number(t->Columns.size()) + QStringLiteral(" col");
                out.push_back(d);
            }
    }
    for (const auto &[key, s] : src) {
        auto found = dst.find(key);
        if (found == dst.end())
            continue;
        const TDBTagTable *t = found->second;
        auto diff = [&](TDBTagDiffKind kind, const QString &object) {
            TDBTagDiff d;
            d.Kind = kind;
            d.LogicalTable = s->LogicalName;
            d.SourceTable = s->PhysicalName;
            d.TargetTable = t->PhysicalName;
            d.ObjectName = object;
            return d;
        };
        if (options.CompareColumns) {
            const auto sc = ByUpperName<TDBTagColumn>(s->Columns, ColumnKey);
            const auto tc = ByUpperName<TDBTagColumn>(t->Columns, ColumnKey);
            for (const auto &[ck, c] : sc) {
                auto other = tc.find(ck);
                if (other == tc.end()) {
                    TDBTagDiff d = diff(dkColumnMissing, c->Name);
                    d.SourceDetail = c->DataType;
                    out.push_back(d);
                } else if (NormalizeDataType(CanonicalDataType(c->DataType, source.Dialect)) !=
                           NormalizeDataType(CanonicalDataType(other->second->DataType, target.Dialect))) {
                    TDBTagDiff d = diff(dkColumnTypeDiff, c->Name);
                    d.SourceDetail = c->DataType;
                    d.TargetDetail = other->second->DataType;
                    out.push_back(d);
                }
            }
            for (const auto &[ck, c] : tc)
                if (!sc.count(ck)) {
                    TDBTagDiff d = diff(dkColumnExtra, c->Name);
                    d.TargetDetail = c->DataType;
                    out.push_back(d);
                }
        }
        if (options.CompareIndexes) {
            std::set<QString> sk, tk;
            for (const TDBTagIndex &ix : s->Indexes)
                sk.insert(IndexMatchKey(ix));
            for (const TDBTagIndex &ix : t->Indexes)
                tk.insert(IndexMatchKey(ix));
            for (const TDBTagIndex &ix : s->Indexes)
                if (!ix.IsPrimaryKey && !tk.count(IndexMatchKey(ix))) {
                    TDBTagDiff d = diff(dkIndexMissing, ix.Name);
                    d.SourceDetail = JoinCols(ix.Columns);
                    out.push_back(d);
                }
            for (const TDBTagIndex &ix : t->Indexes)
                if (!ix.IsPrimaryKey && !sk.count(IndexMatchKey(ix))) {
                    TDBTagDiff d = diff(dkIndexExtra, ix.Name);
                    d.TargetDetail = JoinCols(ix.Columns);
                    out.push_back(d);
                }
        }
        if (options.CompareForeignKeys) {
            std::set<QString> sk, tk;
            for (const TDBTagForeignKey &k : s->ForeignKeys)
                sk.insert(ForeignKeyMatchKey(k));
            for (const TDBTagForeignKey &k : t->ForeignKeys)
                tk.insert(ForeignKeyMatchKey(k));
            for (const TDBTagForeignKey &k : s->ForeignKeys)
                if (!tk.count(ForeignKeyMatchKey(k))) {
                    TDBTagDiff d = diff(dkForeignKeyMissing, k.Name);
                    d.SourceDetail = FkDetail(k);
                    out.push_back(d);
                }
            for (const TDBTagForeignKey &k : t->ForeignKeys)
                if (!sk.count(ForeignKeyMatchKey(k))) {
                    TDBTagDiff d = diff(dkForeignKeyExtra, k.Name);
                    d.TargetDetail = FkDetail(k);
                    out.push_back(d);
                }
        }
    }
    return out;
}

} // namespace qv
