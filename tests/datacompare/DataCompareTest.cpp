// The data compare's logic on SQLite: values, key order, key detection, the
// streamed merge and the synchronisation script as exact text per dialect.
#include "DataCompareFixtures.h"
#include "TestSupport.h"

#include "compare/DataCompare.h"
#include "platform/Catalog.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

using namespace qv;
using namespace dctest;

namespace {

// The helper takes the text as it stands and normalises nothing, so a test has to pass the
// canonical form itself: "12.5", not "12.50". Latin-1 is enough because numbers are plain ASCII.
TDCValue Num(const char *t) { return {TDCValueKind::Number, QString::fromLatin1(t)}; }
TDCValue Txt(const QString &t) { return {TDCValueKind::Text, t}; }
// A default-constructed TDCValue is NULL. It differs from a text value that is empty or that reads
// "NULL".
TDCValue Nul() { return {}; }

// One SQLite file in its own temporary directory. Dir is declared before Conn, so Conn is
// destroyed first and the directory is removed only after that; the other order would delete the
// file under a live connection.
struct SqliteDb {
    QTemporaryDir Dir;
    TDBConnection Conn;
    // A constructor cannot use the ASSERT macros, which return from the function. A failed open is
    // therefore recorded as a test failure with the driver's message, and the test goes on to its
    // next statement.
    explicit SqliteDb(const char *name = "a.db")
    {
        Conn.Params << QStringLiteral("DriverID=SQLite") << QStringLiteral("Database=") + Dir.filePath(QString::fromLatin1(name));
        QString e;
        EXPECT_TRUE(Conn.Open(&e)) << e.toStdString();
    }
    QSqlDatabase Db() const { return Conn.Database(); }
};

} // namespace

// Each row hands DCValueOf what a driver would return and expects one kind and one text. Two
// databases that store the same value in different types can only compare equal if both come out
// in this form.
TEST(DataCompareValues, FieldValuesTakeOneFormOnBothSides)
{
    using F = TDCForm;
    using K = TDCValueKind;
    // Field is kept apart from the type inside Value because the two may disagree: "0012.5000"
    // arrives as a string, but its field type is Double, so it becomes the number 12.5. The same
    // kind of string in a QString field, "0012.50", stays text with its zeros.
    struct Case { const char *Name; QVariant Value; QMetaType::Type Field; TDCForm Form; TDCValueKind Kind; const char *Text; };
    // Form settles what the variant alone cannot. double(0.1f) is about 0.10000000149, and only
    // Float4 tells the conversion to write it back as 0.1. Likewise PaddedText drops the blanks at
    // the end of "ab    ", while Text keeps the one in "ab ".
    const Case cases[] = {
        {"null", QVariant(QMetaType(QMetaType::Int)), QMetaType::Int, F::Auto, K::Null, ""},
        {"text NULL", QVariant(QStringLiteral("NULL")), QMetaType::QString, F::Auto, K::Text, "NULL"},
        {"integer", QVariant(qlonglong(-42)), QMetaType::LongLong, F::Auto, K::Number, "-42"},
        {"double", QVariant(1.5), QMetaType::Double, F::Auto, K::Number, "1.5"},
        {"round double", QVariant(100.0), QMetaType::Double, F::Auto, K::Number, "100"},
        {"1e20 as a double", QVariant(1e20), QMetaType::Double, F::Float8, K::Number, "100000000000000000000"},
        {"FLOAT widened to double", QVariant(double(0.1f)), QMetaType::Double, F::Float4, K::Number, "0.1"},
        {"decimal as text", QVariant(QStringLiteral("0012.5000")), QMetaType::Double, F::Auto, K::Number, "12.5"},
        {"negative zero", QVariant(QStringLiteral("-0.000")), QMetaType::Double, F::Auto, K::Number, "0"},
        {"decimal in exponent form", QVariant(QStringLiteral("1e+06")), QMetaType::Double, F::Decimal, K::Number, "1000000"},
        {"decimal of 18 digits", QVariant(QStringLiteral("1234567890123456.78")), QMetaType::Double, F::Decimal, K::Number,
         "1234567890123456.78"},
        {"text that looks like a number", QVariant(QStringLiteral("0012.50")), QMetaType::QString, F::Auto, K::Text, "0012.50"},
        {"text BLOB as bytes", QVariant(QByteArray("caf\xc3\xa9")), QMetaType::QByteArray, F::Text, K::Text, "caf\xc3\xa9"},
        {"CHAR blank-padded", QVariant(QStringLiteral("ab    ")), QMetaType::QString, F::PaddedText, K::Text, "ab"},
        {"VARCHAR keeps its blanks", QVariant(QStringLiteral("ab ")), QMetaType::QString, F::Text, K::Text, "ab "},
        {"bool", QVariant(true), QMetaType::Bool, F::Auto, K::Bool, "1"},
        {"bytes", QVariant(QByteArray("\x00\xff", 2)), QMetaType::QByteArray, F::Auto, K::Binary, "00ff"},
        {"date", QVariant(QDate(2024, 2, 29)), QMetaType::QDate, F::Auto, K::Date, "2024-02-29"},
        {"timestamp", QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))), QMetaType::QDateTime, F::Auto, K::DateTime,
         "2024-01-02 03:04:05"},
        {"timestamp with milliseconds", QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 120))), QMetaType::QDateTime,
         F::Auto, K::DateTime, "2024-01-02 03:04:05.12"},
        {"timestamp read as text", QVariant(QStringLiteral("2024-01-02 03:04:05.1230")), QMetaType::QString, F::DateTime,
         K::DateTime, "2024-01-02 03:04:05.123"},
        {"array", QVariant(QVariantList{QStringLiteral("English"), QStringLiteral("a b"), QString(), QVariant()}),
         QMetaType::QVariantList, F::Auto, K::Text, "{English,\"a b\",\"\",NULL}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The expected text is UTF-8, so the result goes through toStdString below; for bytes the
        // text is lower-case hex, two digits to a byte.
        const TDCValue v = DCValueOf(c.Value, c.Field, c.Form);
        EXPECT_EQ(v.Kind, c.Kind);
        EXPECT_EQ(v.Text.toStdString(), c.Text);
    }
    EXPECT_FALSE(DCSameValue(Nul(), Txt(QStringLiteral("NULL")))) << "NULL is not the text NULL";
    EXPECT_TRUE(DCSameValue(Nul(), Nul()));
    // Number and Bool meet on their text, so a 1 in an engine that keeps flags as integers equals
    // a true in one that has a boolean type.
    EXPECT_TRUE(DCSameValue(Num("1"), TDCValue{TDCValueKind::Bool, QStringLiteral("1")}));
    // The text "00ff" is four characters, while the binary value with that same hex is two bytes.
    // Comparing the Text members alone would wrongly call them equal.
    EXPECT_FALSE(DCSameValue(Txt(QStringLiteral("00ff")), TDCValue{TDCValueKind::Binary, QStringLiteral("00ff")}));
    // Text held as bytes on the other side is the same where its UTF-8 is those bytes, and only then.
    EXPECT_TRUE(DCSameValue(TDCValue{TDCValueKind::Binary, QStringLiteral("4ac3bc7227")}, Txt(QString::fromUtf8("J\xc3\xbcr'"))));
    // Here the ü is the single byte fc, as in Latin-1, where UTF-8 needs c3 bc. The bytes are not
    // the UTF-8 of the text, so the values differ.
    EXPECT_FALSE(DCSameValue(TDCValue{TDCValueKind::Binary, QStringLiteral("4afc7227")}, Txt(QString::fromUtf8("J\xc3\xbcr'"))));
    // Byte 31 is the character "1", but the comparison of bytes with UTF-8 is for text only: a
    // number does not equal the bytes that spell it.
    EXPECT_FALSE(DCSameValue(TDCValue{TDCValueKind::Binary, QStringLiteral("31")}, Num("1")));
}

