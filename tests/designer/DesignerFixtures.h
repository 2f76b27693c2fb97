// Schemas shared by the designer's tests: one that touches every type and
// constraint the generator writes, and a wide one of many joined tables.
#pragma once

#include "designer/SchemaModel.h"
#include "designer/SchemaDDLWriter.h"
#include "platform/SqlQuote.h"

#include <QDateTime>
#include <QString>
#include <ostream>

// Readable QString values in assertion messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace qvtest {

// Builds schemas in memory, by value, so that each test owns its copy. Col makes the columns, and
// RichSchema and WideSchema assemble them into tables and then add foreign keys, which refer to
// tables and columns by name and so must repeat the spelling exactly. Both take a dialect only to
// quote the column names inside check conditions. CommentsAsCarried turns such a schema into what
// can be expected back from a dialect that does not carry table comments. FixedStamp is one
// constant date and time, so text made with it does not depend on the clock.
inline const QDateTime FixedStamp = QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7));

// Columns are nullable unless told otherwise; length, precision, flags and default keep the
// initial values of TSDColumn until the caller sets them.
inline qv::TSDColumn Col(const QString &name, qv::TSDColumnType type, bool nullable = true)
{
    qv::TSDColumn c;
    c.Name = name;
    c.Type = type;
    c.Nullable = nullable;
    return c;
}

// Every column type, a comment with a quote and a line break, a composite key,
// a named check, a column check, unique columns, indexes and three keys.
// Conditions name their columns quoted in the dialect's way, so they hold on
// engines that fold unquoted names (the generator quotes every column).
inline qv::TSDSchema RichSchema(qv::TSQLDialect d = qv::sdStandard)
{
    using namespace qv;
    TSDSchema s;
    s.Name = QStringLiteral("Rich");
    TSDTable cust;
    cust.Name = QStringLiteral("Customer");
    // The apostrophe must be escaped inside a string literal, and the line break would end a "--"
    // comment early.
    cust.Comment = QStringLiteral("Buyers' list\nmain");
    TSDColumn id = Col(QStringLiteral("id"), ctInteger, false);
    // Marking a column as key does not clear its nullability, so Col gets false for it as well.
    id.PrimaryKey = id.AutoIncrement = true;
    TSDColumn name = Col(QStringLiteral("name"), ctVarChar, false);
    name.Length = 100;
    TSDColumn email = Col(QStringLiteral("email"), ctNVarChar);
    email.Length = 200;
    email.Unique = true;
    TSDColumn score = Col(QStringLiteral("score"), ctNumeric);
    score.Precision = 8;
    score.Scale = 2;
    score.DefaultValue = QStringLiteral("0");
    // The condition is stored as finished SQL text, so the name inside it has to be quoted here.
    score.Check = qv::QuoteSqlIdent(QStringLiteral("score"), d) + QStringLiteral(" >= 0");
    TSDColumn created = Col(QStringLiteral("created_at"), ctTimestamp, false);
    // Defaults are SQL text too: a function call stands bare, while a string such as 'pending'
    // below brings its own quotes.
    created.DefaultValue = QStringLiteral("now()");
    cust.Columns = {id, name, email, score, created};

    TSDTable item;
    item.Name = QStringLiteral("Item");
    TSDColumn code = Col(QStringLiteral("code"), ctChar, false);
    // Line's item_code references this column and repeats its type and length.
    code.Length = 8;
    code.PrimaryKey = true;
    TSDColumn nc = Col(QStringLiteral("nc"), ctNChar);
    nc.Length = 10;
    TSDColumn dec = Col(QStringLiteral("price"), ctDecimal);
    dec.Precision = 12;
    dec.Scale = 3;
    // A custom column carries its type as literal text in CustomType.
    TSDColumn custom = Col(QStringLiteral("label"), ctCustom);
    custom.CustomType = QStringLiteral("CHARACTER(4)");
    item.Columns = {code,
                    Col(QStringLiteral("qty"), ctSmallInt),
                    Col(QStringLiteral("big"), ctBigInt),
                    Col(QStringLiteral("tiny"), ctTinyInt),
                    dec,
                    Col(QStringLiteral("f"), ctFloat),
                    Col(QStringLiteral("d"), ctDouble),
                    Col(QStringLiteral("r"), ctReal),
                    Col(QStringLiteral("txt"), ctText),
                    nc,
                    Col(QStringLiteral("nt"), ctNText),
                    Col(QStringLiteral("dt"), ctDate),
                    Col(QStringLiteral("tm"), ctTime),
                    Col(QStringLiteral("dtt"), ctDateTime),
                    Col(QStringLiteral("flag"), ctBoolean),
                    Col(QStringLiteral("data"), ctBlob),
                    Col(QStringLiteral("uid"), ctGuid),
                    Col(QStringLiteral("doc"), ctJson),
                    custom};
    TSDIndex byQty;
    byQty.Name = QStringLiteral("ix_item_qty");
    byQty.Columns = {QStringLiteral("qty"), QStringLiteral("big")};
    byQty.Where = QStringLiteral("\"qty\" > 0");
    TSDIndex byUid;
    byUid.Name = QStringLiteral("ux_item_uid");
    byUid.Unique = true;
    byUid.Columns = {QStringLiteral("uid")};
    item.Indexes = {byQty, byUid};

    TSDTable order;
    order.Name = QStringLiteral("Order_");
    // Order_ uses a big integer key, and order_id below has the same type so that the reference
    // fits.
    TSDColumn oid = Col(QStringLiteral("id"), ctBigInt, false);
    oid.PrimaryKey = oid.AutoIncrement = true;
    TSDColumn status = Col(QStringLiteral("status"), ctVarChar);
    status.Length = 20;
    status.DefaultValue = QStringLiteral("'pending'");
    order.Columns = {oid, Col(QStringLiteral("customer_id"), ctInteger), status};

    TSDTable line;
    // The double quote inside the name forces identifier quoting to escape it, also where a
    // foreign key mentions the table.
    line.Name = QStringLiteral("Line\"s");
    TSDColumn lo = Col(QStringLiteral("order_id"), ctBigInt, false);
    lo.PrimaryKey = true;
    TSDColumn ln = Col(QStringLiteral("line_no"), ctInteger, false);
    // Together with order_id this makes a key of two columns, so it cannot be written as a mark on
    // a single column.
    ln.PrimaryKey = true;
    TSDColumn lc = Col(QStringLiteral("item_code"), ctChar, false);
    lc.Length = 8;
    line.Columns = {lo, ln, lc, Col(QStringLiteral("qty"), ctInteger, false)};
    // The second check has no name, and its condition is a bare word that is no column of this
    // table.
    line.Checks = {{QStringLiteral("chk_line_qty"), qv::QuoteSqlIdent(QStringLiteral("qty"), d) + QStringLiteral(" > 0")},
                   {QString(), QStringLiteral("skipped")}};

    s.Tables = {cust, item, order, line};
    TSDForeignKey k1;
    k1.Name = QStringLiteral("fk_order_customer");
    k1.SourceTable = QStringLiteral("Order_");
    k1.SourceColumns = {QStringLiteral("customer_id")};
    k1.TargetTable = QStringLiteral("Customer");
    k1.TargetColumns = {QStringLiteral("id")};
    // Setting null on delete needs a nullable source column, which customer_id is by Col's
    // default.
    k1.OnDelete = faSetNull;
    TSDForeignKey k2;
    k2.Name = QStringLiteral("fk_line_order");
    k2.SourceTable = QStringLiteral("Line\"s");
    k2.SourceColumns = {QStringLiteral("order_id")};
    k2.TargetTable = QStringLiteral("Order_");
    k2.TargetColumns = {QStringLiteral("id")};
    // order_id is part of a primary key and cannot become null, so rows are deleted with their
    // order.
    k2.OnDelete = faCascade;
    TSDForeignKey k3;
    k3.Name = QStringLiteral("fk_line_item");
    k3.SourceTable = QStringLiteral("Line\"s");
    k3.SourceColumns = {QStringLiteral("item_code")};
    k3.TargetTable = QStringLiteral("Item");
    k3.TargetColumns = {QStringLiteral("code")};
    // Only the update action is set; the delete action keeps its initial value.
    k3.OnUpdate = faCascade;
    s.ForeignKeys = {k1, k2, k3};
    return s;
}

