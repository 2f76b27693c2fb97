// The explorer's connections after their server went away, on servers of the
// test's own: the link is opened again off the window's thread, whether the
// server is back at once or stays stopped for a while, and a connection closed
// meanwhile lets go of it.
#include "../../links/server/OwnServer.h"
#include "StallMeter.h"
#include "TestSupport.h"

#include "explorer/ExplorerTree.h"
#include "platform/Connection.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::TOwnServer;

namespace {

int Answer(TDBConnection &conn, int value)
{
    QSqlQuery q(conn.Database());
    return q.exec(QStringLiteral("SELECT %1").arg(value)) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

TEST(LinkRenewal, TheExplorersLinkIsOpenedAgainOffTheWindowsThread)
{
    enum TWhile { wBack, wStopped, wClosed, wQueued };
    static const struct {
        const char *Name;
        TWhile While;
    } Cases[] = {
        {"server back at once", wBack},
        {"server stopped while the link opens", wStopped},
        {"connection closed while the link opens", wClosed},
        {"a table sent to the builder waits for the link", wQueued},
    };
    for (const qvtest::TOwnEngine &e : qvtest::OwnEngines) {
        SCOPED_TRACE(e.Name);
        TOwnServer server(e.Kind);
        if (!qvtest::StartOwnServer(server, e.Name))
            continue;
        QString error;
        {
            TDBConnection setup;
            setup.Params = server.Params();
            ASSERT_TRUE(setup.Open(&error)) << error.toStdString();
            ASSERT_TRUE(QSqlQuery(setup.Database()).exec(QStringLiteral("CREATE TABLE qv_renew (id INT PRIMARY KEY)")));
        }
        TPalvenor tree;
        QStringList toBuilder;
        QObject::connect(&tree, &TPalvenor::OnTableToBuilder, [&](TDBConnection *, const TCatalogTableInfo &t) { toBuilder << t.Name; });
        for (const auto &c : Cases) {
            SCOPED_TRACE(c.Name);
            auto *conn = new TDBConnection;
            conn->Params = server.Params();
            ASSERT_TRUE(conn->Open(&error)) << error.toStdString();
            tree.AddConnection(conn, nullptr, QStringLiteral("own"), nullptr);
            ASSERT_EQ(Answer(*conn, 1), 1);
            QSignalSpy renewed(conn, &TDBConnection::LinkRenewed);
            ASSERT_TRUE(server.Restart(&error)) << error.toStdString();
            QTest::qWait(200);
            if (c.While != wBack)
                server.Pause();
            {
                qvtest::TStallMeter meter;
                if (c.While == wQueued) {
                    // Made now: closing a connection builds the tree anew.
                    tree.DoubleClickNode(tree.AddChildNode(nullptr, QStringLiteral("qv_renew"), 0, TExplorerNodeKind::nkTable,
                                                           QStringLiteral("qv_renew"), QString()));
                    EXPECT_TRUE(toBuilder.isEmpty()) << "the table was read on the window's thread";
                }
                // The request that finds the link gone is refused, and so is one while it opens.
                EXPECT_FALSE(conn->Database().isValid());
                EXPECT_TRUE(conn->Renewing());
                EXPECT_FALSE(conn->Connected());
                EXPECT_EQ(Answer(*conn, 2), -1);
                if (c.While != wBack) {
                    QTest::qWait(1000);
                    EXPECT_TRUE(conn->Renewing()) << "the link opened on a stopped server";
                }
                if (c.While == wClosed) {
                    QSignalSpy closed(conn, &TDBConnection::AfterDisconnect);
                    tree.RemoveConnection(conn);
                    EXPECT_EQ(closed.size(), 1);
                }
                QTest::qWait(50);
                RecordProperty(std::string("stall_ms ") + e.Name + ", " + c.Name, int(meter.WorstMs()));
                EXPECT_LT(meter.WorstMs(), qvtest::StallLimitMs);
            }
            server.Resume();
            if (c.While == wClosed) {
                // The worker lets the old link go on its own; the server takes new ones as before.
                TDBConnection other;
                other.Params = server.Params();
                EXPECT_TRUE(other.Open(&error)) << error.toStdString();
                EXPECT_EQ(Answer(other, 4), 4);
                continue;
            }
            ASSERT_TRUE(!renewed.isEmpty() || renewed.wait(20000)) << "the link was not opened again";
            ASSERT_EQ(renewed.size(), 1);
            EXPECT_TRUE(renewed.first().at(1).toString().isEmpty()) << renewed.first().at(1).toString().toStdString();
            EXPECT_FALSE(conn->Renewing());
            EXPECT_TRUE(conn->Connected());
            EXPECT_EQ(Answer(*conn, 3), 3);
            if (c.While == wQueued) {
                EXPECT_EQ(toBuilder, QStringList{QStringLiteral("qv_renew")});
            }
            tree.RemoveConnection(conn);
        }
    }
}
