// A second link between two boxes given each join type the engine's dialect offers: the
// statement the builder writes runs on PostgreSQL, MariaDB and Firebird and returns the rows
// of that join type.
#include "../JoinRows.h"
#include "TestSupport.h"

#include "explorer/objects/ScriptRunner.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;
using namespace cvtest;

namespace {

// The builder is sized and shown because the joins are drawn by mouse drags at fixed points. The
// boxes stand at x 40 and 400 and are 180 wide, so they end at 220 and 580, well inside the width
// of 1240.
struct JoinTypeServer : ::testing::Test {
    TOstrivel B;
    TDBConnection Conn;

    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage("en");
        B.SetLanguage(0);
        B.resize(1240, 700);
        B.show();
        SetDialogHook([](const TDialogRequest &r) {
            // No step here should raise a dialog, so one that reaches the hook fails the test with
            // its text; the Ok answer lets the run go on.
            ADD_FAILURE() << r.Text.toStdString();
            return TDialogAnswer{QMessageBox::Ok, {}};
        });
    }
    void TearDown() override
    {
        SetDialogHook(nullptr);
        Conn.Close();
    }
    bool Open(const QString &driverId, const TServerSettings &s)
    {
        QString error;
        const bool ok = OpenServerConnection(Conn, driverId, s, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
    // With mustWork false a failed script is ignored, which suits a DROP of a table that may not
    // be there.
    void Exec(const QString &script, bool mustWork = true)
    {
        const TScriptResult r = RunSqlScript(&Conn, script);
        if (mustWork)
            ASSERT_TRUE(r.Ok) << r.Message.toStdString() << "\n" << script.toStdString();
    }
    void CreateTables()
    {
        // Two separate scripts, so that a missing qv_jo does not keep qv_jc from being dropped.
        Exec("DROP TABLE qv_jo;", false);
        Exec("DROP TABLE qv_jc;", false);
        Exec(JoinRowsSetup().join(";\n") + ";");
    }
    // CheckedJoinTypes leaves out types without a known row count, so a list that came back short
    // or empty would pass the loop unnoticed. The expected count catches that.
    void CheckEveryType(TSQLDialect dialect, size_t expectedTypes)
    {
        B.SetDialect(dialect);
        const std::vector<int> types = CheckedJoinTypes(dialect);
        EXPECT_EQ(types.size(), expectedTypes);
        for (int t : types) {
            // Adds the join type's label to each failure raised inside the shared check.
            SCOPED_TRACE(TQBCanvas::JoinTypeLabel(t).toStdString());
            CheckSecondLinkType(B, Conn, t);
        }
    }
};

TEST_F(JoinTypeServer, PostgreSQL)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    ASSERT_TRUE(Open("PG", *s));
    CreateTables();
    // Inner, left, right, full and cross.
    CheckEveryType(sdPostgreSQL, 5);
    Exec("DROP TABLE qv_jo;\nDROP TABLE qv_jc;");
}

TEST_F(JoinTypeServer, MariaDB)
{
    auto s = MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    ASSERT_TRUE(Open("MySQL", *s));
    CreateTables();
    CheckEveryType(sdMySQL, 4);  // no FULL JOIN
    Exec("DROP TABLE qv_jo;\nDROP TABLE qv_jc;");
}

TEST_F(JoinTypeServer, Firebird)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    const QString fdb = ScratchDir() + "/jointypes.fdb";
    QString isqlError;
    ASSERT_TRUE(CreateFirebirdDatabase(fdb, &isqlError)) << isqlError.toStdString();
    const TServerSettings own = EmbeddedFirebird(*s, fdb);
    ASSERT_TRUE(Open("FB", own));
    CreateTables();
    CheckEveryType(sdFirebird, 5);
    // Closed here rather than left to TearDown, so that the connection has let go of the file
    // before it is deleted.
    Conn.Close();
    QFile::remove(fdb);
}

} // namespace
