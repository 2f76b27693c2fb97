// Dialect detection, the tag rule and the catalogue readers of the tag compare.
#include "compare/DBTagCompare.h"

#include "compare/SqlExpression.h"
#include "platform/Catalog.h"
#include "platform/Connection.h"
#include "platform/SqlQuote.h"
#include "platform/TextTrim.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <algorithm>
#include <functional>
#include <map>

namespace qv {

namespace {

bool KeyIs(const QString &key, const char *text) { return key == QLatin1String(text); }
bool KeyHas(const QString &key, const char *text) { return key.contains(QLatin1String(text)); }

} // namespace

QString TagTrim(const QString &text) { return TrimControl(text); }

TSQLDialect DialectOfDriverKey(const QString &rawKey)
{
    const QString key = TagTrim(rawKey.toUpper());
    if (KeyIs(key, "FB") || KeyIs(key, "IB") || KeyHas(key, "FIREBIRD") || KeyHas(key, "INTER"))
        return sdFirebird;
    if (KeyIs(key, "PG") || KeyHas(key, "POSTGRES"))
        return sdPostgreSQL;
    if (KeyIs(key, "MSSQL") || KeyIs(key, "SQL") || KeyHas(key, "SQLSERVER") || KeyHas(key, "MSSQL"))
        return sdSQLServer;
    if (KeyHas(key, "MYSQL") || KeyHas(key, "MARIA"))
        return sdMySQL;
    if (KeyHas(key, "SQLITE"))
        return sdSQLite;
    return sdStandard;
}

TSQLDialect DetectConnectionDialect(const TDBConnection *connection)
{
    if (!connection)
        return sdStandard;
    QString key = TagTrim(connection->DriverID());
    if (key.isEmpty()) {
        // The Qt driver names (QPSQL, QIBASE...) say what the driver id would have said.
        const QString driver = connection->Database().driverName().toUpper();
        if (driver == QLatin1String("QPSQL"))
            return sdPostgreSQL;
        if (driver == QLatin1String("QIBASE"))
            return sdFirebird;
        key = driver;
    }
    return DialectOfDriverKey(key);
}

bool TagsMatch(const QString &name, const QString &initialTag, const QString &finalTag)
{
    const QString upper = name.toUpper();
    if (!initialTag.isEmpty() && !upper.startsWith(initialTag.toUpper()))
        return false;
    if (finalTag.isEmpty())
        return true;
    if (name.size() < finalTag.size())
        return false;
    return upper.endsWith(finalTag.toUpper());
}

QString LogicalTableName(const QString &name, const QString &initialTag, const QString &finalTag)
{
    QString text = name;
    if (!initialTag.isEmpty() && text.toUpper().startsWith(initialTag.toUpper()))
        text = text.mid(initialTag.size());
    if (!finalTag.isEmpty() && text.size() >= finalTag.size() && text.toUpper().endsWith(finalTag.toUpper()))
        text.chop(finalTag.size());
    return text;
}

namespace {

// Whether the parentheses of a text outside its quotes pair up from left to right.
bool BalancedParentheses(const QString &text)
{
    int depth = 0;
    QChar quote;
    for (const QChar ch : text) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char('(')) {
            ++depth;
        } else if (ch == QLatin1Char(')') && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

// A PostgreSQL column's type as the compare spells it: the engine's own name in capitals
// with the length, precision or fractional digits it was declared with ("VARCHAR(40)",
// "NUMERIC(12,2)", "TIMESTAMPTZ(3)"); an array keeps its element's ("VARCHAR(20)[]").
QString PostgresTagType(const TCatalogColumn &c)
{
    const QString udt = c.Type.Internal.toUpper();
    if (c.Type.Name == QLatin1String("ARRAY")) {
        static const QRegularExpression size(QStringLiteral("\\([0-9,]+\\)"));
        return udt.mid(1) + size.match(c.Type.Text).captured(0) + QStringLiteral("[]");
    }
    if (c.Type.Length > 0)
        return udt + QStringLiteral("(%1)").arg(c.Type.Length);
    if (c.Type.Precision > 0)
        return udt + QStringLiteral("(%1,%2)").arg(c.Type.Precision).arg(c.Type.Scale);
    if (c.Type.Name.startsWith(QLatin1String("time")) && c.Type.TimePrecision >= 0 && c.Type.TimePrecision != 6)
        return udt + QStringLiteral("(%1)").arg(c.Type.TimePrecision);
    return udt;
}

// The type of the column's own schema a PostgreSQL column is declared with (a domain,
// an enum, a composite), empty for any other.
QString PostgresOwnType(const TCatalogColumn &c)
{
    if (c.Type.Schema != c.Schema)
        return QString();
    if (!c.Domain.isEmpty())
        return c.Domain;
    return c.Type.Name == QLatin1String("USER-DEFINED") ? c.Type.Internal : QString();
}

// A collation of the compared schema's own goes by its bare name, as the schema's types do: the
// target's is in the target's schema. Others keep their schema.
QString PostgresOwnCollation(const QString &collation, const QString &schema, const TDBTagSnapshot &snap)
{
    if (schema.isEmpty())
        return collation;
    const QString quoted = QLatin1Char('"') + QString(schema).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    QString rest;
    if (collation.startsWith(schema + QLatin1Char('.')))
        rest = collation.mid(schema.size() + 1);
    else if (collation.startsWith(quoted + QLatin1Char('.')))
        rest = collation.mid(quoted.size() + 1);
    else
        return collation;
    if (rest.size() > 1 && rest.startsWith(QLatin1Char('"')) && rest.endsWith(QLatin1Char('"')))
        rest = rest.mid(1, rest.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    for (const TDBTagUserType &u : snap.Types)
        if (u.Kind == TUserTypeKind::Collation && u.Name == rest)
            return QuoteSqlIdent(u.Name, snap.Dialect);
    return collation;
}

struct TReadState {
    const TDBTagSide &Side;
    const TDBTagReadControl *Control;
    TDBTagSnapshot &Snap;
    bool Stopped() const { return Control && Control->Cancel && Control->Cancel->load(); }
};

// Runs one read; false (with the snapshot failed) on an error or a cancel.
bool RunRead(TReadState &st, const QString &step, const std::function<TMetaRows()> &read, TMetaRows &rows)
{
    if (st.Stopped()) {
        st.Snap.Cancelled = true;
        return false;
    }
    if (st.Control && st.Control->Progress)
        st.Control->Progress(step);
    rows = read();
    ++st.Snap.QueryCount;
    if (!rows.Ok) {
        st.Snap.Error = step + QStringLiteral(": ") + rows.Error;
        return false;
    }
    if (st.Stopped()) {
        st.Snap.Cancelled = true;
        return false;
    }
    return true;
}

bool Run(TReadState &st, const QString &step, const QString &sql, bool schemaBound, TMetaRows &rows)
{
    return RunRead(st, step, [&]() {
        QVariantList values;
        if (schemaBound)
            values << TagTrim(st.Side.Schema);
        return RunCatalogQuery(st.Side.Connection->Database(), sql, values);
    }, rows);
}

// One kind as the catalogue reader reads it for every feature, over the side's schema.
bool Read(TReadState &st, const QString &step, const TCatalogSnapshotSQL &sql, TMetaKind kind, TMetaRows &rows,
          bool definitions = false)
{
    return RunRead(st, step, [&]() {
        TCatalogScope scope = TCatalogScope::Of(sql.SchemaBound ? TagTrim(st.Side.Schema) : QString());
        scope.Definitions = definitions;
        return ReadCatalog(st.Side.Connection->Database(), sql.Catalog, kind, scope);
    }, rows);
}

int Int(const TMetaRows &rows, int r, int c) { return c < 0 ? 0 : rows.Rows[size_t(r)][c].toInt(); }
QString Text(const TMetaRows &rows, int r, int c)
{
    if (c < 0)
        return QString();
    const QVariant &v = rows.Rows[size_t(r)][c];
    return v.isNull() ? QString() : v.toString();
}

bool HasColumns(const TMetaRows &rows, std::initializer_list<const char *> names, TReadState &st, const QString &step)
{
    for (const char *n : names)
        if (rows.Column(QString::fromLatin1(n)) < 0) {
            st.Snap.Error = step + QStringLiteral(": the catalogue has no column ") + QString::fromLatin1(n);
            return false;
        }
    return true;
}

void DropSchemaQualifier(TDBTagSnapshot &snap)
{
    const QStringList own{snap.Schema};
    const auto bare = [&](QString &text) {
        if (text.contains(snap.Schema + QLatin1Char('.')) || text.contains(QLatin1Char('"') + snap.Schema + QStringLiteral("\".")))
            text = RewriteViewBody(text, snap.Dialect, own, {});
    };
    const auto bareAll = [&](QStringList &texts) {
        for (QString &t : texts)
            bare(t);
    };
    for (TDBTagUserType &u : snap.Types) {
        bare(u.BaseType);
        bare(u.DefaultValue);
        bareAll(u.Checks);
        for (auto &field : u.Attributes)
            bare(field.second);
    }
    for (TDBTagTable &t : snap.Tables) {
        for (TDBTagColumn &c : t.Columns) {
            bare(c.DefaultValue);
            bare(c.GeneratedExpression);
        }
        for (TDBTagIndex &ix : t.Indexes) {
            bareAll(ix.Expressions);
            bare(ix.Predicate);
        }
        for (TDBTagCheck &k : t.Checks)
            bare(k.Condition);
        for (TDBTagExclusion &x : t.Exclusions)
            bare(x.Definition);
    }
}

} // namespace

TDBTagSnapshot ReadSchemaSnapshot(const TDBTagSide &side, const TDBTagReadControl *control, TDBTagReadParts parts)
{
    TDBTagSnapshot snap;
    auto failed = [&snap]() {
        snap.Ok = false;
        snap.Tables.clear();
        snap.Views.clear();
        return snap;
    };
    if (!side.Connection || !side.Connection->Connected()) {
        snap.Error = QStringLiteral("Not connected");
        return failed();
    }
    snap.Dialect = DetectConnectionDialect(side.Connection);
    const TCatalogSnapshotSQL sql = CatalogSnapshotSQL(snap.Dialect);
    const bool firebird = snap.Dialect == sdFirebird || snap.Dialect == sdInterBase;
    const bool sqlite = snap.Dialect == sdSQLite;
    TReadState st{side, control, snap};
    const bool tagged = !side.InitialTag.isEmpty() || !side.FinalTag.isEmpty();
    auto note = [&snap](const char *key, const QString &object) { snap.NotCompared.emplace_back(QString::fromLatin1(key), object); };

    TMetaRows rows;
    if (!Read(st, QStringLiteral("tables"), sql, TMetaKind::Tables, rows) ||
        !HasColumns(rows, {"TABLE_NAME", "TABLE_KIND"}, st, QStringLiteral("tables")))
        return failed();
    snap.Schema = TagTrim(side.Schema);
    // A text type names its character set only where it is not the database's default.
    if (firebird) {
        ++snap.QueryCount;
        QString error;
        const std::optional<QString> charset = ReadDefaultCharacterSet(side.Connection->Database(), snap.Dialect, &error);
        if (!charset) {
            snap.Error = QStringLiteral("character set: ") + error;
            return failed();
        }
        snap.DefaultCharacterSet = *charset;
        // The page bounds an index key: a migration into this database counts its keys by it.
        ++snap.QueryCount;
        const std::optional<int> page = ReadDatabasePageSize(side.Connection->Database(), snap.Dialect, &error);
        if (!page) {
            snap.Error = QStringLiteral("page size: ") + error;
            return failed();
        }
        snap.PageSize = *page;
    }
    // Exact catalogue spelling first; a case-insensitive fallback serves
    // engines that hand back names in another case in their other views.
    QHash<QString, int> byName;
    for (const TCatalogTable &table : CatalogTables(rows)) {
        // Ordinary tables alone: no views, foreign or temporary tables, nor a partitioned table's parts.
        static const QStringList compared{QStringLiteral("TABLE"), QStringLiteral("PARTITIONED"),
                                          QStringLiteral("SYSTEM VERSIONED"), QStringLiteral("VIRTUAL")};
        if (!compared.contains(table.Kind) || table.Partition)
            continue;
        const QString physical = TagTrim(table.Name);
        if (tagged && !TagsMatch(physical, side.InitialTag, side.FinalTag))
            continue;
        TDBTagTable t;
        t.PhysicalName = physical;
        t.Collation = TagTrim(table.Collation);
        t.LogicalName = tagged ? LogicalTableName(physical, side.InitialTag, side.FinalTag) : physical;
        // A PostgreSQL table's storage parameters and tablespace are named, not compared; MariaDB's
        // options are compared, but for partitioning, which the script does not write.
        QString options = TagTrim(table.Options);
        if (snap.Dialect == sdMySQL) {
            QStringList kept = options.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (kept.removeAll(QStringLiteral("partitioned")) > 0)
                note("tc.nc_storage", t.LogicalName + QStringLiteral(" (partitioned)"));
            t.Options = kept.join(QLatin1Char(' '));
        } else if (!options.isEmpty()) {
            note("tc.nc_storage", t.LogicalName + QStringLiteral(" (") + options + QLatin1Char(')'));
        }
        if (const QString where = TagTrim(table.Tablespace); !where.isEmpty())
            note("tc.nc_tablespace", t.LogicalName + QStringLiteral(" (") + where + QLatin1Char(')'));
        byName.insert(physical, int(snap.Tables.size()));
        snap.Tables.push_back(std::move(t));
    }
    auto tableOf = [&](const TMetaRows &rs, int r) -> TDBTagTable * {
        auto it = byName.constFind(TagTrim(Text(rs, r, rs.Column(QStringLiteral("TABLE_NAME")))));
        return it == byName.constEnd() ? nullptr : &snap.Tables[size_t(*it)];
    };
    auto columnOf = [](TDBTagTable &t, const QString &name) -> TDBTagColumn * {
        for (TDBTagColumn &c : t.Columns)
            if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    };

    // The schema's own types, before the columns that use them.
    if (!sql.Types.isEmpty() && parts == TDBTagReadParts::All) {
        if (!Run(st, QStringLiteral("types"), sql.Types, sql.SchemaBound, rows) ||
            !HasColumns(rows, {"TYPNAME", "TYPKIND", "ITEM", "ITEMTYPE", "NOTNULL", "DEFVAL"}, st, QStringLiteral("types")))
            return failed();
        const int nm = rows.Column(QStringLiteral("TYPNAME")), kind = rows.Column(QStringLiteral("TYPKIND"));
        const int item = rows.Column(QStringLiteral("ITEM")), itemType = rows.Column(QStringLiteral("ITEMTYPE"));
        const int nn = rows.Column(QStringLiteral("NOTNULL")), def = rows.Column(QStringLiteral("DEFVAL"));
        for (int r = 0; r < rows.Count(); ++r) {
            const QString name = Text(rows, r, nm), k = Text(rows, r, kind);
            if (k == QLatin1String("f")) {
                snap.Functions << name;
                continue;
            }
            if (snap.Types.empty() || snap.Types.back().Name != name) {
                TDBTagUserType u;
                u.Name = name;
                u.Kind = k == QLatin1String("d")   ? TUserTypeKind::Domain
                         : k == QLatin1String("c") ? TUserTypeKind::Composite
                         : k == QLatin1String("l") ? TUserTypeKind::Collation
                                                   : TUserTypeKind::Enum;
                if (u.Kind == TUserTypeKind::Domain) {
                    u.BaseType = Text(rows, r, itemType);
                    u.NotNull = Int(rows, r, nn) != 0;
                    u.DefaultValue = Text(rows, r, def);
                }
                if (u.Kind == TUserTypeKind::Collation) {
                    u.Provider = Text(rows, r, item);
                    u.Locale = Text(rows, r, itemType);
                    u.Deterministic = Int(rows, r, nn) != 0;
                    if (u.Provider == QLatin1String("libc"))
                        u.Ctype = Text(rows, r, def);
                    snap.Types.push_back(std::move(u));
                    continue;
                }
                snap.Types.push_back(std::move(u));
            }
            TDBTagUserType &u = snap.Types.back();
            const QString value = Text(rows, r, item);
            if (u.Kind == TUserTypeKind::Enum)
                u.Values << value;
            else if (u.Kind == TUserTypeKind::Composite)
                u.Attributes.emplace_back(value, Text(rows, r, itemType));
            else if (!value.isEmpty())
                u.Checks << BareCheckCondition(value, snap.Dialect);
        }
    }
    auto readType = [&snap](const QString &name) {
        for (const TDBTagUserType &u : snap.Types)
            if (u.Name == name)
                return true;
        return false;
    };

    QString ownSchema; // PostgreSQL's compared schema, as its columns tell it
    // Columns: the reader's kind, or the statement of the engines that read more or less than
    // it does, with the kind's column names.
    if (!(sql.Columns.isEmpty() ? Read(st, QStringLiteral("columns"), sql, TMetaKind::TableFields, rows)
                                : Run(st, QStringLiteral("columns"), sql.Columns, sql.SchemaBound, rows)) ||
        !HasColumns(rows, {"TABLE_NAME", "COLUMN_NAME", "COLUMN_POSITION", "COLUMN_IDENTITY"}, st, QStringLiteral("columns")))
        return failed();
    {
        const std::vector<TCatalogColumn> columns = CatalogColumns(rows, sql.Catalog);
        const bool postgres = sql.Catalog == sdPostgreSQL;
        for (size_t r = 0; r < columns.size(); ++r) {
            const TCatalogColumn &col = columns[r];
            auto table = byName.constFind(TagTrim(col.Table));
            if (table == byName.constEnd())
                continue;
            TDBTagTable *t = &snap.Tables[size_t(*table)];
            TDBTagColumn c;
            c.Position = col.Position;
            c.AutoIncrement = col.Identity;
            c.Computed = col.Generated != TCatalogGenerated::None;
            if (firebird) {
                c.Name = TagTrim(col.Name);
                c.DataType = col.Type.Text;
                // The character set is part of the type, as the engine writes it.
                if (const QString charset = TagTrim(col.CharacterSet); !charset.isEmpty())
                    c.DataType += QStringLiteral(" CHARACTER SET ") + charset;
                c.Nullable = col.Nullable;
                c.DefaultValue = TagTrim(col.Default.value_or(QString()));
                c.Collation = TagTrim(col.Collation);
                // A domain's CHECK holds for the column as a check of its own.
                const QString domain = TagTrim(col.Domain);
                if (!domain.isEmpty() && !TagTrim(col.DomainCheck).isEmpty()) {
                    TDBTagCheck k;
                    k.Column = c.Name;
                    k.Domain = domain;
                    k.Condition = BareCheckCondition(col.DomainCheck, snap.Dialect, c.Name);
                    t->Checks.push_back(k);
                }
            } else {
                c.Name = col.Name;
                c.DataType = postgres ? PostgresTagType(col) : TagTrim(col.Type.Text);
                if (snap.Dialect == sdMySQL)
                    c.DataType = UpperOutsideSqlStrings(c.DataType);
                if (sqlite) {
                    // An enumeration's values keep their letters.
                    c.DataType = UpperOutsideSqlStrings(c.DataType);
                    if (c.DataType.isEmpty())
                        c.DataType = QStringLiteral("TEXT");
                    c.IsPrimaryKey = col.KeyPosition > 0;
                }
                c.Nullable = col.Nullable;
                c.DefaultValue = col.Default.value_or(QString());
                const QString type = postgres ? PostgresOwnType(col) : QString();
                if (!type.isEmpty() && readType(type)) {
                    c.UserType = type;
                    c.DataType = QuoteSqlIdent(type, snap.Dialect);
                } else if (!col.Domain.isEmpty()) {
                    note("tc.nc_domain", t->LogicalName + QLatin1Char('.') + c.Name + QStringLiteral(" (") + col.Domain +
                                             QLatin1Char(')'));
                }
                c.OnUpdate = TagTrim(col.OnUpdate);
                c.Collation = TagTrim(col.Collation);
                if (postgres) {
                    c.Collation = PostgresOwnCollation(c.Collation, col.Schema, snap);
                    ownSchema = col.Schema;
                }
            }
            if (c.Computed) {
                c.GeneratedExpression = TagTrim(col.Expression);
                c.GeneratedStored = col.Generated == TCatalogGenerated::Stored;
                // Firebird keeps COMPUTED BY's parentheses with the expression.
                if (firebird && c.GeneratedExpression.startsWith(QLatin1Char('(')) && c.GeneratedExpression.endsWith(QLatin1Char(')')) &&
                    BalancedParentheses(c.GeneratedExpression.mid(1, c.GeneratedExpression.size() - 2)))
                    c.GeneratedExpression = TagTrim(c.GeneratedExpression.mid(1, c.GeneratedExpression.size() - 2));
            }
            // A serial's sequence call belongs to the identity, not to the column's value; a column that
            // takes NULL as well only draws its default from a sequence, which no identity does.
            const bool sequenced = c.DefaultValue.startsWith(QLatin1String("nextval("), Qt::CaseInsensitive);
            if (postgres && c.AutoIncrement && sequenced && c.Nullable)
                c.AutoIncrement = false;
            else if (c.AutoIncrement && sequenced)
                c.DefaultValue.clear();
            t->Columns.push_back(std::move(c));
        }
    }
    // A computed column whose expression the catalogue does not give is named, not compared.
    auto noteComputed = [&]() {
        for (const TDBTagTable &t : snap.Tables)
            for (const TDBTagColumn &c : t.Columns)
                if (c.Computed && !TagIsGenerated(c))
                    note("tc.nc_computed", t.LogicalName + QLatin1Char('.') + c.Name);
    };
    if (parts == TDBTagReadParts::ColumnsOnly) {
        noteComputed();
        return snap;
    }

    // Foreign keys before indexes: MySQL's implicit key indexes are told apart by them.
    if (!Read(st, QStringLiteral("foreign keys"), sql, TMetaKind::ForeignKeys, rows) ||
        !HasColumns(rows, {"TABLE_NAME", "COLUMN_NAME", "PKTABLE_NAME", "PKCOLUMN_NAME", "FKEY_UPDATE_RULE", "FKEY_DELETE_RULE"},
                    st, QStringLiteral("foreign keys")))
        return failed();
    {
        const int fk = rows.Column(QStringLiteral("FKEY_NAME")), id = rows.Column(QStringLiteral("FKEY_ID"));
        const int cn = rows.Column(QStringLiteral("COLUMN_NAME")), rt = rows.Column(QStringLiteral("PKTABLE_NAME"));
        const int rc = rows.Column(QStringLiteral("PKCOLUMN_NAME")), upd = rows.Column(QStringLiteral("FKEY_UPDATE_RULE"));
        const int del = rows.Column(QStringLiteral("FKEY_DELETE_RULE"));
        const int ownSchemaAt = rows.Column(QStringLiteral("TABLE_SCHEMA")), refSchema = rows.Column(QStringLiteral("PKTABLE_SCHEMA"));
        TDBTagTable *current = nullptr;
        std::map<QString, size_t> keyIndex;
        for (int r = 0; r < rows.Count(); ++r) {
            TDBTagTable *t = tableOf(rows, r);
            if (!t)
                continue;
            if (t != current) {
                current = t;
                keyIndex.clear();
            }
            const QString name = sqlite ? QStringLiteral("FK_%1_%2").arg(t->PhysicalName).arg(Int(rows, r, id))
                                        : TagTrim(Text(rows, r, fk));
            const QString lookup = name.toUpper();
            auto it = keyIndex.find(lookup);
            if (it == keyIndex.end()) {
                TDBTagForeignKey k;
                k.Name = name;
                k.RefPhysicalTable = TagTrim(Text(rows, r, rt));
                k.RefLogicalTable = LogicalTableName(k.RefPhysicalTable, side.InitialTag, side.FinalTag);
                // A table of another schema is that schema's, whatever this one holds of its name.
                if (const QString there = TagTrim(Text(rows, r, refSchema)), here = TagTrim(Text(rows, r, ownSchemaAt));
                    !there.isEmpty() && !here.isEmpty() && there != here)
                    k.RefSchema = there;
                // Firebird and MariaDB report RESTRICT for a key that names no rule: they check at
                // once either way, which is what NO ACTION is to them.
                auto rule = [&](int c) {
                    const QString text = TagTrim(Text(rows, r, c));
                    return (firebird || snap.Dialect == sdMySQL) && text.compare(QLatin1String("RESTRICT"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("NO ACTION")
                               : text;
                };
                k.OnUpdate = rule(upd);
                k.OnDelete = rule(del);
                t->ForeignKeys.push_back(std::move(k));
                it = keyIndex.emplace(lookup, t->ForeignKeys.size() - 1).first;
            }
            TDBTagForeignKey &k = t->ForeignKeys[it->second];
            k.Columns << TagTrim(Text(rows, r, cn));
            k.RefColumns << TagTrim(Text(rows, r, rc));
        }
    }

    if (!Read(st, QStringLiteral("indexes"), sql, TMetaKind::Indexes, rows) ||
        !HasColumns(rows, {"TABLE_NAME", "INDEX_NAME", "INDEX_ISUNIQUE", "INDEX_ISPK", "COLUMN_NAME", "COLUMN_POSITION"}, st,
                    QStringLiteral("indexes")))
        return failed();
    // Why an index cannot be written back as a column list, by table and index.
    std::map<std::pair<const TDBTagTable *, size_t>, const char *> unwritable;
    {
        const int in = rows.Column(QStringLiteral("INDEX_NAME")), uq = rows.Column(QStringLiteral("INDEX_ISUNIQUE"));
        const int ipk = rows.Column(QStringLiteral("INDEX_ISPK")), cn = rows.Column(QStringLiteral("COLUMN_NAME"));
        const int desc = rows.Column(QStringLiteral("COLUMN_DESCENDING")), partial = rows.Column(QStringLiteral("INDEX_PARTIAL"));
        const int constr = rows.Column(QStringLiteral("INDEX_CONSTRAINT"));
        const int method = rows.Column(QStringLiteral("INDEX_METHOD")), pred = rows.Column(QStringLiteral("INDEX_PREDICATE"));
        const int expr = rows.Column(QStringLiteral("COLUMN_EXPRESSION")), subPart = rows.Column(QStringLiteral("COLUMN_PREFIX"));
        const int opclass = rows.Column(QStringLiteral("COLUMN_OPCLASS")), isql = rows.Column(QStringLiteral("INDEX_SQL"));
        const int cpos = rows.Column(QStringLiteral("COLUMN_POSITION"));
        const int nulls = rows.Column(QStringLiteral("COLUMN_NULLS")), coll = rows.Column(QStringLiteral("COLUMN_COLLATION"));
        const int included = rows.Column(QStringLiteral("COLUMN_INCLUDED"));
        const int foreign = rows.Column(QStringLiteral("INDEX_FOREIGN")), exclusion = rows.Column(QStringLiteral("INDEX_EXCLUSION"));
        const int nullsNotDistinct = rows.Column(QStringLiteral("INDEX_NULLS_NOT_DISTINCT"));
        const int options = rows.Column(QStringLiteral("INDEX_OPTIONS")), space = rows.Column(QStringLiteral("INDEX_SPACE"));
        TDBTagTable *current = nullptr;
        std::map<QString, size_t> indexOf;
        std::map<size_t, std::vector<bool>> directions; // each part's direction per index
        auto settle = [&]() {
            for (const auto &[i, d] : directions) {
                TDBTagIndex &ix = current->Indexes[i];
                const bool anyDesc = std::find(d.cbegin(), d.cend(), true) != d.cend();
                const bool anyAsc = std::find(d.cbegin(), d.cend(), false) != d.cend();
                ix.Descending = anyDesc && !anyAsc;
                // Mixed directions are told part by part.
                if (anyDesc && anyAsc)
                    ix.DescendingParts = d;
            }
            directions.clear();
            // A kind no part has is left empty, as a record written by hand leaves it.
            for (TDBTagIndex &ix : current->Indexes) {
                if (std::all_of(ix.Expressions.cbegin(), ix.Expressions.cend(), [](const QString &e) { return e.isEmpty(); }))
                    ix.Expressions.clear();
                if (std::all_of(ix.PrefixLengths.cbegin(), ix.PrefixLengths.cend(), [](int n) { return n == 0; }))
                    ix.PrefixLengths.clear();
                if (std::all_of(ix.OperatorClasses.cbegin(), ix.OperatorClasses.cend(), [](const QString &e) { return e.isEmpty(); }))
                    ix.OperatorClasses.clear();
                if (std::all_of(ix.NullsPlacement.cbegin(), ix.NullsPlacement.cend(), [](const QString &e) { return e.isEmpty(); }))
                    ix.NullsPlacement.clear();
                if (std::all_of(ix.Collations.cbegin(), ix.Collations.cend(), [](const QString &e) { return e.isEmpty(); }))
                    ix.Collations.clear();
            }
        };
        for (int r = 0; r < rows.Count(); ++r) {
            TDBTagTable *t = tableOf(rows, r);
            if (!t)
                continue;
            // The index of a foreign key (Firebird) or of an exclusion comes and goes with its constraint.
            if (!TagTrim(Text(rows, r, foreign)).isEmpty() || Int(rows, r, exclusion) != 0)
                continue;
            if (t != current) {
                if (current)
                    settle();
                current = t;
                indexOf.clear();
            }
            const QString name = sqlite ? Text(rows, r, in) : TagTrim(Text(rows, r, in));
            const QString lookup = name.toUpper();
            auto it = indexOf.find(lookup);
            if (it == indexOf.end()) {
                TDBTagIndex ix;
                ix.Name = name;
                ix.IsPrimaryKey = Int(rows, r, ipk) != 0;
                ix.IsUnique = Int(rows, r, uq) != 0 || ix.IsPrimaryKey;
                ix.Constraint = TagTrim(Text(rows, r, constr));
                ix.Method = TagTrim(Text(rows, r, method)).toLower();
                ix.Predicate = TagTrim(Text(rows, r, pred));
                ix.NullsNotDistinct = Int(rows, r, nullsNotDistinct) != 0;
                const QString withOptions = TagTrim(Text(rows, r, options));
                if (!withOptions.isEmpty())
                    ix.StorageOptions = withOptions.split(QLatin1Char(','));
                // Where an index lives is the server's, not the schema's: named, never written.
                if (const QString where = TagTrim(Text(rows, r, space)); !where.isEmpty())
                    note("tc.nc_tablespace", t->LogicalName + QLatin1Char('.') + name + QStringLiteral(" (") + where + QLatin1Char(')'));
                t->Indexes.push_back(std::move(ix));
                it = indexOf.emplace(lookup, t->Indexes.size() - 1).first;
            }
            const auto key = std::make_pair(static_cast<const TDBTagTable *>(t), it->second);
            TDBTagIndex &ix = t->Indexes[it->second];
            const QVariant &col = rows.Rows[size_t(r)][cn];
            const bool noColumn = col.isNull() || TagTrim(col.toString()).isEmpty();
            // A column the index only carries is no part of its key.
            if (included >= 0 && Int(rows, r, included) != 0) {
                // The scripts carry columns for PostgreSQL alone.
                if (snap.Dialect != sdSQLServer)
                    ix.Included << TagTrim(col.toString());
                continue;
            }
            QString expression = noColumn ? TagTrim(Text(rows, r, expr)) : QString();
            // SQLite keeps an expression part and a partial index's condition only in the index's text.
            if (sqlite && (noColumn || Int(rows, r, partial) != 0)) {
                QString where;
                const QStringList parts = SqliteIndexParts(Text(rows, r, isql), &where);
                const int at = Int(rows, r, cpos) - 1;
                if (noColumn && at >= 0 && at < parts.size())
                    expression = parts[at];
                ix.Predicate = where;
            }
            // Firebird keeps COMPUTED BY's parentheses with the expression, SQLite those it was written with.
            if ((firebird || sqlite) && expression.startsWith(QLatin1Char('(')) && expression.endsWith(QLatin1Char(')')) &&
                BalancedParentheses(expression.mid(1, expression.size() - 2)))
                expression = TagTrim(expression.mid(1, expression.size() - 2));
            if (noColumn && expression.isEmpty())
                unwritable.emplace(key, "tc.nc_expression_index");
            else if (Int(rows, r, partial) != 0 && ix.Predicate.isEmpty())
                unwritable.emplace(key, "tc.nc_partial_index");
            else if (method >= 0 && !ix.Method.isEmpty() && snap.Dialect != sdPostgreSQL && snap.Dialect != sdMySQL)
                unwritable.emplace(key, "tc.nc_index_method");
            if (desc >= 0)
                directions[it->second].push_back(Int(rows, r, desc) != 0);
            ix.Columns << (noColumn ? QString() : sqlite ? col.toString() : TagTrim(col.toString()));
            ix.Expressions << expression;
            ix.PrefixLengths.push_back(Int(rows, r, subPart));
            ix.OperatorClasses << TagTrim(Text(rows, r, opclass));
            ix.NullsPlacement << TagTrim(Text(rows, r, nulls));
            ix.Collations << (snap.Dialect == sdPostgreSQL ? PostgresOwnCollation(TagTrim(Text(rows, r, coll)), ownSchema, snap)
                                                           : TagTrim(Text(rows, r, coll)));
        }
        if (current)
            settle();
    }

    for (TDBTagTable &t : snap.Tables) {
        std::vector<TDBTagIndex> kept;
        for (size_t i = 0; i < t.Indexes.size(); ++i) {
            TDBTagIndex &ix = t.Indexes[i];
            auto why = unwritable.find(std::make_pair(static_cast<const TDBTagTable *>(&t), i));
            if (why != unwritable.end()) {
                note(why->second, t.LogicalName + QLatin1Char('.') + ix.Name);
                continue;
            }
            // MySQL makes an index for every foreign key that has none; it goes with the key.
            if (snap.Dialect == sdMySQL && !ix.IsUnique) {
                bool implicit = false;
                for (const TDBTagForeignKey &k : t.ForeignKeys)
                    implicit = implicit || (k.Name.compare(ix.Name, Qt::CaseInsensitive) == 0 && k.Columns == ix.Columns);
                if (implicit)
                    continue;
            }
            kept.push_back(std::move(ix));
        }
        t.Indexes = std::move(kept);
        // Every reader marks the key columns, so a consumer needs no index to find the key.
        for (const TDBTagIndex &ix : t.Indexes)
            if (ix.IsPrimaryKey)
                for (TDBTagColumn &c : t.Columns)
                    if (ix.Columns.contains(c.Name))
                        c.IsPrimaryKey = true;
        // SQLite's lone INTEGER PRIMARY KEY is the row id, which never holds NULL whatever the pragma says.
        if (sqlite) {
            int keyColumns = 0;
            for (const TDBTagColumn &c : t.Columns)
                keyColumns += c.IsPrimaryKey ? 1 : 0;
            for (TDBTagColumn &c : t.Columns)
                if (keyColumns == 1 && c.IsPrimaryKey && c.DataType == QLatin1String("INTEGER"))
                    c.Nullable = false;
        }
        // SQLite leaves "to" empty when the key names the referenced table's primary key.
        for (TDBTagForeignKey &k : t.ForeignKeys) {
            if (!k.RefColumns.contains(QString()))
                continue;
            for (const TDBTagTable &ref : snap.Tables) {
                if (ref.PhysicalName.compare(k.RefPhysicalTable, Qt::CaseInsensitive) != 0)
                    continue;
                QStringList pk;
                for (const TDBTagColumn &c : ref.Columns)
                    if (c.IsPrimaryKey)
                        pk << c.Name;
                if (pk.size() == k.Columns.size())
                    k.RefColumns = pk;
            }
        }
    }

    // CHECK constraints.
    if (!(sql.Checks.isEmpty() ? Read(st, QStringLiteral("checks"), sql, TMetaKind::Checks, rows)
                               : Run(st, QStringLiteral("checks"), sql.Checks, sql.SchemaBound, rows)) ||
        !HasColumns(rows, {"TABLE_NAME"}, st, QStringLiteral("checks")))
        return failed();
    {
        const int ck = rows.Column(QStringLiteral("CHECK_NAME")), text = rows.Column(QStringLiteral("CHECK_CLAUSE"));
        const int col = rows.Column(QStringLiteral("CHECK_COLUMN")), create = rows.Column(QStringLiteral("TABLE_SQL"));
        const int kind = rows.Column(QStringLiteral("CHECK_KIND"));
        for (int r = 0; r < rows.Count(); ++r) {
            TDBTagTable *t = tableOf(rows, r);
            if (!t)
                continue;
            if (sqlite) {
                const QString createTable = Text(rows, r, create);
                for (const TSqliteCheck &c : SqliteTableChecks(createTable))
                    t->Checks.push_back({QString(), TagTrim(c.Condition), c.Column, QString()});
                // SQLite keeps a generated column's expression only in the table's text.
                for (const TSqliteCheck &g : SqliteGeneratedColumns(createTable))
                    if (TDBTagColumn *c = columnOf(*t, g.Column); c && c->Computed)
                        c->GeneratedExpression = TagTrim(g.Condition);
                // So is a column's collation (BINARY is every column's default).
                for (const TSqliteCheck &g : SqliteColumnCollations(createTable))
                    if (TDBTagColumn *c = columnOf(*t, g.Column); c && g.Condition.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
                        c->Collation = g.Condition.toUpper();
                continue;
            }
            if (Text(rows, r, kind) == QLatin1String("x")) {
                t->Exclusions.push_back({TagTrim(Text(rows, r, ck)), TagTrim(Text(rows, r, text))});
                continue;
            }
            TDBTagCheck k;
            k.Name = TagTrim(Text(rows, r, ck));
            k.Column = TagTrim(Text(rows, r, col));
            k.Condition = BareCheckCondition(Text(rows, r, text), snap.Dialect);
            // MariaDB's JSON is LONGTEXT with a json_valid() check of its own: the column is JSON.
            if (snap.Dialect == sdMySQL && !k.Column.isEmpty()) {
                TDBTagColumn *c = columnOf(*t, k.Column);
                const QString valid = QStringLiteral("json_valid(`") + k.Column + QStringLiteral("`)");
                if (c && c->DataType == QLatin1String("LONGTEXT") && k.Condition.compare(valid, Qt::CaseInsensitive) == 0) {
                    c->DataType = QStringLiteral("JSON");
                    continue;
                }
            }
            t->Checks.push_back(k);
        }
    }

    // Views, with the same tags as the tables; a materialized view is no view here.
    if (!Read(st, QStringLiteral("views"), sql, TMetaKind::Views, rows, true) ||
        !HasColumns(rows, {"TABLE_NAME", "TABLE_KIND", "TABLE_DEFINITION"}, st, QStringLiteral("views")))
        return failed();
    for (const TCatalogTable &view : CatalogTables(rows)) {
        if (view.Kind != QLatin1String("VIEW"))
            continue;
        // The database read when none was named: its name qualifies the names in MySQL's bodies.
        if (snap.Schema.isEmpty() && snap.Dialect == sdMySQL)
            snap.Schema = TagTrim(view.Schema);
        TDBTagView v;
        v.PhysicalName = TagTrim(view.Name);
        if (tagged && !TagsMatch(v.PhysicalName, side.InitialTag, side.FinalTag))
            continue;
        v.LogicalName = tagged ? LogicalTableName(v.PhysicalName, side.InitialTag, side.FinalTag) : v.PhysicalName;
        // SQLite and SQL Server keep the whole CREATE VIEW statement.
        if (sqlite || snap.Dialect == sdSQLServer)
            v.Body = CreateViewBody(view.Definition, snap.Dialect);
        else
            v.Body = TagTrim(view.Definition);
        snap.Views.push_back(std::move(v));
    }
    noteComputed();
    // PostgreSQL qualifies a name of a schema off the session's search path wherever it writes
    // one (a cast in a default, a domain's base type, a field's type): the names are the schema's
    // own, so they stay bare, as they are in a script that writes into another schema.
    if (snap.Dialect == sdPostgreSQL && !snap.Schema.isEmpty())
        DropSchemaQualifier(snap);
    return snap;
}

} // namespace qv
