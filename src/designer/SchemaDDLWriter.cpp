#include "designer/SchemaDDLWriter.h"

#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"
#include "platform/TableDDL.h"
#include "platform/TypeMapping.h"

namespace qv {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The script forms: the five dialects with forms of their own, then the standard's, which
// InterBase and Oracle take.
enum TTypeForm { tfFirebird, tfMySQL, tfSQLServer, tfPostgreSQL, tfSQLite, tfStandard };

constexpr TPerDialect<TTypeForm> TypeForms({tfFirebird, tfStandard, tfMySQL, tfSQLServer, tfPostgreSQL, tfStandard, tfSQLite,
                                             tfStandard});

TTypeForm FormOf(TSQLDialect d) { return TypeForms[d]; }

} // namespace

TSQLDialect WrittenDialect(TSQLDialect dialect) { return FormOf(dialect) == tfStandard ? sdStandard : dialect; }

namespace {

// Each logical type as the one type mapping reads it: a spelling and the dialect whose own
// spelling it is (%L length, %P precision, %S scale). Text and JSON are read as PostgreSQL
// reads them, so that they stay unbounded where an engine's TEXT is not (MariaDB's 64 KB);
// TINYINT as MariaDB's signed one, which standard SQL lacks. Float is the engine's own FLOAT,
// whatever its precision there. A moment with its zone is MariaDB's TIMESTAMP, which keeps the
// moment (in UTC, shown in the session's zone) where a DATETIME keeps a wall clock; a script
// read back knows MariaDB's TIMESTAMP as a date and time, which writes it the same way.
struct TLogicalType {
    const char *Text;
    TSQLDialect Reader;
    TSQLDialect OwnDialect = sdStandard; // where the type is written in that engine's own spelling
    const char *Own = nullptr;
};
constexpr TLogicalType LogicalTypes[ctCustom] = {
    /* ctInteger   */ {"INTEGER", sdStandard},
    /* ctBigInt    */ {"BIGINT", sdStandard},
    /* ctSmallInt  */ {"SMALLINT", sdStandard},
    /* ctTinyInt   */ {"TINYINT", sdMySQL},
    /* ctNumeric   */ {"NUMERIC(%P,%S)", sdStandard},
    /* ctDecimal   */ {"DECIMAL(%P,%S)", sdStandard},
    /* ctFloat     */ {"FLOAT", sdStandard},
    /* ctDouble    */ {"DOUBLE PRECISION", sdPostgreSQL},
    /* ctReal      */ {"REAL", sdStandard},
    /* ctChar      */ {"CHAR(%L)", sdStandard},
    /* ctVarChar   */ {"VARCHAR(%L)", sdStandard},
    /* ctText      */ {"TEXT", sdPostgreSQL},
    /* ctNChar     */ {"NCHAR(%L)", sdStandard},
    /* ctNVarChar  */ {"NVARCHAR(%L)", sdStandard},
    /* ctNText     */ {"NTEXT", sdStandard},
    /* ctDate      */ {"DATE", sdStandard},
    /* ctTime      */ {"TIME", sdStandard},
    /* ctDateTime  */ {"TIMESTAMP", sdStandard},
    /* ctTimestamp */ {"TIMESTAMP WITH TIME ZONE", sdStandard, sdMySQL, "TIMESTAMP"},
    /* ctBoolean   */ {"BOOLEAN", sdStandard},
    /* ctBlob      */ {"BLOB", sdStandard},
    /* ctGuid      */ {"UUID", sdPostgreSQL},
    /* ctJson      */ {"JSONB", sdPostgreSQL},
};

// What each dialect adds around the statements.
struct TScriptForm {
    const char *Prologue;
    const char *Epilogue;
};
constexpr TScriptForm ScriptForms[6] = {
    /* Firebird   */ {nullptr, nullptr},
    /* MySQL      */ {"SET FOREIGN_KEY_CHECKS = 0;", "SET FOREIGN_KEY_CHECKS = 1;"},
    /* SQL Server */ {"SET XACT_ABORT ON;", nullptr},
    /* PostgreSQL */ {nullptr, nullptr},
    /* SQLite     */ {"PRAGMA foreign_keys = ON;", nullptr},
    /* Standard   */ {nullptr, nullptr},
};

// The designer's scripts: CR LF, two blanks of indent, a key's columns without a blank between them.
const TDDLLayout Layout{.LineBreak = QStringLiteral("\r\n"), .Indent = QStringLiteral("  "), .TypeGap = QStringLiteral(" "),
                       .NotNullGap = QStringLiteral(" "), .RefListGap = QStringLiteral(","), .TableOptions = true};

// A text that goes into a "--" line stays on that line.
QString OneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// The column lists of a key, paired by position: a source column without a
// target partner is left out, and with no target columns at all the reference
// names the table alone, which means its primary key.
void PairedKeyColumns(const TSDForeignKey &k, QStringList &src, QStringList &dst)
{
    if (k.TargetColumns.isEmpty()) {
        src = k.SourceColumns;
        dst.clear();
        return;
    }
    const qsizetype n = std::min(k.SourceColumns.size(), k.TargetColumns.size());
    src = k.SourceColumns.mid(0, n);
    dst = k.TargetColumns.mid(0, n);
}

// A condition with its quoted names in the dialect's own quotes: a design holds them as they
// were typed or read ("x" or `x`), and MariaDB reads "x" as a string unless ANSI_QUOTES is set,
// so a CHECK over it would compare a constant. Literals stay as they are.
QString ConditionFor(const QString &condition, TSQLDialect dialect)
{
    QString out;
    const qsizetype n = condition.size();
    const bool backslash = DialectInfo(dialect).Quoting.BackslashEscapes;
    for (qsizetype i = 0; i < n;) {
        const QChar c = condition[i];
        if (c != QLatin1Char('\'') && c != QLatin1Char('"') && c != QLatin1Char('`')) {
            out += c;
            ++i;
            continue;
        }
        // To the closing quote; a doubled one stands for itself.
        QString body;
        qsizetype j = i + 1;
        bool closed = false;
        while (j < n) {
            if (c == QLatin1Char('\'') && backslash && condition[j] == QLatin1Char('\\') && j + 1 < n) {
                j += 2;
                continue;
            }
            if (condition[j] == c) {
                if (j + 1 < n && condition[j + 1] == c) {
                    body += c;
                    j += 2;
                    continue;
                }
                closed = true;
                ++j;
                break;
            }
            body += condition[j++];
        }
        out += c == QLatin1Char('\'') || !closed ? condition.mid(i, j - i) : QuoteSqlIdent(body, dialect);
        i = j;
    }
    return out;
}

TDDLForeignKey KeyModel(const TSDForeignKey &k)
{
    TDDLForeignKey m;
    m.Name = k.Name;
    PairedKeyColumns(k, m.Columns, m.RefColumns);
    m.RefTable = k.TargetTable;
    if (k.OnDelete != faNoAction)
        m.OnDelete = FKActionSQL(k.OnDelete);
    if (k.OnUpdate != faNoAction)
        m.OnUpdate = FKActionSQL(k.OnUpdate);
    return m;
}

TDDLColumn ColumnModel(const TSDColumn &column, TSQLDialect dialect)
{
    TDDLColumn c;
    c.Name = column.Name;
    c.Type = ColumnTypeToSQL(column, dialect);
    c.Kind = column.AutoIncrement ? dkIdentity : dkPlain;
    c.Nullable = column.Nullable;
    c.Default = column.DefaultValue;
    if (c.Default.compare(QLatin1String("now()"), Qt::CaseInsensitive) == 0)
        c.Default = dialect == sdPostgreSQL ? QStringLiteral("NOW()") : QStringLiteral("CURRENT_TIMESTAMP");
    return c;
}

TDDLIndex IndexModel(const TSDIndex &index)
{
    TDDLIndex ix;
    ix.Name = index.Name;
    ix.Unique = index.Unique;
    ix.Where = index.Where;
    for (qsizetype i = 0; i < index.Columns.size(); ++i) {
        TDDLIndexPart part;
        part.Column = index.Columns[i];
        part.Prefix = i < index.Lengths.size() ? index.Lengths[i] : 0;
        ix.Parts.push_back(part);
    }
    return ix;
}

// The designer's table as the one DDL writer reads it; on an engine that cannot add a
// foreign key to an existing table, the keys that start from it go in too.
TDDLTable TableModel(const TSDTable &table, TSQLDialect dialect, const QList<TSDForeignKey> &foreignKeys)
{
    TDDLTable m;
    m.Name = table.Name;
    m.KeyName = QStringLiteral("PK_") + table.Name;
    for (const TSDColumn &c : table.Columns)
        m.Columns.push_back(ColumnModel(c, dialect));
    QList<int> lengths;
    m.Key = TablePrimaryKey(table, &lengths);
    m.KeyPrefixes.assign(lengths.cbegin(), lengths.cend());
    for (const TSDColumn &c : table.Columns)
        if (c.Unique && !c.PrimaryKey)
            m.Uniques.push_back({QStringLiteral("UQ_") + table.Name + QLatin1Char('_') + c.Name, {c.Name}});
    for (const TSDCheck &ck : table.Checks)
        if (!ck.Name.isEmpty() && !ck.Expression.isEmpty())
            m.Checks.push_back({ck.Name, ConditionFor(ck.Expression, dialect)});
    for (const TSDColumn &c : table.Columns)
        if (!c.Check.isEmpty())
            m.Checks.push_back({QStringLiteral("CHK_") + table.Name + QLatin1Char('_') + c.Name, ConditionFor(c.Check, dialect)});
    if (!DialectInfo(dialect).AddConstraint)
        for (const TSDForeignKey &k : foreignKeys)
            if (SameNameAscii(k.SourceTable, table.Name))
                m.ForeignKeys.push_back(KeyModel(k));
    for (const TSDIndex &ix : table.Indexes)
        m.Indexes.push_back(IndexModel(ix));
    if (!table.Comment.isEmpty() && dialect == sdMySQL)
        m.Options = QStringLiteral("COMMENT=") + SqlStringLiteral(table.Comment, sdMySQL);
    return m;
}

} // namespace

