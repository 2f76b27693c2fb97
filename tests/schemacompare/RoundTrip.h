// Shared by the engine tests: a pair of fixture schemas with a difference of
// every kind, written per dialect; the round trip that compares them, runs the
// migration script on the target and compares again; and the test's own look
// at each engine's catalogue, which must agree that nothing differs.
#pragma once

#include "compare/DBTagCompare.h"
#include "compare/SchemaScriptRun.h"
#include "explorer/objects/ScriptRunner.h"
#include "platform/Connection.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>
#include <set>

namespace qvtest {

// Foreign keys of a fixture table: (columns, referenced table, referenced columns, rule).
struct TFixtureKey {
    // Table, Name and RefTable may hold %1 for the tag; Columns and RefColumns are used as they
    // are. Rule is appended straight to the clause, so it is either empty or begins with a blank,
    // as " ON DELETE CASCADE" does.
    const char *Table, *Name, *Columns, *RefTable, *RefColumns, *Rule;
};

// SQLite adds no foreign key to a table: its keys go into CREATE TABLE; the others add them after.
inline QString FixtureTables(qv::TSQLDialect d, const QString &tag, QString sql, const std::vector<TFixtureKey> &keys)
{
    // Collected apart and put behind the tables, so that each ALTER TABLE finds both tables in
    // place, whatever order they were created in.
    QString after;
    for (const TFixtureKey &k : keys) {
        // The tag is filled into each piece first. The arg call with several strings then replaces
        // its markers in one pass, so a percent sign in a piece is not taken for another marker.
        const QString clause = QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)%5")
                                   .arg(QString::fromLatin1(k.Name).arg(tag), QString::fromLatin1(k.Columns),
                                        QString::fromLatin1(k.RefTable).arg(tag), QString::fromLatin1(k.RefColumns),
                                        QString::fromLatin1(k.Rule));
        if (d == qv::sdSQLite) {
            // Must match the fixture's text to the letter, with one blank before the parenthesis;
            // the table of each key has to be created in sql.
            const QString head = QStringLiteral("CREATE TABLE %1 (").arg(QString::fromLatin1(k.Table).arg(tag));
            const int at = int(sql.indexOf(head));
            // The first ");" at a line's end after the head closes the table. In "CHECK (score >=
            // 0));" the inner parenthesis is followed by another one, not by a semicolon, so the
            // outer one is found.
            const int end = int(sql.indexOf(QStringLiteral(");\n"), at));
            // Lands just inside the closing parenthesis. A second key of the same table finds that
            // end again and so follows the first.
            sql.insert(end, QStringLiteral(", ") + clause);
        } else {
            after += QStringLiteral("ALTER TABLE %1 ADD %2;\n").arg(QString::fromLatin1(k.Table).arg(tag), clause);
        }
    }
    // Firebird has no TEXT type; a BLOB of the text subtype takes its place.
    const QString text = d == qv::sdFirebird ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("TEXT");
    // MariaDB's TIMESTAMP keeps no fraction and is the zone-bound kind; DATETIME(6) is the others' TIMESTAMP.
    const QString stamp = d == qv::sdMySQL ? QStringLiteral("DATETIME(6)") : QStringLiteral("TIMESTAMP");
    return sql.replace(QStringLiteral("{TEXT}"), text).replace(QStringLiteral("{STAMP}"), stamp) + after;
}

inline QString TagSourceFixture(qv::TSQLDialect d, const QString &tag = QString())
{
    // arg replaces every %1 with the tag, so tables, indexes and constraints all carry it and
    // fixtures with different tags can share a database.
    const QString tables = QStringLiteral(
        "CREATE TABLE %1customers (id INTEGER NOT NULL PRIMARY KEY, code VARCHAR(10) NOT NULL,"
        " name VARCHAR(60) DEFAULT 'x' NOT NULL, region VARCHAR(10), born DATE, score INTEGER DEFAULT 5,"
        " lvl INTEGER NOT NULL, CONSTRAINT uq_%1cust_code UNIQUE (code), CONSTRAINT ck_%1cust_score CHECK (score >= 0));\n"
        "CREATE UNIQUE INDEX ix_%1cust_name ON %1customers (name, region);\n"
        "CREATE TABLE %1orders (id INTEGER NOT NULL PRIMARY KEY, cust_id INTEGER, cust_code VARCHAR(10),"
        " total NUMERIC(12,2) DEFAULT 0 NOT NULL, placed {STAMP}, qty INTEGER);\n"
        "CREATE INDEX ix_%1orders_placed ON %1orders (placed, id);\n"
        "CREATE INDEX ix_%1orders_total ON %1orders (total);\n"
        "CREATE TABLE %1notes (id INTEGER NOT NULL PRIMARY KEY, cust_id INTEGER, body {TEXT});\n"
        "CREATE INDEX ix_%1notes_cust ON %1notes (cust_id);\n").arg(tag);
    // Both referenced columns of customers are unique, id by the primary key and code by its
    // UNIQUE constraint, as a foreign key requires. The views come last, since they read the
    // finished tables.
    return FixtureTables(d, tag, tables,
                         {{"%1orders", "fk_%1orders_cust", "cust_id", "%1customers", "id", ""},
                          {"%1orders", "fk_%1orders_code", "cust_code", "%1customers", "code", " ON DELETE CASCADE"},
                          {"%1notes", "fk_%1notes_cust", "cust_id", "%1customers", "id", ""}}) +
           QStringLiteral("CREATE VIEW %1big_orders AS SELECT id, total FROM %1orders WHERE total > 100;\n"
                          "CREATE VIEW %1cust_names AS SELECT id, name FROM %1customers;\n").arg(tag);
}

