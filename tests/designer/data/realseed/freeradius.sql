-- Rows for the FreeRADIUS schema, one text for each engine's variant (addresses that PostgreSQL's
-- inet columns read as well as the others' text columns), parents first.
INSERT INTO radcheck (id, username, attribute, op, value) VALUES
 (1, 'bob', 'Cleartext-Password', ':=', 'hello'), (2, 'o''neil', 'Auth-Type', ':=', 'Reject'), (3, 'jürgen', 'Simultaneous-Use', ':=', '1');
INSERT INTO radgroupcheck (id, groupname, attribute, op, value) VALUES (1, 'staff', 'Huntgroup-Name', '==', 'office');
INSERT INTO radgroupreply (id, groupname, attribute, op, value) VALUES (1, 'staff', 'Reply-Message', '=', 'Grüß Gott, %{User-Name}');
INSERT INTO radreply (id, username, attribute, op, value) VALUES (1, 'bob', 'Framed-IP-Address', '=', '192.0.2.50'), (2, 'bob', 'Session-Timeout', '=', '3600');
INSERT INTO radusergroup (id, username, groupname, priority) VALUES (1, 'bob', 'staff', 1), (2, 'jürgen', 'staff', 0);
INSERT INTO radpostauth (id, username, pass, reply, authdate, class) VALUES
 (1, 'bob', 'hello', 'Access-Accept', '2024-03-01 10:20:30', NULL), (2, 'eve', 'x''y', 'Access-Reject', '2024-03-01 10:21:00', 'c1');
INSERT INTO nas (id, nasname, shortname, type, ports, secret, server, community, description) VALUES
 (1, '192.0.2.1', 'ap-1', 'other', 1812, 'testing123', NULL, 'public', 'Büro — Stock 2'), (2, '198.51.100.0/24', 'lan', 'cisco', NULL, 's3cret', 'default', NULL, '');
INSERT INTO nasreload (nasipaddress, reloadtime) VALUES ('192.0.2.1', '2024-03-01 00:00:00');
INSERT INTO radacct (radacctid, acctsessionid, acctuniqueid, username, realm, nasipaddress, nasportid, acctstarttime, acctstoptime,
 acctsessiontime, acctinputoctets, acctoutputoctets, calledstationid, callingstationid, acctterminatecause, framedipaddress,
 framedipv6address, framedipv6prefix, framedinterfaceid, delegatedipv6prefix, class) VALUES
 (1, '5f3a0001', 'a1b2c3d4e5f60718', 'bob', '', '192.0.2.1', 'eth0', '2024-03-01 10:20:30', '2024-03-01 11:20:30', 3600, 9876543210, 42,
  '00-11-22-33-44-55:ssid', '66-77-88-99-AA-BB', 'User-Request', '192.0.2.50', '2001:db8::50', '2001:db8:1::/64', '0:0:0:1', '2001:db8:2::/56', NULL),
 (2, '5f3a0002', 'a1b2c3d4e5f60719', 'jürgen', 'example.de', '192.0.2.1', NULL, '2024-03-02 08:00:00', NULL, NULL, NULL, NULL,
  '', '', '', '192.0.2.51', '2001:db8::51', '2001:db8:1::/64', '', '2001:db8:3::/56', 'c1');
