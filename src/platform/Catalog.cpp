/*
 * Reads the catalogues of several database engines into plain rows and typed records. EngineOf
 * picks the engine's statements, Compose fills in one statement for a scope, RunStatement executes
 * it and the parsers turn its rows into records by column name. ReadCatalog stores the rows, while
 * VisitCatalog streams them where the client library can; both move on to a statement's Fallback
 * when one form does not run. A dialect without an engine gets what the Qt driver can tell.
 * SQLite's views can be read apart from its tables, so that one broken view does not cost the
 * columns of the rest.
 */
#include "platform/Catalog.h"

#include "platform/Connection.h"
#include "platform/NativeRowStream.h"
#include "platform/SqlQuote.h"
#include "platform/catalog/CatalogLookups.h"
#include "platform/catalog/CatalogStatements.h"

#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

using catalog::TEngine;
using catalog::TStatement;

namespace {

// Null means that no catalogue statements exist for the dialect: ReadCatalog then asks the Qt
// driver through DriverRows, and CatalogSQL gives an empty text.
const TEngine *EngineOf(TSQLDialect d)
{
    switch (d) {
    case sdFirebird:
    case sdInterBase: return &catalog::FirebirdCatalog;
    case sdMySQL: return &catalog::MySqlCatalog;
    case sdSQLServer: return &catalog::SqlServerCatalog;
    case sdPostgreSQL: return &catalog::PostgresCatalog;
    case sdOracle: return &catalog::OracleCatalog;
    case sdSQLite: return &catalog::SqliteCatalog;
    case sdStandard: break;
    }
    return nullptr;
}

QString L(const char *text) { return QString::fromLatin1(text); }

struct TComposed {
    QString Sql;
    QString Order;
    QVariantList Values;
};

// The relations SQLite's column read covers unless the caller narrows them.
const char *const SqliteEveryRelation = "m.type IN ('table','view')";

// Placeholders in braces are replaced first, then the scope's filters are appended as AND
// conditions and the ORDER BY comes last, so the statement's text must end where an AND can
// follow. With a named schema app and a table t, on a statement that has both filter columns, Sql
// gains two conditions with question marks, Order becomes ST and Values holds app and t.
TComposed Compose(const TEngine &e, const TStatement &s, TSQLDialect d, const TCatalogScope &scope,
                  const QString &relations = QString())
{
    TComposed c;
    // A brief read falls back to the full select when the statement has no brief form. The same
    // flag picks the ORDER BY further down, so a select and its order stay a pair.
    const bool brief = scope.Brief && s.Brief;
    c.Sql = L(brief ? s.Brief : s.Select);
    c.Sql.replace(QLatin1String("{REL}"), relations.isEmpty() ? L(SqliteEveryRelation) : relations);
    // NULL takes the place of the definition when none was asked for or the statement has none, so
    // the select keeps its shape and the parsers read an empty text there.
    c.Sql.replace(QLatin1String("{DEF}"), scope.Definitions && s.Definition ? L(s.Definition) : QStringLiteral("NULL"));
    const bool named = scope.Schemas == TCatalogScope::Named && !scope.Schema.isEmpty();
    if (d == sdSQLite) {
        // An attached database is read through its own master table and pragmas.
        c.Sql.replace(QLatin1String("{M}"), named ? QuoteSqlIdent(scope.Schema, d) + QStringLiteral(".sqlite_master")
                                                  : QStringLiteral("sqlite_master"));
        c.Sql.replace(QLatin1String("{PS}"), named ? QStringLiteral(", ") + SqlStringLiteral(scope.Schema, d) : QString());
    }
    // A named schema is bound as a value. Other scopes compare the column with an expression
    // written into the text, so they add nothing to Values or Order.
    if (s.Schema && e.CurrentSchema) {
        const QString column = L(s.Schema);
        if (named) {
            c.Sql += QStringLiteral(" AND ") + column + QStringLiteral("=?");
            c.Order += QLatin1Char('S');
            c.Values << scope.Schema;
        } else {
            // A current schema given by the caller stands in for the engine's own expression. It
            // becomes part of the statement's text and not a bound value, which is why it is
            // turned into a quoted literal.
            const QString current = scope.Current.isEmpty() ? L(e.CurrentSchema) : SqlStringLiteral(scope.Current, d);
            if (scope.Schemas == TCatalogScope::User || scope.Schemas == TCatalogScope::Every) {
                // Every uses the narrower UserSchemas when the engine has no EverySchema. The
                // column fills the %1 of that condition first, and then the engine's current
                // schema expression inside it is swapped for the one chosen above; with no Current
                // in the scope the swap puts the same text back.
                const char *schemas = scope.Schemas == TCatalogScope::Every && e.EverySchema ? e.EverySchema : e.UserSchemas;
                c.Sql += QStringLiteral(" AND ") + L(schemas).arg(column).replace(L(e.CurrentSchema), current);
            } else {
                c.Sql += QStringLiteral(" AND ") + column + QLatin1Char('=') + current;
            }
        }
    }
    // An empty table or name adds no condition, so the statement then covers the whole schema
    // range chosen above. A statement without such a column ignores the scope's value in silence.
    if (s.Table && !scope.Table.isEmpty()) {
        c.Sql += QStringLiteral(" AND ") + L(s.Table) + QStringLiteral("=?");
        c.Order += QLatin1Char('T');
        c.Values << scope.Table;
    }
    if (s.Name && !scope.Name.isEmpty()) {
        c.Sql += QStringLiteral(" AND ") + L(s.Name) + QStringLiteral("=?");
        c.Order += QLatin1Char('I');
        c.Values << scope.Name;
    }
    if (const char *order = brief ? s.BriefOrder : s.Order)
        c.Sql += QStringLiteral(" ORDER BY ") + L(order);
    return c;
}

TMetaRows Failed(const QString &error)
{
    TMetaRows r;
    r.Ok = false;
    r.Error = error;
    return r;
}

// sdStandard (ODBC and unknown drivers): what the Qt driver itself can tell, table by table.
TMetaRows DriverRows(const QSqlDatabase &db, TMetaKind kind, const TCatalogScope &scope)
{
    TMetaRows r;
    // The names come from the driver's own list, and a table in the scope cuts that list down to
    // itself or to nothing. The comparison minds case, so orders does not find ORDERS.
    auto named = [&](QSql::TableType type) {
        QStringList names = db.tables(type);
        if (!scope.Table.isEmpty())
            names = names.contains(scope.Table) ? QStringList{scope.Table} : QStringList();
        return names;
    };
    const QStringList tables = kind == TMetaKind::Views ? named(QSql::Views) : named(QSql::Tables);
    // A table named in the scope is taken as it is, without a look at the driver's list. Without
    // one the base tables are covered, and for column reads the views as well, since a view has
    // columns but no key to report.
    auto everyTable = [&]() {
        QStringList all = tables;
        if (kind == TMetaKind::TableFields && scope.Table.isEmpty())
            all += db.tables(QSql::Views);
        return scope.Table.isEmpty() ? all : QStringList{scope.Table};
    };
    switch (kind) {
    case TMetaKind::Tables:
    case TMetaKind::Views:
        r.Columns = QStringList{QStringLiteral("TABLE_SCHEMA"), QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_KIND")};
        for (const QString &n : tables)
            r.Rows.push_back({QString(), n, kind == TMetaKind::Views ? QStringLiteral("VIEW") : QStringLiteral("TABLE")});
        // A read of Tables lists the views too, marked by their kind. ReadMeta relies on that mark
        // to take them out again for callers that want base tables alone.
        if (kind == TMetaKind::Tables)
            for (const QString &n : named(QSql::Views))
                r.Rows.push_back({QString(), n, QStringLiteral("VIEW")});
        break;
    case TMetaKind::TableFields:
        r.Columns = QStringList{QStringLiteral("TABLE_SCHEMA"),    QStringLiteral("TABLE_NAME"),       QStringLiteral("COLUMN_NAME"),
                                QStringLiteral("COLUMN_POSITION"), QStringLiteral("COLUMN_TYPENAME"),  QStringLiteral("COLUMN_LENGTH"),
                                QStringLiteral("COLUMN_PRECISION"), QStringLiteral("COLUMN_SCALE"),    QStringLiteral("COLUMN_NULLABLE")};
        for (const QString &t : everyTable()) {
            const QSqlRecord rec = db.record(t);
            for (int i = 0; i < rec.count(); ++i) {
                const QSqlField f = rec.field(i);
                // Positions count from 1. A negative length or precision, Qt's sign for unknown,
                // becomes 0, and the scale is a constant 0. A field counts as not nullable only
                // when the driver says Required, so an unknown status reads as nullable.
                r.Rows.push_back({QString(), t, f.name(), i + 1, QString::fromLatin1(f.metaType().name()), qMax(0, f.length()),
                                  qMax(0, f.precision()), 0, f.requiredStatus() == QSqlField::Required ? 0 : 1});
            }
        }
        break;
    case TMetaKind::Indexes:
    case TMetaKind::IndexFields:
    case TMetaKind::PrimaryKey: {
        // The driver knows the primary key alone.
        const bool pkKind = kind == TMetaKind::PrimaryKey;
        r.Columns = pkKind ? QStringList{QStringLiteral("TABLE_SCHEMA"), QStringLiteral("TABLE_NAME"), QStringLiteral("CONSTRAINT_NAME"),
                                         QStringLiteral("COLUMN_NAME"), QStringLiteral("COLUMN_POSITION")}
                           : QStringList{QStringLiteral("TABLE_SCHEMA"), QStringLiteral("TABLE_NAME"), QStringLiteral("INDEX_NAME"),
                                         QStringLiteral("INDEX_ISUNIQUE"), QStringLiteral("INDEX_ISPK"), QStringLiteral("COLUMN_NAME"),
                                         QStringLiteral("COLUMN_POSITION")};
        for (const QString &t : everyTable()) {
            const QSqlIndex pk = db.primaryIndex(t);
            const QString name = pk.name().isEmpty() ? QStringLiteral("PRIMARY") : pk.name();
            if (!scope.Name.isEmpty() && scope.Name != name)
                continue;
            for (int i = 0; i < pk.count(); ++i)
                r.Rows.push_back(pkKind ? QVariantList{QString(), t, pk.name(), pk.fieldName(i), i + 1}
                                        : QVariantList{QString(), t, name, 1, 1, pk.fieldName(i), i + 1});
        }
        break;
    }
    case TMetaKind::DefaultSchema:
        r.Columns = QStringList{QStringLiteral("SCHEMA_NAME")};
        // One row with an empty name: the read succeeds, and ReadDefaultSchema returns an empty
        // text rather than a failure.
        r.Rows.push_back({QString()});
        break;
    default:
        // Keys, routines and the rest: the driver does not list them.
        break;
    }
    // The driver's lists come back empty on an error without saying so, so the connection's last
    // error is looked at once at the end. Rows gathered before the error are dropped with it.
    if (db.lastError().isValid() && db.lastError().type() != QSqlError::NoError)
        return Failed(db.lastError().text());
    return r;
}

// The kinds that fill whole lists cover the user schemas and ignore args. IndexFields alone passes
// the index on, and the kinds under default narrow to a schema and a table. An empty schema in
// args ends as the current schema, through TCatalogScope::Of, and not as all schemas.
TCatalogScope MetaScope(TMetaKind kind, const TMetaArgs &args)
{
    switch (kind) {
    case TMetaKind::Tables: {
        // A list of names: the kind alone tells the views apart.
        TCatalogScope names = TCatalogScope::AllUser();
        names.Brief = true;
        return names;
    }
    case TMetaKind::Views:
    case TMetaKind::Procedures:
    case TMetaKind::Sequences:
    case TMetaKind::Domains:
    case TMetaKind::EnumTypes: return TCatalogScope::AllUser();
    case TMetaKind::IndexFields: return TCatalogScope::Of(args.Schema, args.Table, args.Index);
    case TMetaKind::DefaultSchema: return TCatalogScope();
    default: return TCatalogScope::Of(args.Schema, args.Table);
    }
}

// Column positions of a kind's rows, looked up once.
struct TCells {
    // A reference and not a copy: the rows must outlive the TCells made from them.
    const TMetaRows &R;
    explicit TCells(const TMetaRows &rows) : R(rows) {}
    int operator()(const char *name) const { return R.Column(L(name)); }
    // A column the statement did not return has the index -1 and reads as an empty text, just as a
    // null does. This lets one parser serve engines that return different columns. The row is not
    // checked and must lie within Rows.
    QString Text(int row, int c) const
    {
        if (c < 0 || c >= R.Rows[size_t(row)].size())
            return QString();
        const QVariant &v = R.Rows[size_t(row)][c];
        return v.isNull() ? QString() : v.toString();
    }
    // Texts the engine pads (Firebird's CHAR results) come back trimmed.
    QString Word(int row, int c) const { return Text(row, c).trimmed(); }
    // Keeps a null apart from an empty text, which Text would merge. For a column's default the
    // difference matters: null is no default at all, and an empty text is one that was read as
    // empty.
    std::optional<QString> Optional(int row, int c) const
    {
        if (c < 0 || c >= R.Rows[size_t(row)].size() || R.Rows[size_t(row)][c].isNull())
            return std::nullopt;
        return R.Rows[size_t(row)][c].toString();
    }
    // The fallback covers an absent column, a null and a text that is no whole number: "12" gives
    // 12, while "YES" gives 0 unless the caller chose otherwise. Callers pass -1 where 0 is a real
    // value.
    int Int(int row, int c, int fallback = 0) const
    {
        if (c < 0 || c >= R.Rows[size_t(row)].size() || R.Rows[size_t(row)][c].isNull())
            return fallback;
        const QVariant &v = R.Rows[size_t(row)][c];
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? 1 : 0;
        bool ok = false;
        const int n = v.toInt(&ok);
        return ok ? n : fallback;
    }
    // An absent column reads as false. A parser that needs true in that case, as for Nullable or
    // Active of an index, tests the column's index before it calls this.
    bool Flag(int row, int c) const { return Int(row, c) != 0; }
};

// An unknown or empty code counts as Base, so an engine whose statement returns no type kind gets
// plain types. The letters are matched in lower case only, and r and m share the Range kind.
TCatalogTypeKind TypeKindOf(const QString &code)
{
    if (code == QLatin1String("a"))
        return TCatalogTypeKind::Array;
    if (code == QLatin1String("d"))
        return TCatalogTypeKind::Domain;
    if (code == QLatin1String("e"))
        return TCatalogTypeKind::Enum;
    if (code == QLatin1String("c"))
        return TCatalogTypeKind::Composite;
    if (code == QLatin1String("r") || code == QLatin1String("m"))
        return TCatalogTypeKind::Range;
    if (code == QLatin1String("p"))
        return TCatalogTypeKind::Other;
    return TCatalogTypeKind::Base;
}

// Only an empty text means an ordinary column. A word other than STORED or VIRTUAL still marks the
// column as generated, so an engine with its own wording is not mistaken for one with plain
// columns.
TCatalogGenerated GeneratedOf(const QString &text)
{
    if (text.isEmpty())
        return TCatalogGenerated::None;
    if (text.compare(QLatin1String("STORED"), Qt::CaseInsensitive) == 0)
        return TCatalogGenerated::Stored;
    if (text.compare(QLatin1String("VIRTUAL"), Qt::CaseInsensitive) == 0)
        return TCatalogGenerated::Virtual;
    return TCatalogGenerated::Computed;
}

// Firebird keeps a default as written, keyword and all ("DEFAULT 0").
QString FirebirdDefault(const QString &raw)
{
    // The keyword is matched in either case and cut off with the blanks around the rest: " default
    // 0 " becomes "0". A text without the keyword is only trimmed.
    const QString text = raw.trimmed();
    if (text.left(7).compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0)
        return text.mid(7).trimmed();
    return text;
}

// Gathers the raw numbers that FirebirdTypeText turns into a type name; one the statement did not
// return reads as 0. Blanks are taken out of the dimensions, so "1:3, 1:4" becomes "1:3,1:4".
TFirebirdField FirebirdFieldOf(const TCells &c, int r)
{
    TFirebirdField f;
    f.Type = c.Int(r, c("FB_TYPE"));
    f.SubType = c.Int(r, c("FB_SUB_TYPE"));
    f.Length = c.Int(r, c("FB_LENGTH"));
    f.CharLength = c.Int(r, c("FB_CHAR_LENGTH"));
    f.Precision = c.Int(r, c("FB_PRECISION"));
    f.Scale = c.Int(r, c("FB_SCALE"));
    f.Charset = c.Int(r, c("FB_CHARSET"));
    f.Dimensions = c.Text(r, c("FB_DIMENSIONS")).remove(QLatin1Char(' '));
    return f;
}

// Rows of one object (one table's key, one index) gathered in their order.
template <class T>
struct TGrouped {
    // Items keeps the order in which the keys were first seen, and At maps a key to an index
    // because the vector may move its items as it grows. For the same reason a pointer from Find
    // or Add holds only until the next Add, so the parsers look the group up again for each row.
    std::vector<T> Items;
    QHash<QString, size_t> At;
    T *Find(const QString &key) { const auto it = At.constFind(key); return it == At.constEnd() ? nullptr : &Items[*it]; }
    T &Add(const QString &key, T item)
    {
        // The size before the push is the index the new item gets, so these two steps cannot
        // change places. Add does not look for an existing key; its callers ask Find first.
        At.insert(key, Items.size());
        Items.push_back(std::move(item));
        return Items.back();
    }
};

// The control character U+001F keeps the parts apart: without it the pairs a, bc and ab, c would
// both give abc and two tables would fall into one group.
QString Key(const QString &a, const QString &b, const QString &c = QString())
{
    return a + QChar(0x1F) + b + QChar(0x1F) + c;
}

// The parser runs only on a read that succeeded. A failed one gives no items but keeps its error,
// and Broken is passed on in both cases, so a list can be good and still name views that could not
// be read.
template <class T, class F>
TCatalogList<T> ListOf(const TMetaRows &rows, F parse)
{
    TCatalogList<T> out;
    out.Ok = rows.Ok;
    out.Error = rows.Error;
    out.Broken = rows.Broken;
    if (rows.Ok)
        out.Items = parse(rows);
    return out;
}

// engineWords: a failure says what the engine said alone, without the driver's words.
TMetaRows RunStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values, bool engineWords)
{
    // When the engine left no text of its own, the full text is used even with engineWords set, so
    // the reason is not lost.
    const auto failed = [engineWords](const QSqlError &e) {
        return Failed(engineWords && !e.databaseText().isEmpty() ? e.databaseText() : e.text());
    };
    if (!db.isOpen())
        return Failed(QStringLiteral("Not connected"));
    TMetaRows r;
    QSqlQuery q(db);
    // The rows are read once from first to last, so the driver need not keep those already passed.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return failed(q.lastError());
    // Binding goes by position, so the values must come in the order of the question marks, as
    // Compose lays them out.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        return failed(q.lastError());
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.Columns << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        r.Rows.push_back(std::move(row));
    }
    // next() returns false at the end and on an error alike. Without this test a read broken off
    // half way would pass for a complete one; with it the rows read so far are given up.
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
        return failed(q.lastError());
    return r;
}

