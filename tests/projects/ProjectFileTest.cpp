// The workspace project's text form: exact layout, secrets, and the reader's checks.
#include "app/ProjectFile.h"

#include "explorer/ConnectionFiles.h"
#include "explorer/StoredSecrets.h"
#include "platform/Connection.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

TWorkspaceProject ExampleProject()
{
    TWorkspaceProject p;
    p.Saved = QDateTime(QDate(2025, 3, 14), QTime(9, 5, 30));
    TProjectConnection c;
    c.Label = QStringLiteral("sales");
    c.Dialect = QStringLiteral("MySQL");
    c.Active = true;
    c.Color = 16711680;
    c.Params = {QStringLiteral("DriverID=MySQL"), QStringLiteral("Database=sales")};
    c.SSHHost = QStringLiteral("10.0.0.9");
    c.SSHPort = 22;
    c.SSHUser = QStringLiteral("deploy");
    c.SSHKeyFile = QStringLiteral("C:\\keys\\deploy.ppk");
    p.Connections.push_back(c);
    p.EditorTabs.push_back({1, QStringLiteral("Query 1"), QStringLiteral("SELECT *\nFROM customers"), false,
                            QStringLiteral("sales"), 0});
    p.ActiveEditorTab = 1;
    p.BuilderTabs.push_back({1, QStringLiteral("Query 1"), QStringLiteral("sales"), 0, QStringLiteral("sales"), 16711680,
                             QStringLiteral("{\"version\":6, ...}")});
    p.ActiveBuilderTab = 1;
    p.Snippets.push_back({1, QStringLiteral("Row count"), QStringLiteral("General"), QString(),
                          QStringLiteral("SELECT COUNT(*) FROM customers")});
    p.ActiveConnection = QStringLiteral("sales");
    return p;
}

const char *ExampleJson = R"({
"version":1,
"saved":"2025-03-14T09:05:30",
"connections":[
  {
    "label":"sales",
    "dialect":"MySQL",
    "active":true,
    "connColor":16711680,
    "params":[
      "DriverID=MySQL",
      "Database=sales"
    ]
    ,"ssh_host":"10.0.0.9"
    ,"ssh_port":22
    ,"ssh_user":"deploy"
    ,"ssh_key":"C:\\keys\\deploy.ppk"
  }
],
"editor_tabs":[
  {
    "id":1,
    "title":"Query 1",
    "sql":"SELECT *\nFROM customers",
    "modified":false,
    "conn":"sales",
    "connSlot":0
  }
],
"active_editor_tab":1,
"builder_tabs":[
  {
    "id":1,
    "name":"Query 1",
    "conn":"sales",
    "connSlot":0,
    "connName":"sales",
    "connColor":16711680,
    "state":"{\"version\":6, ...}"
  }
],
"active_builder_tab":1,
"snippets":[
  {"id":1,"title":"Row count","cat":"General","tags":"","sql":"SELECT COUNT(*) FROM customers"}
],
"active_connection":"sales"
}
)";

QString Json(const TWorkspaceProject &p)
{
    QString json, error;
    EXPECT_TRUE(BuildProjectJson(p, &json, &error)) << error.toStdString();
    return json;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ProjectText, WritesTheFixedLayoutByteForByte)
{
    EXPECT_EQ(Json(ExampleProject()).toStdString(), std::string(ExampleJson));

    // Two connections, no SSH, and the escapes of every control character.
    TWorkspaceProject p;
    p.Saved = QDateTime(QDate(2026, 1, 2), QTime(23, 4, 5));
    TProjectConnection a;
    a.Label = QStringLiteral("a\"b");
    a.Dialect = QStringLiteral("SQLite");
    a.Color = -5;
    a.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=C:\\x\t\f.db"), QStringLiteral("LOGINPROMPT=True"),
                QStringLiteral("=orphan"), QStringLiteral("no pair"), QStringLiteral("Password=")};
    a.SSHUser = QStringLiteral("ignored without host");
    TProjectConnection b;
    b.Label = QStringLiteral("empty");
    b.SSHHost = QStringLiteral("h");
    b.SSHPort = 0;
    p.Connections = {a, b};
    p.EditorTabs.push_back({7, QStringLiteral("T"), QStringLiteral("a\r\nb"), true, QString(), 5});
    p.Snippets.push_back({1, QStringLiteral("x"), QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("s")});
    p.Snippets.push_back({2, QStringLiteral("y"), QStringLiteral("c"), QString(), QString()});
    const char *expected = R"({
