-- case: inner join
SELECT
  "c"."name",
  "o"."total"
FROM "qb_customers" "c"
INNER JOIN "qb_orders" "o"
  ON "c"."id" = "o"."customer_id";

-- case: left join
SELECT
  "c"."name",
  "o"."id"
FROM "qb_customers" "c"
LEFT JOIN "qb_orders" "o"
  ON "c"."id" = "o"."customer_id";

-- case: right join
SELECT
  "o"."id",
  "c"."name"
FROM "qb_orders" "o"
RIGHT JOIN "qb_customers" "c"
  ON "o"."customer_id" = "c"."id";

-- case: full join
SELECT
  "c"."name",
  "o"."id"
FROM "qb_customers" "c"
FULL JOIN "qb_orders" "o"
  ON "c"."id" = "o"."id";

-- case: cross join, cross apply, outer apply of a table
SELECT
  COUNT("c"."id")
FROM "qb_customers" "c"
INNER JOIN "qb_ships" "s" ON 1 = 1
INNER JOIN "qb_orders" "o" ON 1 = 1
LEFT JOIN "qb_lines" "l" ON 1 = 1;

-- case: lateral sub-query
SELECT
  "c"."name",
  "s"."carrier"
FROM "qb_customers" "c"
INNER JOIN (
    SELECT "carrier" FROM "qb_ships" WHERE "line_no" = 2
  ) "s" ON 1 = 1;

-- case: composite key
SELECT
  "l"."qty",
  "s"."carrier"
FROM "qb_lines" "l"
INNER JOIN "qb_ships" "s"
  ON "l"."order_id" = "s"."order_id"
  AND "l"."line_no" = "s"."line_no";

-- case: union with order and row limit
SELECT * FROM (
SELECT
  "c"."city"
FROM "qb_customers" "c"
ORDER BY
  "c"."city" DESC
ROWS 2
) qv_main
UNION
SELECT
  "s"."carrier"
FROM "qb_ships" "s"
ORDER BY
  1 DESC;

-- case: union all with paging
SELECT
  "c"."name"
FROM "qb_customers" "c"
UNION ALL
SELECT
  "s"."carrier"
FROM "qb_ships" "s"
ORDER BY
  1 ASC
ROWS 2 TO 3;

-- case: intersect
-- ERROR: InterBase has no INTERSECT -- the statement is not written

-- case: except
-- ERROR: InterBase has no EXCEPT -- the statement is not written

-- case: union, then intersect, left to right
-- ERROR: InterBase has no INTERSECT -- the statement is not written

-- case: rollup
SELECT
  "c"."city",
  SUM("c"."score")
FROM "qb_customers" "c"
GROUP BY
  "c"."city"
UNION ALL
SELECT
  NULL,
  SUM("c"."score")
FROM "qb_customers" "c";

-- case: rollup sorted
SELECT
  "c"."city",
  SUM("c"."score")
FROM "qb_customers" "c"
GROUP BY
  "c"."city"
UNION ALL
SELECT
  NULL,
  SUM("c"."score")
FROM "qb_customers" "c"
ORDER BY
  2 DESC;

-- case: cube
SELECT
  COUNT("c"."id"),
  "c"."name",
  "c"."city"
FROM "qb_customers" "c"
GROUP BY
  "c"."name",
  "c"."city"
UNION ALL
SELECT
  COUNT("c"."id"),
  "c"."name",
  NULL
FROM "qb_customers" "c"
GROUP BY
  "c"."name"
UNION ALL
SELECT
  COUNT("c"."id"),
  NULL,
  "c"."city"
FROM "qb_customers" "c"
GROUP BY
  "c"."city"
UNION ALL
SELECT
  COUNT("c"."id"),
  NULL,
  NULL
FROM "qb_customers" "c";

-- case: grouping sets
SELECT
  COUNT("c"."id"),
  "c"."city"
FROM "qb_customers" "c"
GROUP BY
  "c"."city"
UNION ALL
SELECT
  COUNT("c"."id"),
  NULL
FROM "qb_customers" "c";

-- case: having
SELECT
  COUNT("c"."id"),
  "c"."city"
FROM "qb_customers" "c"
GROUP BY
  "c"."city"
HAVING COUNT(*) > 1;

-- case: distinct with a row limit
SELECT DISTINCT
  "c"."city"
FROM "qb_customers" "c"
ORDER BY
  "c"."city" ASC
ROWS 1;

-- case: for update
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."id" = 1
FOR UPDATE;

-- case: for share
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."id" = 1;

-- case: skip locked
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."id" = 1;

-- case: lock of an aggregate
SELECT
  COUNT("c"."id")
FROM "qb_customers" "c";

-- case: lock of a join
SELECT
  "c"."id"
FROM "qb_customers" "c"
INNER JOIN "qb_orders" "o"
  ON "c"."id" = "o"."customer_id"
FOR UPDATE;

-- case: lock of an outer join
SELECT
  "c"."id"
