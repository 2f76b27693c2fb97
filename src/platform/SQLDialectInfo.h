// One record per SQL dialect: its names, the driver ids that open it, how names and
// literals are quoted and read, its reserved words, the type names and limits it writes,
// the objects it has and the forms of the statements the generators build for it. Every
// fact about an engine that is a value rather than code is read from here.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <span>

namespace qv {

// What an engine makes of a name written without quotes.
enum TNameFold { nfNone, nfUpper, nfLower };

struct TDialectQuoting {
    char Open;             // identifier delimiters
    char Close;
    bool BackslashEscapes; // '\' escapes inside '...'
    bool AsciiNames;       // an unquoted name holds ASCII letters only
    TNameFold Fold;        // an unquoted name as the engine keeps it (the standard's upper case for an engine unknown)
    TNameFold CatalogueFold; // how a lookup retries a name not found as given: nothing assumed of an engine unknown
};

// The quoting and comment forms a reader of the dialect's SQL must know.
struct TDialectLexing {
    bool BackQuotes;   // `name`
    bool Brackets;     // [name]
    bool DollarQuotes; // $tag$...$tag$
    bool HashComments; // # to end of line
};

// The kinds of object the dialect has, which decide the explorer's folders and commands.
struct TDialectObjects {
    bool Views, Triggers, Sequences, Procedures, ForeignKeys;
    bool IndexRebuild;      // an index is rebuilt by a statement of its own
    bool ForeignKeyIndexes; // the engine makes an index for each foreign key by itself
    bool IndexOfTable;      // an index is named within its table: DROP INDEX i ON t
    bool TriggerOfTable;    // a trigger is named within its table: DROP TRIGGER g ON t
};

struct TDialectLimits {
    int NameBytes;      // longest identifier, in UTF-8 bytes
    int CharLength;     // longest CHAR, in characters; longer ones become a text type
    int VarcharLength;  // longest VARCHAR
    int TimeDigits;     // fractional digits of a time type written without any
};

// How the dialect writes each kind of column type; arguments are added by the writer.
struct TDialectTypeNames {
    const char *TinyInt, *SmallInt, *MediumInt, *Integer, *BigInt, *Boolean, *Numeric, *Real, *Double;
    const char *Char, *Varchar, *Text, *Binary, *Varbinary, *Blob;
    const char *Date, *Time, *TimeTz, *Timestamp, *TimestampTz, *LocalTimestamp;
    const char *Json, *Jsonb, *Uuid, *Enum, *Set, *Year;
};

// A canvas field's type as the builder writes it for the dialect: the first rule whose
// pattern the upper-cased type contains decides; without one the type stays as written.
enum TTypeRewriteKind { rwFixed, rwUnchanged, rwNPrefix };
struct TTypeRewrite {
    const char *Pattern;
    TTypeRewriteKind Kind;
    const char *Fixed;
    const char *Wide; // used instead for a 64-bit type, so that a BIGINT key keeps its width
};

// How a grouping mode is written.
enum TGroupingForm {
    gfNative,      // GROUP BY ROLLUP(...) / CUBE(...) / GROUPING SETS (...)
    gfWithRollup,  // GROUP BY a, b WITH ROLLUP
    gfEmulated,    // one UNION ALL block per grouping set
};

// Where a lock hint goes.
enum TLockPlace {
    lpTail,       // after the row limit: FOR UPDATE, WITH LOCK
    lpTableHint,  // WITH (...) after every table of FROM
    lpBeforeOrder // PLAN, between HAVING and ORDER BY
};

// Query shapes on which an engine refuses row locks.
enum TLockLimit : unsigned {
    llAggregate = 1u << 0,  // aggregates, GROUP BY
    llDistinct = 1u << 1,
    llWindow = 1u << 2,
    llJoin = 1u << 3,
    llOuterJoin = 1u << 4,  // the nullable side of an outer join
    llCompound = 1u << 5,   // set operations
    llRowLimit = 1u << 6,
    llDerived = 1u << 7,    // a sub-query as the row source
};

// How the builder's SELECT is written: row limits, grouping modes, joins, set operations,
// lock hints and literals.
struct TSelectTraits {
    bool Materialized;         // MATERIALIZED in CTEs
    bool Recursive;            // accepts WITH RECURSIVE
    const char *HeadLimit;     // " FIRST " / " TOP " in the head, or null
    bool HeadLimitFirst;       // the head limit goes before DISTINCT
    const char *TailLimit;     // "\nLIMIT " / "\nFETCH FIRST ", or null
    const char *TailLimitEnd;
    const char *CompoundLimit; // row limit after a run of set-operation blocks, "%1" the count
    bool BlockParentheses;     // a block of a set operation may stand in parentheses with its own limit
    bool LimitOffsetPaging;    // LIMIT p OFFSET m instead of OFFSET ... FETCH NEXT
    bool PagingNeedsOrder;     // OFFSET needs an ORDER BY
    bool RowsPaging;           // paging as "ROWS m+1 TO m+p" (the engine has no OFFSET)
    TGroupingForm Grouping[3]; // ROLLUP, CUBE, GROUPING SETS
    bool RollupTakesOrder;     // WITH ROLLUP accepts an ORDER BY in the same block
    bool FullJoin;
    bool CrossJoin;            // CROSS JOIN exists (else INNER JOIN ... ON a true condition)
    bool Apply;                // CROSS APPLY / OUTER APPLY
    bool Lateral;              // LATERAL before a sub-query
    const char *TrueCondition; // an ON condition that always holds
    bool Intersect;            // INTERSECT and EXCEPT exist
    const char *Except;        // the keyword of EXCEPT
    bool IntersectFirst;       // INTERSECT binds tighter than UNION and EXCEPT
    const char *Locks[7];      // per lock hint of the builder (none, for update, for share, skip locked,
                               // no lock, update lock, plan); null: the engine has no such hint
    TLockPlace LockPlace;      // of hints 1 to 5; PLAN always goes before ORDER BY
    unsigned LockLimits;       // TLockLimit bits
    const char *NoLockReason;  // why the engine has none of the hints, or null
    bool Iif;                  // IIF(c, a, b) exists
    bool TypedDateLiterals;    // dates as DATE '...' / TIMESTAMP '...': a bare string depends on the session
};

// How the pattern operators of a condition are written, and whose pattern language the engine reads.
struct TPatternForms {
    const char *Regexp;   // "{col}" and "{v}" placeholders
    const char *Similar;
    bool RegexpAsSimilar; // the engine only has SIMILAR TO: the regular expression is rewritten
    bool SimilarAsRegexp; // the engine has no SIMILAR TO: the pattern is rewritten as a regular expression
};

// Literals of an INSERT script.
struct TLiteralForms {
    const char *HexOpen;  // binary literal: open + hex digits + close
    const char *HexClose;
    const char *True;
    const char *False;
};

// How the data compare limits rows, orders text keys by code point whatever the column's
// collation, places NULL keys and writes the literals of its sync script.
struct TDataCompareForms {
    const char *Top;        // after SELECT, %1 the row count
    const char *Limit;      // at the end, %1 the row count
    const char *TextOrder;  // %1 the quoted column
    const char *NullsFirst; // after each key of the ORDER BY
    bool BoolWords;         // TRUE/FALSE rather than 1/0
    const char *Bytes;      // %1 the hex digits
    const char *ExactText;  // %1 an exact decimal, timestamp or time read as the engine's text
    const char *WideFloat;  // %1 a single-precision float read at double precision
    const char *UtcSuffix;  // after an instant's UTC wall time in a literal
    int ExactDigits;        // the most digits an exact numeric literal may have; 0: no limit
    const char *BitString;  // %1 the digits of a bit string; null where the engine has no bit strings
    int ExactFraction = 0;  // the most digits after the point an exact literal keeps; 0: ExactDigits
    const char *BytesRead = nullptr; // %1 a column of bytes, read so the driver hands over bytes; null: as it stands
    // Statements before and after inserts that write a 0 into a self-numbering column, where the engine
    // would otherwise take the 0 for "the next number"; null: the engine keeps the 0.
    const char *ZeroKeptBefore = nullptr;
    const char *ZeroKeptAfter = nullptr;
    // %1 a key column held as a 64-bit integer, where the engine's index walk does not give its
    // values in numeric order (Firebird's places -9223372036854775808 between -1 and 0); an
    // expression makes the engine sort the values themselves. null: the column as it stands.
    const char *Int64Order = nullptr;
    // The most digits the fraction of a second of a time or timestamp keeps, where fewer than six:
    // the engine refuses a literal with more. 0: six.
    int TimeFraction = 0;
    // %1 a key column read as text whose values need not be text (SQLite keeps a number in a
    // column of numeric affinity as a number, sorted before every text); null: TextOrder.
    const char *AnyTextOrder = nullptr;
};

// How the statements of a schema migration are written.
enum TAlterTypeForm {
    tfTypeKeyword,
    tfBlank,         // the keyword, the column and its new type
    tfPgUsing,
    tfOracleModify,
    tfSqliteComment,
    tfModify,        // as tfBlank, where the column's whole definition may follow and sets every property at once
};
enum TColumnRenameForm { rfAlterTo, rfRenameColumn, rfSpRename };
enum TTableRenameForm { trCopyRows, trRenameTable, trSpRename, trAlterRenameTo };
enum TCommentForm {
    cmCommentOn,        // COMMENT ON TABLE / COLUMN ... IS '...'
    cmAlterTable,       // ALTER TABLE t COMMENT '...', a column's restated with its definition
    cmExtendedProperty, // the description property of the table or column
};
struct TAlterForms {
    TAlterTypeForm TypeForm;
    const char *TypeKeyword; // between the quoted column and the type
    TColumnRenameForm RenameForm;
    const char *AddKeyword;
    const char *DropColumnKeyword;
    const char *DropForeignKeyKeyword; // between the table and the key's name
    TTableRenameForm TableRename;
    bool IdentityChange;   // ALTER COLUMN c ADD <identity clause> numbers a column, DROP IDENTITY stops it
    bool RetypeKeepsText;  // a new type keeps the column's character set and collation, which ALTER COLUMN cannot change
    const char *DropKey = nullptr;        // after the table: drops its primary key without a name; null: by the constraint's name
    const char *DropExpression = nullptr; // after ALTER COLUMN c: the column stops being computed and keeps its values; null: none
    const char *Recompute = nullptr;      // after the table: a computed column's new expression, %1 the column, %2 the expression
    TCommentForm Comments = cmCommentOn;
};

// The referential actions a foreign key may name.
struct TKeyActionForms {
    bool Restrict;     // RESTRICT exists; otherwise NO ACTION, which checks at once too, stands for it
    bool NoActionWord; // NO ACTION may be written; otherwise it is left out, being the default
    bool OnUpdate;     // ON UPDATE exists
};

// How the SQL editor reads a result block by block.
enum TBlockPaging {
    bpNone,        // the whole result is read at once
    bpFirstSkip,   // SELECT FIRST n SKIP m
    bpRowsTo,      // ROWS m TO n after the statement, counted from 1
    bpOffsetFetch, // OFFSET m ROWS FETCH NEXT n ROWS ONLY
    bpLimitOffset, // LIMIT n OFFSET m
};
struct TResultPaging {
    TBlockPaging Form;
    bool LimitSelectOnly;  // a LIMIT after the statement follows a SELECT only, not WITH, VALUES or TABLE
    bool LimitBeforeLock;  // a LIMIT goes before FOR UPDATE, so none is added after one
};

// How the builder's INSERT and UPDATE hand back the rows they wrote.
enum TReturningForm {
    rtNone,
    rtOutput,        // OUTPUT INSERTED.c before VALUES
    rtReturning,     // RETURNING c after VALUES
    rtReturningInto, // RETURNING c INTO :out_c
};

// How the builder writes a temporary copy of a table.
struct TTempTableForm {
    const char *Head;   // up to the name
    const char *Suffix; // after the table's own name
    bool QuotedName;    // false: the name is one token with the head ("#name")
    const char *Close;  // after the last column
};

struct TBuilderForms {
    TReturningForm Returning;
    bool ReturningStar;            // RETURNING * is read; otherwise the star is spelled out
    TTempTableForm TempTable;
    const char *DiagramKeyActions; // the referential actions of a diagram's foreign keys
};

// What the object wizards offer the user to pick from.
using TChoiceList = std::span<const char *const>;
struct TWizardChoices {
    TChoiceList ColumnTypes; // of a new table
    TChoiceList AlterTypes;  // of a column added or changed
    TChoiceList ParamTypes;  // of a procedure's parameter
    TChoiceList ParamModes;  // the directions of a procedure's parameter
    TChoiceList TriggerTimings;
    TChoiceList TriggerEvents; // the events one trigger can fire on
};

// How the one DDL writer writes a table for the dialect: its identity columns, the key
// they need and what a CREATE TABLE ends with.
enum TIdentityForm {
    ifClause, // the type, then a clause: INTEGER AUTO_INCREMENT
    ifRowId,  // only the sole INTEGER key numbers itself: INTEGER PRIMARY KEY AUTOINCREMENT
    ifSequence, // no identity columns: the column keeps its type and the KeySequence script numbers it
};
// A key numbered by a sequence and what fills it in, for a key column declared without an
// identity: names from %1 the table and %2 the column; the script takes %1 the quoted table,
// %2 the quoted column, %3 the quoted sequence, %4 the quoted trigger, %5 %3 as a string literal.
struct TKeySequenceForm {
    const char *SequenceName;
    const char *TriggerName;
    const char *Script; // "": the engine needs none
};

// How ALTER TABLE changes whether a column takes NULL.
enum TNullabilityForm {
    nlSetDrop,   // ALTER COLUMN c SET NOT NULL / DROP NOT NULL, after the type
    nlWithType,  // NOT NULL restated with the type in the one statement
    nlNone,      // not at all: the writer notes it
};

struct TTableDDLForms {
    TIdentityForm Identity;
    const char *IdentityClause;  // ifClause: after the type; ifRowId: after INTEGER of the sole key
    const char *IdentityType;    // ifRowId: the type of every identity
    bool IdentityNotNull;        // NOT NULL may follow an identity (ifRowId: never on the row id)
    const char *IdentityWord;    // in a type text that numbers by itself ("AUTO_INCREMENT"), or ""
    const char *IdentityKey;     // an identity that leads no key gets this one, %1 its parts, %2 a name and a blank or ""; "" none needed
    const char *TableOptions;    // after the closing parenthesis of CREATE TABLE, or ""
    const char *ComputedClause;  // a computed column, %1 the expression
    const char *StoredClause;    // one whose values are stored
    bool ComputedType;           // a computed column names its type
    bool ComputedNotNull;        // NOT NULL may follow a computed column
    bool IndexPrefixes;          // an index part may take the column's leading characters only
    bool PartialIndexes;         // CREATE INDEX ... WHERE
    const char *ExplicitIndex;   // the kind a generated index names, with its order spelled out (NONCLUSTERED), or ""
    TKeySequenceForm KeySequence;
    TNullabilityForm Nullability;
    bool DefaultFirst;                // the default goes before NOT NULL, whatever the layout
    bool CollationLast;               // COLLATE ends a column's definition rather than following its type
    const char *CollatedTableOptions; // TableOptions of a table with a default collation of its own, %1 the collation; "" none
    bool OnUpdateClause;              // a column may name the value an update sets (ON UPDATE ...)
    bool OneIdentity;                 // a table has at most one identity column
    bool KeyIncludes;                 // a key may carry further columns (INCLUDE) and storage parameters (WITH)
    bool ColumnComments;              // a column's definition may end with COMMENT '...'
};

// How CREATE INDEX writes what an index holds beyond its columns.
struct TIndexDDLForms {
    const char *DescendingIndex; // before INDEX of an index ordered downwards as a whole, whose parts name no order; "" none
    const char *ComputedIndex;   // the one expression an index is computed by, %1 the expression; "": expressions are parts
    bool PartOptions;            // a part may name its collation, operator class and NULLS FIRST/LAST
    const char *KindMethods;     // access methods written as the index's kind before INDEX, blank-separated; "" none
    const char *Methods;         // access methods the engine names, blank-separated, as written; null: any, as given
    const char *DefaultMethod;   // never written: the index the engine builds without one
    bool MethodAfterParts;       // USING follows the parts rather than the table
    bool Includes;               // INCLUDE columns and WITH storage parameters
    bool NullsNotDistinct;       // a unique index may take one NULL at most
    bool SchemaOnIndex;          // the schema qualifies the index's name, and the table stands without it
};

// How the explorer writes the statements of triggers, routines, sequences and index
// maintenance, and what its wizards start a body with. A form holds named holes in
// braces, each filled once with its value; a null form: the dialect has no such
// statement and the builder writes a note that says so. Holes: {name} the object's
// name as given (with its schema), {own_name} the same without the schema, {table}.
struct TObjectDDLForms {
    const char *RebuildIndex;       // {name}, {own_name}, {table}
    // {name}, {own_name}, {table}, {timing}, {event}, {body}, {function}: what TriggerFunction names
    const char *CreateTrigger;
    const char *BlankTriggerBody;   // the body of a trigger written without one
    bool TriggerBodyTerminated;     // every statement of a body, the last one too, must end with ";"
    const char *BeforeTiming;       // written for BEFORE where the engine has no BEFORE triggers; null: BEFORE
    const char *TriggerFunction;    // the function a trigger runs, {name} the trigger's own name; null: none
    const char *ToggleTrigger;      // {name}, {own_name}, {table}, {state}
    const char *TriggerOn;          // {state} of an enabled trigger
    const char *TriggerOff;
    const char *CreateSequence;     // {name}, {start}, {increment}, {bound}; null: the engine has no sequences
    // {bound} of a sequence whose start lies outside the engine's default range: below 1
    // counting up, above -1 counting down; {start}. Null: every start lies within it.
    const char *SequenceMinimum;
    const char *SequenceMaximum;
    const char *ResetSequence;      // {name}, {value}
    // {name}, {params}, {returns}, {body}: {params} and {returns} are the clauses below
    const char *CreateProcedure;
    const char *ProcedureParams;    // {params}, where there are any
    const char *NoProcedureParams;  // where there are none
    const char *ProcedureReturns;   // {returns}, where any are given; null: none are written
    const char *ExecProcedure;      // {name}, {arguments}: the clause below
    const char *ExecArguments;      // {arguments}, where there are any
    const char *NoExecArguments;
    const char *FunctionRows;       // a function's result as rows: {name}, {arguments}, {from} the single-row table
    bool DropNamesOverload;         // DROP FUNCTION may name one overload by its argument types
    // The wizard's trigger bodies (audit log, modified time, a checked value, the key from
    // a sequence, blank): {table} as typed, {table_sql} as a name, {table_text} and
    // {event_text} inside a string literal.
    const char *TriggerTemplates[5];
    const char *ProcedureTemplate;  // the wizard's procedure body
};

struct TSQLDialectInfo {
    TSQLDialect Dialect;
    const char *Name;        // shown to the user: "SQL Server"
    const char *StoredName;  // in project files and team profiles: "SQLServer"
    const char *EngineName;  // the engines it stands for, in the generators' messages
    const char *FamilyName;  // the engine whose SQL it writes ("Firebird" for InterBase)
    const char *ScriptName;  // in the comments of generated scripts: "MySQL/MariaDB"

