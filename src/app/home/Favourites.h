// The favourite projects of the home page: the table they live in, the
// reading of a favourites file (favorite.cdc, a table file) into it, and the
// save that puts one window's changes on a file other windows share.
#pragma once

#include "platform/MemTable.h"

namespace qv {

// The fields of the favourites: Name, Path, DriverOrg, DriverDest, DBOrg, DBDest.
std::vector<TFieldDef> FavouritesFields();

// Appends every row of a favourites file to favourites, field by field name:
// fields the favourites do not have and empty values are passed over.
void MergeFavourites(const TMemTable &file, TMemTable &favourites);

// Puts one window's own changes (ours against base, what it last read or wrote) on the
// rows of file as it is now: the rows it deleted go, the rows it added come after.
// Rows are told apart by Path, each occurrence counted.
void ApplyFavouriteChanges(const TMemTable &base, const TMemTable &ours, TMemTable &file);

// Writes ours merged onto the file as another window may have left it, one writer at a
// time; ours and base then hold what was written. A file that exists but cannot be read
// is left as it is: false with the reason, ours and base unchanged.
bool SaveFavouritesMerged(const QString &path, TMemTable &base, TMemTable &ours, QString *error);

} // namespace qv