// SQLite compiles a view to read its columns, and one over a dropped table fails
// the read of every column in the database: its views are then read one by one.
bool ReadsSqliteViews(TSQLDialect d, TMetaKind kind, const TCatalogScope &scope)
{
    // A scope that names a table reads one relation, so a failure there belongs to that relation
    // and nothing is gained by splitting the read.
    return d == sdSQLite && kind == TMetaKind::TableFields && scope.Table.isEmpty();
}

// The relations text is a raw SQL condition that replaces {REL}, so a name inside it must already
// be a quoted literal. The entry in Kinds is used without a null test: SQLite's table must have a
// statement for TableFields.
TComposed SqliteColumnsOf(const TCatalogScope &scope, const QString &relations)
{
    return Compose(catalog::SqliteCatalog, *catalog::SqliteCatalog.Kinds[int(TMetaKind::TableFields)], sdSQLite, scope, relations);
}

// The columns of every view, each view that does not compile named in Broken.
TMetaRows SqliteViewColumns(const QSqlDatabase &db, const TCatalogScope &scope)
{
    // All the views are tried in one statement first. Only when that fails is each view read on
    // its own, which costs one statement for each view but shows which of them are broken.
    TMetaRows all = RunCatalogQuery(db, SqliteColumnsOf(scope, L("m.type='view'")).Sql);
    if (all.Ok)
        return all;
    // This list serves only to get the names of the views, so the brief form is enough and their
    // definitions are left out.
    TCatalogScope names = scope;
    names.Brief = true;
    names.Definitions = false;
    const TComposed list = Compose(catalog::SqliteCatalog, *catalog::SqliteCatalog.Kinds[int(TMetaKind::Views)], sdSQLite, names);
    const TMetaRows views = RunCatalogQuery(db, list.Sql);
    if (!views.Ok)
        return views;
    TMetaRows out;
    for (int v = 0; v < views.Count(); ++v) {
        const QString name = views.Text(v, QStringLiteral("TABLE_NAME"));
        // The name goes into the text as a quoted literal, as it is part of the {REL} condition.
        // The last argument asks for the engine's own words, because the message is kept with the
        // view in Broken.
        TMetaRows one = RunStatement(db, SqliteColumnsOf(scope, L("m.type='view' AND m.name=") + SqlStringLiteral(name, sdSQLite)).Sql, {}, true);
        // A view that fails is noted and passed over, so the result as a whole still counts as
        // good. If no view can be read, it has no rows and no column names either.
        if (!one.Ok) {
            out.Broken.push_back({scope.Schemas == TCatalogScope::Named ? scope.Schema : QString(), name, one.Error});
            continue;
        }
        out.Columns = one.Columns;
        for (QVariantList &r : one.Rows)
            out.Rows.push_back(std::move(r));
    }
    return out;
}

} // namespace

