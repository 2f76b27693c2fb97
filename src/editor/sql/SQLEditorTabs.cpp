// The editor's tabs: adding, activating and closing them, the link of tabs to
// the builder's query tabs, connection groups and the designer's DDL tab.
#include "editor/sql/SQLEditor.h"

#include "editor/EditorText.h"
#include "editor/sql/DocumentAside.h"
#include "editor/sql/RecoveryFiles.h"
#include "editor/sql/SQLHighlighter.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "i18n/LanguageManager.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace qv {

namespace {

// Raises the builder's editor-sync flag for the duration of a call, lowering
// it again also when the call throws.
class TBuilderSyncGuard {
public:
    explicit TBuilderSyncGuard(TEditorQueryBuilder *b) : FBuilder(b) { FBuilder->SetSuspendEditorTabSync(true); }
    ~TBuilderSyncGuard() { FBuilder->SetSuspendEditorTabSync(false); }

private:
    TEditorQueryBuilder *FBuilder;
};

// True when the document gives the text back as it was put in: it reads these
// characters back as line breaks or spaces.
bool ReadsBackAsIs(const QString &s)
{
    const QChar *p = s.constData();
    const qsizetype n = s.size();
    // A cheap test over a stretch first; only a stretch that may hold one is looked at closely.
    for (qsizetype at = 0; at < n; at += 4096) {
        const qsizetype end = std::min(n, at + 4096);
        bool maybe = false;
        for (qsizetype i = at; i < end; ++i)
            maybe |= (p[i].unicode() == u'\r') | (p[i].unicode() >= 0xA0);
        if (!maybe)
            continue;
        for (qsizetype i = at; i < end; ++i) {
            const char16_t u = p[i].unicode();
            if (u == u'\r' || u == 0xA0 || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
                return false;
        }
    }
    return true;
}

// Sizes as the user reads them: a text just over the limit reads as more than it.

} // namespace

TEditorTab *TSQLEditor::ActiveTab()
{
    return ActiveTabIndex >= 0 && ActiveTabIndex < int(Tabs.size()) ? &Tabs[size_t(ActiveTabIndex)] : nullptr;
}

TEditorTab *TSQLEditor::FindTab(int id)
{
    for (TEditorTab &t : Tabs)
        if (t.Id == id)
            return &t;
    return nullptr;
}

int TSQLEditor::GetActiveTabId() const
{
    return ActiveTabIndex >= 0 && ActiveTabIndex < int(Tabs.size()) ? Tabs[size_t(ActiveTabIndex)].Id : -1;
}

int TSQLEditor::AddTab(const QString &name, const QString &sql, int group)
{
    // Text typed while no tab was open would go with the surface's next text; it
    // was there first, so its tab comes first.
    KeepLooseText();
    const int id = NextTabId++;
    TEditorTab tab;
    tab.Id = id;
    tab.Name = name.isEmpty() ? QStringLiteral("Query %1").arg(Tabs.size() + 1) : name;
    tab.SQL = sql;
    tab.GroupId = group >= 0 ? group : (GroupFilter >= 0 && !sql.isEmpty() ? GroupFilter : -1);
    if (tab.GroupId >= 0)
        tab.Connection = GroupConnection(tab.GroupId);
    if (sql.isEmpty())
        BuilderTargetTabId = -1;
    Tabs.push_back(tab);
    // The new tab is on show before the builder makes its query tab: the SQL the
    // builder writes for the new, empty diagram lands here, not in the tab the
    // user was typing in (which would be asked about and split into yet another tab).
    ActivateTab(id);
    if (!SuspendBuilderTabSync && QueryBuilder && sql.isEmpty()) {
        TBuilderSyncGuard guard(QueryBuilder);
        const int bt = QueryBuilder->AddQueryTab(tab.Name, tab.GroupId, 0, QString());
        if (TEditorTab *t = FindTab(id))
            t->BuilderTabId = bt;
        QueryBuilder->SetQueryTabEditorTab(bt, id);
    }
    return id;
}

int TSQLEditor::NewTab()
{
    int group = GroupFilter;
    if (group < 0 && ActiveTab())
        group = ActiveTab()->GroupId;
    const int id = AddTab(QString(), QString(), group >= 0 ? group : -1);
    // The builder wrote the note of its empty diagram ("-- No tables") here; the tab the
    // user asked for starts empty, or what is typed would land on the note's line. The
    // note stays the builder's text, so the diagram's first SQL replaces it unasked.
    TEditorTab *t = FindTab(id);
    if (t && reEditor && GetActiveTabId() == id && !t->BuilderText.isEmpty() && GetText() == t->BuilderText) {
        const bool highlighting = Highlighting;
        Highlighting = true;
        reEditor->setPlainText(QString());
        Highlighting = highlighting;
        t->SQL.clear();
        t->Modified = false;
        update();
    }
    return id;
}

void TSQLEditor::ActivateTab(int id) { ActivateTabImpl(id, true); }
void TSQLEditor::ActivateTabNoSync(int id) { ActivateTabImpl(id, false); }

void TSQLEditor::KeepLooseText()
{
    // Only a surface without any tab holds text of no tab.
    if (!Tabs.empty() || !reEditor || !reEditor->document()->isModified())
        return;
    const QString text = GetText();
    if (QStringView(text).trimmed().isEmpty() || text == FLooseBuilderText)
        return;
    TEditorTab tab;
    tab.Id = NextTabId++;
    tab.Name = QStringLiteral("Query %1").arg(Tabs.size() + 1);
    tab.SQL = text;
    tab.Modified = true;
    tab.Connection = ExecConnection;
    Tabs.push_back(tab);
    ActiveTabIndex = int(Tabs.size()) - 1;
}

void TSQLEditor::ActivateTabImpl(int id, bool syncBuilder)
{
    StoreActiveTab();
    int index = -1;
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (Tabs[i].Id == id) {
            index = int(i);
            break;
        }
    if (index < 0)
        return;
    ClearErrorMarks(); // they belong to the text on show
    ActiveTabIndex = index;
    setUpdatesEnabled(false);
    LoadActiveTab();
    LayoutPanels();
    setUpdatesEnabled(true);
    update();
    // A tab without a connection of its own runs on nothing, never on the
    // connection of the tab that was active before.
    ExecConnection = Tabs[size_t(index)].Connection;
    if (Executor)
        Executor->TabActivated(id);
    if (syncBuilder && QueryBuilder && Tabs[size_t(index)].BuilderTabId >= 0)
        QueryBuilder->SwitchToQueryTab(Tabs[size_t(index)].BuilderTabId);
    // The text on show is coloured and formatted as its own connection's engine reads it,
    // whichever connection the explorer shows.
    if (ExecConnection && ExecConnection->Dialect() != sdStandard)
        SetDialect(ExecConnection->Dialect());
}

int TSQLEditor::ClosableTabIndex(int id) const
{
    int i = -1;
    for (size_t k = 0; k < Tabs.size(); ++k)
        if (Tabs[k].Id == id) {
            i = int(k);
            break;
        }
    if (i < 0)
        return -1;
    // The last tab of a group stays: the group's connection keeps a place to type.
    const int g = Tabs[size_t(i)].GroupId;
    for (size_t j = 0; j < Tabs.size(); ++j)
        if (int(j) != i && (g >= 0 ? Tabs[j].GroupId == g : Tabs[j].GroupId < 0))
            return i;
    return -1;
}

bool TSQLEditor::ConfirmCloseTab(int id)
{
    if (ClosableTabIndex(id) < 0)
        return false;
    // Text typed there goes with the tab: only an answer discards it.
    const std::vector<int> modified = ModifiedTabIds();
    if (OnConfirmUnsavedTabs && std::find(modified.begin(), modified.end(), id) != modified.end() &&
        !OnConfirmUnsavedTabs({id}))
        return false;
    // The tab's session ends with it: a running statement or an open transaction is the user's to settle.
    return ConfirmEndSessions({id});
}

void TSQLEditor::CloseTab(int id)
{
    if (ClosableTabIndex(id) < 0)
        return;
    // The query tab goes with it, and a diagram on it is work as typed text is.
    const TEditorTab *tab = FindTab(id);
    if (tab && tab->BuilderTabId >= 0 && QueryBuilder && !QueryBuilder->ConfirmCloseQueryTab(tab->BuilderTabId))
        return;
    if (ConfirmCloseTab(id))
        DropTab(id);
}

void TSQLEditor::DropTab(int id)
{
    const int i = ClosableTabIndex(id);
    if (i < 0)
        return;
    const int g = Tabs[size_t(i)].GroupId;
    const int bt = Tabs[size_t(i)].BuilderTabId;
    StoreActiveTab();
    if (BuilderTargetTabId == id)
        BuilderTargetTabId = -1;
    if (DesignerTabId == id)
        DesignerTabId = -1;
    Tabs.erase(Tabs.begin() + i);
    DeleteRecoveryFile(id);
    if (Executor)
        Executor->TabClosed(id);
    const int n = int(Tabs.size());
    int target = -1;
    if (g < 0) {
        target = n - 1;
    } else {
        for (int k = n - 1; k >= 0; --k)
            if (Tabs[size_t(k)].GroupId == g) {
                target = k;
                break;
            }
    }
    if (target < 0)
        target = std::min(i, n - 1);
    ActiveTabIndex = -1;
    ActivateTab(Tabs[size_t(target)].Id);
    if (!SuspendBuilderTabSync && bt >= 0 && QueryBuilder) {
        TBuilderSyncGuard guard(QueryBuilder);
        QueryBuilder->CloseQueryTab(bt);
    }
}

void TSQLEditor::StoreActiveTab()
{
    TEditorTab *t = ActiveTab();
    // A held text is in the tab already; the surface shows none of it.
    if (!t || !reEditor || t->Id == FHeldTabId || t->Id == FLoadingTabId)
        return;
    t->SQL = GetText();
    const QTextCursor c = reEditor->textCursor();
    t->SelStart = c.selectionStart();
    t->SelLength = c.selectionEnd() - c.selectionStart();
    t->ScrollY = reEditor->verticalScrollBar()->value();
}

namespace {

// Set on a document made beside the window when it gives its text back as it was put in.
constexpr const char *AsIsProperty = "qvReadsBackAsIs";

} // namespace

QTextDocument *TSQLEditor::FreshDocument() const
{
    const QTextDocument *shown = reEditor->document();
    auto *doc = new QTextDocument;
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    doc->setDefaultFont(shown->defaultFont());
    doc->setDefaultTextOption(shown->defaultTextOption());
    doc->setDocumentMargin(shown->documentMargin());
    return doc;
}

QTextDocument *TSQLEditor::SwapDocument(QTextDocument *doc, bool keepOld)
{
    QTextDocument *old = reEditor->document();
    reEditor->SetHighlighter(nullptr);
    delete FHighlighter;
    FHighlighter = nullptr;
    disconnect(old, nullptr, this, nullptr);
    // The surface would free its own document on the window's thread.
    old->setParent(nullptr);
    doc->setParent(reEditor);
    // A document put on show brings its line count without the surface telling it. A gutter
    // of another width narrows or widens the surface, which lays its whole text out again:
    // that is done while the shorter of the two documents is on show.
    if (doc->blockCount() >= old->blockCount())
        FitGutter(doc->blockCount());
    ShowDocumentIn(*reEditor, doc);
    WatchDocument();
    FitGutter();
    if (keepOld)
        return old;
    DisposeDocument(old);
    return nullptr;
}

void TSQLEditor::DropSwapSteps()
{
    for (TSwapStep *step : {&FUndoSwap, &FRedoSwap}) {
        DisposeDocument(std::exchange(step->Doc, nullptr));
        *step = TSwapStep();
    }
    FLoadKeepsShown = false;
}

void TSQLEditor::DropRedoStep()
{
    DisposeDocument(std::exchange(FRedoSwap.Doc, nullptr));
    FRedoSwap = TSwapStep();
}

bool TSQLEditor::ReplaceAside(const QString &text, int caret)
{
    TEditorTab *t = ActiveTab();
    if (!t || !reEditor || TextAside())
        return false;
    const QTextCursor c = reEditor->textCursor();
    const TSwapStep before{nullptr, GetText(), c.position(), c.anchor(), reEditor->verticalScrollBar()->value()};
    DropSwapSteps();
    // The document on show stays there, read-only, until the new one replaces it; it is then
    // kept as the undo step.
    FUndoSwap = before;
    FLoadKeepsShown = true;
    t = ActiveTab();
    t->SQL = text;
    t->SelStart = caret;
    t->SelLength = 0;
    // The size first: a long text is not scanned for its shape here, on the window's thread.
    if (text.size() <= LoadAsideSize && !LoadsAside(text.size(), TextShape(text))) {
        // A short text (what a long selection deleted leaves) is made here, at once: keys typed next find it on show.
        FLoadingTabId = t->Id;
        FLoadText = text;
        QTextDocument *doc = MakeDocument(text, LookOf(*reEditor->document()));
        doc->setProperty(AsIsProperty, ReadsBackAsIs(text));
        ShowLoaded(doc, FLoadSerial);
        reEditorChange();
        return true;
    }
    reEditor->setReadOnly(true);
    LoadAside(text);
    reEditorChange();
    return true;
}

bool TSQLEditor::SwapStep(bool undo)
{
    TSwapStep &from = undo ? FUndoSwap : FRedoSwap;
    TEditorTab *t = ActiveTab();
    if (!from.Doc || !t || !reEditor || TextAside())
        return false;
    QTextDocument *shown = reEditor->document();
    if (undo ? shown->isUndoAvailable() : shown->isRedoAvailable())
        return false;
    const QTextCursor c = reEditor->textCursor();
    TSwapStep other{nullptr, GetText(), c.position(), c.anchor(), reEditor->verticalScrollBar()->value()};
    TSwapStep step = std::exchange(from, TSwapStep());
    other.Doc = ShowDocument(step.Doc, step.Text, true);
    (undo ? FRedoSwap : FUndoSwap) = other;
    QTextCursor at(step.Doc);
    const int n = step.Doc->characterCount() - 1;
    at.setPosition(std::clamp(step.Anchor, 0, n));
    at.setPosition(std::clamp(step.Position, 0, n), QTextCursor::KeepAnchor);
    reEditor->setTextCursor(at);
    reEditor->verticalScrollBar()->setValue(step.ScrollY);
    reEditorChange();
    return true;
}

QTextDocument *TSQLEditor::ShowDocument(QTextDocument *doc, const QString &text, bool asIs)
{
    TEditorTab *t = ActiveTab();
    const bool highlighting = Highlighting;
    Highlighting = true;
    // The scroll bar the text needs is there before it: the view narrowing once it
    // comes (a turn of the event loop later) would lay the whole text out again.
    const Qt::ScrollBarPolicy policy = reEditor->verticalScrollBarPolicy();
    if (policy == Qt::ScrollBarAsNeeded && doc->blockCount() > 1000)
        reEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QTextDocument *old = SwapDocument(doc, true);
    reEditor->setVerticalScrollBarPolicy(policy);
    ++FTextVersion;
    if (asIs) {
        FTextCache = text;
        FTextCacheVersion = FTextVersion;
        SpanAgainstSaved(*t, text);
    } else {
        FDiffTabId = -1;
    }
    Highlighting = highlighting;
    tmrHighlight->start();
    update();
    return old;
}

void TSQLEditor::LoadAside(const QString &text)
{
    TEditorTab *t = ActiveTab();
    FLoadingTabId = t->Id;
    FLoadText = text;
    const int serial = FLoadSerial;
    // Built with the surface's font and options; read beside the build, which is the long part.
    QTextDocument *pattern = FreshDocument();
    const QFuture<bool> asIs = QtConcurrent::run(ReadsBackAsIs, text);
    FLoad = MakeDocumentAside(text, *pattern, [asIs](QTextDocument &doc) { doc.setProperty(AsIsProperty, QFuture<bool>(asIs).result()); });
    delete pattern;
    auto *watcher = new QFutureWatcher<QTextDocument *>(this);
    connect(watcher, &QFutureWatcher<QTextDocument *>::finished, this, [this, watcher, serial] {
        watcher->deleteLater();
        ShowLoaded(watcher->result(), serial);
    });
    watcher->setFuture(FLoad);
}

void TSQLEditor::ShowLoaded(QTextDocument *doc, int serial)
{
    doc->moveToThread(thread());
    if (FLoad.isValid() && FLoad.isFinished() && FLoad.result() == doc)
        FLoad = QFuture<QTextDocument *>();
    TEditorTab *t = ActiveTab();
    if (serial != FLoadSerial || !t || t->Id != FLoadingTabId) { // another text came on show meanwhile
        DisposeDocument(doc);
        return;
    }
    const bool replacing = FLoadKeepsShown;
    const QString text = std::exchange(FLoadText, QString());
    FLoadingTabId = -1;
    FShownTabId = t->Id;
    reEditor->setReadOnly(false);
    reEditor->setPlaceholderText(QString());
    FLoadKeepsShown = false;
    QTextDocument *old = ShowDocument(doc, text, doc->property(AsIsProperty).toBool());
    if (replacing) {
        // Kept as the undo step: what it could redo was undone before this edit, which ends it.
        old->clearUndoRedoStacks(QTextDocument::RedoStack);
        FUndoSwap.Doc = old;
    } else {
        DisposeDocument(old);
    }
    SelectAsInTab(*t);
    if (replacing)
        reEditor->ensureCursorVisible();
    else
        reEditor->verticalScrollBar()->setValue(t->ScrollY);
}

void TSQLEditor::DropLoad()
{
    // No tab is on show: a load under way has nowhere to go, and the surface takes typing again.
    DropSwapSteps();
    DropKept(false);
    FShownTabId = -1;
    ++FLoadSerial;
    FLoadingTabId = -1;
    FLoadText.clear();
    if (reEditor) {
        reEditor->setReadOnly(false);
        reEditor->setPlaceholderText(QString());
    }
}

void TSQLEditor::LoadActiveTab()
{
    TEditorTab *t = ActiveTab();
    if (!t || !reEditor)
        return;
    // A load under way was for the text on show before; undo does not reach across tabs.
    DropSwapSteps();
    ++FLoadSerial;
    FLoadingTabId = -1;
    FLoadText.clear();
    // Loading a tab is no user edit.
    const bool wasModified = t->Modified;
    const bool highlighting = Highlighting;
    Highlighting = true;
    TKeptDocument kept = TakeKept(t->Id);
    KeepShownDocument(t->Id);
    // A kept document holds a text the surface took before: no need to look at the text again.
    if (ShowKept(kept, t->SQL)) {
        Highlighting = highlighting;
        ActiveTab()->Modified = wasModified;
        return;
    }
    DisposeDocument(kept.Doc);
    // A text past a limit of the surface stays in the tab, untouched; the surface says why.
    QString text = t->SQL.size() > TextLimit ? QString() : NormaliseLineEnds(t->SQL);
    const TTextShape shape = TextShape(text);
    const QString refusal = SurfaceRefusal(t->SQL.size(), shape, true);
    const bool held = !refusal.isEmpty();
    if (held)
        text.clear();
    FHeldTabId = held ? t->Id : -1;
    const bool aside = !held && LoadsAside(text.size(), shape);
    reEditor->setReadOnly(held || aside);
    reEditor->setPlaceholderText(held ? refusal : aside ? Tr(QStringLiteral("editor.qr_loading")) : QString());
    // A long text on show goes with its document, freed beside the window, not line by line here.
    if (aside || reEditor->document()->characterCount() > LoadAsideSize)
        SwapDocument(FreshDocument());
    // Into the document itself, which keeps no undo step of it: the widget's own
    // call would then give every line the caret's character format again, a
    // second pass over a long text.
    QTextDocument *doc = reEditor->document();
    doc->setPlainText(aside ? QString() : text);
    doc->setModified(false);
    ++FTextVersion;
    t = ActiveTab();
    if (aside) {
        LoadAside(text);
        Highlighting = highlighting;
        t->Modified = wasModified;
        tmrHighlight->start();
        return;
    }
    // The text just loaded is the surface's text: GetText need not read a long one back.
    if (ReadsBackAsIs(text)) {
        FTextCache = text;
        FTextCacheVersion = FTextVersion;
        SpanAgainstSaved(*t, text);
    } else {
        FDiffTabId = -1; // read back once when first asked
    }
    Highlighting = highlighting;
    t->Modified = wasModified;
    FShownTabId = held ? -1 : t->Id;
    SelectAsInTab(*t);
    reEditor->verticalScrollBar()->setValue(t->ScrollY);
    tmrHighlight->start();
}

namespace {

// Equal texts, found at once when they share their characters, as a tab's text and the one read from its document do.
bool SameText(const QString &a, const QString &b) { return a.size() == b.size() && (a.constData() == b.constData() || a == b); }

} // namespace

void TSQLEditor::KeepShownDocument(int nextTabId)
{
    const int shownId = std::exchange(FShownTabId, -1);
    DropKept(false);
    const TEditorTab *shown = shownId != nextTabId ? FindTab(shownId) : nullptr;
    if (!shown || reEditor->document()->characterCount() <= LoadAsideSize)
        return;
    // Kept only when it holds the tab's text as the tab was left.
    if (FTextCacheVersion != FTextVersion) {
        RefreshTextCache();
        FTextCacheVersion = FTextVersion;
    }
    if (!SameText(FTextCache, shown->SQL))
        return;
    TKeptDocument kept{shownId, SwapDocument(FreshDocument(), true), FTextCache};
    ++FTextVersion;
    // Shown again as a tab is loaded: with no undo steps and unmodified.
    kept.Doc->clearUndoRedoStacks();
    kept.Doc->setModified(false);
    FKept.push_back(std::move(kept));
    qsizetype total = 0;
    for (const TKeptDocument &k : FKept)
        total += k.Text.size();
    while (total > KeptLimit && !FKept.empty()) {
        total -= FKept.front().Text.size();
        DisposeDocument(FKept.front().Doc);
        FKept.erase(FKept.begin());
    }
}

TSQLEditor::TKeptDocument TSQLEditor::TakeKept(int tabId)
{
    for (auto it = FKept.begin(); it != FKept.end(); ++it)
        if (it->TabId == tabId) {
            TKeptDocument kept = std::move(*it);
            FKept.erase(it);
            return kept;
        }
    return {};
}

void TSQLEditor::SelectAsInTab(const TEditorTab &t)
{
    // Within the text on show: the tab's text may have changed since its selection was stored.
    const int n = reEditor->document()->characterCount() - 1;
    QTextCursor c(reEditor->document());
    c.setPosition(std::clamp(t.SelStart, 0, n));
    c.setPosition(std::clamp(t.SelStart + t.SelLength, 0, n), QTextCursor::KeepAnchor);
    reEditor->setTextCursor(c);
}

void TSQLEditor::DropKept(bool all)
{
    std::erase_if(FKept, [&](const TKeptDocument &k) {
        if (!all && FindTab(k.TabId))
            return false;
        DisposeDocument(k.Doc);
        return true;
    });
}

bool TSQLEditor::ShowKept(TKeptDocument &kept, const QString &text)
{
    // The tab's text changed since it was left (set by the program, a project read), or the surface's look did.
    if (!kept.Doc || !SameText(kept.Text, text) || !SameLook(*kept.Doc, *reEditor->document()))
        return false;
    TEditorTab *t = ActiveTab();
    FHeldTabId = -1;
    reEditor->setReadOnly(false);
    reEditor->setPlaceholderText(QString());
    DisposeDocument(ShowDocument(std::exchange(kept.Doc, nullptr), kept.Text, true));
    FShownTabId = t->Id;
    SelectAsInTab(*t);
    reEditor->verticalScrollBar()->setValue(t->ScrollY);
    return true;
}

QString TSQLEditor::GetText() const
{
    if (!reEditor)
        return {};
    if (FHeldTabId >= 0 && FHeldTabId == GetActiveTabId())
        return Tabs[size_t(ActiveTabIndex)].SQL;
    if (IsTextLoading())
        return FLoadText;
    if (FTextCacheVersion != FTextVersion) {
        RefreshTextCache();
        FTextCacheVersion = FTextVersion;
    }
    return FTextCache;
}

QString TSQLEditor::TabText(const TEditorTab &tab) const
{
    return tab.Id == GetActiveTabId() ? GetText() : NormaliseLineEnds(tab.SQL);
}

bool TSQLEditor::IsTextHeld() const { return FHeldTabId >= 0 && FHeldTabId == GetActiveTabId(); }

bool TSQLEditor::HasText(bool nonBlank) const
{
    const auto blank = [](QStringView s) { return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); }); };
    if (TextAside()) {
        const QString text = GetText();
        return nonBlank ? !blank(text) : !text.isEmpty();
    }
    if (!reEditor || reEditor->document()->characterCount() <= 1)
        return false;
    if (!nonBlank)
        return true;
    // Line breaks are white space too: the first line with anything else answers.
    for (QTextBlock b = reEditor->document()->begin(); b.isValid(); b = b.next())
        if (!blank(b.text()))
            return true;
    return false;
}

