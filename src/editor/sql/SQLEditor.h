// The SQL editor control: a painted tab strip, a toolbar, one editing surface
// with a line-number gutter, a result panel with the message log, and a status
// line. Tabs keep their texts while only the active one lives in the surface.
#pragma once

#include "platform/Colors.h"

#include "editor/EditorLinks.h"
#include "editor/sql/SQLCompletion.h"
#include "editor/sql/SQLEditorTheme.h"
#include "editor/sql/SQLFormatter.h"
#include "editor/sql/SQLHistory.h"
#include "platform/Connection.h"

#include <QFuture>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QLabel;
class QMimeData;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class QBoxLayout;

namespace qv {

class TSQLEditor;
class TSQLSyntaxHighlighter;

// One tab of an editor control.
struct TEditorTab {
    int Id = 0;
    QString Name;
    QString SQL;
    int SelStart = 0;
    int SelLength = 0;
    int ScrollY = 0;
    bool Modified = false;
    int GroupId = -1;
    int BuilderTabId = -1;
    // Not owned; becomes null when the connection object is deleted.
    QPointer<TDBConnection> Connection;
    // The text the query builder last wrote here: other text was typed by the user.
    QString BuilderText;
    // The user's text that the user chose to keep over the builder's SQL.
    QString KeptText;
    // The text as last saved (to a file or the project), line feeds only: the tab holds
    // unsaved text exactly when its text differs from it.
    QString SavedText;
};

// The editing surface: hands its keys to the editor control first.
class TSQLEditSurface : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TSQLEditSurface(TSQLEditor *owner);
    // For the gutter: the visible lines and where they stand.
    QTextBlock FirstVisibleBlock() const { return firstVisibleBlock(); }
    QPointF ContentOffset() const { return contentOffset(); }
    QRectF BlockGeometry(const QTextBlock &b) const { return blockBoundingGeometry(b); }
    void SetHighlighter(TSQLSyntaxHighlighter *highlighter) { FHighlighter = highlighter; }

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A key that replaces a long selection, handed to the editor: true when it took it.
    bool ReplacedLongSelection(QKeyEvent *e);
    // Copies the selection and takes it out, a long one as ReplaceLongSelection does.
    void CutSelection();
    TSQLEditor *FOwner;
    TSQLSyntaxHighlighter *FHighlighter = nullptr;
};

// The line-number gutter.
class TEditorGutter : public QWidget {
    Q_OBJECT
public:
    explicit TEditorGutter(TSQLEditor *owner);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    TSQLEditor *FOwner;
};

class TSQLEditor : public QWidget {
    Q_OBJECT
public:
    // The longest text, in characters, the editing surface takes. A tab given a
    // longer one keeps it as it is, read-only, and shows why; a paste that would
    // pass it is refused. Beyond it the surface would block the window for
    // seconds and take gigabytes.
    static constexpr qsizetype TextLimit = qsizetype(32) << 20;
    // The most lines it takes, and the longest line, held and refused the same way.
    // Each line costs the surface about half a kilobyte and a few microseconds to
    // make; a line is laid out whole on the window's thread when it comes on show,
    // about a microsecond a character.
    static constexpr qsizetype LineLimit = qsizetype(1) << 20;
    static constexpr qsizetype LineLengthLimit = qsizetype(1) << 17;

    // The main window's editor is the one that offers the crash-recovery
    // restore; editors of dialogs and wizards keep their recovery files apart.
    explicit TSQLEditor(QWidget *parent = nullptr, bool mainEditor = false);
    ~TSQLEditor() override;

    // --- state ---
    bool GridEditMode = false;
    bool StatusBusy = false;
    TSQLEditSurface *reEditor = nullptr;
    TEditorGutter *pbGutter = nullptr;
    QTimer *tmrHighlight = nullptr;
    QTimer *tmrGutterRefresh = nullptr;
    QTimer *tmrCaretStatus = nullptr;
    QTimer *tmrRecovery = nullptr;
    TSQLCompletionEngine *CompletionEngine = nullptr;
    std::vector<TEditorTab> Tabs;
    int ActiveTabIndex = -1;
    int NextTabId = 1;
    TSQLEditorTheme Theme;
    TSQLDialect Dialect = sdStandard;
    bool ShowLineNumbers = true;
    bool CompletionEnabled = true;
    TEditorQueryBuilder *QueryBuilder = nullptr;
    QPointer<QObject> TreeExplorer;
    // The connection statements run on: always the active tab's.
    QPointer<TDBConnection> ExecConnection;
    TEditorExecutor *Executor = nullptr;

