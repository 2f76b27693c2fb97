// The formatter's output runs on SQLite and returns the rows of its input,
// for a corpus of real queries and every option combination.
#include "FormatterCorpus.h"

#include <QUuid>

using namespace qv;

TEST(FormatterEngineTest, SqliteCorpusRunsTheSameFormatted)
{
    // Qt registers connections by name for the whole process, so a fresh name cannot replace a
    // connection in use.
    const QString name = QStringLiteral("fmt_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The handle lives in this inner block because removeDatabase needs every use of the
        // connection to be gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        // An in-memory database vanishes on close, so Cleanup stays empty.
        qvtest::TCorpus corpus{sdSQLite, qvtest::CorpusFixture("text"), qvtest::CommonCorpusItems(), {}};
        corpus.Items.push_back(qvtest::WindowFrameItem());
        corpus.Setup.push_back("create table qv_fmt_log (n integer)");
        // Orders 1 to 3 come back, through Ada and Oslo; d is 32 and e is 4.
        corpus.Items.push_back({"select data->>'$.k' as k, data->'$.n' as n, json_extract(data, '$.a.b') as ab, 8<<2 as d, 8>>1 as e, "
                                "x'41' as f, [name], `city`, \"temp\" as \"x\"\"y\", name||'!' from qv_fmt_orders join qv_fmt_customers "
                                "on qv_fmt_customers.id=qv_fmt_orders.customer_id where name glob 'A*' or city like 'O%' order by qv_fmt_orders.id"});
        // The DROP and the DELETE let the item run again for each text; the trigger turns the
        // inserted 1 into 2, giving the row 1|2.
        corpus.Items.push_back({"drop trigger if exists qv_fmt_tr",
                                "create trigger qv_fmt_tr after insert on qv_fmt_log begin update qv_fmt_log set n = n + 1 "
                                "where rowid = new.rowid; end",
                                "delete from qv_fmt_log", "insert into qv_fmt_log(n) values (1)", "select count(*), sum(n) from qv_fmt_log"});
        // SQLite reads a backslash as itself, so l is 2.
        corpus.Items.push_back({"select 'a\\' as backslash, length('a\\') as l"});
        qvtest::CheckFormatterCorpus(db, corpus);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
