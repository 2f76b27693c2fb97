/*
 * Turns a field's scalar function id and argument text into an SQL expression for one dialect.
 * ScalarFunctionSQL picks a template, from UnitForms when the unit or type has a row of its own
 * there and otherwise from ScalarForms, derives placeholder values from the argument and expands
 * the template. ScalarArgumentProblems and ScalarFunctionCaveats use the same lookups to report
 * units that cannot be written and limits of a form. The dialect differences sit mostly in the two
 * tables, so a new function needs rows there and, to be offered by category, an entry in the
 * catalogue.
 */
#include "querybuilder/sql/QuerySql.h"

#include "platform/SQLDialectInfo.h"

#include <QMap>

namespace qv {

namespace {

// Dialect masks, one bit per TSQLDialect value.
constexpr unsigned FB = 1u << sdFirebird, IB = 1u << sdInterBase, MY = 1u << sdMySQL, MS = 1u << sdSQLServer,
                   PG = 1u << sdPostgreSQL, OR = 1u << sdOracle, SL = 1u << sdSQLite, ALL = 0xFFu;

// One form of a scalar function. Rows of an id are tried in order; the first whose mask holds
// the dialect decides. Placeholders: {col} column, {arg} argument or default, {argq} the same with
// quotes doubled (for text between single quotes), {start}/{len} the SUBSTRING parts, {n}/{pad}
// the "length, fill" parts, {num}/{numq}/{unit} the "amount unit" parts, {sign} "+" unless the
// amount carries a sign, {jpath} a JSON path as a PostgreSQL text array.
struct TScalarForm {
    // The value held in a field's ScalarFunction; 0 means no function and has no row.
    int Id;
    unsigned Mask;
    // May itself contain {col}, as the defaults of id 30 do; ScalarFunctionSQL puts the column in
    // before the template is expanded.
    const char *Default;  // null: the function takes no argument
    const char *Form;
    const char *Caveat = nullptr; // what the engine's form cannot give, said in a comment of the SQL
};

// Shared by UPPER and LOWER; ScalarFunctionCaveats drops equal texts, so a query using both shows
// it once.
constexpr const char *AsciiCase = "SQLite changes the letter case of ASCII letters only";

// Within an id the ALL row must come last: placed ahead of {2, FB} it would give Firebird LTRIM.
// SQLite's padding forms build the fill from zero bytes: for the value 42 and the argument "5,
// '0'", HEX(ZEROBLOB(5)) gives ten zeros, REPLACE turns each pair into one fill text, the first 5
// - 2 = 3 characters are kept, and the result is 00042. The Firebird and InterBase remainder takes
// whole multiples away: 17 and 5 give 17 - 3 * 5 = 2.
const TScalarForm ScalarForms[] = {
    {1, ALL, nullptr, "TRIM({col})"},
    {2, FB, nullptr, "TRIM(LEADING FROM {col})"},
    {2, ALL, nullptr, "LTRIM({col})"},
    {3, FB, nullptr, "TRIM(TRAILING FROM {col})"},
    {3, ALL, nullptr, "RTRIM({col})"},
    {4, SL, nullptr, "UPPER({col})", AsciiCase},
    {4, ALL, nullptr, "UPPER({col})"},
    {5, SL, nullptr, "LOWER({col})", AsciiCase},
    {5, ALL, nullptr, "LOWER({col})"},
    {6, MY | MS | SL, "1,50", "SUBSTRING({col}, {start}, {len})"},
    {6, OR, "1,50", "SUBSTR({col}, {start}, {len})"},
    {6, ALL, "1,50", "SUBSTRING({col} FROM {start} FOR {len})"},
    {7, MS, nullptr, "LEN({col})"},
    {7, OR | SL, nullptr, "LENGTH({col})"},
    {7, ALL, nullptr, "CHAR_LENGTH({col})"},
    {8, ALL, "'old', 'new'", "REPLACE({col}, {arg})"},
    // A NULL part makes the whole NULL, as || does: CONCAT skips NULLs on some engines.
    {9, FB | IB | SL, "''", "({col} || {arg})"},
    {9, PG, "''", "(CAST({col} AS TEXT) || {arg})"},
    {9, MS, "''", "(CAST({col} AS NVARCHAR(4000)) + {arg})"},
    {9, ALL, "''", "CONCAT({col}, {arg})"},
    {10, OR | SL, "10", "SUBSTR({col}, 1, {arg})"},
    {10, ALL, "10", "LEFT({col}, {arg})"},
    {11, SL, "10", "SUBSTR({col}, -({arg}))"},
    {11, OR, "10", "SUBSTR({col}, GREATEST(LENGTH({col}) - ({arg}) + 1, 1))"},
    {11, ALL, "10", "RIGHT({col}, {arg})"},
    {12, MS, "10, ' '", "RIGHT(REPLICATE({pad}, {n}) + CAST({col} AS NVARCHAR(4000)), {n})"},
    // A value longer than the width is cut at its right end, as LPAD does elsewhere.
    {12, SL, "10, ' '",
     "SUBSTR(SUBSTR(REPLACE(HEX(ZEROBLOB({n})), '00', {pad}), 1, MAX(({n}) - LENGTH({col}), 0)) || {col}, 1, {n})"},
    {12, PG, "10, ' '", "LPAD(CAST({col} AS TEXT), {arg})"},
    {12, ALL, "10, ' '", "LPAD({col}, {arg})"},
    {13, MS, "10, ' '", "LEFT(CAST({col} AS NVARCHAR(4000)) + REPLICATE({pad}, {n}), {n})"},
    {13, SL, "10, ' '", "SUBSTR({col} || REPLACE(HEX(ZEROBLOB({n})), '00', {pad}), 1, {n})"},
    {13, PG, "10, ' '", "RPAD(CAST({col} AS TEXT), {arg})"},
    {13, ALL, "10, ' '", "RPAD({col}, {arg})"},
    {14, MS, "INTEGER", "CONVERT({arg}, {col})"},
    {14, MY, "SIGNED", "CAST({col} AS {arg})"},
    {14, ALL, "INTEGER", "CAST({col} AS {arg})"},
    {15, MS, "VARCHAR(50)", "CONVERT({arg}, {col})"},
    {15, MY, "CHAR(50)", "CONVERT({col}, {arg})"},
    {15, OR, "VARCHAR2(50)", "CAST({col} AS {arg})"},
    {15, ALL, "VARCHAR(50)", "CAST({col} AS {arg})"},
    {16, ALL, "2", "ROUND({col}, {arg})"},
    {17, ALL, nullptr, "FLOOR({col})"},
    {18, MS, nullptr, "CEILING({col})"},
    {18, ALL, nullptr, "CEIL({col})"},
    {19, ALL, nullptr, "ABS({col})"},
    {20, MS, "10", "({col} % {arg})"},
    // MOD rounds a scaled number to an integer first here.
    {20, FB | IB, "10", "({col} - TRUNC({col} / ({arg})) * ({arg}))"},
    {20, ALL, "10", "MOD({col}, {arg})"},
    {21, FB | IB, "month", "CAST(CAST({col} AS DATE) AS TIMESTAMP)"},
    {21, MY, "month", "DATE_FORMAT({col}, '%Y-%m-01')"},
    {21, MS, "month", "DATETRUNC({arg}, {col})"},
    {21, OR, "month", "TRUNC({col}, '{argq}')"},
    {21, SL, "month", "DATETIME({col}, 'start of {argq}')"},
    {21, ALL, "month", "DATE_TRUNC('{argq}', {col})"},
    {22, FB, "1 DAY", "DATEADD({num} {unit} TO {col})"},
    {22, IB, "1 DAY", "{col} + {arg}"},
    {22, MY, "1 DAY", "DATE_ADD({col}, INTERVAL {num} {unit})"},
    {22, MS, "1 DAY", "DATEADD({unit}, {num}, {col})"},
    {22, OR, "1 DAY", "({col} + INTERVAL '{numq}' {unit})"},
    {22, SL, "1 DAY", "DATETIME({col}, '{sign}{numq} {unitq}')"},
    {22, ALL, "1 DAY", "{col} + INTERVAL '{argq}'"},
    // Calendar days between the two dates: the time of day of a time stamp counts for nothing.
    {23, FB, "CURRENT_DATE", "DATEDIFF(DAY, CAST({col} AS DATE), CAST({arg} AS DATE))"},
    {23, MS, "CAST(GETDATE() AS DATE)", "DATEDIFF(DAY, {col}, {arg})"},
    {23, MY, "CURRENT_DATE", "DATEDIFF({arg}, {col})"},
    {23, IB | PG, "CURRENT_DATE", "(CAST({arg} AS DATE) - CAST({col} AS DATE))"},
    {23, OR, "CURRENT_DATE", "(TRUNC({arg}) - TRUNC({col}))"},
    {23, SL, "CURRENT_DATE", "CAST(JULIANDAY(DATE({arg})) - JULIANDAY(DATE({col})) AS INTEGER)"},
    {23, ALL, "CURRENT_DATE", "DATEDIFF({col}, {arg})"},
    {24, FB | IB | PG | OR, nullptr, "EXTRACT(YEAR FROM {col})"},
    {24, SL, nullptr, "CAST(STRFTIME('%Y', {col}) AS INTEGER)"},
    {24, ALL, nullptr, "YEAR({col})"},
    {25, FB | IB | PG | OR, nullptr, "EXTRACT(MONTH FROM {col})"},
    {25, SL, nullptr, "CAST(STRFTIME('%m', {col}) AS INTEGER)"},
    {25, ALL, nullptr, "MONTH({col})"},
    {26, FB | IB | PG | OR, nullptr, "EXTRACT(DAY FROM {col})"},
    {26, SL, nullptr, "CAST(STRFTIME('%d', {col}) AS INTEGER)"},
    {26, ALL, nullptr, "DAY({col})"},
    {27, MY, nullptr, "NOW()"},
    {27, MS, nullptr, "GETDATE()"},
    {27, ALL, nullptr, "CURRENT_TIMESTAMP"},
    {28, MS, nullptr, "CAST(GETDATE() AS DATE)"},
    {28, ALL, nullptr, "CURRENT_DATE"},
    {29, MS, nullptr, "CAST(GETDATE() AS TIME)"},
    {29, OR, nullptr, "TO_CHAR(SYSTIMESTAMP, 'HH24:MI:SS')"},
    {29, ALL, nullptr, "CURRENT_TIME"},
    {30, MS, "'name': {col}", "JSON_OBJECT({arg})"},
    {30, OR, "'name' VALUE {col}", "JSON_OBJECT({arg})"},
    {30, PG, "'name', {col}", "JSON_BUILD_OBJECT({arg})"},
    {30, ALL, "'name', {col}", "JSON_OBJECT({arg})"},
    {31, MY | OR, nullptr, "JSON_ARRAYAGG({col})"},
    {31, MS, nullptr, "(SELECT {col} FOR JSON PATH)"},
    {31, SL, nullptr, "JSON_GROUP_ARRAY({col})"},
    {31, ALL, nullptr, "JSON_AGG({col})"},
    {32, PG, "$.key", "{col} {jop} '{jpath}'"},
    {32, SL, "$.key", "JSON_EXTRACT({col}, '{argq}')"},
    {32, ALL, "$.key", "JSON_VALUE({col}, '{argq}')"},
    {33, PG, "$.items", "{col} {jop} '{jpath}'"},
    {33, MY | SL, "$.items", "JSON_EXTRACT({col}, '{argq}')"},
    {33, ALL, "$.items", "JSON_QUERY({col}, '{argq}')"},
    {34, MY | MS | OR, nullptr, "JSON_ARRAYAGG({col})"},
    {34, SL, nullptr, "JSON_GROUP_ARRAY({col})"},
    {34, ALL, nullptr, "JSON_AGG({col})"},
    {38, FB | IB, "', '", "LIST({col}, {arg})"},
    {38, MY, "', '", "GROUP_CONCAT({col} SEPARATOR {arg})"},
    {38, OR, "', '", "LISTAGG({col}, {arg}) WITHIN GROUP (ORDER BY {col})"},
    {38, SL, "', '", "GROUP_CONCAT({col}, {arg})"},
    {38, PG, "', '", "STRING_AGG(CAST({col} AS TEXT), {arg})"},
    {38, ALL, "', '", "STRING_AGG({col}, {arg})"},
};

// DATE_TRUNC, DATE_ADD and CAST where the engine's form depends on the unit or the type, by normalised unit or type.
struct TUnitForm {
    int Id;
    // Compared with the result of NormalUnit, so it has to be lower-case and, for a date unit,
    // singular. The type names of id 14 pass through the same function.
    const char *Unit;
    unsigned Mask;
    const char *Form;
};

// With 2023-01-31 and "1 MONTH" the plain SQLite result is 2023-03-03. Its day 03 differs from 31,
// so the ELSE branch adds the modifier '-03 days' and arrives at 2023-02-28. From 2023-01-15 the
// day stays 15 and the THEN branch keeps the plain result.
constexpr const char *SqliteMonthEnd =
    "CASE WHEN STRFTIME('%d', DATETIME({col}, '{sign}{numq} {unitq}')) = STRFTIME('%d', {col}) "
    "THEN DATETIME({col}, '{sign}{numq} {unitq}') "
    "ELSE DATETIME({col}, '{sign}{numq} {unitq}', '-' || STRFTIME('%d', DATETIME({col}, '{sign}{numq} {unitq}')) || ' days') END";
// From 2023-02-28 one month on, DATEADD gives 03-31; 31 is greater than 28, so 28 - 31 = -3 days
// are added and the result is 03-28. When the reached day is smaller, as with 01-31 going to
// 02-28, the ELSE branch leaves it alone.
constexpr const char *FirebirdMonthEnd =
    "CASE WHEN EXTRACT(DAY FROM DATEADD({num} {unit} TO {col})) > EXTRACT(DAY FROM {col}) "
    "THEN DATEADD(EXTRACT(DAY FROM {col}) - EXTRACT(DAY FROM DATEADD({num} {unit} TO {col})) DAY TO DATEADD({num} {unit} TO {col})) "
    "ELSE DATEADD({num} {unit} TO {col}) END";

// A row here takes the place of the general form of the same id. For Firebird's quarter, MOD(month
// - 1, 3) months are taken back from the first of the month: August gives MOD(7, 3) = 1 and so
// lands in July. For the week, MOD(weekday + 6, 7) counts the days since Monday, Sunday being
// weekday 0 and giving 6. SQLite reaches the same Monday by going forward to Sunday and then back
// six days.
const TUnitForm UnitForms[] = {
    {21, "year", FB | IB, "CAST(CAST({col} AS DATE) - EXTRACT(YEARDAY FROM {col}) AS TIMESTAMP)"},
    {21, "quarter", FB,
     "DATEADD(-MOD(EXTRACT(MONTH FROM {col}) - 1, 3) MONTH TO CAST(CAST({col} AS DATE) - EXTRACT(DAY FROM {col}) + 1 "
     "AS TIMESTAMP))"},
    {21, "month", FB | IB, "CAST(CAST({col} AS DATE) - EXTRACT(DAY FROM {col}) + 1 AS TIMESTAMP)"},
    {21, "week", FB | IB, "CAST(CAST({col} AS DATE) - MOD(EXTRACT(WEEKDAY FROM {col}) + 6, 7) AS TIMESTAMP)"},
    {21, "day", FB | IB, "CAST(CAST({col} AS DATE) AS TIMESTAMP)"},
    {21, "hour", FB, "DATEADD(EXTRACT(HOUR FROM {col}) HOUR TO CAST(CAST({col} AS DATE) AS TIMESTAMP))"},
    {21, "minute", FB,
     "DATEADD(EXTRACT(HOUR FROM {col}) * 60 + EXTRACT(MINUTE FROM {col}) MINUTE TO CAST(CAST({col} AS DATE) AS "
     "TIMESTAMP))"},
    {21, "second", FB, "DATEADD(-EXTRACT(MILLISECOND FROM {col}) MILLISECOND TO {col})"},
    {21, "year", MY, "DATE_FORMAT({col}, '%Y-01-01')"},
    {21, "quarter", MY, "DATE_FORMAT(MAKEDATE(YEAR({col}), 1) + INTERVAL QUARTER({col}) - 1 QUARTER, '%Y-%m-%d')"},
    {21, "month", MY, "DATE_FORMAT({col}, '%Y-%m-01')"},
    {21, "week", MY, "DATE_FORMAT({col} - INTERVAL WEEKDAY({col}) DAY, '%Y-%m-%d')"},
    {21, "day", MY, "DATE_FORMAT({col}, '%Y-%m-%d')"},
    {21, "hour", MY, "DATE_FORMAT({col}, '%Y-%m-%d %H:00:00')"},
    {21, "minute", MY, "DATE_FORMAT({col}, '%Y-%m-%d %H:%i:00')"},
    {21, "second", MY, "DATE_FORMAT({col}, '%Y-%m-%d %H:%i:%s')"},
    {21, "year", SL, "DATETIME({col}, 'start of year')"},
    {21, "quarter", SL,
     "DATETIME({col}, 'start of month', '-' || ((CAST(STRFTIME('%m', {col}) AS INTEGER) - 1) % 3) || ' months')"},
    {21, "month", SL, "DATETIME({col}, 'start of month')"},
    {21, "week", SL, "DATETIME({col}, 'start of day', 'weekday 0', '-6 days')"},
    {21, "day", SL, "DATETIME({col}, 'start of day')"},
    {21, "hour", SL, "STRFTIME('%Y-%m-%d %H:00:00', {col})"},
    {21, "minute", SL, "STRFTIME('%Y-%m-%d %H:%M:00', {col})"},
    {21, "second", SL, "STRFTIME('%Y-%m-%d %H:%M:%S', {col})"},
    {21, "year", OR, "TRUNC({col}, 'year')"},
    {21, "quarter", OR, "TRUNC({col}, 'Q')"},
    {21, "month", OR, "TRUNC({col}, 'month')"},
    {21, "week", OR, "TRUNC({col}, 'IW')"},
    {21, "day", OR, "TRUNC({col})"},
    {21, "hour", OR, "TRUNC({col}, 'HH24')"},
    {21, "minute", OR, "TRUNC({col}, 'MI')"},
    {21, "second", OR, "CAST({col} AS DATE)"},
    // InterBase adds days to a date and nothing else.
    {22, "week", IB, "({col} + 7 * ({num}))"},
    {22, "day", IB, "({col} + {num})"},
    {22, "hour", IB, "({col} + CAST({num} AS DOUBLE PRECISION) / 24)"},
    {22, "minute", IB, "({col} + CAST({num} AS DOUBLE PRECISION) / 1440)"},
    {22, "second", IB, "({col} + CAST({num} AS DOUBLE PRECISION) / 86400)"},
    {22, "week", SL, "DATETIME({col}, (({num}) * 7) || ' days')"},
    // SQLite runs past the end of a shorter month (01-31 plus a month is 03-03); the days it
    // ran over are taken back, which gives the month's last day as the other engines do.
    {22, "month", SL, SqliteMonthEnd},
    {22, "year", SL, SqliteMonthEnd},
    // From the last day of a month Firebird goes to the last day of the month it reaches
    // (02-29 plus 13 months is 03-31); the days past the starting day are taken back.
    {22, "month", FB, FirebirdMonthEnd},
    {22, "year", FB, FirebirdMonthEnd},
    // A cast to an integer rounds elsewhere; SQLite cuts the fraction off.
    {14, "integer", SL, "CAST(ROUND({col}) AS {arg})"},
    {14, "int", SL, "CAST(ROUND({col}) AS {arg})"},
    {14, "bigint", SL, "CAST(ROUND({col}) AS {arg})"},
    {22, "week", OR, "({col} + 7 * ({num}))"},
};

// The engines whose DATE_TRUNC has no unit argument: a unit without a row here cannot be written.
constexpr unsigned TruncByRow = FB | IB | MY | SL | OR;

// The spelling that NormalUnit produces, IsKnownUnit tests and the date rows of UnitForms use; a
// unit added to one of them has to be spelled the same in the others.
const char *const DateUnits[] = {"year", "quarter", "month", "week", "day", "hour", "minute", "second"};

// "Months", " DAY " and "day" all give "month" / "day"; an unknown unit gives itself, lower-cased.
QString NormalUnit(const QString &unit)
{
    QString u = TrimControl(unit).toLower();
    for (const char *k : DateUnits)
        if (u == QLatin1String(k) || u == QLatin1String(k) + QLatin1Char('s'))
            return QLatin1String(k);
    return u;
}

// Expects the output of NormalUnit; "Days" as typed would not match. With `withQuarter` false,
// quarter counts as unknown, which is how ScalarArgumentProblems refuses it for DATE_ADD.
bool IsKnownUnit(const QString &normal, bool withQuarter)
{
    for (const char *k : DateUnits)
        if (normal == QLatin1String(k))
            return withQuarter || normal != QLatin1String("quarter");
    return false;
}

// Null only says that there is no special row. ScalarFunctionSQL then uses the general form, while
// ScalarArgumentProblems decides whether the dialect can do without the row.
const TUnitForm *FindUnitForm(int id, const QString &normal, TSQLDialect dialect)
{
    const unsigned bit = 1u << unsigned(dialect);
    for (const TUnitForm &f : UnitForms)
        if (f.Id == id && (f.Mask & bit) && normal == QLatin1String(f.Unit))
            return &f;
    return nullptr;
}

// The unit of a DATE_ADD argument "amount unit", DAY when there is none.
QString DateAddUnit(const QString &arg)
{
    // Splits at the first blank of the trimmed text, just as ScalarFunctionSQL does for its amount
    // and unit placeholders. The two must agree, or the row would be chosen for another unit than
    // the one written. "3 months" gives "months".
    const QString t = TrimControl(arg);
    const int space = int(t.indexOf(QLatin1Char(' ')));
    return space >= 0 ? TrimControl(t.mid(space + 1)) : QStringLiteral("DAY");
}

// Ids without any row, such as 35, give null, and ScalarFunctionSQL then writes the bare column.
const TScalarForm *FindForm(int id, TSQLDialect dialect)
{
    const unsigned bit = 1u << unsigned(dialect);
    for (const TScalarForm &f : ScalarForms)
        if (f.Id == id && (f.Mask & bit))
            return &f;
    return nullptr;
}

// For text that a template places between single quotes: it's becomes it''s. The surrounding
// quotes are not added here.
QString Escaped(const QString &s)
{
    QString r = s;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return r;
}

// "$.a.b[0]" as the PostgreSQL path array "{a,b,0}".
QString PgPathArray(const QString &path)
{
    // The caller has already seen the leading '$', so one character is dropped without a test.
    // Reading '[' as '.' and removing ']' turns an index into one more part: ".a.b.0" splits into
    // an empty piece, which is skipped, and a, b and 0.
    QString p = path.mid(1);
    p.replace(QLatin1Char('['), QLatin1Char('.'));
    p.remove(QLatin1Char(']'));
    QStringList parts = p.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = TrimControl(part);
    return QLatin1Char('{') + Escaped(parts.join(QLatin1Char(','))) + QLatin1Char('}');
}

} // namespace

// Returns an empty string when the field has no function and the plain column reference when the
// id has no form. Other methods call it again and compare the text with ColumnExpression to learn
// whether the function is what gets written, so the result must depend on nothing but the field,
// its node and the dialect.
QString TQBSqlGenerator::ScalarFunctionSQL(const TQBTable &node, const TQBField &field) const
{
    if (field.ScalarFunction == 0)
        return QString();
    const QString col = ColumnRef(node, field.Name);
    const TScalarForm *form = FindForm(field.ScalarFunction, Dialect);
    if (!form)
        return col;
    // Just these three ids have rows by unit or type. For DATE_TRUNC (21) and CAST (14) the whole
    // argument is the key, for DATE_ADD (22) only the part behind the amount. On SQLite a CAST to
    // "INTEGER" is looked up as "integer" and gets the form with ROUND. The defaults can be read
    // without a null test because every row of these ids has one.
    const TUnitForm *unitForm = nullptr;
    if (field.ScalarFunction == 21)
        unitForm = FindUnitForm(21, NormalUnit(field.ScalarArg.isEmpty() ? QLatin1String(form->Default) : field.ScalarArg),
                                Dialect);
    else if (field.ScalarFunction == 14)
        unitForm = FindUnitForm(14, NormalUnit(field.ScalarArg.isEmpty() ? QLatin1String(form->Default) : field.ScalarArg),
                                Dialect);
    else if (field.ScalarFunction == 22)
        unitForm = FindUnitForm(22, NormalUnit(DateAddUnit(field.ScalarArg.isEmpty() ? QLatin1String(form->Default)
                                                                                      : field.ScalarArg)),
                                Dialect);

    QString arg;
    // A row without a default ignores whatever argument the field holds. {col} is replaced in the
    // built-in default only; in an argument that was typed it stays as it is.
    if (form->Default) {
        if (!field.ScalarArg.isEmpty()) {
            arg = field.ScalarArg;
        } else {
            arg = QLatin1String(form->Default);
            arg.replace(QLatin1String("{col}"), col);
        }
    }

    const QString tpl = QLatin1String(unitForm ? unitForm->Form : form->Form);
    // Apart from {start} and {len}, the placeholder groups are filled for every function, whether
    // they make sense for it or not. A template reads just the names it contains, so the rest goes
    // unused.
    QMap<QString, QString> values;
    values[QStringLiteral("col")] = col;
    values[QStringLiteral("arg")] = arg;
    values[QStringLiteral("argq")] = Escaped(arg);
    // "3, 5" gives start 3 and length 5. Without a comma both keep their preset values, 1 and 50.
    if (field.ScalarFunction == 6) {
        QString start = QStringLiteral("1"), len = QStringLiteral("50");
        const int comma = arg.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            start = TrimControl(arg.left(comma));
            len = TrimControl(arg.mid(comma + 1));
        }
        values[QStringLiteral("start")] = start;
        values[QStringLiteral("len")] = len;
    }
    {
        // Split at the first comma, so a comma inside the fill text survives: "10, ','" gives n =
        // 10 and pad = ','. The fill keeps its own quotes, because the templates insert it as a
        // complete literal; a missing one becomes a blank in quotes.
        const int comma = arg.indexOf(QLatin1Char(','));
        const QString pad = comma >= 0 ? TrimControl(arg.mid(comma + 1)) : QString();
        values[QStringLiteral("n")] = TrimControl(comma >= 0 ? arg.left(comma) : arg);
        values[QStringLiteral("pad")] = pad.isEmpty() ? QStringLiteral("' '") : pad;
    }
    {
        // "-3 months" gives num -3, unit MONTH and unitq months; a lone "5" counts as days. The
        // blocks around these groups keep `comma`, `pad`, `num` and the like from clashing.
        const QString t = TrimControl(arg);
        const int space = t.indexOf(QLatin1Char(' '));
        const QString num = space >= 0 ? t.left(space) : t;
        // Engines that take the unit as a word know it in the singular only.
        const QString raw = space >= 0 ? TrimControl(t.mid(space + 1)) : QStringLiteral("DAY");
        const QString normal = NormalUnit(raw);
        // A unit outside DateUnits goes through as typed, so an engine can still receive a word
        // that this code does not know.
        const QString unit = IsKnownUnit(normal, true) ? normal.toUpper() : raw;
        // Keeps SQLite's modifier from getting two signs: "1 DAY" is written as '+1 DAY', while
        // "-1 DAY" stays '-1 DAY'.
        const bool signedNum = num.startsWith(QLatin1Char('-')) || num.startsWith(QLatin1Char('+'));
        values[QStringLiteral("sign")] = signedNum ? QString() : QStringLiteral("+");
        values[QStringLiteral("num")] = num;
        values[QStringLiteral("numq")] = Escaped(num);
        values[QStringLiteral("unit")] = unit;
        values[QStringLiteral("unitq")] = Escaped(raw);  // SQLite reads any letter case and plurals
    }
    {
        // PostgreSQL has separate operators for a path and for a single key, and within each pair
        // the one with the extra '>' returns text instead of JSON. For function 32, "$.a.b" gives
        // #>> with '{a,b}' and "name" gives ->> with 'name'; function 33 takes #> and -> instead.
        const QString path = TrimControl(arg);
        const bool json = field.ScalarFunction == 33;
        const bool dollar = path.startsWith(QLatin1Char('$'));
        values[QStringLiteral("jop")] = dollar ? (json ? QStringLiteral("#>") : QStringLiteral("#>>"))
                                               : (json ? QStringLiteral("->") : QStringLiteral("->>"));
        values[QStringLiteral("jpath")] = dollar ? PgPathArray(path) : Escaped(path);
    }

