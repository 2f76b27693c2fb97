// Schemas of real server programs, one file per engine as their packages ship them (see
// data/real/README): each is loaded with the engine's own client, and the designer's DDL
// import of the same file must agree with what the engine's catalogue then holds: tables,
// columns, nullability, defaults, keys, unique indexes and foreign keys.
#include "TestSupport.h"

#include "../../datacompare/DataCompareFixtures.h"
#include "../../schemacompare/server/ServerEngines.h"
#include "compare/DBTagCompare.h"
#include "compare/SchemaScriptRun.h"
#include "designer/SchemaDDLWriter.h"
#include "explorer/objects/ScriptRunner.h"
#include "platform/Connection.h"
#include "platform/SqlQuote.h"
#include "platform/TypeMapping.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace qv;
using namespace qvtest;

namespace {

// One source schema and the engine it is for. File is a name under the real data folder; the tests
// with inline statements put a mere label there, which works because LoadTextWithClient reads only
// the dialect.
struct TRealSchema {
    const char *File;
    TSQLDialect Dialect;
};

// The parts of a file name carry meaning: the part before the first dot picks the seed rows in
// SeedOf, and the first two parts together name the schema or database in SpaceOf, so that pair
// has to differ for each entry.
const TRealSchema RealSchemas[] = {
    {"pdns.pgsql.sql", sdPostgreSQL},    {"pdns.mysql.sql", sdMySQL},    {"pdns.sqlite3.sql", sdSQLite},
    {"mediawiki.postgres.sql", sdPostgreSQL}, {"mediawiki.mysql.sql", sdMySQL}, {"mediawiki.sqlite.sql", sdSQLite},
    {"kamailio.postgres.sql", sdPostgreSQL}, {"kamailio.mysql.sql", sdMySQL}, {"kamailio.sqlite.sql", sdSQLite},
    {"bacula.pgsql.sql", sdPostgreSQL}, {"bacula.mysql.sql", sdMySQL}, {"cacti.mysql.sql", sdMySQL},
    {"roundcube.postgres.sql", sdPostgreSQL}, {"roundcube.mysql.sql", sdMySQL}, {"roundcube.sqlite.sql", sdSQLite},
    {"freeradius.postgresql.sql", sdPostgreSQL}, {"freeradius.mysql.sql", sdMySQL}, {"freeradius.sqlite.sql", sdSQLite},
    {"icinga2.pgsql.sql", sdPostgreSQL}, {"icinga2.mysql.sql", sdMySQL},
    {"ejabberd.pg.sql", sdPostgreSQL}, {"ejabberd.mysql.sql", sdMySQL}, {"ejabberd.lite.sql", sdSQLite},
    {"gammu.mysql.sql", sdMySQL},      {"gammu.sqlite.sql", sdSQLite},  {"gammu.mylegacy.sql", sdMySQL},
    {"rt.pg.sql", sdPostgreSQL},       {"ttrss.mysql.sql", sdMySQL},      {"gnokii.mysql.sql", sdMySQL},
    {"bacula.sqlite.sql", sdSQLite},
    {"davical.pgsql.sql", sdPostgreSQL}, {"opendmarc.mysql.sql", sdMySQL}, {"rt.mysql.sql", sdMySQL},
};

// Runs the engine's own client on the file, into a fresh schema, database or file.
bool LoadFileWithClient(const QString &path, const TRealSchema &s, const QString &space, TDBConnection &conn, TDBTagSide &side, QString *error)
{
    // On success conn is open and side points at it; side.Connection stays unset when anything
    // fails, so neither may be used after false. conn must outlive the use of side, which only
    // holds a pointer to it.
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList args;
    QString program;
    if (s.Dialect == sdSQLite) {
        const QString db = ScratchDir() + QLatin1Char('/') + space + QStringLiteral(".db");
        // A file left by an earlier run would make the CREATE statements fail, so it goes first.
        QFile::remove(db);
        program = QStringLiteral("sqlite3");
        // -bail makes sqlite3 stop at the first failing statement and report it in its exit code,
        // which is what the check after the run looks at.
        args = {QStringLiteral("-bail"), db};
        conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + db};
    } else {
        const std::optional<TServerSettings> settings = s.Dialect == sdPostgreSQL ? PostgresSettings() : MariaDbSettings();
        // Returns without a message; the tests check that the servers are there before they load
        // anything.
        if (!settings)
            return false;
        if (!OpenServerConnection(conn, QLatin1String(s.Dialect == sdPostgreSQL ? "PG" : "MySQL"), *settings, error))
            return false;
        // Dropping first makes a rerun start empty. arg fills both %1 at once. The name is not
        // quoted, so it has to be a plain lower-case identifier: PostgreSQL folds capitals, and
        // CatalogueOwnFacts looks the schema up by its exact text.
        const QString setup = s.Dialect == sdPostgreSQL
                                  ? QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1;").arg(space)
                                  : QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1;").arg(space);
        if (const TScriptResult r = RunSqlScript(&conn, setup); !r.Ok) {
            *error = r.Message;
            return false;
        }
        // The snapshot reader needs the name, because conn itself stays in the database the
        // settings name and not in the new space.
        side.Schema = space;
        if (s.Dialect == sdPostgreSQL) {
            program = QStringLiteral("psql");
            // The password travels in the client's environment, so it does not show in its
            // argument list.
            env.insert(QStringLiteral("PGPASSWORD"), settings->Password);
            // Sets the search path from the session's first statement on, so the file's
            // unqualified tables are created in the space.
            env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c search_path=") + space);
            // ON_ERROR_STOP makes psql end with a non-zero code at the first error; without it
            // psql would run on and exit with 0, and a half-loaded schema would pass as loaded.
            args = {QStringLiteral("-h"), settings->Host, QStringLiteral("-p"), QString::number(settings->Port), QStringLiteral("-U"),
                    settings->User, QStringLiteral("-d"), settings->Database, QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                    QStringLiteral("-q")};
        } else {
            program = QStringLiteral("mariadb");
            env.insert(QStringLiteral("MYSQL_PWD"), settings->Password);
            args = {QStringLiteral("-h"), settings->Host, QStringLiteral("-P"), QString::number(settings->Port), QStringLiteral("-u"),
                    settings->User, space};
        }
    }
    client.setProcessEnvironment(env);
    // The file is the client's standard input, as with a shell redirection, so client commands
    // such as DELIMITER are carried out by the client itself. It has to be set before start.
    client.setStandardInputFile(path);
    client.start(program, args);
    // waitForFinished also gives false when the program could not be started or two minutes have
    // passed, and the tests of the exit status and code are then not reached. The message is the
    // client's own error output.
    if (!client.waitForFinished(120000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
        *error = program + QStringLiteral(": ") + QString::fromUtf8(client.readAllStandardError());
        return false;
    }
    side.Connection = &conn;
    // SQLite's database is opened only now, after the client has written the file and ended; the
    // server connections were opened above to create the space.
    return s.Dialect != sdSQLite || conn.Open(error);
}

// Writes the statements to a scratch file named for the space and loads it as above.
bool LoadTextWithClient(const QByteArray &sql, const TRealSchema &s, const QString &space, TDBConnection &conn, TDBTagSide &side,
                        QString *error)
{
    QFile file(ScratchDir() + QLatin1Char('/') + space + QStringLiteral(".sql"));
    // A short write counts as a failure, since a truncated script could still load and give a
    // smaller schema.
    if (!file.open(QIODevice::WriteOnly) || file.write(sql) != sql.size()) {
        *error = QStringLiteral("cannot write ") + file.fileName();
        return false;
    }
    file.close();
    return LoadFileWithClient(file.fileName(), s, space, conn, side, error);
}

bool LoadWithClient(const TRealSchema &s, const QString &space, TDBConnection &conn, TDBTagSide &side, QString *error)
{
    return LoadFileWithClient(DataDir(QStringLiteral("designer")) + QStringLiteral("/real/") + QLatin1String(s.File), s, space, conn, side, error);
}

QString Default(const QString &value, const QString &type, TSQLDialect d)
{
    // CanonicalDefault brings both sides to one spelling, with the type deciding how the text is
    // read. A column without a default adds nothing to its line, and a default that is canonically
    // empty looks the same as none.
    const QString canon = CanonicalDefault(value, type, d);
    return canon.isEmpty() ? QString() : QStringLiteral(" default ") + canon;
}

// The facts a catalogue read gives, one a line, sorted.
QStringList CatalogueFacts(const TDBTagSnapshot &snap)
{
    // The first letter tells the kind: T table, C column, P primary key, U unique key, N an index
    // kept apart by name only, F foreign key. A line reads, for example, C t.a not null default 3.
    // DesignFacts has to build the same text character by character, since the tests compare the
    // two lists as strings.
    QStringList f;
    for (const TDBTagTable &t : snap.Tables) {
        const QString table = t.PhysicalName.toLower();
        f << QStringLiteral("T ") + table;
        // A key column is told as not null even where the catalogue marks it nullable, and an
        // auto-numbered one says identity instead of its default, so that the sequence call behind
        // a serial column does not appear.
        for (const TDBTagColumn &c : t.Columns)
            f << QStringLiteral("C %1.%2 %3%4").arg(table, c.Name.toLower(), c.Nullable && !c.IsPrimaryKey ? QStringLiteral("null") : QStringLiteral("not null"),
                                                   c.AutoIncrement ? QStringLiteral(" identity") : Default(c.DefaultValue, c.DataType, snap.Dialect));
        // The columns stand in the key's own order, so PRIMARY KEY (b, a) gives (b,a) whatever the
        // order of the table's columns.
        const QStringList key = TagPrimaryKeyOf(t);
        if (!key.isEmpty())
            f << QStringLiteral("P %1 (%2)").arg(table, key.join(QLatin1Char(',')).toLower());
        // Plain indexes that are not unique give no line on either side, so the comparison says
        // nothing about them. A unique index is told by its columns and not its name, because the
        // engine makes up names for unnamed ones.
        for (const TDBTagIndex &ix : t.Indexes) {
            // The designer names a partial or prefix index as one it keeps apart.
            if (!ix.Predicate.isEmpty() || !ix.PrefixLengths.empty())
                f << QStringLiteral("N %1.%2").arg(table, ix.Name.toLower());
            // A part over an expression (LOWER(name)) reads as no column: the designer holds no such index.
            else if (ix.IsUnique && !ix.IsPrimaryKey && !ix.Columns.contains(QString()))
                f << QStringLiteral("U %1 (%2)").arg(table, ix.Columns.join(QLatin1Char(',')).toLower());
        }
        // Foreign keys too are told without their names and rules: just the tables and column
        // pairs are compared.
        for (const TDBTagForeignKey &k : t.ForeignKeys)
            f << QStringLiteral("F %1 (%2) -> %3 (%4)").arg(table, k.Columns.join(QLatin1Char(',')).toLower(), k.RefPhysicalTable.toLower(),
                                                           k.RefColumns.join(QLatin1Char(',')).toLower());
    }
    // What the read leaves out it names: a partial or prefix index is one such.
    for (const auto &[why, object] : snap.NotCompared)
        if (why == QLatin1String("tc.nc_partial_index") || why == QLatin1String("tc.nc_prefix_index"))
            f << QStringLiteral("N ") + object.toLower();
    // Sorting removes the order of catalogue and script. Removing doubles matters where one key is
    // told twice, as a column that is unique both by its flag and by an index would be in
    // DesignFacts.
    f.sort();
    f.removeDuplicates();
    return f;
}

// The catalogue's facts as the loaded text names them: PostgreSQL tells a sequence's call with the
// schema the reading session does not search and with its regclass cast.
QString AsLoadedText(QStringList facts, const QString &space)
{
    // With the space rs_x, nextval('rs_x.s'::regclass) first becomes nextval('s'::regclass) and
    // then nextval('s'), which is what the file's own text gives.
    for (QString &f : facts)
        f.replace(QStringLiteral("nextval('") + space + QLatin1Char('.'), QStringLiteral("nextval('"))
            .replace(QRegularExpression(QStringLiteral("(nextval\\('[^']*')::regclass\\)")), QStringLiteral("\\1)"));
    return facts.join(QLatin1Char('\n'));
}

// The same facts from the designer's reading of the file.
QStringList DesignFacts(const TSDSchema &schema, TSQLDialect d)
{
    // Builds the lines of CatalogueFacts from the design. Names are lower-cased here as there,
    // because the engines differ in how they keep the case of an unquoted name.
    QStringList f;
    for (const TSDTable &t : schema.Tables) {
        const QString table = t.Name.toLower();
        f << QStringLiteral("T ") + table;
        for (const TSDColumn &c : t.Columns) {
            // The design holds a logical type, so its standard SQL name is what CanonicalDefault
            // gets as the type, where the catalogue side passes the engine's own type text.
            f << QStringLiteral("C %1.%2 %3%4").arg(table, c.Name.toLower(), c.Nullable && !c.PrimaryKey ? QStringLiteral("null") : QStringLiteral("not null"),
                                                   c.AutoIncrement ? QStringLiteral(" identity") : Default(c.DefaultValue, ColumnTypeToSQL(c, sdStandard), d));
            // A single-column unique key may be held as a flag on the column; the catalogue shows
            // it as an index over that column, so both give the same U line.
            if (c.Unique)
                f << QStringLiteral("U %1 (%2)").arg(table, c.Name.toLower());
        }
        QList<int> lengths;
        // TablePrimaryKey returns the columns in key order and fills lengths where the key indexes
        // prefixes. The extra N line below stands for MySQL's index named PRIMARY, in lower case,
        // which the catalogue side reports as a prefix index.
        const QStringList key = TablePrimaryKey(t, &lengths);
        if (!key.isEmpty())
            f << QStringLiteral("P %1 (%2)").arg(table, key.join(QLatin1Char(',')).toLower());
        if (!lengths.isEmpty())
            f << QStringLiteral("N %1.primary").arg(table);
        for (const TSDIndex &ix : t.Indexes) {
            // An index with a condition or a prefix is told by name only, unique or not, just as
            // the catalogue side does, so a U line stands for whole columns and whole tables.
            if (!ix.Where.isEmpty() || !ix.Lengths.isEmpty())
                f << QStringLiteral("N %1.%2").arg(table, ix.Name.toLower());
            else if (ix.Unique)
                f << QStringLiteral("U %1 (%2)").arg(table, ix.Columns.join(QLatin1Char(',')).toLower());
        }
    }
    for (const TSDForeignKey &k : schema.ForeignKeys)
        f << QStringLiteral("F %1 (%2) -> %3 (%4)").arg(k.SourceTable.toLower(), k.SourceColumns.join(QLatin1Char(',')).toLower(),
                                                       k.TargetTable.toLower(), k.TargetColumns.join(QLatin1Char(',')).toLower());
    f.sort();
    f.removeDuplicates();
    return f;
}

QString SpaceOf(const TRealSchema &s, const char *role)
{
    // pdns.pgsql.sql with the role _m in process 123 gives rs_pdns_pgsql_m123. The process ID
    // keeps parallel runs apart, and the role keeps two tests in one process from using the same
    // space.
    return QStringLiteral("rs_") + QString::fromLatin1(s.File).section(QLatin1Char('.'), 0, 1).replace(QLatin1Char('.'), QLatin1Char('_')) +
           QLatin1String(role) + QString::number(QCoreApplication::applicationPid());
}

void DropSpace(const TRealSchema &s, TDBConnection &conn, const QString &space)
{
    // SQLite has no branch because its space is a file in the scratch folder, which the next load
    // of that name removes.
    if (s.Dialect == sdPostgreSQL)
        RunSqlScript(&conn, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(space));
    else if (s.Dialect == sdMySQL)
        RunSqlScript(&conn, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(space));
}

const char *EngineName(TSQLDialect d)
{
    // These go into database names and traces. Firebird is reached through the default, so a
    // further dialect would need a case of its own.
    switch (d) {
    case sdPostgreSQL: return "pg";
    case sdMySQL: return "my";
    case sdSQLite: return "lite";
    default: return "fb";
    }
}

// An empty side of the engine.
bool OpenEmptyEngine(Engine &e, TSQLDialect d, const QString &name)
{
    // The target has to be empty, because the tests compare the source against an empty snapshot.
    // Whichever branch is taken, on success e.Conn is open and e.Side describes it.
    switch (d) {
    case sdPostgreSQL: return OpenPg(e, QStringLiteral("rq_") + name);
    case sdMySQL: return OpenMy(e, QStringLiteral("rq_") + name + QLatin1Char('_'));
    case sdFirebird: return OpenFb(e, QStringLiteral("rq_") + name + QStringLiteral(".fdb"));
    default: {
        const QString path = ScratchDir() + QStringLiteral("/rq_") + name + QStringLiteral(".db");
        QFile::remove(path);
        e.Conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        // Side holds a plain pointer to the connection that e owns, so the side is valid as long
        // as e lives.
        e.Side.Connection = e.Conn.get();
        return e.Conn->Open();
    }
    }
}

// Rows a PowerDNS database holds, the same text for each of its engines (booleans as '0' and '1',
// which each reads), parents first.
const char *const PdnsSeed =
    "INSERT INTO domains (id, name, type) VALUES (1, 'example.org', 'NATIVE'), (2, 'caf\xc3\xa9.example', 'MASTER');\n"
    "INSERT INTO records (id, domain_id, name, type, content, ttl, prio, disabled, auth) VALUES"
    " (1, 1, 'example.org', 'SOA', 'ns1.example.org hostmaster.example.org 1 10800 3600 604800 3600', 3600, 0, '0', '1'),"
    " (2, 1, 'www.example.org', 'A', '192.0.2.10', 300, NULL, '1', '1'), (3, 2, 'caf\xc3\xa9.example', 'TXT', '\"v=spf1 -all\"', 60, 0, '0', '0');\n"
    "INSERT INTO supermasters (ip, nameserver, account) VALUES ('192.0.2.1', 'ns1.example.org', 'admin');\n"
    "INSERT INTO comments (id, domain_id, name, type, modified_at, account, comment) VALUES"
    " (1, 1, 'www.example.org', 'A', 1700000000, 'admin', 'it''s the web');\n"
    "INSERT INTO domainmetadata (id, domain_id, kind, content) VALUES (1, 1, 'ALLOW-AXFR-FROM', 'AUTO-NS');\n"
    "INSERT INTO cryptokeys (id, domain_id, flags, active, published, content) VALUES (1, 1, 257, '1', '1', 'Private-key-format: v1.2');\n"
    "INSERT INTO tsigkeys (id, name, algorithm, secret) VALUES (1, 'key1', 'hmac-sha256', 'c2VjcmV0');\n";

// The rows a real schema's test fills, the same text for each engine's variant (the PowerDNS rows
// above, the others from data/realseed), named so that it runs on the engine: in a PostgreSQL
// schema of its own, and with MariaDB's quotes for a quoted name.
QString SeedOf(const TRealSchema &s, const QString &prefix)
{
    // The part before the first dot, so bacula.pgsql.sql and bacula.mysql.sql share one seed file.
    const QString app = QString::fromLatin1(s.File).section(QLatin1Char('.'), 0, 0);
    // A schema without rows of its own (Icinga's) is migrated but not data-compared.
    const QString file = QStringLiteral("realseed/") + app + QStringLiteral(".sql");
    // An empty seed is a normal case: SeededTables finds no table in it, and FillWithDrawnRows
    // then draws rows for the whole schema.
    if (app != QLatin1String("pdns") && !QFile::exists(DataDir(QStringLiteral("designer")) + QLatin1Char('/') + file))
        return QString();
    QString seed = app == QLatin1String("pdns") ? QString::fromUtf8(PdnsSeed) : QString::fromUtf8(ReadData(QStringLiteral("designer"), file));
    // MariaDB by default reads double quotes as a string, so this quoted column name is rewritten
    // with backquotes.
    if (s.Dialect == sdMySQL)
        seed.replace(QStringLiteral("\"reply-to\""), QStringLiteral("`reply-to`"));
    // A plain text replacement puts the schema before each table name, so INSERT INTO domains
    // becomes INSERT INTO rs_pdns_pgsql_m123.domains. It would also hit the same words inside a
    // value, so seed rows must not contain them.
    return seed.replace(QStringLiteral("INSERT INTO "), QStringLiteral("INSERT INTO ") + prefix);
}

// The tables the seed fills, in its order.
QStringList SeededTables(const QString &seed, const QString &prefix)
{
    // Takes the word after each INSERT INTO and cuts the prefix off by its length, so prefix must
    // be the one SeedOf was given. A table filled by several statements is kept once, at its first
    // place.
    QStringList tables;
    static const QRegularExpression into(QStringLiteral("INSERT INTO (\\S+) "));
    for (auto m = into.globalMatch(seed); m.hasNext();)
        tables << m.next().captured(1).mid(prefix.size());
    tables.removeDuplicates();
    return tables;
}

// ---- rows drawn for a schema that ships none ----

// The range of a whole-number type as the catalogue names it; false for any other type.
bool WholeRange(const QString &type, QString *low, QString *high)
{
    const QString t = type.toLower();
    // The size comes from the name before any parenthesis: bigint(20) unsigned gives bigint and so
    // the size big, while int2 and serial8 carry it as a digit that is translated below. int4
    // keeps the empty size, the plain 32-bit row.
    static const QRegularExpression whole(QStringLiteral("^(tiny|small|medium|big)?(int|integer|serial)(\\d*)\\b"));
    const QRegularExpressionMatch m = whole.match(t.startsWith(QLatin1String("int")) || t.contains(QLatin1String("serial")) || t.contains(QLatin1String("int"))
                                                      ? t.section(QLatin1Char('('), 0, 0).trimmed()
                                                      : QString());
    if (!m.hasMatch() || t.contains(QLatin1String("interval")) || t.contains(QLatin1String("point")))
        return false;
    const bool unsignedType = t.contains(QLatin1String("unsigned"));
    QString size = m.captured(1);
    const QString digits = m.captured(3);
    if (digits == QLatin1String("2"))
        size = QStringLiteral("small");
    else if (digits == QLatin1String("8"))
        size = QStringLiteral("big");
    // SQLite holds 64 bits whatever a column is called; the drawn values keep to the range its
    // declared name has elsewhere, which a migration maps it to.
    struct Range { const char *Size, *Low, *High, *UHigh; };
    // The bounds are texts because they are written into SQL as they stand, and the unsigned
    // 64-bit maximum would not fit a signed 64-bit integer.
    static const Range ranges[] = {{"tiny", "-128", "127", "255"},
                                   {"small", "-32768", "32767", "65535"},
                                   {"medium", "-8388608", "8388607", "16777215"},
                                   {"", "-2147483648", "2147483647", "4294967295"},
                                   {"big", "-9223372036854775808", "9223372036854775807", "18446744073709551615"}};
    // smallint unsigned gives 0 to 65535; bigint unsigned gives 0 to 9223372036854775807, the
    // signed maximum. low and high are set only when true is returned.
    for (const Range &r : ranges)
        if (size == QLatin1String(r.Size)) {
            *low = unsignedType ? QStringLiteral("0") : QLatin1String(r.Low);
            // An unsigned 64-bit value above the signed range is named as not held on Firebird and cannot be
            // held in SQLite: the drawn ones keep below it.
            *high = QLatin1String(unsignedType && size != QLatin1String("big") ? r.UHigh : r.High);
            return true;
        }
    return false;
}

// Row r's value of a column, as a literal of the source's dialect; a null QString where the
// column takes none the drawer can write. unique: no two rows may share it; plain: the values
// every column of that type holds (ASCII, no extremes), for a second try of a refused row.
QString DrawnValue(const TDBTagColumn &c, TSQLDialect d, int r, bool unique, bool plain, const QStringList &allowed)
{
    // The order of the tests below matters, as they look at how a type name begins or what it
    // contains. tinyint(1) has to be met as a boolean before WholeRange takes it, timestamp before
    // time, and enum('text') before the search for text.
    const QString t = c.DataType.toLower();
    const auto text = [&](const QString &v) { return SqlStringLiteral(v, d); };
    // A CHECK with a list of texts rules out any other value, so it comes before the type. Rows
    // beyond the list start over: with two allowed texts row 2 takes the first again.
    if (!allowed.isEmpty())
        return text(allowed[r % allowed.size()]);
    static const QRegularExpression lengthOf(QStringLiteral("\\((\\d+)(?:\\s*,\\s*(\\d+))?\\)"));
    const QRegularExpressionMatch len = lengthOf.match(t);
    QString low, high;
    // PostgreSQL takes no bare number for a boolean, so it gets the words.
    if (t == QLatin1String("boolean") || t == QLatin1String("bool") || t.startsWith(QLatin1String("tinyint(1)")))
        return d == sdPostgreSQL ? QString::fromLatin1(r % 2 ? "TRUE" : "FALSE") : QString::number(r % 2);
    // The first try takes 1, the maximum, the minimum, 2 and 3 for rows 0 to 4. The plain values
    // shift with the row as well as being picked by it, so rows 0 to 4 get 1, 3, 5, 7 and 9, which
    // stay distinct.
    if (WholeRange(t, &low, &high)) {
        // AUTO_INCREMENT takes a 0 for "the next number".
        const QStringList values = plain || c.AutoIncrement ? QStringList{QString::number(r + 1), QString::number(r + 2), QString::number(r + 3),
                                                                         QString::number(r + 4), QString::number(r + 5)}
                                                            : QStringList{QStringLiteral("1"), high, low, QStringLiteral("2"), QStringLiteral("3")};
        return values[r % values.size()];
    }
    if (t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal"))) {
        // numeric(10,2) gives eight nines, a point and two nines as its largest value; without
        // sizes the type counts as ten digits and no fraction. At least one digit is written
        // before the point even where precision and scale are equal.
        const int p = len.hasMatch() ? len.captured(1).toInt() : 10, s = len.hasMatch() ? len.captured(2).toInt() : 0;
        const QString most = QString(std::max(p - s, 1), QLatin1Char('9')) + (s > 0 ? QLatin1Char('.') + QString(s, QLatin1Char('9')) : QString());
        // The unsigned form gets 7 in place of the negative extreme, which it could not hold.
        const QStringList values = plain ? QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}
                                         : QStringList{QStringLiteral("0"), most, t.contains(QLatin1String("unsigned")) ? QStringLiteral("7") : QLatin1Char('-') + most,
                                                       s > 0 ? QStringLiteral("0.5") : QStringLiteral("5"), QStringLiteral("1")};
        return values[r % values.size()];
    }
    // Each of these values is exact in binary, even in single precision, so an engine that stores
    // less precision still compares equal.
    if (t.startsWith(QLatin1String("float")) || t.startsWith(QLatin1String("double")) || t.startsWith(QLatin1String("real")))
        return QStringList{QStringLiteral("0.5"), QStringLiteral("-1.25"), QStringLiteral("10000000000"), QStringLiteral("0"), QStringLiteral("2.5")}[r % 5];
    // datetime is let through to the next test, because its name starts with date too.
    if (t.startsWith(QLatin1String("date")) && !t.startsWith(QLatin1String("datetime")))
        return text(QStringList{QStringLiteral("2024-02-29"), QStringLiteral("1970-01-02"), QStringLiteral("2038-01-18"), QStringLiteral("1999-12-31"),
                                QStringLiteral("2000-01-01")}[r % 5]);
    if (t.startsWith(QLatin1String("datetime")) || t.startsWith(QLatin1String("timestamp")))
        return text(QStringList{QStringLiteral("2024-02-29 12:34:56"), QStringLiteral("2001-09-09 01:46:40"), QStringLiteral("2020-01-01 00:00:00"),
                                QStringLiteral("1999-12-31 23:59:59"), QStringLiteral("2010-06-15 08:00:00")}[r % 5]);
    if (t.startsWith(QLatin1String("time")))
        return text(QStringList{QStringLiteral("12:34:56"), QStringLiteral("00:00:00"), QStringLiteral("23:59:59"), QStringLiteral("01:02:03"),
                                QStringLiteral("08:00:00")}[r % 5]);
    if (t.startsWith(QLatin1String("year")))
        return QString::number(2020 + r);
    // The members are read from the original DataType and not from the lower-cased copy, because
    // their case is part of the value. Doubled apostrophes are undone here and written again by
    // the literal.
    if (t.startsWith(QLatin1String("enum(")) || t.startsWith(QLatin1String("set("))) {
        static const QRegularExpression member(QStringLiteral("'((?:[^']|'')*)'"));
        QStringList members;
        for (auto m = member.globalMatch(c.DataType); m.hasNext();)
            members << m.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
        return members.isEmpty() ? QString() : text(members[r % members.size()]);
    }
    if (t.contains(QLatin1String("blob")) || t.contains(QLatin1String("binary")) || t == QLatin1String("bytea")) {
        // The bytes include a zero byte, a line break and bytes above 7f, written as hex so that
        // the statement itself stays plain text.
        const QString hex = QStringList{QStringLiteral("00ff"), QStringLiteral("0a0d"), QStringLiteral("c3a9"), QStringLiteral("7f80"), QStringLiteral("01")}[r % 5];
        return d == sdPostgreSQL ? QStringLiteral("decode('%1', 'hex')").arg(hex) : QStringLiteral("X'%1'").arg(hex);
    }
    if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("text")) || t.contains(QLatin1String("clob")) || t == QLatin1String("string")) {
        // Letter-case twins only where rows may share a value: a case-blind collation holds them equal.
        const QStringList values = plain    ? QStringList{QStringLiteral("p0"), QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3"), QStringLiteral("p4")}
                                   : unique ? QStringList{QStringLiteral("k0"), QString::fromUtf8("k1\xc3\xa9"), QString::fromUtf8("k2\xe4\xb8\xad"),
                                                          QStringLiteral("k3'q"), QStringLiteral("k4\\")}
                                            : QStringList{QStringLiteral("a"), QStringLiteral("A"), QString::fromUtf8("\xc3\xa9\xe4\xb8\xad"),
                                                          QStringLiteral("it's \"q\" \\"), QString()};
        // Values are cut to the declared length, and 64 stands in when the type names none. The
        // unique and plain sets differ in their second character, so even varchar(2) keeps five
        // distinct values: k1é becomes k1.
        const int most = len.hasMatch() ? len.captured(1).toInt() : 64;
        return text(values[r % values.size()].left(most));
    }
    if (t == QLatin1String("json") || t == QLatin1String("jsonb"))
        return text(QStringLiteral("{\"n\": %1}").arg(r));
    // The caller then writes NULL, or leaves a NOT NULL column out so that its default applies.
    return QString();
}

