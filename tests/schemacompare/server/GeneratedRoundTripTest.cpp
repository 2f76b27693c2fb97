// A generated round trip over the four engines: tables drawn from a fixed seed (column kinds,
// defaults, keys, unique keys, indexes, foreign keys to another table and to the table itself,
// names with blanks, quotes, reserved words and letters outside ASCII) are created on one
// engine with plain SQL, migrated by the tag compare's script into an empty side of every
// engine, compared again and checked against the test's own read of the target's catalogue,
// then filled with random rows (NULLs, extremes, letters outside ASCII, letter-case twins) and
// brought over by the data compare's sync script, once into the empty tables and once after
// changes, every row read back by the test and compared. A failing round is shrunk to its
// smallest input, which is printed. QV_GEN_ROUNDS gives more rounds than the eight CI runs (each
// round's source engine turns through the four).
#include "../RoundTrip.h"
#include "../../datacompare/DataCompareFixtures.h"
#include "ServerEngines.h"
#include "TestSupport.h"

#include "compare/DataCompare.h"
#include "compare/DataCompareRun.h"
#include "compare/DataCompareSync.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <numeric>
#include <map>
#include <random>
#include <tuple>

using namespace qv;
using namespace qvtest;

namespace {

enum TEngineId { ePG, eMy, eFB, eLite, EngineCount };
const TSQLDialect Dialects[EngineCount] = {sdPostgreSQL, sdMySQL, sdFirebird, sdSQLite};
const char *const EngineNames[EngineCount] = {"PostgreSQL", "MariaDB", "Firebird", "SQLite"};

enum TKind { kInt, kBig, kSmall, kDec, kVarchar, kChar, kText, kDouble, kDate, kStamp, kBool, kBytes, KindCount };

struct TKindDef {
    const char *Name;
    const char *Type[EngineCount];
    bool Keyable;                // may be part of a key, a unique key or an index
    const char *Defaults[2];     // literal defaults the draw picks from (engine-neutral text); null: none
};

const TKindDef Kinds[KindCount] = {
    {"int", {"INTEGER", "INT", "INTEGER", "INTEGER"}, true, {"7", "-1"}},
    {"bigint", {"BIGINT", "BIGINT", "BIGINT", "BIGINT"}, true, {"0", "9000000000"}},
    {"smallint", {"SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT"}, true, {"1", nullptr}},
    {"decimal", {"NUMERIC(12,2)", "DECIMAL(12,2)", "NUMERIC(12,2)", "NUMERIC(12,2)"}, true, {"0", "1.50"}},
    {"varchar", {"VARCHAR(20)", "VARCHAR(20)", "VARCHAR(20)", "VARCHAR(20)"}, true, {"'x'", "'it''s'"}},
    {"char", {"CHAR(6)", "CHAR(6)", "CHAR(6)", "CHAR(6)"}, false, {"'ab'", nullptr}},
    {"text", {"TEXT", "TEXT", "BLOB SUB_TYPE TEXT", "TEXT"}, false, {nullptr, nullptr}},
    {"double", {"DOUBLE PRECISION", "DOUBLE", "DOUBLE PRECISION", "REAL"}, false, {"0.5", nullptr}},
    {"date", {"DATE", "DATE", "DATE", "DATE"}, true, {nullptr, nullptr}},
    // MariaDB's TIMESTAMP is the zone-bound kind without a fraction; DATETIME(6) is the others' TIMESTAMP.
    {"timestamp", {"TIMESTAMP", "DATETIME(6)", "TIMESTAMP", "TIMESTAMP"}, false, {"CURRENT_TIMESTAMP", nullptr}},
    {"boolean", {"BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN"}, false, {"FALSE", nullptr}},
    {"bytes", {"BYTEA", "VARBINARY(16)", "BLOB SUB_TYPE 0", "BLOB"}, false, {nullptr, nullptr}},
};

// Names a real schema can hold; every one is quoted, so each engine keeps it as written.
const char *const ColumnNames[] = {"id", "code", "order", "select", "Mixed Case", "it's", "gr\xc3\xb6\xc3\x9f" "e", "value", "a\"b",
                                   "user", "naive_\xc3\xa9", "key", "Amount", "from", "x y z", "note"};
const char *const TableNames[] = {"parent", "Order Lines", "group", "caf\xc3\xa9", "it's", "items", "select", "MixedT"};

// Text values: letter-case twins, quotes, a backslash, blanks, letters outside ASCII, an empty text.
const char *const Texts[] = {"a", "A", "abc", "ABC", "it's", "back\\slash", " lead", "trail ", "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89",
                             "\xe4\xb8\xad\xe6\x96\x87", "", "x y", "Stra\xc3\x9f" "e", "Z", "z", "semi;colon", "\"q\""};

struct TColumn {
    QString Name;
    TKind Kind = kInt;
    bool NotNull = false;
    int Default = -1;      // index into the kind's defaults
    bool Identity = false; // the key numbers itself (an identity, AUTO_INCREMENT, SQLite's AUTOINCREMENT)
};

struct TForeignKey {
    QStringList Columns;
    int RefTable = -1; // its own index: a key to itself
    QString Rule;      // "", " ON DELETE CASCADE", ...
};

struct TIndex {
    QStringList Columns;
    bool Unique = false;
    bool Descending = false;
};

struct TTable {
    QString Name;
    std::vector<TColumn> Columns;
    QStringList Key;
    std::vector<TIndex> Uniques; // UNIQUE constraints
    std::vector<TIndex> Indexes; // CREATE [UNIQUE] INDEX
    std::vector<TForeignKey> Keys;
    QStringList Checks;          // numeric columns held to "<> 12345" by a CHECK
    std::vector<std::vector<QString>> Rows; // per row, per column: a value token (null for NULL)
    // After the first sync: rows whose other columns change, as (row, column, new value).
    std::vector<std::tuple<int, int, QString>> Changes;
};

struct TCase {
    int Round = 0;
    TEngineId Source = ePG;
    // MariaDB: text in a case- and accent-blind collation (utf8mb4_general_ci) instead of utf8mb4_bin; one
    // for every table, since a foreign key joins columns of one collation only.
    bool CaseBlind = false;
    std::vector<TTable> Tables; // parents before the tables that reference them
};

const TColumn *ColumnOf(const TTable &t, const QString &name)
{
    for (const TColumn &c : t.Columns)
        if (c.Name == name)
            return &c;
    return nullptr;
}

// ---- drawing ----

class TDraw {
public:
    explicit TDraw(unsigned seed) : FRng(seed) {}
    int Below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(FRng)); }
    bool Chance(int percent) { return Below(100) < percent; }

    // One value of a kind, as a token the literal writer reads: the kind's own text form.
    QString Value(TKind k)
    {
        switch (k) {
        case kInt: { const char *v[] = {"0", "-2147483648", "2147483647", "1", "-1"}; return Chance(50) ? QString::fromLatin1(v[Below(5)]) : QString::number(Below(2000000) - 1000000); }
        case kBig: { const char *v[] = {"-9223372036854775808", "9223372036854775807", "0", "4294967296"}; return Chance(40) ? QString::fromLatin1(v[Below(4)]) : QString::number(qint64(Below(1 << 30)) * 7919 - 99999); }
        case kSmall: { const char *v[] = {"-32768", "32767", "0"}; return Chance(40) ? QString::fromLatin1(v[Below(3)]) : QString::number(Below(20000) - 10000); }
        case kDec: { const char *v[] = {"9999999999.99", "-9999999999.99", "0.01", "-0.50", "0.00"}; return Chance(40) ? QString::fromLatin1(v[Below(5)]) : QStringLiteral("%1.%2").arg(Below(100000) - 50000).arg(Below(100), 2, 10, QLatin1Char('0')); }
        case kVarchar: return QString::fromUtf8(Texts[Below(int(std::size(Texts)))]) + (Chance(50) ? QString::number(Below(30)) : QString());
        case kChar: { QString s = QString::fromUtf8(Texts[Below(int(std::size(Texts)))]).left(6); return s.trimmed().isEmpty() ? QStringLiteral("c") : s; }
        case kText: { QString s; for (int i = Below(4); i >= 0; --i) s += QString::fromUtf8(Texts[Below(int(std::size(Texts)))]) + QLatin1Char('\n'); return s; }
        case kDouble: { const char *v[] = {"0.5", "-1.25", "1e+300", "-2.5e-300", "1024", "0"}; return QString::fromLatin1(v[Below(6)]); }
        case kDate: { const char *v[] = {"1000-01-01", "9999-12-31", "2000-02-29", "1970-01-01"}; return Chance(40) ? QString::fromLatin1(v[Below(4)]) : QDate(1900, 1, 1).addDays(Below(70000)).toString(Qt::ISODate); }
        case kStamp: { const char *v[] = {"1000-01-01 00:00:00.000", "9999-12-31 23:59:59.999", "2000-02-29 12:30:45.125"}; return Chance(40) ? QString::fromLatin1(v[Below(3)]) : QDateTime(QDate(1950, 1, 1).addDays(Below(40000)), QTime(0, 0).addMSecs(Below(86400000))).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")); }
        case kBool: return Chance(50) ? QStringLiteral("1") : QStringLiteral("0");
        case kBytes: { QByteArray b; for (int i = Below(8); i >= 0; --i) b += char(Below(256)); return QString::fromLatin1(b.toHex()); }
        default: return QString();
        }
    }

    TKind KeyKind() { const TKind k[] = {kInt, kBig, kSmall, kVarchar, kDec, kDate}; return k[Below(6)]; }
    TKind AnyKind() { return TKind(Below(KindCount)); }

private:
    std::mt19937 FRng;
};

