// The ER diagram's layout, page and reading on SQLite: the grid with its worked
// example, boxes that never overlap in a column, the golden page of a fixture
// schema (well-formed once its HTML-only forms are written as XML), escapes, and
// the bulk reading with its fixed number of catalogue queries.
#include "TestSupport.h"

#include "explorer/tools/ERDiagram.h"
#include "platform/Connection.h"

#include <QFile>
#include <QSqlQuery>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The name is read as UTF-8 because the page fixture has an accented column name; type names are
// plain Latin-1.
TERDColumn Col(const char *name, const char *type, bool pk = false, bool fk = false, const QString &ref = QString())
{
    TERDColumn c;
    c.ColumnName = QString::fromUtf8(name);
    c.TypeName = QString::fromLatin1(type);
    c.IsPrimaryKey = pk;
    c.IsForeignKey = fk;
    c.RefTableName = ref;
    return c;
}

// Gives a table whose columns are c0, c1 and so on, all INTEGER and without keys. With a count of
// 0 it has no columns, and tests then assign their own list.
TERDTable Table(const QString &name, int columns, const QString &schema = QString())
{
    TERDTable t;
    t.Schema = schema;
    t.TableName = name;
    for (int i = 0; i < columns; ++i)
        t.Columns.push_back(Col("c", "INTEGER"));
    for (int i = 0; i < columns; ++i)
        t.Columns[size_t(i)].ColumnName = QStringLiteral("c%1").arg(i);
    return t;
}

// Leaves both schema names empty and always refers to column c0. Nothing checks that the tables
// exist, which lets tests build links to missing ones.
TERDForeignKey Fk(const QString &from, const QString &to, const QString &column = QStringLiteral("c0"))
{
    TERDForeignKey fk;
    fk.TableName = from;
    fk.ColumnName = column;
    fk.RefTableName = to;
    fk.RefColumnName = QStringLiteral("c0");
    return fk;
}

// The page as XML: the doctype dropped, the void meta closed, &nbsp; numeric.
bool WellFormed(const QString &page, QString *error)
{
    QString xml = page;
    xml.remove(QStringLiteral("<!DOCTYPE html>"));
    xml.replace(QStringLiteral("<meta charset='utf-8'>"), QStringLiteral("<meta charset='utf-8'/>"));
    // XML itself does not define the nbsp entity, so the reader would report an error at its first
    // use.
    xml.replace(QStringLiteral("&nbsp;"), QStringLiteral("&#160;"));
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    // The text is written only on failure; on success the caller's string keeps its value. The
    // offset counts in the rewritten XML, not in the page as passed.
    if (r.hasError())
        *error = r.errorString() + QStringLiteral(" at ") + QString::number(r.characterOffset());
    return !r.hasError();
}

} // namespace

TEST(ERDLayout, WorkedExampleAndGrid)
{
    const std::vector<TERDTable> tables = {Table(QStringLiteral("A"), 3), Table(QStringLiteral("B"), 20),
                                           Table(QStringLiteral("C"), 0), Table(QStringLiteral("D"), 12),
                                           Table(QStringLiteral("E"), 5)};
    const TERDLayout l = LayoutERD(tables);
    struct Case { const char *name; int left, top; };
    // Four boxes stand side by side, 225 apart, so the fifth table, E, starts a second row at left
    // 20. Its top follows from its own 5 columns: 20 + 1 * (16 * 5 + 76) = 176, which clears A
    // above it, ending at 20 + 16 * 3 + 76 = 144.
    for (const Case &c : {Case{"A", 20, 20}, Case{"B", 245, 20}, Case{"C", 470, 20}, Case{"D", 695, 20}, Case{"E", 20, 176}}) {
        SCOPED_TRACE(c.name);
        const QString key = ERDTableKey(QString(), QString::fromLatin1(c.name));
        EXPECT_EQ(l.Left.at(key), c.left);
        EXPECT_EQ(l.Top.at(key), c.top);
    }
    EXPECT_EQ(l.Width, 940);
    EXPECT_EQ(l.Height, 632);
    // The line leaves the right edge of E, 20 + 185 = 205, and meets the left edge of B at 245.
    // Both ends lie 14 below the top of their box: 176 + 14 = 190 and 20 + 14 = 34.
    const auto line = PlaceERDLine(l, Fk(QStringLiteral("E"), QStringLiteral("B")));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->X1, 205);
    EXPECT_EQ(line->Y1, 190);
    EXPECT_EQ(line->X2, 245);
    EXPECT_EQ(line->Y2, 34);
    // A link with an end that has no box yields no line instead of a line to a default place.
    EXPECT_FALSE(PlaceERDLine(l, Fk(QStringLiteral("E"), QStringLiteral("missing"))));
    EXPECT_FALSE(PlaceERDLine(l, Fk(QStringLiteral("e"), QStringLiteral("B")))) << "names match exactly";
}

