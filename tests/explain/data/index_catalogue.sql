-- 0
SELECT i.RDB$RELATION_NAME,s.RDB$FIELD_NAME,i.RDB$UNIQUE_FLAG FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=i.RDB$INDEX_NAME WHERE i.RDB$SYSTEM_FLAG=0 OR i.RDB$SYSTEM_FLAG IS NULL
-- 1
SELECT i.RDB$RELATION_NAME,s.RDB$FIELD_NAME,i.RDB$UNIQUE_FLAG FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=i.RDB$INDEX_NAME WHERE i.RDB$SYSTEM_FLAG=0 OR i.RDB$SYSTEM_FLAG IS NULL
-- 2
SELECT TABLE_NAME,COLUMN_NAME,NON_UNIQUE=0 FROM INFORMATION_SCHEMA.STATISTICS WHERE TABLE_SCHEMA=DATABASE()
-- 3
SELECT t.name,c.name,i.is_unique FROM sys.indexes i JOIN sys.index_columns ic ON i.object_id=ic.object_id AND i.index_id=ic.index_id JOIN sys.columns c ON ic.object_id=c.object_id AND ic.column_id=c.column_id JOIN sys.tables t ON i.object_id=t.object_id
-- 4
SELECT t.relname,a.attname,ix.indisunique FROM pg_class t JOIN pg_index ix ON t.oid=ix.indrelid JOIN pg_class i ON i.oid=ix.indexrelid JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=ANY(ix.indkey) WHERE t.relkind='r'
-- 5
SELECT c.TABLE_NAME,c.COLUMN_NAME,CASE WHEN i.UNIQUENESS='UNIQUE' THEN 1 ELSE 0 END FROM USER_IND_COLUMNS c JOIN USER_INDEXES i ON i.INDEX_NAME=c.INDEX_NAME
-- 6
SELECT m.name,ii.name,il."unique" FROM sqlite_master m JOIN pragma_index_list(m.name) il JOIN pragma_index_info(il.name) ii WHERE m.type='table'
-- 7