// Whether a foreign key's rule writes the column (SET NULL, SET DEFAULT, an update's CASCADE); in MariaDB, where
// SET DEFAULT is written as NO ACTION, only SET NULL and CASCADE.
bool RuledColumn(const TTable &t, const QString &column, bool inMariaDB = false)
{
    return std::any_of(t.Keys.begin(), t.Keys.end(), [&](const TForeignKey &k) {
        return k.Columns.contains(column) && !k.Rule.isEmpty() && k.Rule != QLatin1String(" ON DELETE CASCADE") &&
               !(inMariaDB && k.Rule == QLatin1String(" ON DELETE SET DEFAULT"));
    });
}

// The tables of one round and their rows, parents first.
TCase DrawCase(int round)
{
    TDraw d(unsigned(0x5eed0000u + unsigned(round)));
    TCase c;
    c.Round = round;
    c.Source = TEngineId(round % EngineCount);
    c.CaseBlind = d.Chance(50);
    const int tables = 1 + d.Below(3);
    std::vector<int> tableNames(std::size(TableNames));
    std::iota(tableNames.begin(), tableNames.end(), 0);
    std::shuffle(tableNames.begin(), tableNames.end(), std::mt19937(unsigned(round)));
    for (int ti = 0; ti < tables; ++ti) {
        TTable t;
        t.Name = QString::fromUtf8(TableNames[tableNames[size_t(ti)]]);
        QStringList used;
        auto freshName = [&] {
            for (;;) {
                const QString n = QString::fromUtf8(ColumnNames[d.Below(int(std::size(ColumnNames)))]);
                if (!used.contains(n, Qt::CaseInsensitive)) {
                    used << n;
                    return n;
                }
            }
        };
        auto addColumn = [&](TKind k, bool notNull) {
            TColumn col;
            col.Name = freshName();
            col.Kind = k;
            col.NotNull = notNull;
            t.Columns.push_back(col);
            return col.Name;
        };
        const int keyParts = d.Chance(25) ? 2 : 1;
        for (int i = 0; i < keyParts; ++i)
            t.Key << addColumn(d.KeyKind(), true);
        if (keyParts == 1 && d.Chance(25)) {
            t.Columns.back().Kind = kInt;
            t.Columns.back().Identity = true;
        }
        for (int i = 1 + d.Below(5); i > 0; --i) {
            const QString n = addColumn(d.AnyKind(), d.Chance(30));
            TColumn &col = t.Columns.back();
            if (d.Chance(40) && Kinds[col.Kind].Defaults[0]) {
                col.Default = Kinds[col.Kind].Defaults[1] && d.Chance(50) ? 1 : 0;
            }
            (void)n;
        }
        // A key to an earlier table's key, over columns of the same kinds.
        if (ti > 0 && d.Chance(70)) {
            const int ref = d.Below(ti);
            TForeignKey k;
            k.RefTable = ref;
            for (const QString &part : c.Tables[size_t(ref)].Key)
                k.Columns << addColumn(ColumnOf(c.Tables[size_t(ref)], part)->Kind, false);
            // MariaDB holds no SET DEFAULT: the migration writes NO ACTION there and says so.
            const char *rules[] = {"", " ON DELETE CASCADE", " ON DELETE SET NULL", " ON UPDATE CASCADE", " ON DELETE SET DEFAULT"};
            k.Rule = QString::fromLatin1(rules[d.Below(int(std::size(rules)))]);
            t.Keys.push_back(k);
        }
        // A key to the table itself: a tree of rows.
        if (keyParts == 1 && d.Chance(40)) {
            TForeignKey k;
            k.RefTable = ti;
            k.Columns << addColumn(ColumnOf(t, t.Key[0])->Kind, false);
            t.Keys.push_back(k);
        }
        // MariaDB refuses a CHECK on a column that a foreign key's rule writes; the migration there leaves the CHECK
        // out and says so. A MariaDB source cannot hold one at all.
        for (const TColumn &col : t.Columns) {
            if ((col.Kind == kInt || col.Kind == kBig || col.Kind == kSmall || col.Kind == kDec) && !col.Identity &&
                !(c.Source == eMy && RuledColumn(t, col.Name)) && d.Chance(20))
                t.Checks << col.Name;
        }
        std::vector<QString> keyable;
        for (const TColumn &col : t.Columns)
            if (Kinds[col.Kind].Keyable && !t.Key.contains(col.Name))
                keyable.push_back(col.Name);
        if (!keyable.empty() && d.Chance(40)) {
            TIndex u{{keyable[size_t(d.Below(int(keyable.size())))]}, true, false};
            const QString second = keyable[size_t(d.Below(int(keyable.size())))];
            if (d.Chance(30) && !u.Columns.contains(second))
                u.Columns << second;
            t.Uniques.push_back(u);
        }
        for (int i = d.Below(3); i > 0 && !keyable.empty(); --i) {
            TIndex ix;
            ix.Columns << keyable[size_t(d.Below(int(keyable.size())))];
            if (keyable.size() > 1 && d.Chance(40)) {
                const QString second = keyable[size_t(d.Below(int(keyable.size())))];
                if (!ix.Columns.contains(second))
                    ix.Columns << second;
            }
            ix.Unique = d.Chance(25);
            ix.Descending = d.Chance(25);
            t.Indexes.push_back(ix);
        }
        // Rows: NULLs, extremes, twins; a referencing value is one of the parent's keys or NULL.
        const int rows = 4 + d.Below(12);
        for (int r = 0; r < rows; ++r) {
            std::vector<QString> row;
            for (const TColumn &col : t.Columns) {
                QString v = !col.NotNull && d.Chance(20) ? QString() : d.Value(col.Kind);
                // Left out of keys: Firebird's index puts BIGINT's least value after 0, so a read in key order
                // does not come in that order and the data compare stops, as it must ("SELECT k FROM t ORDER BY k"
                // over PRIMARY KEY (k, d) gives 0 before -9223372036854775808).
                if (t.Key.contains(col.Name) && v == QLatin1String("-9223372036854775808"))
                    v = QStringLiteral("-9223372036854775807");
                row.push_back(v);
            }
            for (const TForeignKey &k : t.Keys) {
                const bool self = k.RefTable == ti;
                const TTable &parent = self ? t : c.Tables[size_t(k.RefTable)];
                const bool pick = !parent.Rows.empty() && d.Chance(75);
                const std::vector<QString> &from = pick ? parent.Rows[size_t(d.Below(int(parent.Rows.size())))] : std::vector<QString>();
                for (int i = 0; i < k.Columns.size(); ++i) {
                    int at = -1, refAt = -1;
                    for (size_t ci = 0; ci < t.Columns.size(); ++ci)
                        if (t.Columns[ci].Name == k.Columns[i])
                            at = int(ci);
                    for (size_t ci = 0; ci < parent.Columns.size(); ++ci)
                        if (parent.Columns[ci].Name == parent.Key[i])
                            refAt = int(ci);
                    row[size_t(at)] = pick ? from[size_t(refAt)] : QString();
                }
            }
            t.Rows.push_back(row);
        }
        // Later changes of the columns that are neither the key nor a reference.
        for (size_t r = 0; r < t.Rows.size(); ++r) {
            if (!d.Chance(35))
                continue;
            for (size_t ci = 0; ci < t.Columns.size(); ++ci) {
                const TColumn &col = t.Columns[ci];
                const bool refers = std::any_of(t.Keys.begin(), t.Keys.end(), [&](const TForeignKey &k) { return k.Columns.contains(col.Name); });
                if (t.Key.contains(col.Name) || refers || !d.Chance(60))
                    continue;
                t.Changes.emplace_back(int(r), int(ci), !col.NotNull && d.Chance(20) ? QString() : d.Value(col.Kind));
            }
        }
        c.Tables.push_back(t);
    }
    return c;
}

