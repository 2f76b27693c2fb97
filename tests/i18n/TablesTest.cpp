// The built-in tables against the key inventory, the count tables, the texts
// that must stand as written and the text conventions. Tests named ...Other...
// check the Russian, German, French, Spanish, Portuguese, Chinese and Japanese
// blocks and skip only while those blocks are still empty.
#include "I18nTestData.h"

#include "TestSupport.h"
#include "i18n/LangTables.h"

#include <QFile>

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

using namespace qvtest;
namespace lang = qv::lang;

namespace {

// GTEST_SKIP returns from the function it stands in, so the macro has to be used directly in a
// TEST body, ahead of its checks. Inside a helper it would leave only that helper and the test
// would run on. The do/while (0) wrapper makes the use a single statement that ends with a
// semicolon, so it also fits an unbraced if.
#define SKIP_WITHOUT_OTHER_LANGUAGES()                                                                   \
    do {                                                                                                 \
        if (OtherLanguagesMissing())                                                                     \
            GTEST_SKIP() << "the ru/de/fr/es/pt/zh/ja blocks are not written yet (CoreDe.Count == 0)"; \
    } while (0)

// Looks the language up with find rather than at: a language without a table gives an empty set
// instead of an exception, and ExpectKeySet then reports every expected key as lacking.
std::set<QString> KeysOf(const QString &language)
{
    std::set<QString> keys;
    const auto t = BuiltTables().Tables.find(language);
    if (t != BuiltTables().Tables.end())
        for (const auto &[k, cell] : t->second)
            keys.insert(k);
    return keys;
}

// Every table holds every key of the inventory, whatever its class.
std::set<QString> ExpectedKeysOf(const QString &)
{
    // The language is ignored on purpose, hence the unnamed parameter: all tables are measured
    // against the same set. A key listed twice in the inventory collapses to one here; the
    // LangInventory test is where the counts would show it.
    std::set<QString> keys;
    for (const TInventoryKey &k : Inventory())
        keys.insert(k.Key);
    return keys;
}

// Compares in both directions with one expectation per key, so a failing run names each key that
// is lacking or surplus. Comparing the two sets at once would report a single failure for the
// whole table.
void ExpectKeySet(const QString &language)
{
    const std::set<QString> held = KeysOf(language), expected = ExpectedKeysOf(language);
    for (const QString &k : expected)
        EXPECT_TRUE(held.count(k)) << language.toStdString() << " lacks " << k.toStdString();
    for (const QString &k : held)
        EXPECT_TRUE(expected.count(k)) << language.toStdString() << " holds " << k.toStdString()
                                       << ", which its class keeps out";
}

// Expected figures for one table. Language serves both as the code used to find the table and as
// the Origin value that marks a text as the table's own. When each cell originates from the
// language itself, English or Italian, the last three counts add up to Keys.
struct TTotals {
    const char *Language;
    int Keys, Own, CarriedEn, CarriedIt;
};

// Tallies the cells of one table by Origin and compares the tallies with the expected figures. A
// code without a table makes at throw, which GoogleTest by default reports as a failure of the
// running test.
void ExpectTotals(const TTotals &t)
{
    const TOriginTable &table = BuiltTables().Tables.at(QString::fromLatin1(t.Language));
    int own = 0, en = 0, it = 0;
    for (const auto &[k, cell] : table) {
        // The own-language branch must come first: for the "en" table an English origin has to
        // count as own, which is why its row reads 1898 own and 0 carried. A cell with any other
        // origin raises none of the three counters, so it shows up as a shortfall in own while the
        // table size still matches.
        if (cell.Origin == QLatin1String(t.Language))
            ++own;
        else if (cell.Origin == QLatin1String("en"))
            ++en;
        else if (cell.Origin == QLatin1String("it"))
            ++it;
    }
    EXPECT_EQ(int(table.size()), t.Keys) << t.Language;
    EXPECT_EQ(own, t.Own) << t.Language;
    EXPECT_EQ(en, t.CarriedEn) << t.Language;
    EXPECT_EQ(it, t.CarriedIt) << t.Language;
}

// Checks the own/held column of one language in the namespace table.
void ExpectNamespaceCounts(const QString &language)
{
    // The file holds one row per namespace with cells parted by single spaces: the namespace in
    // cell 0, and from cell 2 on one own/held pair per language. Cell 1 is not read here.
    QFile f(DataDir(QStringLiteral("i18n")) + QStringLiteral("/namespace_counts.txt"));
    // A failed ASSERT returns from this helper only, not from the test that called it, so a caller
    // looping over languages goes on to the next one and reports the unreadable file again.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // This list fixes the column order of the file, so the two must change together. Italian has
    // no column: indexOf would give -1 for "it" and the helper would read cell 1, so call it just
    // for the eight codes listed. For "de" the index is 2, which selects cell 4.
    const int column = QStringList{"en", "ru", "de", "fr", "es", "pt", "zh", "ja"}.indexOf(language);
    const TOriginTable &table = BuiltTables().Tables.at(language);
    int rows = 0;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Besides # comments this drops the empty piece that split yields after a final newline;
        // without it cells[2 + column] would run past the end of a one-cell list.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty parts are kept by this split, so two spaces in a row in the file would shift the
        // later columns by one.
        const QStringList cells = line.split(QLatin1Char(' '));
        const QString ns = cells[0];
        const QStringList ownHeld = cells[2 + column].split(QLatin1Char('/'));
        int own = 0, held = 0;
        // Walks the whole table once for each row. A cell such as 12/40 demands 40 keys in the
        // namespace, 12 of them with a text whose Origin is the language itself. toInt turns a
        // malformed number into 0, which then fails against any namespace that has keys.
        for (const auto &[k, cell] : table) {
            // Takes the text before the first dot, so "editor.exec.ok" belongs to "editor".
            // Comparing that whole part keeps "edit" from also counting the keys of "editor",
            // which a plain prefix test would do.
            if (k.section(QLatin1Char('.'), 0, 0) != ns)
                continue;
            ++held;
            if (cell.Origin == language)
                ++own;
        }
        EXPECT_EQ(held, ownHeld[1].toInt()) << language.toStdString() << " keys of " << ns.toStdString();
        EXPECT_EQ(own, ownHeld[0].toInt()) << language.toStdString() << " own texts of " << ns.toStdString();
        ++rows;
    }
    // The loop checks only the namespaces that have a row, so a shortened file would otherwise
    // pass unnoticed. The figure matches the number of namespaces expected of the inventory and
    // has to be changed along with it.
    EXPECT_EQ(rows, 41);
}

