// Team connection profiles: the exact file text, round trips through the
// explorer, the parameter check of imported profiles and encrypted secrets.
#include "ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/connections/StoredSecrets.h"
#include "explorer/connections/TeamProfiles.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QMenu>
#include <QProcess>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// A file that can't be opened gives an empty array, the same as an empty file. A check that some
// text is absent therefore proves something only beside one that shows the file was written.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test an explorer, a folder of its own and a dialog hook that stores the requests in
// Shown, so a test can check how many messages came, in which order and with what text.
struct TeamFixture : ::testing::Test {
    TPalvenor Tree;
    std::vector<TDialogRequest> Shown;
    // The hook reads this member when a dialog is asked for, not when the hook is set, so a test
    // may change it at any point before the call that asks.
    QMessageBox::StandardButton Answer = QMessageBox::No;
    QString Folder;
    void SetUp() override
    {
        // The tests compare English message texts literally, such as "Imported 2 profiles.", so
        // the language has to be fixed first.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        SetDialogHook([this](const TDialogRequest &r) {
            Shown.push_back(r);
            return TDialogAnswer{Answer, {}};
        });
        // The random number keeps the files of one test apart from those of another test or an
        // earlier run.
        Folder = ScratchDir() + QStringLiteral("/team_") + QString::number(QRandomGenerator::global()->generate());
        QDir().mkpath(Folder);
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, which is destroyed after TearDown; left in
        // place, it would write to a dead object. The key provider is global too, and would
        // otherwise decide the key of later tests.
        SetDialogHook(nullptr);
        SetSessionKeyProvider({});
    }
    // Returns the last element of Tree.Slots, so it relies on AddConnection putting the new slot
    // at the end.
    TConnectionSlot &Add(const QString &name, const QStringList &params)
    {
        auto *conn = new TDBConnection;
        conn->Params = params;
        Tree.AddConnection(conn, nullptr, name, nullptr);
        return Tree.Slots.back();
    }
    // Each call overwrites the same in.json. The QFile closes when the function returns, so the
    // bytes have left its buffer before the caller imports the path.
    QString Write(const QByteArray &data)
    {
        const QString path = Folder + QStringLiteral("/in.json");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return path;
    }
};

} // namespace

