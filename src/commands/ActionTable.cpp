#include "commands/ActionTable.h"

#include <array>

namespace qv {

namespace {

using G = TCommandGroup;
using R = TStateRule;
using K = TKeyScope;

constexpr const char *Tools = "database tools";

const std::vector<TActionDef> Table = {
    {163, "action.new_project", nullptr, "Ctrl+N", G::NewProject, R::NewProject, K::Window, nullptr},
    {0, "action.new_editor_tab", nullptr, "Ctrl+T", G::EditorTabs, R::Editor, K::Window, nullptr},
    {1, "action.close_editor_tab", nullptr, "Ctrl+W", G::EditorTabs, R::EditorTabs, K::Window, nullptr},
    {2, "action.save_editor_tab", nullptr, "Ctrl+Shift+E", G::EditorTabs, R::EditorModified, K::Window, nullptr},
    {3, "action.load_editor_tab", nullptr, nullptr, G::EditorTabs, R::Editor, K::Window, nullptr},
    {4, "action.save_project", nullptr, "Ctrl+S", G::Project, R::ExplorerModified, K::Window, nullptr},
    {5, "action.save_project_as", nullptr, "Ctrl+Shift+S", G::Project, R::Explorer, K::Window, nullptr},
    {6, "action.load_project", nullptr, "Ctrl+Shift+O", G::Project, R::Explorer, K::Window, nullptr},
    {7, "action.export_sql", nullptr, nullptr, G::ExportEditor, R::EditorText, K::Window, nullptr},
    {8, "action.export_xml", nullptr, nullptr, G::ExportEditor, R::EditorTextConnected, K::Window, nullptr},
    {9, "action.export_excel", nullptr, nullptr, G::ExportEditor, R::EditorTextConnected, K::Window, nullptr},
    {10, "action.export_csv", nullptr, nullptr, G::ExportEditor, R::EditorTextConnected, K::Window, nullptr},
    {11, "action.export_json", nullptr, nullptr, G::ExportEditor, R::EditorTextConnected, K::Window, nullptr},
    {12, "action.export_svg", nullptr, nullptr, G::ExportEditor, R::Svg, K::Window, nullptr},
    {13, "action.export_png", nullptr, nullptr, G::ExportEditor, R::Png, K::Window, nullptr},
    {14, "action.export_html", nullptr, nullptr, G::ExportEditor, R::HasNodes, K::Window, nullptr},
    {15, "action.export_ddl", nullptr, nullptr, G::ExportEditor, R::Ddl, K::Window, nullptr},
    {16, "action.export_markdown", nullptr, nullptr, G::ExportEditor, R::HasNodes, K::Window, nullptr},
    {17, "action.print_diagram", nullptr, "Ctrl+P", G::ExportEditor, R::HasNodes, K::Window, nullptr},
    {18, "action.exit", nullptr, "Alt+F4", G::ExportEditor, R::Left, K::Window, nullptr},
    {19, "action.undo", nullptr, "Ctrl+Z", G::ExportEditor, R::Undo, K::Diagram, nullptr},
    {20, "action.redo", nullptr, "Ctrl+Y", G::ExportEditor, R::Redo, K::Diagram, nullptr},
    {21, "action.copy_all_sql", nullptr, "Ctrl+Shift+C", G::ExportEditor, R::EditorText, K::Window, nullptr},
    {22, "action.find_replace", nullptr, "Ctrl+H", G::ExportEditor, R::EditorText, K::Window, nullptr},
    {23, "action.format_sql", nullptr, "Ctrl+Shift+F", G::ExportEditor, R::EditorText, K::Window, nullptr},
    {24, "action.format_options", nullptr, nullptr, G::ExportEditor, R::Editor, K::Window, nullptr},
    {25, "action.clear_editor", nullptr, nullptr, G::ExportEditor, R::EditorText, K::Window, nullptr},
    {26, "action.free_mode", nullptr, "Ctrl+Shift+M", G::ExportEditor, R::EditorAndBuilder, K::Window, nullptr},
    {27, "action.float_editor", nullptr, nullptr, G::ExportEditor, R::NotFloating, K::Window, nullptr},
    {28, "action.dock_editor", nullptr, nullptr, G::ExportEditor, R::Floating, K::Window, nullptr},
    {29, "action.find_rename_global", nullptr, "Ctrl+Shift+R", G::ExportEditor, R::HasNodes, K::Window, nullptr},
    {30, "action.execute", nullptr, "F5", G::Run, R::Execute, K::WorkArea, nullptr},
    {31, "action.execute_script", nullptr, "F6", G::Builder, R::ExecuteScript, K::Window, nullptr},
    {32, "action.execute_active", nullptr, "F7", G::Builder, R::ExecuteActive, K::BuilderPage, nullptr},
    {33, "action.begin_tx", nullptr, "Ctrl+B", G::Builder, R::BeginTx, K::Window, nullptr},
    {34, "action.commit_tx", nullptr, "Ctrl+M", G::Builder, R::InTx, K::Window, nullptr},
    {35, "action.rollback_tx", nullptr, "Ctrl+Shift+B", G::Builder, R::InTx, K::Window, nullptr},
    {36, "action.gen_select", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {37, "action.gen_insert", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {38, "action.gen_insert_multi", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {39, "action.gen_update", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {40, "action.gen_delete", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {41, "action.gen_merge", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {42, "action.gen_truncate", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {43, "action.gen_ddl", nullptr, nullptr, G::Builder, R::Ddl, K::Window, nullptr},
    {44, "action.gen_ddl_alter", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {45, "action.gen_create_view", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {46, "action.gen_temp_table", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {47, "action.gen_pivot", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {48, "action.gen_unpivot", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {49, "action.gen_comments", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {50, "action.ai_query", nullptr, "Ctrl+Shift+A", G::Builder, R::BuilderOrExplorer, K::Window, nullptr},
    {51, "action.toggle_intellisense", nullptr, "Ctrl+Space", G::Builder, R::Editor, K::Diagram, nullptr},
    {52, "action.toggle_line_numbers", nullptr, nullptr, G::Builder, R::Editor, K::Window, nullptr},
    {53, "action.toggle_dark_mode", nullptr, nullptr, G::Builder, R::EditorOrBuilder, K::Window, nullptr},
    {54, "action.toggle_mini_map", nullptr, nullptr, G::Builder, R::Builder, K::Window, nullptr},
    {55, "action.toggle_side_panel", nullptr, nullptr, G::Builder, R::Builder, K::Window, nullptr},
    {56, "action.zoom_to_fit", nullptr, "Ctrl+0", G::Builder, R::HasNodes, K::Window, nullptr},
    {57, "action.zoom_to_selection", nullptr, "Ctrl+Shift+0", G::Builder, R::HasNodes, K::BuilderPage, nullptr},
    {58, "action.reset_view", nullptr, nullptr, G::Builder, R::Builder, K::Window, nullptr},
    {59, "action.toggle_er_mode", nullptr, nullptr, G::Builder, R::Builder, K::Window, nullptr},
    {60, "action.show_explain", nullptr, "Ctrl+E", G::Builder, R::ShowExplain, K::Window, nullptr},
    {61, "action.hide_explain", nullptr, nullptr, G::Builder, R::HideExplain, K::Window, nullptr},
    {62, "action.show_explain_graph", nullptr, nullptr, G::Builder, R::ShowExplain, K::Window, nullptr},
    {63, "action.compare_explain", nullptr, nullptr, G::Builder, R::BuilderConnectedNodes, K::Window, nullptr},
    {64, "action.toggle_messages", nullptr, "Ctrl+Shift+G", G::Builder, R::Editor, K::Window, nullptr},
    {65, "action.show_history", nullptr, "Ctrl+Shift+H", G::Builder, R::Editor, K::Window, nullptr},
    {66, "action.import_schema", nullptr, "Ctrl+I", G::Builder, R::ImportSchema, K::Window, nullptr},
    // F5 is Execute's: one key names one command in the menus wherever the focus is.
    {67, "action.refresh_tree", nullptr, "Shift+F5", G::Builder, R::Explorer, K::Explorer, nullptr},
    {68, "action.expand_root", nullptr, nullptr, G::Builder, R::Explorer, K::Window, nullptr},
    {69, "action.add_table", nullptr, "Ctrl+Shift+T", G::Builder, R::Builder, K::Window, nullptr},
    {70, "action.remove_table", nullptr, "Delete", G::Builder, R::HasNodes, K::Diagram, nullptr},
    {71, "action.add_relation", nullptr, nullptr, G::Builder, R::AddRelation, K::Window, nullptr},
    {72, "action.remove_relation", nullptr, nullptr, G::Builder, R::RemoveRelation, K::Window, nullptr},
    {73, "action.clear_diagram", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {74, "action.select_all", nullptr, "Ctrl+A", G::Builder, R::HasNodes, K::Diagram, nullptr},
    {75, "action.deselect_all", nullptr, "Escape", G::Builder, R::HasNodes, K::Diagram, nullptr},
    {76, "action.auto_alias_all", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {77, "action.add_cte", nullptr, nullptr, G::Builder, R::Builder, K::Window, nullptr},
    {78, "action.add_where_group", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {79, "action.clear_where", nullptr, nullptr, G::Builder, R::ClearWhere, K::Window, nullptr},
    {80, "action.add_annotation", nullptr, nullptr, G::Builder, R::Builder, K::Window, nullptr},
    {81, "action.add_subquery", nullptr, nullptr, G::Builder, R::Builder, K::Window, nullptr},
    {82, "action.add_proc_node", nullptr, nullptr, G::Builder, R::Builder, K::Window, nullptr},
    {83, "action.add_self_join", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {84, "action.duplicate_table", nullptr, "Ctrl+D", G::Builder, R::HasNodes, K::Window, nullptr},
    {85, "action.search_diagram", nullptr, "Ctrl+F", G::Builder, R::Builder, K::Diagram, nullptr},
    {86, "action.show_search_dialog", nullptr, nullptr, G::Builder, R::Builder, K::Window, nullptr},
    {87, "action.scalar_func_wiz", nullptr, nullptr, G::Builder, R::HasNodes, K::Window, nullptr},
    {88, "action.analyze_field", nullptr, nullptr, G::Builder, R::BuilderConnectedNodes, K::Window, nullptr},
    {89, "action.show_param_panel", nullptr, "Ctrl+Shift+P", G::Builder, R::BuilderConnected, K::Window, nullptr},
    {90, "action.create_table", nullptr, nullptr, G::Database, R::Explorer, K::Window, nullptr},
    {91, "action.alter_table", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {92, "action.drop_table", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {93, "action.create_index", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {94, "action.drop_index", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {95, "action.rebuild_index", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {96, "action.create_trigger", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {97, "action.drop_trigger", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {98, "action.toggle_trigger", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {99, "action.create_view", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {100, "action.drop_view", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {101, "action.create_proc", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {102, "action.drop_proc", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {103, "action.exec_proc", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {104, "action.create_fk", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {105, "action.drop_fk", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {106, "action.create_seq", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {107, "action.drop_seq", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {108, "action.reset_seq", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {109, "action.select_top_n", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {110, "action.new_connection", nullptr, nullptr, G::Database, R::Explorer, K::Window, nullptr},
    {111, "action.connect", nullptr, nullptr, G::Database, R::Connect, K::Window, nullptr},
    {112, "action.disconnect", nullptr, nullptr, G::Database, R::Connected, K::Window, nullptr},
    {113, "action.load_connections", nullptr, nullptr, G::Workspace, R::Explorer, K::Window, nullptr},
    {114, "action.enable_auto_save", nullptr, nullptr, G::Workspace, R::EnableAutoSave, K::Window, nullptr},
    {115, "action.disable_auto_save", nullptr, nullptr, G::Workspace, R::DisableAutoSave, K::Window, nullptr},
    {116, "action.backup_db", nullptr, nullptr, G::Workspace, R::Connected, K::Window, nullptr},
    {117, "action.restore_db", nullptr, nullptr, G::Workspace, R::Connected, K::Window, nullptr},
    {118, "action.import_data", nullptr, nullptr, G::Workspace, R::Connected, K::Window, Tools},
    {119, "action.feed_schema", nullptr, "Ctrl+Shift+I", G::Workspace, R::FeedSchema, K::BuilderPage, nullptr},
    {120, "action.execute_active_query", nullptr, nullptr, G::Workspace, R::Connected, K::Window, nullptr},
    {121, "action.new_query_tab", nullptr, "Ctrl+Alt+T", G::Workspace, R::Builder, K::Window, nullptr},
    {122, "action.remove_query_tab", nullptr, "Ctrl+Alt+W", G::Workspace, R::RemoveQueryTab, K::Window, nullptr},
    {123, "action.rename_query_tab", nullptr, nullptr, G::Workspace, R::RenameQueryTab, K::Window, nullptr},
    {124, "action.show_qb_history", nullptr, nullptr, G::Workspace, R::BuilderHistory, K::Window, nullptr},
    {125, "action.clear_qb_history", nullptr, nullptr, G::Workspace, R::BuilderHistory, K::Window, nullptr},
    // Loading and saving act on the builder's history, so they follow the builder's history too.
    {126, "action.load_history", nullptr, nullptr, G::Workspace, R::Builder, K::Window, nullptr},
    {127, "action.save_history", nullptr, nullptr, G::Workspace, R::BuilderHistory, K::Window, nullptr},
    {128, "action.show_snippets", nullptr, "Ctrl+Alt+S", G::Workspace, R::Builder, K::Window, nullptr},
    {129, "action.load_snippets", nullptr, nullptr, G::Workspace, R::Builder, K::Window, nullptr},
    {130, "action.save_snippets", nullptr, nullptr, G::Workspace, R::Snippets, K::Window, nullptr},
    {131, "action.validate", nullptr, "Ctrl+Shift+V", G::Workspace, R::HasNodes, K::Window, nullptr},
    {132, "action.load_demo", nullptr, nullptr, G::Workspace, R::Builder, K::Window, nullptr},
    {133, "action.shortcut_help", nullptr, "F1", G::Workspace, R::EditorOrBuilder, K::Window, nullptr},
    {134, "action.perf_advisor", nullptr, nullptr, G::Workspace, R::BuilderConnected, K::Window, nullptr},
    {135, "action.schema_compare", nullptr, nullptr, G::CompareUsers, R::SchemaCompare, K::Window, nullptr},
    {136, "action.data_compare", nullptr, nullptr, G::CompareUsers, R::Connected, K::Window, nullptr},
    {137, "action.tag_compare", nullptr, nullptr, G::CompareUsers, R::Explorer, K::Window, nullptr},
    {139, "auth.action_manage_users", "auth.hint_manage_users", nullptr, G::CompareUsers, R::Admin, K::Window, nullptr},
    {140, "auth.action_change_password", "auth.hint_change_password", nullptr, G::CompareUsers, R::LoggedIn, K::Window,
     nullptr},
    {141, "auth.action_logout", "auth.hint_logout", nullptr, G::CompareUsers, R::LoggedIn, K::Window, nullptr},
    {138, "action.find_usage", nullptr, nullptr, G::CompareUsers, R::Connected, K::Window, nullptr},
    {145, "dialect.standard", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {146, "dialect.sqlserver", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {147, "dialect.oracle", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {148, "dialect.mysql", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {149, "dialect.postgresql", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {150, "dialect.firebird", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {151, "dialect.interbase", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {152, "dialect.sqlite", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {153, "English", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {154, "Italiano", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {155, "Deutsch", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {156, "Fran\u00e7ais", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {157, "Espa\u00f1ol", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {158, "Portugu\u00eas", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {159, "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {160, "\u4e2d\u6587", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {161, "\u65e5\u672c\u8a9e", nullptr, nullptr, G::DialectLanguage, R::Left, K::Window, nullptr},
    {162, "action.toggle_auto_detect", nullptr, nullptr, G::CompareUsers, R::Left, K::Window, nullptr},
    {164, "action.extra_fiscora", nullptr, nullptr, G::CompareUsers, R::ExtraFiscora, K::Window, nullptr},
    {165, "action.extra_drop", nullptr, nullptr, G::CompareUsers, R::DropWizard, K::Window, nullptr},
    {166, "action.info", nullptr, nullptr, G::CompareUsers, R::Always, K::Window, nullptr},
    {169, "action.sd_add_table", nullptr, nullptr, G::Designer, R::Designer, K::Window, nullptr},
    {170, "action.sd_add_fk", nullptr, nullptr, G::Designer, R::Designer, K::Window, nullptr},
    {171, "action.sd_delete_sel", nullptr, nullptr, G::Designer, R::Designer, K::Window, nullptr},
    {172, "action.sd_auto_layout", nullptr, nullptr, G::Designer, R::Designer, K::Window, nullptr},
    {173, "action.sd_zoom_fit", nullptr, "Ctrl+Shift+0", G::Designer, R::Designer, K::DesignerPage, nullptr},
    {174, "action.sd_zoom_in", nullptr, "Ctrl+=", G::Designer, R::Designer, K::Window, nullptr},
    {175, "action.sd_zoom_out", nullptr, "Ctrl+-", G::Designer, R::Designer, K::Window, nullptr},
    {176, "action.sd_import_ddl", nullptr, nullptr, G::Designer, R::Designer, K::Window, nullptr},
    {177, "action.sd_import_db", nullptr, nullptr, G::Designer, R::DesignerConnected, K::Window, nullptr},
    {178, "action.sd_generate_ddl", nullptr, "F7", G::Designer, R::Designer, K::DesignerPage, nullptr},
    {179, "action.sd_save_schema", nullptr, nullptr, G::Designer, R::Designer, K::Window, nullptr},
    {180, "action.sd_load_schema", nullptr, nullptr, G::Designer, R::Designer, K::Window, nullptr},
    {181, "action.sd_clear_schema", nullptr, nullptr, G::Designer, R::Designer, K::Window, nullptr},
    {182, "action.sd_ai_generate", nullptr, "Ctrl+Shift+I", G::Designer, R::Designer, K::DesignerPage, nullptr},
    {183, "action.sd_ai_refine", nullptr, nullptr, G::Designer, R::Designer, K::Window, nullptr},
};

const std::array<const TActionDef *, ActionCount> &Slots()
{
    static const std::array<const TActionDef *, ActionCount> bySlot = [] {
        std::array<const TActionDef *, ActionCount> s{};
        for (const TActionDef &d : Table)
            s[size_t(d.Index)] = &d;
        return s;
    }();
    return bySlot;
}

} // namespace

const std::vector<TActionDef> &ActionTable() { return Table; }

const TActionDef *FindAction(int index)
{
    if (index < 0 || index >= ActionCount)
        return nullptr;
    return Slots()[size_t(index)];
}

int ActionIndexOfKey(const QString &key)
{
    for (const TActionDef &d : Table)
        if (key == QString::fromUtf8(d.Key))
            return d.Index;
    return -1;
}

bool IsRegisteredKey(int index)
{
    return FindAction(index) && !(index >= 139 && index <= 141) && !(index >= 153 && index <= 161);
}

QString LanguageHint(int index)
{
    static const char *const names[] = {"inglese", "italiano", "tedesco", "francese", "spagnolo",
                                        "portoghese", "russo", "cinese", "giapponese"};
    if (index < 153 || index > 161)
        return {};
    return QStringLiteral("Interfaccia in ") + QString::fromLatin1(names[index - 153]);
}

bool RuleHolds(TStateRule rule, const TCommandSituation &s)
{
    switch (rule) {
    case R::Left:
    case R::Always: return true;
    case R::NewProject: return s.NewProjectCallback;
    case R::Editor: return s.Editor;
    case R::EditorTabs: return s.Editor && s.EditorTabCount >= 1;
    case R::EditorModified: return s.Editor && s.EditorModified;
    case R::ExplorerModified: return s.Explorer && s.Modified;
    case R::Explorer: return s.Explorer;
    case R::EditorText: return s.EditorText;
    case R::EditorTextConnected: return s.EditorText && s.EditorConnected;
    case R::Svg: return s.HasNodes && s.SvgFlag;
    case R::Png: return s.HasNodes && s.PngFlag;
    case R::Ddl: return s.HasNodes && s.DdlFlag;
    case R::HasNodes: return s.HasNodes;
    case R::Undo: return s.Builder ? s.CanUndo : s.EditorText;
    case R::Redo: return s.Builder && s.CanRedo;
    case R::EditorAndBuilder: return s.Editor && s.Builder;
    case R::NotFloating: return s.Editor && !s.EditorFloating;
    case R::Floating: return s.Editor && s.EditorFloating;
    case R::Execute: return (s.DesignerPage && s.Designer) || (s.EditorText && s.EditorConnected);
    case R::ExecuteScript: return s.EditorText && s.EditorConnected && !s.DesignerPage;
    case R::ExecuteActive: return s.Builder && s.Connected && s.HasNodes;
    case R::BeginTx: return s.Connected && !s.InTransaction;
    case R::InTx: return s.InTransaction;
    case R::BuilderOrExplorer: return s.Builder || s.Explorer;
    case R::EditorOrBuilder: return s.Editor || s.Builder;
    case R::Builder: return s.Builder;
    // An empty canvas explains the editor's statement.
    case R::ShowExplain:
        return s.Builder && ((s.Connected && s.HasNodes && s.ExplainFlag) || (!s.HasNodes && s.EditorTextTrimmed && s.EditorConnected));
    case R::HideExplain: return s.Builder && s.ExplainVisible;
    case R::BuilderConnectedNodes: return s.Builder && s.Connected && s.HasNodes;
    case R::ImportSchema: return s.Builder && s.Connected && s.NoImportRunning;
    case R::FeedSchema: return s.Explorer && s.Editor && s.Connected;
    case R::AddRelation: return s.Builder && s.NodeCount > 1;
    case R::RemoveRelation: return s.Builder && s.RelationCount > 0;
    case R::ClearWhere: return s.Builder && s.WhereNodeCount > 0;
    case R::BuilderConnected: return s.Builder && s.Connected;
    case R::Connected: return s.Connected;
    case R::Connect: return s.Explorer && !s.Connected;
    case R::EnableAutoSave: return s.Builder && !s.AutoSaveOn;
    case R::DisableAutoSave: return s.Builder && s.AutoSaveOn;
    case R::RemoveQueryTab: return s.Builder && s.QueryTabCount > 1;
    case R::RenameQueryTab: return s.Builder && s.QueryTabCount >= 1;
    case R::BuilderHistory: return s.Builder && s.BuilderHistoryCount >= 1;
    case R::EditorHistory: return s.Editor && s.EditorHistoryCount >= 1;
    case R::Snippets: return s.Builder && s.SnippetCount >= 1;
    case R::SchemaCompare: return s.HasNodes || s.Connected;
    case R::ExtraFiscora: return s.Editor && s.EditorTextTrimmed;
    case R::DropWizard: return s.DropWizard;
    case R::Admin: return s.LoggedIn && s.Admin;
    case R::LoggedIn: return s.LoggedIn;
    case R::Designer: return s.Designer;
    case R::DesignerConnected: return s.Designer && s.Connected;
    }
    return false;
}

std::bitset<ActionCount> EnabledActions(const TCommandSituation &s)
{
    std::bitset<ActionCount> on;
    for (const TActionDef &d : Table)
        on[size_t(d.Index)] = RuleHolds(d.Rule, s);
    return on;
}

namespace {
using MK = TMenuItemKind;
TMenuLayoutItem M(const char *key) { return {MK::Menu, -1, key}; }
TMenuLayoutItem A(int index) { return {MK::Action, index, nullptr}; }
const TMenuLayoutItem S{MK::Separator, -1, nullptr};
const TMenuLayoutItem E{MK::End, -1, nullptr};
} // namespace

const std::vector<TMenuLayoutItem> &MenuLayout()
{
    static const std::vector<TMenuLayoutItem> layout = {
        M("menu.file"), A(163), S, A(0), A(1), S, A(2), A(3), S, A(4), A(5), A(6), S,
        M("menu.recent_files"), E, S,
        M("menu.export"), A(7), A(15), A(16), S, A(10), A(11), A(8), A(9), S, A(12), A(13), A(14), E, S,
        A(17), S, A(18), E,
        M("menu.edit"), A(19), A(20), S, A(21), A(22), A(29), S, A(23), A(24), S, A(25), A(26), S, A(27), A(28), E,
        M("menu.query"), A(30), A(31), A(32), S, A(33), A(34), A(35), S,
        M("menu.gendml"), A(36), A(37), A(38), A(39), A(40), A(41), A(42), E,
        M("menu.genddl"), A(43), A(44), A(45), A(46), A(47), A(48), A(49), E, S, A(50), E,
        M("menu.view"), A(51), A(52), A(64), A(65), S, A(53), A(54), A(55), A(59), S, A(56), A(57), A(58), S,
        M("menu.explain"), A(60), A(62), A(63), A(61), E, E,
        M("menu.schema"), A(66), A(67), A(68), A(119), S, A(69), A(70), A(84), A(83), S, A(71), A(72), S,
        A(77), A(80), A(81), A(82), S, A(76), S, M("menu.where"), A(78), A(79), E, S, A(85), A(86), S,
        A(74), A(75), A(73), S, A(87), A(88), A(89), E,
        M("menu.schema_designer"), A(181), S, A(169), A(170), A(171), S, A(172), A(173), A(174), A(175), S,
        A(176), A(177), A(178), S, A(179), A(180), S, A(182), A(183), E,
        M("menu.ddl"), M("menu.ddl.table"), A(90), A(91), A(92), E, M("menu.ddl.index"), A(93), A(94), A(95), E,
        M("menu.ddl.trigger"), A(96), A(97), A(98), E, M("menu.ddl.view"), A(99), A(100), E,
        M("menu.ddl.proc"), A(101), A(102), A(103), E, M("menu.ddl.fk"), A(104), A(105), E,
        M("menu.ddl.seq"), A(106), A(107), A(108), E, S, A(109), E,
        M("menu.connection"), A(110), A(111), A(112), A(113), S, A(114), A(115), S, A(116), A(117), A(118), S,
        A(120), E,
        M("menu.tab"), A(0), A(1), S, A(121), A(122), A(123), E,
        M("menu.snippet"), A(128), A(129), A(130), S, A(124), A(125), A(126), A(127), E,
        M("menu.tools"), A(131), A(134), A(135), A(136), A(137), A(138), S, A(139), A(140), A(141), S, A(132),
        A(133), E,
        M("menu.settings"), M("menu.dialect"), A(145), A(146), A(147), A(148), A(149), A(150), A(151), A(152), E,
        A(162), S, M("menu.lang"), A(153), A(154), A(155), A(156), A(157), A(158), A(159), S, A(160), A(161), E,
        E,
        M("menu.extra"), A(164), A(165), E,
        M("menu.help"), A(166), E,
    };
    return layout;
}

const std::vector<TToolLayoutItem> &ToolbarLayout()
{
    using T = TToolGroup;
    static const std::vector<TToolLayoutItem> layout = {
        {163, T::Common}, {6, T::Common}, {4, T::Common}, {5, T::Common}, {-1, T::Common}, {111, T::Common},
        {112, T::Common}, {-1, T::Builder}, {30, T::Builder}, {31, T::Builder}, {-1, T::Builder}, {33, T::Builder},
        {34, T::Builder}, {35, T::Builder}, {-1, T::Builder}, {19, T::Builder}, {20, T::Builder}, {-1, T::Builder},
        {23, T::Builder}, {-1, T::Builder}, {50, T::Builder}, {135, T::Builder}, {136, T::Builder},
        {137, T::Builder}, {-1, T::Designer}, {169, T::Designer}, {170, T::Designer}, {171, T::Designer},
        {172, T::Designer}, {173, T::Designer}, {174, T::Designer}, {175, T::Designer}, {176, T::Designer},
        {177, T::Designer}, {178, T::Designer}, {179, T::Designer}, {180, T::Designer}, {181, T::Designer},
        {182, T::Designer}, {183, T::Designer},
    };
    return layout;
}

const std::vector<TLanguageEntry> &LanguageEntries()
{
    static const std::vector<TLanguageEntry> entries = {
        {153, "en", 0}, {154, "it", 1}, {155, "de", 2}, {156, "fr", 3}, {157, "es", 4},
        {158, "pt", 5}, {159, "ru", 0}, {160, "zh", 0}, {161, "ja", 0},
    };
    return entries;
}

} // namespace qv
