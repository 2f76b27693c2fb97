// The explorer's context menu as data: for each node kind the entries in
// order, each with the condition (connection open, dialect capability) under
// which it is offered. The explorer turns the list into a menu and runs an
// entry through the handler registered under the entry's text key.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <vector>

namespace qv {

// When an entry is offered.
enum class TMenuCond {
    Always,
    Connected,
    ConnectedViews,
    ConnectedTriggers,
    ConnectedSequences,
    ConnectedProcedures,
    ConnectedForeignKeys,
    ConnectedRebuildIndex, // Firebird and SQL Server only
};

struct TMenuEntryDef {
    const char *Key; // text key and handler id; nullptr for a separator
    TMenuCond Cond;
};

// The entries of a node kind in their order, before the conditions are applied.
const std::vector<TMenuEntryDef> &MenuEntriesOfKind(int kind);

// What the menu of a node of this kind holds: text keys, "-" for a separator.
// Kinds whose menu is empty while disconnected give nothing then.
std::vector<QString> ContextMenuKeys(int kind, bool connected, TSQLDialect dialect);

} // namespace qv
