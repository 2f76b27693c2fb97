// The workspace project's text form: exact layout, secrets, and the reader's checks.
#include "project/ProjectFile.h"

#include "explorer/connections/ConnectionFiles.h"
#include "explorer/connections/StoredSecrets.h"
#include "platform/Connection.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fixes the text form of a workspace project: the exact document, the file bytes around it, the
// handling of secrets and the input the parser takes or refuses. ExampleProject and ExampleJson
// belong together, and a change to one needs the same change to the other. Json runs the writer,
// ProjectTextFileBytes adds mark and line ends, and ParseProjectBytes reads the result back.
// Patched begins with the writer's empty workspace, so a case differs from accepted input only in
// the members it names. The closing tests assign tabs to connections and open a real SQLite
// database.
TWorkspaceProject ExampleProject()
{
    TWorkspaceProject p;
    // Has to stay fixed, as ExampleJson spells it out as 2025-03-14T09:05:30.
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
    // The state is no valid JSON on purpose: the project carries it as a plain string and must
    // neither parse nor reformat it.
    p.BuilderTabs.push_back({1, QStringLiteral("Query 1"), QStringLiteral("sales"), 0, QStringLiteral("sales"), 16711680,
                             QStringLiteral("{\"version\":6, ...}")});
    p.ActiveBuilderTab = 1;
    p.Snippets.push_back({1, QStringLiteral("Row count"), QStringLiteral("General"), QString(),
                          QStringLiteral("SELECT COUNT(*) FROM customers")});
    p.ActiveConnection = QStringLiteral("sales");
    return p;
}

// Compared byte for byte, so spaces and line breaks count. The SSH members each stand on a line
// that begins with the comma, a snippet takes one line, and the text ends with a line feed after
// the closing brace.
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

// The writer's document of an empty workspace with the members of patch (a
// JSON object's members, without braces) put in their place.
QByteArray Patched(const QString &patch)
{
    // Members are replaced at the top level only: a patch with "connections" puts in a whole new
    // list and is not merged with the old one. Members the patch does not name keep the writer's
    // values, so the document stays complete.
    QJsonObject doc = QJsonDocument::fromJson(Json(TWorkspaceProject()).toUtf8()).object();
    const QJsonDocument members = QJsonDocument::fromJson((QLatin1Char('{') + patch + QLatin1Char('}')).toUtf8());
    // A misspelt patch would parse to an empty object and leave the document unchanged; this check
    // reports the patch itself and not just the odd result.
    EXPECT_TRUE(members.isObject()) << patch.toStdString();
    const QJsonObject o = members.object();
    for (auto it = o.begin(); it != o.end(); ++it)
        doc.insert(it.key(), it.value());
    return QJsonDocument(doc).toJson();
}

// The members every connection object holds, before its "params".
const char *const ConnMembers = R"("label":"c","dialect":"SQLite","active":false,"connColor":0)";