    QWidget *pnlToolbar = nullptr;
    int ToolbarEnd = 795; // right edge of the last toolbar button
    QToolButton *btnExecute = nullptr;
    QToolButton *btnMode = nullptr;
    QLabel *lblCaretPos = nullptr;
    QWidget *pnlResult = nullptr;
    QWidget *pnlResultHeader = nullptr;
    QToolButton *btnCloseResult = nullptr;
    QLabel *lblResultInfo = nullptr;
    bool ResultVisible = false;
    int ResultHeight = 200;
    // The user set the result panel's height by dragging its edge: it is no longer fitted to the editor.
    bool ResultHeightChosen = false;
    QWidget *pnlSplitter = nullptr;
    bool SplitterDragging = false;
    int DragStartY = 0;
    int DragStartHeight = 0;
    QWidget *pnlMessages = nullptr;
    QPlainTextEdit *memMessages = nullptr;
    QToolButton *btnClearMessages = nullptr;
    bool MessagesVisible = false;
    QToolButton *btnBeginTx = nullptr;
    QToolButton *btnCommitTx = nullptr;
    QToolButton *btnRollbackTx = nullptr;
    QToolButton *btnScript = nullptr;
    QToolButton *btnHistory = nullptr;
    QLabel *lblStatus = nullptr;
    TSQLFormatOptions FormatOptions;
    QLabel *lblSyntax = nullptr;
    std::vector<TSQLHistoryEntry> QueryHistory;
    QWidget *FloatForm = nullptr;
    QPointer<QWidget> DockParent;
    int DockIndex = -1;
    bool Floating = false;
    bool FreeEditMode = false;
    int BuilderTargetTabId = -1;
    bool SuspendBuilderTabSync = false;
    int GroupFilter = -1;
    bool DesignerMode = false;
    int DesignerTabId = -1;
    int SavedGroupFilter = -1;
    int SavedActiveTabId = -1;
    bool SavedResultVisible = false;
    bool Highlighting = false;
    int LastLineCount = 0;
    int LastCaretLine = 1;
    int LastCaretCol = 1;

    std::function<void(TSQLEditor *sender, const QString &sql, bool isSelection)> OnExecuteSQL;
    // After every change of the surface's text. It gives no text: reading a long
    // one at every key would block the window; GetText reads it when it is needed.
    std::function<void(TSQLEditor *sender, int tabId)> OnTextChanged;
    std::function<void(TSQLEditor *sender)> OnCaretMove;
    // When the result panel comes up (the window may give the editor more room).
    std::function<void(TSQLEditor *sender)> OnResultShown;
    // Asked before tabs whose text was not saved close: save, discard or keep them;
    // false keeps them. Without it they close unasked.
    std::function<bool(const std::vector<int> &tabIds)> OnConfirmUnsavedTabs;

