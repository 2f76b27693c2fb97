/*
 * Turns the live diagram into JSON state and back, and builds undo, redo, state files and
 * auto-save on that one format. A text is first parsed into a separate TQBParsedState and only
 * then applied, so one that cannot be read leaves the diagram alone. Applying does not regenerate
 * the SQL or repaint; the callers do that once afterwards. The undo and redo stacks of the active
 * tab live in the builder and those of other tabs in FParked, while auto-save stays bound to one
 * tab id.
 */
#include "querybuilder/documents/QBDocuments.h"

#include "i18n/LanguageManager.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBHistory.h"
#include "querybuilder/documents/QBTextFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>
#include <QtDebug>

#include <climits>

namespace qv {

namespace {

// Pan, zoom and the two generator switches live outside the model, so they are gathered here for
// each state written. The write hook and GetStateJSON both use it and therefore produce the same
// text.
TQBStateView ViewOf(const TOstrivel &b)
{
    TQBStateView v;
    v.PanX = b.PanX;
    v.PanY = b.PanY;
    v.Zoom = b.Zoom;
    v.GenWhere = b.GenWhere();
    v.GenOrderBy = b.GenOrderBy();
    return v;
}

} // namespace

TQBDocuments::TQBDocuments(TOstrivel &builder) : B(builder)
{
    // A builder's group starts as "none chosen": every tab is shown until a group is picked.
    B.ActiveQueryGroup = -1;
    B.StateHooks.Write = [](const TOstrivel &b) { return WriteDesignerState(b.Model, ViewOf(b)); };
    // The hook is stored in the builder and can be called while Documents is not set; it then
    // reports failure instead of following a null pointer.
    B.StateHooks.Read = [](TOstrivel &b, const QString &text) {
        return b.Documents && b.Documents->LoadStateJSON(text);
    };
}

TQBDocuments::~TQBDocuments() = default;

// ---------------------------------------------------------------- designer state

QString TQBDocuments::GetStateJSON() const { return WriteDesignerState(B.Model, ViewOf(B)); }

bool TQBDocuments::LoadStateJSON(const QString &json)
{
    TQBParsedState state;
    QString error;
    if (!ReadDesignerState(json, state, &error)) {
        LastLoadError = error;
        return false;
    }
    LastLoadError.clear();
    ApplyState(std::move(state));
    return true;
}

void TQBDocuments::ApplyState(TQBParsedState &&state)
{
    // Must come before the assignments below: they destroy the old nodes, and pointers still held
    // to them would dangle.
    B.ResetNodePointers();
    B.Model.Nodes = std::move(state.Nodes);
    B.Model.Relations = std::move(state.Relations);
    B.Model.Ctes = std::move(state.Ctes);
    B.Model.WhereNodes = std::move(state.WhereNodes);
    B.Model.Options = std::move(state.Options);
    // The id counter is part of the state, so after an undo new ids continue from the snapshot's
    // count.
    B.Model.NextId.store(state.NextId);
    B.PanX = state.View.PanX;
    B.PanY = state.View.PanY;
    B.Zoom = state.View.Zoom;
    // Set directly: the setters would regenerate and repaint, which the callers do once.
    B.FGenWhere = state.View.GenWhere;
    B.FGenOrderBy = state.View.GenOrderBy;
    B.SyncEditorSchema();
}

void TQBDocuments::Repaint() { B.update(); }

// ---------------------------------------------------------------- undo and redo

void TQBDocuments::Undo()
{
    if (B.UndoStates.isEmpty())
        return;
    // The current state must be written before the snapshot replaces it. The step's caption moves
    // along with it: with undo captions "A", "B", one undo leaves "A" and puts "B" on the redo
    // side, so both lists name the same edit.
    B.RedoStates.append(GetStateJSON());
    B.RedoCaptions.append(B.UndoCaptions.isEmpty()
                              ? Tr(QStringLiteral("qb.u_undo"))
                              : B.UndoCaptions.last());
    const QString snapshot = B.UndoStates.takeLast();
    if (!B.UndoCaptions.isEmpty())
        B.UndoCaptions.removeLast();
    LoadStateJSON(snapshot);
    if (B.SQLEditor)
        B.SyncEditorSchema();
    B.RefreshSQL();
    Repaint();
}

void TQBDocuments::Redo()
{
    if (B.RedoStates.isEmpty())
        return;
    // Appended directly rather than through SaveUndo, and the remaining redo entries are left
    // alone, so several redos can follow one another.
    B.UndoStates.append(GetStateJSON());
    B.UndoCaptions.append(B.RedoCaptions.isEmpty()
                              ? Tr(QStringLiteral("qb.u_redo"))
                              : B.RedoCaptions.last());
    const QString snapshot = B.RedoStates.takeLast();
    if (!B.RedoCaptions.isEmpty())
        B.RedoCaptions.removeLast();
    LoadStateJSON(snapshot);
    if (B.SQLEditor)
        B.SyncEditorSchema();
    B.RefreshSQL();
    Repaint();
}

void TQBDocuments::TakeStacks(TQBUndoHistory &into)
{
    into.UndoStates = std::move(B.UndoStates);
    into.UndoCaptions = std::move(B.UndoCaptions);
    into.RedoStates = std::move(B.RedoStates);
    into.RedoCaptions = std::move(B.RedoCaptions);
    // A moved-from list is valid but not guaranteed to be empty; clearing gives the entering tab a
    // known empty start.
    B.UndoStates.clear();
    B.UndoCaptions.clear();
    B.RedoStates.clear();
    B.RedoCaptions.clear();
}

void TQBDocuments::GiveStacks(TQBUndoHistory &&from)
{
    B.UndoStates = std::move(from.UndoStates);
    B.UndoCaptions = std::move(from.UndoCaptions);
    B.RedoStates = std::move(from.RedoStates);
    B.RedoCaptions = std::move(from.RedoCaptions);
}

// Going from tab 3 to tab 5 parks the builder's stacks under 3 and moves those parked under 5 into
// the builder. A tab with nothing parked starts with empty stacks. The leaving tab must still be
// in the tab list, or its history is dropped.
void TQBDocuments::SwapHistory(int leavingTabId, int enteringTabId)
{
    // Without this exit a switch from -1 to -1 would lose the history, since there is no tab to
    // park it under.
    if (leavingTabId == enteringTabId)
        return;
    TQBUndoHistory leaving;
    TakeStacks(leaving);
    // A closed tab's snapshots go with it; they must never reach another tab.
    if (leavingTabId >= 0 && IndexOfTab(leavingTabId) >= 0)
        FParked[leavingTabId] = std::move(leaving);
    auto it = FParked.find(enteringTabId);
    if (it != FParked.end()) {
        GiveStacks(std::move(it->second));
        // Erased so that a tab's history exists in one place only, the builder while the tab is
        // active.
        FParked.erase(it);
    }
}

TQBUndoHistory TQBDocuments::ParkedHistory(int tabId) const
{
    auto it = FParked.find(tabId);
    return it == FParked.end() ? TQBUndoHistory() : it->second;
}

void TQBDocuments::ForgetTab(int tabId)
{
    FParked.erase(tabId);
    // An empty AutoSaveFile means auto-save is off, so closing the tab then reports nothing.
    if (!B.AutoSaveFile.isEmpty() && FAutoSaveTabId == tabId)
        StopAutoSave(QStringLiteral("the query tab it was saving was closed"));
}

// ---------------------------------------------------------------- state files

bool TQBDocuments::LoadStateFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) {
        if (error)
            *error = QStringLiteral("file not found: ") + path;
        return false;
    }
    QString text, why;
    if (!ReadBuilderTextFile(path, text, &why)) {
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return false;
    }
    TQBParsedState state;
    if (!ReadDesignerState(text, state, &why)) {
        LastLoadError = why;
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return false;
    }
    // Taken only once the file has been parsed, so a failed load leaves no undo step behind. This
    // is why the method parses the text itself instead of calling LoadStateJSON.
    B.SaveUndo();
    ApplyState(std::move(state));
    B.SyncEditorSchema();
    B.RefreshSQL();
    Repaint();
    return true;
}