// The texts a CHECK (column IN ('a', 'b', ...)) allows each column, by lower-case name.
std::map<QString, QStringList> AllowedTexts(const TDBTagTable &t)
{
    // status IN ('A','B'), with or without outer parentheses and quotes around the name, gives the
    // column status and the text between the parentheses, from which member then takes A and B.
    static const QRegularExpression in(QStringLiteral("^\\s*\\(?\\s*[\"`\\[]?(\\w+)[\"`\\]]?\\s+IN\\s*\\((.*)\\)\\s*\\)?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // PostgreSQL tells an IN list as "= ANY (ARRAY[...])".
    static const QRegularExpression any(QStringLiteral("^\\s*\\(?\\s*\"?(\\w+)\"?\\s*=\\s*ANY\\s*\\(\\s*\\(?\\s*ARRAY\\s*\\[(.*)\\].*$"),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression member(QStringLiteral("'((?:[^']|'')*)'"));
    std::map<QString, QStringList> out;
    for (const TDBTagCheck &k : t.Checks) {
        // PostgreSQL's status = ANY (ARRAY['A'::text, 'B'::text]) leads to the same result,
        // because member takes just the quoted parts and passes over the casts.
        QRegularExpressionMatch m = in.match(k.Condition);
        if (!m.hasMatch())
            m = any.match(k.Condition);
        if (!m.hasMatch())
            continue;
        QStringList members;
        for (auto i = member.globalMatch(m.captured(2)); i.hasNext();)
            members << i.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
        // A list of numbers has no quoted member, so such a column stays unrestricted and is drawn
        // by its type.
        if (!members.isEmpty())
            out[m.captured(1).toLower()] = members;
    }
    return out;
}

// A row as it is sent to the source. The values are finished SQL literals, so a foreign key can
// take over a parent's text unchanged; a column that is not in the map is left out of the INSERT
// and gets its default.
struct TDrawnRow {
    std::map<QString, QString> Values; // by lower-case column name
};

// Fills the source's tables with rows drawn from a fixed seed, parents first, each row inserted
// on its own: a row the source refuses is tried once more with plain values, then left out, as
// are the rows that would reference it. The tables seeded names are left as they are. Returns the
// tables that got rows, in their order.
QStringList FillWithDrawnRows(TDBConnection &rows, const TDBTagSnapshot &snap, const QString &prefix, int perTable, const QStringList &seeded)
{
    const TSQLDialect d = snap.Dialect;
    std::vector<const TDBTagTable *> order;
    std::set<QString> placed;
    // Parents first; tables of a reference cycle follow in the catalogue's order.
    for (size_t pass = 0; pass <= snap.Tables.size() && order.size() < snap.Tables.size(); ++pass)
        for (const TDBTagTable &t : snap.Tables) {
            // Each pass places the tables whose parents were placed before. With c referring to b
            // and b to a, and the catalogue listing c, b, a, pass 0 places a, pass 1 b and pass 2
            // c.
            const QString name = t.PhysicalName.toLower();
            if (placed.count(name))
                continue;
            // The last pass takes whatever is left: tables of a cycle, ones that depend on a
            // cycle, or ones with a parent outside the snapshot. A reference to the table itself
            // does not hold it back.
            const bool ready = pass == snap.Tables.size() || std::all_of(t.ForeignKeys.begin(), t.ForeignKeys.end(), [&](const TDBTagForeignKey &k) {
                                   return placed.count(k.RefPhysicalTable.toLower()) || k.RefPhysicalTable.compare(t.PhysicalName, Qt::CaseInsensitive) == 0;
                               });
            if (ready) {
                order.push_back(&t);
                placed.insert(name);
            }
        }
    // Holds just the rows the source accepted, so that children draw from parents that really
    // exist.
    std::map<QString, std::vector<TDrawnRow>> stored;
    QStringList filled;
    for (const TDBTagTable *t : order) {
        const QString name = t->PhysicalName.toLower();
        // A seeded table gets no rows in stored, so a child that refers to it finds no parent here
        // and tries NULL.
        if (seeded.contains(t->PhysicalName, Qt::CaseInsensitive))
            continue;
        // Each column of a unique index counts as unique alone, which asks more than a key over
        // (a, b) needs.
        std::set<QString> unique;
        for (const TDBTagIndex &ix : t->Indexes)
            if (ix.IsUnique || ix.IsPrimaryKey)
                for (const QString &c : ix.Columns)
                    unique.insert(c.toLower());
        for (const TDBTagColumn &c : t->Columns)
            if (c.IsPrimaryKey)
                unique.insert(c.Name.toLower());
        std::map<QString, QStringList> allowed = AllowedTexts(*t);
        // The values are keyed by lower-case names; this leads back to the spelling the catalogue
        // has, which quoting makes significant.
        std::map<QString, QString> nameOf;
        for (const TDBTagColumn &c : t->Columns)
            nameOf[c.Name.toLower()] = c.Name;
        // The reference stays valid while stored[parent] adds entries below, since a std::map does
        // not move its elements.
        std::vector<TDrawnRow> &mine = stored[name];
        for (int r = 0; r < perTable; ++r) {
            // First a try with the telling values, then one with the plain ones. A stored row
            // leaves the loop by break; after two refusals the row is dropped and the next r is
            // tried.
            for (const bool plain : {false, true}) {
                TDrawnRow row;
                for (const TDBTagColumn &c : t->Columns) {
                    if (c.Computed)
                        continue;
                    // The last row of a table holds NULL wherever it may: row 4 of 5. Key and
                    // unique columns are left out of this, and the plain try draws values
                    // throughout.
                    const bool last = r == perTable - 1;
                    const QString v = c.Nullable && !c.IsPrimaryKey && !unique.count(c.Name.toLower()) && last && !plain
                                          ? QStringLiteral("NULL")
                                          : DrawnValue(c, d, r, unique.count(c.Name.toLower()) > 0, plain, allowed[c.Name.toLower()]);
                    // A type DrawnValue cannot write becomes NULL if the column allows it.
                    // Otherwise the column is omitted, and without a default the source refuses
                    // the row.
                    if (!v.isNull())
                        row.Values[c.Name.toLower()] = v;
                    else if (c.Nullable)
                        row.Values[c.Name.toLower()] = QStringLiteral("NULL");
                }
                // A foreign key takes a stored parent row's values (a self-reference the row's own
                // or an earlier row's), or NULL where it may and no parent is there.
                for (const TDBTagForeignKey &k : t->ForeignKeys) {
                    // The drawn values of the referencing columns are overwritten here, so this
                    // has to come after the loop over the columns.
                    const QString parent = k.RefPhysicalTable.toLower();
                    const std::vector<TDrawnRow> &parents = stored[parent];
                    // Row 0 of a self-reference points at itself, a later one at the row stored
                    // before it when none was refused: row 3 takes mine[2]. For another parent,
                    // row r takes its row r modulo the count, so five children of five parents
                    // refer to five different ones.
                    const TDrawnRow *from = nullptr;
                    if (parent == name)
                        from = r == 0 || mine.empty() ? &row : &mine[size_t(r - 1) % mine.size()];
                    else if (!parents.empty())
                        from = &parents[size_t(r) % parents.size()];
                    for (qsizetype i = 0; i < k.Columns.size() && i < k.RefColumns.size(); ++i) {
                        const QString column = k.Columns[i].toLower();
                        // Without a parent, value is an end iterator of row, which the conditions
                        // below do not compare with another map's, as they look at from first.
                        const auto value = from ? from->Values.find(k.RefColumns[i].toLower()) : row.Values.end();
                        // When a row is its own parent and the column refers to itself, there is
                        // nothing to copy.
                        if (from && value != from->Values.end() && !(from == &row && column == k.RefColumns[i].toLower()))
                            row.Values[column] = value->second;
                        else if (!from || value == from->Values.end())
                            row.Values[column] = QStringLiteral("NULL");
                    }
                }
                QStringList columns, values;
                for (const auto &[column, value] : row.Values) {
                    columns << QuoteSqlIdent(nameOf[column], d);
                    values << value;
                }
                // A table whose columns are all computed or left to defaults offers nothing to
                // insert, and a second try would not change that.
                if (columns.isEmpty())
                    break;
                QSqlQuery q(rows.Database());
                const QString table = prefix + QuoteSqlIdent(t->PhysicalName, d);
                if (q.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))))) {
                    mine.push_back(std::move(row));
                    break;
                }
            }
        }
        if (!mine.empty())
            filled << t->PhysicalName;
    }
    return filled;
}

