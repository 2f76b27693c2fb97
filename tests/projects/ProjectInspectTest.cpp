// The look into a project file behind --inspect-project: both forms, secrets masked.
#include "project/ProjectFile.h"
#include "project/ProjectInspect.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Builds the fixed project that the tests here write to disk in both forms and then inspect. The
// saved time and all values are constants, so the output can be compared character for character
// with the expected strings below; a value changed here must be changed in them too. The last test
// compares the program's output with that of an in-process call instead.
TWorkspaceProject Project()
{
    TWorkspaceProject p;
    p.Saved = QDateTime(QDate(2025, 3, 14), QTime(9, 5, 30));
    TProjectConnection c;
    c.Label = QStringLiteral("lite");
    c.Dialect = QStringLiteral("SQLite");
    c.Active = true;
    c.Color = 255;
    c.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=/tmp/x.db"), QStringLiteral("Password=s3cret")};
    p.Connections.push_back(c);
    // Active and Color are left unset for this one; the expected text shows them as false and 0.
    TProjectConnection o;
    o.Label = QStringLiteral("odbc");
    o.Dialect = QStringLiteral("SQLServer");
    // Here the secret sits inside a parameter's value: only the part after PWD= becomes ***, and
    // DRIVER={x} before it stays readable.
    o.Params = {QStringLiteral("DriverID=ODBC"), QStringLiteral("ODBCAdvanced=DRIVER={x};PWD=hidden")};
    p.Connections.push_back(o);
    // A text that looks like a parameter outside a parameter list stays as it is.
    p.EditorTabs.push_back({3, QStringLiteral("T"), QStringLiteral("select '\"Password=visible\"'"), true, QStringLiteral("lite"), 0});
    p.ActiveEditorTab = 3;
    p.Snippets.push_back({1, QStringLiteral("s"), QStringLiteral("General"), QString(), QStringLiteral("select 1")});
    p.ActiveConnection = QStringLiteral("lite");
    return p;
}

// Shared by both forms, since the document part must not depend on how the file is stored. It ends
// with a newline, so the row text can be appended directly.
const char *const ExpectedWorkspace = R"(Workspace:
{
"version":1,
"saved":"2025-03-14T09:05:30",
"connections":[
  {
    "label":"lite",
    "dialect":"SQLite",
    "active":true,
    "connColor":255,
    "params":[
      "DriverID=SQLite",
      "Database=/tmp/x.db",
      "Password=***"
    ]
  },
  {
    "label":"odbc",
    "dialect":"SQLServer",
    "active":false,
    "connColor":0,
    "params":[
      "DriverID=ODBC",
      "ODBCAdvanced=DRIVER={x};PWD=***"
    ]
  }
],
"editor_tabs":[
  {
    "id":3,
    "title":"T",
    "sql":"select '\"Password=visible\"'",
    "modified":true,
    "conn":"lite",
    "connSlot":0
  }
],
"active_editor_tab":3,
"builder_tabs":[

],
"active_builder_tab":-1,
"snippets":[
  {"id":1,"title":"s","cat":"General","tags":"","sql":"select 1"}
],
"active_connection":"lite"
}
)";

const char *const ExpectedTextRows = R"(Connection rows: 2
[1] lite
    DriverID=SQLite
    Database=/tmp/x.db
    Password=***
[2] odbc
    DriverID=ODBC
    ODBCAdvanced=DRIVER={x};PWD=***
)";

// In this form each row holds more than the parameters: a [FireDAC] line before them, and the
// dialect and colour after them as _Dialect and _ConnColor.
const char *const ExpectedDataSetRows = R"(Connection rows: 2
[1] lite
    [FireDAC]
    DriverID=SQLite
    Database=/tmp/x.db
    Password=***
    _Dialect=SQLite
    _ConnColor=255
[2] odbc
    [FireDAC]
    DriverID=ODBC
    ODBCAdvanced=DRIVER={x};PWD=***
    _Dialect=SQLServer
    _ConnColor=0
)";

