/*
 * Answers what SQL each engine takes: a constant table holds one record per dialect with its
 * reserved words, limits, type names and statement forms, and small lookups find a record or read
 * one fact from it. A stored name, a driver id or a Qt driver name is first turned into a
 * TSQLDialect by a scan of the records; DialectInfo then uses that value as the index into the
 * table, so the records must stand in the enum's order. Whatever is not recognised ends at the
 * Standard record. Some forms carry holes such as {name}, which FillForm fills; others carry %1.
 * Order and presence of the texts are checked while compiling, and the table is never written
 * afterwards.
 */
#include "platform/SQLDialectInfo.h"

#include <algorithm>
#include <iterator>

// A record that leaves a field out does not compile: every fact of every dialect is written.
#pragma GCC diagnostic error "-Wmissing-field-initializers"

namespace qv {

namespace {

// ---------------------------------------------------------------- reserved words

// PostgreSQL: the reserved words and those that can name neither a table nor a type or
// function (pg_get_keywords() categories R, T and C).
constexpr const char *PostgreSQLWords =
    "ALL ANALYSE ANALYZE AND ANY ARRAY AS ASC ASYMMETRIC BOTH CASE CAST CHECK COLLATE COLUMN CONSTRAINT CREATE "
    "CURRENT_CATALOG CURRENT_DATE CURRENT_ROLE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER DEFAULT DEFERRABLE DESC "
    "DISTINCT DO ELSE END EXCEPT FALSE FETCH FOR FOREIGN FROM GRANT GROUP HAVING IN INITIALLY INTERSECT INTO LATERAL "
    "LEADING LIMIT LOCALTIME LOCALTIMESTAMP NOT NULL OFFSET ON ONLY OR ORDER PLACING PRIMARY REFERENCES RETURNING "
    "SELECT SESSION_USER SOME SYMMETRIC SYSTEM_USER TABLE THEN TO TRAILING TRUE UNION UNIQUE USER USING VARIADIC WHEN "
    "WHERE WINDOW WITH "
    "AUTHORIZATION BINARY COLLATION CONCURRENTLY CROSS CURRENT_SCHEMA FREEZE FULL ILIKE INNER IS ISNULL JOIN LEFT LIKE "
    "NATURAL NOTNULL OUTER OVERLAPS RIGHT SIMILAR TABLESAMPLE VERBOSE "
    "BETWEEN BIGINT BIT BOOLEAN CHAR CHARACTER COALESCE DEC DECIMAL EXISTS EXTRACT FLOAT GREATEST GROUPING INOUT INT "
    "INTEGER INTERVAL JSON JSON_ARRAY JSON_ARRAYAGG JSON_EXISTS JSON_OBJECT JSON_OBJECTAGG JSON_QUERY JSON_SCALAR "
    "JSON_SERIALIZE JSON_TABLE JSON_VALUE LEAST MERGE_ACTION NATIONAL NCHAR NONE NORMALIZE NULLIF NUMERIC OUT OVERLAY "
    "POSITION PRECISION REAL ROW SETOF SMALLINT SUBSTRING TIME TIMESTAMP TREAT TRIM VALUES VARCHAR XMLATTRIBUTES "
    "XMLCONCAT XMLELEMENT XMLEXISTS XMLFOREST XMLNAMESPACES XMLPARSE XMLPI XMLROOT XMLSERIALIZE XMLTABLE";

// MySQL and MariaDB: the reserved words of both servers, and the few MariaDB 10.11 refuses
// unquoted as a table name without listing them (MASTER_DEMOTE_TO_*, PORTION).
constexpr const char *MySQLWords =
    "ACCESSIBLE ADD ALL ALTER ANALYZE AND AS ASC ASENSITIVE BEFORE BETWEEN BIGINT BINARY BLOB BOTH BY CALL CASCADE "
    "CASE CHANGE CHAR CHARACTER CHECK COLLATE COLUMN CONDITION CONSTRAINT CONTINUE CONVERT CREATE CROSS CUBE "
    "CUME_DIST CURRENT_DATE CURRENT_ROLE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR DATABASE DATABASES "
    "DAY_HOUR DAY_MICROSECOND DAY_MINUTE DAY_SECOND DEC DECIMAL DECLARE DEFAULT DELAYED DELETE DELETE_DOMAIN_ID "
    "DENSE_RANK DESC DESCRIBE DETERMINISTIC DISTINCT DISTINCTROW DIV DO_DOMAIN_IDS DOUBLE DROP DUAL EACH ELSE ELSEIF "
    "EMPTY ENCLOSED ESCAPED EXCEPT EXISTS EXIT EXPLAIN FALSE FETCH FIRST_VALUE FLOAT FLOAT4 FLOAT8 FOR FORCE FOREIGN "
    "FROM FULLTEXT FUNCTION GENERAL GENERATED GET GRANT GROUP GROUPING GROUPS HAVING HIGH_PRIORITY HOUR_MICROSECOND "
    "HOUR_MINUTE HOUR_SECOND IF IGNORE IGNORE_DOMAIN_IDS IGNORE_SERVER_IDS IN INDEX INFILE INNER INOUT INSENSITIVE "
    "INSERT INT INT1 INT2 INT3 INT4 INT8 INTEGER INTERSECT INTERVAL INTO IO_AFTER_GTIDS IO_BEFORE_GTIDS IS ITERATE "
    "JOIN JSON_TABLE KEY KEYS KILL LAG LAST_VALUE LATERAL LEAD LEADING LEAVE LEFT LIKE LIMIT LINEAR LINES LOAD "
    "LOCALTIME LOCALTIMESTAMP LOCK LONG LONGBLOB LONGTEXT LOOP LOW_PRIORITY MASTER_BIND MASTER_HEARTBEAT_PERIOD "
    "MASTER_DEMOTE_TO_REPLICA MASTER_DEMOTE_TO_SLAVE MASTER_SSL_VERIFY_SERVER_CERT MATCH MAXVALUE MEDIUMBLOB "
    "MEDIUMINT MEDIUMTEXT MIDDLEINT MINUTE_MICROSECOND "
    "MINUTE_SECOND MOD MODIFIES NATURAL NOT NO_WRITE_TO_BINLOG NTH_VALUE NTILE NULL NUMERIC OF OFFSET ON OPTIMIZE "
    "OPTIMIZER_COSTS OPTION OPTIONALLY OR ORDER OUT OUTER OUTFILE OVER PAGE_CHECKSUM PARSE_VCOL_EXPR PARTITION "
    "PERCENT_RANK PORTION POSITION PRECISION PRIMARY PROCEDURE PURGE RANGE RANK READ READS READ_WRITE REAL RECURSIVE "
    "REF_SYSTEM_ID REFERENCES REGEXP RELEASE RENAME REPEAT REPLACE REQUIRE RESIGNAL RESTRICT RETURN RETURNING REVOKE "
    "RIGHT RLIKE ROW ROW_NUMBER ROWS SCHEMA SCHEMAS SECOND_MICROSECOND SELECT SENSITIVE SEPARATOR SET SHOW SIGNAL SLOW "
    "SMALLINT SPATIAL SPECIFIC SQL SQLEXCEPTION SQLSTATE SQLWARNING SQL_BIG_RESULT SQL_CALC_FOUND_ROWS "
    "SQL_SMALL_RESULT SSL STARTING STATS_AUTO_RECALC STATS_PERSISTENT STATS_SAMPLE_PAGES STORED STRAIGHT_JOIN SYSTEM "
    "TABLE TERMINATED THEN TINYBLOB TINYINT TINYTEXT TO TRAILING TRIGGER TRUE UNDO UNION UNIQUE UNLOCK UNSIGNED "
    "UPDATE USAGE USE USING UTC_DATE UTC_TIME UTC_TIMESTAMP VALUES VARBINARY VARCHAR VARCHARACTER VARYING VIRTUAL "
    "WHEN WHERE WHILE WINDOW WITH WRITE XOR YEAR_MONTH ZEROFILL";

// Firebird (3 and later) and InterBase.
constexpr const char *FirebirdWords =
    "ADD ADMIN ALL ALTER AND ANY AS AT AVG BEGIN BETWEEN BIGINT BINARY BIT_LENGTH BLOB BOOLEAN BOTH BY CASE CAST CHAR "
    "CHAR_LENGTH CHARACTER CHARACTER_LENGTH CHECK CLOSE COLLATE COLUMN COMMIT CONNECT CONSTRAINT CORR COUNT COVAR_POP "
    "COVAR_SAMP CREATE CROSS CURRENT CURRENT_CONNECTION CURRENT_DATE CURRENT_ROLE CURRENT_TIME CURRENT_TIMESTAMP "
    "CURRENT_TRANSACTION CURRENT_USER CURSOR DATE DAY DEC DECFLOAT DECIMAL DECLARE DEFAULT DELETE DELETING "
    "DETERMINISTIC DISCONNECT DISTINCT DOUBLE DROP ELSE END ESCAPE EXECUTE EXISTS EXTERNAL EXTRACT FALSE FETCH FILTER "
    "FLOAT FOR FOREIGN FROM FULL FUNCTION GDSCODE GLOBAL GRANT GROUP HAVING HOUR IN INDEX INNER INSENSITIVE INSERT "
    "INSERTING INT INT128 INTEGER INTO IS JOIN LEADING LEFT LIKE LOCAL LOCALTIME LOCALTIMESTAMP LONG LOWER MAX MERGE "
    "MIN MINUTE MONTH NATIONAL NATURAL NCHAR NO NOT NULL NUMERIC OCTET_LENGTH OF OFFSET ON ONLY OPEN OR ORDER OUTER "
    "OVER PARAMETER PLAN POSITION POST_EVENT PRECISION PRIMARY PROCEDURE PUBLIC RDB$DB_KEY RDB$ERROR RDB$GET_CONTEXT "
    "RDB$GET_TRANSACTION_CN RDB$RECORD_VERSION RDB$ROLE_IN_USE RDB$SET_CONTEXT RDB$SYSTEM_PRIVILEGE REAL "
    "RECORD_VERSION RECREATE RECURSIVE REFERENCES REGR_AVGX REGR_AVGY REGR_COUNT REGR_INTERCEPT REGR_R2 REGR_SLOPE "
    "REGR_SXX REGR_SXY REGR_SYY RELEASE RESETTING RETURN RETURNING_VALUES RETURNS REVOKE RIGHT ROLLBACK ROW ROW_COUNT "
    "ROWS SAVEPOINT SCROLL SECOND SELECT SENSITIVE SET SIMILAR SMALLINT SOME SQLCODE SQLSTATE START STDDEV_POP "
    "STDDEV_SAMP SUM TABLE THEN TIME TIMESTAMP TIMEZONE_HOUR TIMEZONE_MINUTE TO TRAILING TRIGGER TRIM TRUE UNBOUNDED "
    "UNION UNIQUE UNKNOWN UPDATE UPDATING UPPER USER USING VALUE VALUES VAR_POP VAR_SAMP VARBINARY VARCHAR VARIABLE "
    "VARYING VIEW WHEN WHERE WHILE WINDOW WITH WITHOUT YEAR";

// One string of words parted by single spaces. The compiler joins the literals as they stand, so
// every line but the last ends in a space; without it the last word of a line and the first of the
// next would fuse into one that matches neither.
constexpr const char *SQLServerWords =
    "ADD ALL ALTER AND ANY AS ASC AUTHORIZATION BACKUP BEGIN BETWEEN BREAK BROWSE BULK BY CASCADE CASE CHECK "
    "CHECKPOINT CLOSE CLUSTERED COALESCE COLLATE COLUMN COMMIT COMPUTE CONSTRAINT CONTAINS CONTAINSTABLE CONTINUE "
    "CONVERT CREATE CROSS CURRENT CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR DATABASE DBCC "
    "DEALLOCATE DECLARE DEFAULT DELETE DENY DESC DISK DISTINCT DISTRIBUTED DOUBLE DROP DUMP ELSE END ERRLVL ESCAPE "
    "EXCEPT EXEC EXECUTE EXISTS EXIT EXTERNAL FETCH FILE FILLFACTOR FOR FOREIGN FREETEXT FREETEXTTABLE FROM FULL "
    "FUNCTION GOTO GRANT GROUP HAVING HOLDLOCK IDENTITY IDENTITY_INSERT IDENTITYCOL IF IN INDEX INNER INSERT INTERSECT "
    "INTO IS JOIN KEY KILL LEFT LIKE LINENO LOAD MERGE NATIONAL NOCHECK NONCLUSTERED NOT NULL NULLIF OF OFF OFFSETS ON "
    "OPEN OPENDATASOURCE OPENQUERY OPENROWSET OPENXML OPTION OR ORDER OUTER OVER PERCENT PIVOT PLAN PRECISION PRIMARY "
    "PRINT PROC PROCEDURE PUBLIC RAISERROR READ READTEXT RECONFIGURE REFERENCES REPLICATION RESTORE RESTRICT RETURN "
    "REVERT REVOKE RIGHT ROLLBACK ROWCOUNT ROWGUIDCOL RULE SAVE SCHEMA SECURITYAUDIT SELECT SEMANTICKEYPHRASETABLE "
    "SEMANTICSIMILARITYDETAILSTABLE SEMANTICSIMILARITYTABLE SESSION_USER SET SETUSER SHUTDOWN SOME STATISTICS "
    "SYSTEM_USER TABLE TABLESAMPLE TEXTSIZE THEN TO TOP TRAN TRANSACTION TRIGGER TRUNCATE TRY_CONVERT TSEQUAL UNION "
    "UNIQUE UNPIVOT UPDATE UPDATETEXT USE USER VALUES VARYING VIEW WAITFOR WHEN WHERE WHILE WITH WITHIN WRITETEXT";

// Oracle's list holds everyday words that are absent from the lists above, such as ACCESS, LEVEL,
// SIZE and UID, so a column name that is fine unquoted elsewhere can need quotes here. The words
// are upper case and single-spaced, as in the other lists.
constexpr const char *OracleWords =
    "ACCESS ADD ALL ALTER AND ANY AS ASC AUDIT BETWEEN BY CHAR CHECK CLUSTER COLUMN COMMENT COMPRESS CONNECT CREATE "
    "CURRENT DATE DECIMAL DEFAULT DELETE DESC DISTINCT DROP ELSE EXCLUSIVE EXISTS FILE FLOAT FOR FROM GRANT GROUP "
    "HAVING IDENTIFIED IMMEDIATE IN INCREMENT INDEX INITIAL INSERT INTEGER INTERSECT INTO IS LEVEL LIKE LOCK LONG "
    "MAXEXTENTS MINUS MLSLABEL MODE MODIFY NOAUDIT NOCOMPRESS NOT NOWAIT NULL NUMBER OF OFFLINE ON ONLINE OPTION OR "
    "ORDER PCTFREE PRIOR PRIVILEGES PUBLIC RAW RENAME RESOURCE REVOKE ROW ROWID ROWNUM ROWS SELECT SESSION SET SHARE "
    "SIZE SMALLINT START SUCCESSFUL SYNONYM SYSDATE TABLE THEN TO TRIGGER UID UNION UNIQUE UPDATE USER VALIDATE VALUES "
    "VARCHAR VARCHAR2 VIEW WHENEVER WHERE WITH";
// ---------------------------------------------------------------- the builder's type rewrites

constexpr TTypeRewrite FirebirdTypes[] = {
    {"BIGINT", rwFixed, "BIGINT", nullptr},
    {"AUTOINCREMENT", rwFixed, "INTEGER GENERATED BY DEFAULT AS IDENTITY", "BIGINT GENERATED BY DEFAULT AS IDENTITY"},
    {"IDENTITY", rwFixed, "INTEGER GENERATED BY DEFAULT AS IDENTITY", "BIGINT GENERATED BY DEFAULT AS IDENTITY"},
    {"SERIAL", rwFixed, "INTEGER GENERATED BY DEFAULT AS IDENTITY", "BIGINT GENERATED BY DEFAULT AS IDENTITY"},
    {"INT", rwFixed, "INTEGER", nullptr},
    {"BOOLEAN", rwFixed, "BOOLEAN", nullptr},
    {"TIMESTAMP", rwFixed, "TIMESTAMP", nullptr},
    {"DATETIME", rwFixed, "TIMESTAMP", nullptr},
    {"DATE", rwFixed, "DATE", nullptr},
    {"TIME", rwFixed, "TIME", nullptr},
    {"FLOAT", rwFixed, "DOUBLE PRECISION", nullptr},
    {"DOUBLE", rwFixed, "DOUBLE PRECISION", nullptr},
    {"REAL", rwFixed, "DOUBLE PRECISION", nullptr},
    {"NUMERIC", rwUnchanged, nullptr, nullptr},
    {"DECIMAL", rwUnchanged, nullptr, nullptr},
    {"MONEY", rwFixed, "NUMERIC(18,2)", nullptr},
    {"TEXT", rwFixed, "BLOB SUB_TYPE TEXT", nullptr},
    {"CLOB", rwFixed, "BLOB SUB_TYPE TEXT", nullptr},
    {"BLOB", rwFixed, "BLOB", nullptr},
    {"GUID", rwFixed, "CHAR(38)", nullptr},
    {"UUID", rwFixed, "CHAR(38)", nullptr},
};

// Each entry names a type text, the way it is rewritten and the replacement; the fourth field
// gives the BIGINT form of an auto-numbered column and is null where no such form exists. BLOB
// SUB_TYPE stands before BLOB, which is part of it: a search that takes the first entry found in
// the type turns BLOB SUB_TYPE TEXT into LONGTEXT, while the reverse order would make it LONGBLOB.
constexpr TTypeRewrite MySQLTypes[] = {
    {"IDENTITY", rwFixed, "INT AUTO_INCREMENT", "BIGINT AUTO_INCREMENT"},
    {"AUTOINCREMENT", rwFixed, "INT AUTO_INCREMENT", "BIGINT AUTO_INCREMENT"},
    {"GENERATED BY", rwFixed, "INT AUTO_INCREMENT", "BIGINT AUTO_INCREMENT"},
    {"BOOLEAN", rwFixed, "TINYINT(1)", nullptr},
    {"BLOB SUB_TYPE", rwFixed, "LONGTEXT", nullptr},
    {"BLOB", rwFixed, "LONGBLOB", nullptr},
    {"DOUBLE PRECISION", rwFixed, "DOUBLE", nullptr},
};

// The VARCHAR entry has no replacement text, since its kind, rwNPrefix, builds the result from the
// type itself. IDENTITY needs no entry, being SQL Server's own word, while the spellings of other
// engines (GENERATED BY, AUTOINCREMENT, SERIAL) lead to it. BLOB SUB_TYPE comes before the shorter
// BLOB here as well, so that text does not become VARBINARY(MAX).
constexpr TTypeRewrite SQLServerTypes[] = {
    {"GENERATED BY", rwFixed, "INT IDENTITY(1,1)", "BIGINT IDENTITY(1,1)"},
    {"AUTOINCREMENT", rwFixed, "INT IDENTITY(1,1)", "BIGINT IDENTITY(1,1)"},
    {"SERIAL", rwFixed, "INT IDENTITY(1,1)", "BIGINT IDENTITY(1,1)"},
    {"BOOLEAN", rwFixed, "BIT", nullptr},
    {"BLOB SUB_TYPE", rwFixed, "NVARCHAR(MAX)", nullptr},
    {"BLOB", rwFixed, "VARBINARY(MAX)", nullptr},
    {"DOUBLE PRECISION", rwFixed, "FLOAT", nullptr},
    {"VARCHAR", rwNPrefix, nullptr, nullptr},
};

// SERIAL and BIGSERIAL already include the integer type, so the replacement stands for the whole
// type: a BIGINT column with IDENTITY becomes BIGSERIAL. DATETIME is listed because PostgreSQL has
// no type of that name; BOOLEAN and DOUBLE PRECISION are its own and need no entry.
constexpr TTypeRewrite PostgreSQLTypes[] = {
    {"GENERATED BY", rwFixed, "SERIAL", "BIGSERIAL"},
    {"IDENTITY", rwFixed, "SERIAL", "BIGSERIAL"},
    {"AUTOINCREMENT", rwFixed, "SERIAL", "BIGSERIAL"},
    {"BLOB SUB_TYPE", rwFixed, "TEXT", nullptr},
    {"BLOB", rwFixed, "BYTEA", nullptr},
    {"DATETIME", rwFixed, "TIMESTAMP", nullptr},
};

// ---------------------------------------------------------------- the wizards' choices

constexpr const char *FirebirdColumnTypes[] = {
    "INTEGER", "BIGINT", "SMALLINT", "NUMERIC(15,2)", "FLOAT", "DOUBLE PRECISION", "VARCHAR(50)", "VARCHAR(100)",
    "VARCHAR(255)", "CHAR(1)", "CHAR(10)", "DATE", "TIME", "TIMESTAMP", "BOOLEAN", "BLOB SUB_TYPE TEXT", "BLOB"};
// Serves both the new-table and the alter list of the MySQL record. BOOLEAN is accepted by the
// server as another spelling of TINYINT(1), so a column made with it reads back as TINYINT(1).
constexpr const char *MySQLColumnTypes[] = {
    "INT", "BIGINT", "SMALLINT", "TINYINT", "DECIMAL(10,2)", "FLOAT", "DOUBLE", "VARCHAR(50)", "VARCHAR(100)", "VARCHAR(255)",
    "CHAR(1)", "TEXT", "LONGTEXT", "DATE", "TIME", "DATETIME", "TIMESTAMP", "BOOLEAN", "JSON", "BLOB"};
// IMAGE last: it is offered for a new table only.
constexpr const char *SQLServerColumnTypes[] = {
    "INT", "BIGINT", "SMALLINT", "TINYINT", "NUMERIC(15,2)", "FLOAT", "REAL", "VARCHAR(50)", "VARCHAR(100)", "VARCHAR(255)",
    "NVARCHAR(100)", "NVARCHAR(MAX)", "CHAR(1)", "TEXT", "DATE", "TIME", "DATETIME2", "DATETIME", "BIT", "UNIQUEIDENTIFIER",
    "IMAGE"};
// Used for new and altered columns alike. TIMESTAMP and TIMESTAMPTZ are both offered because they
// behave differently: the second converts to and from the session's time zone, the first keeps the
// digits as written.
constexpr const char *PostgreSQLColumnTypes[] = {
    "INTEGER", "BIGINT", "SMALLINT", "NUMERIC(15,2)", "REAL", "DOUBLE PRECISION", "VARCHAR(50)", "VARCHAR(100)",
    "VARCHAR(255)", "CHAR(1)", "TEXT", "DATE", "TIME", "TIMESTAMP", "TIMESTAMPTZ", "BOOLEAN", "UUID", "JSONB", "JSON", "BYTEA"};
// Used for new and altered columns alike. NUMBER without digits keeps whatever scale a value has,
// NUMBER(10) rounds to whole numbers. DATE in Oracle carries a time of day too, to the second.
constexpr const char *OracleColumnTypes[] = {
    "NUMBER", "NUMBER(10)", "NUMBER(15,2)", "INTEGER", "FLOAT", "BINARY_DOUBLE", "VARCHAR2(50)", "VARCHAR2(100)",
    "VARCHAR2(255)", "CHAR(1)", "CLOB", "NCLOB", "DATE", "TIMESTAMP", "TIMESTAMP WITH TIME ZONE", "BLOB", "RAW(16)"};
// SQLite takes any type name and derives an affinity from its text. INTEGER, REAL, TEXT, BLOB and
// NUMERIC name the affinities themselves; BOOLEAN, DATE and DATETIME all end up with NUMERIC
// affinity, so the names tell a reader the intent and do not restrict the values.
constexpr const char *SQLiteColumnTypes[] = {"INTEGER", "REAL", "TEXT", "BLOB", "NUMERIC", "BOOLEAN", "DATE", "DATETIME"};
// The choices for a new table where the engine is unknown, kept to types that most servers
// understand.
constexpr const char *StandardColumnTypes[] = {"INTEGER", "VARCHAR(100)", "DATE", "BOOLEAN", "NUMERIC(15,2)", "TEXT"};
// Repeats the six types of StandardColumnTypes and adds five more. The two arrays are separate, so
// a type meant for both lists has to be written in both.
constexpr const char *StandardAlterTypes[] = {"INTEGER", "VARCHAR(100)", "DATE", "BOOLEAN", "NUMERIC(15,2)", "TEXT",
                                              "CHAR(50)", "FLOAT", "BIGINT", "TIMESTAMP", "NVARCHAR(100)"};

// Shared by the Firebird and the InterBase record, so an edit changes the choices of both.
constexpr const char *FirebirdParamTypes[] = {"INTEGER", "BIGINT", "VARCHAR(50)", "VARCHAR(100)", "VARCHAR(255)",
                                              "NUMERIC(15,2)", "DATE", "TIMESTAMP", "BOOLEAN", "BLOB SUB_TYPE TEXT"};
// The VARCHAR entries carry a length because MySQL refuses VARCHAR without one, in a parameter as
// in a column.
constexpr const char *MySQLParamTypes[] = {"INT", "BIGINT", "VARCHAR(50)", "VARCHAR(255)", "DECIMAL(10,2)", "DATE",
                                           "DATETIME", "BOOLEAN", "TEXT"};
// Lengths matter here: a T-SQL parameter declared as plain VARCHAR holds one character and cuts
// longer values without an error.
constexpr const char *SQLServerParamTypes[] = {"INT", "BIGINT", "VARCHAR(50)", "NVARCHAR(100)", "DECIMAL(15,2)", "DATE",
                                               "DATETIME2", "BIT", "NVARCHAR(MAX)"};
// VARCHAR and NUMERIC stand without lengths, unlike in the column list: PostgreSQL drops a length
// or precision given to a routine's parameter, so VARCHAR(50) would promise a limit that is not
// kept.
constexpr const char *PostgreSQLParamTypes[] = {"INTEGER", "BIGINT", "VARCHAR", "TEXT", "NUMERIC", "DATE", "TIMESTAMP",
                                                "BOOLEAN", "UUID", "JSONB"};
constexpr const char *OracleParamTypes[] = {"NUMBER", "NUMBER(10)", "VARCHAR2(50)", "VARCHAR2(255)", "DATE", "TIMESTAMP", "CLOB"};
// Stands in the SQLite record too. That engine has no stored procedures, but Complete refuses an
// empty choice list, so the record needs some list here.
constexpr const char *StandardParamTypes[] = {"INTEGER", "VARCHAR(100)", "DATE", "BOOLEAN"};

// "(input)" stands for Firebird's input parameters, which take no keyword.
constexpr const char *FirebirdParamModes[] = {"(input)", "RETURNS"};
// IN is what MySQL assumes for a procedure's parameter when no mode is written, so the first entry
// changes nothing in the result.
constexpr const char *MySQLParamModes[] = {"IN", "OUT", "INOUT"};
// The empty first entry is an input parameter: T-SQL has no keyword for it, and OUTPUT is written
// behind the type. Complete lets the empty text pass because it tests the entries of a choice list
// for null only.
constexpr const char *SQLServerParamModes[] = {"", "OUTPUT"};
// A VARIADIC parameter takes the remaining arguments as an array, so its type must be an array and
// no input parameter may follow it.
constexpr const char *PostgreSQLParamModes[] = {"IN", "OUT", "INOUT", "VARIADIC"};
// Oracle writes the two-way mode as two words, IN OUT, where MySQL and PostgreSQL write INOUT; the
// lists cannot be shared for that reason.
constexpr const char *OracleParamModes[] = {"IN", "OUT", "IN OUT"};
// Serves the Standard and the SQLite record, for the same reason as StandardParamTypes.
constexpr const char *StandardParamModes[] = {"IN", "OUT"};

// Used by every record except SQL Server's, which has its own list below.
constexpr const char *TriggerTimings[] = {"BEFORE", "AFTER", "INSTEAD OF"};
// AFTER comes first, matching BeforeTiming in SQLServerObjects, which names AFTER where the other
// records hold null.
constexpr const char *SQLServerTriggerTimings[] = {"AFTER", "INSTEAD OF"}; // no BEFORE triggers
// One event per entry. The Firebird record alone has a longer list; InterBase shares Firebird's
// types and parameter modes but takes its events from here.
constexpr const char *TriggerEvents[] = {"INSERT", "UPDATE", "DELETE"};
// Firebird lets one trigger answer several events, so the list holds each combination: three
// single events, three pairs and all three together. An entry goes into the {event} hole as it
// stands, giving for example BEFORE INSERT OR UPDATE POSITION 0.
constexpr const char *FirebirdTriggerEvents[] = {"INSERT", "UPDATE", "DELETE", "INSERT OR UPDATE", "INSERT OR DELETE",
                                                 "UPDATE OR DELETE", "INSERT OR UPDATE OR DELETE"};

// ---------------------------------------------------------------- triggers, routines and sequences

constexpr const char *PlainSequence = "CREATE SEQUENCE {name}\n  START WITH {start}\n  INCREMENT BY {increment}{bound};";
// The parentheses are not part of this form: they belong to ExecArguments, "({arguments})", and
// NoExecArguments, "()". A procedure p gives CALL p(1, 2) with two arguments and CALL p() with
// none. Firebird and SQL Server have forms of their own, where a call without arguments shows no
// parentheses.
constexpr const char *CallProcedure = "CALL {name}{arguments}";
// {from} follows the closing parenthesis with no space, which fits the text SingleRowFrom returns:
// SELECT f(1) FROM RDB$DATABASE on Firebird, and plain SELECT f(1) where no one-row table is
// needed.
constexpr const char *SelectFunction = "SELECT {name}({arguments}){from}";
// A line comment swallows the rest of its line, so whatever follows the {body} hole has to start
// on a new one, as it does in each CreateTrigger form below. It also fills the template slots of
// InterBase and Standard, which Complete does not allow to be null.
constexpr const char *NoTriggerBody = "  -- TODO: trigger body";

// The only forms with ProcedureReturns, since Firebird lists outputs apart from inputs: an input A
// INTEGER and an output B DATE give the parentheses of ProcedureParams and then RETURNS (B DATE).
// TriggerTemplates has the same five places in each dialect (audit, timestamp, check, key number,
// blank), so an entry must keep its position. SET STATISTICS recomputes the index's selectivity
// and leaves its pages alone. {table_text} stands inside string literals, {table} where a name is
// written.
constexpr TObjectDDLForms FirebirdObjects = {
    .RebuildIndex = "SET STATISTICS INDEX {own_name};",
    // The position goes before ON in the form Firebird 3 accepts.
    .CreateTrigger = "CREATE OR ALTER TRIGGER {name}\n  {timing} {event} POSITION 0 ON {table}\nAS\nBEGIN\n  {body}\nEND;",
    .BlankTriggerBody = NoTriggerBody, .TriggerBodyTerminated = false, .BeforeTiming = nullptr, .TriggerFunction = nullptr,
    .ToggleTrigger = "ALTER TRIGGER {name} {state};", .TriggerOn = "ACTIVE", .TriggerOff = "INACTIVE",
    .CreateSequence = PlainSequence,
    .SequenceMinimum = nullptr, .SequenceMaximum = nullptr, // a generator takes any start
    .ResetSequence = "ALTER SEQUENCE {name} RESTART WITH {value};",
    .CreateProcedure = "CREATE OR ALTER PROCEDURE {name}{params}{returns}\nAS\nBEGIN\n  {body}\nEND;",
    .ProcedureParams = "\n  ({params})", .NoProcedureParams = "", .ProcedureReturns = "\nRETURNS ({returns})",
    .ExecProcedure = "EXECUTE PROCEDURE {name}{arguments}", .ExecArguments = " {arguments}", .NoExecArguments = "",
    .FunctionRows = SelectFunction, .DropNamesOverload = false,
    .TriggerTemplates = {"  /* Audit: log changes to {table} */\n  INSERT INTO AUDIT_LOG (TABLE_NAME, ACTION, ACTION_DATE)\n"
                         "  VALUES ('{table_text}', '{event_text}', CURRENT_TIMESTAMP);",
                         "  NEW.MODIFIED_AT = CURRENT_TIMESTAMP;",
                         "  IF (NEW.AMOUNT < 0) THEN\n    EXCEPTION E_INVALID_AMOUNT 'Amount cannot be negative';",
                         "  IF (NEW.ID IS NULL OR NEW.ID = 0) THEN\n    NEW.ID = NEXT VALUE FOR GEN_{table}_ID;",
                         "  /* TODO: trigger body */"},
    // The frame writes BEGIN ... END around the body, so the templates hold statements only;
    // no SUSPEND, which only a selectable procedure may run.
    .ProcedureTemplate = "  /* TODO: procedure body */",
};

// Null marks the statements this record has no form for: trigger creation and switching, sequence
// reset, procedure creation and index upkeep. Texts that accompany them, such as TriggerOn or
// ProcedureParams, are still filled in or left empty, because Complete refuses null for those.
constexpr TObjectDDLForms InterBaseObjects = {
    .RebuildIndex = nullptr, .CreateTrigger = nullptr,
    .BlankTriggerBody = NoTriggerBody, .TriggerBodyTerminated = false, .BeforeTiming = nullptr, .TriggerFunction = nullptr,
    .ToggleTrigger = nullptr, .TriggerOn = "ACTIVE", .TriggerOff = "INACTIVE",
    .CreateSequence = PlainSequence,
    .SequenceMinimum = nullptr, .SequenceMaximum = nullptr,
    .ResetSequence = nullptr,
    .CreateProcedure = nullptr, .ProcedureParams = "", .NoProcedureParams = "", .ProcedureReturns = nullptr,
    .ExecProcedure = "EXECUTE PROCEDURE {name}{arguments}", .ExecArguments = " {arguments}", .NoExecArguments = "",
    .FunctionRows = SelectFunction, .DropNamesOverload = false,
    .TriggerTemplates = {NoTriggerBody, NoTriggerBody, NoTriggerBody, NoTriggerBody, NoTriggerBody},
    .ProcedureTemplate = "  /* TODO: procedure body */",
};

// Several holes differ in meaning from the other dialects: RebuildIndex names the table and not
// the index, and {name} in ResetSequence is the table that owns the counter. ToggleTrigger
// consists of comments only, so it informs and changes nothing. The sequence bounds begin with a
// space because this CREATE SEQUENCE stands on one line, where the other dialects break it.
constexpr TObjectDDLForms MySQLObjects = {
    .RebuildIndex = "ANALYZE TABLE {table};  -- MySQL: no explicit REBUILD",
    // Sent as one statement: the server never sees a client-side DELIMITER.
    .CreateTrigger = "CREATE TRIGGER {name}\n  {timing} {event} ON {table}\n  FOR EACH ROW\nBEGIN\n  {body}\nEND;",
    .BlankTriggerBody = NoTriggerBody, .TriggerBodyTerminated = false, .BeforeTiming = nullptr, .TriggerFunction = nullptr,
    .ToggleTrigger = "-- MySQL does not support ENABLE/DISABLE trigger directly.\n-- Re-create or drop the trigger to control it.",
    .TriggerOn = "ENABLE", .TriggerOff = "DISABLE",
    .CreateSequence = "-- MariaDB 10.3+ (MySQL has no sequences):\nCREATE SEQUENCE {name} START WITH {start} INCREMENT BY {increment}{bound};",
    .SequenceMinimum = " MINVALUE {start}", .SequenceMaximum = " MAXVALUE {start}",
    // The counter of an auto-increment column belongs to its table.
    .ResetSequence = "ALTER TABLE {name} AUTO_INCREMENT = {value};",
    // Sent as one statement as well.
    .CreateProcedure = "CREATE PROCEDURE {name}{params}\nBEGIN\n  {body}\nEND;",
    .ProcedureParams = " ({params})", .NoProcedureParams = " ()", .ProcedureReturns = nullptr,
    .ExecProcedure = CallProcedure, .ExecArguments = "({arguments})", .NoExecArguments = "()",
    .FunctionRows = SelectFunction, .DropNamesOverload = false,
    .TriggerTemplates = {"  -- Audit log\n  INSERT INTO audit_log (tbl, action, action_date)\n  VALUES ('{table_text}', '{event_text}', NOW());",
                         "  SET NEW.modified_at = NOW();",
                         "  IF NEW.amount < 0 THEN\n    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Amount cannot be negative';\n  END IF;",
                         "  -- (MySQL: use AUTO_INCREMENT instead)",
                         "  -- TODO"},
    .ProcedureTemplate = "  DECLARE v_temp INT DEFAULT 0;\n  /* TODO: procedure body */",
};

// SET NOCOUNT ON keeps the row counts of inner statements from reaching the client as extra
// results. A trigger here fires once per statement, not per row, so the templates read the whole
// inserted table: an UPDATE of 50 rows runs the body once with 50 rows in it. {timing} follows ON
// {table}, the reverse of the other dialects, and ProcedureParams has no parentheses. CREATE OR
// ALTER must begin its batch, so these statements are not to be joined behind others.
constexpr TObjectDDLForms SQLServerObjects = {
    .RebuildIndex = "ALTER INDEX {own_name} ON {table} REBUILD;",
    .CreateTrigger = "CREATE OR ALTER TRIGGER {name}\n  ON {table}\n  {timing} {event}\nAS\nBEGIN\n  SET NOCOUNT ON;\n  {body}\nEND;",
    .BlankTriggerBody = NoTriggerBody, .TriggerBodyTerminated = false, .BeforeTiming = "AFTER", .TriggerFunction = nullptr,
    .ToggleTrigger = "{state} TRIGGER {name} ON {table};", .TriggerOn = "ENABLE", .TriggerOff = "DISABLE",
    .CreateSequence = PlainSequence,
    .SequenceMinimum = nullptr, .SequenceMaximum = nullptr, // the bounds are the type's own
    .ResetSequence = nullptr,
    .CreateProcedure = "CREATE OR ALTER PROCEDURE {name}{params}\nAS\nBEGIN\n  SET NOCOUNT ON;\n  {body}\nEND;",
    .ProcedureParams = "\n  {params}", .NoProcedureParams = "", .ProcedureReturns = nullptr,
    .ExecProcedure = "EXEC {name}{arguments}", .ExecArguments = " {arguments}", .NoExecArguments = "",
    .FunctionRows = SelectFunction, .DropNamesOverload = false,
    .TriggerTemplates = {"  INSERT INTO dbo.AuditLog (TableName, Action, ActionDate)\n  SELECT '{table_text}', '{event_text}', GETDATE();",
                         "  UPDATE {table_sql} SET ModifiedAt = GETDATE()\n  WHERE ID IN (SELECT ID FROM inserted);",
                         "  IF EXISTS (SELECT 1 FROM inserted WHERE Amount < 0)\n  BEGIN\n    RAISERROR('Amount cannot be negative', 16, 1);\n"
                         "    ROLLBACK;\n  END;",
                         "  -- (SQL Server: use IDENTITY or SEQUENCE instead)",
                         "  -- TODO"},
    .ProcedureTemplate = "  DECLARE @v_temp INT;\n  /* TODO: procedure body */",
};

// CreateTrigger makes two objects, the function and the trigger calling it; for a trigger audit_t,
// TriggerFunction names the function audit_t_fn. {quote} opens and closes the body, so its text
// must not occur inside. {bound} is for a start outside the default range: an ascending sequence
// begins at 1 or above, so START WITH 0 needs MINVALUE 0, and a descending one from 10 needs
// MAXVALUE 10, its default maximum being -1. The audit template writes TG_OP, which the server
// sets for each event.
constexpr TObjectDDLForms PostgreSQLObjects = {
    .RebuildIndex = nullptr,
    // A row trigger that returned NEW on DELETE would cancel every delete. The trigger is
    // named within its table and takes no schema; its function does.
    .CreateTrigger = "CREATE OR REPLACE FUNCTION {function}()\n  RETURNS trigger LANGUAGE plpgsql AS\n{quote}\nBEGIN\n  {body}\n"
                     "  IF TG_OP = 'DELETE' THEN\n    RETURN OLD;\n  END IF;\n  RETURN NEW;\nEND;\n{quote};\n\n"
                     "CREATE TRIGGER {own_name}\n  {timing} {event}\n  ON {table}\n  FOR EACH ROW EXECUTE FUNCTION {function}();",
    .BlankTriggerBody = NoTriggerBody, .TriggerBodyTerminated = false, .BeforeTiming = nullptr, .TriggerFunction = "{name}_fn",
    .ToggleTrigger = "ALTER TABLE {table} {state} TRIGGER {own_name};", .TriggerOn = "ENABLE", .TriggerOff = "DISABLE",
    .CreateSequence = PlainSequence,
    .SequenceMinimum = "\n  MINVALUE {start}", .SequenceMaximum = "\n  MAXVALUE {start}",
    .ResetSequence = "ALTER SEQUENCE {name} RESTART WITH {value};",
    .CreateProcedure = "CREATE OR REPLACE PROCEDURE {name}{params}\nLANGUAGE plpgsql AS\n{quote}\nBEGIN\n  {body}\nEND;\n{quote};",
    .ProcedureParams = " ({params})", .NoProcedureParams = " ()", .ProcedureReturns = nullptr,
    .ExecProcedure = CallProcedure, .ExecArguments = "({arguments})", .NoExecArguments = "()",
    // CALL takes procedures only; a set-returning function is read as a table.
    .FunctionRows = "SELECT * FROM {name}({arguments})",
    // The catalogue's own argument text names one overload; without it an overloaded name is refused.
    .DropNamesOverload = true,
    // The statement's frame returns OLD for DELETE and NEW otherwise, so the bodies leave
    // the RETURN to it: a RETURN NEW here would skip deletes.
    .TriggerTemplates = {"  INSERT INTO audit_log(table_name, action, action_date)\n  VALUES ('{table_text}', TG_OP, NOW());",
                         "  NEW.modified_at := NOW();",
                         "  IF NEW.amount < 0 THEN\n    RAISE EXCEPTION 'Amount cannot be negative';\n  END IF;",
                         "  NEW.id := nextval('seq_{table_text}_id');",
                         "  -- TODO"},
    .ProcedureTemplate = "  /* TODO: procedure body */",
};

// NOCACHE keeps the server from reserving numbers ahead, which saves gaps after a restart and
// costs speed. The blank trigger template and ProcedureTemplate carry NULL; because a PL/SQL block
// needs at least one statement. The handler in CreateProcedure raises the error again, so the
// caller still receives it; without RAISE it would vanish there. Row values are written :NEW with
// a colon in the body.
constexpr TObjectDDLForms OracleObjects = {
    .RebuildIndex = "ALTER INDEX {name} REBUILD;",
    .CreateTrigger = "CREATE OR REPLACE TRIGGER {name}\n  {timing} {event} ON {table}\n  FOR EACH ROW\nBEGIN\n  {body}\nEND {name};",
    .BlankTriggerBody = NoTriggerBody, .TriggerBodyTerminated = false, .BeforeTiming = nullptr, .TriggerFunction = nullptr,
    .ToggleTrigger = "ALTER TRIGGER {name} {state};", .TriggerOn = "ENABLE", .TriggerOff = "DISABLE",
    .CreateSequence = "CREATE SEQUENCE {name}\n  START WITH {start}\n  INCREMENT BY {increment}{bound}\n  NOCACHE;",
    .SequenceMinimum = "\n  MINVALUE {start}", .SequenceMaximum = "\n  MAXVALUE {start}",
    .ResetSequence = "-- Oracle: drop and recreate or use ALTER SEQUENCE\nALTER SEQUENCE {name} RESTART START WITH {value};",
    .CreateProcedure = "CREATE OR REPLACE PROCEDURE {name}{params} AS\nBEGIN\n  {body}\nEXCEPTION WHEN OTHERS THEN RAISE;\nEND {name};",
    .ProcedureParams = " ({params})", .NoProcedureParams = " ()", .ProcedureReturns = nullptr,
    .ExecProcedure = CallProcedure, .ExecArguments = "({arguments})", .NoExecArguments = "()",
    .FunctionRows = SelectFunction, .DropNamesOverload = false,
    .TriggerTemplates = {"  INSERT INTO audit_log(table_name, action, action_date)\n  VALUES ('{table_text}', '{event_text}', SYSDATE);",
                         "  :NEW.MODIFIED_AT := SYSDATE;",
                         "  IF :NEW.AMOUNT < 0 THEN\n    RAISE_APPLICATION_ERROR(-20001, 'Amount cannot be negative');\n  END IF;",
                         "  SELECT SEQ_{table}_ID.NEXTVAL INTO :NEW.ID FROM DUAL;",
                         "  NULL; -- TODO"},
    .ProcedureTemplate = "  NULL; /* TODO: procedure body */",
};

// A SQLite trigger body takes INSERT, UPDATE, DELETE and SELECT only. The check template therefore
// has no IF: it selects RAISE(ABORT, ...) with the condition in WHERE, and a row with amount -5
// aborts the statement while one with 5 selects nothing. With IF NOT EXISTS a trigger already
// present under that name stays as it was, without an error. Sequences, procedures and switching a
// trigger off have no form, hence the nulls.
constexpr TObjectDDLForms SQLiteObjects = {
    .RebuildIndex = nullptr,
    .CreateTrigger = "CREATE TRIGGER IF NOT EXISTS {name}\n  {timing} {event} ON {table}\n  FOR EACH ROW\nBEGIN\n  {body}\nEND;",
    // SQLite wants at least one statement, each closed by ";", and no empty one.
    .BlankTriggerBody = "  SELECT 1; -- TODO: trigger body", .TriggerBodyTerminated = true, .BeforeTiming = nullptr,
    .TriggerFunction = nullptr,
    .ToggleTrigger = nullptr, .TriggerOn = "ENABLE", .TriggerOff = "DISABLE",
    .CreateSequence = nullptr,
    .SequenceMinimum = nullptr, .SequenceMaximum = nullptr,
    .ResetSequence = nullptr,
    .CreateProcedure = nullptr, .ProcedureParams = "", .NoProcedureParams = "", .ProcedureReturns = nullptr,
    .ExecProcedure = CallProcedure, .ExecArguments = "({arguments})", .NoExecArguments = "()",
    .FunctionRows = SelectFunction, .DropNamesOverload = false,
    .TriggerTemplates = {"  INSERT INTO audit_log(table_name, action, action_date)\n  VALUES ('{table_text}', '{event_text}', DATETIME('now'));",
                         "  -- SQLite: no BEFORE UPDATE timestamp trick \u2014 use application logic",
                         "  SELECT RAISE(ABORT, 'Amount cannot be negative')\n  WHERE NEW.amount < 0;",
                         "  -- TODO",
                         "  -- TODO"},
    .ProcedureTemplate = "  /* TODO */",
};

// Where the engine is unknown, no trigger or procedure frame is offered and those forms stay null.
// Sequences have the standard's syntax and keep theirs, bounds included.
constexpr TObjectDDLForms StandardObjects = {
    .RebuildIndex = nullptr, .CreateTrigger = nullptr,
    .BlankTriggerBody = NoTriggerBody, .TriggerBodyTerminated = false, .BeforeTiming = nullptr, .TriggerFunction = nullptr,
    .ToggleTrigger = nullptr, .TriggerOn = "ENABLE", .TriggerOff = "DISABLE",
    .CreateSequence = PlainSequence,
    .SequenceMinimum = "\n  MINVALUE {start}", .SequenceMaximum = "\n  MAXVALUE {start}",
    .ResetSequence = nullptr,
    .CreateProcedure = nullptr, .ProcedureParams = "", .NoProcedureParams = "", .ProcedureReturns = nullptr,
    .ExecProcedure = CallProcedure, .ExecArguments = "({arguments})", .NoExecArguments = "()",
    .FunctionRows = SelectFunction, .DropNamesOverload = false,
    .TriggerTemplates = {NoTriggerBody, NoTriggerBody, NoTriggerBody, NoTriggerBody, NoTriggerBody},
    .ProcedureTemplate = "  /* TODO */",
};

// ---------------------------------------------------------------- the records

constexpr TGroupingForm N = gfNative, R = gfWithRollup, E = gfEmulated;
// Query shapes in which a row lock cannot be asked for, one bit each. Result rows of a grouping,
// DISTINCT, window or UNION no longer stand for single table rows, so there is nothing to lock.
// Records add what their engine refuses beyond that: Firebird joins and derived tables, PostgreSQL
// outer joins, Oracle a row limit. A LockLimits of 0 names no such shape.
constexpr unsigned Plain = llAggregate | llDistinct | llWindow | llCompound;
// Lengths in Limits count characters, while the engines often limit bytes. Firebird's 32,765 bytes
// at four per UTF-8 character leave 8191, MySQL's 65,535 leave 16,383, and SQL Server's 8000 bytes
// at two per NCHAR character leave 4000.
constexpr int Unbounded = 10485760; // PostgreSQL's longest declared VARCHAR, for engines without a lower one
// %1 takes the table's name; every column gets its default. MySQL does not know DEFAULT VALUES and
// Oracle has no such clause either, so these two records carry their own text.
constexpr const char *DefaultValues = "INSERT INTO %1 DEFAULT VALUES";

// DialectInfo indexes this array by enum value, so a new dialect goes in at its enum position. The
// outer fields are named, but many inner groups are positional: a value added to or dropped from
// the middle of one shifts those behind it, and where the types agree the compiler stays silent.
// Null and empty differ: empty text can be written into a statement as it is, while null, allowed
// only in fields Complete does not test (HeadLimit, ReplaceView, RollupCaveat), must be tested by
// the reader first.
constexpr TSQLDialectInfo Records[] = {
    {.Dialect = sdFirebird,
     .Name = "Firebird", .StoredName = "Firebird", .EngineName = "Firebird", .FamilyName = "Firebird", .ScriptName = "Firebird",
     .DriverIds = "FB FBEMBED", .QtDriver = "QIBASE", .QtDriverAliases = "", .FileSuffixes = "fdb", .DefaultPort = 3050, .DefaultUser = "SYSDBA",
     .Quoting = {'"', '"', false, true, nfUpper, nfUpper},
     .Lexing = {false, false, false, false},
     .ReservedWords = FirebirdWords,
     .Objects = {true, true, true, true, true, true, true, false, false},
     .Limits = {.NameBytes = 31, .CharLength = 8191, .VarcharLength = 8191, .TimeDigits = 0}, // 32 765 bytes of UTF-8
     .Types = {"SMALLINT", "SMALLINT", "INTEGER", "INTEGER", "BIGINT", "BOOLEAN", "NUMERIC", "FLOAT", "DOUBLE PRECISION",
               "CHAR", "VARCHAR", "BLOB SUB_TYPE TEXT", "CHAR", "VARCHAR", "BLOB",
               "DATE", "TIME", "TIME", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP",
               "BLOB SUB_TYPE TEXT", "BLOB SUB_TYPE TEXT", "CHAR(36)", "VARCHAR", "VARCHAR", "SMALLINT"},
     .BuilderTypes = FirebirdTypes,
     .Select = {.Materialized = false, .Recursive = true, .HeadLimit = " FIRST ", .HeadLimitFirst = true,
                .TailLimit = nullptr, .TailLimitEnd = nullptr, .CompoundLimit = "\nFETCH FIRST %1 ROWS ONLY",
                .BlockParentheses = false, .LimitOffsetPaging = false, .PagingNeedsOrder = false, .RowsPaging = false,
                .Grouping = {E, E, E}, .RollupTakesOrder = true, .FullJoin = true, .CrossJoin = true, .Apply = false,
                .Lateral = false, .TrueCondition = "TRUE", .Intersect = false, .Except = "EXCEPT", .IntersectFirst = false,
                .Locks = {nullptr, "WITH LOCK", nullptr, nullptr, nullptr, nullptr, "PLAN "}, .LockPlace = lpTail,
                .LockLimits = Plain | llJoin | llDerived, .NoLockReason = nullptr, .Iif = true, .TypedDateLiterals = false},
     .Patterns = {"{col} SIMILAR TO {v}", "{col} SIMILAR TO {v}", true, false},
     .LateralJoins = true, // since 4.0
     .TableSchemas = "",
     .RollupCaveat = nullptr,
     .Literals = {"X'", "'", "TRUE", "FALSE"},
     // The driver rounds scaled integers through double and timestamps to milliseconds.
     // A UTF8 link hands text of the OCTETS character set over as characters, losing bytes that are no UTF-8.
     .DataCompare = {nullptr, " ROWS %1", "CAST(%1 AS VARCHAR(8191) CHARACTER SET OCTETS)", "", true, "X'%1'",
                     "CAST(%1 AS VARCHAR(64))", nullptr, "", 18, nullptr, 0, "CAST(%1 AS BLOB SUB_TYPE 0)", nullptr, nullptr, "%1 + 0", 4},
     .Alter = {tfTypeKeyword, " TYPE ", rfAlterTo, " ADD ", " DROP ", " DROP CONSTRAINT ", trCopyRows, false, true,
               nullptr, nullptr, " ALTER %1 COMPUTED BY (%2)"},
     .KeyActions = {false, true, true},
     .ResultPaging = {bpFirstSkip, false, false},
     .Builder = {rtReturning, false, // no RETURNING * before 4
                 // The table stays in the catalogue after the session: RECREATE lets the statement run again.
                 {"-- Firebird: global temporary tables\nRECREATE GLOBAL TEMPORARY TABLE ", "_TMP", true,
                  "\n) ON COMMIT DELETE ROWS;"},
                 " ON DELETE NO ACTION ON UPDATE CASCADE"}, // no RESTRICT; NO ACTION refuses the delete the same way
     .Wizard = {FirebirdColumnTypes, FirebirdColumnTypes, FirebirdParamTypes, FirebirdParamModes,
                TriggerTimings, FirebirdTriggerEvents},
     .TableAliasAs = true, .SingleRowTable = "RDB$DATABASE", .ReplaceView = "CREATE OR ALTER VIEW ", .DropIfExists = false, .TruncateTable = false,
     .AddConstraint = true, .DefaultRowInsert = DefaultValues,
     .InsertReturning = true, .TransactionalDml = true, .TransactionalDdl = true,
     .TableDDL = {ifClause, " GENERATED BY DEFAULT AS IDENTITY", "", true, "IDENTITY", "", "",
                  " COMPUTED BY (%1)", " COMPUTED BY (%1)", true, false, false, false, "",
                  {"GEN_%1_ID", "TRG_%1_BI",
                   "\n-- Firebird 2.5 auto-increment for %1\nCREATE GENERATOR %3;\nSET GENERATOR %3 TO 0;\n\nSET TERM ^ ;\n"
                   "CREATE OR ALTER TRIGGER %4 FOR %1\n  ACTIVE BEFORE INSERT POSITION 0\nAS BEGIN\n  IF (NEW.%2 IS NULL) THEN\n"
                   "    NEW.%2 = GEN_ID(%3, 1);\nEND^\nSET TERM ; ^\n\n"}, nlSetDrop, true, true, "", false, false, false, false},
     .IndexDDL = {"DESCENDING ", "COMPUTED BY (%1)", false, "", "", "", false, false, false, false},
     .ObjectDDL = FirebirdObjects},

    {.Dialect = sdInterBase,
     .Name = "InterBase", .StoredName = "InterBase", .EngineName = "InterBase", .FamilyName = "Firebird", .ScriptName = "InterBase",
     .DriverIds = "IB IBLITE", .QtDriver = "QIBASE", .QtDriverAliases = "", .FileSuffixes = "gdb ib", .DefaultPort = 3050, .DefaultUser = "SYSDBA",
     .Quoting = {'"', '"', false, true, nfUpper, nfUpper},
     .Lexing = {false, false, false, false},
     .ReservedWords = FirebirdWords,
     .Objects = {true, true, true, true, true, false, true, false, false},
     .Limits = {.NameBytes = 31, .CharLength = 8191, .VarcharLength = 8191, .TimeDigits = 0},
     .Types = {"SMALLINT", "SMALLINT", "INTEGER", "INTEGER", "BIGINT", "BOOLEAN", "NUMERIC", "FLOAT", "DOUBLE PRECISION",
               "CHAR", "VARCHAR", "BLOB SUB_TYPE TEXT", "CHAR", "VARCHAR", "BLOB",
               "DATE", "TIME", "TIME", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP",
               "BLOB SUB_TYPE TEXT", "BLOB SUB_TYPE TEXT", "CHAR(36)", "VARCHAR", "VARCHAR", "SMALLINT"},
     .BuilderTypes = FirebirdTypes,
     .Select = {.Materialized = false, .Recursive = false, .HeadLimit = nullptr, .HeadLimitFirst = false,
                .TailLimit = "\nROWS ", .TailLimitEnd = "", .CompoundLimit = "\nROWS %1",
                .BlockParentheses = false, .LimitOffsetPaging = false, .PagingNeedsOrder = false, .RowsPaging = true,
                .Grouping = {E, E, E}, .RollupTakesOrder = true, .FullJoin = true, .CrossJoin = false, .Apply = false,
                .Lateral = false, .TrueCondition = "1 = 1", .Intersect = false, .Except = "EXCEPT", .IntersectFirst = false,
                .Locks = {nullptr, "FOR UPDATE", nullptr, nullptr, nullptr, nullptr, "PLAN "}, .LockPlace = lpTail,
                .LockLimits = Plain, .NoLockReason = nullptr, .Iif = false, .TypedDateLiterals = false},
     .Patterns = {"{col} LIKE {v}  /* no native REGEXP in InterBase */", "{col} LIKE {v}  /* no SIMILAR TO in InterBase */",
                  false, false},
     .LateralJoins = false,
     .TableSchemas = "",
     .RollupCaveat = nullptr,
     .Literals = {"X'", "'", "1", "0"},
     // A UTF8 link hands text of the OCTETS character set over as characters, losing bytes that are no UTF-8.
     .DataCompare = {nullptr, " ROWS %1", "CAST(%1 AS VARCHAR(8191) CHARACTER SET OCTETS)", "", true, "X'%1'",
                     "CAST(%1 AS VARCHAR(64))", nullptr, "", 18, nullptr, 0, "CAST(%1 AS BLOB SUB_TYPE 0)", nullptr, nullptr, "%1 + 0", 4},
     .Alter = {tfTypeKeyword, " TYPE ", rfAlterTo, " ADD ", " DROP ", " DROP CONSTRAINT ", trCopyRows, false, true,
               nullptr, nullptr, " ALTER %1 COMPUTED BY (%2)"},
     .KeyActions = {false, true, true},
     .ResultPaging = {bpRowsTo, false, false},
     .Builder = {rtReturning, false,
                 {"-- Firebird: global temporary tables\nCREATE GLOBAL TEMPORARY TABLE ", "_TMP", true,
                  "\n) ON COMMIT DELETE ROWS;"},
                 ""},
     .Wizard = {FirebirdColumnTypes, FirebirdColumnTypes, FirebirdParamTypes, FirebirdParamModes,
                TriggerTimings, TriggerEvents},
     .TableAliasAs = true, .SingleRowTable = "RDB$DATABASE", .ReplaceView = "CREATE OR ALTER VIEW ", .DropIfExists = false, .TruncateTable = false,
     .AddConstraint = true, .DefaultRowInsert = DefaultValues,
     .InsertReturning = false, .TransactionalDml = true, .TransactionalDdl = true,
     // InterBase has no identity columns: a generator and a trigger number them.
     .TableDDL = {ifSequence, "", "", true, "", "", "",
                  " COMPUTED BY (%1)", " COMPUTED BY (%1)", true, false, false, false, "",
                  {"GEN_%1_ID", "TRG_%1_BI",
                   "\n-- Firebird 2.5 auto-increment for %1\nCREATE GENERATOR %3;\nSET GENERATOR %3 TO 0;\n\nSET TERM ^ ;\n"
                   "CREATE OR ALTER TRIGGER %4 FOR %1\n  ACTIVE BEFORE INSERT POSITION 0\nAS BEGIN\n  IF (NEW.%2 IS NULL) THEN\n"
                   "    NEW.%2 = GEN_ID(%3, 1);\nEND^\nSET TERM ; ^\n\n"}, nlNone, true, true, "", false, false, false, false},
     .IndexDDL = {"DESCENDING ", "COMPUTED BY (%1)", false, "", "", "", false, false, false, false},
     .ObjectDDL = InterBaseObjects},

    {.Dialect = sdMySQL,
     .Name = "MySQL", .StoredName = "MySQL", .EngineName = "MySQL and MariaDB", .FamilyName = "MySQL", .ScriptName = "MySQL/MariaDB",
     .DriverIds = "MySQL", .QtDriver = "QMYSQL", .QtDriverAliases = "QMARIADB", .FileSuffixes = "", .DefaultPort = 3306, .DefaultUser = "root",
     .Quoting = {'`', '`', true, false, nfNone, nfNone},
     .Lexing = {true, false, false, true},
     .ReservedWords = MySQLWords,
     .Objects = {true, true, false, true, true, false, true, true, false},
     .Limits = {.NameBytes = 64, .CharLength = 255, .VarcharLength = 16383, .TimeDigits = 0},
     .Types = {"TINYINT", "SMALLINT", "MEDIUMINT", "INTEGER", "BIGINT", "BOOLEAN", "DECIMAL", "FLOAT", "DOUBLE",
               "CHAR", "VARCHAR", "LONGTEXT", "BINARY", "VARBINARY", "LONGBLOB",
               "DATE", "TIME", "TIME", "DATETIME", "DATETIME", "TIMESTAMP",
               "JSON", "JSON", "CHAR(36)", "ENUM", "SET", "YEAR"},
     .BuilderTypes = MySQLTypes,
     .Select = {.Materialized = false, .Recursive = true, .HeadLimit = nullptr, .HeadLimitFirst = false,
                .TailLimit = "\nLIMIT ", .TailLimitEnd = "", .CompoundLimit = "\nLIMIT %1",
                .BlockParentheses = true, .LimitOffsetPaging = true, .PagingNeedsOrder = false, .RowsPaging = false,
                .Grouping = {R, E, E}, .RollupTakesOrder = false, .FullJoin = false, .CrossJoin = true, .Apply = false,
                .Lateral = false, .TrueCondition = "TRUE", .Intersect = true, .Except = "EXCEPT", .IntersectFirst = true,
                .Locks = {nullptr, "FOR UPDATE", "LOCK IN SHARE MODE", "FOR UPDATE SKIP LOCKED", nullptr, nullptr, nullptr},
                .LockPlace = lpTail, .LockLimits = 0, .NoLockReason = nullptr, .Iif = false, .TypedDateLiterals = false},
     .Patterns = {"{col} REGEXP {v}", "{col} REGEXP {v}", false, true},
     .LateralJoins = false, // MariaDB has no LATERAL
     .TableSchemas = nullptr,
     .RollupCaveat = "WITH ROLLUP gives no total row where no row is grouped",
     .Literals = {"X'", "'", "1", "0"},
     // A FLOAT is written with six digits.
     // A decimal literal past 65 digits, or 38 after the point, is cut without a word (1e300 written
     // out becomes 1e65, 1e-79 becomes 0): such a number goes in exponent notation, as a double.
     // An AUTO_INCREMENT column takes a 0 for the next number unless the session says otherwise.
     .DataCompare = {nullptr, " LIMIT %1", "CAST(%1 AS BINARY)", "", true, "X'%1'", nullptr, "CAST(%1 AS DOUBLE)", "", 65, "b'%1'", 38,
                     nullptr, "SET @qv_sync_mode = @@SESSION.sql_mode;\nSET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_AUTO_VALUE_ON_ZERO');\n",
                     "SET SESSION sql_mode = @qv_sync_mode;\n"},
     .Alter = {tfModify, " MODIFY COLUMN ", rfRenameColumn, " ADD COLUMN ", " DROP COLUMN ", " DROP FOREIGN KEY ", trRenameTable, false, false,
               " DROP PRIMARY KEY", nullptr, nullptr, cmAlterTable},
     .KeyActions = {true, true, true},
     .ResultPaging = {bpLimitOffset, true, true},
     .Builder = {rtNone, false, {"CREATE TEMPORARY TABLE ", "_tmp", true, "\n);"}, " ON DELETE RESTRICT ON UPDATE CASCADE"},
     .Wizard = {MySQLColumnTypes, MySQLColumnTypes, MySQLParamTypes, MySQLParamModes,
                TriggerTimings, TriggerEvents},
     .TableAliasAs = true, .SingleRowTable = "", .ReplaceView = "CREATE OR REPLACE VIEW ", .DropIfExists = true, .TruncateTable = true,
     .AddConstraint = true, .DefaultRowInsert = "INSERT INTO %1 () VALUES ()",
     .InsertReturning = false, .TransactionalDml = false, .TransactionalDdl = false, // non-transactional tables keep what ran
     .TableDDL = {ifClause, " AUTO_INCREMENT", "", true, "AUTO_INCREMENT", "KEY %2(%1)", " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4",
                  " AS (%1) VIRTUAL", " AS (%1) STORED", true, false, true, false, "",
                  {"", "", ""}, nlWithType, false, false, " ENGINE=InnoDB DEFAULT COLLATE=%1", true, true, false, true},
     .IndexDDL = {"", "", false, "fulltext spatial", "HASH BTREE", "btree", true, false, false, false},
     .ObjectDDL = MySQLObjects},

    {.Dialect = sdSQLServer,
     .Name = "SQL Server", .StoredName = "SQLServer", .EngineName = "SQL Server", .FamilyName = "SQL Server", .ScriptName = "SQL Server",
     .DriverIds = "MSSQL", .QtDriver = "QODBC", .QtDriverAliases = "", .FileSuffixes = "", .DefaultPort = 1433, .DefaultUser = "sa",
     .Quoting = {'[', ']', false, false, nfNone, nfNone},
     .Lexing = {false, true, false, false},
     .ReservedWords = SQLServerWords,
     .Objects = {true, true, false, true, true, true, false, true, false},
     .Limits = {.NameBytes = 128, .CharLength = 4000, .VarcharLength = 4000, .TimeDigits = 7},
     .Types = {"SMALLINT", "SMALLINT", "INT", "INTEGER", "BIGINT", "BIT", "NUMERIC", "REAL", "FLOAT",
               "NCHAR", "NVARCHAR", "NVARCHAR(MAX)", "BINARY", "VARBINARY", "VARBINARY(MAX)",
               "DATE", "TIME", "TIME", "DATETIME2", "DATETIMEOFFSET", "DATETIME2",
               "NVARCHAR(MAX)", "NVARCHAR(MAX)", "UNIQUEIDENTIFIER", "NVARCHAR", "NVARCHAR", "SMALLINT"},
     .BuilderTypes = SQLServerTypes,
     .Select = {.Materialized = false, .Recursive = false, .HeadLimit = " TOP ", .HeadLimitFirst = false,
                .TailLimit = nullptr, .TailLimitEnd = nullptr, .CompoundLimit = "\nOFFSET 0 ROWS FETCH NEXT %1 ROWS ONLY",
                .BlockParentheses = false, .LimitOffsetPaging = false, .PagingNeedsOrder = true, .RowsPaging = false,
                .Grouping = {N, N, N}, .RollupTakesOrder = true, .FullJoin = true, .CrossJoin = true, .Apply = true,
                .Lateral = false, .TrueCondition = "1 = 1", .Intersect = true, .Except = "EXCEPT", .IntersectFirst = true,
                .Locks = {nullptr, "UPDLOCK, ROWLOCK", "REPEATABLEREAD", "UPDLOCK, READPAST", "NOLOCK", "UPDLOCK", nullptr},
                .LockPlace = lpTableHint, .LockLimits = 0, .NoLockReason = nullptr, .Iif = true, .TypedDateLiterals = false},
     .Patterns = {"{col} LIKE {v}  /* no native REGEXP in SQL Server */", "{col} LIKE {v}  /* no SIMILAR TO in SQL Server */",
                  false, false},
     .LateralJoins = false, // APPLY stands in its place
     .TableSchemas = nullptr,
     .RollupCaveat = nullptr,
     .Literals = {"0x", "", "1", "0"},
     .DataCompare = {"TOP (%1) ", nullptr, "%1 COLLATE Latin1_General_BIN2", "", false, "0x%1", nullptr, nullptr, "", 0, nullptr},
     .Alter = {tfBlank, " ALTER COLUMN ", rfSpRename, " ADD ", " DROP COLUMN ", " DROP CONSTRAINT ", trSpRename, false, false,
               nullptr, nullptr, nullptr, cmExtendedProperty},
     .KeyActions = {false, true, true},
     .ResultPaging = {bpOffsetFetch, false, false},
     .Builder = {rtOutput, true, {"CREATE TABLE #", "", false, "\n);"}, ""},
     .Wizard = {SQLServerColumnTypes, std::span(SQLServerColumnTypes).first(std::size(SQLServerColumnTypes) - 1),
                SQLServerParamTypes, SQLServerParamModes,
                SQLServerTriggerTimings, TriggerEvents},
     .TableAliasAs = true, .SingleRowTable = "", .ReplaceView = "CREATE OR ALTER VIEW ", .DropIfExists = true, .TruncateTable = true,
     .AddConstraint = true, .DefaultRowInsert = DefaultValues,
     .InsertReturning = false, .TransactionalDml = true, .TransactionalDdl = true,
     .TableDDL = {ifClause, " IDENTITY(1,1)", "", true, "IDENTITY", "", "",
                  " AS (%1)", " AS (%1) PERSISTED", false, false, false, false, "NONCLUSTERED",
                  {"", "", ""}, nlWithType, false, false, "", false, true, false, false},
     .IndexDDL = {"", "", false, "", "", "", false, false, false, false},
     .ObjectDDL = SQLServerObjects},

    {.Dialect = sdPostgreSQL,
     .Name = "PostgreSQL", .StoredName = "PostgreSQL", .EngineName = "PostgreSQL", .FamilyName = "PostgreSQL", .ScriptName = "PostgreSQL",
     .DriverIds = "PG", .QtDriver = "QPSQL", .QtDriverAliases = "", .FileSuffixes = "", .DefaultPort = 5432, .DefaultUser = "postgres",
     .Quoting = {'"', '"', false, false, nfLower, nfLower},
     .Lexing = {false, false, true, false},
     .ReservedWords = PostgreSQLWords,
     .Objects = {true, true, true, true, true, false, false, false, true},
     .Limits = {.NameBytes = 63, .CharLength = Unbounded, .VarcharLength = Unbounded, .TimeDigits = 6},
     .Types = {"SMALLINT", "SMALLINT", "INTEGER", "INTEGER", "BIGINT", "BOOLEAN", "NUMERIC", "REAL", "DOUBLE PRECISION",
               "CHAR", "VARCHAR", "TEXT", "BYTEA", "BYTEA", "BYTEA",
               "DATE", "TIME", "TIMETZ", "TIMESTAMP", "TIMESTAMPTZ", "TIMESTAMP",
               "JSON", "JSONB", "UUID", "VARCHAR", "VARCHAR", "SMALLINT"},
     .BuilderTypes = PostgreSQLTypes,
     .Select = {.Materialized = true, .Recursive = true, .HeadLimit = nullptr, .HeadLimitFirst = false,
                .TailLimit = "\nLIMIT ", .TailLimitEnd = "", .CompoundLimit = "\nLIMIT %1",
                .BlockParentheses = true, .LimitOffsetPaging = true, .PagingNeedsOrder = false, .RowsPaging = false,
                .Grouping = {N, N, N}, .RollupTakesOrder = true, .FullJoin = true, .CrossJoin = true, .Apply = false,
                .Lateral = true, .TrueCondition = "TRUE", .Intersect = true, .Except = "EXCEPT", .IntersectFirst = true,
                .Locks = {nullptr, "FOR UPDATE", "FOR SHARE", "FOR UPDATE SKIP LOCKED", nullptr, nullptr, nullptr},
                .LockPlace = lpTail, .LockLimits = Plain | llOuterJoin, .NoLockReason = nullptr, .Iif = false,
                .TypedDateLiterals = false},
     .Patterns = {"{col} ~ {v}", "{col} SIMILAR TO {v}", false, false},
     .LateralJoins = true,
     .TableSchemas = nullptr,
     .RollupCaveat = nullptr,
     .Literals = {"'\\x", "'::bytea", "TRUE", "FALSE"},
     .DataCompare = {nullptr, " LIMIT %1", "CAST(%1 AS TEXT) COLLATE \"C\"", " NULLS FIRST", true, "decode('%1', 'hex')", nullptr,
                     nullptr, "+00", 0, "B'%1'"},
     .Alter = {tfPgUsing, " ALTER COLUMN ", rfRenameColumn, " ADD COLUMN ", " DROP COLUMN ", " DROP CONSTRAINT ", trAlterRenameTo, true, false,
               nullptr, " DROP EXPRESSION"},
     .KeyActions = {true, true, true},
     .ResultPaging = {bpLimitOffset, false, false},
     .Builder = {rtReturning, true, {"CREATE TEMP TABLE ", "_tmp", true, "\n) ON COMMIT DROP;"},
                 " ON DELETE RESTRICT ON UPDATE CASCADE"},
     .Wizard = {PostgreSQLColumnTypes, PostgreSQLColumnTypes, PostgreSQLParamTypes, PostgreSQLParamModes,
                TriggerTimings, TriggerEvents},
     .TableAliasAs = true, .SingleRowTable = "", .ReplaceView = "CREATE OR REPLACE VIEW ", .DropIfExists = true, .TruncateTable = true,
     .AddConstraint = true, .DefaultRowInsert = DefaultValues,
     .InsertReturning = true, .TransactionalDml = true, .TransactionalDdl = true,
     // An identity keeps the column's own type (SERIAL would widen a SMALLINT) and takes explicit values.
     .TableDDL = {ifClause, " GENERATED BY DEFAULT AS IDENTITY", "", true, "SERIAL", "", "",
                  " GENERATED ALWAYS AS (%1) STORED", " GENERATED ALWAYS AS (%1) STORED", true, true, false, true, "",
                  {"%1_%2_seq", "",
                   // nextval folds an unquoted name to lower case; the quoted name finds the sequence as created.
                   "\n-- PostgreSQL sequence for %1\nCREATE SEQUENCE %3 START 1 INCREMENT 1;\n"
                   "ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT nextval(%5);\n\n"}, nlSetDrop, false, false, "", false, false, true, false},
     .IndexDDL = {"", "", true, "", nullptr, "btree", false, true, true, false},
     .ObjectDDL = PostgreSQLObjects},

    {.Dialect = sdOracle,
     .Name = "Oracle", .StoredName = "Oracle", .EngineName = "Oracle", .FamilyName = "Oracle", .ScriptName = "Oracle",
     .DriverIds = "Ora", .QtDriver = "QOCI", .QtDriverAliases = "", .FileSuffixes = "", .DefaultPort = 1521, .DefaultUser = "sys",
     .Quoting = {'"', '"', false, true, nfUpper, nfUpper},
     .Lexing = {false, false, false, false},
     .ReservedWords = OracleWords,
     .Objects = {true, true, true, true, true, false, false, false, false},
     .Limits = {.NameBytes = 30, .CharLength = 4000, .VarcharLength = 4000, .TimeDigits = 0},
     .Types = {"NUMBER(3)", "NUMBER(5)", "NUMBER(7)", "NUMBER(10)", "NUMBER(19)", "NUMBER(1)", "NUMBER", "BINARY_FLOAT",
               "BINARY_DOUBLE", "CHAR", "VARCHAR2", "CLOB", "RAW", "RAW", "BLOB",
               "DATE", "TIMESTAMP", "TIMESTAMP WITH TIME ZONE", "TIMESTAMP", "TIMESTAMP WITH TIME ZONE", "TIMESTAMP",
               "CLOB", "CLOB", "CHAR(36)", "VARCHAR2", "VARCHAR2", "NUMBER(4)"},
     .BuilderTypes = {},
     .Select = {.Materialized = false, .Recursive = false, .HeadLimit = nullptr, .HeadLimitFirst = false,
                .TailLimit = "\nFETCH FIRST ", .TailLimitEnd = " ROWS ONLY", .CompoundLimit = "\nFETCH FIRST %1 ROWS ONLY",
                .BlockParentheses = false, .LimitOffsetPaging = false, .PagingNeedsOrder = false, .RowsPaging = false,
                .Grouping = {N, N, N}, .RollupTakesOrder = true, .FullJoin = true, .CrossJoin = true, .Apply = true,
                .Lateral = true, .TrueCondition = "1 = 1", .Intersect = true, .Except = "MINUS", .IntersectFirst = false,
                .Locks = {nullptr, "FOR UPDATE", nullptr, "FOR UPDATE SKIP LOCKED", nullptr, nullptr, nullptr},
                .LockPlace = lpTail, .LockLimits = Plain | llRowLimit, .NoLockReason = nullptr, .Iif = false,
                .TypedDateLiterals = true},
     .Patterns = {"REGEXP_LIKE({col}, {v})", "REGEXP_LIKE({col}, {v})", false, true},
     .LateralJoins = true,
     .TableSchemas = nullptr,
     .RollupCaveat = nullptr,
     .Literals = {"HEXTORAW('", "')", "1", "0"},
     .DataCompare = {nullptr, " FETCH FIRST %1 ROWS ONLY", "NLSSORT(%1, 'NLS_SORT=BINARY')", " NULLS FIRST", false,
                     "HEXTORAW('%1')", nullptr, nullptr, "", 0, nullptr},
     .Alter = {tfOracleModify, " MODIFY (", rfRenameColumn, " ADD ", " DROP COLUMN ", " DROP CONSTRAINT ", trAlterRenameTo, false, false},
     .KeyActions = {false, false, false}, // ON DELETE CASCADE and SET NULL only
     .ResultPaging = {bpOffsetFetch, false, false},
     .Builder = {rtReturningInto, false, {"CREATE GLOBAL TEMPORARY TABLE ", "_TMP", true, "\n)\nON COMMIT PRESERVE ROWS;"}, ""},
     .Wizard = {OracleColumnTypes, OracleColumnTypes, OracleParamTypes, OracleParamModes,
                TriggerTimings, TriggerEvents},
     // DROP ... IF EXISTS only since 23.
     .TableAliasAs = false, .SingleRowTable = "DUAL", .ReplaceView = "CREATE OR REPLACE VIEW ", .DropIfExists = false, .TruncateTable = true,
     .AddConstraint = true,
     .DefaultRowInsert = "INSERT INTO %1 (SELECT NULL FROM DUAL WHERE 1=0)", .InsertReturning = false,
     .TransactionalDml = true, .TransactionalDdl = false, // each DDL statement commits what ran before it
     .TableDDL = {ifClause, " GENERATED ALWAYS AS IDENTITY", "", true, "IDENTITY", "", "",
                  " GENERATED ALWAYS AS (%1) VIRTUAL", " GENERATED ALWAYS AS (%1) STORED", true, true, false, false, "",
                  {"%1_SEQ", "%1_BI",
                   "\n-- Oracle sequence + trigger for %1\nCREATE SEQUENCE %3 START WITH 1 INCREMENT BY 1 NOCACHE;\n\n"
                   "CREATE OR REPLACE TRIGGER %4\n  BEFORE INSERT ON %1\n  FOR EACH ROW\nBEGIN\n  IF :NEW.%2 IS NULL THEN\n"
                   "    SELECT %3.NEXTVAL INTO :NEW.%2 FROM DUAL;\n  END IF;\nEND;\n/\n\n"}, nlWithType, false, false, "", false, false, false, false},
     .IndexDDL = {"", "", false, "", "", "", false, false, false, false},
     .ObjectDDL = OracleObjects},

    {.Dialect = sdSQLite,
     .Name = "SQLite", .StoredName = "SQLite", .EngineName = "SQLite", .FamilyName = "SQLite", .ScriptName = "SQLite",
     .DriverIds = "SQLite", .QtDriver = "QSQLITE", .QtDriverAliases = "", .FileSuffixes = "db sqlite sqlite3 db3", .DefaultPort = 0,
     .DefaultUser = "",
     .Quoting = {'"', '"', false, false, nfNone, nfNone},
     .Lexing = {true, true, false, false},
     .ReservedWords = "",
     .Objects = {true, true, false, false, false, false, false, false, false},
     .Limits = {.NameBytes = 128, .CharLength = Unbounded, .VarcharLength = Unbounded, .TimeDigits = 0},
     .Types = {"SMALLINT", "SMALLINT", "INTEGER", "INTEGER", "BIGINT", "BOOLEAN", "NUMERIC", "REAL", "DOUBLE PRECISION",
               "CHAR", "VARCHAR", "TEXT", "BLOB", "BLOB", "BLOB",
               "DATE", "TIME", "TIME", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP",
               "TEXT", "TEXT", "CHAR(36)", "VARCHAR", "VARCHAR", "INTEGER"},
     .BuilderTypes = {},
     .Select = {.Materialized = false, .Recursive = true, .HeadLimit = nullptr, .HeadLimitFirst = false,
                .TailLimit = "\nLIMIT ", .TailLimitEnd = "", .CompoundLimit = "\nLIMIT %1",
                .BlockParentheses = false, .LimitOffsetPaging = true, .PagingNeedsOrder = false, .RowsPaging = false,
                .Grouping = {E, E, E}, .RollupTakesOrder = true, .FullJoin = true, .CrossJoin = true, .Apply = false,
                .Lateral = false, .TrueCondition = "TRUE", .Intersect = true, .Except = "EXCEPT", .IntersectFirst = false,
                .Locks = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, .LockPlace = lpTail,
                .LockLimits = 0, .NoLockReason = "SQLite has no row locks (a write transaction locks the whole database)",
                .Iif = true, .TypedDateLiterals = false},
     .Patterns = {"{col} REGEXP {v}", "{col} REGEXP {v}", false, true},
     .LateralJoins = false,
     .TableSchemas = "main temp",
     .RollupCaveat = nullptr,
     .Literals = {"X'", "'", "1", "0"},
     .DataCompare = {nullptr, " LIMIT %1", "%1 COLLATE BINARY", "", true, "X'%1'", nullptr, nullptr, "", 0, nullptr, 0, nullptr,
                     nullptr, nullptr, nullptr, 0, "CAST(%1 AS TEXT) COLLATE BINARY"},
     .Alter = {tfSqliteComment, "", rfRenameColumn, " ADD COLUMN ", " DROP COLUMN ", " DROP CONSTRAINT ", trAlterRenameTo, false, false},
     .KeyActions = {true, true, true},
     .ResultPaging = {bpLimitOffset, false, false},
     .Builder = {rtNone, false, {"CREATE TEMP TABLE ", "_tmp", true, "\n);"}, ""},
     .Wizard = {SQLiteColumnTypes, SQLiteColumnTypes, StandardParamTypes, StandardParamModes,
                TriggerTimings, TriggerEvents},
     .TableAliasAs = true, .SingleRowTable = "", .ReplaceView = nullptr, .DropIfExists = true, .TruncateTable = false,
     .AddConstraint = false, .DefaultRowInsert = DefaultValues, .InsertReturning = true,
     .TransactionalDml = true, .TransactionalDdl = true,
     .TableDDL = {ifRowId, " PRIMARY KEY AUTOINCREMENT", "INTEGER", false, "AUTOINCREMENT", "", "",
                  " GENERATED ALWAYS AS (%1) VIRTUAL", " GENERATED ALWAYS AS (%1) STORED", true, true, false, true, "",
                  {"", "", ""}, nlNone, false, false, "", false, false, false, false},
     .IndexDDL = {"", "", false, "", "", "", false, false, false, true},
     .ObjectDDL = SQLiteObjects},

    // An engine unknown (ODBC and drivers without a dialect of their own): the standard's SQL.
    {.Dialect = sdStandard,
     .Name = "Standard", .StoredName = "Standard", .EngineName = "standard SQL", .FamilyName = "Standard", .ScriptName = "Standard SQL",
     .DriverIds = "ODBC MSACC", .QtDriver = "QODBC", .QtDriverAliases = "", .FileSuffixes = "", .DefaultPort = 0, .DefaultUser = "",
     .Quoting = {'"', '"', false, false, nfUpper, nfNone},
     .Lexing = {false, false, true, false},
     .ReservedWords = nullptr,
     .Objects = {false, false, false, false, false, false, false, false, false},
     .Limits = {.NameBytes = 128, .CharLength = Unbounded, .VarcharLength = Unbounded, .TimeDigits = 0},
     .Types = {"SMALLINT", "SMALLINT", "INTEGER", "INTEGER", "BIGINT", "BOOLEAN", "NUMERIC", "REAL", "DOUBLE PRECISION",
               "CHAR", "VARCHAR", "CLOB", "BINARY", "VARBINARY", "BLOB",
               "DATE", "TIME", "TIME WITH TIME ZONE", "TIMESTAMP", "TIMESTAMP WITH TIME ZONE", "TIMESTAMP",
               "CLOB", "CLOB", "CHAR(36)", "VARCHAR", "VARCHAR", "SMALLINT"},
     .BuilderTypes = {},
     .Select = {.Materialized = false, .Recursive = true, .HeadLimit = nullptr, .HeadLimitFirst = false,
                .TailLimit = nullptr, .TailLimitEnd = nullptr, .CompoundLimit = nullptr,
                .BlockParentheses = false, .LimitOffsetPaging = false, .PagingNeedsOrder = false, .RowsPaging = false,
                .Grouping = {N, N, N}, .RollupTakesOrder = true, .FullJoin = true, .CrossJoin = true, .Apply = false,
                .Lateral = true, .TrueCondition = "TRUE", .Intersect = true, .Except = "EXCEPT", .IntersectFirst = true,
                .Locks = {nullptr, "FOR UPDATE", "FOR SHARE", "FOR UPDATE SKIP LOCKED", nullptr, nullptr, nullptr},
                .LockPlace = lpTail, .LockLimits = 0, .NoLockReason = nullptr, .Iif = false, .TypedDateLiterals = false},
     .Patterns = {"{col} REGEXP {v}", "{col} SIMILAR TO {v}", false, false},
     .LateralJoins = true,
     .TableSchemas = nullptr,
     .RollupCaveat = nullptr,
     .Literals = {"X'", "'", "1", "0"},
     .DataCompare = {nullptr, nullptr, "%1", "", false, "X'%1'", nullptr, nullptr, "", 0, nullptr},
     .Alter = {tfTypeKeyword, " ALTER COLUMN ", rfRenameColumn, " ADD COLUMN ", " DROP COLUMN ", " DROP CONSTRAINT ", trAlterRenameTo, false, false},
     .KeyActions = {true, true, true},
     .ResultPaging = {bpNone, false, false},
     .Builder = {rtNone, false, {"CREATE TEMP TABLE ", "_tmp", true, "\n);"}, ""},
     .Wizard = {StandardColumnTypes, StandardAlterTypes, StandardParamTypes, StandardParamModes,
                TriggerTimings, TriggerEvents},
     .TableAliasAs = true, .SingleRowTable = "", .ReplaceView = "CREATE OR REPLACE VIEW ", .DropIfExists = true, .TruncateTable = true,
     .AddConstraint = true, .DefaultRowInsert = DefaultValues,
     .InsertReturning = false, .TransactionalDml = false, .TransactionalDdl = false,
     .TableDDL = {ifClause, " GENERATED ALWAYS AS IDENTITY", "", true, "IDENTITY", "", "",
                  " GENERATED ALWAYS AS (%1) VIRTUAL", " GENERATED ALWAYS AS (%1) STORED", true, true, false, false, "",
                  {"", "", ""}, nlSetDrop, false, false, "", false, false, false, false},
     .IndexDDL = {"", "", false, "", "", "", false, false, false, false},
     .ObjectDDL = StandardObjects},
};

// A record left short by an edit would be read as empty texts: every text a reader
// writes into SQL or shows must be there.
constexpr bool Complete(const TSQLDialectInfo &r)
{
    // These may be empty but not null. Empty is a real answer for some: SQLite has no default
    // user, MySQL needs no one-row table. Fields that may be null, such as ReservedWords and
    // ReplaceView, are left out on purpose; a new text that readers use without a test belongs in
    // this array.
    const char *const texts[] = {r.Name, r.StoredName, r.EngineName, r.FamilyName, r.ScriptName, r.DriverIds, r.QtDriver, r.QtDriverAliases,
                                 r.FileSuffixes, r.DefaultUser, r.Select.TrueCondition, r.Select.Except,
                                 r.Patterns.Regexp, r.Patterns.Similar, r.Literals.HexOpen, r.Literals.HexClose,
                                 r.Literals.True, r.Literals.False, r.DataCompare.TextOrder, r.DataCompare.NullsFirst,
                                 r.DataCompare.Bytes, r.DataCompare.UtcSuffix, r.Alter.TypeKeyword, r.Alter.AddKeyword,
                                 r.Alter.DropColumnKeyword, r.Alter.DropForeignKeyKeyword, r.DefaultRowInsert, r.SingleRowTable, r.Builder.TempTable.Head,
                                 r.Builder.TempTable.Suffix, r.Builder.TempTable.Close, r.Builder.DiagramKeyActions,
                                 r.TableDDL.IdentityClause, r.TableDDL.IdentityType,
                                 r.TableDDL.IdentityWord, r.TableDDL.IdentityKey, r.TableDDL.TableOptions,
                                 r.TableDDL.ComputedClause, r.TableDDL.StoredClause, r.TableDDL.ExplicitIndex,
                                 r.TableDDL.KeySequence.SequenceName, r.TableDDL.KeySequence.TriggerName,
                                 r.TableDDL.KeySequence.Script, r.TableDDL.CollatedTableOptions,
                                 r.IndexDDL.DescendingIndex, r.IndexDDL.ComputedIndex, r.IndexDDL.KindMethods, r.IndexDDL.DefaultMethod};
    // Only the pointers are compared, so an empty text passes.
    for (const char *t : texts)
        if (!t)
            return false;
    // The statement forms get the same null test, in an array of their own.
    const TObjectDDLForms &o = r.ObjectDDL;
    // CreateTrigger, CreateSequence, CreateProcedure and the like are absent because null there is
    // how a dialect says it has no such statement. The five TriggerTemplates are listed one by
    // one, so a sixth would go untested until it is added.
    const char *const objectTexts[] = {o.BlankTriggerBody, o.TriggerOn, o.TriggerOff, o.ProcedureParams, o.NoProcedureParams,
                                       o.ExecProcedure, o.ExecArguments, o.NoExecArguments, o.FunctionRows,
                                       o.TriggerTemplates[0], o.TriggerTemplates[1], o.TriggerTemplates[2], o.TriggerTemplates[3],
                                       o.TriggerTemplates[4], o.ProcedureTemplate};
    // TriggerOn, the argument texts and the rest are tested even in records whose main form is
    // null, so a reader may use them without asking first.
    for (const char *t : objectTexts)
        if (!t)
            return false;
    // Type names get a stricter test than the texts above.
    const TDialectTypeNames &n = r.Types;
    // Lists the 27 type names of a record. The records fill them by position, so a name forgotten
    // in the middle leaves the last one, Year, null, and the loop below then stops the build.
    const char *const types[] = {n.TinyInt, n.SmallInt, n.MediumInt, n.Integer, n.BigInt, n.Boolean, n.Numeric,
                                 n.Real, n.Double, n.Char, n.Varchar, n.Text, n.Binary, n.Varbinary, n.Blob,
                                 n.Date, n.Time, n.TimeTz, n.Timestamp, n.TimestampTz, n.LocalTimestamp,
                                 n.Json, n.Jsonb, n.Uuid, n.Enum, n.Set, n.Year};
    // An empty name is refused as well, since it would put a column without a type into a
    // statement. The null test must come first: reading through a null pointer is no constant
    // expression.
    for (const char *t : types)
        if (!t || !*t)
            return false;
    // The wizard's choices are lists, so both the lists and their entries are tested.
    const TWizardChoices &w = r.Wizard;
    // The braces build a temporary list of the six views. AlterTypes is tested apart from
    // ColumnTypes because they can differ: SQL Server's leaves off the last entry, IMAGE, and so
    // has 20 types against 21.
    for (const TChoiceList &list : {w.ColumnTypes, w.AlterTypes, w.ParamTypes, w.ParamModes, w.TriggerTimings, w.TriggerEvents}) {
        // A wizard field with nothing to choose from could not be filled in, so even a dialect
        // without procedures brings parameter types and modes.
        if (list.empty())
            return false;
        // Empty entries are allowed; SQLServerParamModes begins with one.
        for (const char *c : list)
            if (!c)
                return false;
    }
    // The pointers read here were found non-null above. Names and driver ids must hold text, as
    // the lookups match on them and PrimaryDriverId takes the first id; both quote characters must
    // be set, and the lengths must be positive, with VARCHAR at least as long as CHAR. MySQL
    // passes with 255 and 16,383, SQL Server with 4000 for both.
    return *r.Name && *r.StoredName && *r.DriverIds && *r.QtDriver && r.Quoting.Open && r.Quoting.Close
           && r.Limits.NameBytes > 0 && r.Limits.CharLength > 0 && r.Limits.VarcharLength >= r.Limits.CharLength;
}

// Evaluated by the compiler for the static_assert below; nothing of it runs in the program.
constexpr bool InOrderAndComplete()
{
    // Position i must hold the dialect of value i: position 4 has to be sdPostgreSQL. Two records
    // swapped by an edit would otherwise give each engine the other's SQL without any error.
    for (int i = 0; i < int(std::size(Records)); ++i)
        if (int(Records[i].Dialect) != i || !Complete(Records[i]))
            return false;
    return true;
}

// Catches a dialect added to the enum and its count but not to the table, or the reverse. The loop
// in InOrderAndComplete runs over the records present and would not notice one missing at the end.
static_assert(std::size(Records) == SQLDialectCount, "one record per TSQLDialect");
// A failure here does not say which record or field is at fault; the record edited last is the
// place to look.
static_assert(InOrderAndComplete(), "the records stand in the order of TSQLDialect, each with every text");

// Tells whether a space-separated list holds word as a whole entry, in any letter case: "FB
// FBEMBED" holds "fb" but not "FBE". An empty list or an empty word gives false.
bool ListHolds(const char *list, const QString &word)
{
    // Skipping empty parts matters for lists that are empty, such as the QtDriverAliases of most
    // records: without it the split would yield one empty entry, and an empty word would match it.
    for (const QString &w : QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (w.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Returns a reference into the constant table, valid for the whole run, so callers may keep it or
// the texts in it without copying. The other lookups here that take a dialect go through it and so
// share its handling of unknown numbers.
const TSQLDialectInfo &DialectInfo(TSQLDialect dialect)
{
    const int i = int(dialect);
    // A number outside 0 to 7 gets the Standard record and never reads past the array: 4 gives
    // PostgreSQL, 8 gives Standard.
    return Records[i >= 0 && i < SQLDialectCount ? i : int(sdStandard)];
}

// The records in enum order, so the index of an entry is its dialect's value. The view points at
// static data and never dangles.
std::span<const TSQLDialectInfo> DialectInfos() { return Records; }

// Replaces each {key} of form by the value of the hole with that name. "ALTER TRIGGER {name}
// {state};" with name T1 and state ACTIVE gives ALTER TRIGGER T1 ACTIVE;. Keys match exactly,
// letter case included. A key without a value stays in the text as written, so a forgotten hole
// shows up in the statement. Values go in unchanged: quoting names and doubling apostrophes is up
// to the caller.
QString FillForm(const char *form, std::initializer_list<TFormHole> holes)
{
    // Read as UTF-8 and not Latin-1, because a form may hold characters beyond ASCII, as the dash
    // in one of SQLite's trigger templates.
    const QString f = QString::fromUtf8(form);
    QString out;
    // Only a starting size; the text grows when the values are longer than their holes.
    out.reserve(f.size());
    // Position in f of the first character not yet taken over into out. It grows in every round
    // that does not leave the loop, so the loop ends.
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = f.indexOf(QLatin1Char('{'), at);
        // A missing opening brace gives -1 here too, so the one test below covers both a form
        // without further holes and a brace that is never closed.
        const qsizetype close = open < 0 ? -1 : f.indexOf(QLatin1Char('}'), open + 1);
        // Leaves the rest, an unclosed brace included, to the append after the loop.
        if (close < 0)
            break;
        // A view into f, which does not change while the loop runs; no copy is made for the
        // comparison.
        const QStringView key = QStringView(f).sliced(open + 1, close - open - 1);
        // The first hole of that name wins if a caller passes the same name twice. The same hole
        // may occur several times in a form, as {function} does in PostgreSQL's trigger, and is
        // filled each time.
        const TFormHole *hole = std::find_if(holes.begin(), holes.end(),
                                             [&](const TFormHole &h) { return key == QLatin1String(h.Name); });
        // The text before the brace goes out in either case, known key or not.
        out += QStringView(f).sliced(at, open - at);
        if (hole == holes.end()) {
            // Only the brace is taken over and the search goes on right behind it, so a real hole
            // within the span is still found. In "{ {name}" the first key reads " {name" and
            // matches nothing; the next round starts at position 1 and finds {name}.
            out += QLatin1Char('{');
            at = open + 1;
            continue;
        }
        // Filled once: a value's own braces are never read as holes.
        out += hole->Value;
        // Goes on behind the closing brace in the form, not in the output, which is why an
        // inserted value is not searched again.
        at = close + 1;
    }
    // Appends what follows the last hole, or the whole form when it has none. With at equal to the
    // length this is an empty piece.
    out += QStringView(f).sliced(at);
    return out;
}

// The name shown to people, "SQL Server" for sdSQLServer. It takes an int, so a number read from
// storage can be passed straight in; one out of range shows as "Standard".
QString DialectDisplayName(int dialect) { return QString::fromLatin1(DialectInfo(TSQLDialect(dialect)).Name); }

// The shown names in enum order, so the index in the list is the dialect's value. The list is
// built while the program starts: Records is constant and ready by then, but a global object of
// another source file must not read the list in its own initialisation, as the order between files
// is not fixed.
const QStringList DialectDisplayNames = [] {
    QStringList names;
    // Latin-1 is enough for the names, which are plain ASCII.
    for (const TSQLDialectInfo &r : Records)
        names << QString::fromLatin1(r.Name);
    return names;
}();

// The name for storage, which must stay as it is because DialectOfStoredName reads it back. It can
// differ from the shown one: sdSQLServer is stored as "SQLServer" and shown as "SQL Server".
QString SQLDialectName(int dialect) { return QString::fromLatin1(DialectInfo(TSQLDialect(dialect)).StoredName); }

// Tells a stored "Standard" from a name nobody knows, which DialectOfStoredName cannot do, since
// it answers sdStandard to both. The match is exact, so "SQL Server" and "postgresql" are not
// stored names.
bool IsStoredDialectName(const QString &name)
{
    return std::any_of(std::begin(Records), std::end(Records),
                       [&](const TSQLDialectInfo &r) { return name == QLatin1String(r.StoredName); });
}

// The reverse of SQLDialectName, with the same exact match as IsStoredDialectName: "SQLServer"
// gives sdSQLServer, "sqlserver" falls through to sdStandard.
TSQLDialect DialectOfStoredName(const QString &name)
{
    for (const TSQLDialectInfo &r : Records)
        if (name == QLatin1String(r.StoredName))
            return r.Dialect;
    // Also the answer to an empty name. A caller that must tell this from a stored "Standard" asks
    // IsStoredDialectName.
    return sdStandard;
}

// Finds the record whose DriverIds hold the id, in any letter case and with outer spaces ignored:
// " fbembed " gives sdFirebird. known may be null; otherwise it is written on each path. It is
// needed because sdStandard is ambiguous: "ODBC" and "MSACC" give it with known true, an unlisted
// id gives it with known false.
TSQLDialect DialectOfDriverId(const QString &driverId, bool *known)
{
    // Trimmed once before the loop, as ListHolds compares whole words and a stray space would fail
    // each comparison.
    const QString id = driverId.trimmed();
    // The first match ends the scan. No id stands in two records at present, so the order does not
    // matter; an id added twice would always go to the earlier dialect.
    for (const TSQLDialectInfo &r : Records)
        if (!id.isEmpty() && ListHolds(r.DriverIds, id)) {
            if (known)
                *known = true;
            return r.Dialect;
        }
    // Reached when no record matched, including for an empty or blank id.
    if (known)
        *known = false;
    return sdStandard;
}

// The FROM clause a SELECT without a table needs, with its leading space: " FROM DUAL" for Oracle,
// " FROM RDB$DATABASE" for Firebird and InterBase, and an empty text for the rest. It can
// therefore be appended to a select list without a test.
QString SingleRowFrom(TSQLDialect dialect)
{
    // Complete guarantees that this is not null, so its first character may be read without a
    // test.
    const char *table = DialectInfo(dialect).SingleRowTable;
    return *table ? QStringLiteral(" FROM ") + QLatin1String(table) : QString();
}

// Gives an unquoted name the letter case under which the engine's catalogue stores it: Orders
// becomes ORDERS on Firebird, InterBase and Oracle, orders on PostgreSQL, and stays Orders on
// MySQL, SQL Server and SQLite. The function does not look for quotes; a name that was created
// quoted keeps its case in the catalogue and must not be passed through here.
QString CatalogueFolded(const QString &name, TSQLDialect dialect)
{
    // Without a default branch the compiler can warn when a new fold is added to the enum and not
    // handled here.
    switch (DialectInfo(dialect).Quoting.CatalogueFold) {
    case nfUpper: return name.toUpper();
    case nfLower: return name.toLower();
    case nfNone: break;
    }
    // Reached for nfNone: the name goes back unchanged.
    return name;
}

// Derives the dialect from the Qt driver alone, which is not always enough, since records share
// drivers. Several records of one family give the first of them: QIBASE stands for Firebird and
// InterBase, both of family Firebird, and gives sdFirebird. Records of different families give
// sdStandard: QODBC stands in both the SQL Server and the Standard record, and the driver does not
// tell which server is behind it. QMARIADB is found through the aliases of MySQL.
TSQLDialect DialectOfQtDriver(const QString &qtDriver)
{
    // The first record that names the driver. The scan goes on after it, because only a full pass
    // shows whether a record of another family names it too.
    const TSQLDialectInfo *found = nullptr;
    for (const TSQLDialectInfo &r : Records)
        if (!qtDriver.isEmpty() && (qtDriver == QLatin1String(r.QtDriver) || ListHolds(r.QtDriverAliases, qtDriver))) {
            // A second record of the same family changes nothing, so the earlier one in enum order
            // stays. FamilyName decides here, not EngineName, which differs between Firebird and
            // InterBase.
            if (!found)
                found = &r;
            else if (qstrcmp(found->FamilyName, r.FamilyName) != 0)
                return sdStandard;
        }
    // Null when no record names the driver, or when qtDriver is empty.
    return found ? found->Dialect : sdStandard;
}

// The first of the ids in the record: "FB" for Firebird, "ODBC" for Standard. The order within
// DriverIds therefore matters, and the main driver has to come first. As no id is listed twice,
// DialectOfDriverId turns the result back into the same dialect.
QString PrimaryDriverId(TSQLDialect dialect)
{
    // Cuts at the first space; a list of one id, such as "PG", comes back whole. Complete refuses
    // an empty DriverIds.
    return QString::fromLatin1(DialectInfo(dialect).DriverIds).section(QLatin1Char(' '), 0, 0);
}

} // namespace qv
