// JSON-to-dataset loads of any text, with a root path taken from the input's first line.
#include "FuzzSupport.h"
#include "app/videos/JsonToDataSet.h"
#include "platform/MemTable.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t pick = qvfuzz::TakeByte(data, size);
    const QString input = qvfuzz::Text(data, size);
    const qsizetype eol = input.indexOf(QLatin1Char('\n'));
    TMemTable table;
    TJSONtoDataSet j;
    j.DataSet = &table;
    j.NestedElementsDepth = pick & 7;
    j.RootElement = eol < 0 ? QString() : input.left(eol);
    const QString json = eol < 0 ? input : input.mid(eol + 1);
    QString error;
    if (j.Active(json, &error)) {
        for (int r = 0; r < table.RecordCount(); ++r)
            for (int f = 0; f < int(table.Fields().size()); ++f)
                (void)table.Value(r, f);
        // Walking one member deeper into the same text.
        if (!table.Fields().empty())
            j.ActiveField(table.Fields().front().Name, &error);
    } else if (error.isEmpty()) {
        qvfuzz::Fail("a failed load without a reason");
    }
    return 0;
}
