-- ============================================================
-- Schema: Schema
-- Dialetto: SQL Server
-- Generato: 2024-03-09 14:05:07
-- Tabelle: 2
-- FK: 1
-- ============================================================

SET XACT_ABORT ON;

-- - CREATE TABLE -
CREATE TABLE [Customer] (
  [id] INTEGER IDENTITY(1,1) NOT NULL,
  [name] VARCHAR(100) NOT NULL,
  [email] VARCHAR(200),
  [created_at] DATETIMEOFFSET DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT [PK_Customer] PRIMARY KEY ([id]),
  CONSTRAINT [UQ_Customer_email] UNIQUE ([email])
);

CREATE TABLE [Order_] (
  [id] INTEGER IDENTITY(1,1) NOT NULL,
  [customer_id] INTEGER NOT NULL,
  [total] DECIMAL(12,2) NOT NULL,
  [status] VARCHAR(20) DEFAULT 'pending',
  [created_at] DATETIMEOFFSET DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT [PK_Order_] PRIMARY KEY ([id])
);

-- - FOREIGN KEYS -
ALTER TABLE [Order_] ADD CONSTRAINT [fk_order_customer] FOREIGN KEY ([customer_id]) REFERENCES [Customer] ([id]) ON DELETE CASCADE;


-- - Fine script -