// The engines' own text forms, as the client libraries read them, meet the
// values the other engines' drivers hand over in one form.
TEST(DataCompareValues, EngineTextTakesTheSameForm)
{
    using F = TDCForm;
    using K = TDCValueKind;
    // Text is a QByteArray because the input is the raw text of a client library. Built from a
    // plain literal it ends at the first zero byte, which is why the raw bytes row passes its
    // length of 2.
    struct Case { const char *Name; QByteArray Text; TDCForm Form; TDCValueKind Kind; const char *Canonical; };
    // Zoned times are moved to UTC by taking the offset off: 2024-03-01 00:30 at +05:30 is 19:00
    // the day before, which is 29 February in a leap year. "infinity" has no offset to take off
    // and stays a DateTime, not a DateTimeUtc. Fractions lose their trailing zeros, and a fraction
    // of zeros goes altogether, so .500000 becomes .5 and .000 disappears.
    const Case cases[] = {
        {"PostgreSQL double 1e+20", "1e+20", F::Float8, K::Number, "100000000000000000000"},
        {"MariaDB double 1e20", "1e20", F::Float8, K::Number, "100000000000000000000"},
        {"numeric 100000000000000000000", "100000000000000000000", F::Decimal, K::Number, "100000000000000000000"},
        {"PostgreSQL real 0.1", "0.1", F::Float4, K::Number, "0.1"},
        {"MariaDB FLOAT read at double precision", "0.10000000149011612", F::Float4, K::Number, "0.1"},
        {"single precision keeps its digits", "0.33333334", F::Float4, K::Number, "0.33333334"},
        {"double negative zero", "-0", F::Float8, K::Number, "0"},
        {"double infinity", "-Infinity", F::Float8, K::Number, "-Infinity"},
        {"round numeric", "1000000.00", F::Decimal, K::Number, "1000000"},
        {"small exponent", "1.5E-3", F::Decimal, K::Number, "0.0015"},
        {"numeric NaN", "NaN", F::Decimal, K::Text, "NaN"},
        {"integer", "-42", F::Integer, K::Number, "-42"},
        {"CHAR", "ab   ", F::PaddedText, K::Text, "ab"},
        {"binary-collated text", "a", F::Text, K::Text, "a"},
        {"unicode text", "\xc3\xa9\xe4\xb8\xad", F::Text, K::Text, "\xc3\xa9\xe4\xb8\xad"},
        {"bytea hex", "\\x00FF", F::ByteaText, K::Binary, "00ff"},
        {"bytea escapes", "a\\\\b\\001", F::ByteaText, K::Binary, "615c6201"},
        {"raw bytes", QByteArray("\x00\xff", 2), F::Binary, K::Binary, "00ff"},
        {"boolean", "t", F::Bool, K::Bool, "1"},
        {"microseconds", "2024-01-02 03:04:05.500000", F::DateTime, K::DateTime, "2024-01-02 03:04:05.5"},
        {"whole seconds", "2024-01-02 03:04:05.000", F::DateTime, K::DateTime, "2024-01-02 03:04:05"},
        {"time", "10:11:12.250", F::Time, K::Time, "10:11:12.25"},
        {"zone ahead", "2024-01-02 01:04:05.5+02", F::DateTimeZone, K::DateTimeUtc, "2024-01-01 23:04:05.5"},
        {"zone with minutes, across February", "2024-03-01 00:30:00+05:30", F::DateTimeZone, K::DateTimeUtc, "2024-02-29 19:00:00"},
        {"zone behind", "2023-12-31 23:00:00-03", F::DateTimeZone, K::DateTimeUtc, "2024-01-01 02:00:00"},
        {"UTC", "2024-01-02 03:04:05+00", F::DateTimeZone, K::DateTimeUtc, "2024-01-02 03:04:05"},
        {"infinity", "infinity", F::DateTimeZone, K::DateTime, "infinity"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const TDCValue v = DCValueFromText(c.Text, c.Form);
        EXPECT_EQ(v.Kind, c.Kind);
        EXPECT_EQ(v.Text.toStdString(), c.Canonical);
    }
    // An instant keeps its zone in a literal where the engine reads one.
    const TDCValue utc{K::DateTimeUtc, QStringLiteral("2024-01-01 23:04:05.5")};
    // The stored text has no zone, since the kind DateTimeUtc already says it. PostgreSQL gets +00
    // added, because it would otherwise read the literal in the session's time zone; the MySQL
    // literal is written without one.
    EXPECT_EQ(DCSqlValue(utc, sdPostgreSQL), QStringLiteral("'2024-01-01 23:04:05.5+00'"));
    EXPECT_EQ(DCSqlValue(utc, sdMySQL), QStringLiteral("'2024-01-01 23:04:05.5'"));
    // Firebird keeps four digits of a second and refuses a literal with more.
    struct Cut { TDCValue Value; TSQLDialect Dialect; const char *Sql; };
    // The digits are cut, not rounded: .904766 becomes .9047, where rounding would give .9048.
    // With .00005 the four digits left are all zero, so the point goes too. Only date and time
    // kinds are cut; a text that looks like a time keeps all its digits.
    const Cut cuts[] = {
        {{K::DateTime, QStringLiteral("2026-12-29 14:56:01.904766")}, sdFirebird, "'2026-12-29 14:56:01.9047'"},
        {{K::DateTime, QStringLiteral("2026-12-29 14:56:01.904766")}, sdPostgreSQL, "'2026-12-29 14:56:01.904766'"},
        {{K::DateTime, QStringLiteral("2026-12-29 14:56:01.00005")}, sdFirebird, "'2026-12-29 14:56:01'"},
        {{K::Time, QStringLiteral("10:11:12.12340")}, sdFirebird, "'10:11:12.1234'"},
        {{K::DateTimeUtc, QStringLiteral("2024-01-01 23:04:05.123456")}, sdFirebird, "'2024-01-01 23:04:05.1234'"},
        {{K::Text, QStringLiteral("12:00:00.123456")}, sdFirebird, "'12:00:00.123456'"},
    };
    for (const Cut &c : cuts) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(DCSqlValue(c.Value, c.Dialect).toStdString(), c.Sql);
    }
    // Firebird reads no exact literal of more than 18 digits but BIGINT's: a longer number goes as a double, in
    // the shortest form that reads back as the same double when it has more digits than a double keeps.
    struct Literal { const char *Plain; TSQLDialect Dialect; const char *Sql; };
    // The limits are tried on both sides. For Firebird, 1234567890123456.78 has 18 digits and
    // stays exact, while 123456789012345678.9 has 19 and turns into a double. -9223372036854775808
    // is BIGINT's lowest value and stays, but the same digits without the sign are one past its
    // highest. For MySQL, 65 digits or 38 decimals still go as they are; 2.5E-39 would need 40
    // decimals.
    const Literal literals[] = {
        {"100000000000000000000", sdFirebird, "1E20"},        {"100000000000000000000", sdPostgreSQL, "100000000000000000000"},
        {"-0.000000000000000000015", sdFirebird, "-1.5E-20"}, {"1234567890123456.78", sdFirebird, "1234567890123456.78"},
        {"123456789012345678.9", sdFirebird, "1.2345678901234568E17"},
        {"-9223372036854775808", sdFirebird, "-9223372036854775808"}, {"9223372036854775808", sdFirebird, "9.223372036854776E18"},
        // MariaDB cuts a decimal literal past 65 digits or 38 after the point: a double read as such goes in exponent notation.
        {"1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942"
         "523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142"
         "494579258788820056842838115669472196386865459400540160", sdMySQL, "1E300"},
        {"-0.0000000000000000000000000000000000000025", sdMySQL, "-2.5E-39"},
        {"12345678901234567890123456789012345678901234567890123456789012345", sdMySQL, "12345678901234567890123456789012345678901234567890123456789012345"},
        {"0.12345678901234567890123456789012345678", sdMySQL, "0.12345678901234567890123456789012345678"},
    };
    for (const Literal &l : literals) {
        SCOPED_TRACE(l.Plain);
        EXPECT_EQ(DCSqlValue(Num(l.Plain), l.Dialect).toStdString(), l.Sql);
    }
}

