// The designer's Import DDL of any text (pasted scripts, dumps, chat answers):
// the schema it reads is written as DDL for a dialect picked by the first
// byte, and that script read again names the same tables.
#include "FuzzSupport.h"
#include "designer/SchemaDDLWriter.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TSQLDialect Dialects[] = {sdFirebird, sdInterBase, sdMySQL, sdSQLServer, sdPostgreSQL, sdOracle, sdSQLite, sdStandard};
    const TSQLDialect dialect = Dialects[qvfuzz::TakeByte(data, size) % 8];
    const QString text = qvfuzz::Text(data, size);
    TSDSchema schema;
    schema.Name = QStringLiteral("Schema");
    if (!DdlImportParse(schema, text))
        return 0;
    const QString ddl = SchemaToDDL(schema, dialect, QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    TSDSchema back;
    if (!SchemaFromDDL(ddl, back))
        qvfuzz::Fail("the designer's script of an imported schema holds no table", ddl);
    QStringList names, again;
    for (const TSDTable &t : schema.Tables)
        names << t.Name;
    for (const TSDTable &t : back.Tables)
        again << t.Name;
    if (names != again)
        qvfuzz::Fail("the designer's script names other tables", names.join(QLatin1Char('|')) + QStringLiteral("\n") + ddl);
    return 0;
}
