-- case: inner join
SELECT
  `c`.`name`,
  `o`.`total`
FROM `qb_customers` `c`
INNER JOIN `qb_orders` `o`
  ON `c`.`id` = `o`.`customer_id`;

-- case: left join
SELECT
  `c`.`name`,
  `o`.`id`
FROM `qb_customers` `c`
LEFT JOIN `qb_orders` `o`
  ON `c`.`id` = `o`.`customer_id`;

-- case: right join
SELECT
  `o`.`id`,
  `c`.`name`
FROM `qb_orders` `o`
RIGHT JOIN `qb_customers` `c`
  ON `o`.`customer_id` = `c`.`id`;

-- case: full join
-- ERROR: MySQL and MariaDB have no FULL JOIN (table qb_orders) -- the statement is not written

-- case: cross join, cross apply, outer apply of a table
SELECT
  COUNT(`c`.`id`)
FROM `qb_customers` `c`
CROSS JOIN `qb_ships` `s`
CROSS JOIN `qb_orders` `o`
LEFT JOIN `qb_lines` `l` ON TRUE;

-- case: lateral sub-query
SELECT
  `c`.`name`,
  `s`.`carrier`
FROM `qb_customers` `c`
CROSS JOIN (
    SELECT `carrier` FROM `qb_ships` WHERE `line_no` = 2
  ) `s`;

-- case: composite key
SELECT
  `l`.`qty`,
  `s`.`carrier`
FROM `qb_lines` `l`
INNER JOIN `qb_ships` `s`
  ON `l`.`order_id` = `s`.`order_id`
  AND `l`.`line_no` = `s`.`line_no`;

-- case: union with order and row limit
(SELECT
  `c`.`city`
FROM `qb_customers` `c`
ORDER BY
  `c`.`city` DESC
LIMIT 2)
UNION
SELECT
  `s`.`carrier`
FROM `qb_ships` `s`
ORDER BY
  1 DESC;

-- case: union all with paging
SELECT
  `c`.`name`
FROM `qb_customers` `c`
UNION ALL
SELECT
  `s`.`carrier`
FROM `qb_ships` `s`
ORDER BY
  1 ASC
LIMIT 2 OFFSET 1;

-- case: intersect
SELECT
  `c`.`city`
FROM `qb_customers` `c`
INTERSECT
SELECT * FROM (
    SELECT `city` FROM `qb_customers` WHERE `id` > 1
  ) `q`;

-- case: except
SELECT
  `c`.`city`
FROM `qb_customers` `c`
EXCEPT
SELECT * FROM (
    SELECT `city` FROM `qb_customers` WHERE `id` > 2
  ) `q`;

-- case: union, then intersect, left to right
(SELECT
  `c`.`city`
FROM `qb_customers` `c`
UNION
SELECT
  `s`.`carrier`
FROM `qb_ships` `s`)
INTERSECT
SELECT * FROM (
    SELECT `city` FROM `qb_customers` WHERE `id` = 1
  ) `q`;

-- case: rollup
SELECT
  `c`.`city`,
  SUM(`c`.`score`)
FROM `qb_customers` `c`
-- WARNING: WITH ROLLUP gives no total row where no row is grouped
GROUP BY
  `c`.`city` WITH ROLLUP;

-- case: rollup sorted
SELECT
  `c`.`city`,
  SUM(`c`.`score`)
FROM `qb_customers` `c`
GROUP BY
  `c`.`city`
UNION ALL
SELECT
  NULL,
  SUM(`c`.`score`)
FROM `qb_customers` `c`
ORDER BY
  2 DESC;

-- case: cube
SELECT
  COUNT(`c`.`id`),
  `c`.`name`,
  `c`.`city`
FROM `qb_customers` `c`
GROUP BY
  `c`.`name`,
  `c`.`city`
UNION ALL
SELECT
  COUNT(`c`.`id`),
  `c`.`name`,
  NULL
FROM `qb_customers` `c`
GROUP BY
  `c`.`name`
UNION ALL
SELECT
  COUNT(`c`.`id`),
  NULL,
  `c`.`city`
FROM `qb_customers` `c`
GROUP BY
  `c`.`city`
UNION ALL
SELECT
  COUNT(`c`.`id`),
  NULL,
  NULL
FROM `qb_customers` `c`;

-- case: grouping sets
SELECT
  COUNT(`c`.`id`),
  `c`.`city`
FROM `qb_customers` `c`
GROUP BY
  `c`.`city`
UNION ALL
SELECT
  COUNT(`c`.`id`),
  NULL
FROM `qb_customers` `c`;

-- case: having
SELECT
  COUNT(`c`.`id`),
  `c`.`city`
FROM `qb_customers` `c`
GROUP BY
  `c`.`city`
HAVING COUNT(*) > 1;

