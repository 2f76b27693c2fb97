/*
 * Decides which context menu entries a tree node offers, using a fixed table keyed by node kind
 * number. ContextMenuKeys fetches the list for the kind through MenuEntriesOfKind, tests each
 * entry with Holds against the connection state and the dialect's capabilities, and returns the
 * surviving keys in table order. Nothing here changes after the table is built, so the same
 * arguments give the same menu.
 */
#include "explorer/tree/ExplorerMenu.h"

#include "platform/SQLDialectInfo.h"

#include <map>

namespace qv {

namespace {

using C = TMenuCond;
// Separators are entries with a null key. Sep stays whatever the connection state, while SepC
// drops out together with the connected-only entries it divides.
constexpr TMenuEntryDef Sep{nullptr, C::Always};
constexpr TMenuEntryDef SepC{nullptr, C::Connected};

// Built once on the first call and shared from then on. The keys of the map are node kind numbers,
// and the order inside each list is the order of the menu.
const std::map<int, std::vector<TMenuEntryDef>> &Entries()
{
    static const std::map<int, std::vector<TMenuEntryDef>> table = {
        {0, {{"tree.conn.new", C::Always}, Sep, {"sc.menu_compare", C::Always}, {"dc.menu_compare", C::Always}, Sep,
             {"tree.conn.refresh", C::Always}}},
        {1, {{"tree.conn.connect", C::Always}, {"tree.conn.disconnect", C::Connected}, Sep, {"ssh.menu_configure", C::Always},
             {"ai.menu_assist", C::Connected}, Sep, {"tree.conn.new", C::Always}, Sep, {"pop.open_file_location", C::Always},
             {"pop.delete_file", C::Always}}},
        {2, {{"tree.conn.refresh", C::Always}, {"tree.conn.disconnect", C::Connected}, Sep, {"ssh.menu_configure", C::Always},
             {"ai.menu_assist", C::Connected}, Sep, {"sc.menu_compare", C::Always}, {"dc.menu_compare", C::Connected}, Sep,
             {"tree.dbroot.backup", C::Always}, {"tree.dbroot.restore", C::Always}, Sep, {"tree.dbroot.erd", C::Connected},
             {"tree.dbroot.export_team", C::Always}, {"tree.dbroot.import_team", C::Always}}},
        {5, {{"pop.create_table", C::Connected}, {"tree.conn.refresh", C::Always}}},
        {6, {{"pop.open_builder", C::Always}, {"pop.select_top", C::Connected}, Sep, {"pop.create_index", C::Connected},
             {"pop.create_trigger", C::ConnectedTriggers}, {"pop.add_fk", C::ConnectedForeignKeys}, SepC,
             {"pop.alter_table", C::Connected}, {"pop.drop_table", C::Connected}, Sep, {"pop.edit_data", C::Connected},
             {"pop.import_data", C::Connected}, {"pop.find_usage", C::Connected}, {"pop.show_deps", C::Connected}}},
        {9, {{"pop.create_index", C::Connected}, {"tree.conn.refresh", C::Always}}},
        {10, {{"pop.rebuild_index", C::ConnectedRebuildIndex}, {"pop.drop_index", C::Connected}}},
        {11, {{"pop.create_trigger", C::ConnectedTriggers}, {"tree.conn.refresh", C::Always}}},
        {12, {{"pop.enable_trigger", C::Connected}, {"pop.disable_trigger", C::Connected}, SepC, {"pop.drop_trigger", C::Connected}}},
        {13, {{"pop.add_fk", C::ConnectedForeignKeys}, {"tree.conn.refresh", C::Always}}},
        {14, {{"pop.drop_constraint", C::Connected}}},
        {15, {{"pop.create_view", C::ConnectedViews}, {"tree.conn.refresh", C::Always}}},
        {16, {{"pop.open_builder", C::Always}, {"pop.drop_view", C::Connected}, {"pop.find_usage", C::Connected}, SepC,
              {"pop.show_deps", C::Connected}}},
        {17, {{"pop.create_seq", C::ConnectedSequences}, {"tree.conn.refresh", C::Always}}},
        {18, {{"pop.reset_seq", C::Connected}, {"pop.drop_seq", C::Connected}}},
        {19, {{"pop.create_proc", C::ConnectedProcedures}, {"pop.create_proc_body", C::ConnectedProcedures},
              {"tree.conn.refresh", C::Always}}},
        {20, {{"pop.exec_proc", C::Connected}, {"pop.drop_proc", C::Connected}, SepC, {"pop.show_deps", C::Connected}}},
    };
    return table;
}

// The object conditions need both an open connection and the dialect's capability, so a capability
// alone does not show an entry on a closed connection.
bool Holds(TMenuCond cond, bool connected, TSQLDialect d)
{
    const TDialectObjects &caps = DialectInfo(d).Objects;
    switch (cond) {
    case C::Always: return true;
    case C::Connected: return connected;
    case C::ConnectedViews: return connected && caps.Views;
    case C::ConnectedTriggers: return connected && caps.Triggers;
    case C::ConnectedSequences: return connected && caps.Sequences;
    case C::ConnectedProcedures: return connected && caps.Procedures;
    case C::ConnectedForeignKeys: return connected && caps.ForeignKeys;
    case C::ConnectedRebuildIndex: return connected && caps.IndexRebuild;
    }
    return false;
}

} // namespace

// A kind without a row in the table, such as 3, gets a menu holding just the refresh entry. The
// returned reference points into static data and stays valid.
const std::vector<TMenuEntryDef> &MenuEntriesOfKind(int kind)
{
    static const std::vector<TMenuEntryDef> refreshOnly = {{"tree.conn.refresh", C::Always}};
    const auto it = Entries().find(kind);
    return it == Entries().end() ? refreshOnly : it->second;
}

// Separators pass through the same test as entries. For kind 16 while disconnected, SepC and the
// connected entries fall away and the result is just pop.open_builder; while connected it is three
// keys, "-" and pop.show_deps.
std::vector<QString> ContextMenuKeys(int kind, bool connected, TSQLDialect dialect)
{
    // Object nodes offer nothing while their connection is closed.
    if (!connected && (kind == 10 || kind == 12 || kind == 14 || kind == 18 || kind == 20))
        return {};
    std::vector<QString> keys;
    for (const TMenuEntryDef &e : MenuEntriesOfKind(kind))
        if (Holds(e.Cond, connected, dialect))
            keys.push_back(e.Key ? QString::fromLatin1(e.Key) : QStringLiteral("-"));
    return keys;
}

} // namespace qv
