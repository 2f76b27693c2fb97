// Completion in the real main window holds the connection's tables and columns and the
// diagram's, both; Ctrl+Space and F2 open the list wherever a word can stand.
#include "WorkAreaFixture.h"

#include "editor/sql/SQLCompletion.h"

namespace {

// Types SQL into the editor of a real main window, opens the completion list by key and compares
// its entries with the names expected. The names come from two sources, a SQLite database opened
// as the window's connection and tables placed on the diagram canvas, and the test gives each
// source names the other lacks. ListFor does the typing and reading for every case, starting from
// an empty editor, so the cases do not depend on one another.
struct CompletionInWindow : WorkAreaWindow {
    // The window switches to English; the tests after this one find the language they had.
    const QString Language = TLanguageManager::Instance()->CurrentLanguage;
    void TearDown() override
    {
        // Language was read when the fixture object was built, before SetUp ran, so it holds the
        // earlier choice.
        WorkAreaWindow::TearDown();
        TLanguageManager::Instance()->SetLanguage(Language);
    }
    // The editor's text replaced by typing, the list closed, then opened by the key.
    std::vector<QString> ListFor(const QString &typed, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        E->reEditor->setFocus();
        E->SetText(QString());
        QTest::keyClicks(E->reEditor, typed);
        // Typing may already have opened the list; closing it here makes sure that what is read
        // below was opened by the key under test.
        QTest::keyClick(E->reEditor, Qt::Key_Escape);
        EXPECT_FALSE(E->CompletionEngine->Active);
        QTest::keyClick(E->reEditor, key, mods);
        // The key may only open the list: neither a blank from Ctrl+Space nor an accepted entry
        // may end up in the text.
        EXPECT_EQ(E->GetText(), typed);
        std::vector<QString> texts;
        // A closed list gives an empty result. That fails an Offered check but would satisfy a
        // NotOffered one, so the case that uses NotOffered also names tables that must be there.
        if (E->CompletionEngine->Active && E->CompletionEngine->Popup->isVisible())
            for (const TCompletionItem &i : E->CompletionEngine->Items)
                texts.push_back(i.Text);
        return texts;
    }
};

bool Holds(const std::vector<QString> &list, const char *text)
{
    return std::find(list.begin(), list.end(), QString::fromLatin1(text)) != list.end();
}

} // namespace

TEST_F(CompletionInWindow, OffersTheConnectionsTablesAndTheDiagramsBoth)
{
    const QString path = CreateDb(QStringLiteral("completion"));
    {
        // This connection ends with the block, so the tables exist before the window's own
        // connection opens the file.
        TDBConnection c;
        c.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        ASSERT_TRUE(c.Open());
        QSqlQuery q(c.Database());
        for (const char *ddl : {"CREATE TABLE big (id INTEGER PRIMARY KEY, weight REAL)", "CREATE TABLE bills (no INTEGER)",
                                "CREATE TABLE orders (id INTEGER, big_id INTEGER)"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(ddl)));
    }
    auto *conn = new TDBConnection;
    conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
    ASSERT_TRUE(conn->Open());
    X->AddConnection(conn, X->Editor, QStringLiteral("completion"), X->QueryBuilder);
    // The names need not be there yet when AddConnection returns; typing sooner could meet a list
    // without them.
    ASSERT_TRUE(WaitFor([&] { return E->CompletionEngine->Tables.contains(QStringLiteral("big")); }));
    // Tables on the canvas change the diagram's part only.
    ASSERT_GE(B->Canvas->AddTable(QStringLiteral("orders"), 10, 10), 0);
    // No database table has this name, so it can only come from the canvas. The table orders is in
    // both places, big and bills only in the database.
    ASSERT_GE(B->Canvas->AddTable(QStringLiteral("CANVAS_ONLY"), 200, 10), 0);

    // Offered names must be among the entries, which may hold more. For "bi" the list must hold
    // big and bills but not orders, which shows that the typed prefix filters it.
    struct {
        const char *Name;
        const char *Typed;
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        std::vector<const char *> Offered;
        std::vector<const char *> NotOffered;
    } cases[] = {
        {"a table of the connection by Ctrl+Space", "SELECT * FROM bi", Qt::Key_Space, Qt::ControlModifier, {"big", "bills"}, {"orders"}},
        {"a table of the connection by F2", "SELECT * FROM bi", Qt::Key_F2, {}, {"big", "bills"}, {}},
        {"a table only on the canvas", "SELECT * FROM CANV", Qt::Key_F2, {}, {"CANVAS_ONLY"}, {}},
        {"a blank after FROM", "SELECT * FROM ", Qt::Key_Space, Qt::ControlModifier, {"big", "bills", "orders", "CANVAS_ONLY"}, {}},
        {"a column of a table the canvas does not hold", "SELECT big.", Qt::Key_Space, Qt::ControlModifier, {"weight"}, {}},
        {"a column of a table on the canvas", "SELECT orders.", Qt::Key_F2, {}, {"big_id"}, {}},
        {"the start of a statement", "", Qt::Key_Space, Qt::ControlModifier, {"ADD"}, {}},
        {"a keyword begun", "SEL", Qt::Key_Space, Qt::ControlModifier, {"SELECT"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<QString> list = ListFor(QString::fromLatin1(c.Typed), c.Key, c.Mods);
        for (const char *o : c.Offered)
            EXPECT_TRUE(Holds(list, o)) << o;
        for (const char *o : c.NotOffered)
            EXPECT_FALSE(Holds(list, o)) << o;
    }
}
