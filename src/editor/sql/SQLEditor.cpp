#include "editor/sql/SQLEditor.h"

#include "editor/EditorText.h"
#include "editor/sql/RecoveryFiles.h"
#include "editor/sql/SQLHighlighter.h"
#include "i18n/LanguageManager.h"
#include "i18n/LiveTexts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QtConcurrent/QtConcurrentRun>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QPainter>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace qv {

namespace {
void AsPlainText(QString &s);
} // namespace

// ---------------------------------------------------------------- surface

TSQLEditSurface::TSQLEditSurface(TSQLEditor *owner) : QPlainTextEdit(owner), FOwner(owner)
{
    setObjectName(QStringLiteral("reEditor"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    setFrameShape(QFrame::NoFrame);
}

bool TSQLEditSurface::event(QEvent *e)
{
    // Tab and Ctrl+Tab belong to the editor's keys, not to focus navigation.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QPlainTextEdit::event(e);
}

bool TSQLEditSurface::ReplacedLongSelection(QKeyEvent *e)
{
    if (isReadOnly() || !textCursor().hasSelection())
        return false;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (e->matches(QKeySequence::Cut)) {
        if (!FOwner->SelectionIsLong())
            return false;
        CutSelection();
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return !(mods & Qt::AltModifier) && FOwner->ReplaceLongSelection(QString());
    case Qt::Key_Tab: // as the editor's own Tab types
        return mods == Qt::NoModifier && FOwner->ReplaceLongSelection(QStringLiteral("  "));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return !(mods & (Qt::ControlModifier | Qt::AltModifier)) && FOwner->ReplaceLongSelection(QStringLiteral("\n"));
    default:
        break;
    }
    // Typed text, as Qt's own edit takes it: printable, or a format mark; Ctrl alone types nothing.
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    const bool format = c.category() == QChar::Other_Format;
    const bool ctrl = mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier);
    const bool printable = c.isPrint() || c.category() == QChar::Other_PrivateUse ||
                           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
    if (!format && (ctrl || !printable))
        return false;
    return FOwner->ReplaceLongSelection(text);
}

void TSQLEditSurface::CutSelection()
{
    copy();
    if (!FOwner->ReplaceLongSelection(QString()))
        textCursor().removeSelectedText();
}

QMimeData *TSQLEditSurface::createMimeDataFromSelection() const
{
    if (QMimeData *data = FOwner->LongSelectionData())
        return data;
    return QPlainTextEdit::createMimeDataFromSelection();
}

void TSQLEditSurface::contextMenuEvent(QContextMenuEvent *e)
{
    // The menu's edits go the ways the keys go: undo through the editor, a long selection cut or deleted as a key would.
    QMenu *menu = createStandardContextMenu(e->pos());
    for (QAction *a : menu->actions()) {
        const QString name = a->objectName();
        std::function<void()> instead;
        if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
            const bool undo = name == QLatin1String("edit-undo");
            a->setEnabled(FOwner->CanUndoEdit(undo));
            instead = [this, undo] { undo ? FOwner->UndoEdit() : FOwner->RedoEdit(); };
        } else if (name == QLatin1String("edit-cut")) {
            instead = [this] { CutSelection(); };
        } else if (name == QLatin1String("edit-delete")) {
            instead = [this] {
                if (!FOwner->ReplaceLongSelection(QString()))
                    textCursor().removeSelectedText();
            };
        }
        if (!instead)
            continue;
        a->disconnect();
        connect(a, &QAction::triggered, this, instead);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TSQLEditSurface::inputMethodEvent(QInputMethodEvent *e)
{
    // Text from an input method over a long selection replaces it as a typed key does; a
    // composition begun over one goes on in the text without it.
    const bool composing = !e->preeditString().isEmpty();
    if (!isReadOnly() && textCursor().hasSelection() && (composing || !e->commitString().isEmpty()) &&
        FOwner->ReplaceLongSelection(composing ? QString() : e->commitString())) {
        if (composing && !isReadOnly())
            QPlainTextEdit::inputMethodEvent(e);
        e->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void TSQLEditSurface::keyPressEvent(QKeyEvent *e)
{
    if (ReplacedLongSelection(e)) {
        e->accept();
        return;
    }
    if (FOwner->reEditorKeyDown(e->key(), e->modifiers())) {
        e->accept();
        return;
    }
    // Through the editor, whose undo reaches the text a long paste replaced.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
        if (e->matches(QKeySequence::Undo))
            FOwner->UndoEdit();
        else
            FOwner->RedoEdit();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TSQLEditSurface::keyReleaseEvent(QKeyEvent *e)
{
    QPlainTextEdit::keyReleaseEvent(e);
    FOwner->reEditorKeyUp(e->key(), e->modifiers());
}

void TSQLEditSurface::paintEvent(QPaintEvent *e)
{
    // Lines are coloured when they are shown: a long text is never coloured whole.
    if (FHighlighter) {
        QTextBlock b = firstVisibleBlock();
        const int first = b.blockNumber();
        int last = first;
        const QPointF offset = contentOffset();
        const qreal bottom = viewport()->height();
        for (; b.isValid() && blockBoundingGeometry(b).translated(offset).top() <= bottom; b = b.next())
            ++last;
        FHighlighter->ColourShown(first, last);
    }
    QPlainTextEdit::paintEvent(e);
}

void TSQLEditSurface::insertFromMimeData(const QMimeData *source)
{
    // Plain text goes in through the editor, which refuses one too long for it.
    if (source && source->hasText())
        FOwner->PasteText(source->text());
}

void TSQLEditSurface::scrollContentsBy(int dx, int dy)
{
    QPlainTextEdit::scrollContentsBy(dx, dy);
    if (FOwner->tmrGutterRefresh)
        FOwner->tmrGutterRefresh->start();
}

TEditorGutter::TEditorGutter(TSQLEditor *owner) : QWidget(owner), FOwner(owner)
{
    setObjectName(QStringLiteral("pbGutter"));
}

void TEditorGutter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    FOwner->PaintGutter(p, width(), height());
}

// ---------------------------------------------------------------- editor

TSQLEditor::TSQLEditor(QWidget *parent, bool mainEditor) : QWidget(parent), FMainEditor(mainEditor)
{
    static int editorCount = 0;
    FRecoveryName = mainEditor ? QStringLiteral("main") : QStringLiteral("e%1").arg(++editorCount);
    FStripFont = QFont(QStringLiteral("Segoe UI"), 9);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(800, 500);
    BuildUI();
}

TSQLEditor::~TSQLEditor()
{
    DropSwapSteps();
    DropKept(true);
    if (FLoad.isValid()) {
        FLoad.waitForFinished();
        delete FLoad.result();
    }
    // A normal end leaves nothing to recover, also of writes still running. The list is copied: each delete takes its id out.
    for (auto &[id, w] : FRecoveryWrites) {
        QFuture<QString> done = w.Done;
        done.waitForFinished();
        QFile::remove(RecoveryFilePath(FRecoveryName, id));
    }
    FRecoveryWrites.clear();
    const std::vector<int> written = FRecoveryTabs;
    for (int id : written)
        DeleteRecoveryFile(id);
    delete CompletionEngine;
    CompletionEngine = nullptr;
    if (QueryBuilder && QueryBuilder->SQLEditor() == this)
        QueryBuilder->SetSQLEditor(nullptr);
    if (FloatForm) {
        FloatForm->removeEventFilter(this);
        delete FloatForm;
    }
}

QFont TSQLEditor::StripFont() const { return FStripFont; }

void TSQLEditor::WatchDocument()
{
    QTextDocument *doc = reEditor->document();
    // Any change of the document makes GetText read the text again: the span the edits touched, or all of it.
    connect(doc, &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        NoteCacheEdit(position, removed, added);
        ++FTextVersion;
        NoteSurfaceEdit(position, removed, added);
    });
    // An edit of its own ends what redo could bring back, as the document's own redo ends.
    connect(doc, &QTextDocument::undoCommandAdded, this, [this] {
DropRedoStep(); });
    FHighlighter = new TSQLSyntaxHighlighter(doc, &Theme);
    FHighlighter->SetDialect(Dialect);
    reEditor->SetHighlighter(FHighlighter);
}

namespace {

QToolButton *FlatButton(QWidget *parent, const QString &caption, const QString &hint, int left, int top, int width,
                        int height, TColor colour, int size)
{
    auto *b = new QToolButton(parent);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setGeometry(left, top, width, height);
    QFont f(QStringLiteral("Segoe UI"), size);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("QToolButton{color:%1;border:none;background:transparent;}"
                                    "QToolButton:hover{background:#2A3040;}QToolButton:disabled{color:%1;}")
                         .arg(TColorToQColor(colour).name()));
    return b;
}

QWidget *Panel(QWidget *parent, TColor colour, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setAutoFillBackground(true);
    w->setStyleSheet(QStringLiteral("QWidget#%1{background:%2;}").arg(QLatin1String(name), TColorToQColor(colour).name()));
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, TColorToQColor(colour));
    w->setPalette(pal);
    return w;
}

QLabel *Label(QWidget *parent, const QString &text, TColor colour, int size)
{
    auto *l = new QLabel(text, parent);
    l->setFont(QFont(QStringLiteral("Segoe UI"), size));
    l->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(TColorToQColor(colour).name()));
    return l;
}

} // namespace