    // --- tabs ---
    // A tab of a group runs on the group's connection.
    int AddTab(const QString &name, const QString &sql, int group);
    // The empty tab of Ctrl+T, the strip's "+" and the window's new-tab command:
    // in the group on show, on its connection.
    int NewTab();
    void ActivateTab(int id);
    void ActivateTabNoSync(int id);
    // The user closes a tab: asks about its unsaved text and its session, then drops it.
    void CloseTab(int id);
    // The questions before a tab closes; false when it stays (the last of its group, or an answer).
    bool ConfirmCloseTab(int id);
    // Closes a tab without asking, for callers that asked already.
    void DropTab(int id);
    void StoreActiveTab();
    void LoadActiveTab();
    int GetActiveTabId() const;
    TEditorTab *ActiveTab();
    TEditorTab *FindTab(int id);
    bool IsTabVisible(const TEditorTab &tab) const;
    QString GetText() const;
    void SetText(const QString &text);
    // Puts pasted or dropped text in at the caret as one edit; false, with the
    // reason told and nothing changed, when the text would pass a limit of the surface.
    bool PasteText(const QString &text);
    // A selection of many lines replaced by a key, a cut or a paste, leaving a short text, is
    // replaced as a long paste is (Qt's document would take its lines out one at a time on
    // the window's thread, and its undo put them back so): into a document of the new text,
    // and one undo brings the old one back. False when the selection is not that long, what
    // is left is long (made beside the window, the keys typed next would be lost), or the
    // surface takes no edit now.
    bool ReplaceLongSelection(const QString &with);
    // True when the selection spans more than a document edits on the window's thread at once.
    bool SelectionIsLong() const;
    // The selection as the clipboard takes it, when it is that long (Qt's own copy makes a
    // document of it first); null otherwise.
    QMimeData *LongSelectionData() const;
    // True when the active tab holds a text past a limit of the surface (kept, not shown).
    bool IsTextHeld() const;
    // True while the active tab's long text is being made ready beside the window: the
    // surface is empty and read-only until it shows the text; GetText gives it already.
    bool IsTextLoading() const { return FLoadingTabId >= 0 && FLoadingTabId == GetActiveTabId(); }
    // True while a long text is being formatted beside the window: the surface shows it
    // read-only until the formatted text replaces it.
    bool IsFormatting() const { return FFormatting; }
    // !GetText().isEmpty(), or with nonBlank !GetText().trimmed().isEmpty(), read from
    // the start of the text only as far as the answer needs.
    bool HasText(bool nonBlank) const;
    // The selection when there is one, else empty.
    QString SelectedText() const;
    bool IsModified() const;
    void ClearModified();
    // Lays the panels out, the gutter wide enough for that many lines (those on show when not given).
    void LayoutPanels(int lines = -1);
    void RunSQL();

    // --- connections and groups ---
    // Points one tab at a connection; the active tab's connection is the editor's.
    void SetTabConnection(int tabId, TDBConnection *connection);
    // Points every tab of a group, and the tabs added to it later, at the group's connection.
    void SetGroupConnection(int group, TDBConnection *connection);
    TDBConnection *GroupConnection(int group) const;
    // The builder's SQL after the user changed its query: text of the user's own
    // is replaced only when the user says so (Enter keeps it).
    void SetBuilderSQL(const QString &sql);
    // The builder's SQL after something that is no change of its query (another
    // dialect, a tab switch, a load): only text the builder wrote is replaced, unasked.
    void ResyncBuilderSQL(const QString &sql);
    void SetQueryBuilder(TEditorQueryBuilder *builder);
    void SetTreeExplorer(QObject *explorer);
    void SetDialect(TSQLDialect dialect);
    // The connection's tables and columns for completion.
    void SetSchemaInfo(QStringList tables, std::map<QString, QStringList> columns);
    // The diagram's tables and columns, offered beside the connection's.
    void SetDiagramSchema(QStringList tables, std::map<QString, QStringList> columns);
    // The connection's procedures and functions, offered after the SQL functions.
    void SetSchemaRoutines(const QStringList &routines);
    void SetSnippets(const std::vector<std::pair<QString, QString>> &snippets);
    void SetTabGroupFilter(int group);
    void RemoveGroupTabs(int group);
    void ClearTabs();
    void EnterDesignerMode();
    void LeaveDesignerMode();
    void SetDesignerDDL(const QString &ddl);
    int TabAtX(int x) const;
    // Width of a tab's box in the strip.
    int TabWidth(const TEditorTab &tab) const;

