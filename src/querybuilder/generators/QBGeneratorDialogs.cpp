// The builder's dialogs of the generators: the snippet library, global find and rename
// and the keyboard-shortcut help. Each is built in code and freed when it closes.
#include "querybuilder/QueryBuilder.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/UiFont.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/sql/QuerySql.h"
#include "querybuilder/canvas/QBCanvas.h"
#include "querybuilder/generators/QBObjectName.h"
#include "querybuilder/generators/QBSnippets.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace qv {

namespace {

// Takes the larger value in each direction, so a long translated label is not cut: a minimum of 80
// x 26 with a size hint of 110 x 24 gives 110 x 26. The hint is read now, so the text must be set
// before the call.
void AtLeast(QWidget *w, int width, int height) { w->setMinimumSize(QSize(width, height).expandedTo(w->sizeHint())); }

// Uses the available area, which leaves out space taken by task bars or docks. Without a primary
// screen the dialog keeps its position.
void CenterOnScreen(QDialog *dlg)
{
    if (QScreen *screen = QApplication::primaryScreen())
        dlg->move(screen->availableGeometry().center() - dlg->rect().center());
}

// Goes through the canvas when the builder has one and falls back to a plain modal exec(). Callers
// compare the returned number with dialog results, so both paths have to give the same kind of
// value.
int Run(TOstrivel &b, QDialog *dlg) { return b.Canvas ? b.Canvas->RunDialog(dlg) : dlg->exec(); }

// The modal results of the snippet library's buttons.
enum TSnippetChoice { scUse = 1, scClose = 2, scNew = 4, scDelete = 7 };

} // namespace

// ---- keyboard shortcuts ----

struct TShortcutRow {
    // Shown as written here, in every language.
    const char *Shortcut;
    // Language key of the action's text, looked up through Tr each time the dialog opens.
    const char *Key;
};

// Text for the help dialog, listed in this order. Nothing here binds a key, so a shortcut changed
// elsewhere needs its row changed by hand.
static const TShortcutRow ShortcutRows[] = {
    {"Ctrl+Z", "sc.undo"},           {"Ctrl+Y", "sc.redo"},
    {"Ctrl+A", "sc.select_all"},     {"Ctrl+C", "sc.copy_sql"},
    {"Ctrl+D", "sc.duplicate"},      {"Ctrl+F", "sc.search"},
    {"Ctrl+Shift+F", "sc.zoom_fit"}, {"Ctrl+G", "sc.zoom_sel"},
    {"Ctrl+0", "sc.reset_view"},     {"Ctrl+R", "sc.find_rename"},
    {"Ctrl+H", "sc.history"},        {"Ctrl+E", "sc.explain"},
    {"Ctrl+T", "sc.new_tab"},        {"Ctrl+W", "sc.close_tab"},
    {"Ctrl+Tab", "sc.next_tab"},     {"Ctrl+P", "sc.print"},
    {"Ctrl+Shift+S", "sc.save_snippet"}, {"Ctrl+Shift+L", "sc.open_snippets"},
    {"Ctrl+Shift+T", "sc.dark_theme"}, {"+ / Shift+=", "sc.zoom_in"},
    {"-", "sc.zoom_out"},            {"Tab", "sc.next_node"},
    {"Shift+Tab", "sc.prev_node"},   {"Del", "sc.delete_node"},
    {"Esc", "sc.escape"},            {"F1", "sc.help"},
    {"Drag node", "sc.drag_node"},   {"Drag right border", "sc.drag_border"},
    {"Dot + drag", "sc.drag_join"},  {"Right click field", "sc.ctx_field"},
    {"Double-click field", "sc.dbl_field"}, {"Double-click header", "sc.dbl_header"},
    {"Mouse wheel", "sc.wheel"},     {"Right-click drag", "sc.drag_pan"},
};

