/*
 * Runs a modal chat window that sends a request, with the database schema if wanted, to an AI
 * provider, shows the reply and can hand its SQL to an editor. A turn goes from SendChatRequest,
 * through the host's schema read when it is asked for, to SendWithContext and the HTTP post; its
 * outcome arrives in OnFinished, and an answer is then written by ShowAnswerPiece. FRunning holds
 * for the whole turn, FProgressLine is the transcript line to overwrite, and FShownUpTo is zero or
 * more only while an answer is being written. The host's callbacks keep the dialog apart from the
 * explorer and the editor.
 */
#include "ai/AIAssistantDialog.h"

#include "editor/sql/SQLEditor.h"
#include "platform/SQLDialectInfo.h"
#include "explorer/ExplorerTree.h"
#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"
#include "platform/CancelGroup.h"
#include "platform/Connection.h"
#include "platform/ConnectionLimits.h"
#include "platform/SafeFormat.h"
#include "platform/Dialogs.h"
#include "querybuilder/sql/QuerySql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <utility>

namespace qv {

namespace {

QString Tr(const char *key) { return TLanguageManager::Instance()->Translate(QString::fromLatin1(key)); }

const QString UserPrefix = QStringLiteral("\u25B6 Tu: ");
const QString AIPrefix = QStringLiteral("\u25C0 AI: ");

// One answer holds at most this many characters; the rest is dropped, and the answer says so.
constexpr qsizetype AnswerLimit = 200000;
// Longer lines are shown in pieces: laying out one line costs time in its whole length.
constexpr qsizetype ShownLineLimit = 2000;
// What one turn of the event loop adds of an answer to the transcript.
constexpr qsizetype AnswerPieceLength = 16000;

// The transcript's text of one turn: every line cut into pieces the window lays out quickly.
QString ShownText(const QString &text)
{
    QString out;
    // Room for the text and one added break per full piece, so the string seldom has to grow.
    out.reserve(text.size() + text.size() / ShownLineLimit + 1);
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            // A real line break starts the count again. A line of 4500 characters gets breaks
            // before positions 2000 and 4000, which leaves pieces of 2000, 2000 and 500. If the
            // limit falls on a low surrogate, the cut waits one position so that the pair stays
            // whole.
            lineStart = i + 1;
        } else if (i - lineStart >= ShownLineLimit && !c.isLowSurrogate()) {
            out += QLatin1Char('\n');
            lineStart = i;
        }
        out += c;
    }
    return out;
}

} // namespace

// The limit counts UTF-16 units of the answer alone; the notice is added after them. OnFinished
// stores this result, so the history sent with later requests holds the shortened text too.
QString CapAIAnswer(const QString &answer)
{
    if (answer.size() <= AnswerLimit)
        return answer;
    qsizetype keep = AnswerLimit;
    // This is the first unit to be dropped. If it is the second half of a pair, the first half
    // goes as well: a pair at 199999 and 200000 leaves 199999 units.
    if (answer[keep].isLowSurrogate())
        --keep;
    return answer.left(keep) + QLatin1Char('\n') +
           Tr("ai.answer_cut").arg(QLocale().toString(qlonglong(keep)), QLocale().toString(qlonglong(answer.size())));
}