void TSQLEditor::BuildUI()
{
    pbGutter = new TEditorGutter(this);

    reEditor = new TSQLEditSurface(this);
    reEditor->setFont(QFont(QStringLiteral("Cascadia Code"), 10));
    reEditor->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;color:%2;border:none;}")
                                .arg(TColorToQColor(Theme.Background).name(), TColorToQColor(Theme.Text).name()));
    connect(reEditor, &QPlainTextEdit::textChanged, this, &TSQLEditor::reEditorChange);
    connect(reEditor, &QPlainTextEdit::blockCountChanged, this, &TSQLEditor::FitGutter);
    connect(reEditor, &QPlainTextEdit::updateRequest, pbGutter, [this](const QRect &, int dy) {
        if (dy)
            pbGutter->update();
    });
    WatchDocument();

    CompletionEngine = new TSQLCompletionEngine(reEditor, &Theme);

    tmrHighlight = new QTimer(this);
    tmrHighlight->setInterval(350);
    tmrHighlight->setSingleShot(true);
    connect(tmrHighlight, &QTimer::timeout, this, &TSQLEditor::tmrHighlightTimer);
    tmrGutterRefresh = new QTimer(this);
    tmrGutterRefresh->setInterval(80);
    tmrGutterRefresh->setSingleShot(true);
    connect(tmrGutterRefresh, &QTimer::timeout, this, [this]() {
        if (pbGutter)
            pbGutter->update();
    });
    tmrCaretStatus = new QTimer(this);
    tmrCaretStatus->setInterval(120);
    connect(tmrCaretStatus, &QTimer::timeout, this, &TSQLEditor::tmrCaretStatusTimer);
    tmrCaretStatus->start();
    FReadTimer = new QTimer(this);
    FReadTimer->setSingleShot(true);
    FReadTimer->setInterval(0);
    connect(FReadTimer, &QTimer::timeout, this, &TSQLEditor::ReadTextSlice);
    tmrRecovery = new QTimer(this);
    tmrRecovery->setInterval(30000);
    connect(tmrRecovery, &QTimer::timeout, this, &TSQLEditor::SaveRecoveryFile);
    tmrRecovery->start();

    if (FMainEditor)
        RestoreRecoveryFiles();

    BuildToolbar();

    pnlResult = Panel(this, 0x111418, "pnlResult");
    pnlResult->hide();
    auto *rl = new QVBoxLayout(pnlResult);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    pnlSplitter = Panel(pnlResult, 0x2A3040, "pnlSplitter");
    pnlSplitter->setFixedHeight(5);
    pnlSplitter->setCursor(Qt::SplitVCursor);
    pnlSplitter->installEventFilter(this);
    rl->addWidget(pnlSplitter);

    pnlResultHeader = Panel(pnlResult, 0x1A1E24, "pnlResultHeader");
    pnlResultHeader->setFixedHeight(22);
    btnCloseResult = FlatButton(pnlResultHeader, QString(QChar(0x00D7)), QString(), 0, 1, 22, 20, 0xC0C0C0, 9);
    btnCloseResult->setObjectName(QStringLiteral("btnCloseResult"));
    connect(btnCloseResult, &QToolButton::clicked, this, &TSQLEditor::btnCloseResultClick);
    lblResultInfo = Label(pnlResultHeader, QString(), 0x60A060, 8);
    lblResultInfo->setGeometry(6, 4, 400, 14);
    pnlResultHeader->installEventFilter(this);
    rl->addWidget(pnlResultHeader);

    FResultArea = new QWidget(pnlResult);
    FResultArea->setObjectName(QStringLiteral("ResultArea"));
    auto *al = new QVBoxLayout(FResultArea);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(0);
    rl->addWidget(FResultArea, 1);

    pnlMessages = Panel(pnlResult, 0x111418, "pnlMessages");
    pnlMessages->hide();
    auto *ml = new QVBoxLayout(pnlMessages);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->setSpacing(0);
    QWidget *header = Panel(pnlMessages, 0x1A1E24, "pnlMessagesHeader");
    header->setFixedHeight(18);
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(6, 0, 0, 0);
    QLabel *messagesTitle = Label(header, QString(), 0x909090, 8);
    SetLiveText(messagesTitle, QStringLiteral("lbl.messages"));
    hl->addWidget(messagesTitle);
    hl->addStretch(1);
    btnClearMessages = FlatButton(header, QString(), QString(), 0, 0, 56, 18, 0x8090A0, 8);
    // At least the room of its design, more for a longer translation.
    const auto clearCaption = [b = btnClearMessages] {
        b->setText(Tr(QStringLiteral("ed.w_clear_messages")));
        b->setFixedSize(std::max(56, b->sizeHint().width()), 18);
    };
    clearCaption();
    OnLanguageSwitch(btnClearMessages, clearCaption);
    btnClearMessages->setProperty("Tag", 1);
    connect(btnClearMessages, &QToolButton::clicked, this, [this]() { btnClearMessagesClick(btnClearMessages); });
    hl->addWidget(btnClearMessages);
    ml->addWidget(header);
    memMessages = new QPlainTextEdit(pnlMessages);
    memMessages->setObjectName(QStringLiteral("memMessages"));
    memMessages->setReadOnly(true);
    memMessages->setFont(QFont(QStringLiteral("Courier New"), 8));
    memMessages->setStyleSheet(QStringLiteral("QPlainTextEdit{background:#181411;color:#D0D0D0;border:none;}"));
    ml->addWidget(memMessages, 1);
    rl->addWidget(pnlMessages);

    lblStatus = Label(this, Tr(QStringLiteral("status.not_connected")), 0x808080, 8);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAutoFillBackground(true);
    lblStatus->setStyleSheet(QStringLiteral("color:#808080;background:#181411;padding-left:4px;"));
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    if (Tabs.empty() && !QueryBuilder)
        AddTab(QStringLiteral("Query 1"), QString(), -1);
    LayoutPanels();
    OnLanguageSwitch(this, [this] {
        RetranslateToolbar();
        UpdateConnectionStatus();
    });
}

