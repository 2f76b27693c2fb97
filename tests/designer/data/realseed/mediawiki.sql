-- Rows for some of MediaWiki's tables, one text for each engine's variant: its own timestamps
-- (14 digits in MariaDB and SQLite, TIMESTAMPTZ in PostgreSQL) are left to the tables without them.
INSERT INTO actor (actor_id, actor_user, actor_name) VALUES (1, 1, 'Admin'), (2, NULL, '192.0.2.9'), (3, 2, 'Jürgen O''Neil');
INSERT INTO comment (comment_id, comment_hash, comment_text, comment_data) VALUES (1, 0, '', NULL), (2, -12345, 'Fix «typo» — it''s 100%', '{"k":"v"}');
INSERT INTO site_stats (ss_row_id, ss_total_edits, ss_good_articles, ss_total_pages, ss_users, ss_active_users, ss_images) VALUES (1, 9007199254740993, 0, 2, NULL, 1, 0);
INSERT INTO change_tag_def (ctd_id, ctd_name, ctd_user_defined, ctd_count) VALUES (1, 'mw-undo', 0, 3), (2, 'visual édit', 1, 0);
INSERT INTO content_models (model_id, model_name) VALUES (1, 'wikitext'), (2, 'json');
INSERT INTO slot_roles (role_id, role_name) VALUES (1, 'main');