    const char *DriverIds;    // the connection's DriverID values, blank-separated, matched in any case
    const char *QtDriver;     // the Qt driver those ids open
    const char *QtDriverAliases; // other names of that Qt driver, blank-separated
    const char *FileSuffixes; // database files of the dialect, blank-separated, for a connection without a driver id
    int DefaultPort;          // of the server; 0 for a file database
    const char *DefaultUser;

    TDialectQuoting Quoting;
    TDialectLexing Lexing;
    // Blank-separated; empty: the linked SQLite library is asked; null: the engine is
    // unknown and any dialect's reserved word may be one there.
    const char *ReservedWords;
    TDialectObjects Objects;
    TDialectLimits Limits;
    TDialectTypeNames Types;
    std::span<const TTypeRewrite> BuilderTypes;

    TSelectTraits Select;
    TPatternForms Patterns;
    bool LateralJoins;   // the canvas offers JOIN LATERAL (engines that read it since some version)
    // The schemas a table may be named in, blank-separated (SQLite's own databases); a
    // table of another schema, drawn from another engine, is written without one. Null: any.
    const char *TableSchemas;
    // What the engine's WITH ROLLUP cannot give, said in a comment of the SQL; null: nothing.
    const char *RollupCaveat;
    TLiteralForms Literals;
    TDataCompareForms DataCompare;
    TAlterForms Alter;
    TKeyActionForms KeyActions;
    TResultPaging ResultPaging;
    TBuilderForms Builder;
    TWizardChoices Wizard;