// Settings and history are kept by reference and changed in place, so the caller's objects must
// outlive the dialog.
TAIAssistantDialog::TAIAssistantDialog(TAISettings &settings, TAIHistory &history, TAIChatHost host, QWidget *parent)
    : QDialog(parent), FSettings(settings), FHistory(history), FHost(std::move(host))
{
    setWindowTitle(Tr("ai.dialog_title"));
    setSizeGripEnabled(true);
    Http = new TAIHttpPost(this);

    ProviderBox = new QComboBox(this);
    for (const char *name : AIProviderNames)
        ProviderBox->addItem(QString::fromUtf8(name));
    ModelBox = new QComboBox(this);
    ModelBox->setMinimumContentsLength(22);
    ModelBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    AddModelButton = new QPushButton(QStringLiteral("+"), this);
    AddModelButton->setToolTip(Tr(QStringLiteral("ai.w_add_model_tip")));
    RemoveModelButton = new QPushButton(QStringLiteral("x"), this);
    RemoveModelButton->setToolTip(Tr(QStringLiteral("ai.w_remove_model_tip")));
    for (QPushButton *b : {AddModelButton, RemoveModelButton}) {
        // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press
        // one of these instead of Send.
        b->setAutoDefault(false);
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("+x")) * 3);
    }
    KeyEdit = new QLineEdit(this);
    KeyEdit->setEchoMode(QLineEdit::Password);

    ActionBox = new QComboBox(this);
    // The row number is used directly as FAction and compared with caExplain, caOptimize and
    // caChat, so the order here must agree with those constants.
    for (const char *k : {"ai.act_generate", "ai.act_explain", "ai.act_optimize", "ai.act_chat"})
        ActionBox->addItem(Tr(k));
    SchemaBox = new QCheckBox(Tr("ai.use_schema"), this);
    SchemaNote = new QLabel(Tr("ai.schema_note"), this);
    SchemaNote->setWordWrap(true);
    ClearButton = new QPushButton(Tr("ai.clear_chat"), this);
    ClearButton->setAutoDefault(false);

    Transcript = new QPlainTextEdit(this);
    Transcript->setReadOnly(true);
    Transcript->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Transcript->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Input = new QPlainTextEdit(this);
    Input->setToolTip(Tr("ai.input_hint"));
    Input->setPlaceholderText(Tr("ai.input_hint"));
    Input->setMaximumHeight(Input->fontMetrics().lineSpacing() * 5);
    SendButton = new QPushButton(Tr("ai.btn_send"), this);
    SendButton->setDefault(true);
    CancelButton = new QPushButton(Tr("ai.btn_cancel_req"), this);
    CancelButton->setAutoDefault(false);
    CancelButton->setStyleSheet(QStringLiteral("color: #E05000;"));
    CancelButton->hide();

    auto *inputRow = new QHBoxLayout;
    inputRow->addWidget(Input, 1);
    inputRow->addWidget(CancelButton);
    inputRow->addWidget(SendButton);
    auto *providerRow = new QHBoxLayout;
    providerRow->addWidget(new QLabel(Tr("ai.provider"), this));
    providerRow->addWidget(ProviderBox);
    providerRow->addWidget(new QLabel(Tr("ai.model"), this));
    providerRow->addWidget(ModelBox, 1);
    providerRow->addWidget(AddModelButton);
    providerRow->addWidget(RemoveModelButton);
    providerRow->addWidget(new QLabel(Tr("ai.api_key"), this));
    providerRow->addWidget(KeyEdit, 1);
    auto *actionRow = new QHBoxLayout;
    actionRow->addWidget(ActionBox);
    actionRow->addWidget(SchemaBox);
    actionRow->addStretch(1);
    actionRow->addWidget(ClearButton);
    auto *root = new QVBoxLayout(this);
    root->addLayout(inputRow);
    root->addLayout(providerRow);
    root->addLayout(actionRow);
    root->addWidget(SchemaNote);
    root->addWidget(Transcript, 1);
    resize(760, 620);

    // Opening: the saved provider, key and schema choice; the action always starts at Generate.
    SelectSavedProvider(ProviderBox, FSettings.Provider);
    KeyEdit->setText(FSettings.ApiKey);
    SchemaBox->setChecked(FSettings.UseSchema);
    BuildChatTranscript();
    FillModelList();
    // Works only after FillModelList, which fills the box for the chosen provider and decides
    // whether it can be typed into.
    SelectSavedModel(ModelBox, FSettings.Model);

    // Connected after the saved provider is selected, so opening fills the model list once. A
    // later change of provider fills it again and falls back to the first model.
    connect(ProviderBox, &QComboBox::currentIndexChanged, this, [this] { FillModelList(); });
    connect(AddModelButton, &QPushButton::clicked, this, [this] { AddModelClick(); });
    connect(RemoveModelButton, &QPushButton::clicked, this, [this] { RemoveModelClick(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelRequest(); });
    connect(SendButton, &QPushButton::clicked, this, [this] { SendChatRequest(); });
    connect(Http, &TAIHttpPost::Progress, this, [this](int seconds) {
        SetProgressLine(AIPrefix + AIProgressText(seconds, FModel, FLocal));
    });
    connect(Http, &TAIHttpPost::Finished, this, [this](const TAIReply &r) { OnFinished(r); });
}

TAIAssistantDialog::~TAIAssistantDialog() = default;