"version":1,
"saved":"2026-01-02T23:04:05",
"connections":[
  {
    "label":"a\"b",
    "dialect":"SQLite",
    "active":false,
    "connColor":-5,
    "params":[
      "DriverID=SQLite",
      "Database=C:\\x\t\u000c.db",
      "Password="
    ]
  },
  {
    "label":"empty",
    "dialect":"Standard",
    "active":false,
    "connColor":0,
    "params":[

    ]
    ,"ssh_host":"h"
    ,"ssh_port":22
    ,"ssh_user":""
    ,"ssh_key":""
  }
],
"editor_tabs":[
  {
    "id":7,
    "title":"T",
    "sql":"a\r\nb",
    "modified":true,
    "conn":"",
    "connSlot":5
  }
],
"active_editor_tab":-1,
"builder_tabs":[

],
"active_builder_tab":-1,
"snippets":[
  {"id":1,"title":"x","cat":"c","tags":"t","sql":"s"},
  {"id":2,"title":"y","cat":"c","tags":"","sql":""}
],
"active_connection":""
}
)";
    EXPECT_EQ(Json(p).toStdString(), std::string(expected));
}

TEST(ProjectText, FileHasByteOrderMarkAndCrLfLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.mfdproj"));
    QString error;
    ASSERT_TRUE(WriteProjectFile(path, ExampleProject(), &error)) << error.toStdString();
    QByteArray expected = QByteArray("\xEF\xBB\xBF") + QByteArray(ExampleJson).replace("\n", "\r\n");
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

TEST(ProjectText, FailedWriteReportsAndKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.mfdproj"));
    QString error;
    ASSERT_TRUE(WriteProjectFile(path, ExampleProject(), &error));
    const QByteArray before = ReadAll(path);
    // A directory where the temporary file would go cannot take it.
    const QString blocked = dir.filePath(QStringLiteral("sub/w.mfdproj"));
    QFile(dir.filePath(QStringLiteral("sub"))).open(QIODevice::WriteOnly);
    EXPECT_FALSE(WriteProjectFile(blocked, ExampleProject(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteProjectFile(QString(), ExampleProject(), &error));
    EXPECT_EQ(ReadAll(path), before);
}

TEST(ProjectText, SecretsAreEncryptedAndReadBack)
{
    TWorkspaceProject p = ExampleProject();
    p.Connections[0].Params << QStringLiteral("Password=s3cret\"x") << QStringLiteral("ODBCAdvanced=DRIVER={x};PWD=hidden");
    p.Connections[0].Params[0] = QStringLiteral("DriverID=ODBC");
    const QString json = Json(p);
    EXPECT_FALSE(json.contains(QLatin1String("s3cret")));
    EXPECT_FALSE(json.contains(QLatin1String("hidden")));
    EXPECT_TRUE(json.contains(QLatin1String("\"Password=ENC:")));
    // Two writes draw fresh initialisation vectors.
    EXPECT_NE(json, Json(p));

    TWorkspaceProject back;
    QString error;
    ASSERT_TRUE(ParseProjectBytes(ProjectTextFileBytes(json), &back, &error)) << error.toStdString();
    EXPECT_EQ(back.Connections[0].Params, p.Connections[0].Params);

    // Older texts separate initialisation vector and cipher text with ":".
    const QString stored = EncryptSecret(QStringLiteral("pw")).Text;
    QString old = stored;
    old[old.indexOf(QLatin1Char('.'))] = QLatin1Char(':');
    const QString text = QStringLiteral(R"({"connections":[{"label":"c","params":["DriverID=SQLite","Password=%1"]}]})").arg(old);
    ASSERT_TRUE(ParseProjectBytes(text.toUtf8(), &back, &error)) << error.toStdString();
    EXPECT_EQ(back.Connections[0].Params.last(), QStringLiteral("Password=pw"));
}

TEST(ProjectText, RoundTripKeepsTheWholeWorkspace)
{
    TWorkspaceProject p = ExampleProject();
    TProjectConnection lite;
    lite.Label = QStringLiteral("local");
    lite.Dialect = QStringLiteral("SQLite");
    lite.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=/tmp/ü.db"), QStringLiteral("LocalSQLType=1")};
    p.Connections.push_back(lite);
    p.EditorTabs.push_back({4, QStringLiteral("Zwei"), QStringLiteral("select 'ä'\t"), true, QStringLiteral("local"), 1});
    p.Snippets.push_back({9, QStringLiteral("s"), QStringLiteral("Mine"), QStringLiteral("a b"), QStringLiteral("x\ny")});
    TWorkspaceProject back;
    QString error;
    ASSERT_TRUE(ParseProjectBytes(ProjectTextFileBytes(Json(p)), &back, &error)) << error.toStdString();
    EXPECT_EQ(Json(back), Json(p));
}

TEST(ProjectText, MissingMembersTakeTheirDefaults)
{
    TWorkspaceProject back;
    back.ActiveConnection = QStringLiteral("x");
    QString error;
    ASSERT_TRUE(ParseProjectBytes(R"({"connections":[{}],"editor_tabs":[{}],"builder_tabs":[{}]})", &back, &error));
    EXPECT_EQ(back.Connections[0].Dialect, QStringLiteral("Standard"));
    EXPECT_EQ(back.Connections[0].SSHPort, 22);
    EXPECT_EQ(back.EditorTabs[0].Title, QStringLiteral("Query"));
    EXPECT_EQ(back.EditorTabs[0].ConnSlot, -1);
    EXPECT_EQ(back.BuilderTabs[0].Name, QStringLiteral("Query"));
    EXPECT_EQ(back.ActiveEditorTab, -1);
    EXPECT_FALSE(back.HasSnippets);
    EXPECT_TRUE(back.ActiveConnection.isEmpty());
    ASSERT_TRUE(ParseProjectBytes(R"({"connections":[{"dialect":"mysql"}]})", &back, &error));
    EXPECT_EQ(back.Connections[0].Dialect, QStringLiteral("Standard"));
}

TEST(ProjectText, DamagedFilesAreRefusedAndLeaveTheTargetAlone)
{
    const QByteArray good = ProjectTextFileBytes(Json(ExampleProject()));
    std::vector<std::pair<const char *, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"binary", QByteArray("\x00\x01QVMT", 6)},
        {"array", "[1,2]"},
        {"truncated", good.left(good.size() / 2)},
        {"truncated near end", good.left(good.size() - 4)},
        {"null colour", R"({"connections":[{"label":"a"},{"label":"b"},{"label":"c","connColor":null}]})"},
        {"colour text", R"({"connections":[{"connColor":"255"}]})"},
        {"fraction", R"({"active_editor_tab":1.5})"},
        {"connections object", R"({"connections":{}})"},
        {"tab not object", R"({"editor_tabs":[1]})"},
        {"param number", R"({"connections":[{"params":[5]}]})"},
        {"param no pair", R"({"connections":[{"params":["DriverID=SQLite","oops"]}]})"},
        {"unknown driver", R"({"connections":[{"params":["DriverID=Evil","Database=x"]}]})"},
        {"no driver", R"({"connections":[{"params":["Database=x"]}]})"},
        {"vendor lib", R"({"connections":[{"params":["DriverID=PG","VendorLib=/tmp/x.so"]}]})"},
        {"driver name", R"({"connections":[{"params":["DriverID=SQLite","drivername=QPSQL"]}]})"},
        {"damaged secret", R"({"connections":[{"params":["DriverID=PG","Password=ENC:AAAA.BBBB"]}]})"},
        {"snippet sql", R"({"snippets":[{"sql":true}]})"},
    };
    for (const auto &[name, bytes] : cases) {
        TWorkspaceProject target = ExampleProject();
        QString error;
        EXPECT_FALSE(ParseProjectBytes(bytes, &target, &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_EQ(Json(target), Json(ExampleProject())) << name;
    }
}

TEST(ProjectText, ParametersTheDriverDoesNotTakeAreDroppedWithANote)
{
    TWorkspaceProject back;
    QString error;
    QStringList notes;
    ASSERT_TRUE(ParseProjectBytes(
        R"({"connections":[{"label":"c","params":["DriverID=PG","Server=h","Fancy=1","LoginPrompt=True","ODBCAdvanced=x"]}]})",
        &back, &error, &notes));
    EXPECT_EQ(back.Connections[0].Params, (QStringList{QStringLiteral("DriverID=PG"), QStringLiteral("Server=h")}));
    ASSERT_EQ(notes.size(), 2);
    EXPECT_TRUE(notes[0].contains(QLatin1String("Fancy")));
}

TEST(ProjectText, MissingFileIsAnError)
{
    QTemporaryDir dir;
    TWorkspaceProject target = ExampleProject();
    QString error;
    EXPECT_FALSE(ReadProjectFile(dir.filePath(QStringLiteral("none.mfdproj")), &target, &error));
    EXPECT_TRUE(error.contains(QLatin1String("none.mfdproj")));
    EXPECT_EQ(Json(target), Json(ExampleProject()));
}

TEST(ProjectText, TabsFollowTheirConnectionsSavedName)
{
    TWorkspaceProject p;
    for (const char *name : {"one", "two", "three"}) {
        TProjectConnection c;
        c.Label = QString::fromLatin1(name);
        p.Connections.push_back(c);
    }
    // Saved names win over positions; an unnamed tab falls back to its position.
    p.EditorTabs = {{1, "a", "", false, "TWO", 0}, {2, "b", "", false, "", 2}, {3, "c", "", false, "gone", 0},
                    {4, "d", "", false, "three", 2}, {5, "e", "", false, "", 7}};
    p.BuilderTabs = {{1, "q", "", 1, "three", 0, ""}, {2, "r", "two", 0, "", 0, ""}};
    // "two" could not be opened: its tabs must not go to "three", which took its place.
    const TProjectTabPlan plan = PlanProjectTabs(p, {true, false, true});
    EXPECT_EQ(plan.EditorTabConnection, (std::vector<int>{-1, 2, -1, 2, -1}));
    EXPECT_EQ(plan.BuilderTabConnection, (std::vector<int>{2, -1}));
    EXPECT_EQ(plan.Skipped, QStringList{QStringLiteral("two")});
}

TEST(ProjectText, SQLiteConnectionOpensAfterTheRoundTrip)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("p.db"));
    TWorkspaceProject p;
    TProjectConnection c;
    c.Label = QStringLiteral("lite");
    c.Dialect = QStringLiteral("SQLite");
    c.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + db, QStringLiteral("Password=pw")};
    p.Connections.push_back(c);
    const QString path = dir.filePath(QStringLiteral("p.mfdproj"));
    QString error;
    ASSERT_TRUE(WriteProjectFile(path, p, &error)) << error.toStdString();
    TWorkspaceProject back;
    ASSERT_TRUE(ReadProjectFile(path, &back, &error)) << error.toStdString();
    auto conn = CreateConnectionFromParams(back.Connections[0].Params, &error);
    ASSERT_TRUE(conn) << error.toStdString();
    ASSERT_TRUE(conn->Open(&error)) << error.toStdString();
    QSqlQuery q(conn->Database());
    EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE t(a)")));
    EXPECT_EQ(conn->Param(QStringLiteral("Password")), QStringLiteral("pw"));
}