// Fills a read-only two-column list from ShortcutRows and waits until it is closed; the result is
// ignored.
void TOstrivel::ShowShortcutsDialog()
{
    std::vector<std::pair<QString, QString>> rows;
    for (const TShortcutRow &r : ShortcutRows)
        rows.emplace_back(QString::fromLatin1(r.Shortcut), Tr(QString::fromLatin1(r.Key)));

    // The dialog has no parent, so the unique_ptr is its owner. The widgets created with plain new
    // belong to the dialog and go with it.
    auto dlg = std::make_unique<QDialog>();
    dlg->setObjectName(QStringLiteral("ShortcutsDialog"));
    dlg->setWindowTitle(Tr(QStringLiteral("dlg.title.shortcuts")));
    auto *layout = new QVBoxLayout(dlg.get());
    auto *list = new QTreeWidget(dlg.get());
    list->setObjectName(QStringLiteral("shortcutList"));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont f = list->font();
    f.setPointSize(9);
    list->setFont(f);
    list->setHeaderLabels({Tr(QStringLiteral("col.shortcut")), Tr(QStringLiteral("col.action"))});
    for (const auto &[shortcut, action] : rows)
        new QTreeWidgetItem(list, {shortcut, action});
    // Columns as wide as their texts, so no language cuts an action short.
    list->resizeColumnToContents(0);
    list->resizeColumnToContents(1);
    // Measured after the rows are in and both columns are fitted: columns of 120 and 260 give a
    // minimum of 420. Taken earlier, it would miss the longest texts.
    list->setMinimumWidth(list->columnWidth(0) + list->columnWidth(1) + 40);
    list->setMinimumHeight(450);
    layout->addWidget(list, 1);
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), dlg.get());
    close->setObjectName(QStringLiteral("closeButton"));
    close->setDefault(true);
    AtLeast(close, 80, 26);
    QObject::connect(close, &QPushButton::clicked, dlg.get(), &QDialog::accept);
    layout->addLayout(ButtonRow({close}));
    CenterOnScreen(dlg.get());
    Run(*this, dlg.get());
}

// ---- find and rename ----

void TOstrivel::ShowFindRenameDialog()
{
    // Collects two names and two options, then closes before anything is checked or changed. Wrong
    // input ends in a message, and the dialog does not come back with the old text.
    auto dlg = std::make_unique<QDialog>();
    dlg->setObjectName(QStringLiteral("FindRenameDialog"));
    dlg->setWindowTitle(Tr(QStringLiteral("dlg.title.find_rename")));
    QFont f = dlg->font();
    f.setPointSize(9);
    dlg->setFont(f);
    auto *layout = new QVBoxLayout(dlg.get());
    layout->addWidget(new QLabel(Tr(QStringLiteral("qb.w_fr_find")), dlg.get()));
    auto *search = new QLineEdit(dlg.get());
    search->setObjectName(QStringLiteral("searchEdit"));
    search->setMinimumWidth(380);
    layout->addWidget(search);
    layout->addWidget(new QLabel(Tr(QStringLiteral("qb.w_fr_replace")), dlg.get()));
    auto *replace = new QLineEdit(dlg.get());
    replace->setObjectName(QStringLiteral("replaceEdit"));
    layout->addWidget(replace);
    auto *checks = new QHBoxLayout;
    auto *tables = new QCheckBox(Tr(QStringLiteral("chk.rename_tables")), dlg.get());
    tables->setObjectName(QStringLiteral("renameTables"));
    auto *where = new QCheckBox(Tr(QStringLiteral("chk.rename_in_where")), dlg.get());
    where->setObjectName(QStringLiteral("renameInWhere"));
    where->setChecked(true);
    checks->addWidget(tables);
    checks->addWidget(where);
    checks->addStretch(1);
    layout->addLayout(checks);
    auto *ok = new QPushButton(Tr(QStringLiteral("btn.rename_all")), dlg.get());
    ok->setObjectName(QStringLiteral("renameButton"));
    // Enter in either edit field presses this button.
    ok->setDefault(true);
    AtLeast(ok, 90, 28);
    auto *cancel = new QPushButton(Tr(QStringLiteral("btn.cancel")), dlg.get());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    AtLeast(cancel, 80, 28);
    QObject::connect(ok, &QPushButton::clicked, dlg.get(), &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dlg.get(), &QDialog::reject);
    layout->addLayout(ButtonRow({ok, cancel}));
    CenterOnScreen(dlg.get());
    if (Run(*this, dlg.get()) != QDialog::Accepted)
        return;

    // The four values are copied out while the widgets still exist. After dlg.reset() the pointers
    // `search`, `replace`, `tables` and `where` are dead and must not be used.
    const QString from = TrimControl(search->text());
    const QString to = TrimControl(replace->text());
    const bool renameTables = tables->isChecked();
    const bool renameWhere = where->isChecked();
    dlg.reset();
    // Tested after trimming, so input of blanks alone counts as empty. An empty new name is
    // refused, which means a rename cannot be used to erase a name.
    if (from.isEmpty() || to.isEmpty()) {
        ShowMessage(this, QString(), Tr(QStringLiteral("msg.fields_required")));
        return;
    }
    // An empty result means the name is accepted; otherwise the text is the reason and is added to
    // the message. Only the new name is checked, so an existing name that breaks the rules can
    // still be found and replaced.
    const QString invalid = ValidateObjectName(to);
    if (!invalid.isEmpty()) {
        ShowMessage(this, QString(), Tr(QStringLiteral("msg.invalid_name")) + invalid);
        return;
    }
    // The undo step is taken before RenameEverywhere, so it holds the old names, and after the
    // checks, so refused input leaves no step behind.
    PushUndo(Tr(QStringLiteral("qb.u_rename_field")));
    const int count = RenameEverywhere(from, to, renameTables, renameWhere);
    // The SQL is rebuilt after the rename so that it carries the new names; update() then asks for
    // a repaint.
    RefreshSQL();
    update();
    ShowMessage(this, QString(),
                Tr(QStringLiteral("msg.renamed_n_pre")) + QString::number(count) + Tr(QStringLiteral("msg.renamed_n_mid")) + from
                    + Tr(QStringLiteral("msg.renamed_n_to")) + to + Tr(QStringLiteral("msg.renamed_n_suf")));
}

