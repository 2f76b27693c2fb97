// Find usage on PostgreSQL, MariaDB and Firebird: views and routines that use a
// table are listed, a name's wildcards match only themselves, and the chosen
// object's definition (views included, each PostgreSQL overload its own) opens
// in an editor tab of the active slot's group.
#include "../../explorer/ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/tools/FindUsage.h"
#include "i18n/LanguageManager.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Stops at the first error only within this helper; the test goes on, already marked as failed,
// with the SQL in the message.
void Exec(TDBConnection &conn, const QString &sql)
{
    QSqlQuery q(conn.Database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

QStringList Lines(const TUsageResult &r) { return r.Lines; }

// Opens the definition of the listed line through the dialog and returns the new tab.
TRecordingEditor::TTab OpenThroughDialog(TDBConnection &conn, TSQLDialect d, const QString &object, const QString &line)
{
    // A tree and editor of their own for each call, so Tabs holds only what this call opened.
    TPalvenor tree;
    TRecordingEditor editor;
    tree.Editor = &editor;
    // The slot on show is the fourth; its group's id is not its place.
    tree.Slots.resize(4);
    tree.Slots[3].GroupId = 7;
    tree.ActiveSlotIndex = 3;
    // The search runs in a local event loop first: act once the dialog is up.
    QTimer poll;
    // Connected and started before the dialog is shown, because ShowFindUsageDialog returns only
    // after the dialog has closed; the handler runs inside its event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // Stopped before acting, so that a later tick cannot choose a line a second time while the
        // definition is being opened.
        poll.stop();
        auto *list = dlg->findChild<QListWidget *>(QStringLiteral("fuList"));
        // Lines of overloaded functions can be equal; the first match is the one opened.
        const auto found = list->findItems(line, Qt::MatchExactly);
        if (found.isEmpty()) {
            ADD_FAILURE() << "no line " << line.toStdString();
            // Closes the dialog so that a missing line ends as a failure and not as a test that
            // hangs.
            dlg->reject();
            return;
        }
        list->setCurrentItem(found.front());
        // Sends the list's own signal, which stands for the user's double click without needing a
        // position on the screen.
        emit list->itemDoubleClicked(found.front());
    });
    poll.start(10);
    ShowFindUsageDialog(&tree, &conn, object, d);
    EXPECT_EQ(editor.Tabs.size(), 1u);
    // The size check above does not stop the function, so an empty list has to leave before
    // Tabs[0] is read.
    if (editor.Tabs.empty())
        return {};
    // 7 is the slot's group id; a 3 here would mean that its index had been used.
    EXPECT_EQ(editor.Tabs[0].Group, 7);
    return editor.Tabs[0];
}

// The expected texts are fixed, so they must not depend on the language of the machine.
struct FindUsageServer : ::testing::Test {
    void SetUp() override { TLanguageManager::Instance()->SetLanguage(QStringLiteral("en")); }
};

} // namespace

