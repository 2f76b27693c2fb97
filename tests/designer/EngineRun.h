// Runs a designer DDL script on a real engine statement by statement, as the
// Run command does, and lists what the engine then holds.
#pragma once

#include "DesignerFixtures.h"

#include "commands/CommandMenu.h"
#include "designer/SchemaDDLWriter.h"
#include "platform/SqlQuote.h"
#include "platform/Connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace qvtest {

inline void RunScriptOn(qv::TDBConnection &conn, const QString &script)
{
    for (const QString &stmt : qv::SplitDesignerDDL(script)) {
        QSqlQuery q(conn.Database());
        ASSERT_TRUE(q.exec(stmt)) << q.lastError().text().toStdString() << "\n" << stmt.toStdString();
    }
}

// The schema's script runs, every table exists afterwards, and the script read
// back gives the same tables, keys and script.
inline void ExpectSchemaRuns(qv::TDBConnection &conn, const qv::TSDSchema &model)
{
    const qv::TSQLDialect d = conn.Dialect();
    const QString ddl = qv::SchemaToDDL(model, d, FixedStamp);
    RunScriptOn(conn, ddl);
    QStringList tables = conn.Database().tables();
    for (QString &t : tables)
        t = t.section(QLatin1Char('.'), -1); // PostgreSQL lists names outside "public" with their schema
    for (const qv::TSDTable &t : model.Tables)
        EXPECT_TRUE(tables.contains(t.Name)) << t.Name.toStdString() << " missing on dialect " << int(d);
    qv::TSDSchema back;
    ASSERT_TRUE(qv::SchemaFromDDL(ddl, back));
    back.Name = model.Name;
    const QString carried = qv::SchemaToDDL(CommentsAsCarried(model, d), d, FixedStamp);
    EXPECT_EQ(back.Tables.size(), model.Tables.size());
    EXPECT_EQ(back.ForeignKeys.size(), model.ForeignKeys.size());
    EXPECT_EQ(qv::SchemaToDDL(back, d, FixedStamp), carried);
}

// Drops the tables of the schemas, keys first by dropping in reverse order.
inline void DropSchemaTables(qv::TDBConnection &conn, const QList<qv::TSDSchema> &schemas)
{
    const qv::TSQLDialect d = conn.Dialect();
    for (const qv::TSDSchema &s : schemas) {
        for (const qv::TSDForeignKey &k : s.ForeignKeys)
            if (d != qv::sdSQLite)
                QSqlQuery(conn.Database()).exec(QStringLiteral("ALTER TABLE %1 DROP %2 %3")
                                                    .arg(qv::QuoteSqlIdent(k.SourceTable, d),
                                                         d == qv::sdMySQL ? QStringLiteral("FOREIGN KEY") : QStringLiteral("CONSTRAINT"),
                                                         qv::QuoteSqlIdent(k.Name, d)));
        for (qsizetype i = s.Tables.size() - 1; i >= 0; --i)
            QSqlQuery(conn.Database()).exec(QStringLiteral("DROP TABLE ") + qv::QuoteSqlIdent(s.Tables[i].Name, d));
    }
}

// The schemas every engine runs.
inline QList<qv::TSDSchema> EngineSchemas(qv::TSQLDialect d)
{
    return {qv::DesignerSampleSchema(), RichSchema(d), WideSchema(50, d)};
}

} // namespace qvtest
