-- read: none
SET SHOWPLAN_TEXT ON
-- read: rows
SELECT * FROM T WHERE A = 'x'
-- read: none, always
SET SHOWPLAN_TEXT OFF