TEST(ERDLayout, BoxesInOneColumnNeverOverlap)
{
    // Column counts per grid column 0 over three grid rows: a tall box over short ones
    // would put the short ones inside it by the bare row-times-pitch rule.
    struct Case { std::vector<int> columns; std::vector<int> tops; };
    // Each expected top is the larger of two values: 20 + row * (16 * columns + 76), and the
    // bottom of the box above. In the second case the last box gives 20 + 2 * 76 = 172, but the
    // one above it ends at 288 + 268 = 556, so it goes to 556.
    const Case cases[] = {
        {{12, 2}, {20, 288}},       // 20 + 2*16+76 = 128 would lie inside the box above
        {{12, 12, 0}, {20, 288, 556}},
        {{3, 5}, {20, 176}},        // its own pitch already clears the box above
        {{0, 0, 0}, {20, 96, 172}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "tables " << c.columns.size());
        std::vector<TERDTable> tables;
        // Four tables fill one grid row, so table T1_0 lands under T0_0. Only the first of each
        // four takes its column count from the case; the other three have one column each.
        for (size_t r = 0; r < c.columns.size(); ++r)
            for (int col = 0; col < 4; ++col)
                tables.push_back(Table(QStringLiteral("T%1_%2").arg(r).arg(col), col == 0 ? c.columns[r] : 1));
        const TERDLayout l = LayoutERD(tables);
        int previousBottom = 0;
        for (size_t r = 0; r < c.columns.size(); ++r) {
            const int top = l.Top.at(ERDTableKey(QString(), QStringLiteral("T%1_0").arg(r)));
            EXPECT_EQ(top, c.tops[r]) << "row " << r;
            EXPECT_GE(top, previousBottom);
            // A box grows by 16 for each column up to 12 and has 76 besides. With 12 columns it is
            // 268 high, so one that starts at 20 ends at 288.
            previousBottom = top + 16 * qMin(c.columns[r], 12) + 76;
            // The page must reach at least 68 below the bottom of every box checked here, the last
            // one included.
            EXPECT_LE(previousBottom + 68, l.Height);
        }
    }
}

TEST(ERDLayout, SameNamedTablesOfTwoSchemasStayApart)
{
    // The two tables differ in schema alone. If the key left the schema out, both would share one
    // entry in the layout and one box would lose its place.
    const std::vector<TERDTable> tables = {Table(QStringLiteral("orders"), 2, QStringLiteral("sales")),
                                           Table(QStringLiteral("orders"), 2, QStringLiteral("archive"))};
    const TERDLayout l = LayoutERD(tables);
    EXPECT_EQ(l.Left.at(tables[0].Key()), 20);
    EXPECT_EQ(l.Left.at(tables[1].Key()), 245);
    // Written out field by field because the Fk helper leaves the schemas empty, and keys without
    // a schema would match neither box. The owning side comes first, then the table it refers to.
    TERDForeignKey fk{QStringLiteral("archive"), QStringLiteral("orders"), QStringLiteral("c0"),
                      QStringLiteral("sales"), QStringLiteral("orders"), QStringLiteral("c0")};
    const auto line = PlaceERDLine(l, fk);
    ASSERT_TRUE(line);
    // The link starts at the archive table, the second box, so it leaves at 245 + 185 = 430 and
    // runs back to the first box at 20.
    EXPECT_EQ(line->X1, 245 + 185);
    EXPECT_EQ(line->X2, 20);
}

