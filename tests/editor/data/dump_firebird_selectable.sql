-- A selectable procedure that writes as it is fetched, a package with a
-- procedure and a function, and the statements that call them.
CREATE TABLE ledger (id INTEGER NOT NULL PRIMARY KEY, amount NUMERIC(12, 2), note VARCHAR(40));
CREATE TABLE audit (id INTEGER NOT NULL, what VARCHAR(60));
COMMIT;

SET TERM ^ ;
CREATE PROCEDURE fill_ledger (first INTEGER, n INTEGER)
RETURNS (id INTEGER, amount NUMERIC(12, 2))
AS
DECLARE VARIABLE i INTEGER = 0;
BEGIN
  WHILE (i < n) DO
  BEGIN
    id = first + i;
    amount = id * 1.25;
    INSERT INTO ledger (id, amount, note) VALUES (:id, :amount, 'row ' || :id || '; done');
    SUSPEND;
    i = i + 1;
  END
END^

CREATE PACKAGE books
AS
BEGIN
  PROCEDURE note_audit (what VARCHAR(60));
  FUNCTION total RETURNS NUMERIC(18, 2);
END^

CREATE PACKAGE BODY books
AS
BEGIN
  PROCEDURE note_audit (what VARCHAR(60))
  AS
  BEGIN
    INSERT INTO audit (id, what) VALUES ((SELECT COUNT(*) FROM audit) + 1, :what);
  END

  FUNCTION total RETURNS NUMERIC(18, 2)
  AS
  BEGIN
    RETURN (SELECT SUM(amount) FROM ledger);
  END
END^
CREATE PROCEDURE ledger_size RETURNS (n INTEGER)
AS
BEGIN
  SELECT COUNT(*) FROM ledger INTO :n;
  INSERT INTO audit (id, what) VALUES (100 + :n, 'counted');
END^
SET TERM ; ^
COMMIT;

SELECT * FROM fill_ledger(1, 5);
-- No row passes the filter; the procedure still runs to its end.
SELECT id FROM fill_ledger(6, 2) WHERE id > 100;
EXECUTE PROCEDURE books.note_audit('after the fill');
EXECUTE PROCEDURE ledger_size;
SELECT books.total() FROM rdb$database;
INSERT INTO audit (id, what) SELECT 10 + id, 'copy of ' || note FROM ledger WHERE id <= 2;
COMMIT;