TEST_F(FindUsageServer, PostgreSQL)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TDBConnection conn;
    QString error;
    ASSERT_TRUE(OpenServerConnection(conn, QStringLiteral("PG"), *s, &error)) << error.toStdString();
    Exec(conn, QStringLiteral("DROP SCHEMA IF EXISTS qv_fu CASCADE"));
    Exec(conn, QStringLiteral("CREATE SCHEMA qv_fu"));
    Exec(conn, QStringLiteral("CREATE TABLE qv_fu.fu_items (id int, qty int)"));
    // Differs from fu_items only where that has its underscore. Unquoted, PostgreSQL stores it as
    // fuxitems, which a LIKE pattern with a bare underscore would match as well.
    Exec(conn, QStringLiteral("CREATE TABLE qv_fu.fuXitems (id int)"));
    Exec(conn, QStringLiteral("CREATE VIEW qv_fu.v_big AS SELECT id FROM qv_fu.fu_items WHERE qty > 10"));
    Exec(conn, QStringLiteral("CREATE VIEW qv_fu.v_other AS SELECT id FROM qv_fu.fuXitems"));
    Exec(conn, QStringLiteral("CREATE FUNCTION qv_fu.total(a int) RETURNS bigint LANGUAGE sql AS"
                              " $$ SELECT sum(qty) FROM qv_fu.fu_items WHERE id = a $$"));
    // Same schema and name as the function before it; only the parameters tell the two apart.
    Exec(conn, QStringLiteral("CREATE FUNCTION qv_fu.total(a int, b int) RETURNS bigint LANGUAGE sql AS"
                              " $$ SELECT sum(qty) FROM qv_fu.fu_items WHERE id BETWEEN a AND b $$"));
    // Bodies the engine keeps parsed, and a materialized view.
    Exec(conn, QStringLiteral("CREATE FUNCTION qv_fu.atomic_count() RETURNS bigint LANGUAGE sql"
                              " BEGIN ATOMIC SELECT count(*) FROM qv_fu.fu_items; END"));
    Exec(conn, QStringLiteral("CREATE MATERIALIZED VIEW qv_fu.m_qty AS SELECT qty FROM qv_fu.fu_items"));

    TUsageResult r = RunFindUsage(conn, sdPostgreSQL, QStringLiteral("fu_items"));
    // The list is ordered by kind, then name. Both overloads of total give the same line, so only
    // their entries in Rows can distinguish them.
    EXPECT_EQ(Lines(r), (QStringList{QStringLiteral("[FUNCTION]  qv_fu.atomic_count"), QStringLiteral("[FUNCTION]  qv_fu.total"),
                                     QStringLiteral("[FUNCTION]  qv_fu.total"), QStringLiteral("[MATERIALIZED VIEW]  qv_fu.m_qty"),
                                     QStringLiteral("[VIEW]  qv_fu.v_big")}))
        << "the underscore does not match the X of fuXitems";
    // Rows runs parallel to the lines: 0 is atomic_count, 1 and 2 are the overloads, 3 is m_qty
    // and 4 is v_big.
    ASSERT_EQ(r.Rows.size(), 5u);
    EXPECT_TRUE(LookupDefinition(conn, sdPostgreSQL, r.Rows[0]).contains(QStringLiteral("BEGIN ATOMIC")));
    EXPECT_TRUE(LookupDefinition(conn, sdPostgreSQL, r.Rows[3]).startsWith(QStringLiteral("CREATE MATERIALIZED VIEW qv_fu.m_qty AS\n")));
    // With atomic_count gone, the two overloads of total move to places 0 and 1.
    r.Rows.erase(r.Rows.begin());
    const QString one = LookupDefinition(conn, sdPostgreSQL, r.Rows[0]);
    const QString two = LookupDefinition(conn, sdPostgreSQL, r.Rows[1]);
    EXPECT_NE(one, two) << "each overload opens its own text";
    // Which overload comes first is left open, so the text of the second one is looked for in both
    // together.
    EXPECT_TRUE((one + two).contains(QStringLiteral("BETWEEN a AND b")));
    EXPECT_TRUE(one.startsWith(QStringLiteral("CREATE OR REPLACE FUNCTION qv_fu.total")));

    const TRecordingEditor::TTab tab = OpenThroughDialog(conn, sdPostgreSQL, QStringLiteral("fu_items"),
                                                          QStringLiteral("[VIEW]  qv_fu.v_big"));
    EXPECT_EQ(tab.Name, QStringLiteral("qv_fu.v_big"));
    // PostgreSQL keeps only a view's query, so the heading has to be put in front before the text
    // can be run again.
    EXPECT_TRUE(tab.Sql.startsWith(QStringLiteral("CREATE OR REPLACE VIEW qv_fu.v_big AS\n"))) << tab.Sql.toStdString();
    EXPECT_TRUE(tab.Sql.contains(QStringLiteral("qty > 10")));

    // An apostrophe would end an SQL literal if it were pasted in as it stands; such a name has to
    // give an empty list.
    const TUsageResult none = RunFindUsage(conn, sdPostgreSQL, QStringLiteral("no'such"));
    EXPECT_TRUE(none.Lines.isEmpty());
    Exec(conn, QStringLiteral("DROP SCHEMA qv_fu CASCADE"));
}

