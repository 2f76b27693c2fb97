// A live database's schema snapshot as a schema design, for the designer's
// import of the active database.
#pragma once

#include "compare/DBTagCompare.h"
#include "designer/SchemaModel.h"

namespace qv {

// "ImportedDB": one table per snapshot table (width 220) with its columns in
// order, each of custom type with the snapshot's type text, its default,
// identity and unique flag; key columns not nullable; unique keys of several
// columns as unique indexes; then the foreign keys in order with their delete
// and update rules, so that the design's DDL makes tables that behave alike.
TSDSchema DesignFromSnapshot(const TDBTagSnapshot &snapshot);

} // namespace qv
