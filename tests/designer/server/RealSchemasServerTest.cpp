// Schemas of real server programs, one file per engine as their packages ship them (see
// data/real/README): each is loaded with the engine's own client, and the designer's DDL
// import of the same file must agree with what the engine's catalogue then holds: tables,
// columns, nullability, defaults, keys, unique indexes and foreign keys.
#include "TestSupport.h"

#include "compare/DBTagCompare.h"
#include "designer/SchemaDDLWriter.h"
#include "explorer/objects/ScriptRunner.h"
#include "platform/Connection.h"
#include "platform/TypeMapping.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

struct TRealSchema {
    const char *File;
    TSQLDialect Dialect;
};

const TRealSchema RealSchemas[] = {
    {"pdns.pgsql.sql", sdPostgreSQL},    {"pdns.mysql.sql", sdMySQL},    {"pdns.sqlite3.sql", sdSQLite},
    {"mediawiki.postgres.sql", sdPostgreSQL}, {"mediawiki.mysql.sql", sdMySQL}, {"mediawiki.sqlite.sql", sdSQLite},
};

// Runs the engine's own client on the file, into a fresh schema, database or file.
bool LoadWithClient(const TRealSchema &s, const QString &space, TDBConnection &conn, TDBTagSide &side, QString *error)
{
    const QString path = DataDir(QStringLiteral("designer")) + QStringLiteral("/real/") + QLatin1String(s.File);
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList args;
    QString program;
    if (s.Dialect == sdSQLite) {
        const QString db = ScratchDir() + QLatin1Char('/') + space + QStringLiteral(".db");
        QFile::remove(db);
        program = QStringLiteral("sqlite3");
        args = {QStringLiteral("-bail"), db};
        conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + db};
    } else {
        const std::optional<TServerSettings> settings = s.Dialect == sdPostgreSQL ? PostgresSettings() : MariaDbSettings();
        if (!settings)
            return false;
        if (!OpenServerConnection(conn, QLatin1String(s.Dialect == sdPostgreSQL ? "PG" : "MySQL"), *settings, error))
            return false;
        const QString setup = s.Dialect == sdPostgreSQL
                                  ? QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1;").arg(space)
                                  : QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1;").arg(space);
        if (const TScriptResult r = RunSqlScript(&conn, setup); !r.Ok) {
            *error = r.Message;
            return false;
        }
        side.Schema = space;
        if (s.Dialect == sdPostgreSQL) {
            program = QStringLiteral("psql");
            env.insert(QStringLiteral("PGPASSWORD"), settings->Password);
            env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c search_path=") + space);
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
    client.setStandardInputFile(path);
    client.start(program, args);
    if (!client.waitForFinished(120000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
        *error = program + QStringLiteral(": ") + QString::fromUtf8(client.readAllStandardError());
        return false;
    }
    side.Connection = &conn;
    return s.Dialect != sdSQLite || conn.Open(error);
}

QString Default(const QString &value, const QString &type, TSQLDialect d)
{
    const QString canon = CanonicalDefault(value, type, d);
    return canon.isEmpty() ? QString() : QStringLiteral(" default ") + canon;
}

// The facts a catalogue read gives, one a line, sorted.
QStringList CatalogueFacts(const TDBTagSnapshot &snap)
{
    QStringList f;
    for (const TDBTagTable &t : snap.Tables) {
        const QString table = t.PhysicalName.toLower();
        f << QStringLiteral("T ") + table;
        for (const TDBTagColumn &c : t.Columns)
            f << QStringLiteral("C %1.%2 %3%4").arg(table, c.Name.toLower(), c.Nullable && !c.IsPrimaryKey ? QStringLiteral("null") : QStringLiteral("not null"),
                                                   c.AutoIncrement ? QStringLiteral(" identity") : Default(c.DefaultValue, c.DataType, snap.Dialect));
        const QStringList key = TagPrimaryKeyOf(t);
        if (!key.isEmpty())
            f << QStringLiteral("P %1 (%2)").arg(table, key.join(QLatin1Char(',')).toLower());
        for (const TDBTagIndex &ix : t.Indexes)
            if (ix.IsUnique && !ix.IsPrimaryKey)
                f << QStringLiteral("U %1 (%2)").arg(table, ix.Columns.join(QLatin1Char(',')).toLower());
        for (const TDBTagForeignKey &k : t.ForeignKeys)
            f << QStringLiteral("F %1 (%2) -> %3 (%4)").arg(table, k.Columns.join(QLatin1Char(',')).toLower(), k.RefPhysicalTable.toLower(),
                                                           k.RefColumns.join(QLatin1Char(',')).toLower());
    }
    // What the read leaves out it names: a partial or prefix index is one such.
    for (const auto &[why, object] : snap.NotCompared)
        if (why == QLatin1String("tc.nc_partial_index") || why == QLatin1String("tc.nc_prefix_index"))
            f << QStringLiteral("N ") + object.toLower();
    f.sort();
    f.removeDuplicates();
    return f;
}

// The same facts from the designer's reading of the file.
QStringList DesignFacts(const TSDSchema &schema, TSQLDialect d)
{
    QStringList f;
    for (const TSDTable &t : schema.Tables) {
        const QString table = t.Name.toLower();
        f << QStringLiteral("T ") + table;
        QStringList key;
        for (const TSDColumn &c : t.Columns) {
            f << QStringLiteral("C %1.%2 %3%4").arg(table, c.Name.toLower(), c.Nullable && !c.PrimaryKey ? QStringLiteral("null") : QStringLiteral("not null"),
                                                   c.AutoIncrement ? QStringLiteral(" identity") : Default(c.DefaultValue, ColumnTypeToSQL(c, sdStandard), d));
            if (c.PrimaryKey)
                key << c.Name.toLower();
            if (c.Unique)
                f << QStringLiteral("U %1 (%2)").arg(table, c.Name.toLower());
        }
        if (!key.isEmpty())
            f << QStringLiteral("P %1 (%2)").arg(table, key.join(QLatin1Char(',')));
        for (const TSDIndex &ix : t.Indexes) {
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

} // namespace

TEST(RealSchemas, TheDesignersImportAgreesWithTheCatalogueOfTheLoadedFile)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    for (const TRealSchema &s : RealSchemas) {
        SCOPED_TRACE(s.File);
        const QString space = QStringLiteral("rs_") + QString::fromLatin1(s.File).section(QLatin1Char('.'), 0, 1).replace(QLatin1Char('.'), QLatin1Char('_')) +
                              QString::number(QCoreApplication::applicationPid());
        TDBConnection conn;
        TDBTagSide side;
        QString error;
        ASSERT_TRUE(LoadWithClient(s, space, conn, side, &error)) << error.toStdString();
        const TDBTagSnapshot snap = ReadSchemaSnapshot(side);
        ASSERT_TRUE(snap.Ok) << snap.Error.toStdString();
        TSDSchema design;
        ASSERT_TRUE(DdlImportParse(design, QString::fromUtf8(ReadData(QStringLiteral("designer"), QStringLiteral("real/") + QLatin1String(s.File)))));
        EXPECT_EQ(DesignFacts(design, s.Dialect).join(QLatin1Char('\n')).toStdString(), CatalogueFacts(snap).join(QLatin1Char('\n')).toStdString());
        if (s.Dialect == sdPostgreSQL)
            RunSqlScript(&conn, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(space));
        else if (s.Dialect == sdMySQL)
            RunSqlScript(&conn, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(space));
    }
}