void TSQLEditor::SetText(const QString &text)
{
    if (!reEditor)
        return;
    TEditorTab *t = ActiveTab();
    const QString normalised = text.size() > TextLimit ? QString() : NormaliseLineEnds(text);
    const TTextShape shape = TextShape(normalised);
    const QString refusal = SurfaceRefusal(text.size(), shape, false);
    if (t && (!refusal.isEmpty() || t->Id == FHeldTabId || t->Id == FLoadingTabId)) {
        // Into the tab itself: held when past a limit of the surface, shown again when not;
        // a text still loading is replaced by the new one.
        t->SQL = text;
        LoadActiveTab();
        reEditorChange();
        return;
    }
    if (!refusal.isEmpty()) {
        ShowWarning(this, QString(), refusal);
        return;
    }
    // A long text is made beside the window; one undo still brings the old text back. A short
    // one replacing a long one takes a document of its own too: the old one would be taken
    // out line by line here, and its undo step put it back so.
    if (LoadsAside(normalised.size(), shape) && ReplaceAside(normalised, 0))
        return;
    const QTextDocument *shown = reEditor->document();
    if ((shown->characterCount() > LoadAsideSize || shown->blockCount() > LoadAsideLines) && ReplaceAside(normalised, int(normalised.size())))
        return;
    // Replaced as one edit, so one undo brings the old text back.
    QTextCursor c(reEditor->document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(normalised);
    c.endEditBlock();
    if (FTextCacheVersion != FTextVersion && ReadsBackAsIs(normalised)) {
        FTextCache = normalised;
        FTextCacheVersion = FTextVersion;
    }
    tmrHighlight->start();
}

bool TSQLEditor::PasteText(const QString &text)
{
    if (!reEditor || reEditor->isReadOnly())
        return false;
    QTextCursor c = reEditor->textCursor();
    const QTextDocument *doc = reEditor->document();
    const qsizetype after = doc->characterCount() - 1 - (c.selectionEnd() - c.selectionStart()) + text.size();
    if (after > TextLimit) {
        ShowWarning(this, QString(), SurfaceRefusal(after, {}, false));
        return false;
    }
    const QString normalised = NormaliseLineEnds(text);
    const int start = c.selectionStart(), end = c.selectionEnd();
    const TTextShape pasted = TextShape(normalised), joined = PastedShape(*doc, start, end, pasted);
    if (const QString refusal = SurfaceRefusal(after, joined, false); !refusal.isEmpty()) {
        ShowWarning(this, QString(), refusal);
        return false;
    }
    // A short paste over a long selection goes so too when what is left is short (ReplaceLongSelection).
    if (LoadsAside(normalised.size(), pasted) || (SelectionIsLong() && !LoadsAside(after, joined))) {
        // Made beside the window, with the text around it; one undo takes it back all the same.
        // Over the whole text (an empty one too) the paste is the new text, not a copy of it.
        const QString before = GetText();
        const bool whole = start == 0 && end == before.size();
        if (ReplaceAside(whole ? normalised : Spliced(before, start, end - start, normalised), start + int(normalised.size())))
            return true;
    }
    // One edit, as a paste is: one undo takes it back. The text is read back from the span it touched.
    c.insertText(normalised);
    reEditor->setTextCursor(c);
    reEditor->ensureCursorVisible();
    return true;
}

bool TSQLEditor::SelectionIsLong() const
{
    if (!reEditor || TextAside())
        return false;
    const QTextCursor c = reEditor->textCursor();
    const int start = c.selectionStart(), end = c.selectionEnd();
    if (end - start > LoadAsideSize)
        return true;
    const QTextDocument *doc = reEditor->document();
    return end > start && doc->findBlock(end).blockNumber() - doc->findBlock(start).blockNumber() > LoadAsideLines;
}

bool TSQLEditor::ReplaceLongSelection(const QString &with)
{
    if (reEditor->isReadOnly() || !SelectionIsLong())
        return false;
    const QTextCursor c = reEditor->textCursor();
    const int start = c.selectionStart(), end = c.selectionEnd();
    // The lines either side of the selection join: the line they make may pass what the surface takes.
    const QString normalised = NormaliseLineEnds(with);
    const qsizetype after = reEditor->document()->characterCount() - 1 - (end - start) + normalised.size();
    const TTextShape joined = PastedShape(*reEditor->document(), start, end, TextShape(normalised));
    if (const QString refusal = SurfaceRefusal(after, joined, false); !refusal.isEmpty()) {
        ShowWarning(this, QString(), refusal);
        return true;
    }
    // A long text left would be made beside the window, the surface taking no keys meanwhile:
    // the keys typed after this one would be lost. It is edited in place, as before.
    if (LoadsAside(after, joined))
        return false;
    return ReplaceAside(Spliced(GetText(), start, end - start, normalised), start + int(normalised.size()));
}

QMimeData *TSQLEditor::LongSelectionData() const
{
    if (!SelectionIsLong())
        return nullptr;
    const QTextCursor c = reEditor->textCursor();
    auto *data = new QMimeData;
    data->setText(GetText().mid(c.selectionStart(), c.selectionEnd() - c.selectionStart()));
    return data;
}

QString TSQLEditor::SelectedText() const
{
    if (!reEditor)
        return {};
    const QTextCursor c = reEditor->textCursor();
    // From the text the editor holds, as a run of the whole text takes it: the document would piece it together.
    if (SelectionIsLong())
        return GetText().mid(c.selectionStart(), c.selectionEnd() - c.selectionStart());
    QString s = c.selectedText();
    s.replace(QChar(0x2029), QLatin1Char('\n'));
    return s;
}

bool TSQLEditor::IsModified() const
{
    return ActiveTabIndex >= 0 && ActiveTabIndex < int(Tabs.size()) && Tabs[size_t(ActiveTabIndex)].Modified;
}

void TSQLEditor::ClearModified()
{
    if (TEditorTab *t = ActiveTab()) {
        t->Modified = false;
        t->SavedText = GetText();
        FDiffTabId = t->Id;
        FDiffStart = FDiffEnd = 0;
        if (reEditor)
            reEditor->document()->setModified(false);
        // A saved tab has nothing to recover.
        DeleteRecoveryFile(t->Id);
    }
    update();
}

void TSQLEditor::RunSQL()
{
    if (DesignerMode) {
        ExecuteScript();
        return;
    }
    if (ExecConnection) {
        if (ExecConnection->Connected())
            ExecuteQuery();
        else
            ShowMessage(this, QString(), Tr(QStringLiteral("editor.run_conn_closed")));
        return;
    }
    if (OnExecuteSQL) {
        QString sql = SelectedText();
        const bool isSelection = !sql.isEmpty();
        if (sql.isEmpty())
            sql = GetText();
        if (!QStringView(sql).trimmed().isEmpty())
            OnExecuteSQL(this, sql, isSelection);
        else
            ShowMessage(this, QString(), Tr(QStringLiteral("msg.no_sql")));
        return;
    }
    ShowMessage(this, QString(), Tr(QStringLiteral("editor.run_no_conn")));
}

// ---------------------------------------------------------------- connections and groups

void TSQLEditor::SetTabConnection(int tabId, TDBConnection *connection)
{
    if (TEditorTab *t = FindTab(tabId)) {
        t->Connection = connection;
        if (t->Id == GetActiveTabId())
            ExecConnection = connection;
    }
}

TDBConnection *TSQLEditor::GroupConnection(int group) const
{
    if (group < 0)
        return nullptr;
    const auto it = FGroupConnections.find(group);
    if (it != FGroupConnections.end())
        return it->second;
    for (const TEditorTab &t : Tabs)
        if (t.GroupId == group && t.Connection)
            return t.Connection;
    return nullptr;
}

void TSQLEditor::SetGroupConnection(int group, TDBConnection *connection)
{
    if (group >= 0)
        FGroupConnections[group] = connection;
    for (TEditorTab &t : Tabs)
        if (t.GroupId == group)
            t.Connection = connection;
    if (TEditorTab *t = ActiveTab(); t && t->GroupId == group)
        ExecConnection = connection;
}

void TSQLEditor::SetBuilderSQL(const QString &sql)
{
    HandBuilderSQL(sql, true);
}

void TSQLEditor::ResyncBuilderSQL(const QString &sql)
{
    HandBuilderSQL(sql, false);
}

void TSQLEditor::HandBuilderSQL(const QString &sql, bool userChange)
{
    if (FreeEditMode)
        return;
    if (QueryBuilder) {
        const int qt = QueryBuilder->GetActiveQueryTabId();
        if (qt >= 0) {
            for (size_t i = 0; i < Tabs.size(); ++i) {
                if (Tabs[i].BuilderTabId != qt)
                    continue;
                if (int(i) != ActiveTabIndex) {
                    StoreActiveTab();
                    ActiveTabIndex = int(i);
                    setUpdatesEnabled(false);
                    LoadActiveTab();
                    LayoutPanels();
                    setUpdatesEnabled(true);
                    update();
                    if (Executor)
                        Executor->TabActivated(Tabs[i].Id);
                }
                // The builder's SQL runs on the connection of the tab it lands in.
                ExecConnection = Tabs[i].Connection;
                WriteBuilderSQL(sql, qt, userChange);
                return;
            }
        }
    }
    const int active = GetActiveTabId();
    if (BuilderTargetTabId < 0)
        BuilderTargetTabId = active;
    else if (BuilderTargetTabId != active)
        ActivateTab(BuilderTargetTabId);
    WriteBuilderSQL(sql, -1, userChange);
}

void TSQLEditor::WriteBuilderSQL(const QString &sql, int queryTabId, bool userChange)
{
    TEditorTab *t = ActiveTab();
    const QString text = NormaliseLineEnds(sql);
    const QString now = GetText();
    const bool foreign = !QStringView(now).trimmed().isEmpty() && now != text && now != (t ? t->BuilderText : FLooseBuilderText);
    // A recovered or loaded text, or one typed after a switch, is not the builder's to touch.
    if (foreign && !userChange)
        return;
    if (t && foreign) {
        // Text the builder did not write is the user's: it is replaced only when the user says so.
        if (now == t->KeptText)
            return;
        // The default keeps the text: Enter puts the builder's SQL into a new tab.
        const auto answer = AskQuestion(
            this, Tr(QStringLiteral("app.name")),
            Fmt(Tr(QStringLiteral("editor.builder_replace")), t->Name),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        if (answer == QMessageBox::No) {
            WriteBuilderSQLToNewTab(text, queryTabId);
            return;
        }
        if (answer != QMessageBox::Yes) {
            t->KeptText = now;
            return;
        }
    }
    if (now != text)
        SetText(text);
    if ((t = ActiveTab()))
        t->BuilderText = GetText();
    else
        FLooseBuilderText = GetText();
}

void TSQLEditor::WriteBuilderSQLToNewTab(const QString &text, int queryTabId)
{
    TEditorTab *old = ActiveTab();
    const int oldId = old->Id;
    const int group = old->GroupId;
    const QPointer<TDBConnection> conn = old->Connection ? old->Connection : ExecConnection;
    const int id = AddTab(QString(), text, group);
    TEditorTab *t = FindTab(id);
    if (!t)
        return;
    t->Connection = conn;
    t->BuilderText = text;
    t->Modified = true;
    ExecConnection = conn;
    // Later SQL of the builder goes to the new tab, so the user's text is not asked about again.
    if (queryTabId >= 0) {
        if (TEditorTab *o = FindTab(oldId))
            o->BuilderTabId = -1;
        t->BuilderTabId = queryTabId;
        TBuilderSyncGuard guard(QueryBuilder);
        QueryBuilder->SetQueryTabEditorTab(queryTabId, id);
    } else {
        BuilderTargetTabId = id;
    }
    update();
}

void TSQLEditor::SetQueryBuilder(TEditorQueryBuilder *builder)
{
    if (QueryBuilder && QueryBuilder->SQLEditor() == this)
        QueryBuilder->SetSQLEditor(nullptr);
    QueryBuilder = builder;
    if (!builder)
        return;
    if (builder->Dialect() != Dialect) {
        Dialect = builder->Dialect();
        if (CompletionEngine)
            CompletionEngine->Dialect = Dialect;
    }
    builder->SetSQLEditor(this);
    if (Tabs.size() == 1 && QStringView(Tabs[0].SQL).trimmed().isEmpty() && QStringView(GetText()).trimmed().isEmpty() &&
        Tabs[0].BuilderTabId < 0 && Tabs[0].GroupId < 0) {
        DeleteRecoveryFile(Tabs[0].Id);
        Tabs.clear();
        ActiveTabIndex = -1;
        BuilderTargetTabId = -1;
        update();
    }
}

void TSQLEditor::SetTreeExplorer(QObject *explorer) { TreeExplorer = explorer; }

void TSQLEditor::SetDialect(TSQLDialect dialect)
{
    if (dialect == Dialect)
        return;
    Dialect = dialect;
    if (CompletionEngine)
        CompletionEngine->Dialect = dialect;
    if (FHighlighter)
        FHighlighter->SetDialect(dialect);
    if (QueryBuilder)
        QueryBuilder->SetDialect(dialect);
    tmrHighlight->start();
}

void TSQLEditor::SetSchemaInfo(QStringList tables, std::map<QString, QStringList> columns)
{
    FConnectionSchema = {std::move(tables), std::move(columns)};
    FeedCompletion();
}

void TSQLEditor::SetDiagramSchema(QStringList tables, std::map<QString, QStringList> columns)
{
    FDiagramSchema = {std::move(tables), std::move(columns)};
    FeedCompletion();
}

namespace {

// A column entry is "name  type" or the bare name.
QString ColumnEntryName(const QString &entry) { return entry.section(QStringLiteral("  "), 0, 0); }

} // namespace

// The list holds the connection's tables and the diagram's, each name once: a table on the
// canvas that the connection also holds keeps the connection's columns and gains the
// diagram's others (a computed field, a table of another schema).
void TSQLEditor::FeedCompletion()
{
    if (!CompletionEngine)
        return;
    QStringList tables = FConnectionSchema.Tables;
    std::map<QString, QStringList> columns = FConnectionSchema.Columns;
    QHash<QString, QString> byFolded; // folded name -> name as listed
    for (const QString &t : tables)
        byFolded.insert(t.toCaseFolded(), t);
    for (const auto &[name, cols] : FConnectionSchema.Columns)
        if (!byFolded.contains(name.toCaseFolded()))
            byFolded.insert(name.toCaseFolded(), name);
    for (const QString &t : FDiagramSchema.Tables)
        if (!byFolded.contains(t.toCaseFolded())) {
            tables << t;
            byFolded.insert(t.toCaseFolded(), t);
        }
    for (const auto &[name, cols] : FDiagramSchema.Columns) {
        QStringList &into = columns[byFolded.value(name.toCaseFolded(), name)];
        QSet<QString> held;
        for (const QString &c : into)
            held.insert(ColumnEntryName(c).toCaseFolded());
        for (const QString &c : cols)
            if (!held.contains(ColumnEntryName(c).toCaseFolded()))
                into << c;
    }
    CompletionEngine->SetSchema(std::move(tables), std::move(columns));
}

void TSQLEditor::SetSchemaRoutines(const QStringList &routines)
{
    if (CompletionEngine)
        CompletionEngine->Routines = routines;
}

void TSQLEditor::SetSnippets(const std::vector<std::pair<QString, QString>> &snippets)
{
    if (CompletionEngine)
        CompletionEngine->Snippets = snippets;
}

void TSQLEditor::SetTabGroupFilter(int group)
{
    GroupFilter = group;
    BuilderTargetTabId = -1;
    const TEditorTab *t = ActiveTab();
    if (!t || t->GroupId != group) {
        for (const TEditorTab &tab : Tabs)
            if (tab.GroupId == group) {
                ActivateTabNoSync(tab.Id);
                break;
            }
    }
    update();
}

void TSQLEditor::RemoveGroupTabs(int group)
{
    // The active tab's edits survive when it is not among the removed tabs.
    const int activeId = GetActiveTabId();
    const bool activeRemoved = ActiveTab() && ActiveTab()->GroupId == group;
    if (!activeRemoved)
        StoreActiveTab();
    for (size_t i = 0; i < Tabs.size();) {
        if (Tabs[i].GroupId == group) {
            if (BuilderTargetTabId == Tabs[i].Id)
                BuilderTargetTabId = -1;
            if (DesignerTabId == Tabs[i].Id)
                DesignerTabId = -1;
            DeleteRecoveryFile(Tabs[i].Id);
            if (Executor)
                Executor->TabClosed(Tabs[i].Id);
            Tabs.erase(Tabs.begin() + long(i));
        } else {
            ++i;
        }
    }
    const int oldIndex = ActiveTabIndex;
    ActiveTabIndex = -1;
    if (!Tabs.empty()) {
        int index = std::clamp(oldIndex, 0, int(Tabs.size()) - 1);
        for (size_t i = 0; i < Tabs.size(); ++i)
            if (Tabs[i].Id == activeId)
                index = int(i);
        ActiveTabIndex = index;
        LoadActiveTab();
        ExecConnection = Tabs[size_t(index)].Connection;
        if (Executor)
            Executor->TabActivated(Tabs[size_t(index)].Id);
    } else {
        // No tab is left to run on the closed group's connection.
        ExecConnection = nullptr;
        DropLoad();
    }
    if (GroupFilter == group)
        GroupFilter = -1;
    FGroupConnections.erase(group);
    update();
}

void TSQLEditor::ClearTabs()
{
    for (const TEditorTab &t : Tabs) {
        DeleteRecoveryFile(t.Id);
        if (Executor)
            Executor->TabClosed(t.Id);
    }
    Tabs.clear();
    ActiveTabIndex = -1;
    BuilderTargetTabId = -1;
    GroupFilter = -1;
    DesignerTabId = -1;
    ExecConnection = nullptr;
    FGroupConnections.clear();
    DropLoad();
    if (reEditor) {
        const bool h = Highlighting;
        Highlighting = true;
        reEditor->clear();
        Highlighting = h;
    }
    update();
}

void TSQLEditor::EnterDesignerMode()
{
    if (DesignerMode)
        return;
    SavedGroupFilter = GroupFilter;
    SavedResultVisible = ResultVisible;
    SavedActiveTabId = GetActiveTabId();
    if (ResultVisible) {
        ResultVisible = false;
        LayoutPanels();
        update();
    }
    // The DDL tab comes back when ClearTabs or a group removal took it away.
    if (DesignerTabId < 0 || !FindTab(DesignerTabId)) {
        TEditorTab t;
        t.Id = NextTabId++;
        t.Name = QString::fromUtf8("\U0001F4D0") + QStringLiteral(" Schema Designer");
        t.SQL = QStringLiteral("-- Genera il DDL dal pannello Schema Designer");
        Tabs.push_back(t);
        DesignerTabId = t.Id;
    }
    DesignerMode = true;
    GroupFilter = -2;
    ActivateTabNoSync(DesignerTabId);
    update();
}

void TSQLEditor::LeaveDesignerMode()
{
    if (!DesignerMode)
        return;
    DesignerMode = false;
    GroupFilter = SavedGroupFilter;
    if (SavedResultVisible) {
        ResultVisible = true;
        LayoutPanels();
        update();
    }
    if (SavedActiveTabId >= 0 && FindTab(SavedActiveTabId))
        ActivateTabNoSync(SavedActiveTabId);
    if (GroupFilter < 0 && GetActiveTabId() == DesignerTabId) {
        for (const TEditorTab &t : Tabs)
            if (t.Id != DesignerTabId) {
                ActivateTabNoSync(t.Id);
                break;
            }
    }
    if (GroupFilter >= 0) {
        BuilderTargetTabId = -1;
        const TEditorTab *a = ActiveTab();
        if (!a || a->GroupId != GroupFilter)
            for (const TEditorTab &t : Tabs)
                if (t.GroupId == GroupFilter) {
                    ActivateTabNoSync(t.Id);
                    break;
                }
    }
    update();
}

void TSQLEditor::SetDesignerDDL(const QString &ddl)
{
    if (DesignerTabId < 0 && !DesignerMode)
        return;
    TEditorTab *t = FindTab(DesignerTabId);
    if (!t)
        return;
    t->SQL = ddl;
    t->Modified = false;
    if (reEditor && GetActiveTabId() == DesignerTabId && GetText() != QString(ddl).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) {
        const int caret = reEditor->textCursor().selectionStart();
        SetText(ddl);
        QTextCursor c = reEditor->textCursor();
        c.setPosition(std::min<int>(caret, reEditor->document()->characterCount() - 1));
        reEditor->setTextCursor(c);
    }
    update(0, 0, width(), 28);
}

// ---------------------------------------------------------------- crash recovery

void TSQLEditor::SaveRecoveryFile()
{
    // The active tab's text may not be known yet: a long one is read in slices first.
    if (FRecoveryReading)
        return;
    FRecoveryReading = true;
    ReadTextAside([this](const QString &) {
        FRecoveryReading = false;
        SaveRecoveryFiles(true);
    });
}

namespace {

// Texts longer than this are written on a worker thread.
constexpr qsizetype RecoveryAside = qsizetype(1) << 20;

// trimmed().isEmpty() without copying a long text: the first character that is no space answers.
bool Blank(QStringView s) { return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); }); }

} // namespace

