// The tag rule, dialect detection, Firebird type texts and the type spelling
// that the compare and the migration work by.
#include "compare/DBTagCompare.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(TagRules, MatchAndLogicalName)
{
    struct Case {
        const char *Name, *Initial, *Final;
        bool Match;
        const char *Logical;
    };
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
        SCOPED_TRACE(c.Name);
        const QString n = QString::fromLatin1(c.Name), i = QString::fromLatin1(c.Initial), f = QString::fromLatin1(c.Final);
        EXPECT_EQ(TagsMatch(n, i, f), c.Match);
        EXPECT_EQ(LogicalTableName(n, i, f), QString::fromLatin1(c.Logical));
    }
}

TEST(TagRules, DialectOfDriverKey)
{
    const std::pair<const char *, TSQLDialect> cases[] = {
        {"MySQL", sdMySQL}, {"MariaDB", sdMySQL}, {"MSSQL", sdSQLServer}, {"SQL", sdSQLServer},
        {"IB", sdFirebird}, {"InterBase", sdFirebird}, {" fb ", sdFirebird}, {"PG", sdPostgreSQL},
        {"Postgres", sdPostgreSQL}, {"SQLite", sdSQLite}, {"Ora", sdStandard}, {"ODBC", sdStandard}, {"", sdStandard}};
    for (const auto &[key, dialect] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(DialectOfDriverKey(QString::fromLatin1(key)), dialect);
    }
    EXPECT_EQ(DetectConnectionDialect(nullptr), sdStandard);
}

TEST(TagRules, FirebirdTypeText)
{
    struct Case {
        int Type, Sub, Len, CharLen, Prec, Scale;
        const char *Text;
    };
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

TEST(TagRules, NormalizeAndCanonicalTypes)
{
    EXPECT_EQ(NormalizeDataType(QStringLiteral(" int4 ")), QStringLiteral("INTEGER"));
    EXPECT_EQ(NormalizeDataType(QStringLiteral("NUMERIC(10,  2)")), NormalizeDataType(QStringLiteral("numeric(10, 2)")));
    EXPECT_EQ(NormalizeDataType(QStringLiteral("character varying(50)")), QStringLiteral("VARCHAR(50)"));
    // Without a dialect a display width is part of the text.
    EXPECT_NE(CanonicalDataType(QStringLiteral("INT(11)"), sdStandard), CanonicalDataType(QStringLiteral("INTEGER"), sdStandard));

    struct Case {
        const char *Type;
        TSQLDialect Dialect;
        const char *Canonical;
    };
    const Case cases[] = {
        {"INT(11)", sdMySQL, "INTEGER"},          {"INT4", sdPostgreSQL, "INTEGER"},
        {"INT(10) UNSIGNED", sdMySQL, "INTEGER"}, {"TINYINT(1)", sdMySQL, "BOOLEAN"},
        {"BOOL", sdPostgreSQL, "BOOLEAN"},        {"BPCHAR(3)", sdPostgreSQL, "CHAR(3)"},
        {"DECIMAL(12,2)", sdMySQL, "NUMERIC(12,2)"}, {"NUMERIC(12,2)", sdPostgreSQL, "NUMERIC(12,2)"},
        {"DATETIME", sdMySQL, "TIMESTAMP"},       {"BLOB SUB_TYPE TEXT", sdFirebird, "TEXT"},
        {"LONGTEXT", sdMySQL, "TEXT"},            {"FLOAT8", sdPostgreSQL, "DOUBLE PRECISION"},
        {"DOUBLE", sdMySQL, "DOUBLE PRECISION"},  {"FLOAT", sdMySQL, "REAL"},
        {"FLOAT", sdFirebird, "REAL"},            {"BYTEA", sdPostgreSQL, "BLOB"},
        {"JSONB", sdPostgreSQL, "JSONB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Type);
        EXPECT_EQ(CanonicalDataType(QString::fromLatin1(c.Type), c.Dialect), QString::fromLatin1(c.Canonical));
    }
}

// Every type written to another dialect reads back as the same canonical type.
TEST(TagRules, MappedTypesKeepTheirCanonicalForm)
{
    const char *const pgTypes[] = {"INT4", "INT2", "INT8", "BOOL", "VARCHAR(40)", "BPCHAR(2)", "TEXT",
                                   "NUMERIC(12,2)", "FLOAT4", "FLOAT8", "DATE", "TIMESTAMP", "BYTEA"};
    // What each engine reports for the type the mapping writes.
    auto readBack = [](const QString &written, TSQLDialect to) {
        if (to == sdMySQL) {
            if (written == QLatin1String("INTEGER")) return QStringLiteral("INT(11)");
            if (written == QLatin1String("BOOLEAN")) return QStringLiteral("TINYINT(1)");
            if (written == QLatin1String("SMALLINT")) return QStringLiteral("SMALLINT(6)");
            if (written == QLatin1String("BIGINT")) return QStringLiteral("BIGINT(20)");
        }
        return written;
    };
    for (TSQLDialect to : {sdMySQL, sdFirebird, sdSQLite, sdPostgreSQL}) {
        for (const char *t : pgTypes) {
            bool unmapped = true;
            const QString written = MapDataType(QString::fromLatin1(t), sdPostgreSQL, to, &unmapped);
            EXPECT_FALSE(unmapped) << t;
            EXPECT_EQ(CanonicalDataType(readBack(written, to), to), CanonicalDataType(QString::fromLatin1(t), sdPostgreSQL))
                << t << " -> " << written.toStdString() << " on " << int(to);
        }
    }
    bool unmapped = false;
    EXPECT_EQ(MapDataType(QStringLiteral("JSONB"), sdPostgreSQL, sdMySQL, &unmapped), QStringLiteral("JSONB"));
    EXPECT_TRUE(unmapped);
    EXPECT_EQ(MapDataType(QStringLiteral("INT4"), sdPostgreSQL, sdPostgreSQL), QStringLiteral("INT4"));
}

TEST(TagRules, MappedDefaults)
{
    struct Case {
        const char *Value;
        TSQLDialect From, To;
        const char *Mapped;
        bool Dropped;
    };
    const Case cases[] = {
        {"'abc'::character varying", sdPostgreSQL, sdMySQL, "'abc'", false},
        {"0", sdMySQL, sdPostgreSQL, "0", false},
        {"current_timestamp()", sdMySQL, sdPostgreSQL, "CURRENT_TIMESTAMP", false},
        {"now()", sdPostgreSQL, sdFirebird, "CURRENT_TIMESTAMP", false},
        {"gen_random_uuid()", sdPostgreSQL, sdMySQL, "", true},
        {"gen_random_uuid()", sdPostgreSQL, sdPostgreSQL, "gen_random_uuid()", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Value);
        bool dropped = false;
        EXPECT_EQ(MapDefaultValue(QString::fromLatin1(c.Value), c.From, c.To, &dropped), QString::fromLatin1(c.Mapped));
        EXPECT_EQ(dropped, c.Dropped);
    }
}
