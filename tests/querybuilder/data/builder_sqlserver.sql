-- case: inner join
SELECT
  [c].[name],
  [o].[total]
FROM [qb_customers] [c]
INNER JOIN [qb_orders] [o]
  ON [c].[id] = [o].[customer_id];

-- case: left join
SELECT
  [c].[name],
  [o].[id]
FROM [qb_customers] [c]
LEFT JOIN [qb_orders] [o]
  ON [c].[id] = [o].[customer_id];

-- case: right join
SELECT
  [o].[id],
  [c].[name]
FROM [qb_orders] [o]
RIGHT JOIN [qb_customers] [c]
  ON [o].[customer_id] = [c].[id];

-- case: full join
SELECT
  [c].[name],
  [o].[id]
FROM [qb_customers] [c]
FULL JOIN [qb_orders] [o]
  ON [c].[id] = [o].[id];

-- case: cross join, cross apply, outer apply of a table
SELECT
  COUNT([c].[id])
FROM [qb_customers] [c]
CROSS JOIN [qb_ships] [s]
CROSS APPLY [qb_orders] [o]
OUTER APPLY [qb_lines] [l];

-- case: lateral sub-query
SELECT
  [c].[name],
  [s].[carrier]
FROM [qb_customers] [c]
CROSS APPLY (
    SELECT [carrier] FROM [qb_ships] WHERE [line_no] = 2
  ) [s];

-- case: composite key
SELECT
  [l].[qty],
  [s].[carrier]
FROM [qb_lines] [l]
INNER JOIN [qb_ships] [s]
  ON [l].[order_id] = [s].[order_id]
  AND [l].[line_no] = [s].[line_no];

-- case: union with order and row limit
SELECT * FROM (
SELECT TOP 2
  [c].[city]
FROM [qb_customers] [c]
ORDER BY
  [c].[city] DESC
) qv_main
UNION
SELECT
  [s].[carrier]
FROM [qb_ships] [s]
ORDER BY
  1 DESC;

-- case: union all with paging
SELECT
  [c].[name]
FROM [qb_customers] [c]
UNION ALL
SELECT
  [s].[carrier]
FROM [qb_ships] [s]
ORDER BY
  1 ASC
OFFSET 1 ROWS FETCH NEXT 2 ROWS ONLY;

-- case: intersect
SELECT
  [c].[city]
FROM [qb_customers] [c]
INTERSECT
SELECT * FROM (
    SELECT [city] FROM [qb_customers] WHERE [id] > 1
  ) [q];

-- case: except
SELECT
  [c].[city]
FROM [qb_customers] [c]
EXCEPT
SELECT * FROM (
    SELECT [city] FROM [qb_customers] WHERE [id] > 2
  ) [q];

-- case: union, then intersect, left to right
(SELECT
  [c].[city]
FROM [qb_customers] [c]
UNION
SELECT
  [s].[carrier]
FROM [qb_ships] [s])
INTERSECT
SELECT * FROM (
    SELECT [city] FROM [qb_customers] WHERE [id] = 1
  ) [q];

-- case: rollup
SELECT
  [c].[city],
  SUM([c].[score])
FROM [qb_customers] [c]
GROUP BY ROLLUP(
  [c].[city]
);

-- case: rollup sorted
SELECT
  [c].[city],
  SUM([c].[score])
FROM [qb_customers] [c]
GROUP BY ROLLUP(
  [c].[city]
)
ORDER BY
  SUM([c].[score]) DESC;

-- case: cube
SELECT
  COUNT([c].[id]),
  [c].[name],
  [c].[city]
FROM [qb_customers] [c]
GROUP BY CUBE(
  [c].[name],
  [c].[city]
);

-- case: grouping sets
SELECT
  COUNT([c].[id]),
  [c].[city]
FROM [qb_customers] [c]
GROUP BY GROUPING SETS (
  ([c].[city]), ()
);

-- case: having
SELECT
  COUNT([c].[id]),
  [c].[city]
FROM [qb_customers] [c]
GROUP BY
  [c].[city]
HAVING COUNT(*) > 1;

-- case: distinct with a row limit
SELECT DISTINCT TOP 1
  [c].[city]
FROM [qb_customers] [c]
ORDER BY
  [c].[city] ASC;

-- case: for update
SELECT
  [c].[id]
FROM [qb_customers] [c] WITH (UPDLOCK, ROWLOCK)
WHERE
  [c].[id] = 1;

-- case: for share
SELECT
  [c].[id]
FROM [qb_customers] [c] WITH (REPEATABLEREAD)
WHERE
  [c].[id] = 1;

-- case: skip locked
SELECT
  [c].[id]
FROM [qb_customers] [c] WITH (UPDLOCK, READPAST)
WHERE
  [c].[id] = 1;

-- case: lock of an aggregate
SELECT
  COUNT([c].[id])
FROM [qb_customers] [c] WITH (UPDLOCK, ROWLOCK);

