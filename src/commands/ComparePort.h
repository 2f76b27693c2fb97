// The compare tools as the command layer reaches them, over the explorer.
#pragma once

#include "commands/CommandTargets.h"
#include "compare/SchemaDiff.h"

namespace qv {

class TComparePort : public TCmdCompare {
public:
    explicit TComparePort(TPalvenor *explorer);
    void SchemaCompare(QWidget *owner) override;
    void TagCompare(QWidget *owner, const std::function<void(const QString &)> &sendScript) override;
    TExplorerSchemaModel Models;

private:
    TPalvenor *FExplorer;
};

} // namespace qv