FROM "qb_customers" "c"
LEFT JOIN "qb_orders" "o"
  ON "c"."id" = "o"."customer_id"
FOR UPDATE;

-- case: SQL Server table hint
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."id" = 1;

-- case: plan
SELECT
  "c"."name"
FROM "qb_customers" "c"
PLAN ("c" NATURAL)
ORDER BY
  "c"."name" ASC;

-- case: iif
SELECT
  "c"."name",
  CASE WHEN "c"."score" > 0 THEN 'pos' ELSE 'neg' END
FROM "qb_customers" "c";

-- case: date_trunc year
SELECT
  CAST(CAST("c"."born" AS DATE) - EXTRACT(YEARDAY FROM "c"."born") AS TIMESTAMP)
FROM "qb_customers" "c"
WHERE
  "c"."id" = 1;

-- case: date_trunc quarter
-- ERROR: DATE_TRUNC by 'quarter' on qb_customers.born cannot be written for InterBase -- the statement is not written

-- case: date_trunc month
SELECT
  CAST(CAST("c"."born" AS DATE) - EXTRACT(DAY FROM "c"."born") + 1 AS TIMESTAMP)
FROM "qb_customers" "c"
WHERE
  "c"."id" = 1;

-- case: date_trunc week
SELECT
  CAST(CAST("c"."born" AS DATE) - MOD(EXTRACT(WEEKDAY FROM "c"."born") + 6, 7) AS TIMESTAMP)
FROM "qb_customers" "c"
WHERE
  "c"."id" = 1;

-- case: date_trunc day
SELECT
  CAST(CAST("c"."born" AS DATE) AS TIMESTAMP)
FROM "qb_customers" "c"
WHERE
  "c"."id" = 1;

-- case: date_trunc hour
-- ERROR: DATE_TRUNC by 'hour' on qb_customers.seen cannot be written for InterBase -- the statement is not written

-- case: date_trunc minute
-- ERROR: DATE_TRUNC by 'minute' on qb_customers.seen cannot be written for InterBase -- the statement is not written

-- case: date_trunc second
-- ERROR: DATE_TRUNC by 'second' on qb_customers.seen cannot be written for InterBase -- the statement is not written

-- case: date_trunc decade
-- ERROR: DATE_TRUNC by 'decade' on qb_customers.born cannot be written for InterBase -- the statement is not written

-- case: group by the year of a time stamp
SELECT
  COUNT("c"."id"),
  EXTRACT(YEAR FROM "c"."seen")
FROM "qb_customers" "c"
GROUP BY
  EXTRACT(YEAR FROM "c"."seen");

-- case: date_add day
SELECT
  ("c"."born" + 1)
FROM "qb_customers" "c"
WHERE
  "c"."id" = 1;

-- case: date_add months
-- ERROR: DATE_ADD by 'month' on qb_customers.born cannot be written for InterBase -- the statement is not written

-- case: date_add minus a year
-- ERROR: DATE_ADD by 'year' on qb_customers.born cannot be written for InterBase -- the statement is not written

-- case: date_add week
SELECT
  ("c"."born" + 7 * (1))
FROM "qb_customers" "c"
WHERE
  "c"."id" = 1;

-- case: date_add hours
SELECT
  ("c"."seen" + CAST(3 AS DOUBLE PRECISION) / 24)
FROM "qb_customers" "c"
WHERE
  "c"."id" = 1;

-- case: regexp anchored
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."name" LIKE '^A'  /* no native REGEXP in InterBase */;

-- case: regexp anywhere
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."name" LIKE 'o'  /* no native REGEXP in InterBase */;

-- case: regexp at the end
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."name" LIKE 'n$'  /* no native REGEXP in InterBase */;

-- case: regexp alternation
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."name" LIKE 'A|C'  /* no native REGEXP in InterBase */;

-- case: similar to
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."name" LIKE '(A|B)%'  /* no SIMILAR TO in InterBase */;

-- case: similar to one character
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."name" LIKE 'B_b'  /* no SIMILAR TO in InterBase */;

-- case: text value with leading zeros
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."zip" = '00123';

-- case: text values in a list
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."zip" IN ('00123', '00456');

-- case: number values in a list
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."id" IN (1, 3);

-- case: date value
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."born" > '1979-01-01';

-- case: quote inside a value
SELECT
  "c"."id"
FROM "qb_customers" "c"
WHERE
  "c"."name" = 'O''Neil';

-- case: number column, text value
-- ERROR: value '12abc' for qb_customers.score (NUMERIC(10,2)) is not a number -- the statement is not written

-- case: date column, other format
-- ERROR: value '17/05/1980' for qb_customers.born (DATE) is not a date (YYYY-MM-DD) -- the statement is not written

-- case: aggregating scalar function with GROUP BY
SELECT
  LIST("c"."name", ', '),
  "c"."city"
FROM "qb_customers" "c"
GROUP BY
  "c"."city";