// The target: a view of the source's name with another body only when both are one engine
// (across engines a body is not compared, so it would stay as it is).
inline QString TagTargetFixture(qv::TSQLDialect d, const QString &tag = QString(), bool sameEngine = true)
{
    // Against the source, name is shorter and has no default, lvl allows NULL, score has another
    // default, born and region are missing, and legacy, ref_id and archive are extra. The index on
    // placed has its columns swapped and the one on total is unique, so their names agree while
    // their contents do not.
    const QString tables = QStringLiteral(
        "CREATE TABLE %1customers (id INTEGER NOT NULL PRIMARY KEY, code VARCHAR(10) NOT NULL, name VARCHAR(40) NOT NULL,"
        " legacy VARCHAR(20), ref_id INTEGER, score INTEGER DEFAULT 7, lvl INTEGER,"
        " CONSTRAINT uq_%1cust_code UNIQUE (code), CONSTRAINT uq_%1cust_lvl UNIQUE (lvl));\n"
        "CREATE INDEX ix_%1legacy ON %1customers (legacy);\n"
        "CREATE TABLE %1orders (id INTEGER NOT NULL PRIMARY KEY, cust_id INTEGER, cust_code VARCHAR(10),"
        " total NUMERIC(12,2) DEFAULT 0 NOT NULL, placed {STAMP}, qty INTEGER, CONSTRAINT ck_%1orders_qty CHECK (qty > 0));\n"
        "CREATE INDEX ix_%1orders_placed ON %1orders (id, placed);\n"
        "CREATE UNIQUE INDEX ix_%1orders_total ON %1orders (total);\n"
        "CREATE TABLE %1archive (id INTEGER);\n").arg(tag);
    // The first key points at lvl here, which is why lvl needs its UNIQUE constraint. orders and
    // customers refer to each other, so no order of creation would suit keys written inside the
    // tables on an engine that checks them at once; SQLite accepts a reference to a table that
    // comes later.
    QString s = FixtureTables(d, tag, tables,
                              {{"%1orders", "fk_%1orders_cust", "cust_id", "%1customers", "lvl", ""},
                               {"%1orders", "fk_%1orders_code", "cust_code", "%1customers", "code", ""},
                               {"%1customers", "fk_%1cust_ref", "ref_id", "%1orders", "id", ""}});
    if (sameEngine)
        s += QStringLiteral("CREATE VIEW %1big_orders AS SELECT id, total FROM %1orders WHERE total > 500;\n").arg(tag);
    // An extra view on an extra table: PostgreSQL refuses a plain drop of archive while old_view
    // still reads it, so the order of the script's drops matters too.
    return s + QStringLiteral("CREATE VIEW %1old_view AS SELECT id FROM %1archive;\n").arg(tag);
}

// Gives the whole list as one string in the compare's own order, with entries such as "[C] MISSING
// customers.born". Names are lowered because Firebird stores unquoted names in capitals.
inline QString DiffList(const std::vector<qv::TDBTagDiff> &diffs)
{
    QStringList out;
    for (const qv::TDBTagDiff &d : diffs)
        out << qv::TagDiffCaption(d.Kind) + QLatin1Char(' ') + d.LogicalTable.toLower() + QLatin1Char('.') + d.ObjectName.toLower();
    return out.join(QLatin1Char('|'));
}

struct TRoundTrip {
    // First is what differs before the script runs, Second what the compare still finds after it.
    std::vector<qv::TDBTagDiff> First, Second;
    QString Script;
    qv::TSchemaRunReport Run;
};

