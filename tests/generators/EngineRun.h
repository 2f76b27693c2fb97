// Runs every generated statement of the shop fixture on one engine: the DDL script makes
// the tables, keys, checks, sequences and the view; the row statements, upserts, view,
// temporary table, pivot, unpivot, comments and TRUNCATE then run with bound parameters,
// and the rows they leave are checked.
#pragma once

#include "GenCases.h"

#include "platform/ScriptSplit.h"
#include "platform/SqlQuote.h"
#include "querybuilder/sql/QuerySql.h"
#include "querybuilder/generators/QBDiagramDDL.h"
#include "querybuilder/generators/QBDiagramDocs.h"
#include "querybuilder/generators/QBStatements.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace gentest {

// Takes an open connection and its dialect, which the caller sets before calling Run. Run builds
// the schema from a model and then works through the generated statements in a fixed order, where
// later steps rely on the rows earlier ones left. Exec and Script send statements, Rows reads
// results back as text that compares equal across engines, and DropAll clears the schema before
// and after. Failures are recorded without stopping, so one broken statement can bring further
// mismatches after it.
struct TEngineRun {
    QSqlDatabase Db;
    qv::TSQLDialect D;

    QString Q(const QString &n) const { return qv::QuoteSqlIdent(n, D); }

    // Returns the outcome without recording a test failure, because some callers expect a refusal
    // and DropAll ignores the result. The error text is written only on failure and carries the
    // statement that was sent.
    bool Exec(const QString &sql, const QVariantMap &params = {}, QString *error = nullptr)
    {
        QSqlQuery q(Db);
        QString stmt = sql.trimmed();
        // Generated statements end in a semicolon, which belongs to scripts; a driver may reject
        // it in a single statement.
        if (stmt.endsWith(';'))
            stmt.chop(1);
        bool ok;
        if (params.isEmpty()) {
            ok = q.exec(stmt);
        } else {
            ok = q.prepare(stmt);
            // Keys come without the colon, so "id" binds to :id. A failed prepare skips the
            // binding and the run, and keeps its own error for the caller.
            for (auto it = params.begin(); ok && it != params.end(); ++it)
                q.bindValue(':' + it.key(), it.value());
            ok = ok && q.exec();
        }
        if (!ok && error)
            *error = q.lastError().text() + "\n" + stmt;
        return ok;
    }

    // Splits by the dialect's rules and goes on after a failed statement, so one run reports every
    // statement the engine refuses.
    void Script(const QString &script)
    {
        for (const qv::TScriptStatement &st : qv::SplitSqlScript(script, D)) {
            QString error;
            EXPECT_TRUE(Exec(st.Text, {}, &error)) << error.toStdString();
        }
    }

