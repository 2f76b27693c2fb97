// Schema designer files and AI schema replies of any text: a schema the reader
// takes is written and read back the same; a refusal leaves the schema alone.
#include "FuzzSupport.h"
#include "designer/SchemaAI.h"
#include "designer/SchemaFile.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = qvfuzz::Text(data, size);
    const TSDSchema untouched = DesignerSampleSchema();
    TSDSchema schema = untouched;
    TSchemaReadError error;
    QList<int> unplaced;
    if (!SchemaFromJSON(schema, text, &error, &unplaced)) {
        if (error.Kind == TSchemaReadError::None)
            qvfuzz::Fail("a refused schema without a reason");
        if (!(schema == untouched))
            qvfuzz::Fail("a refused schema changed the design");
    } else {
        for (int i : unplaced)
            if (i < 0 || i >= schema.Tables.size())
                qvfuzz::Fail("an unplaced table that is not there");
        const QString written = SchemaToJSON(schema);
        TSDSchema back;
        if (!SchemaFromJSON(back, written) || !(back == schema))
            qvfuzz::Fail("a schema does not come back from its own file", written);
    }
    TSDSchema reply = untouched;
    if (!TSDSchemaAI::ParseSchemaReply(text, reply) && !(reply == untouched))
        qvfuzz::Fail("a refused reply changed the design");
    return 0;
}