// ---- writing the source ----

QString Ident(const QString &name, TEngineId e)
{
    if (e == eMy)
        return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString TextLiteral(const QString &v, TEngineId e)
{
    QString s = v;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    // MariaDB reads a backslash in a string as an escape.
    if (e == eMy)
        s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString Literal(TKind k, const QString &v, TEngineId e)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (k) {
    case kVarchar: case kChar: case kText: return TextLiteral(v, e);
    case kDate: return e == eLite ? TextLiteral(v, e) : QStringLiteral("DATE '%1'").arg(v);
    case kStamp: return e == eLite ? TextLiteral(v, e) : QStringLiteral("TIMESTAMP '%1'").arg(v);
    case kBool: return e == eLite || e == eMy ? v : (v == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    case kBytes: return e == ePG ? QStringLiteral("'\\x%1'::bytea").arg(v) : QStringLiteral("X'%1'").arg(v);
    default: return v;
    }
}

QString DefaultText(const TColumn &c, TEngineId e)
{
    const QString d = QString::fromLatin1(Kinds[c.Kind].Defaults[c.Default]);
    // MariaDB's DATETIME(6) takes the time at its own precision only.
    if (c.Kind == kStamp && e == eMy)
        return QStringLiteral("CURRENT_TIMESTAMP(6)");
    if (c.Kind == kBool && (e == eLite || e == eMy))
        return d == QLatin1String("FALSE") ? QStringLiteral("0") : QStringLiteral("1");
    return d;
}

struct TPlace {
    TEngineId Engine = ePG;
    QString Tag;    // MariaDB: the prefix of the side's tables in the one test database
    QString Schema; // PostgreSQL: the side's schema
    QString File;   // Firebird and SQLite: the side's database file
};

QString TableName(const TTable &t, const TPlace &p) { return p.Tag + t.Name; }

QString ConstraintName(const TPlace &p, const TCase &c, int table, const char *what, int n)
{
    return QStringLiteral("%1%2%3_%4_%5").arg(p.Tag).arg(QLatin1String(what)).arg(c.Round).arg(table).arg(n);
}

QStringList CreateStatements(const TCase &c, const TPlace &p)
{
    const TEngineId e = p.Engine;
    QStringList out;
    auto list = [&](const QStringList &cols, bool desc = false) {
        QStringList q;
        for (const QString &n : cols)
            q << Ident(n, e) + (desc ? QStringLiteral(" DESC") : QString());
        return q.join(QStringLiteral(", "));
    };
    for (size_t ti = 0; ti < c.Tables.size(); ++ti) {
        const TTable &t = c.Tables[ti];
        QStringList parts;
        // SQLite numbers a key itself only as INTEGER PRIMARY KEY AUTOINCREMENT, written on the column.
        const bool liteIdentity = e == eLite && std::any_of(t.Columns.begin(), t.Columns.end(), [](const TColumn &col) { return col.Identity; });
        for (const TColumn &col : t.Columns) {
            QString s = Ident(col.Name, e) + QLatin1Char(' ') + QString::fromLatin1(Kinds[col.Kind].Type[e]);
            if (col.Identity) {
                static const char *const identity[EngineCount] = {" GENERATED BY DEFAULT AS IDENTITY", " NOT NULL AUTO_INCREMENT",
                                                                  " GENERATED BY DEFAULT AS IDENTITY", " PRIMARY KEY AUTOINCREMENT"};
                parts << s + QLatin1String(identity[e]);
                continue;
            }
            if (e == eMy && (col.Kind == kVarchar || col.Kind == kChar || col.Kind == kText))
                s += c.CaseBlind ? QStringLiteral(" COLLATE utf8mb4_general_ci") : QStringLiteral(" COLLATE utf8mb4_bin");
            if (col.Default >= 0)
                s += QStringLiteral(" DEFAULT ") + DefaultText(col, e);
            if (col.NotNull)
                s += QStringLiteral(" NOT NULL");
            parts << s;
        }
        if (!liteIdentity)
            parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(Ident(ConstraintName(p, c, int(ti), "pk", 0), e), list(t.Key));
        for (int i = 0; i < t.Checks.size(); ++i)
            parts << QStringLiteral("CONSTRAINT %1 CHECK (%2 <> 12345)").arg(Ident(ConstraintName(p, c, int(ti), "ck", i), e), Ident(t.Checks[i], e));
        for (size_t i = 0; i < t.Uniques.size(); ++i)
            parts << QStringLiteral("CONSTRAINT %1 UNIQUE (%2)").arg(Ident(ConstraintName(p, c, int(ti), "uq", int(i)), e), list(t.Uniques[i].Columns));
        for (size_t i = 0; i < t.Keys.size(); ++i) {
            const TForeignKey &k = t.Keys[i];
            const TTable &ref = c.Tables[size_t(k.RefTable)];
            parts << QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)%5")
                         .arg(Ident(ConstraintName(p, c, int(ti), "fk", int(i)), e), list(k.Columns), Ident(TableName(ref, p), e), list(ref.Key), k.Rule);
        }
        QString create = QStringLiteral("CREATE TABLE %1 (%2)").arg(Ident(TableName(t, p), e), parts.join(QStringLiteral(", ")));
        if (e == eMy)
            create += QStringLiteral(" DEFAULT CHARSET=utf8mb4");
        out << create;
        for (size_t i = 0; i < t.Indexes.size(); ++i) {
            const TIndex &ix = t.Indexes[i];
            // Firebird orders a whole index one way, not each column.
            out << QStringLiteral("CREATE %1%2INDEX %3 ON %4 (%5)")
                       .arg(ix.Unique ? QStringLiteral("UNIQUE ") : QString(), e == eFB && ix.Descending ? QStringLiteral("DESCENDING ") : QString(),
                            Ident(ConstraintName(p, c, int(ti), "ix", int(i)), e), Ident(TableName(t, p), e),
                            list(ix.Columns, ix.Descending && e != eFB));
        }
    }
    return out;
}

QStringList InsertStatements(const TTable &t, const TPlace &p)
{
    QStringList cols;
    for (const TColumn &col : t.Columns)
        cols << Ident(col.Name, p.Engine);
    QStringList out;
    for (const std::vector<QString> &row : t.Rows) {
        QStringList vals;
        for (size_t i = 0; i < row.size(); ++i)
            vals << Literal(t.Columns[i].Kind, row[i], p.Engine);
        out << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Ident(TableName(t, p), p.Engine), cols.join(QStringLiteral(", ")),
                                                                   vals.join(QStringLiteral(", ")));
    }
    return out;
}