-- case: lock of a join
SELECT
  [c].[id]
FROM [qb_customers] [c] WITH (UPDLOCK, ROWLOCK)
INNER JOIN [qb_orders] [o] WITH (UPDLOCK, ROWLOCK)
  ON [c].[id] = [o].[customer_id];

-- case: lock of an outer join
SELECT
  [c].[id]
FROM [qb_customers] [c] WITH (UPDLOCK, ROWLOCK)
LEFT JOIN [qb_orders] [o] WITH (UPDLOCK, ROWLOCK)
  ON [c].[id] = [o].[customer_id];

-- case: SQL Server table hint
SELECT
  [c].[id]
FROM [qb_customers] [c] WITH (NOLOCK)
WHERE
  [c].[id] = 1;

-- case: plan
SELECT
  [c].[name]
FROM [qb_customers] [c]
ORDER BY
  [c].[name] ASC;

-- case: iif
SELECT
  [c].[name],
  IIF([c].[score] > 0, 'pos', 'neg')
FROM [qb_customers] [c];

-- case: date_trunc year
SELECT
  DATETRUNC(year, [c].[born])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_trunc quarter
SELECT
  DATETRUNC(quarter, [c].[born])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_trunc month
SELECT
  DATETRUNC(month, [c].[born])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_trunc week
SELECT
  DATETRUNC(week, [c].[born])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_trunc day
SELECT
  DATETRUNC(day, [c].[born])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_trunc hour
SELECT
  DATETRUNC(hour, [c].[seen])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_trunc minute
SELECT
  DATETRUNC(minute, [c].[seen])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_trunc second
SELECT
  DATETRUNC(second, [c].[seen])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_trunc decade
-- ERROR: DATE_TRUNC by 'decade' on qb_customers.born cannot be written for SQL Server -- the statement is not written

-- case: group by the year of a time stamp
SELECT
  COUNT([c].[id]),
  YEAR([c].[seen])
FROM [qb_customers] [c]
GROUP BY
  YEAR([c].[seen]);

-- case: date_add day
SELECT
  DATEADD(DAY, 1, [c].[born])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_add months
SELECT
  DATEADD(MONTH, 2, [c].[born])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_add minus a year
SELECT
  DATEADD(YEAR, -1, [c].[born])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_add week
SELECT
  DATEADD(WEEK, 1, [c].[born])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: date_add hours
SELECT
  DATEADD(HOUR, 3, [c].[seen])
FROM [qb_customers] [c]
WHERE
  [c].[id] = 1;

-- case: regexp anchored
SELECT
  [c].[id]
FROM [qb_customers] [c]
WHERE
  [c].[name] LIKE '^A'  /* no native REGEXP in SQL Server */;

-- case: regexp anywhere
SELECT
  [c].[id]
FROM [qb_customers] [c]
WHERE
  [c].[name] LIKE 'o'  /* no native REGEXP in SQL Server */;

-- case: regexp at the end
SELECT
  [c].[id]
FROM [qb_customers] [c]
WHERE
  [c].[name] LIKE 'n$'  /* no native REGEXP in SQL Server */;

-- case: regexp alternation
SELECT
  [c].[id]
FROM [qb_customers] [c]
WHERE
  [c].[name] LIKE 'A|C'  /* no native REGEXP in SQL Server */;

-- case: similar to
SELECT
  [c].[id]
FROM [qb_customers] [c]
WHERE
  [c].[name] LIKE '(A|B)%'  /* no SIMILAR TO in SQL Server */;

-- case: similar to one character
SELECT
  [c].[id]
FROM [qb_customers] [c]
WHERE
  [c].[name] LIKE 'B_b'  /* no SIMILAR TO in SQL Server */;

-- case: text value with leading zeros
SELECT
  [c].[id]
FROM [qb_customers] [c]
WHERE
  [c].[zip] = '00123';

-- case: text values in a list
SELECT
  [c].[id]
FROM [qb_customers] [c]
WHERE
  [c].[zip] IN ('00123', '00456');

-- case: number values in a list
SELECT
  [c].[id]
FROM [qb_customers] [c]
WHERE
  [c].[id] IN (1, 3);

-- case: date value
SELECT
  [c].[id]
FROM [qb_customers] [c]
WHERE
  [c].[born] > '1979-01-01';

-- case: quote inside a value
SELECT
  [c].[id]
FROM [qb_customers] [c]
WHERE
  [c].[name] = 'O''Neil';

-- case: number column, text value
-- ERROR: value '12abc' for qb_customers.score (NUMERIC(10,2)) is not a number -- the statement is not written

-- case: date column, other format
-- ERROR: value '17/05/1980' for qb_customers.born (DATE) is not a date (YYYY-MM-DD) -- the statement is not written

-- case: aggregating scalar function with GROUP BY
SELECT
  STRING_AGG([c].[name], ', '),
  [c].[city]
FROM [qb_customers] [c]
GROUP BY
  [c].[city];

