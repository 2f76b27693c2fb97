// Indexes beyond plain columns in the schema compares: a prefix, an expression, a condition,
// an access method and mixed directions, as each engine writes them, what tells two apart,
// and what crosses to another engine or is named where it cannot.
#include "compare/DBTagCompare.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Builds a plain index. The lists for prefixes, expressions, directions and the like stay empty,
// which stands for an index without kinds; the helpers below start from it and fill what they
// need.
TDBTagIndex Index(const char *name, QStringList columns, bool unique = false)
{
    TDBTagIndex ix;
    ix.Name = QString::fromUtf8(name);
    ix.Columns = columns;
    ix.IsUnique = unique;
    return ix;
}

TDBTagIndex Prefixed()
{
    TDBTagIndex ix = Index("ix_title", {"title", "ns"}, true);
    // Lengths run parallel to the columns: title is indexed by its first 255 characters, and 0
    // means the whole of ns.
    ix.PrefixLengths = {255, 0};
    return ix;
}

TDBTagIndex Partial()
{
    TDBTagIndex ix = Index("ix_sort", {"name", "sortkey"}, true);
    ix.Predicate = QStringLiteral("sortkey IS NOT NULL");
    return ix;
}

TDBTagIndex OnExpression()
{
    // The empty name holds the place of the expression, whose text sits at the same position in
    // Expressions.
    TDBTagIndex ix = Index("ix_lower", {QString()});
    ix.Expressions = {QStringLiteral("lower(name)")};
    return ix;
}

TDBTagIndex Mixed()
{
    TDBTagIndex ix = Index("ix_mixed", {"ns", "stamp"});
    // Also by position: ns ascends, stamp descends.
    ix.DescendingParts = {false, true};
    return ix;
}

TDBTagIndex WithMethod(const char *method)
{
    TDBTagIndex ix = Index("ix_method", {"body"});
    ix.Method = QString::fromUtf8(method);
    return ix;
}

TDBTagIndex Patterned()
{
    TDBTagIndex ix = Index("ix_pattern", {"ns", "name"});
    ix.OperatorClasses = {QString(), QStringLiteral("text_pattern_ops")};
    ix.DescendingParts = {false, true};
    return ix;
}

// Null placement, a part's own collation and included columns on one index.
TDBTagIndex Placed()
{
    TDBTagIndex ix = Index("ix_placed", {"ns", "name"});
    ix.NullsPlacement = {QStringLiteral("FIRST"), QString()};
    // The collation is held with its quotes, just as it goes into the statement after COLLATE.
    ix.Collations = {QString(), QStringLiteral("\"C\"")};
    ix.OperatorClasses = {QString(), QStringLiteral("text_pattern_ops")};
    ix.DescendingParts = {false, true};
    // Not parallel to the columns: these are extra columns, written in this order in INCLUDE. The
    // capital in Note shows whether the name is quoted with its case kept.
    ix.Included = {QStringLiteral("Note"), QStringLiteral("id")};
    return ix;
}

// Joins the names in index order, so one string comparison checks both which indexes are left and
// how they are ordered.
QString Names(const TDBTagTable &t)
{
    QStringList names;
    for (const TDBTagIndex &ix : t.Indexes)
        names << ix.Name;
    return names.join(QLatin1Char(' '));
}

} // namespace

