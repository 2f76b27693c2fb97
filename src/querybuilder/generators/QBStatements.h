// The builder's statement generators: one node of the diagram turned into an INSERT,
// UPDATE, DELETE, upsert, multi-row INSERT, view, temporary table, TRUNCATE, PIVOT or
// UNPIVOT statement for one dialect. Headless: they read the model and return text.
#pragma once

#include "platform/SQLDialect.h"
#include "querybuilder/sql/QuerySql.h"
#include "querybuilder/QBModel.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// Asks one line of text; false when the user cancels. `value` holds the proposed text.
using TQBAsk = std::function<bool(const QString &caption, const QString &prompt, QString &value)>;

// The comma-text rule of the wizards: blanks separate items as commas do, double quotes
// keep commas and blanks inside one item, empty items between commas are kept.
QStringList SplitCommaText(const QString &text);

// Whether a key field's type says the database fills it (checked on key fields only).
bool IsGeneratedKey(const TQBField &field);

class TQBStatementGenerator {
public:
    TQBStatementGenerator(const TQBModel &model, TSQLDialect dialect, const TQBTable *selected)
        : M(model), Dialect(dialect), Selected(selected) {}

    // The node with that id whatever its kind, else the selected table node, else the
    // first table node; null when there is none.
    const TQBTable *FindTargetTable(int id) const;

    QString GenerateInsert(int id) const;
    QString GenerateUpdate(int id) const;
    QString GenerateDelete(int id) const;
    QString GenerateUpsert(int targetId, int sourceId) const;
    QString GenerateMultiRowInsert(int id, int rows) const;
    // `selectSql` is the diagram's SELECT, used when no subquery node gives the body.
    QString GenerateCreateView(int id, const QString &selectSql, const TQBAsk &ask,
                               const QString &caption = QStringLiteral("View name")) const;
    QString GenerateCreateTempTable(int id) const;
    QString GenerateTruncate(int id) const;
    QString GeneratePivot(int id, const TQBAsk &ask) const;
    QString GenerateUnpivot(int id, const TQBAsk &ask) const;

    // The view head of the dialect ("CREATE OR REPLACE VIEW " and its per-engine forms).
    static QString CreateViewHead(TSQLDialect dialect);

private:
    QString Q(const QString &name) const;
    // The node's table as a statement names it, with its schema when the node has one.
    QString TableRef(const TQBTable &node) const;
    QString Placeholder(TParamNames &names, const TQBField &field) const;
    QString KeyCondition(const TQBTable &node, TParamNames &names) const;

    const TQBModel &M;
    TSQLDialect Dialect;
    const TQBTable *Selected;
};

} // namespace qv
