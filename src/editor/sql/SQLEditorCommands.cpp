// The editor's toolbar commands, transactions, theme, status line, message
// log and floating window.
#include "editor/sql/SQLEditor.h"

#include "editor/EditorText.h"
#include "editor/sql/DocumentAside.h"
#include "editor/sql/SQLFormatter.h"
#include "editor/sql/SQLHighlighter.h"
#include "i18n/LanguageManager.h"
#include "i18n/LiveTexts.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QFutureWatcher>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace qv {

namespace {

// Carries out the toolbar's commands on the active tab and keeps buttons, labels and panels in
// step with the state behind them. Text commands read through GetText and write through SetText,
// and undo, redo and formatting hold back while the active text is not live on the surface.
// Transactions go to Executor under the id of the active tab. Colours are set as stylesheets and
// noted in the property qvColour, which later updates compare before they restyle. FloatEditor
// moves the editor widget itself into a window, and DockEditor returns it to the parent and place
// noted then.
void SetButtonColour(QToolButton *b, TColor colour)
{
    b->setStyleSheet(QStringLiteral("QToolButton{color:%1;border:none;background:transparent;}"
                                    "QToolButton:hover{background:#2A3040;}QToolButton:disabled{color:%1;}")
                         .arg(TColorToQColor(colour).name()));
    b->setProperty("qvColour", QVariant::fromValue(uint(colour)));
}

void SetLabelColour(QLabel *l, TColor colour, const QString &extra = QString())
{
    l->setStyleSheet(QStringLiteral("color:%1;%2").arg(TColorToQColor(colour).name(), extra));
    l->setProperty("qvColour", QVariant::fromValue(uint(colour)));
}

} // namespace

// HandBuilderSQL returns at once while FreeEditMode is on, so this switch decides whether the
// builder's SQL reaches the tabs. Text already there is left alone.
void TSQLEditor::ToggleFreeEditMode()
{
    FreeEditMode = !FreeEditMode;
    UpdateModeLabel();
}

void TSQLEditor::UpdateModeLabel()
{
    if (!btnMode)
        return;
    btnMode->setText(FreeEditMode ? Tr(QStringLiteral("ed.w_mode_free")) : Tr(QStringLiteral("ed.w_mode_builder")));
    SetButtonColour(btnMode, FreeEditMode ? 0x40C0FF : 0x909090);
    if (width() > 0)
        LayoutPanels();
}

// SwapStep goes first: it brings back a whole document that a long replacement put aside, and
// answers false while the document on show still has undo steps of its own. Those are then taken
// back one by one by the surface.
void TSQLEditor::UndoEdit()
{
    // A text on its way in, or one held outside the surface, has no step to take back yet.
    if (reEditor && !TextAside() && !reEditor->isReadOnly() && !SwapStep(true))
        reEditor->undo();
}

void TSQLEditor::RedoEdit()
{
    if (reEditor && !TextAside() && !reEditor->isReadOnly() && !SwapStep(false))
        reEditor->redo();
}

bool TSQLEditor::CanUndoEdit(bool undo) const
{
    if (!reEditor || TextAside() || reEditor->isReadOnly())
        return false;
    const QTextDocument *doc = reEditor->document();
    // Either source is enough: the document's own steps, or a whole document kept for the swap,
    // whose Doc is null when there is none.
    return undo ? doc->isUndoAvailable() || FUndoSwap.Doc : doc->isRedoAvailable() || FRedoSwap.Doc;
}

void TSQLEditor::CopyAllText()
{
    if (!reEditor)
        return;
    // GetText also answers for a text held in the tab or still loading, so the whole text is
    // copied even when the surface shows none of it.
    QApplication::clipboard()->setText(GetText());
}

// The qualifier is needed: inside the class the bare name finds this member, not the free
// function.
QString TSQLEditor::FormatSQL(const QString &text) const { return qv::FormatSQL(text, FormatOptions, Dialect); }