bool TQBDocuments::SaveStateFile(const QString &path, QString *error)
{
    QString why;
    if (WriteBuilderTextFile(path, GetStateJSON(), &why))
        return true;
    if (error)
        *error = path + QStringLiteral(": ") + why;
    return false;
}

bool TQBDocuments::RestoreStateJSON(const QString &json)
{
    // Records no undo step. The SQL and the picture are brought up to date even when reading
    // fails, then from the unchanged diagram.
    const bool ok = LoadStateJSON(json);
    B.SyncEditorSchema();
    B.ResyncSQL();
    Repaint();
    return ok;
}

// ---------------------------------------------------------------- auto-save

void TQBDocuments::EnableAutoSave(const QString &path, int seconds)
{
    B.AutoSaveFile = path;
    if (seconds <= 0)
        seconds = 120;
    // The timer takes an int of milliseconds. The cap is 2147483 seconds, and 2147483000 still
    // fits, so the multiplication below cannot overflow.
    seconds = std::min(seconds, INT_MAX / 1000);
    B.AutoSaveInterval = seconds;
    // Created and connected once; a later call only changes file, tab and interval, so one timeout
    // never saves twice. The builder is the timer's parent and deletes it.
    if (!B.AutoSaveTimer) {
        B.AutoSaveTimer = new QTimer(&B);
        QObject::connect(B.AutoSaveTimer, &QTimer::timeout, B.AutoSaveTimer, [this] { AutoSaveTick(); });
    }
    // The file belongs to the tab active now; other tabs' diagrams never go into it.
    FAutoSaveTabId = B.GetActiveQueryTabId();
    B.AutoSaveTimer->setInterval(seconds * 1000);
    B.AutoSaveTimer->start();
}

