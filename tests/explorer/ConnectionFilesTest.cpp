// Connection definition texts, .fdc files and their readers.
#include "ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/connections/ConnectionFiles.h"
#include "explorer/connections/StoredSecrets.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qv;

namespace {

// Writes connection parameters to .fdc files and definition texts, reads them back, and compares
// bytes, parameter lists, error texts and permission bits. The small helpers here look at the file
// on disk directly, so a writer is not judged only by the reader that matches it. Secrets go in
// through BuildDefinitionText or WriteFdcFile and come back through DecryptParamLines,
// CreateConnectionFromParams or LoadFdcFile. Each test uses file names of its own in the scratch
// folder, so tests do not overwrite one another's files.
QByteArray ReadAll(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file. Each caller also
    // expects some text to be present, so a failed read still shows up as a failure.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this helper: after a failed open the calling
// test is marked as failed but runs on.
void WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The mask keeps the nine permission bits and drops the file type, so a regular file of mode
// 0100600 gives 0600. A failed stat gives -1, which no masked mode can equal.
int FileMode(const QString &path)
{
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

TEST(ConnectionFiles, FdcFileByteForByte)
{
    const QString path = qvtest::ScratchDir() + QStringLiteral("/plain.fdc");
    QString error;
    ASSERT_TRUE(WriteFdcFile(path, {QStringLiteral("DriverID=FB"), QStringLiteral("Server=localhost"), QStringLiteral("Port=3050"),
                                    QStringLiteral("Database=C:\\data\\shop.fdb"), QStringLiteral("User_Name=SYSDBA"),
                                    QStringLiteral("ODBCAdvanced=DSN=x=y"), QStringLiteral("CharacterSet=UTF8"),
                                    QStringLiteral("LoginPrompt=False")}, &error))
        << error.toStdString();
    // Eight parameters go in and seven come out, because the writer leaves LoginPrompt out. Only
    // the first "=" of a line divides key from value, so "DSN=x=y" stays whole, and the single
    // backslashes of the path are written as they are. The last line ends in CRLF too.
    EXPECT_EQ(ReadAll(path), QByteArray("[FireDAC]\r\nDriverID=FB\r\nServer=localhost\r\nPort=3050\r\n"
                                        "Database=C:\\data\\shop.fdb\r\nUser_Name=SYSDBA\r\nODBCAdvanced=DSN=x=y\r\n"
                                        "CharacterSet=UTF8\r\n"));
}

TEST(ConnectionFiles, SecretsAreStoredEncrypted)
{
    const qvtest::TSignedIn signedIn; // secrets are encrypted under a key of the user's
    QString text, error;
    // The ODBC string carries a password of its own after PWD=. Only that piece may be encrypted;
    // the DRIVER part before it has to stay readable.
    ASSERT_TRUE(BuildDefinitionText({QStringLiteral("DriverID=PG"), QStringLiteral("Password=masterkey"),
                                     QStringLiteral("ODBCAdvanced=DRIVER={x};PWD=inner")}, &text, &error));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // The header, three parameters and the empty piece after the final CRLF make five. The assert
    // stops the test before the fixed indexes below could run past the end.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("[FireDAC]"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Password=ENC:")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("ODBCAdvanced=DRIVER={x};PWD=ENC:")));
    EXPECT_FALSE(text.contains(QStringLiteral("masterkey")));
    EXPECT_FALSE(text.contains(QStringLiteral("inner")));
    EXPECT_EQ(lines[4], QString());

    // The way back: parsing drops the header, and creating the connection decrypts both the plain
    // password and the one inside the ODBC string.
    std::unique_ptr<TDBConnection> conn = CreateConnectionFromParams(ParseParamsText(text), &error);
    ASSERT_TRUE(conn);
    EXPECT_EQ(conn->Param(QStringLiteral("Password")), QStringLiteral("masterkey"));
    EXPECT_EQ(conn->Param(QStringLiteral("ODBCAdvanced")), QStringLiteral("DRIVER={x};PWD=inner"));
}

TEST(ConnectionFiles, UndecryptablePasswordIsNeverHandedOn)
{
    QString error;
    // The ENC: prefix marks a stored secret, and this one cannot be decrypted. The result is null,
    // not a connection that would send the stored text as its password, and the error begins with
    // the key concerned.
    EXPECT_FALSE(CreateConnectionFromParams({QStringLiteral("DriverID=PG"), QStringLiteral("Password=ENC:AAAA.BBBB")}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Password: ")));
    // A lower-case prefix is no stored secret: handed on as typed.
    std::unique_ptr<TDBConnection> c = CreateConnectionFromParams({QStringLiteral("password=enc:abc")}, &error);
    ASSERT_TRUE(c);
    // The whole list is compared, which shows that nothing was added and that the key kept its
    // lower case.
    EXPECT_EQ(c->Params, QStringList{QStringLiteral("password=enc:abc")});
}

TEST(ConnectionFiles, ParamsTextReading)
{
    // One text covers the reading rules together: the header, the "#" line and the blank line are
    // skipped, blanks around a line are trimmed, LoginPrompt is dropped in either spelling, and
    // CRLF and LF may be mixed.
    EXPECT_EQ(ParseParamsText(QStringLiteral("[FireDAC]\r\n  DriverID=SQLite \r\n# note\n\nLoginPrompt=False\nloginprompt=false\nDatabase=:memory:")),
              (QStringList{QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")}));
}

TEST(ConnectionFiles, LoadFdcFileOpensTheFirstSection)
{
    const QString dir = qvtest::ScratchDir();
    const QString db = qvtest::CreateSqliteFixture(dir + QStringLiteral("/fdc_fixture.db"));
    // The file below is written by hand, past the encrypting writer, so the stored form of the
    // password has to be made here.
    const QString secret = EncryptSecret(QStringLiteral("unused")).Text;
    const QString path = dir + QStringLiteral("/local.fdc");
    // The first section is named Other, so the reader must go by position and not look for
    // [FireDAC]. DriverID=PG in the second section must not replace SQLite from the first.
    WriteAll(path, (QStringLiteral("[Other]\nDriverID=SQLite\nDatabase=") + db + QStringLiteral("\npassword=") + secret
                    + QStringLiteral("\nlocalsqltype=3\nLocalSQLFolder=/data/\nLocalSQLExt=\n_Dialect=Firebird\nLoginPrompt=True\n"
                                     "[Second]\nDriverID=PG\n")).toUtf8());
    QString error;
    std::unique_ptr<TDBConnection> conn = LoadFdcFile(path, &error);
    ASSERT_TRUE(conn) << error.toStdString();
    EXPECT_TRUE(conn->Connected());
    EXPECT_EQ(conn->Param(QStringLiteral("password")), QStringLiteral("unused"));
    EXPECT_EQ(conn->Param(QStringLiteral("_Dialect")), QStringLiteral("Firebird"));
    EXPECT_EQ(conn->Param(QStringLiteral("LocalSQLType")), QStringLiteral("3"));
    // This contains() compares the whole line with its case, so "localsqltype=3" as it stands in
    // the file would not match.
    EXPECT_TRUE(conn->Params.contains(QStringLiteral("LocalSQLType=3"))) << "restored under the program's spelling";
    EXPECT_TRUE(conn->Params.contains(QStringLiteral("LocalSQLFolder=/data/")));
    EXPECT_FALSE(conn->HasParam(QStringLiteral("LocalSQLExt"))) << "an empty value leaves the key out";

    EXPECT_FALSE(LoadFdcFile(dir + QStringLiteral("/missing.fdc"), &error));
    EXPECT_EQ(error, QStringLiteral("File not found: ") + dir + QStringLiteral("/missing.fdc"));
    // The parameter stands under no header, so the file has content but no section to take it
    // from.
    WriteAll(dir + QStringLiteral("/empty.fdc"), "DriverID=SQLite\n");
    EXPECT_FALSE(LoadFdcFile(dir + QStringLiteral("/empty.fdc"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No sections found in: ")));
    // This file is well formed, so the refusal comes from its driver. The message says Oracle
    // although the file says only Ora.
    WriteAll(dir + QStringLiteral("/ora.fdc"), "[FireDAC]\nDriverID=Ora\nDatabase=XE\n");
    EXPECT_FALSE(LoadFdcFile(dir + QStringLiteral("/ora.fdc"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Oracle"))) << error.toStdString();
}

// The readers run the caller's probe on the decrypted parameters before their
// own open; a failed probe opens nothing and its reason comes back.
TEST(ConnectionFiles, ProbeRunsBeforeTheOpen)
{
    const QString db = qvtest::CreateSqliteFixture(qvtest::ScratchDir() + QStringLiteral("/probe.db"));
    const QString path = qvtest::ScratchDir() + QStringLiteral("/probe.fdc");
    QString error;
    ASSERT_TRUE(WriteFdcFile(path, {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + db}, &error)) << error.toStdString();
    QStringList seen;
    // Keeps the parameters it was given, then refuses, so the test can check both what the probe
    // saw and that its reason reaches the caller.
    const auto refuse = [&](const QStringList &p, QString *e) {
        seen = p;
        *e = QStringLiteral("refused");
        return false;
    };
    // The same file opens further down with the other probe, so the null here comes from the
    // refusal and not from the database.
    EXPECT_EQ(LoadFdcFile(path, &error, refuse), nullptr);
    EXPECT_EQ(error, QStringLiteral("refused"));
    EXPECT_TRUE(seen.contains(QStringLiteral("Database=") + db));
    EXPECT_EQ(OpenParamsText(QStringLiteral("DriverID=SQLite\nDatabase=") + db, &error, refuse), nullptr);

    // Declared before the lambda that captures it by reference, as it must outlive every probe
    // that uses it. It has to be enabled again after a failed probe as well as after a good one.
    QWidget busy;
    const auto offThread = [&](const QStringList &p, QString *e) { return ProbeOpenOffThread(&busy, p, e); };
    std::unique_ptr<TDBConnection> conn = LoadFdcFile(path, &error, offThread);
    ASSERT_NE(conn, nullptr) << error.toStdString();
    EXPECT_TRUE(conn->Connected());
    EXPECT_TRUE(busy.isEnabled()) << "the busy widget takes input again";
    // The folder is missing, not just the file: SQLite by default creates a missing file, and the
    // open would then succeed.
    EXPECT_FALSE(ProbeOpenOffThread(&busy, {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=/no/such/folder/x.db")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(busy.isEnabled());
}

// Values with characters a line cannot hold come back exactly from a .fdc file and
// from a PARAMS text, and no value adds a parameter of its own.
TEST(ConnectionFiles, AwkwardValuesRoundTripThroughBothForms)
{
    const qvtest::TSignedIn signedIn; // secrets are encrypted under a key of the user's
    // Each line is awkward in its own way. Server holds a line break followed by what looks like a
    // second DriverID, Database holds a backslash and an "n" that are not a line break, User_Name
    // has blanks at both ends, and Empty has no value but must not vanish.
    const QStringList params = {
        "DriverID=PG",
        "Server=host\nDriverID=SQLite",
        "Database=C:\\new\\db;x=\"y\"\t[z]",
        "User_Name=  spaced  ",
        QString::fromUtf8("Schema=\u00E8\u65E5\u672C"),
        "Password=pa\nss=\"w;rd\" ",
        "ODBCAdvanced=DRIVER={x};PWD=in\r\nn!r;Extra=a\nb",
        "_Dialect=\\~odd",
        "Empty=",
    };
    QString text, error;
    ASSERT_TRUE(BuildDefinitionText(params, &text, &error)) << error.toStdString();
    // Nine parameters and the header give ten line ends. The CRLF inside the ODBC password must
    // not appear as an eleventh.
    EXPECT_EQ(text.count("\r\n"), params.size() + 1) << text.toStdString();
    // Pieces of the secrets that Base64 cannot produce.
    for (const QString &secret : QStringList{"w;rd", "n!r"})
        EXPECT_FALSE(text.contains(secret)) << text.toStdString();

    // DecryptParamLines gives the plain list without making a connection, so order, spelling and
    // empty values can all be compared with the input.
    std::optional<QStringList> fromText = DecryptParamLines(ParseParamsText(text), &error);
    ASSERT_TRUE(fromText) << error.toStdString();
    EXPECT_EQ(*fromText, params);

    const QString path = qvtest::ScratchDir() + QStringLiteral("/awkward.fdc");
    ASSERT_TRUE(WriteFdcFile(path, params, &error)) << error.toStdString();
    QStringList fromFile;
    // Reads the lines of the section without opening a database, which lets a PG definition be
    // checked with no server.
    ASSERT_TRUE(FdcSectionParams(TIniFile(path), fromFile));
    std::optional<QStringList> decrypted = DecryptParamLines(fromFile, &error);
    ASSERT_TRUE(decrypted) << error.toStdString();
    EXPECT_EQ(*decrypted, params);
}

// A line that is no Key=Value pair, or whose key a line cannot hold, is refused
// with the reason, and an existing file keeps its bytes.
TEST(ConnectionFiles, LinesTheFormatCannotHoldAreRefused)
{
    struct Case {
        QString Line, Error;
    };
    // The last three keys would be lost or changed on reading: blanks around a line are trimmed, a
    // line starting with "[" reads as a header and one starting with "#" as a note.
    const Case cases[] = {
        {"NoValue", "A parameter needs the form Key=Value"},
        {"=value", "A key cannot be empty"},
        {"Ke\ny=v", "A key cannot hold a line break"},
        {" Server=x", "A key cannot begin or end with a blank: \" Server\""},
        {"[FireDAC]=x", "A key cannot begin with \"[\": \"[FireDAC]\""},
        {"#Server=x", "A key cannot begin with \"#\": \"#Server\""},
    };
    const QString path = qvtest::ScratchDir() + QStringLiteral("/refused.fdc");
    // The file has to exist before the first refused write, or there would be no bytes to keep.
    WriteAll(path, "[FireDAC]\r\nDriverID=SQLite\r\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        QString text, error;
        EXPECT_FALSE(BuildDefinitionText({"DriverID=PG", c.Line}, &text, &error));
        EXPECT_EQ(error, c.Error);
        // A good line comes before the bad one, so a writer that checked each line only as it
        // wrote it would already have replaced part of the file.
        EXPECT_FALSE(WriteFdcFile(path, {"DriverID=PG", c.Line}, &error));
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(ReadAll(path), QByteArray("[FireDAC]\r\nDriverID=SQLite\r\n"));
    }
}

// Every secret parameter is stored encrypted, and only the owner can read the file,
// also when it replaces a file that others could read.
TEST(ConnectionFiles, SecretsOfEveryNameAreEncryptedInAPrivateFile)
{
    const qvtest::TSignedIn signedIn; // secrets are encrypted under a key of the user's
    const QStringList secrets = {"Password", "Passwd", "Secret", "ApiKey", "SSHPassword", "ClientSecret", "pwd"};
    QStringList params = {"DriverID=PG", "User_Name=bob"};
    // Every value starts with "plain-", for example "plain-ApiKey", so one search for that piece
    // finds any secret left readable.
    for (const QString &name : secrets)
        params << name + "=plain-" + name;
    const QString path = qvtest::ScratchDir() + QStringLiteral("/private.fdc");
    // Without an old file the first write has to create one, which tests the mode of a new file.
    // The second write further down tests replacement.
    QFile::remove(path);
    QString error;
    ASSERT_TRUE(WriteFdcFile(path, params, &error)) << error.toStdString();
    EXPECT_EQ(FileMode(path), 0600);
    const QString text = QString::fromUtf8(ReadAll(path));
    EXPECT_FALSE(text.contains("plain-")) << text.toStdString();
    EXPECT_TRUE(text.contains("User_Name=bob"));
    // The leading CRLF ties the name to the start of a line. Without it "Password=ENC:" would also
    // be found inside "SSHPassword=ENC:".
    for (const QString &name : secrets)
        EXPECT_TRUE(text.contains("\r\n" + name + "=ENC:")) << name.toStdString();

    // 0644 lets group and others read the file, so the next write must narrow the mode and not
    // take it over.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_TRUE(WriteFdcFile(path, params, &error)) << error.toStdString();
    EXPECT_EQ(FileMode(path), 0600);
    QStringList back;
    ASSERT_TRUE(FdcSectionParams(TIniFile(path), back));
    // A failed decryption becomes an empty list and shows as a mismatch, where reading an empty
    // optional would be undefined.
    EXPECT_EQ(DecryptParamLines(back).value_or(QStringList()), params);
}