// Looks the key up in the requested table, then in the English one, and finally returns the key
// itself. Because of that fallback the returned text alone does not show where it was found;
// callers that care pass held, which is written on every path and is true only if the requested
// table has the key.
QString TranslateIn(const QString &language, const QString &key, bool *held = nullptr)
{
    const auto &tables = BuiltTables().Tables;
    for (const QString &l : {language, QStringLiteral("en")}) {
        const auto t = tables.find(l);
        if (t == tables.end())
            continue;
        const auto e = t->second.find(key);
        if (e != t->second.end()) {
            // This speaks of the table searched, not of Cell.Origin: a text carried over from
            // English into the requested table still counts as held. When the requested language
            // is "en" the first pass already matches, so held is true.
            if (held)
                *held = (l == language);
            return e->second.Text;
        }
    }
    if (held)
        *held = false;
    return key;
}

// Lists the %d and %s marks of a text from left to right, repeats included: "%d of %d in %s" gives
// %d, %d, %s. Other forms such as %1 are not picked up, and a text without marks gives an empty
// list. Since callers compare whole lists, number, kind and order all count.
QStringList Placeholders(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("%[ds]"));
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

} // namespace

TEST(LangInventory, HoldsTheNamespacesAndCountsOfTheInventory)
{
    std::map<QString, int> perNs;
    std::map<QString, int> perClass;
    std::set<QString> unique;
    // Accepts two or three parts made of lower-case letters, digits and underscores:
    // "edit.row_new" and "editor.exec.ok" pass, while a key with one part, four parts or a capital
    // letter fails.
    static const QRegularExpression keyRe(QStringLiteral("^[a-z0-9_]+(\\.[a-z0-9_]+){1,2}$"));
    for (const TInventoryKey &k : Inventory()) {
        EXPECT_TRUE(keyRe.match(k.Key).hasMatch()) << k.Key.toStdString();
        EXPECT_LE(k.Key.size(), 33) << k.Key.toStdString();
        // The set keeps distinct keys while the two maps below count every entry. The class
        // figures add up to the distinct keys, 1502 + 321 + 75 = 1898, so an entry repeated within
        // one of these classes pushes that class above its expected count even though the set does
        // not grow. Adding a key to the inventory means changing both the total and one class.
        unique.insert(k.Key);
        ++perNs[k.Key.section(QLatin1Char('.'), 0, 0)];
        ++perClass[k.Class];
    }
    EXPECT_EQ(unique.size(), 1898u);
    EXPECT_EQ(perNs.size(), 41u);
    EXPECT_EQ(perClass["core"], 1502);
    EXPECT_EQ(perClass["later"], 321);
    EXPECT_EQ(perClass["two"], 75);
}

TEST(LangTables, ItalianAndEnglishHoldExactlyTheInventory)
{
    ExpectKeySet(QStringLiteral("it"));
    ExpectKeySet(QStringLiteral("en"));
}

// Guards against a table too many as well as one too few. The codes are collected in the order in
// which Tables is iterated, and only the expected list is sorted, so the comparison relies on that
// iteration being in ascending order of code.
TEST(LangTables, BuildsExactlyTheNineTables)
{
    QStringList codes;
    for (const auto &[code, t] : BuiltTables().Tables)
        codes << code;
    QStringList expected = LanguageCodes();
    expected.sort();
    EXPECT_EQ(codes, expected);
}

