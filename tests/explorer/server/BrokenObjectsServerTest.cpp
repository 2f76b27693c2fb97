// Databases that hold objects the engine keeps although they no longer work: a
// view over a dropped table or column, a view, routine or trigger whose definer
// is gone, a routine whose body names what was dropped. Every catalogue reader
// a user reaches reads the rest of the database and lists the broken object.
#include "TestSupport.h"

#include "compare/DBTagCompare.h"
#include "compare/DataCompare.h"
#include "compare/DesignFromSnapshot.h"
#include "explorer/SchemaReader.h"
#include "explorer/objects/ScriptRunner.h"
#include "explorer/tools/ERDiagram.h"
#include "explorer/tools/FindUsage.h"
#include "i18n/LanguageManager.h"
#include "platform/Catalog.h"
#include "platform/Connection.h"
#include "querybuilder/import/SchemaImport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Describes one database with broken objects and what the readers must report about it. Each
// server test fills one in, runs its Script and passes it with the open connection to
// ExpectEveryReaderReads, which takes the readers one after another over that same connection.
// Empty members switch off the checks that depend on them, so engines that cannot hold a given
// kind of broken object use the same code.
struct TBrokenCase {
    QString Script;        // run on the program's own connection
    QString Table;         // a sound table, as the catalogue spells it, keyed by KeyColumn
    QString KeyColumn;
    QStringList Views;     // sound and broken views, every one listed
    QStringList Broken;    // the views whose columns cannot be read
    QString BrokenError;   // what the engine says of them, where it says it
    QString Routine;       // a broken routine, listed like any other
    QString Dropped;       // a dropped name the broken objects still use
    QString User;          // the object find usage lists for Dropped
};

// The case must match, because the names are expected as the catalogue spells them: lower case for
// bo_items, upper case for BO_ITEMS.
bool Lists(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseSensitive);
}

// The values are trimmed because some catalogues pad names with blanks, as Firebird does in its
// CHAR columns.
QStringList NamesOf(const TMetaRows &rows, const char *column)
{
    QStringList out;
    for (int r = 0; r < rows.Count(); ++r)
        out << rows.Text(r, QString::fromLatin1(column)).trimmed();
    return out;
}