void TSQLEditor::BuildToolbar()
{
    pnlToolbar = Panel(this, 0x808080, "pnlToolbar");
    pnlToolbar->setStyleSheet(QStringLiteral("QWidget#pnlToolbar{background:#1E1A17;}"));
    QWidget *bottom = Panel(pnlToolbar, 0x2A3040, "pnlToolbarLine");
    bottom->setGeometry(0, 29, 4000, 1);
    auto sep = [this](int left) {
        QWidget *s = Panel(pnlToolbar, 0x505060, "pnlToolbarSep");
        s->setGeometry(left, 4, 1, 16);
    };
    btnExecute = FlatButton(pnlToolbar, QStringLiteral("▶ ") + Tr(QStringLiteral("editor.exec.btn")),
                            Tr(QStringLiteral("editor.exec.btn")) + QStringLiteral(" (F5 / Ctrl+Enter)"), 4, 3, 84, 22, 0x50D050, 8);
    connect(btnExecute, &QToolButton::clicked, this, &TSQLEditor::RunSQL);
    btnMode = FlatButton(pnlToolbar, Tr(QStringLiteral("ed.w_mode_builder")),
                         Tr(QStringLiteral("ed.w_mode_tip")),
                         94, 3, 84, 22, 0x909090, 8);
    connect(btnMode, &QToolButton::clicked, this, &TSQLEditor::ToggleFreeEditMode);
    sep(184);
    auto *undo = FlatButton(pnlToolbar, QStringLiteral("↶"), Tr(QStringLiteral("ed.w_undo_tip")), 189, 3, 26, 22, 0xA0A0C0, 11);
    undo->setObjectName(QStringLiteral("btnUndo"));
    connect(undo, &QToolButton::clicked, this, &TSQLEditor::UndoEdit);
    auto *redo = FlatButton(pnlToolbar, QStringLiteral("↷"), Tr(QStringLiteral("ed.w_redo_tip")), 217, 3, 26, 22, 0xA0A0C0, 11);
    redo->setObjectName(QStringLiteral("btnRedo"));
    connect(redo, &QToolButton::clicked, this, &TSQLEditor::RedoEdit);
    auto *copy = FlatButton(pnlToolbar, Tr(QStringLiteral("ed.w_copy")), Tr(QStringLiteral("ed.w_copy_tip")), 249, 3, 62, 22, 0xB0B090, 8);
    copy->setObjectName(QStringLiteral("btnCopy"));
    connect(copy, &QToolButton::clicked, this, &TSQLEditor::CopyAllText);
    auto *find = FlatButton(pnlToolbar, Tr(QStringLiteral("ed.w_find_btn")), Tr(QStringLiteral("ed.w_find_tip")), 315, 3, 52, 22, 0x90B0D0, 8);
    find->setObjectName(QStringLiteral("btnFind"));
    connect(find, &QToolButton::clicked, this, &TSQLEditor::ShowFindReplace);
    auto *format = FlatButton(pnlToolbar, Tr(QStringLiteral("ed.w_format_btn")), Tr(QStringLiteral("ed.w_format_tip")), 371, 3, 58, 22, 0xC0A050, 8);
    format->setObjectName(QStringLiteral("btnFormat"));
    connect(format, &QToolButton::clicked, this, &TSQLEditor::FormatText);
    auto *options = FlatButton(pnlToolbar, QStringLiteral("⚙"), Tr(QStringLiteral("ed.w_format_options")), 433, 3, 22, 22, 0x807060, 8);
    options->setObjectName(QStringLiteral("btnFormatOptions"));
    connect(options, &QToolButton::clicked, this, &TSQLEditor::ShowFormatterOptions);
    auto *clear = FlatButton(pnlToolbar, Tr(QStringLiteral("ed.w_clear_btn")), Tr(QStringLiteral("ed.w_clear_tip")), 459, 3, 52, 22, 0xA06060, 8);
    clear->setObjectName(QStringLiteral("btnClear"));
    connect(clear, &QToolButton::clicked, this, &TSQLEditor::ClearActiveTab);
    btnScript = FlatButton(pnlToolbar, QStringLiteral("▶▶ ") + Tr(QStringLiteral("action.execute_script")),
                           Tr(QStringLiteral("action.execute_script")) + QStringLiteral(" (F6)"), 515, 3, 68, 22, 0x70D070, 8);
    connect(btnScript, &QToolButton::clicked, this, &TSQLEditor::ExecuteScript);
    sep(587);
    btnBeginTx = FlatButton(pnlToolbar, QStringLiteral("● Tx"), Tr(QStringLiteral("action.begin_tx")) + QStringLiteral(" (Ctrl+B)"), 592, 3, 40, 22, 0x505050, 8);
    connect(btnBeginTx, &QToolButton::clicked, this, &TSQLEditor::BeginTransaction);
    btnCommitTx = FlatButton(pnlToolbar, QStringLiteral("✔ OK"), Tr(QStringLiteral("action.commit_tx")), 636, 3, 40, 22, 0x505050, 8);
    connect(btnCommitTx, &QToolButton::clicked, this, &TSQLEditor::CommitTransaction);
    btnRollbackTx = FlatButton(pnlToolbar, QStringLiteral("↺ RB"), Tr(QStringLiteral("action.rollback_tx")), 680, 3, 46, 22, 0x505050, 8);
    connect(btnRollbackTx, &QToolButton::clicked, this, &TSQLEditor::RollbackTransaction);
    sep(730);
    btnHistory = FlatButton(pnlToolbar, QStringLiteral("⏱ ") + Tr(QStringLiteral("editor.tab.history")),
                            Tr(QStringLiteral("action.show_history")) + QStringLiteral(" (Ctrl+Alt+H)"), 735, 3, 52, 22, 0xA090C0, 8);
    connect(btnHistory, &QToolButton::clicked, this, &TSQLEditor::ShowQueryHistory);
    UpdateTransactionButtons();
    lblCaretPos = Label(pnlToolbar, Tr(QStringLiteral("ed.w_caret")).arg(1).arg(1), 0x606878, 8);
    lblCaretPos->adjustSize();
    lblCaretPos->move(width() > 120 ? width() - 100 : 200, 7);
    lblSyntax = Label(pnlToolbar, QString(), 0x4060FF, 8);
    lblSyntax->setToolTip(Tr(QStringLiteral("ed.w_syntax_tip")));
    lblSyntax->move(width() > 220 ? width() - 210 : 10, 7);
    // Captions of other languages are longer: the buttons grow and move along.
    ReflowToolbar();
}

