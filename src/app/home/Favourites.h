// The favourite projects of the home page: the table they live in and the
// reading of a favourites file (favorite.cdc, a table file) into it.
#pragma once

#include "platform/MemTable.h"

namespace qv {

// The fields of the favourites: Name, Path, DriverOrg, DriverDest, DBOrg, DBDest.
std::vector<TFieldDef> FavouritesFields();

// Appends every row of a favourites file to favourites, field by field name:
// fields the favourites do not have and empty values are passed over.
void MergeFavourites(const TMemTable &file, TMemTable &favourites);

} // namespace qv
