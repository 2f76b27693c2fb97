-- ============================================================
-- Schema: Rich
-- Dialetto: Standard SQL
-- Generato: 2024-03-09 14:05:07
-- Tabelle: 4
-- FK: 3
-- ============================================================

-- - CREATE TABLE -
-- Buyers' list main
CREATE TABLE "Customer" (
  "id" INTEGER GENERATED ALWAYS AS IDENTITY NOT NULL,
  "name" VARCHAR(100) NOT NULL,
  "email" NVARCHAR(200),
  "score" NUMERIC(8,2) DEFAULT 0,
  "created_at" TIMESTAMP WITH TIME ZONE DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT "PK_Customer" PRIMARY KEY ("id"),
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
  "txt" CLOB,
  "nc" NCHAR(10),
  "nt" NTEXT,
  "dt" DATE,
  "tm" TIME,
  "dtt" TIMESTAMP,
  "flag" BOOLEAN,
  "data" BLOB,
  "uid" CHAR(36),
  "doc" CLOB,
  "label" CHARACTER(4),
  CONSTRAINT "PK_Item" PRIMARY KEY ("code")
);

CREATE TABLE "Order_" (
  "id" BIGINT GENERATED ALWAYS AS IDENTITY NOT NULL,
  "customer_id" INTEGER,
  "status" VARCHAR(20) DEFAULT 'pending',
  CONSTRAINT "PK_Order_" PRIMARY KEY ("id")
);

CREATE TABLE "Line""s" (
  "order_id" BIGINT NOT NULL,
  "line_no" INTEGER NOT NULL,
  "item_code" CHAR(8) NOT NULL,
  "qty" INTEGER NOT NULL,
  CONSTRAINT "PK_Line""s" PRIMARY KEY ("order_id", "line_no"),
  CONSTRAINT "chk_line_qty" CHECK ("qty" > 0)
);

-- - FOREIGN KEYS -
ALTER TABLE "Order_" ADD CONSTRAINT "fk_order_customer" FOREIGN KEY ("customer_id") REFERENCES "Customer" ("id") ON DELETE SET NULL;
ALTER TABLE "Line""s" ADD CONSTRAINT "fk_line_order" FOREIGN KEY ("order_id") REFERENCES "Order_" ("id") ON DELETE CASCADE;
ALTER TABLE "Line""s" ADD CONSTRAINT "fk_line_item" FOREIGN KEY ("item_code") REFERENCES "Item" ("code") ON UPDATE CASCADE;

-- - INDICI -
CREATE INDEX "ix_item_qty" ON "Item" ("qty", "big");
CREATE UNIQUE INDEX "ux_item_uid" ON "Item" ("uid");


-- - Fine script -