void TSQLEditor::FormatText()
{
    if (!reEditor || TextAside() || FFormatting)
        return;
    const QString text = GetText();
    if (QStringView(text).trimmed().isEmpty())
        return;
    if (!LoadsAside(text.size(), TextShape(text))) {
        SetText(FormatSQL(text));
        tmrHighlight->start();
        return;
    }
    // A long text is formatted beside the window, the surface read-only meanwhile; what
    // comes of it is set as any long text, with one undo back.
    const int tab = GetActiveTabId(), serial = FLoadSerial;
    // Tab, load serial and text version together tell whether the result still belongs to what is
    // on show when it arrives.
    const quint64 version = FTextVersion;
    const bool readOnly = reEditor->isReadOnly();
    reEditor->setReadOnly(true);
    FFormatting = true;
    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, tab, serial, version, readOnly] {
        watcher->deleteLater();
        // Cleared before the test below, or a change of tab during the work would leave formatting
        // blocked from then on.
        FFormatting = false;
        // Another tab came on show meanwhile, and the surface is as that one wants it.
        if (serial != FLoadSerial || tab != GetActiveTabId())
            return;
        // Restored before SetText, which makes the surface read-only again when the result is long
        // enough to load aside. The other way round, the surface would take typing during that
        // load.
        reEditor->setReadOnly(readOnly);
        if (version == FTextVersion) // not set anew meanwhile
            SetText(watcher->result());
        tmrHighlight->start();
    });
    // The worker gets copies of text, options and dialect, so later changes in the editor do not
    // reach it. The future is set after connect, so the finished signal cannot be missed.
    watcher->setFuture(QtConcurrent::run([text, options = FormatOptions, dialect = Dialect] { return qv::FormatSQL(text, options, dialect); }));
}

void TSQLEditor::ClearActiveTab()
{
    if (!reEditor)
        return;
    if (AskQuestion(this, QString(), Tr(QStringLiteral("dlg.confirm.clear_tab"))) != QMessageBox::Yes)
        return;
    SetText(QString());
    // The tab's state is written after SetText, so whatever that edit did to it is overwritten and
    // the empty text counts as the saved one. Without a tab only the surface is emptied.
    if (TEditorTab *t = ActiveTab()) {
        t->SQL.clear();
        t->Modified = false;
        t->SavedText.clear();
        FDiffTabId = -1; // read back once when first asked
        DeleteRecoveryFile(t->Id);
    }
    tmrHighlight->start();
    update();
}

// Only the presence of an executor decides here; RunSQL looks at ExecConnection before it calls
// this.
void TSQLEditor::ExecuteQuery()
{
    if (Executor)
        Executor->ExecuteQuery(this);
    else
        ShowError(this, QString(), Tr(QStringLiteral("msg.no_connection")));
}

void TSQLEditor::ExecuteScript()
{
    if (Executor)
        Executor->ExecuteScript(this);
    else
        ShowError(this, QString(), Tr(QStringLiteral("msg.no_connection")));
}

// Answers for the active tab alone. ExecConnection changes with the tab, so the answer can differ
// after a switch although no transaction began or ended.
bool TSQLEditor::TransactionActive() const
{
    return ExecConnection && ExecConnection->Connected() && Executor && Executor->TabInTransaction(GetActiveTabId());
}

// The steps run in the active tab's session, behind what it is running; the
// outcome reaches the message log when the server answered.
void TSQLEditor::BeginTransaction()
{
    // TransactionActive is false without a connection too, so it cannot stand in for the
    // connection tests before it.
    if (!ExecConnection || !ExecConnection->Connected() || !Executor || TransactionActive())
        return;
    Executor->TabTransaction(GetActiveTabId(), txBegin);
}

void TSQLEditor::CommitTransaction()
{
    if (!TransactionActive())
        return;
    // No null test is needed for Executor: TransactionActive is true only when there is one.
    Executor->TabTransaction(GetActiveTabId(), txCommit);
}

void TSQLEditor::RollbackTransaction()
{
    if (!TransactionActive())
        return;
    Executor->TabTransaction(GetActiveTabId(), txRollback);
}