void TQBDocuments::DisableAutoSave()
{
    B.AutoSaveFile.clear();
    if (B.AutoSaveTimer)
        B.AutoSaveTimer->stop();
}

void TQBDocuments::StopAutoSave(const QString &reason)
{
    // Copied first because DisableAutoSave clears the name that the report still needs.
    const QString path = B.AutoSaveFile;
    DisableAutoSave();
    LastAutoSaveError = reason;
    if (OnAutoSaveFailed)
        OnAutoSaveFailed(path, reason);
    else
        qWarning().noquote() << "auto-save to" << path << "stopped:" << reason;
}

bool TQBDocuments::AutoSaveTick()
{
    if (B.AutoSaveFile.isEmpty())
        return true;
    QString text;
    if (FAutoSaveTabId < 0) {
        // Auto-save was started without tabs, but there are tabs now, so the live diagram is no
        // longer the document this file was meant for.
        if (!B.QueryTabs.empty()) {
            StopAutoSave(QStringLiteral("the diagram it was saving was replaced by query tabs"));
            return false;
        }
        text = GetStateJSON();
    } else {
        const int index = IndexOfTab(FAutoSaveTabId);
        if (index < 0) {
            StopAutoSave(QStringLiteral("the query tab it was saving was closed"));
            return false;
        }
        // The active tab's latest edits are in the live diagram, so that is written; for a tab in
        // the background its stored state is used.
        text = index == B.ActiveTab ? GetStateJSON() : B.QueryTabs[size_t(index)].StateJSON;
    }
    QString why;
    if (WriteBuilderTextFile(B.AutoSaveFile, text, &why)) {
        LastAutoSaveError.clear();
        return true;
    }
    // Unlike StopAutoSave this leaves the timer running, so the next tick tries the write again.
    LastAutoSaveError = why;
    if (OnAutoSaveFailed)
        OnAutoSaveFailed(B.AutoSaveFile, why);
    else
        qWarning().noquote() << "auto-save to" << B.AutoSaveFile << "failed:" << why;
    return false;
}

// ---------------------------------------------------------------- query history

void TQBDocuments::AddHistoryEntry(const QString &sql, const QString &note)
{
    // The qualifier is needed: inside the class the plain name finds this two-argument member and
    // hides the free function.
    qv::AddHistoryEntry(B.QueryHistory, sql, note, QDateTime::currentDateTime());
}

bool TQBDocuments::SaveHistoryFile(const QString &path, QString *error)
{
    // An empty history counts as success without touching the disk, so a file saved earlier keeps
    // its entries.
    if (path.isEmpty() || B.QueryHistory.empty())
        return true;
    QString why;
    if (WriteBuilderTextFile(path, WriteHistoryText(B.QueryHistory), &why))
        return true;
    if (error)
        *error = path + QStringLiteral(": ") + why;
    return false;
}

bool TQBDocuments::LoadHistoryFile(const QString &path)
{
    // A missing file, an unreadable one and text that is not a history all give false, with no
    // reason passed on.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QString text;
    if (!ReadBuilderTextFile(path, text))
        return false;
    return ReadHistoryText(text, B.QueryHistory);
}

} // namespace qv
