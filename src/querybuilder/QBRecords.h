// The query builder's document records: nodes, fields, relations, CTEs, the WHERE tree
// and the statement options, with the integer codes their members hold.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

class TDBConnection;

// Node kinds (TQBTable::Kind). A loaded state may carry another value; readers treat it as 0.
enum TQBNodeKind { nkTable = 0, nkSubquery = 1, nkNote = 2, nkProcedure = 3 };

// TQBField::Aggregate
enum TQBAggregate {
    agNone = 0,
    agCount = 1,
    agSum = 2,
    agAvg = 3,
    agMin = 4,
    agMax = 5,
    agCountDistinct = 6,
    agStringAgg = 7
};

// TQBField::SortDirection; every value other than 0 and 1 sorts descending.
enum TQBSortDirection { sdNone = 0, sdAscending = 1, sdDescending = 2 };

// TQBField::Wrapper; any other value (1 included) means none.
enum TQBExpressionWrapper { ewNone = 0, ewCoalesce = 2, ewNullIf = 3, ewIIf = 4, ewRawSQL = 5 };

// TQBField::WindowFunction
enum TQBWindowFunction {
    wfNone = 0,
    wfRowNumber = 1,
    wfRank = 2,
    wfDenseRank = 3,
    wfNtile = 4,
    wfLead = 5,
    wfLag = 6,
    wfFirstValue = 7,
    wfLastValue = 8,
    wfSum = 9,
    wfAvg = 10,
    wfCount = 11,
    wfMin = 12,
    wfMax = 13
};

// TQBRelation::JoinType; any other value is written as INNER JOIN.
enum TQBJoinType {
    jtInner = 0,
    jtLeft = 1,
    jtRight = 2,
    jtFull = 3,
    jtCrossApply = 4,
    jtOuterApply = 5,
    jtLateral = 6,
    jtCross = 7
};

// TQBRelation::SetOperation; 0 means the relation is a join, any other non-zero value is UNION.
enum TQBSetOperation { soNone = 0, soUnion = 1, soUnionAll = 2, soIntersect = 3, soExcept = 4 };

// TQBSelectOptions::gbMode; any other value acts as 0.
enum TQBGroupByMode { gbPlain = 0, gbRollup = 1, gbCube = 2, gbGroupingSets = 3 };

// TQBSelectOptions::lockHint
enum TQBLockHint {
    lhNone = 0,
    lhForUpdate = 1,
    lhForShare = 2,
    lhForUpdateSkipLocked = 3,
    lhNoLockComment = 4,
    lhUpdLockComment = 5,
    lhPlan = 6
};

// TWhereNode::Logic; any other value acts as AND.
enum TWhereLogic { wlAnd = 0, wlOr = 1 };

// TWhereNode::ValueType; any other value acts as a literal.
enum TWhereValueType { wvParameter = 0, wvLiteral = 1, wvSubquery = 2 };

// TWhereNode::Operator
enum TWhereOperator {
    woEqual = 0,
    woNotEqual = 1,
    woLess = 2,
    woGreater = 3,
    woLessEqual = 4,
    woGreaterEqual = 5,
    woLike = 6,
    woNotLike = 7,
    woIn = 8,
    woNotIn = 9,
    woBetween = 10,
    woIsNull = 11,
    woIsNotNull = 12,
    woExists = 13,
    woNotExists = 14,
    woRegexp = 15,
    woSimilarTo = 16
};

// One WHEN/THEN pair of a CASE expression.
struct TQBCaseBranch {
    QString When;  // "w": the WHEN condition, or the compared value of a simple CASE
    QString Then;  // "t"
};

// One column of a node.
struct TQBField {
    QString Name;              // "fn"
    QString Type;              // "ft"
    QString Alias;             // "fa"
    bool PrimaryKey = false;   // "pk"
    bool ForeignKey = false;   // "fk"
    bool Selected = true;      // "sel"
    bool GroupBy = false;      // "gb"
    int Aggregate = 0;         // "agg", TQBAggregate
    int SortDirection = 0;     // "sd", TQBSortDirection
    int SortOrder = 0;         // "so", 1.. = position among ORDER BY items, 0 = not sorted
    bool CaseEnabled = false;  // "ce"
    std::vector<TQBCaseBranch> CaseBranches;  // "cwbr"
    QString CaseElse;          // "cwelse"
    QString CaseBase;          // "cwbase"; empty = searched CASE
    int Wrapper = 0;           // not saved, TQBExpressionWrapper
    QString WrapperText;       // not saved
    int ScalarFunction = 0;    // "sf", TQBScalarFunction id
    QString ScalarArg;         // "sa"
    QString StringAggSeparator;  // "sas"; separator of the string aggregate, empty = "', '"
    int WindowFunction = 0;    // "wf", TQBWindowFunction
    QString WindowPartition;   // "wp"
    QString WindowOrder;       // "wo"
    QString WindowFrame;       // "wfr"
    int NtileCount = 4;        // "wn"
    int LeadLagOffset = 1;     // "wlo"
    QString LeadLagDefault;    // "wld"
    QString Comment;           // "fc"

    TQBField() = default;
    TQBField(const QString& AName, const QString& AType, bool APrimaryKey, bool AForeignKey)
        : Name(AName), Type(AType), PrimaryKey(APrimaryKey), ForeignKey(AForeignKey) {}
};