// Pins the number of entries in the source blocks, so an entry added or dropped by accident is
// noticed even if the built table hides it. It does not prove a table complete: the Italian
// figures give 751 + 400 = 1151 entries, fewer than the 1898 keys that ExpectTotals demands.
TEST(LangTables, ItalianAndEnglishBlockSizes)
{
    EXPECT_EQ(lang::CoreIt.Count, 751u);
    EXPECT_EQ(lang::CoreEn.Count, 729u);
    const std::size_t it[] = {178, 4, 34, 1, 5, 2, 29, 19, 9, 5, 7, 8, 99};
    // Differs from the Italian row in block 6 alone, with 7 entries against 2.
    const std::size_t en[] = {178, 4, 34, 1, 5, 7, 29, 19, 9, 5, 7, 8, 99};
    // Both arrays hold 13 figures and are indexed up to FeatureBlockCount, so a new feature block
    // needs a figure in each, or the loop reads past their end. Messages count from 1: index 5 is
    // reported as block 6.
    for (int i = 0; i < lang::FeatureBlockCount; ++i) {
        EXPECT_EQ(lang::FeatureIt[i].Count, it[i]) << "Italian block " << i + 1;
        EXPECT_EQ(lang::FeatureEn[i].Count, en[i]) << "English block " << i + 1;
    }
}

TEST(LangTables, ItalianAndEnglishTotals)
{
    ExpectTotals({"it", 1898, 1898, 0, 0});
    ExpectTotals({"en", 1898, 1898, 0, 0});
}

// Italian is left out because the counts file has no column for it; its totals are covered by
// ExpectTotals.
TEST(LangTables, EnglishOwnTextsPerNamespace)
{
    ExpectNamespaceCounts(QStringLiteral("en"));
}

TEST(LangTables, ItalianAndEnglishRepeatTheirTextsUnchanged)
{
    // A multiset keeps a key that is repeated twice in one language as two entries, so a further
    // repeat of a listed key fails the comparison too.
    std::multiset<std::pair<QString, QString>> repeats;
    for (const auto &r : BuiltTables().Repeats) {
        if (r.Language != QLatin1String("it") && r.Language != QLatin1String("en"))
            continue;
        repeats.insert({r.Language, r.Key});
        // Before and After must agree, so it makes no difference to the user which of the two
        // entries ends up in the table.
        EXPECT_EQ(r.Before, r.After) << r.Language.toStdString() << " " << r.Key.toStdString();
    }
    const std::multiset<std::pair<QString, QString>> expected = {
        {"it", "action.save_project_as"}, {"it", "msg.changes_applied"}, {"it", "lbl.proc_name"},
        {"en", "action.save_project_as"}, {"en", "msg.changes_applied"}, {"en", "lbl.proc_name"}};
    EXPECT_EQ(repeats, expected);
}

TEST(LangTables, ItalianAndEnglishQuotedTextsStandAsWritten)
{
    int checked = 0;
    for (const TQuotedText &q : QuotedTexts()) {
        if (q.Language != QLatin1String("it") && q.Language != QLatin1String("en"))
            continue;
        // Needed because TranslateIn falls back to English: a key lacking in the Italian table
        // would still pass the text comparison if its quoted Italian text happened to equal the
        // English one.
        bool held = false;
        EXPECT_EQ(TranslateIn(q.Language, q.Key, &held).toStdString(), q.Text.toStdString())
            << q.Language.toStdString() << " " << q.Key.toStdString();
        EXPECT_TRUE(held) << q.Language.toStdString() << " " << q.Key.toStdString();
        ++checked;
    }
    // Without a lower bound an empty or badly filtered list of quoted texts would let the loop
    // check nothing and the test pass.
    EXPECT_GT(checked, 400);
}

// No window shows the text of another language: every key has a text of each table's own.
TEST(LangTables, EveryTableHasItsOwnTextForEveryKey)
{
    for (const auto &[code, table] : BuiltTables().Tables) {
        int carried = 0;
        // Reports each foreign text by key instead of stopping at the first, so one run gives the
        // full list still to be translated; the count after the loop sums it up per table.
        for (const auto &[key, cell] : table)
            if (cell.Origin != code) {
                ++carried;
                ADD_FAILURE() << code.toStdString() << " " << key.toStdString() << " keeps the " << cell.Origin.toStdString()
                              << " text " << cell.Text.toStdString();
            }
        EXPECT_EQ(carried, 0) << code.toStdString();
    }
    // The tree root commands got their English wording from a feature block.
    EXPECT_EQ(BuiltTables().Tables.at("en").at("tree.dbroot.backup").Origin, QStringLiteral("en"));
}

