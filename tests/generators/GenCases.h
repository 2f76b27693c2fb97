// The fixture diagram of the generator tests: customers and their orders joined on the
// customer key, a note and a sub-query node, in the shapes the generators read.
#pragma once

#include "i18n/LanguageManager.h"
#include "querybuilder/QBModel.h"

#include <initializer_list>
#include <memory>

namespace gentest {

struct TF {
    const char *Name;
    const char *Type;
    bool PK = false;
    bool FK = false;
};

inline qv::TQBTable &Node(qv::TQBModel &m, const QString &name, std::initializer_list<TF> fields, int kind = qv::nkTable)
{
    auto n = std::make_unique<qv::TQBTable>();
    n->Id = m.TakeId();
    n->Name = name;
    n->Kind = kind;
    for (const TF &f : fields)
        n->Fields.emplace_back(QString::fromUtf8(f.Name), QString::fromUtf8(f.Type), f.PK, f.FK);
    m.Nodes.push_back(std::move(n));
    return *m.Nodes.back();
}

inline qv::TQBRelation &Join(qv::TQBModel &m, const qv::TQBTable &from, int ff, const qv::TQBTable &to, int tf,
                             int setOp = 0, int joinType = 0)
{
    auto r = std::make_unique<qv::TQBRelation>();
    r->Id = m.TakeId();
    r->FromTable = from.Id;
    r->FromField = ff;
    r->ToTable = to.Id;
    r->ToField = tf;
    r->SetOperation = setOp;
    r->JoinType = joinType;
    m.Relations.push_back(std::move(r));
    return *m.Relations.back();
}

// gen_customers (id key, name, city) and gen_orders (id key, customer_id, total, code
// unique, qty checked) joined from customer_id to the customer key.
struct TShop {
    qv::TQBTable *Customers = nullptr;
    qv::TQBTable *Orders = nullptr;
};

inline TShop BuildShop(qv::TQBModel &m)
{
    TShop s;
    s.Customers = &Node(m, "gen_customers", {{"id", "INTEGER", true}, {"name", "VARCHAR(40)"}, {"city", "VARCHAR(40)"}});
    s.Orders = &Node(m, "gen_orders",
                     {{"id", "INTEGER", true}, {"customer_id", "INTEGER", false, true}, {"total", "NUMERIC(10,2)"},
                      {"code", "VARCHAR(10)"}, {"qty", "INTEGER"}});
    s.Orders->Fields[3].Wrapper = qv::ewRawSQL;
    s.Orders->Fields[3].WrapperText = QStringLiteral("UNIQUE");
    s.Orders->Fields[4].Wrapper = qv::ewRawSQL;
    s.Orders->Fields[4].WrapperText = QStringLiteral("CHECK:qty > 0");
    Join(m, *s.Orders, 1, *s.Customers, 0);
    return s;
}

inline void UseEnglish() { qv::TLanguageManager::Instance()->SetLanguage(QStringLiteral("en")); }

} // namespace gentest