void TSQLEditor::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    LayoutPanels();
}

void TSQLEditor::LayoutPanels(int lines)
{
    if (!reEditor || !pbGutter)
        return;
    const int W = width(), H = height();
    const int gw = ShowLineNumbers ? GutterWidth(lines) : 0;
    const int sh = lblStatus && !lblStatus->isHidden() ? 18 : 0;
    if (lblStatus)
        lblStatus->setGeometry(0, H - sh, W, sh);
    // Until the user drags its edge, the result takes three quarters of the editor: the
    // grid shows a screen of rows and the statement keeps a few lines above it.
    if (!ResultHeightChosen)
        ResultHeight = std::max(std::min(200, H - 118 - sh), (H - 58 - sh) * 3 / 4);
    const int rh = ResultVisible && pnlResult ? ResultHeight : 0;
    int eh = H - 58 - sh - rh;
    if (eh < 60)
        eh = 60;
    if (pnlToolbar)
        pnlToolbar->setGeometry(0, 28, W, 30);
    // The caret label keeps 10 pixels to the right edge; the syntax label ends
    // before it. Neither goes over the buttons: on a narrow editor they are cut
    // at the right edge instead.
    if (lblCaretPos)
        lblCaretPos->move(std::max(W - 10 - lblCaretPos->width(), ToolbarEnd), 7);
    if (lblSyntax && lblCaretPos)
        lblSyntax->move(std::max(lblCaretPos->x() - 12 - lblSyntax->width(), ToolbarEnd), 7);
    pbGutter->setGeometry(0, 58, gw, eh);
    pbGutter->setVisible(ShowLineNumbers);
    reEditor->setGeometry(gw, 58, W - gw, eh);
    if (pnlResult) {
        pnlResult->setGeometry(0, 58 + eh, W, ResultVisible ? ResultHeight : 0);
        pnlResult->setVisible(ResultVisible);
        if (btnCloseResult && pnlResultHeader)
            btnCloseResult->move(W - 24, 1);
        if (pnlMessages) {
            const int mh = MessagesVisible && ResultVisible ? std::min(ResultHeight / 3, 90) : 0;
            pnlMessages->setFixedHeight(std::max(mh, 0));
            pnlMessages->setVisible(mh > 0);
        }
    }
}

QString TSQLEditor::TabCaption(const TEditorTab &tab) const
{
    // An open transaction holds locks on the server: the strip shows it on every tab that has one.
    const bool inTx = Executor && Executor->TabInTransaction(tab.Id);
    return (inTx ? QStringLiteral("\u25CF ") : QString()) + tab.Name + (tab.Modified ? QStringLiteral(" *") : QString());
}

int TSQLEditor::TabWidth(const TEditorTab &tab) const
{
    return std::max(QFontMetrics(FStripFont).horizontalAdvance(TabCaption(tab)) + 42, 80);
}

bool TSQLEditor::IsTabVisible(const TEditorTab &tab) const
{
    if (DesignerMode)
        return tab.Id == DesignerTabId;
    if (tab.Id == DesignerTabId)
        return false;
    return GroupFilter < 0 || tab.GroupId < 0 || tab.GroupId == GroupFilter;
}

