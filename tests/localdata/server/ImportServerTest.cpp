// The file import into tables of PostgreSQL, MariaDB and Firebird, driven
// through the explorer and the mapping dialog offscreen: target names quoted
// for the dialect, typed values, a failing row in the middle that rolls back
// the whole import, and the next import that then works.
#include "../../explorer/ExplorerFixtures.h"
#include "../LocalDataSupport.h"

#include "i18n/LanguageManager.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Runs two import scenarios against three database servers, with an int parameter that picks the
// engine, its connection settings, its quote character and the case of its names. SetUp opens the
// connection, creates an empty table and hangs a node for it under the connection in the explorer
// tree. The tests hand that node and a generated file to DriveImport, compare the messages it
// returns, and read the stored rows back over the same connection. Name and an open Conn have to
// be in place before the SQL helpers are used.
struct TEngine {
    const char *Name;
    const char *DriverId;
    const char *Table; // as the engine's catalogue names it
};

// The position in this array is the test parameter, and SettingsFor, Quoted and Col rely on the
// same numbers: 1 is MariaDB, 2 is Firebird. Reordering the entries means changing those too.
const TEngine Engines[] = {
    {"PostgreSQL", "PG", "qv_imp Items"},
    {"MariaDB", "MySQL", "qv_imp Items"},
    {"Firebird", "FB", "QV_IMP ITEMS"},
};

std::optional<TServerSettings> SettingsFor(int i)
{
    if (i == 0) return PostgresSettings();
    if (i == 1) return MariaDbSettings();
    return FirebirdSettings();
}

class ImportServer : public ::testing::TestWithParam<int> {
protected:
    TPalvenor Tree;
    // Stays null when SetUp ends before creating it; GoogleTest still calls TearDown then, hence
    // the null test there.
    TDBConnection *Conn = nullptr;
    QTreeWidgetItem *Table = nullptr;
    QString Name;

    // The table name contains a space, so it can't appear unquoted in a statement. The name goes
    // in unchanged and must not hold the quote character itself.
    QString Quoted() const
    {
        return GetParam() == 1 ? QLatin1Char('`') + Name + QLatin1Char('`') : QLatin1Char('"') + Name + QLatin1Char('"');
    }
    QString Col(const char *name) const
    {
        QString n = QString::fromLatin1(name);
        // Quoted names keep their case, so the Firebird columns are created and read in capitals:
        // Col("item name") gives "ITEM NAME" there and `item name` on MariaDB.
        if (GetParam() == 2)
            n = n.toUpper();
        return GetParam() == 1 ? QLatin1Char('`') + n + QLatin1Char('`') : QLatin1Char('"') + n + QLatin1Char('"');
    }

    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        auto s = SettingsFor(GetParam());
        QV_REQUIRE_SERVER(s, Engines[GetParam()].Name);
        Conn = new TDBConnection;
        Conn->Params = {QStringLiteral("DriverID=") + QLatin1String(Engines[GetParam()].DriverId), QStringLiteral("Database=") + s->Database,
                        QStringLiteral("User_Name=") + s->User, QStringLiteral("Password=") + s->Password};
        if (!s->Host.isEmpty())
            Conn->Params << QStringLiteral("Server=") + s->Host;
        if (s->Port > 0)
            Conn->Params << QStringLiteral("Port=") + QString::number(s->Port);
        QString err;
        bool open = false;
        // Gives a server that is still starting about 20 seconds of pauses, 100 times 200 ms. The
        // assignment in the condition ends the loop at the first success; err then belongs to the
        // last attempt.
        for (int attempt = 0; attempt < 100 && !(open = Conn->Open(&err)); ++attempt)
            QThread::msleep(200);
        ASSERT_TRUE(open) << err.toStdString();
        Name = QString::fromLatin1(Engines[GetParam()].Table);
        // Clears a table left by an interrupted run; failure is accepted because normally there is
        // none.
        Run(QStringLiteral("DROP TABLE ") + Quoted(), true);
        // Of the four columns id alone refuses NULL, which is what makes a row without an id fail.
        Run(QStringLiteral("CREATE TABLE ") + Quoted() + QStringLiteral(" (") + Col("id") + QStringLiteral(" INTEGER NOT NULL, ") +
            Col("item name") + QStringLiteral(" VARCHAR(40), ") + Col("born") + QStringLiteral(" DATE, ") + Col("amount") +
            QStringLiteral(" NUMERIC(12,2))"));
        Tree.RebuildTree();
        Tree.AddConnection(Conn, nullptr, QStringLiteral("srv"), nullptr);
        Table = Tree.AddChildNode(ConnectionNode(Tree, QStringLiteral("srv")), Name, -1, TExplorerNodeKind::nkTable, Name, QString());
    }
    void TearDown() override
    {
        if (Conn && Conn->Connected())
            Run(QStringLiteral("DROP TABLE ") + Quoted(), true);
    }
    void Run(const QString &sql, bool mayFail = false)
    {
        QSqlQuery q(Conn->Database());
        const bool ok = q.exec(sql);
        if (!mayFail)
            EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    QStringList Rows()
    {
        QSqlQuery q(Conn->Database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ") + Col("id") + QLatin1Char(',') + Col("item name") + QLatin1Char(',') + Col("born") +
                           QLatin1Char(',') + Col("amount") + QStringLiteral(" FROM ") + Quoted() + QStringLiteral(" ORDER BY 1")))
            << q.lastError().text().toStdString();
        QStringList out;
        // A NULL date turns into an invalid QDate and so an empty part: the third CSV row reads
        // "3|Lamp||0.5", perhaps with more decimals.
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toDate().toString(Qt::ISODate),
                               q.value(3).toString()}
                       .join(QLatin1Char('|'));
        return out;
    }
};

} // namespace