// The merge walks two sorted reads side by side, so DCCompareValues has to order keys just as the
// ORDER BY of those reads does. Where they disagree, a row present on both sides would be taken
// for one missing on each.
TEST(DataCompareValues, KeysOrderLikeTheReadsDo)
{
    struct Case { TDCValue A; TDCValue B; int Sign; };
    // NULL comes before everything, and a number comes before a text whatever they hold, so 99
    // precedes "1". Numbers go by value, not by their characters: "9" is below "10", and 12.45 is
    // below 12.5 although 45 is more than 5.
    const Case cases[] = {
        {Nul(), Num("-5"), -1},
        {Num("9"), Num("10"), -1},
        {Num("-10"), Num("-9"), -1},
        {Num("12"), Num("12.5"), -1},
        {Num("12.45"), Num("12.5"), -1},
        {Num("3"), Num("3"), 0},
        {Txt(QStringLiteral("B")), Txt(QStringLiteral("a")), -1},
        {Txt(QStringLiteral("a")), Txt(QStringLiteral("ab")), -1},
        // Above U+FFFF comes after U+FFFD in code point order, although UTF-16 puts it first.
        {Txt(QString::fromUtf8("\xef\xbf\xbd")), Txt(QString::fromUtf8("\xf0\x9f\x98\x80")), -1},
        {Txt(QString::fromUtf8("\xc3\xa9")), Txt(QString::fromUtf8("\xe4\xb8\xad")), -1},
        {Num("99"), Txt(QStringLiteral("1")), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << (&c - cases));
        const int r = DCCompareValues(c.A, c.B);
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1 before the check: 7
        // gives 1 - 0 = 1, and -7 gives 0 - 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.Sign) << c.A.Text.toStdString() << " vs " << c.B.Text.toStdString();
        // Swapping the operands must flip the sign. An order that fails this would make the
        // outcome of the merge depend on which table is the source.
        const int back = DCCompareValues(c.B, c.A);
        EXPECT_EQ((back > 0) - (back < 0), -c.Sign);
    }
    // Composite keys compare part by part: ("a|", "b") and ("a", "|b") never meet.
    EXPECT_NE(DCCompareKeys({Txt(QStringLiteral("a|")), Txt(QStringLiteral("b"))},
                            {Txt(QStringLiteral("a")), Txt(QStringLiteral("|b"))}), 0);
}

