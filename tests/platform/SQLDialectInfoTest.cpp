// The dialect records: the driver ids and files that open each dialect, and its names.
#include "platform/Connection.h"
#include "platform/SQLDialectInfo.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace qv;

// The ids are looked up as the connection settings may spell them, so the rows mix cases and one
// id carries blanks around it.
TEST(SQLDialectInfo, DriverIdsOpenTheirDialectThroughItsQtDriver)
{
    // An empty QtDriver means the id has no Qt driver to open it, as for "Maria".
    struct Case { const char *Id; TSQLDialect Dialect; const char *QtDriver; };
    // The ids of a record stand in one string, parted by blanks. "F" and "FB FBEMBED" would both
    // be found by a plain substring search in such a list, so these rows hold the lookup to whole
    // ids.
    const Case cases[] = {
        {"FB", sdFirebird, "QIBASE"},     {" fbembed ", sdFirebird, "QIBASE"}, {"IB", sdInterBase, "QIBASE"},
        {"IBLite", sdInterBase, "QIBASE"}, {"mysql", sdMySQL, "QMYSQL"},     {"MSSQL", sdSQLServer, "QODBC"},
        {"PG", sdPostgreSQL, "QPSQL"},    {"Ora", sdOracle, "QOCI"},         {"SQLITE", sdSQLite, "QSQLITE"},
        {"ODBC", sdStandard, "QODBC"},    {"MSAcc", sdStandard, "QODBC"},    {"Maria", sdStandard, ""},
        {"F", sdStandard, ""},            {"FB FBEMBED", sdStandard, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Id);
        // The file x.db alone would give SQLite, so a row such as "Maria" that expects sdStandard
        // also proves that a given id keeps the file from deciding.
        EXPECT_EQ(DialectFromDriverID(QLatin1String(c.Id), QStringLiteral("x.db")), c.Dialect);
        EXPECT_EQ(QtDriverForDriverID(QLatin1String(c.Id)), QLatin1String(c.QtDriver));
    }
    // A driver id names one dialect only.
    QSet<QString> seen;
    // Ids are folded to upper case first, so two records that differ only in the case of an id
    // still count as a clash.
    for (const TSQLDialectInfo &r : DialectInfos())
        for (const QString &id : QString::fromLatin1(r.DriverIds).toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            EXPECT_FALSE(seen.contains(id)) << id.toStdString();
            seen.insert(id);
        }
}

TEST(SQLDialectInfo, AQtDriverNamesTheDialectItSpeaksUnlessEnginesShareIt)
{
    struct Case { const char *QtDriver; TSQLDialect Dialect; };
    // QIBASE serves Firebird and InterBase and answers Firebird, while QODBC, shared by unlike
    // engines, answers sdStandard. Driver names are matched by exact case, so "qpsql" is unknown.
    const Case cases[] = {{"QIBASE", sdFirebird}, {"QMYSQL", sdMySQL},   {"QMARIADB", sdMySQL}, {"QPSQL", sdPostgreSQL},
                          {"QSQLITE", sdSQLite},  {"QOCI", sdOracle},    {"QODBC", sdStandard}, {"", sdStandard},
                          {"QDB2", sdStandard},   {"qpsql", sdStandard}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.QtDriver);
        EXPECT_EQ(DialectOfQtDriver(QLatin1String(c.QtDriver)), c.Dialect);
    }
    // Only SQL Server's ids and an engine unknown's go through ODBC.
    for (const TSQLDialectInfo &r : DialectInfos()) {
        SCOPED_TRACE(r.Name);
        EXPECT_EQ(OpensThroughOdbc(PrimaryDriverId(r.Dialect)), r.Dialect == sdSQLServer || r.Dialect == sdStandard);
    }
    // MSAcc and Maria both give sdStandard, yet only MSAcc goes through ODBC: the answer hangs on
    // the id, not on its dialect.
    EXPECT_TRUE(OpensThroughOdbc(QStringLiteral("MSAcc")));
    EXPECT_FALSE(OpensThroughOdbc(QStringLiteral("Maria")));
}

TEST(SQLDialectInfo, WithoutADriverIdTheFileDecides)
{
    struct Case { const char *File; TSQLDialect Dialect; };
    // Only the last extension counts, in either case: shop.FDB is Firebird, but shop.fdb.bak is
    // not.
    const Case cases[] = {{"/d/shop.FDB", sdFirebird}, {"shop.gdb", sdInterBase}, {"c:/x/a.ib", sdInterBase},
                          {"a.sqlite3", sdSQLite},     {"a.db3", sdSQLite},       {"a.db", sdSQLite},
                          {"shop.fdb.bak", sdStandard}, {"noext", sdStandard},    {"", sdStandard}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(DialectFromDriverID(QString(), QLatin1String(c.File)), c.Dialect);
    }
}

TEST(SQLDialectInfo, StoredNamesComeBackByExactCase)
{
    for (const TSQLDialectInfo &r : DialectInfos()) {
        SCOPED_TRACE(r.Name);
        // Name, display name and primary id must each lead back to the same record, or a saved
        // dialect would load as another one.
        EXPECT_EQ(DialectOfStoredName(SQLDialectName(r.Dialect)), r.Dialect);
        EXPECT_EQ(DialectDisplayNames.value(r.Dialect), QLatin1String(r.Name));
        EXPECT_EQ(DialectOfDriverId(PrimaryDriverId(r.Dialect)), r.Dialect);
    }
    EXPECT_EQ(DialectOfStoredName(QStringLiteral("sqlserver")), sdStandard);
    // An unknown name also reads as sdStandard, so this separate question is what tells a miss
    // from a stored Standard.
    EXPECT_FALSE(IsStoredDialectName(QStringLiteral("SQL Server")));
    EXPECT_EQ(DialectDisplayName(-1), QStringLiteral("Standard"));
    // The addresses are compared: a value out of range gets the Standard record itself, not a copy
    // of it.
    EXPECT_EQ(&DialectInfo(TSQLDialect(99)), &DialectInfo(sdStandard));
}
