// The designer state JSON ("version":6): the text form of a whole builder document,
// used for undo snapshots, inactive query tabs, state files and project files.
#pragma once

#include "querybuilder/QBModel.h"

#include <QString>

#include <memory>
#include <vector>

namespace qv {

// The view and generation switches that travel with the records.
struct TQBStateView {
    int PanX = 0;
    int PanY = 0;
    double Zoom = 1.0;
    bool GenWhere = false;
    bool GenOrderBy = false;
};

// A document read from a text and not yet handed to a builder, so that a text that
// fails to read leaves the builder's diagram as it was.
struct TQBParsedState {
    std::vector<std::unique_ptr<TQBTable>> Nodes;
    std::vector<std::unique_ptr<TQBRelation>> Relations;
    std::vector<std::unique_ptr<TQBCte>> Ctes;
    std::vector<std::unique_ptr<TWhereNode>> WhereNodes;
    TQBSelectOptions Options;
    TQBStateView View;
    int NextId = 1;  // never below the highest id read plus one
};

QString WriteDesignerState(const TQBModel &model, const TQBStateView &view);

// False with a reason when the text is not JSON, its top value is not an object, or a
// member holds a value of the wrong type; `out` is then unspecified and must be dropped.
bool ReadDesignerState(const QString &text, TQBParsedState &out, QString *error = nullptr);

} // namespace qv