// Letter case is ignored; a name that is not in the box leaves the present choice alone.
void SelectSavedProvider(QComboBox *providers, const QString &provider)
{
    for (int i = 0; i < providers->count(); ++i)
        if (providers->itemText(i).compare(provider, Qt::CaseInsensitive) == 0) {
            providers->setCurrentIndex(i);
            return;
        }
}

void SelectSavedModel(QComboBox *models, const QString &model)
{
    if (model.isEmpty())
        return;
    // MatchFixedString compares the whole text without regard to case. A model that is not listed
    // is put in as typed text where the box is editable; in a fixed list the first entry stays.
    const int m = models->findText(model, Qt::MatchFixedString);
    if (m >= 0)
        models->setCurrentIndex(m);
    else if (models->isEditable())
        models->setEditText(model);
}

void TAIAssistantDialog::FillModelList()
{
    const QString provider = ProviderBox->currentText();
    ModelBox->clear();
    const bool local = AIServiceOf(provider) == TAIService::Ollama;
    if (local) {
        QString error;
        ModelBox->addItems(LoadLocalModels(&error));
    } else {
        ModelBox->addItems(RemoteModels(AIServiceOf(provider)));
    }
    // Only the local list takes typed names. SendChatRequest and AddModelClick read the box
    // through currentText, so a typed model can be used without being in the list.
    ModelBox->setEditable(local);
    if (ModelBox->count() > 0)
        ModelBox->setCurrentIndex(0);
    AddModelButton->setVisible(local);
    RemoveModelButton->setVisible(local);
    // The key is not used by the local server.
    KeyEdit->setEnabled(!local);
}

// Rebuilds the whole transcript from the history, one blank line after each entry. Block numbers
// taken before this call no longer point at the same lines, so FProgressLine must not be used
// afterwards without a new value. Any role other than user gets the AI prefix.
void TAIAssistantDialog::BuildChatTranscript()
{
    QStringList lines;
    for (const auto &[role, text] : FHistory) {
        lines << ShownText((role.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0 ? UserPrefix : AIPrefix) + text);
        lines << QString();
    }
    Transcript->setPlainText(lines.join(QLatin1Char('\n')));
    Transcript->verticalScrollBar()->setValue(Transcript->verticalScrollBar()->maximum());
}

void TAIAssistantDialog::CopyControlsToSettings()
{
    // With no provider selected the saved one is kept instead of being replaced by an empty name.
    if (ProviderBox->currentIndex() >= 0)
        FSettings.Provider = ProviderBox->currentText();
    FSettings.Model = ModelBox->currentText();
    FSettings.ApiKey = KeyEdit->text();
    FSettings.UseSchema = SchemaBox->isChecked();
}

