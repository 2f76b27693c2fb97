// Statements run with F5 in the real window on the test servers: a result's editability
// comes from its own connection, and a COPY through the client ends; the editor reads
// the text of each tab as its own connection's engine does.
#include "../WorkAreaFixture.h"

#include "editor/results/ResultModel.h"
#include "editor/sql/SQLFormatter.h"
#include "platform/Colors.h"

#include <QTextBlock>
#include <QTextLayout>

using namespace qvtest;

namespace {

struct EditorRun : WorkAreaWindow {};

TDBConnection *PgConnection(const TServerSettings &s, const QString &database)
{
    auto *conn = new TDBConnection;
    conn->Params = {QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + s.Host,
                    QStringLiteral("Port=%1").arg(s.Port), QStringLiteral("Database=") + database,
                    QStringLiteral("User_Name=") + s.User, QStringLiteral("Password=") + s.Password};
    QString error;
    EXPECT_TRUE(conn->Open(&error)) << error.toStdString();
    return conn;
}

bool Exec(TDBConnection &c, const QString &sql)
{
    QSqlQuery q(c.Database());
    const bool ok = q.exec(sql);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return ok;
}

} // namespace

// Whether a result can be edited is read from the result's own connection, whatever the
// explorer has loaded and whichever connection was active before: a reopened project of
// four connections, the Firebird one active, then a PostgreSQL tab chosen in the strip
// (a second PostgreSQL database holds a table of the same name with other columns).
TEST_F(EditorRun, APostgresResultIsEditableAfterAFirebirdConnectionWasActive)
{
    const auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    std::unique_ptr<TDBConnection> admin(PgConnection(*s, s->Database));
    Exec(*admin, QStringLiteral("DROP DATABASE IF EXISTS qv_grid_other"));
    ASSERT_TRUE(Exec(*admin, QStringLiteral("CREATE DATABASE qv_grid_other")));
    ASSERT_TRUE(Exec(*admin, QStringLiteral("DROP TABLE IF EXISTS grid_customers")));
    ASSERT_TRUE(Exec(*admin, QStringLiteral("CREATE TABLE grid_customers (id integer PRIMARY KEY, name text)")));
    ASSERT_TRUE(Exec(*admin, QStringLiteral("INSERT INTO grid_customers SELECT g, 'n' || g FROM generate_series(1, 5000) g")));
    const auto drop = qScopeGuard([&] {
        X->CloseAllConnections();
        Exec(*admin, QStringLiteral("DROP TABLE grid_customers"));
        Exec(*admin, QStringLiteral("DROP DATABASE qv_grid_other WITH (FORCE)"));
    });
    {
        std::unique_ptr<TDBConnection> other(PgConnection(*s, QStringLiteral("qv_grid_other")));
        ASSERT_TRUE(Exec(*other, QStringLiteral("CREATE TABLE grid_customers (code text, label text)")));
    }

    // A project of four connections, the Firebird one active, reopened.
    const auto fb = FirebirdSettings();
    QV_REQUIRE_SERVER(fb, "Firebird");
    auto pgParams = [&](const QString &database) {
        return QStringList{QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + s->Host,
                           QStringLiteral("Port=%1").arg(s->Port), QStringLiteral("Database=") + database,
                           QStringLiteral("User_Name=") + s->User, QStringLiteral("Password=") + s->Password};
    };
    TWorkspaceProject project;
    const auto connection = [](const QString &label, const QString &dialect, bool active, const QStringList &params) {
        TProjectConnection c;
        c.Label = label;
        c.Dialect = dialect;
        c.Active = active;
        c.Params = params;
        return c;
    };
    project.Connections = {
        connection(QStringLiteral("local"), QStringLiteral("SQLite"), false,
                   {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + CreateDb(QStringLiteral("local"))}),
        connection(QStringLiteral("other"), QStringLiteral("PostgreSQL"), false, pgParams(QStringLiteral("qv_grid_other"))),
        connection(QStringLiteral("shop"), QStringLiteral("PostgreSQL"), false, pgParams(s->Database)),
        connection(QStringLiteral("fb"), QStringLiteral("Firebird"), true,
                   {QStringLiteral("DriverID=FB"), QStringLiteral("Database=") + fb->Database, QStringLiteral("User_Name=") + fb->User,
                    QStringLiteral("Password=") + fb->Password}),
    };
    const QString path = QDir(ScratchDir()).filePath(QStringLiteral("grid-editable.mfdproj"));
    QString error;
    ASSERT_TRUE(WriteProjectFile(path, project, &error)) << error.toStdString();
    ASSERT_TRUE(M->OpenProjectFile(path));
    TConnectionSlot *shop = SlotNamed(QStringLiteral("shop"));
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(WaitFor([&] { return shop->Connection && shop->Connection->Connected(); }));
    // The shop's tab is chosen in the editor's strip; the explorer stays where it was.
    const TEditorTab *shopTab = nullptr;
    for (const TEditorTab &t : E->Tabs)
        if (t.GroupId == shop->GroupId)
            shopTab = &t;
    ASSERT_NE(shopTab, nullptr);
    E->ActivateTab(shopTab->Id);
    ASSERT_EQ(E->ExecConnection, shop->Connection);
    E->reEditor->setFocus();
    E->SetText(QStringLiteral("SELECT * FROM grid_customers ORDER BY id"));
    QTest::keyClick(E->reEditor, Qt::Key_F5);
    TResultSession *session = W->ExecLink->Session();
    ASSERT_TRUE(WaitFor([&] { return !session->Busy() && session->HasResult(); })) << session->StatusText.toStdString();
    EXPECT_GT(session->Model()->rowCount(), 0);
    EXPECT_EQ(session->Model()->NotEditableReason(), QString());
    EXPECT_TRUE(session->Model()->CanModify());
}

