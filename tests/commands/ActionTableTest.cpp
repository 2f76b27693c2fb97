/*
 * Checks the command table and the plain helpers around it without opening a window. The expected
 * captions, shortcuts and groups are written out here by command index, and the first tests hold
 * the real table against them, so a changed command has to be changed in both places. Other tests
 * compare entries pairwise for clashing keys, feed made-up situations to the enabling rules and
 * read back one bit per command. The last ones run small input and output cases through the DDL
 * splitter and the name quoting.
 */
#include "commands/ActionTable.h"
#include "commands/CommandMenu.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <map>
#include <set>

using namespace qv;

namespace {

// Caption keys by index as the command table is specified; empty = no command.
QStringList ExpectedKeys()
{
    // Starts as ActionCount empty strings. A slot that none of the loops below fills stays empty,
    // and the table test reads that as "no command may exist here".
    QStringList k(ActionCount);
    const char *const first[] = {
        "action.new_editor_tab", "action.close_editor_tab", "action.save_editor_tab", "action.load_editor_tab",
        "action.save_project", "action.save_project_as", "action.load_project", "action.export_sql",
        "action.export_xml", "action.export_excel", "action.export_csv", "action.export_json", "action.export_svg",
        "action.export_png", "action.export_html", "action.export_ddl", "action.export_markdown",
        "action.print_diagram", "action.exit", "action.undo", "action.redo", "action.copy_all_sql",
        "action.find_replace", "action.format_sql", "action.format_options", "action.clear_editor",
        "action.free_mode", "action.float_editor", "action.dock_editor", "action.find_rename_global",
        "action.execute", "action.execute_script", "action.execute_active", "action.begin_tx", "action.commit_tx",
        "action.rollback_tx", "action.gen_select", "action.gen_insert", "action.gen_insert_multi",
        "action.gen_update", "action.gen_delete", "action.gen_merge", "action.gen_truncate", "action.gen_ddl",
        "action.gen_ddl_alter", "action.gen_create_view", "action.gen_temp_table", "action.gen_pivot",
        "action.gen_unpivot", "action.gen_comments", "action.ai_query", "action.toggle_intellisense",
        "action.toggle_line_numbers", "action.toggle_dark_mode", "action.toggle_mini_map",
        "action.toggle_side_panel", "action.zoom_to_fit", "action.zoom_to_selection", "action.reset_view",
        "action.toggle_er_mode", "action.show_explain", "action.hide_explain", "action.show_explain_graph",
        "action.compare_explain", "action.toggle_messages", "action.show_history", "action.import_schema",
        "action.refresh_tree", "action.expand_root", "action.add_table", "action.remove_table",
        "action.add_relation", "action.remove_relation", "action.clear_diagram", "action.select_all",
        "action.deselect_all", "action.auto_alias_all", "action.add_cte", "action.add_where_group",
        "action.clear_where", "action.add_annotation", "action.add_subquery", "action.add_proc_node",
        "action.add_self_join", "action.duplicate_table", "action.search_diagram", "action.show_search_dialog",
        "action.scalar_func_wiz", "action.analyze_field", "action.show_param_panel", "action.create_table",
        "action.alter_table", "action.drop_table", "action.create_index", "action.drop_index",
        "action.rebuild_index", "action.create_trigger", "action.drop_trigger", "action.toggle_trigger",
        "action.create_view", "action.drop_view", "action.create_proc", "action.drop_proc", "action.exec_proc",
        "action.create_fk", "action.drop_fk", "action.create_seq", "action.drop_seq", "action.reset_seq",
        "action.select_top_n", "action.new_connection", "action.connect", "action.disconnect",
        "action.load_connections", "action.enable_auto_save", "action.disable_auto_save", "action.backup_db",
        "action.restore_db", "action.import_data", "action.feed_schema", "action.execute_active_query",
        "action.new_query_tab", "action.remove_query_tab", "action.rename_query_tab", "action.show_qb_history",
        "action.clear_qb_history", "action.load_history", "action.save_history", "action.show_snippets",
        "action.load_snippets", "action.save_snippets", "action.validate", "action.load_demo",
        "action.shortcut_help", "action.perf_advisor", "action.schema_compare", "action.data_compare",
        "action.tag_compare", "action.find_usage", "auth.action_manage_users", "auth.action_change_password",
        "auth.action_logout"};
    // The position in the array is the command's index, so a caption inserted in the middle shifts
    // every later one. The bound is inclusive: 0 to 141 takes 142 strings.
    for (int i = 0; i <= 141; ++i)
        k[i] = QString::fromLatin1(first[i]);
    const char *const rest[] = {"dialect.standard", "dialect.sqlserver", "dialect.oracle", "dialect.mysql",
                                "dialect.postgresql", "dialect.firebird", "dialect.interbase", "dialect.sqlite"};
    // Starts at 145, which leaves 142 to 144 empty. Entry 4, dialect.postgresql, lands on 149.
    for (int i = 0; i < 8; ++i)
        k[145 + i] = QString::fromLatin1(rest[i]);
    // These entries are the language names themselves, not translation keys. They need
    // QStringLiteral because Latin-1, used for the other lists, cannot hold the Cyrillic, Chinese
    // and Japanese names.
    const QStringList langs = {QStringLiteral("English"), QStringLiteral("Italiano"), QStringLiteral("Deutsch"),
                               QStringLiteral("Français"), QStringLiteral("Español"), QStringLiteral("Português"),
                               QStringLiteral("Русский"), QStringLiteral("中文"), QStringLiteral("日本語")};
    // Deutsch is entry 2 and so becomes command 155, the index the language tests trigger.
    for (int i = 0; i < 9; ++i)
        k[153 + i] = langs[i];
    // 162 to 166 are set one by one; 167 and 168 are left empty like 142 to 144.
    k[162] = QStringLiteral("action.toggle_auto_detect");
    k[163] = QStringLiteral("action.new_project");
    k[164] = QStringLiteral("action.extra_fiscora");
    k[165] = QStringLiteral("action.extra_drop");
    k[166] = QStringLiteral("action.info");
    const char *const sd[] = {"action.sd_add_table", "action.sd_add_fk", "action.sd_delete_sel",
                              "action.sd_auto_layout", "action.sd_zoom_fit", "action.sd_zoom_in",
                              "action.sd_zoom_out", "action.sd_import_ddl", "action.sd_import_db",
                              "action.sd_generate_ddl", "action.sd_save_schema", "action.sd_load_schema",
                              "action.sd_clear_schema", "action.sd_ai_generate", "action.sd_ai_refine"};
    // The last of the 15 entries goes to 169 + 14 = 183, the highest index in use, so ActionCount
    // has to be at least 184.
    for (int i = 0; i < 15; ++i)
        k[169 + i] = QString::fromLatin1(sd[i]);
    return k;
}

// A command that is missing from this map must have no shortcut at all. Three keys stand here
// twice: Ctrl+Shift+0 (57 and 173), F7 (32 and 178) and Ctrl+Shift+I (119 and 182). That is
// allowed only while their scopes keep them apart, which SharedKeysNeverMeetInOneScope checks.
const std::map<int, QString> ExpectedShortcuts = {
    {0, "Ctrl+T"}, {1, "Ctrl+W"}, {2, "Ctrl+Shift+E"}, {4, "Ctrl+S"}, {5, "Ctrl+Shift+S"}, {6, "Ctrl+Shift+O"},
    {17, "Ctrl+P"}, {18, "Alt+F4"}, {19, "Ctrl+Z"}, {20, "Ctrl+Y"}, {21, "Ctrl+Shift+C"}, {22, "Ctrl+H"},
    {23, "Ctrl+Shift+F"}, {26, "Ctrl+Shift+M"}, {29, "Ctrl+Shift+R"}, {30, "F5"}, {31, "F6"}, {32, "F7"},
    {33, "Ctrl+B"}, {34, "Ctrl+M"}, {35, "Ctrl+Shift+B"}, {50, "Ctrl+Shift+A"}, {51, "Ctrl+Space"},
    {56, "Ctrl+0"}, {57, "Ctrl+Shift+0"}, {60, "Ctrl+E"}, {64, "Ctrl+Shift+G"}, {65, "Ctrl+Shift+H"},
    {66, "Ctrl+I"}, {67, "Shift+F5"}, {69, "Ctrl+Shift+T"}, {70, "Delete"}, {74, "Ctrl+A"}, {75, "Escape"},
    {84, "Ctrl+D"}, {85, "Ctrl+F"}, {89, "Ctrl+Shift+P"}, {119, "Ctrl+Shift+I"}, {121, "Ctrl+Alt+T"},
    {122, "Ctrl+Alt+W"}, {128, "Ctrl+Alt+S"}, {131, "Ctrl+Shift+V"}, {133, "F1"}, {163, "Ctrl+N"},
    {173, "Ctrl+Shift+0"}, {174, "Ctrl+="}, {175, "Ctrl+-"}, {178, "F7"}, {182, "Ctrl+Shift+I"}};

// The upper bounds are tested in rising order, so each line covers just what the lines before it
// left over: 30 alone is Run, and 31 already falls through to Builder. The empty indexes would
// also get an answer from the last return, but the caller skips them before asking.
TCommandGroup ExpectedGroup(int i)
{
    if (i <= 3) return TCommandGroup::EditorTabs;
    if (i <= 6) return TCommandGroup::Project;
    if (i <= 29) return TCommandGroup::ExportEditor;
    if (i == 30) return TCommandGroup::Run;
    if (i <= 89) return TCommandGroup::Builder;
    if (i <= 112) return TCommandGroup::Database;
    if (i <= 134) return TCommandGroup::Workspace;
    if (i <= 141) return TCommandGroup::CompareUsers;
    // The upper bound matters as much as the lower one: without it 162 and 163 would be taken for
    // dialect or language entries.
    if (i >= 145 && i <= 161) return TCommandGroup::DialectLanguage;
    if (i == 163) return TCommandGroup::NewProject;
    if (i >= 169) return TCommandGroup::Designer;
    return TCommandGroup::CompareUsers; // 162, 164..166
}

} // namespace