QString DDLDialectLabel(TSQLDialect dialect) { return QString::fromLatin1(DialectInfo(WrittenDialect(dialect)).ScriptName); }

QString ColumnTypeToSQL(const TSDColumn &column, TSQLDialect dialect)
{
    // A custom type may be any engine's spelling (a design imported from a database): it is
    // written as the one type mapping writes it for the dialect.
    if (column.Type == ctCustom)
        return column.CustomType.isEmpty() ? QStringLiteral("VARCHAR(255)") : MapDataType(column.CustomType, sdStandard, dialect);
    if (int(column.Type) < 0 || int(column.Type) >= int(ctCustom))
        return QStringLiteral("VARCHAR(255)");
    const TLogicalType &logical = LogicalTypes[column.Type];
    QString s = QLatin1String(logical.Text);
    s.replace(QLatin1String("%L"), QString::number(column.Length));
    s.replace(QLatin1String("%P"), QString::number(column.Precision));
    s.replace(QLatin1String("%S"), QString::number(column.Scale));
    const TSQLDialect to = WrittenDialect(dialect);
    if (logical.Own && to == logical.OwnDialect)
        return MapDataType(QLatin1String(logical.Own), to, to);
    return MapDataType(s, logical.Reader, to);
}

QString IdentityTypeToSQL(const TSDColumn &column, TSQLDialect dialect)
{
    TDDLColumn c = ColumnModel(column, dialect);
    c.Kind = dkIdentity;
    return DDLColumnType({}, c, dialect);
}

