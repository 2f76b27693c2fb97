// Small diagrams for the migration tests, written as node lists or as designer-state text.
#pragma once

#include "querybuilder/QBModel.h"
#include "querybuilder/documents/QBStateJson.h"
#include "querybuilder/import/SchemaMigration.h"

#include <initializer_list>
#include <vector>

namespace mtest {

// Turns tables written as nested braces into the two forms the migration tests need: node lists,
// and designer-state text for the diagram being migrated from. State wraps the result of Nodes in
// a model before writing it out, so both forms share one conversion. OldShop and NewShop are the
// matching before and after diagrams.
struct F {
    const char *Name;
    const char *Type;
    bool Pk = false;
};
struct T {
    const char *Name;
    std::vector<F> Fields;
    int Kind = qv::nkTable;
};

inline qv::TQBNodeList Nodes(const std::vector<T> &tables)
{
    // Ids restart at 1 on each call and follow list order, so they do not tie tables together
    // across diagrams: id 2 is logs in OldShop but orders in NewShop.
    qv::TQBNodeList out;
    int id = 1;
    for (const T &t : tables) {
        auto n = std::make_unique<qv::TQBTable>();
        n->Id = id++;
        n->Name = QString::fromUtf8(t.Name);
        n->Kind = t.Kind;
        for (const F &f : t.Fields)
            n->Fields.emplace_back(QString::fromUtf8(f.Name), QString::fromUtf8(f.Type), f.Pk, false);
        out.push_back(std::move(n));
    }
    return out;
}

inline QString State(const std::vector<T> &tables)
{
    qv::TQBModel m;
    m.Nodes = Nodes(tables);
    return qv::WriteDesignerState(m, qv::TQBStateView());
}

// The example diagrams: customers changes, logs goes, orders comes.
inline std::vector<T> OldShop()
{
    return {{"customers", {{"id", "INTEGER", true}, {"name", "VARCHAR(50)"}, {"city", "VARCHAR(30)"}}},
            {"logs", {{"id", "INTEGER"}, {"msg", "VARCHAR(200)"}}}};
}
inline std::vector<T> NewShop()
{
    return {{"customers",
             {{"id", "INTEGER", true}, {"fullname", "VARCHAR(50)"}, {"city", "VARCHAR(60)"}, {"email", "VARCHAR(100)"}}},
            {"orders", {{"id", "INTEGER", true}, {"total", "DECIMAL(12,2)"}}}};
}

} // namespace mtest
