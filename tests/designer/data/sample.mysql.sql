-- ============================================================
-- Schema: Schema
-- Dialetto: MySQL/MariaDB
-- Generato: 2024-03-09 14:05:07
-- Tabelle: 2
-- FK: 1
-- ============================================================

SET FOREIGN_KEY_CHECKS = 0;

-- - CREATE TABLE -
CREATE TABLE `Customer` (
  `id` INTEGER AUTO_INCREMENT NOT NULL,
  `name` VARCHAR(100) NOT NULL,
  `email` VARCHAR(200),
  `created_at` TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT `PK_Customer` PRIMARY KEY (`id`),
  CONSTRAINT `UQ_Customer_email` UNIQUE (`email`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Order_` (
  `id` INTEGER AUTO_INCREMENT NOT NULL,
  `customer_id` INTEGER NOT NULL,
  `total` DECIMAL(12,2) NOT NULL,
  `status` VARCHAR(20) DEFAULT 'pending',
  `created_at` TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT `PK_Order_` PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- - FOREIGN KEYS -
ALTER TABLE `Order_` ADD CONSTRAINT `fk_order_customer` FOREIGN KEY (`customer_id`) REFERENCES `Customer` (`id`) ON DELETE CASCADE;

SET FOREIGN_KEY_CHECKS = 1;

-- - Fine script -