QStringList ChangeStatements(const TTable &t, const TPlace &p)
{
    QStringList out;
    for (const auto &[row, column, value] : t.Changes) {
        QStringList where;
        for (const QString &k : t.Key)
            for (size_t ci = 0; ci < t.Columns.size(); ++ci)
                if (t.Columns[ci].Name == k)
                    where << Ident(k, p.Engine) + QStringLiteral(" = ") + Literal(t.Columns[ci].Kind, t.Rows[size_t(row)][ci], p.Engine);
        out << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4")
                   .arg(Ident(TableName(t, p), p.Engine), Ident(t.Columns[size_t(column)].Name, p.Engine),
                        Literal(t.Columns[size_t(column)].Kind, value, p.Engine), where.join(QStringLiteral(" AND ")));
    }
    return out;
}

// ---- the sides ----

struct TSide {
    Engine E;
    TPlace Place;
};

bool OpenSide(TSide &s, TEngineId e, const QString &name)
{
    s.Place.Engine = e;
    switch (e) {
    case ePG:
        s.Place.Schema = name;
        return OpenPg(s.E, name);
    case eMy:
        s.Place.Tag = name + QLatin1Char('_');
        return OpenMy(s.E, s.Place.Tag);
    case eFB: {
        if (!OpenFb(s.E, name + QStringLiteral(".fdb")))
            return false;
        s.Place.File = s.E.Conn->Database().databaseName();
        // Names outside ASCII come through only on a UTF8 link.
        s.E.Conn->Close();
        s.E.Conn->SetParam(QStringLiteral("CharacterSet"), QStringLiteral("UTF8"));
        return s.E.Conn->Open();
    }
    default: {
        const QString path = ScratchDir() + QLatin1Char('/') + name + QStringLiteral(".db");
        s.Place.File = path;
        QFile::remove(path);
        s.E.Conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        s.E.Side.Connection = s.E.Conn.get();
        return s.E.Conn->Open();
    }
    }
}

