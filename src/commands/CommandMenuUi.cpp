// The main menu, the toolbar, the enabled states, the page switch and the key routing.
#include "commands/CommandMenu.h"

#include "auth/UsersStore.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QAction>
#include <QKeyEvent>
#include <algorithm>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

namespace qv {

// Reads the flat layout list with a stack of open parents: a Menu entry pushes its new submenu,
// End pops it, and whatever lies between lands in the top one. For Menu A, action, Menu B, action,
// End, End, the second action goes into B, which sits in A. The actions and MainMenu must exist
// beforehand, since an index without an action is skipped.
void TVelmoraMenu::BuildMenus()
{
    std::vector<QWidget *> stack{MainMenu};
    for (const TMenuLayoutItem &item : MenuLayout()) {
        QWidget *parent = stack.back();
        switch (item.Kind) {
        case TMenuItemKind::Menu: {
            QMenu *menu = AddMenuItem(parent, QString::fromUtf8(item.Key));
            const QString key = QString::fromUtf8(item.Key);
            // These three are collected so that the page switch can hide and show them together.
            if (key == QLatin1String("menu.query") || key == QLatin1String("menu.view") ||
                key == QLatin1String("menu.schema"))
                BuilderMenus.push_back(menu);
            if (key == QLatin1String("menu.schema_designer")) {
                DesignerMenu = menu;
                // PageMode starts at 0, so this menu stays hidden until ActivateDesignerPage shows
                // it.
                menu->menuAction()->setVisible(false);
            }
            // Some inputs raise no event (selection on the diagram, the editor's own
            // transaction buttons), so a menu takes fresh states when it opens.
            connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActionStates(); });
            if (key == QLatin1String("menu.recent_files")) {
                RecentMenu = menu;
                QAction *empty = menu->addAction(Tr(QStringLiteral("menu.recent_empty")));
                empty->setEnabled(false);
            }
            stack.push_back(menu);
            break;
        }
        case TMenuItemKind::Action:
            // The cast holds only below a Menu entry. Directly under the menu bar the parent is a
            // QMenuBar, so the layout must keep actions and separators inside a submenu.
            if (QAction *a = Action(item.Action))
                static_cast<QMenu *>(parent)->addAction(a);
            break;
        case TMenuItemKind::Separator:
            AddSeparator(static_cast<QMenu *>(parent));
            break;
        case TMenuItemKind::End:
            // Each Menu entry needs its own End. One End too many would pop the menu bar and leave
            // back() reading an empty stack.
            stack.pop_back();
            break;
        }
    }
}

// Looks every caption up again from the keys recorded in MenuItemKeys and ActionKeys, so the menus
// are translated in place and the QAction pointers held elsewhere stay valid.
void TVelmoraMenu::RetranslateMenus()
{
    TLanguageManager *lm = TLanguageManager::Instance();
    for (const auto &[menu, key] : MenuItemKeys)
        menu->setTitle(lm->Translate(key));
    for (const auto &[index, key] : ActionKeys) {
        if (QAction *a = Action(index)) {
            const QString text = lm->Translate(key);
            a->setText(text);
            a->setToolTip(text);
            a->setStatusTip(text);
        }
    }
    // The user commands keep a hint of their own, in the new language too.
    for (const TActionDef &d : ActionTable()) {
        // An entry without a hint key gives null here and keeps what the loop above set. This pass
        // has to run second, because the first one sets the tool tip to the plain caption.
        QAction *a = d.HintKey ? Action(d.Index) : nullptr;
        if (!a)
            continue;
        a->setText(lm->Translate(QString::fromUtf8(d.Key)));
        a->setToolTip(lm->Translate(QString::fromUtf8(d.HintKey)));
        a->setStatusTip(a->toolTip());
    }
}

