-- 0
SELECT '',r.RDB$RELATION_NAME,s.RDB$FIELD_NAME,i.RDB$UNIQUE_FLAG,1 FROM RDB$RELATIONS r LEFT JOIN RDB$INDICES i ON i.RDB$RELATION_NAME=r.RDB$RELATION_NAME AND (i.RDB$INDEX_INACTIVE IS NULL OR i.RDB$INDEX_INACTIVE=0) LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=i.RDB$INDEX_NAME AND s.RDB$FIELD_POSITION=0 WHERE r.RDB$VIEW_BLR IS NULL AND (r.RDB$SYSTEM_FLAG IS NULL OR r.RDB$SYSTEM_FLAG=0)
-- 1
SELECT '',r.RDB$RELATION_NAME,s.RDB$FIELD_NAME,i.RDB$UNIQUE_FLAG,1 FROM RDB$RELATIONS r LEFT JOIN RDB$INDICES i ON i.RDB$RELATION_NAME=r.RDB$RELATION_NAME AND (i.RDB$INDEX_INACTIVE IS NULL OR i.RDB$INDEX_INACTIVE=0) LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=i.RDB$INDEX_NAME AND s.RDB$FIELD_POSITION=0 WHERE r.RDB$VIEW_BLR IS NULL AND (r.RDB$SYSTEM_FLAG IS NULL OR r.RDB$SYSTEM_FLAG=0)
-- 2
SELECT t.TABLE_SCHEMA,t.TABLE_NAME,s.COLUMN_NAME,s.NON_UNIQUE=0,t.TABLE_SCHEMA=DATABASE() FROM INFORMATION_SCHEMA.TABLES t LEFT JOIN INFORMATION_SCHEMA.STATISTICS s ON s.TABLE_SCHEMA=t.TABLE_SCHEMA AND s.TABLE_NAME=t.TABLE_NAME AND s.SEQ_IN_INDEX=1 WHERE t.TABLE_TYPE='BASE TABLE' AND t.TABLE_SCHEMA NOT IN ('mysql','information_schema','performance_schema','sys')
-- 3
SELECT sc.name,t.name,c.name,i.is_unique,CASE WHEN sc.name=SCHEMA_NAME() THEN 1 ELSE 0 END FROM sys.tables t JOIN sys.schemas sc ON sc.schema_id=t.schema_id LEFT JOIN sys.indexes i ON i.object_id=t.object_id AND i.type>0 AND i.is_disabled=0 LEFT JOIN sys.index_columns ic ON ic.object_id=i.object_id AND ic.index_id=i.index_id AND ic.key_ordinal=1 LEFT JOIN sys.columns c ON c.object_id=ic.object_id AND c.column_id=ic.column_id
-- 4
SELECT n.nspname,t.relname,a.attname,ix.indisunique,n.nspname=current_schema() FROM pg_class t JOIN pg_namespace n ON n.oid=t.relnamespace LEFT JOIN pg_index ix ON ix.indrelid=t.oid AND ix.indisvalid LEFT JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=ix.indkey[0] AND a.attnum>0 WHERE t.relkind IN ('r','p') AND n.nspname NOT IN ('pg_catalog','information_schema') AND n.nspname NOT LIKE 'pg\_toast%'
-- 5
SELECT USER,t.TABLE_NAME,c.COLUMN_NAME,CASE WHEN i.UNIQUENESS='UNIQUE' THEN 1 ELSE 0 END,1 FROM USER_TABLES t LEFT JOIN USER_IND_COLUMNS c ON c.TABLE_NAME=t.TABLE_NAME AND c.COLUMN_POSITION=1 LEFT JOIN USER_INDEXES i ON i.INDEX_NAME=c.INDEX_NAME
-- 6
SELECT 'main',m.name,ii.name,il."unique",1 FROM sqlite_master m LEFT JOIN pragma_index_list(m.name) il LEFT JOIN pragma_index_info(il.name) ii ON ii.seqno=0 WHERE m.type='table' AND m.name NOT LIKE 'sqlite\_%' ESCAPE '\' AND m.sql NOT LIKE 'CREATE VIRTUAL%' UNION ALL SELECT 'main',m.name,p.name,1,1 FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type='table' AND m.sql NOT LIKE 'CREATE VIRTUAL%' AND p.pk=1 AND upper(p.type)='INTEGER' AND (SELECT COUNT(*) FROM pragma_table_info(m.name) k WHERE k.pk>0)=1
-- 7