int TSQLEditor::TabAtX(int x) const
{
    int left = 2;
    for (size_t i = 0; i < Tabs.size(); ++i) {
        if (!IsTabVisible(Tabs[i]))
            continue;
        const int right = left + TabWidth(Tabs[i]);
        if (x >= left && x <= right)
            return int(i);
        left = right + 1;
    }
    return -1;
}

void TSQLEditor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int W = width();
    p.fillRect(rect(), TColorToQColor(Theme.Background));
    p.fillRect(QRect(0, 0, W, 28), TColorToQColor(Theme.TabStrip));
    p.setPen(QPen(TColorToQColor(Theme.TabBorder), 1));
    p.drawLine(0, 27, W, 27);
    p.setFont(FStripFont);
    const QFontMetrics fm(FStripFont);
    auto textY = [&](const QString &) { return 14 - fm.height() / 2 + fm.ascent(); };
    int x = 2;
    for (size_t i = 0; i < Tabs.size(); ++i) {
        const TEditorTab &t = Tabs[i];
        if (!IsTabVisible(t))
            continue;
        const QString caption = TabCaption(t);
        const int w = TabWidth(t);
        const bool active = int(i) == ActiveTabIndex;
        p.setPen(QPen(TColorToQColor(Theme.TabBorder), 1));
        p.setBrush(TColorToQColor(active ? Theme.TabActive : Theme.TabStrip));
        p.drawRect(QRect(x, 1, w, 26));
        if (active) {
            p.setPen(QPen(TColorToQColor(t.GroupId >= 0 ? ConnectionPaletteColour(t.GroupId) : 0x58AAFF), 2));
            p.drawLine(x + 1, 1, x + w - 1, 1);
        }
        p.setPen(TColorToQColor(Theme.TabText));
        p.drawText(x + 12, textY(caption), caption);
        p.setPen(TColorToQColor(Theme.TabBorder));
        p.drawText(x + w - 18, textY(QStringLiteral("x")), QStringLiteral("x"));
        x += w + 1;
    }
    p.setPen(TColorToQColor(Theme.GutterText));
    p.drawText(x + 6, textY(QStringLiteral("+")), QStringLiteral("+"));
}

void TSQLEditor::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    if (CompletionEngine)
        CompletionEngine->Hide();
    const int x = int(e->position().x()), y = int(e->position().y());
    if (y > 27)
        return;
    const int i = TabAtX(x);
    if (i < 0) {
        NewTab();
        return;
    }
    int left = 2;
    for (int k = 0; k < i; ++k)
        if (IsTabVisible(Tabs[size_t(k)]))
            left += TabWidth(Tabs[size_t(k)]) + 1;
    const int w = TabWidth(Tabs[size_t(i)]);
    const int id = Tabs[size_t(i)].Id;
    if (e->button() == Qt::LeftButton) {
        if (x < left + w - 18)
            ActivateTab(id);
        else
            CloseTab(id);
    } else if (e->button() == Qt::MiddleButton) {
        CloseTab(id);
    }
}