QString DiffLines(const std::vector<TDBTagDiff> &diffs)
{
    // One line per difference: kind, table and object, then what the source and the target have.
    // No differences give an empty text, so the tests compare with an empty string and a failure
    // prints the list.
    QStringList lines;
    for (const TDBTagDiff &d : diffs)
        lines << TagDiffCaption(d.Kind) + QLatin1Char(' ') + d.LogicalTable + QLatin1Char('.') + d.ObjectName + QStringLiteral(": ") +
                     d.SourceDetail + QStringLiteral(" | ") + d.TargetDetail;
    return lines.join(QLatin1Char('\n'));
}

// Each column's type, nullability and collation and each index's definition, as the engine's own
// catalogue tells them, without the schema's or the side's name: one line each, sorted.
QStringList CatalogueOwnFacts(TDBConnection &c, TSQLDialect d, const QString &space, const QString &tag)
{
    // Asks the catalogue directly and not through ReadSchemaSnapshot, so that something the
    // snapshot leaves out still shows as a difference.
    QSqlQuery q(c.Database());
    if (d == sdPostgreSQL) {
        // Positive attnum keeps out system columns, and attisdropped the ones that were dropped
        // but are still listed. A collation is told only where it departs from its type's own.
        // pg_get_indexdef prints the whole index, with method, order and operator classes.
        q.prepare(QStringLiteral(
            "SELECT 'C ' || k.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || CASE WHEN a.attnotnull"
            " THEN ' not null' ELSE '' END || CASE WHEN a.attcollation <> t.typcollation THEN ' collate ' || co.collname ELSE '' END"
            " FROM pg_attribute a JOIN pg_class k ON k.oid = a.attrelid JOIN pg_namespace n ON n.oid = k.relnamespace"
            " JOIN pg_type t ON t.oid = a.atttypid LEFT JOIN pg_collation co ON co.oid = a.attcollation"
            " WHERE n.nspname = ? AND k.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped"
            " UNION ALL SELECT 'I ' || pg_get_indexdef(x.indexrelid) FROM pg_index x"
            " JOIN pg_class k ON k.oid = x.indrelid JOIN pg_namespace n ON n.oid = k.relnamespace WHERE n.nspname = ?"));
        q.addBindValue(space);
        q.addBindValue(space);
    } else {
        // With an empty tag the pattern is a bare %, so on the source's side it takes each table
        // of the database. GROUP_CONCAT puts an index on one line, its parts in order with any
        // prefix length.
        q.prepare(QStringLiteral(
            "SELECT CONCAT('C ', TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE, ' ', IS_NULLABLE, ' ', COALESCE(COLLATION_NAME, ''))"
            " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? AND TABLE_NAME LIKE ? UNION ALL"
            " SELECT CONCAT('I ', TABLE_NAME, '.', INDEX_NAME, ' ', NON_UNIQUE, ' ', INDEX_TYPE, ' ', GROUP_CONCAT(CONCAT(COLUMN_NAME,"
            " COALESCE(CONCAT('(', SUB_PART, ')'), ''), COALESCE(COLLATION, '')) ORDER BY SEQ_IN_INDEX))"
            " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ? AND TABLE_NAME LIKE ? GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE, INDEX_TYPE"));
        for (int i = 0; i < 2; ++i) {
            q.addBindValue(space);
            q.addBindValue(tag + QLatin1Char('%'));
        }
    }
    QStringList f;
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    // Table prefix and schema name are cut out so that the lines of source and target can be
    // equal.
    while (q.next())
        f << q.value(0).toString().remove(tag).remove(space + QLatin1Char('.'));
    f.sort();
    return f;
}

} // namespace