TEST(ERDPage, GoldenFixture)
{
    TERDSchema s;
    TERDTable customers = Table(QStringLiteral("customers"), 0);
    // The last column has a non-ASCII name and an empty type, so the page is also built for a
    // column whose type is unknown.
    customers.Columns = {Col("id", "INTEGER", true), Col("name", "VARCHAR(100)"), Col("città", "")};
    TERDTable orders = Table(QStringLiteral("orders"), 0);
    orders.Columns = {Col("id", "INTEGER", true), Col("customer_id", "INTEGER", false, true, QStringLiteral("customers")),
                      Col("parent_id", "INTEGER", true, true, QStringLiteral("orders"))};
    // The name holds the five characters that need escaping in HTML. Thirteen columns are one more
    // than a box lists, which brings out the closing line that counts the rest.
    TERDTable wide = Table(QStringLiteral("a<b>&'\"c"), 13);
    wide.Columns[0].TypeName = QStringLiteral("CHARACTER12");
    // Exactly 10 characters with the parenthesis left open: it fits the limit, so it appears whole
    // and without the two dots.
    wide.Columns[1].TypeName = QStringLiteral("VARCHAR(10");
    s.Tables = {customers, orders, wide};
    // One ordinary link, one from a table to itself and one to a table that is not in the schema.
    // The last still counts in the page's total of 3 FK, although just two lines are drawn.
    s.ForeignKeys = {Fk(QStringLiteral("orders"), QStringLiteral("customers"), QStringLiteral("customer_id")),
                     Fk(QStringLiteral("orders"), QStringLiteral("orders"), QStringLiteral("parent_id")),
                     Fk(QStringLiteral("orders"), QStringLiteral("gone"), QStringLiteral("x"))};
    const QString page = BuildERDHtml(s, LayoutERD(s.Tables));
    // The page is one line; the file ends it with a line break.
    qvtest::ExpectGolden(QStringLiteral("tools"), QStringLiteral("erd_fixture.html"), page + QLatin1Char('\n'));
    EXPECT_FALSE(page.contains(QLatin1Char('\n')));
    QString error;
    // Browsers forgive a missing closing tag or a bare ampersand; the XML reader does not, so this
    // catches broken nesting and escapes that a look at the page may miss.
    EXPECT_TRUE(WellFormed(page, &error)) << error.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral(">a&lt;b&gt;&amp;&#39;&quot;c</div>")));
    EXPECT_TRUE(page.contains(QStringLiteral("CHARACTER1..</span>"))) << "11 characters cut to 10 and two dots";
    EXPECT_TRUE(page.contains(QStringLiteral(">VARCHAR(10</span>")));
    EXPECT_TRUE(page.contains(QStringLiteral("...+1 altri")));
    EXPECT_EQ(page.count(QStringLiteral("<line ")), 2) << "the link to a table not read gets no line";
    EXPECT_TRUE(page.contains(QStringLiteral("3 tabelle &nbsp; 3 FK")));
}

TEST(ERDPage, QualifiesNamesOnlyWhenSchemasDiffer)
{
    TERDSchema s;
    s.Tables = {Table(QStringLiteral("t"), 1, QStringLiteral("one")), Table(QStringLiteral("t"), 1, QStringLiteral("two"))};
    const QString two = BuildERDHtml(s, LayoutERD(s.Tables));
    EXPECT_TRUE(two.contains(QStringLiteral(">one.t</div>")));
    EXPECT_TRUE(two.contains(QStringLiteral(">two.t</div>")));
    // With one table left there is a single schema, and the name loses its prefix although the
    // table still carries its schema.
    s.Tables.pop_back();
    EXPECT_TRUE(BuildERDHtml(s, LayoutERD(s.Tables)).contains(QStringLiteral(">t</div>")));
    EXPECT_EQ(ERDWindowCaption(QStringLiteral("shop.db"), 12, 0), QStringLiteral("ERD \u2014 shop.db  (12 tabelle, 0 FK)"));
}

TEST(ERDRead, SqliteInFourQueries)
{
    const QString path = qvtest::ScratchDir() + QStringLiteral("/erd.sqlite");
    // A file left by an earlier run would already hold these tables, and the CREATE statements
    // would fail.
    QFile::remove(path);
    TDBConnection conn;
    conn.Params << QStringLiteral("DriverID=SQLite") << QStringLiteral("Database=") + path;
    QString error;
    ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
    QSqlQuery q(conn.Database());
    // The set covers a key over two columns, a reference to one column, a reference to two and a
    // view. Literals without a comma between them join, so the list holds four statements.
    for (const char *sql : {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)",
                            "CREATE TABLE orders (id INTEGER, line INTEGER, customer_id INTEGER REFERENCES customers(id),"
                            " PRIMARY KEY (id, line))",
                            "CREATE TABLE lines (order_id INTEGER, order_line INTEGER,"
                            " FOREIGN KEY (order_id, order_line) REFERENCES orders(id, line))",
                            "CREATE VIEW v AS SELECT * FROM orders"})
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql)));
    const TERDReadResult r = ReadERDSchema(conn);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_TRUE(r.Warning.isEmpty());
    EXPECT_EQ(r.QueryCount, 4);
    ASSERT_EQ(r.Schema.Tables.size(), 3u) << "the view is not drawn";
    EXPECT_EQ(r.Schema.Tables[0].TableName, QStringLiteral("customers"));
    // Tables come back by name, not in order of creation: customers, lines, orders. That puts
    // orders at index 2 though it was created second.
    const TERDTable &orders = r.Schema.Tables[2];
    ASSERT_EQ(orders.TableName, QStringLiteral("orders"));
    ASSERT_EQ(orders.Columns.size(), 3u);
    EXPECT_TRUE(orders.Columns[0].IsPrimaryKey && orders.Columns[1].IsPrimaryKey);
    EXPECT_TRUE(orders.Columns[2].IsForeignKey);
    EXPECT_EQ(orders.Columns[2].RefTableName, QStringLiteral("customers"));
    // One entry comes from orders.customer_id and two from the pair of columns in lines, which
    // makes three.
    EXPECT_EQ(r.Schema.ForeignKeys.size(), 3u) << "a key over two columns counts twice";
    conn.Close();
    const TERDReadResult closed = ReadERDSchema(conn);
    EXPECT_FALSE(closed.Ok);
}