void TSQLEditor::SaveRecoveryFiles(bool aside)
{
    StoreActiveTab();
    std::vector<int> written;
    QString failure;
    const auto listed = [this](int id) { return std::find(FRecoveryTabs.begin(), FRecoveryTabs.end(), id) != FRecoveryTabs.end(); };
    for (const TEditorTab &t : Tabs) {
        // A write still running decides the tab's file when it ends.
        if (FRecoveryWrites.count(t.Id)) {
            if (listed(t.Id))
                written.push_back(t.Id);
            continue;
        }
        if (!t.Modified || Blank(t.SQL)) {
            if (!t.Modified)
                DeleteRecoveryFile(t.Id);
            else if (listed(t.Id))
                written.push_back(t.Id); // keeps its earlier text
            continue;
        }
        // A file that holds the text already is not written again: a long text would block the window at every tick.
        const auto last = FRecoveryTexts.find(t.Id);
        if (last != FRecoveryTexts.end() && (last->second.isSharedWith(t.SQL) || last->second == t.SQL) && listed(t.Id)) {
            written.push_back(t.Id);
            continue;
        }
        const QString path = RecoveryFilePath(FRecoveryName, t.Id);
        if (aside && t.SQL.size() > RecoveryAside && !path.isEmpty()) {
            // Converted and written beside the window; an earlier copy stays listed until then.
            const int serial = ++FRecoverySerial;
            const QString text = t.SQL;
            auto *watcher = new QFutureWatcher<QString>(this);
            const int id = t.Id;
            connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, id, serial, text] {
                watcher->deleteLater();
                RecoveryWritten(id, serial, text, watcher->result());
            });
            QFuture<QString> done = QtConcurrent::run([path, text] {
                QString error;
                return WriteRecoveryFile(path, text, &error) ? QString() : (error.isEmpty() ? QStringLiteral("?") : error);
            });
            FRecoveryWrites[id] = {serial, false, done};
            watcher->setFuture(done);
            if (listed(id))
                written.push_back(id);
            continue;
        }
        QString error;
        if (WriteRecoveryFile(path, t.SQL, &error)) {
            written.push_back(t.Id);
            FRecoveryTexts[t.Id] = t.SQL;
        } else {
            failure = error;
            // An earlier copy stays listed: the failed write left it as it was.
            if (listed(t.Id))
                written.push_back(t.Id);
        }
    }
    FRecoveryTabs = written;
    // Told once per cause, not at every tick.
    if (!failure.isEmpty() && failure != FRecoveryError)
        LogMessage(Tr(QStringLiteral("editor.recovery_failed")) + failure, true);
    if (FRecoveryWrites.empty() || !failure.isEmpty())
        FRecoveryError = failure;
}