// An ASSERT leaves only this function, so the callers wrap the call in ASSERT_NO_FATAL_FAILURE to
// stop as well.
void ExpectEveryReaderReads(TDBConnection &conn, const TBrokenCase &c)
{
    const TSQLDialect d = conn.Dialect();

    // The completion's read: every table and view, the broken ones without columns.
    const TSchemaInfo info = ReadSchemaInfo(conn);
    // Ok must hold although some objects cannot be read: one broken view is no reason for the
    // whole read to fail.
    ASSERT_TRUE(info.Ok) << info.Error.toStdString();
    EXPECT_TRUE(Lists(info.Tables, c.Table)) << info.Tables.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(info.Columns.value(c.Table).isEmpty());
    for (const QString &v : c.Views)
        EXPECT_TRUE(Lists(info.Tables, v)) << v.toStdString();
    for (const QString &v : c.Views) {
        SCOPED_TRACE(v.toStdString());
        const bool broken = c.Broken.contains(v);
        // This works in both directions. A view in Broken has no columns, and one left out of it,
        // such as bo_orphan with its missing definer, must have them.
        EXPECT_EQ(info.Columns.value(v).isEmpty(), broken);
        // Broken and BrokenErrors run in parallel, so the position of the view in the first finds
        // its error in the second.
        const qsizetype at = info.Broken.indexOf(v);
        EXPECT_EQ(at >= 0, broken) << info.Broken.join(QLatin1Char(',')).toStdString();
        // The error is matched by a part of its text, since the rest differs by object; an empty
        // BrokenError skips the check.
        if (at >= 0 && !c.BrokenError.isEmpty()) {
            EXPECT_TRUE(info.BrokenErrors.value(at).contains(c.BrokenError)) << info.BrokenErrors.value(at).toStdString();
        }
    }
    if (!c.Routine.isEmpty()) {
        EXPECT_TRUE(Lists(info.Routines, c.Routine)) << info.Routines.join(QLatin1Char(',')).toStdString();
    }

    // The explorer tree's folders and a table's columns.
    const TMetaRows tables = ReadMeta(conn, TMetaKind::Tables);
    ASSERT_TRUE(tables.Ok) << tables.Error.toStdString();
    EXPECT_TRUE(Lists(NamesOf(tables, "TABLE_NAME"), c.Table));
    const TMetaRows views = ReadMeta(conn, TMetaKind::Views);
    ASSERT_TRUE(views.Ok) << views.Error.toStdString();
    for (const QString &v : c.Views)
        EXPECT_TRUE(Lists(NamesOf(views, "TABLE_NAME"), v)) << v.toStdString();
    const TMetaRows procs = ReadMeta(conn, TMetaKind::Procedures);
    ASSERT_TRUE(procs.Ok) << procs.Error.toStdString();
    if (!c.Routine.isEmpty()) {
        // Routines may be listed with or without their schema. The expected name is therefore
        // looked for in both columns: public.bo_count in one form, BO_OUTER in the other.
        EXPECT_TRUE(Lists(NamesOf(procs, "PROC_NAME"), c.Routine) || Lists(NamesOf(procs, "PROC_BASENAME"), c.Routine));
    }
    // The middle restriction is the table name; the empty ones do not narrow the result.
    const TMetaRows fields = ReadMeta(conn, TMetaKind::TableFields, {QString(), c.Table, QString()});
    ASSERT_TRUE(fields.Ok) << fields.Error.toStdString();
    EXPECT_TRUE(Lists(NamesOf(fields, "COLUMN_NAME"), c.KeyColumn));
    const TMetaRows triggers = ReadMeta(conn, TMetaKind::Triggers, {QString(), c.Table, QString()});
    // Only success is asked for, as not every case has a trigger. Where there is one, its missing
    // definer or dropped target table must not stop the read.
    EXPECT_TRUE(triggers.Ok) << triggers.Error.toStdString();

    // The tag compare's snapshot, and the designer's reverse of it.
    TDBTagSide side;
    // The side borrows the connection by pointer, so conn has to stay open while the snapshot is
    // read.
    side.Connection = &conn;
    const TDBTagSnapshot snap = ReadSchemaSnapshot(side);
    ASSERT_TRUE(snap.Ok) << snap.Error.toStdString();
    const auto table = std::find_if(snap.Tables.begin(), snap.Tables.end(), [&](const TDBTagTable &t) { return t.PhysicalName == c.Table; });
    // This must stop the function on failure, because the iterator is dereferenced in the next
    // check.
    ASSERT_NE(table, snap.Tables.end());
    EXPECT_FALSE(table->Columns.empty());
    for (const QString &v : c.Views)
        EXPECT_TRUE(std::any_of(snap.Views.begin(), snap.Views.end(), [&](const TDBTagView &x) { return x.PhysicalName == v; }))
            << v.toStdString();
    // The design is made from the snapshot alone and does not go back to the database.
    const TSDSchema design = DesignFromSnapshot(snap);
    EXPECT_TRUE(std::any_of(design.Tables.begin(), design.Tables.end(), [&](const TSDTable &t) { return t.Name == c.Table; }));

    // The query builder's import: the broken views come without fields, which it names.
    const TSchemaImportResult import = ReadSchemaMetadata(conn, QString());
    ASSERT_TRUE(import.Error.isEmpty()) << import.Error.toStdString();
    const auto node = std::find_if(import.Tables.begin(), import.Tables.end(), [&](const auto &t) { return t->Name == c.Table; });
    ASSERT_NE(node, import.Tables.end());
    EXPECT_FALSE((*node)->Fields.empty());
    // A view without fields is not passed over in silence: the import reports it in EmptyTables.
    for (const QString &v : c.Broken)
        EXPECT_TRUE(Lists(import.EmptyTables, v)) << v.toStdString();

    // The data compare's lists and key.
    QString listError;
    // The data compare works on the underlying database handle and gets the dialect separately,
    // since the handle does not carry it.
    const std::vector<TDCTableEntry> listed = DCListTables(conn.Database(), d, &listError);
    EXPECT_TRUE(listError.isEmpty()) << listError.toStdString();
    QStringList names;
    for (const TDCTableEntry &e : listed)
        names << e.Name;
    EXPECT_TRUE(Lists(names, c.Table));
    for (const QString &v : c.Views)
        EXPECT_TRUE(Lists(names, v)) << v.toStdString();
    const TDCKeyResult key = DCDetectKeyColumns(conn.Database(), d, TDCTable{QString(), c.Table, c.Table});
    EXPECT_TRUE(key.Ok) << key.Error.toStdString();
    // The key must be exactly the one column, so an extra or repeated column fails too.
    EXPECT_EQ(key.Columns, QStringList{c.KeyColumn});

    // The diagram: the table with its columns, the broken views named in its note.
    const TERDReadResult erd = ReadERDSchema(conn);
    // An unreadable view gives a warning and no error, so Ok stays true and the sound table keeps
    // its columns.
    ASSERT_TRUE(erd.Ok) << erd.Error.toStdString();
    const auto box = std::find_if(erd.Schema.Tables.begin(), erd.Schema.Tables.end(), [&](const TERDTable &t) { return t.TableName == c.Table; });
    ASSERT_NE(box, erd.Schema.Tables.end());
    EXPECT_FALSE(box->Columns.empty()) << erd.Warning.toStdString();

    // Find usage of the dropped name lists what still uses it.
    if (!c.Dropped.isEmpty()) {
        const TUsageResult usage = RunFindUsage(conn, d, c.Dropped);
        // A failed search does not fail the call as a whole; it leaves a line that starts with
        // Error, which is why the lines are looked through.
        EXPECT_TRUE(std::none_of(usage.Lines.begin(), usage.Lines.end(), [](const QString &l) { return l.startsWith(QLatin1String("Error")); }))
            << usage.Lines.join(QLatin1Char('\n')).toStdString();
        // The name is trimmed here because the usage rows are compared directly, without NamesOf.
        EXPECT_TRUE(std::any_of(usage.Rows.begin(), usage.Rows.end(), [&](const TUsageRow &r) { return r.Name.trimmed() == c.User; }))
            << usage.Lines.join(QLatin1Char('\n')).toStdString();
    }
}

