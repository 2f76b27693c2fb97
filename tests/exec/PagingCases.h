// Paging a result from its first block to its last, shared by the SQLite and
// the server cases: every row of the table comes once, with the values one
// ordered read gives, and a sorted statement keeps its order across blocks.
#pragma once

#include "editor/results/ResultSession.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

namespace qvtest {

// The table the cases read: id (its key), grp (a few repeated values) and a long text.
struct TPagingTable {
    QString Name;
    QString Create;                   // CREATE TABLE %1 (id ..., grp ..., filler ...)
    std::vector<QString> Fill;        // statements that fill it, %1 the table
    int Rows = 0;
};

// Values of a row as one text, so rows compare as a whole.
inline QString PagedRowText(const QAbstractItemModel *m, int r)
{
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c)
        cells << m->data(m->index(r, c), Qt::UserRole).toString().trimmed();
    return cells.join(QLatin1Char('|'));
}

// run: runs a statement, page: shows the next block; both true when the job ended well.
// The caller drops the table, after the session that read it is gone.
inline void CheckBlocksHoldEveryRowOnce(qv::TResultSession &session, QSqlDatabase db, const TPagingTable &t,
                                        const std::function<bool(const QString &)> &run, const std::function<bool()> &page)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("DROP TABLE ") + t.Name);
    ASSERT_TRUE(q.exec(t.Create.arg(t.Name))) << q.lastError().text().toStdString();
    for (const QString &fill : t.Fill)
        ASSERT_TRUE(q.exec(fill.arg(t.Name))) << q.lastError().text().toStdString();
    QStringList expected;
    q.setForwardOnly(true);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT id, grp, filler FROM %1 ORDER BY id").arg(t.Name)));
    while (q.next())
        expected << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed());
    q.finish();
    ASSERT_EQ(expected.size(), t.Rows);

    struct TCase {
        const char *Sql;
        bool Sorted; // grp never goes down from one row to the next
    };
    const TCase cases[] = {
        {"SELECT id, grp, filler FROM %1", false},
        {"SELECT id, grp, filler FROM %1 ORDER BY grp", true},
        {"SELECT id, grp, filler FROM %1 ORDER BY id", false},
        {"WITH w AS (SELECT id, grp, filler FROM %1) SELECT id, grp, filler FROM w", false},
        {"SELECT id, grp, filler FROM %1 WHERE grp < 5 ORDER BY grp, id", true},
    };
    for (const TCase &c : cases) {
        const QString sql = QString::fromLatin1(c.Sql).arg(t.Name);
        SCOPED_TRACE(sql.toStdString());
        ASSERT_TRUE(run(sql)) << session.StatusText.toStdString();
        QStringList paged;
        int blocks = 0;
        for (;;) {
            const QAbstractItemModel *m = session.Model();
            ASSERT_TRUE(m);
            ASSERT_LE(m->rowCount(), qv::ResultBlockSize);
            for (int r = 0; r < m->rowCount(); ++r)
                paged << PagedRowText(m, r);
            if (!session.NextEnabled)
                break;
            ASSERT_LT(++blocks, t.Rows / qv::ResultBlockSize + 2) << "the pager does not end";
            ASSERT_TRUE(page()) << session.StatusText.toStdString() << " / " << session.LastBlockSql.toStdString();
        }
        if (c.Sorted)
            for (int i = 1; i < paged.size(); ++i)
                ASSERT_LE(paged[i - 1].section(QLatin1Char('|'), 1, 1).toInt(), paged[i].section(QLatin1Char('|'), 1, 1).toInt())
                    << "row " << i;
        const QStringList inOrder = [&] {
            std::vector<std::pair<qint64, QString>> byId;
            byId.reserve(size_t(paged.size()));
            for (const QString &r : paged)
                byId.emplace_back(r.section(QLatin1Char('|'), 0, 0).toLongLong(), r);
            std::sort(byId.begin(), byId.end());
            QStringList l;
            for (const auto &[id, r] : byId)
                l << r;
            return l;
        }();
        QStringList want = expected;
        if (sql.contains(QLatin1String("grp < 5")))
            want.erase(std::remove_if(want.begin(), want.end(), [](const QString &r) { return r.section(QLatin1Char('|'), 1, 1).toInt() >= 5; }),
                       want.end());
        ASSERT_EQ(inOrder.size(), want.size());
        for (int i = 0; i < want.size(); ++i)
            ASSERT_EQ(inOrder[i], want[i]) << "row " << i;
        if (session.Total() >= 0)
            EXPECT_EQ(session.Total(), want.size());
    }
}

} // namespace qvtest