// A file that cannot be opened gives the same empty array as an empty file, so callers should
// compare with content they know.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Checks the usual project first, then one made of edge cases: parameters that are dropped, SSH
// settings with gaps, a tab without a connection and empty lists.
TEST(ProjectText, WritesTheFixedLayoutByteForByte)
{
    // Compared as std::string, for which gtest shows the differing lines when a long text does not
    // match.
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
    // The host decides about the whole SSH group: without one, no SSH member is written, not even
    // a user that is set.
    a.SSHUser = QStringLiteral("ignored without host");
    TProjectConnection b;
    b.Label = QStringLiteral("empty");
    b.SSHHost = QStringLiteral("h");
    // Port 0 stands for none given and is written as 22. As the host is set, user and key are
    // written too, though empty; the dialect that was never set becomes Standard.
    b.SSHPort = 0;
    p.Connections = {a, b};
    // Slot 5 does not exist among two connections, yet it is written as it stands, since the
    // writer does not check positions. The CR LF inside the SQL stays as escapes.
    p.EditorTabs.push_back({7, QStringLiteral("T"), QStringLiteral("a\r\nb"), true, QString(), 5});
    p.Snippets.push_back({1, QStringLiteral("x"), QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("s")});
    p.Snippets.push_back({2, QStringLiteral("y"), QStringLiteral("c"), QString(), QString()});
    // An empty list keeps its brackets on separate lines with a blank line between them, and an
    // active tab that was never set is -1.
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
    // Turns only the layout's real line feeds into CR LF. The line break within the SQL is a
    // backslash and an n here and is not touched.
    QByteArray expected = QByteArray("\xEF\xBB\xBF") + QByteArray(ExampleJson).replace("\n", "\r\n");
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // Every line ends with CR LF, the last one too, whatever line ends the text came with.
    const struct {
        // Text is what goes in, File the bytes expected after the byte-order mark. CR LF, a lone
        // CR and a lone LF each count as one line end, so "a\r\r\nb" has two, CR and then CR LF,
        // and "\n\ra" has two as well. A text that already ends with a line end gets no further
        // one, and an empty text becomes a single empty line.
        const char *Text, *File;
    } ends[] = {{"", "\r\n"},          {"a", "a\r\n"},           {"a\n", "a\r\n"},         {"a\n\n", "a\r\n\r\n"},
                {"a\r", "a\r\n"},      {"a\r\nb", "a\r\nb\r\n"}, {"a\r\r\nb", "a\r\n\r\nb\r\n"}, {"\n\ra", "\r\n\r\na\r\n"}};
    for (const auto &e : ends)
        EXPECT_EQ(ProjectTextFileBytes(QString::fromLatin1(e.Text)), QByteArray("\xEF\xBB\xBF") + e.File) << e.Text;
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
    // sub is made as a plain file, so sub/w.mfdproj has no directory to go into and the write
    // fails whatever rights the user has. The temporary QFile closes the file at the end of the
    // statement.
    QFile(dir.filePath(QStringLiteral("sub"))).open(QIODevice::WriteOnly);
    EXPECT_FALSE(WriteProjectFile(blocked, ExampleProject(), &error));
    EXPECT_FALSE(error.isEmpty());
    // An empty path has to be reported as a failure too.
    EXPECT_FALSE(WriteProjectFile(QString(), ExampleProject(), &error));
    EXPECT_EQ(ReadAll(path), before);
}

TEST(ProjectText, SecretsAreEncryptedAndReadBack)
{
    // Must be in place before the first Json call, as that already encrypts, and stay until the
    // last text has been decrypted.
    const qvtest::TSignedIn signedIn; // secrets are encrypted under a key of the user's
    TWorkspaceProject p = ExampleProject();
    // A password can also sit inside another parameter, here as PWD in the ODBCAdvanced text, and
    // must not be readable there either. The quotation mark in the first one checks that encrypted
    // values come back unchanged from JSON.
    p.Connections[0].Params << QStringLiteral("Password=s3cret\"x") << QStringLiteral("ODBCAdvanced=DRIVER={x};PWD=hidden");
    // ODBCAdvanced is dropped when reading for a driver that does not take it, as with PG further
    // down, so the example's MySQL is exchanged for ODBC.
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
    // Changes the first dot to the older separator. The result has a colon after ENC and a second
    // one before the cipher text.
    old[old.indexOf(QLatin1Char('.'))] = QLatin1Char(':');
    const QString text = QStringLiteral(R"("connections":[{%1,"params":["DriverID=SQLite","Password=%2"]}])")
                             .arg(QLatin1String(ConnMembers), old);
    // Patched gives JSON without a byte-order mark and with plain line feeds; the reader takes
    // that as well as the written form.
    ASSERT_TRUE(ParseProjectBytes(Patched(text), &back, &error)) << error.toStdString();
    EXPECT_EQ(back.Connections[0].Params.last(), QStringLiteral("Password=pw"));
}

TEST(ProjectText, RoundTripKeepsTheWholeWorkspace)
{
    TWorkspaceProject p = ExampleProject();
    TProjectConnection lite;
    lite.Label = QStringLiteral("local");
    lite.Dialect = QStringLiteral("SQLite");
    // The umlaut here and in the tab's SQL would be damaged if writer and reader did not both use
    // UTF-8.
    lite.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=/tmp/ü.db"), QStringLiteral("LocalSQLType=1")};
    p.Connections.push_back(lite);
    p.EditorTabs.push_back({4, QStringLiteral("Zwei"), QStringLiteral("select 'ä'\t"), true, QStringLiteral("local"), 1});
    p.Snippets.push_back({9, QStringLiteral("s"), QStringLiteral("Mine"), QStringLiteral("a b"), QStringLiteral("x\ny")});
    p.Layout = {{260, 1340}, {330, 560}, 410};
    TWorkspaceProject back;
    QString error;
    ASSERT_TRUE(ParseProjectBytes(ProjectTextFileBytes(Json(p)), &back, &error)) << error.toStdString();
    // With no secret in the project the two documents can be compared as text, which covers all
    // members at once.
    EXPECT_EQ(Json(back), Json(p));
    EXPECT_EQ(back.Layout, p.Layout);
    // The sizes are written on one line. This checks the spelling itself, which a round trip would
    // not, as writer and reader could share the same mistake.
    EXPECT_TRUE(Json(p).contains(QStringLiteral("\"layout\":{\"explorer\":[260,1340],\"work\":[330,560],\"result\":410},\n")));
}

