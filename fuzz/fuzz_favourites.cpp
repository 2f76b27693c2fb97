// The favourites file (favorite.cdc, a table file) of any bytes, read and
// merged into the home page's favourites as the program starts with it; a
// refused file leaves them empty and says why.
#include "FuzzSupport.h"
#include "app/home/Favourites.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TMemTable file;
    QString error;
    if (!file.FromJson(bytes, &error)) {
        if (error.isEmpty())
            qvfuzz::Fail("a refused table file without a reason");
        if (file.RecordCount() != 0)
            qvfuzz::Fail("a refused table file kept rows");
        return 0;
    }
    TMemTable favourites(FavouritesFields());
    MergeFavourites(file, favourites);
    if (favourites.RecordCount() != file.RecordCount())
        qvfuzz::Fail("a favourite row got lost");
    // What the program writes back reads as the same rows.
    TMemTable back;
    if (!back.FromJson(favourites.ToJson(), &error) || back.RecordCount() != favourites.RecordCount())
        qvfuzz::Fail("written favourites do not read back", error);
    for (int r = 0; r < back.RecordCount(); ++r)
        for (int f = 0; f < int(back.Fields().size()); ++f)
            if (back.Value(r, f) != favourites.Value(r, f))
                qvfuzz::Fail("a favourite's value changes on the way", favourites.AsString(r, back.Fields()[size_t(f)].Name));
    return 0;
}