// Each real schema goes into an empty database of every engine: the script runs to its end, and
// a second compare finds nothing left but what the report names as not carried over. Its tables,
// filled with the file's own rows or rows drawn from a fixed seed, are synced into each target
// and a second data compare finds every row stored.
TEST(RealSchemas, EachMigratesIntoAnEmptyDatabaseOfEveryEngine)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    const TSQLDialect engines[] = {sdPostgreSQL, sdMySQL, sdSQLite, sdFirebird};
    for (const TRealSchema &s : RealSchemas) {
        SCOPED_TRACE(s.File);
        // The role _m keeps this space apart from the one the import test makes for the same file.
        const QString space = SpaceOf(s, "_m");
        TDBConnection conn;
        TDBTagSide side;
        QString error;
        ASSERT_TRUE(LoadWithClient(s, space, conn, side, &error)) << error.toStdString();
        const TDBTagSnapshot source = ReadSchemaSnapshot(side);
        ASSERT_TRUE(source.Ok) << source.Error.toStdString();
        // The data compare reads the source where its tables are: its own MariaDB database.
        const bool pdns = QString::fromLatin1(s.File).startsWith(QLatin1String("pdns."));
        // Stays closed unless the source is MariaDB. It is declared outside the branch because
        // rows may refer to it until the end of the pass.
        TDBConnection data;
        QString prefix;
        if (s.Dialect == sdMySQL) {
            auto settings = MariaDbSettings();
            settings->Database = space;
            ASSERT_TRUE(OpenServerConnection(data, QStringLiteral("MySQL"), *settings, &error)) << error.toStdString();
        } else if (s.Dialect == sdPostgreSQL) {
            prefix = space + QLatin1Char('.');
        }
        // The connection that reads and fills the source: on MariaDB the second one with bare
        // names, elsewhere conn, on PostgreSQL with the schema as prefix.
        TDBConnection &rows = s.Dialect == sdMySQL ? data : conn;
        // The schema's triggers and CHECKs call its functions and sequences by their bare names, as
        // the client that loaded it searched its schema: so does the session that fills it.
        if (s.Dialect == sdPostgreSQL)
            Exec(conn, QStringLiteral("SET search_path TO ") + space);
        const QString seed = SeedOf(s, prefix);
        Exec(rows, seed);
        // The tables the seed leaves empty (all of them where the file ships none) get rows drawn from a fixed seed.
        QStringList seeded = SeededTables(seed, prefix);
        seeded += FillWithDrawnRows(rows, source, prefix, 5, seeded);
        // One whose drawn rows meet the file's own (Kamailio's version table, Cacti's templates) keeps those.
        for (const TDBTagTable &t : source.Tables) {
            QSqlQuery q(rows.Database());
            if (!seeded.contains(t.PhysicalName, Qt::CaseInsensitive) &&
                q.exec(QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(prefix, QuoteSqlIdent(t.PhysicalName, s.Dialect))) && q.next())
                seeded << t.PhysicalName;
        }
        // Every table holds rows to sync: one the drawn rows cannot fill is named.
        QStringList unfilled;
        for (const TDBTagTable &t : source.Tables)
            if (!seeded.contains(t.PhysicalName, Qt::CaseInsensitive))
                unfilled << t.PhysicalName;
        // Compared as text and not as a count, so a failure lists the tables that hold no row and
        // would otherwise drop out of the data compare unnoticed.
        EXPECT_EQ(unfilled.join(QLatin1Char(' ')).toStdString(), std::string());
        for (TSQLDialect to : engines) {
            // pdns.pgsql.sql into MariaDB gives pdpg_my: two letters of the application, the
            // source, then the target.
            const QString pair = QString::fromLatin1(s.File).section(QLatin1Char('.'), 0, 0).left(2) + QString::fromLatin1(EngineName(s.Dialect)) +
                                 QLatin1Char('_') + QString::fromLatin1(EngineName(to));
            SCOPED_TRACE(pair.toStdString());
            Engine dst;
            ASSERT_TRUE(OpenEmptyEngine(dst, to, pair));
            // Lives to the end of the pass and has an empty tag unless the target is MariaDB.
            // Being declared after dst, it is destroyed before it.
            const MyTagCleanup cleanTarget{to == sdMySQL ? dst.Side.InitialTag : QString()};
            // An empty target snapshot turns each source table into a difference, so the script
            // built from them creates the whole schema.
            TDBTagSnapshot empty;
            empty.Dialect = to;
            TDBTagCompareOptions o;
            o.Dialect = to;
            // The chain is the same in the other migration tests: compare, build the script from
            // the differences, complete its CREATE TABLE statements, split it into statements and
            // run them. The compare and both script steps take the same options, whose dialect has
            // to be the target's.
            const std::vector<TDBTagDiff> diffs = CompareTagSchemas(source, empty, dst.Side, o);
            QString script = BuildTagMigrationScript(diffs, source, empty, side, dst.Side, o);
            script = CompleteTagCreateTables(script, diffs, source, empty, side, dst.Side, o);
            const TSchemaRunReport run = RunSchemaStatements(dst.Conn.get(), to, SchemaScriptStatements(script, to));
            // An EXPECT with continue: the remaining checks would only repeat the failure for this
            // target, while the other targets are still worth trying.
            EXPECT_TRUE(run.Ok()) << run.FailedStatement.toStdString() << "\n" << run.Error.toStdString();
            if (!run.Ok())
                continue;
            const TDBTagSnapshot target = ReadSchemaSnapshot(dst.Side);
            ASSERT_TRUE(target.Ok) << target.Error.toStdString();
            // A table whose name the target cannot hold (Icinga's longer ones on Firebird) is named
            // as not carried over; it is the one thing the second compare may still find missing.
            std::vector<std::pair<QString, QString>> notes;
            for (const TDBTagTable &t : source.Tables)
                TagTableContentForTarget(t, source.Dialect, to, &notes, nullptr, nullptr, &source.Types);
            QStringList named;
            for (const auto &[why, object] : notes)
                if (why == QLatin1String("tc.nc_name_too_long"))
                    named << object;
            // A table may be absent from the target only if a note names it: ten source tables
            // with one name too long must give nine.
            EXPECT_EQ(target.Tables.size() + size_t(named.size()), source.Tables.size());
            std::vector<TDBTagDiff> again = CompareTagSchemas(source, target, dst.Side, o);
            // Takes out just the missing tables that are named. A column, index or key that
            // differs stays in the list and fails the next line.
            std::erase_if(again, [&](const TDBTagDiff &d) { return d.Kind == dkTableMissing && named.contains(d.LogicalTable); });
            EXPECT_EQ(DiffLines(again).toStdString(), std::string());
            // PowerDNS orders its records by a pattern operator class, which the same engine keeps.
            if (QString::fromLatin1(s.File) == QLatin1String("pdns.pgsql.sql") && to == sdPostgreSQL) {
                QSqlQuery q(dst.Conn->Database());
                ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_get_indexdef('%1.recordorder'::regclass)").arg(dst.Schema)) && q.next());
                EXPECT_TRUE(q.value(0).toString().endsWith(QLatin1String("(domain_id, ordername text_pattern_ops)"))) << q.value(0).toString().toStdString();
            }
            // Within one server engine the target's catalogue tells each column and index as the source's does.
            if (s.Dialect == to && to != sdSQLite) {
                // The place is a schema on PostgreSQL and a database on MariaDB, where the tables
                // also carry the tag. The source's tables have none, hence the empty text in its
                // call.
                const QString into = to == sdPostgreSQL ? dst.Schema : dst.Conn->Database().databaseName();
                EXPECT_EQ(CatalogueOwnFacts(*dst.Conn, to, into, dst.Side.InitialTag).join(QLatin1Char('\n')).toStdString(),
                          CatalogueOwnFacts(conn, to, space, QString()).join(QLatin1Char('\n')).toStdString());
            }
            // Within MariaDB each table keeps its collation and each text column its own, as the catalogue tells.
            if (s.Dialect == sdMySQL && to == sdMySQL) {
                // Gives one line per table with its collation and those of its text columns. The
                // LEFT JOIN keeps tables without text columns in the list, and the prefix is cut
                // off so both databases can be compared.
                auto collations = [](TDBConnection &c, const QString &db, const QString &tag) {
                    QSqlQuery q(c.Database());
                    q.prepare(QStringLiteral("SELECT t.TABLE_NAME, t.TABLE_COLLATION, COALESCE(GROUP_CONCAT(CONCAT(k.COLUMN_NAME, ' ', k.COLLATION_NAME)"
                                             " ORDER BY k.ORDINAL_POSITION), '') FROM information_schema.TABLES t LEFT JOIN information_schema.COLUMNS k"
                                             " ON k.TABLE_SCHEMA = t.TABLE_SCHEMA AND k.TABLE_NAME = t.TABLE_NAME AND k.COLLATION_NAME IS NOT NULL"
                                             " WHERE t.TABLE_SCHEMA = ? AND t.TABLE_NAME LIKE ? GROUP BY t.TABLE_NAME, t.TABLE_COLLATION"));
                    q.addBindValue(db);
                    q.addBindValue(tag + QLatin1Char('%'));
                    QStringList f;
                    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << db.toStdString();
                    while (q.next())
                        f << q.value(0).toString().mid(tag.size()) + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
                    f.sort();
                    return f.join(QLatin1Char('\n'));
                };
                const QString want = collations(data, data.Database().databaseName(), QString());
                const QString held = collations(*dst.Conn, dst.Conn->Database().databaseName(), dst.Side.InitialTag);
                // PowerDNS orders its records by a binary collation of their own.
                if (pdns) {
                    // Checked on the source, so that the equality below is known to cover a
                    // collation set on a single column.
                    EXPECT_TRUE(want.contains(QLatin1String("ordername latin1_bin"))) << want.toStdString();
                }
                EXPECT_EQ(held.toStdString(), want.toStdString());
            }
            // The data compare's script fills the new tables, and a second data compare finds nothing.
            for (const QString &table : seeded) {
                SCOPED_TRACE(table.toStdString());
                const QString from = prefix + table;
                const QString into = dst.Side.InitialTag + table;
                // The seed's spelling of a name may differ in case from the catalogue's, so the
                // table is looked up without regard to case; the entry is needed for its logical
                // name and its key.
                const auto own = std::find_if(source.Tables.begin(), source.Tables.end(),
                                              [&](const TDBTagTable &t) { return t.PhysicalName.compare(table, Qt::CaseInsensitive) == 0; });
                ASSERT_NE(own, source.Tables.end());
                // A table that was named as not carried over does not exist in the target, so
                // there is nothing to sync.
                if (named.contains(own->LogicalName))
                    continue;
                const TDCRunResult first = dctest::Compare(rows, from, *dst.Conn, into);
                // A table without a key (Roundcube's dictionary outside MariaDB: unique over a nullable
                // column) is refused, not guessed at.
                if (first.Status == TDCRunStatus::NoKey) {
                    // The refusal is accepted only for a table that really has no primary key.
                    EXPECT_TRUE(TagPrimaryKeyOf(*own).isEmpty());
                    continue;
                }
                ASSERT_EQ(int(first.Status), int(TDCRunStatus::Completed)) << first.Error.toStdString();
                // Without rows the second compare would agree trivially.
                EXPECT_GT(first.Rows.size(), 0u);
                const TDCScript sync = dctest::Script(first, *dst.Conn, into);
                dctest::ApplyScript(*dst.Conn, sync.Text);
                // The same compare again after the script has run; what is left now must be
                // explained by the script's own notes.
                const TDCRunResult again = dctest::Compare(rows, from, *dst.Conn, into);
                ASSERT_EQ(int(again.Status), int(TDCRunStatus::Completed)) << again.Error.toStdString();
                // A key the target's collation holds equal to another (Bacula's 'm' and 'M' in a case-blind
                // MariaDB key) is named in the script and left out: exactly those rows stay source-only.
                QStringList collided;
                // Each such line in the script names a key. It is turned into the form kind:key
                // that left gets below, so the two lists can be compared as text.
                static const QRegularExpression leftOut(QStringLiteral("^-- Left out, the target holds its key equal to another: (.*)$"),
                                                        QRegularExpression::MultilineOption);
                for (auto m = leftOut.globalMatch(sync.Text); m.hasNext();)
                    collided << QString::number(dkSourceOnly) + QLatin1Char(':') + m.next().captured(1);
                // Stands before the second kind of note is added, because up to here the list
                // holds just collation clashes, which are expected on MariaDB alone.
                EXPECT_TRUE(collided.isEmpty() || to == sdMySQL) << sync.Text.toStdString();
                // So is a row with a value the target's type has no form for (Cacti's zero dates outside MariaDB).
                static const QRegularExpression unheld(QStringLiteral("^-- Left out, the target's type holds no such value: (.*)$"),
                                                       QRegularExpression::MultilineOption);
                for (auto m = unheld.globalMatch(sync.Text); m.hasNext();)
                    collided << QString::number(dkSourceOnly) + QLatin1Char(':') + m.next().captured(1);
                // Script and compare may list the rows in different orders, so both lists are
                // sorted.
                collided.sort();
                QStringList left;
                for (const TDCDiffRow &d : again.Rows)
                    left << QString::number(d.Kind) + QLatin1Char(':') + d.Key;
                left.sort();
                // An exact match in both directions: a row left without a note fails, and so does
                // a note for a row that was stored after all.
                EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(), collided.join(QLatin1Char(' ')).toStdString()) << sync.Text.toStdString();
                EXPECT_TRUE(again.SourceOnlyColumns.isEmpty() && again.TargetOnlyColumns.isEmpty());
            }
        }
        DropSpace(s, conn, space);
    }
}

