#include "ai/SchemaAIDialog.h"

#include "ai/AIAssistantDialog.h"
#include "ai/AIHttp.h"
#include "ai/AISettings.h"
#include "designer/SchemaAI.h"
#include "designer/SchemaDesigner.h"
#include "designer/SchemaFile.h"
#include "designer/SchemaDDLWriter.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "platform/Style.h"
#include "platform/UiFont.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace qv {

namespace {

QString T(const char *key) { return TLanguageManager::Instance()->Translate(QLatin1String(key)); }

// One step per line: line breaks of a text become two blanks.
QString OneLine(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("  ")).replace(QLatin1Char('\n'), QLatin1String("  "));
}

QLabel *SecondaryLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, TColorToQColor(DialogPalette::SecondaryTextTools));
    l->setPalette(p);
    return l;
}

} // namespace

TSchemaAIDialog::TSchemaAIDialog(bool refine, const QString &schemaJson, TPalvenor *explorer, TSchemaDesigner *designer,
                                 QWidget *parent)
    : QDialog(parent), FRefine(refine), FSchemaJson(schemaJson), FExplorer(explorer), FDesigner(designer)
{
    setObjectName(QStringLiteral("SchemaAIDialog"));
    setWindowTitle(refine ? T("ai.sd_title_refine") : T("ai.sd_title_gen"));
    setSizeGripEnabled(true);
    ApplyDialogPalette(this);

    Pages = new QTabWidget(this);
    auto *genPage = new QWidget(Pages);
    auto *importPage = new QWidget(Pages);
    Pages->addTab(genPage, T("ai.sd_tab_gen"));
    Pages->addTab(importPage, T("ai.sd_tab_import"));

    // The generate page.
    ProviderBox = new QComboBox(genPage);
    for (const char *name : AIProviderNames)
        ProviderBox->addItem(QString::fromUtf8(name));
    ModelBox = new QComboBox(genPage);
    ModelBox->setMinimumContentsLength(22);
    ModelBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    KeyEdit = new QLineEdit(genPage);
    KeyEdit->setEchoMode(QLineEdit::Password);
    EndpointLabel = SecondaryLabel(T("ai.sd_endpoint"), genPage);
    EndpointEdit = new QLineEdit(genPage);
    DescriptionLabel = SecondaryLabel(refine ? T("ai.sd_instruction") : T("ai.sd_describe"), genPage);
    DescriptionMemo = new QPlainTextEdit(genPage);
    DescriptionMemo->setMaximumHeight(DescriptionMemo->fontMetrics().lineSpacing() * 4 + 12);
    if (refine)
        DescriptionMemo->setPlainText(T("ai.sd_default_instr"));
    StepsList = new QPlainTextEdit(genPage);
    StepsList->setReadOnly(true);
    StepsList->setFont(MonoFont(8));
    StepsList->setLineWrapMode(QPlainTextEdit::NoWrap);
    StepsList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GenerateButton = new QPushButton(refine ? T("ai.sd_btn_refine") : T("ai.sd_btn_gen"), genPage);
    GenerateButton->setDefault(true);
    CancelButton = new QPushButton(T("btn.cancel"), genPage);
    CancelButton->setAutoDefault(false);

    auto *settingsGrid = new QGridLayout;
    settingsGrid->addWidget(SecondaryLabel(T("ai.provider"), genPage), 0, 0);
    settingsGrid->addWidget(ProviderBox, 0, 1);
    settingsGrid->addWidget(SecondaryLabel(T("ai.model"), genPage), 0, 2);
    settingsGrid->addWidget(ModelBox, 0, 3);
    settingsGrid->addWidget(SecondaryLabel(T("ai.api_key"), genPage), 1, 0);
    settingsGrid->addWidget(KeyEdit, 1, 1);
    settingsGrid->addWidget(EndpointLabel, 1, 2);
    settingsGrid->addWidget(EndpointEdit, 1, 3);
    settingsGrid->setColumnStretch(1, 1);
    settingsGrid->setColumnStretch(3, 1);
    auto *genButtons = new QHBoxLayout;
    genButtons->addStretch(1);
    genButtons->addWidget(CancelButton);
    genButtons->addWidget(GenerateButton);
    auto *genLayout = new QVBoxLayout(genPage);
    genLayout->addLayout(settingsGrid);
    genLayout->addWidget(DescriptionLabel);
    genLayout->addWidget(DescriptionMemo);
    genLayout->addWidget(SecondaryLabel(T("ai.sd_steps"), genPage));
    genLayout->addWidget(StepsList, 1);
    genLayout->addLayout(genButtons);

    // The import page.
    auto *hint = SecondaryLabel(T("ai.sd_import_hint"), importPage);
    hint->setWordWrap(true);
    ImportMemo = new QPlainTextEdit(importPage);
    ImportMemo->setFont(MonoFont(8));
    ImportMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ImportStatus = SecondaryLabel(T("ai.sd_import_idle"), importPage);
    ImportStatus->setWordWrap(true);
    ImportButton = new QPushButton(T("ai.sd_btn_import"), importPage);
    ImportButton->setAutoDefault(false);
    auto *importRow = new QHBoxLayout;
    importRow->addWidget(ImportStatus, 1);
    importRow->addWidget(ImportButton);
    auto *importLayout = new QVBoxLayout(importPage);
    importLayout->addWidget(hint);
    importLayout->addWidget(ImportMemo, 1);
    importLayout->addLayout(importRow);

    auto *root = new QVBoxLayout(this);
    root->addWidget(Pages);
    const QFontMetrics fm(font());
    resize(qMax(660, fm.averageCharWidth() * 96), qMax(560, fm.height() * 34));

    // The settings the explorer holds, then those of the settings file.
    TAISettings settings;
    settings.Provider = FExplorer->AIProvider;
    settings.Model = FExplorer->AIModel;
    settings.ApiKey = FExplorer->AIApiKey;
    settings.Endpoint = FExplorer->AIEndpoint.isEmpty() ? TAIEndpoints().Ollama : FExplorer->AIEndpoint;
    LoadAISettings(settings);
    SelectSavedProvider(ProviderBox, settings.Provider);
    KeyEdit->setText(settings.ApiKey);
    EndpointEdit->setText(settings.Endpoint);
    ProviderChange();
    SelectSavedModel(ModelBox, settings.Model);
    Pages->setCurrentIndex(0);

    connect(ProviderBox, &QComboBox::currentIndexChanged, this, [this] { ProviderChange(); });
    connect(GenerateButton, &QPushButton::clicked, this, [this] { GenerateClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(ImportButton, &QPushButton::clicked, this, [this] { ImportClick(); });
}

TSchemaAIDialog::~TSchemaAIDialog() { EndRun(); }

void TSchemaAIDialog::ProviderChange()
{
    ModelBox->clear();
    const TAIService service = AIServiceOf(ProviderBox->currentText());
    const bool local = service == TAIService::Ollama;
    ModelBox->addItems(local ? LoadLocalModels() : RemoteModels(service));
    // Any local model can be typed; the services' lists are fixed.
    ModelBox->setEditable(local);
    if (ModelBox->count() > 0)
        ModelBox->setCurrentIndex(0);
    EndpointLabel->setVisible(local);
    EndpointEdit->setVisible(local);
    KeyEdit->setVisible(!local);
}

QStringList TSchemaAIDialog::Steps() const
{
    const QString text = StepsList->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TSchemaAIDialog::AppendStepLine(const QString &text)
{
    StepsList->appendPlainText(OneLine(text));
    StepsList->verticalScrollBar()->setValue(StepsList->verticalScrollBar()->maximum());
}

void TSchemaAIDialog::ReplaceLastStepLine(const QString &text)
{
    if (StepsList->document()->isEmpty()) {
        AppendStepLine(text);
        return;
    }
    QTextCursor c(StepsList->document()->lastBlock());
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(OneLine(text));
    StepsList->verticalScrollBar()->setValue(StepsList->verticalScrollBar()->maximum());
}

void TSchemaAIDialog::GenerateClick()
{
    const QString description = DescriptionMemo->toPlainText().trimmed();
    if (description.isEmpty()) {
        ShowMessage(this, windowTitle(), T("ai.sd_need_desc"));
        return;
    }
    if (FRunning)
        return;
    FCancelRequest = false;
    GenerateButton->setEnabled(false);
    CancelButton->setText(T("ai.sd_btn_stop"));

    // The choices go to the explorer, shared with its chat, and to the settings file.
    const QString provider = ProviderBox->currentText();
    const bool local = AIServiceOf(provider) == TAIService::Ollama;
    FExplorer->AIProvider = provider;
    FExplorer->AIModel = ModelBox->currentText().trimmed();
    if (local)
        FExplorer->AIEndpoint = EndpointEdit->text().trimmed();
    else
        FExplorer->AIApiKey = KeyEdit->text().trimmed();
    TAISettings settings;
    LoadAISettings(settings);
    settings.Provider = FExplorer->AIProvider;
    settings.Model = FExplorer->AIModel;
    settings.ApiKey = FExplorer->AIApiKey;
    settings.Endpoint = FExplorer->AIEndpoint;
    QString saveError;
    const bool saved = SaveAISettings(settings, &saveError);

    AppendStepLine(T("ai.sd_st_prepare"));
    if (!saved)
        AppendStepLine(T("ai.sd_unsaved") + saveError);
    const QString systemPrompt = TSDSchemaAI::SystemPrompt(FDesigner->Dialect());
    QString userPrompt = description;
    if (FRefine) {
        TSDSchema current;
        current.Name = QStringLiteral("Schema");
        SchemaFromJSON(current, FSchemaJson);
        userPrompt = QStringLiteral("Schema attuale:\n") + TSDSchemaAI::SchemaSummary(current) +
                     QStringLiteral("\n\nSchema JSON completo:\n") + FSchemaJson + QStringLiteral("\n\nIstruzione:\n") +
                     description + QStringLiteral("\n\nRestituisci lo schema come JSON puro (stessa struttura).");
    }

    FLocalServer = local;
    FLastSecond = -1;
    FLastPhase.clear();
    QPointer<TSchemaAIDialog> self(this);
    TSDSchemaAI::ProgressHook = [self](int seconds) { return self && self->ReportGenerationProgress(seconds); };
    AppendStepLine(T(local ? "ai.sd_ph_connect" : "ai.sd_ph_send") + QStringLiteral(" (0s)..."));
    FRunning = true;
    const int id = ++FRunId;
    if (!TSDSchemaAI::RequestHandler) {
        StoreGenerationResult(false, T("ai.sd_no_handler"));
        return;
    }
    TSDSchemaAI::RequestHandler(systemPrompt, userPrompt, this, [self, id](bool success, const QString &text) {
        // A run abandoned by closing the window has nobody to tell.
        if (self && self->FRunning && self->FRunId == id)
            self->StoreGenerationResult(success, text);
    });
}

bool TSchemaAIDialog::ReportGenerationProgress(int seconds)
{
    QString phase;
    if (FLocalServer)
        phase = T(seconds <= 3 ? "ai.sd_ph_connect" : seconds <= 19 ? "ai.sd_ph_loading" : "ai.sd_ph_answer");
    else
        phase = T(seconds < 3 ? "ai.sd_ph_send" : "ai.sd_ph_work");
    if (phase != FLastPhase) {
        if (!FLastPhase.isEmpty())
            ReplaceLastStepLine(QString::fromUtf8("\u2713 ") + FLastPhase);
        FLastPhase = phase;
        AppendStepLine(QString::fromUtf8("\u25B6 ") + phase + QStringLiteral("..."));
    }
    if (seconds != FLastSecond) {
        FLastSecond = seconds;
        static const char Spinner[] = {'|', '/', '-', '\\'};
        ReplaceLastStepLine(QString(QLatin1Char(Spinner[seconds % 4])) + QLatin1Char(' ') + phase + QStringLiteral(" (") +
                            QString::number(seconds) + QStringLiteral("s)..."));
    }
    return !FCancelRequest;
}

void TSchemaAIDialog::EndRun()
{
    if (!FRunning)
        return;
    FRunning = false;
    TSDSchemaAI::ProgressHook = nullptr;
}

void TSchemaAIDialog::StoreGenerationResult(bool success, const QString &text)
{
    if (!FLastPhase.isEmpty())
        ReplaceLastStepLine(QStringLiteral("OK ") + FLastPhase);
    EndRun();
    FLastPhase.clear();
    auto backToIdle = [this] {
        GenerateButton->setEnabled(true);
        CancelButton->setText(T("btn.cancel"));
    };
    if (FCancelRequest) {
        ReplaceLastStepLine(T("ai.sd_st_stopped"));
        backToIdle();
        return;
    }
    if (!success) {
        ReplaceLastStepLine(T("ai.sd_st_error") + OneLine(text).left(140));
        backToIdle();
        return;
    }
    ReplaceLastStepLine(T("ai.sd_st_received"));
    AppendStepLine(T("ai.sd_st_parsing"));
    TSDSchema schema;
    schema.Name = QStringLiteral("Schema");
    if (!TSDSchemaAI::ParseSchemaReply(text, schema)) {
        ReplaceLastStepLine(T("ai.sd_st_invalid"));
        backToIdle();
        return;
    }
    ReplaceLastStepLine(T("ai.sd_st_tables").arg(schema.Tables.size()));
    AppendStepLine(T("ai.sd_st_applying"));
    FDesigner->SetSchema(schema);
    ReplaceLastStepLine(T("ai.sd_st_done"));
    accept();
}

void TSchemaAIDialog::CancelClick()
{
    if (CancelButton->text() == T("ai.sd_btn_stop"))
        FCancelRequest = true;
    else
        reject();
}

void TSchemaAIDialog::done(int result)
{
    if (FRunning) {
        FCancelRequest = true;
        EndRun();
        // The request belongs to this window: dropping it closes the connection.
        qDeleteAll(findChildren<TAIHttpPost *>());
    }
    QDialog::done(result);
}

void TSchemaAIDialog::ImportClick()
{
    const QString text = ImportMemo->toPlainText().trimmed();
    if (text.isEmpty()) {
        ShowMessage(this, windowTitle(), T("ai.sd_need_text"));
        return;
    }
    ImportButton->setEnabled(false);
    ImportStatus->setText(T("ai.sd_import_busy"));
    TSDSchema schema;
    schema.Name = QStringLiteral("Schema");
    if (!DdlImportParse(schema, text)) {
        ImportStatus->setText(T("ai.sd_import_none"));
        ImportButton->setEnabled(true);
        return;
    }
    FDesigner->SetSchema(schema);
    ImportStatus->setText(T("ai.sd_import_done").arg(schema.Tables.size()).arg(schema.ForeignKeys.size()));
    accept();
}

void LLSDShowSchemaAIDialog(bool refine, const QString &schemaJson, TPalvenor *explorer, TSchemaDesigner *designer)
{
    if (!explorer || !designer)
        return;
    TSchemaAIDialog dlg(refine, schemaJson, explorer, designer, designer->window());
    if (TSchemaDesigner::DialogRunner())
        TSchemaDesigner::DialogRunner()(&dlg);
    else
        dlg.exec();
}

} // namespace qv