    // One pass over the template, so text that the user typed is never expanded again.
    QString out;
    for (int i = 0; i < tpl.size(); ++i) {
        if (tpl.at(i) == QLatin1Char('{')) {
            const int close = tpl.indexOf(QLatin1Char('}'), i);
            // Without a closing brace, or with a name that is not in the map, the lookup ends at
            // constEnd. The brace is then copied like any other character and the scan goes on
            // right behind it.
            const auto it = close > i ? values.constFind(tpl.mid(i + 1, close - i - 1)) : values.constEnd();
            if (it != values.constEnd()) {
                out += it.value();
                i = close;
                continue;
            }
        }
        out += tpl.at(i);
    }
    return out;
}

// Finds DATE_TRUNC and DATE_ADD units that the dialect has no way to write. Generate adds the
// entries to its problems and then returns comment lines instead of a statement, so a unit refused
// here by mistake would block the whole query.
QStringList TQBSqlGenerator::ScalarArgumentProblems() const
{
    QStringList out;
    const unsigned bit = 1u << unsigned(Dialect);
    for (const auto &n : M.Nodes) {
        if (n->Kind == nkNote)
            continue;
        for (const TQBField &f : n->Fields) {
            if (!f.Selected || f.Aggregate != agNone || (f.ScalarFunction != 21 && f.ScalarFunction != 22))
                continue;
            if (ColumnExpression(*n, f) != ScalarFunctionSQL(*n, f))
                continue;  // a wrapper, window function or CASE stands in its place
            // The result is used without a null test. This relies on ids 21 and 22 each ending in
            // an ALL row, and on each of their rows having a default.
            const TScalarForm *form = FindForm(f.ScalarFunction, Dialect);
            const QString arg = f.ScalarArg.isEmpty() ? QLatin1String(form->Default) : f.ScalarArg;
            QString unit;
            bool ok;
            if (f.ScalarFunction == 21) {
                // Dialects in TruncByRow need a row for the unit: InterBase has year, month, week
                // and day, so "hour" is refused there. SQL Server takes the unit as a bare word,
                // which must be one of DateUnits. The remaining dialects pass the text on to the
                // engine unchecked, so "decade" gets through for PostgreSQL.
                unit = NormalUnit(arg);
                ok = (!(TruncByRow & bit) || FindUnitForm(21, unit, Dialect))
                     && (Dialect != sdSQLServer || IsKnownUnit(unit, true));
            } else {
                // PostgreSQL and the standard dialect put the whole argument into an INTERVAL
                // literal and are not checked. Elsewhere the unit must be known and must not be
                // quarter. InterBase needs a row as well, so "1 WEEK" passes there and "1 MONTH"
                // is a problem.
                unit = NormalUnit(DateAddUnit(arg));
                ok = (Dialect == sdPostgreSQL || Dialect == sdStandard || IsKnownUnit(unit, false))
                     && (Dialect != sdInterBase || FindUnitForm(22, unit, Dialect));
            }
            if (!ok)
                out << QStringLiteral("ERROR: ") + (f.ScalarFunction == 21 ? QStringLiteral("DATE_TRUNC")
                                                                             : QStringLiteral("DATE_ADD"))
                           + QStringLiteral(" by '") + unit + QStringLiteral("' on ") + n->Name + QLatin1Char('.')
                           + f.Name + QStringLiteral(" cannot be written for ")
                           + QLatin1String(DialectInfo(Dialect).EngineName)
                           + QStringLiteral(" -- the statement is not written");
        }
    }
    return out;
}