TEST(ProjectText, OnlyTheOptionalMembersMayBeMissing)
{
    // "saved", "snippets" and the SSH group may be left out; everything else the writer writes must be there.
    QJsonObject doc = QJsonDocument::fromJson(Json(ExampleProject()).toUtf8()).object();
    doc.remove(QStringLiteral("saved"));
    doc.remove(QStringLiteral("snippets"));
    QJsonArray conns = doc.value(QStringLiteral("connections")).toArray();
    QJsonObject c = conns[0].toObject();
    // The four SSH members go together. With some of them left the file is refused, as the case
    // with the damaged ssh_host key shows.
    for (const char *key : {"ssh_host", "ssh_port", "ssh_user", "ssh_key"})
        c.remove(QLatin1String(key));
    // toArray and toObject return copies, so the changed connection has to be put back into the
    // list and the list into the document.
    conns[0] = c;
    doc.insert(QStringLiteral("connections"), conns);
    TWorkspaceProject back;
    QString error;
    ASSERT_TRUE(ParseProjectBytes(QJsonDocument(doc).toJson(), &back, &error)) << error.toStdString();
    EXPECT_FALSE(back.Saved.isValid());
    // Tells a file without a snippet list from one whose list is empty.
    EXPECT_FALSE(back.HasSnippets);
    EXPECT_TRUE(back.Connections[0].SSHHost.isEmpty());
    // A missing SSH group still leaves the usual port in place, not 0.
    EXPECT_EQ(back.Connections[0].SSHPort, 22);
    EXPECT_EQ(back.EditorTabs.size(), 1u);
    EXPECT_TRUE(back.Layout.Empty()); // a file without the dividers restores none
    EXPECT_FALSE(Json(ExampleProject()).contains(QStringLiteral("\"layout\"")));

    // The members may stand in any order; an unknown dialect is the standard one.
    const QString members = QStringLiteral(R"("connections":[{"params":[],"connColor":5,"active":true,"dialect":"mysql","label":"x"}])");
    // An empty params list is accepted without a DriverID; once there are parameters, a driver
    // must be among them, as the "no driver" case below shows.
    ASSERT_TRUE(ParseProjectBytes(Patched(members), &back, &error)) << error.toStdString();
    // mysql does not count as MySQL, since the case matters here. An unknown dialect is replaced,
    // while an unknown driver makes the whole file fail.
    EXPECT_EQ(back.Connections[0].Dialect, QStringLiteral("Standard"));
    EXPECT_EQ(back.Connections[0].Color, 5);
}

