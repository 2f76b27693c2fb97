-- ============================================================
-- Schema: Schema
-- Dialetto: SQLite
-- Generato: 2024-03-09 14:05:07
-- Tabelle: 2
-- FK: 1
-- ============================================================

PRAGMA foreign_keys = ON;

-- - CREATE TABLE -
CREATE TABLE "Customer" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" VARCHAR(100) NOT NULL,
  "email" VARCHAR(200),
  "created_at" TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT "UQ_Customer_email" UNIQUE ("email")
);

CREATE TABLE "Order_" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "customer_id" INTEGER NOT NULL,
  "total" DECIMAL(12,2) NOT NULL,
  "status" VARCHAR(20) DEFAULT 'pending',
  "created_at" TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT "fk_order_customer" FOREIGN KEY ("customer_id") REFERENCES "Customer" ("id") ON DELETE CASCADE
);

-- - FOREIGN KEYS -
-- SQLite: FK definita nel CREATE TABLE (PRAGMA foreign_keys=ON)
-- fk_order_customer: Order_ → Customer


-- - Fine script -
