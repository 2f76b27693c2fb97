// Headless rules of the shell: card geometry, kind codes, update lines,
// the tax conversion, history folders and the demo web module's answers.
#include "app/TaxQueryConversion.h"
#include "app/MainWindow.h"
#include "app/recent/FileHistory.h"
#include "app/videos/JsonToDataSet.h"
#include "app/home/NewProjectList.h"
#include "app/home/RecentProjectList.h"
#include "app/update/UpdatePanel.h"
#include "app/DemoWebModule.h"
#include "app/LinkLabel.h"
#include "platform/MemTable.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace qv;

namespace {

// Creates missing folders first, since QFile does not, and replaces earlier content. A failed
// assertion leaves only this helper; the calling test carries on.
void WriteFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened reads the same as an empty one, so a comparison proves something
// only when the expected content is not empty.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(NewProjectCards, GeometryRules)
{
    using D = TListNewProject::TypeDrawing;
    // The card height follows from the layout and the item height: 13 gives 52 for tessaroid and
    // vue but 65 for brimel. The text position stays at 60 for tessaroid whether the image is 48
    // or 46 wide.
    struct Case {
        D Layout;
        int ItemHeight;
        int CardHeight, ImageSize, TextLeft;
    } cases[] = {
        {D::tessaroid, 13, 52, 48, 60}, {D::tessaroid, 12, 48, 46, 60},
        {D::vue, 13, 52, 48, 60},       {D::brimel, 13, 65, 63, 93},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "layout " << int(c.Layout) << ", item height " << c.ItemHeight);
        // The image size is worked out from the card height, so the height has to come first, and
        // the text position then takes the image size.
        const int h = TListNewProject::CardHeight(c.Layout, c.ItemHeight);
        const int s = TListNewProject::ImageSize(c.Layout, h);
        EXPECT_EQ(h, c.CardHeight);
        EXPECT_EQ(s, c.ImageSize);
        EXPECT_EQ(TListNewProject::TextLeft(c.Layout, 0, s), c.TextLeft);
    }
    // A brimel card of height 65: a 94 x 43 preview 10 pixels below the top.
    EXPECT_EQ(TListNewProject::PreviewRect(5, 100, 63), QRect(5, 110, 94, 43));
    // A known number in text form becomes a name; text that is no known number comes back
    // unchanged.
    EXPECT_EQ(TListNewProject::CategoryName(QStringLiteral("15")), QStringLiteral("Travel"));
    EXPECT_EQ(TListNewProject::CategoryName(QStringLiteral("x")), QStringLiteral("x"));
}

TEST(NewProjectCards, KindCodesAndWizardTargets)
{
    const auto &cards = NewProjectCards();
    // Stops the test here on a wrong count, because the loop below indexes both lists up to 13.
    ASSERT_EQ(cards.size(), 14u);
    // The image indexes in card order double as the kind codes that a double click raises, so a
    // reordered card or a changed number also changes which wizard page opens.
    const int images[] = {4, 7, 8, 5, 9, 13, 6, 15, 16, 3, 2, 12, 14, 0};
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ(cards[i].ImageIndex, images[i]) << cards[i].Caption;
    // The trailing space is part of the expected text.
    EXPECT_STREQ(cards[0].Path, "FB Driver ");

    // Several kinds share a target: 8 and 15 both lead to entry 2 of page 0, 5 and 16 to entry 3,
    // and 1, 2 and 14 to entry 2 of page 1. Kind 1 has a target although no card carries it.
    struct Case {
        int Kind;
        int Page, Entry; // -1: no wizard
    } cases[] = {{4, 0, 0},  {7, 0, 1},  {8, 0, 2},  {15, 0, 2}, {5, 0, 3},  {16, 0, 3},  {9, 0, 4},
                 {13, 0, 5}, {6, 0, 6},  {1, 1, 2},  {2, 1, 2},  {14, 1, 2}, {12, 1, 3},  {0, 1, 4},
                 {3, 2, 0},  {10, -1, -1}, {11, -1, -1}, {17, -1, -1}, {-1, -1, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.Kind);
        const auto t = WizardTargetForKind(c.Kind);
        if (c.Page < 0) {
            EXPECT_FALSE(t) << c.Kind;
            continue;
        }
        // The result is an optional, so it must hold a value before Page and Entry are read.
        ASSERT_TRUE(t) << c.Kind;
        EXPECT_EQ(t->Page, c.Page) << c.Kind;
        EXPECT_EQ(t->Entry, c.Entry) << c.Kind;
    }
    EXPECT_EQ(*DialectForComboIndex(1), sdMySQL);
    EXPECT_EQ(*DialectForComboIndex(5), sdSQLite);
    // Index 5 is the last one with a dialect; 6 yields an empty optional rather than a default
    // dialect.
    EXPECT_FALSE(DialectForComboIndex(6));
    EXPECT_EQ(ComboIndexForDriver(QStringLiteral("PG")), 3);
    // Driver names are matched by their own spelling: MYSQL is unknown here and gives -1, even
    // though combo index 1 stands for sdMySQL.
    EXPECT_EQ(ComboIndexForDriver(QStringLiteral("MYSQL")), -1);
    EXPECT_EQ(ActionImages().size(), 33u);
}