TEST(RealSchemas, TheDesignersImportAgreesWithTheCatalogueOfTheLoadedFile)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    for (const TRealSchema &s : RealSchemas) {
        SCOPED_TRACE(s.File);
        // No role here, so the name differs from the migration test's space for the same file.
        const QString space = QStringLiteral("rs_") + QString::fromLatin1(s.File).section(QLatin1Char('.'), 0, 1).replace(QLatin1Char('.'), QLatin1Char('_')) +
                              QString::number(QCoreApplication::applicationPid());
        TDBConnection conn;
        TDBTagSide side;
        QString error;
        ASSERT_TRUE(LoadWithClient(s, space, conn, side, &error)) << error.toStdString();
        const TDBTagSnapshot snap = ReadSchemaSnapshot(side);
        ASSERT_TRUE(snap.Ok) << snap.Error.toStdString();
        TSDSchema design;
        // The parser gets the same bytes the client ran, read as UTF-8, and is told the dialect,
        // since one text can mean different things to different engines.
        ASSERT_TRUE(DdlImportParse(design, QString::fromUtf8(ReadData(QStringLiteral("designer"), QStringLiteral("real/") + QLatin1String(s.File))),
                                   s.Dialect));
        // One comparison covers the file: a table, column, default or key that one side has and
        // the other lacks appears as a line of its own in the failure's diff.
        EXPECT_EQ(DesignFacts(design, s.Dialect).join(QLatin1Char('\n')).toStdString(), AsLoadedText(CatalogueFacts(snap), space).toStdString());
        if (s.Dialect == sdPostgreSQL)
            RunSqlScript(&conn, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(space));
        else if (s.Dialect == sdMySQL)
            RunSqlScript(&conn, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(space));
    }
}