// The labels and values hold quotes, backslashes and braces, the characters that JSON escaping or
// a search for the end of an object could trip over. The second profile has no parameters, which
// must give an empty array.
TEST(TeamProfiles, FileTextIsExactWithEscapesAndEmptyArrays)
{
    const std::vector<TTeamProfile> profiles = {
        {QStringLiteral("Firebird \"main\" {x}\\"), QStringLiteral("Firebird"),
         {QStringLiteral("DriverID=FB"), QStringLiteral("Database=C:\\data\\x.fdb"), QStringLiteral("User_Name=admin")}},
        {QStringLiteral("no connection"), QStringLiteral("Standard"), {}},
    };
    const QByteArray golden = ReadData(QStringLiteral("explorer"), QStringLiteral("team_profiles.json"));
    ASSERT_FALSE(golden.isEmpty());
    // The file starts with the byte-order mark the written file has; the text has none.
    ExpectGolden(QStringLiteral("explorer"), QStringLiteral("team_profiles.json"),
                 "\xEF\xBB\xBF" + TeamProfilesText(profiles, QDate(2026, 3, 9)).toUtf8());
    // With no profiles the brackets still stand on lines of their own with an empty line between
    // them. The date is passed in, so the expected text can be fixed.
    EXPECT_EQ(TeamProfilesText({}, QDate(2024, 1, 2)),
              QStringLiteral("{\r\n\"version\":1,\r\n\"description\":\"Velmora - Team Connection Profiles\",\r\n"
                             "\"exported\":\"2024-01-02\",\r\n\"profiles\":[\r\n\r\n]\r\n}\r\n"));
    std::vector<TTeamProfile> back;
    // mid(3) cuts off the three bytes of the byte-order mark, since the parser is given the bare
    // text here.
    ASSERT_TRUE(ParseTeamProfiles(QString::fromUtf8(golden.mid(3)), back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Label, profiles[0].Label);
    EXPECT_EQ(back[0].Dialect, profiles[0].Dialect);
    EXPECT_EQ(back[0].Params, profiles[0].Params);
    EXPECT_EQ(back[1].Params, QStringList());
}

// The second case puts the label after the parameters and a brace inside the label: "c}" must come
// back whole, so a brace within a string does not end the object. The object with the empty label
// gives no profile.
TEST(TeamProfiles, ParsingTakesOtherLayoutsAndSkipsObjectsWithoutALabel)
{
    const struct {
        const char *Text;
        // The expected return value tells only whether the text has a "profiles" key. It is true
        // even where the value is no array or the text breaks off inside a label; both then give
        // no profiles.
        bool HasKey;
        QStringList Labels;
    } cases[] = {
        {R"({"profiles":[{"label":"a","params":["DriverID=PG"]},{"label":"b"}]})", true, {"a", "b"}},
        {"{\n\t\"profiles\" : [ { \"params\":[\"x=1\"] , \"label\" : \"c}\" } ,\n{\"label\":\"\"} ] }", true, {"c}"}},
        {R"({"profiles":{"label":"no array"}})", true, {}},
        {R"({"profiles":[{"label":"open)", true, {}},
        {R"({"version":1})", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<TTeamProfile> out;
        EXPECT_EQ(ParseTeamProfiles(QString::fromUtf8(c.Text), out), c.HasKey);
        QStringList labels;
        for (const TTeamProfile &p : out)
            labels << p.Label;
        EXPECT_EQ(labels, c.Labels);
    }
}

// An ODBC driver is accepted as a name in braces, {FreeTDS}, but refused as a library path, and
// FILEDSN is refused as well. One bad part refuses the whole ODBCAdvanced line, and the result is
// that complete line.
TEST(TeamProfiles, ParameterCheckRefusesNamesTheDriverDoesNotTake)
{
    const struct {
        QStringList Params;
        const char *Refused; // empty: accepted
    } cases[] = {
        {{"DriverID=PG", "Server=db", "Port=5432", "Database=x", "User_Name=u", "CharacterSet=UTF8"}, ""},
        {{"DriverID=PG", "VendorLib=/tmp/evil.so"}, "VendorLib=/tmp/evil.so"},
        {{"DriverID=Evil"}, "DriverID=Evil"},
        {{"DriverID=ODBC", "ODBCAdvanced=DRIVER={FreeTDS};SERVER=h"}, ""},
        {{"DriverID=ODBC", "ODBCAdvanced=DRIVER=/tmp/lib.so;SERVER=h"}, "ODBCAdvanced=DRIVER=/tmp/lib.so;SERVER=h"},
        {{"DriverID=ODBC", "ODBCAdvanced=DSN=x;FILEDSN=/tmp/a.dsn"}, "ODBCAdvanced=DSN=x;FILEDSN=/tmp/a.dsn"},
        {{"LoginPrompt=False", "noequals"}, "noequals"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Params.join(QLatin1Char(' ')).toStdString());
        const std::optional<QString> refused = CheckConnectionParams(c.Params);
        // No refusal is an empty optional; value_or turns it into the empty text that accepted
        // cases carry in Refused.
        EXPECT_EQ(refused.value_or(QString()), QLatin1String(c.Refused)) << c.Params.join(';').toStdString();
    }
}

TEST(TeamProfiles, SecretsAreLeftOutUnlessAskedAndThenEncrypted)
{
    const QStringList params = {"DriverID=MSSQL", "Password=p1", "SSH_Password=p2", "pwd=p3", "OSAuthStr=p4",
                                "LoginPrompt=False", "=orphan", "ODBCAdvanced=DRIVER={FreeTDS};PWD=p5;SERVER=h", "User_Name=sa"};
    // Of the nine lines three stay: the four password lines, LoginPrompt and the line without a
    // name go. ODBCAdvanced is kept but loses its PWD part.
    EXPECT_EQ(ProfileParams(params, false).value(),
              (QStringList{"DriverID=MSSQL", "ODBCAdvanced=DRIVER={FreeTDS};SERVER=h", "User_Name=sa"}));
    // The key depends on the session, so the provider has to be in place before the secrets are
    // encrypted and must stay until they are decrypted again.
    SetSessionKeyProvider([] { return std::optional<QString>(QStringLiteral("team-session")); });
    const QStringList encrypted = ProfileParams(params, true).value();
    // Seven of nine: with secrets asked for, only LoginPrompt=False and "=orphan" are still left
    // out.
    ASSERT_EQ(encrypted.size(), 7);
    // Base64 text may contain "p1" by chance, so finding a secret's letters counts as a failure
    // only in a line without "ENC:".
    for (const QString &line : encrypted)
        for (const char *secret : {"p1", "p2", "p3", "p4", "p5"})
            EXPECT_FALSE(line.section('=', 1).contains(QLatin1String(secret)) && !line.contains("ENC:")) << line.toStdString();
    EXPECT_EQ(DecryptParamLines(encrypted).value(),
              (QStringList{"DriverID=MSSQL", "Password=p1", "SSH_Password=p2", "pwd=p3", "OSAuthStr=p4",
                           "ODBCAdvanced=DRIVER={FreeTDS};PWD=p5;SERVER=h", "User_Name=sa"}));
    // This test has no fixture whose TearDown would reset the provider, so it does so itself.
    SetSessionKeyProvider({});
}

TEST_F(TeamFixture, ExportWritesTheRealServerOfATunnelledSlotAndImportRebuildsIt)
{
    TConnectionSlot &fb = Add(QStringLiteral("Firebird \"main\" {x}\\"),
                              {"DriverID=FB", "Database=C:\\data\\x.fdb", "User_Name=admin", "Password=masterkey", "LoginPrompt=False"});
    TConnectionSlot &pg = Add(QStringLiteral("pg via ssh"), {"DriverID=PG", "Server=db.internal", "Database=sales"});
    // A running tunnel as the tunnel start leaves it.
    pg.TunnelRewroteParams = true;
    pg.OriginalServer = QStringLiteral("db.internal");
    // The slot had no port before the tunnel. The export must therefore leave Port out altogether,
    // neither writing 40999 nor making up a default.
    pg.OriginalPort = std::nullopt;
    pg.SSHHost = QStringLiteral("bastion");
    pg.SSHPassword = QStringLiteral("ssh-secret");
    pg.Connection->SetParam(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    pg.Connection->SetParam(QStringLiteral("Port"), QStringLiteral("40999"));
    Q_UNUSED(fb);
    const QString path = Folder + QStringLiteral("/team.json");
    ASSERT_TRUE(Tree.ExportTeamProfiles(path, false));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, Tr(QStringLiteral("team.export.done")) + path + Tr(QStringLiteral("team.export.note")));
    const QString text = QString::fromUtf8(ReadAll(path));
    EXPECT_TRUE(ReadAll(path).startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(text.contains(QStringLiteral("\"exported\":\"%1\"").arg(QDate::currentDate().toString("yyyy-MM-dd"))));
    // User_Name is the last entry and has no comma after it, which shows that Password and
    // LoginPrompt were dropped before the list was joined.
    EXPECT_TRUE(text.contains(QStringLiteral("      \"DriverID=FB\",\r\n      \"Database=C:\\\\data\\\\x.fdb\",\r\n      \"User_Name=admin\"\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("      \"DriverID=PG\",\r\n      \"Server=db.internal\",\r\n      \"Database=sales\"\r\n")));
    for (const char *absent : {"masterkey", "127.0.0.1", "40999", "bastion", "ssh-secret", "LoginPrompt"})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;

    // Into a fresh explorer: same labels, same dialects, the parameters behind LoginPrompt=False.
    TPalvenor other;
    // A new explorer may already have top-level items; imported nodes are expected after them,
    // from index top on.
    const int top = other.topLevelItemCount();
    EXPECT_EQ(other.ImportTeamProfiles(path), 2);
    ASSERT_EQ(other.Slots.size(), 2u);
    EXPECT_EQ(other.Slots[0].Name, QStringLiteral("Firebird \"main\" {x}\\"));
    EXPECT_EQ(other.Slots[0].Dialect, sdFirebird);
    // The export dropped LoginPrompt=False and the import puts it back in front, so the list
    // differs from the original in order and lacks the password.
    EXPECT_EQ(other.Slots[0].Connection->Params,
              (QStringList{"LoginPrompt=False", "DriverID=FB", "Database=C:\\data\\x.fdb", "User_Name=admin"}));
    EXPECT_FALSE(other.Slots[0].Connection->Connected());
    EXPECT_EQ(other.Slots[1].Dialect, sdPostgreSQL);
    EXPECT_EQ(other.Slots[1].SSHHost, QString());
    ASSERT_EQ(other.topLevelItemCount(), top + 2);
    QTreeWidgetItem *node = other.topLevelItem(top);
    EXPECT_EQ(node->text(0), QStringLiteral("[import] Firebird \"main\" {x}\\ (not connected)"));
    EXPECT_EQ(TPalvenor::NodeData(node)->Kind, int(TExplorerNodeKind::nkConnection));
    EXPECT_EQ(node->childCount(), 1);
    EXPECT_EQ(Shown.back().Text, QStringLiteral("Imported 2 profiles.\nDouble-click to connect.\nDouble-click to connect and enter the passwords."));

    // Again, and into the explorer that wrote it: every label exists (letter case ignored).
    EXPECT_EQ(other.ImportTeamProfiles(path), 0);
    EXPECT_EQ(other.Slots.size(), 2u);
    // Eleven characters take in the blank after the 0, so the count is compared as a whole number.
    EXPECT_EQ(Shown.back().Text.left(11), QStringLiteral("Imported 0 "));
    Tree.Slots[1].Name = QStringLiteral("PG VIA SSH");
    EXPECT_EQ(Tree.ImportTeamProfiles(path), 0);
}

// A refused profile does not stop the import: the ones before and after it are added, the count is
// 2, and the closing message names the profile and its parameter.
TEST_F(TeamFixture, ImportRefusesProfilesWithParametersThatCouldLoadCode)
{
    const QString path = Write(R"({"profiles":[
      {"label":"ok","dialect":"MySQL","params":["DriverID=MySQL","Server=h"]},
      {"label":"evil","dialect":"PostgreSQL","params":["DriverID=PG","VendorLib=/tmp/x.so"]},
      {"label":"bare"}]})");
    EXPECT_EQ(Tree.ImportTeamProfiles(path), 2);
    ASSERT_EQ(Tree.Slots.size(), 2u);
    EXPECT_EQ(Tree.Slots[0].Dialect, sdMySQL);
    EXPECT_EQ(Tree.Slots[1].Name, QStringLiteral("bare"));
    // A profile with only a label still becomes a slot, with the standard dialect and just the
    // line the import itself adds.
    EXPECT_EQ(Tree.Slots[1].Connection->Params, QStringList{"LoginPrompt=False"});
    EXPECT_EQ(Tree.Slots[1].Dialect, sdStandard);
    EXPECT_TRUE(Shown.back().Text.endsWith(QStringLiteral("\n\nProfile \"evil\" refused: the parameter VendorLib=/tmp/x.so is not accepted.")))
        << Shown.back().Text.toStdString();
}

// The result -1 means the file could not be used at all, unlike 0, where it was read but added
// nothing.
TEST_F(TeamFixture, ImportOfAMissingInvalidOrNonUtf8FileChangesNothing)
{
    const struct {
        QByteArray Data; // empty: no file at all
        const char *Message;
    } cases[] = {
        {QByteArray(), "File not found: "},
        {QByteArray(R"({"version":1})"), "Invalid file: 'profiles' field not found."},
        {QByteArray("{\"profiles\":[{\"label\":\"\xff\xfe\"}]}"), "is not UTF-8 text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Message);
        // Shown gathers over the whole test; without clearing it the count of one message would
        // fail from the second case on.
        Shown.clear();
        const QString path = c.Data.isEmpty() ? Folder + QStringLiteral("/none.json") : Write(c.Data);
        EXPECT_EQ(Tree.ImportTeamProfiles(path), -1);
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_TRUE(Shown[0].Text.contains(QLatin1String(c.Message))) << Shown[0].Text.toStdString();
        EXPECT_TRUE(Tree.Slots.empty());
    }
}

TEST_F(TeamFixture, EncryptedSecretsComeBackUnderTheSameKeyAndAreDroppedUnderAnother)
{
    Add(QStringLiteral("with secret"), {"DriverID=PG", "Server=h", "Password=s3cret"});
    // Set before the export, so the password is written under session A's key. The slot itself
    // holds it in clear.
    SetSessionKeyProvider([] { return std::optional<QString>(QStringLiteral("session-A")); });
    const QString path = Folder + QStringLiteral("/secret.json");
    ASSERT_TRUE(Tree.ExportTeamProfiles(path, true));
    EXPECT_FALSE(ReadAll(path).contains("s3cret"));
    EXPECT_TRUE(ReadAll(path).contains("Password=ENC:"));
    TPalvenor same;
    EXPECT_EQ(same.ImportTeamProfiles(path), 1);
    EXPECT_EQ(same.Slots[0].Connection->Params, (QStringList{"LoginPrompt=False", "DriverID=PG", "Server=h", "Password=s3cret"}));
    SetSessionKeyProvider([] { return std::optional<QString>(QStringLiteral("session-B")); });
    // A fresh explorer is needed, because one that already has the label would skip the profile
    // and never try to decrypt.
    TPalvenor other;
    // A secret that can't be decrypted costs only its own line: the profile still counts as
    // imported, without Password, and the message says why.
    EXPECT_EQ(other.ImportTeamProfiles(path), 1);
    EXPECT_EQ(other.Slots[0].Connection->Params, (QStringList{"LoginPrompt=False", "DriverID=PG", "Server=h"}));
    EXPECT_TRUE(Shown.back().Text.contains(QStringLiteral("could not be decrypted")));
}

// The export does not create the missing folder; it returns false and reports this in a single
// error dialog.
TEST_F(TeamFixture, ExportToAFolderThatDoesNotExistFailsAndSaysSo)
{
    Add(QStringLiteral("a"), {"DriverID=PG"});
    const QString path = Folder + QStringLiteral("/missing/team.json");
    EXPECT_FALSE(Tree.ExportTeamProfiles(path, false));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, TDialogKind::Error);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(TeamFixture, ConnectionMenuEndsWithTheTunnelAndTeamItemsAndTheExportCommandAsksAboutSecrets)
{
    QMenu menu;
    Tree.AppendConnectionMenuItems(menu);
    QStringList texts;
    for (QAction *a : menu.actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"SSH Tunnel\u2026", "Export team profiles\u2026", "Import team profiles\u2026"}));

    Add(QStringLiteral("a"), {"DriverID=PG", "Password=x"});
    const QString path = Folder + QStringLiteral("/menu.json");
    // Replaces the fixture's hook, whose empty text would give the save dialog no path. The
    // question about secrets still gets No.
    SetDialogHook([this, path](const TDialogRequest &r) {
        Shown.push_back(r);
        return TDialogAnswer{QMessageBox::No, r.Kind == TDialogKind::SaveFile ? path : QString()};
    });
    menu.actions()[1]->trigger();
    // The save dialog, the question about secrets and the message that follows the export.
    // ExportTeamProfiles called directly shows only the last.
    ASSERT_EQ(Shown.size(), 3u);
    EXPECT_EQ(Shown[0].Kind, TDialogKind::SaveFile);
    EXPECT_EQ(Shown[0].Default, QStringLiteral("team_profiles.json"));
    EXPECT_EQ(Shown[1].Kind, TDialogKind::Question);
    // ReadAll gives an empty array for a missing file, so the next check needs this one to mean
    // anything.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(ReadAll(path).contains("Password"));
}
