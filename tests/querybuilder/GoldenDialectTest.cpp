// The builder cases of the engine test, written for the dialects that cannot run here and
// compared with golden text read against each engine's documented grammar.
#include "BuilderCases.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qv;
using namespace qbtest;

TEST(BuilderGolden, EveryCaseForTheEnginesWithoutATestServer)
{
    const struct {
        TSQLDialect D;
        const char *File;
    } dialects[] = {
        {sdSQLServer, "builder_sqlserver.sql"},
        {sdOracle, "builder_oracle.sql"},
        {sdInterBase, "builder_interbase.sql"},
        {sdMySQL, "builder_mysql.sql"},
    };
    for (const auto &d : dialects) {
        QString actual;
        for (const TCase &c : BuilderCases()) {
            TQBModel m;
            c.Build(m, d.D);
            actual += QStringLiteral("-- case: ") + QLatin1String(c.Name) + QLatin1Char('\n')
                      + TQBSqlGenerator(m, d.D, true).GenerateSQL() + QStringLiteral("\n\n");
        }
        qvtest::ExpectGolden(QStringLiteral("querybuilder"), QLatin1String(d.File), actual);
    }
}
