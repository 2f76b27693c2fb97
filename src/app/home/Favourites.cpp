#include "app/home/Favourites.h"

namespace qv {

std::vector<TFieldDef> FavouritesFields()
{
    return {{QStringLiteral("Name"), TMemFieldType::String, 200},    {QStringLiteral("Path"), TMemFieldType::String, 500},
            {QStringLiteral("DriverOrg"), TMemFieldType::String, 10}, {QStringLiteral("DriverDest"), TMemFieldType::String, 10},
            {QStringLiteral("DBOrg"), TMemFieldType::String, 255},   {QStringLiteral("DBDest"), TMemFieldType::String, 255}};
}

void MergeFavourites(const TMemTable &file, TMemTable &favourites)
{
    for (int r = 0; r < file.RecordCount(); ++r) {
        const int row = favourites.Append();
        for (int f = 0; f < int(file.Fields().size()); ++f) {
            const QVariant v = file.Value(r, f);
            if (!v.isNull() && favourites.HasField(file.Fields()[size_t(f)].Name))
                favourites.SetValue(row, file.Fields()[size_t(f)].Name, v);
        }
    }
}

} // namespace qv
