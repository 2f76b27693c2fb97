// The builder state reader: any text is read or refused, and a document it reads
// is written and read again to the same text.
#include "FuzzSupport.h"
#include "querybuilder/documents/QBJson.h"
#include "querybuilder/documents/QBStateJson.h"

using namespace qv;

namespace {

QString WriteParsed(TQBParsedState &state)
{
    TQBModel model;
    model.Nodes = std::move(state.Nodes);
    model.Relations = std::move(state.Relations);
    model.Ctes = std::move(state.Ctes);
    model.WhereNodes = std::move(state.WhereNodes);
    model.Options = state.Options;
    model.NextId = state.NextId;
    return WriteDesignerState(model, state.View);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = qvfuzz::Text(data, size);
    TQBJsonValue value;
    ParseJson(text, value);

    TQBParsedState first;
    if (!ReadDesignerState(text, first))
        return 0;
    const QString written = WriteParsed(first);
    TQBParsedState second;
    QString error;
    if (!ReadDesignerState(written, second, &error))
        qvfuzz::Fail("the writer's own text does not read back", error + QLatin1Char('\n') + written);
    const QString again = WriteParsed(second);
    if (again != written)
        qvfuzz::Fail("a read and write changes the document", written + QLatin1Char('\n') + again);
    return 0;
}
