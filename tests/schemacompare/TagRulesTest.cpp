// The tag rule, dialect detection, Firebird type texts and the type spelling
// that the compare and the migration work by.
#include "compare/DBTagCompare.h"
#include "platform/Catalog.h"

#include <gtest/gtest.h>

using namespace qv;

// A name matches when it carries both tags, compared without regard to case, and the logical name
// is what remains once they are cut off in its own case: "DEV_Customer" with "dev_" gives
// "Customer". Both functions get the same arguments, so a change to the match rule in one of them
// alone shows up here.
TEST(TagRules, MatchAndLogicalName)
{
    struct Case {
        const char *Name, *Initial, *Final;
        bool Match;
        // For a name that does not match, this is the name unchanged, so LogicalTableName can be
        // called without testing the match first.
        const char *Logical;
    };
    // An empty tag asks for nothing, so two empty tags match "Anything". "AB" is used up by the
    // tags "A" and "B" and still matches, which leaves an empty logical name. "A" has the initial
    // tag but not the final one, so nothing is cut from it.
    const Case cases[] = {
        {"DEV_Customer", "dev_", "", true, "Customer"},
        {"Customer", "dev_", "", false, "Customer"},
        {"Orders_old", "", "_OLD", true, "Orders"},
        {"Old", "", "_OLD", false, "Old"},
        {"Orders", "", "_OLD", false, "Orders"},
        {"AB", "A", "B", true, ""},
        {"A", "A", "B", false, ""},
        {"Anything", "", "", true, "Anything"},
    };
    for (const Case &c : cases) {
        // A failed EXPECT lets the loop go on to the next row, and the trace adds the row's name
        // to the failure message, since the line number is the same for all rows.
        SCOPED_TRACE(c.Name);
        const QString n = QString::fromLatin1(c.Name), i = QString::fromLatin1(c.Initial), f = QString::fromLatin1(c.Final);
        EXPECT_EQ(TagsMatch(n, i, f), c.Match);
        EXPECT_EQ(LogicalTableName(n, i, f), QString::fromLatin1(c.Logical));
    }
}

TEST(TagRules, DialectOfDriverKey)
{
    // Keys are read without regard to case or surrounding blanks, as " fb " shows. Several keys
    // share a dialect, MariaDB with MySQL for one, and a key without a dialect of its own, the
    // empty one included, falls back to sdStandard.
    const std::pair<const char *, TSQLDialect> cases[] = {
        {"MySQL", sdMySQL}, {"MariaDB", sdMySQL}, {"MSSQL", sdSQLServer}, {"SQL", sdSQLServer},
        {"IB", sdFirebird}, {"InterBase", sdFirebird}, {" fb ", sdFirebird}, {"PG", sdPostgreSQL},
        {"Postgres", sdPostgreSQL}, {"SQLite", sdSQLite}, {"Ora", sdStandard}, {"ODBC", sdStandard}, {"", sdStandard}};
    for (const auto &[key, dialect] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(DialectOfDriverKey(QString::fromLatin1(key)), dialect);
    }
    // A null connection is a permitted argument and gives the same fallback as an unknown key.
    EXPECT_EQ(DetectConnectionDialect(nullptr), sdStandard);
}