    bool TableAliasAs;            // AS may stand between a table and its alias
    const char *SingleRowTable;   // what a SELECT of expressions only reads FROM ("DUAL"); empty: it needs none
    const char *ReplaceView;      // CREATE OR REPLACE VIEW in the dialect's spelling, or null
    bool DropIfExists;            // DROP ... IF EXISTS is read
    bool TruncateTable;           // TRUNCATE TABLE exists; otherwise a DELETE empties a table
    bool AddConstraint;           // ALTER TABLE ... ADD CONSTRAINT exists; otherwise keys and checks stand in the table
    const char *DefaultRowInsert; // an INSERT of a row made only of defaults, %1 the table
    bool InsertReturning;         // an INSERT hands the new row's key back through RETURNING
    bool TransactionalDml;        // every data change can be taken back in one transaction
    bool TransactionalDdl;        // CREATE, ALTER and DROP can be taken back in one transaction too

    TTableDDLForms TableDDL;
    TIndexDDLForms IndexDDL;
    TObjectDDLForms ObjectDDL;
};

// A form of the record with its holes filled: "{name}" takes the value given for "name";
// braces that name no hole given stay as written, and a value is never read for holes.
struct TFormHole {
    const char *Name;
    QString Value;
};
QString FillForm(const char *form, std::initializer_list<TFormHole> holes);

// The record of a dialect; sdStandard's for a value out of range.
const TSQLDialectInfo &DialectInfo(TSQLDialect dialect);
// Every record, in the order of TSQLDialect.
std::span<const TSQLDialectInfo> DialectInfos();

// The display name of connection nodes ("SQL Server" with a blank); sdStandard's out of range.
QString DialectDisplayName(int dialect);
// Every display name, in the order of TSQLDialect.
extern const QStringList DialectDisplayNames;
// The stored dialect name of project files ("SQLServer" without a blank).
QString SQLDialectName(int dialect);
// The dialect of a stored name (exact case); sdStandard for a name that is none.
TSQLDialect DialectOfStoredName(const QString &name);
bool IsStoredDialectName(const QString &name);

// The dialect a driver id opens; sdStandard for an unknown one.
TSQLDialect DialectOfDriverId(const QString &driverId, bool *known = nullptr);
// The dialect a Qt driver speaks: the first record opened through it (sdFirebird for
// QIBASE); sdStandard for a driver that engines of different families share, or none names.
TSQLDialect DialectOfQtDriver(const QString &qtDriver);
// The driver id a new connection of the dialect gets: the first of its record.
QString PrimaryDriverId(TSQLDialect dialect);

// " FROM " and the dialect's single-row table, for a SELECT of expressions only; empty where none is needed.
QString SingleRowFrom(TSQLDialect dialect);

// A name written without quotes as the dialect's catalogue holds it; unchanged where the
// engine keeps the case or is unknown.
QString CatalogueFolded(const QString &name, TSQLDialect dialect);

// A table with one entry per dialect, in the order of TSQLDialect: a list that names more
// or fewer dialects does not compile.
template <typename T> class TPerDialect {
public:
    template <size_t N>
        requires(N == SQLDialectCount)
    constexpr TPerDialect(const T (&items)[N])
    {
        for (size_t i = 0; i < N; ++i)
            FItems[i] = items[i];
    }
    // sdStandard's entry for a value out of range.
    constexpr const T &operator[](TSQLDialect d) const
    {
        return FItems[int(d) >= 0 && int(d) < SQLDialectCount ? int(d) : int(sdStandard)];
    }

private:
    T FItems[SQLDialectCount] = {};
};

} // namespace qv