TEST(DataCompareTables, TypedNamesResolveToTheCatalogueName)
{
    // Each entry is a schema, a name and the form shown to the user. The table in public is listed
    // without its schema, so a bare "orders" finds it, while Items needs "sales." in front.
    const std::vector<TDCTableEntry> listed = {{QStringLiteral("public"), QStringLiteral("orders"), QStringLiteral("orders")},
                                               {QStringLiteral("sales"), QStringLiteral("Items"), QStringLiteral("sales.Items")}};
    struct Case { const char *Typed; TSQLDialect Dialect; const char *Schema; const char *Name; };
    // A name found in the list takes the catalogue's spelling, whatever case was typed:
    // "sales.items" gives Items. One that is not listed follows the dialect, so an unquoted New
    // becomes new on PostgreSQL and new_table becomes NEW_TABLE on Firebird. Quotes keep the case,
    // a doubled quote stands for one, and a dot inside quotes does not split the name: `a.b` is
    // one table.
    const Case cases[] = {
        {"  orders ", sdPostgreSQL, "public", "orders"},
        {"ORDERS", sdPostgreSQL, "public", "orders"},
        {"sales.items", sdPostgreSQL, "sales", "Items"},
        {"\"sales\".\"Items\"", sdPostgreSQL, "sales", "Items"},
        {"other.New", sdPostgreSQL, "other", "new"},
        {"\"Mixed\"\"q\"", sdPostgreSQL, "", "Mixed\"q"},
        {"new_table", sdFirebird, "", "NEW_TABLE"},
        {"`a.b`", sdMySQL, "", "a.b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        const TDCTable t = DCResolveTable(QString::fromUtf8(c.Typed), listed, c.Dialect);
        EXPECT_EQ(t.Schema.toStdString(), c.Schema);
        EXPECT_EQ(t.Name.toStdString(), c.Name);
        // Typed keeps what the user wrote, quotes and case included, with only the outer blanks
        // removed.
        EXPECT_EQ(t.Typed, QString::fromUtf8(c.Typed).trimmed());
    }
}

TEST(DataCompareKeys, PrimaryKeyElseOneUniqueKeyOnNotNullColumns)
{
    SqliteDb s;
    // The tables cover a key found, a key refused and no key. Two of them hold near misses: in
    // uq_null the unique column may be NULL, so several rows can share NULL, and uq_expr has a
    // unique index on an expression and another on only part of the rows. None of these identifies
    // every row by its columns.
    ExecAll(s.Db(), {
        QStringLiteral("CREATE TABLE pk_comp (a INT, b INT, c TEXT, PRIMARY KEY (c, a))"),
        QStringLiteral("CREATE TABLE pk_int (id INTEGER PRIMARY KEY, v TEXT)"),
        QStringLiteral("CREATE TABLE uq_nn (x INT, code TEXT NOT NULL, k1 INT NOT NULL, k2 INT NOT NULL, UNIQUE (k1, k2), UNIQUE (code))"),
        QStringLiteral("CREATE TABLE uq_null (x INT, code TEXT UNIQUE)"),
        QStringLiteral("CREATE TABLE uq_expr (x INT NOT NULL, y INT NOT NULL)"),
        QStringLiteral("CREATE UNIQUE INDEX uq_expr_i ON uq_expr (x, abs(y))"),
        QStringLiteral("CREATE UNIQUE INDEX uq_expr_p ON uq_expr (y) WHERE x > 0"),
        QStringLiteral("CREATE TABLE nokey (a INT, b INT)"),
        QStringLiteral("CREATE TABLE \"o'dd \"\"t\" (\"k'\" INT PRIMARY KEY)"),
    });
    // The attached database gets a table named nokey as well, this time with a primary key.
    // Detection that ignored the schema would mix the two: without a schema nokey has no key, and
    // in aux its key is z.
    Exec(s.Db(), QStringLiteral("ATTACH DATABASE '%1' AS aux").arg(s.Dir.filePath(QStringLiteral("aux.db"))));
    Exec(s.Db(), QStringLiteral("CREATE TABLE aux.nokey (z INT PRIMARY KEY, a INT)"));
    struct Case { const char *Schema; const char *Table; QStringList Key; };
    // Columns come back in the order of the key, not of the table: pk_comp declares a before c,
    // but its key is (c, a). In uq_nn the single column code is expected, not the pair (k1, k2),
    // and never a mix of both.
    const Case cases[] = {
        {"", "pk_comp", {QStringLiteral("c"), QStringLiteral("a")}},
        {"", "pk_int", {QStringLiteral("id")}},
        {"", "uq_nn", {QStringLiteral("code")}},
        {"", "uq_null", {}},
        {"", "uq_expr", {}},
        {"", "nokey", {}},
        {"aux", "nokey", {QStringLiteral("z")}},
        {"", "o'dd \"t", {QStringLiteral("k'")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Schema << "." << c.Table);
        const TDCKeyResult k = DCDetectKeyColumns(s.Db(), sdSQLite, {QString::fromLatin1(c.Schema), QString::fromLatin1(c.Table), {}});
        // A table without a usable key is a normal answer, Ok with no columns. Ok is false only
        // for a failed lookup, so the caller can tell the two apart.
        EXPECT_TRUE(k.Ok) << c.Table << ": " << k.Error.toStdString();
        EXPECT_EQ(k.Columns, c.Key) << c.Table;
    }
}

// The same six rows are written in every listed dialect and compared with a stored file for each.
// The values are picked for what breaks a literal: quotes, a backslash, line breaks, bytes,
// booleans and NULL.
TEST(DataCompareScript, WritesEveryDialectsLiterals)
{
    const TDCValue bin{TDCValueKind::Binary, QStringLiteral("00ff")};
    const TDCValue yes{TDCValueKind::Bool, QStringLiteral("1")};
    std::vector<TDCDiffRow> rows;
    // A row holds its kind, its key as shown, the source values, the target values and the changed
    // flags. Values and flags stand in the order of in.Columns. A row found only in the source has
    // no target values.
    rows.push_back({dkSourceOnly, QString(), {Num("1"), Txt(QStringLiteral("O'Neil \\ x")), Nul(), bin}, {}, {}});
    // The text "NULL" has to come out quoted here, next to a real NULL in the last column that
    // must not be.
    rows.push_back({dkSourceOnly, QString(), {Num("2"), Txt(QStringLiteral("NULL")), yes, Nul()}, {}, {}});
    // Only flag and blob are marked as changed, so they belong in the SET part, and the first two
    // columns, being the key, in the WHERE part.
    rows.push_back({dkDifferent, QString(), {Num("3"), Txt(QStringLiteral("k3")), Nul(), bin},
                    {Num("3"), Txt(QStringLiteral("k3")), yes, {TDCValueKind::Binary, QStringLiteral("01")}},
                    {false, false, true, true}});
    // Only a key column is flagged: no statement, but the row still counts as changed in the grid.
    rows.push_back({dkDifferent, QString(), {Num("4"), Txt(QStringLiteral("k")), Nul(), Nul()},
                    {Num("4"), Txt(QStringLiteral("k")), Nul(), Nul()}, {true, false, false, false}});
    // DELETE statements are written as comment lines. A raw line break inside this key would end
    // the comment and leave the rest of the literal as live SQL, so the key holds both kinds of
    // break and a "-- " of its own.
    rows.push_back({dkTargetOnly, QString(), {}, {Num("5"), Txt(QStringLiteral("line1\nline2\r-- x")), Nul(), Nul()}, {}});
    // Part of this key is NULL. In SQL a comparison with = NULL matches no row, so the condition
    // has to be written with IS NULL.
    rows.push_back({dkTargetOnly, QString(), {}, {Nul(), Txt(QStringLiteral("z")), Nul(), Nul()}, {}});
    struct Case { TSQLDialect Dialect; const char *Golden; };
    const Case cases[] = {{sdSQLite, "script_sqlite.sql"},       {sdPostgreSQL, "script_postgresql.sql"},
                          {sdMySQL, "script_mysql.sql"},         {sdFirebird, "script_firebird.sql"},
                          {sdSQLServer, "script_sqlserver.sql"}, {sdOracle, "script_oracle.sql"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Golden);
        TDCScriptInput in;
        in.Dialect = c.Dialect;
        // The table name contains a double quote, which must be doubled where that is the quoting
        // character. The typed form ends in a line break, and since it goes into the header
        // comment it must not start a new line there.
        in.Table = {QStringLiteral("app"), QStringLiteral("t\"x"), QStringLiteral("app.t\"x\n")};
        in.Columns = {QStringLiteral("ID"), QStringLiteral("Na`me"), QStringLiteral("flag"), QStringLiteral("blob")};
        // The key columns are spelled in another case than in.Columns, ID against id, so they have
        // to be matched without regard to case. The backquote in the second name is MySQL's own
        // quoting character.
        in.KeyColumns = {QStringLiteral("id"), QStringLiteral("NA`ME")};
        // The input holds only a pointer to the rows, so the vector must stay alive and unchanged
        // until BuildSyncScript returns.
        in.Rows = &rows;
        const TDCScript s = BuildSyncScript(in);
        qvtest::ExpectGolden(QStringLiteral("datacompare"), QString::fromLatin1(c.Golden), s.Text);
        EXPECT_EQ(s.Inserts, 2);
        // Two rows are of kind dkDifferent but only one update is counted, because the row with
        // key 4 has nothing but a key column flagged.
        EXPECT_EQ(s.Updates, 1);
        EXPECT_EQ(s.Deletes, 2);
    }
    // Rows is not set at all here: with nothing to write the script is still its two header lines
    // and a blank line, so the builder must accept the missing pointer.
    TDCScriptInput empty;
    empty.Table.Typed = QStringLiteral("t");
    EXPECT_EQ(BuildSyncScript(empty).Text, QStringLiteral("-- Data Sync Script: t\n-- Source \u2192 Target\n\n"));
}

// A source's 0 or 1 goes into a target's boolean column as the target's boolean, elsewhere as the number.
TEST(DataCompareScript, ZeroAndOneIntoABooleanColumnAreBooleans)
{
    struct Case { TSQLDialect Dialect; const char *Expected; };
    // The source value 1 appears in both flag and n. Only flag is boolean in the target, so the
    // same number is written as TRUE in one column and as 1 in the other.
    const Case cases[] = {
        {sdPostgreSQL, "INSERT INTO \"t\" (\"id\",\"flag\",\"n\") VALUES (1,TRUE,1);\nUPDATE \"t\" SET \"flag\" = FALSE WHERE \"id\" = 2;"},
        {sdFirebird, "INSERT INTO \"t\" (\"id\",\"flag\",\"n\") VALUES (1,TRUE,1);\nUPDATE \"t\" SET \"flag\" = FALSE WHERE \"id\" = 2;"},
    };
    std::vector<TDCDiffRow> rows;
    rows.push_back({dkSourceOnly, QString(), {Num("1"), Num("1"), Num("1")}, {}, {}});
    rows.push_back({dkDifferent, QString(), {Num("2"), Num("0"), Num("5")}, {Num("2"), {TDCValueKind::Bool, QStringLiteral("1")}, Num("5")},
                    {false, true, false}});
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.Dialect));
        TDCScriptInput in;
        in.Dialect = c.Dialect;
        in.Table = {QString(), QStringLiteral("t"), QStringLiteral("t")};
        in.Columns = {QStringLiteral("id"), QStringLiteral("flag"), QStringLiteral("n")};
        in.KeyColumns = {QStringLiteral("id")};
        // Targets runs parallel to Columns, one entry for each in the same order. An empty entry
        // means a column that needs no special treatment.
        in.Targets = {{}, {.Boolean = true}, {}};
        in.Rows = &rows;
        const QString text = BuildSyncScript(in).Text;
        QStringList statements;
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("INSERT")) || line.startsWith(QLatin1String("UPDATE")))
                statements << line;
        EXPECT_EQ(statements.join(QLatin1Char('\n')).toStdString(), c.Expected);
    }
}

