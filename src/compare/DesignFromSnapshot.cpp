#include "compare/DesignFromSnapshot.h"

#include <QRegularExpression>

namespace qv {

namespace {

// "SET NULL", "SET_NULL" (SQL Server), "NO ACTION"... as the designer's rule.
TSDFKAction ActionFromCatalog(const QString &rule)
{
    QString key = rule.trimmed().toLower();
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    return StrToFKAction(key);
}

// A default the engine reads without parentheses: a number, a string or blob
// literal, NULL, a truth value or one of the current date and time words.
bool IsPlainLiteral(const QString &value)
{
    static const QRegularExpression literal(QStringLiteral(
        "^(?:[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?|[xX]?'(?:[^']|'')*'|NULL|TRUE|FALSE|"
        "CURRENT_TIME|CURRENT_DATE|CURRENT_TIMESTAMP)$"),
        QRegularExpression::CaseInsensitiveOption);
    return literal.match(value).hasMatch();
}

// The catalogue's default text as the column's DEFAULT clause takes it back.
QString DesignDefault(const TDBTagColumn &c, TSQLDialect dialect)
{
    const QString value = c.DefaultValue.trimmed();
    // An identity's values come from the identity; NULL is every column's default anyway.
    static const QRegularExpression nullDefault(QStringLiteral("^NULL(?:::[\\w\\s\"]+)?$"), QRegularExpression::CaseInsensitiveOption);
    if (c.AutoIncrement || value.isEmpty() || nullDefault.match(value).hasMatch())
        return QString();
    // SQLite hands an expression default back without the parentheses it needs.
    if (dialect == sdSQLite && !IsPlainLiteral(value))
        return QLatin1Char('(') + value + QLatin1Char(')');
    return value;
}

// Names the engine keeps for itself (SQLite's automatic indexes, Firebird's
// constraint indexes) cannot be given to a new index.
bool IsEngineIndexName(const QString &name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || name.startsWith(QLatin1String("RDB$"), Qt::CaseInsensitive);
}

} // namespace

TSDSchema DesignFromSnapshot(const TDBTagSnapshot &snapshot)
{
    TSDSchema schema;
    schema.Name = QStringLiteral("ImportedDB");
    for (const TDBTagTable &t : snapshot.Tables) {
        TSDTable table;
        table.Name = t.LogicalName;
        table.Width = 220;
        for (const TDBTagColumn &c : t.Columns) {
            TSDColumn col;
            col.Name = c.Name;
            col.Type = ctCustom;
            col.CustomType = c.DataType;
            col.PrimaryKey = c.IsPrimaryKey;
            col.Nullable = c.IsPrimaryKey ? false : c.Nullable;
            col.AutoIncrement = c.AutoIncrement;
            col.DefaultValue = DesignDefault(c, snapshot.Dialect);
            table.Columns << col;
        }
        // A unique key of one column is that column's flag; one of several columns is a unique index.
        for (const TDBTagIndex &ix : t.Indexes) {
            // A partial, prefix or expression index is no plain unique key of its columns.
            if (!ix.IsUnique || ix.IsPrimaryKey || ix.Columns.isEmpty() || TagIndexHasKinds(ix))
                continue;
            const int single = ix.Columns.size() == 1 ? FindTableColumn(table, ix.Columns.front()) : -1;
            if (single >= 0) {
                table.Columns[single].Unique = true;
                continue;
            }
            TSDIndex unique;
            unique.Name = IsEngineIndexName(ix.Name) ? QStringLiteral("UQ_") + t.LogicalName + QLatin1Char('_') + ix.Columns.join(QLatin1Char('_'))
                                                     : ix.Name;
            unique.Unique = true;
            unique.Columns = ix.Columns;
            table.Indexes << unique;
        }
        schema.Tables << table;
    }
    for (const TDBTagTable &t : snapshot.Tables)
        for (const TDBTagForeignKey &k : t.ForeignKeys) {
            TSDForeignKey fk;
            fk.Name = k.Name;
            fk.SourceTable = t.LogicalName;
            fk.SourceColumns = k.Columns;
            fk.TargetTable = k.RefLogicalTable;
            fk.TargetColumns = k.RefColumns;
            fk.OnDelete = ActionFromCatalog(k.OnDelete);
            fk.OnUpdate = ActionFromCatalog(k.OnUpdate);
            schema.ForeignKeys << fk;
        }
    return schema;
}

} // namespace qv
