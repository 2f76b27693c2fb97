/*
 * Binds the numbered commands of the action table to handlers and keeps their actions, the window
 * title and the modified mark in step with the attached editor, builder, explorer and designer. A
 * triggered action goes through Execute, which looks up the handler by index and runs it if its
 * target is there. Attaching an editor, builder or explorer saves callbacks it already had and
 * puts wrappers in their place; the wrappers refresh this object's state and then call the saved
 * ones, and detaching puts those back. Change reports run through NoteTextChange or
 * NoteProjectChange, which compare the project with its last clean state, into SetModified. The
 * constructor fills the handler table before it creates the actions, because some start states
 * depend on it.
 */
#include "commands/CommandMenu.h"

#include "ai/AIQueryDialog.h"
#include "ai/SchemaAIDialog.h"
#include "ai/SchemaAIRequest.h"
#include "designer/SchemaAI.h"
#include "designer/SchemaDesigner.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"
#include "querybuilder/canvas/QBCanvas.h"
#include "querybuilder/explain/ExplainRunner.h"
#include "querybuilder/explain/PerfAdvisorDialog.h"
#include "querybuilder/explain/PlanCompareDialog.h"
#include "querybuilder/explain/PlanGraphWindow.h"
#include "querybuilder/run/BuilderRun.h"
#include "platform/Connection.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>