// The smallest statements of forms real schemas use: the import reads each as the engine does.
TEST(RealSchemas, TheImportReadsEachFormAsTheEngineDoes)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    // Name becomes part of the schema or database name, so it has to consist of lower-case
    // letters, digits and underscores.
    struct Case {
        const char *Name;
        TSQLDialect Dialect;
        const char *Sql;
    };
    // No result is written down here, as the engine's catalogue supplies it. In hash_comments the
    // parenthesis inside a comment must not open a list, so t has three columns. In like_columns
    // PostgreSQL gives h the columns and NOT NULL of j but not its defaults. In
    // key_order_and_prefix the key of m is told as (b,a), and k(8) covers a varchar(8) whole, so
    // MariaDB keeps no prefix for it.
    const Case cases[] = {
        {"hash_comments", sdMySQL, "CREATE TABLE t (a int NOT NULL, #first note\n b int, # (x int,\n c int NOT NULL)# last\n;"},
        {"after_delimiter", sdMySQL,
         "CREATE TABLE p (id int PRIMARY KEY);\nCREATE TABLE c (id int PRIMARY KEY, p int);\nDELIMITER $$\n"
         "CREATE PROCEDURE pr() BEGIN SELECT ';'; SELECT 2; END$$\n"
         "CREATE TRIGGER tr BEFORE INSERT ON c FOR EACH ROW BEGIN SET NEW.p = NEW.p; END$$\n"
         "CREATE TABLE d (x int NOT NULL DEFAULT 3)$$\nDELIMITER ;\n"
         "ALTER TABLE c ADD CONSTRAINT fk FOREIGN KEY (p) REFERENCES p (id);\nDELIMITER //\nCREATE FUNCTION f() RETURNS int RETURN 1//\n"
         "delimiter ;\nCREATE TABLE e (id int PRIMARY KEY, c int REFERENCES c (id));"},
        {"like_columns", sdPostgreSQL,
         "CREATE TABLE j (id serial PRIMARY KEY, a text NOT NULL DEFAULT 'x', b int UNIQUE);\n"
         "CREATE TABLE h (LIKE j);\nCREATE TABLE k (z int, LIKE j INCLUDING ALL);\nCREATE TABLE m (LIKE j INCLUDING DEFAULTS);"},
        {"like_table", sdMySQL,
         "CREATE TABLE j (id int AUTO_INCREMENT PRIMARY KEY, a varchar(5) NOT NULL DEFAULT 'x', b int, UNIQUE KEY ua (a, b));\n"
         "CREATE TABLE h LIKE j;"},
        {"inherits", sdPostgreSQL,
         "CREATE TABLE p (id serial PRIMARY KEY, a int NOT NULL DEFAULT 1, n text);\n"
         "CREATE TABLE c (x int, n text NOT NULL) INHERITS (p);\nCREATE TABLE only_constraints (CHECK (id > 0)) INHERITS (p);"},
        {"references_the_key", sdPostgreSQL,
         "CREATE TABLE p (a int, b int, PRIMARY KEY (a, b));\nCREATE TABLE q (id int PRIMARY KEY);\n"
         "CREATE TABLE c (x int REFERENCES q, a int, b int, FOREIGN KEY (a, b) REFERENCES p);\nALTER TABLE q ADD y int REFERENCES q;"},
        {"serial_not_null", sdPostgreSQL,
         "CREATE TABLE s (id serial, b bigserial UNIQUE, g int GENERATED ALWAYS AS IDENTITY, h int GENERATED BY DEFAULT AS IDENTITY);"},
        {"index_types", sdMySQL,
         "CREATE TABLE u (a int, b int, c int, d int, PRIMARY KEY USING BTREE (a, b), UNIQUE KEY uc USING HASH (c), UNIQUE INDEX USING BTREE (d));\n"
         "CREATE TABLE v (a int, b int);\nCREATE UNIQUE INDEX va USING BTREE ON v (a, b);\n"
         "CREATE TABLE x (a varchar(10), b int, c varchar(20), PRIMARY KEY `pk` (b), UNIQUE KEY ua (a(10)), UNIQUE KEY uc (c(5)));"},
        {"index_without_name", sdPostgreSQL,
         "CREATE TABLE w (a int, b int, c int, UNIQUE NULLS NOT DISTINCT (c));\nCREATE UNIQUE INDEX ON w (a, b);"},
        {"create_forms", sdMySQL, "CREATE OR REPLACE TABLE r (a int PRIMARY KEY, b int SERIAL DEFAULT VALUE);"},
        {"unlogged", sdPostgreSQL, "CREATE UNLOGGED TABLE r (a int PRIMARY KEY);"},
        {"key_order_and_prefix", sdMySQL,
         "CREATE TABLE poller_reindex (host_id mediumint(8) unsigned NOT NULL default '0', data_query_id mediumint(8) unsigned NOT NULL"
         " default '0', arg1 varchar(255) NOT NULL default '', PRIMARY KEY (host_id, data_query_id, arg1(187)));\n"
         "CREATE TABLE m (a int, b int, PRIMARY KEY (b, a));\nCREATE TABLE w (k varchar(8) NOT NULL, v int NOT NULL, PRIMARY KEY (v, k(8)));"},
        {"references_a_reordered_key", sdPostgreSQL,
         "CREATE TABLE p (a int, b int, PRIMARY KEY (b, a));\nCREATE TABLE c (x int, y int, FOREIGN KEY (x, y) REFERENCES p);"},
        {"expression_indexes", sdPostgreSQL,
         "CREATE TABLE q (n text, i int, j int);\nCREATE UNIQUE INDEX q1 ON q (LOWER(n));\nCREATE UNIQUE INDEX q2 ON q ((i + 1), j);\n"
         "CREATE UNIQUE INDEX q3 ON q (n text_pattern_ops, i DESC NULLS LAST);\nCREATE UNIQUE INDEX q4 ON q (j, lower(n) COLLATE \"C\");"},
        {"unnamed_prefix_indexes", sdMySQL,
         "CREATE TABLE f (u text NOT NULL, o int, KEY u (o), UNIQUE (u(255), o), UNIQUE KEY (u(10)), KEY (u(20), o));"},
        {"whole_number_text_defaults", sdMySQL,
         "CREATE TABLE d (`setid` VARCHAR(32) DEFAULT 00 NOT NULL, t varchar(5) DEFAULT -7, c char(3) DEFAULT +12, n int DEFAULT 00);"},
        {"whole_number_text_defaults_lite", sdSQLite,
         "CREATE TABLE d (setid VARCHAR(32) DEFAULT 00 NOT NULL, t varchar(5) DEFAULT -07, c char(3) DEFAULT +12, n int DEFAULT 00);"},
        {"unique_primary_key_pg", sdPostgreSQL,
         "CREATE TABLE userpref (prefid bigserial NOT NULL unique primary key, username varchar(100) NOT NULL);\n"
         "CREATE TABLE k (a int PRIMARY KEY UNIQUE, b int UNIQUE);"},
        {"unique_primary_key_my", sdMySQL, "CREATE TABLE k (a int NOT NULL UNIQUE PRIMARY KEY, b int UNIQUE KEY);"},
        {"number_moment_defaults", sdMySQL,
         "CREATE TABLE z (id int PRIMARY KEY, a timestamp NULL DEFAULT 0, b timestamp NOT NULL DEFAULT 00, c datetime DEFAULT 0,"
         " d date DEFAULT 0, e time DEFAULT 0, f datetime DEFAULT 20200102, g time DEFAULT 12, h date DEFAULT 20201231,"
         " i datetime(3) DEFAULT 20200102123456, j timestamp NULL DEFAULT 0.0, k time DEFAULT 123456, l date DEFAULT 691231,"
         " m datetime DEFAULT 700102030405, n date DEFAULT 10102);\n"
         "ALTER TABLE z ALTER COLUMN h SET DEFAULT 0;"},
        {"serial_my", sdMySQL, "CREATE TABLE s (id serial PRIMARY KEY, n int);\nCREATE TABLE u (id serial, n int);"},
        {"serial_lite", sdSQLite, "CREATE TABLE s (id serial PRIMARY KEY, b bigserial, c smallserial NOT NULL, d serial4, e serial8 DEFAULT 3);"},
        {"sequence_default_nullable", sdPostgreSQL,
         "CREATE SEQUENCE s;\nCREATE TABLE t (id int8 UNIQUE DEFAULT nextval('s'), n int DEFAULT nextval('s') NOT NULL,"
         " k int PRIMARY KEY DEFAULT nextval('s'), m int NULL DEFAULT nextval('s'));"},
        {"unsigned_tinyint_one", sdMySQL,
         "CREATE TABLE b (id int PRIMARY KEY, u tinyint(1) unsigned NOT NULL DEFAULT '0', z tinyint(1) zerofill DEFAULT 1,"
         " s tinyint(1) DEFAULT 0, o boolean DEFAULT true);"},
        {"serial_pg", sdPostgreSQL, "CREATE TABLE s (id serial PRIMARY KEY, b bigserial, c smallserial, d serial4, e serial8);"},
        {"literal_casts_in_defaults", sdPostgreSQL,
         "CREATE FUNCTION bits(text[]) RETURNS int AS 'SELECT 1' LANGUAGE sql;\n"
         "CREATE TABLE r (id int PRIMARY KEY, a int DEFAULT bits(ARRAY['DAV::read','DAV::write']), v varchar(5)[] DEFAULT ARRAY['p']::varchar[],"
         " w varchar(5)[3] NOT NULL DEFAULT '{q}', t timestamp DEFAULT now() + interval '1 day', d date DEFAULT date '2020-01-01', c text DEFAULT 'a' || 'it''s');"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The name stands where a file name would; only the dialect is used.
        const TRealSchema s{c.Name, c.Dialect};
        const QString space = QStringLiteral("rf_") + QLatin1String(c.Name) + QString::number(QCoreApplication::applicationPid());
        TDBConnection conn;
        TDBTagSide side;
        QString error;
        ASSERT_TRUE(LoadTextWithClient(c.Sql, s, space, conn, side, &error)) << error.toStdString();
        const TDBTagSnapshot snap = ReadSchemaSnapshot(side);
        ASSERT_TRUE(snap.Ok) << snap.Error.toStdString();
        TSDSchema design;
        // EXPECT and not ASSERT: after a refusal the facts below still show what was read.
        EXPECT_TRUE(DdlImportParse(design, QString::fromUtf8(c.Sql), c.Dialect));
        EXPECT_EQ(DesignFacts(design, c.Dialect).join(QLatin1Char('\n')).toStdString(), AsLoadedText(CatalogueFacts(snap), space).toStdString());
        DropSpace(s, conn, space);
    }
}

