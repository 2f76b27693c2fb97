/*
 * Keeps one constant row per dialect with the clauses, keywords and lock limits of its SELECT, and
 * hands a row out by reference. Lookup is a plain index, so the rows must stand in the order of
 * the enum's values. The designated initializers must follow the order in which the struct
 * declares its members. In the texts null and "" differ: a null TailLimit means the dialect has no
 * such form, while an empty TailLimitEnd means that nothing follows the count. With a count of 10,
 * Oracle's pair reads FETCH FIRST 10 ROWS ONLY and SQLite's reads LIMIT 10.
 */
#include "querybuilder/sql/DialectTraits.h"

namespace qv {

namespace {

// Short names that keep the Grouping triples readable; position counts, in the order ROLLUP, CUBE,
// GROUPING SETS. MySQL's {R, E, E} therefore writes a rollup as WITH ROLLUP but spells out the
// other two modes as UNION ALL blocks, while {N, N, N} uses the engine's own syntax for all three.
constexpr TQBGroupingForm N = gfNative, R = gfWithRollup, E = gfEmulated;
// The shapes shared by the rows that limit row locks at all: bits 1, 2, 4 and 32, so 39. Rows add
// their own bits with |: Firebird's joins and derived tables make 175, PostgreSQL's outer joins
// 55, Oracle's row limit 103, and InterBase keeps the bare 39. A LockLimits of 0 lists no refused
// shape, which does not mean that hints exist: SQLite has 0 and no hint either, with NoLockReason
// giving the text for that.
constexpr unsigned Plain = llAggregate | llDistinct | llWindow | llCompound;

// Indexed by TSQLDialect.
const TQBDialectTraits Traits[SQLDialectCount] = {
    {.Name = "Firebird", .Materialized = false, .Recursive = true, .HeadLimit = " FIRST ", .HeadLimitFirst = true,
     .TailLimit = nullptr, .TailLimitEnd = nullptr, .CompoundLimit = "\nFETCH FIRST %1 ROWS ONLY",
     .BlockParentheses = false,
     .LimitOffsetPaging = false, .PagingNeedsOrder = false, .RowsPaging = false, .Grouping = {E, E, E},
     .RollupTakesOrder = true, .FullJoin = true, .CrossJoin = true, .Apply = false, .Lateral = false,
     .TrueCondition = "TRUE", .Intersect = false, .Except = "EXCEPT", .IntersectFirst = false,
     .Locks = {nullptr, "WITH LOCK", nullptr, nullptr, nullptr, nullptr, "PLAN "}, .LockPlace = lpTail,
     .LockLimits = Plain | llJoin | llDerived, .NoLockReason = nullptr, .Iif = true, .BackslashEscapes = false,
     .TypedDateLiterals = false},
    {.Name = "InterBase", .Materialized = false, .Recursive = false, .HeadLimit = nullptr, .HeadLimitFirst = false,
     .TailLimit = "\nROWS ", .TailLimitEnd = "", .CompoundLimit = "\nROWS %1",
     .BlockParentheses = false, .LimitOffsetPaging = false,
     .PagingNeedsOrder = false, .RowsPaging = true, .Grouping = {E, E, E}, .RollupTakesOrder = true,
     .FullJoin = true, .CrossJoin = false, .Apply = false, .Lateral = false, .TrueCondition = "1 = 1",
     .Intersect = false, .Except = "EXCEPT", .IntersectFirst = false,
     .Locks = {nullptr, "FOR UPDATE", nullptr, nullptr, nullptr, nullptr, "PLAN "}, .LockPlace = lpTail,
     .LockLimits = Plain, .NoLockReason = nullptr, .Iif = false, .BackslashEscapes = false,
     .TypedDateLiterals = false},
    {.Name = "MySQL and MariaDB", .Materialized = false, .Recursive = true, .HeadLimit = nullptr,
     .HeadLimitFirst = false, .TailLimit = "\nLIMIT ", .TailLimitEnd = "", .CompoundLimit = "\nLIMIT %1",
     .BlockParentheses = true,
     .LimitOffsetPaging = true, .PagingNeedsOrder = false, .RowsPaging = false, .Grouping = {R, E, E},
     .RollupTakesOrder = false, .FullJoin = false, .CrossJoin = true, .Apply = false, .Lateral = false,
     .TrueCondition = "TRUE", .Intersect = true, .Except = "EXCEPT", .IntersectFirst = true,
     .Locks = {nullptr, "FOR UPDATE", "LOCK IN SHARE MODE", "FOR UPDATE SKIP LOCKED", nullptr, nullptr, nullptr},
     .LockPlace = lpTail, .LockLimits = 0, .NoLockReason = nullptr, .Iif = false, .BackslashEscapes = true,
     .TypedDateLiterals = false},
    {.Name = "SQL Server", .Materialized = false, .Recursive = false, .HeadLimit = " TOP ", .HeadLimitFirst = false,
     .TailLimit = nullptr, .TailLimitEnd = nullptr, .CompoundLimit = "\nOFFSET 0 ROWS FETCH NEXT %1 ROWS ONLY",
     .BlockParentheses = false,
     .LimitOffsetPaging = false, .PagingNeedsOrder = true, .RowsPaging = false, .Grouping = {N, N, N},
     .RollupTakesOrder = true, .FullJoin = true, .CrossJoin = true, .Apply = true, .Lateral = false,
     .TrueCondition = "1 = 1", .Intersect = true, .Except = "EXCEPT", .IntersectFirst = true,
     .Locks = {nullptr, "UPDLOCK, ROWLOCK", "REPEATABLEREAD", "UPDLOCK, READPAST", "NOLOCK", "UPDLOCK", nullptr},
     .LockPlace = lpTableHint, .LockLimits = 0, .NoLockReason = nullptr, .Iif = true, .BackslashEscapes = false,
     .TypedDateLiterals = false},
    {.Name = "PostgreSQL", .Materialized = true, .Recursive = true, .HeadLimit = nullptr, .HeadLimitFirst = false,
     .TailLimit = "\nLIMIT ", .TailLimitEnd = "", .CompoundLimit = "\nLIMIT %1",
     .BlockParentheses = true, .LimitOffsetPaging = true,
     .PagingNeedsOrder = false, .RowsPaging = false, .Grouping = {N, N, N}, .RollupTakesOrder = true,
     .FullJoin = true, .CrossJoin = true, .Apply = false, .Lateral = true, .TrueCondition = "TRUE",
     .Intersect = true, .Except = "EXCEPT", .IntersectFirst = true,
     .Locks = {nullptr, "FOR UPDATE", "FOR SHARE", "FOR UPDATE SKIP LOCKED", nullptr, nullptr, nullptr},
     .LockPlace = lpTail, .LockLimits = Plain | llOuterJoin, .NoLockReason = nullptr, .Iif = false,
     .BackslashEscapes = false, .TypedDateLiterals = false},
    {.Name = "Oracle", .Materialized = false, .Recursive = false, .HeadLimit = nullptr, .HeadLimitFirst = false,
     .TailLimit = "\nFETCH FIRST ", .TailLimitEnd = " ROWS ONLY", .CompoundLimit = "\nFETCH FIRST %1 ROWS ONLY",
     .BlockParentheses = false,
     .LimitOffsetPaging = false, .PagingNeedsOrder = false, .RowsPaging = false, .Grouping = {N, N, N},
     .RollupTakesOrder = true, .FullJoin = true, .CrossJoin = true, .Apply = true, .Lateral = true,
     .TrueCondition = "1 = 1", .Intersect = true, .Except = "MINUS", .IntersectFirst = false,
     .Locks = {nullptr, "FOR UPDATE", nullptr, "FOR UPDATE SKIP LOCKED", nullptr, nullptr, nullptr},
     .LockPlace = lpTail, .LockLimits = Plain | llRowLimit, .NoLockReason = nullptr, .Iif = false,
     .BackslashEscapes = false, .TypedDateLiterals = true},
    {.Name = "SQLite", .Materialized = false, .Recursive = true, .HeadLimit = nullptr, .HeadLimitFirst = false,
     .TailLimit = "\nLIMIT ", .TailLimitEnd = "", .CompoundLimit = "\nLIMIT %1",
     .BlockParentheses = false, .LimitOffsetPaging = true,
     .PagingNeedsOrder = false, .RowsPaging = false, .Grouping = {E, E, E}, .RollupTakesOrder = true,
     .FullJoin = true, .CrossJoin = true, .Apply = false, .Lateral = false, .TrueCondition = "TRUE",
     .Intersect = true, .Except = "EXCEPT", .IntersectFirst = false,
     .Locks = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, .LockPlace = lpTail,
     .LockLimits = 0, .NoLockReason = "SQLite has no row locks (a write transaction locks the whole database)",
     .Iif = true, .BackslashEscapes = false, .TypedDateLiterals = false},
    {.Name = "standard SQL", .Materialized = false, .Recursive = true, .HeadLimit = nullptr, .HeadLimitFirst = false,
     .TailLimit = nullptr, .TailLimitEnd = nullptr, .CompoundLimit = nullptr,
     .BlockParentheses = false, .LimitOffsetPaging = false,
     .PagingNeedsOrder = false, .RowsPaging = false, .Grouping = {N, N, N}, .RollupTakesOrder = true,
     .FullJoin = true, .CrossJoin = true, .Apply = false, .Lateral = true, .TrueCondition = "TRUE",
     .Intersect = true, .Except = "EXCEPT", .IntersectFirst = true,
     .Locks = {nullptr, "FOR UPDATE", "FOR SHARE", "FOR UPDATE SKIP LOCKED", nullptr, nullptr, nullptr},
     .LockPlace = lpTail, .LockLimits = 0, .NoLockReason = nullptr, .Iif = false, .BackslashEscapes = false,
     .TypedDateLiterals = false},
};

} // namespace

// Gives a usable row for whatever value comes in, so callers need no check of the result itself.
// They must still test the texts that may be null before building a string from them: the fallback
// row has no HeadLimit, TailLimit or CompoundLimit. The reference points at static data and stays
// valid for the whole run.
const TQBDialectTraits &QBDialectTraits(TSQLDialect dialect)
{
    // Compared as a signed int, so a value cast into the enum from elsewhere is caught below zero
    // as well as past the end.
    const int i = int(dialect);
    // The upper bound is exclusive, as the count is one past the last index. The check covers the
    // range only: if SQLDialectCount grew without a new row, the array would still compile, with
    // the missing row zero-filled, and its null Name and TrueCondition would be handed out here.
    return Traits[(i >= 0 && i < SQLDialectCount) ? i : int(sdStandard)];
}

} // namespace qv
