-- ============================================================
-- DB Tag Schema Migration Script
-- Generato: <now>
-- Source: dev  [TAG: S_...]
-- Target: prod  [TAG: T_...]
-- Dialetto DDL: MySQL/MariaDB
-- Differenze: 11
-- ============================================================

-- ── DROP FOREIGN KEY (in eccesso nel target) ─────────────────────────────────────────
-- FK logica: orders.fk_odd
ALTER TABLE `T_orders` DROP FOREIGN KEY `fk_odd`;

-- ── DROP INDEX (in eccesso nel target) ─────────────────────────────────────────
DROP INDEX `ix_old` ON `T_customers`;

-- ── DROP COLUMN (in eccesso nel target) ─────────────────────────────────────────
-- Commentato per sicurezza: elimina dati. Sbloccare manualmente.
-- ALTER TABLE `T_customers` DROP COLUMN `legacy`;

-- ── DROP TABLE — COMMENTATO PER SICUREZZA (sblocca manualmente) ─────────────────────────────────────────
-- DROP TABLE IF EXISTS `T_archive`;

-- ── CREATE TABLE (mancanti nel target) ─────────────────────────────────────────
-- ATTENZIONE: la colonna body (TEXT) è in una chiave o un indice: in MySQL/MariaDB diventa VARCHAR(255)
CREATE TABLE `T_notes` (
  `id` INTEGER NOT NULL,
  `body` VARCHAR(255),
  PRIMARY KEY (`id`)
)
ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ── ADD COLUMN (mancanti nel target) ─────────────────────────────────────────
ALTER TABLE `T_customers` ADD COLUMN `region` VARCHAR(10);

-- ── ALTER COLUMN (tipo, NULL, default: source → target) ─────────────────────────────────────────
-- name: source=VARCHAR(60)  target=VARCHAR(40)
-- name DEFAULT: source=''::character varying  target=(none)
ALTER TABLE `T_customers` MODIFY COLUMN `name` VARCHAR(60) NOT NULL DEFAULT '';
-- total DEFAULT: source=0  target=(none)
ALTER TABLE `T_orders` MODIFY COLUMN `total` DECIMAL(12,2) NOT NULL DEFAULT 0;

-- ── CREATE INDEX (mancanti nel target) ─────────────────────────────────────────
CREATE INDEX `ix_T_body` ON `T_notes` (`body`);
CREATE UNIQUE INDEX `ix_T_name` ON `T_customers` (`name`, `region`);

-- ── ADD FOREIGN KEY (mancanti nel target) ─────────────────────────────────────────
-- FK: fk_S_cust  ref→customers(id) ON DELETE CASCADE
ALTER TABLE `T_orders` ADD CONSTRAINT `fk_T_cust` FOREIGN KEY (`cust_id`) REFERENCES `T_customers` (`ID`) ON DELETE CASCADE;

-- ============================================================
-- Fine script — verificare ogni istruzione prima di eseguire
-- ============================================================