// The smallest statements of forms real schemas use, each loaded with its engine's client and
// migrated into an empty database of another engine (or its own): every statement runs, a second
// compare agrees, the target's catalogue holds what the query names, and what the target cannot
// hold is named.
TEST(RealSchemas, EachFormMigratesAsTheSourceHoldsIt)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    // A case is a script, the way it goes and what the target's catalogue must then say. Query
    // returns one text column, whose rows are joined by line breaks and compared with Expected in
    // the order they come.
    struct Case {
        const char *Name;
        TSQLDialect From, To;
        const char *Sql;
        // Run on the target with %1 its table prefix; its rows, one a line, as expected.
        const char *Query;
        const char *Expected;
        const char *Note; // the key the migration names something by, or empty
    };
    // Gives table.column, type and default, with - for no default. The prefix is compared with
    // LEFT and not LIKE, where an underscore in it would match any character. %1 stands several
    // times and is filled in before the run.
    const char *const myColumns = "SELECT CONCAT(SUBSTRING(TABLE_NAME, LENGTH('%1') + 1), '.', COLUMN_NAME, ' ', COLUMN_TYPE, ' ',"
                                  " COALESCE(COLUMN_DEFAULT, '-')) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                                  " AND LEFT(TABLE_NAME, LENGTH('%1')) = '%1' ORDER BY 1";
    // PostgreSQL's tables carry no prefix, so the current schema is the filter. This line also
    // tells nullability, which the MariaDB one does not.
    const char *const pgColumns = "SELECT table_name || '.' || column_name || ' ' || data_type || ' ' || is_nullable || ' ' ||"
                                  " COALESCE(column_default, '-') FROM information_schema.columns WHERE table_schema = current_schema() ORDER BY 1";
    // Reads as table, 1 for the primary key, 1 for not unique, method and columns: items 0 1 BTREE
    // hostid,key_(766) is an ordinary index whose second part covers the first 766 characters.
    const char *const myIndexes = "SELECT CONCAT(SUBSTRING(TABLE_NAME, LENGTH('%1') + 1), ' ', INDEX_NAME = 'PRIMARY', ' ', NON_UNIQUE, ' ', INDEX_TYPE, ' ',"
                                  " GROUP_CONCAT(CONCAT(COLUMN_NAME, COALESCE(CONCAT('(', SUB_PART, ')'), '')) ORDER BY SEQ_IN_INDEX))"
                                  " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND LEFT(TABLE_NAME, LENGTH('%1')) = '%1'"
                                  " GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE, INDEX_TYPE ORDER BY 1";
    // Removes the schema from the definition, since its name is not part of what is expected: ON
    // x.contact becomes ON contact.
    const char *const pgIndexes = "SELECT regexp_replace(indexdef, ' ON \\S+\\.', ' ON ') FROM pg_indexes WHERE schemaname = current_schema() ORDER BY 1";
    // The prefix lengths follow from InnoDB's largest key of 3072 bytes: in index_over_a_long_text
    // eight bytes of hostid and 766 characters of four bytes make 3072, and in text_keys four
    // parts of 192 characters do. unique_over_a_long_text expects HASH over the whole values,
    // because a unique key cut to a prefix would refuse rows the source accepts. fk_wider_column
    // expects int(11) for pk, as the reference takes its key's type.
    const Case cases[] = {
        {"fk_unsigned_key", sdMySQL, sdPostgreSQL,
         "CREATE TABLE p (k bigint unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY);\n"
         "CREATE TABLE c (id int PRIMARY KEY, pk bigint unsigned NOT NULL, FOREIGN KEY (pk) REFERENCES p (k));",
         pgColumns, "c.id integer NO -\nc.pk bigint NO -\np.k bigint NO -", ""},
        {"fk_wider_column", sdPostgreSQL, sdMySQL,
         "CREATE TABLE p (k int4 PRIMARY KEY);\nCREATE TABLE c (id int PRIMARY KEY, pk int8 REFERENCES p);",
         myColumns, "c.id int(11) -\nc.pk int(11) NULL\np.k int(11) -", ""},
        {"index_named_as_its_table", sdMySQL, sdPostgreSQL,
         "CREATE TABLE contact (id int PRIMARY KEY, email varchar(50));\nCREATE UNIQUE INDEX contact ON contact (email);",
         pgIndexes,
         "CREATE UNIQUE INDEX contact_email_key ON contact USING btree (email)\nCREATE UNIQUE INDEX contact_pkey ON contact USING btree (id)", ""},
        {"index_named_as_its_table_lite", sdMySQL, sdSQLite,
         "CREATE TABLE contact (id int PRIMARY KEY, email varchar(50));\nCREATE UNIQUE INDEX contact ON contact (email);",
         "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", "contact_email_key", ""},
        {"index_over_a_long_text", sdPostgreSQL, sdMySQL,
         "CREATE TABLE items (itemid bigint PRIMARY KEY, hostid bigint NOT NULL, key_ varchar(2048) NOT NULL);\n"
         "CREATE INDEX items_1 ON items (hostid, key_);",
         myIndexes, "items 0 1 BTREE hostid,key_(766)\nitems 1 0 BTREE itemid", "tc.nc_index_prefix"},
        {"unique_over_a_long_text", sdPostgreSQL, sdMySQL,
         "CREATE TABLE u (id int PRIMARY KEY, a int, k varchar(2048), UNIQUE (a, k));", myIndexes,
         "u 0 0 HASH a,k\nu 1 0 BTREE id", "tc.nc_index_prefix"},
        {"blob_keys", sdMySQL, sdMySQL,
         "CREATE TABLE b (id int PRIMARY KEY, k tinyblob, t text, UNIQUE KEY uk (k(50)), KEY kt (t(20)));", myIndexes,
         "b 0 0 BTREE k(50)\nb 0 1 BTREE t(20)\nb 1 0 BTREE id", ""},
        {"text_keys", sdSQLite, sdMySQL,
         "CREATE TABLE x (a text, b text, c text, d text, e text PRIMARY KEY);\nCREATE INDEX x4 ON x (a, b, c, d);", myIndexes,
         "x 0 1 BTREE a(192),b(192),c(192),d(192)\nx 1 0 BTREE e", "tc.nc_index_prefix"},
        {"zero_time", sdSQLite, sdPostgreSQL, "CREATE TABLE t (id integer PRIMARY KEY, d DATETIME DEFAULT 0, n DATETIME NOT NULL DEFAULT 0);",
         pgColumns, "t.d timestamp without time zone YES -\nt.id integer NO -\nt.n timestamp without time zone NO -", "tc.nc_default_refused"},
        {"minus_infinity", sdPostgreSQL, sdMySQL, "CREATE TABLE t (id int PRIMARY KEY, d timestamp NOT NULL DEFAULT '-infinity');",
         myColumns, "t.d datetime(6) -\nt.id int(11) -", "tc.nc_default_refused"},
        {"on_delete_set_default", sdPostgreSQL, sdMySQL,
         "CREATE TABLE p (k int PRIMARY KEY);\nCREATE TABLE c (id int PRIMARY KEY, pk int DEFAULT 0 REFERENCES p ON DELETE SET DEFAULT);",
         "SELECT CONCAT(SUBSTRING(TABLE_NAME, LENGTH('%1') + 1), ' ', DELETE_RULE) FROM information_schema.REFERENTIAL_CONSTRAINTS"
         " WHERE CONSTRAINT_SCHEMA = DATABASE() AND LEFT(TABLE_NAME, LENGTH('%1')) = '%1'",
         "c RESTRICT", "tc.nc_key_rule"},
        {"check_on_a_ruled_key_column", sdSQLite, sdMySQL,
         "CREATE TABLE p (id SMALLINT NOT NULL PRIMARY KEY);\nCREATE TABLE c (id SMALLINT NOT NULL PRIMARY KEY, k SMALLINT, n SMALLINT,"
         " u SMALLINT, CHECK (k <> 12345), CHECK (n <> 12345), CHECK (u > 0), FOREIGN KEY (k) REFERENCES p (id) ON DELETE SET NULL,"
         " FOREIGN KEY (u) REFERENCES p (id) ON UPDATE CASCADE);",
         "SELECT CONCAT(SUBSTRING(TABLE_NAME, LENGTH('%1') + 1), ' ', CHECK_CLAUSE) FROM information_schema.CHECK_CONSTRAINTS"
         " WHERE CONSTRAINT_SCHEMA = DATABASE() AND LEFT(TABLE_NAME, LENGTH('%1')) = '%1' ORDER BY 1",
         "c `n` <> 12345", "tc.nc_check_key_rule"},
        {"sequence_default_nullable", sdPostgreSQL, sdPostgreSQL,
         "CREATE SEQUENCE t_n_seq;\nCREATE TABLE t (id int PRIMARY KEY, n int DEFAULT nextval('t_n_seq'::regclass));",
         pgColumns, "t.id integer NO -\nt.n integer YES -", "tc.nc_sequence_default"},
        {"serial_beside_the_key", sdPostgreSQL, sdSQLite, "CREATE TABLE t (id int PRIMARY KEY, n serial);",
         "SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info('t')", "id INTEGER 1 1\nn INTEGER 1 0",
         "tc.nc_serial_not_key"},
        {"memory_hash_indexes", sdMySQL, sdPostgreSQL,
         "CREATE TABLE m (id int NOT NULL, a int, b int, c int, PRIMARY KEY (id), KEY ka (a), KEY kbc (b, c)) ENGINE=MEMORY;",
         pgIndexes,
         "CREATE INDEX ka ON m USING hash (a)\nCREATE INDEX kbc ON m USING btree (b, c)\nCREATE UNIQUE INDEX m_pkey ON m USING btree (id)",
         "tc.nc_index_method_here"},
        {"reference_to_another_schema", sdPostgreSQL, sdPostgreSQL,
         "DROP SCHEMA IF EXISTS rm_other CASCADE;\nCREATE SCHEMA rm_other;\nCREATE TABLE rm_other.p (k int PRIMARY KEY);\n"
         "CREATE TABLE p (k int PRIMARY KEY);\nCREATE TABLE c (id int PRIMARY KEY, pk int REFERENCES rm_other.p);",
         "SELECT conrelid::regclass::text || ' -> ' || confrelid::regclass::text FROM pg_constraint WHERE contype = 'f'"
         " AND connamespace = current_schema()::regnamespace",
         "c -> rm_other.p", ""},
        {"reference_to_another_schema_my", sdPostgreSQL, sdMySQL,
         "DROP SCHEMA IF EXISTS rm_other CASCADE;\nCREATE SCHEMA rm_other;\nCREATE TABLE rm_other.p (k int PRIMARY KEY);\n"
         "CREATE TABLE p (k int PRIMARY KEY);\nCREATE TABLE c (id int PRIMARY KEY, pk int REFERENCES rm_other.p);",
         "SELECT TABLE_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE()"
         " AND LEFT(TABLE_NAME, LENGTH('%1')) = '%1'",
         "", "tc.nc_reference_other_schema"},
        {"quoted_number_default", sdSQLite, sdMySQL,
         "CREATE TABLE t (id integer PRIMARY KEY, n integer NOT NULL DEFAULT '0', s varchar(5) DEFAULT 0, a time DEFAULT '00:00:00');",
         myColumns, "t.a time(6) '00:00:00.000000'\nt.id int(11) -\nt.n int(11) 0\nt.s varchar(5) '0'", ""},
        {"expression_default", sdSQLite, sdSQLite, "CREATE TABLE t (id integer PRIMARY KEY, d NUMERIC NOT NULL DEFAULT (datetime('now')));",
         "SELECT name || ' ' || COALESCE(dflt_value, '-') FROM pragma_table_info('t')", "id -\nd datetime('now')", ""},
        {"reference_to_a_unique_key", sdPostgreSQL, sdFirebird,
         "CREATE TABLE p (id serial UNIQUE, n int);\nCREATE TABLE c (id int PRIMARY KEY, p int REFERENCES p (id));",
         "SELECT UPPER(TRIM(RDB$RELATION_NAME)) || ' ' || TRIM(RDB$CONSTRAINT_TYPE) FROM RDB$RELATION_CONSTRAINTS"
         " WHERE RDB$CONSTRAINT_TYPE <> 'NOT NULL' AND RDB$RELATION_NAME NOT STARTING WITH 'RDB$' ORDER BY 1",
         "C FOREIGN KEY\nC PRIMARY KEY\nP UNIQUE", ""},
        {"unique_with_a_nullable_part", sdPostgreSQL, sdFirebird, "CREATE TABLE t (id int PRIMARY KEY, d date, v int, UNIQUE (d, v));",
         "SELECT TRIM(RDB$INDEX_NAME) || ' ' || COALESCE(RDB$UNIQUE_FLAG, 0) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 't'"
         " AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$'",
         "t_d_v_key 1", "tc.nc_unique_nulls"},
        {"serial_outside_the_key", sdPostgreSQL, sdMySQL, "CREATE TABLE t (id int PRIMARY KEY, n serial);", myIndexes,
         "t 0 1 BTREE n\nt 1 0 BTREE id", ""},
        {"foreign_key_index", sdMySQL, sdPostgreSQL,
         "CREATE TABLE p (k int PRIMARY KEY);\nCREATE TABLE c (id int PRIMARY KEY, pk int, CONSTRAINT c_pk FOREIGN KEY (pk) REFERENCES p (k));",
         pgIndexes,
         "CREATE INDEX c_pk ON c USING btree (pk)\nCREATE UNIQUE INDEX c_pkey ON c USING btree (id)\nCREATE UNIQUE INDEX p_pkey ON p USING btree (k)", ""},
        {"index_named_as_its_foreign_key", sdPostgreSQL, sdMySQL,
         "CREATE TABLE p (id int PRIMARY KEY);\nCREATE TABLE c (id int PRIMARY KEY, pid int REFERENCES p);\nCREATE INDEX c_pid_fkey ON c (pid);",
         "SELECT CONCAT(SUBSTRING(TABLE_NAME, LENGTH('%1') + 1), ' ', REPLACE(INDEX_NAME, '%1', ''), ' ', COLUMN_NAME) FROM information_schema.STATISTICS"
         " WHERE TABLE_SCHEMA = DATABASE() AND LEFT(TABLE_NAME, LENGTH('%1')) = '%1' AND INDEX_NAME <> 'PRIMARY'",
         "c c_pid_fkey pid", ""},
        {"index_named_as_its_foreign_key_fb", sdPostgreSQL, sdFirebird,
         "CREATE TABLE p (id int PRIMARY KEY);\nCREATE TABLE c (id int PRIMARY KEY, pid int REFERENCES p);\nCREATE INDEX c_pid_fkey ON c (pid);",
         "SELECT TRIM(RDB$INDEX_NAME) || ' ' || TRIM(RDB$RELATION_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1", "c_pid_fkey c", ""},
        {"expression_index_over_a_text_fb", sdPostgreSQL, sdFirebird,
         "CREATE TABLE u (id int PRIMARY KEY, username text NOT NULL, note text);\nCREATE UNIQUE INDEX u_name ON u (lower(username));",
         "SELECT TRIM(RF.RDB$FIELD_NAME) || ' ' || F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F"
         " ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'u' ORDER BY 1",
         "id 8\nnote 261\nusername 37", "tc.nc_key_text"},
        {"own_function_in_default_and_check", sdPostgreSQL, sdPostgreSQL,
         "CREATE FUNCTION f(text) RETURNS int AS 'SELECT length($1)' LANGUAGE sql IMMUTABLE;\n"
         "CREATE TABLE t (id int PRIMARY KEY, n int DEFAULT f('a'), s text CHECK (f(s) < 9), k int DEFAULT abs(-1) CHECK (k > 0));",
         "SELECT table_name || '.' || column_name || ' ' || COALESCE(column_default, '-') FROM information_schema.columns"
         " WHERE table_schema = current_schema() UNION ALL SELECT pg_get_constraintdef(oid) FROM pg_constraint WHERE contype = 'c'"
         " AND connamespace = current_schema()::regnamespace ORDER BY 1",
         "CHECK ((k > 0))\nt.id -\nt.k abs('-1'::integer)\nt.n -\nt.s -", "tc.nc_own_function"},
        {"key_prefixes", sdMySQL, sdMySQL,
         "CREATE TABLE b (k tinyblob NOT NULL, n int, PRIMARY KEY (k(128)));\n"
         "CREATE TABLE r (h int NOT NULL, a varchar(255) NOT NULL, PRIMARY KEY (h, a(187)));",
         myIndexes, "b 1 0 BTREE k(128)\nr 1 0 BTREE h,a(187)", ""},
        {"memory_tables", sdMySQL, sdMySQL,
         "CREATE TABLE m (id bigint unsigned NOT NULL AUTO_INCREMENT, p int NOT NULL, q varchar(20) NOT NULL, t int,"
         " PRIMARY KEY (p, q), KEY t USING BTREE (t), KEY id (id)) ENGINE=MEMORY;\n"
         "CREATE TABLE n (a int NOT NULL, b int, PRIMARY KEY (a) USING BTREE, KEY kb (b)) ENGINE=MEMORY;",
         myIndexes, "m 0 1 BTREE t\nm 0 1 HASH id\nm 1 0 HASH p,q\nn 0 1 HASH b\nn 1 0 BTREE a", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const TRealSchema s{c.Name, c.From};
        const QString space = QStringLiteral("rm_") + QLatin1String(c.Name) + QString::number(QCoreApplication::applicationPid());
        TDBConnection conn;
        TDBTagSide side;
        QString error;
        ASSERT_TRUE(LoadTextWithClient(c.Sql, s, space, conn, side, &error)) << error.toStdString();
        const TDBTagSnapshot source = ReadSchemaSnapshot(side);
        ASSERT_TRUE(source.Ok) << source.Error.toStdString();
        Engine dst;
        // c must be a reference for this: the distance between its address and the array's start
        // is the case's number. Case 0 into PostgreSQL gives m0pg.
        const QString pair = QStringLiteral("m") + QString::number(int(&c - cases)) + QString::fromLatin1(EngineName(c.To));
        ASSERT_TRUE(OpenEmptyEngine(dst, c.To, pair));
        const MyTagCleanup cleanTarget{c.To == sdMySQL ? dst.Side.InitialTag : QString()};
        TDBTagSnapshot empty;
        empty.Dialect = c.To;
        TDBTagCompareOptions o;
        o.Dialect = c.To;
        const std::vector<TDBTagDiff> diffs = CompareTagSchemas(source, empty, dst.Side, o);
        QString script = BuildTagMigrationScript(diffs, source, empty, side, dst.Side, o);
        script = CompleteTagCreateTables(script, diffs, source, empty, side, dst.Side, o);
        const TSchemaRunReport run = RunSchemaStatements(dst.Conn.get(), c.To, SchemaScriptStatements(script, c.To));
        // Does not end the case, so a failed statement is followed by the compare and the query,
        // which show how much of the schema came about.
        EXPECT_TRUE(run.Ok()) << run.FailedStatement.toStdString() << "\n" << run.Error.toStdString() << "\n" << script.toStdString();
        const TDBTagSnapshot target = ReadSchemaSnapshot(dst.Side);
        ASSERT_TRUE(target.Ok) << target.Error.toStdString();
        // Must be empty even for the cases with a Note: what the target cannot hold is told in the
        // notes and does not count as a difference here.
        EXPECT_EQ(DiffLines(CompareTagSchemas(source, target, dst.Side, o)).toStdString(), std::string()) << script.toStdString();
        QSqlQuery q(dst.Conn->Database());
        // replace fills in each %1 and leaves a query without one alone, as the PostgreSQL ones
        // are. On MariaDB the tag is the tables' prefix.
        ASSERT_TRUE(q.exec(QString::fromLatin1(c.Query).replace(QStringLiteral("%1"), dst.Side.InitialTag))) << q.lastError().text().toStdString();
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(), std::string(c.Expected)) << script.toStdString();
        std::vector<std::pair<QString, QString>> notes;
        for (const TDBTagTable &t : source.Tables)
            TagTableContentForTarget(t, source, empty, c.To, &notes, nullptr);
        QStringList keys;
        for (const auto &[why, object] : notes)
            keys << why;
        // An empty Note leaves the notes unchecked; a case that names one accepts further notes
        // beside it.
        if (*c.Note)
            EXPECT_TRUE(keys.contains(QLatin1String(c.Note))) << keys.join(QLatin1Char(' ')).toStdString();
        DropSpace(s, conn, space);
    }
    // rm_other has a fixed name, because the statements of two cases spell it out, and lies
    // outside the case's own space, so DropSpace does not reach it.
    Engine pg;
    if (OpenPg(pg, QStringLiteral("rm_other")))
        RunSqlScript(pg.Conn.get(), QStringLiteral("DROP SCHEMA IF EXISTS rm_other CASCADE"));
}

