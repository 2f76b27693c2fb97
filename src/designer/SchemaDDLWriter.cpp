#include "designer/SchemaDDLWriter.h"

#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"
#include "platform/TypeMapping.h"

namespace qv {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Columns of the type table: the five dialects with forms of their own, then the standard form.
enum TTypeForm { tfFirebird, tfMySQL, tfSQLServer, tfPostgreSQL, tfSQLite, tfStandard };

TTypeForm FormOf(TSQLDialect d)
{
    switch (d) {
    case sdFirebird: return tfFirebird;
    case sdMySQL: return tfMySQL;
    case sdSQLServer: return tfSQLServer;
    case sdPostgreSQL: return tfPostgreSQL;
    case sdSQLite: return tfSQLite;
    default: return tfStandard;
    }
}

} // namespace

TSQLDialect WrittenDialect(TSQLDialect dialect) { return FormOf(dialect) == tfStandard ? sdStandard : dialect; }

namespace {

// %L length, %P precision, %S scale, %G the fixed 36 of a GUID held as text.
constexpr const char *TypeTable[ctCustom][6] = {
    /* ctInteger   */ {"INTEGER", "INTEGER", "INT", "INTEGER", "INTEGER", "INTEGER"},
    /* ctBigInt    */ {"BIGINT", "BIGINT", "BIGINT", "BIGINT", "INTEGER", "BIGINT"},
    /* ctSmallInt  */ {"SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "INTEGER", "SMALLINT"},
    /* ctTinyInt   */ {"SMALLINT", "TINYINT", "SMALLINT", "SMALLINT", "INTEGER", "SMALLINT"},
    /* ctNumeric   */ {"NUMERIC(%P,%S)", "NUMERIC(%P,%S)", "NUMERIC(%P,%S)", "NUMERIC(%P,%S)", "NUMERIC(%P,%S)", "NUMERIC(%P,%S)"},
    /* ctDecimal   */ {"DECIMAL(%P,%S)", "DECIMAL(%P,%S)", "DECIMAL(%P,%S)", "DECIMAL(%P,%S)", "DECIMAL(%P,%S)", "DECIMAL(%P,%S)"},
    /* ctFloat     */ {"FLOAT", "FLOAT", "FLOAT", "FLOAT", "REAL", "FLOAT"},
    /* ctDouble    */ {"DOUBLE PRECISION", "DOUBLE", "FLOAT(53)", "DOUBLE PRECISION", "REAL", "DOUBLE PRECISION"},
    /* ctReal      */ {"REAL", "FLOAT", "REAL", "REAL", "REAL", "REAL"},
    /* ctChar      */ {"CHAR(%L)", "CHAR(%L)", "CHAR(%L)", "CHAR(%L)", "CHAR(%L)", "CHAR(%L)"},
    /* ctVarChar   */ {"VARCHAR(%L)", "VARCHAR(%L)", "VARCHAR(%L)", "VARCHAR(%L)", "TEXT", "VARCHAR(%L)"},
    /* ctText      */ {"BLOB SUB_TYPE TEXT", "LONGTEXT", "NVARCHAR(MAX)", "TEXT", "TEXT", "TEXT"},
    /* ctNChar     */ {"CHAR(%L) CHARACTER SET UTF8", "NCHAR(%L)", "NCHAR(%L)", "NCHAR(%L)", "TEXT", "NCHAR(%L)"},
    // PostgreSQL knows no NVARCHAR or NTEXT; its text types hold every character already.
    /* ctNVarChar  */ {"VARCHAR(%L) CHARACTER SET UTF8", "NVARCHAR(%L)", "NVARCHAR(%L)", "VARCHAR(%L)", "TEXT", "NVARCHAR(%L)"},
    /* ctNText     */ {"BLOB SUB_TYPE TEXT CHARACTER SET UTF8", "LONGTEXT", "NTEXT", "TEXT", "TEXT", "NTEXT"},
    /* ctDate      */ {"DATE", "DATE", "DATE", "DATE", "DATE", "DATE"},
    /* ctTime      */ {"TIME", "TIME", "TIME", "TIME", "TIME", "TIME"},
    /* ctDateTime  */ {"TIMESTAMP", "TIMESTAMP", "DATETIME", "TIMESTAMP", "TEXT", "TIMESTAMP"},
    /* ctTimestamp */ {"TIMESTAMP", "TIMESTAMP", "DATETIMEOFFSET", "TIMESTAMPTZ", "TEXT", "TIMESTAMP WITH TIME ZONE"},
    /* ctBoolean   */ {"BOOLEAN", "TINYINT(1)", "BIT", "BOOLEAN", "INTEGER", "BOOLEAN"},
    /* ctBlob      */ {"BLOB", "BLOB", "VARBINARY(MAX)", "BYTEA", "BLOB", "BLOB"},
    /* ctGuid      */ {"CHAR(%G)", "CHAR(%G)", "UNIQUEIDENTIFIER", "UUID", "CHAR(%G)", "CHAR(%G)"},
    /* ctJson      */ {"BLOB SUB_TYPE TEXT", "JSON", "NVARCHAR(MAX)", "JSONB", "TEXT", "JSON"},
};

// What each dialect adds around the statements.
struct TScriptForm {
    const char *Prologue;
    const char *Epilogue;
    const char *TableClose;
};
constexpr TScriptForm ScriptForms[6] = {
    /* Firebird   */ {nullptr, nullptr, ")"},
    /* MySQL      */ {"SET FOREIGN_KEY_CHECKS = 0;", "SET FOREIGN_KEY_CHECKS = 1;", ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    /* SQL Server */ {"SET XACT_ABORT ON;", nullptr, ")"},
    /* PostgreSQL */ {nullptr, nullptr, ")"},
    /* SQLite     */ {"PRAGMA foreign_keys = ON;", nullptr, ")"},
    /* Standard   */ {nullptr, nullptr, ")"},
};

// A text that goes into a "--" line stays on that line.
QString OneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString QuotedList(const QStringList &names, TSQLDialect d, const QString &sep)
{
    QStringList q;
    for (const QString &n : names)
        q << QuoteSqlIdent(n, d);
    return q.join(sep);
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

QString ReferenceClause(const TSDForeignKey &k, TSQLDialect d)
{
    QStringList src, dst;
    PairedKeyColumns(k, src, dst);
    QString s = QStringLiteral("FOREIGN KEY (") + QuotedList(src, d, QStringLiteral(",")) + QStringLiteral(")") +
                QStringLiteral(" REFERENCES ") + QuoteSqlIdent(k.TargetTable, d);
    if (!dst.isEmpty())
        s += QStringLiteral(" (") + QuotedList(dst, d, QStringLiteral(",")) + QStringLiteral(")");
    // An engine without RESTRICT gets NO ACTION, which checks at once the same way; one that
    // cannot write NO ACTION either (Oracle, written in the standard's form here) keeps the word.
    const TKeyActionForms &forms = DialectInfo(d).KeyActions;
    const bool noRestrict = !forms.Restrict && forms.NoActionWord;
    auto action = [noRestrict](TSDFKAction a) { return noRestrict && a == faRestrict ? QStringLiteral("NO ACTION") : FKActionSQL(a); };
    if (k.OnDelete != faNoAction)
        s += QStringLiteral(" ON DELETE ") + action(k.OnDelete);
    if (k.OnUpdate != faNoAction)
        s += QStringLiteral(" ON UPDATE ") + action(k.OnUpdate);
    return s;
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
    QString s = QLatin1String(TypeTable[column.Type][FormOf(dialect)]);
    s.replace(QLatin1String("%L"), QString::number(column.Length));
    s.replace(QLatin1String("%P"), QString::number(column.Precision));
    s.replace(QLatin1String("%S"), QString::number(column.Scale));
    s.replace(QLatin1String("%G"), QStringLiteral("36"));
    return s;
}

QString IdentityTypeToSQL(const TSDColumn &column, TSQLDialect dialect)
{
    // A custom type (a column imported from a database) says its width in its text.
    bool big = column.Type == ctBigInt;
    if (column.Type == ctCustom) {
        int length = 0, precision = 0, scale = 0;
        QString custom;
        big = ColumnTypeFromSQL(column.CustomType.section(QLatin1Char('('), 0, 0).trimmed(), length, precision, scale, custom) == ctBigInt;
    }
    switch (FormOf(dialect)) {
    case tfFirebird: return ColumnTypeToSQL(column, dialect) + QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
    case tfMySQL: return ColumnTypeToSQL(column, dialect) + QStringLiteral(" AUTO_INCREMENT");
    case tfSQLServer: return (big ? QStringLiteral("BIGINT") : QStringLiteral("INT")) + QStringLiteral(" IDENTITY(1,1)");
    case tfPostgreSQL: return big ? QStringLiteral("BIGSERIAL") : QStringLiteral("SERIAL");
    case tfSQLite: return QStringLiteral("INTEGER");
    default: return ColumnTypeToSQL(column, dialect) + QStringLiteral(" GENERATED ALWAYS AS IDENTITY");
    }
}

QString ColumnDefinitionSQL(const TSDColumn &column, TSQLDialect dialect)
{
    QString s = QuoteSqlIdent(column.Name, dialect) + QLatin1Char(' ');
    s += column.AutoIncrement ? IdentityTypeToSQL(column, dialect) : ColumnTypeToSQL(column, dialect);
    QString def = column.DefaultValue;
    if (def.compare(QLatin1String("now()"), Qt::CaseInsensitive) == 0)
        def = dialect == sdPostgreSQL ? QStringLiteral("NOW()") : QStringLiteral("CURRENT_TIMESTAMP");
    if (!def.isEmpty())
        s += QStringLiteral(" DEFAULT ") + def;
    if (!column.Nullable && !(dialect == sdSQLite && column.AutoIncrement))
        s += QStringLiteral(" NOT NULL");
    return s;
}

QString CreateTableSQL(const TSDTable &table, TSQLDialect dialect, const QList<TSDForeignKey> &foreignKeys)
{
    const TScriptForm &form = ScriptForms[FormOf(dialect)];
    // Auto-increment key columns stay in the key on every dialect (SERIAL makes
    // no key by itself). On SQLite a sole auto-increment key column is declared
    // the row id in its own definition, the one place AUTOINCREMENT is allowed.
    QStringList key;
    bool autoKey = false;
    for (const TSDColumn &c : table.Columns)
        if (c.PrimaryKey) {
            key << c.Name;
            autoKey = c.AutoIncrement;
        }
    const bool sqliteRowId = dialect == sdSQLite && key.size() == 1 && autoKey;
    QString s = QStringLiteral("CREATE TABLE ") + QuoteSqlIdent(table.Name, dialect) + QStringLiteral(" (") + CRLF;
    for (qsizetype i = 0; i < table.Columns.size(); ++i) {
        if (i > 0)
            s += QLatin1Char(',') + CRLF;
        s += QStringLiteral("  ") + ColumnDefinitionSQL(table.Columns[i], dialect);
        if (sqliteRowId && table.Columns[i].PrimaryKey)
            s += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    }
    if (!key.isEmpty() && !sqliteRowId)
        s += QLatin1Char(',') + CRLF + QStringLiteral("  CONSTRAINT ") + QuoteSqlIdent(QStringLiteral("PK_") + table.Name, dialect) +
             QStringLiteral(" PRIMARY KEY (") + QuotedList(key, dialect, QStringLiteral(", ")) + QLatin1Char(')');
    for (const TSDColumn &c : table.Columns)
        if (c.Unique && !c.PrimaryKey)
            s += QLatin1Char(',') + CRLF + QStringLiteral("  CONSTRAINT ") +
                 QuoteSqlIdent(QStringLiteral("UQ_") + table.Name + QLatin1Char('_') + c.Name, dialect) + QStringLiteral(" UNIQUE (") +
                 QuoteSqlIdent(c.Name, dialect) + QLatin1Char(')');
    for (const TSDCheck &ck : table.Checks)
        if (!ck.Name.isEmpty() && !ck.Expression.isEmpty())
            s += QLatin1Char(',') + CRLF + QStringLiteral("  CONSTRAINT ") + QuoteSqlIdent(ck.Name, dialect) + QStringLiteral(" CHECK (") +
                 ck.Expression + QLatin1Char(')');
    for (const TSDColumn &c : table.Columns)
        if (!c.Check.isEmpty())
            s += QLatin1Char(',') + CRLF + QStringLiteral("  CONSTRAINT ") +
                 QuoteSqlIdent(QStringLiteral("CHK_") + table.Name + QLatin1Char('_') + c.Name, dialect) + QStringLiteral(" CHECK (") +
                 c.Check + QLatin1Char(')');
    // An engine that cannot add a foreign key to an existing table gets them here.
    if (!DialectInfo(dialect).AddConstraint)
        for (const TSDForeignKey &k : foreignKeys)
            if (SameNameAscii(k.SourceTable, table.Name))
                s += QLatin1Char(',') + CRLF + QStringLiteral("  CONSTRAINT ") + QuoteSqlIdent(k.Name, dialect) + QLatin1Char(' ') +
                     ReferenceClause(k, dialect);
    s += CRLF + QLatin1String(form.TableClose);
    if (!table.Comment.isEmpty() && dialect == sdMySQL)
        s += QStringLiteral(" COMMENT='") + SqlStringBody(table.Comment, sdMySQL) + QLatin1Char('\'');
    s += QLatin1Char(';');
    if (!table.Comment.isEmpty() && dialect == sdPostgreSQL)
        s += CRLF + QStringLiteral("COMMENT ON TABLE ") + QuoteSqlIdent(table.Name, dialect) + QStringLiteral(" IS '") +
             SqlStringBody(table.Comment, sdPostgreSQL) + QStringLiteral("';");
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
    return QStringLiteral("ALTER TABLE ") + QuoteSqlIdent(key.SourceTable, dialect) + QStringLiteral(" ADD CONSTRAINT ") +
           QuoteSqlIdent(key.Name, dialect) + QLatin1Char(' ') + ReferenceClause(key, dialect) + QLatin1Char(';');
}

QString TableIndexSQL(const TSDTable &table, const TSDIndex &index, TSQLDialect dialect)
{
    QString s = index.Unique ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ");
    // MySQL indexes a prefix of a column where one is given (a TEXT or BLOB column needs one); elsewhere the whole column.
    QStringList parts;
    for (qsizetype i = 0; i < index.Columns.size(); ++i)
        parts << QuoteSqlIdent(index.Columns[i], dialect) +
                     (dialect == sdMySQL && i < index.Lengths.size() && index.Lengths[i] > 0
                          ? QStringLiteral("(%1)").arg(index.Lengths[i]) : QString());
    s += QuoteSqlIdent(index.Name, dialect) + QStringLiteral(" ON ") + QuoteSqlIdent(table.Name, dialect) + QStringLiteral(" (") +
         parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    if ((dialect == sdPostgreSQL || dialect == sdSQLite) && !index.Where.isEmpty())
        s += QStringLiteral(" WHERE ") + index.Where;
    return s + QLatin1Char(';');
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
    bool anyIndex = false;
    for (const TSDTable &t : schema.Tables)
        anyIndex = anyIndex || !t.Indexes.isEmpty();
    if (anyIndex) {
        s += QStringLiteral("-- - INDICI -") + CRLF;
        for (const TSDTable &t : schema.Tables)
            for (const TSDIndex &ix : t.Indexes)
                s += TableIndexSQL(t, ix, dialect) + CRLF;
        s += CRLF;
    }
    if (form.Epilogue)
        s += QLatin1String(form.Epilogue) + CRLF;
    s += CRLF + QStringLiteral("-- - Fine script -") + CRLF;
    return s;
}

} // namespace qv
