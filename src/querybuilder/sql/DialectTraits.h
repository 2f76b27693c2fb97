// How the builder's SELECT differs per dialect: row limits, grouping modes, joins, set
// operations, lock hints and literals, one row per TSQLDialect.
#pragma once

#include "platform/SQLDialect.h"

namespace qv {

// How a grouping mode is written.
enum TQBGroupingForm {
    gfNative,      // GROUP BY ROLLUP(...) / CUBE(...) / GROUPING SETS (...)
    gfWithRollup,  // GROUP BY a, b WITH ROLLUP
    gfEmulated,    // one UNION ALL block per grouping set
};

// Where a lock hint goes.
enum TQBLockPlace {
    lpTail,       // after the row limit: FOR UPDATE, WITH LOCK
    lpTableHint,  // WITH (...) after every table of FROM
    lpBeforeOrder // PLAN, between HAVING and ORDER BY
};

// Query shapes on which an engine refuses row locks.
enum TQBLockLimit : unsigned {
    llAggregate = 1u << 0,  // aggregates, GROUP BY
    llDistinct = 1u << 1,
    llWindow = 1u << 2,
    llJoin = 1u << 3,
    llOuterJoin = 1u << 4,  // the nullable side of an outer join
    llCompound = 1u << 5,   // set operations
    llRowLimit = 1u << 6,
    llDerived = 1u << 7,    // a sub-query as the row source
};

struct TQBDialectTraits {
    const char *Name;          // in messages
    bool Materialized;         // MATERIALIZED in CTEs
    bool Recursive;            // accepts WITH RECURSIVE
    const char *HeadLimit;     // " FIRST " / " TOP " in the head, or null
    bool HeadLimitFirst;       // the head limit goes before DISTINCT
    const char *TailLimit;     // "\nLIMIT " / "\nFETCH FIRST ", or null
    const char *TailLimitEnd;
    const char *CompoundLimit; // row limit after a run of set-operation blocks, "%1" the count
    bool BlockParentheses;     // a block of a set operation may stand in parentheses with its own limit
    bool LimitOffsetPaging;    // LIMIT p OFFSET m instead of OFFSET ... FETCH NEXT
    bool PagingNeedsOrder;     // OFFSET needs an ORDER BY
    bool RowsPaging;           // paging as "ROWS m+1 TO m+p" (the engine has no OFFSET)
    TQBGroupingForm Grouping[3];  // ROLLUP, CUBE, GROUPING SETS
    bool RollupTakesOrder;     // WITH ROLLUP accepts an ORDER BY in the same block
    bool FullJoin;
    bool CrossJoin;            // CROSS JOIN exists (else INNER JOIN ... ON a true condition)
    bool Apply;                // CROSS APPLY / OUTER APPLY
    bool Lateral;              // LATERAL before a sub-query
    const char *TrueCondition; // an ON condition that always holds
    bool Intersect;            // INTERSECT and EXCEPT exist
    const char *Except;        // the keyword of EXCEPT
    bool IntersectFirst;       // INTERSECT binds tighter than UNION and EXCEPT
    const char *Locks[7];      // per TQBLockHint; null: the engine has no such hint
    TQBLockPlace LockPlace;    // of hints 1 to 5; PLAN always goes before ORDER BY
    unsigned LockLimits;       // TQBLockLimit bits
    const char *NoLockReason;  // why the engine has none of the hints, or null
    bool Iif;                  // IIF(c, a, b) exists
    bool BackslashEscapes;     // '\' is an escape inside '...'
    bool TypedDateLiterals;    // dates as DATE '...' / TIMESTAMP '...': a bare string depends on the session
};

const TQBDialectTraits &QBDialectTraits(TSQLDialect dialect);

} // namespace qv