TEST_P(ImportServer, ImportsTypedRowsAndRollsBackAtAFailingRow)
{
    const QString file = WriteFixture(QStringLiteral("srv.csv"),
                                      "ID,Item Name,Born,Amount\n1,\"Desk, oak\",2024-02-29,12345678.91\n,no id,,\n3,Lamp,,0.5\n");
    QStringList messages = DriveImport(Tree, Table, file, [](TImportMappingDialog &d) {
        d.SkipBox()->setChecked(false);
        return true;
    });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(Tr(QStringLiteral("msg.import_stopped")) + QStringLiteral("line 3: "))) << messages[0].toStdString();
    EXPECT_TRUE(Rows().isEmpty()) << "the first row is rolled back with the failing one";

    // Here the skip box keeps its preset state, so the bad row is passed over: two imported, one
    // skipped.
    messages = DriveImport(Tree, Table, file, [](TImportMappingDialog &) { return true; });
    EXPECT_EQ(messages, QStringList{ImportDoneText(2, 1)});
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 2) << rows.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(rows[0], QStringLiteral("1|Desk, oak|2024-02-29|12345678.91"));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("3|Lamp||0.5"))) << rows[1].toStdString();

    const QString json = WriteFixture(QStringLiteral("srv.json"), R"([{"ID":4,"Item Name":"x","Amount":2}])");
    EXPECT_EQ(DriveImport(Tree, Table, json, [](TImportMappingDialog &) { return true; }), QStringList{ImportDoneText(1, 0)});
    EXPECT_EQ(Rows().size(), 3);
}

TEST_P(ImportServer, BatchesOfRowsFindTheFailingRow)
{
    QByteArray bytes = "ID,Amount\n";
    // Row 600 lacks its id, leaving 1099 rows. As 1.25 is exact in binary, their sum is exactly
    // 1373.75, and a batch stored twice or lost would change both count and sum.
    for (int i = 1; i <= 1100; ++i)
        bytes += i == 600 ? QByteArray(",1\n") : QByteArray::number(i) + ",1.25\n";
    const QString file = WriteFixture(QStringLiteral("srvbatch.csv"), bytes);
    EXPECT_EQ(DriveImport(Tree, Table, file, [](TImportMappingDialog &) { return true; }), QStringList{ImportDoneText(1099, 1)});
    QSqlQuery q(Conn->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*), SUM(") + Col("amount") + QStringLiteral(") FROM ") + Quoted()));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1099);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1099 * 1.25);
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportServer, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(Engines[i.param].Name); });