QString ColumnDefinitionSQL(const TSDColumn &column, TSQLDialect dialect)
{
    return DDLColumnDefinition({}, ColumnModel(column, dialect), dialect, Layout);
}

QString CreateTableSQL(const TSDTable &table, TSQLDialect dialect, const QList<TSDForeignKey> &foreignKeys)
{
    const TDDLTable model = TableModel(table, dialect, foreignKeys);
    QString s = CreateTableDDL(model, dialect, Layout);
    if (const QString numbered = IdentitySequenceDDL(model, dialect); !numbered.isEmpty())
        s += QString(numbered).replace(QLatin1Char('\n'), CRLF).chopped(2);
    if (!table.Comment.isEmpty() && dialect == sdPostgreSQL)
        s += CRLF + QStringLiteral("COMMENT ON TABLE ") + QuoteSqlIdent(table.Name, dialect) + QStringLiteral(" IS ") +
             SqlStringLiteral(table.Comment, sdPostgreSQL) + QLatin1Char(';');
    if (dialect == sdFirebird)
        for (const TSDColumn &c : table.Columns)
            if (c.AutoIncrement)
                s += CRLF + FirebirdSequenceHint(table.Name);
    return s;
}

QString FirebirdSequenceHint(const QString &tableName)
{
    const QString t = OneLine(tableName);
    return QStringLiteral("-- FB 2.x: creare SEQUENCE SEQ_") + t + QStringLiteral(" e TRIGGER TRG_") + t +
           QStringLiteral("_BI per l'auto-increment") + CRLF;
}