// n tables t01..tNN; each after the first references the one before it.
inline qv::TSDSchema WideSchema(int n, qv::TSQLDialect d = qv::sdStandard)
{
    using namespace qv;
    TSDSchema s;
    s.Name = QStringLiteral("Wide");
    // Counting starts at one, so table i sits at index i - 1; with n of zero the result is a
    // schema without tables.
    for (int i = 1; i <= n; ++i) {
        TSDTable t;
        // The number is padded to two digits: 7 gives t07 and 12 gives t12, while 100 would give
        // t100.
        t.Name = QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'));
        TSDColumn id = Col(QStringLiteral("id"), ctInteger, false);
        id.PrimaryKey = id.AutoIncrement = true;
        TSDColumn label = Col(QStringLiteral("label"), ctVarChar, false);
        // The length differs from table to table, 41 for t01 and 42 for t02, so a mix-up of tables
        // shows.
        label.Length = 40 + i;
        TSDColumn amount = Col(QStringLiteral("amount"), ctDecimal);
        amount.Precision = 10;
        amount.Scale = 2;
        amount.Check = qv::QuoteSqlIdent(QStringLiteral("amount"), d) + QStringLiteral(" >= 0");
        TSDColumn code = Col(QStringLiteral("code"), ctChar);
        code.Length = 6;
        code.Unique = true;
        t.Columns = {id, label, amount, code, Col(QStringLiteral("at"), ctDate)};
        // The first table has no predecessor and therefore neither this column nor a key. The
        // column is nullable, as SET NULL below requires.
        if (i > 1)
            t.Columns << Col(QStringLiteral("prev_id"), ctInteger);
        // Eight tables fill a row: the eighth is at 1860, 40 and the ninth starts the next row at
        // 40, 240.
        t.X = 40 + 260 * ((i - 1) % 8);
        t.Y = 40 + 200 * ((i - 1) / 8);
        s.Tables << t;
        if (i > 1) {
            TSDForeignKey k;
            k.Name = QStringLiteral("fk_%1_prev").arg(t.Name);
            k.SourceTable = t.Name;
            k.SourceColumns = {QStringLiteral("prev_id")};
            // t has already been appended at i - 1, so i - 2 is the table before it: for i = 2
            // that is t01.
            k.TargetTable = s.Tables[i - 2].Name;
            k.TargetColumns = {QStringLiteral("id")};
            // The actions alternate: t02 sets null, t03 cascades, and so on.
            k.OnDelete = i % 2 ? faCascade : faSetNull;
            s.ForeignKeys << k;
        }
    }
    return s;
}

// Dialects without a place for a table comment keep it only in a "--" line.
inline qv::TSDSchema CommentsAsCarried(qv::TSDSchema s, qv::TSQLDialect d)
{
    // s is the function's own copy, so clearing comments leaves the caller's schema alone. Column
    // comments are not touched.
    if (d != qv::sdMySQL && d != qv::sdPostgreSQL)
        for (qv::TSDTable &t : s.Tables)
            t.Comment.clear();
    return s;
}

} // namespace qvtest
