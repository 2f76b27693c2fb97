#include "compare/DesignFromSnapshot.h"

namespace qv {

TSDSchema DesignFromSnapshot(const TDBTagSnapshot &snapshot)
{
    TSDSchema schema;
    schema.Name = QStringLiteral("ImportedDB");
    for (const TDBTagTable &t : snapshot.Tables) {
        TSDTable table;
        table.Name = t.LogicalName;
        table.Width = 220;
        for (const TDBTagColumn &c : t.Columns) {
            TSDColumn col;
            col.Name = c.Name;
            col.Type = ctCustom;
            col.CustomType = c.DataType;
            col.PrimaryKey = c.IsPrimaryKey;
            col.Nullable = c.IsPrimaryKey ? false : c.Nullable;
            table.Columns << col;
        }
        schema.Tables << table;
    }
    for (const TDBTagTable &t : snapshot.Tables)
        for (const TDBTagForeignKey &k : t.ForeignKeys) {
            TSDForeignKey fk;
            fk.Name = k.Name;
            fk.SourceTable = t.LogicalName;
            fk.SourceColumns = k.Columns;
            fk.TargetTable = k.RefLogicalTable;
            fk.TargetColumns = k.RefColumns;
            schema.ForeignKeys << fk;
        }
    return schema;
}

} // namespace qv