void TAIAssistantDialog::SendChatRequest()
{
    if (FRunning)
        return;
    const QString request = TrimControl(Input->toPlainText());
    if (request.isEmpty())
        return;
    CopyControlsToSettings();
    QString error;
    // A failed save is only noted in the transcript and the request goes on. The note is appended
    // before the progress line, so it does not shift the number stored below.
    if (!SaveAISettings(FSettings, &error))
        Transcript->appendPlainText(Tr("ai.sd_unsaved") + error);

    const TAIService service = AIServiceOf(FSettings.Provider);
    // The local server needs no key. The controls are already saved at this point, so a request
    // stopped here keeps the other choices.
    if (service != TAIService::Ollama && FSettings.ApiKey.trimmed().isEmpty()) {
        ShowWarning(this, Tr("ai.dialog_title"), Tr("ai.key_missing"));
        KeyEdit->setFocus();
        return;
    }
    // No selected row counts as plain chat.
    FAction = ActionBox->currentIndex() < 0 ? int(caChat) : ActionBox->currentIndex();
    // The host's callbacks are std::function members that may be empty, and calling an empty one
    // throws; hence the test before each call.
    const bool hasEditor = FHost.HasEditor && FHost.HasEditor();
    const QString editorSql = hasEditor && FHost.EditorText ? FHost.EditorText() : QString();
    FUserMessage = BuildChatUserMessage(FAction, request, hasEditor, editorSql, Tr("ai.prefix_generate"),
                                        Tr("ai.prefix_explain"), Tr("ai.prefix_optimize"));
    // For these two actions an empty message means there is no editor SQL to work on. Nothing is
    // locked or written to the transcript yet, so a plain return is enough.
    if ((FAction == caExplain || FAction == caOptimize) && FUserMessage.isEmpty()) {
        ShowMessage(this, Tr("ai.dialog_title"), Tr("ai.no_sql_editor"));
        return;
    }
    // The bare request is what the transcript and the history get. FUserMessage, built with the
    // prefixes and the editor's SQL, goes only to the provider.
    FRequest = request;
    FModel = FSettings.Model;
    FLocal = IsLocalModelProvider(FSettings.Provider);

    Transcript->appendPlainText(ShownText(UserPrefix + request));
    Transcript->appendPlainText(QString());
    Transcript->appendPlainText(AIPrefix + AIProgressText(0, FModel, FLocal));
    // Blocks count from zero, so after the append the progress line is the last one: with 7 blocks
    // it is number 6.
    FProgressLine = Transcript->blockCount() - 1;
    Transcript->verticalScrollBar()->setValue(Transcript->verticalScrollBar()->maximum());

    // Must be set before the schema is asked for: the host may call back before ReadSchemaContext
    // returns, and the callback gives up when FRunning is false.
    FRunning = true;
    SendButton->setEnabled(false);
    CancelButton->show();
    Input->setEnabled(false);

    if (FSettings.UseSchema && FHost.ReadSchemaContext) {
        // The read can outlast the window. The guarded pointer turns null when the dialog is
        // destroyed, where a captured this would dangle.
        QPointer<TAIAssistantDialog> self(this);
        FHost.ReadSchemaContext([self](const QString &context, const QString &err) {
            if (!self || !self->FRunning)
                return; // closed or cancelled while the schema was read
            if (!err.isEmpty()) {
                // Goes through OnFinished like an HTTP error, which unlocks the window and keeps
                // the request in the input box.
                self->OnFinished({TAIReply::Error, QStringLiteral("[ERROR] ") + err});
                return;
            }
            self->SendWithContext(context);
        });
        return;
    }
    SendWithContext(QString());
}

void TAIAssistantDialog::SendWithContext(const QString &context)
{
    QString system = Tr("ai.sys_prompt_base");
    if (!context.isEmpty())
        system += QStringLiteral("\n\nContext:\n") + context;
    // FHistory does not hold the present request yet, since OnFinished adds it with its answer;
    // that is why FUserMessage is passed on its own.
    const TAIRequest req = BuildChatRequest(FSettings.Provider, FSettings.Model, FSettings.ApiKey, FSettings.Endpoints(),
                                            system, FHistory, FUserMessage);
    Http->Start(req);
}

void TAIAssistantDialog::SetProgressLine(const QString &text)
{
    // Minus one, or a number past the end, means there is no line to write to, as after the chat
    // was cleared.
    if (FProgressLine < 0 || FProgressLine >= Transcript->blockCount())
        return;
    // The cursor starts at the beginning of the block and selects to its end, so the insert
    // replaces the text but keeps the block, and the number stays good for the next update.
    QTextCursor c(Transcript->document()->findBlockByNumber(FProgressLine));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(text);
    Transcript->verticalScrollBar()->setValue(Transcript->verticalScrollBar()->maximum());
}

void TAIAssistantDialog::CancelRequest()
{
    if (!FRunning)
        return;
    // Tested first, because by now the request is over and the answer is already in the history;
    // Cancel only ends the piecewise display.
    if (FShownUpTo >= 0)
        ShowAnswerPiece(true); // the answer is in: what is left of it is shown at once
    else if (Http->Running())
        Http->Cancel();
    else {
        // Still reading the schema: the read's links are given up.
        if (FHost.StopSchemaRead)
            FHost.StopSchemaRead();
        // No post was started, so no Finished signal will come; the turn is ended by hand.
        OnFinished({TAIReply::Cancelled, QStringLiteral("[CANCELLED]")});
    }
}

void TAIAssistantDialog::Unlock()
{
    FRunning = false;
    SendButton->setEnabled(true);
    CancelButton->hide();
    Input->setEnabled(true);
}

