// Schema import and migration commands: the import (66), the ALTER script from a saved
// snapshot (44) and the builder's diagram compare (135 without the explorer's compare).
#include "commands/CommandMenu.h"

#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/import/SchemaMigration.h"

namespace qv {

namespace {

const QString JsonFilter = QStringLiteral("JSON (*.json)|*.json");

// The whole file as UTF-8; false with the reason.
bool ReadText(const QString &path, QString &text, QString &error)
{
    QByteArray bytes;
    if (!ReadFileWhole(path, bytes, &error))
        return false;
    text = QString::fromUtf8(bytes);
    return true;
}

} // namespace

void TVelmoraMenu::ConnectImportCommands()
{
    Connect(66, [this] {
        if (Builder)
            Builder->PromptImportSchema(Explorer ? Explorer->ActiveConnection() : nullptr);
    });
    Connect(44, [this] { OnGenerateAlterScript(); });
    Connect(135, [this] { OnSchemaCompare(); });
}

void TVelmoraMenu::OnGenerateAlterScript()
{
    if (!Builder)
        return;
    const auto answer = AskQuestion(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("dlg.gen_alter.prompt")),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        const QString path = AskFileName(Tr(QStringLiteral("dlg.gen_alter.save_title")), JsonFilter, QStringLiteral("json"), true);
        if (path.isEmpty())
            return;
        QString error;
        if (!Builder->SaveStateFile(path, &error)) {
            ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
            return;
        }
        ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("dlg.gen_alter.saved")) + path);
        return;
    }
    if (answer != QMessageBox::No)
        return;
    const QString path = AskFileName(Tr(QStringLiteral("dlg.gen_alter.load_title")), JsonFilter, QString(), false);
    if (path.isEmpty())
        return;
    QString text, error;
    if (!ReadText(path, text, error)) {
        ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.cant_open_file")) + error);
        return;
    }
    TMigrationScript script = BuildMigrationScript(Builder->Model.Nodes, Builder->Dialect(), text);
    // Drops delete data: they become statements only when the user says so.
    if (script.HasDrops
        && AskQuestion(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.migration_include_drops")))
               == QMessageBox::Yes)
        script = BuildMigrationScript(Builder->Model.Nodes, Builder->Dialect(), text, TMigrationOptions{true});
    OpenGenerated(script.Text);
}

void TVelmoraMenu::OnSchemaCompare()
{
    // With an explorer the live database is compared with its model; else the diagram with a saved one.
    if (Explorer && Compare) {
        Compare->SchemaCompare(MainForm);
        return;
    }
    if (!Builder)
        return;
    const QString path = AskFileName(Tr(QStringLiteral("dlg.schema_compare_load")), JsonFilter, QString(), false);
    if (path.isEmpty())
        return;
    QString text, error;
    if (!ReadText(path, text, error)) {
        ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.cant_open_file")) + error);
        return;
    }
    Builder->ShowSchemaCompareDialog(text);
}

} // namespace qv