TEST_F(FindUsageServer, MariaDB)
{
    auto s = MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    TDBConnection conn;
    QString error;
    ASSERT_TRUE(OpenServerConnection(conn, QStringLiteral("MySQL"), *s, &error)) << error.toStdString();
    // The names are fixed and the database is the server's own, so leftovers go first; creating
    // over an existing name would fail.
    for (const char *sql : {"DROP VIEW IF EXISTS fu_v", "DROP VIEW IF EXISTS fu_v2", "DROP PROCEDURE IF EXISTS fu_p",
                            "DROP TABLE IF EXISTS fu_items", "DROP TABLE IF EXISTS fuXitems"})
        Exec(conn, QString::fromLatin1(sql));
    Exec(conn, QStringLiteral("CREATE TABLE fu_items (id int, qty int)"));
    Exec(conn, QStringLiteral("CREATE TABLE fuXitems (id int)"));
    Exec(conn, QStringLiteral("CREATE VIEW fu_v AS SELECT id FROM fu_items WHERE qty > 10"));
    // Uses only the look-alike table, so it would appear in the result if the underscore worked as
    // a wildcard.
    Exec(conn, QStringLiteral("CREATE VIEW fu_v2 AS SELECT id FROM fuXitems"));
    Exec(conn, QStringLiteral("CREATE PROCEDURE fu_p() SELECT count(*) FROM fu_items"));

    const TUsageResult r = RunFindUsage(conn, sdMySQL, QStringLiteral("fu_items"));
    // Stands where PostgreSQL shows the schema, so the expected lines follow the configured
    // database.
    const QString db = s->Database;
    EXPECT_EQ(Lines(r), (QStringList{QStringLiteral("[PROCEDURE]  ") + db + QStringLiteral(".fu_p"),
                                     QStringLiteral("[VIEW]  ") + db + QStringLiteral(".fu_v")}));
    ASSERT_EQ(r.Rows.size(), 2u);
    EXPECT_TRUE(LookupDefinition(conn, sdMySQL, r.Rows[0]).contains(QStringLiteral("count(*)")))
        << "a routine is found by schema and name";
    const TRecordingEditor::TTab tab = OpenThroughDialog(conn, sdMySQL, QStringLiteral("fu_items"),
                                                          QStringLiteral("[VIEW]  ") + db + QStringLiteral(".fu_v"));
    // MariaDB rewrites a view's query when storing it, with quoted names, so only the number from
    // the condition is looked for.
    EXPECT_TRUE(tab.Sql.contains(QStringLiteral("10"))) << tab.Sql.toStdString();
    // A text starting with two dashes would be an SQL comment in place of a definition.
    EXPECT_FALSE(tab.Sql.startsWith(QStringLiteral("--")));
    for (const char *sql : {"DROP VIEW fu_v", "DROP VIEW fu_v2", "DROP PROCEDURE fu_p", "DROP TABLE fu_items",
                            "DROP TABLE fuXitems"})
        Exec(conn, QString::fromLatin1(sql));
}

TEST_F(FindUsageServer, Firebird)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    TServerSettings own = *s;
    own.Database = ScratchDir() + QStringLiteral("/findusage.fdb");
    QString error;
    ASSERT_TRUE(CreateFirebirdDatabase(own.Database, &error)) << error.toStdString();
    TDBConnection conn;
    ASSERT_TRUE(OpenServerConnection(conn, QStringLiteral("FB"), own, &error)) << error.toStdString();
    Exec(conn, QStringLiteral("CREATE TABLE ITEMS (ID INTEGER, QTY INTEGER)"));
    Exec(conn, QStringLiteral("CREATE VIEW V_BIG AS SELECT ID FROM ITEMS WHERE QTY > 10"));
    // The body holds semicolons, but Exec sends the whole text as one statement, so no other
    // terminator has to be set.
    Exec(conn, QStringLiteral("CREATE PROCEDURE P_COUNT RETURNS (N INTEGER) AS BEGIN"
                              " SELECT COUNT(*) FROM ITEMS INTO :N; SUSPEND; END"));

    const TUsageResult r = RunFindUsage(conn, sdFirebird, QStringLiteral("ITEMS"));
    // Firebird's lines carry no schema or database prefix. The names are in capitals, as unquoted
    // names are stored.
    EXPECT_EQ(Lines(r), (QStringList{QStringLiteral("[PROCEDURE]  P_COUNT"), QStringLiteral("[VIEW]  V_BIG")}));
    ASSERT_EQ(r.Rows.size(), 2u);
    EXPECT_TRUE(LookupDefinition(conn, sdFirebird, r.Rows[0]).contains(QStringLiteral("COUNT(*)")));
    const TRecordingEditor::TTab tab = OpenThroughDialog(conn, sdFirebird, QStringLiteral("ITEMS"),
                                                          QStringLiteral("[VIEW]  V_BIG"));
    EXPECT_EQ(tab.Name, QStringLiteral("V_BIG"));
    EXPECT_TRUE(tab.Sql.contains(QStringLiteral("QTY > 10"))) << "views open their definition too";
    conn.Close();
}
