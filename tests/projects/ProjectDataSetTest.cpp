// The workspace project's dataset form: the project table with the document and
// the connection table in blobs, its reader's checks and the connection rows.
#include "project/ProjectDataSet.h"
#include "project/ProjectWorkspace.h"
#include "ProjectFixtures.h"
#include "commands/ProjectPort.h"

#include "explorer/connections/StoredSecrets.h"
#include "i18n/LanguageManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>

using namespace qv;

namespace {

// Builds workspace projects in memory, turns them into the dataset form's bytes and reads them
// back, checking that the content survives and that damaged input is refused. Example supplies the
// common project, Json its document text and DataSetBytes the finished table, while TableBytes
// puts a table together from parts the writer would not produce. Document and connection rows meet
// again in ParseProjectBytes, where a row's parameters replace those in the document and the SSH
// settings stay. The last two tests go through files, a live workspace and the project port, with
// databases in a temporary directory.
TWorkspaceProject Example()
{
    TWorkspaceProject p;
    // A fixed time and not the current one: the damage test compares the documents of separate
    // Example calls, which must come out equal.
    p.Saved = QDateTime(QDate(2025, 3, 14), QTime(9, 5, 30));
    TProjectConnection c;
    c.Label = QStringLiteral("sales");
    c.Dialect = QStringLiteral("MySQL");
    c.Active = true;
    c.Color = 16711680;
    // LoginPrompt has to stay at index 2, because the round-trip test takes it out of its
    // expectation with removeAt(2).
    c.Params = {QStringLiteral("DriverID=MySQL"), QStringLiteral("Database=sales"), QStringLiteral("LoginPrompt=True")};
    c.SSHHost = QStringLiteral("10.0.0.9");
    c.SSHUser = QStringLiteral("deploy");
    p.Connections.push_back(c);
    TProjectConnection none; // a slot whose connection is missing
    none.Label = QStringLiteral("idle");
    // Without Params this connection is listed in the document but gets no row in the connection
    // table, so a table of one record belongs to a project of two connections.
    p.Connections.push_back(none);
    // The umlaut gives the UTF-8 comparison of the schema blob something to test; in another
    // encoding its bytes would differ.
    p.EditorTabs.push_back({1, QStringLiteral("Query 1"), QStringLiteral("SELECT 'ü'\nFROM t"), false, QStringLiteral("sales"), 0});
    p.ActiveEditorTab = 1;
    p.BuilderTabs.push_back({1, QStringLiteral("Query 1"), QStringLiteral("sales"), 0, QStringLiteral("sales"), 16711680,
                             QStringLiteral("{\"version\":6}")});
    p.ActiveBuilderTab = 1;
    p.Snippets.push_back({1, QStringLiteral("Row count"), QStringLiteral("General"), QString(), QStringLiteral("SELECT 1")});
    p.ActiveConnection = QStringLiteral("sales");
    return p;
}

// EXPECT is used because gtest's fatal ASSERT needs a function that returns void; after a failure
// the caller goes on with whatever text there is. Two calls give equal text only for a project
// without secret parameters, since those are encrypted anew each time.
QString Json(const TWorkspaceProject &p)
{
    QString json, error;
    EXPECT_TRUE(BuildProjectJson(p, &json, &error)) << error.toStdString();
    return json;
}

// The project is passed twice, as document text for the schema blob and as p for the connection
// rows. The table's own JSON is what a dataset file holds, so the result can go straight to
// ParseProjectBytes.
QByteArray DataSetBytes(const TWorkspaceProject &p)
{
    TMemTable t;
    QString error;
    EXPECT_TRUE(BuildProjectDataSet(p, Json(p), &t, &error)) << error.toStdString();
    return t.ToJson();
}

// A project table with the given schema bytes and connection table rows.
QByteArray TableBytes(const QByteArray &schema, const std::vector<std::pair<QString, QString>> &rows)
{
    // The values are appended in the order of the table's fields, NAME and then PARAMS, and
    // nothing is checked here, so a case can hand the reader rows with a foreign driver or a
    // damaged secret.
    TMemTable conns = ProjectConnectionTable();
    for (const auto &[name, params] : rows)
        conns.Append({name, params});
    TMemTable t = ProjectTable();
    // The record starts out with no values, and version is left that way, as it is in a written
    // file.
    const int r = t.Append();
    t.SetValue(r, QStringLiteral("schema"), schema);
    QString error;
    // With no rows the blob still holds a table with its fields. That is different from an empty
    // blob, which the reader takes as no connection table at all.
    EXPECT_TRUE(SaveDataSetToBlob(conns, t, r, QStringLiteral("Connection"), &error));
    return t.ToJson();
}

} // namespace