// SQLite holds a whole number in 64 signed bits and a larger one as a double: a MariaDB BIGINT UNSIGNED
// migrated there keeps every value up to 9223372036854775807 exactly, and the script names the rest.
TEST(RealSchemas, UnsignedBigintIntoSQLiteNamesTheValuesItRounds)
{
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    const TRealSchema s{"unsigned_bigint", sdMySQL};
    const QString space = QStringLiteral("ru_") + QString::number(QCoreApplication::applicationPid());
    TDBConnection conn;
    TDBTagSide side;
    QString error;
    // n holds the two ends of the unsigned range and the largest signed value, the last one SQLite
    // can keep as an integer.
    ASSERT_TRUE(LoadTextWithClient("CREATE TABLE u (id bigint unsigned NOT NULL PRIMARY KEY, n bigint(20) unsigned);\n"
                                   "INSERT INTO u VALUES (1, 0), (2, 9223372036854775807), (3, 18446744073709551615);",
                                   s, space, conn, side, &error))
        << error.toStdString();
    const TDBTagSnapshot source = ReadSchemaSnapshot(side);
    ASSERT_TRUE(source.Ok) << source.Error.toStdString();
    Engine dst;
    ASSERT_TRUE(OpenEmptyEngine(dst, sdSQLite, QStringLiteral("unsigned_lite")));
    TDBTagSnapshot empty;
    empty.Dialect = sdSQLite;
    TDBTagCompareOptions o;
    o.Dialect = sdSQLite;
    const std::vector<TDBTagDiff> diffs = CompareTagSchemas(source, empty, dst.Side, o);
    const QString script = CompleteTagCreateTables(BuildTagMigrationScript(diffs, source, empty, side, dst.Side, o), diffs, source, empty,
                                                   side, dst.Side, o);
    const TSchemaRunReport run = RunSchemaStatements(dst.Conn.get(), sdSQLite, SchemaScriptStatements(script, sdSQLite));
    ASSERT_TRUE(run.Ok()) << run.FailedStatement.toStdString() << "\n" << run.Error.toStdString();
    // id is declared without a display width, yet the note says BIGINT(20) UNSIGNED, as the
    // catalogue tells the type. The sentence is matched word for word, so a change in the script
    // writer's wording has to be made here too.
    for (const char *column : {"id", "n"})
        EXPECT_TRUE(script.contains(QStringLiteral("-- NOTA: colonna %1 (BIGINT(20) UNSIGNED): values above 9223372036854775807 are stored"
                                                   " as approximate floating-point numbers")
                                        .arg(QLatin1String(column))))
            << column << "\n" << script.toStdString();
    TDBConnection data;
    auto settings = MariaDbSettings();
    settings->Database = space;
    ASSERT_TRUE(OpenServerConnection(data, QStringLiteral("MySQL"), *settings, &error)) << error.toStdString();
    const QString into = dst.Side.InitialTag + QStringLiteral("u");
    const TDCRunResult first = dctest::Compare(data, QStringLiteral("u"), *dst.Conn, into);
    ASSERT_EQ(int(first.Status), int(TDCRunStatus::Completed)) << first.Error.toStdString();
    dctest::ApplyScript(*dst.Conn, dctest::Script(first, *dst.Conn, into).Text);
    // What SQLite then holds: the values in the signed range as they were, the one above as a double.
    QSqlQuery q(dst.Conn->Database());
    // typeof shows how SQLite stored each value, and the cast lets SQLite print it, so no
    // conversion on the way back can round it.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT id, typeof(n), CAST(n AS TEXT) FROM \"%1\" ORDER BY id").arg(into))) << q.lastError().text().toStdString();
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
    // 2^63 - 1 stays an integer; 2^64 - 1 is beyond 64 signed bits and becomes a double, printed
    // with fifteen digits.
    EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(), "1 integer 0\n2 integer 9223372036854775807\n3 real 1.84467440737096e+19");
    DropSpace(s, conn, space);
}

// Keys of every whole-number type each engine has, and columns that reference them, drawn from a fixed
// seed: each source migrates into every engine with every statement run, a second compare that agrees,
// and (into another engine's PostgreSQL or MariaDB, where a key and its references should match) the
// target's catalogue giving each key and its reference one type. A failure names the pair that shows it.
TEST(RealSchemas, GeneratedKeysAndReferencesTakeOneTypeInEveryEngine)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    // The numbers of std::mt19937 are fixed by the standard, and pick uses a plain remainder
    // instead of a distribution, whose results may differ between libraries.
    std::mt19937 random(73);
    const auto pick = [&random](const QStringList &from) { return from[int(random() % quint32(from.size()))]; };
    const int pairs = 10;
    // Firebird appears as a target but not as a source, since LoadFileWithClient has no client for
    // it.
    for (const TSQLDialect from : {sdPostgreSQL, sdMySQL, sdSQLite}) {
        SCOPED_TRACE(EngineName(from));
        QStringList ddl;
        for (int i = 0; i < pairs; ++i) {
            QString key, ref;
            if (from == sdPostgreSQL) {
                // PostgreSQL allows a reference between whole-number types of different width, so
                // the two are drawn independently: a smallint key may meet a bigint reference.
                key = pick({"smallint", "integer", "bigint", "smallserial", "serial", "bigserial"});
                ref = pick({"smallint", "integer", "bigint"});
            } else if (from == sdMySQL) {
                // MariaDB takes a key only between columns of one integer type and sign.
                ref = pick({"tinyint", "smallint", "mediumint", "int", "bigint"}) + pick({"", " unsigned"});
                // Built from ref, so width and sign are equal and just the numbering is drawn.
                key = ref + pick({"", " AUTO_INCREMENT"});
            } else {
                // INTEGER is listed twice and so has two chances in five. In SQLite an INTEGER
                // primary key is the row id, which an INT one is not.
                key = pick({"INTEGER", "INT", "BIGINT", "SMALLINT", "INTEGER"});
                ref = pick({"INTEGER", "INT", "BIGINT", "SMALLINT", "TINYINT", "MEDIUMINT"});
            }
            // Pair 3 makes k3 and r3. arg(i) fills each %1 first, then the three-text form fills
            // %2 to %4 in one go.
            ddl << QStringLiteral("CREATE TABLE k%1 (id %2 NOT NULL PRIMARY KEY);\nCREATE TABLE r%1 (id int PRIMARY KEY, ref %3%4, "
                                  "FOREIGN KEY (ref) REFERENCES k%1 (id));")
                       .arg(i)
                       .arg(key, ref, random() % 2 ? QStringLiteral(" NOT NULL") : QString());
        }
        const TRealSchema s{"generated", from};
        const QString space = QStringLiteral("rg_") + QString::fromLatin1(EngineName(from)) + QString::number(QCoreApplication::applicationPid());
        TDBConnection conn;
        TDBTagSide side;
        QString error;
        ASSERT_TRUE(LoadTextWithClient(ddl.join(QLatin1Char('\n')).toUtf8(), s, space, conn, side, &error)) << error.toStdString() << ddl.join(QLatin1Char('\n')).toStdString();
        const TDBTagSnapshot source = ReadSchemaSnapshot(side);
        ASSERT_TRUE(source.Ok) << source.Error.toStdString();
        // The pair a statement or a fact names, as its source wrote it.
        const auto pairOf = [&ddl](const QString &text) {
            // Finds k3 or r3 in a statement, standing at its start or after a quote, blank or
            // underscore, and leads back to pair 3. Where no such name is found the whole script
            // is given.
            static const QRegularExpression named(QStringLiteral("(?:^|[_\"`' ])[kr]([0-9]+)(?![0-9])"));
            const QRegularExpressionMatch m = named.match(text);
            return m.hasMatch() ? ddl.value(m.captured(1).toInt()).toStdString() : ddl.join(QLatin1Char('\n')).toStdString();
        };
        for (const TSQLDialect to : {sdPostgreSQL, sdMySQL, sdSQLite, sdFirebird}) {
            SCOPED_TRACE(EngineName(to));
            Engine dst;
            ASSERT_TRUE(OpenEmptyEngine(dst, to, QStringLiteral("g") + QString::fromLatin1(EngineName(from)) + QString::fromLatin1(EngineName(to))));
            const MyTagCleanup cleanTarget{to == sdMySQL ? dst.Side.InitialTag : QString()};
            TDBTagSnapshot empty;
            empty.Dialect = to;
            TDBTagCompareOptions o;
            o.Dialect = to;
            const std::vector<TDBTagDiff> diffs = CompareTagSchemas(source, empty, dst.Side, o);
            const QString script = CompleteTagCreateTables(BuildTagMigrationScript(diffs, source, empty, side, dst.Side, o), diffs, source, empty,
                                                           side, dst.Side, o);
            const TSchemaRunReport run = RunSchemaStatements(dst.Conn.get(), to, SchemaScriptStatements(script, to));
            // Ends the test at the first failing statement and prints the pair behind it, a small
            // script that can be run by hand.
            ASSERT_TRUE(run.Ok()) << run.FailedStatement.toStdString() << "\n" << run.Error.toStdString() << "\nsmallest input:\n"
                                  << pairOf(run.FailedStatement);
            const TDBTagSnapshot target = ReadSchemaSnapshot(dst.Side);
            ASSERT_TRUE(target.Ok) << target.Error.toStdString();
            for (const TDBTagDiff &d : CompareTagSchemas(source, target, dst.Side, o))
                ADD_FAILURE() << DiffLines({d}).toStdString() << "\nsmallest input:\n" << pairOf(d.LogicalTable);
            // Within one engine a key and its references keep the source's types, which that engine took.
            if (from == to || (to != sdPostgreSQL && to != sdMySQL))
                continue;
            QSqlQuery q(dst.Conn->Database());
            const QString tag = dst.Side.InitialTag;
            // Display width must not count, so MariaDB's DATA_TYPE is taken with the sign added
            // from COLUMN_TYPE. SUBSTRING counts from 1, so a tag of six letters is cut by
            // starting at 7.
            ASSERT_TRUE(q.exec(to == sdPostgreSQL
                                   ? QStringLiteral("SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a"
                                                    " JOIN pg_class c ON c.oid = a.attrelid WHERE c.relnamespace = current_schema()::regnamespace"
                                                    " AND c.relkind = 'r' AND a.attname IN ('id', 'ref')")
                                   : QStringLiteral("SELECT SUBSTRING(TABLE_NAME, %1), COLUMN_NAME, CONCAT(DATA_TYPE, IF(COLUMN_TYPE LIKE"
                                                    " '%unsigned%', ' unsigned', '')) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                                                    " AND LEFT(TABLE_NAME, %2) = '%3' AND COLUMN_NAME IN ('id', 'ref')")
                                         .arg(tag.size() + 1)
                                         .arg(tag.size())
                                         .arg(tag)))
                << q.lastError().text().toStdString();
            std::map<QString, QString> types;
            while (q.next())
                types[q.value(0).toString() + QLatin1Char('.') + q.value(1).toString()] = q.value(2).toString();
            for (int i = 0; i < pairs; ++i) {
                // A missing entry reads as an empty text, so the test for emptiness keeps two
                // missing columns from passing as equal.
                const QString key = types[QStringLiteral("k%1.id").arg(i)], ref = types[QStringLiteral("r%1.ref").arg(i)];
                EXPECT_TRUE(!key.isEmpty() && key == ref) << key.toStdString() << " vs " << ref.toStdString() << "\nsmallest input:\n"
                                                          << ddl[i].toStdString();
            }
        }
        DropSpace(s, conn, space);
    }
}
