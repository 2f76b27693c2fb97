// Cells of Firebird's EMPLOYEE sample database edited in the result grid and
// saved: the engine holds exactly what was typed, the row's other columns keep
// their values, and the table's triggers see the change.
#include "TestSupport.h"

#include "editor/exec/SQLExecutionSession.h"
#include "editor/results/ResultSession.h"
#include "platform/Connection.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Builds a copy of the EMPLOYEE database in a temporary directory, changes cells through the
// result model and asks the engine what it then holds. Run puts a statement's rows in the grid and
// waits for them; EditAndSave types into cells and applies the changes; Text reads one value by a
// query of its own. Run has to come first, since a cell is found by its row and column name in the
// current result. Values that must not change are read before the save and compared after it.
class EmployeeEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto s = qvtest::FirebirdSettings();
        QV_REQUIRE_SERVER(s, "Firebird");
        const QString fdb = Dir.filePath(QStringLiteral("employee.fdb"));
        QString error;
        bool missing = false;
        if (!qvtest::BuildFirebirdEmployee(fdb, &error, &missing)) {
            // A missing part of the setup skips the test, unless the servers are required; any
            // other failure to build the database fails it.
            if (missing && !qvtest::ServersRequired())
                GTEST_SKIP() << error.toStdString();
            FAIL() << error.toStdString();
        }
        s->Database = fdb;
        ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QStringLiteral("FB"), *s, &error)) << error.toStdString();
        Conn.Close();
        // Set while the connection is closed, so that the Open below uses it: the test sends a
        // German umlaut and Japanese characters.
        Conn.SetParam(QStringLiteral("CharacterSet"), QStringLiteral("UTF8"));
        ASSERT_TRUE(Conn.Open(&error)) << error.toStdString();
        Sql = std::make_unique<TSQLSession>(&Conn);
        Session.Connection = &Conn;
        Session.Sql = Sql.get();
        Session.Dialect = sdFirebird;
    }
    void TearDown() override
    {
        Sql.reset();
        Conn.Close();
    }
    bool Run(const QString &sql)
    {
        QSignalSpy done(&Session, &TResultSession::Finished);
        if (Session.Execute(sql) != TResultSession::srStarted)
            return false;
        // Finished may have come before Execute returned; waiting then would look for a second
        // signal and run into the 30 seconds.
        if (done.isEmpty() && !done.wait(30000))
            return false;
        return done.first().first().toBool();
    }
    int Column(const char *name) const
    {
        const QList<TResultField> &fields = Session.Model()->Fields();
        for (int c = 0; c < fields.size(); ++c)
            if (fields[c].FieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return c;
        // A missing column fails the test but still returns 0, so the caller goes on with the
        // first column.
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
    // Edits the cells (row, column name, typed text) of the grid's result and saves them.
    void EditAndSave(const QVector<std::tuple<int, const char *, QString>> &edits)
    {
        TResultModel *m = Session.Model();
        ASSERT_TRUE(m->SetEditMode(true)) << Session.StatusText.toStdString();
        for (const auto &[row, name, text] : edits)
            ASSERT_TRUE(m->setData(m->index(row, Column(name)), text)) << name;
        // RunOnSession tells whether the function ran, applied whether the save inside it worked,
        // so both are checked.
        bool applied = false;
        QString err;
        ASSERT_TRUE(Session.RunOnSession([&](QSqlDatabase db) { applied = m->ApplyChanges(db, sdFirebird, &err); }, &err));
        ASSERT_TRUE(applied) << err.toStdString();
    }
    // The engine's own text of a value.
    QString Text(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return QString();
        }
        return q.value(0).toString();
    }

    // Declared first and so destroyed last: the directory with the database goes after the
    // connection to it.
    QTemporaryDir Dir;
    TDBConnection Conn;
    TResultSession Session;
    std::unique_ptr<TSQLSession> Sql;
};

} // namespace

