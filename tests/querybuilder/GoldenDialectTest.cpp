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
        QFile f(qvtest::DataDir("querybuilder") + "/" + d.File);
        const QString golden = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        if (actual == golden)
            continue;
        // Name the first case whose text differs, with both texts.
        const QStringList want = golden.split("\n-- case: "), got = actual.split("\n-- case: ");
        qsizetype i = 0;
        while (i < want.size() && i < got.size() && want[i] == got[i])
            ++i;
        ADD_FAILURE() << "data/" << d.File << " differs at case " << i << "\n--- golden:\n"
                      << (i < want.size() ? want[i] : QString()).toStdString() << "\n--- generated:\n"
                      << (i < got.size() ? got[i] : QString()).toStdString();
        // QV_GOLDEN_OUT names a folder for the generated files, to review and take over.
        if (qEnvironmentVariableIsSet("QV_GOLDEN_OUT")) {
            QFile out(qEnvironmentVariable("QV_GOLDEN_OUT") + "/" + d.File);
            if (out.open(QIODevice::WriteOnly))
                out.write(actual.toUtf8());
        }
    }
}
