// Failed statements on PostgreSQL, MariaDB and Firebird: the place the engine's own
// message gives comes back in the editor's numbering, with the caret under the
// character, for a run of a selection and for each statement of a script.
#include "TestSupport.h"

#include "editor/exec/SQLExecErrorPlace.h"
#include "editor/exec/SQLExecScript.h"
#include "editor/results/ResultSession.h"
#include "platform/Connection.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct TEngine {
    const char *Name;
    const char *DriverId;
    TSQLDialect Dialect;
    const char *Ok; // a statement that runs
};

const TEngine Engines[] = {
    {"PostgreSQL", "PG", sdPostgreSQL, "SELECT 1"},
    {"MariaDB", "MySQL", sdMySQL, "SELECT 1"},
    {"Firebird", "FB", sdFirebird, "SELECT 1 FROM rdb$database"},
};

// The character the caret line at the end of text stands under.
QString UnderCaret(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = int(lines.size()) - 1; i > 0; --i) {
        if (!lines[i].trimmed().startsWith(QLatin1Char('^')))
            continue;
        const int column = int(lines[i].indexOf(QLatin1Char('^')));
        for (int c = 0; c < lines[i - 1].size(); ++c)
            if (DisplayWidth(QStringView(lines[i - 1]).left(c)) == column)
                return lines[i - 1].mid(c, 1);
        return QStringLiteral("<past the end>");
    }
    return QString();
}

class ErrorPlaceServer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        E = &Engines[GetParam()];
        auto s = qvtest::ServerSettingsFor(E->Dialect);
        QV_REQUIRE_SERVER(s, E->Name);
        QString err;
        ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QLatin1String(E->DriverId), *s, &err)) << err.toStdString();
    }
    const TEngine *E = nullptr;
    TDBConnection Conn;
};

} // namespace

// Run as a selection that starts on line 5, column 4 of the editor, after blanks.
TEST_P(ErrorPlaceServer, ARunNamesTheEditorsLineAndColumn)
{
    TResultSession result;
    TSQLSession sql(&Conn);
    result.Connection = &Conn;
    result.Sql = &sql;
    result.Dialect = E->Dialect;
    struct {
        QString Statement;
        int FaultLine; // the statement's own line of the fault, from 0
        QString Under;
    } cases[] = {
        {QStringLiteral("SELECT 1 AS a,\n  2 AS b\nFROM qv_place_missing"), 2, QStringLiteral("q")},
        {QStringLiteral("SELECT 1\nFROM rdb$database WHERE 1 = = 1"), 1, QStringLiteral("=")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Statement.toStdString());
        QSignalSpy done(&result, &TResultSession::Finished);
        ASSERT_EQ(result.Execute(QStringLiteral("  ") + c.Statement, 5, 4), TResultSession::srStarted);
        ASSERT_TRUE(done.wait(10000));
        EXPECT_FALSE(done.front().front().toBool());
        const int line = 5 + c.FaultLine;
        EXPECT_EQ(result.ErrorLine, line) << result.StatusText.toStdString();
        EXPECT_TRUE(result.StatusHasCaret) << result.StatusText.toStdString();
        EXPECT_EQ(UnderCaret(result.StatusText), c.Under) << result.StatusText.toStdString();
        EXPECT_TRUE(result.StatusText.contains(QString::number(line) + QLatin1Char(':')) ||
                    result.StatusText.contains(QStringLiteral("line %1").arg(line)))
            << result.StatusText.toStdString();
    }
}

// A script from line 3, column 4: each failed statement is told, and marked, at its
// line of the editor, comments and other statements before it counted.
TEST_P(ErrorPlaceServer, AScriptNamesTheEditorsLines)
{
    const QString script = QString::fromLatin1(E->Ok) +
                           QStringLiteral(";\n-- a note\nSELECT 2\n  FROM qv_place_missing;\n") + QString::fromLatin1(E->Ok) +
                           QStringLiteral(";  SELECT 3 FORM x;\n");
    std::vector<TScriptStatement> statements = SplitScriptStatements(script, E->Dialect);
    ASSERT_EQ(statements.size(), 4u);
    QStringList errors;
    const TScriptSummary sum = RunScriptText(
        Conn.Database(), script, E->Dialect, {3, 4}, [&](const QString &text, bool isError) {
            if (isError && text.contains(QStringLiteral("ERR: ")))
                errors << text;
        },
        {}, nullptr);
    EXPECT_EQ(sum.Errors, 2);
    EXPECT_EQ(sum.ErrorLines, (std::vector<int>{6, 7}));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(UnderCaret(errors[0]), QStringLiteral("q")) << errors[0].toStdString();
    EXPECT_EQ(UnderCaret(errors[1]), QStringLiteral("x")) << errors[1].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ErrorPlaceServer, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(Engines[i.param].Name); });