// Fills the bar from the layout and sorts its controls into the lists that the page switch shows
// and hides. An item of neither group stays visible on both pages.
void TVelmoraMenu::BuildToolbar(QToolBar *toolBar)
{
    if (!toolBar)
        return;
    ToolBar = toolBar;
    for (const TToolLayoutItem &item : ToolbarLayout()) {
        QAction *control = nullptr;
        if (item.Action < 0) {
            control = ToolBar->addSeparator();
        } else {
            auto *button = new QToolButton(ToolBar);
            // The button takes its icon, tool tip and enabled state from the command's action, so
            // later changes to the action reach the toolbar without further work.
            button->setDefaultAction(Action(item.Action));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setAutoRaise(true);
            // addWidget returns a separate action that stands for the button in this bar.
            // Visibility is switched on that one, because hiding the command's own action would
            // also remove it from the menu.
            control = ToolBar->addWidget(button);
        }
        if (item.Group == TToolGroup::Builder) {
            BuilderToolControls.push_back(control);
        } else if (item.Group == TToolGroup::Designer) {
            control->setVisible(false);
            DesignerToolControls.push_back(control);
        }
    }
    // If the designer page was already active before the bar existed, the switch runs again so
    // that the new controls match it.
    if (PageMode == 1)
        ActivateDesignerPage();
}

void TVelmoraMenu::SetActionImageIndex(int index, int image)
{
    // The cast folds two checks into one: -1 becomes a huge unsigned value and fails the same
    // comparison as an index past the end.
    if (unsigned(index) >= unsigned(ActionCount))
        return;
    QAction *a = Action(index);
    if (!a)
        return;
    // The number is recorded even when the list has no such image; the action then keeps the icon
    // it had.
    a->setProperty("ImageIndex", image);
    if (image >= 0 && image < ImageList.size())
        a->setIcon(ImageList[image]);
}

// ---------------------------------------------------------------- states

TCommandSituation TVelmoraMenu::Situation() const
{
    // One snapshot of everything the enabling rules look at. The fields of a component that is not
    // attached keep their initial values.
    TCommandSituation s;
    s.Editor = Editor != nullptr;
    s.Builder = Builder != nullptr;
    s.Explorer = Explorer != nullptr;
    s.Designer = Designer != nullptr;
    s.NewProjectCallback = bool(NewProjectCallback);
    s.DropWizard = bool(DropWizardCallback);
    s.Modified = Modified;
    s.DesignerPage = PageMode == 1;
    if (Explorer) {
        TDBConnection *conn = Explorer->ActiveConnection();
        s.Connected = conn && conn->Connected();
        // The transaction is asked about only on an open connection, so InTransaction implies
        // Connected.
        s.InTransaction = s.Connected && Explorer->InTransaction();
    }
    if (Editor) {
        s.EditorText = Editor->HasText(false);
        s.EditorTextTrimmed = s.EditorText && Editor->HasText(true);
        s.EditorConnected = Editor->IsConnected();
        s.EditorTabCount = Editor->GetTabCount();
        s.EditorModified = Editor->IsModified();
        s.EditorFloating = Editor->IsFloating();
        s.EditorHistoryCount = Editor->GetHistoryCount();
    }
    if (Builder) {
        const TQBActionState st = Builder->GetActionState();
        s.CanUndo = st.CanUndo;
        s.CanRedo = st.CanRedo;
        s.HasNodes = st.HasNodes;
        s.NoImportRunning = st.CanImport;
        s.ExplainFlag = st.CanExplain;
        s.PngFlag = st.CanExportPng;
        s.SvgFlag = st.CanExportSvg;
        s.DdlFlag = st.CanGenerateDDL;
        s.NodeCount = st.NodeCount;
        s.RelationCount = st.RelationCount;
        s.WhereNodeCount = st.WhereNodeCount;
        s.ExplainVisible = Builder->ExplainShown;
        s.AutoSaveOn = !Builder->AutoSaveFile.isEmpty();
        s.QueryTabCount = int(Builder->QueryTabs.size());
        s.BuilderHistoryCount = int(Builder->QueryHistory.size());
        s.SnippetCount = int(Builder->Snippets.size());
    }
    // On the designer page undo and redo are the designer's.
    if (PageMode == 1 && Designer) {
        // Has to follow the builder block, whose undo and redo values it replaces.
        s.CanUndo = Designer->CanUndo();
        s.CanRedo = Designer->CanRedo();
    }
    const TVelmoraAuth *auth = TVelmoraAuth::Instance();
    s.LoggedIn = auth->IsLoggedIn();
    s.Admin = auth->IsAdmin();
    return s;
}