// Each input must be refused with a message and without a trace in the target. Many cases are good
// JSON with one wrong type, range or name, because the parser has to check each member and may not
// fall back to a default.
TEST(ProjectText, DamagedFilesAreRefusedAndLeaveTheTargetAlone)
{
    const QByteArray good = ProjectTextFileBytes(Json(ExampleProject()));
    // One damaged byte in a member's name.
    QByteArray connectionsKey = good, sqlKey = good, sshKey = good;
    connectionsKey.replace("\"connections\"", "\"connectionz\"");
    // The pattern includes the start of the SQL so that the editor tab's key alone is changed; the
    // snippet's text begins with SELECT COUNT and does not match.
    sqlKey.replace("\"sql\":\"SELECT *", "\"sqL\":\"SELECT *");
    // The other three SSH members remain, which makes this an incomplete group and not a
    // connection without SSH.
    sshKey.replace("\"ssh_host\"", "\"ssh_hosT\"");
    const QString conn = QLatin1String(ConnMembers);
    struct Case {
        // A std::string and not a pointer, because the names of the cases added in the loop are
        // put together at run time.
        std::string Name;
        QByteArray Bytes;
    };
    // The binary case gives its length, 6, since its first byte is zero and would end a C string.
    // Cutting 4 bytes off the end removes the closing brace along with its line ends; without the
    // last 2 alone the JSON would still be whole. The colour cases name connColor twice, once
    // through ConnMembers and once with the bad value, and rely on the later one being kept.
    std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"binary", QByteArray("\x00\x01QVMT", 6)},
        {"array", "[1,2]"},
        {"empty object", "{}"},
        {"truncated", good.left(good.size() / 2)},
        {"truncated near end", good.left(good.size() - 4)},
        {"connections key damaged", connectionsKey},
        {"sql key damaged", sqlKey},
        {"ssh key damaged", sshKey},
        {"null colour", Patched(QStringLiteral(R"("connections":[{%1,"params":[]},{%1,"connColor":null,"params":[]}])").arg(conn))},
        {"colour text", Patched(QStringLiteral(R"("connections":[{%1,"connColor":"255","params":[]}])").arg(conn))},
        {"colour 1e300", Patched(QStringLiteral(R"("connections":[{%1,"connColor":1e300,"params":[]}])").arg(conn))},
        {"port -1e20", Patched(QStringLiteral(R"("connections":[{%1,"params":[],"ssh_host":"h","ssh_port":-1e20,"ssh_user":"u","ssh_key":""}])").arg(conn))},
        {"fraction", Patched(QStringLiteral(R"("active_editor_tab":1.5)"))},
        {"version text", Patched(QStringLiteral(R"("version":"abc")"))},
        {"connections object", Patched(QStringLiteral(R"("connections":{})"))},
        {"tab not object", Patched(QStringLiteral(R"("editor_tabs":[1])"))},
        {"tab id 9.3e18", Patched(QStringLiteral(R"("editor_tabs":[{"id":9.3e18,"title":"","sql":"","modified":false,"conn":"","connSlot":-1}])"))},
        {"tab without sql", Patched(QStringLiteral(R"("editor_tabs":[{"id":1,"title":"","modified":false,"conn":"","connSlot":-1}])"))},
        {"connection without params", Patched(QStringLiteral(R"("connections":[{%1}])").arg(conn))},
        {"param number", Patched(QStringLiteral(R"("connections":[{%1,"params":[5]}])").arg(conn))},
        {"param no pair", Patched(QStringLiteral(R"("connections":[{%1,"params":["DriverID=SQLite","oops"]}])").arg(conn))},
        {"unknown driver", Patched(QStringLiteral(R"("connections":[{%1,"params":["DriverID=Evil","Database=x"]}])").arg(conn))},
        {"no driver", Patched(QStringLiteral(R"("connections":[{%1,"params":["Database=x"]}])").arg(conn))},
        {"vendor lib", Patched(QStringLiteral(R"("connections":[{%1,"params":["DriverID=PG","VendorLib=/tmp/x.so"]}])").arg(conn))},
        {"driver name", Patched(QStringLiteral(R"("connections":[{%1,"params":["DriverID=SQLite","drivername=QPSQL"]}])").arg(conn))},
        {"damaged secret", Patched(QStringLiteral(R"("connections":[{%1,"params":["DriverID=PG","Password=ENC:AAAA.BBBB"]}])").arg(conn))},
        {"snippet sql", Patched(QStringLiteral(R"("snippets":[{"id":1,"title":"","cat":"","tags":"","sql":true}])"))},
        {"snippet without tags", Patched(QStringLiteral(R"("snippets":[{"id":1,"title":"","cat":"","sql":""}])"))},
        {"layout list", Patched(QStringLiteral(R"("layout":[1,2])"))},
        {"layout size text", Patched(QStringLiteral(R"("layout":{"explorer":["260",1000]})"))},
        {"layout size negative", Patched(QStringLiteral(R"("layout":{"work":[-5,100]})"))},
        {"layout size 1e300", Patched(QStringLiteral(R"("layout":{"work":[1e300,100]})"))},
        {"layout result text", Patched(QStringLiteral(R"("layout":{"result":"400"})"))},
    };
    // The counterpart of the test for optional members: these seven must be present, and taking
    // out any one of them has to make the file fail.
    for (const char *key : {"version", "connections", "editor_tabs", "active_editor_tab", "builder_tabs", "active_builder_tab",
                            "active_connection"}) {
        // mid(3) skips the three bytes of the byte-order mark, so that the plain document is
        // parsed.
        QJsonObject doc = QJsonDocument::fromJson(good.mid(3)).object();
        doc.remove(QLatin1String(key));
        cases.push_back({std::string("without ") + key, QJsonDocument(doc).toJson()});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // A filled project and not an empty one, so that clearing the target on failure would show
        // as well as filling it in part.
        TWorkspaceProject target = ExampleProject();
        QString error;
        EXPECT_FALSE(ParseProjectBytes(c.Bytes, &target, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Json(target), Json(ExampleProject()));
    }
}