    // --- commands ---
    void ToggleFreeEditMode();
    void UpdateModeLabel();
    void UndoEdit();
    void RedoEdit();
    // Whether UndoEdit (undo) or RedoEdit has a step to take.
    bool CanUndoEdit(bool undo) const;
    void CopyAllText();
    void FormatText();
    QString FormatSQL(const QString &text) const;
    void ShowFormatterOptions();
    void ClearActiveTab();
    void ExecuteQuery();
    void ExecuteScript();
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool TransactionActive() const;
    void UpdateTransactionButtons();
    // Asks, for each of the tabs that still runs a statement or holds an open
    // transaction, whether to cancel and to commit or roll back, and does it;
    // false when the user cancelled or a commit failed (nothing is closed then).
    bool ConfirmEndSessions(const std::vector<int> &tabIds);
    // Tabs whose text was changed and not saved (the designer's DDL tab excluded).
    std::vector<int> ModifiedTabIds();
    // The tab's text was saved to a file or the project: nothing of it is left to ask
    // about or recover until it changes again.
    void MarkTabSaved(int tabId);
    // The tab's text now: the surface's for the tab on show, line feeds only.
    QString TabText(const TEditorTab &tab) const;
    // TabText(tab) == text, told without reading the surface whole where it can be.
    bool TabTextIs(const TEditorTab &tab, const QString &text);
    // Marks the lines (1-based) where the last run failed and brings the first into
    // view; the marks go with the next edit, run or tab switch.
    void MarkErrorLines(const std::vector<int> &lines);
    void ClearErrorMarks();
    const std::vector<int> &ErrorLines() const { return FErrorLines; }
    // The user discarded the tab's text: no recovery file offers it at the next start.
    void DiscardRecovery(int tabId) { DeleteRecoveryFile(tabId); }
    // The caption the strip shows: name, open-transaction mark and modified mark.
    QString TabCaption(const TEditorTab &tab) const;
    void RetranslateToolbar();
    // Widens a button whose caption needs more than its design width; later ones move along.
    void ReflowToolbar();
    void ShowFindReplace();
    void ShowQueryHistory();
    void AddToHistory(const QString &sql);

    // --- theme, status, messages ---
    void SetColors(const TSQLEditorTheme &theme);
    void SetDarkMode(bool dark);
    void UpdateConnectionStatus();
    void LogMessage(const QString &text, bool error);
    void ShowMessagesPanel(bool visible);
    // Shows or hides the result panel (the execution code calls it with a result).
    void ShowResultPanel(bool visible);
    // Where the execution code puts the grid, pager, filter bar and edit bar.
    QWidget *ResultArea() const { return FResultArea; }

    // --- completion, highlighting, syntax ---
    // The caret stands in a comment or a quoted literal: what is typed there is prose, not names.
    bool CaretInProse() const;
    void ShowCompletion();
    QString WordBeforeCaret() const;
    void HighlightSyntax();
    void CheckSyntax();

    // --- floating window ---
    void FloatEditor(int left, int top, int width, int height);
    void DockEditor();

    // --- crash recovery ---
    // Writes the recovery file of every modified tab. A long text is read and
    // written beside the window (RecoverySaving() tells while it is); a short one at once.
    void SaveRecoveryFile();
    bool RecoverySaving() const { return !FRecoveryWrites.empty() || FRecoveryReading; }
    void RestoreRecoveryFiles();
    QString RecoveryName() const { return FRecoveryName; }
    bool IsMainEditor() const { return FMainEditor; }