struct BrokenObjectsServerTest : ::testing::Test {
    // The usage check looks for the word Error, so the interface language is fixed to English
    // whatever earlier tests chose.
    void SetUp() override { TLanguageManager::Instance()->SetLanguage(QStringLiteral("en")); }

    static bool Open(TDBConnection &conn, const QString &driverId, const TServerSettings &s)
    {
        // The MariaDB test opens the same object twice with different databases, so rows from the
        // first time must not remain.
        conn.Params.clear();
        conn.Params << QStringLiteral("DriverID=") + driverId << QStringLiteral("Database=") + s.Database
                    << QStringLiteral("User_Name=") + s.User << QStringLiteral("Password=") + s.Password;
        // Host and port are written only when set. The SQLite case passes an empty host and port 0
        // and gets neither row.
        if (!s.Host.isEmpty())
            conn.Params << QStringLiteral("Server=") + s.Host;
        if (s.Port > 0)
            conn.Params << QStringLiteral("Port=") + QString::number(s.Port);
        QString error;
        EXPECT_TRUE(conn.Open(&error)) << error.toStdString();
        // The caller gets a plain bool for its own ASSERT, while the error text has already been
        // recorded by the EXPECT above.
        return conn.Connected();
    }
    // An ASSERT needs a function that returns void, so a failed script is seen by the caller
    // through ASSERT_NO_FATAL_FAILURE.
    static void Run(TDBConnection &conn, const QString &script)
    {
        const TScriptResult r = RunSqlScript(&conn, script);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    }
};

} // namespace