// Settles the tabs in the order given and stops at the first refusal. What was done for earlier
// tabs stands: with tabs 3 and 5, a commit in 3 is not taken back when the user cancels at 5.
// Callers may end the sessions only on true.
bool TSQLEditor::ConfirmEndSessions(const std::vector<int> &tabIds)
{
    if (!Executor)
        return true;
    auto tabName = [this](int id) {
        const TEditorTab *t = FindTab(id);
        return t ? t->Name : QStringLiteral("Query");
    };
    for (int id : tabIds) {
        if (Executor->TabBusy(id)) {
            const auto answer = AskQuestion(this, Tr(QStringLiteral("app.name")),
                                            Fmt(Tr(QStringLiteral("editor.session_busy_cancel")), tabName(id)),
                                            QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return false;
            Executor->CancelTab(id);
        }
        // Unsaved grid edits go before the transaction they may be saved into.
        if (!Executor->SettleTabEdits(id))
            return false;
        // Asked after the cancel and the grid edits, so the answer describes the session as those
        // steps left it.
        if (!Executor->TabInTransaction(id))
            continue;
        const auto answer = AskQuestion(
            this, Tr(QStringLiteral("app.name")),
            Fmt(Tr(QStringLiteral("editor.session_tx_commit")), tabName(id)),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return false;
        QString error;
        // Yes passes true and No passes false, and both end the transaction. A failure stops the
        // whole round, so the tab is not closed over it.
        if (!Executor->EndTabTransaction(id, answer == QMessageBox::Yes, &error)) {
            ShowError(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
            return false;
        }
    }
    update();
    return true;
}

// A negative id stands for text typed without a tab, as ModifiedTabIds reports it; there is then
// only the surface's own flag to lower. An id that matches no tab changes nothing but the repaint.
void TSQLEditor::MarkTabSaved(int tabId)
{
    if (TEditorTab *t = FindTab(tabId)) {
        t->Modified = false;
        t->SavedText = TabText(*t);
        // A clean surface starts a new undo step: undo can come back to the saved text.
        if (reEditor && tabId == GetActiveTabId()) {
            reEditor->document()->setModified(false);
            if (!TextAside()) {
                // Text and SavedText are now equal, so the span in which they differ is empty, 0
                // to 0. A text that is aside has no such span on the surface.
                FDiffTabId = tabId;
                FDiffStart = FDiffEnd = 0;
            }
        }
        DeleteRecoveryFile(tabId);
    } else if (tabId < 0 && reEditor) {
        reEditor->document()->setModified(false);
    }
    update();
}

std::vector<int> TSQLEditor::ModifiedTabIds()
{
    // The loop reads each tab's stored SQL, which lags behind the surface for the active tab until
    // it is stored.
    StoreActiveTab();
    std::vector<int> ids;
    for (const TEditorTab &t : Tabs)
        // What the builder wrote is kept by the builder's own query; only other text is the user's.
        if (t.Modified && t.Id != DesignerTabId && !QStringView(t.SQL).trimmed().isEmpty() && t.SQL != t.BuilderText)
            ids.push_back(t.Id);
    // Without a tab the surface still takes typing: that text counts as tab -1.
    if (!ActiveTab() && reEditor && reEditor->document()->isModified() && !QStringView(GetText()).trimmed().isEmpty() &&
        GetText() != FLooseBuilderText)
        ids.push_back(-1);
    return ids;
}

// Without a connection all three buttons are off; connected and idle, only begin is on; inside a
// transaction, only commit and rollback are.
void TSQLEditor::UpdateTransactionButtons()
{
    if (!btnBeginTx || !btnCommitTx || !btnRollbackTx)
        return;
    const bool connected = ExecConnection && ExecConnection->Connected();
    const bool inTx = connected && TransactionActive();
    btnBeginTx->setEnabled(connected && !inTx);
    btnCommitTx->setEnabled(inTx);
    btnRollbackTx->setEnabled(inTx);
    auto colour = [](QToolButton *b, TColor c) {
        // An unset property reads as 0, which is also a valid colour, hence the second test. An
        // unchanged colour costs no new stylesheet.
        if (b->property("qvColour").toUInt() != c || !b->property("qvColour").isValid())
            SetButtonColour(b, c);
    };
    // The dimmed colour has to be chosen here, because SetButtonColour gives a disabled button the
    // same colour as an enabled one.
    colour(btnBeginTx, connected && !inTx ? 0x50C050 : 0x505050);
    colour(btnCommitTx, inTx ? 0x50D0D0 : 0x505050);
    colour(btnRollbackTx, inTx ? 0xE06060 : 0x505050);
}

void TSQLEditor::RetranslateToolbar()
{
    if (!pnlToolbar)
        return;
    if (btnExecute) {
        btnExecute->setText(QStringLiteral("▶ ") + Tr(QStringLiteral("editor.exec.btn")));
        btnExecute->setToolTip(Tr(QStringLiteral("editor.exec.btn")) + QStringLiteral(" (F5 / Ctrl+Enter)"));
    }
    if (btnScript) {
        btnScript->setText(QStringLiteral("▶▶ ") + Tr(QStringLiteral("action.execute_script")));
        btnScript->setToolTip(Tr(QStringLiteral("action.execute_script")) + QStringLiteral(" (F6)"));
    }
    if (btnHistory) {
        btnHistory->setText(QStringLiteral("⏱ ") + Tr(QStringLiteral("editor.tab.history")));
        btnHistory->setToolTip(Tr(QStringLiteral("action.show_history")) + QStringLiteral(" (Ctrl+Alt+H)"));
    }
    if (btnBeginTx)
        btnBeginTx->setToolTip(Tr(QStringLiteral("action.begin_tx")) + QStringLiteral(" (Ctrl+B)"));
    if (btnCommitTx)
        btnCommitTx->setToolTip(Tr(QStringLiteral("action.commit_tx")));
    if (btnRollbackTx)
        btnRollbackTx->setToolTip(Tr(QStringLiteral("action.rollback_tx")));
    struct TToolText {
        const char *Name, *Text, *Tip;
    };
    // A null Text marks a button whose caption stays as it is; only its tooltip is translated.
    static constexpr TToolText texts[] = {
        {"btnUndo", nullptr, "ed.w_undo_tip"},       {"btnRedo", nullptr, "ed.w_redo_tip"},
        {"btnCopy", "ed.w_copy", "ed.w_copy_tip"},   {"btnFind", "ed.w_find_btn", "ed.w_find_tip"},
        {"btnFormat", "ed.w_format_btn", "ed.w_format_tip"}, {"btnFormatOptions", nullptr, "ed.w_format_options"},
        {"btnClear", "ed.w_clear_btn", "ed.w_clear_tip"},
    };
    for (const TToolText &t : texts)
        if (auto *b = pnlToolbar->findChild<QToolButton *>(QLatin1String(t.Name))) {
            if (t.Text)
                b->setText(Tr(QLatin1String(t.Text)));
            b->setToolTip(Tr(QLatin1String(t.Tip)));
        }
    if (lblSyntax)
        lblSyntax->setToolTip(Tr(QStringLiteral("ed.w_syntax_tip")));
    if (btnMode)
        btnMode->setToolTip(Tr(QStringLiteral("ed.w_mode_tip")));
    if (lblCaretPos) {
        lblCaretPos->setText(Tr(QStringLiteral("ed.w_caret")).arg(LastCaretLine).arg(LastCaretCol));
        // ReflowToolbar passes this label over, so it has to take its new width here.
        lblCaretPos->adjustSize();
    }
    UpdateModeLabel();
    ReflowToolbar();
}

// Widens buttons for translated captions and pushes what follows to the right. It starts from the
// design positions each time, so repeated calls do not add up and shorter captions let the buttons
// shrink back.
void TSQLEditor::ReflowToolbar()
{
    if (!pnlToolbar)
        return;
    std::vector<QWidget *> items;
    for (QObject *o : pnlToolbar->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w == lblCaretPos || w == lblSyntax || w->objectName() == QLatin1String("pnlToolbarLine"))
            continue;
        // Noted only on the first pass; later the geometry already holds shifted values.
        if (!w->property("qvDesignLeft").isValid()) {
            w->setProperty("qvDesignLeft", w->x());
            w->setProperty("qvDesignWidth", w->width());
        }
        items.push_back(w);
    }
    // The shift is carried from left to right, and children() does not list widgets by position.
    std::sort(items.begin(), items.end(), [](const QWidget *a, const QWidget *b) {
        return a->property("qvDesignLeft").toInt() < b->property("qvDesignLeft").toInt();
    });
    int shift = 0;
    int end = 0;
    for (QWidget *w : items) {
        const int designWidth = w->property("qvDesignWidth").toInt();
        int width = designWidth;
        // A button designed 60 wide whose caption needs 72 becomes 80, so the shift grows by 20
        // and a neighbour designed at 164 lands at 184. Other widgets keep their width.
        if (auto *b = qobject_cast<QToolButton *>(w))
            width = std::max(designWidth, b->fontMetrics().horizontalAdvance(b->text()) + 8);
        w->setGeometry(w->property("qvDesignLeft").toInt() + shift, w->y(), width, w->height());
        shift += width - designWidth;
        end = std::max(end, w->x() + w->width());
    }
    // The end never falls below 795: a last edge at 780 gives 795, one at 810 gives 818.
    ToolbarEnd = std::max(795, end + 8);
    LayoutPanels();
}

void TSQLEditor::AddToHistory(const QString &sql)
{
    QString database;
    if (ExecConnection) {
        database = ExecConnection->Param(QStringLiteral("Database"));
        // The server's name stands in when no database is named; without a connection the entry
        // gets an empty name.
        if (database.isEmpty())
            database = ExecConnection->Param(QStringLiteral("Server"));
    }
    AddHistoryEntry(QueryHistory, sql, database);
}

// ---------------------------------------------------------------- theme, status, messages

void TSQLEditor::SetColors(const TSQLEditorTheme &theme)
{
    Theme = theme;
    if (reEditor)
        reEditor->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;color:%2;border:none;}")
                                    .arg(TColorToQColor(Theme.Background).name(), TColorToQColor(Theme.Text).name()));
    if (pbGutter)
        pbGutter->update();
    if (CompletionEngine) {
        // Points at the editor's own copy, since the parameter may not outlive the call.
        CompletionEngine->Theme = &Theme;
        CompletionEngine->ApplyTheme();
    }
    FThemeDirty = true;
    update();
    tmrHighlight->start();
}