// Walks the indexes rather than the table, so a missing command and a command in a slot meant to
// be empty both show up.
TEST(ActionTable, EveryCommandHasItsKeyShortcutAndGroup)
{
    const QStringList keys = ExpectedKeys();
    int filled = 0;
    for (int i = 0; i < ActionCount; ++i) {
        const TActionDef *d = FindAction(i);
        SCOPED_TRACE(i);
        // An empty slot has to be a true gap, with FindAction returning null instead of a blank
        // entry.
        if (keys[i].isEmpty()) {
            EXPECT_EQ(d, nullptr);
            continue;
        }
        // Has to be an assertion that stops the test, because the lines below dereference the
        // pointer.
        ASSERT_NE(d, nullptr);
        ++filled;
        // Read as UTF-8 because the language names are stored in the same field as the ASCII keys.
        EXPECT_EQ(QString::fromUtf8(d->Key), keys[i]);
        const auto sc = ExpectedShortcuts.find(i);
        // A null shortcut is turned into an empty text first. QString treats null and empty as
        // equal, so it then matches the QString() that stands for a command missing from the map.
        EXPECT_EQ(QString::fromLatin1(d->Shortcut ? d->Shortcut : ""),
                  sc == ExpectedShortcuts.end() ? QString() : sc->second);
        EXPECT_EQ(d->Group, ExpectedGroup(i));
    }
    // 142 from the first list, 8 dialects, 9 languages, 5 single entries and 15 designer commands
    // make 179.
    EXPECT_EQ(filled, 179);
    // The loop looks up one entry per index and would not notice a second entry with the same
    // index; the size does.
    EXPECT_EQ(ActionTable().size(), size_t(179));
}