TEST_F(BrokenObjectsServerTest, SQLite)
{
    // Declared before the connection and so destroyed after it; by then the database file is
    // closed and the folder can be removed.
    QTemporaryDir dir;
    TDBConnection conn;
    // Just the last member, the database file, is filled in.
    ASSERT_TRUE(Open(conn, QStringLiteral("SQLite"), {QString(), 0, QString(), QString(), dir.filePath(QStringLiteral("broken.db"))}));
    // SQLite lets a table go while a view and a trigger still use it, which leaves bo_lost broken.
    // The sound view has double quotes in its name, so a reader that does not escape names would
    // fail on it. The trigger body contains a semicolon that must not end the statement early.
    const TBrokenCase c{
                        QStringLiteral("CREATE TABLE bo_items (id INTEGER PRIMARY KEY, name TEXT);\n"
                                       "CREATE TABLE bo_gone (z INTEGER);\n"
                                       "CREATE TABLE \"Bo Later\" (w INTEGER);\n"
                                       "CREATE VIEW bo_lost AS SELECT z FROM bo_gone;\n"
                                       "CREATE VIEW \"bo \"\"sound\"\"\" AS SELECT id, name FROM bo_items;\n"
                                       "CREATE TRIGGER bo_items_after AFTER INSERT ON bo_items BEGIN INSERT INTO bo_gone VALUES (1); END;\n"
                                       "DROP TABLE bo_gone;\n"),
                        QStringLiteral("bo_items"), QStringLiteral("id"),
                        {QStringLiteral("bo_lost"), QStringLiteral("bo \"sound\"")}, {QStringLiteral("bo_lost")}, QStringLiteral("no such table"),
                        QString(), QString(), QString()}; // find usage has no SQLite search
    ASSERT_NO_FATAL_FAILURE(Run(conn, c.Script));
    ASSERT_NO_FATAL_FAILURE(ExpectEveryReaderReads(conn, c));
    // The table made after the broken view keeps its columns too.
    EXPECT_FALSE(ReadSchemaInfo(conn).Columns.value(QStringLiteral("Bo Later")).isEmpty());
    conn.Close();
}

TEST_F(BrokenObjectsServerTest, MariaDB)
{
    auto s = MariaDbSettings();
    // This comes before the first use of *s, which needs the settings to be present.
    QV_REQUIRE_SERVER(s, "MariaDB");
    TDBConnection conn;
    ASSERT_TRUE(Open(conn, QStringLiteral("MySQL"), *s));
    // The test gets a database of its own, created over a first connection to the configured one.
    // The leading DROP clears what an interrupted run may have left.
    Run(conn, QStringLiteral("DROP DATABASE IF EXISTS qv_broken; CREATE DATABASE qv_broken;"));
    conn.Close();
    TServerSettings own = *s;
    own.Database = QStringLiteral("qv_broken");
    ASSERT_TRUE(Open(conn, QStringLiteral("MySQL"), own));
    // The views break in different ways: bo_lost loses its table and bo_lost_column loses q when
    // bo_cut is altered. The definer of bo_orphan does not exist, yet its columns can be read, so
    // it is in Views but not in Broken. Find usage of bo_gone must name bo_lost, which still
    // selects from it.
    const TBrokenCase c{
                        QStringLiteral("CREATE TABLE bo_items (id INT PRIMARY KEY, name VARCHAR(20));\n"
                                       "CREATE TABLE bo_gone (z INT);\n"
                                       "CREATE TABLE bo_cut (p INT, q INT);\n"
                                       "CREATE VIEW bo_lost AS SELECT z FROM bo_gone;\n"
                                       "CREATE VIEW bo_lost_column AS SELECT p, q FROM bo_cut;\n"
                                       "CREATE DEFINER='qv_nobody'@'localhost' VIEW bo_orphan AS SELECT id FROM bo_items;\n"
                                       "CREATE DEFINER='qv_nobody'@'localhost' PROCEDURE bo_orphan_proc() SELECT z FROM bo_gone;\n"
                                       "CREATE DEFINER='qv_nobody'@'localhost' TRIGGER bo_orphan_trigger BEFORE INSERT ON bo_items"
                                       " FOR EACH ROW SET NEW.name = 'x';\n"
                                       "DROP TABLE bo_gone;\n"
                                       "ALTER TABLE bo_cut DROP COLUMN q;\n"),
                        QStringLiteral("bo_items"), QStringLiteral("id"),
                        {QStringLiteral("bo_lost"), QStringLiteral("bo_lost_column"), QStringLiteral("bo_orphan")},
                        {QStringLiteral("bo_lost"), QStringLiteral("bo_lost_column")}, QStringLiteral("references invalid table"),
                        QStringLiteral("bo_orphan_proc"), QStringLiteral("bo_gone"), QStringLiteral("bo_lost")};
    ASSERT_NO_FATAL_FAILURE(Run(conn, c.Script));
    ASSERT_NO_FATAL_FAILURE(ExpectEveryReaderReads(conn, c));
    // Reached only when the reads did not stop the test; otherwise the DROP at the start of the
    // next run does this work.
    Run(conn, QStringLiteral("DROP DATABASE qv_broken;"));
    conn.Close();
}