TEST(LangTables, PlaceholderKeysAreExactlyTheListedOnes)
{
    // A text that gains, loses or reorders a placeholder needs its row changed here. For instance
    // "editor.exec.col" must give %d and then %s; the same marks the other way round fail. A new
    // row also means raising the size asserted below the list.
    const std::map<QString, QStringList> expected = {
        {"editor.exec.first", {"%d"}},
        {"editor.exec.first_of", {"%d", "%d"}},
        {"editor.exec.ok", {"%d"}},
        {"editor.exec.col", {"%d", "%s"}},
        {"editor.params.title", {"%d"}},
        {"dlg.params_title", {"%d"}},
        {"editor.history.title", {"%d"}},
        {"editor.history.title_pre", {"%d"}},
        {"dlg.history", {"%d"}},
        {"editor.pager.block", {"%d", "%d", "%d"}},
        {"editor.pager.block_of", {"%d", "%d", "%d", "%d"}},
        {"edit.err_apply", {"%d"}},
        {"sc.stats", {"%d", "%d", "%d", "%d"}},
        {"dc.stats", {"%d", "%d", "%d", "%d", "%d"}},
        {"dc.script_stats", {"%d", "%d", "%d"}},
        {"tc.stats", {"%d", "%d", "%d", "%d"}},
        {"tc.reading", {"%s", "%s"}},
        {"tc.err_read", {"%s", "%s"}},
        {"sc.diff_counts", {"%d", "%d", "%d", "%d"}},
        {"sc.apply_confirm", {"%d", "%s"}},
        {"sc.apply_done", {"%d", "%d"}},
        {"msg.drop_table", {"%s"}},
        {"msg.drop_index", {"%s"}},
        {"msg.drop_trigger", {"%s"}},
        {"msg.drop_view", {"%s"}},
        {"msg.drop_constraint", {"%s"}},
        {"msg.drop_seq", {"%s"}},
        {"msg.drop_proc", {"%s"}},
        {"msg.export_done_sql", {"%d"}},
        {"msg.export_done_xml", {"%d"}},
        {"msg.export_done_excel", {"%d"}},
        {"msg.export_done_csv", {"%d"}},
        {"msg.export_rows_one", {"%d", "%s"}},
        {"msg.export_rows_many", {"%d", "%s"}},
        {"msg.export_sql_one", {"%d", "%s"}},
        {"msg.export_sql_many", {"%d", "%s"}},
        {"msg.not_found", {"%s"}},
        {"msg.renamed", {"%d", "%s", "%s"}},
        {"msg.overwrite_confirm", {"%s"}},
        {"msg.add_table_err", {"%s"}},
        {"msg.insert_copied", {"%d"}},
        {"msg.update_copied", {"%d"}},
        {"msg.import_done", {"%d", "%d"}},
        {"msg.import_tables_without_fields", {"%s"}},
        {"pop.select_top", {"%d"}},
        {"drop.selected_count", {"%d"}},
        {"drop.completed", {"%d"}},
        {"drop.partial", {"%d", "%d"}},
        {"deps.title", {"%s", "%d"}},
        {"deps.header", {"%s", "%s"}},
        {"sd.msg.del_col", {"%s"}},
        {"edit.reason_no_plain_column", {"%s"}},
        {"edit.reason_key_missing", {"%s", "%s"}},
        {"edit.reason_no_key", {"%s"}},
        {"edit.row_deleted", {"%s"}},
        {"edit.row_numbered", {"%d", "%s"}},
        {"edit.row_new", {"%d"}},
        {"edit.err_rows_affected", {"%d"}},
        {"editor.session_busy_cancel", {"%s"}},
        {"editor.script.client_skipped", {"%s"}},
        {"editor.script.client_skipped_n", {"%d"}},
        {"editor.script.use_done", {"%s"}},
        {"editor.script.use_unsupported", {"%s"}},
        {"editor.script.stopped_n", {"%d"}},
        {"editor.script.psql_restricted", {"%s"}},
        {"editor.script.psql_no_argument", {"%s"}},
        {"editor.script.restrict_on", {"%s"}},
        {"editor.script.restrict_off", {"%s"}},
        {"editor.script.unrestrict_none", {"%s"}},
        {"editor.script.unrestrict_wrong", {"%s"}},
        {"editor.script.psql_bad_value", {"%s"}},
        {"editor.script.psql_not_here", {"%s"}},
        {"editor.script.psql_done", {"%s"}},
        {"editor.script.source_refused", {"%s"}},
        {"editor.script.connect_same", {"%s"}},
        {"editor.script.connect_other", {"%s", "%s"}},
        {"editor.script.nul_refused", {"%d", "%d", "%d"}},
        {"editor.script.bytes_refused", {"%d", "%d", "%d", "%s"}},
        {"editor.script.encoding_back", {"%s"}},
        {"editor.session_tx_commit", {"%s"}},
        {"editor.unsaved_tabs", {"%s"}},
        {"editor.unsaved_tabs_disconnect", {"%s", "%s"}},
        {"editor.unsaved_tab_close", {"%s"}},
        {"edit.pending_rerun", {"%s", "%d"}},
        {"qb.tab_diagram_close", {"%s", "%d"}},
        {"qb.group_diagrams_disconnect", {"%s", "%s"}},
        {"editor.error_line", {"%d"}},
        {"editor.script.not_run_n", {"%d"}},
        {"sd.execute_dialect_mismatch", {"%s"}},
        {"qb.w_pg_caption", {"%d", "%s", "%s"}},
        {"qb.w_pg_stats", {"%d", "%d", "%d", "%d", "%d", "%s"}},
        {"qb.w_pg_node", {"%d", "%d"}},
        {"qb.w_pg_cost", {"%s"}},
        {"qb.w_pg_share", {"%s"}},
        {"qb.w_pg_children", {"%d"}},
        {"qb.w_pg_parent", {"%d"}},
        {"tc.stats_one", {"%d", "%d", "%d", "%d"}},
        {"editor.builder_replace", {"%s"}},
        {"tree.schema_reading", {"%s"}},
        {"tree.schema_failed", {"%s"}},
        {"tree.schema_broken_views", {"%s"}},
        {"tree.schema_time_limit", {"%d"}},
        {"wiz.driver_unknown", {"%s"}},
        {"wiz.driver_missing", {"%s"}},
        {"wiz.sqlite_missing", {"%s"}},
        {"wiz.sqlite_create", {"%s"}},
        {"ssh.err_bad_host", {"%s"}},
        {"ssh.err_port_busy", {"%d"}},
        {"ssh.hostkey_unknown", {"%s", "%s"}},
        {"team.import.not_utf8", {"%s"}},
        {"team.import.refused", {"%s", "%s"}},
        {"team.import.secret_dropped", {"%s"}},
        {"dc.progress", {"%d", "%d"}},
        {"dc.not_compared", {"%s"}},
        {"dc.duplicates", {"%d", "%s"}},
        {"dc.limited", {"%s"}},
        {"dc.no_key", {"%s"}},
        {"dc.key_not_in_target", {"%s"}},
        {"dc.err_order", {"%s"}},
        {"dc.run_confirm_tx", {"%d", "%s"}},
        {"dc.run_confirm_each", {"%d", "%s"}},
        {"dc.run_progress", {"%d", "%d"}},
        {"dc.run_not_started", {"%s"}},
        {"dc.run_applied_tx", {"%d"}},
        {"dc.run_applied_each", {"%d"}},
        {"dc.run_failed_tx", {"%d", "%d", "%d", "%s", "%d"}},
        {"dc.run_failed_each", {"%d", "%d", "%d", "%s", "%d", "%d"}},
        {"dc.run_commit_refused", {"%s"}},
        {"dc.run_unknown", {"%s"}},
        {"dc.run_cancelled_each", {"%d", "%d"}},
        {"dc.script_start", {"%d"}},
        {"dc.colliding_keys", {"%d", "%s"}},
        {"dc.without_parent", {"%d", "%s"}},
        {"sd.msg.bad_json", {"%d"}},
        {"sd.msg.bad_number", {"%s"}},
        {"sd.msg.bad_member", {"%s"}},
        {"wiz.w_ok_tunnel", {"%d"}},
        {"wiz.w_name_open", {"%s"}},
        {"wiz.w_ok_ssh", {"%d"}},
        {"qb.u_selected_nodes", {"%d"}},
        {"qb.u_keys_unread", {"%s", "%s"}},
        {"editor.w_exec_ok_one", {"%d"}},
        {"editor.w_block_status", {"%d", "%d", "%d", "%d"}},
        {"editor.w_block_rows", {"%d", "%d", "%d"}},
        {"tc.nc_expression_index", {"%s"}},
        {"tc.nc_partial_index", {"%s"}},
        {"tc.nc_prefix_index", {"%s"}},
        {"tc.nc_index_method", {"%s"}},
        {"tc.nc_mixed_index", {"%s"}},
        {"tc.nc_computed", {"%s"}},
        {"tc.nc_domain", {"%s"}},
        {"tc.nc_check_not_portable", {"%s"}},
        {"tc.run_progress", {"%d", "%d"}},
        {"tc.run_done", {"%d"}},
        {"tc.run_failed", {"%s", "%s"}},
        {"tc.run_kept", {"%d"}},
        {"tc.run_confirm", {"%d", "%s"}},
        {"tc.run_confirm_plain", {"%d", "%s"}},
        {"sc.apply_confirm_all", {"%d", "%s"}},
        {"users.problem_json", {"%s", "%d"}},
        {"users.problem_entry", {"%d"}},
        {"users.problem_member", {"%d", "%s"}},
        {"users.problem_utf8", {"%d"}},
        {"users.err_unreadable", {"%s", "%s"}},
        {"users.damaged_ask", {"%s", "%s"}},
        {"users.err_move", {"%s", "%s"}},
        {"edit.pending_close", {"%s", "%d"}},
        {"wiz.fk_broken", {"%s"}},
        {"wiz.sqlite_no_rebuild", {"%s"}},
        {"deps.fu_title_one", {"%s", "%d"}},
        {"deps.fu_title", {"%s", "%d"}},
        {"deps.fu_header", {"%s"}},
        {"deps.fu_none", {"%s"}},
        {"enc.not_valid", {"%s", "%s", "%d", "%s", "%d"}},
        {"enc.likely_damaged", {"%d", "%s", "%s"}},
        {"enc.preview", {"%d"}},
        {"enc.replacing", {"%s", "%s"}},
        {"enc.note_valid", {"%s", "%s"}},
        {"enc.note_bom", {"%s"}},
        {"enc.note_chosen", {"%s", "%d", "%s"}},
        {"editor.text_held", {"%s", "%s"}},
        {"editor.text_refused", {"%s", "%s"}},
        {"editor.text_held_lines", {"%s", "%s"}},
        {"editor.text_refused_lines", {"%s", "%s"}},
        {"editor.text_held_line", {"%s", "%s"}},
        {"editor.text_refused_line", {"%s", "%s"}},
        {"editor.recovery_kept", {"%s", "%s", "%s"}},
        {"editor.recovery_unreadable", {"%s", "%s"}},
        {"editor.script.lost", {"%d", "%d", "%d"}},
        {"editor.script.reconnect_ask", {"%d"}},
        {"editor.session.reconnect_failed", {"%s"}},
        {"tree.link_renewed", {"%s"}},
        {"tree.link_renewed_tx", {"%s"}},
        {"tree.link_renew_failed", {"%s", "%s"}},
        {"msg.project_changed_on_disk", {"%s"}},
        {"tc.nc_generated_not_portable", {"%s"}},
        {"tc.nc_on_update", {"%s"}},
        {"tc.nc_exclusion", {"%s"}},
        {"tc.nc_composite", {"%s"}},
        {"tc.nc_type_as_text", {"%s"}},
        {"tc.nc_key_text", {"%s"}},
        {"tc.nc_index_kind_here", {"%s"}},
        {"tc.nc_index_opclass", {"%s"}},
        {"tc.nc_index_parts", {"%s"}},
        {"tc.nc_collation", {"%s"}},
        {"tc.nc_nulls_not_distinct", {"%s"}},
        {"tc.nc_storage", {"%s"}},
        {"tc.nc_tablespace", {"%s"}},
        {"tc.nc_name_too_long", {"%s"}},
        {"tc.nc_index_too_wide", {"%s"}},
        {"tc.nc_index_method_here", {"%s"}},
        {"tc.nc_sequence_default", {"%s"}},
        {"tc.nc_default_refused", {"%s"}},
        {"tc.nc_key_rule", {"%s"}},
        {"tc.nc_check_key_rule", {"%s"}},
        {"tc.nc_unique_nulls", {"%s"}},
        {"tc.nc_index_prefix", {"%s"}},
        {"tc.nc_serial_not_key", {"%s"}},
        {"tc.nc_reference_other_schema", {"%s"}},
        {"tc.nc_column_name_too_long", {"%s"}},
        {"tc.nc_reference_left_out", {"%s"}},
        {"tc.nc_reference_missing", {"%s"}},
        {"tc.nc_own_function", {"%s"}},
        {"tc.not_identical", {"%d"}},
    };
    // A std::map silently drops a second row with the same key when built from a list. Asserting
    // the size exposes such a duplicate, which could otherwise hide a contradictory row.
    ASSERT_EQ(expected.size(), 224u);
    // Only the Italian table is held against the list; the next test compares all tables with the
    // Italian one, so together they cover every language. A key without a row must have no
    // placeholder at all, which catches a mark added by mistake.
    for (const auto &[key, cell] : BuiltTables().Tables.at("it")) {
        const auto e = expected.find(key);
        EXPECT_EQ(Placeholders(cell.Text), e == expected.end() ? QStringList() : e->second) << key.toStdString();
    }
}

