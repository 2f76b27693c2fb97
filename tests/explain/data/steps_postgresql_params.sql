-- read: none
SET plan_cache_mode = force_generic_plan
-- read: none
PREPARE qv_plan AS SELECT * FROM T WHERE A = $1 AND B > $2 AND C = ':x'
-- read: rows
EXPLAIN (FORMAT TEXT) EXECUTE qv_plan(NULL, NULL)
-- read: none, always
DEALLOCATE qv_plan
-- read: none, always
RESET plan_cache_mode