void TVelmoraMenu::UpdateActionStates()
{
    // A call that comes back here while a pass is running returns at once, so nothing called below
    // can start a second pass inside the first.
    if (UpdatingStates)
        return;
    UpdatingStates = true;
    // Clears the flag on every way out, exceptions included; a flag left set would freeze the
    // states for good.
    const auto clear = qScopeGuard([this] { UpdatingStates = false; });
    const TCommandSituation s = Situation();
    if (Builder) {
        // LastNodeCount starts at -1, so the first pass only records the count. Going from -1 to 4
        // reports nothing, while 4 to 5 has the project compared with its clean state.
        if (LastNodeCount >= 0 && LastNodeCount != s.NodeCount)
            NoteProjectChange();
        LastNodeCount = s.NodeCount;
        // The builder also takes a dialect from the connection it is given: the mark follows it.
        MarkDialect(Builder->Dialect());
    }
    const std::bitset<ActionCount> on = EnabledActions(s);
    for (const TActionDef &d : ActionTable()) {
        // Commands with this rule keep the enabled state they already have.
        if (d.Rule == TStateRule::Left)
            continue;
        // A command needs all three: a rule that allows it, a connected handler and a target that
        // exists.
        SetActionEnabled(d.Index, on[size_t(d.Index)] && HasHandler(d.Index) && TargetAvailable(d.Index));
    }
    // The sign-out caption names the signed-in user; after a sign-out it keeps the last name.
    if (QAction *logout = Action(141); logout && s.LoggedIn) {
        // The caption is built from the translation each time, not from the action's present text,
        // so repeated passes do not append the name again.
        QString caption = Tr(QStringLiteral("auth.action_logout"));
        if (const TVelmoraUser *user = TVelmoraAuth::Instance()->CurrentUser())
            caption += QStringLiteral(" [") + user->username + QLatin1Char(']');
        logout->setText(caption);
    }
}

// ---------------------------------------------------------------- pages

void TVelmoraMenu::ActivateBuilderPage()
{
    // Set first, because the callback, RouteShortcuts and Situation below all depend on the new
    // mode.
    PageMode = 0;
    for (QAction *c : BuilderToolControls)
        if (c)
            c->setVisible(true);
    for (QAction *c : DesignerToolControls)
        if (c)
            c->setVisible(false);
    for (QMenu *m : BuilderMenus)
        m->menuAction()->setVisible(true);
    if (DesignerMenu)
        DesignerMenu->menuAction()->setVisible(false);
    if (Editor)
        Editor->LeaveDesignerMode();
    if (ShowPageCallback)
        ShowPageCallback(PageMode);
    RouteShortcuts();
    UpdateActionStates();
}

// The mirror of ActivateBuilderPage, which also hands the designer's current script to the editor.
void TVelmoraMenu::ActivateDesignerPage()
{
    PageMode = 1;
    for (QAction *c : BuilderToolControls)
        if (c)
            c->setVisible(false);
    for (QAction *c : DesignerToolControls)
        if (c)
            c->setVisible(true);
    for (QMenu *m : BuilderMenus)
        m->menuAction()->setVisible(false);
    if (DesignerMenu)
        DesignerMenu->menuAction()->setVisible(true);
    if (Editor) {
        Editor->EnterDesignerMode();
        if (Designer) {
            // The dialect goes in before GenerateDDL, so the script shown is written for the
            // explorer's active dialect. Without an explorer the designer keeps its own.
            if (Explorer)
                Designer->SetDialect(Explorer->ActiveDialect());
            Editor->SetDesignerDDL(Designer->GenerateDDL(false));
        }
    } else if (Designer && Explorer) {
        // Without an editor there is nowhere to show a script, so only the dialect is carried
        // over.
        Designer->SetDialect(Explorer->ActiveDialect());
    }
    if (ShowPageCallback)
        ShowPageCallback(PageMode);
    RouteShortcuts();
    UpdateActionStates();
}

void TVelmoraMenu::CheckLanguageAction(int index)
{
    // Indexes 153 to 161 are the language entries. Passing 155 checks that one and clears the
    // other eight; an index outside the range clears them all.
    for (int i = 153; i <= 161; ++i)
        SetChecked(i, i == index);
}

// ---------------------------------------------------------------- key routing