// Unlike the problems above, these do not stop the statement: Generate writes them as comment
// lines behind the FROM clause. A text is listed once, however many fields cause it.
QStringList TQBSqlGenerator::ScalarFunctionCaveats() const
{
    QStringList out;
    for (const auto &n : M.Nodes) {
        if (n->Kind == nkNote)
            continue;
        for (const TQBField &f : n->Fields) {
            if (!f.Selected || f.Aggregate != agNone || f.ScalarFunction == 0)
                continue;
            const TScalarForm *form = FindForm(f.ScalarFunction, Dialect);
            if (!form || !form->Caveat || ColumnExpression(*n, f) != ScalarFunctionSQL(*n, f))
                continue;
            const QString text = QStringLiteral("WARNING: ") + QLatin1String(form->Caveat);
            if (!out.contains(text))
                out << text;
        }
    }
    return out;
}

// Built on the first call and handed out by reference, so the entries stay valid afterwards. The
// numbers are ids of ScalarForms; an id listed here without a row there would yield the bare
// column. Ids with rows but no entry, such as 2, 3, 13 and 29, are still written when a field
// carries them.
const std::vector<TQBScalarCategory> &ScalarFunctionCatalogue()
{
    static const std::vector<TQBScalarCategory> catalogue = {
        {"String functions",
         {{"TRIM(field)", 1},
          {"UPPER(field)", 4},
          {"LOWER(field)", 5},
          {"LENGTH / CHAR_LENGTH", 7},
          {"SUBSTRING(field, start, len)", 6},
          {"LEFT(field, n)", 10},
          {"RIGHT(field, n)", 11},
          {"REPLACE(field, old, new)", 8},
          {"CONCAT(field, str2)", 9},
          {"LPAD(field, n, pad)", 12},
          {"STRING_AGG / LISTAGG", 38}}},
        {"Numeric functions",
         {{"ROUND(field, decimals)", 16},
          {"FLOOR(field)", 17},
          {"CEILING / CEIL(field)", 18},
          {"ABS(field)", 19},
          {"MOD(field, divisor)", 20}}},
        {"Date/Time functions",
         {{"YEAR(field)", 24},
          {"MONTH(field)", 25},
          {"DAY(field)", 26},
          {"DATE_TRUNC(unit, field)", 21},
          {"DATE_ADD(field, n unit)", 22},
          {"DATE_DIFF(field, ref)", 23},
          {"NOW / CURRENT_TIMESTAMP", 27},
          {"CURRENT_DATE", 28}}},
        {"JSON functions",
         {{"JSON_OBJECT(key, val,...)", 30},
          {"JSON_AGG(field)", 31},
          {"JSON_ARRAY_AGG(field)", 34},
          {"JSON_VALUE(field, path)", 32},
          {"JSON_QUERY(field, path)", 33}}},
        {"Type conversion", {{"CAST(field AS type)", 14}, {"CONVERT(type, field)", 15}}},
    };
    return catalogue;
}

const TQBScalarCategory &ScalarFunctionCategory(int index)
{
    const auto &c = ScalarFunctionCatalogue();
    // An index out of range, negative ones included, gives the first category, so the reference is
    // valid for any input.
    return (index >= 0 && index < int(c.size())) ? c[size_t(index)] : c.front();
}

} // namespace qv