TEST_F(BrokenObjectsServerTest, PostgreSQL)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TDBConnection conn;
    ASSERT_TRUE(Open(conn, QStringLiteral("PG"), *s));
    // PostgreSQL refuses to drop a table that a view uses, so the broken object here is a
    // function. A plpgsql body is not tracked as a dependency, so bo_gone can go while bo_count
    // stays. CASCADE also removes a bo_sound left from an earlier run. The routine is expected
    // with its schema, but find usage reports the bare name.
    const TBrokenCase c{
                        QStringLiteral("DROP TABLE IF EXISTS bo_items CASCADE; DROP FUNCTION IF EXISTS bo_count();\n"
                                       "CREATE TABLE bo_items (id integer PRIMARY KEY, name text);\n"
                                       "CREATE TABLE bo_gone (z integer);\n"
                                       "CREATE FUNCTION bo_count() RETURNS bigint LANGUAGE plpgsql AS $$"
                                       " BEGIN RETURN (SELECT count(*) FROM bo_gone); END $$;\n"
                                       "CREATE VIEW bo_sound AS SELECT id FROM bo_items;\n"
                                       "DROP TABLE bo_gone;\n"),
                        QStringLiteral("bo_items"), QStringLiteral("id"), {QStringLiteral("bo_sound")}, {}, QString(),
                        QStringLiteral("public.bo_count"), QStringLiteral("bo_gone"), QStringLiteral("bo_count")};
    ASSERT_NO_FATAL_FAILURE(Run(conn, c.Script));
    ASSERT_NO_FATAL_FAILURE(ExpectEveryReaderReads(conn, c));
    // The view goes first, because the table cannot be dropped without CASCADE while the view
    // depends on it.
    Run(conn, QStringLiteral("DROP VIEW bo_sound; DROP TABLE bo_items; DROP FUNCTION bo_count();"));
    conn.Close();
}

TEST_F(BrokenObjectsServerTest, Firebird)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    const QString fdb = ScratchDir() + QStringLiteral("/broken_objects.fdb");
    // The file may remain from an earlier run, and the new database needs the name to be free.
    QFile::remove(fdb);
    QString isqlError;
    ASSERT_TRUE(CreateFirebirdDatabase(fdb, &isqlError)) << isqlError.toStdString();
    const TServerSettings own = EmbeddedFirebird(*s, fdb);
    TDBConnection conn;
    ASSERT_TRUE(Open(conn, QStringLiteral("FB"), own));
    // Changing a procedure's outputs leaves the procedure that selects them unable to run.
    const TBrokenCase c{
                        QStringLiteral("CREATE TABLE BO_ITEMS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20));\n"
                                       "CREATE VIEW BO_SOUND AS SELECT ID FROM BO_ITEMS;\n"
                                       "SET TERM ^ ;\n"
                                       "CREATE PROCEDURE BO_INNER RETURNS (R INTEGER) AS BEGIN R = 1; SUSPEND; END^\n"
                                       "CREATE PROCEDURE BO_OUTER RETURNS (O INTEGER) AS BEGIN FOR SELECT R FROM BO_INNER INTO O DO SUSPEND; END^\n"
                                       "SET TERM ; ^\n"
                                       "COMMIT;\n"
                                       "SET TERM ^ ;\n"
                                       "ALTER PROCEDURE BO_INNER RETURNS (S INTEGER) AS BEGIN S = 2; SUSPEND; END^\n"
                                       "SET TERM ; ^\n"),
                        QStringLiteral("BO_ITEMS"), QStringLiteral("ID"), {QStringLiteral("BO_SOUND")}, {}, QString(),
                        QStringLiteral("BO_OUTER"), QStringLiteral("BO_INNER"), QStringLiteral("BO_OUTER")};
    // BO_OUTER selects R from BO_INNER, whose output is then renamed to S, so BO_OUTER stays in
    // the catalogue but can no longer run. The COMMIT makes both procedures permanent before the
    // change. SET TERM lets the bodies contain semicolons, so the script runner has to follow the
    // switch to ^ and back. BO_INNER still exists here and serves as the name find usage searches
    // for.
    ASSERT_NO_FATAL_FAILURE(Run(conn, c.Script));
    ASSERT_NO_FATAL_FAILURE(ExpectEveryReaderReads(conn, c));
    conn.Close();
}