// Rows of a table that references itself go in after the rows they reference: a chain as
// long as the table (parents of ever higher keys) comes out reversed, a ring keeps key order.
// Computed columns are never written; bit strings go into bit columns as bit literals; a key
// the target's collation cannot hold beside another stays out as a comment.
// A row left out takes along the rows that reference it through the table's key to itself, and theirs in turn,
// whatever their key order; a reference to a row the target holds, a NULL one and a change that leaves the
// reference alone stay.
TEST(DataCompareScript, RowsReferencingALeftOutRowOfTheirTableGoWithIt)
{
    const TDCValue null{TDCValueKind::Null, QString()};
    // Builds a row of two columns, id and parent, with the id also used as the row's key text. A
    // changed row gets 0 as its old parent in the target; a source-only row gets no target values,
    // as in a real compare.
    auto row = [&](TDCDiffKind kind, const char *key, const TDCValue &parent, std::vector<bool> changed = {}) {
        return TDCDiffRow{kind, QString::fromLatin1(key), {Num(key), parent}, kind == dkDifferent ? TDCValues{Num(key), Num("0")} : TDCValues{},
                          std::move(changed)};
    };
    std::vector<TDCDiffRow> rows;
    rows.push_back(row(dkSourceOnly, "-5", Num("3")));            // grandchild, before its parent in key order
    rows.push_back(row(dkSourceOnly, "1", null));                 // left out
    rows.push_back(row(dkSourceOnly, "3", Num("1")));             // child
    rows.push_back(row(dkSourceOnly, "4", Num("9")));             // the target holds 9
    rows.push_back(row(dkSourceOnly, "6", null));
    rows.push_back(row(dkDifferent, "7", Num("1"), {false, true})); // changed to point at 1
    rows.push_back(row(dkDifferent, "8", Num("1"), {false, false}));
    // The numbers are column positions: column 1, the parent, refers to column 0, the id. Both are
    // lists so that a reference over several columns can be given too.
    const std::vector<TDCSelfReference> refs{{{1}, {0}}};
    // From 1 the search reaches 3 and 7, whose parent is 1, and then -5, whose parent is 3. Row -5
    // precedes 3 in the table, so one pass in key order would miss it. Row 8 also points at 1, but
    // its parent column is not flagged as changed, so nothing is written for it. The key given, 1,
    // is not repeated in the answer.
    EXPECT_EQ(DCReferencingLeftOut(rows, refs, {QStringLiteral("1")}), (QStringList{"3", "7", "-5"}));
    EXPECT_TRUE(DCReferencingLeftOut(rows, {}, {QStringLiteral("1")}).isEmpty());
    EXPECT_TRUE(DCReferencingLeftOut(rows, refs, {}).isEmpty());
}