bool TSQLEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlSplitter) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            SplitterDragging = true;
            DragStartY = int(m->globalPosition().y());
            DragStartHeight = ResultHeight;
            return true;
        }
        if (event->type() == QEvent::MouseMove && SplitterDragging) {
            int h = DragStartHeight + DragStartY - int(m->globalPosition().y());
            h = std::max(h, 80);
            h = std::min(h, height() - 118);
            if (h != ResultHeight) {
                ResultHeight = h;
                ResultHeightChosen = true;
                LayoutPanels();
                update();
            }
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton && SplitterDragging) {
            SplitterDragging = false;
            return true;
        }
    } else if (watched == FloatForm && event->type() == QEvent::Close) {
        // Closing the floating window docks the editor; the window then goes.
        if (Floating) {
            QWidget *form = FloatForm;
            FloatForm = nullptr;
            form->removeEventFilter(this);
            DockEditor();
            form->deleteLater();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- surface events

void TSQLEditor::reEditorChange()
{
    if (Highlighting)
        return;
    if (!FErrorLines.empty())
        ClearErrorMarks();
    // Back at the saved text (undo, or typed again) is no unsaved text.
    if (TEditorTab *t = ActiveTab()) {
        const bool modified = TextAside() ? GetText() != t->SavedText : SurfaceDiffersFromSaved(*t);
        if (modified != t->Modified) {
            t->Modified = modified;
            update(0, 0, width(), 28);
        }
    }
    tmrHighlight->start();
    tmrGutterRefresh->start();
    if (OnTextChanged)
        OnTextChanged(this, GetActiveTabId());
}

namespace {

// The text of a stretch of the document as QTextDocument::toPlainText gives it.
void AsPlainText(QString &s)
{
    for (QChar &ch : s) {
        const char16_t u = ch.unicode();
        if (u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
            ch = QLatin1Char('\n');
        else if (u == 0xA0)
            ch = QLatin1Char(' ');
    }
}

// The length of the common start of a and b; memcmp over stretches first, which is what makes it cheap.
qsizetype CommonPrefix(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (constexpr qsizetype step = 4096; i + step <= n && std::memcmp(a.data() + i, b.data() + i, step * sizeof(QChar)) == 0;)
        i += step;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

qsizetype CommonSuffix(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    constexpr qsizetype step = 4096;
    while (i + step <= n && std::memcmp(a.data() + a.size() - i - step, b.data() + b.size() - i - step, step * sizeof(QChar)) == 0)
        i += step;
    while (i < n && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

} // namespace

void TSQLEditor::NoteSurfaceEdit(int position, int removed, int added)
{
    // The span grows to hold the edit; what stood after the edit moves along with it.
    const qsizetype length = reEditor->document()->characterCount() - 1;
    if (FDiffStart >= FDiffEnd) { // the saved text until now: only the edit differs
        FDiffStart = position;
        FDiffEnd = qsizetype(position) + added;
    } else {
        FDiffEnd = FDiffEnd >= qsizetype(position) + removed ? FDiffEnd + added - removed : qsizetype(position) + added;
        FDiffStart = std::min<qsizetype>(FDiffStart, position);
    }
    // The document counts its last paragraph mark in some edits: the span stays inside the text.
    FDiffEnd = std::clamp<qsizetype>(FDiffEnd, 0, length);
    FDiffStart = std::clamp<qsizetype>(FDiffStart, 0, FDiffEnd);
}

void TSQLEditor::NoteCacheEdit(int position, int removed, int added)
{
    const qsizetype length = reEditor->document()->characterCount() - 1;
    qsizetype before = 0;
    if (FTextCacheVersion == FTextVersion) { // the text was known until now: only the edit differs
        before = FTextCache.size();
        FCacheSpanStart = position;
        FCacheSpanEnd = qsizetype(position) + added;
    } else if (FCacheSpanVersion == FTextVersion) {
        before = FCacheLength;
        FCacheSpanEnd = FCacheSpanEnd >= qsizetype(position) + removed ? FCacheSpanEnd + added - removed : qsizetype(position) + added;
        FCacheSpanStart = std::min<qsizetype>(FCacheSpanStart, position);
    } else {
        return;
    }
    // The document counts its last paragraph mark in some edits, on both sides; an edit
    // whose counts do not add up leaves the span unknown, and the text is read whole.
    if (before - removed + added != length) {
        FCacheSpanVersion = ~quint64(0);
        return;
    }
    FCacheSpanEnd = std::clamp<qsizetype>(FCacheSpanEnd, 0, length);
    FCacheSpanStart = std::clamp<qsizetype>(FCacheSpanStart, 0, FCacheSpanEnd);
    FCacheLength = length;
    FCacheSpanVersion = FTextVersion + 1;
}

void TSQLEditor::RefreshTextCache() const
{
    QTextDocument *doc = reEditor->document();
    const qsizetype length = doc->characterCount() - 1;
    const qsizetype tail = length - FCacheSpanEnd;
    if (FCacheSpanVersion != FTextVersion || FCacheLength != length || FCacheSpanStart + tail > FTextCache.size()) {
        FTextCache = reEditor->toPlainText();
        return;
    }
    QTextCursor c(doc);
    c.setPosition(int(FCacheSpanStart));
    c.setPosition(int(FCacheSpanEnd), QTextCursor::KeepAnchor);
    QString span = c.selectedText();
    AsPlainText(span);
    const qsizetype replaced = FTextCache.size() - tail - FCacheSpanStart;
    FTextCache = Spliced(std::move(FTextCache), FCacheSpanStart, replaced, span);
}

void TSQLEditor::SpanAgainstSaved(const TEditorTab &tab, const QString &shown)
{
    FDiffTabId = tab.Id;
    const qsizetype length = reEditor->document()->characterCount() - 1;
    if (shown.size() != length) { // the document reads it otherwise: compare it whole when asked
        FDiffStart = 0;
        FDiffEnd = length;
        return;
    }
    if (shown.isSharedWith(tab.SavedText)) {
        FDiffStart = FDiffEnd = 0;
        return;
    }
    const qsizetype head = CommonPrefix(shown, tab.SavedText);
    const qsizetype tail = std::min(CommonSuffix(shown, tab.SavedText), std::min(shown.size(), tab.SavedText.size()) - head);
    FDiffStart = head;
    FDiffEnd = shown.size() - tail;
}

bool TSQLEditor::SurfaceDiffersFromSaved(const TEditorTab &tab)
{
    // Another tab came on show, or its saved text changed, without the span being set: read it once.
    if (tab.Id != FDiffTabId)
        SpanAgainstSaved(tab, GetText());
    const qsizetype length = reEditor->document()->characterCount() - 1;
    if (length != tab.SavedText.size())
        return true;
    if (FDiffStart >= FDiffEnd)
        return false;
    // The same length: the span reads the same in both texts.
    QTextCursor c(reEditor->document());
    c.setPosition(int(FDiffStart));
    c.setPosition(int(FDiffEnd), QTextCursor::KeepAnchor);
    QString now = c.selectedText();
    AsPlainText(now);
    const QStringView saved = QStringView(tab.SavedText).mid(FDiffStart, FDiffEnd - FDiffStart);
    // What matched leaves the span, so the next key compares only what still differs.
    const qsizetype head = CommonPrefix(now, saved);
    if (head == now.size()) {
        FDiffStart = FDiffEnd = 0;
        return false;
    }
    const qsizetype tail = std::min(CommonSuffix(now, saved), now.size() - head);
    FDiffEnd -= tail;
    FDiffStart += head;
    return true;
}

bool TSQLEditor::TabTextIs(const TEditorTab &tab, const QString &text)
{
    if (!reEditor || tab.Id != GetActiveTabId() || TextAside()) {
        const QString own = TabText(tab);
        return own.isSharedWith(text) || own == text;
    }
    if (reEditor->document()->characterCount() - 1 != text.size())
        return false;
    if (text.isSharedWith(tab.SavedText))
        return !SurfaceDiffersFromSaved(tab);
    return GetText() == text;
}

bool TSQLEditor::reEditorKeyDown(int key, Qt::KeyboardModifiers mods)
{
    if (CompletionEngine && CompletionEnabled) {
        int k = key;
        if (CompletionEngine->HandleKey(k, mods))
            return true;
    }
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    switch (key) {
    case Qt::Key_Tab:
        if (ctrl) {
            NextVisibleTab();
            return true;
        }
        if (!shift) {
            if (!TextAside())
                reEditor->textCursor().insertText(QStringLiteral("  "));
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl) {
            RunSQL();
            return true;
        }
        return false;
    case Qt::Key_F5:
        RunSQL();
        return true;
    case Qt::Key_F6:
        ExecuteScript();
        return true;
    case Qt::Key_Space:
        if (ctrl) {
            ShowCompletion();
            return true;
        }
        return false;
    case Qt::Key_F2:
        if (!shift && !ctrl) {
            ShowCompletion();
            return true;
        }
        return false;
    case Qt::Key_B:
        if (ctrl) {
            BeginTransaction();
            return true;
        }
        return false;
    case Qt::Key_H:
        if (ctrl && alt) {
            ShowQueryHistory();
            return true;
        }
        if (ctrl) {
            ShowFindReplace();
            return true;
        }
        return false;
    case Qt::Key_T:
        if (ctrl) {
            NewTab();
            return true;
        }
        return false;
    case Qt::Key_W:
        if (ctrl) {
            if (ActiveTab())
                CloseTab(GetActiveTabId());
            return true;
        }
        return false;
    case Qt::Key_Slash:
        if (ctrl) {
            ToggleLineCommentAtCaret();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TSQLEditor::reEditorKeyUp(int key, Qt::KeyboardModifiers mods)
{
    if (Highlighting || !CompletionEngine || !CompletionEnabled)
        return;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_F2:
    case Qt::Key_F5:
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        CompletionEngine->Hide();
        return;
    case Qt::Key_Space:
        if (!(mods & Qt::ControlModifier)) {
            if (CaretInProse()) {
                CompletionEngine->Hide();
                return;
            }
            const TTextAround around = TextAroundCaret(reEditor->textCursor().position());
            const TCompletionContext c = TSQLCompletionEngine::DetectContext(around.Text, around.Caret);
            if (c == ccColumn || c == ccTable || c == ccCondition)
                ShowCompletion();
            else
                CompletionEngine->Hide();
        }
        return;
    default:
        break;
    }
    const bool letterOrDigit = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
    if ((letterOrDigit && !(mods & Qt::ControlModifier)) || key == Qt::Key_Period) {
        const QString w = WordBeforeCaret();
        if (w.isEmpty() || CaretInProse()) {
            CompletionEngine->Hide();
            return;
        }
        UpdateCompletion(w, reEditor->textCursor().position(), false);
        CompletionEngine->ShowAt(this, pbGutter->width(), 58);
    }
}

void TSQLEditor::NextVisibleTab()
{
    std::vector<int> visible;
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (GroupFilter < 0 || Tabs[i].GroupId < 0 || Tabs[i].GroupId == GroupFilter)
            visible.push_back(int(i));
    if (visible.empty())
        return;
    auto it = std::find(visible.begin(), visible.end(), ActiveTabIndex);
    const int target = (it == visible.end() || it + 1 == visible.end()) ? visible.front() : *(it + 1);
    ActivateTab(Tabs[size_t(target)].Id);
}

void TSQLEditor::ToggleLineCommentAtCaret()
{
    if (TextAside())
        return;
    // The caret's line is all the toggle reads: its block, with the line break after it.
    const int from = reEditor->textCursor().selectionStart();
    const QTextBlock block = reEditor->document()->findBlock(from);
    QString line = block.text();
    AsPlainText(line);
    if (block.next().isValid())
        line += QLatin1Char('\n');
    const int at = block.position();
    const TLineEdit edit = ToggleLineComment(line, from - at);
    QTextCursor c = reEditor->textCursor();
    c.setPosition(at + edit.Start);
    c.setPosition(at + edit.End, QTextCursor::KeepAnchor);
    c.insertText(edit.Replacement);
    reEditor->setTextCursor(c);
}

QString TSQLEditor::WordBeforeCaret() const
{
    if (!reEditor)
        return {};
    // A word never spans lines: the caret's line is all there is to read.
    QTextCursor c(reEditor->document());
    c.setPosition(reEditor->textCursor().selectionStart());
    const QString text = c.block().text();
    const int k = std::min<int>(c.positionInBlock(), text.size());
    int i = k;
    while (i > 0 && (text[i - 1].isLetterOrNumber() || text[i - 1] == QLatin1Char('.') || text[i - 1] == QLatin1Char('_')))
        --i;
    return text.mid(i, k - i);
}

bool TSQLEditor::CaretInProse() const
{
    const QTextCursor c = reEditor->textCursor();
    const QTextBlock block = c.block();
    const int at = c.positionInBlock();
    if (at <= 0)
        return false;
    // The line is classed as the highlighter classes it, from the state the line before ended in.
    const int before = block.previous().isValid() ? block.previous().userState() : -1;
    std::vector<THighlightRange> ranges;
    HighlightLine(block.text(), HighlightEndState(before), ranges, FHighlighter ? FHighlighter->Rules() : THighlightRules());
    for (const THighlightRange &r : ranges)
        if ((r.Class == hcComment || r.Class == hcString) && at - 1 >= r.Start && at - 1 < r.Start + r.Length)
            return true;
    return false;
}

void TSQLEditor::ShowCompletion()
{
    if (!CompletionEngine || !CompletionEnabled || !reEditor || TextAside())
        return;
    UpdateCompletion(WordBeforeCaret(), reEditor->textCursor().selectionStart(), true);
    CompletionEngine->ShowAt(this, pbGutter->width(), 58);
}

TSQLEditor::TTextAround TSQLEditor::TextAroundCaret(int caret) const
{
    // Lines are added on each side until this many characters stand there: a
    // statement around the caret, however long the whole text.
    constexpr qsizetype reach = 32768;
    TTextAround out;
    if (!reEditor)
        return out;
    QTextCursor c(reEditor->document());
    c.setPosition(std::clamp(caret, 0, reEditor->document()->characterCount() - 1));
    const QTextBlock at = c.block();
    QTextBlock first = at, last = at;
    for (qsizetype before = c.positionInBlock(); before < reach && first.previous().isValid(); before += first.length())
        first = first.previous();
    for (qsizetype after = at.length() - c.positionInBlock(); after < reach && last.next().isValid(); after += last.length())
        last = last.next();
    for (QTextBlock b = first;; b = b.next()) {
        out.Text += b.text();
        if (b == last)
            break;
        out.Text += QLatin1Char('\n');
    }
    AsPlainText(out.Text); // a window reads as the whole text does
    out.Start = first.position();
    out.Caret = c.position() - out.Start;
    return out;
}

void TSQLEditor::UpdateCompletion(const QString &word, int caret, bool force)
{
    const TTextAround around = TextAroundCaret(caret);
    CompletionEngine->Update(word, around.Text, around.Caret, force);
    CompletionEngine->WordStart += around.Start; // the engine counts from the window's start
}

void TSQLEditor::HighlightSyntax()
{
    if (Highlighting || !reEditor)
        return;
    Highlighting = true;
    // The highlighter colours each changed line as it changes; a theme change
    // recolours the whole text here.
    if (FThemeDirty && FHighlighter) {
        FHighlighter->SetTheme(&Theme);
        FThemeDirty = false;
    }
    Highlighting = false;
}

void TSQLEditor::tmrHighlightTimer()
{
    tmrHighlight->stop();
    HighlightSyntax();
    if (ShowLineNumbers)
        pbGutter->update();
    CheckSyntax();
}

void TSQLEditor::CheckSyntax()
{
    if (!reEditor || !lblSyntax)
        return;
    const int ticket = ++FSyntaxTicket;
    auto show = [this, ticket](const QStringList &problems) {
        // Only the check of the latest text is shown.
        if (ticket != FSyntaxTicket || !lblSyntax)
            return;
        lblSyntax->setText(SyntaxLabelText(problems));
        lblSyntax->adjustSize();
        LayoutPanels();
    };
    auto check = [this, ticket, show](const QString &text) {
        if (ticket != FSyntaxTicket)
            return;
        // A long text is checked on a worker thread, so the window keeps answering.
        if (text.size() > (qsizetype(1) << 20)) {
            auto *watcher = new QFutureWatcher<QStringList>(this);
            connect(watcher, &QFutureWatcher<QStringList>::finished, this, [watcher, show] {
                watcher->deleteLater();
                show(watcher->result());
            });
            watcher->setFuture(QtConcurrent::run([text] { return CheckSyntaxProblems(text); }));
            return;
        }
        show(CheckSyntaxProblems(text));
    };
    // A held text is not shown: there is nothing to mark in it.
    if (TextAside())
        check(QString());
    else
        ReadTextAside(check);
}

namespace {

// Characters read per slice: a few milliseconds of the window's time.
constexpr int ReadSlice = 256 << 10;

} // namespace

void TSQLEditor::ReadTextAside(std::function<void(const QString &)> done)
{
    // Known, short, or known but for a short span and held by no one else (a copy of a long
    // text would take the window as long as reading it): read at once.
    if (!reEditor || TextAside() || FTextCacheVersion == FTextVersion || reEditor->document()->characterCount() <= 4 * ReadSlice ||
        (FCacheSpanVersion == FTextVersion && FCacheSpanEnd - FCacheSpanStart <= ReadSlice && FTextCache.isDetached())) {
        done(GetText());
        return;
    }
    FReadWaiters.push_back(std::move(done));
    if (FReadTimer->isActive())
        return;
    FReadVersion = FTextVersion;
    FReadText.clear();
    FReadTimer->start();
}

void TSQLEditor::ReadTextSlice()
{
    if (FReadWaiters.empty())
        return;
    if (FReadVersion != FTextVersion || TextAside()) { // changed meanwhile: the waiters want the text as it is now
        std::vector<std::function<void(const QString &)>> waiters;
        waiters.swap(FReadWaiters);
        for (auto &w : waiters)
            ReadTextAside(std::move(w));
        return;
    }
    const int length = reEditor->document()->characterCount() - 1;
    QElapsedTimer clock;
    clock.start();
    while (FReadText.size() < length && clock.elapsed() < 4) {
        if (FReadText.isEmpty())
            FReadText.reserve(length);
        QTextCursor c(reEditor->document());
        c.setPosition(int(FReadText.size()));
        c.setPosition(std::min(length, int(FReadText.size()) + ReadSlice), QTextCursor::KeepAnchor);
        QString part = c.selectedText();
        AsPlainText(part);
        FReadText += part;
    }
    if (FReadText.size() < length) {
        FReadTimer->start();
        return;
    }
    FTextCache = std::exchange(FReadText, QString());
    FTextCacheVersion = FReadVersion;
    std::vector<std::function<void(const QString &)>> waiters;
    waiters.swap(FReadWaiters);
    for (auto &w : waiters)
        w(FTextCache);
}

void TSQLEditor::tmrCaretStatusTimer()
{
    if (!reEditor || StatusBusy)
        return;
    StatusBusy = true;
    UpdateConnectionStatus();
    UpdateTransactionButtons();
    const QTextCursor c = reEditor->textCursor();
    const int line = c.blockNumber() + 1;
    const int col = c.positionInBlock() + 1;
    if (line != LastCaretLine || col != LastCaretCol) {
        LastCaretLine = line;
        LastCaretCol = col;
        if (lblCaretPos) {
            lblCaretPos->setText(Tr(QStringLiteral("ed.w_caret")).arg(line).arg(col));
            lblCaretPos->adjustSize();
            if (width() > 0)
                LayoutPanels();
        }
        if (OnCaretMove)
            OnCaretMove(this);
    }
    const int lines = reEditor->document()->blockCount();
    if (lines != LastLineCount) {
        LastLineCount = lines;
        pbGutter->update();
    }
    StatusBusy = false;
}

void TSQLEditor::FitGutter(int lines)
{
    if (ShowLineNumbers && pbGutter && pbGutter->width() != GutterWidth(lines))
        LayoutPanels(lines);
}

// Wide enough for the last line's number in the editor's font, never narrower than before.
int TSQLEditor::GutterWidth(int lines) const
{
    if (lines < 0)
        lines = reEditor ? reEditor->blockCount() : 1;
    lines = std::max(lines, 1);
    const int digits = std::max(int(QString::number(lines).size()), 3);
    const QFontMetrics fm(reEditor ? reEditor->font() : font());
    return std::max(48, fm.horizontalAdvance(QString(digits, QLatin1Char('9'))) + 14);
}

void TSQLEditor::PaintGutter(QPainter &p, int W, int H)
{
    p.fillRect(QRect(0, 0, W, H), TColorToQColor(Theme.GutterBackground));
    p.setPen(TColorToQColor(Theme.GutterBorder));
    p.drawLine(W - 1, 0, W - 1, H);
    if (!reEditor)
        return;
    p.setFont(reEditor->font());
    p.setPen(TColorToQColor(Theme.GutterText));
    const QFontMetrics fm(reEditor->font());
    QTextBlock block = reEditor->FirstVisibleBlock();
    const QPointF offset = reEditor->ContentOffset();
    const int top0 = reEditor->viewport()->mapTo(reEditor, QPoint(0, 0)).y();
    while (block.isValid()) {
        const QRectF r = reEditor->BlockGeometry(block).translated(offset);
        const int top = int(r.top()) + top0;
        if (top > H)
            break;
        if (block.isVisible()) {
            const QString num = QString::number(block.blockNumber() + 1);
            p.drawText(QRect(0, top, W - 6, fm.height()), Qt::AlignRight | Qt::AlignTop, num);
        }
        block = block.next();
    }
}

void TSQLEditor::btnCloseResultClick()
{
    ResultVisible = false;
    LayoutPanels();
    update();
}

} // namespace qv