// One node of the diagram: a table, a sub-query, a note or a procedure box.
struct TQBTable {
    int Id = 0;                 // "id"
    QString Name;               // "name"
    QString Alias;              // "alias"
    QString Schema;             // "schema"
    QString ProcedureCall;      // not saved
    QString Caption;            // not saved
    int X = 40;                 // "x"
    int Y = 40;                 // "y"
    int Width = 180;            // "w"
    std::vector<TQBField> Fields;  // "fields"
    bool Selected = false;      // not saved
    int Kind = 0;               // "nt", TQBNodeKind
    QString SubquerySQL;        // "sql"
    QString NoteText;           // "annot"
    int NoteColor = 0x2A3A2A;   // "annotcol", 0x00BBGGRR
    QString Comment;            // "comment"
    int Scroll = 0;             // "scroll"
    QString FieldSearch;        // not saved
    int FoundField = -1;        // not saved

    TQBTable() = default;
    // The copy keeps what describes the query and resets view state and documentation,
    // so a duplicated box starts unselected, unscrolled and without the source's comment.
    TQBTable(const TQBTable& Source)
        : Id(Source.Id),
          Name(Source.Name),
          Alias(Source.Alias),
          Schema(Source.Schema),
          X(Source.X),
          Y(Source.Y),
          Width(Source.Width),
          Fields(Source.Fields),
          Kind(Source.Kind),
          SubquerySQL(Source.SubquerySQL),
          NoteText(Source.NoteText),
          NoteColor(Source.NoteColor) {}
    TQBTable& operator=(const TQBTable&) = delete;
    TQBTable(TQBTable&&) = default;
    TQBTable& operator=(TQBTable&&) = default;
};

// A join or a set-operation link between two nodes.
struct TQBRelation {
    int Id = 0;            // "id"
    int FromTable = -1;    // "ft", TQBTable::Id
    int FromField = -1;    // "ff", position in the node's Fields
    int ToTable = -1;      // "tt"
    int ToField = -1;      // "tf"
    int JoinType = 0;      // "jt", TQBJoinType
    int SetOperation = 0;  // "sot", TQBSetOperation
    bool Selected = false; // not saved
};

// One common table expression.
struct TQBCte {
    int Id = 0;                 // "id"
    QString Name;               // "name"
    QString Body;               // "body"
    bool Recursive = false;     // "rec"
    bool Materialized = false;  // "mat"
};

// One condition or group of the WHERE tree; the tree is a forest through ParentId alone.
struct TWhereNode {
    int Id = 0;             // "id"
    int ParentId = -1;      // "pid"; negative = root level
    bool IsGroup = false;   // "grp"
    bool Enabled = true;    // "en"
    int Logic = 0;          // "lg", TWhereLogic
    int TableId = -1;       // "tid"
    QString Field;          // "fn"
    int Operator = 0;       // "op", TWhereOperator
    int ValueType = 0;      // "vt", TWhereValueType
    QString Value1;         // "v1"
    QString Value2;         // "v2"
};

// The statement-wide options; member names are the state-JSON keys.
struct TQBSelectOptions {
    bool distinct = false;
    bool useTop = false;
    int topCount = 100;
    QString having;
    bool useOffset = false;
    int offsetRows = 0;
    bool useRet = false;
    QString retCols = QStringLiteral("*");
    int gbMode = 0;     // TQBGroupByMode
    int lockHint = 0;   // TQBLockHint
    QString lockExtra;
    QString tableHint;
};

// Records of neighbouring areas that the builder keeps.

struct TQBTab {
    int Id = 0;
    QString Name;
    QString StateJSON;
    TDBConnection* Connection = nullptr;  // not owned
    int GroupId = -1;
    QString GroupName;
    int Color = 0;
    int EditorTabId = -1;
};

struct TQBHistoryEntry {
    QString SQL;
    QString TimeStamp;
    QString Note;
};

struct TQBSnippet {
    int Id = 0;
    QString Title;
    QString Category;
    QString SQL;
    QString Tags;
};

// One step of an explain plan; Cost -1 when the plan gives no figure.
struct TQBPlanRow {
    int Level = 0;
    QString Text;
    double Cost = -1.0;
    // The step's own lines that are no steps ("Sort Key: ...", "Filter: ..."), as the plan gives them.
    QStringList Details;
};

// One box of the plan graph, one per plan row; ParentId and Children are positions in the node list.
struct TQBPlanGraphNode {
    int Id = 0;
    int ParentId = -1;
    int Level = 0;
    QString Text;
    double Cost = -1.0;
    std::vector<int> Children;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    QString RowsInfo;
    QString FilterInfo;
    QStringList Details; // the plan row's detail lines
};

// One row of the performance advisor's result list.
struct TQBPerfFinding {
    QString Severity;
    QString TableName;
    QString ColumnName;
    QString Reason;
    QString SuggestedFix;
};

struct TQBDDLForeignKey {
    QString Table;
    QString Column;
    QString RefTable;
    QString RefColumn;
};

struct TQBImportForeignKey {
    int TableId = 0;
    QString Column;
    QString RefTable;
    QString RefColumn;
    QString RefSchema;  // the catalogue's schema of RefTable; empty where the engine has none
};

// The leading column of one index as the performance advisor reads it from the catalogue;
// a table without an index has one entry with an empty column.
struct TQBIndexEntry {
    QString TableName;
    QString ColumnName;
    bool IsUnique = false;
    QString Schema;              // empty where the engine has none
    bool DefaultSchema = false;  // the schema an unqualified name resolves to
};

// One message of the diagram validation.
struct TQBValidationMessage {
    int Level = 0;  // 0 warning, 1 error
    QString Text;
};

} // namespace qv