TEST(ActionTable, CreationOrderAndRegisteredKeys)
{
    // The order in which the table lists its commands differs from index order: New project (163)
    // comes first, and 138 follows 139 to 141. The parts add up to 1 + 138 + 4 + 18 + 3 + 15 =
    // 179.
    std::vector<int> order;
    order.push_back(163);
    for (int i = 0; i <= 137; ++i) order.push_back(i);
    for (int i : {139, 140, 141, 138}) order.push_back(i);
    // Stops at 162, because 163 was already placed at the front.
    for (int i = 145; i <= 162; ++i) order.push_back(i);
    for (int i : {164, 165, 166}) order.push_back(i);
    for (int i = 169; i <= 183; ++i) order.push_back(i);
    std::vector<int> actual;
    for (const TActionDef &d : ActionTable()) actual.push_back(d.Index);
    // One comparison of the whole sequence covers order, gaps and duplicates together.
    EXPECT_EQ(actual, order);
    EXPECT_FALSE(IsRegisteredKey(140));
    EXPECT_FALSE(IsRegisteredKey(157));
    EXPECT_TRUE(IsRegisteredKey(163));
    // 143 has no command, so the lookup must also answer for an empty slot.
    EXPECT_FALSE(IsRegisteredKey(143));
    // The hint is fixed Italian text, whatever language the interface is in; CaptionsHintsAndSlots
    // sees the same words with English set.
    EXPECT_EQ(LanguageHint(155), QStringLiteral("Interfaccia in tedesco"));
}