void TAIAssistantDialog::OnFinished(const TAIReply &reply)
{
    // A result that arrives after the turn has ended is dropped, so it cannot reach the history or
    // unlock a window twice.
    if (!FRunning)
        return;
    // An answer keeps the window locked until ShowAnswerPiece has written its last piece;
    // otherwise a new request could be appended in the middle of it.
    if (reply.Kind != TAIReply::Answer)
        Unlock();
    if (reply.Kind == TAIReply::Cancelled) {
        SetProgressLine(AIPrefix + Tr(QStringLiteral("ai.w_cancelled")));
        Input->clear();
        return;
    }
    if (reply.Kind == TAIReply::Error) {
        // An error is no answer: it stays out of the history and the request
        // stays in the input box to be sent again.
        SetProgressLine(QStringLiteral("\u26A0 ") + reply.Text);
        if (reply.KeyRejected)
            KeyEdit->setFocus();
        return;
    }
    FAnswer = CapAIAnswer(reply.Text);
    // Request and answer are added together and only here, so a cancelled or failed turn leaves no
    // request without an answer behind.
    FHistory.emplace_back(QStringLiteral("user"), FRequest);
    FHistory.emplace_back(QStringLiteral("assistant"), FAnswer);
    // The answer takes the place of the progress line, the transcript before it
    // stays as laid out, and a long answer goes in a piece per turn of the event loop.
    FShowing = ShownText(AIPrefix + FAnswer);
    // From here on CancelRequest and ClearClick see an answer being written.
    FShownUpTo = 0;
    // The progress line is the last block, so once emptied it is where the text inserted at the
    // document's end begins.
    if (FProgressLine >= 0 && FProgressLine < Transcript->blockCount())
        SetProgressLine(QString());
    else
        Transcript->appendPlainText(QString()); // the chat was cleared meanwhile
    FProgressLine = -1;
    ShowAnswerPiece(false);
}

