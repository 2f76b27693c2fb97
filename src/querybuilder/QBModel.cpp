/*
 * Linear id lookups over the owned record lists, returning borrowed pointers or null, plus a reset
 * of records and options.
 */
#include "querybuilder/QBModel.h"

namespace qv {

TQBTable *TQBModel::FindTable(int id) const
{
    for (const auto &n : Nodes)
        if (n->Id == id)
            return n.get();
    return nullptr;
}

TWhereNode *TQBModel::FindWhereNode(int id) const
{
    for (const auto &w : WhereNodes)
        if (w->Id == id)
            return w.get();
    return nullptr;
}

TQBRelation *TQBModel::FindRelation(int id) const
{
    for (const auto &r : Relations)
        if (r->Id == id)
            return r.get();
    return nullptr;
}

// Pointers handed out by the lookups dangle after this call, so holders must drop them.
void TQBModel::Clear()
{
    Nodes.clear();
    Relations.clear();
    Ctes.clear();
    WhereNodes.clear();
    Options = TQBSelectOptions();
}

} // namespace qv