TCatalogSide CatalogOf(const TSide &s)
{
    TCatalogSide c;
    c.Connection = s.E.Conn.get();
    c.Dialect = Dialects[s.Place.Engine];
    c.Tag = s.Place.Tag;
    c.Schema = s.E.Schema;
    return c;
}

QString RunAll(TDBConnection &conn, const QStringList &statements, bool stopAtFailure)
{
    for (const QString &sql : statements) {
        QSqlQuery q(conn.Database());
        if (!q.exec(sql) && stopAtFailure)
            return sql + QStringLiteral(": ") + q.lastError().text();
    }
    return QString();
}

// ---- the test's own read of the rows ----

QString Canonical(TKind k, const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    const QString text = v.typeId() == QMetaType::QByteArray && k != kBytes ? QString::fromUtf8(v.toByteArray()) : v.toString();
    switch (k) {
    case kInt: case kBig: case kSmall: return QString::number(text.toLongLong());
    case kDec: return QString::number(text.toDouble(), 'f', 2);
    case kDouble: return QString::number(text.toDouble(), 'g', 15);
    case kChar: { QString s = text; while (s.endsWith(QLatin1Char(' '))) s.chop(1); return s; }
    case kDate: return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : text.left(10);
    case kStamp: {
        QDateTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
        if (!t.isValid())
            t = QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')).left(23), Qt::ISODateWithMs);
        return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) : QStringLiteral("?") + text;
    }
    case kBool: {
        const QString l = text.toLower();
        return l == QLatin1String("1") || l == QLatin1String("t") || l == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
    }
    case kBytes: return QString::fromLatin1(v.toByteArray().toHex());
    default: return text;
    }
}

// Every row of a table, one line each in the table's column order, sorted; an error text on failure.
QStringList ReadRows(const TSide &s, const QString &physical, const TTable &t, QString *error)
{
    const TEngineId e = s.Place.Engine;
    const QString from = s.Place.Schema.isEmpty() ? Ident(physical, e) : Ident(s.Place.Schema, e) + QLatin1Char('.') + Ident(physical, e);
    // The columns by the names the source was made with: the drivers mangle some names they hand back.
    QStringList select;
    for (const TColumn &col : t.Columns)
        // Firebird's UTF8 link hands bytes of a text column over as characters; a BLOB it hands over as bytes.
        select << (e == eFB && col.Kind == kBytes ? QStringLiteral("CAST(%1 AS BLOB SUB_TYPE 0)").arg(Ident(col.Name, e)) : Ident(col.Name, e));
    QSqlQuery q(s.E.Conn->Database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), from))) {
        *error = q.lastError().text();
        return {};
    }
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (size_t i = 0; i < t.Columns.size(); ++i)
            cells << Canonical(t.Columns[i].Kind, q.value(int(i)));
        rows << cells.join(QStringLiteral(" | "));
    }
    rows.sort();
    return rows;
}

// The physical name a side's catalogue gives a source table.
QString PhysicalOf(const TDBTagSnapshot &snap, const TTable &t, const TPlace &p)
{
    for (const TDBTagTable &x : snap.Tables)
        if (x.PhysicalName.compare(p.Tag + t.Name, Qt::CaseInsensitive) == 0)
            return x.PhysicalName;
    return QString();
}

qv::TDCSide DataSide(const TSide &s, const QString &physical)
{
    qv::TDCSide d;
    d.Db = s.E.Conn->Database();
    d.Dialect = Dialects[s.Place.Engine];
    d.Table.Schema = s.Place.Schema;
    d.Table.Name = physical;
    d.Table.Typed = physical;
    return d;
}