    // A failed query is recorded as a test failure and returns no rows, so a caller expecting an
    // empty result can't pass by mistake. Null becomes the text NULL, and padding around values is
    // trimmed.
    std::vector<QStringList> Rows(const QString &sql)
    {
        std::vector<QStringList> rows;
        QSqlQuery q(Db);
        if (!q.exec(sql)) {
            ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql.toStdString();
            return rows;
        }
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i) {
                QString v = q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString().trimmed();
                // Engines print decimals with and without trailing zeros.
                static const QRegularExpression zeros(QStringLiteral("^(-?\\d+)\\.0+$"));
                // "150.00" becomes "150" and "-3.0" becomes "-3", while "75.50" stays as it is
                // because its fraction isn't zero.
                v.replace(zeros, QStringLiteral("\\1"));
                r << v;
            }
            rows.push_back(r);
        }
        return rows;
    }

    // Results are ignored, as on a fresh database there is nothing to drop. The view goes first
    // because it reads gen_orders, and gen_orders goes before gen_customers, whose ids it refers
    // to.
    void DropAll()
    {
        Exec("DROP VIEW " + Q("gen_big_orders"));
        Exec("DROP TABLE " + Q("gen_orders"));
        Exec("DROP TABLE " + Q("gen_customers"));
        for (const char *t : {"gen_customers", "gen_orders"}) {
            // This comes after the tables, because PostgreSQL refuses to drop a sequence that a
            // column default still uses. For gen_orders the names are gen_orders_id_seq here, and
            // GEN_gen_orders_ID and gen_orders_TMP on Firebird.
            if (D == qv::sdPostgreSQL)
                Exec("DROP SEQUENCE " + Q(QString::fromLatin1(t) + "_id_seq"));
            if (D == qv::sdFirebird) {
                Exec("DROP GENERATOR " + Q("GEN_" + QString::fromLatin1(t) + "_ID"));
                Exec("DROP TABLE " + Q(QString::fromLatin1(t) + "_TMP"));
            }
        }
    }

    void Run()
    {
        using namespace qv;
        UseEnglish();
        // Clears what an interrupted earlier run may have left, which would make the DDL script
        // fail.
        DropAll();
        TQBModel m;
        const TShop shop = BuildShop(m);
        TQBTable &sub = Node(m, "SUBQUERY", {}, nkSubquery);
        // The alias, not the node's name, becomes the name of the view.
        sub.Alias = "gen_big_orders";
        sub.SubquerySQL = "SELECT " + Q("id") + ", " + Q("total") + " FROM " + Q("gen_orders") + " WHERE " + Q("total") + " > 100";
        // Checks are written in the engine's own terms, as a user types them.
        shop.Orders->Fields[4].WrapperText = "CHECK:" + Q("qty") + " > 0";
        // The apostrophe has to be doubled in the generated literal and must come back as one.
        shop.Customers->Comment = "People's orders";
        shop.Customers->Fields[1].Comment = "Full name";
        const TQBStatementGenerator g(m, D, nullptr);

        // Tables, keys, indexes, checks, auto-increment objects and the view.
        Script(GenerateDiagramDDL(m, D, true, true));
        // SQLite has no statement for table or column comments.
        if (D != sdSQLite)
            Script(GenerateCommentScript(m, D));
        if (D == sdPostgreSQL) {
            EXPECT_EQ(Rows("SELECT obj_description('\"gen_customers\"'::regclass)"), (std::vector<QStringList>{{"People's orders"}}));
        }
        if (D == sdMySQL) {
            EXPECT_EQ(Rows("SELECT COLUMN_COMMENT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                           "AND TABLE_NAME = 'gen_customers' AND COLUMN_NAME = 'name'"),
                      (std::vector<QStringList>{{"Full name"}}));
        }

        QString error;
        const QString insert = g.GenerateInsert(shop.Customers->Id);
        for (const auto &[id, name, city] : std::vector<std::tuple<int, const char *, const char *>>{
                 {1, "Ann", "Oslo"}, {2, "Bob", "Rome"}})
            EXPECT_TRUE(Exec(insert, {{"id", id}, {"name", name}, {"city", city}}, &error)) << error.toStdString();

        const QString rows = g.GenerateMultiRowInsert(shop.Orders->Id, 3);
        QVariantMap p;
        const std::vector<std::tuple<int, int, double, const char *, int>> orders = {
            {1, 1, 50, "A1", 1}, {2, 1, 150, "B2", 2}, {3, 2, 300, "A1x", 3}};
        // Parameters are numbered from 1, so the first order fills id_1, customer_id_1 and so on
        // up to the third with _3.
        for (size_t r = 0; r < orders.size(); ++r) {
            const QString n = QString::number(r + 1);
            const auto &[id, cust, total, code, qty] = orders[r];
            p["id_" + n] = id;
            p["customer_id_" + n] = cust;
            p["total_" + n] = total;
            p["code_" + n] = code;
            p["qty_" + n] = qty;
        }
        EXPECT_TRUE(Exec(rows, p, &error)) << error.toStdString();
        // The check and the unique index refuse what they should.
        EXPECT_FALSE(Exec(insert.isEmpty() ? QString() : g.GenerateInsert(shop.Orders->Id),
                          {{"id", 9}, {"customer_id", 1}, {"total", 1}, {"code", "Z"}, {"qty", 0}}));
        // Id 9 is free, and code "A1" still belongs to order 1, so it is the unique index that
        // refuses this row. It has to run before the update below, which changes that code to
        // "C3".
        EXPECT_FALSE(Exec(g.GenerateInsert(shop.Orders->Id), {{"id", 9}, {"customer_id", 1}, {"total", 1}, {"code", "A1"}, {"qty", 1}}));

        EXPECT_TRUE(Exec(g.GenerateUpdate(shop.Orders->Id),
                         {{"id", 1}, {"customer_id", 2}, {"total", 75}, {"code", "C3"}, {"qty", 4}}, &error))
            << error.toStdString();
        const QVariantMap up1{{"id", 10}, {"customer_id", 2}, {"total", 500}, {"code", "U1"}, {"qty", 5}};
        const QVariantMap up2{{"id", 10}, {"customer_id", 1}, {"total", 600}, {"code", "U2"}, {"qty", 6}};
        const QString upsert = g.GenerateUpsert(shop.Orders->Id, -1);
        // The same statement runs twice on id 10: the first run finds no such row and inserts it,
        // the second overwrites each of its other columns.
        EXPECT_TRUE(Exec(upsert, up1, &error)) << error.toStdString();
        EXPECT_TRUE(Exec(upsert, up2, &error)) << error.toStdString();
        EXPECT_TRUE(Exec(g.GenerateDelete(shop.Orders->Id), {{"id", 3}}, &error)) << error.toStdString();
        const QString ordersSql = "SELECT " + Q("id") + ", " + Q("customer_id") + ", " + Q("total") + ", " + Q("code") + ", "
                                  + Q("qty") + " FROM " + Q("gen_orders") + " ORDER BY " + Q("id");
        EXPECT_EQ(Rows(ordersSql), (std::vector<QStringList>{
                                       {"1", "2", "75", "C3", "4"}, {"2", "1", "150", "B2", "2"}, {"10", "1", "600", "U2", "6"}}));

        // The view of the DDL script, replaced by the view generator's statement.
        EXPECT_TRUE(Exec(g.GenerateCreateView(-1, QString(), nullptr), {}, &error)) << error.toStdString();
        // The totals are now 75, 150 and 600 for orders 1, 2 and 10, and the view keeps those
        // above 100.
        EXPECT_EQ(Rows("SELECT " + Q("id") + " FROM " + Q("gen_big_orders") + " ORDER BY " + Q("id")),
                  (std::vector<QStringList>{{"2"}, {"10"}}));

        EXPECT_TRUE(Exec(g.GenerateCreateTempTable(shop.Customers->Id), {}, &error)) << error.toStdString();
        // Firebird's temporary table outlives the session, so the statement must run again.
        if (D == sdFirebird)
            EXPECT_TRUE(Exec(g.GenerateCreateTempTable(shop.Customers->Id), {}, &error)) << error.toStdString();

        // Hands out one answer per prompt, in order. The list is shared because a copied function
        // object would otherwise start again from its own copy. There must be at least as many
        // answers as prompts, since front needs an element.
        auto answers = [](std::vector<QString> values) {
            auto shared = std::make_shared<std::vector<QString>>(std::move(values));
            return TQBAsk([shared](const QString &, const QString &, QString &v) {
                v = shared->front();
                shared->erase(shared->begin());
                return true;
            });
        };
        // Sums total per customer with one column for each listed code; the space before C3 is
        // dropped. Customer 1 has B2 and U2, customer 2 only C3, and the gaps are null.
        const QString pivot = g.GeneratePivot(shop.Orders->Id, answers({"customer_id", "code", "total", "sum", "B2,U2, C3"}));
        // The closing semicolon is cut off so that ORDER BY can follow.
        EXPECT_EQ(Rows(pivot.chopped(1) + " ORDER BY 1"),
                  (std::vector<QStringList>{{"1", "150", "600", "NULL"}, {"2", "NULL", "NULL", "75"}}))
            << pivot.toStdString();
        const QString unpivot = g.GenerateUnpivot(shop.Orders->Id, answers({"id", "MONTH", "AMOUNT", "total,qty"}));
        // Three orders times the two columns total and qty make six rows.
        EXPECT_EQ(Rows(unpivot.chopped(1)).size(), 6u) << unpivot.toStdString();
        // The keys come back as written, not padded to the longest one.
        QSqlQuery keys(Db);
        // Reads the keys directly, because Rows trims its values and would hide the padding this
        // looks for.
        EXPECT_TRUE(keys.exec(unpivot.chopped(1))) << keys.lastError().text().toStdString();
        QStringList seen;
        while (keys.next())
            seen << keys.value(1).toString();
        seen.sort();
        EXPECT_EQ(seen, QStringList({"qty", "qty", "qty", "total", "total", "total"})) << unpivot.toStdString();

        EXPECT_TRUE(Exec(g.GenerateTruncate(shop.Orders->Id), {}, &error)) << error.toStdString();
        EXPECT_TRUE(Rows(ordersSql).empty());
        // The sequence or generator now fills a key left out.
        if (D == sdPostgreSQL || D == sdFirebird) {
            // The orders above came with ids of their own, so the first number drawn here is 1.
            EXPECT_TRUE(Exec("INSERT INTO " + Q("gen_orders") + " (" + Q("customer_id") + ", " + Q("total") + ", " + Q("code")
                                 + ", " + Q("qty") + ") VALUES (1, 5, 'N', 1)",
                             {}, &error))
                << error.toStdString();
            EXPECT_EQ(Rows("SELECT " + Q("id") + " FROM " + Q("gen_orders")), (std::vector<QStringList>{{"1"}}));
        }
        DropAll();
    }
};

} // namespace gentest
