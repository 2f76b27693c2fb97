// A live database's schema snapshot as a schema design, for the designer's
// import of the active database.
#pragma once

#include "compare/DBTagCompare.h"
#include "designer/SchemaModel.h"

namespace qv {

// "ImportedDB": one table per snapshot table (width 220) with its columns in
// order, each of custom type with the snapshot's type text, key columns not
// nullable; then the foreign keys in order with no action on delete and update.
TSDSchema DesignFromSnapshot(const TDBTagSnapshot &snapshot);

} // namespace qv