-- case: distinct with a row limit
SELECT DISTINCT
  `c`.`city`
FROM `qb_customers` `c`
ORDER BY
  `c`.`city` ASC
LIMIT 1;

-- case: for update
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1
FOR UPDATE;

-- case: for share
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1
LOCK IN SHARE MODE;

-- case: skip locked
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1
FOR UPDATE SKIP LOCKED;

-- case: lock of an aggregate
SELECT
  COUNT(`c`.`id`)
FROM `qb_customers` `c`
FOR UPDATE;

-- case: lock of a join
SELECT
  `c`.`id`
FROM `qb_customers` `c`
INNER JOIN `qb_orders` `o`
  ON `c`.`id` = `o`.`customer_id`
FOR UPDATE;

-- case: lock of an outer join
SELECT
  `c`.`id`
FROM `qb_customers` `c`
LEFT JOIN `qb_orders` `o`
  ON `c`.`id` = `o`.`customer_id`
FOR UPDATE;

-- case: SQL Server table hint
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: plan
SELECT
  `c`.`name`
FROM `qb_customers` `c`
ORDER BY
  `c`.`name` ASC;

-- case: iif
SELECT
  `c`.`name`,
  CASE WHEN `c`.`score` > 0 THEN 'pos' ELSE 'neg' END
FROM `qb_customers` `c`;

-- case: date_trunc year
SELECT
  DATE_FORMAT(`c`.`born`, '%Y-01-01')
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_trunc quarter
SELECT
  DATE_FORMAT(MAKEDATE(YEAR(`c`.`born`), 1) + INTERVAL QUARTER(`c`.`born`) - 1 QUARTER, '%Y-%m-%d')
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_trunc month
SELECT
  DATE_FORMAT(`c`.`born`, '%Y-%m-01')
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_trunc week
SELECT
  DATE_FORMAT(`c`.`born` - INTERVAL WEEKDAY(`c`.`born`) DAY, '%Y-%m-%d')
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_trunc day
SELECT
  DATE_FORMAT(`c`.`born`, '%Y-%m-%d')
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_trunc hour
SELECT
  DATE_FORMAT(`c`.`seen`, '%Y-%m-%d %H:00:00')
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_trunc minute
SELECT
  DATE_FORMAT(`c`.`seen`, '%Y-%m-%d %H:%i:00')
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_trunc second
SELECT
  DATE_FORMAT(`c`.`seen`, '%Y-%m-%d %H:%i:%s')
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_trunc decade
-- ERROR: DATE_TRUNC by 'decade' on qb_customers.born cannot be written for MySQL and MariaDB -- the statement is not written

-- case: group by the year of a time stamp
SELECT
  COUNT(`c`.`id`),
  YEAR(`c`.`seen`)
FROM `qb_customers` `c`
GROUP BY
  YEAR(`c`.`seen`);

-- case: date_add day
SELECT
  DATE_ADD(`c`.`born`, INTERVAL 1 DAY)
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_add months
SELECT
  DATE_ADD(`c`.`born`, INTERVAL 2 MONTH)
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_add minus a year
SELECT
  DATE_ADD(`c`.`born`, INTERVAL -1 YEAR)
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_add week
SELECT
  DATE_ADD(`c`.`born`, INTERVAL 1 WEEK)
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: date_add hours
SELECT
  DATE_ADD(`c`.`seen`, INTERVAL 3 HOUR)
FROM `qb_customers` `c`
WHERE
  `c`.`id` = 1;

-- case: regexp anchored
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`name` REGEXP '^A';

-- case: regexp anywhere
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`name` REGEXP 'o';

-- case: regexp at the end
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`name` REGEXP 'n$';

-- case: regexp alternation
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`name` REGEXP 'A|C';

-- case: similar to
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`name` REGEXP '^((A|B).*)$';

-- case: similar to one character
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`name` REGEXP '^(B.b)$';

-- case: text value with leading zeros
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`zip` = '00123';

-- case: text values in a list
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`zip` IN ('00123', '00456');

-- case: number values in a list
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`id` IN (1, 3);

-- case: date value
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`born` > '1979-01-01';

-- case: quote inside a value
SELECT
  `c`.`id`
FROM `qb_customers` `c`
WHERE
  `c`.`name` = 'O''Neil';

-- case: number column, text value
-- ERROR: value '12abc' for qb_customers.score (NUMERIC(10,2)) is not a number -- the statement is not written

-- case: date column, other format
-- ERROR: value '17/05/1980' for qb_customers.born (DATE) is not a date (YYYY-MM-DD) -- the statement is not written

-- case: aggregating scalar function with GROUP BY
SELECT
  GROUP_CONCAT(`c`.`name` SEPARATOR ', '),
  `c`.`city`
FROM `qb_customers` `c`
GROUP BY
  `c`.`city`;