// Writes the fixed project and returns its path. The check is an EXPECT because an ASSERT cannot
// be used in a function that returns a value; after a failed write the caller still gets the path.
QString Write(const QTemporaryDir &dir, const char *name, TProjectForm form)
{
    const QString path = dir.filePath(QLatin1String(name));
    QString error;
    EXPECT_TRUE(WriteProjectFile(path, Project(), &error, form)) << error.toStdString();
    return path;
}

} // namespace

TEST(ProjectInspect, PrintsTheDocumentAndTheRowsOfBothFormsWithSecretsMasked)
{
    QTemporaryDir dir;
    const struct {
        const char *file;
        TProjectForm form;
        std::string expected;
    } cases[] = {
        {"t.mfdproj", TProjectForm::Text, std::string("Form: text\n") + ExpectedWorkspace + ExpectedTextRows},
        {"d.mfdproj", TProjectForm::DataSet, std::string("Form: dataset\n") + ExpectedWorkspace + ExpectedDataSetRows},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QString out, error;
        ASSERT_TRUE(InspectProjectFile(Write(dir, c.file, c.form), &out, &error)) << error.toStdString();
        EXPECT_EQ(out.toStdString(), c.expected);
    }
}

// Covers a missing file first, then contents that are broken in different ways, passed as bytes
// without going through a file.
TEST(ProjectInspect, RefusesWhatIsNoProjectFile)
{
    QTemporaryDir dir;
    QString out, error;
    EXPECT_FALSE(InspectProjectFile(dir.filePath(QStringLiteral("none.mfdproj")), &out, &error));
    EXPECT_TRUE(error.contains(QLatin1String("none.mfdproj")));
    QFile text(Write(dir, "t.mfdproj", TProjectForm::Text)), dataset(Write(dir, "d.mfdproj", TProjectForm::DataSet));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly) && dataset.open(QIODevice::ReadOnly));
    const QByteArray textBytes = text.readAll(), datasetBytes = dataset.readAll();
    // The last two cases change one letter in a copy of a whole project, so length and syntax stay
    // intact and only the member's name can give the file away. Were the key absent, replace would
    // change nothing and the case would fail by being accepted.
    const struct {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"array", "[1]"},
        {"cut short", "{\"connections\":["},
        {"table without record", R"({"format":"qvsqlbuilder-table","version":1,"fields":[],"rows":[]})"},
        {"connections key damaged", QByteArray(textBytes).replace("\"connections\"", "\"connectionz\"")},
        {"format key damaged", QByteArray(datasetBytes).replace("\"format\"", "\"formaT\"")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared for each case, so that a message left by the one before cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(InspectProjectBytes(c.Bytes, &out, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(ProjectInspect, TheProgramPrintsAndExitsWithoutAWindow)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../qvsqlbuilder");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "the program is not built";
    QTemporaryDir dir;
    const QString path = Write(dir, "d.mfdproj", TProjectForm::DataSet);
    QString expected, error;
    // The in-process result is the yardstick: the program must print exactly the same text.
    ASSERT_TRUE(InspectProjectFile(path, &expected, &error));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these two variables the child inherits neither a platform plugin chosen for the test
    // run nor an X display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    // A copy whose "format" member lost a byte is no project either.
    const QString damaged = dir.filePath(QStringLiteral("damaged.mfdproj"));
    {
        // Both files close at the end of this block, so the copy is fully written before the
        // program reads it.
        QFile in(path), outFile(damaged);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && outFile.open(QIODevice::WriteOnly));
        outFile.write(in.readAll().replace("\"format\"", "\"formaT\""));
    }
    for (const QString &file : {path, dir.filePath(QStringLiteral("none.mfdproj")), damaged}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, {QStringLiteral("--inspect-project"), file});
        // False after 30 seconds without an exit, and also when the program could not be started.
        ASSERT_TRUE(p.waitForFinished(30000));
        const bool ok = file == path;
        // A good file gives exit code 0, the text on standard output and nothing on standard
        // error; a bad one gives 1, an empty standard output and a message on standard error.
        EXPECT_EQ(p.exitCode(), ok ? 0 : 1);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).toStdString(), ok ? expected.toStdString() : std::string());
        EXPECT_EQ(p.readAllStandardError().isEmpty(), ok);
    }
}
