// MariaDB's transaction state read from the last answer's status, step by step
// against what the server itself says in @@in_transaction.
#include "ServerLinkTest.h"

#include "platform/ConnectionNative.h"

using namespace qv;

namespace {

struct MyTransactionState : qvtest::TServerLinkTest {};

TEST_F(MyTransactionState, FollowsTheServerStatementByStatement)
{
    auto s = qvtest::MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    ASSERT_TRUE(Open(QStringLiteral("MySQL"), *s));
    ASSERT_TRUE(Exec(QStringLiteral("DROP TABLE IF EXISTS tx_state")));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE tx_state (id int PRIMARY KEY) ENGINE=InnoDB")));
    struct Case { const char *Sql; bool Open; };
    const Case cases[] = {
        {"SELECT 1", false},
        {"START TRANSACTION", true},
        {"INSERT INTO tx_state VALUES (1)", true},
        {"SELECT id FROM tx_state", true},
        {"CREATE TABLE tx_other (a int)", false}, // DDL commits implicitly
        {"DROP TABLE tx_other", false},
        {"SET autocommit = 0", false},
        {"INSERT INTO tx_state VALUES (2)", true},
        {"ROLLBACK", false},
        {"SET autocommit = 1", false},
        {"BEGIN", true},
        {"COMMIT", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        ASSERT_TRUE(Exec(QString::fromUtf8(c.Sql)));
        EXPECT_EQ(NativeMyTransactionState(Db), c.Open ? TNativeTxState::InTransaction : TNativeTxState::Idle);
        // The server's own word, whose answer leaves the status as it was.
        EXPECT_EQ(One(QStringLiteral("SELECT @@in_transaction")), QString::number(c.Open));
        EXPECT_EQ(NativeMyTransactionState(Db), c.Open ? TNativeTxState::InTransaction : TNativeTxState::Idle);
    }
    // An error's answer carries no status; the next statement's answer does again.
    ASSERT_TRUE(Exec(QStringLiteral("BEGIN")));
    EXPECT_FALSE(QSqlQuery(Db).exec(QStringLiteral("INSERT INTO tx_state VALUES (1), (1)")));
    ASSERT_TRUE(Exec(QStringLiteral("SELECT 1")));
    EXPECT_EQ(NativeMyTransactionState(Db), TNativeTxState::InTransaction);
    ASSERT_TRUE(Exec(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(NativeMyTransactionState(Db), TNativeTxState::Idle);
    ASSERT_TRUE(Exec(QStringLiteral("DROP TABLE tx_state")));
}

} // namespace