// ---- one round trip ----

// The source's catalogue facts as the target holds them after what the migration script names or makes:
// MariaDB keeps no SET DEFAULT (NO ACTION is written) and no CHECK on a column a foreign key's rule writes;
// the index MariaDB made for a foreign key no index leads with is written for PostgreSQL and SQLite.
QStringList NamedForTarget(const TCase &c, TEngineId target, QStringList facts)
{
    if (c.Source == eMy && (target == ePG || target == eLite)) {
        for (const TTable &t : c.Tables)
            for (const TForeignKey &k : t.Keys) {
                std::vector<QStringList> indexes{t.Key};
                for (const auto *list : {&t.Uniques, &t.Indexes})
                    for (const TIndex &ix : *list)
                        indexes.push_back(ix.Columns);
                const bool led = std::any_of(indexes.begin(), indexes.end(), [&](const QStringList &cols) {
                    return cols.size() >= k.Columns.size() && cols.mid(0, k.Columns.size()) == k.Columns;
                });
                // As the catalogue read writes a name: lower case, without quotes.
                const auto plain = [](const QString &n) { return n.toLower().remove(QLatin1Char('"')).remove(QLatin1Char('`')).simplified(); };
                if (!led)
                    facts << QStringLiteral("I %1 (%2)").arg(plain(t.Name), plain(k.Columns.join(QLatin1Char(','))));
            }
        facts.sort();
    }
    if (target != eMy || c.Source == eMy)
        return facts;
    facts.replaceInStrings(QStringLiteral(" on delete set default "), QStringLiteral(" on delete no action "));
    for (const TTable &t : c.Tables) {
        const qsizetype dropped = std::count_if(t.Checks.begin(), t.Checks.end(), [&](const QString &col) { return RuledColumn(t, col, true); });
        if (!dropped)
            continue;
        const QString head = QStringLiteral("K %1 ").arg(t.Name.toLower().remove(QLatin1Char('"')).remove(QLatin1Char('`')).simplified());
        for (qsizetype i = 0; i < facts.size(); ++i)
            if (facts[i].startsWith(head) && facts[i].endsWith(QLatin1String(" checks"))) {
                const qsizetype n = facts[i].mid(head.size()).section(QLatin1Char(' '), 0, 0).toLongLong() - dropped;
                if (n > 0)
                    facts[i] = head + QString::number(n) + QStringLiteral(" checks");
                else
                    facts.removeAt(i);
                break;
            }
    }
    facts.sort();
    return facts;
}

int RunNumber = 0;