QString FKActionSQL(TSDFKAction action)
{
    switch (action) {
    case faCascade: return QStringLiteral("CASCADE");
    case faSetNull: return QStringLiteral("SET NULL");
    case faSetDefault: return QStringLiteral("SET DEFAULT");
    case faRestrict: return QStringLiteral("RESTRICT");
    default: return QStringLiteral("NO ACTION");
    }
}

QString ForeignKeySQL(const TSDForeignKey &key, TSQLDialect dialect)
{
    if (!DialectInfo(dialect).AddConstraint)
        return QStringLiteral("-- SQLite: FK definita nel CREATE TABLE (PRAGMA foreign_keys=ON)") + CRLF + QStringLiteral("-- ") +
               OneLine(key.Name) + QStringLiteral(": ") + OneLine(key.SourceTable) + QString::fromUtf8(" \u2192 ") +
               OneLine(key.TargetTable);
    TDDLTable source;
    source.Name = key.SourceTable;
    return AddForeignKeyDDL(source, KeyModel(key), dialect, Layout);
}

QString TableIndexSQL(const TSDTable &table, const TSDIndex &index, TSQLDialect dialect)
{
    TDDLTable t;
    t.Name = table.Name;
    return CreateIndexDDL(t, IndexModel(index), dialect);
}

QString SchemaToDDL(const TSDSchema &schema, TSQLDialect dialect, const QDateTime &stamp)
{
    const TScriptForm &form = ScriptForms[FormOf(dialect)];
    const QDateTime now = stamp.isValid() ? stamp : QDateTime::currentDateTime();
    const QString rule = QStringLiteral("-- ") + QString(60, QLatin1Char('='));
    QString s;
    s += rule + CRLF + QStringLiteral("-- Schema: ") + OneLine(schema.Name) + CRLF;
    s += QStringLiteral("-- Dialetto: ") + DDLDialectLabel(dialect) + CRLF;
    s += QStringLiteral("-- Generato: ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + CRLF;
    s += QStringLiteral("-- Tabelle: ") + QString::number(schema.Tables.size()) + CRLF;
    s += QStringLiteral("-- FK: ") + QString::number(schema.ForeignKeys.size()) + CRLF;
    s += rule + CRLF + CRLF;
    if (form.Prologue)
        s += QLatin1String(form.Prologue) + CRLF + CRLF;
    s += QStringLiteral("-- - CREATE TABLE -") + CRLF;
    for (const TSDTable &t : schema.Tables) {
        if (!t.Comment.isEmpty())
            s += QStringLiteral("-- ") + OneLine(t.Comment) + CRLF;
        s += CreateTableSQL(t, dialect, schema.ForeignKeys) + CRLF + CRLF;
    }
    if (!schema.ForeignKeys.isEmpty()) {
        s += QStringLiteral("-- - FOREIGN KEYS -") + CRLF;
        for (const TSDForeignKey &k : schema.ForeignKeys)
            s += ForeignKeySQL(k, dialect) + CRLF;
        s += CRLF;
    }
    // An index that CREATE TABLE made already, as the key of an identity, is not made again.
    QString indexes;
    for (const TSDTable &t : schema.Tables) {
        const TDDLTable model = TableModel(t, dialect, schema.ForeignKeys);
        for (const TSDIndex &ix : t.Indexes)
            if (!DDLIndexInTable(model, IndexModel(ix), dialect))
                indexes += TableIndexSQL(t, ix, dialect) + CRLF;
    }
    if (!indexes.isEmpty())
        s += QStringLiteral("-- - INDICI -") + CRLF + indexes + CRLF;
    if (form.Epilogue)
        s += QLatin1String(form.Epilogue) + CRLF;
    s += CRLF + QStringLiteral("-- - Fine script -") + CRLF;
    return s;
}

} // namespace qv