void TSQLEditor::SetDarkMode(bool dark) { SetColors(dark ? TSQLEditorTheme::Dark() : TSQLEditorTheme::Light()); }

void TSQLEditor::UpdateConnectionStatus()
{
    if (!lblStatus)
        return;
    QString text;
    TColor colour = 0x808080;
    if (ExecConnection && ExecConnection->Connected()) {
        text = ConnectionStatusText(ExecConnection->DriverID(), ExecConnection->Param(QStringLiteral("Server")),
                                    ExecConnection->Param(QStringLiteral("HostName")),
                                    ExecConnection->Param(QStringLiteral("Database")));
        colour = 0x40C040;
    } else {
        text = Tr(QStringLiteral("status.not_connected"));
    }
    // Restyles only on a change. On the first call the unset property reads as 0, which neither
    // colour used here equals, so the style is applied.
    if (lblStatus->text() != text || lblStatus->property("qvColour").toUInt() != colour) {
        lblStatus->setText(text);
        SetLabelColour(lblStatus, colour, QStringLiteral("background:#181411;padding-left:4px;"));
    }
}

void TSQLEditor::LogMessage(const QString &text, bool error)
{
    if (!memMessages)
        return;
    memMessages->appendPlainText((error ? QStringLiteral("[ERR] ") : QStringLiteral("[MSG] ")) + text);
    memMessages->moveCursor(QTextCursor::End);
    memMessages->verticalScrollBar()->setValue(memMessages->verticalScrollBar()->maximum());
    // The panel opens by itself only while the result area is shown; otherwise the line is just
    // added to the log.
    if (!MessagesVisible && ResultVisible)
        ShowMessagesPanel(true);
}