// Runs over every table: copies pass trivially, own texts must keep the Italian placeholders.
TEST(LangTables, EveryLanguageKeepsThePlaceholdersInOrder)
{
    // Italian is the reference, so its own pass compares equal by nature. A key that another table
    // holds and the Italian one lacks makes at throw and ends the test, so the key set checks are
    // the place to look first.
    const TOriginTable &it = BuiltTables().Tables.at("it");
    for (const auto &[code, table] : BuiltTables().Tables)
        for (const auto &[key, cell] : table)
            EXPECT_EQ(Placeholders(cell.Text), Placeholders(it.at(key).Text))
                << code.toStdString() << " " << key.toStdString() << ": " << cell.Text.toStdString();
}

TEST(LangTables, EveryTextFollowsTheConventions)
{
    for (const auto &[code, table] : BuiltTables().Tables)
        for (const auto &[key, cell] : table) {
            const std::string where = code.toStdString() + " " + key.toStdString();
            // The size is counted in UTF-16 units, not bytes, so a Chinese character usually
            // counts as one, just like a Latin letter.
            EXPECT_LE(cell.Text.size(), 220) << where;
            // Carriage returns and tabs are barred but line feeds are not, since some texts, such
            // as the plink message, span several lines.
            EXPECT_FALSE(cell.Text.contains(QLatin1Char('\r'))) << where;
            EXPECT_FALSE(cell.Text.contains(QLatin1Char('\t'))) << where;
            // U+FFFD is what Qt's UTF-8 decoding puts in place of invalid bytes, so finding it
            // points to a text damaged by a wrong encoding.
            EXPECT_FALSE(cell.Text.contains(QChar::ReplacementCharacter)) << where;
            // The leading "-- " opens an SQL line comment. A translation that dropped it would
            // turn its first line into plain words where SQL is expected.
            if (key.startsWith(QLatin1String("sql.")) || key == QLatin1String("drop.no_selection_sql"))
                EXPECT_TRUE(cell.Text.startsWith(QLatin1String("-- "))) << where;
        }
}