TEST(IndexKinds, EachEngineWritesTheKindsItHolds)
{
    struct Case {
        TDBTagIndex Index;
        TSQLDialect Dialect;
        const char *Sql;
    };
    // Each row holds the whole statement. An expression gets double parentheses on PostgreSQL and
    // SQLite but COMPUTED BY on Firebird; gin goes before the column list, hash after it on
    // MariaDB, and fulltext becomes a keyword. Some kinds drop out without an error: Placed() on
    // SQLite keeps just the DESC.
    const Case cases[] = {
        {Prefixed(), sdMySQL, "CREATE UNIQUE INDEX `ix_title` ON `t` (`title`(255), `ns`);"},
        {Partial(), sdPostgreSQL, "CREATE UNIQUE INDEX \"ix_sort\" ON \"t\" (\"name\", \"sortkey\") WHERE sortkey IS NOT NULL;"},
        {Partial(), sdSQLite, "CREATE UNIQUE INDEX \"ix_sort\" ON \"t\" (\"name\", \"sortkey\") WHERE sortkey IS NOT NULL;"},
        {OnExpression(), sdPostgreSQL, "CREATE INDEX \"ix_lower\" ON \"t\" ((lower(name)));"},
        {OnExpression(), sdSQLite, "CREATE INDEX \"ix_lower\" ON \"t\" ((lower(name)));"},
        {OnExpression(), sdFirebird, "CREATE INDEX \"ix_lower\" ON \"t\" COMPUTED BY (lower(name));"},
        {Mixed(), sdPostgreSQL, "CREATE INDEX \"ix_mixed\" ON \"t\" (\"ns\", \"stamp\" DESC);"},
        {Mixed(), sdMySQL, "CREATE INDEX `ix_mixed` ON `t` (`ns`, `stamp` DESC);"},
        {WithMethod("gin"), sdPostgreSQL, "CREATE INDEX \"ix_method\" ON \"t\" USING gin (\"body\");"},
        {WithMethod("fulltext"), sdMySQL, "CREATE FULLTEXT INDEX `ix_method` ON `t` (`body`);"},
        {WithMethod("hash"), sdMySQL, "CREATE INDEX `ix_method` ON `t` (`body`) USING HASH;"},
        {Patterned(), sdPostgreSQL, "CREATE INDEX \"ix_pattern\" ON \"t\" (\"ns\", \"name\" text_pattern_ops DESC);"},
        {Patterned(), sdMySQL, "CREATE INDEX `ix_pattern` ON `t` (`ns`, `name` DESC);"},
        {Placed(), sdPostgreSQL,
         "CREATE INDEX \"ix_placed\" ON \"t\" (\"ns\" NULLS FIRST, \"name\" COLLATE \"C\" text_pattern_ops DESC) INCLUDE (\"Note\", \"id\");"},
        {Placed(), sdSQLite, "CREATE INDEX \"ix_placed\" ON \"t\" (\"ns\", \"name\" DESC);"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        // As std::string the comparison is by content, and a failure prints both statements in
        // readable form.
        EXPECT_EQ(TagCreateIndexSQL(QStringLiteral("t"), c.Index, c.Dialect).toStdString(), c.Sql);
    }
}

// Two indexes on the same columns differ by any kind; an expression or a condition compares
// in the form a CHECK does, whatever its quotes and blanks.
TEST(IndexKinds, AKindMakesAnotherIndex)
{
    // Same columns and uniqueness as Partial(), so the condition is what has to tell the two keys
    // apart.
    const TDBTagIndex plain = Index("a", {"name", "sortkey"}, true);
    TDBTagIndex spelled = Partial();
    spelled.Predicate = QStringLiteral("(\"sortkey\" IS NOT NULL)");
    TDBTagIndex other = Partial();
    other.Predicate = QStringLiteral("sortkey > 0");
    TDBTagIndex upper = OnExpression();
    upper.Expressions = {QStringLiteral("upper(name)")};
    TDBTagIndex quoted = OnExpression();
    // The quotes and the extra parentheses around the name have to vanish in the key, so that this
    // equals lower(name).
    quoted.Expressions = {QStringLiteral("lower((\"name\"))")};
    struct Case {
        const char *What;
        TDBTagIndex A, B;
        bool Same;
    };
    // The rows built in place differ from their partner in one property, names aside. Patterned(),
    // for instance, has its directions cleared so that the operator class alone makes the
    // difference.
    const Case cases[] = {
        {"a condition", plain, Partial(), false},
        {"the same condition spelled otherwise", Partial(), spelled, true},
        {"another condition", Partial(), other, false},
        {"a prefix", Index("b", {"title", "ns"}, true), Prefixed(), false},
        {"another expression", OnExpression(), upper, false},
        {"the same expression quoted", OnExpression(), quoted, true},
        {"mixed directions", Index("c", {"ns", "stamp"}), Mixed(), false},
        {"a method", Index("d", {"body"}), WithMethod("gin"), false},
        {"an operator class", Index("e", {"ns", "name"}), [] { TDBTagIndex ix = Patterned(); ix.DescendingParts.clear(); return ix; }(), false},
        {"null placement", Index("f", {"ns"}), [] { TDBTagIndex ix = Index("f", {"ns"}); ix.NullsPlacement = {QStringLiteral("FIRST")}; return ix; }(), false},
        {"a part's collation", Index("g", {"ns"}), [] { TDBTagIndex ix = Index("g", {"ns"}); ix.Collations = {QStringLiteral("\"C\"")}; return ix; }(), false},
        {"included columns", Index("h", {"ns"}), [] { TDBTagIndex ix = Index("h", {"ns"}); ix.Included = {QStringLiteral("id")}; return ix; }(), false},
        {"other included columns", [] { TDBTagIndex ix = Index("h", {"ns"}); ix.Included = {QStringLiteral("name")}; return ix; }(),
         [] { TDBTagIndex ix = Index("h", {"ns"}); ix.Included = {QStringLiteral("id")}; return ix; }(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Both sides are booleans: whether the keys are equal, and whether they should be. The
        // message shows the two keys, since a bare true or false would not tell where they part.
        EXPECT_EQ(IndexMatchKey(c.A, sdPostgreSQL) == IndexMatchKey(c.B, sdPostgreSQL), c.Same)
            << IndexMatchKey(c.A, sdPostgreSQL).toStdString() << " / " << IndexMatchKey(c.B, sdPostgreSQL).toStdString();
    }
    // Being unique is not a kind.
    EXPECT_FALSE(TagIndexHasKinds(plain));
    for (const TDBTagIndex &ix : {Prefixed(), Partial(), OnExpression(), Mixed(), WithMethod("gin"), Placed()})
        EXPECT_TRUE(TagIndexHasKinds(ix)) << ix.Name.toStdString();
}

// Across engines an index keeps the kinds the target writes; a prefix elsewhere indexes the
// whole column; one the target cannot hold is left out and named.
TEST(IndexKinds, KindsCrossEnginesOrAreNamed)
{
    TDBTagTable t;
    t.LogicalName = t.PhysicalName = QStringLiteral("page");
    // Six empty columns for the loop to name. It runs to Columns.size(), so names must have at
    // least as many entries.
    t.Columns = {{}, {}, {}, {}, {}, {}};
    const char *names[] = {"title", "ns", "name", "sortkey", "stamp", "body"};
    for (size_t i = 0; i < t.Columns.size(); ++i) {
        t.Columns[i].Name = QString::fromLatin1(names[i]);
        t.Columns[i].DataType = QStringLiteral("VARCHAR(100)");
    }
    // The order counts: Kept and Named list the names in it, and the last checks reach indexes by
    // position.
    t.Indexes = {Prefixed(), Partial(), OnExpression(), Mixed(), WithMethod("gin")};
    struct Case {
        TSQLDialect From, To;
        // Names separated by blanks; in each row the two together make up the five indexes of the
        // table.
        const char *Kept, *Named;
    };
    // MariaDB has no partial index, so ix_sort is named there; Firebird gives an index one
    // direction for all its parts, so it cannot hold ix_mixed. ix_method is named on each
    // crossing, even towards PostgreSQL, and survives where both sides are the same engine.
    const Case cases[] = {
        {sdPostgreSQL, sdMySQL, "ix_title ix_mixed", "ix_sort ix_lower ix_method"},
        {sdPostgreSQL, sdSQLite, "ix_title ix_sort ix_lower ix_mixed", "ix_method"},
        {sdPostgreSQL, sdFirebird, "ix_title ix_lower", "ix_sort ix_mixed ix_method"},
        {sdSQLite, sdPostgreSQL, "ix_title ix_sort ix_lower ix_mixed", "ix_method"},
        {sdPostgreSQL, sdPostgreSQL, "ix_title ix_sort ix_lower ix_mixed ix_method", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.From)) + " to " + std::to_string(int(c.To)));
        std::vector<std::pair<QString, QString>> notes;
        const TDBTagTable m = TagTableContentForTarget(t, c.From, c.To, &notes, nullptr);
        EXPECT_EQ(Names(m).toStdString(), c.Kept);
        QStringList named;
        // Notes with other keys are passed over. section drops what stands before the first dot:
        // page.ix_sort gives ix_sort.
        for (const auto &[key, object] : notes)
            if (key == QLatin1String("tc.nc_index_kind_here"))
                named << object.section(QLatin1Char('.'), 1);
        EXPECT_EQ(named.join(QLatin1Char(' ')).toStdString(), c.Named);
        // The prefix lengths must go when the engines differ and the target is not MariaDB. They
        // stay from PostgreSQL to MariaDB and where source and target are one engine.
        for (const TDBTagIndex &ix : m.Indexes)
            if (ix.Name == QLatin1String("ix_title"))
                EXPECT_EQ(ix.PrefixLengths.empty(), c.To != sdMySQL && c.From != c.To);
    }
    // The condition and the expression are written the target's way.
    const TDBTagTable lite = TagTableContentForTarget(t, sdPostgreSQL, sdSQLite, nullptr, nullptr);
    // ix_method is the last of the five and the one left out for SQLite, so positions 1 and 2 are
    // still ix_sort and ix_lower. The column names come back quoted and the function name in
    // capitals.
    EXPECT_EQ(lite.Indexes[1].Predicate.toStdString(), "\"sortkey\" IS NOT NULL");
    EXPECT_EQ(lite.Indexes[2].Expressions[0].toStdString(), "LOWER(\"name\")");
}
