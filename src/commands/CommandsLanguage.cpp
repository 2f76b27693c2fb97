// Language and dialect commands of the Settings menu.
#include "commands/CommandMenu.h"

#include "i18n/LanguageManager.h"
#include "querybuilder/QueryBuilder.h"

namespace qv {

namespace {
// Ties menu action numbers to SQL dialects and languages and passes a choice on to those parts of
// the program that exist. A dialect picked from the menu runs SetDialect and then
// CheckDialectAction, while MarkDialect only moves the check mark. SetLanguage switches the
// language manager first, because the menus, toolbar and caption refreshed after it are to show
// the new texts.
struct TDialectEntry {
    int Action;
    TSQLDialect Dialect;
};
// The menu's order, not the enumeration's.
constexpr TDialectEntry DialectEntries[] = {
    {145, sdStandard}, {146, sdSQLServer}, {147, sdOracle}, {148, sdMySQL},
    {149, sdPostgreSQL}, {150, sdFirebird}, {151, sdInterBase}, {152, sdSQLite},
};
} // namespace

void TVelmoraMenu::ConnectDialectLanguageCommands()
{
    for (const TDialectEntry &e : DialectEntries) {
        const TDialectEntry entry = e;
        Connect(entry.Action, [this, entry] {
            SetDialect(entry.Dialect);
            CheckDialectAction(entry.Action);
        });
    }
    for (const TLanguageEntry &e : LanguageEntries()) {
        const QString code = QString::fromLatin1(e.Code);
        Connect(e.Action, [this, code] { SetLanguage(code); });
    }
}

void TVelmoraMenu::SetLanguage(const QString &code)
{
    TLanguageManager::Instance()->SetLanguage(code);
    if (Builder) {
        // The builder takes a number instead of a code; a code that is not in the list leaves it
        // at 0.
        int index = 0;
        for (const TLanguageEntry &e : LanguageEntries())
            if (code == QLatin1String(e.Code))
                index = e.BuilderIndex;
        Builder->SetLanguage(index);
    }
    RetranslateMenus();
    if (Editor) {
        Editor->RetranslateToolbar();
        if (QWidget *w = Editor->Widget())
            w->update();
    }
    if (Builder) {
        Builder->ResyncSQL();
        Builder->update();
    }
    if (Explorer)
        Explorer->RebuildTree();
    for (const TLanguageEntry &e : LanguageEntries())
        if (code.compare(QLatin1String(e.Code), Qt::CaseInsensitive) == 0)
            CheckLanguageAction(e.Action);
    // The caption keeps the project's file name and mark in the new language.
    UpdateCaption();
    UpdateActionStates();
}

void TVelmoraMenu::SetDialect(TSQLDialect dialect)
{
    if (Editor)
        Editor->SetDialect(dialect);
    if (Builder)
        Builder->SetDialect(dialect);
    if (Explorer)
        Explorer->SetActiveDialect(dialect);
    if (Designer)
        Designer->SetDialect(dialect);
    if (DialectChangedCallback)
        DialectChangedCallback(nullptr, dialect);
}

void TVelmoraMenu::CheckDialectAction(int index)
{
    // The bounds must cover the action numbers in DialectEntries. For 147 that action is checked
    // and the other seven are cleared; an entry numbered outside the range would get no mark.
    for (int i = 145; i <= 152; ++i)
        SetChecked(i, i == index);
}

void TVelmoraMenu::MarkDialect(TSQLDialect dialect)
{
    // Changes the mark without applying the dialect anywhere. A dialect missing from the table
    // leaves the marks as they are.
    for (const TDialectEntry &e : DialectEntries)
        if (e.Dialect == dialect)
            CheckDialectAction(e.Action);
}

} // namespace qv