TEST(DataCompareScript, InsertsParentsFirstAndWritesEachColumnAsTheTargetTakesIt)
{
    // Each row refers to the next one, so the last must be written first. At this length a walk
    // that called itself once per link would be 20000 calls deep.
    constexpr int Chain = 20000;
    std::vector<TDCDiffRow> rows;
    for (int i = 1; i <= Chain; ++i)
        rows.push_back({dkSourceOnly, QString::number(i), {Num(QByteArray::number(i)), i < Chain ? Num(QByteArray::number(i + 1)) : TDCValue()}, {}, {}});
    TDCScriptInput in;
    in.Dialect = sdPostgreSQL;
    in.Table = {QString(), QStringLiteral("t"), QStringLiteral("t")};
    in.Columns = {QStringLiteral("id"), QStringLiteral("parent")};
    in.KeyColumns = {QStringLiteral("id")};
    in.SelfReferences = {{{1}, {0}}};
    in.Rows = &rows;
    const QStringList lines = BuildSyncScript(in).Text.split(QLatin1Char('\n'));
    const QStringList inserts = lines.filter(QStringLiteral("INSERT"));
    // This check stops the test when the count is wrong, because first() and last() below must not
    // be called on an empty list.
    ASSERT_EQ(inserts.size(), Chain);
    EXPECT_EQ(inserts.first(), QStringLiteral("INSERT INTO \"t\" (\"id\",\"parent\") VALUES (%1,NULL);").arg(Chain));
    EXPECT_EQ(inserts.last(), QStringLiteral("INSERT INTO \"t\" (\"id\",\"parent\") VALUES (1,2);"));

    // Rows 1 and 2 refer to each other, so no order puts every parent first. The script must still
    // end and write both rows once, here 2 before 1.
    std::vector<TDCDiffRow> ring;
    ring.push_back({dkSourceOnly, QStringLiteral("1"), {Num("1"), Num("2")}, {}, {}});
    ring.push_back({dkSourceOnly, QStringLiteral("2"), {Num("2"), Num("1")}, {}, {}});
    in.Rows = &ring;
    EXPECT_EQ(BuildSyncScript(in).Text.split(QLatin1Char('\n')).filter(QStringLiteral("INSERT")),
              QStringList({QStringLiteral("INSERT INTO \"t\" (\"id\",\"parent\") VALUES (2,1);"),
                           QStringLiteral("INSERT INTO \"t\" (\"id\",\"parent\") VALUES (1,2);")}));

    struct Case { TSQLDialect Dialect; const char *Expected; };
    // A text of binary digits goes in as it is, B'0101'. The number 3 is turned into bits and, for
    // PostgreSQL, filled up to the width of 4: B'0011'. With width 0 MySQL gets just b'11'. The
    // byte 01 becomes B'0001' or b'1' in the same way. Column g is computed by the target and
    // appears in no statement, although row 3 flags it as changed.
    const Case cases[] = {
        {sdPostgreSQL, "INSERT INTO \"t\" (\"id\",\"b\",\"w\") VALUES (1,B'0101',B'0011');\n"
                       "-- Left out, the target holds its key equal to another: 2\n"
                       "UPDATE \"t\" SET \"b\" = B'0001' WHERE \"id\" = 3;"},
        {sdMySQL, "INSERT INTO `t` (`id`,`b`,`w`) VALUES (1,b'0101',b'11');\n"
                  "-- Left out, the target holds its key equal to another: 2\n"
                  "UPDATE `t` SET `b` = b'1' WHERE `id` = 3;"},
    };
    std::vector<TDCDiffRow> typed;
    const TDCValue digits{TDCValueKind::Text, QStringLiteral("0101")};
    typed.push_back({dkSourceOnly, QStringLiteral("1"), {Num("1"), digits, Num("3"), Num("8")}, {}, {}});
    typed.push_back({dkSourceOnly, QStringLiteral("2"), {Num("2"), digits, Num("3"), Num("8")}, {}, {}});
    typed.push_back({dkDifferent, QStringLiteral("3"), {Num("3"), {TDCValueKind::Binary, QStringLiteral("01")}, Num("3"), Num("9")},
                     {Num("3"), digits, Num("3"), Num("8")}, {false, true, false, true}});
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.Dialect));
        TDCScriptInput t;
        t.Dialect = c.Dialect;
        t.Table = {QString(), QStringLiteral("t"), QStringLiteral("t")};
        t.Columns = {QStringLiteral("id"), QStringLiteral("b"), QStringLiteral("w"), QStringLiteral("g")};
        t.KeyColumns = {QStringLiteral("id")};
        // A width of 0 leaves the bits without leading zeros, which suits MySQL, where a shorter
        // value is filled on the left. PostgreSQL's bit(n) refuses a literal of another length.
        const int width = c.Dialect == sdPostgreSQL ? 4 : 0;
        t.Targets = {{}, {.Bits = true, .BitWidth = width}, {.Bits = true, .BitWidth = width}, {.Generated = true}};
        // Colliding lists rows by their key text, the second member of a row, so it must be
        // spelled exactly as there. Row 2 then gives a comment in the place of its INSERT.
        t.Colliding = {QStringLiteral("2")};
        t.Rows = &typed;
        QStringList statements;
        for (const QString &line : BuildSyncScript(t).Text.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("INSERT")) || line.startsWith(QLatin1String("UPDATE")) || line.startsWith(QLatin1String("-- Left")))
                statements << line;
        EXPECT_EQ(statements.join(QLatin1Char('\n')).toStdString(), c.Expected);
    }

    // MariaDB takes a 0 written into an AUTO_INCREMENT column for the next number: the script says to keep it,
    // and puts the session back after; without a 0, or on an engine that keeps it, nothing is said.
    struct Zero { TSQLDialect Dialect; const char *First; const char *Expected; };
    // The old mode is saved in a user variable, the new one is added to it and not put in its
    // place, and the last line restores it. With 2 and 1 as ids there is no zero, and PostgreSQL
    // stores a 0 as given, so both get the plain inserts.
    const Zero zeros[] = {
        {sdMySQL, "0", "SET @qv_sync_mode = @@SESSION.sql_mode;\n"
                       "SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_AUTO_VALUE_ON_ZERO');\n"
                       "INSERT INTO `n` (`id`) VALUES (0);\nINSERT INTO `n` (`id`) VALUES (1);\n"
                       "SET SESSION sql_mode = @qv_sync_mode;\n"},
        {sdMySQL, "2", "INSERT INTO `n` (`id`) VALUES (2);\nINSERT INTO `n` (`id`) VALUES (1);\n"},
        {sdPostgreSQL, "0", "INSERT INTO \"n\" (\"id\") VALUES (0);\nINSERT INTO \"n\" (\"id\") VALUES (1);\n"},
    };
    for (const Zero &z : zeros) {
        SCOPED_TRACE(z.First);
        std::vector<TDCDiffRow> numbered;
        numbered.push_back({dkSourceOnly, QString::fromLatin1(z.First), {Num(z.First)}, {}, {}});
        numbered.push_back({dkSourceOnly, QStringLiteral("1"), {Num("1")}, {}, {}});
        TDCScriptInput t;
        t.Dialect = z.Dialect;
        t.Table = {QString(), QStringLiteral("n"), QStringLiteral("n")};
        t.Columns = {QStringLiteral("id")};
        t.KeyColumns = {QStringLiteral("id")};
        t.Targets = {{.AutoNumber = true}};
        t.Rows = &numbered;
        const TDCScript script = BuildSyncScript(t);
        // Takes everything after the first blank line, which ends the header. The extra line break
        // on the expected side is the empty line that closes the script.
        EXPECT_EQ(script.Text.section(QStringLiteral("\n\n"), 1).toStdString(), std::string(z.Expected) + "\n");
        // Settings counts the statements that only change the session: two before the inserts and
        // one after. They are counted apart from the inserts.
        EXPECT_EQ(script.Settings, z.First[0] == '0' && z.Dialect == sdMySQL ? 3 : 0);
    }
}