// No two commands may be live on one key in the same place: Qt would fire neither.
TEST(ActionTable, SharedKeysNeverMeetInOneScope)
{
    // Gives two flags: live on the builder page, live on the designer page. DesignerPage scope
    // yields false and true, BuilderPage scope true and false, and every other scope counts as
    // live on both pages.
    auto pages = [](const TActionDef &d) {
        return std::pair{d.Scope != TKeyScope::DesignerPage, d.Scope != TKeyScope::BuilderPage};
    };
    for (const TActionDef &a : ActionTable())
        for (const TActionDef &b : ActionTable()) {
            // Comparing indexes drops an entry paired with itself and the mirrored pair, so each
            // two commands are looked at once. The null tests must come before the texts are
            // compared.
            if (a.Index >= b.Index || !a.Shortcut || !b.Shortcut || QString::fromLatin1(a.Shortcut) != b.Shortcut)
                continue;
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(a.Index).arg(b.Index).toStdString());
            const auto [ab, ad] = pages(a);
            const auto [bb, bd] = pages(b);
            const bool samePage = (ab && bb) || (ad && bd);
            // On a shared page two commands may still have one key if exactly one of them belongs
            // to the explorer and neither is window-wide, since the keyboard focus is in only one
            // place at a time. A window-wide command would be live in both places and clash.
            const bool focusSplit = (a.Scope == TKeyScope::Explorer) != (b.Scope == TKeyScope::Explorer) &&
                                    a.Scope != TKeyScope::Window && b.Scope != TKeyScope::Window;
            EXPECT_TRUE(!samePage || focusSplit);
        }
}

// Text fields handle these keys themselves. With a wider scope the menu would take Ctrl+Z or
// Delete away from someone typing in the editor.
TEST(ActionTable, StandardTextKeysBelongToTheDiagram)
{
    for (const char *key : {"Delete", "Ctrl+A", "Ctrl+Z", "Ctrl+Y", "Ctrl+Space", "Escape"})
        for (const TActionDef &d : ActionTable())
            if (d.Shortcut && QString::fromLatin1(d.Shortcut) == QLatin1String(key)) {
                EXPECT_EQ(d.Scope, TKeyScope::Diagram) << key;
            }
}

// ---------------------------------------------------------------- state rules

namespace {
// Cuts the result down to the watched commands, so a case names only what it is about and is not
// upset by other commands that happen to be enabled.
std::set<int> Enabled(const TCommandSituation &s, const std::set<int> &watch)
{
    const auto on = EnabledActions(s);
    std::set<int> r;
    for (int i : watch)
        if (on[size_t(i)])
            r.insert(i);
    return r;
}
} // namespace