TEST(LangTables, ChineseAndJapaneseStartAsCopiesOfTheCompleteEnglishTable)
{
    // Holds whether or not their own blocks are written: both copy every English key.
    for (const QString code : {QStringLiteral("zh"), QStringLiteral("ja")})
        ExpectKeySet(code);
}

// ---- The other languages: fail or skip until their blocks are written ----

TEST(LangTablesOther, EveryTableHoldsTheKeysOfItsClass)
{
    SKIP_WITHOUT_OTHER_LANGUAGES();
    // LanguageCodes covers Italian and English as well, so once the blocks are there this one test
    // checks the key set of every listed language.
    for (const QString &code : LanguageCodes())
        ExpectKeySet(code);
}

TEST(LangTablesOther, BlockSizes)
{
    SKIP_WITHOUT_OTHER_LANGUAGES();
    EXPECT_EQ(lang::CoreRu.Count, 378u);
    EXPECT_EQ(lang::CoreDe.Count, 245u);
    EXPECT_EQ(lang::CoreFr.Count, 232u);
    EXPECT_EQ(lang::CoreEs.Count, 218u);
    EXPECT_EQ(lang::CorePt.Count, 218u);
    EXPECT_EQ(lang::CoreZh.Count, 405u);
    EXPECT_EQ(lang::CoreJa.Count, 405u);
    // German, French, Spanish and Portuguese share these figures, so an entry added to a feature
    // block of one of them must be added to the other three. Against the English row only blocks 5
    // and 13 differ, with 4 and 25 entries instead of 5 and 99. As above, the array must have a
    // figure for each feature block.
    const std::size_t sizes[] = {178, 4, 34, 1, 4, 7, 29, 19, 9, 5, 7, 8, 25};
    for (int i = 0; i < lang::FeatureBlockCount; ++i) {
        EXPECT_EQ(lang::FeatureDe[i].Count, sizes[i]) << "German block " << i + 1;
        EXPECT_EQ(lang::FeatureFr[i].Count, sizes[i]) << "French block " << i + 1;
        EXPECT_EQ(lang::FeatureEs[i].Count, sizes[i]) << "Spanish block " << i + 1;
        EXPECT_EQ(lang::FeaturePt[i].Count, sizes[i]) << "Portuguese block " << i + 1;
    }
}

