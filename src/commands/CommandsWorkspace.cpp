// Workspace file and tool commands: the connection-file folder, the editor's
// completion schema, the builder's connection and the diagram validation.
#include "commands/VelmoraMenu.h"

#include "i18n/Langmanager.h"
#include "platform/Dialogs.h"
#include "querybuilder/Ostrivel.h"

#include <QFileInfo>

namespace qv {

void TVelmoraMenu::ConnectWorkspaceCommands()
{
    Connect(113, [this] {
        if (!Explorer)
            return;
        const QString file = AskFileName(Tr(QStringLiteral("dlg.load_connections")),
                                         QStringLiteral("FDC files (*.fdc)|*.fdc"), QString(), false);
        if (file.isEmpty())
            return;
        Explorer->ReloadConnections(QFileInfo(file).absolutePath() + QLatin1Char('/'));
    });
    Connect(119, [this] {
        if (Explorer)
            Explorer->RefreshEditorSchema();
    });
    Connect(120, [this] {
        if (Explorer)
            Explorer->SyncBuilderConnection();
    });
    Connect(131, [this] {
        if (!Builder)
            return;
        if (!Builder->HasValidationErrors()) {
            ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.diagram_valid")));
            return;
        }
        QString text;
        for (int i = 0; i < Builder->GetValidationMessageCount(); ++i)
            text += Builder->GetValidationMessage(i) + QLatin1Char('\n');
        ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.validation_errors")) + text);
    });
}

} // namespace qv
