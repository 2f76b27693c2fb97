// The headless SQL side of the query builder: the SELECT generator,
// select-list expressions, scalar function templates, the WHERE text and DDL type mapping.
#pragma once

#include "platform/SQLDialect.h"
#include "platform/SqlQuote.h"
#include "platform/TextTrim.h"
#include "querybuilder/QBModel.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

// Maps a column type text onto the dialect's vocabulary for DDL; unchanged when no rule fits.
QString MapTypeToDialect(TSQLDialect dialect, const QString &typeText);

// Parameter prefix of WHERE values: "@" on SQL Server, ":" elsewhere.
QString WhereParamPrefix(TSQLDialect dialect);

// The parameter names of one statement. A parameter named after a column that is no
// plain name ("first name", "a-b", "a\"b") would break the statement or bind less than
// it says, so each name is made one: ASCII letters, digits and "_", never a digit first,
// numbered on ("_2", "_3") where two names meet, letter case ignored. The same text
// always gets the same name.
class TParamNames {
public:
    QString Of(const QString &text);

private:
    QHash<QString, QString> FByText;
    QSet<QString> FUsed; // upper case
};

// Splits at commas outside quotes and parentheses; the parts keep their blanks.
QStringList SplitTopLevel(const QString &text);

// Lowercase bijective base-26 letters: 0 a, 25 z, 26 aa, 701 zz, 702 aaa.
QString AutoAliasText(int n);

// True when the field's expression folds rows: an aggregate, or an aggregating scalar
// function (JSON_AGG, JSON_ARRAY_AGG, STRING_AGG) in place of one.
bool IsAggregateField(const TQBField &field);

// What one generation found besides the text. A problem keeps the statement from being
// written (a value the column cannot hold, a join the engine lacks); a note tells what
// was left out of it.
struct TQBGenerationReport {
    QStringList Problems;
    QStringList Notes;
};

// One entry of the scalar-function wizard's catalogue.
struct TQBScalarCatalogueEntry {
    const char *Caption;
    int Id;
};
struct TQBScalarCategory {
    const char *Caption;
    std::vector<TQBScalarCatalogueEntry> Entries;
};
// The five categories in wizard order; an index outside 0..4 gives the first.
const std::vector<TQBScalarCategory> &ScalarFunctionCatalogue();
const TQBScalarCategory &ScalarFunctionCategory(int index);

// Generates the builder's SQL from one model for one dialect. Reads only; every call is pure.
class TQBSqlGenerator {
public:
    TQBSqlGenerator(const TQBModel &model, TSQLDialect dialect, bool genOrderBy)
        : M(model), Dialect(dialect), GenOrderBy(genOrderBy) {}

    QString GenerateSQL() const;
    // The statement and, in `report`, what the generation found on the way.
    QString GenerateSQL(TQBGenerationReport &report) const;
    TQBGenerationReport Report() const;
    QString TableSourceSQL(const TQBTable &node) const;
    QString ColumnExpression(const TQBTable &node, const TQBField &field) const;
    QString ScalarFunctionSQL(const TQBTable &node, const TQBField &field) const;

    QString WhereOperatorText(int op) const;
    QString FormatWhereValue(const TWhereNode &node, const QString &value) const;
    QString BuildWhereCondition(const TWhereNode *node) const;
    QString BuildWhereGroup(int groupId) const;
    QString BuildWhereClause() const;
    // Literal values of enabled conditions that their column's type cannot hold.
    QStringList WhereValueProblems() const;
    // DATE_TRUNC and DATE_ADD units of selected fields that the dialect has no form for.
    QStringList ScalarArgumentProblems() const;
    // What the dialect's forms of the selected scalar functions cannot give, for the SQL's comment.
    QStringList ScalarFunctionCaveats() const;

    QString Quote(const QString &name) const { return QuoteSqlIdent(name, Dialect); }
    // Quoted label of the node (alias, else name), "." and the quoted column name.
    QString ColumnRef(const TQBTable &node, const QString &fieldName) const;

private:
    QString Generate(TQBGenerationReport &report) const;
    QString FormatInList(const QString &value, int kind) const;
    QString FormatLiteralValue(const QString &value, int kind) const;
    QString StringLiteral(const QString &text) const;
    QString PatternCondition(const TWhereNode &node, const QString &col, int op) const;
    int ValueKind(const TWhereNode &node) const;
    void CollectValueProblems(int parentId, int depth, QStringList &out) const;
    QString WhereChildText(const TWhereNode &node, int depth) const;
    QString GroupText(int groupId, int depth) const;

    const TQBModel &M;
    TSQLDialect Dialect;
    bool GenOrderBy;
};

} // namespace qv