TEST(LangTablesOther, Totals)
{
    SKIP_WITHOUT_OTHER_LANGUAGES();
    // No carried texts are allowed: one key still showing English would give 1897 own and 1
    // carried, and so fail two expectations.
    for (const char *code : {"ru", "de", "fr", "es", "pt", "zh", "ja"})
        ExpectTotals({code, 1898, 1898, 0, 0});
}

TEST(LangTablesOther, OwnTextsPerNamespace)
{
    SKIP_WITHOUT_OTHER_LANGUAGES();
    // The list holds plain literals and each is converted to a QString for its pass, which is why
    // the loop variable is a value and not a reference to a list element.
    for (const QString code : {"ru", "de", "fr", "es", "pt", "zh", "ja"})
        ExpectNamespaceCounts(code);
}

TEST(LangTablesOther, RepeatsKeepTheirTextExceptTheFrenchProcedureLabel)
{
    SKIP_WITHOUT_OTHER_LANGUAGES();
    std::multiset<std::pair<QString, QString>> repeats;
    for (const auto &r : BuiltTables().Repeats) {
        // Recorded before the French exception is handled, so that repeat still has to appear in
        // the expected list.
        repeats.insert({r.Language, r.Key});
        // The one repeat allowed to change its text: Before is pinned to the exact wording and
        // After is left unchecked, whereas the other repeats must have both equal.
        if (r.Language == QLatin1String("fr") && r.Key == QLatin1String("lbl.proc_name"))
            EXPECT_EQ(r.Before, QStringLiteral("Nom de la procédure :"));
        else
            EXPECT_EQ(r.Before, r.After) << r.Language.toStdString() << " " << r.Key.toStdString();
    }
    // Spans all languages, so it contains the six Italian and English repeats of the earlier test
    // again; a change to one of those has to be made in both lists. Russian has no entry, so any
    // repeat in its blocks fails.
    const std::multiset<std::pair<QString, QString>> expected = {
        {"it", "action.save_project_as"}, {"en", "action.save_project_as"}, {"de", "action.save_project_as"},
        {"it", "msg.changes_applied"},    {"en", "msg.changes_applied"},    {"it", "lbl.proc_name"},
        {"en", "lbl.proc_name"},          {"de", "lbl.proc_name"},          {"es", "lbl.proc_name"},
        {"pt", "lbl.proc_name"},          {"fr", "lbl.proc_name"},          {"zh", "msg.not_connected"},
        {"ja", "msg.not_connected"}};
    EXPECT_EQ(repeats, expected);
}

