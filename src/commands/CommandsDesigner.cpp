// The schema designer's commands: the designer does the work; these add the
// file dialogs, the confirmation and the hand-over of DDL to the SQL editor.
#include "commands/CommandMenu.h"

#include "ai/SchemaAIDialog.h"
#include "compare/CompareRead.h"
#include "compare/DesignFromSnapshot.h"
#include "designer/SchemaDesigner.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

namespace qv {

namespace {
// Connects numbered menu actions to the schema designer and does nothing where the designer is
// absent. A design comes in from a database snapshot, a file, the DDL import or the AI dialog. It
// leaves through SaveDesignAs, used by the save command and by the question about unsaved work,
// and its result tells the caller whether the design reached a file. The DDL command and the AI
// commands pass the designer's generated script on to the editor.
const QString SchemaFilter = QStringLiteral("Schema Designer (*.sdschema);;JSON (*.json)");
} // namespace

void TVelmoraMenu::OnSDImportDB()
{
    TDBConnection *conn = Explorer ? Explorer->ActiveConnection() : nullptr;
    if (!Designer || !conn) {
        ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("sc.no_connections")));
        return;
    }
    TDBTagSide side;
    side.Connection = conn;
    // Read on a connection of its own behind a progress window with Cancel.
    const std::vector<TDBTagSnapshot> read = ReadSnapshotsOffThread(MainForm, {side});
    if (read.empty() || read.front().Cancelled)
        return;
    // A cancelled read ends silently, a failed one shows its reason. In both cases SetSchema is
    // not reached and the current design stays.
    if (!read.front().Ok) {
        ShowError(MainForm, Tr(QStringLiteral("app.name")), read.front().Error);
        return;
    }
    Designer->SetSchema(DesignFromSnapshot(read.front()));
}

bool TVelmoraMenu::SaveDesignAs()
{
    if (!Designer)
        return false;
    QString path = AskSaveFileName(nullptr, Tr(QStringLiteral("action.sd_save_schema")), SchemaFilter);
    if (path.isEmpty())
        return false;
    // A name typed without an extension gets one: "orders" becomes "orders.sdschema", while
    // "orders.json" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".sdschema");
    QString error;
    if (Designer->SaveToFile(path, &error))
        return true;
    ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("sd.msg.save_failed")) + QLatin1Char('\n') + error);
    return false;
}

// True means the caller may go on: there was nothing unsaved, the user gave the design up, or it
// was saved.
bool TVelmoraMenu::ConfirmUnsavedDesign()
{
    // The project file holds no design: only its own file keeps it past the window.
    if (!Designer || !Designer->HasUnsavedDesign())
        return true;
    const auto answer = AskQuestion(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("sd.unsaved_close")),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    // Yes counts only if the save went through. A cancelled file dialog or a failed write gives
    // false, the same as Cancel.
    return answer == QMessageBox::Yes && SaveDesignAs();
}

void TVelmoraMenu::ConnectDesignerCommands()
{
    Connect(177, [this] { OnSDImportDB(); });
    Connect(169, [this] {
        if (Designer)
            Designer->AddTable(QStringLiteral("NewTable"));
    });
    Connect(170, [this] {
        if (Designer)
            Designer->StartDrawFK();
    });
    Connect(171, [this] {
        if (Designer)
            Designer->DeleteSelected();
    });
    Connect(172, [this] {
        if (Designer)
            Designer->AutoLayout();
    });
    Connect(173, [this] {
        if (Designer)
            Designer->ZoomToFit();
    });
    Connect(174, [this] {
        if (Designer)
            Designer->ZoomIn();
    });
    Connect(175, [this] {
        if (Designer)
            Designer->ZoomOut();
    });
    Connect(176, [this] {
        if (Designer)
            Designer->ShowImportDDL(MainForm);
    });
    Connect(178, [this] {
        if (!Designer)
            return;
        // The page is switched even when the script is empty; only the new tab depends on there
        // being text.
        const QString ddl = Designer->GenerateDDL(false);
        ActivateBuilderPage();
        if (Editor && !ddl.isEmpty())
            Editor->AddTab(QStringLiteral("Generated"), ddl, -1);
    });
    Connect(179, [this] { SaveDesignAs(); });
    Connect(180, [this] {
        if (!Designer)
            return;
        const QString path = AskOpenFileName(nullptr, Tr(QStringLiteral("action.sd_load_schema")), SchemaFilter);
        if (path.isEmpty())
            return;
        QString error;
        if (!Designer->LoadFromFile(path, &error))
            ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("sd.msg.load_failed")) + QLatin1Char('\n') + error);
    });
    Connect(181, [this] {
        // The question is asked only when a designer exists, and any answer but Yes leaves the
        // design alone.
        if (Designer && AskQuestion(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("sd.confirm_clear"))) == QMessageBox::Yes)
            Designer->Clear();
    });
    // The AI assistant; whatever it did, the editor's designer tab then shows the script.
    for (const bool refine : {false, true})
        Connect(refine ? 183 : 182, [this, refine] {
            // Both targets are needed, since the dialog gets the tree and the canvas as well as
            // the canvas's present design as JSON. The refine flag is captured by value because
            // the loop variable is gone by the time the command runs.
            const auto [tree, canvas] = SchemaAITargets();
            if (!tree || !canvas)
                return;
            LLSDShowSchemaAIDialog(refine, canvas->ToJSON(), tree, canvas);
            if (Editor && Designer)
                Editor->SetDesignerDDL(Designer->GenerateDDL(false));
        });
}

} // namespace qv