// COPY ... FROM STDIN run with F5 ends: with the rows the editor holds up to "\.", with
// none when it holds none, and with the server's refusal of rows it cannot read.
TEST_F(EditorRun, CopyFromStdinOnF5EndsWithTheServersAnswer)
{
    const auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    std::unique_ptr<TDBConnection> admin(PgConnection(*s, s->Database));
    Exec(*admin, QStringLiteral("DROP TABLE IF EXISTS copy_tc"));
    ASSERT_TRUE(Exec(*admin, QStringLiteral("CREATE TABLE copy_tc (a integer, b text)")));
    const auto drop = qScopeGuard([&] {
        X->CloseAllConnections();
        Exec(*admin, QStringLiteral("DROP TABLE copy_tc"));
    });
    X->AddConnection(PgConnection(*s, s->Database), X->Editor, QStringLiteral("shop"), X->QueryBuilder);
    auto rows = [&] {
        QSqlQuery q(admin->Database());
        return q.exec(QStringLiteral("SELECT string_agg(a || ':' || b, ',' ORDER BY a) FROM copy_tc")) && q.next()
                   ? q.value(0).toString()
                   : QStringLiteral("<not read>");
    };
    struct {
        const char *Name;
        const char *Text;
        bool Ok;
        qint64 Copied;
        const char *Rows; // the table's rows after the run
    } cases[] = {
        {"no rows in the editor", "COPY copy_tc (a, b) FROM stdin;", true, 0, ""},
        {"rows up to \\.", "COPY copy_tc (a, b) FROM stdin;\n1\tone\n2\ttwo\n\\.\n", true, 2, "1:one,2:two"},
        {"rows without \\.", "copy copy_tc (a, b) from STDIN;\n3\tthree\n", true, 1, "1:one,2:two,3:three"},
        {"rows the server refuses", "COPY copy_tc (a, b) FROM stdin;\nx\tbad\n\\.\n", false, -1, "1:one,2:two,3:three"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        E->reEditor->setFocus();
        E->SetText(QString::fromUtf8(c.Text));
        QTest::keyClick(E->reEditor, Qt::Key_F5);
        TResultSession *session = W->ExecLink->Session();
        ASSERT_TRUE(WaitFor([&] { return !session->Busy(); }, 10000)) << "the run never ended";
        EXPECT_EQ(session->StatusColor != 0x50C050u, !c.Ok) << session->StatusText.toStdString();
        if (!c.Ok) {
            EXPECT_TRUE(session->StatusText.contains(QStringLiteral("invalid input syntax"))) << session->StatusText.toStdString();
        }
        EXPECT_EQ(session->RowsAffected, c.Copied);
        EXPECT_EQ(rows(), QString::fromUtf8(c.Rows));
    }
}

// Tabs of three connections, switched back and forth in the editor while the explorer
// stays on the last one connected: the tab on show is coloured and formatted in its
// own connection's dialect ("#" starts a comment on MariaDB only, "$$" a body on
// PostgreSQL only).
TEST_F(EditorRun, TheHighlighterAndFormatterFollowTheActiveTabsConnection)
{
    const auto pg = PostgresSettings();
    QV_REQUIRE_SERVER(pg, "PostgreSQL");
    const auto my = MariaDbSettings();
    QV_REQUIRE_SERVER(my, "MariaDB");
    const auto drop = qScopeGuard([&] { X->CloseAllConnections(); });
    TConnectionSlot &lite = Connect(QStringLiteral("lite"));
    const int liteGroup = lite.GroupId;
    auto *myConn = new TDBConnection;
    myConn->Params = {QStringLiteral("DriverID=MySQL"), QStringLiteral("Server=") + my->Host, QStringLiteral("Port=%1").arg(my->Port),
                      QStringLiteral("Database=") + my->Database, QStringLiteral("User_Name=") + my->User,
                      QStringLiteral("Password=") + my->Password};
    QString error;
    ASSERT_TRUE(myConn->Open(&error)) << error.toStdString();
    const int myGroup = X->Slots[size_t(X->AddConnection(myConn, X->Editor, QStringLiteral("my"), X->QueryBuilder))].GroupId;
    const int pgGroup = X->Slots[size_t(X->AddConnection(PgConnection(*pg, pg->Database), X->Editor, QStringLiteral("pg"), X->QueryBuilder))].GroupId;
    auto tabOf = [&](int group) {
        for (const TEditorTab &t : E->Tabs)
            if (t.GroupId == group)
                return t.Id;
        return -1;
    };
    const QString text = QStringLiteral("select a # b from t where c = $$ d $$");
    // Whether the character at i shows in the comment colour.
    auto commentAt = [&](int i) {
        const QTextBlock block = E->reEditor->document()->firstBlock();
        for (const QTextLayout::FormatRange &r : block.layout()->formats())
            if (i >= r.start && i < r.start + r.length)
                return r.format.foreground().color() == TColorToQColor(E->Theme.Comment);
        return false;
    };
    auto stringAt = [&](int i) {
        const QTextBlock block = E->reEditor->document()->firstBlock();
        for (const QTextLayout::FormatRange &r : block.layout()->formats())
            if (i >= r.start && i < r.start + r.length)
                return r.format.foreground().color() == TColorToQColor(E->Theme.String);
        return false;
    };
    const int hash = int(text.indexOf(QLatin1Char('#'))), body = int(text.indexOf(QStringLiteral(" d ")) + 1);
    const struct {
        const char *Name;
        int Group;
        TSQLDialect Dialect;
    } steps[] = {
        {"SQLite", liteGroup, sdSQLite}, {"MariaDB", myGroup, sdMySQL}, {"PostgreSQL", pgGroup, sdPostgreSQL},
        {"MariaDB again", myGroup, sdMySQL}, {"SQLite again", liteGroup, sdSQLite},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.Name);
        const int tab = tabOf(step.Group);
        ASSERT_GE(tab, 0);
        E->ActivateTab(tab);
        E->SetText(text);
        EXPECT_EQ(E->Dialect, step.Dialect);
        EXPECT_EQ(E->FormatSQL(text), FormatSQL(text, E->FormatOptions, step.Dialect));
        const bool hashComments = step.Dialect == sdMySQL, dollarBodies = step.Dialect == sdPostgreSQL;
        EXPECT_TRUE(WaitFor([&] { return commentAt(hash) == hashComments && commentAt(body) == hashComments; }, 2000))
            << "the '#' is " << (commentAt(hash) ? "" : "not ") << "coloured as a comment";
        if (!hashComments) {
            EXPECT_EQ(stringAt(body), dollarBodies) << "the $$ body is " << (stringAt(body) ? "" : "not ") << "coloured as a string";
        }
    }
}
