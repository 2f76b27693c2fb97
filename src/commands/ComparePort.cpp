/*
 * Passes the two compare commands on to the compare tools, with one schema model, attached to the
 * explorer at construction, serving every schema compare.
 */
#include "commands/ComparePort.h"

#include "compare/SchemaDiffDialog.h"

namespace qv {

TComparePort::TComparePort(TPalvenor *explorer) : FExplorer(explorer) { Models.Attach(explorer); }

void TComparePort::SchemaCompare(QWidget *owner) { RunSchemaCompareCommand(owner, FExplorer, &Models); }

void TComparePort::TagCompare(QWidget *owner, const std::function<void(const QString &)> &sendScript)
{
    RunTagCompareCommand(owner, FExplorer, sendScript);
}

} // namespace qv