void TSQLEditor::RecoveryWritten(int tabId, int serial, const QString &text, const QString &error)
{
    const auto it = FRecoveryWrites.find(tabId);
    if (it == FRecoveryWrites.end() || it->second.Serial != serial)
        return;
    const bool cancelled = it->second.Cancelled;
    FRecoveryWrites.erase(it);
    if (cancelled) {
        // The tab was saved, discarded or closed while its file was written: nothing of it is to be recovered.
        QFile::remove(RecoveryFilePath(FRecoveryName, tabId));
        return;
    }
    if (!error.isEmpty()) {
        if (error != FRecoveryError)
            LogMessage(Tr(QStringLiteral("editor.recovery_failed")) + error, true);
        FRecoveryError = error;
        return;
    }
    if (std::find(FRecoveryTabs.begin(), FRecoveryTabs.end(), tabId) == FRecoveryTabs.end())
        FRecoveryTabs.push_back(tabId);
    FRecoveryTexts[tabId] = text;
    FRecoveryError.clear();
}

void TSQLEditor::DeleteRecoveryFile(int tabId)
{
    FRecoveryTexts.erase(tabId);
    if (const auto w = FRecoveryWrites.find(tabId); w != FRecoveryWrites.end())
        w->second.Cancelled = true; // a write still running removes its file when it ends
    auto it = std::find(FRecoveryTabs.begin(), FRecoveryTabs.end(), tabId);
    if (it == FRecoveryTabs.end())
        return;
    FRecoveryTabs.erase(it);
    const QString path = RecoveryFilePath(FRecoveryName, tabId);
    if (!path.isEmpty())
        QFile::remove(path);
}