namespace qv {

// One value shared by all menu objects; it starts as dark.
bool TVelmoraMenu::DarkTheme = true;

TVelmoraMenu::TVelmoraMenu(QWidget *owner, TCmdEditor *editor, TOstrivel *builder, TCmdExplorer *explorer)
    : QObject(owner), MainForm(owner), Editor(editor), Builder(builder), Explorer(explorer)
{
    // A plain object that serves as parent of the actions, so they are freed together with this
    // one.
    ActionList = new QObject(this);
    ActionList->setObjectName(QStringLiteral("VelmoraActionList"));
    // Parentless until the main window takes it as its menu bar, so it never shows on the home page.
    MainMenu = new QMenuBar();
    MainMenu->setObjectName(QStringLiteral("VelmoraMainMenu"));
    // The signal comes from the QObject destructor, when this class's own members are already
    // gone, so the lambda carries its own guarded pointer. A bar the main window has taken has a
    // parent that frees it; only one still without a parent is deleted here.
    connect(this, &QObject::destroyed, [menu = QPointer<QMenuBar>(MainMenu)] {
        if (menu && !menu->parent())
            delete menu;
    });

    // Must come before CreateActions and BuildMenus, which translate captions as they build them.
    TLanguageManager::Instance()->LoadFromIni();

    // Handlers are registered before the actions exist because CreateActions asks HasHandler for
    // commands with the Left rule. Registered later, those would start disabled, and the state
    // update never touches them.
    ConnectEditorTabCommands();
    ConnectProjectCommands();
    ConnectExportEditorCommands();
    ConnectRunCommand();
    ConnectBuilderCommands();
    ConnectDatabaseCommands();
    ConnectWorkspaceCommands();
    ConnectCompareUserCommands();
    ConnectImportCommands();
    ConnectDialectLanguageCommands();
    ConnectDesignerCommands();
    // Action(163) is looked up when the command runs, not here, where the action has not been
    // created yet.
    Connect(163, [this] { OnNewProject(Action(163)); });

    CreateActions();
    BuildMenus();

    // The initializer list has already stored the editor, but without hooks. SetEditor would take
    // it for an attached one and overwrite its OnTextChanged with the still unset saved callback,
    // so the member is cleared first.
    if (Editor) {
        TCmdEditor *e = Editor;
        Editor = nullptr;
        SetEditor(e);
    }
    if (Explorer)
        HookExplorer();
    AttachShortcutWidgets();
    UpdateActionStates();
    SetLanguage(TLanguageManager::Instance()->CurrentLanguage);
}

// The main window frees its components before the command object (they were made
// first), so the destructor touches none of them.
TVelmoraMenu::~TVelmoraMenu() = default;

// The index must lie in 0..183, as nothing checks it here. A second call for the same index
// replaces the first handler.
void TVelmoraMenu::Connect(int index, std::function<void()> handler) { FHandlers[size_t(index)] = std::move(handler); }

// The range test comes first, so any number may be asked about, -1 included.
bool TVelmoraMenu::HasHandler(int index) const
{
    return index >= 0 && index < ActionCount && FHandlers[size_t(index)] != nullptr;
}

bool TVelmoraMenu::CanSaveProject() const { return Explorer && Explorer->HasProjectFiles(); }

// A check at the moment of running, besides the enabled state of the action: commands 4, 5 and 6
// need an explorer that has project files. The others check their own components in their handlers
// or need none here.
bool TVelmoraMenu::TargetAvailable(int index) const
{
    switch (index) {
    case 4:
    case 5:
    case 6: return CanSaveProject();
    default: return true;
    }
}

// A command without a handler or without its target is ignored silently.
void TVelmoraMenu::Execute(int index)
{
    if (HasHandler(index) && TargetAvailable(index))
        FHandlers[size_t(index)]();
}

// Returns null for an index out of range. CreateActions fills only slots that have a table row, so
// an index such as 142 has no action and callers test the result.
QAction *TVelmoraMenu::Action(int index) const
{
    if (index < 0 || index >= ActionCount)
        return nullptr;
    return Actions[size_t(index)];
}

// ---------------------------------------------------------------- attaching

void TVelmoraMenu::SetEditor(TCmdEditor *editor)
{
    // The old editor gets its own callback back before the pointer changes. This also makes
    // attaching the same editor twice harmless to the chain: the wrapper is taken off first and
    // never saved as if it were the original.
    if (Editor) {
        Editor->OnTextChanged = SavedEditorChange;
        Editor->OnConfirmUnsavedTabs = nullptr;
        SavedEditorChange = nullptr;
    }
    Editor = editor;
    if (Editor) {
        // A tab closed by the user (its strip, its keys, the builder's query tab) asks
        // about its text as closing the program does.
        Editor->OnConfirmUnsavedTabs = [this](const std::vector<int> &tabIds) {
            return ConfirmUnsavedTabIds(tabIds, [](const QString &names) {
                return Fmt(Tr(QStringLiteral("editor.unsaved_tab_close")), names);
            });
        };
        SavedEditorChange = Editor->OnTextChanged;
        Editor->OnTextChanged = [this](QObject *sender, int tabId) {
            // Work done below may change the text again; the flag drops such nested reports, which
            // would otherwise recurse. The guard clears it on every way out, exceptions included.
            if (InEditorChange)
                return;
            InEditorChange = true;
            const auto clear = qScopeGuard([this] { InEditorChange = false; });
            // Goes before the update, so the enabling rules see the new modified mark.
            NoteTextChange();
            UpdateActionStates();
            if (SavedEditorChange)
                SavedEditorChange(sender, tabId);
        };
    }
    AttachShortcutWidgets();
    UpdateActionStates();
}

void TVelmoraMenu::SetQueryBuilder(TOstrivel *builder)
{
    // Only a builder hooked here is unhooked. The constructor stores its builder without hooking
    // it, and restoring callbacks that were never saved would wipe out the builder's own.
    if (Builder && FHooksBuilder == Builder) {
        Builder->OnSQLChanged = SavedSQLChanged;
        Builder->OnImportComplete = SavedImportComplete;
        if (Builder->Documents)
            Builder->Documents->OnAutoSaveFailed = SavedAutoSaveFailed;
        Builder->removeEventFilter(this);
        SavedSQLChanged = nullptr;
        SavedImportComplete = nullptr;
        SavedAutoSaveFailed = nullptr;
        // The services hold lambdas that capture this object or the builder, so they are emptied
        // when the builder is detached.
        if (Builder->Canvas) {
            Builder->Canvas->Services.Run = nullptr;
            Builder->Canvas->Services.AnalyzeField = nullptr;
            Builder->Canvas->Services.ShowAIQueryDialog = nullptr;
            Builder->Canvas->Services.ShowExplainPlan = nullptr;
            Builder->Canvas->Services.HideExplainPlan = nullptr;
            Builder->Canvas->Services.ShowExplainPlanGraph = nullptr;
            Builder->Canvas->Services.ShowPlanComparison = nullptr;
            Builder->Canvas->Services.ShowPerformanceAdvisor = nullptr;
        }
        FHooksBuilder = nullptr;
    }
    Builder = builder;
    if (Builder) {
        MarkDialect(Builder->Dialect());
        SavedSQLChanged = Builder->OnSQLChanged;
        SavedImportComplete = Builder->OnImportComplete;
        FHooksBuilder = Builder;
        Builder->installEventFilter(this);
        if (Builder->Documents) {
            SavedAutoSaveFailed = Builder->Documents->OnAutoSaveFailed;
            // Auto-save runs on a timer, so nobody else would hear that a write failed or that it stopped.
            Builder->Documents->OnAutoSaveFailed = [this](const QString &path, const QString &error) {
                UpdateActionStates();
                ShowError(MainForm, Tr(QStringLiteral("app.name")),
                          Tr(QStringLiteral("msg.error_prefix")) + path + QLatin1Char('\n') + error);
                if (SavedAutoSaveFailed)
                    SavedAutoSaveFailed(path, error);
            };
        }
        // Switching tabs regenerates the SQL too: only a changed diagram marks.
        Builder->OnSQLChanged = [this](QObject *sender, const QString &sql) {
            NoteProjectChange();
            UpdateActionStates();
            if (SavedSQLChanged)
                SavedSQLChanged(sender, sql);
        };
        // The canvas runs and analyses on the builder's own connection.
        if (TOstrivel *b = Builder; b->Canvas) {
            // The lambdas capture the builder itself rather than read the member, so a canvas
            // keeps acting on the builder it belongs to.
            b->Canvas->Services.Run = [b] {
                if (b->Connection && b->Connection->Connected())
                    ExecuteBuilderQuery(*b, b->Connection);
                else
                    ShowMessage(b, QString(), Tr(QStringLiteral("msg.no_connection")));
            };
            b->Canvas->Services.AnalyzeField = [b](int node, int field, TDBConnection *c) {
                AnalyzeBuilderField(*b, node, field, c);
            };
            // The toolbar's AI button hands on the key the builder holds.
            b->Canvas->Services.ShowAIQueryDialog = [b] { ShowAIQueryDialog(*b, b->AIApiKey); };
            // Showing or hiding the plan changes which of the two explain commands applies, so the
            // explain services refresh the actions afterwards.
            b->Canvas->Services.ShowExplainPlan = [this, b](TDBConnection *c) {
                ShowExplainPlan(*b, c);
                UpdateActionStates();
            };
            b->Canvas->Services.HideExplainPlan = [this, b] {
                HideExplainPlan(*b);
                UpdateActionStates();
            };
            b->Canvas->Services.ShowExplainPlanGraph = [this, b](TDBConnection *c) {
                ShowExplainPlanGraph(*b, c);
                UpdateActionStates();
            };
            b->Canvas->Services.ShowPlanComparison = [b](TDBConnection *c) { ShowPlanComparison(*b, c); };
            b->Canvas->Services.ShowPerformanceAdvisor = [b](TDBConnection *c) { ShowPerformanceAdvisor(*b, c); };
        }
        Builder->OnImportComplete = [this](QObject *sender, int count, const QString &text) {
            // An import that brought in nothing has not changed the project, so the comparison is
            // skipped; the actions are refreshed either way.
            if (count > 0)
                NoteProjectChange();
            UpdateActionStates();
            if (SavedImportComplete)
                SavedImportComplete(sender, count, text);
        };
    }
    AttachShortcutWidgets();
    UpdateActionStates();
}

void TVelmoraMenu::HookExplorer()
{
    // Needs an attached explorer. The whole hook set is copied so that UnhookExplorer can put it
    // back in one step. The two project file hooks are emptied in the copy: this object fills them
    // itself, does not chain earlier ones, and leaves them empty on detaching.
    SavedExplorerHooks = Explorer->Hooks;
    SavedExplorerHooks.ProjectFileSaved = nullptr;
    SavedExplorerHooks.ProjectFileLoaded = nullptr;
    // Choosing another connection changes only what is on show; opening or closing one
    // changes the project's connections.
    auto chained = [this](const std::function<void()> &saved) {
        // The saved callback is copied into the returned lambda, since the parameter is gone once
        // this helper returns.
        return [this, saved] {
            NoteProjectChange();
            UpdateActionStates();
            if (saved)
                saved();
        };
    };
    Explorer->Hooks.AfterConnect = chained(SavedExplorerHooks.AfterConnect);
    Explorer->Hooks.ActiveConnChanged = chained(SavedExplorerHooks.ActiveConnChanged);
    Explorer->Hooks.NewConnection = [this](const QString &path, bool isNew) {
        NoteProjectChange();
        UpdateActionStates();
        if (SavedExplorerHooks.NewConnection)
            SavedExplorerHooks.NewConnection(path, isNew);
    };
    // Builds the handler for both saving and loading; they differ only in the callback told at the
    // end. The file name is read first because the title shows it.
    auto projectHook = [this](bool loaded) {
        return [this, loaded] {
            if (Explorer)
                ProjectFile = Explorer->GetCurrentProjectFile();
            NoProject = false;
            // Takes the clean state afresh even when the mark is already off.
            SetModified(false);
            // SetModified leaves the title alone when the mark does not change. Loading a second
            // project over an unmodified one changes the file name but not the mark, so the title
            // is set here.
            UpdateCaption();
            const TSenderCallback &cb = loaded ? ProjectOpenedCallback : ProjectSavedCallback;
            if (cb)
                cb(nullptr);
        };
    };
    Explorer->Hooks.ProjectFileSaved = projectHook(false);
    Explorer->Hooks.ProjectFileLoaded = projectHook(true);
    // Closing a connection closes its tabs: the diagrams on its query tabs are asked
    // about as closing one tab does, their unsaved text as at exit.
    Explorer->Hooks.ConfirmCloseTabs = [this](const QString &connection, int group, const std::vector<int> &tabIds) {
        // The diagrams are asked about first; a refusal there ends the matter and the question
        // about the texts is not put.
        return ConfirmCloseDiagrams(connection, group) &&
               ConfirmUnsavedTabIds(tabIds, [&connection](const QString &names) {
                   return Fmt(Tr(QStringLiteral("editor.unsaved_tabs_disconnect")), connection, names);
               });
    };
}

void TVelmoraMenu::UnhookExplorer()
{
    Explorer->Hooks = SavedExplorerHooks;
    SavedExplorerHooks = {};
}

void TVelmoraMenu::SetTreeExplorer(TCmdExplorer *explorer)
{
    // The hooks are put back through the Explorer pointer, so this must happen before the pointer
    // changes.
    if (Explorer)
        UnhookExplorer();
    Explorer = explorer;
    if (Explorer)
        HookExplorer();
    AttachShortcutWidgets();
    UpdateActionStates();
}

void TVelmoraMenu::SetDesigner(TCmdDesigner *designer)
{
    Designer = designer;
    if (Designer) {
        // Both designer events pass a script on only when it differs from the one
        // passed last, the header's time stamp not counted.
        auto changedScript = [this](QString &ddl) {
            if (!Editor || !Designer)
                return false;
            ddl = Designer->GenerateDDL(false);
            if (SkipLeadingSqlComments(ddl) == SkipLeadingSqlComments(LastDesignerDDL))
                return false;
            LastDesignerDDL = ddl;
            return true;
        };
        // The project file holds no design: a changed design leaves the project as it is.
        Designer->OnSchemaChanged = [this, changedScript] {
            // An emptied design is passed on too, so the designer's script in the editor follows
            // it; the generate event below opens no tab for an empty script.
            if (QString ddl; changedScript(ddl))
                Editor->SetDesignerDDL(ddl);
        };
        Designer->OnDDLGenerated = [this, changedScript] {
            if (QString ddl; changedScript(ddl) && !ddl.isEmpty())
                Editor->AddTab(QStringLiteral("Generated"), ddl, -1);
        };
        Designer->OnAIRequest = [this](bool refine, const QString &schemaJson) { OnSchemaAI(refine, schemaJson); };
        // Every AI request of the designer goes through this menu from now on.
        QPointer<TVelmoraMenu> self(this);
        // The handler is static and can outlive this object, hence the guarded pointer: once the
        // menu is gone, requests go out with a null tree. While it lives, the tree is looked up at
        // each request.
        TSDSchemaAI::RequestHandler = [self](const QString &systemPrompt, const QString &userPrompt, QObject *sender,
                                             const TSDSchemaAICompletion &completion) {
            SchemaAIRequest(self ? self->SchemaAITargets().first : nullptr, systemPrompt, userPrompt, sender, completion);
        };
        // Without an explorer there is no active connection to take a dialect from, so the
        // standard one is used.
        Designer->SetDialect(Explorer ? Explorer->ActiveDialect() : sdStandard);
    }
    AttachShortcutWidgets();
    UpdateActionStates();
}

// ---------------------------------------------------------------- project state

void TVelmoraMenu::SetModified(bool modified)
{
    // Only setting the mark is refused while there is no project or one is being opened; clearing
    // it goes through.
    if (modified && (NoProject || OpeningProject))
        return;
    // Clean: what the file holds now is what later changes are measured against.
    if (!modified) {
        // Stands before the early return below, so the baseline is renewed even if the mark was
        // already off. Without an explorer the digest becomes empty, which NoteProjectChange reads
        // as unknown, while the clean texts stay as they were.
        CleanDigest = Explorer ? Explorer->ProjectDigest() : QByteArray();
        CleanTexts = Explorer ? Explorer->ProjectTexts().value_or(std::vector<std::pair<int, QString>>()) : CleanTexts;
    }
    if (modified == Modified)
        return;
    // Keeps the title and action updates below from setting the mark again from within.
    if (SettingModified)
        return;
    // A project may have received its file name without the hooks noticing; it is fetched here
    // because the title is about to be rebuilt.
    if (Explorer && ProjectFile.isEmpty()) {
        const QString file = Explorer->GetCurrentProjectFile();
        if (!file.isEmpty())
            ProjectFile = file;
    }
    SettingModified = true;
    const auto clear = qScopeGuard([this] { SettingModified = false; });
    Modified = modified;
    UpdateCaption();
    UpdateActionStates();
}

namespace {

// Compares pair by pair, so the same texts in another order count as different.
bool SameTexts(const std::vector<std::pair<int, QString>> &a, const std::vector<std::pair<int, QString>> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        // A text not touched since is shared with its clean copy: no characters to compare.
        if (a[i].first != b[i].first || (!a[i].second.isSharedWith(b[i].second) && a[i].second != b[i].second))
            return false;
    return true;
}

} // namespace

// Tries the explorer's quick answer first and compares whole texts only when it gives none.
// Without an explorer, or when the texts cannot be had, the answer is false, so doubt counts as a
// change.
bool TVelmoraMenu::TextsClean()
{
    if (!Explorer)
        return false;
    // At every key: the explorer tells it from the spans edited where it can.
    if (const std::optional<bool> same = Explorer->ProjectTextsAre(CleanTexts))
        return *same;
    const auto texts = Explorer->ProjectTexts();
    return texts && SameTexts(*texts, CleanTexts);
}

void TVelmoraMenu::NoteProjectChange()
{
    if (NoProject || OpeningProject)
        return;
    // An empty digest means unknown, not equal: with no explorer both digests are empty, yet the
    // project counts as changed. The texts are compared last, and only if the digests match, as
    // that can cost the most.
    const QByteArray digest = Explorer ? Explorer->ProjectDigest() : QByteArray();
    // Undo back to what the file holds clears the mark as a change set it.
    const bool changed = digest.isEmpty() || CleanDigest.isEmpty() || digest != CleanDigest || !TextsClean();
    if (changed != Modified)
        SetModified(changed);
}

// The cheaper path for typing, which leaves the digest alone in most cases. Typing one letter into
// a clean project makes the texts differ and sets the mark; deleting it makes them equal again,
// and only then is the digest compared. If a connection was added meanwhile, the digest still
// differs and the mark stays.
void TVelmoraMenu::NoteTextChange()
{
    if (NoProject || OpeningProject)
        return;
    if (!TextsClean())
        SetModified(true);
    else if (Modified)
        NoteProjectChange(); // the texts are back: the rest of the project decides
}

// Joins the application name, the file name without its folder and a star for unsaved changes. For
// a file C:/work/shop.x with changes the title ends in "shop.x  *"; without a file the dash is
// left out too.
void TVelmoraMenu::UpdateCaption()
{
    if (!MainForm)
        return;
    QString caption = Tr(QStringLiteral("app.name"));
    if (!ProjectFile.isEmpty())
        caption += QStringLiteral("  \u2014  ") + QFileInfo(ProjectFile).fileName();
    if (Modified)
        caption += QStringLiteral("  *");
    MainForm->setWindowTitle(caption);
}

void TVelmoraMenu::OnNewProject(QObject *sender)
{
    // Both questions come before anything is cleared, so a refusal at either leaves the workspace
    // whole.
    if (OpeningProject)
        return;
    // The tabs go with the old workspace: their text and sessions are asked about as at exit.
    if (!ConfirmSaveProject() || !ConfirmCloseEditor())
        return;
    if (Editor)
        Editor->ClearTabs();
    if (Builder)
        Builder->ClearQueryTabs();
    if (Explorer)
        Explorer->ResetWorkspace();
    // The clearing above can itself report changes. Resetting the mark afterwards drops them and
    // takes the emptied workspace as the clean state; the callback comes last and finds everything
    // reset.
    ProjectFile.clear();
    NoProject = false;
    SetModified(false);
    UpdateCaption();
    if (NewProjectCallback)
        NewProjectCallback(sender);
}

// ---------------------------------------------------------------- helpers

void TVelmoraMenu::SetActionEnabled(int index, bool enabled)
{
    if (QAction *a = Action(index))
        a->setEnabled(enabled);
}

// Only a checkable action can be checked, so that is switched on first. Setting the check emits
// toggled, not triggered, so the command itself does not run.
void TVelmoraMenu::SetChecked(int index, bool checked)
{
    if (QAction *a = Action(index)) {
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

void TVelmoraMenu::RegisterActionKey(int index, const QString &key) { ActionKeys[index] = key; }

// Takes a menu bar or another menu as parent; the type decides how the new menu is hung in. The
// key is kept beside the menu because the menu itself holds only the translated text.
QMenu *TVelmoraMenu::AddMenuItem(QWidget *parent, const QString &key)
{
    auto *menu = new QMenu(Tr(key), parent);
    if (auto *bar = qobject_cast<QMenuBar *>(parent))
        bar->addMenu(menu);
    else if (auto *m = qobject_cast<QMenu *>(parent))
        m->addMenu(menu);
    MenuItemKeys.emplace_back(menu, key);
    return menu;
}

QAction *TVelmoraMenu::AddSeparator(QMenu *parent) { return parent->addSeparator(); }

QString TVelmoraMenu::AskFileName(const QString &title, const QString &filter, const QString &defaultExtension,
                                  bool save)
{
    // The filters are written "Text (*.x)|*.x"; Qt wants "Text (*.x)" entries joined by ";;".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Every second part is a caption, the ones between are bare patterns. "Text (*.x)|*.x|All
    // (*)|*" splits into four parts; parts 0 and 2 give "Text (*.x);;All (*)".
    for (int i = 0; i < parts.size(); i += 2)
        entries << parts[i];
    const QString qtFilter = entries.join(QStringLiteral(";;"));
    QString name = save ? AskSaveFileName(MainForm, title, qtFilter) : AskOpenFileName(MainForm, title, qtFilter);
    // Only a save name without a suffix is completed: with the extension "sql", "report" becomes
    // "report.sql" while "report.txt" stays. The extension is given without its dot. An empty name
    // stays empty, so the caller can still tell that nothing was chosen.
    if (!name.isEmpty() && save && !defaultExtension.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + defaultExtension;
    return name;
}

bool TVelmoraMenu::AskText(const QString &prompt, QString &value)
{
    // The qualifier is needed: inside the class the plain name finds this method and hides the
    // free function.
    return qv::AskText(MainForm, Tr(QStringLiteral("app.name")), prompt, value);
}

void TVelmoraMenu::OpenGenerated(const QString &text)
{
    if (!text.isEmpty() && Editor)
        Editor->AddTab(QStringLiteral("Generated"), text, -1);
}

// Either half may be null, and the callers differ in what they need: the dialog wants both, the
// request handler takes only the tree.
std::pair<TPalvenor *, TSchemaDesigner *> TVelmoraMenu::SchemaAITargets() const
{
    // Read at each call: the explorer attached now, not the one of the attach.
    return {Explorer ? Explorer->Tree() : nullptr, Designer ? Designer->Canvas() : nullptr};
}

void TVelmoraMenu::OnSchemaAI(bool refine, const QString &schemaJson)
{
    const auto [tree, canvas] = SchemaAITargets();
    if (!tree || !canvas) {
        ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("ai.sd_need_tree")));
        return;
    }
    LLSDShowSchemaAIDialog(refine, schemaJson, tree, canvas);
}

// ---------------------------------------------------------------- the action table

void TVelmoraMenu::CreateActions()
{
    TLanguageManager *lm = TLanguageManager::Instance();
    for (const TActionDef &d : ActionTable()) {
        const QString key = QString::fromUtf8(d.Key);
        // The language commands carry their native name instead of a caption key, so it is shown
        // as it stands and not looked up.
        const bool language = d.Index >= 153 && d.Index <= 161;
        const QString caption = language ? key : lm->Translate(key);
        // A command with its own hint key uses that, a language command its fixed hint. For the
        // rest the hint is empty and the tooltip falls back to the caption.
        QString hint = d.HintKey ? lm->Translate(QString::fromUtf8(d.HintKey)) : LanguageHint(d.Index);
        auto *a = new QAction(caption, ActionList);
        a->setToolTip(hint.isEmpty() ? caption : hint);
        a->setStatusTip(a->toolTip());
        // Portable text reads the same whatever the language or platform, as the table's keys are
        // not translated.
        if (d.Shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(d.Shortcut), QKeySequence::PortableText));
        // Enabled from the start only for commands the state update leaves alone.
        a->setEnabled(d.Rule == TStateRule::Left && HasHandler(d.Index));
        // A copy for the lambda, which runs long after the loop's reference is gone.
        const int index = d.Index;
        connect(a, &QAction::triggered, this, [this, index] { Execute(index); });
        Actions[size_t(d.Index)] = a;
    }
    for (const TActionDef &d : ActionTable())
        if (IsRegisteredKey(d.Index))
            RegisterActionKey(d.Index, QString::fromUtf8(d.Key));
}

// ---------------------------------------------------------------- editor tabs

void TVelmoraMenu::ConnectEditorTabCommands()
{
    // The handlers look at the editor when they run, since commands are connected before one is
    // attached and it may be replaced or removed later.
    Connect(0, [this] { OnNewEditorTab(); });
    Connect(1, [this] { OnCloseEditorTab(); });
    Connect(2, [this] { OnSaveEditorTab(); });
    Connect(3, [this] { OnLoadEditorTab(); });
}

void TVelmoraMenu::OnNewEditorTab()
{
    if (!Editor)
        return;
    Editor->NewTab();
    UpdateActionStates();
}

void TVelmoraMenu::OnCloseEditorTab()
{
    if (!Editor)
        return;
    // The actions are refreshed whatever came of the closing, because the tab rules depend on the
    // number of tabs and on the active one.
    Editor->CloseTab(Editor->GetActiveTabId());
    UpdateActionStates();
}

void TVelmoraMenu::OnSaveEditorTab()
{
    if (Editor)
        Editor->StoreActiveTab();
}

void TVelmoraMenu::OnLoadEditorTab()
{
    if (Editor)
        Editor->LoadActiveTab();
}

} // namespace qv
