-- Data Sync Script: app.t"x
-- Source → Target

INSERT INTO `app`.`t"x` (`ID`,`Na``me`,`flag`,`blob`) VALUES (1,'O''Neil \\ x',NULL,X'00ff');
INSERT INTO `app`.`t"x` (`ID`,`Na``me`,`flag`,`blob`) VALUES (2,'NULL',TRUE,NULL);

UPDATE `app`.`t"x` SET `flag` = NULL, `blob` = X'00ff' WHERE `ID` = 3 AND `Na``me` = 'k3';

-- DELETE (decommenta per rimuovere righe in eccesso nel target):
-- DELETE FROM `app`.`t"x` WHERE `ID` = 5 AND `Na``me` = 'line1
-- line2-- -- x';
-- DELETE FROM `app`.`t"x` WHERE `ID` IS NULL AND `Na``me` = 'z';