// Compares, runs the script on the target (drops included) as the tag compare's
// Run button does, and compares again.
inline TRoundTrip RunTagRoundTrip(const qv::TDBTagSide &source, const qv::TDBTagSide &target, bool runsThrough = true)
{
    TRoundTrip r;
    qv::TDBTagCompareOptions o;
    // Without drops the script would leave the target's extra objects in place, and the second
    // compare would list them again.
    o.WriteDrops = true;
    const qv::TDBTagSnapshot s1 = qv::ReadSchemaSnapshot(source), t1 = qv::ReadSchemaSnapshot(target);
    // EXPECT and not ASSERT, which returns without a value and so does not compile in a function
    // that has a result. A failed read is reported and the run goes on.
    EXPECT_TRUE(s1.Ok) << s1.Error.toStdString();
    EXPECT_TRUE(t1.Ok) << t1.Error.toStdString();
    // The script runs on the target, so the dialect comes from the target's snapshot. It has to be
    // set before the compare and the builders use the options.
    o.Dialect = t1.Dialect;
    r.First = qv::CompareTagSchemas(s1, t1, target, o);
    r.Script = qv::BuildTagMigrationScript(r.First, s1, t1, source, target, o);
    // Takes the script built just before and replaces it, working from the same differences and
    // snapshots; the result is what runs.
    r.Script = qv::CompleteTagCreateTables(r.Script, r.First, s1, t1, source, target, o);
    r.Run = qv::RunSchemaScript(target.Connection, t1.Dialect, r.Script);
    // With runsThrough false a script that stops is no test failure, and the caller can look at
    // Run.
    if (runsThrough) {
        EXPECT_TRUE(r.Run.Ok()) << r.Run.FailedStatement.toStdString() << "\n" << r.Run.Error.toStdString() << "\n"
                                << r.Script.toStdString();
    }
    // Both sides are read afresh, as s1 and t1 describe the state before the run. Second is
    // returned without a check here: what may remain is for the caller to judge.
    const qv::TDBTagSnapshot s2 = qv::ReadSchemaSnapshot(source), t2 = qv::ReadSchemaSnapshot(target);
    r.Second = qv::CompareTagSchemas(s2, t2, target, o);
    return r;
}

// The differences of the fixture pair, in engine order (lower-cased names, tags taken out).
// Across engines a view's body is not compared, and a CHECK the target writes gets the target's name.
inline std::string FixtureDiffs(bool sameEngine)
{
    // The leading std::string makes each + a concatenation, as two literals cannot be added. A
    // changed index or key shows as a MISSING and an EXTRA entry of one name, while a column
    // reports each property by itself, so name appears twice. Across engines big_orders is MISSING
    // because TagTargetFixture then leaves that view out.
    return std::string("[T] MISSING notes.|[T] EXTRA archive.|"
                       "[C] MISSING customers.born|[C] NULL-DIFF customers.lvl|[C] TYPE-DIFF customers.name|"
                       "[C] DEFAULT-DIFF customers.name|[C] MISSING customers.region|[C] DEFAULT-DIFF customers.score|"
                       "[C] EXTRA customers.legacy|[C] EXTRA customers.ref_id|") +
           (sameEngine ? "[CK] MISSING customers.ck_cust_score|" : "[CK] MISSING customers.|") +
           "[I] MISSING customers.ix_cust_name|[I] EXTRA customers.ix_legacy|[I] EXTRA customers.uq_cust_lvl|"
           "[K] EXTRA customers.fk_cust_ref|[CK] EXTRA orders.ck_orders_qty|"
           "[I] MISSING orders.ix_orders_placed|[I] MISSING orders.ix_orders_total|"
           "[I] EXTRA orders.ix_orders_placed|[I] EXTRA orders.ix_orders_total|"
           "[K] MISSING orders.fk_orders_code|[K] MISSING orders.fk_orders_cust|"
           "[K] EXTRA orders.fk_orders_code|[K] EXTRA orders.fk_orders_cust|" +
           (sameEngine ? "[V] DIFF big_orders.big_orders|" : "[V] MISSING big_orders.big_orders|") +
           "[V] MISSING cust_names.cust_names|[V] EXTRA old_view.old_view";
}

// ---- the test's own reading of each catalogue ----

// Where one side's objects are: a PostgreSQL schema or a MariaDB database, and the tag
// its table names begin with.
struct TCatalogSide {
    // Has to be set before the catalogue is read, since CatalogRows dereferences it.
    qv::TDBConnection *Connection = nullptr;
    qv::TSQLDialect Dialect = qv::sdStandard;
    // Bound to the ? markers of the PostgreSQL and MariaDB queries; the Firebird and SQLite
    // queries have none.
    QString Schema;
    // When it is empty, every table counts as this side's.
    QString Tag;
};

inline QString CatalogText(const QVariant &v)
{
    // A SQL NULL ends up as an empty text here; the MariaDB and SQLite column queries write a
    // missing default out as the word NULL themselves.
    if (v.isNull())
        return QString();
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

// Lower case, no quotes, single blanks, the side's tag and schema qualifier gone.
inline QString Plain(QString text, const TCatalogSide &side)
{
    // Case and quotes go first, so that "Shop"."A_Orders"; turns into shop.a_orders; and the
    // qualifier and the tag can then be found. With schema Shop and tag A_ the result is orders.
    text = text.toLower().remove(QLatin1Char('"')).remove(QLatin1Char('`'));
    // With an empty schema this would remove each dot, and 0.5 would become 05.
    if (!side.Schema.isEmpty())
        text.remove(side.Schema.toLower() + QLatin1Char('.'));
    // Taken out wherever it stands, since view bodies and CHECK texts hold names in the middle.
    if (!side.Tag.isEmpty())
        text.remove(side.Tag.toLower());
    text = text.simplified();
    // PostgreSQL ends a view's definition with a semicolon, which the text from elsewhere may not
    // have.
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    return text.trimmed();
}

// Runs one query and gives each row as trimmed texts; columns is the number of values the query
// selects. Pass withSchema as false for a query without ? markers.
inline std::vector<QStringList> CatalogRows(const TCatalogSide &side, const QString &sql, int columns, bool withSchema = true)
{
    std::vector<QStringList> out;
    QSqlQuery q(side.Connection->Database());
    // Rows are read once from first to last, so the driver need not cache them for going back.
    // This has to be set before exec.
    q.setForwardOnly(true);
    EXPECT_TRUE(q.prepare(sql)) << sql.toStdString();
    // The schema is the one parameter these queries have, so it is bound once for each question
    // mark in the text. A ? inside a literal would be counted as well.
    if (withSchema)
        for (int i = int(sql.count(QLatin1Char('?'))); i > 0; --i)
            q.addBindValue(side.Schema);
    // A query that fails marks the test as failed and yields no rows, so its facts are simply
    // absent from the list.
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << CatalogText(q.value(c)).trimmed();
        out.push_back(row);
    }
    return out;
}