// ---- snippet library ----

void TOstrivel::ShowSnippetsDialog()
{
    // One dialog object serves the whole visit: it is run, closed with a choice, and run again
    // after an add or a delete, which keeps its size, search text and category. `raw` is the same
    // dialog for the lambdas and is valid until dlg.reset().
    auto dlg = std::make_unique<QDialog>();
    QDialog *raw = dlg.get();
    raw->setObjectName(QStringLiteral("SnippetsDialog"));
    raw->setWindowTitle(Tr(QStringLiteral("qb.u_snippets")));
    raw->resize(760, 540);
    raw->setSizeGripEnabled(true);
    ApplyThemeToDialog(raw);

    auto *grid = new QGridLayout(raw);
    auto *category = new QComboBox(raw);
    category->setObjectName(QStringLiteral("categoryBox"));
    // The entry for all categories comes first and is preselected. MatchFixedString ignores case,
    // so "Reports" and "reports" make one entry, in the spelling met first.
    category->addItem(Tr(QStringLiteral("qb.u_all_categories")));
    for (const TQBSnippet &s : Snippets)
        if (category->findText(s.Category, Qt::MatchFixedString) < 0)
            category->addItem(s.Category);
    category->setCurrentIndex(0);
    auto *search = new QLineEdit(raw);
    search->setObjectName(QStringLiteral("searchEdit"));
    search->setPlaceholderText(Tr(QStringLiteral("qb.u_search_snippets")));
    auto *add = new QPushButton(Tr(QStringLiteral("qb.u_new")), raw);
    add->setObjectName(QStringLiteral("newButton"));
    auto *del = new QPushButton(Tr(QStringLiteral("qb.u_delete")), raw);
    del->setObjectName(QStringLiteral("deleteButton"));
    auto *list = new QListWidget(raw);
    list->setObjectName(QStringLiteral("snippetList"));
    QFont f9 = list->font();
    f9.setPointSize(9);
    list->setFont(f9);
    list->setMinimumWidth(240);
    auto *sqlPane = new QPlainTextEdit(raw);
    sqlPane->setObjectName(QStringLiteral("sqlPane"));
    sqlPane->setFont(MonoFont(9));
    sqlPane->setLineWrapMode(QPlainTextEdit::NoWrap);
    if (DarkTheme) {
        QPalette pal = sqlPane->palette();
        pal.setColor(QPalette::Base, TColorToQColor(0x161B22));
        pal.setColor(QPalette::Text, TColorToQColor(0x80FF80));
        sqlPane->setPalette(pal);
    }
    auto *use = new QPushButton(Tr(QStringLiteral("qb.u_insert_query")), raw);
    use->setObjectName(QStringLiteral("useButton"));
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), raw);
    close->setObjectName(QStringLiteral("closeButton"));
    AtLeast(add, 80, 26);
    AtLeast(del, 70, 26);
    AtLeast(use, 160, 28);
    AtLeast(close, 80, 28);

    auto *top = new QHBoxLayout;
    top->addWidget(category);
    top->addWidget(search, 1);
    top->addWidget(add);
    top->addWidget(del);
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addWidget(list, 1, 0);
    grid->addWidget(sqlPane, 1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(use);
    bottom->addStretch(1);
    bottom->addWidget(close);
    grid->addLayout(bottom, 2, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    // done() ends the modal run with the button's own code but does not delete the dialog, so the
    // loop below can act on the choice and show it again.
    QObject::connect(add, &QPushButton::clicked, raw, [raw] { raw->done(scNew); });
    QObject::connect(del, &QPushButton::clicked, raw, [raw] { raw->done(scDelete); });
    QObject::connect(use, &QPushButton::clicked, raw, [raw] { raw->done(scUse); });
    QObject::connect(close, &QPushButton::clicked, raw, [raw] { raw->done(scClose); });

    // Gives the snippet's id, not its row, since a filtered list has other row numbers than
    // Snippets. An item can be current without being selected, so both are asked for. On false
    // `id` is left as it was.
    auto selectedId = [list](int &id) {
        QListWidgetItem *item = list->currentItem();
        if (!item || !item->isSelected())
            return false;
        id = item->data(Qt::UserRole).toInt();
        return true;
    };
    // Leaves the pane unchanged when no row is selected or the id is no longer found; clearing it
    // is up to the caller.
    auto showSelected = [&] {
        int id = 0;
        if (selectedId(id))
            if (const TQBSnippet *s = FindSnippet(Snippets, id))
                sqlPane->setPlainText(s->SQL);
    };
    // Makes row 0 both current and selected, the two conditions selectedId tests. An empty list is
    // left alone.
    auto selectFirst = [&] {
        if (list->count() > 0) {
            list->setCurrentRow(0);
            list->item(0)->setSelected(true);
        }
    };
    FilterSnippetList(*this, list, category, search);
    selectFirst();
    showSelected();

    int result = scClose;
    // Runs until a choice other than new or delete. Esc gives QDialog's rejected result, 0, which
    // matches neither and leaves like the close button.
    for (;;) {
        result = Run(*this, raw);
        if (result == scNew) {
            // Cancel in either prompt adds nothing.
            QString title = Tr(QStringLiteral("qb.u_my_snippet"));
            // `title` is both the proposed text and the answer. An empty title stops here, before
            // the SQL is asked for.
            if (AskInput(Tr(QStringLiteral("qb.u_snippet_title")), QString(),
                         title)
                && !title.isEmpty()) {
                QString sql = QStringLiteral("SELECT ...");
                if (AskInput(Tr(QStringLiteral("qb.u_sql_body")), QString(), sql)) {
                    AddSnippet(title, sql, QString(), QString());
                    FilterSnippetList(*this, list, category, search);
                    // No row stays selected after an add, so selectedId is false until the user
                    // picks one.
                    list->setCurrentRow(-1);
                    list->clearSelection();
                }
            }
        } else if (result == scDelete) {
            int id = 0;
            if (selectedId(id)) {
                // The snippet may be missing, in which case the question is asked with an empty
                // title. The title is copied, and `s` is not used again once DeleteSnippet has
                // changed the collection.
                const TQBSnippet *s = FindSnippet(Snippets, id);
                const QString title = s ? s->Title : QString();
                if (AskQuestion(raw, QString(), Tr(QStringLiteral("msg.confirm_delete_snippet")) + title) == QMessageBox::Yes) {
                    DeleteSnippet(id);
                    FilterSnippetList(*this, list, category, search);
                    // With rows left, the first takes over the selection and showSelected fills
                    // the pane. With none left the pane is cleared here, because showSelected
                    // would keep the deleted snippet's SQL in view.
                    if (list->count() > 0)
                        selectFirst();
                    else
                        sqlPane->clear();
                }
            }
        } else {
            break;
        }
        showSelected();
    }
    int id = 0;
    // The selection is read from the list after the dialog has closed but before it is freed. Any
    // result but scUse, or no selected row, ends without effect.
    if (result != scUse || !selectedId(id))
        return;
    const TQBSnippet *s = FindSnippet(Snippets, id);
    if (!s)
        return;
    // A copy of its own, used for the history, the clipboard and nothing in the diagram: choosing
    // a snippet does not alter the builder's query here.
    const QString sql = s->SQL;
    AddHistoryEntry(sql, s->Title);
    // The dialog is freed before the message appears; from here on `raw`, `list` and the lambdas
    // using them are invalid.
    dlg.reset();
    QApplication::clipboard()->setText(sql);
    ShowMessage(this, QString(), Tr(QStringLiteral("msg.sql_copied")));
}

} // namespace qv