void TVelmoraMenu::AttachShortcutWidgets()
{
    // Takes the actions off the widgets of the previous attachment first, so a replaced component
    // no longer answers to the keys. Widgets destroyed since then read as null and are skipped.
    for (const QPointer<QWidget> &w : FShortcutWidgets)
        if (w)
            for (const TActionDef &d : ActionTable())
                if (Action(d.Index))
                    w->removeAction(Action(d.Index));
    FShortcutWidgets.clear();
    QWidget *editor = Editor ? Editor->Widget() : nullptr;
    QWidget *builder = Builder;
    QWidget *designer = Designer ? Designer->Widget() : nullptr;
    QWidget *explorer = Explorer ? Explorer->Widget() : nullptr;
    for (const TActionDef &d : ActionTable()) {
        QAction *a = Action(d.Index);
        if (!a || !d.Shortcut)
            continue;
        std::vector<QWidget *> targets;
        switch (d.Scope) {
        case TKeyScope::Diagram: targets = {builder}; break;
        case TKeyScope::WorkArea: targets = {editor, builder, designer}; break;
        case TKeyScope::Explorer: targets = {explorer}; break;
        // The window and page scopes need no widget of their own, as RouteShortcuts gives them the
        // window context.
        default: break;
        }
        for (QWidget *w : targets) {
            if (!w)
                continue;
            // With a widget context Qt fires a shortcut only when the focus is on, or for some
            // contexts inside, a widget that holds the action.
            w->addAction(a);
            if (std::find(FShortcutWidgets.begin(), FShortcutWidgets.end(), w) == FShortcutWidgets.end())
                FShortcutWidgets.emplace_back(w);
        }
    }
    RouteShortcuts();
}

bool TVelmoraMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (!Builder || watched != Builder)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // A key the focused diagram acts on is the diagram's, not the menu entry's that
        // shares it (Ctrl+F searches the diagram, Ctrl+T adds a query tab...). A plain
        // Escape with nothing of the diagram's own to close stays with Deselect all, which
        // empties the multi-selection as the diagram would and the single selection too.
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape during a gesture makes this false, so the canvas is offered the key; with no
        // gesture and no explain view it stays with the menu command.
        const bool plainEscape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
                                 !(Builder->GestureActive() || Builder->ExplainShown);
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead
        // of firing the shortcut.
        if (Builder->Canvas && !plainEscape && Builder->Canvas->TakesKey(key->key(), key->modifiers()))
            event->accept();
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        // Selection, drags and the diagram's own keys change what the commands can do.
        UpdateActionStates();
        break;
    default:
        break;
    }
    // The base filter returns false, so the builder still receives the event, accepted or not.
    return QObject::eventFilter(watched, event);
}

void TVelmoraMenu::RouteShortcuts()
{
    for (const TActionDef &d : ActionTable()) {
        QAction *a = Action(d.Index);
        if (!a || !d.Shortcut)
            continue;
        // Portable text is read the same way whatever the platform or interface language.
        const QKeySequence key(QString::fromLatin1(d.Shortcut), QKeySequence::PortableText);
        switch (d.Scope) {
        case TKeyScope::Window:
            a->setShortcutContext(Qt::WindowShortcut);
            break;
        case TKeyScope::Diagram:
            // Only the diagram itself: a text field inside the builder keeps its editing keys.
            a->setShortcutContext(Qt::WidgetShortcut);
            break;
        case TKeyScope::WorkArea:
        case TKeyScope::Explorer:
            // The focus may also be in a child of the widget, such as a text field inside it.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            break;
        case TKeyScope::BuilderPage:
        case TKeyScope::DesignerPage:
            a->setShortcutContext(Qt::WindowShortcut);
            break;
        }
        // With PageMode 1 a BuilderPage key is dropped and a DesignerPage key is live. Two
        // commands of different pages can thus share a key, which Qt would otherwise treat as
        // ambiguous and trigger neither.
        const bool live = (d.Scope == TKeyScope::BuilderPage && PageMode != 0) ||
                                  (d.Scope == TKeyScope::DesignerPage && PageMode != 1)
                              ? false
                              : true;
        a->setShortcut(live ? key : QKeySequence());
    }
}

} // namespace qv