TEST(DataCompareSelect, ReadsInCodePointOrderWithTheLimitOfTheDialect)
{
    const TDCTable t{QStringLiteral("s"), QStringLiteral("t"), QString()};
    const QStringList cols = {QStringLiteral("k"), QStringLiteral("n"), QStringLiteral("v")};
    const QStringList key = {QStringLiteral("k"), QStringLiteral("n")};
    struct Case { TSQLDialect Dialect; const char *Sql; };
    // Column k is text and needs a byte-wise order forced on it, in each engine's own way, while n
    // sorts as it is stored. PostgreSQL and Oracle put NULL last in an ascending order, so they
    // get NULLS FIRST to agree with DCCompareValues, where NULL is lowest. The limit moves about
    // as well: TOP follows SELECT, the others end the statement.
    const Case cases[] = {
        {sdSQLServer, "SELECT TOP (11) [k], [n], [v] FROM [s].[t] ORDER BY [k] COLLATE Latin1_General_BIN2, [n]"},
        {sdOracle, "SELECT \"k\", \"n\", \"v\" FROM \"s\".\"t\" ORDER BY NLSSORT(\"k\", 'NLS_SORT=BINARY') NULLS FIRST,"
                   " \"n\" NULLS FIRST FETCH FIRST 11 ROWS ONLY"},
        {sdFirebird, "SELECT \"k\", \"n\", \"v\" FROM \"s\".\"t\" ORDER BY CAST(\"k\" AS VARCHAR(8191) CHARACTER SET OCTETS),"
                     " \"n\" ROWS 11"},
        {sdMySQL, "SELECT `k`, `n`, `v` FROM `s`.`t` ORDER BY CAST(`k` AS BINARY), `n` LIMIT 11"},
        {sdPostgreSQL, "SELECT \"k\", \"n\", \"v\" FROM \"s\".\"t\" ORDER BY CAST(\"k\" AS TEXT) COLLATE \"C\" NULLS FIRST, \"n\" NULLS FIRST LIMIT 11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(DCSelectSQL(c.Dialect, t, cols, key, {TDCKeyOrder::AsText, TDCKeyOrder::AsStored}, 11).toStdString(), c.Sql);
    }
    // A limit of 0 means no limit, so the clause is left out and not written as a limit of no
    // rows.
    EXPECT_EQ(DCSelectSQL(sdSQLite, {QString(), QStringLiteral("t"), QString()}, cols, key, {TDCKeyOrder::AsText, TDCKeyOrder::AsStored}, 0),
              QStringLiteral("SELECT \"k\", \"n\", \"v\" FROM \"t\" ORDER BY \"k\" COLLATE BINARY, \"n\""));
    // SQLite sorts the numbers of a column of numeric affinity before any text: read as text, they are cast.
    EXPECT_EQ(DCSelectSQL(sdSQLite, {QString(), QStringLiteral("t"), QString()}, cols, key, {TDCKeyOrder::AsAnyText, TDCKeyOrder::AsStored}, 0),
              QStringLiteral("SELECT \"k\", \"n\", \"v\" FROM \"t\" ORDER BY CAST(\"k\" AS TEXT) COLLATE BINARY, \"n\""));
    // MySQL casts a text key to bytes anyway, so AsAnyText gives the same statement as AsText
    // there.
    EXPECT_EQ(DCSelectSQL(sdMySQL, t, cols, key, {TDCKeyOrder::AsAnyText, TDCKeyOrder::AsStored}, 0).toStdString(),
              "SELECT `k`, `n`, `v` FROM `s`.`t` ORDER BY CAST(`k` AS BINARY), `n`");
    // Values a driver would round are read as the engine's text, or at double precision.
    const std::vector<TDCForm> forms = {TDCForm::Text, TDCForm::Decimal, TDCForm::Float4};
    // The forms follow cols by position: k as text, n as decimal, v as single precision. Firebird
    // reads only n through a cast, but the ORDER BY still names the bare column, so it sorts by
    // value; sorted as text, 10 would come before 9.
    EXPECT_EQ(DCSelectSQL(sdFirebird, t, cols, key, {TDCKeyOrder::AsText, TDCKeyOrder::AsStored}, 0, forms).toStdString(),
              "SELECT \"k\", CAST(\"n\" AS VARCHAR(64)), \"v\" FROM \"s\".\"t\" ORDER BY CAST(\"k\" AS VARCHAR(8191) CHARACTER SET OCTETS), \"n\"");
    // With the same forms MySQL leaves the decimal alone and casts v instead, since a FLOAT is
    // otherwise sent with fewer digits than it holds.
    EXPECT_EQ(DCSelectSQL(sdMySQL, t, cols, key, {TDCKeyOrder::AsText, TDCKeyOrder::AsStored}, 0, forms).toStdString(),
              "SELECT `k`, `n`, CAST(`v` AS DOUBLE) FROM `s`.`t` ORDER BY CAST(`k` AS BINARY), `n`");
    // A 64-bit key is sorted as a value where the engine's index walk would misplace its lowest one.
    const std::vector<TDCKeyOrder> wide = {TDCKeyOrder::AsInt64, TDCKeyOrder::AsStored};
    // Adding 0 makes the sort key an expression, so the rows are sorted by value and not taken in
    // the order of an index on k. PostgreSQL, next, gets the plain column.
    EXPECT_EQ(DCSelectSQL(sdFirebird, t, cols, key, wide, 0).toStdString(), "SELECT \"k\", \"n\", \"v\" FROM \"s\".\"t\" ORDER BY \"k\" + 0, \"n\"");
    EXPECT_EQ(DCSelectSQL(sdPostgreSQL, t, cols, key, wide, 0).toStdString(),
              "SELECT \"k\", \"n\", \"v\" FROM \"s\".\"t\" ORDER BY \"k\" NULLS FIRST, \"n\" NULLS FIRST");
}

// A is the source and B the target, two separate files. GoogleTest builds a new fixture for each
// test, so tables made in one test are not there in the next and names such as t can be used
// again.
struct DataCompareSqlite : ::testing::Test {
    SqliteDb A{"a.db"};
    SqliteDb B{"b.db"};
};

TEST_F(DataCompareSqlite, MergesByKeyWithColumnsPairedByName)
{
    // The first two keys, ('a|', 'b') and ('a', '|b'), both read "a|b" when simply joined, so a
    // merge on joined keys would pair the wrong rows.
    ExecAll(A.Db(), {
        QStringLiteral("CREATE TABLE t (k1 TEXT NOT NULL, k2 TEXT NOT NULL, v TEXT, n INTEGER, b BLOB, only_src INT,"
                       " PRIMARY KEY (k1, k2))"),
        QStringLiteral("INSERT INTO t VALUES ('a|', 'b', 'same', 1, x'00ff', 1)"),
        QStringLiteral("INSERT INTO t VALUES ('a', '|b', NULL, 2, NULL, 1)"),
        QStringLiteral("INSERT INTO t VALUES ('é', 'x', 'src', 3, x'01', 1)"),
        QStringLiteral("INSERT INTO t VALUES ('中', 'x', 'u', 4, NULL, 1)"),
        QStringLiteral("INSERT INTO t VALUES ('B', 'x', 'src only', 5, NULL, 1)"),
    });
    // The target lists its columns in another order and names them in another case.
    ExecAll(B.Db(), {
        QStringLiteral("CREATE TABLE T2 (N INTEGER, V TEXT, K2 TEXT NOT NULL, K1 TEXT NOT NULL, B BLOB, only_tgt INT,"
                       " PRIMARY KEY (K1, K2))"),
        QStringLiteral("INSERT INTO T2 VALUES (1, 'same', 'b', 'a|', x'00ff', 9)"),
        QStringLiteral("INSERT INTO T2 VALUES (2, 'NULL', '|b', 'a', NULL, 9)"),
        QStringLiteral("INSERT INTO T2 VALUES (3, 'tgt', 'x', 'é', x'02', 9)"),
        QStringLiteral("INSERT INTO T2 VALUES (4, 'u', 'x', '中', NULL, 9)"),
        QStringLiteral("INSERT INTO T2 VALUES (6, 'tgt only', 'y', 'b', NULL, 9)"),
    });
    const TDCRunResult r = Compare(A.Conn, QStringLiteral("t"), B.Conn, QStringLiteral("t2"));
    ASSERT_EQ(int(r.Status), int(TDCRunStatus::Completed)) << r.Error.toStdString();
    // The shared columns keep the source's order and spelling, and TargetColumns gives the
    // target's name at the same position. Columns found on one side only are reported and take no
    // part in the comparison, so the 1 and 9 they hold make no difference.
    EXPECT_EQ(r.Columns, QStringList({"k1", "k2", "v", "n", "b"}));
    EXPECT_EQ(r.TargetColumns, QStringList({"K1", "K2", "V", "N", "B"}));
    EXPECT_EQ(r.SourceOnlyColumns, QStringList({"only_src"}));
    EXPECT_EQ(r.TargetOnlyColumns, QStringList({"only_tgt"}));
    EXPECT_EQ(r.KeyColumns, QStringList({"k1", "k2"}));
    // Each side has five rows. ('a|', 'b') and ('中', 'x') are equal and drop out; ('a', '|b') and
    // ('é', 'x') differ; 'B' exists only in the source and 'b' only in the target. That leaves
    // four. The test must stop on another count, as the rows are read by index below.
    ASSERT_EQ(r.Rows.size(), 4u);
    // Source key order by code point: "B" < "a" < "é" < "中"; then the target-only rows.
    EXPECT_EQ(r.Rows[0].Kind, dkSourceOnly);
    EXPECT_EQ(r.Rows[0].Key, QStringLiteral("B, x"));
    EXPECT_EQ(r.Rows[1].Kind, dkDifferent);
    EXPECT_EQ(r.Rows[1].Key, QStringLiteral("a, |b"));
    EXPECT_EQ(r.Rows[1].Changed, std::vector<bool>({false, false, true, false, false})) << "NULL differs from 'NULL'";
    EXPECT_EQ(r.Rows[2].Kind, dkDifferent);
    EXPECT_EQ(r.Rows[2].Changed, std::vector<bool>({false, false, true, false, true}));
    // Index 2 is v in the shared order, although V is the second column of T2: target values are
    // rearranged to match the source.
    EXPECT_EQ(r.Rows[2].TargetValues[2].Text, QStringLiteral("tgt"));
    // By key, "b" would come before "é". It stands last because target-only rows follow all the
    // others.
    EXPECT_EQ(r.Rows[3].Kind, dkTargetOnly);
    EXPECT_EQ(r.Rows[3].Key, QStringLiteral("b, y"));

    const TDCScript s = Script(r, B.Conn, QStringLiteral("t2"));
    EXPECT_EQ(s.Inserts, 1);
    EXPECT_EQ(s.Updates, 2);
    EXPECT_EQ(s.Deletes, 1);
    // The DELETE lines are made live here too. Otherwise row ('b', 'y') would stay in the target,
    // and the compare below would still find it.
    ApplyScript(B.Conn, s.Text);
    // A second compare of the same tables checks the script by its effect: whatever its wording,
    // no difference may be left.
    const TDCRunResult again = Compare(A.Conn, QStringLiteral("t"), B.Conn, QStringLiteral("t2"));
    ASSERT_EQ(int(again.Status), int(TDCRunStatus::Completed)) << again.Error.toStdString();
    EXPECT_TRUE(again.Rows.empty()) << again.Rows.size();
}

TEST_F(DataCompareSqlite, RowLimitComparesTheSameKeyRangeOnBothSides)
{
    Exec(A.Db(), QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
    Exec(B.Db(), QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
    // Source holds the even ids 2..20, target every id 1..20 with the same values.
    for (int i = 1; i <= 20; ++i) {
        if (i % 2 == 0)
            Exec(A.Db(), QStringLiteral("INSERT INTO t VALUES (%1, 'v%1')").arg(i));
        Exec(B.Db(), QStringLiteral("INSERT INTO t VALUES (%1, 'v%1')").arg(i));
    }
    struct Case { qint64 Limit; int TargetOnly; bool Limited; const char *LimitKey; };
    // With limit 3 the source read gives 2, 4, 6 and the target read 1, 2, 3. Both were cut, and
    // the lower last key, 3, bounds the range: 1 and 3 are only in the target. With limit 12 the
    // source's ten rows all fit, so only the target was cut. At 40 neither side is cut and Limited
    // stays false.
    const Case cases[] = {
        {3, 2, true, "3"},   // target cut at 3: rows 1 and 3 only in the target, 2 matches
        {12, 6, true, "12"}, // target cut at 12: the odd ids to 11
        {0, 10, false, ""},
        {40, 10, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "limit " << c.Limit);
        const TDCRunResult r = Compare(A.Conn, QStringLiteral("t"), B.Conn, QStringLiteral("t"), c.Limit);
        ASSERT_EQ(int(r.Status), int(TDCRunStatus::Completed)) << r.Error.toStdString();
        // The target holds every source id, so any source-only row would be false. With limit 3,
        // ids 4 and 6 would show up as such if the merge went past the last key that the target
        // read reached.
        EXPECT_EQ(Count(r, dkSourceOnly), 0);
        EXPECT_EQ(Count(r, dkDifferent), 0);
        EXPECT_EQ(Count(r, dkTargetOnly), c.TargetOnly);
        EXPECT_EQ(r.Limited, c.Limited);
        EXPECT_EQ(r.LimitKey.toStdString(), c.LimitKey);
    }
}

TEST_F(DataCompareSqlite, RefusesWithoutKeyAndReportsEachFailureWithItsCause)
{
    ExecAll(A.Db(), {QStringLiteral("CREATE TABLE nokey (a INT, b INT)"), QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, v INT)"),
                     QStringLiteral("CREATE TABLE legacy (k TEXT PRIMARY KEY, v INT)"),
                     QStringLiteral("INSERT INTO legacy VALUES (NULL, 1), (NULL, 2), ('a', 3)")});
    ExecAll(B.Db(), {QStringLiteral("CREATE TABLE nokey (a INT, b INT)"), QStringLiteral("CREATE TABLE t (other INT, v INT)"),
                     QStringLiteral("CREATE TABLE legacy (k TEXT PRIMARY KEY, v INT)")});
    // Without a key there is nothing to pair rows by, so the run is refused with a status of its
    // own and not reported as a failure.
    EXPECT_EQ(int(Compare(A.Conn, QStringLiteral("nokey"), B.Conn, QStringLiteral("nokey")).Status), int(TDCRunStatus::NoKey));

    const TDCRunResult missingSource = Compare(A.Conn, QStringLiteral("absent"), B.Conn, QStringLiteral("t"));
    EXPECT_EQ(int(missingSource.Status), int(TDCRunStatus::Failed));
    EXPECT_TRUE(missingSource.Error.contains(QStringLiteral("no such table"))) << missingSource.Error.toStdString();

    const TDCRunResult missingTarget = Compare(A.Conn, QStringLiteral("t"), B.Conn, QStringLiteral("absent"));
    EXPECT_EQ(int(missingTarget.Status), int(TDCRunStatus::Failed));
    EXPECT_TRUE(missingTarget.Error.contains(QStringLiteral("absent"))) << missingTarget.Error.toStdString();

    // The key is taken from the source, and the target's t has no column id. For this status Error
    // carries the name of the missing key column, not a message.
    const TDCRunResult keyMissing = Compare(A.Conn, QStringLiteral("t"), B.Conn, QStringLiteral("t"));
    EXPECT_EQ(int(keyMissing.Status), int(TDCRunStatus::KeyNotInTarget));
    EXPECT_EQ(keyMissing.Error, QStringLiteral("id"));

    // SQLite lets a TEXT primary key hold NULL twice: the second one is reported, not matched.
    const TDCRunResult dup = Compare(A.Conn, QStringLiteral("legacy"), B.Conn, QStringLiteral("legacy"));
    ASSERT_EQ(int(dup.Status), int(TDCRunStatus::Completed)) << dup.Error.toStdString();
    // The source holds NULL, NULL and 'a', and the target is empty. The first NULL and 'a' are
    // source-only, which makes 2; the second NULL is counted as a duplicate and adds no row.
    EXPECT_EQ(dup.Duplicates, 1);
    EXPECT_EQ(dup.DuplicateKeys, QStringList({"NULL"}));
    EXPECT_EQ(Count(dup, dkSourceOnly), 2);
}

TEST_F(DataCompareSqlite, CancelEndsTheRunWithNoDifferencesKept)
{
    const QString fill = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000)"
                                        " INSERT INTO t SELECT x, 'v' || x FROM c");
    for (SqliteDb *s : {&A, &B}) {
        Exec(s->Db(), QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
        Exec(s->Db(), fill);
    }
    // After this every row differs, so a run that got anywhere has found differences. An empty
    // result then shows that they were dropped on cancelling, not that there were none.
    Exec(B.Db(), QStringLiteral("UPDATE t SET v = 'x'"));
    std::atomic<bool> cancel{false};
    qint64 seen = 0;
    TDCRunOptions o;
    o.Cancel = &cancel;
    // Cancels from inside the first progress report, so no second thread or timing is involved.
    // The captured variables must outlive the run, and they do, because DCRunCompare returns
    // before they go out of scope.
    o.Progress = [&](qint64 a, qint64) {
        seen = a;
        cancel = true;
    };
    const TDCRunResult r = DCRunCompare(Side(A.Conn, QStringLiteral("t")), Side(B.Conn, QStringLiteral("t")), o);
    EXPECT_EQ(int(r.Status), int(TDCRunStatus::Cancelled));
    EXPECT_TRUE(r.Rows.empty());
    EXPECT_GT(seen, 0);
    // A count above 0 shows that progress was reported after some reading, and one below 20000
    // that the run stopped before the end of the source.
    EXPECT_LT(seen, 20000);
}
