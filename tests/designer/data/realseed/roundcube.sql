-- Rows for the Roundcube schema, one text for each engine's variant (which differ in what may be
-- NULL: the NULLs are where each allows one), parents first.
INSERT INTO users (user_id, username, mail_host, created, last_login, failed_login, failed_login_counter, language, preferences) VALUES
 (1, 'o''brien', 'imap.example.org', '2024-03-01 10:20:30', '2024-03-02 23:59:59', NULL, 0, 'en_US', 'a:1:{s:8:"timezone";s:4:"auto";}'),
 (2, 'jürgen', 'mail.exämple.de', '2023-12-31 00:00:00', NULL, '2024-01-15 08:05:00', 3, 'de_DE', NULL);
INSERT INTO session (sess_id, changed, ip, vars) VALUES ('s1', '2024-03-01 10:20:30', '192.0.2.7', 'x|s:5:"naïve";');
INSERT INTO identities (identity_id, user_id, changed, del, standard, name, organization, email, "reply-to", bcc, signature, html_signature) VALUES
 (1, 1, '2024-03-01 10:20:30', 0, 1, 'Pat O''Brien', '', 'pat@example.org', 'pat+re@example.org', '', '-- 
Pat «P» — ☎ 555', 0),
 (2, 2, '2024-02-29 12:00:00', 1, 0, 'Jürgen Groß', 'Straße GmbH', 'j@example.de', '', 'b@example.de', '', 1);
INSERT INTO responses (response_id, user_id, changed, del, name, data, is_html) VALUES (1, 1, '2024-03-01 10:20:30', 0, 'Thanks', '<p>Merci beaucoup — 谢谢</p>', 1);
INSERT INTO collected_addresses (address_id, user_id, changed, name, email, type) VALUES (1, 1, '2024-03-01 10:20:30', 'Zoë', 'zoe@example.org', 1), (2, 2, '2024-03-01 10:20:31', '', 'x@example.de', 2);
INSERT INTO contacts (contact_id, user_id, changed, del, name, email, firstname, surname, vcard, words) VALUES
 (1, 1, '2024-03-01 10:20:30', 0, 'Ann ''Nan'' Lee', 'ann@example.org', 'Ann', 'Lee', 'BEGIN:VCARD
FN:Ann Lee
END:VCARD', ' ann lee '),
 (2, 2, '2024-03-01 10:20:30', 1, 'Ренат', 'renat@example.ru', 'Ренат', 'Иванов', '', '');
INSERT INTO contactgroups (contactgroup_id, user_id, changed, del, name) VALUES (1, 1, '2024-03-01 10:20:30', 0, 'Friends & family');
INSERT INTO contactgroupmembers (contactgroup_id, contact_id, created) VALUES (1, 1, '2024-03-01 10:20:30'), (1, 2, '2024-03-03 03:03:03');
INSERT INTO cache (user_id, cache_key, expires, data) VALUES (1, 'IMAP.mbox', '2024-04-01 00:00:00', 'a:0:{}'), (2, 'IMAP.ü', NULL, '');
INSERT INTO cache_shared (cache_key, expires, data) VALUES ('k1', NULL, 'shared "data"');
INSERT INTO cache_index (user_id, mailbox, expires, valid, data) VALUES (1, 'INBOX', '2024-04-01 00:00:00', 1, 'idx');
INSERT INTO cache_thread (user_id, mailbox, expires, data) VALUES (1, 'INBOX', NULL, 'thr');
INSERT INTO cache_messages (user_id, mailbox, uid, expires, data, flags) VALUES (1, 'INBOX', 42, '2024-04-01 00:00:00', 'msg', 5), (1, 'Entwürfe', 7, NULL, 'draft', 0);
INSERT INTO dictionary (user_id, language, data) VALUES (1, 'en', 'colour'), (NULL, 'de', 'Grüße');
INSERT INTO searches (search_id, user_id, type, name, data) VALUES (1, 1, 0, 'unread', 'a:0:{}');
INSERT INTO filestore (file_id, user_id, context, filename, mtime, data) VALUES (1, 1, 'enigma', 'pubring.gpg', 1709288430, 'AAEC');
