#pragma once
// Lookups by name in a schema snapshot that the compare and its script make for every
// table: through every table each time, a schema of thousands of tables would take minutes.
#include "compare/DBTagCompare.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace qv {

enum class TTagNamed { Index, Check, ForeignKey };

// While one lives on a thread, the snapshots given to it answer the lookups below from
// indexes made on first use; they must not change meanwhile. Without one, the lookups
// go through the tables.
class TTagLookupScope {
public:
    explicit TTagLookupScope(std::initializer_list<const TDBTagSnapshot *> snapshots);
    ~TTagLookupScope();
    TTagLookupScope(const TTagLookupScope &) = delete;
    TTagLookupScope &operator=(const TTagLookupScope &) = delete;

    // The table of that logical name, case ignored as the compare pairs tables (the last
    // of two such); null when none.
    static const TDBTagTable *Table(const TDBTagSnapshot &snapshot, const QString &logical);
    // How many tables have an index, a check or a foreign key of that name, case ignored.
    static int TablesNaming(const TDBTagSnapshot &snapshot, const QString &name, TTagNamed kind);

    struct TIndex;

private:
    std::vector<std::unique_ptr<TIndex>> FIndexes;
    TTagLookupScope *FOuter = nullptr;
};

} // namespace qv
