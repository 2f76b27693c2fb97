/*
 * Holds the helpers that the model's users share: names for column types and foreign key actions,
 * lookup of tables and columns, the primary key and a sample schema. Type and action names come
 * from tables indexed by enum value, so a change in an enum must be matched there. Tables and
 * columns are found by name with only ASCII letters folded, and the first match counts. A primary
 * key is spread over the columns' marks and the table's KeyOrder and KeyLengths; TablePrimaryKey
 * combines these and SetTablePrimaryKey writes them back together.
 */
#include "designer/SchemaModel.h"

#include <algorithm>

namespace qv {

namespace {

// The list of names ends at the first null pointer. The first name is the one written to files, so
// changing it changes what is saved.
struct TTypeNames {
    TSDColumnType Type;
    const char *Names[4];
};

// Storage name first, then the further names the reader accepts, in table order.
constexpr TTypeNames TypeNames[] = {
    {ctInteger, {"integer", "int", "int4", nullptr}}, {ctBigInt, {"bigint", "int8", nullptr}},
    {ctSmallInt, {"smallint", "int2", nullptr}},      {ctTinyInt, {"tinyint", nullptr}},
    {ctNumeric, {"numeric", nullptr}},                {ctDecimal, {"decimal", nullptr}},
    {ctFloat, {"float", nullptr}},                    {ctDouble, {"double", nullptr}},
    {ctReal, {"real", nullptr}},                      {ctChar, {"char", nullptr}},
    {ctVarChar, {"varchar", nullptr}},                {ctText, {"text", "clob", nullptr}},
    {ctNChar, {"nchar", nullptr}},                    {ctNVarChar, {"nvarchar", nullptr}},
    {ctNText, {"ntext", nullptr}},                    {ctDate, {"date", nullptr}},
    {ctTime, {"time", nullptr}},                      {ctDateTime, {"datetime", nullptr}},
    {ctTimestamp, {"timestamp", nullptr}},            {ctBoolean, {"boolean", "bool", nullptr}},
    {ctBlob, {"blob", "bytea", nullptr}},             {ctGuid, {"guid", "uuid", nullptr}},
    {ctJson, {"json", "jsonb", nullptr}},
};

// The position is the enum value. Entry 0 also serves as the fallback for a value out of range.
constexpr const char *ActionNames[] = {"no_action", "cascade", "set_null", "set_default", "restrict"};

// Leaves everything outside A to Z alone, so É and é remain different letters.
QChar FoldAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + 32)) : c;
}

} // namespace

QString ColumnTypeName(TSDColumnType type)
{
    // Guards the array access below. The word "custom" is in no row of the table, so
    // ColumnTypeFromName turns it back into ctCustom.
    if (int(type) < 0 || int(type) > int(ctJson))
        return QStringLiteral("custom");
    // Uses the type as a row number: the rows must stand in enum order without gaps, up to ctJson.
    return QLatin1String(TypeNames[int(type)].Names[0]);
}

TSDColumnType ColumnTypeFromName(const QString &name)
{
    const QString lower = name.toLower();
    // Several names lead to one type, so a spelling is not kept: "uuid" gives ctGuid, which is
    // written as "guid".
    for (const TTypeNames &t : TypeNames)
        for (const char *n : t.Names) {
            if (!n)
                break;
            if (lower == QLatin1String(n))
                return t.Type;
        }
    return ctCustom;
}

QString FKActionToStr(TSDFKAction action)
{
    const int v = int(action);
    return QLatin1String(ActionNames[(v >= 1 && v <= 4) ? v : 0]);
}

TSDFKAction StrToFKAction(const QString &text)
{
    const QString lower = text.toLower();
    // Starts at 1 because "no_action" gives the same result as an unknown word.
    for (int v = 1; v <= 4; ++v)
        if (lower == QLatin1String(ActionNames[v]))
            return TSDFKAction(v);
    return faNoAction;
}

