-- read: rows
EXPLAIN SELECT * FROM T WHERE A = 'x'