void TSQLEditor::RestoreRecoveryFiles()
{
    if (!FMainEditor)
        return;
    const QStringList files = OrphanRecoveryFiles();
    if (files.isEmpty())
        return;
    const bool yes = AskQuestion(this, QString(), Tr(QStringLiteral("msg.recovery_found"))) ==
                     QMessageBox::Yes;
    std::vector<std::pair<QString, int>> restored; // each file with the tab that holds its text (-1: none needed)
    QStringList kept;
    for (const QString &path : files) {
        int id = -1;
        if (yes) {
            // A file longer than the editor takes stays where it is, unread: reading it would block the window.
            const qint64 size = QFileInfo(path).size();
            if (size > TextLimit) {
                kept << Fmt(Tr(QStringLiteral("editor.recovery_kept")), Megabytes(size), Megabytes(TextLimit), path);
                continue;
            }
            QString text, error;
            // A file that cannot be read stays for another try, and the user learns why.
            if (!ReadRecoveryFile(path, text, &error)) {
                kept << Fmt(Tr(QStringLiteral("editor.recovery_unreadable")), path, error);
                continue;
            }
            // A blank file needs no tab; a long one is not copied to find out.
            if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); })) {
                QString base = QFileInfo(path).completeBaseName();
                id = AddTab(QStringLiteral("[recovery] ") + base, text, -1);
                // Restored text is unsaved work.
                if (TEditorTab *t = FindTab(id))
                    t->Modified = true;
                // The old file, renamed, is this session's file of the tab: a long text is not written again.
                if (QFile::rename(path, RecoveryFilePath(FRecoveryName, id))) {
                    StoreActiveTab();
                    FRecoveryTabs.push_back(id);
                    FRecoveryTexts[id] = FindTab(id)->SQL;
                    continue;
                }
            }
        }
        restored.emplace_back(path, id);
    }
    // An old file goes only once this session's recovery file holds its text,
    // so a crash right after the start still finds it.
    if (yes)
        SaveRecoveryFiles(false);
    if (!kept.isEmpty())
        ShowWarning(this, QString(), kept.join(QLatin1Char('\n')));
    for (const auto &[path, id] : restored) {
        if (id >= 0 && std::find(FRecoveryTabs.begin(), FRecoveryTabs.end(), id) == FRecoveryTabs.end())
            continue;
        QFile::remove(path);
    }
}

} // namespace qv