    // --- surface events (called by the surface) ---
    bool reEditorKeyDown(int key, Qt::KeyboardModifiers mods);
    void reEditorKeyUp(int key, Qt::KeyboardModifiers mods);
    void reEditorChange();
    void tmrHighlightTimer();
    void tmrCaretStatusTimer();
    void btnCloseResultClick();
    void btnClearMessagesClick(QObject *sender);
    void PaintGutter(QPainter &p, int width, int height);
    int GutterWidth(int lines = -1) const;
    // Lays the panels out again when the gutter's width no longer fits the last line's number
    // (of that many lines, those on show when not given).
    void FitGutter(int lines = -1);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The lines around a caret, as GetText reads them, with where they start in the text.
    struct TTextAround {
        QString Text;
        int Start = 0;
        int Caret = 0;
    };
    TTextAround TextAroundCaret(int caret) const;
    // Hands the surface's text to done: at once when it is known or short, else
    // read in slices of a few milliseconds between events, so the window keeps
    // answering; an edit meanwhile starts the reading over, so done gets the latest text.
    void ReadTextAside(std::function<void(const QString &)> done);
    void ReadTextSlice();
    // Completion reads the text around the caret only, so a key costs the same in a long text.
    void UpdateCompletion(const QString &word, int caret, bool force);
    // Whether the surface's text differs from the active tab's saved text, read from
    // the span edits touched since it was last known (see FDiffStart).
    bool SurfaceDiffersFromSaved(const TEditorTab &tab);
    // The surface's text was just set: where it differs from the tab's saved text.
    void SpanAgainstSaved(const TEditorTab &tab, const QString &shown);
    void NoteSurfaceEdit(int position, int removed, int added);
    // Widens the span of the surface that no longer reads as the last text known.
    void NoteCacheEdit(int position, int removed, int added);
    // Makes FTextCache the surface's text: the last one known with the span edits touched
    // read back into it, or the whole document when that span is not known.
    void RefreshTextCache() const;
    void BuildUI();
    // The active tab's text is not in the surface: held, or still being loaded.
    bool TextAside() const { return IsTextHeld() || IsTextLoading(); }
    // Makes a document of a long text on a worker thread and puts it on show when ready.
    void LoadAside(const QString &text);
    void ShowLoaded(QTextDocument *doc, int serial);
    // The tabs went: no load is for the surface any longer, which takes typing again.
    void DropLoad();
    // Puts doc on show: the highlighter and the edit watch move to it, and the old
    // document goes (a long one on a worker thread, as freeing it takes long).
    // keepOld: the document put aside is handed back, not freed.
    QTextDocument *SwapDocument(QTextDocument *doc, bool keepOld = false);
    // Puts doc (of text) on show as the active tab's surface; gives back the document put aside.
    QTextDocument *ShowDocument(QTextDocument *doc, const QString &text, bool asIs);
    // A long paste or a long text set is made beside the window into a document of its own,
    // shown with the caret at caret once ready; the document it replaces is kept, so that
    // one undo puts it back (and redo the new one). False when it cannot go that way.
    bool ReplaceAside(const QString &text, int caret);
    // Undo (or redo) past the first (last) step of the shown document: the document kept
    // by ReplaceAside goes on show. False when there is no such step.
    bool SwapStep(bool undo);
    void DropSwapSteps();
    void DropRedoStep();
    // A long tab's document kept while another tab is shown, with the text it holds.
    struct TKeptDocument {
        int TabId = -1;
        QTextDocument *Doc = nullptr;
        QString Text;
    };
    // Before another tab's text comes on show, a long document of the tab on show goes aside, kept.
    void KeepShownDocument(int nextTabId);
    // The kept document of a tab, taken out of the kept ones (Doc is null when there is none).
    TKeptDocument TakeKept(int tabId);
    // Frees the kept documents of tabs that are gone, or all of them.
    void DropKept(bool all);
    // Puts a kept document of the active tab on show when it holds the tab's text; false when it does not.
    bool ShowKept(TKeptDocument &kept, const QString &text);
    // The surface's selection set to the one stored with the tab.
    void SelectAsInTab(const TEditorTab &t);
    void WatchDocument();
    // An empty document set up as the surface's own.
    QTextDocument *FreshDocument() const;
    void BuildToolbar();
    void ActivateTabImpl(int id, bool syncBuilder);
    // Text typed while the editor has no tab becomes a tab of its own, so that showing a tab keeps it.
    void KeepLooseText();
    // The tab's index when it may close (another tab of its group stays), else -1.
    int ClosableTabIndex(int id) const;
    void DeleteRecoveryFile(int tabId);
    // SaveRecoveryFile with the active tab's text known; aside: long texts are written on a worker.
    void SaveRecoveryFiles(bool aside);
    void RecoveryWritten(int tabId, int serial, const QString &text, const QString &error);
    void HandBuilderSQL(const QString &sql, bool userChange);
    // Writes the builder's SQL into the active tab; text of the user's own is
    // left alone unless the user changed the query and answers Yes.
    void WriteBuilderSQL(const QString &sql, int queryTabId, bool userChange);
    void WriteBuilderSQLToNewTab(const QString &text, int queryTabId);
    void NextVisibleTab();
    void ToggleLineCommentAtCaret();
    QFont StripFont() const;
    QFont FStripFont;
    QWidget *FResultArea = nullptr;
    TSQLSyntaxHighlighter *FHighlighter = nullptr;
    bool FThemeDirty = false;
    bool FMainEditor = false;
    QString FRecoveryName;
    std::vector<int> FRecoveryTabs;
    QString FRecoveryError; // the last recovery-write failure already logged
    // What the builder last wrote into the surface while no tab was active.
    QString FLooseBuilderText;
    // The tab whose text is held outside the surface (-1: none).
    int FHeldTabId = -1;
    // The tab whose text is being loaded beside the window, the text, and the load.
    int FLoadingTabId = -1;
    QString FLoadText;
    int FLoadSerial = 0;
    bool FFormatting = false;
    QFuture<QTextDocument *> FLoad;
    // A document that undo or redo brings back on show, with the text and caret it had.
    struct TSwapStep {
        QTextDocument *Doc = nullptr;
        QString Text;
        int Position = 0, Anchor = 0, ScrollY = 0;
    };
    TSwapStep FUndoSwap, FRedoSwap;
    // The load under way replaces the document on show, which becomes the undo step.
    bool FLoadKeepsShown = false;
    // Documents of long tabs not on show and the text each holds, so that showing such a
    // tab again does not build its document anew; past KeptLimit characters the oldest go.
    std::vector<TKeptDocument> FKept;
    static constexpr qsizetype KeptLimit = TextLimit;
    // The tab whose text the surface shows (-1: none yet, or it is loading or held).
    int FShownTabId = -1;
    // The surface's text, taken once per change of the document.
    mutable QString FTextCache;
    mutable quint64 FTextCacheVersion = ~quint64(0);
    quint64 FTextVersion = 0;
    // Outside [FCacheSpanStart, FCacheSpanEnd) the surface at FCacheSpanVersion reads as
    // FTextCache (the part after it lines up with its end), so reading a long text back
    // after a key takes the span, not the whole document. FCacheLength: the surface's length then.
    qsizetype FCacheSpanStart = 0;
    qsizetype FCacheSpanEnd = 0;
    qsizetype FCacheLength = 0;
    quint64 FCacheSpanVersion = ~quint64(0);
    int FSyntaxTicket = 0;
    // The text being read in slices (ReadTextAside), of the document at FReadVersion.
    QTimer *FReadTimer = nullptr;
    QString FReadText;
    quint64 FReadVersion = 0;
    std::vector<std::function<void(const QString &)>> FReadWaiters;
    // Outside [FDiffStart, FDiffEnd) of the surface the text is the active tab's
    // saved text (the part after it lines up with the saved text's end), so a key
    // is compared over that span, not over the whole text.
    qsizetype FDiffStart = 0;
    qsizetype FDiffEnd = 0;
    int FDiffTabId = -1; // the tab the span is known for
    // The text each recovery file holds, so an unchanged tab is not written again.
    std::map<int, QString> FRecoveryTexts;
    // Writes running beside the window, by tab; a tab with one is not written again until it ends.
    struct TRecoveryWrite {
        int Serial = 0;
        bool Cancelled = false; // the tab's file went meanwhile: the written one goes too
        QFuture<QString> Done;  // the failure's reason, empty when written
    };
    std::map<int, TRecoveryWrite> FRecoveryWrites;
    int FRecoverySerial = 0;
    bool FRecoveryReading = false;
    std::map<int, QPointer<TDBConnection>> FGroupConnections;
    std::vector<int> FErrorLines;
    struct TSchemaFeed {
        QStringList Tables;
        std::map<QString, QStringList> Columns;
    };
    TSchemaFeed FConnectionSchema, FDiagramSchema;
    void FeedCompletion();
};

} // namespace qv