#include "explorer/tools/ERDiagramWindow.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

TEST(ERDWindow, SavesThePageAndAsksBeforeReplacing)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    const QString page = QStringLiteral("<html>\u00e8</html>");
    std::unique_ptr<QDialog> w = BuildERDWindow(nullptr, ERDWindowCaption(QStringLiteral("x.db"), 1, 0), page);
    EXPECT_EQ(w->findChild<QPlainTextEdit *>(QStringLiteral("erdMemo"))->toPlainText(), page);
    auto *save = w->findChild<QPushButton *>(QStringLiteral("erdSave"));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->text(), QStringLiteral("Save ERD.html"));

    // The name has no extension. The window adds .html to the chosen path, and it is the completed
    // name that is checked for an existing file and shown in the question.
    const QString base = qvtest::ScratchDir() + QStringLiteral("/erd_replace");
    QFile old(base + QStringLiteral(".html"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QMessageBox::StandardButton answer = QMessageBox::No;
    std::vector<TDialogRequest> seen;
    // The hook answers in place of real dialogs. It holds answer by reference, so changing that
    // variable between the two clicks changes the reply; a path is given only when a file name is
    // asked for.
    SetDialogHook([&](const TDialogRequest &r) {
        seen.push_back(r);
        return TDialogAnswer{answer, r.Kind == TDialogKind::SaveFile ? base : QString()};
    });
    save->click();
    // First the request for a file name, then the question about replacing the file. No third
    // request means that nothing was reported as saved after the refusal.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Kind, TDialogKind::Question);
    EXPECT_TRUE(seen[1].Text.contains(base + QStringLiteral(".html")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old")) << "declined: the file stays";
    old.close();
    answer = QMessageBox::Yes;
    seen.clear();
    save->click();
    // Removed while the local variables that the hook refers to are still alive.
    SetDialogHook(nullptr);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The saved file is the page in UTF-8 with a byte order mark in front and a CR LF at the end,
    // neither of which is in the page text. The accented letter becomes the two bytes C3 A8.
    EXPECT_EQ(old.readAll(), QByteArray("\xEF\xBB\xBF<html>\xC3\xA8</html>\r\n"));
    EXPECT_EQ(seen.back().Text, QStringLiteral("ERD saved:\n") + base + QStringLiteral(".html"));
    EXPECT_FALSE(w->isVisible()) << "saving never closes the window";
}

TEST(ERDWindow, CommandRefusalsAndTheShownWindow)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    std::vector<QString> texts;
    SetDialogHook([&](const TDialogRequest &r) {
        texts.push_back(r.Text);
        return TDialogAnswer{};
    });
    // The three calls meet one refusal each: no connection, a LocalSQL connection, and an open
    // database without tables. Each ends in a message and opens no window, so none of them needs a
    // timer to close it.
    ShowERDiagramFor(nullptr, nullptr, false);
    TDBConnection conn;
    conn.Params << QStringLiteral("DriverID=SQLite") << QStringLiteral("Database=:memory:");
    ASSERT_TRUE(conn.Open());
    ShowERDiagramFor(nullptr, &conn, true);
    ShowERDiagramFor(nullptr, &conn, false);
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Connect to a DB before opening the ERD."),
                                           QStringLiteral("ERD not available for LocalSQL connections."),
                                           QStringLiteral("No tables found.")}));
    QSqlQuery(conn.Database()).exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)"));
    QString caption, shown;
    // The call below does not return while its modal window is open. The timer is set beforehand
    // and fires inside the window's own event loop, where it reads the texts and then presses
    // Close; without that click the test would hang.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        caption = d->windowTitle();
        shown = d->findChild<QPlainTextEdit *>(QStringLiteral("erdMemo"))->toPlainText();
        d->findChild<QPushButton *>(QStringLiteral("erdClose"))->click();
    });
    ShowERDiagramFor(nullptr, &conn, false);
    SetDialogHook(nullptr);
    // The word for tables is fixed text in the caption: it stays plural for one table and Italian
    // with English chosen.
    EXPECT_EQ(caption, QStringLiteral("ERD \u2014 :memory:  (1 tabelle, 0 FK)"));
    // A primary key column has the key sign before its name.
    EXPECT_TRUE(shown.contains(QStringLiteral("\u26BF id")));
    EXPECT_EQ(texts.size(), 3u) << "a complete read shows no message";
}