// Runs a case from its source engine into target; empty when it holds, else what broke first.
QString RoundTrip(const TCase &c, TEngineId target)
{
    const QString stem = QStringLiteral("gen%1_%2").arg(QCoreApplication::applicationPid()).arg(++RunNumber);
    TSide src, dst;
    if (!OpenSide(src, c.Source, stem + QStringLiteral("s")) || !OpenSide(dst, target, stem + QStringLiteral("t")))
        return QStringLiteral("cannot open the sides");
    const MyTagCleanup cleanSrc{src.Place.Tag}, cleanDst{dst.Place.Tag};
    // Each side's schema or file goes when the trip ends.
    struct TDropSides {
        TSide *S[2];
        ~TDropSides()
        {
            for (TSide *s : S) {
                if (!s->Place.Schema.isEmpty())
                    qv::RunSqlScript(s->E.Conn.get(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s->Place.Schema));
                if (!s->Place.File.isEmpty()) {
                    s->E.Conn->Close();
                    QFile::remove(s->Place.File);
                }
            }
        }
    } dropSides{{&src, &dst}};
    if (const QString e = RunAll(*src.E.Conn, CreateStatements(c, src.Place), true); !e.isEmpty())
        return QStringLiteral("the draw's own CREATE failed (a fault of the test): ") + e;

    // The migration, as the tag compare's Run button makes and runs it.
    TDBTagCompareOptions o;
    o.WriteDrops = true;
    const TDBTagSnapshot s1 = ReadSchemaSnapshot(src.E.Side), t1 = ReadSchemaSnapshot(dst.E.Side);
    if (!s1.Ok || !t1.Ok)
        return QStringLiteral("read: ") + s1.Error + t1.Error;
    o.Dialect = t1.Dialect;
    const std::vector<TDBTagDiff> first = CompareTagSchemas(s1, t1, dst.E.Side, o);
    QString script = BuildTagMigrationScript(first, s1, t1, src.E.Side, dst.E.Side, o);
    script = CompleteTagCreateTables(script, first, s1, t1, src.E.Side, dst.E.Side, o);
    const TSchemaRunReport run = RunSchemaStatements(dst.E.Conn.get(), t1.Dialect, SchemaScriptStatements(script, t1.Dialect));
    if (!run.Ok())
        return QStringLiteral("migration: %1\n  %2\n-- script:\n%3").arg(run.Error, run.FailedStatement, script);
    const TDBTagSnapshot s2 = ReadSchemaSnapshot(src.E.Side), t2 = ReadSchemaSnapshot(dst.E.Side);
    const std::vector<TDBTagDiff> second = CompareTagSchemas(s2, t2, dst.E.Side, o);
    if (!second.empty())
        return QStringLiteral("second compare: %1\n-- script:\n%2").arg(DiffList(second), script);
    const bool exact = c.Source == target;
    const QString want = NamedForTarget(c, target, CatalogFacts(CatalogOf(src), exact)).join(QLatin1Char('\n'));
    const QString held = CatalogFacts(CatalogOf(dst), exact).join(QLatin1Char('\n'));
    if (want != held)
        return QStringLiteral("catalogue: the source holds\n%1\nthe target\n%2\n-- script:\n%3").arg(want, held, script);

    // The rows, then the sync table by table, parents first.
    // SQLite holds its foreign keys only when asked, as the other engines always do.
    if (c.Source == eLite)
        RunAll(*src.E.Conn, {QStringLiteral("PRAGMA foreign_keys = ON")}, true);
    for (const TTable &t : c.Tables)
        RunAll(*src.E.Conn, InsertStatements(t, src.Place), false); // a row a key refuses (twins under a case-blind collation) stays out
    // The sync, table by table, parents first; once into the empty tables and once after changes.
    auto syncAll = [&](const QString &pass) -> QString {
        for (const TTable &t : c.Tables) {
            const QString from = PhysicalOf(s2, t, src.Place), into = PhysicalOf(t2, t, dst.Place);
            const TDCRunResult r1 = DCRunCompare(DataSide(src, from), DataSide(dst, into), {});
            if (r1.Status != TDCRunStatus::Completed)
                return pass + QStringLiteral("data compare of %1: %2 %3").arg(t.Name).arg(int(r1.Status)).arg(r1.Error);
            if (!r1.SourceOnlyColumns.isEmpty() || !r1.TargetOnlyColumns.isEmpty())
                return pass + QStringLiteral("data compare of %1: unpaired columns, source [%2] target [%3]")
                    .arg(t.Name, r1.SourceOnlyColumns.join(QLatin1Char(',')), r1.TargetOnlyColumns.join(QLatin1Char(',')));
            const TDCScript sync = DCSyncScript(r1, DataSide(dst, into));
            const TDCSyncReport applied = DCRunSyncScript(dst.E.Conn->Database(), Dialects[target], sync.Text);
            if (applied.Outcome != TDCSyncOutcome::Applied)
                return pass + QStringLiteral("sync of %1: %2\n  %3\n-- sync script:\n%4").arg(t.Name, applied.Error, applied.FailedStatement, sync.Text);
            const TDCRunResult r2 = DCRunCompare(DataSide(src, from), DataSide(dst, into), {});
            QStringList left;
            // Left out by name: keys the target's collation holds equal, rows whose parent is one of those.
            const auto named = [&](const TDCDiffRow &d) {
                return d.Kind != dkTargetOnly && (r1.Colliding.contains(d.Key) || r1.WithoutParent.contains(d.Key));
            };
            for (const TDCDiffRow &d : r2.Rows)
                if (!named(d))
                    left << QString::number(d.Kind) + QLatin1Char(':') + d.Key;
            const qsizetype leftOut = std::count_if(r1.Rows.begin(), r1.Rows.end(), [&](const TDCDiffRow &d) {
                return d.Kind == dkSourceOnly && named(d);
            });
            if (r2.Status != TDCRunStatus::Completed || !left.isEmpty())
                return pass + QStringLiteral("second data compare of %1: %2 %3\n-- sync script:\n%4").arg(t.Name, left.join(QLatin1Char(' ')), r2.Error, sync.Text);
            // Every row, read by the test itself: the target holds the source's, but those the script names as
            // keys its collation cannot hold apart.
            QString error;
            const QStringList a = ReadRows(src, from, t, &error), b = ReadRows(dst, into, t, &error);
            if (!error.isEmpty())
                return pass + QStringLiteral("row read of %1: %2").arg(t.Name, error);
            if (a.size() != b.size() + leftOut || (r1.Colliding.isEmpty() && r1.WithoutParent.isEmpty() && a != b))
                return pass + QStringLiteral("rows of %1: the source holds\n%2\nthe target\n%3\n-- sync script:\n%4")
                    .arg(t.Name, a.join(QLatin1Char('\n')), b.join(QLatin1Char('\n')), sync.Text);
        }
        return QString();
    };
    if (const QString f = syncAll(QStringLiteral("into empty tables, ")); !f.isEmpty())
        return f;
    for (const TTable &t : c.Tables)
        RunAll(*src.E.Conn, ChangeStatements(t, src.Place), false);
    if (const QString f = syncAll(QStringLiteral("after changes, ")); !f.isEmpty())
        return f;
    return QString();
}

// ---- shrinking ----

QString Describe(const TCase &c, TEngineId target)
{
    QString out = QStringLiteral("round %1, %2 to %3:\n").arg(c.Round).arg(QLatin1String(EngineNames[c.Source]), QLatin1String(EngineNames[target]));
    TPlace p;
    p.Engine = c.Source;
    for (const QString &s : CreateStatements(c, p))
        out += s + QStringLiteral(";\n");
    for (const TTable &t : c.Tables)
        for (const QString &s : InsertStatements(t, p))
            out += s + QStringLiteral(";\n");
    out += QStringLiteral("-- after the first sync:\n");
    for (const TTable &t : c.Tables)
        for (const QString &s : ChangeStatements(t, p))
            out += s + QStringLiteral(";\n");
    return out;
}

// Drops a table, and with it the keys that reference it.
TCase WithoutTable(const TCase &c, size_t drop)
{
    TCase out = c;
    out.Tables.erase(out.Tables.begin() + long(drop));
    for (size_t ti = 0; ti < out.Tables.size(); ++ti) {
        std::vector<TForeignKey> kept;
        for (TForeignKey k : out.Tables[ti].Keys) {
            const size_t self = ti >= drop ? ti + 1 : ti;
            if (size_t(k.RefTable) == drop && self != drop)
                continue;
            if (size_t(k.RefTable) > drop)
                --k.RefTable;
            kept.push_back(k);
        }
        out.Tables[ti].Keys = kept;
    }
    return out;
}

// Keeps the rows [from, to) of a table, and the changes of those rows.
TCase WithRows(const TCase &c, size_t table, size_t from, size_t to)
{
    TCase out = c;
    TTable &t = out.Tables[table];
    t.Rows = std::vector<std::vector<QString>>(t.Rows.begin() + long(from), t.Rows.begin() + long(to));
    std::vector<std::tuple<int, int, QString>> kept;
    for (const auto &[row, column, value] : t.Changes)
        if (size_t(row) >= from && size_t(row) < to)
            kept.emplace_back(int(size_t(row) - from), column, value);
    t.Changes = kept;
    return out;
}

