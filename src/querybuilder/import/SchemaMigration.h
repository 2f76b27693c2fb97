// The ALTER TABLE migration script from a saved
// diagram to the current one, and the per-table differences the compare dialog lists.
// Plain logic over node lists; nothing here executes SQL.
#pragma once

#include "platform/SQLDialect.h"
#include "platform/TableDDL.h" // the column-change statements the script is made of
#include "querybuilder/QBRecords.h"

#include <QString>

#include <memory>
#include <vector>

namespace qv {

using TQBNodeList = std::vector<std::unique_ptr<TQBTable>>;

struct TMigrationOptions {
    // DROP COLUMN and DROP TABLE delete data: they are written as comments unless asked for.
    bool IncludeDrops = false;
};

struct TMigrationScript {
    QString Text;
    bool Failed = false;   // Text is one of the two error comment lines
    bool HasDrops = false; // the script drops a column or a table (active or commented)
};

TMigrationScript BuildMigrationScript(const TQBNodeList &current, TSQLDialect dialect, const QString &oldStateJSON,
                                      const TMigrationOptions &options = {});
inline QString GenerateMigrationScript(const TQBNodeList &current, TSQLDialect dialect, const QString &oldStateJSON,
                                       const TMigrationOptions &options = {})
{
    return BuildMigrationScript(current, dialect, oldStateJSON, options).Text;
}

// The nodes of a designer-state text; false when the text is no readable state object.
bool ReadDiagramNodes(const QString &stateJSON, TQBNodeList &nodes);

// One row of the diagram compare: ADDED, REMOVED, CHANGED or UNCHANGED.
struct TQBCompareRow {
    QString Status;
    QString Table;
    QString Changes;
};
std::vector<TQBCompareRow> CompareDiagrams(const TQBNodeList &current, const TQBNodeList &old);

} // namespace qv
