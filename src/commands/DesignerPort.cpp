/*
 * Passes the command layer's calls on to the designer canvas and raises the canvas's events again
 * as the port's own. Beside that it keeps one piece of state, the design's JSON as it was at
 * construction or at the last successful save or load. HasUnsavedDesign compares the present
 * design with that text, so whatever replaces the design's file must renew it.
 */
#include "commands/DesignerPort.h"

#include "commands/ImportDDLDialog.h"
#include "designer/SchemaDesigner.h"

namespace qv {

// The designer is read at once for the first snapshot, so it must not be null. The callbacks set
// below capture this port, which therefore has to outlive the events the designer raises.
TSchemaDesignerPort::TSchemaDesignerPort(TSchemaDesigner *designer) : Designer(designer), FSavedJSON(designer->ToJSON())
{
    // The port's own callback is looked up when the event fires, so it may be set later or left
    // empty.
    Designer->OnSchemaChanged = [this] {
        if (OnSchemaChanged)
            OnSchemaChanged();
    };
    Designer->OnDDLGenerated = [this] {
        if (OnDDLGenerated)
            OnDDLGenerated();
    };
    Designer->OnAIRequest = [this](bool refine, const QString &schemaJson) {
        if (OnAIRequest)
            OnAIRequest(refine, schemaJson);
    };
}

QWidget *TSchemaDesignerPort::Widget() { return Designer; }
// The designer writes no DROP statements; its script creates the whole schema.
QString TSchemaDesignerPort::GenerateDDL(bool) { return Designer->GenerateDDL(); }
TSQLDialect TSchemaDesignerPort::Dialect() const { return Designer->Dialect(); }
void TSchemaDesignerPort::SetDialect(TSQLDialect dialect) { Designer->SetDialect(dialect); }
void TSchemaDesignerPort::AddTable(const QString &name) { Designer->AddTable(name); }
void TSchemaDesignerPort::StartDrawFK() { Designer->StartDrawFK(); }
void TSchemaDesignerPort::DeleteSelected() { Designer->DeleteSelected(); }
void TSchemaDesignerPort::AutoLayout() { Designer->AutoLayout(); }
void TSchemaDesignerPort::ZoomToFit() { Designer->ZoomToFit(); }
void TSchemaDesignerPort::ZoomIn() { Designer->ZoomIn(); }
void TSchemaDesignerPort::ZoomOut() { Designer->ZoomOut(); }
void TSchemaDesignerPort::Clear() { Designer->Clear(); }

void TSchemaDesignerPort::SetSchema(const TSDSchema &schema) { Designer->SetSchema(schema); }

void TSchemaDesignerPort::ShowImportDDL(QWidget *owner)
{
    QString text;
    // The design's dialect follows the active connection's; the standard is no engine of its own.
    std::optional<TSQLDialect> dialect;
    // For the standard dialect the option stays empty, so no particular engine is handed on.
    if (Designer->Dialect() != sdStandard)
        dialect = Designer->Dialect();
    // Cancelling the dialog leaves the design as it is.
    if (AskImportDDLText(owner, text, dialect))
        Designer->ImportDDL(text, dialect);
}

bool TSchemaDesignerPort::SaveToFile(const QString &path, QString *error)
{
    if (!Designer->SaveToFile(path, error))
        return false;
    // Renewed only after a successful write, so a design whose save failed still counts as
    // unsaved.
    FSavedJSON = Designer->ToJSON();
    return true;
}

bool TSchemaDesignerPort::LoadFromFile(const QString &path, QString *error)
{
    if (!Designer->LoadFromFile(path, error))
        return false;
    // Taken from the designer, not from the file's text, so differences in the file's layout do
    // not look like changes.
    FSavedJSON = Designer->ToJSON();
    return true;
}

// An empty design holds nothing to lose; one as last saved or loaded is in its file.
bool TSchemaDesignerPort::HasUnsavedDesign() const
{
    return !Designer->Schema().Tables.isEmpty() && Designer->ToJSON() != FSavedJSON;
}
bool TSchemaDesignerPort::CanUndo() const { return Designer->CanUndo(); }
bool TSchemaDesignerPort::CanRedo() const { return Designer->CanRedo(); }
void TSchemaDesignerPort::Undo() { Designer->Undo(); }
void TSchemaDesignerPort::Redo() { Designer->Redo(); }

} // namespace qv