TEST_F(EmployeeEdit, SavedCellsHoldWhatWasTypedAndTheRowKeepsTheRest)
{
    // DEPARTMENT: BUDGET is a DECIMAL(12,2) domain with a check; LOCATION plain text.
    ASSERT_TRUE(Run(QStringLiteral("SELECT * FROM DEPARTMENT ORDER BY DEPT_NO")));
    ASSERT_GT(Session.Model()->rowCount(), 2);
    const QString budget1 = Text(QStringLiteral("SELECT CAST(BUDGET AS VARCHAR(20)) FROM DEPARTMENT WHERE DEPT_NO = '100'"));
    // Ordered by DEPT_NO, row 0 is department 000 and row 1 is 100. Each row gets one edit, so the
    // BUDGET of 100 must stay as read above.
    EditAndSave({{0, "BUDGET", QStringLiteral("1999999.99")}, {1, "LOCATION", QStringLiteral("Z\u00fcrich \u65e5\u672c")}});
    EXPECT_EQ(Text(QStringLiteral("SELECT CAST(BUDGET AS VARCHAR(20)) FROM DEPARTMENT WHERE DEPT_NO = '000'")), QStringLiteral("1999999.99"));
    EXPECT_EQ(Text(QStringLiteral("SELECT LOCATION FROM DEPARTMENT WHERE DEPT_NO = '100'")), QStringLiteral("Z\u00fcrich \u65e5\u672c"));
    EXPECT_EQ(Text(QStringLiteral("SELECT CAST(BUDGET AS VARCHAR(20)) FROM DEPARTMENT WHERE DEPT_NO = '100'")), budget1);

    // EMPLOYEE: FULL_NAME is computed, a trigger writes each salary change into SALARY_HISTORY.
    ASSERT_TRUE(Run(QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = 2")));
    ASSERT_EQ(Session.Model()->rowCount(), 1);
    const QString hired = Text(QStringLiteral("SELECT CAST(HIRE_DATE AS VARCHAR(30)) FROM EMPLOYEE WHERE EMP_NO = 2"));
    const QString before = Text(QStringLiteral("SELECT CAST(SALARY AS VARCHAR(20)) FROM EMPLOYEE WHERE EMP_NO = 2"));
    EditAndSave({{0, "SALARY", QStringLiteral("105900.07")}, {0, "PHONE_EXT", QStringLiteral("9")}});
    EXPECT_EQ(Text(QStringLiteral("SELECT CAST(SALARY AS VARCHAR(20)) || '/' || PHONE_EXT || '/' || FULL_NAME FROM EMPLOYEE WHERE EMP_NO = 2")),
              QStringLiteral("105900.07/9/Nelson, Robert"));
    EXPECT_EQ(Text(QStringLiteral("SELECT CAST(HIRE_DATE AS VARCHAR(30)) FROM EMPLOYEE WHERE EMP_NO = 2")), hired);
    // The newest row the trigger wrote is taken and cut at the slash, so only OLD_SALARY is
    // compared with the salary read before the edit.
    EXPECT_EQ(Text(QStringLiteral("SELECT CAST(OLD_SALARY AS VARCHAR(20)) || '/' || CAST(PERCENT_CHANGE AS VARCHAR(30)) FROM SALARY_HISTORY "
                                  "WHERE EMP_NO = 2 ORDER BY CHANGE_DATE DESC ROWS 1")).section(QLatin1Char('/'), 0, 0),
              before);
    // The grid shows the saved values as the engine holds them.
    ASSERT_TRUE(Run(QStringLiteral("SELECT SALARY FROM EMPLOYEE WHERE EMP_NO = 2")));
    // The UserRole value is compared, not the grid's text, so the locale's decimal mark plays no
    // part.
    EXPECT_EQ(Session.Model()->data(Session.Model()->index(0, 0), Qt::UserRole).toString(), QStringLiteral("105900.07"));
}