TEST(LangTablesOther, QuotedTextsStandAsWritten)
{
    SKIP_WITHOUT_OTHER_LANGUAGES();
    for (const TQuotedText &q : QuotedTexts()) {
        if (q.Language == QLatin1String("it") || q.Language == QLatin1String("en"))
            continue;
        // Does not ask for held: a key lacking in the table would bring the English text here,
        // which fails unless the quoted text reads the same.
        EXPECT_EQ(TranslateIn(q.Language, q.Key).toStdString(), q.Text.toStdString())
            << q.Language.toStdString() << " " << q.Key.toStdString();
    }
}

TEST(LangTablesOther, AiPromptsAskForTheirLanguageInFencedBlocks)
{
    SKIP_WITHOUT_OTHER_LANGUAGES();
    const QString english = BuiltTables().Tables.at("en").at("ai.sys_prompt_base").Text;
    for (const QString code : {"de", "fr", "es", "pt", "zh", "ja"}) {
        const TCell &c = BuiltTables().Tables.at(code).at("ai.sys_prompt_base");
        EXPECT_EQ(c.Origin, code);
        // Origin only tells which block a text came from. An English prompt pasted into a
        // language's own block would satisfy the check above, so the wording is compared as well.
        EXPECT_NE(c.Text, english) << code.toStdString();
        EXPECT_TRUE(c.Text.contains(QLatin1String("```sql```"))) << code.toStdString();
    }
    // For the three prefixes only the origin is checked, and only in Chinese and Japanese; their
    // wording is left open.
    for (const QString code : {"zh", "ja"})
        for (const QString key : {"ai.prefix_generate", "ai.prefix_explain", "ai.prefix_optimize"})
            EXPECT_EQ(BuiltTables().Tables.at(code).at(key).Origin, code) << key.toStdString();
}

TEST(LangTablesOther, PlinkMessageHasTwoOrFiveLines)
{
    SKIP_WITHOUT_OTHER_LANGUAGES();
    for (const QString &code : LanguageCodes()) {
        const QStringList lines = TranslateIn(code, QStringLiteral("ssh.err_plink_not_found")).split(QLatin1Char('\n'));
        // German, French, Spanish and Portuguese use the two-line form; Italian, English, Russian,
        // Chinese and Japanese have the five-line form that also lists the searched paths. The
        // underscore is there because short is a C++ keyword.
        const bool short_ = QStringList{"de", "fr", "es", "pt"}.contains(code);
        // Has to be an ASSERT, as the fixed indexes below would run past a shorter list. A wrong
        // count ends the whole test, so the languages after it are not checked in that run.
        ASSERT_EQ(lines.size(), short_ ? 2 : 5) << code.toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String("plink.exe"))) << code.toStdString();
        if (!short_) {
            // The paths must read the same in every language, down to the two leading spaces; each
            // doubled backslash in the source stands for a single one in the text.
            EXPECT_EQ(lines[3], QStringLiteral("  C:\\Program Files\\PuTTY\\plink.exe"));
            EXPECT_EQ(lines[4], QStringLiteral("  C:\\Program Files (x86)\\PuTTY\\plink.exe"));
        }
    }
}

// Runs without the skip, so the Italian and English message is checked even while the other blocks
// are empty. It also looks closer than the test over all languages: the second line must contain a
// web address and the third the heading in the right language.
TEST(LangTables, ItalianAndEnglishPlinkMessageHasFiveLines)
{
    for (const QString code : {"it", "en"}) {
        const QStringList lines = TranslateIn(code, QStringLiteral("ssh.err_plink_not_found")).split(QLatin1Char('\n'));
        // Guards the indexes up to 4 used below; on a wrong count the test stops here instead of
        // reading past the list.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_TRUE(lines[0].contains(QLatin1String("plink.exe")));
        EXPECT_TRUE(lines[1].contains(QLatin1String("https://")));
        EXPECT_EQ(lines[2], code == QLatin1String("it") ? QStringLiteral("Percorsi cercati:") : QStringLiteral("Paths checked:"));
        EXPECT_EQ(lines[3], QStringLiteral("  C:\\Program Files\\PuTTY\\plink.exe"));
        EXPECT_EQ(lines[4], QStringLiteral("  C:\\Program Files (x86)\\PuTTY\\plink.exe"));
    }
}