void TSQLEditor::ShowMessagesPanel(bool visible)
{
    MessagesVisible = visible;
    LayoutPanels();
    update();
}

void TSQLEditor::ShowResultPanel(bool visible)
{
    // Worked out before ResultVisible is overwritten, so OnResultShown is called only on the step
    // from hidden to shown, and after the new layout.
    const bool appears = visible && !ResultVisible;
    ResultVisible = visible;
    LayoutPanels();
    update();
    if (appears && OnResultShown)
        OnResultShown(this);
}

// Serves two controls: the clear button empties the log, any other sender toggles the panel.
void TSQLEditor::btnClearMessagesClick(QObject *sender)
{
    if (sender == btnClearMessages) {
        if (memMessages)
            memMessages->clear();
        return;
    }
    ShowMessagesPanel(!MessagesVisible);
}

// ---------------------------------------------------------------- floating window

void TSQLEditor::FloatEditor(int left, int top, int width, int height)
{
    if (Floating || !parentWidget())
        return;
    DockParent = parentWidget();
    // Noted before the layout below takes the editor over and changes its parent. An index of -1
    // means the old parent had no layout to return to.
    DockIndex = DockParent->layout() ? DockParent->layout()->indexOf(this) : -1;
    auto *form = new QWidget(nullptr, Qt::Window);
    // Closing the window must not delete it, because the editor is its child while floating.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    SetLiveText(form, QStringLiteral("dlg.title.editor_float"), TLiveText::Title);
    form->resize(width, height);
    // A negative coordinate means no wish: with left -1 and top 40 the window keeps its x and
    // moves to y 40.
    if (left >= 0 || top >= 0)
        form->move(left >= 0 ? left : form->x(), top >= 0 ? top : form->y());
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    FloatForm = form;
    form->installEventFilter(this);
    Floating = true;
    // A change of parent hides a widget in Qt, so the editor is shown again explicitly.
    show();
    form->show();
}

void TSQLEditor::DockEditor()
{
    if (!Floating)
        return;
    QWidget *form = FloatForm;
    FloatForm = nullptr;
    if (DockParent) {
        auto *box = qobject_cast<QBoxLayout *>(DockParent->layout());
        // The old layout may have lost widgets meanwhile: index 3 with 2 left becomes 2, the end.
        if (box && DockIndex >= 0)
            box->insertWidget(std::min(DockIndex, box->count()), this);
        else if (DockParent->layout())
            DockParent->layout()->addWidget(this);
        else
            setParent(DockParent);
        show();
    }
    Floating = false;
    if (form) {
        form->removeEventFilter(this);
        form->hide();
        // Deleted from the event loop, as the window's own event may still be in progress; the
        // editor filters its events.
        form->deleteLater();
    }
    LayoutPanels();
    update();
}

} // namespace qv