// Rules as every engine means them: Firebird and MariaDB say RESTRICT for NO ACTION.
inline QString PlainRule(QString rule)
{
    // SET_NULL and SET NULL both become "set null".
    rule = rule.toLower().replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    // PostgreSQL's catalogue stores a rule as one letter. r is RESTRICT and is read as no action,
    // like the word itself further down.
    static const std::pair<const char *, const char *> pg[] = {
        {"a", "no action"}, {"r", "no action"}, {"c", "cascade"}, {"n", "set null"}, {"d", "set default"}};
    for (const auto &[code, text] : pg)
        if (rule == QLatin1String(code))
            return QString::fromLatin1(text);
    // As a result, a change between RESTRICT and NO ACTION does not show in the facts.
    return rule == QLatin1String("restrict") || rule.isEmpty() ? QStringLiteral("no action") : rule;
}

// What the catalogue holds, one fact a line, sorted. Every engine gives the same lines
// for the same schema; with exact, the engine's own texts of types, defaults, CHECKs
// and view bodies are added, which only a schema of the same engine can match.
inline QStringList CatalogFacts(const TCatalogSide &side, bool exact)
{
    using qv::sdFirebird, qv::sdMySQL, qv::sdPostgreSQL, qv::sdSQLite;
    // Filled by each engine's branch and turned into facts at the end, where the tag filter
    // applies.
    std::set<QString> tables;
    QStringList facts;
    // Case is ignored because Firebird returns unquoted names in capitals.
    auto mine = [&](const QString &name) { return side.Tag.isEmpty() || name.startsWith(side.Tag, Qt::CaseInsensitive); };
    auto t = [&](const QString &name) { return Plain(name, side); };
    // Counted per table whether exact is set or not: engines word a CHECK differently, but its
    // number can be compared.
    std::map<QString, int> checks;
    // Nullability is a fact for any pair of engines; the type and default texts are added with
    // exact alone.
    auto column = [&](const QString &table, const QString &col, bool notNull, const QString &type, const QString &def) {
        if (!mine(table))
            return;
        facts << QStringLiteral("C %1.%2 %3").arg(t(table), t(col), notNull ? QStringLiteral("not null") : QStringLiteral("null"));
        if (exact)
            facts << QStringLiteral("C %1.%2 %3 default %4").arg(t(table), t(col), Plain(type, side), Plain(def, side));
    };
    // The index's name is left out, as engines name the indexes of keys in their own ways. A
    // unique index on name and region of customers gives "U customers (name,region)".
    auto index = [&](const QString &table, bool primary, bool unique, const QString &cols) {
        if (!mine(table))
            return;
        facts << QStringLiteral("%1 %2 (%3)").arg(primary ? QStringLiteral("P") : unique ? QStringLiteral("U") : QStringLiteral("I"),
                                                  t(table), Plain(cols, side));
    };
    // Nameless too. The arguments are the columns, the referenced table, its columns, the delete
    // rule and the update rule; the branches reorder their rows to fit.
    auto key = [&](const QString &table, const QString &cols, const QString &ref, const QString &refCols, const QString &del,
                   const QString &upd) {
        if (!mine(table))
            return;
        facts << QStringLiteral("F %1 (%2) -> %3 (%4) on delete %5 on update %6")
                     .arg(t(table), Plain(cols, side), t(ref), Plain(refCols, side), PlainRule(del), PlainRule(upd));
    };
    auto check = [&](const QString &table, const QString &text) {
        if (!mine(table))
            return;
        ++checks[t(table)];
        if (exact)
            facts << QStringLiteral("K %1 %2").arg(t(table), Plain(text, side));
    };
    auto view = [&](const QString &name, const QString &body) {
        if (!mine(name))
            return;
        facts << QStringLiteral("V ") + t(name);
        if (exact)
            facts << QStringLiteral("V %1 %2").arg(t(name), Plain(body, side));
    };

    if (side.Dialect == sdPostgreSQL) {
        for (const QStringList &r : CatalogRows(side, QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid=c.relnamespace"
                                                                     " WHERE n.nspname=? AND c.relkind='r'"), 1))
            tables.insert(r[0]);
        // attnum above 0 leaves out system columns, and a dropped column stays in pg_attribute
        // with attisdropped set. The identity letter is joined to the default, so an identity
        // column differs from one without.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT c.relname, a.attname, CAST(a.attnotnull AS int), format_type(a.atttypid, a.atttypmod),"
                 " COALESCE(pg_get_expr(d.adbin, d.adrelid), '') || CAST(a.attidentity AS text) FROM pg_attribute a"
                 " JOIN pg_class c ON c.oid=a.attrelid JOIN pg_namespace n ON n.oid=c.relnamespace"
                 " LEFT JOIN pg_attrdef d ON d.adrelid=a.attrelid AND d.adnum=a.attnum"
                 " WHERE n.nspname=? AND c.relkind='r' AND a.attnum>0 AND NOT a.attisdropped"), 5))
            column(r[0], r[1], r[2] == QLatin1String("1"), r[3], r[4]);
        // WITH ORDINALITY keeps the key's column order and counts from 1, while indoption counts
        // from 0, hence k.o - 1. Its lowest bit means descending. A part that is an expression has
        // number 0, matches no column and is absent from the list.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT t.relname, CAST(x.indisprimary AS int), CAST(x.indisunique AS int),"
                 " (SELECT string_agg(a.attname || CASE WHEN (x.indoption[k.o - 1] & 1) = 1 THEN ' desc' ELSE '' END, ','"
                 " ORDER BY k.o) FROM unnest(x.indkey) WITH ORDINALITY k(n, o)"
                 " JOIN pg_attribute a ON a.attrelid=x.indrelid AND a.attnum=k.n)"
                 " FROM pg_index x JOIN pg_class t ON t.oid=x.indrelid JOIN pg_namespace n ON n.oid=t.relnamespace"
                 " WHERE n.nspname=?"), 4))
            index(r[0], r[1] == QLatin1String("1"), r[2] == QLatin1String("1"), r[3]);
        // conkey and confkey are arrays in matching order, so with both lists put together by
        // position the n-th column refers to the n-th referenced one.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT t.relname, rt.relname, CAST(c.confdeltype AS text), CAST(c.confupdtype AS text),"
                 " (SELECT string_agg(a.attname, ',' ORDER BY k.o) FROM unnest(c.conkey) WITH ORDINALITY k(n, o)"
                 "  JOIN pg_attribute a ON a.attrelid=c.conrelid AND a.attnum=k.n),"
                 " (SELECT string_agg(a.attname, ',' ORDER BY k.o) FROM unnest(c.confkey) WITH ORDINALITY k(n, o)"
                 "  JOIN pg_attribute a ON a.attrelid=c.confrelid AND a.attnum=k.n)"
                 " FROM pg_constraint c JOIN pg_class t ON t.oid=c.conrelid JOIN pg_class rt ON rt.oid=c.confrelid"
                 " JOIN pg_namespace n ON n.oid=t.relnamespace WHERE c.contype='f' AND n.nspname=?"), 6))
            key(r[0], r[4], r[1], r[5], r[2], r[3]);
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT t.relname, pg_get_constraintdef(c.oid) FROM pg_constraint c JOIN pg_class t ON t.oid=c.conrelid"
                 " JOIN pg_namespace n ON n.oid=t.relnamespace WHERE c.contype='c' AND n.nspname=?"), 2))
            check(r[0], r[1]);
        // A column of an enum type holds a list of values, as MariaDB's ENUM column does.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid=a.attrelid"
                 " JOIN pg_namespace n ON n.oid=c.relnamespace JOIN pg_type ty ON ty.oid=a.atttypid"
                 " WHERE n.nspname=? AND c.relkind='r' AND a.attnum>0 AND NOT a.attisdropped AND ty.typtype='e'"), 2))
            check(r[0], QStringLiteral("enum ") + r[1]);
        for (const QStringList &r : CatalogRows(side, QStringLiteral("SELECT viewname, definition FROM pg_views WHERE schemaname=?"), 2))
            view(r[0], r[1]);
    } else if (side.Dialect == sdMySQL) {
        for (const QStringList &r : CatalogRows(side, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES"
                                                                     " WHERE TABLE_SCHEMA=? AND TABLE_TYPE='BASE TABLE'"), 1))
            tables.insert(r[0]);
        // information_schema.COLUMNS lists the columns of views too. The look into tables drops
        // them, so the tables have to be read first. EXTRA, such as auto_increment, is joined to
        // the default.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT TABLE_NAME, COLUMN_NAME, IS_NULLABLE, COLUMN_TYPE, CONCAT(COALESCE(COLUMN_DEFAULT, 'NULL'), ' ', EXTRA)"
                 " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=?"), 5))
            if (tables.count(r[0])) {
                column(r[0], r[1], r[2] == QLatin1String("NO"), r[3], r[4]);
                // An ENUM holds its column to a list as a CHECK does elsewhere.
                if (r[3].startsWith(QLatin1String("enum("), Qt::CaseInsensitive))
                    check(r[0], QStringLiteral("enum ") + r[1]);
            }
        // An index MariaDB makes for a foreign key goes with the key.
        std::set<std::pair<QString, QString>> keyNames;
        // One row per key, its parts joined in key order by GROUP_CONCAT. This has to run before
        // the query on indexes, which needs keyNames filled.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT r.TABLE_NAME, r.CONSTRAINT_NAME, r.REFERENCED_TABLE_NAME, r.DELETE_RULE, r.UPDATE_RULE,"
                 " GROUP_CONCAT(k.COLUMN_NAME ORDER BY k.ORDINAL_POSITION), GROUP_CONCAT(k.REFERENCED_COLUMN_NAME ORDER BY k.ORDINAL_POSITION)"
                 " FROM information_schema.REFERENTIAL_CONSTRAINTS r JOIN information_schema.KEY_COLUMN_USAGE k"
                 " ON k.CONSTRAINT_SCHEMA=r.CONSTRAINT_SCHEMA AND k.CONSTRAINT_NAME=r.CONSTRAINT_NAME AND k.TABLE_NAME=r.TABLE_NAME"
                 " WHERE r.CONSTRAINT_SCHEMA=? GROUP BY 1, 2, 3, 4, 5"), 7)) {
            keyNames.insert({r[0], r[1]});
            key(r[0], r[5], r[2], r[6], r[3], r[4]);
        }
        // COLLATION is D for a descending part. A plain index with the name of a foreign key on
        // the same table is skipped; a unique one of that name is kept, as it restricts the rows
        // by itself.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, GROUP_CONCAT(CONCAT(COLUMN_NAME, IF(COLLATION='D', ' desc', ''))"
                 " ORDER BY SEQ_IN_INDEX) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=? GROUP BY 1, 2, 3"), 4))
            if (!(r[2] == QLatin1String("1") && keyNames.count({r[0], r[1]})))
                index(r[0], r[1] == QLatin1String("PRIMARY"), r[2] == QLatin1String("0"), r[3]);
        // MariaDB's JSON type is a text column with a json_valid CHECK that the server adds on its
        // own; counting it would show a CHECK the other engines do not have.
        for (const QStringList &r : CatalogRows(side, QStringLiteral("SELECT TABLE_NAME, CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS"
                                                                     " WHERE CONSTRAINT_SCHEMA=?"), 2))
            if (!r[1].startsWith(QLatin1String("json_valid("), Qt::CaseInsensitive))
                check(r[0], r[1]);
        for (const QStringList &r : CatalogRows(side, QStringLiteral("SELECT TABLE_NAME, VIEW_DEFINITION FROM information_schema.VIEWS"
                                                                     " WHERE TABLE_SCHEMA=?"), 2))
            view(r[0], r[1]);
    } else if (side.Dialect == sdFirebird) {
        // Spliced between WHERE and AND, so it needs its blanks at both ends, and the query has to
        // call RDB$RELATIONS r.
        const QString user = QStringLiteral(" COALESCE(r.RDB$SYSTEM_FLAG,0)=0 ");
        // Firebird pads catalogue names with blanks, hence the TRIM. A relation with view code is
        // a view, and those are read at the end of this branch.
        for (const QStringList &r : CatalogRows(side, QStringLiteral("SELECT TRIM(r.RDB$RELATION_NAME) FROM RDB$RELATIONS r WHERE") + user +
                                                          QStringLiteral("AND r.RDB$VIEW_BLR IS NULL"), 1, false))
            tables.insert(r[0]);
        // NOT NULL and a default may be set on the column or come from its domain, so both are
        // asked, the column first. The type is a row of numbers that means nothing outside
        // Firebird, which is enough because it is used with exact alone.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0),"
                 " f.RDB$FIELD_TYPE || '/' || COALESCE(f.RDB$FIELD_SUB_TYPE,0) || '/' || COALESCE(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH)"
                 " || '/' || COALESCE(f.RDB$FIELD_PRECISION,0) || '/' || COALESCE(f.RDB$FIELD_SCALE,0),"
                 " COALESCE(rf.RDB$DEFAULT_SOURCE, f.RDB$DEFAULT_SOURCE)"
                 " FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE"
                 " JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME=rf.RDB$RELATION_NAME WHERE") + user +
                                                          QStringLiteral("AND r.RDB$VIEW_BLR IS NULL"), 5, false))
            column(r[0], r[1], r[2] == QLatin1String("1"), r[3], r[4]);
        // Rows come one per index part, so the columns are gathered under table and index name
        // before index can be called.
        std::map<std::pair<QString, QString>, QStringList> parts;
        std::map<std::pair<QString, QString>, std::pair<bool, bool>> kinds;
        // Sorting by field position makes the parts arrive in key order. Indexes behind foreign
        // keys are left out, and the constraint type tells the primary key's index from other
        // unique ones.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT TRIM(i.RDB$RELATION_NAME), TRIM(i.RDB$INDEX_NAME), COALESCE(i.RDB$UNIQUE_FLAG,0), COALESCE(i.RDB$INDEX_TYPE,0),"
                 " TRIM(s.RDB$FIELD_NAME), COALESCE((SELECT TRIM(c.RDB$CONSTRAINT_TYPE) FROM RDB$RELATION_CONSTRAINTS c"
                 " WHERE c.RDB$INDEX_NAME=i.RDB$INDEX_NAME), '') FROM RDB$INDICES i"
                 " JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=i.RDB$INDEX_NAME JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME=i.RDB$RELATION_NAME"
                 " WHERE") + user + QStringLiteral("AND i.RDB$FOREIGN_KEY IS NULL ORDER BY 1, 2, s.RDB$FIELD_POSITION"), 6, false)) {
            const auto k = std::make_pair(r[0], r[1]);
            // Firebird's direction holds for the whole index, so each part gets the desc, just as
            // the other engines list an index that descends throughout.
            parts[k] << r[4] + (r[3] == QLatin1String("1") ? QStringLiteral(" desc") : QString());
            kinds[k] = {r[5] == QLatin1String("PRIMARY KEY"), r[2] == QLatin1String("1")};
        }
        for (const auto &[k, cols] : parts)
            index(k.first, kinds[k].first, kinds[k].second, cols.join(QLatin1Char(',')));
        // Each list holds the referenced table, delete rule, update rule, columns and referenced
        // columns, in that order.
        std::map<std::pair<QString, QString>, QStringList> keyRows;
        // The referenced side is found through the unique constraint that the key names; joining
        // the segments of both indexes on their position pairs the columns.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT TRIM(rc.RDB$RELATION_NAME), TRIM(rc.RDB$CONSTRAINT_NAME), TRIM(rp.RDB$RELATION_NAME), TRIM(ref.RDB$DELETE_RULE),"
                 " TRIM(ref.RDB$UPDATE_RULE), TRIM(s.RDB$FIELD_NAME), TRIM(sp.RDB$FIELD_NAME)"
                 " FROM RDB$RELATION_CONSTRAINTS rc JOIN RDB$REF_CONSTRAINTS ref ON ref.RDB$CONSTRAINT_NAME=rc.RDB$CONSTRAINT_NAME"
                 " JOIN RDB$RELATION_CONSTRAINTS rp ON rp.RDB$CONSTRAINT_NAME=ref.RDB$CONST_NAME_UQ"
                 " JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=rc.RDB$INDEX_NAME"
                 " JOIN RDB$INDEX_SEGMENTS sp ON sp.RDB$INDEX_NAME=rp.RDB$INDEX_NAME AND sp.RDB$FIELD_POSITION=s.RDB$FIELD_POSITION"
                 " WHERE rc.RDB$CONSTRAINT_TYPE='FOREIGN KEY' ORDER BY 1, 2, s.RDB$FIELD_POSITION"), 7, false)) {
            // A key seen for the first time gets an empty list, which is then given its five
            // slots; further rows of the key extend slots 3 and 4. Parts (a, x) and (b, y) end as
            // "a,b" and "x,y".
            QStringList &k = keyRows[{r[0], r[1]}];
            if (k.isEmpty())
                k << r[2] << r[3] << r[4] << QString() << QString();
            k[3] += (k[3].isEmpty() ? QString() : QStringLiteral(",")) + r[5];
            k[4] += (k[4].isEmpty() ? QString() : QStringLiteral(",")) + r[6];
        }
        for (const auto &[k, v] : keyRows)
            key(k.first, v[3], v[0], v[4], v[1], v[2]);
        // Firebird enforces a CHECK with two triggers, one before insert and one before update.
        // Type 1 is the insert one, so each constraint counts once.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT TRIM(rc.RDB$RELATION_NAME), t.RDB$TRIGGER_SOURCE FROM RDB$RELATION_CONSTRAINTS rc"
                 " JOIN RDB$CHECK_CONSTRAINTS cc ON cc.RDB$CONSTRAINT_NAME=rc.RDB$CONSTRAINT_NAME"
                 " JOIN RDB$TRIGGERS t ON t.RDB$TRIGGER_NAME=cc.RDB$TRIGGER_NAME"
                 " WHERE rc.RDB$CONSTRAINT_TYPE='CHECK' AND t.RDB$TRIGGER_TYPE=1"), 2, false))
            check(r[0], QString(r[1]).remove(QRegularExpression(QStringLiteral("^\\s*check\\s*"), QRegularExpression::CaseInsensitiveOption)));
        // A domain's CHECK holds for each column of the domain.
        for (const QStringList &r : CatalogRows(side, QStringLiteral(
                 "SELECT TRIM(rf.RDB$RELATION_NAME), f.RDB$VALIDATION_SOURCE FROM RDB$RELATION_FIELDS rf"
                 " JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME=rf.RDB$RELATION_NAME"
                 " WHERE") + user + QStringLiteral("AND r.RDB$VIEW_BLR IS NULL AND f.RDB$VALIDATION_SOURCE IS NOT NULL"), 2, false))
            check(r[0], r[1]);
        for (const QStringList &r : CatalogRows(side, QStringLiteral("SELECT TRIM(r.RDB$RELATION_NAME), r.RDB$VIEW_SOURCE FROM RDB$RELATIONS r WHERE") +
                                                          user + QStringLiteral("AND r.RDB$VIEW_BLR IS NOT NULL"), 2, false))
            view(r[0], r[1]);
    } else if (side.Dialect == sdSQLite) {
        // The underscore is a wildcard in LIKE, hence the escape. The pattern drops SQLite's own
        // tables, such as sqlite_sequence.
        for (const QStringList &r : CatalogRows(side, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table'"
                                                                     " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"), 2, false)) {
            // Filtered here already and not just at the end, since the loop below queries each
            // table in the set.
            if (!mine(r[0]))
                continue;
            tables.insert(r[0]);
            // SQLite keeps a CHECK only in the statement's text.
            static const QRegularExpression word(QStringLiteral("\\bcheck\\s*\\("), QRegularExpression::CaseInsensitiveOption);
            // Each match counts as one CHECK without a text, so even with exact it is the number
            // that is compared.
            for (auto m = word.globalMatch(r[1]); m.hasNext(); m.next())
                check(r[0], QString());
        }
        for (const QString &table : tables) {
            // The name goes into the SQL as a literal, not as a parameter, so its single quotes
            // are doubled.
            const QString q = QString(table).replace(QLatin1Char('\''), QStringLiteral("''"));
            QStringList pk;
            // pk is the column's place in the primary key, counted from 1, or 0 outside it, so
            // sorting by it collects a compound key in key order.
            for (const QStringList &r : CatalogRows(side, QStringLiteral("SELECT name, \"notnull\", type, COALESCE(dflt_value, 'NULL'), pk"
                                                                         " FROM pragma_table_info('%1') ORDER BY pk").arg(q), 5, false)) {
                // SQLite reports notnull as 0 for a key column declared without NOT NULL. It is
                // counted as not null here, as the other engines make it.
                column(table, r[0], r[1] == QLatin1String("1") || r[4] != QLatin1String("0"), r[2], r[3]);
                if (r[4] != QLatin1String("0"))
                    pk << r[0];
            }
            // Built from the columns because an INTEGER PRIMARY KEY has no index of its own. The
            // query below leaves out origin pk, so that keys which do have an index are not
            // counted twice.
            if (!pk.isEmpty())
                index(table, true, true, pk.join(QLatin1Char(',')));
            // index_xinfo also lists the rowid that SQLite adds to an index; WHERE key keeps the
            // parts of the index itself.
            for (const QStringList &r : CatalogRows(side, QStringLiteral(
                     "SELECT l.\"unique\", (SELECT group_concat(x.name || CASE WHEN x.\"desc\" THEN ' desc' ELSE '' END, ',')"
                     " FROM (SELECT * FROM pragma_index_xinfo(l.name) WHERE key ORDER BY seqno) x)"
                     " FROM pragma_index_list('%1') l WHERE l.origin <> 'pk'").arg(q), 2, false))
                index(table, false, r[0] == QLatin1String("1"), r[1]);
            // Made anew for each table, as the key ids start again at 0. The slots are those of
            // the Firebird branch.
            std::map<QString, QStringList> keyRows;
            for (const QStringList &r : CatalogRows(side, QStringLiteral("SELECT id, \"table\", \"from\", \"to\", on_delete, on_update"
                                                                         " FROM pragma_foreign_key_list('%1') ORDER BY id, seq").arg(q), 6, false)) {
                QStringList &k = keyRows[r[0]];
                if (k.isEmpty())
                    k << r[1] << r[4] << r[5] << QString() << QString();
                k[3] += (k[3].isEmpty() ? QString() : QStringLiteral(",")) + r[2];
                k[4] += (k[4].isEmpty() ? QString() : QStringLiteral(",")) + r[3];
            }
            for (const auto &[id, v] : keyRows)
                key(table, v[3], v[0], v[4], v[1], v[2]);
        }
        // sqlite_master holds the whole CREATE VIEW statement. The match of blank, AS, blank is 4
        // characters long, so the body starts 4 past its position.
        for (const QStringList &r : CatalogRows(side, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='view'"), 2, false))
            if (mine(r[0]))
                view(r[0], r[1].mid(r[1].indexOf(QRegularExpression(QStringLiteral("\\sAS\\s"), QRegularExpression::CaseInsensitiveOption)) + 4));
    }
    for (const QString &table : tables)
        if (mine(table))
            facts << QStringLiteral("T ") + t(table);
    // A table without a CHECK has no entry and gets no line, so two sides without one still agree.
    for (const auto &[table, n] : checks)
        facts << QStringLiteral("K %1 %2 checks").arg(table).arg(n);
    // Rows read without ORDER BY may come in any order; sorting lets two lists be compared
    // directly. Equal lines stay, so two indexes alike count as two.
    std::sort(facts.begin(), facts.end());
    return facts;
}

} // namespace qvtest
