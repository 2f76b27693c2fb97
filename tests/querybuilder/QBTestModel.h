// Small builders of query models for the generator tests.
#pragma once

#include "querybuilder/QBModel.h"

#include <initializer_list>

namespace qbtest {

// Returns a reference into the model, which owns the node through a pointer, so it outlives
// further additions but not the node's removal. Fields are plain INTEGER and start selected.
inline qv::TQBTable &AddNode(qv::TQBModel &m, const QString &name, const QString &alias,
                             std::initializer_list<const char *> fields)
{
    auto n = std::make_unique<qv::TQBTable>();
    n->Id = m.TakeId();
    n->Name = name;
    n->Alias = alias;
    for (const char *f : fields)
        n->Fields.emplace_back(QString::fromLatin1(f), QStringLiteral("INTEGER"), false, false);
    m.Nodes.push_back(std::move(n));
    return *m.Nodes.back();
}

// Fields are given by index, with -1 where a set operation pairs no columns. Tables are linked by
// Id, which AddNode has to have given them first.
inline qv::TQBRelation &AddJoin(qv::TQBModel &m, const qv::TQBTable &from, int ff, const qv::TQBTable &to, int tf,
                                int joinType = 0, int setOp = 0)
{
    auto r = std::make_unique<qv::TQBRelation>();
    r->Id = m.TakeId();
    r->FromTable = from.Id;
    r->FromField = ff;
    r->ToTable = to.Id;
    r->ToField = tf;
    r->JoinType = joinType;
    r->SetOperation = setOp;
    m.Relations.push_back(std::move(r));
    return *m.Relations.back();
}

// A parent of -1 is the top level. For a group the table, operator and values can be left out.
inline qv::TWhereNode &AddWhere(qv::TQBModel &m, int parent, bool group, int tableId = -1, const QString &field = {},
                                int op = 0, int vt = 0, const QString &v1 = {}, const QString &v2 = {})
{
    auto w = std::make_unique<qv::TWhereNode>();
    w->Id = m.TakeId();
    w->ParentId = parent;
    w->IsGroup = group;
    w->TableId = tableId;
    w->Field = field;
    w->Operator = op;
    w->ValueType = vt;
    w->Value1 = v1;
    w->Value2 = v2;
    m.WhereNodes.push_back(std::move(w));
    return *m.WhereNodes.back();
}

inline void Unselect(qv::TQBTable &t)
{
    for (auto &f : t.Fields)
        f.Selected = false;
}

} // namespace qbtest
