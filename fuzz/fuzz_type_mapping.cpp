// Column types and defaults mapped between every pair of dialects on any text: the
// same dialect keeps the text, and a mapped type is one its target keeps as it is.
#include "FuzzSupport.h"
#include "platform/TypeMapping.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t pick = qvfuzz::TakeByte(data, size);
    const QString text = qvfuzz::Text(data, size);
    const auto from = TSQLDialect((pick & 0x0F) % SQLDialectCount);
    const auto to = TSQLDialect((pick >> 4) % SQLDialectCount);
    // A type and a default, split at the first newline.
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    const QString type = cut < 0 ? text : text.left(cut);
    const QString value = cut < 0 ? QString() : text.mid(cut + 1);

    if (MapColumnType(type, from, from).Type != type)
        qvfuzz::Fail("the same dialect changed the type", type);
    const TMappedType m = MapColumnType(type, from, to);
    // The same dialect keeps any text, a type or not; another one writes its own, which a
    // second pass keeps, or (a name the standard reads otherwise, as SQL Server's TINYINT)
    // maps once more to one that stays.
    if (from != to && !m.Unmapped && to != sdStandard) {
        const QString again = MapColumnType(m.Type, sdStandard, to).Type;
        const QString third = MapColumnType(again, sdStandard, to).Type;
        if (third != again)
            qvfuzz::Fail("a mapped type does not settle", type + QStringLiteral(" -> ") + m.Type + QStringLiteral(" -> ") + again +
                                                               QStringLiteral(" -> ") + third);
    }
    CanonicalDataType(type, from);
    NormalizeDataType(type);
    ClassOfType(type, from);
    bool dropped = false;
    MapDefaultValue(value, type, from, to, &dropped);
    if (MapDefaultValue(value, type, from, from) != value)
        qvfuzz::Fail("the same dialect changed the default", value);
    CanonicalDefault(value, type, from);
    return 0;
}
