// The query builder's document held without any widget: the four owned record lists,
// the statement options and the one id counter shared by nodes, relations, CTEs and WHERE nodes.
#pragma once

#include "querybuilder/QBRecords.h"

#include <atomic>
#include <memory>
#include <vector>

namespace qv {

struct TQBModel {
    std::vector<std::unique_ptr<TQBTable>> Nodes;          // diagram order
    std::vector<std::unique_ptr<TQBRelation>> Relations;
    std::vector<std::unique_ptr<TQBCte>> Ctes;
    std::vector<std::unique_ptr<TWhereNode>> WhereNodes;   // list order = SQL order
    TQBSelectOptions Options;
    std::atomic<int> NextId{1};                            // state key "nextID"

    TQBModel() = default;
    TQBModel(const TQBModel &) = delete;
    TQBModel &operator=(const TQBModel &) = delete;

    // The value before the increment, so a fresh model hands out 1 first.
    int TakeId() { return NextId.fetch_add(1); }

    TQBTable *FindTable(int id) const;
    TWhereNode *FindWhereNode(int id) const;
    TQBRelation *FindRelation(int id) const;

    // Frees every record and starts from new options; the id counter keeps rising.
    void Clear();
};

} // namespace qv