TEST(RecentList, FirstTokenAndMethodColours)
{
    // The character that separates the tokens of a recent entry's text.
    const QChar s(0x0004);
    EXPECT_EQ(TListRecent::FirstToken(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(TListRecent::FirstToken(QStringLiteral("ab") + s + QStringLiteral("cd")), QStringLiteral("ab"));
    // Leading separators are skipped, so the first token that is not empty counts: two separators,
    // cd, a separator and e give cd. Text made of separators alone gives an empty string.
    EXPECT_EQ(TListRecent::FirstToken(QString(s) + s + QStringLiteral("cd") + s + QStringLiteral("e")),
              QStringLiteral("cd"));
    EXPECT_EQ(TListRecent::FirstToken(QString(s) + s), QString());
    EXPECT_EQ(TListRecent::MethodColour(QStringLiteral("GET")), 0xFF9D3C);
    // Method names are compared with their case, and -1 means that there is no colour for the
    // text.
    EXPECT_EQ(TListRecent::MethodColour(QStringLiteral("get")), -1);
}

TEST(UpdatePanel, VersionLineAndComparison)
{
    EXPECT_EQ(FirstVersionLine(QStringLiteral("1.2+u+x+0\r\nnext")), QStringLiteral("1.2+u+x+0"));
    // A lone carriage return ends the line just as a line feed does.
    EXPECT_EQ(FirstVersionLine(QStringLiteral("a\rb\nc")), QStringLiteral("a"));
    // The line is split at plus signs: the version comes first, the download address second and
    // the manual flag fourth, where 1 means manual. Further parts are ignored.
    const auto v = ParseVersionLine(QStringLiteral("1.0.0.2+https://h/zentaro/setup.zip+x+1+extra"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Version, QStringLiteral("1.0.0.2"));
    EXPECT_EQ(v->DownloadUrl, QStringLiteral("https://h/zentaro/setup.zip"));
    EXPECT_TRUE(v->ManualUpdate);
    // Three parts are one too few, so the whole line is refused.
    EXPECT_FALSE(ParseVersionLine(QStringLiteral("1.0+u+x")));
    EXPECT_FALSE(ParseVersionLine(QStringLiteral("1.0+u+x+0"))->ManualUpdate);
    // Blanks around the version are kept, not trimmed.
    EXPECT_EQ(ParseVersionLine(QStringLiteral(" 1.0 +u+x+0"))->Version, QStringLiteral(" 1.0 "));

    struct Case {
        const char *A, *B;
        int Sign;
    } cases[] = {{"1.0.0.10", "1.0.0.9", 1}, {"1.0.0.1", "1.0.0.1", 0}, {"1.0.0.0", "1.0.0.1", -1},
                 {"2", "1.9.9.9", 1},        {"1.0", "1.0.0.0", 0},     {"1.0.0.1b", "1.0.0.1", -1},
                 {"10.0", "9.99", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.A << " vs " << c.B);
        const int r = CompareVersions(QString::fromLatin1(c.A), QString::fromLatin1(c.B));
        // Only the sign of the result is part of the contract, so it is reduced to -1, 0 or 1
        // before comparing.
        EXPECT_EQ((r > 0) - (r < 0), c.Sign);
    }
    EXPECT_EQ(DownloadFileName(QStringLiteral("https://h/a/setup.zip")), QStringLiteral("setup.zip"));
    // An empty name means that the address has no usable file name: it ends in a slash, its last
    // part holds a backslash, or that part is the parent folder.
    EXPECT_EQ(DownloadFileName(QStringLiteral("https://h/a/")), QString());
    EXPECT_EQ(DownloadFileName(QStringLiteral("https://h/a\\b")), QString());
    EXPECT_EQ(DownloadFileName(QStringLiteral("https://h/..")), QString());
    EXPECT_EQ(UpdateProgramPath(QStringLiteral("/t/setup.zip")), QStringLiteral("/t/setup.exe"));
    // An existing extension is replaced and a missing one is added, so both paths name the same
    // program.
    EXPECT_EQ(UpdateProgramPath(QStringLiteral("/t/setup")), QStringLiteral("/t/setup.exe"));
}

TEST(UpdatePanel, DetachedSignature)
{
    // A fresh key pair for every run, so no key needs to be stored with the tests.
    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    ASSERT_TRUE(key);
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char *pemData = nullptr;
    const long pemLen = BIO_get_mem_data(bio, &pemData);
    // The memory returned by BIO_get_mem_data belongs to the BIO, so the text is copied before the
    // BIO is freed.
    const QByteArray pem(pemData, int(pemLen));
    BIO_free(bio);

    const QByteArray program = "program bytes";
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    size_t sigLen = 0;
    ASSERT_EQ(EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key), 1);
    // With a null buffer the call only reports the largest size the signature can have; the second
    // call writes the signature and sets sigLen to its real length.
    EVP_DigestSign(ctx, nullptr, &sigLen, reinterpret_cast<const unsigned char *>(program.constData()),
                   size_t(program.size()));
    QByteArray sig(int(sigLen), '\0');
    ASSERT_EQ(EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &sigLen,
                             reinterpret_cast<const unsigned char *>(program.constData()), size_t(program.size())),
              1);
    // An ECDSA signature in DER form varies in length, so it can be shorter than the buffer. The
    // unused zero bytes at the end would otherwise be passed on as part of it.
    sig.resize(int(sigLen));
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);

    QString why;
    EXPECT_TRUE(VerifyDetachedSignature(program, sig, pem, &why)) << why.toStdString();
    // One changed letter at an unchanged length must be enough to break the match.
    EXPECT_FALSE(VerifyDetachedSignature("program bytez", sig, pem, &why));
    EXPECT_FALSE(VerifyDetachedSignature("<html>error page</html>", sig, pem, &why));
    // An empty key has to lead to a refusal, not to a skipped check. The same goes for the empty
    // signature below.
    EXPECT_FALSE(VerifyDetachedSignature(program, sig, QByteArray(), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(VerifyDetachedSignature(program, QByteArray(), pem, &why));
}

TEST(JsonToDataSet, LoadsElementsAsTextFields)
{
    TMemTable t;
    TJSONtoDataSet r;
    r.DataSet = &t;
    r.RootElement = QStringLiteral("items");
    ASSERT_TRUE(r.Active(QStringLiteral(
        R"({"items":[{"a":"x","n":1.5,"b":true,"o":{"k":"v"}},{"a":"y","n":2,"late":1},{"a":"z"}]})")));
    ASSERT_EQ(t.RecordCount(), 3);
    // The first element has a, n, b and o. The member late appears only in the second one, so it
    // gets no field and its value is dropped.
    ASSERT_EQ(t.Fields().size(), 4u); // members of the first element only
    EXPECT_FALSE(t.HasField(QStringLiteral("late")));
    // The field was loaded as a and is found as A, so field names are looked up without regard to
    // case.
    EXPECT_EQ(t.AsString(0, QStringLiteral("A")), QStringLiteral("x"));
    EXPECT_EQ(t.AsString(0, QStringLiteral("n")), QStringLiteral("1.5"));
    EXPECT_EQ(t.AsString(1, QStringLiteral("n")), QStringLiteral("2"));
    EXPECT_EQ(t.AsString(0, QStringLiteral("b")), QStringLiteral("true"));
    EXPECT_EQ(t.AsString(0, QStringLiteral("o")), QStringLiteral(R"({"k":"v"})"));
    // The third element has no n, which leaves a null value rather than an empty text.
    EXPECT_TRUE(t.Value(2, QStringLiteral("n")).isNull());

    // The nested text loads again, one row.
    TMemTable inner;
    TJSONtoDataSet r2;
    r2.DataSet = &inner;
    // With no RootElement set, the object itself is loaded and becomes a single row.
    ASSERT_TRUE(r2.Active(t.AsString(0, QStringLiteral("o"))));
    EXPECT_EQ(inner.RecordCount(), 1);
    EXPECT_EQ(inner.AsString(0, QStringLiteral("k")), QStringLiteral("v"));

    // ActiveField walks one member deeper into the same text.
    TMemTable deep;
    TJSONtoDataSet r3;
    r3.DataSet = &deep;
    ASSERT_TRUE(r3.Active(QStringLiteral(R"({"items":{"snippet":{"t":"hello"}}})")));
    r3.RootElement = QStringLiteral("items");
    // StringJson hands back the text loaded before, so it can be read again from a new root
    // without the caller keeping a copy.
    ASSERT_TRUE(r3.Active(r3.StringJson()));
    ASSERT_TRUE(r3.ActiveField(QStringLiteral("snippet")));
    // Each step down is added to the path with a dot.
    EXPECT_EQ(r3.FieldRoot, QStringLiteral("items.snippet"));
    EXPECT_EQ(deep.AsString(0, QStringLiteral("t")), QStringLiteral("hello"));

    QString error;
    // The table still holds three rows from the first load, so this also shows that a failed load
    // clears the old content instead of keeping it.
    EXPECT_FALSE(r.Active(QStringLiteral("plain words"), &error));
    EXPECT_EQ(error, QStringLiteral("Invalid JSON"));
    EXPECT_TRUE(t.Fields().empty()); // left without field definitions
    EXPECT_FALSE(r.Active(QStringLiteral(R"({"other":[]})"), &error));
    // The message names the root element that was not found.
    EXPECT_TRUE(error.contains(QStringLiteral("items")));
}

// Numbers print as whole numbers only inside the range an integer holds exactly;
// larger ones, also those beyond any integer, print as decimals.
TEST(JsonToDataSet, NumbersOfEveryMagnitude)
{
    struct Case {
        const char *Json, *Text;
    };
    // Both sixteen-digit numbers lie below 2^53 = 9007199254740992, so a double holds them exactly
    // and every digit survives. The twenty-digit one does not fit: it keeps 17 significant digits
    // and is filled up with zeros. Negative zero loses its sign.
    const Case cases[] = {
        {"1", "1"},
        {"-0.0", "0"},
        {"2.5", "2.5"},
        {"8999999999999999", "8999999999999999"},
        {"9000000000000001", "9000000000000001"},
        {"-12345678901234567890", "-12345678901234567000"},
        {"1e300", "1e+300"},
        {"-1.5e308", "-1.5e+308"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Json);
        TMemTable t;
        TJSONtoDataSet r;
        r.DataSet = &t;
        // A bare number is accepted as a whole document and becomes one row with a field called
        // Value.
        ASSERT_TRUE(r.Active(QString::fromLatin1(c.Json)));
        ASSERT_EQ(t.RecordCount(), 1);
        EXPECT_EQ(t.AsString(0, QStringLiteral("Value")), QString::fromLatin1(c.Text));
    }
}

TEST(TaxConversion, Rules)
{
    bool found = false;
    // The listed name is found inside a longer one: the text around it is dropped, and the name is
    // written in capitals between its placeholders.
    EXPECT_EQ(ConvertTableName(QStringLiteral("x_imu_calcolo_2"), &found), QStringLiteral("<COMUNEE>IMU_CALCOLO<ANNO>"));
    EXPECT_TRUE(found);
    EXPECT_EQ(ConvertTableName(QStringLiteral("immobili_catasto.ID")), QStringLiteral("<COMUNE>IMMOBILI_CATASTO"));
    EXPECT_EQ(ConvertTableName(QStringLiteral("rimborsi")), QStringLiteral("<COMUNEE>RIMBORSI"));
    // A name that is not listed still loses the part after the dot and is put in capitals, but
    // found turns false.
    EXPECT_EQ(ConvertTableName(QStringLiteral("a.id"), &found), QStringLiteral("A"));
    EXPECT_FALSE(found);

    // A name that holds another listed name stands before it.
    const auto &t = BrennoTables();
    EXPECT_EQ(t.size(), 68u);
    // Compares each entry with all later ones, 68 * 67 / 2 = 2278 pairs. A search that stops at
    // the first listed name contained in the text would otherwise take IMMOBILI for
    // immobili_catasto. Equal names contain each other, so a duplicate entry fails here too.
    for (size_t i = 0; i < t.size(); ++i)
        for (size_t j = i + 1; j < t.size(); ++j)
            EXPECT_FALSE(QString::fromLatin1(t[j].Name).contains(QLatin1String(t[i].Name)))
                << t[j].Name << " after " << t[i].Name;

    // Nothing is converted without a FROM, and the one inside valid_from does not count. After
    // FROM, runs of blanks shrink to one and listed names are replaced, even a column such as
    // rate. Text in single quotes keeps its blanks, its names and its line breaks. A line break at
    // the end adds no empty line.
    struct Case {
        const char *In;
        const char *Out; // lines joined with "|"; null: no conversion
    } cases[] = {
        {"select  a.id\n  from immobili a", "select  a.id|from <COMUNE>IMMOBILI a"},
        {"select 1", nullptr},
        {"select valid_from,\tx\nfrom  utenze\twhere  y=1", "select valid_from, x|from <COMUNE>UTENZE where y=1"},
        {"FROM \"Rate\" \"my table\"", "FROM <COMUNE>RATE \"my table\""},
        {"from t where note = 'immobili  e   rate' and x='a''b c'",
         "from t where note = 'immobili  e   rate' and x='a''b c'"},
        {"from t where x = 'two\n  lines  immobili' and rate = 1",
         "from t where x = 'two|  lines  immobili' and <COMUNE>RATE = 1"},
        {"from a\r\nb\r\n", "from a|b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.In);
        const TBrennoResult r = ConvertQueryText(QString::fromUtf8(c.In));
        // A null Out stands for a text that must be reported as not converted; its lines are not
        // looked at.
        if (!c.Out) {
            EXPECT_FALSE(r.Converted);
            continue;
        }
        EXPECT_TRUE(r.Converted);
        EXPECT_EQ(r.Lines.join(QLatin1Char('|')).toStdString(), std::string(c.Out));
    }
}

TEST(FileHistory, FolderRulesRestoreAndDelete)
{
    // Backslashes become slashes and the folder name ends at the first dot, so report.sql and
    // report.old.sql share one history folder. A name that starts with a dot has nothing before it
    // and ends up in the history folder itself.
    EXPECT_EQ(HistoryFolderOf(QStringLiteral("C:\\Work\\report.old.sql")), QStringLiteral("C:/Work/history/report"));
    EXPECT_EQ(HistoryFolderOf(QStringLiteral("/w/noext")), QStringLiteral("/w/history/noext"));
    EXPECT_EQ(HistoryFolderOf(QStringLiteral("/w/.hidden")), QStringLiteral("/w/history/"));
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    // Day, month and year come first, then the time down to milliseconds: 4 March 2026,
    // 05:06:07.089 becomes 04032026-050607089.
    EXPECT_EQ(HistoryCopyName(QStringLiteral("/w/report.sql"), when), QStringLiteral("04032026-050607089-report.sql"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.sql"));
    // Chosen to share the folder history/report with the first file, so the listing, the limit and
    // the deletion must tell the two files' copies apart.
    const QString other = dir.filePath(QStringLiteral("report.old.sql"));
    WriteFile(file, "current");
    WriteFile(other, "other");
    THistoryQVKORVEN h;
    // The third copy of report.sql goes over this limit and pushes out the first, the one holding
    // "current".
    h.MaxFileInHistory = 2;
    // The times are passed in one second apart, which gives each copy a name of its own and a
    // known order without waiting.
    ASSERT_FALSE(h.SaveCopy(file, when).isEmpty());
    WriteFile(file, "second");
    ASSERT_FALSE(h.SaveCopy(file, when.addSecs(1)).isEmpty());
    WriteFile(file, "third");
    ASSERT_FALSE(h.SaveCopy(file, when.addSecs(2)).isEmpty());
    ASSERT_FALSE(h.SaveCopy(other, when).isEmpty());

    QStringList copies = ListHistoryCopies(file);
    // Sorting by name gives the order in time only because the date is the same for all copies.
    // The names start with the day, so across months it would not.
    copies.sort();
    ASSERT_EQ(copies.size(), 2); // the oldest went; the other file's copy is not listed
    EXPECT_EQ(copies.at(0), HistoryCopyName(file, when.addSecs(1)));

    QString error;
    ASSERT_TRUE(RestoreHistoryCopy(file, copies.at(0), &error));
    EXPECT_EQ(ReadFile(file), QByteArray("second"));
    EXPECT_FALSE(RestoreHistoryCopy(file, QStringLiteral("missing-report.sql"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A restore that fails must leave the file as the last good restore wrote it.
    EXPECT_EQ(ReadFile(file), QByteArray("second"));

    // An empty result means that no copy failed to be deleted.
    EXPECT_TRUE(DeleteHistoryCopies(file, ListHistoryCopies(file)).isEmpty());
    EXPECT_TRUE(ListHistoryCopies(file).isEmpty());
    EXPECT_EQ(ListHistoryCopies(other).size(), 1); // the other file's copy stays
}

TEST(HyperlinkLabel, Addresses)
{
    TWbLabel l;
    l.Link = QStringLiteral("me@x.example");
    l.LinkTyp = TURLType::lnMailto;
    EXPECT_EQ(l.LinkAddress(), QStringLiteral("mailto:me@x.example"));
    l.Link = QStringLiteral("http://h/p?q=a b");
    l.LinkTyp = TURLType::lnHttps;
    // The prefix for the link type is simply put in front: a scheme already in the link stays, and
    // the blank is not encoded.
    EXPECT_EQ(l.LinkAddress(), QStringLiteral("https://http://h/p?q=a b"));
    l.Link.clear();
    l.LinkTyp = TURLType::lnFtp;
    // An empty link falls back to the default site with http, whatever the link type. The call
    // also stores that address in Link, so LinkAddress changes the label it is asked about.
    EXPECT_EQ(l.LinkAddress(), QStringLiteral("http://") + TWbLabel::DefaultSiteAddress);
    EXPECT_EQ(l.Link, TWbLabel::DefaultSiteAddress);
    EXPECT_EQ(URLTypePrefix(TURLType::lnWais), QStringLiteral("wais:"));
}

namespace {

// Calls Dispatch directly, without a server or socket. Each call builds its own module, so no
// answer can depend on an earlier request.
TWebResponse Serve(const QString &method, const QString &path, const QString &query = {},
                   const QByteArray &body = {})
{
    TWebModule3 m;
    TWebRequest r;
    r.Method = method;
    r.PathInfo = path;
    r.Query = query;
    r.Body = body;
    TWebResponse resp;
    m.Dispatch(r, resp);
    return resp;
}

} // namespace

TEST(WebModule, Answers)
{
    const TWebResponse opt = Serve(QStringLiteral("OPTIONS"), QStringLiteral("/mes"));
    EXPECT_EQ(opt.StatusCode, 204);
    EXPECT_TRUE(opt.Content.isEmpty());
    ASSERT_EQ(opt.Headers.size(), 6u);
    // The headers are checked by position, so their order matters. The same place holds a shorter
    // Cache-Control value in the JSON answer below.
    EXPECT_EQ(opt.Headers[3].second, QStringLiteral("no-cache, no-store, must-revalidate"));

    const QString page = QStringLiteral(
        "<html><head><title>Web Server Application</title></head><body>Web Server Application</body></html>");
    EXPECT_EQ(Serve(QStringLiteral("GET"), QStringLiteral("/")).Content, page);
    // A path that has no action of its own gets the start page, not an error.
    EXPECT_EQ(Serve(QStringLiteral("GET"), QStringLiteral("/other")).Content, page);
    EXPECT_EQ(page.size(), 98);

    // The path is matched without regard to case, and a request without a message gets the plain
    // acknowledgement.
    const TWebResponse ack = Serve(QStringLiteral("GET"), QStringLiteral("/MES"));
    EXPECT_EQ(ack.Content, QStringLiteral(R"({"reply":true})"));
    EXPECT_EQ(ack.ContentType, QStringLiteral("application/json; charset=utf-8"));
    EXPECT_EQ(ack.StatusCode, 200);
    EXPECT_EQ(ack.Headers[3], std::make_pair(QStringLiteral("Cache-Control"), QStringLiteral("no-cache")));
    EXPECT_EQ(ack.Header(QStringLiteral("Expires")), QStringLiteral("0"));

    // The plus signs are decoded as blanks. The message holds both costi and risorse and gets the
    // statistics, so risorse is looked for first.
    const TWebResponse stats = Serve(QStringLiteral("GET"), QStringLiteral("/mes"),
                                     QStringLiteral("message=costi+e+risorse"));
    EXPECT_EQ(stats.Content, QStringLiteral(R"({"totalUsers":1250,"activeSessions":89,"cpuUsage":23.5,)"
                                            R"("memoryUsed":1.2,"requestsPerMin":456,"uptimeHours":127.3,"errorRate":0.02})"));

    // The words in a message are matched with their case, and costi wins over riepilogo. The query
    // comes before the body, which is read only when the query gives no message, either as JSON or
    // as form text. A key spelt Message, a value that is not a string and broken JSON all end in
    // the acknowledgement.
    struct Case {
        const char *Query;
        const char *Body;
        const char *Starts;
    } cases[] = {
        {"message=Risorse", "", R"({"reply":true})"},
        {"message=riepilogo%20costi", "", R"({"table":[{"descrizione":"Consulenza IT","importo":1250.5},)"},
        {"message=costi", R"({"message":"risorse"})", R"({"table":[)"},
        {"message=", R"({"message":"risorse"})", R"({"totalUsers":1250)"},
        {"", R"({"Message":"risorse"})", R"({"reply":true})"},
        {"", R"({"message":12})", R"({"reply":true})"},
        {"", "message=riepilogo", R"({"sections":[{"type":"stats","title":"Statistiche sistema","data":{"totalUsers":1250,)"},
        {"", "{", R"({"reply":true})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Query);
        const TWebResponse r = Serve(QStringLiteral("POST"), QStringLiteral("/mes"), QString::fromUtf8(c.Query), c.Body);
        EXPECT_TRUE(r.Content.startsWith(QString::fromUtf8(c.Starts))) << c.Query << " " << c.Body << " -> "
                                                                        << r.Content.toStdString();
    }
    const QString costs = Serve(QStringLiteral("GET"), QStringLiteral("/mes"), QStringLiteral("message=costi")).Content;
    EXPECT_TRUE(costs.contains(QStringLiteral(R"({"descrizione":"Manutenzione server","importo":890})")));
    const QString summary = Serve(QStringLiteral("GET"), QStringLiteral("/mes"), QStringLiteral("message=riepilogo")).Content;
    // The summary spells its column names with a capital, as in Descrizione, while the plain costs
    // table uses small letters, so the two are separate texts.
    EXPECT_TRUE(summary.contains(QStringLiteral(R"("title":"Fatture","data":[{"Descrizione":"Consulenza IT","Importo":1250.5})")));
    EXPECT_TRUE(summary.contains(QStringLiteral(R"("Ruolo":"PM","Eta":40,"Stipendio":4100})")));
    // The checks above look at pieces only; parsing the whole answer catches a missing bracket or
    // comma between them.
    EXPECT_FALSE(QJsonDocument::fromJson(summary.toUtf8()).isNull());
}
