-- What the dump tool is run on: binary values that are no UTF-8 (written raw
-- inside string literals unless --hex-blob), spatial values, generated
-- columns, partitions, routines, a trigger and an event.
CREATE TABLE `bin data` (
    id INT PRIMARY KEY,
    vb VARBINARY(300),
    b BLOB,
    p POINT,
    g GEOMETRY,
    t TEXT,
    e ENUM('a', 'b c', 'd''e'),
    s SET('x', 'y'),
    gen INT AS (id * 2) STORED,
    v INT AS (id + 1) VIRTUAL,
    j JSON
) DEFAULT CHARSET = utf8mb4;
CREATE TABLE part (id INT, at DATE, PRIMARY KEY (id, at))
    PARTITION BY RANGE (YEAR(at)) (PARTITION p2023 VALUES LESS THAN (2024), PARTITION pmax VALUES LESS THAN MAXVALUE);
CREATE TABLE log (id INT AUTO_INCREMENT PRIMARY KEY, what VARCHAR(200)) DEFAULT CHARSET = utf8mb4;
DELIMITER //
CREATE PROCEDURE fill(IN n INT)
BEGIN
    DECLARE i INT DEFAULT 0;
    WHILE i < n DO
        INSERT INTO log (what) VALUES (CONCAT('fill;', i));
        SET i = i + 1;
    END WHILE;
END//
CREATE FUNCTION twice(x INT) RETURNS INT DETERMINISTIC RETURN x * 2//
CREATE TRIGGER bin_ai AFTER INSERT ON `bin data` FOR EACH ROW
BEGIN
    INSERT INTO log (what) VALUES (CONCAT('ins ', NEW.id));
END//
CREATE EVENT ev ON SCHEDULE EVERY 1 DAY STARTS '2030-01-01 00:00:00' DISABLE DO INSERT INTO log (what) VALUES ('event')//
DELIMITER ;
INSERT INTO `bin data` (id, vb, b, p, g, t, e, s, j) VALUES
    (1, 0x00FF80C3283B27225C0D0A1A, 0xE9E8FFFE, ST_GeomFromText('POINT(1.5 -2.25)'), ST_GeomFromText('LINESTRING(0 0, 1 1)'),
     'tab\there; ''q''', 'b c', 'x,y', '{"a": [1, "ü"]}'),
    (2, '', NULL, ST_GeomFromText('POINT(0 0)'), NULL, 'ünï 😀', 'd''e', '', NULL),
    (3, 0x80818283848586878889, 0x00, NULL, NULL, NULL, NULL, NULL, '[]');
-- Every byte value once, in a column and in a spatial value.
INSERT INTO `bin data` (id, vb, p)
    WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 255)
    SELECT 100, GROUP_CONCAT(CHAR(i) ORDER BY i SEPARATOR ''), ST_GeomFromText('POINT(-0.0 1e-300)') FROM n;
INSERT INTO part VALUES (1, '2023-01-05'), (2, '2025-03-04');
CALL fill(3);
CREATE VIEW vv AS SELECT id, gen * 2 AS t FROM `bin data` WHERE p IS NOT NULL;