// Writes the next piece and queues itself until the text is used up: 40000 characters go in as
// 16000, 16000 and 8000. With all set, the rest goes in at once and the turn ends inside this
// call.
void TAIAssistantDialog::ShowAnswerPiece(bool all)
{
    // A call still queued after the rest was written at once finds minus one here and does
    // nothing.
    if (FShownUpTo < 0)
        return;
    qsizetype end = all ? FShowing.size() : qMin(FShowing.size(), FShownUpTo + AnswerPieceLength);
    // Steps back by one so that a surrogate pair is not split between two inserts.
    if (end < FShowing.size() && FShowing[end].isLowSurrogate())
        --end;
    QTextCursor c(Transcript->document());
    c.movePosition(QTextCursor::End);
    c.insertText(FShowing.mid(FShownUpTo, end - FShownUpTo));
    Transcript->verticalScrollBar()->setValue(Transcript->verticalScrollBar()->maximum());
    FShownUpTo = end;
    if (end < FShowing.size()) {
        // A zero timer runs after the waiting events, so Cancel and Clear can be clicked between
        // pieces. With this as its context it does not fire once the dialog is destroyed.
        QTimer::singleShot(0, this, [this] { ShowAnswerPiece(false); });
        return;
    }
    // The whole answer is shown: the turn ends.
    FShownUpTo = -1;
    FShowing.clear();
    Transcript->appendPlainText(QString());
    Transcript->verticalScrollBar()->setValue(Transcript->verticalScrollBar()->maximum());
    // The turn is closed before the question below, which runs an event loop of its own: the
    // window's state must be settled by then.
    Unlock();
    Input->clear();
    // Takes the answer out of the member, so the code after the question works on its own copy.
    const QString answer = std::exchange(FAnswer, QString());
    if (OffersSQL(FAction, answer) && FHost.HasEditor && FHost.HasEditor() && FHost.SetEditorText &&
        AskQuestion(this, Tr("ai.dialog_title"), Tr("ai.insert_sql_prompt"), QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes)
        FHost.SetEditorText(ExtractSQLFromAnswer(answer));
}

void TAIAssistantDialog::AddModelClick()
{
    const QString name = ModelBox->currentText().trimmed();
    if (name.isEmpty()) {
        ShowMessage(this, Tr("ai.dialog_title"), QStringLiteral("Inserisci il nome del modello."));
        return;
    }
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    // Names that differ only in letter case count as the same model.
    for (int i = 0; i < ModelBox->count(); ++i)
        if (ModelBox->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            ShowMessage(this, Tr("ai.dialog_title"),
                        Tr(QStringLiteral("ai.w_model_listed")).arg(quoted));
            return;
        }
    // The box itself is the list: the names to save are read back from it, so the new one has to
    // go in first. If the save fails, the name stays in the box.
    ModelBox->addItem(name);
    ModelBox->setCurrentIndex(ModelBox->count() - 1);
    QStringList models;
    for (int i = 0; i < ModelBox->count(); ++i)
        models << ModelBox->itemText(i);
    QString error;
    if (!SaveLocalModels(models, &error)) {
        ShowError(this, Tr("ai.dialog_title"), error);
        return;
    }
    ShowMessage(this, Tr("ai.dialog_title"),
                Tr(QStringLiteral("ai.w_model_added")).arg(quoted));
}

void TAIAssistantDialog::RemoveModelClick()
{
    const int index = ModelBox->currentIndex();
    const QString name = ModelBox->currentText().trimmed();
    if (index < 0 || name.isEmpty()) {
        ShowMessage(this, Tr("ai.dialog_title"), QStringLiteral("Seleziona un modello da rimuovere."));
        return;
    }
    if (AskQuestion(this, Tr("ai.dialog_title"),
                    QStringLiteral("Rimuovere \"") + name + QStringLiteral("\" dalla lista?"),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    ModelBox->removeItem(index);
    if (ModelBox->count() > 0)
        ModelBox->setCurrentIndex(0);
    // The whole list is saved again from what is left in the box.
    QStringList models;
    for (int i = 0; i < ModelBox->count(); ++i)
        models << ModelBox->itemText(i);
    QString error;
    if (!SaveLocalModels(models, &error))
        ShowError(this, Tr("ai.dialog_title"), error);
}

void TAIAssistantDialog::ClearClick()
{
    // An answer still being written is completed first, so no later piece lands in the emptied
    // transcript. Its history entries are then cleared with the rest.
    if (FShownUpTo >= 0)
        ShowAnswerPiece(true);
    FHistory.clear();
    BuildChatTranscript();
    // A request still waiting is not stopped. Without a progress line its answer starts a new
    // paragraph, and it becomes the first entry of the emptied history.
    FProgressLine = -1;
}

// Qt brings accept, reject and the window's close button here, so the settings are kept whichever
// way the dialog ends. A failed save warns but does not hold the window open.
void TAIAssistantDialog::done(int result)
{
    // Closing the window ends a request in flight; what the controls show is kept.
    if (FRunning)
        CancelRequest();
    CopyControlsToSettings();
    QString error;
    if (!SaveAISettings(FSettings, &error))
        ShowWarning(this, Tr("ai.dialog_title"), Tr("ai.sd_unsaved") + error);
    QDialog::done(result);
}

// ---------------------------------------------------------------- the explorer's side

namespace {

QString ColumnName(const QString &entry)
{
    // The name ends at the first double space: "id  INTEGER" gives "id", and an entry without one
    // is taken whole.
    const int gap = int(entry.indexOf(QStringLiteral("  ")));
    return gap < 0 ? entry : entry.left(gap);
}

QString ContextOf(TSQLDialect dialect, const QStringList &tables, const QMap<QString, QStringList> &columns)
{
    // The lambda refers to columns by reference, so it may be used only during this call. A table
    // without an entry in the map gets an empty list of columns.
    return SchemaContextText(SQLDialectName(dialect), tables, [&columns](const QString &t) {
        QStringList names;
        for (const QString &e : columns.value(t))
            names << ColumnName(e);
        return names;
    });
}

} // namespace

// The callbacks hold guarded pointers, so an editor or explorer destroyed meanwhile reads as null.
// An editor that is null from the start simply makes HasEditor false.
TAIChatHost ExplorerChatHost(TPalvenor &explorer, TSQLEditor *editor)
{
    QPointer<TPalvenor> ex(&explorer);
    QPointer<TSQLEditor> ed(editor);
    TAIChatHost host;
    host.HasEditor = [ed] { return !ed.isNull(); };
    host.EditorText = [ed] { return ed ? ed->GetText() : QString(); };
    host.SetEditorText = [ed](const QString &sql) {
        if (ed)
            ed->SetText(sql);
    };
    // The stop of the read under way, shared by the read and its Cancel.
    auto reading = std::make_shared<std::shared_ptr<TCancelGroup>>();
    // Both callbacks share the outer pointer and each threaded read puts its own group inside, so
    // a stop reaches the latest read. Before the first one it is empty and there is nothing to
    // cancel.
    host.StopSchemaRead = [reading] {
        if (*reading)
            (*reading)->Cancel();
    };
    host.ReadSchemaContext = [ex, reading](std::function<void(const QString &, const QString &)> done) {
        TConnectionSlot *slot = ex ? ex->ActiveSlot() : nullptr;
        TDBConnection *conn = slot ? slot->Connection : nullptr;
        // No live connection is not an error: the empty context lets the request go out without a
        // schema.
        if (!conn || !conn->Connected()) {
            done(QString(), QString());
            return;
        }
        const TSQLDialect dialect = slot->Dialect;
        // Tables the explorer has already loaded are used as they are, without another read.
        if (slot->SchemaFed && !slot->SchemaTables.isEmpty()) {
            done(ContextOf(dialect, slot->SchemaTables, slot->SchemaColumns), QString());
            return;
        }
        // Without a second connection the read runs on this one in the calling thread, and the
        // window waits for it.
        if (!CanOpenCopy(*conn)) {
            const TSchemaInfo info = ReadSchemaInfo(*conn);
            done(info.Ok ? ContextOf(dialect, info.Tables, info.Columns) : QString(), info.Error);
            return;
        }
        // A connection of its own on a worker thread: the window stays free. A read
        // stopped or past its limit gives its links up; its worker ends on its own.
        auto stop = std::make_shared<TCancelGroup>(TCancelGroup::TStop::Abort);
        *reading = stop;
        // Has no parent, so it outlives the dialog if need be; its finished handler deletes it on
        // every path.
        auto *watcher = new QFutureWatcher<TSchemaInfo>();
        QObject::connect(watcher, &QFutureWatcher<TSchemaInfo>::finished, watcher, [watcher, done, dialect, stop] {
            watcher->deleteLater();
            // The read was stopped or ran out of time, and that side has already ended the turn;
            // calling done here would report twice.
            if (stop->Flag)
                return;
            const TSchemaInfo info = watcher->result();
            done(info.Ok ? ContextOf(dialect, info.Tables, info.Columns) : QString(), info.Error);
        });
        const int limit = ReadConnectionLimits().SchemaReadS;
        // The watcher is the timer's context: when the read ends in time the watcher is deleted
        // and the timer goes with it.
        QTimer::singleShot(std::chrono::seconds(limit), watcher, [done, stop, limit] {
            if (stop->Flag)
                return;
            // Cancelled before done is called, so a read that finishes later finds the flag set
            // and stays silent.
            stop->Cancel();
            done(QString(), Fmt(Tr(QStringLiteral("tree.schema_time_limit")), limit));
        });
        // Set only after the finished handler is connected, so a quick result is not missed. The
        // worker gets its own copy of the parameters and a share of the stop group, and so depends
        // on neither the slot nor the dialog.
        watcher->setFuture(QtConcurrent::run([params = conn->Params, stop] { return ReadSchemaInfoFromParams(params, stop.get()); }));
    };
    return host;
}

void ShowAIAssistant(TPalvenor &explorer, TSQLEditor *editor)
{
    TAISettings settings;
    settings.Provider = explorer.AIProvider;
    settings.Model = explorer.AIModel;
    settings.ApiKey = explorer.AIApiKey;
    settings.Endpoint = explorer.AIEndpoint;
    settings.UseSchema = explorer.AIUseSchema;
    QString error;
    LoadAISettings(settings, &error);

    // The dialog works on the local settings and on the explorer's own history, so the
    // conversation is still there when the window is opened again.
    TAIAssistantDialog dlg(settings, explorer.AIHistory, ExplorerChatHost(explorer, editor), explorer.window());
    // Blocks until the window closes, which keeps the local settings alive as long as the dialog
    // refers to them; only then are they copied back.
    dlg.exec();
    explorer.AIProvider = settings.Provider;
    explorer.AIModel = settings.Model;
    explorer.AIApiKey = settings.ApiKey;
    explorer.AIUseSchema = settings.UseSchema;
    explorer.AIEndpoint = settings.Endpoint;
}

} // namespace qv