// An empty schema stands for the current one, not for all of them: Of("", "t") finds t in the
// current schema alone. An empty table or name leaves that filter out.
TCatalogScope TCatalogScope::Of(const QString &schema, const QString &table, const QString &name)
{
    TCatalogScope s;
    s.Schemas = schema.isEmpty() ? Default : Named;
    s.Schema = schema;
    s.Table = table;
    s.Name = name;
    return s;
}

TCatalogScope TCatalogScope::AllUser()
{
    TCatalogScope s;
    s.Schemas = User;
    return s;
}

TCatalogScope TCatalogScope::Everywhere()
{
    TCatalogScope s;
    s.Schemas = Every;
    return s;
}

// Case is ignored because engines change unquoted names in their own ways: PostgreSQL returns them
// in lower case, Oracle and Firebird in upper case. If two columns share a name, the first wins.
int TMetaRows::Column(const QString &name) const
{
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Tells two kinds of nothing apart: no value at all for an unknown column or a row out of range,
// and a null QVariant for a cell that is there but null. Text turns both into an empty string.
std::optional<QVariant> TMetaRows::Value(int row, const QString &name) const
{
    const int c = Column(name);
    if (c < 0 || row < 0 || row >= Count() || c >= Rows[row].size())
        return std::nullopt;
    return Rows[row][c];
}

QString TMetaRows::Text(int row, const QString &name) const
{
    const auto v = Value(row, name);
    return v && !v->isNull() ? v->toString() : QString();
}

// Gives the first form of the statement and not its fallbacks. The text is empty when the dialect
// has no engine or the engine has no statement for the kind.
QString CatalogSQL(TSQLDialect dialect, TMetaKind kind, const TCatalogScope &scope)
{
    const TEngine *e = EngineOf(dialect);
    const TStatement *s = e ? e->Kinds[int(kind)] : nullptr;
    return s ? Compose(*e, *s, dialect, scope).Sql : QString();
}

// Composes the statement anew and returns its letters, so it matches the text of CatalogSQL only
// when both get the same scope. The letters ST mean that the schema is bound first and the table
// second.
QString CatalogParamOrder(TSQLDialect dialect, TMetaKind kind, const TCatalogScope &scope)
{
    const TEngine *e = EngineOf(dialect);
    const TStatement *s = e ? e->Kinds[int(kind)] : nullptr;
    return s ? Compose(*e, *s, dialect, scope).Order : QString();
}

// The one-letter arguments only make the scope's parts non-empty, so that Compose appends its
// filters; where a part is bound, a question mark stands for it. On SQLite the schema is written
// into the text instead, wherever the statement has a place for it. MetaParamOrder must use the
// same arguments, or its letters would not fit this text.
QString MetaSQL(TSQLDialect dialect, TMetaKind kind)
{
    return CatalogSQL(dialect, kind, MetaScope(kind, {QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("I")}));
}

QString MetaParamOrder(TSQLDialect dialect, TMetaKind kind)
{
    return CatalogParamOrder(dialect, kind, MetaScope(kind, {QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("I")}));
}

TMetaRows RunCatalogQuery(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    return RunStatement(db, sql, values, false);
}

TMetaRows ReadCatalog(const QSqlDatabase &db, TSQLDialect dialect, TMetaKind kind, const TCatalogScope &scope)
{
    if (!db.isOpen())
        return Failed(QStringLiteral("Not connected"));
    const TEngine *e = EngineOf(dialect);
    if (!e)
        return DriverRows(db, kind, scope);
    TMetaRows rows;
    // A later form runs only when the one before it failed, and if none succeeds the error of the
    // last one is returned. A kind for which the engine has no statement skips the loop and comes
    // back as a good read without rows.
    for (const TStatement *s = e->Kinds[int(kind)]; s; s = s->Fallback) {
        const TComposed c = Compose(*e, *s, dialect, scope);
        rows = RunCatalogQuery(db, c.Sql, c.Values);
        if (rows.Ok)
            break;
    }
    // The joint read of SQLite's columns failed, and one broken view is enough for that. The
    // tables are now read without the views, and the views are added from a read of their own.
    if (!rows.Ok && ReadsSqliteViews(dialect, kind, scope)) {
        TMetaRows apart = RunCatalogQuery(db, SqliteColumnsOf(scope, L("m.type='table'")).Sql);
        // If the tables alone fail as well, no view is to blame, so the first error is the one to
        // report.
        if (!apart.Ok)
            return rows;
        TMetaRows views = SqliteViewColumns(db, scope);
        if (!views.Ok)
            return views;
        for (QVariantList &r : views.Rows)
            apart.Rows.push_back(std::move(r));
        apart.Broken = std::move(views.Broken);
        // In the statement's order again, by relation name.
        const int t = apart.Column(QStringLiteral("TABLE_NAME"));
        // The sort is stable, so the columns of one relation stay in the order they were read in;
        // only whole relations change places. A brief read is not sorted and keeps its tables
        // ahead of its views.
        if (!scope.Brief && t >= 0)
            std::stable_sort(apart.Rows.begin(), apart.Rows.end(), [t](const QVariantList &a, const QVariantList &b) {
                // Compared as UTF-8 bytes, as SQLite's default collation does in a UTF-8 database.
                // Comparing QStrings goes by UTF-16 units and differs for rare characters: U+1F600
                // starts with the unit D83D and would come before U+FF5E, while its first byte F0
                // comes after EF.
                return a.value(t).toString().toUtf8() < b.value(t).toString().toUtf8();
            });
        return apart;
    }
    return rows;
}

int TCatalogRow::Column(const char *name) const
{
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The view returned points into scratch, so it holds only until scratch is changed or goes away. A
// row that has its bytes at hand overrides this and leaves scratch alone.
QByteArrayView TCatalogRow::Utf8(int column, QByteArray &scratch) const
{
    scratch = Text(column).toUtf8();
    return scratch;
}

namespace {

// A window on the stream's current row and not a copy: one object serves the whole read, and its
// values change with each Next. Stream is borrowed, must be set before the first access and must
// outlive the row.
class TNativeCatalogRow : public TCatalogRow {
public:
    const TNativeRowStream *Stream = nullptr;
    QString Text(int c) const override
    {
        if (c < 0 || c >= Columns.size() || Stream->IsNull(c))
            return QString();
        return QString::fromUtf8(Stream->Data(c), Stream->Length(c));
    }
    bool IsNull(int c) const override { return c < 0 || c >= Columns.size() || Stream->IsNull(c); }
    // Hands over the stream's bytes directly, which spares the way through QString and back that
    // the base class takes.
    QByteArrayView Utf8(int c, QByteArray &) const override
    {
        if (c < 0 || c >= Columns.size())
            return {};
        return Stream->Text(c);
    }
};

// Row points at a list that the caller owns and is set again before each visit. Utf8 is not
// overridden here, so it converts the text into the caller's scratch.
class TStoredCatalogRow : public TCatalogRow {
public:
    const QVariantList *Row = nullptr;
    QString Text(int c) const override
    {
        if (c < 0 || c >= Row->size() || (*Row)[c].isNull())
            return QString();
        return (*Row)[c].toString();
    }
    bool IsNull(int c) const override { return c < 0 || c >= Row->size() || (*Row)[c].isNull(); }
};

} // namespace

// Calls visit once for each row, and the row passed in is good only during that call. Rows may
// already have been handed over when the result is false, so the caller must be ready to discard
// what it gathered. *broken is written by the SQLite column read and by the read through the
// driver; a plain streamed read leaves it as it was.
bool VisitCatalog(const QSqlDatabase &db, TSQLDialect dialect, TMetaKind kind, const TCatalogScope &scope,
                  const std::function<void(const TCatalogRow &)> &visit, QString *error, std::vector<TCatalogBroken> *broken)
{
    const TEngine *e = EngineOf(dialect);
    QString failure;
    // A streamed read cannot take back the rows it has handed over when a later
    // view fails: SQLite's tables stream, and its views, few, come stored.
    const bool viewsApart = db.isOpen() && ReadsSqliteViews(dialect, kind, scope);
    for (const TStatement *s = e && db.isOpen() ? e->Kinds[int(kind)] : nullptr; s; s = s->Fallback) {
        const TComposed c = viewsApart ? SqliteColumnsOf(scope, L("m.type='table'")) : Compose(*e, *s, dialect, scope);
        if (!c.Values.isEmpty())
            break; // the client library's read binds no values: the driver's does
        std::unique_ptr<TNativeRowStream> stream = dialect == sdSQLite ? TNativeRowStream::OpenSqlite(db, c.Sql, &failure)
                                                                       : TNativeRowStream::Open(db, c.Sql, &failure);
        if (!stream) {
            if (failure.isEmpty())
                break; // no such read on this connection
            // A reason was given, so this form could not be started. No row has been handed over
            // yet, which makes it possible to try the next form.
            continue;
        }
        TNativeCatalogRow row;
        row.Stream = stream.get();
        for (const TNativeColumn &col : stream->Columns())
            row.Columns << QString::fromUtf8(col.Name);
        while (stream->Next())
            visit(row);
        // From here on no fallback is tried: rows have already gone to visit, and another form
        // would deliver them a second time.
        if (!stream->Error.isEmpty()) {
            if (error)
                *error = stream->Error;
            return false;
        }
        // The views follow after all the tables. They are not sorted in among them by name as in
        // ReadCatalog, because the table rows are already gone.
        if (viewsApart) {
            const TMetaRows views = SqliteViewColumns(db, scope);
            if (!views.Ok) {
                if (error)
                    *error = views.Error;
                return false;
            }
            TStoredCatalogRow stored;
            stored.Columns = views.Columns;
            for (const QVariantList &r : views.Rows) {
                stored.Row = &r;
                visit(stored);
            }
            if (broken)
                *broken = views.Broken;
        }
        return true;
    }
    // Through the driver otherwise, which tells a failure of every form apart.
    const TMetaRows rows = ReadCatalog(db, dialect, kind, scope);
    if (!rows.Ok) {
        if (error)
            *error = rows.Error;
        return false;
    }
    if (broken)
        *broken = rows.Broken;
    TStoredCatalogRow row;
    row.Columns = rows.Columns;
    for (const QVariantList &r : rows.Rows) {
        row.Row = &r;
        visit(row);
    }
    return true;
}

TMetaRows ReadMeta(const TDBConnection &conn, TMetaKind kind, const TMetaArgs &args)
{
    if (!conn.Connected())
        return Failed(QStringLiteral("Not connected"));
    TMetaRows rows = ReadCatalog(conn.Database(), conn.Dialect(), kind, MetaScope(kind, args));
    // The explorer lists views in a folder of their own.
    if (kind == TMetaKind::Tables && rows.Ok) {
        // Without a kind column nothing tells a view from a table, so the rows then stay as they
        // are. The kind is trimmed before the comparison because an engine may pad it with blanks.
        const int k = rows.Column(QStringLiteral("TABLE_KIND"));
        if (k >= 0)
            rows.Rows.erase(std::remove_if(rows.Rows.begin(), rows.Rows.end(), [k](const QVariantList &row) {
                const QString kind = row.value(k).toString().trimmed();
                return kind == QLatin1String("VIEW") || kind == QLatin1String("MATERIALIZED VIEW");
            }), rows.Rows.end());
    }
    return rows;
}

// ---- records ----

QStringList TCatalogIndex::Columns() const
{
    // Gives the key columns alone: an index on lower(a), b that also includes c yields just b. The
    // list can therefore be shorter than Parts, and its positions need not match.
    QStringList out;
    for (const TCatalogIndexPart &p : Parts)
        if (!p.Included && !p.Column.isEmpty())
            out << p.Column;
    return out;
}

bool TCatalogTable::IsView() const
{
    return Kind == QLatin1String("VIEW") || Kind == QLatin1String("MATERIALIZED VIEW");
}

// Serves reads of tables and of views alike. The columns are looked up once before the loop, and
// those a statement does not return leave their fields empty or false.
std::vector<TCatalogTable> CatalogTables(const TMetaRows &rows)
{
    const TCells c(rows);
    const int s = c("TABLE_SCHEMA"), n = c("TABLE_NAME"), k = c("TABLE_KIND"), p = c("TABLE_PARTITION"), q = c("TABLE_SQL");
    const int d = c("TABLE_DEFINITION"), coll = c("TABLE_COLLATION");
    const int options = c("TABLE_OPTIONS"), space = c("TABLE_SPACE");
    std::vector<TCatalogTable> out;
    out.reserve(size_t(rows.Count()));
    for (int r = 0; r < rows.Count(); ++r) {
        TCatalogTable t;
        t.Schema = c.Text(r, s);
        t.Name = c.Text(r, n);
        // Without a kind column the record keeps the Kind it was created with, instead of having
        // it overwritten by an empty text.
        if (k >= 0)
            t.Kind = c.Word(r, k);
        t.Partition = c.Flag(r, p);
        t.Sql = c.Text(r, q);
        t.Definition = c.Text(r, d);
        t.Collation = c.Text(r, coll);
        t.Options = c.Text(r, options);
        t.Tablespace = c.Text(r, space);
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<TCatalogColumn> CatalogColumns(const TMetaRows &rows, TSQLDialect d)
{
    const TCells c(rows);
    const int s = c("TABLE_SCHEMA"), t = c("TABLE_NAME"), n = c("COLUMN_NAME"), pos = c("COLUMN_POSITION");
    const int tn = c("COLUMN_TYPENAME"), tt = c("COLUMN_TYPE"), udt = c("COLUMN_UDT"), len = c("COLUMN_LENGTH");
    const int prec = c("COLUMN_PRECISION"), scale = c("COLUMN_SCALE"), time = c("COLUMN_TIME_PRECISION");
    const int nul = c("COLUMN_NULLABLE"), def = c("COLUMN_DEFAULT"), id = c("COLUMN_IDENTITY"), gen = c("COLUMN_GENERATED");
    const int expr = c("COLUMN_EXPRESSION"), dom = c("COLUMN_DOMAIN"), domCheck = c("COLUMN_DOMAIN_CHECK");
    const int extra = c("COLUMN_EXTRA"), comment = c("COLUMN_COMMENT"), key = c("COLUMN_KEY_POSITION");
    const int kind = c("COLUMN_TYPE_KIND"), typeSchema = c("COLUMN_TYPE_SCHEMA"), coll = c("COLUMN_COLLATION");
    const int charset = c("COLUMN_CHARSET");
    const bool firebird = d == sdFirebird || d == sdInterBase;
    std::vector<TCatalogColumn> out;
    out.reserve(size_t(rows.Count()));
    // Counts the columns of each table apart for reads that return no position: the rows a.x, a.y,
    // b.z get 1, 2 and 1. This needs the columns of one table to arrive in their own order, though
    // the tables may be mixed.
    QHash<QString, int> counted;
    for (int r = 0; r < rows.Count(); ++r) {
        TCatalogColumn col;
        col.Schema = c.Text(r, s);
        col.Table = c.Text(r, t);
        col.Name = c.Text(r, n);
        // Without positions (a brief read) a table's columns are counted as they come.
        col.Position = pos >= 0 ? c.Int(r, pos, r + 1) : ++counted[Key(col.Schema, col.Table)];
        col.Type.Name = c.Word(r, tn);
        col.Type.Text = c.Text(r, tt).trimmed();
        col.Type.Internal = c.Text(r, udt);
        col.Type.Length = c.Int(r, len);
        col.Type.Precision = c.Int(r, prec);
        col.Type.Scale = c.Int(r, scale);
        // The fallback is -1 because 0 is a real precision: a TIMESTAMP(0) must not look like a
        // type without one.
        col.Type.TimePrecision = c.Int(r, time, -1);
        col.Type.Kind = TypeKindOf(c.Text(r, kind));
        col.Type.Schema = c.Text(r, typeSchema);
        // A column counts as nullable when the statement does not say, so no NOT NULL is made up
        // for it.
        col.Nullable = nul < 0 || c.Flag(r, nul);
        col.Default = c.Optional(r, def);
        col.Identity = c.Flag(r, id);
        col.Generated = GeneratedOf(c.Word(r, gen));
        col.Expression = c.Text(r, expr).trimmed();
        col.Domain = c.Text(r, dom);
        col.DomainCheck = c.Text(r, domCheck);
        col.Comment = c.Text(r, comment);
        col.KeyPosition = c.Int(r, key);
        col.Collation = c.Text(r, coll);
        col.CharacterSet = c.Text(r, charset);
        const QString more = c.Text(r, extra);
        // MySQL puts the update rule into the extra text. In "DEFAULT_GENERATED on update
        // CURRENT_TIMESTAMP" the match is at 18, and the ten characters of "on update " are
        // skipped, so the text from 28 on, CURRENT_TIMESTAMP, is kept.
        const int on = int(more.indexOf(QLatin1String("on update "), 0, Qt::CaseInsensitive));
        if (on >= 0)
            col.OnUpdate = more.mid(on + 10).trimmed();
        // For Firebird and InterBase the type's text is built from the stored numbers and replaces
        // what was read above. A default loses its keyword, and an absent one stays absent.
        if (firebird) {
            col.Fb = FirebirdFieldOf(c, r);
            col.Type.Text = FirebirdTypeText(col.Fb.Type, col.Fb.SubType, col.Fb.Length, col.Fb.CharLength, col.Fb.Precision,
                                             col.Fb.Scale, col.Fb.Charset, col.Fb.Dimensions);
            if (col.Default)
                col.Default = FirebirdDefault(*col.Default);
        }
        // Comes after the Firebird step, so the bare type name is used only when neither the
        // statement nor the stored numbers gave a full text.
        if (col.Type.Text.isEmpty())
            col.Type.Text = col.Type.Name;
        out.push_back(std::move(col));
    }
    return out;
}

// Each row is one part of an index. The properties of the index are taken from its first row, and
// every row adds a part, so the rows a and b of one index make a single record with two parts. No
// position is read here: the statement must deliver the parts in key order.
std::vector<TCatalogIndex> CatalogIndexes(const TMetaRows &rows)
{
    const TCells c(rows);
    const int s = c("TABLE_SCHEMA"), t = c("TABLE_NAME"), n = c("INDEX_NAME"), uq = c("INDEX_ISUNIQUE"), pk = c("INDEX_ISPK");
    const int con = c("INDEX_CONSTRAINT"), fk = c("INDEX_FOREIGN"), method = c("INDEX_METHOD"), partial = c("INDEX_PARTIAL");
    const int active = c("INDEX_ACTIVE"), sql = c("INDEX_SQL"), col = c("COLUMN_NAME"), desc = c("COLUMN_DESCENDING");
    const int prefix = c("COLUMN_PREFIX"), included = c("COLUMN_INCLUDED"), expr = c("COLUMN_EXPRESSION");
    const int pred = c("INDEX_PREDICATE"), excl = c("INDEX_EXCLUSION"), opclass = c("COLUMN_OPCLASS");
    const int nulls = c("COLUMN_NULLS"), coll = c("COLUMN_COLLATION");
    TGrouped<TCatalogIndex> g;
    for (int r = 0; r < rows.Count(); ++r) {
        const QString schema = c.Text(r, s), table = c.Text(r, t), name = c.Text(r, n);
        const QString key = Key(schema, table, name);
        TCatalogIndex *ix = g.Find(key);
        if (!ix) {
            TCatalogIndex i;
            i.Schema = schema;
            i.Table = table;
            i.Name = name;
            i.Unique = c.Flag(r, uq);
            i.PrimaryKey = c.Flag(r, pk);
            i.Constraint = c.Text(r, con);
            i.ForeignKey = c.Text(r, fk);
            i.Method = c.Word(r, method);
            i.Partial = c.Flag(r, partial);
            i.Predicate = c.Text(r, pred);
            i.Exclusion = c.Flag(r, excl);
            // An index counts as active unless the engine has such a state and says otherwise.
            i.Active = active < 0 || c.Flag(r, active);
            i.Sql = c.Text(r, sql);
            ix = &g.Add(key, std::move(i));
        }
        // Firebird's expression index has no segment: its one part is the expression.
        const std::optional<QString> column = c.Optional(r, col);
        TCatalogIndexPart p;
        // A null column name becomes an empty Column, by which TCatalogIndex::Columns knows a part
        // that is an expression and passes over it.
        p.Column = column ? *column : QString();
        p.Expression = c.Text(r, expr).trimmed();
        p.Descending = c.Flag(r, desc);
        p.Prefix = c.Int(r, prefix);
        p.Included = c.Flag(r, included);
        p.OperatorClass = c.Text(r, opclass);
        p.Nulls = c.Text(r, nulls);
        p.Collation = c.Text(r, coll);
        ix->Parts.push_back(std::move(p));
    }
    // The move is needed: Items is a member of g and not a local of its own, so a plain return
    // would copy the whole vector.
    return std::move(g.Items);
}

// Rows are grouped by schema and table without the constraint's name, since a table has one
// primary key at most. Its columns are listed in the order of the rows, and the name comes from
// the first of them.
std::vector<TCatalogKey> CatalogPrimaryKeys(const TMetaRows &rows)
{
    const TCells c(rows);
    const int s = c("TABLE_SCHEMA"), t = c("TABLE_NAME"), n = c("CONSTRAINT_NAME"), col = c("COLUMN_NAME");
    TGrouped<TCatalogKey> g;
    for (int r = 0; r < rows.Count(); ++r) {
        const QString key = Key(c.Text(r, s), c.Text(r, t));
        TCatalogKey *k = g.Find(key);
        if (!k)
            k = &g.Add(key, {c.Text(r, s), c.Text(r, t), c.Text(r, n), {}});
        k->Columns << c.Text(r, col);
    }
    return std::move(g.Items);
}

std::vector<TCatalogForeignKey> CatalogForeignKeys(const TMetaRows &rows)
{
    const TCells c(rows);
    const int s = c("TABLE_SCHEMA"), t = c("TABLE_NAME"), n = c("FKEY_NAME"), id = c("FKEY_ID"), col = c("COLUMN_NAME");
    const int rs = c("PKTABLE_SCHEMA"), rt = c("PKTABLE_NAME"), rc = c("PKCOLUMN_NAME"), upd = c("FKEY_UPDATE_RULE");
    const int del = c("FKEY_DELETE_RULE");
    TGrouped<TCatalogForeignKey> g;
    for (int r = 0; r < rows.Count(); ++r) {
        const QString name = c.Text(r, n);
        // An engine that does not number its keys gives -1. For an unnamed key the number makes
        // the group's key: 0 becomes "#0" and 1 becomes "#1", so two unnamed keys of one table
        // stay apart.
        const int number = c.Int(r, id, -1);
        // Unnamed keys (SQLite) are told apart by their number.
        const QString key = Key(c.Text(r, s), c.Text(r, t), name.isEmpty() ? QStringLiteral("#") + QString::number(number) : name);
        TCatalogForeignKey *k = g.Find(key);
        if (!k) {
            TCatalogForeignKey f;
            f.Schema = c.Text(r, s);
            f.Table = c.Text(r, t);
            f.Name = name;
            f.Id = number;
            f.RefSchema = c.Text(r, rs);
            f.RefTable = c.Text(r, rt);
            f.OnUpdate = c.Word(r, upd);
            f.OnDelete = c.Word(r, del);
            k = &g.Add(key, std::move(f));
        }
        // Both lists grow by one entry in each row, so the entries at the same index belong
        // together. A null referenced column goes in as an empty text, which keeps the pairs in
        // line.
        k->Columns << c.Text(r, col);
        k->RefColumns << c.Text(r, rc);
    }
    return std::move(g.Items);
}

TCatalogList<TCatalogTable> ReadCatalogTables(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogTable>(ReadCatalog(db, d, TMetaKind::Tables, scope), CatalogTables);
}

TCatalogList<TCatalogTable> ReadCatalogViews(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogTable>(ReadCatalog(db, d, TMetaKind::Views, scope), CatalogTables);
}

TCatalogList<TCatalogColumn> ReadCatalogColumns(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    // The lambda carries the dialect along, because the parser needs it to decide whether the type
    // comes from Firebird's numbers.
    return ListOf<TCatalogColumn>(ReadCatalog(db, d, TMetaKind::TableFields, scope),
                                  [d](const TMetaRows &rows) { return CatalogColumns(rows, d); });
}

TCatalogList<TCatalogIndex> ReadCatalogIndexes(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogIndex>(ReadCatalog(db, d, TMetaKind::Indexes, scope), CatalogIndexes);
}

TCatalogList<TCatalogKey> ReadCatalogPrimaryKeys(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogKey>(ReadCatalog(db, d, TMetaKind::PrimaryKey, scope), CatalogPrimaryKeys);
}

TCatalogList<TCatalogForeignKey> ReadCatalogForeignKeys(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogForeignKey>(ReadCatalog(db, d, TMetaKind::ForeignKeys, scope), CatalogForeignKeys);
}

TCatalogList<TCatalogCheck> ReadCatalogChecks(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogCheck>(ReadCatalog(db, d, TMetaKind::Checks, scope), [](const TMetaRows &rows) {
        const TCells c(rows);
        const int s = c("TABLE_SCHEMA"), t = c("TABLE_NAME"), n = c("CHECK_NAME"), cl = c("CHECK_CLAUSE");
        const int col = c("CHECK_COLUMN"), sql = c("TABLE_SQL");
        std::vector<TCatalogCheck> out;
        // The values fill the record by position. All six are texts, so a swapped pair would still
        // compile and put the values into the wrong fields.
        for (int r = 0; r < rows.Count(); ++r)
            out.push_back({c.Text(r, s), c.Text(r, t), c.Text(r, n), c.Text(r, cl), c.Text(r, col), c.Text(r, sql)});
        return out;
    });
}

TCatalogList<TCatalogRoutine> ReadCatalogRoutines(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogRoutine>(ReadCatalog(db, d, TMetaKind::Procedures, scope), [](const TMetaRows &rows) {
        const TCells c(rows);
        const int listed = c("PROC_NAME"), kind = c("PROC_KIND"), oid = c("PROC_OID"), args = c("PROC_ARGS");
        const int schema = c("PROC_SCHEMA"), base = c("PROC_BASENAME");
        std::vector<TCatalogRoutine> out;
        for (int r = 0; r < rows.Count(); ++r) {
            TCatalogRoutine p;
            p.Listed = c.Word(r, listed);
            // A row without a name is passed over, so the list can be shorter than the rows read.
            if (p.Listed.isEmpty())
                continue;
            p.Schema = c.Text(r, schema);
            // Where the statement returns a base name apart from the listed one, Name takes it and
            // Listed keeps the other. Elsewhere the two are the same.
            p.Name = base >= 0 ? c.Text(r, base) : p.Listed;
            p.Kind = c.Word(r, kind);
            p.Function = p.Kind.compare(QLatin1String("FUNCTION"), Qt::CaseInsensitive) == 0;
            p.Id = c.Word(r, oid);
            p.Arguments = c.Text(r, args);
            out.push_back(std::move(p));
        }
        return out;
    });
}

TCatalogList<TCatalogTrigger> ReadCatalogTriggers(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogTrigger>(ReadCatalog(db, d, TMetaKind::Triggers, scope), [](const TMetaRows &rows) {
        const TCells c(rows);
        const int s = c("TABLE_SCHEMA"), t = c("TABLE_NAME"), n = c("TRIGGER_NAME"), timing = c("TRIGGER_TIMING");
        const int event = c("TRIGGER_EVENT"), type = c("TRIGGER_TYPE"), active = c("TRIGGER_ACTIVE"), sql = c("TRIGGER_SQL");
        std::vector<TCatalogTrigger> out;
        for (int r = 0; r < rows.Count(); ++r) {
            TCatalogTrigger g;
            g.Schema = c.Text(r, s);
            g.Table = c.Text(r, t);
            g.Name = c.Text(r, n).trimmed();
            g.FbType = c.Int(r, type, -1);
            g.Timing = c.Text(r, timing);
            g.Event = c.Text(r, event);
            // Only an engine that gives a type code but no timing text gets here with work to do.
            // The mask keeps the lower 15 bits: 0x8001 becomes 1, which reads BEFORE INSERT. A
            // trigger without a code has -1 and is left alone.
            if (g.FbType >= 0 && g.Timing.isEmpty())
                g.Timing = FirebirdTriggerTiming(g.FbType & 0x7FFF);
            g.Active = active < 0 || c.Flag(r, active);
            g.Sql = c.Text(r, sql);
            out.push_back(std::move(g));
        }
        return out;
    });
}

TCatalogList<TCatalogSequence> ReadCatalogSequences(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogSequence>(ReadCatalog(db, d, TMetaKind::Sequences, scope), [](const TMetaRows &rows) {
        const TCells c(rows);
        const int s = c("SEQUENCE_SCHEMA"), n = c("SEQUENCE_NAME"), inc = c("SEQUENCE_INCREMENT"), last = c("SEQUENCE_LAST");
        const int owned = c("SEQUENCE_OWNED");
        std::vector<TCatalogSequence> out;
        // The increment and the last value stay texts, because a sequence can go beyond 32 bits,
        // where Int would return its fallback instead of the number.
        for (int r = 0; r < rows.Count(); ++r)
            out.push_back({c.Text(r, s), c.Text(r, n).trimmed(), c.Text(r, inc), c.Text(r, last), c.Flag(r, owned)});
        return out;
    });
}

TCatalogList<TCatalogDomain> ReadCatalogDomains(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogDomain>(ReadCatalog(db, d, TMetaKind::Domains, scope), [d](const TMetaRows &rows) {
        const TCells c(rows);
        const int s = c("DOMAIN_SCHEMA"), n = c("DOMAIN_NAME"), type = c("DOMAIN_TYPE"), nul = c("DOMAIN_NULLABLE");
        const int def = c("DOMAIN_DEFAULT"), check = c("DOMAIN_CHECK");
        const bool firebird = d == sdFirebird || d == sdInterBase;
        std::vector<TCatalogDomain> out;
        for (int r = 0; r < rows.Count(); ++r) {
            TCatalogDomain m;
            m.Schema = c.Text(r, s);
            m.Name = c.Text(r, n);
            m.Type.Name = c.Word(r, type);
            m.Type.Text = m.Type.Name;
            m.Nullable = c.Flag(r, nul);
            m.Default = c.Optional(r, def);
            m.Check = c.Text(r, check).trimmed();
            // The type's text starts as the bare name and is replaced here by one with length,
            // precision and scale, built the same way as for a column.
            if (firebird) {
                m.Fb = FirebirdFieldOf(c, r);
                m.Type.Text = FirebirdTypeText(m.Fb.Type, m.Fb.SubType, m.Fb.Length, m.Fb.CharLength, m.Fb.Precision,
                                               m.Fb.Scale, m.Fb.Charset, m.Fb.Dimensions);
                if (m.Default)
                    m.Default = FirebirdDefault(*m.Default);
            }
            out.push_back(std::move(m));
        }
        return out;
    });
}

TCatalogList<TCatalogEnumType> ReadCatalogEnumTypes(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogEnumType>(ReadCatalog(db, d, TMetaKind::EnumTypes, scope), [](const TMetaRows &rows) {
        const TCells c(rows);
        const int s = c("TYPE_SCHEMA"), n = c("TYPE_NAME"), label = c("ENUM_LABEL");
        TGrouped<TCatalogEnumType> g;
        for (int r = 0; r < rows.Count(); ++r) {
            // One row carries one label, and the rows of a type are joined under its schema and
            // name. The labels keep the order of the rows, so the statement must return them in
            // the order the type defines.
            const QString key = Key(c.Text(r, s), c.Text(r, n));
            TCatalogEnumType *e = g.Find(key);
            if (!e)
                e = &g.Add(key, {c.Text(r, s), c.Text(r, n), {}});
            e->Labels << c.Text(r, label);
        }
        return std::move(g.Items);
    });
}

TCatalogList<TCatalogViewRead> ReadCatalogViewReads(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &scope)
{
    return ListOf<TCatalogViewRead>(ReadCatalog(db, d, TMetaKind::ViewReads, scope), [](const TMetaRows &rows) {
        const TCells c(rows);
        const int s = c("TABLE_SCHEMA"), t = c("TABLE_NAME"), rs = c("READ_SCHEMA"), rn = c("READ_NAME");
        std::vector<TCatalogViewRead> out;
        // The rows are not grouped: each one is a pair of a view and a relation it reads, so a
        // view that reads several relations can appear several times.
        for (int r = 0; r < rows.Count(); ++r)
            out.push_back({c.Text(r, s), c.Word(r, t), c.Text(r, rs), c.Word(r, rn)});
        return out;
    });
}

// No value means that the read failed. An empty text is a good answer: the catalogue returned no
// row, or a null name.
std::optional<QString> ReadDefaultSchema(const QSqlDatabase &db, TSQLDialect d, QString *error)
{
    const TMetaRows rows = ReadCatalog(db, d, TMetaKind::DefaultSchema, TCatalogScope());
    if (!rows.Ok) {
        if (error)
            *error = rows.Error;
        return std::nullopt;
    }
    return rows.Count() > 0 ? rows.Text(0, QStringLiteral("SCHEMA_NAME")) : QString();
}

// An empty text without an error means that there is no query for the dialect. Where there is one,
// it must give exactly one row, and the name comes back trimmed and in upper case, so " utf8 "
// becomes "UTF8".
std::optional<QString> ReadDefaultCharacterSet(const QSqlDatabase &db, TSQLDialect d, QString *error)
{
    const QString sql = DefaultCharacterSetSQL(d);
    if (sql.isEmpty())
        return QString();
    const TMetaRows rows = RunCatalogQuery(db, sql);
    if (!rows.Ok || rows.Count() != 1) {
        if (error)
            *error = rows.Ok ? QStringLiteral("The catalogue gives no default character set") : rows.Error;
        return std::nullopt;
    }
    return rows.Text(0, QStringLiteral("CHARACTER_SET")).trimmed().toUpper();
}

// A result of 0 means that the dialect has no query for a page size, and no value means that the
// read failed or gave no positive number. The cell is read as text and converted, so "8192" gives
// 8192, while an empty cell ends as an error.
std::optional<int> ReadDatabasePageSize(const QSqlDatabase &db, TSQLDialect d, QString *error)
{
    const QString sql = DatabasePageSizeSQL(d);
    if (sql.isEmpty())
        return 0;
    const TMetaRows rows = RunCatalogQuery(db, sql);
    bool number = false;
    const int size = rows.Ok && rows.Count() == 1 ? rows.Text(0, QStringLiteral("PAGE_SIZE")).trimmed().toInt(&number) : 0;
    if (!number || size <= 0) {
        if (error)
            *error = rows.Ok ? QStringLiteral("The catalogue gives no page size") : rows.Error;
        return std::nullopt;
    }
    return size;
}

QString FirebirdTypeText(int fieldType, int subType, int length, int charLength, int precision, int scale, int charset,
                         const QString &dims)
{
    // The character length is preferred because the plain length counts bytes: a UTF-8 column of
    // 10 characters has a length of 40 and must read VARCHAR(10). Without a character length the
    // byte length is all there is.
    const int n = charLength > 0 ? charLength : length;
    auto exact = [&](const char *integral) {
        // Exact numerics live in SMALLINT, INTEGER and BIGINT storage; their
        // declared precision and scale must survive, or a migration truncates money.
        if (subType == 1 || subType == 2 || scale < 0) {
            // An absent precision is replaced by the digits the storage can hold in full: 4 for
            // SMALLINT, whose largest value is 32767, 9 for INTEGER and 18 for BIGINT. An INTEGER
            // field with sub type 1, precision 0 and scale -2 gives NUMERIC(9,2).
            const int p = precision > 0 ? precision : (fieldType == 7 ? 4 : fieldType == 8 ? 9 : 18);
            // The scale is stored as a negative number and written as a positive one. Sub type 0
            // with a negative scale also ends up as NUMERIC.
            return QString::fromLatin1(subType == 2 ? "DECIMAL(%1,%2)" : "NUMERIC(%1,%2)").arg(p).arg(-scale);
        }
        return QString::fromLatin1(integral);
    };
    // OCTETS (character set 1) holds bytes, not text.
    const QString octets = charset == 1 ? QStringLiteral(" CHARACTER SET OCTETS") : QString();
    QString t;
    switch (fieldType) {
    case 7: t = exact("SMALLINT"); break;
    case 8: t = exact("INTEGER"); break;
    case 10: t = QStringLiteral("FLOAT"); break;
    case 12: t = QStringLiteral("DATE"); break;
    case 13: t = QStringLiteral("TIME"); break;
    case 14: t = QStringLiteral("CHAR(%1)").arg(n > 0 ? n : 1) + octets; break;
    case 16: t = exact("BIGINT"); break;
    case 23: t = QStringLiteral("BOOLEAN"); break;
    case 27: t = QStringLiteral("DOUBLE PRECISION"); break;
    case 35: t = QStringLiteral("TIMESTAMP"); break;
    case 37: t = QStringLiteral("VARCHAR(%1)").arg(n) + octets; break;
    case 261:
        if (subType == 0)
            t = QStringLiteral("BLOB");
        else if (subType == 1)
            t = QStringLiteral("BLOB SUB_TYPE TEXT");
        else
            t = QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
        break;
    // An unknown code stays visible in the name, as in TYPE_99, instead of passing for some known
    // type.
    default: t = QStringLiteral("TYPE_%1").arg(fieldType); break;
    }
    // The dimensions of an array follow the element type: an INTEGER with the dimensions 1:3 reads
    // INTEGER [1:3].
    return dims.isEmpty() ? t : t + QStringLiteral(" [") + dims + QLatin1Char(']');
}

// Only the listed codes are known, and any other gives an empty text. Odd codes are BEFORE and the
// even ones just above them AFTER. A code plus one, without its lowest bit, holds the events in
// pairs of bits, 01 for insert, 10 for update and 11 for delete: 17 plus 1 is binary 10010, which
// is insert and then update.
QString FirebirdTriggerTiming(int code)
{
    static const struct {
        int Code;
        const char *Text;
    } table[] = {
        {1, "BEFORE INSERT"}, {2, "AFTER INSERT"}, {3, "BEFORE UPDATE"}, {4, "AFTER UPDATE"},
        {5, "BEFORE DELETE"}, {6, "AFTER DELETE"},
        {17, "BEFORE INSERT OR UPDATE"}, {18, "AFTER INSERT OR UPDATE"},
        {25, "BEFORE INSERT OR DELETE"}, {26, "AFTER INSERT OR DELETE"},
        {27, "BEFORE UPDATE OR DELETE"}, {28, "AFTER UPDATE OR DELETE"},
        {113, "BEFORE INSERT OR UPDATE OR DELETE"}, {114, "AFTER INSERT OR UPDATE OR DELETE"},
    };
    for (const auto &e : table)
        if (e.Code == code)
            return QString::fromLatin1(e.Text);
    return QString();
}

// Makes three reads in a row, and the first that fails ends the work with its error, so no
// half-filled record is returned. An empty list of columns is not a failure, so a caller that must
// know whether the table exists has to look at Fields.
std::optional<TCatalogTableInfo> ReadTableInfo(const TDBConnection &conn, const QString &schema, const QString &table,
                                               QString *error)
{
    auto fail = [&](const QString &e) -> std::optional<TCatalogTableInfo> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    if (!conn.Connected())
        return fail(QStringLiteral("Not connected"));
    const QSqlDatabase db = conn.Database();
    const TSQLDialect d = conn.Dialect();
    const TCatalogScope scope = TCatalogScope::Of(schema, table);
    const TCatalogList<TCatalogColumn> fields = ReadCatalogColumns(db, d, scope);
    if (!fields.Ok)
        return fail(fields.Error);
    const TCatalogList<TCatalogKey> pk = ReadCatalogPrimaryKeys(db, d, scope);
    if (!pk.Ok)
        return fail(pk.Error);
    const TCatalogList<TCatalogForeignKey> fks = ReadCatalogForeignKeys(db, d, scope);
    if (!fks.Ok)
        return fail(fks.Error);
    TCatalogTableInfo info;
    // The schema is kept as the caller gave it: when it was empty, the reads used the current
    // schema, but its name is not filled in here.
    info.Schema = schema;
    info.Name = table;
    for (const TCatalogColumn &c : fields.Items)
        info.Fields.push_back({c.Name, c.Type.Name, c.Nullable});
    for (const TCatalogKey &k : pk.Items)
        info.PrimaryKey << k.Columns;
    info.ForeignKeys = fks.Items;
    return info;
}

// Firebird, InterBase and SQLite get an otherwise default record marked with their dialect, and
// MySQL adds SchemaBound to that. The default branch returns at once, so the Catalog field there
// is whatever PostgresSnapshotSQL put in it and not the dialect passed in.
TCatalogSnapshotSQL CatalogSnapshotSQL(TSQLDialect dialect)
{
    TCatalogSnapshotSQL s;
    switch (dialect) {
    case sdFirebird:
    case sdInterBase:
    case sdSQLite: break;
    case sdMySQL: s.SchemaBound = true; break;
    case sdSQLServer: s = catalog::SqlServerSnapshotSQL(); break;
    default: return catalog::PostgresSnapshotSQL();
    }
    // Set after the switch because the SQL Server case replaces the whole record, which would wipe
    // out a value set earlier.
    s.Catalog = dialect;
    return s;
}

} // namespace qv