bool SameNameAscii(const QString &a, const QString &b)
{
    // Also makes b[i] valid for every index of a.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// Two names have equal keys exactly when SameNameAscii holds for them, so the result can serve as
// a key in a map or set.
QString AsciiFoldKey(const QString &name)
{
    QString out = name;
    for (QChar &c : out)
        c = FoldAscii(c);
    return out;
}

int FindSchemaTable(const TSDSchema &schema, const QString &name)
{
    for (int i = 0; i < schema.Tables.size(); ++i)
        if (SameNameAscii(schema.Tables[i].Name, name))
            return i;
    return -1;
}

int FindTableColumn(const TSDTable &table, const QString &name)
{
    for (int i = 0; i < table.Columns.size(); ++i)
        if (SameNameAscii(table.Columns[i].Name, name))
            return i;
    return -1;
}

// Returns the key columns in key order, spelled as in the column list. If lengths is given, it
// receives one entry per returned column, or an empty list when no column has a prefix.
QStringList TablePrimaryKey(const TSDTable &table, QList<int> *lengths)
{
    QStringList key;
    QList<int> prefix;
    bool anyPrefix = false;
    for (qsizetype i = 0; i < table.KeyOrder.size(); ++i) {
        const int c = FindTableColumn(table, table.KeyOrder[i]);
        // Skips names without a column, columns no longer marked as key, and repeats. With only b
        // marked, an order of b, x, B gives just b.
        if (c < 0 || !table.Columns[c].PrimaryKey || key.contains(table.Columns[c].Name))
            continue;
        key << table.Columns[c].Name;
        // The index is that of KeyOrder, so a skipped name takes its length with it and the rest
        // stay paired.
        prefix << (i < table.KeyLengths.size() ? std::max(0, table.KeyLengths[i]) : 0);
        anyPrefix = anyPrefix || prefix.last() > 0;
    }
    // A column marked as key after the order was taken (in the designer) goes after the others.
    for (const TSDColumn &c : table.Columns)
        if (c.PrimaryKey && !key.contains(c.Name)) {
            key << c.Name;
            prefix << 0;
        }
    if (lengths)
        *lengths = anyPrefix ? prefix : QList<int>();
    return key;
}

// Sets marks but clears none: a column marked earlier and not listed stays in the key, and
// TablePrimaryKey puts it after the listed ones. Unknown and repeated names are ignored.
void SetTablePrimaryKey(TSDTable &table, const QStringList &columns, const QList<int> &lengths)
{
    QStringList order;
    QList<int> prefix;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int c = FindTableColumn(table, columns[i]);
        if (c < 0 || order.contains(table.Columns[c].Name))
            continue;
        table.Columns[c].PrimaryKey = true;
        // A key column cannot hold nulls, so both flags change together.
        table.Columns[c].Nullable = false;
        order << table.Columns[c].Name;
        prefix << (i < lengths.size() ? std::max(0, lengths[i]) : 0);
    }
    QStringList inColumnOrder;
    for (const TSDColumn &c : table.Columns)
        if (c.PrimaryKey)
            inColumnOrder << c.Name;
    const bool anyPrefix = std::any_of(prefix.cbegin(), prefix.cend(), [](int n) { return n > 0; });
    // The order is stored only when it says more than the marks do. For columns a and b, the key
    // a, b is stored as an empty list and b, a as it stands; a, b with lengths 10 and 0 is stored
    // too, because the lengths need names to belong to.
    table.KeyOrder = inColumnOrder == order && !anyPrefix ? QStringList() : order;
    table.KeyLengths = anyPrefix ? prefix : QList<int>();
}

void RemoveSchemaTable(TSDSchema &schema, const QString &tableName)
{
    // A copy: the caller may pass the Name of the very table being removed.
    const QString name = tableName;
    schema.Tables.removeIf([&](const TSDTable &t) { return SameNameAscii(t.Name, name); });
    // Keys pointing at the table go as well as those starting from it, so none is left naming the
    // removed table.
    schema.ForeignKeys.removeIf([&](const TSDForeignKey &k) {
        return SameNameAscii(k.SourceTable, name) || SameNameAscii(k.TargetTable, name);
    });
}

TSDSchema DesignerSampleSchema()
{
    // Where a length, precision or scale has no meaning for the type, the calls pass 255, 10 and
    // 0, the values SchemaFromJSON uses for missing members.
    auto col = [](const char *name, TSDColumnType type, int len, int prec, int scale, bool nullable, bool pk, bool ai, bool uq,
                  const char *def) {
        TSDColumn c;
        c.Name = QLatin1String(name);
        c.Type = type;
        c.Length = len;
        c.Precision = prec;
        c.Scale = scale;
        c.Nullable = nullable;
        c.PrimaryKey = pk;
        c.AutoIncrement = ai;
        c.Unique = uq;
        c.DefaultValue = QLatin1String(def);
        return c;
    };
    TSDSchema s;
    s.Name = QStringLiteral("Schema");
    TSDTable customer;
    customer.Name = QStringLiteral("Customer");
    customer.X = 50;
    customer.Y = 60;
    customer.Width = 200;
    customer.Color = 0x703020;
    customer.Columns = {col("id", ctInteger, 255, 10, 0, false, true, true, false, ""),
                        col("name", ctVarChar, 100, 10, 0, false, false, false, false, ""),
                        col("email", ctVarChar, 200, 10, 0, true, false, false, true, ""),
                        col("created_at", ctTimestamp, 255, 10, 0, false, false, false, false, "CURRENT_TIMESTAMP")};
    TSDTable order;
    order.Name = QStringLiteral("Order_");
    order.X = 340;
    order.Y = 60;
    order.Width = 200;
    order.Color = 0x2A4B3A;
    order.Columns = {col("id", ctInteger, 255, 10, 0, false, true, true, false, ""),
                     col("customer_id", ctInteger, 255, 10, 0, false, false, false, false, ""),
                     col("total", ctDecimal, 255, 12, 2, false, false, false, false, ""),
                     col("status", ctVarChar, 20, 10, 0, true, false, false, false, "'pending'"),
                     col("created_at", ctTimestamp, 255, 10, 0, false, false, false, false, "CURRENT_TIMESTAMP")};
    s.Tables = {customer, order};
    TSDForeignKey fk;
    fk.Name = QStringLiteral("fk_order_customer");
    // The tables are linked by name, so these strings must match the table and column names given
    // above.
    fk.SourceTable = QStringLiteral("Order_");
    fk.SourceColumns = {QStringLiteral("customer_id")};
    fk.TargetTable = QStringLiteral("Customer");
    fk.TargetColumns = {QStringLiteral("id")};
    fk.OnDelete = faCascade;
    s.ForeignKeys = {fk};
    return s;
}

} // namespace qv