// Opens the written file with the table class and not with the project reader, so that each layer
// is checked by itself: the three fields, the document in schema, then the table inside
// Connection.
TEST(ProjectDataSet, FileIsTheProjectTableWithTheDocumentAndTheConnectionRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.mfdproj"));
    const TWorkspaceProject p = Example();
    QString error;
    // The form has to be named; without that argument WriteProjectFile writes the text form.
    ASSERT_TRUE(WriteProjectFile(path, p, &error, TProjectForm::DataSet)) << error.toStdString();
    // The project names hosts and users and may hold encrypted passwords, so neither the group nor
    // others may have the read bit. The mask leaves the owner's bits out of the comparison.
    EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    TMemTable table;
    ASSERT_TRUE(table.LoadFromFile(path, &error)) << error.toStdString();
    ASSERT_EQ(table.Fields().size(), 3u);
    EXPECT_EQ(table.Fields()[0].Name, QStringLiteral("version"));
    EXPECT_EQ(table.Fields()[1].Name, QStringLiteral("schema"));
    EXPECT_EQ(table.Fields()[2].Name, QStringLiteral("Connection"));
    ASSERT_EQ(table.RecordCount(), 1);
    // The column exists but is not filled; the version number stands inside the document.
    EXPECT_TRUE(table.Value(0, QStringLiteral("version")).isNull());
    // The document with line feeds only, no byte-order mark, UTF-8.
    const QByteArray schema = table.Value(0, QStringLiteral("SCHEMA")).toByteArray();
    // The document is built a second time for this comparison. The texts agree because Example has
    // no secret, whose cipher text would differ between two builds.
    EXPECT_EQ(schema, Json(p).toUtf8());
    EXPECT_FALSE(schema.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(schema.contains('\r'));

    TMemTable conns;
    ASSERT_TRUE(LoadDataSetFromBlob(conns, table, 0, QStringLiteral("Connection"), &error)) << error.toStdString();
    // Only the slot with a connection has a row; LoginPrompt is never stored.
    ASSERT_EQ(conns.RecordCount(), 1);
    EXPECT_EQ(conns.AsString(0, QStringLiteral("NAME")), QStringLiteral("sales"));
    // Dialect and colour travel in the row as extra lines with a leading underscore, after the
    // parameters. The reader has to take them out again, or they would turn up among the
    // connection's parameters.
    EXPECT_EQ(conns.AsString(0, QStringLiteral("PARAMS")),
              QStringLiteral("[FireDAC]\nDriverID=MySQL\nDatabase=sales\n_Dialect=MySQL\n_ConnColor=16711680\n"));
}

// Compares in two steps, as a project with a password never gives the same document text twice:
// first the decrypted parameter lists, then the documents with those lists emptied on both sides.
TEST(ProjectDataSet, RoundTripKeepsTheWholeDocumentAndTellsTheForm)
{
    TWorkspaceProject p = Example();
    p.Connections[0].Params << QStringLiteral("Password=s3cret") << QStringLiteral("LocalSQLType=1");
    const QByteArray bytes = DataSetBytes(p);
    EXPECT_FALSE(bytes.contains("s3cret"));
    TWorkspaceProject back;
    QString error;
    // Starts as the other form, so the check below passes only if the parser really sets it.
    TProjectForm form = TProjectForm::Text;
    ASSERT_TRUE(ParseProjectBytes(bytes, &back, &error, nullptr, &form)) << error.toStdString();
    EXPECT_EQ(form, TProjectForm::DataSet);
    // Of the five parameters four come back: DriverID, Database, Password and LocalSQLType. The
    // expectation has to lose LoginPrompt too before the lists can be equal.
    p.Connections[0].Params.removeAt(2); // LoginPrompt
    EXPECT_EQ(back.Connections[0].Params, p.Connections[0].Params);
    // Secrets are encrypted anew on every write; the rest is the same text.
    back.Connections[0].Params.clear();
    p.Connections[0].Params.clear();
    EXPECT_EQ(Json(back).toStdString(), Json(p).toStdString());

    // form still says DataSet from the first parse, so Text here shows that it is set again on
    // each call.
    ASSERT_TRUE(ParseProjectBytes(ProjectTextFileBytes(Json(p)), &back, &error, nullptr, &form));
    EXPECT_EQ(form, TProjectForm::Text);
}

// A refused input must give a message and leave the target as it was, so the parser may not write
// to the target before the whole input has passed its checks. The cases go from damaged file bytes
// through tables with wrong fields to single rows with bad parameters.
TEST(ProjectDataSet, DamagedAndTruncatedFilesAreRefusedAndLeaveTheTargetAlone)
{
    const QByteArray good = DataSetBytes(Example());
    const QByteArray schema = Json(Example()).toUtf8();
    TMemTable noSchema({{QStringLiteral("version"), TMemFieldType::Integer, 0}, {QStringLiteral("Connection"), TMemFieldType::Blob, 0}});
    // The record is there so that the missing field is the one thing wrong; a table without a
    // record is a case of its own.
    noSchema.Append();
    TMemTable textSchema({{QStringLiteral("schema"), TMemFieldType::Memo, 0}, {QStringLiteral("Connection"), TMemFieldType::Blob, 0}});
    // The text is a good document, which leaves the Memo type of the field as the reason for
    // refusal.
    textSchema.Append({QString::fromUtf8(schema)});
    TMemTable noConnection({{QStringLiteral("schema"), TMemFieldType::Blob, 0}});
    noConnection.Append({schema});
    TMemTable badBlob = ProjectTable();
    // The schema is intact here and the inner table breaks off in its field list, so the failure
    // comes from reading the blob.
    badBlob.Append({QVariant(), schema, QByteArray("{\"format\":\"qvsqlbuilder-table\",\"fields\":[")});
    TMemTable noRecord = ProjectTable();
    TMemTable foreignRows = ProjectTable();
    // A well-formed table with a field X and no rows: it must be refused for its fields, even
    // though there is no row to read wrongly.
    foreignRows.Append({QVariant(), schema, TMemTable({{QStringLiteral("X"), TMemFieldType::String, 0}}).ToJson()});
    const QString enc = EncryptSecret(QStringLiteral("pw")).Text;
    // QByteArray(good) makes a copy first, because replace changes the array it is called on and
    // good is needed whole by the cases after it.
    std::vector<std::pair<const char *, QByteArray>> cases = {
        {"truncated half", good.left(good.size() / 2)},
        {"truncated near end", good.left(good.size() - 3)},
        {"other format", QByteArray(good).replace("qvsqlbuilder-table", "something-else")},
        // One damaged byte in a member's name: no text-form project with nothing in it.
        {"format key damaged", QByteArray(good).replace("\"format\"", "\"formaT\"")},
        {"schema without connections", TableBytes(QByteArray(schema).replace("\"connections\"", "\"connectionz\""), {})},
        {"no record", noRecord.ToJson()},
        {"no schema field", noSchema.ToJson()},
        {"schema not a blob", textSchema.ToJson()},
        {"no connection field", noConnection.ToJson()},
        {"damaged connection blob", badBlob.ToJson()},
        {"connection table without NAME", foreignRows.ToJson()},
        {"empty schema", TableBytes(QByteArray(), {})},
        {"schema not JSON", TableBytes("{\"connections\":[", {})},
        {"schema bad member", TableBytes(R"({"editor_tabs":[{"id":"one"}]})", {})},
        {"row unknown driver", TableBytes("{}", {{"a", "[FireDAC]\nDriverID=Evil\n"}})},
        {"row vendor library", TableBytes("{}", {{"a", "[FireDAC]\nDriverID=PG\nVendorLib=/tmp/x.so\n"}})},
        {"row damaged secret", TableBytes("{}", {{"a", "[FireDAC]\nDriverID=PG\nPassword=ENC:AAAA.BBBB\n"}})},
        {"row colour text", TableBytes("{}", {{"a", "[FireDAC]\nDriverID=PG\n_ConnColor=red\n"}})},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A new target for each case, so that a change made by one cannot hide or cause a failure
        // in the next.
        TWorkspaceProject target = Example();
        QString error;
        EXPECT_FALSE(ParseProjectBytes(bytes, &target, &error));
        EXPECT_FALSE(error.isEmpty());
        // Comparing the documents covers all members the writer puts out in one step, and works
        // because Example has no secret.
        EXPECT_EQ(Json(target), Json(Example()));
    }
    // The blob reader names the field it could not read.
    TWorkspaceProject target;
    QString error;
    ASSERT_FALSE(ParseProjectBytes(badBlob.ToJson(), &target, &error));
    // The prefix gives the operation and the field in brackets, which tells a damaged Connection
    // blob from a damaged outer table.
    EXPECT_TRUE(error.startsWith(QStringLiteral("LoadFromStream [Connection]: "))) << error.toStdString();
}

// Works on two levels: ReadProjectConnectionRows alone turns one row's text into parameters, then
// ParseProjectBytes merges several rows with the connections of a document.
TEST(ProjectDataSet, ConnectionRowsBecomeTheConnectionsParameters)
{
    const QString enc = EncryptSecret(QStringLiteral("pw")).Text;
    QString old = enc;
    // Only the first dot is changed, the one between initialisation vector and cipher text. The
    // stored text then has two colons, the one after ENC and this one, and the reader must split
    // at the second.
    old[old.indexOf(QLatin1Char('.'))] = QLatin1Char(':');
    struct Case {
        const char *name;
        QString params;
        QStringList expected;
    };
    // A secret is recognised whatever the case of its name, and the name keeps its spelling:
    // password=... comes back as password=pw. The last case also has CR LF line ends, so a reader
    // that split at LF alone would leave a CR on each value, such as the d of Database.
    const std::vector<Case> cases = {
        {"header, dialect, colour and LoginPrompt have no place among the parameters",
         QStringLiteral("[FireDAC]\nDriverID=FB\nDatabase=x.fdb\n_Dialect=Firebird\n_ConnColor=255\nLoginPrompt=True\n"),
         {QStringLiteral("DriverID=FB"), QStringLiteral("Database=x.fdb")}},
        {"a stored secret is decrypted", QStringLiteral("[FireDAC]\nDriverID=PG\nPassword=%1\n").arg(enc),
         {QStringLiteral("DriverID=PG"), QStringLiteral("Password=pw")}},
        {"the old separator is read too", QStringLiteral("[FireDAC]\nDriverID=PG\npassword=%1\n").arg(old),
         {QStringLiteral("DriverID=PG"), QStringLiteral("password=pw")}},
        {"a secret in clear is used as it stands", QStringLiteral("[FireDAC]\nDriverID=PG\nPassword=plain\n"),
         {QStringLiteral("DriverID=PG"), QStringLiteral("Password=plain")}},
        {"empty lines, lines without a name and a later line of the same name",
         QStringLiteral("[FireDAC]\r\n\r\nDriverID=SQLite\r\n=x\r\nnoequals\r\nLocalSQLType=1\r\nLocalSQLType=2\r\nDatabase=d\r\n"),
         {QStringLiteral("DriverID=SQLite"), QStringLiteral("LocalSQLType=2"), QStringLiteral("Database=d")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMemTable t = ProjectConnectionTable();
        t.Append({QStringLiteral("a"), c.params});
        std::vector<TProjectConnection> rows;
        QString error;
        ASSERT_TRUE(ReadProjectConnectionRows(t, &rows, &error, nullptr)) << c.name << ": " << error.toStdString();
        // Has to be fatal, since the next line reads element 0.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Params, c.expected);
    }

    // Rows without name or parameters are passed over; a row the document does
    // not name is added with its own dialect and colour; a named one takes the
    // row's parameters and keeps the document's SSH settings.
    TWorkspaceProject doc = Example();
    // Of these four rows the first has no name and the second no parameters, so both are passed
    // over. SALES finds the document's sales, as names are compared without regard to case, and
    // extra matches nothing.
    const QByteArray bytes = TableBytes(Json(doc).toUtf8(),
                                        {{QString(), QStringLiteral("[FireDAC]\nDriverID=SQLite\n")},
                                         {QStringLiteral("empty"), QString()},
                                         {QStringLiteral("SALES"), QStringLiteral("[FireDAC]\nDriverID=MySQL\nDatabase=other\n")},
                                         {QStringLiteral("extra"), QStringLiteral("[FireDAC]\nDriverID=SQLite\nDatabase=e.db\n_Dialect=SQLite\n_ConnColor=-7\n")}});
    TWorkspaceProject back;
    QString error;
    ASSERT_TRUE(ParseProjectBytes(bytes, &back, &error)) << error.toStdString();
    // Two connections from the document, sales and idle, and extra added behind them make three.
    ASSERT_EQ(back.Connections.size(), 3u);
    // The parameters are replaced and not merged: the document still says Database=sales, the row
    // says other, and the row wins.
    EXPECT_EQ(back.Connections[0].Params, (QStringList{QStringLiteral("DriverID=MySQL"), QStringLiteral("Database=other")}));
    EXPECT_EQ(back.Connections[0].SSHHost, QStringLiteral("10.0.0.9"));
    // idle has no row and keeps its place with empty parameters, so the positions of the
    // document's connections do not shift.
    EXPECT_TRUE(back.Connections[1].Params.isEmpty());
    EXPECT_EQ(back.Connections[2].Label, QStringLiteral("extra"));
    EXPECT_EQ(back.Connections[2].Dialect, QStringLiteral("SQLite"));
    EXPECT_EQ(back.Connections[2].Color, -7);

    // An empty connection blob leaves the document's connections as they are.
    TMemTable t = ProjectTable();
    // An empty byte array and not a table without rows, which is what the reader would find in a
    // project without connected slots.
    t.Append({QVariant(), Json(doc).toUtf8(), QByteArray()});
    ASSERT_TRUE(ParseProjectBytes(t.ToJson(), &back, &error)) << error.toStdString();
    // back held Database=other from the parse before, so sales can only come from this document.
    EXPECT_EQ(back.Connections[0].Params, (QStringList{QStringLiteral("DriverID=MySQL"), QStringLiteral("Database=sales")}));
}

// Tests the two blob helpers by themselves, with one record in target that is overwritten from
// step to step. back carries its content through the failing calls to the end, where it is checked
// again.
TEST(ProjectDataSet, TablesInBlobsComeBackWhole)
{
    TMemTable target = ProjectTable();
    target.Append();
    QString error;
    // An empty table keeps its fields; a large one comes back byte for byte.
    TMemTable empty({{QStringLiteral("A"), TMemFieldType::String, 0}, {QStringLiteral("B"), TMemFieldType::Blob, 0}});
    // Saved under connection and loaded as Connection: field names are matched without regard to
    // case.
    ASSERT_TRUE(SaveDataSetToBlob(empty, target, 0, QStringLiteral("connection"), &error));
    // Begins with the fields NAME and PARAMS, so finding A and B afterwards shows that loading
    // replaces the structure as well as the rows.
    TMemTable back = ProjectConnectionTable();
    ASSERT_TRUE(LoadDataSetFromBlob(back, target, 0, QStringLiteral("Connection"), &error)) << error.toStdString();
    EXPECT_EQ(back.RecordCount(), 0);
    ASSERT_EQ(back.Fields().size(), 2u);
    EXPECT_EQ(back.Fields()[1].Type, TMemFieldType::Blob);

    TMemTable big = empty;
    // 3 * 1024 * 1024 is 3145728 bytes, enough for a length limit or a copy in pieces to show up
    // as a difference.
    const QByteArray payload(3 * 1024 * 1024, '\x7f');
    big.Append({QStringLiteral("x"), payload});
    ASSERT_TRUE(SaveDataSetToBlob(big, target, 0, QStringLiteral("Connection"), &error));
    ASSERT_TRUE(LoadDataSetFromBlob(back, target, 0, QStringLiteral("Connection"), &error));
    EXPECT_EQ(back.Value(0, QStringLiteral("B")).toByteArray(), payload);

    // A field that is missing or no blob fails with the field's name and changes nothing.
    for (const QString &field : {QStringLiteral("nothere"), QStringLiteral("version")}) {
        // The whole table is kept for comparison, so that a change to any other field or a new
        // record would be noticed too.
        const QByteArray before = target.ToJson();
        EXPECT_FALSE(SaveDataSetToBlob(empty, target, 0, field, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("SaveToStream [%1]: ").arg(field))) << error.toStdString();
        EXPECT_EQ(target.ToJson(), before);
        EXPECT_FALSE(LoadDataSetFromBlob(back, target, 0, field, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("LoadFromStream [%1]: ").arg(field))) << error.toStdString();
    }
    // An empty blob leaves the target as it was.
    target.SetValue(0, QStringLiteral("Connection"), QByteArray());
    // Nothing to load counts as success. back must still hold the big row, which shows that
    // neither the failed loads above nor this one touched it.
    ASSERT_TRUE(LoadDataSetFromBlob(back, target, 0, QStringLiteral("Connection"), &error));
    EXPECT_EQ(back.Value(0, QStringLiteral("B")).toByteArray(), payload);
}

// Saves from one workspace and loads into another that already has a connection open, with one of
// the saved databases made unusable in between.
TEST(ProjectDataSet, WorkspaceSavedInTheDatasetFormComesBackWhole)
{
    // The note about the lost connection is compared with its English text further down.
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.mfdproj"));
    TWorkspaceProject before;
    {
        // The inner block destroys this workspace before its database file is taken away and
        // before the second workspace opens the others.
        TProjectWorkspace w;
        w.Open(QStringLiteral("alpha"), dir.filePath(QStringLiteral("a.db")));
        const int beta = w.Open(QStringLiteral("beta"), dir.filePath(QStringLiteral("b.db")));
        w.Open(QStringLiteral("gamma"), dir.filePath(QStringLiteral("c.db")));
        w.Explorer.Slots[size_t(beta)].Color = 0x123456;
        // SetText works on the active tab, so beta's own tab has to be activated before the text
        // is set.
        w.Editor.ActivateTab(w.Explorer.Slots[size_t(beta)].EditorTabId);
        w.Editor.SetText(QStringLiteral("select 2"));
        // The group id ties the new tab to beta; after loading it must be found under that name.
        w.Editor.AddTab(QStringLiteral("second of beta"), QStringLiteral("select 22"), w.Explorer.Slots[size_t(beta)].GroupId);
        w.Builder.GetSnippets().push_back({1, QStringLiteral("count"), QStringLiteral("Mine"), QStringLiteral("select count(*)"), QStringLiteral("t")});
        w.Explorer.ActivateSlot(0);
        QString error;
        ASSERT_TRUE(SaveWorkspaceProject(path, w.Explorer, &w.Editor, &w.Builder, &error, TProjectForm::DataSet))
            << error.toStdString();
        before = CollectWorkspace(w.Explorer, &w.Editor, &w.Builder);
    }
    // gamma's database goes away: it is reported and kept, not connected, its tabs its own.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("c.db"))));
    // Removing the file would not be enough, because SQLite by default creates a missing one on
    // opening. A directory of that name cannot be opened as a database.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("c.db/sub"))));
    TProjectWorkspace w;
    // Loading has to replace what is open: three slots are expected afterwards, and old is not
    // among them.
    w.Open(QStringLiteral("old"), dir.filePath(QStringLiteral("old.db")));
    QString error;
    QStringList notes;
    TProjectForm form = TProjectForm::Text;
    ASSERT_TRUE(LoadWorkspaceProject(path, w.Explorer, &w.Editor, &w.Builder, &error, &notes, &form)) << error.toStdString();
    EXPECT_EQ(form, TProjectForm::DataSet);
    ASSERT_EQ(notes.size(), 1) << notes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("Connection \"gamma\" unavailable:\n"))) << notes[0].toStdString();
    ASSERT_EQ(w.Explorer.Slots.size(), 3u);
    EXPECT_EQ(w.Explorer.Slots[0].Name, QStringLiteral("alpha"));
    EXPECT_EQ(w.Explorer.Slots[1].Name, QStringLiteral("beta"));
    EXPECT_EQ(w.Explorer.Slots[2].Name, QStringLiteral("gamma"));
    // The slot has a connection object that is not connected, so callers have to ask Connected()
    // and cannot go by the pointer.
    EXPECT_FALSE(w.Explorer.Slots[2].Connection->Connected());
    EXPECT_EQ(w.Explorer.Slots[1].Color, TColor(0x123456));
    EXPECT_EQ(w.Explorer.ActiveSlotIndex, 0);
    EXPECT_EQ(w.Explorer.CurrentProjectFile, path);
    const TWorkspaceProject after = CollectWorkspace(w.Explorer, &w.Editor, &w.Builder);
    ASSERT_EQ(after.Snippets.size(), 1u);
    EXPECT_EQ(after.Snippets[0].Title, QStringLiteral("count"));
    std::map<QString, QString> sqlOf;
    for (const TProjectEditorTab &t : after.EditorTabs)
        sqlOf[t.Title] = t.Conn + QLatin1Char('|') + t.SQL;
    EXPECT_EQ(sqlOf[QStringLiteral("second of beta")], QStringLiteral("beta|select 22"));
    EXPECT_EQ(after.EditorTabs.size(), before.EditorTabs.size());
    EXPECT_EQ(after.BuilderTabs.size(), before.BuilderTabs.size());
    // Counts the editor tabs under each connection name. The total alone would miss a tab that
    // moved to another connection: 2 and 2 give the same sum as 3 and 1.
    auto perConnection = [](const TWorkspaceProject &p) {
        std::map<QString, int> n;
        for (const TProjectEditorTab &t : p.EditorTabs)
            ++n[t.Conn];
        return n;
    };
    EXPECT_EQ(perConnection(after), perConnection(before));
}

TEST(ProjectDataSet, AProjectOpenedFromTheDatasetFormIsSavedInItAgain)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("t.mfdproj"));
    const QString dataset = dir.filePath(QStringLiteral("d.mfdproj"));
    TWorkspaceProject p;
    p.Connections.push_back({QStringLiteral("lite"), QStringLiteral("SQLite"), true, 0,
                             {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + dir.filePath(QStringLiteral("l.db"))}});
    p.ActiveConnection = QStringLiteral("lite");
    QString error;
    ASSERT_TRUE(WriteProjectFile(text, p, &error, TProjectForm::Text));
    ASSERT_TRUE(WriteProjectFile(dataset, p, &error, TProjectForm::DataSet));
    TProjectWorkspace w;
    TProjectPort port(&w.Explorer, &w.Editor, &w.Builder);
    const QString copy = dir.filePath(QStringLiteral("copy.mfdproj"));
    // Two rounds on one port, dataset first and then text, so that a form kept from the first load
    // would be caught in the second. Both save to the same path, and the form of the file already
    // there must not matter.
    for (const auto &[file, form] : {std::pair{dataset, TProjectForm::DataSet}, std::pair{text, TProjectForm::Text}}) {
        ASSERT_TRUE(port.LoadProjectFile(file, &error)) << error.toStdString();
        // No form is passed, so the port has to remember the one it found when loading.
        ASSERT_TRUE(port.SaveProjectFile(copy, &error)) << error.toStdString();
        TWorkspaceProject back;
        // Set to the opposite of what is expected; a reader that left it alone would fail the
        // check.
        TProjectForm written = form == TProjectForm::Text ? TProjectForm::DataSet : TProjectForm::Text;
        ASSERT_TRUE(ReadProjectFile(copy, &back, &error, nullptr, &written)) << error.toStdString();
        EXPECT_EQ(written, form);
        ASSERT_EQ(back.Connections.size(), 1u);
        EXPECT_EQ(back.Connections[0].Params, p.Connections[0].Params);
    }
}