TEST(ActionStates, NothingAttachedLeavesOnlyTheUnconditionalCommands)
{
    // A default situation has nothing attached: no editor, builder, explorer or designer.
    TCommandSituation s;
    std::set<int> on;
    const auto bits = EnabledActions(s);
    // Commands with the rule Left are kept out of the set, so the expectation below makes no
    // statement about them.
    for (const TActionDef &d : ActionTable())
        if (bits[size_t(d.Index)] && d.Rule != TStateRule::Left)
            on.insert(d.Index);
    EXPECT_EQ(on, (std::set<int>{166}));
    // New project depends on its callback, and the callback alone is enough to enable it.
    s.NewProjectCallback = true;
    EXPECT_TRUE(EnabledActions(s)[163]);
}

TEST(ActionStates, SituationsToEnabledCommands)
{
    // Set changes a default situation, Watch lists the commands to look at and Expected the ones
    // among them that must be on. An index in Expected that is missing from Watch can never match,
    // because Enabled filters by Watch.
    struct Case {
        const char *Name;
        std::function<void(TCommandSituation &)> Set;
        std::set<int> Watch;
        std::set<int> Expected;
    };
    // Many cases come in pairs that differ in one flag, to pin down which flag decides. With one
    // node Add relation (71) is off, with two it is on, while Remove relation (72) stays off.
    // EditorText without EditorTextTrimmed stands for text of blanks only: export SQL (7) accepts
    // it, but 164 and the explain commands (60, 62) do not.
    const std::vector<Case> cases = {
        {"undo follows editor text without builder", [](auto &s) { s.Editor = true; s.EditorText = true; },
         {19, 20}, {19}},
        {"undo follows the builder's stack when attached",
         [](auto &s) { s.Editor = true; s.EditorText = true; s.Builder = true; }, {19, 20}, {}},
        {"execute on the designer page without editor text", [](auto &s) { s.Designer = true; s.DesignerPage = true; },
         {30, 31}, {30}},
        {"execute and script with a connected editor", [](auto &s) { s.Editor = true; s.EditorText = true; s.EditorConnected = true; },
         {30, 31}, {30, 31}},
        {"script never on the designer page",
         [](auto &s) { s.Editor = s.EditorText = s.EditorConnected = s.DesignerPage = true; }, {31}, {}},
        {"connect and disconnect exclusive, closed", [](auto &s) { s.Explorer = true; }, {111, 112}, {111}},
        {"connect and disconnect exclusive, open", [](auto &s) { s.Explorer = s.Connected = true; }, {111, 112}, {112}},
        {"transactions", [](auto &s) { s.Explorer = s.Connected = true; }, {33, 34, 35}, {33}},
        {"inside a transaction", [](auto &s) { s.Explorer = s.Connected = s.InTransaction = true; }, {33, 34, 35}, {34, 35}},
        {"blank editor text", [](auto &s) { s.Editor = s.EditorText = true; }, {7, 164}, {7}},
        {"drop manager without the window's wizard", [](auto &s) { s.Explorer = s.Connected = true; }, {165}, {}},
        {"drop manager with the window's wizard", [](auto &s) { s.DropWizard = true; }, {165}, {165}},
        {"relations need two nodes", [](auto &s) { s.Builder = s.HasNodes = true; s.NodeCount = 1; }, {71}, {}},
        {"two nodes", [](auto &s) { s.Builder = s.HasNodes = true; s.NodeCount = 2; }, {71, 72}, {71}},
        {"history commands share the builder's history", [](auto &s) { s.Editor = s.Builder = true; s.EditorHistoryCount = 3; },
         {124, 125, 126, 127}, {126}},
        {"builder history present", [](auto &s) { s.Builder = true; s.BuilderHistoryCount = 1; },
         {124, 125, 126, 127}, {124, 125, 126, 127}},
        {"save project needs a modified project", [](auto &s) { s.Explorer = true; }, {4, 5, 6}, {5, 6}},
        {"designer commands", [](auto &s) { s.Designer = true; }, {169, 177, 183}, {169, 183}},
        {"designer import needs a connection", [](auto &s) { s.Designer = s.Explorer = s.Connected = true; }, {177}, {177}},
        {"one query tab", [](auto &s) { s.Builder = true; s.QueryTabCount = 1; }, {122, 123}, {123}},
        {"floating editor", [](auto &s) { s.Editor = s.EditorFloating = true; }, {27, 28}, {28}},
        {"explain the diagram's query", [](auto &s) { s.Builder = s.Connected = s.HasNodes = s.ExplainFlag = true; }, {60, 62}, {60, 62}},
        {"explain the editor's statement on an empty canvas",
         [](auto &s) { s.Builder = s.Editor = s.EditorText = s.EditorTextTrimmed = s.EditorConnected = true; }, {60, 62}, {60, 62}},
        {"nothing to explain in a blank editor", [](auto &s) { s.Builder = s.Editor = s.EditorText = s.EditorConnected = true; },
         {60, 62}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh situation for each case, so no flag leaks into the next one.
        TCommandSituation s;
        c.Set(s);
        EXPECT_EQ(Enabled(s, c.Watch), c.Expected);
    }
}

// ---------------------------------------------------------------- pure helpers

TEST(DesignerDDL, SplitsAtLineEndsOnly)
{
    // A semicolon ends a statement only as the last thing on its line, and is then dropped. Two
    // statements on one line therefore stay one piece with the inner semicolon kept, while "SELECT
    // 1 -- note;" loses its semicolon although that stands in a comment. Pieces made only of
    // comments disappear, CRLF becomes LF and blanks at line ends are cut.
    struct Case { const char *Script; QStringList Expected; };
    const Case cases[] = {
        {"", {}},
        {"-- only\n  -- comments\n\n", {}},
        {"CREATE TABLE a (id INT);\nCREATE TABLE b (id INT);\n", {"CREATE TABLE a (id INT)", "CREATE TABLE b (id INT)"}},
        {"CREATE TABLE a (id INT); CREATE TABLE b (id INT);", {"CREATE TABLE a (id INT); CREATE TABLE b (id INT)"}},
        {"CREATE TABLE a (\r\n  id INT   \r\n);\r\nCREATE INDEX i ON a (id)", {"CREATE TABLE a (\n  id INT\n)", "CREATE INDEX i ON a (id)"}},
        {"SELECT 1 -- note;\n", {"SELECT 1 -- note"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Script);
        EXPECT_EQ(SplitDesignerDDL(QString::fromLatin1(c.Script)), c.Expected);
    }
    // The SQL builders answer with a lone comment line when a dialect lacks a feature, and this
    // check tells such an answer from a script that does something.
    EXPECT_TRUE(IsCommentOnlyScript(QStringLiteral("-- Rebuild index not supported for this dialect")));
    EXPECT_FALSE(IsCommentOnlyScript(QStringLiteral("DROP VIEW v;")));
}

TEST(ObjectNames, QuotedForTheDialectPartByPart)
{
    // A name is split at its dots and each part quoted by itself, so sales.orders becomes
    // "sales"."orders" and not one quoted name. A closing quote character inside a part is
    // doubled: we]ird turns into [we]]ird], and t`1 into `t``1`.
    struct Case { const char *Name; TSQLDialect Dialect; const char *Expected; };
    const Case cases[] = {
        {"orders", sdPostgreSQL, "\"orders\""},
        {"sales.orders", sdPostgreSQL, "\"sales\".\"orders\""},
        {"dbo.Order Items", sdSQLServer, "[dbo].[Order Items]"},
        {"we]ird", sdSQLServer, "[we]]ird]"},
        {"shop.t`1", sdMySQL, "`shop`.`t``1`"},
        {"a\"b", sdSQLite, "\"a\"\"b\""},
        {"X", sdFirebird, "\"X\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(QuoteObjectName(QString::fromUtf8(c.Name), c.Dialect), QString::fromUtf8(c.Expected));
    }
}
