-- ============================================================
-- Schema: Rich
-- Dialetto: SQLite
-- Generato: 2024-03-09 14:05:07
-- Tabelle: 4
-- FK: 3
-- ============================================================

PRAGMA foreign_keys = ON;

-- - CREATE TABLE -
-- Buyers' list main
CREATE TABLE "Customer" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" VARCHAR(100) NOT NULL,
  "email" VARCHAR(200),
  "score" NUMERIC(8,2) DEFAULT 0,
  "created_at" TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT "UQ_Customer_email" UNIQUE ("email"),
  CONSTRAINT "CHK_Customer_score" CHECK ("score" >= 0)
);

CREATE TABLE "Item" (
  "code" CHAR(8) NOT NULL,
  "qty" SMALLINT,
  "big" BIGINT,
  "tiny" SMALLINT,
  "price" DECIMAL(12,3),
  "f" FLOAT,
  "d" DOUBLE PRECISION,
  "r" REAL,
  "txt" TEXT,
  "nc" CHAR(10),
  "nt" TEXT,
  "dt" DATE,
  "tm" TIME,
  "dtt" TIMESTAMP,
  "flag" BOOLEAN,
  "data" BLOB,
  "uid" CHAR(36),
  "doc" TEXT,
  "label" CHARACTER(4),
  CONSTRAINT "PK_Item" PRIMARY KEY ("code")
);

CREATE TABLE "Order_" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "customer_id" INTEGER,
  "status" VARCHAR(20) DEFAULT 'pending',
  CONSTRAINT "fk_order_customer" FOREIGN KEY ("customer_id") REFERENCES "Customer" ("id") ON DELETE SET NULL
);

CREATE TABLE "Line""s" (
  "order_id" BIGINT NOT NULL,
  "line_no" INTEGER NOT NULL,
  "item_code" CHAR(8) NOT NULL,
  "qty" INTEGER NOT NULL,
  CONSTRAINT "PK_Line""s" PRIMARY KEY ("order_id", "line_no"),
  CONSTRAINT "chk_line_qty" CHECK ("qty" > 0),
  CONSTRAINT "fk_line_order" FOREIGN KEY ("order_id") REFERENCES "Order_" ("id") ON DELETE CASCADE,
  CONSTRAINT "fk_line_item" FOREIGN KEY ("item_code") REFERENCES "Item" ("code") ON UPDATE CASCADE
);

-- - FOREIGN KEYS -
-- SQLite: FK definita nel CREATE TABLE (PRAGMA foreign_keys=ON)
-- fk_order_customer: Order_ → Customer
-- SQLite: FK definita nel CREATE TABLE (PRAGMA foreign_keys=ON)
-- fk_line_order: Line"s → Order_
-- SQLite: FK definita nel CREATE TABLE (PRAGMA foreign_keys=ON)
-- fk_line_item: Line"s → Item

-- - INDICI -
CREATE INDEX "ix_item_qty" ON "Item" ("qty", "big") WHERE "qty" > 0;
CREATE UNIQUE INDEX "ux_item_uid" ON "Item" ("uid");


-- - Fine script -