TCase WithoutRow(const TCase &c, size_t table, size_t drop)
{
    TCase out = c;
    TTable &t = out.Tables[table];
    t.Rows.erase(t.Rows.begin() + long(drop));
    std::vector<std::tuple<int, int, QString>> kept;
    for (const auto &[row, column, value] : t.Changes)
        if (size_t(row) != drop)
            kept.emplace_back(size_t(row) > drop ? row - 1 : row, column, value);
    t.Changes = kept;
    return out;
}

TCase WithoutColumn(const TCase &c, size_t table, size_t column)
{
    TCase out = c;
    TTable &t = out.Tables[table];
    const QString name = t.Columns[column].Name;
    t.Columns.erase(t.Columns.begin() + long(column));
    for (auto &row : t.Rows)
        row.erase(row.begin() + long(column));
    std::vector<std::tuple<int, int, QString>> kept;
    for (const auto &[row, col, value] : t.Changes)
        if (size_t(col) != column)
            kept.emplace_back(row, size_t(col) > column ? col - 1 : col, value);
    t.Changes = kept;
    auto uses = [&](const QStringList &cols) { return cols.contains(name); };
    std::erase_if(t.Uniques, [&](const TIndex &ix) { return uses(ix.Columns); });
    std::erase_if(t.Indexes, [&](const TIndex &ix) { return uses(ix.Columns); });
    std::erase_if(t.Keys, [&](const TForeignKey &k) { return uses(k.Columns); });
    t.Checks.removeAll(name);
    return out;
}

// Smaller cases of c, the bigger cuts first.
std::vector<TCase> Smaller(const TCase &c)
{
    std::vector<TCase> out;
    for (size_t ti = c.Tables.size(); ti-- > 0;)
        if (c.Tables.size() > 1)
            out.push_back(WithoutTable(c, ti));
    for (size_t ti = 0; ti < c.Tables.size(); ++ti) {
        const TTable &t = c.Tables[ti];
        if (t.Rows.size() > 1) {
            out.push_back(WithRows(c, ti, 0, t.Rows.size() / 2));
            out.push_back(WithRows(c, ti, t.Rows.size() / 2, t.Rows.size()));
        }
        for (size_t i = 0; i < t.Rows.size() && t.Rows.size() > 1; ++i)
            out.push_back(WithoutRow(c, ti, i));
        if (!t.Changes.empty()) {
            TCase none = c;
            none.Tables[ti].Changes.clear();
            out.push_back(none);
        }
        for (size_t i = 0; i < t.Changes.size() && t.Changes.size() > 1; ++i) {
            TCase less = c;
            less.Tables[ti].Changes.erase(less.Tables[ti].Changes.begin() + long(i));
            out.push_back(less);
        }
        for (size_t ci = t.Columns.size(); ci-- > 0;)
            if (!t.Key.contains(t.Columns[ci].Name))
                out.push_back(WithoutColumn(c, ti, ci));
        for (auto member : {&TTable::Uniques, &TTable::Indexes})
            for (size_t i = 0; i < (t.*member).size(); ++i) {
                TCase less = c;
                (less.Tables[ti].*member).erase((less.Tables[ti].*member).begin() + long(i));
                out.push_back(less);
            }
        for (size_t i = 0; i < t.Keys.size(); ++i) {
            TCase less = c;
            less.Tables[ti].Keys.erase(less.Tables[ti].Keys.begin() + long(i));
            out.push_back(less);
        }
        for (int i = 0; i < t.Checks.size(); ++i) {
            TCase less = c;
            less.Tables[ti].Checks.removeAt(i);
            out.push_back(less);
        }
        for (size_t ci = 0; ci < t.Columns.size(); ++ci)
            if (t.Columns[ci].Identity) {
                TCase less = c;
                less.Tables[ti].Columns[ci].Identity = false;
                out.push_back(less);
            }
        for (size_t ci = 0; ci < t.Columns.size(); ++ci)
            if (t.Columns[ci].Default >= 0) {
                TCase less = c;
                less.Tables[ti].Columns[ci].Default = -1;
                out.push_back(less);
            }
    }
    if (c.CaseBlind) {
        TCase less = c;
        less.CaseBlind = false;
        out.push_back(less);
    }
    return out;
}

// The smallest case that still fails the way c does (the same first word of the failure).
std::pair<TCase, QString> Shrink(TCase c, TEngineId target, QString failure)
{
    const QString kind = failure.section(QLatin1Char(':'), 0, 0);
    // Each try is a whole round trip: the search stops after a minute with the smallest found so far.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        bool smaller = false;
        for (const TCase &less : Smaller(c)) {
            if (clock.elapsed() >= 60000)
                break;
            const QString f = RoundTrip(less, target);
            if (!f.isEmpty() && f.section(QLatin1Char(':'), 0, 0) == kind) {
                c = less;
                failure = f;
                smaller = true;
                break;
            }
        }
        if (!smaller)
            break;
    }
    return {c, failure};
}

int Rounds()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QV_GEN_ROUNDS", &ok);
    return ok && n > 0 ? n : 2 * EngineCount;
}

} // namespace

TEST(GeneratedRoundTrip, MigratesAndSyncsDrawnTablesBetweenEveryPairOfEngines)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    for (int round = 0; round < Rounds(); ++round) {
        const TCase c = DrawCase(round);
        for (int to = 0; to < EngineCount; ++to) {
            SCOPED_TRACE(QStringLiteral("round %1 %2 to %3").arg(round).arg(QLatin1String(EngineNames[c.Source]), QLatin1String(EngineNames[to])).toStdString());
            const QString failure = RoundTrip(c, TEngineId(to));
            if (failure.isEmpty())
                continue;
            const auto [smallest, why] = Shrink(c, TEngineId(to), failure);
            ADD_FAILURE() << "smallest input: " << Describe(smallest, TEngineId(to)).toStdString() << "\n" << why.toStdString();
        }
    }
}