TEST(TagRules, FirebirdTypeText)
{
    struct Case {
        // Len counts bytes and CharLen characters, so they differ under a multi-byte character
        // set: 160 bytes at 4 bytes a character is VARCHAR(40). Scale is zero or negative, as
        // Firebird's system tables store it, and -2 is written as two decimals.
        int Type, Sub, Len, CharLen, Prec, Scale;
        const char *Text;
    };
    // The subtype decides how a whole-number storage type is spelled: type 16 is NUMERIC with
    // subtype 1, DECIMAL with 2 and plain BIGINT with 0. A CHAR without any length becomes
    // CHAR(1). An unfamiliar blob subtype keeps its number in the text, and an unfamiliar type
    // code gives TYPE_26 instead of an empty string.
    const Case cases[] = {
        {37, 0, 160, 40, 0, 0, "VARCHAR(40)"},   {14, 0, 0, 0, 0, 0, "CHAR(1)"},
        {16, 1, 8, 0, 18, -2, "NUMERIC(18,2)"},  {16, 2, 8, 0, 18, -2, "DECIMAL(18,2)"},
        {16, 0, 8, 0, 0, 0, "BIGINT"},           {8, 1, 4, 0, 9, -2, "NUMERIC(9,2)"},
        {7, 2, 2, 0, 4, -1, "DECIMAL(4,1)"},     {8, 0, 4, 0, 0, 0, "INTEGER"},
        {261, 1, 8, 0, 0, 0, "BLOB SUB_TYPE TEXT"}, {261, 0, 8, 0, 0, 0, "BLOB"},
        {261, 5, 8, 0, 0, 0, "BLOB SUB_TYPE 5"}, {26, 0, 0, 0, 0, 0, "TYPE_26"},
        {27, 0, 8, 0, 0, 0, "DOUBLE PRECISION"}, {35, 0, 8, 0, 0, 0, "TIMESTAMP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(FirebirdTypeText(c.Type, c.Sub, c.Len, c.CharLen, c.Prec, c.Scale), QString::fromLatin1(c.Text));
    }
}

// NormalizeDataType evens out the spelling without knowing the engine. CanonicalDataType also
// takes a dialect, because the same word can mean different types on different engines. The first
// lines cover the former and the table covers the latter.
TEST(TagRules, NormalizeAndCanonicalTypes)
{
    // Three steps meet here: blanks are trimmed, case is raised and the alias int4 is replaced by
    // the common name.
    EXPECT_EQ(NormalizeDataType(QStringLiteral(" int4 ")), QStringLiteral("INTEGER"));
    // The two results are compared with each other, so this demands that case and repeated blanks
    // make no difference without fixing the exact spelling of the result.
    EXPECT_EQ(NormalizeDataType(QStringLiteral("NUMERIC(10,  2)")), NormalizeDataType(QStringLiteral("numeric(10, 2)")));
    EXPECT_EQ(NormalizeDataType(QStringLiteral("character varying(50)")), QStringLiteral("VARCHAR(50)"));
    // An enumeration's values keep their case: 'b' and 'B' are two values.
    EXPECT_EQ(NormalizeDataType(QStringLiteral("enum('a','B','it''s',  'x  y')")), QStringLiteral("ENUM('a','B','it''s', 'x  y')"));
    // The same must hold once a dialect is given, or a changed enumeration value that differs in
    // case alone would go unseen by a compare.
    EXPECT_NE(CanonicalDataType(QStringLiteral("enum('b')"), sdMySQL), CanonicalDataType(QStringLiteral("enum('B')"), sdMySQL));
    // Without a dialect a display width is part of the text.
    EXPECT_NE(CanonicalDataType(QStringLiteral("INT(11)"), sdStandard), CanonicalDataType(QStringLiteral("INTEGER"), sdStandard));

    struct Case {
        const char *Type;
        TSQLDialect Dialect;
        const char *Canonical;
    };
    // MySQL's display width is dropped, except that TINYINT(1) is read as BOOLEAN. Its TIMESTAMP
    // becomes LOCAL TIMESTAMP to stay distinct from DATETIME, which takes the name TIMESTAMP. A
    // precision of 6 is PostgreSQL's default and disappears, while on MySQL, where the default is
    // 0, DATETIME(6) keeps it. LONGTEXT and TEXT hold different lengths on MySQL and must not fall
    // together.
    const Case cases[] = {
        {"INT(11)", sdMySQL, "INTEGER"},          {"INT4", sdPostgreSQL, "INTEGER"},
        {"INT(10) UNSIGNED", sdMySQL, "INTEGER UNSIGNED"}, {"TINYINT(1)", sdMySQL, "BOOLEAN"},
        {"BOOL", sdPostgreSQL, "BOOLEAN"},        {"BPCHAR(3)", sdPostgreSQL, "CHAR(3)"},
        {"DECIMAL(12,2)", sdMySQL, "NUMERIC(12,2)"}, {"NUMERIC(12,2)", sdPostgreSQL, "NUMERIC(12,2)"},
        {"DATETIME", sdMySQL, "TIMESTAMP"},       {"BLOB SUB_TYPE TEXT", sdFirebird, "TEXT"},
        {"LONGTEXT", sdMySQL, "LONGTEXT"},        {"FLOAT8", sdPostgreSQL, "DOUBLE PRECISION"},
        {"TEXT", sdMySQL, "TEXT"},                {"TIMESTAMP(6)", sdPostgreSQL, "TIMESTAMP"},
        {"TIMESTAMP", sdMySQL, "LOCAL TIMESTAMP"}, {"DATETIME(6)", sdMySQL, "TIMESTAMP(6)"},
        {"TIMESTAMP WITH TIME ZONE", sdPostgreSQL, "TIMESTAMPTZ"}, {"VARCHAR(15) [1:5]", sdFirebird, "VARCHAR(15)[1:5]"},
        {"DOUBLE", sdMySQL, "DOUBLE PRECISION"},  {"FLOAT", sdMySQL, "REAL"},
        {"FLOAT", sdFirebird, "REAL"},            {"BYTEA", sdPostgreSQL, "BLOB"},
        {"JSONB", sdPostgreSQL, "JSONB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Type);
        // Converting to std::string compares the contents with the literal and lets a failure
        // print both texts in readable form.
        EXPECT_EQ(CanonicalDataType(QString::fromLatin1(c.Type), c.Dialect).toStdString(), c.Canonical);
    }
}

// Every type written to another dialect reads back, as that engine reports it, as what was written:
// the compare after the script finds no type difference.
TEST(TagRules, MappedTypesReadBackAsWritten)
{
    const char *const pgTypes[] = {"INT4", "INT2", "INT8", "BOOL", "VARCHAR(40)", "BPCHAR(2)", "TEXT",
                                   "NUMERIC(12,2)", "FLOAT4", "FLOAT8", "DATE", "TIMESTAMP", "BYTEA", "TIMESTAMPTZ", "UUID"};
    // What each engine reports for the type the mapping writes.
    auto readBack = [](const QString &written, TSQLDialect to) {
        if (to == sdMySQL) {
            // An INTEGER column is reported as INT(11), and the canonical form has to remove that
            // width again for the two texts to agree.
            if (written == QLatin1String("INTEGER")) return QStringLiteral("INT(11)");
            if (written == QLatin1String("BOOLEAN")) return QStringLiteral("TINYINT(1)");
            if (written == QLatin1String("SMALLINT")) return QStringLiteral("SMALLINT(6)");
            if (written == QLatin1String("BIGINT")) return QStringLiteral("BIGINT(20)");
            if (written == QLatin1String("FLOAT")) return QStringLiteral("FLOAT");
        }
        if (to == sdFirebird && written == QLatin1String("FLOAT"))
            return QStringLiteral("FLOAT");
        return written;
    };
    // PostgreSQL is among its own targets, so the case where source and target are the same
    // dialect runs through the same checks.
    for (TSQLDialect to : {sdMySQL, sdFirebird, sdSQLite, sdPostgreSQL}) {
        for (const char *t : pgTypes) {
            SCOPED_TRACE(std::string(t) + " on " + std::to_string(int(to)));
            // Starts as true so that the check below passes only if MapDataType clears the flag
            // itself.
            bool unmapped = true;
            const QString written = MapDataType(QString::fromLatin1(t), sdPostgreSQL, to, &unmapped);
            EXPECT_FALSE(unmapped);
            // Both sides are canonicalised for the target, so types are compared and not
            // spellings. BOOL, for example, is written to MySQL as BOOLEAN, read back as
            // TINYINT(1), and both end as BOOLEAN.
            EXPECT_EQ(CanonicalDataType(readBack(written, to), to), CanonicalDataType(written, to)) << written.toStdString();
        }
    }
    // Starts as false this time, because INTERVAL has to raise it. The values still find a place
    // as text in a LONGTEXT column.
    bool unmapped = false;
    EXPECT_EQ(MapDataType(QStringLiteral("INTERVAL"), sdPostgreSQL, sdMySQL, &unmapped), QStringLiteral("LONGTEXT"));
    EXPECT_TRUE(unmapped);
    // Within one dialect the type keeps its own spelling and is not turned into INTEGER. The flag
    // argument may be left out.
    EXPECT_EQ(MapDataType(QStringLiteral("INT4"), sdPostgreSQL, sdPostgreSQL), QStringLiteral("INT4"));
}

// The types an engine's own schemas use, written for another engine: each has an
// equivalent that keeps its values (range, digits, time zone, the set of allowed values).
TEST(TagRules, TypesAcrossEngines)
{
    struct Case {
        const char *Type;
        TSQLDialect From, To;
        const char *Written;
        // For enum('a','b','it''s') the column becomes VARCHAR(4), the length of it's, and the
        // three values are listed here. A set can hold several members at once, so set('a','bc')
        // needs room for "a,bc", also four characters, and gives no list of values.
        const char *Values; // an enumeration's values, kept by a CHECK
        // A note is not the same as an unmapped type: a row can lose a time zone or part of a
        // range, be noted, and still count as mapped.
        bool Noted;         // the mapping says what it gave up
    };
    // Unsigned types move up to the next type that holds their maximum: int unsigned reaches
    // 4294967295, beyond a signed 32-bit INTEGER, and so becomes BIGINT, while bigint unsigned
    // needs 20 digits and becomes NUMERIC(20,0). TINYINT is signed on MySQL but runs from 0 to 255
    // on SQL Server, hence SMALLINT in one direction and TINYINT UNSIGNED in the other.
    const Case cases[] = {
        {"timestamptz", sdPostgreSQL, sdMySQL, "DATETIME(6)", "", true},
        {"timestamp with time zone", sdPostgreSQL, sdFirebird, "TIMESTAMP", "", true},
        {"jsonb", sdPostgreSQL, sdMySQL, "JSON", "", false},
        {"json", sdPostgreSQL, sdFirebird, "BLOB SUB_TYPE TEXT", "", false},
        {"uuid", sdPostgreSQL, sdMySQL, "CHAR(36)", "", false},
        {"uuid", sdPostgreSQL, sdFirebird, "CHAR(36)", "", false},
        {"enum('a','b','it''s')", sdMySQL, sdPostgreSQL, "VARCHAR(4)", "a|b|it's", false},
        {"set('a','bc')", sdMySQL, sdPostgreSQL, "VARCHAR(4)", "", false},
        {"tinyint(1)", sdMySQL, sdPostgreSQL, "BOOLEAN", "", false},
        {"varbinary(16)", sdMySQL, sdPostgreSQL, "BYTEA", "", false},
        {"int(10) unsigned", sdMySQL, sdPostgreSQL, "BIGINT", "", false},
        {"smallint(5) unsigned", sdMySQL, sdPostgreSQL, "INTEGER", "", false},
        {"tinyint(3) unsigned", sdMySQL, sdPostgreSQL, "SMALLINT", "", false},
        {"bigint(20) unsigned", sdMySQL, sdPostgreSQL, "NUMERIC(20,0)", "", false},
        // SQLite and Firebird hold no whole number above the signed 64-bit range exactly.
        {"bigint(20) unsigned", sdMySQL, sdSQLite, "NUMERIC(20,0)", "", true},
        {"bigint(20) unsigned", sdMySQL, sdFirebird, "BIGINT", "", true},
        {"longtext", sdMySQL, sdPostgreSQL, "TEXT", "", false},
        {"timestamp(6)", sdMySQL, sdPostgreSQL, "TIMESTAMP", "", false},
        {"NUMERIC(12,2)", sdFirebird, sdMySQL, "DECIMAL(12,2)", "", false},
        {"VARCHAR(15) [1:5]", sdFirebird, sdPostgreSQL, "VARCHAR(15)[]", "", false},
        {"INTEGER [1:4]", sdFirebird, sdMySQL, "LONGTEXT", "", true},
        {"TEXT", sdPostgreSQL, sdMySQL, "LONGTEXT", "", false},
        {"BOOLEAN", sdSQLite, sdPostgreSQL, "BOOLEAN", "", false},
        // SQL Server's TIMESTAMP is its row version; its TEXT, NTEXT and IMAGE are kept for old tables only.
        {"timestamp", sdSQLServer, sdPostgreSQL, "BYTEA", "", false},
        {"rowversion", sdSQLServer, sdMySQL, "BINARY(8)", "", false},
        {"timestamp", sdPostgreSQL, sdSQLServer, "DATETIME2", "", false},
        {"text", sdPostgreSQL, sdSQLServer, "NVARCHAR(MAX)", "", false},
        {"ntext", sdSQLServer, sdPostgreSQL, "TEXT", "", false},
        {"image", sdSQLServer, sdPostgreSQL, "BYTEA", "", false},
        {"tinyint(4)", sdMySQL, sdSQLServer, "SMALLINT", "", false},
        {"tinyint(3) unsigned", sdMySQL, sdSQLServer, "TINYINT", "", false},
        {"tinyint", sdSQLServer, sdMySQL, "TINYINT UNSIGNED", "", false},
        // A national text is Unicode; Firebird's NCHAR would be ISO8859_1.
        {"nvarchar(20)", sdSQLServer, sdFirebird, "VARCHAR(20) CHARACTER SET UTF8", "", false},
        {"nchar(3)", sdMySQL, sdFirebird, "CHAR(3) CHARACTER SET UTF8", "", false},
        {"ntext", sdSQLServer, sdFirebird, "BLOB SUB_TYPE TEXT CHARACTER SET UTF8", "", false},
        {"NCHAR(3)", sdFirebird, sdPostgreSQL, "CHAR(3)", "", false},
    };
    for (const Case &c : cases) {
        // The same source type appears with several targets, so the type alone would not identify
        // the row.
        SCOPED_TRACE(std::string(c.Type) + " to " + std::to_string(int(c.To)));
        const TMappedType m = MapColumnType(QString::fromUtf8(c.Type), c.From, c.To);
        EXPECT_EQ(m.Type.toStdString(), c.Written);
        EXPECT_FALSE(m.Unmapped);
        // The values arrive without their quotes and with doubled quotes undone. An empty list
        // joins to an empty string, so the rows with "" also demand that no values are reported.
        EXPECT_EQ(m.Values.join(QLatin1Char('|')).toStdString(), c.Values);
        // Only the presence of a note is checked, so its wording can change freely; the text is
        // printed when the check fails.
        EXPECT_EQ(!m.Note.isEmpty(), c.Noted) << m.Note.toStdString();
    }
    // The diagram holds any engine's spelling: one the target knows stays, another is mapped.
    const std::tuple<const char *, TSQLDialect, const char *> diagram[] = {
        {"timestamp with time zone", sdMySQL, "DATETIME(6)"}, {"int4", sdPostgreSQL, "int4"},
        {"nvarchar(20)", sdPostgreSQL, "VARCHAR(20)"},        {"numeric(12,2)", sdFirebird, "numeric(12,2)"},
        {"jsonb", sdFirebird, "BLOB SUB_TYPE TEXT"},          {"varchar(30)", sdMySQL, "varchar(30)"},
        // PostgreSQL's own types and an array without bounds are no other engine's: their values stay as text.
        {"interval", sdMySQL, "LONGTEXT"},                    {"INTERVAL", sdPostgreSQL, "INTERVAL"},
        {"TEXT[]", sdMySQL, "LONGTEXT"},                      {"tsrange", sdSQLite, "TEXT"},
        {"inet", sdFirebird, "BLOB SUB_TYPE TEXT"},           {"INTEGER [1:4]", sdFirebird, "INTEGER [1:4]"},
        // A name the target reads as another sort of value, or keeps for old columns only, is mapped.
        {"TIMESTAMP", sdSQLServer, "DATETIME2"},              {"timestamp(3)", sdSQLServer, "DATETIME2"},
        {"TEXT", sdSQLServer, "NVARCHAR(MAX)"},               {"NTEXT", sdSQLServer, "NVARCHAR(MAX)"},
        {"IMAGE", sdSQLServer, "VARBINARY(MAX)"},             {"DATETIME2", sdSQLServer, "DATETIME2"},
        {"nvarchar(max)", sdSQLServer, "nvarchar(max)"},      {"TIMESTAMP", sdMySQL, "TIMESTAMP"},
        // A name the target reads with another sign, or as another type it spells otherwise, is
        // mapped (MariaDB's REAL is its DOUBLE, SQL Server's TINYINT holds no negative number);
        // the target's own name for a type stays (FLOAT on MariaDB and Firebird).
        {"REAL", sdMySQL, "FLOAT"},                           {"TINYINT", sdSQLServer, "SMALLINT"},
        {"FLOAT", sdFirebird, "FLOAT"},                       {"float", sdMySQL, "float"},
        {"REAL", sdSQLite, "REAL"},                           {"INTEGER", sdSQLServer, "INTEGER"},
        {"NCHAR(5)", sdFirebird, "CHAR(5) CHARACTER SET UTF8"}, {"NVARCHAR(5)", sdFirebird, "VARCHAR(5) CHARACTER SET UTF8"},
    };
    for (const auto &[type, to, written] : diagram) {
        SCOPED_TRACE(type);
        // Passing sdStandard as the source means that the origin of the spelling is unknown, so
        // the target alone decides. A type it accepts comes back letter for letter, as lower-case
        // int4 does, while a mapped one takes the target's spelling.
        EXPECT_EQ(MapDataType(QString::fromLatin1(type), sdStandard, to).toStdString(), written);
    }
}

TEST(TagRules, MappedDefaults)
{
    struct Case {
        // The type is the source column's, and it changes the meaning of the value: 0 stays 0 for
        // int(11) but becomes FALSE for tinyint(1).
        const char *Value, *Type;
        TSQLDialect From, To;
        const char *Mapped;
        // Tells two empty results apart. A default of NULL says no more than having no default, so
        // nothing is lost, whereas MySQL's zero date has no counterpart in PostgreSQL and is
        // reported as dropped.
        bool Dropped;
    };
    // A literal with an offset is moved to UTC before the offset is removed: 04:05:06.5+02:30
    // becomes 01:35:06.5. The precision on CURRENT_TIMESTAMP(6) follows the DATETIME(6) that such
    // a column is mapped to, because MySQL refuses a default whose precision differs from its
    // column's. A function such as gen_random_uuid() survives within its own dialect and is
    // dropped for MySQL.
    const Case cases[] = {
        {"'abc'::character varying", "varchar(5)", sdPostgreSQL, sdMySQL, "'abc'", false},
        {"0", "int(11)", sdMySQL, sdPostgreSQL, "0", false},
        {"0", "tinyint(1)", sdMySQL, sdPostgreSQL, "FALSE", false},
        {"1", "BOOLEAN", sdSQLite, sdPostgreSQL, "TRUE", false},
        {"true", "boolean", sdPostgreSQL, sdMySQL, "1", false},
        {"current_timestamp()", "datetime", sdMySQL, sdPostgreSQL, "CURRENT_TIMESTAMP", false},
        {"now()", "timestamp", sdPostgreSQL, sdFirebird, "CURRENT_TIMESTAMP", false},
        {"'NOW'", "TIMESTAMP", sdFirebird, sdPostgreSQL, "CURRENT_TIMESTAMP", false},
        {"'now'", "TIMESTAMP", sdFirebird, sdMySQL, "CURRENT_TIMESTAMP(4)", false},
        {"'TODAY'", "DATE", sdFirebird, sdPostgreSQL, "CURRENT_DATE", false},
        {"CURRENT_TIMESTAMP", "timestamp with time zone", sdPostgreSQL, sdMySQL, "CURRENT_TIMESTAMP(6)", false},
        {"'0000-00-00 00:00:00'", "timestamp", sdMySQL, sdPostgreSQL, "", true},
        {"'1970-01-01 00:00:00+00'::timestamp with time zone", "timestamp with time zone", sdPostgreSQL, sdMySQL, "'1970-01-01 00:00:00'", false},
        {"'2001-02-03 04:05:06.5+02:30'", "timestamp with time zone", sdPostgreSQL, sdSQLite, "'2001-02-03 01:35:06.5'", false},
        {"'1970-01-01 00:00:00+00'", "timestamp with time zone", sdPostgreSQL, sdFirebird, "'1970-01-01 00:00:00'", false},
        {"'1970-01-01 00:00:00'", "timestamp", sdPostgreSQL, sdMySQL, "'1970-01-01 00:00:00'", false},
        {"'it''s'", "VARCHAR(10)", sdFirebird, sdMySQL, "'it''s'", false},
        {"NULL", "int(11)", sdMySQL, sdPostgreSQL, "", false},
        {"gen_random_uuid()", "uuid", sdPostgreSQL, sdMySQL, "", true},
        {"gen_random_uuid()", "uuid", sdPostgreSQL, sdPostgreSQL, "gen_random_uuid()", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Value);
        // Declared inside the loop so that a dropped default in one row cannot carry over into the
        // next.
        bool dropped = false;
        EXPECT_EQ(MapDefaultValue(QString::fromLatin1(c.Value), QString::fromLatin1(c.Type), c.From, c.To, &dropped).toStdString(),
                  c.Mapped);
        EXPECT_EQ(dropped, c.Dropped);
    }
}

// Two catalogues' texts of one default compare equal; a different value does not.
TEST(TagRules, CanonicalDefaults)
{
    struct Case {
        // Both texts are read as defaults of this one column type, which decides what counts as
        // equal: 0 matches the zero date on a DATETIME column but not on an int(11).
        const char *A, *B, *Type;
        TSQLDialect Dialect;
        bool Same;
    };
    // Padding and trailing zeros carry no value: binary(2) fills 'a' up with a zero byte, and a
    // fraction of .000000 equals none, while .5 does not. For MariaDB's numeric moments,
    // 991231235959 splits into pairs from year to second, with 99 read as 1999, and 93000 is
    // 09:30:00. The number 1 spells no such moment and must not pass for the zero date.
    const Case cases[] = {
        {"5", "'5'::integer", "integer", sdPostgreSQL, true},
        {"5", "7", "integer", sdPostgreSQL, false},
        {"0.00", "0", "numeric(12,2)", sdPostgreSQL, true},
        {"NULL", "", "int(11)", sdMySQL, true},
        {"'x'::character varying", "'x'", "varchar(10)", sdPostgreSQL, true},
        {"'x'", "'X'", "varchar(10)", sdMySQL, false},
        {"current_timestamp()", "CURRENT_TIMESTAMP", "datetime", sdMySQL, true},
        {"'NOW'", "CURRENT_TIMESTAMP", "TIMESTAMP", sdFirebird, true},
        {"0", "FALSE", "tinyint(1)", sdMySQL, true},
        {"'\\0\\0'", "''", "binary(2)", sdMySQL, true},
        {"'a\\0'", "'a'", "binary(2)", sdMySQL, true},
        {"'1970-01-01 00:00:00.000000'", "'1970-01-01 00:00:00'", "datetime(6)", sdMySQL, true},
        {"'1970-01-01 00:00:00.5'", "'1970-01-01 00:00:00'", "datetime(6)", sdMySQL, false},
        {"nextval('s'::regclass)", "nextval('t'::regclass)", "integer", sdPostgreSQL, false},
        // SQLite's catalogue tells a text column's DEFAULT 00 as written; its rows get the number's text.
        {"00", "'0'", "VARCHAR(32)", sdSQLite, true},
        {"-07", "'-7'", "TEXT", sdSQLite, true},
        {"+12", "'12'", "TEXT", sdSQLite, true},
        {"1.50", "'1.50'", "varchar(5)", sdMySQL, true},
        {"00", "'00'", "VARCHAR(32)", sdSQLite, false},
        // MariaDB stores a number given to a date or time column as the moment its digits spell.
        {"0", "'0000-00-00 00:00:00.000000'", "DATETIME", sdMySQL, true},
        {"0", "'0000-00-00'", "date", sdMySQL, true},
        {"20240131", "'2024-01-31 00:00:00'", "datetime", sdMySQL, true},
        {"991231235959", "'1999-12-31 23:59:59'", "timestamp", sdMySQL, true},
        {"93000", "'09:30:00'", "time", sdMySQL, true},
        {"1", "'0000-00-00 00:00:00'", "datetime", sdMySQL, false},
        {"0", "'0000-00-00 00:00:00'", "int(11)", sdMySQL, false},
        // PostgreSQL tells each literal inside an expression with its type, and a typed literal as a cast.
        {"privilege_to_bits(ARRAY['DAV::read','DAV::write'])", "privilege_to_bits(ARRAY['DAV::read'::text, 'DAV::write'::text])", "bit(24)",
         sdPostgreSQL, true},
        {"privilege_to_bits(ARRAY['DAV::read'])", "privilege_to_bits(ARRAY['DAV::write'::text])", "bit(24)", sdPostgreSQL, false},
        {"ARRAY['p']::varchar[]", "ARRAY['p'::character varying]", "character varying(5)[]", sdPostgreSQL, true},
        {"now() + interval '1 day'", "(now() + '1 day'::interval)", "timestamp without time zone", sdPostgreSQL, true},
        {"now() + interval '1 day'", "(now() + '2 days'::interval)", "timestamp without time zone", sdPostgreSQL, false},
        {"'a' || 'it''s'", "('a'::text || 'it''s'::text)", "text", sdPostgreSQL, true},
        {"date '2020-01-01'", "'2020-01-01'::date", "date", sdPostgreSQL, true},
        {"CASE WHEN true THEN 'a'::text ELSE 'b' END", "CASE WHEN true THEN 'a' ELSE 'b'::text END", "text", sdPostgreSQL, true},
        {"to_char(now(), 'YYYY'::text)", "to_char(now(), 'YYYY'::character varying(4))", "text", sdPostgreSQL, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.A) + " vs " + c.B);
        const QString type = QString::fromLatin1(c.Type);
        // The canonical texts are compared with each other, so their form can change without
        // touching this table. The rows that expect a difference guard against a form that
        // discards too much and hides a real change.
        EXPECT_EQ(CanonicalDefault(QString::fromLatin1(c.A), type, c.Dialect) == CanonicalDefault(QString::fromLatin1(c.B), type, c.Dialect),
                  c.Same);
    }
}

// An identity column counts in a whole number the target can count in.
TEST(TagRules, IdentityColumnsTakeTheTargetsCountingType)
{
    struct Case {
        const char *Type;
        TSQLDialect From, To;
        const char *Expected;
    };
    // The identity rule overrides the ordinary mapping: bigint unsigned would become NUMERIC(20,0)
    // on PostgreSQL, which cannot be an identity column, so it takes BIGINT. SQLite numbers rows
    // automatically only in a column declared INTEGER, so even a bigint is written that way.
    const Case cases[] = {
        {"bigint", sdPostgreSQL, sdSQLite, "INTEGER"},
        {"int(10) unsigned", sdMySQL, sdSQLite, "INTEGER"},
        {"bigint(20) unsigned", sdMySQL, sdPostgreSQL, "BIGINT"},
        {"int(10) unsigned", sdMySQL, sdPostgreSQL, "BIGINT"},
        {"int(11)", sdMySQL, sdPostgreSQL, "INTEGER"},
        {"integer", sdPostgreSQL, sdMySQL, "INTEGER"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Type);
        TDBTagColumn col;
        col.Name = QStringLiteral("id");
        col.DataType = QString::fromLatin1(c.Type);
        // Marks the column as an identity, which is the case this test is about; the type and the
        // two dialects are the only other inputs that vary.
        col.AutoIncrement = true;
        // Raised to upper case because a type that needs no change may keep the lower-case
        // spelling it came with.
        EXPECT_EQ(TagColumnForTarget(col, c.From, c.To).DataType.toUpper().toStdString(), c.Expected);
    }
}