// Unknown or unsuitable parameters are dropped and the file still loads, unlike VendorLib or
// drivername, which make the parser refuse it.
TEST(ProjectText, ParametersTheDriverDoesNotTakeAreDroppedWithANote)
{
    TWorkspaceProject back;
    QString error;
    QStringList notes;
    ASSERT_TRUE(ParseProjectBytes(
        Patched(QStringLiteral(R"("connections":[{%1,"params":["DriverID=PG","Server=h","Fancy=1","LoginPrompt=True","ODBCAdvanced=x"]}])")
                    .arg(QLatin1String(ConnMembers))),
        &back, &error, &notes))
        << error.toStdString();
    EXPECT_EQ(back.Connections[0].Params, (QStringList{QStringLiteral("DriverID=PG"), QStringLiteral("Server=h")}));
    // Three parameters are dropped but only two notes come back, the first of them for Fancy; a
    // caller cannot count the dropped ones by the notes.
    ASSERT_EQ(notes.size(), 2);
    EXPECT_TRUE(notes[0].contains(QLatin1String("Fancy")));
}

TEST(ProjectText, MissingFileIsAnError)
{
    QTemporaryDir dir;
    TWorkspaceProject target = ExampleProject();
    QString error;
    EXPECT_FALSE(ReadProjectFile(dir.filePath(QStringLiteral("none.mfdproj")), &target, &error));
    // The message has to name the file, since the caller shows it without adding the path.
    EXPECT_TRUE(error.contains(QLatin1String("none.mfdproj")));
    EXPECT_EQ(Json(target), Json(ExampleProject()));
}

TEST(ProjectText, TabsFollowTheirConnectionsSavedName)
{
    TWorkspaceProject p;
    // The labels are enough, as the plan works from names and positions and opens nothing.
    for (const char *name : {"one", "two", "three"}) {
        TProjectConnection c;
        c.Label = QString::fromLatin1(name);
        p.Connections.push_back(c);
    }
    // Saved names win over positions; an unnamed tab falls back to its position.
    p.EditorTabs = {{1, "a", "", false, "TWO", 0}, {2, "b", "", false, "", 2}, {3, "c", "", false, "gone", 0},
                    {4, "d", "", false, "three", 2}, {5, "e", "", false, "", 7}};
    // The first has connName "three" and slot 1, and the name wins over the slot. The second has
    // no connName, so its conn "two" decides, and slot 0 is not used in its place.
    p.BuilderTabs = {{1, "q", "", 1, "three", 0, ""}, {2, "r", "two", 0, "", 0, ""}};
    // "two" could not be opened: its tabs must not go to "three", which took its place.
    const TProjectTabPlan plan = PlanProjectTabs(p, {true, false, true});
    // TWO matches two without regard to case, but that one did not open, so -1. The unnamed tab
    // takes slot 2. "gone" is unknown and gets -1, not its slot 0. three is 2. Slot 7 lies beyond
    // the three connections, so -1. The numbers are positions in the saved list, failed ones
    // included: three stays 2 although it is only the second to open.
    EXPECT_EQ(plan.EditorTabConnection, (std::vector<int>{-1, 2, -1, 2, -1}));
    EXPECT_EQ(plan.BuilderTabConnection, (std::vector<int>{2, -1}));
    // Listed once, although an editor tab and a builder tab both ask for it.
    EXPECT_EQ(plan.Skipped, QStringList{QStringLiteral("two")});
}

// Goes the whole way from parameters through a file to a working connection, so it also shows that
// what the reader returns is what CreateConnectionFromParams accepts.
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
    // Declared after conn and therefore destroyed before it, so no query is left when the
    // connection goes away.
    QSqlQuery q(conn->Database());
    // SQLite can report a database as open before it has touched the file; creating a table makes
    // it write.
    EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE t(a)")));
    // The password was encrypted in the file, so getting pw here shows that it was decrypted on
    // reading and handed on in clear to the connection.
    EXPECT_EQ(conn->Param(QStringLiteral("Password")), QStringLiteral("pw"));
}
