/*
 * Answers name lookups in schema snapshots, from hash indexes when a scope on the current thread
 * covers the snapshot and by walking its tables otherwise. Scopes form a chain from the innermost
 * outwards, and a lookup takes the first one holding the snapshot, matched by address. Indexes are
 * built on the first lookup that needs them and point into the snapshot, so it must stay in place
 * while the scope lives.
 */
#include "compare/DBTagLookup.h"

#include <QHash>
#include <algorithm>
#include <QSet>
#include <optional>

namespace qv {

// The optionals tell an index not yet built from one built and empty, so a snapshot without tables
// is not indexed again on each lookup.
struct TTagLookupScope::TIndex {
    const TDBTagSnapshot *Snapshot = nullptr;
    std::optional<QHash<QString, const TDBTagTable *>> Tables;
    std::optional<QHash<QString, int>> Named[3];
};

namespace {

thread_local TTagLookupScope *Innermost = nullptr;

QString TableKey(const QString &logical) { return logical.toUpper(); }

// seen belongs to one table: two checks named "CK" and "ck" there add 1, which keeps the result a
// count of tables, not of objects.
template <typename T> void CountNames(const std::vector<T> &objects, QSet<QString> &seen, QHash<QString, int> &counts)
{
    for (const T &x : objects) {
        const QString key = x.Name.toCaseFolded();
        if (!seen.contains(key)) {
            seen.insert(key);
            ++counts[key];
        }
    }
}

template <typename T> bool Names(const std::vector<T> &objects, const QString &name)
{
    return std::any_of(objects.begin(), objects.end(), [&](const T &x) { return x.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

bool TableNames(const TDBTagTable &t, const QString &name, TTagNamed kind)
{
    switch (kind) {
    case TTagNamed::Index: return Names(t.Indexes, name);
    case TTagNamed::Check: return Names(t.Checks, name);
    case TTagNamed::ForeignKey: return Names(t.ForeignKeys, name);
    }
    return false;
}

} // namespace

TTagLookupScope::TTagLookupScope(std::initializer_list<const TDBTagSnapshot *> snapshots) : FOuter(Innermost)
{
    for (const TDBTagSnapshot *s : snapshots) {
        bool known = false;
        // A snapshot already held by an enclosing scope or by this one gets no second index;
        // lookups reach the outer one through the chain.
        for (const TTagLookupScope *scope = this->FOuter; scope && !known; scope = scope->FOuter)
            for (const auto &index : scope->FIndexes)
                known = known || index->Snapshot == s;
        for (const auto &index : FIndexes)
            known = known || index->Snapshot == s;
        if (!known) {
            FIndexes.push_back(std::make_unique<TIndex>());
            FIndexes.back()->Snapshot = s;
        }
    }
    Innermost = this;
}

// Scopes must end in the reverse order of their creation, on the same thread, or Innermost would
// point at a dead one.
TTagLookupScope::~TTagLookupScope() { Innermost = FOuter; }

namespace {

TTagLookupScope::TIndex *IndexOf(const TDBTagSnapshot &snapshot, const std::vector<std::unique_ptr<TTagLookupScope::TIndex>> &own)
{
    for (const auto &index : own)
        if (index->Snapshot == &snapshot)
            return index.get();
    return nullptr;
}

} // namespace

const TDBTagTable *TTagLookupScope::Table(const TDBTagSnapshot &snapshot, const QString &logical)
{
    const QString key = TableKey(logical);
    for (TTagLookupScope *scope = Innermost; scope; scope = scope->FOuter) {
        TIndex *index = IndexOf(snapshot, scope->FIndexes);
        if (!index)
            continue;
        if (!index->Tables) {
            index->Tables.emplace();
            // insert replaces an equal key, so the last of two tables wins, as in the walk below,
            // which does not stop at a match.
            for (const TDBTagTable &t : snapshot.Tables)
                index->Tables->insert(TableKey(t.LogicalName), &t);
        }
        return index->Tables->value(key, nullptr);
    }
    const TDBTagTable *found = nullptr;
    for (const TDBTagTable &t : snapshot.Tables)
        if (TableKey(t.LogicalName) == key)
            found = &t;
    return found;
}

int TTagLookupScope::TablesNaming(const TDBTagSnapshot &snapshot, const QString &name, TTagNamed kind)
{
    for (TTagLookupScope *scope = Innermost; scope; scope = scope->FOuter) {
        TIndex *index = IndexOf(snapshot, scope->FIndexes);
        if (!index)
            continue;
        // The kind's value is the slot in Named, so a new kind needs a larger array and a case in
        // both switches.
        std::optional<QHash<QString, int>> &counts = index->Named[int(kind)];
        if (!counts) {
            counts.emplace();
            for (const TDBTagTable &t : snapshot.Tables) {
                QSet<QString> seen;
                switch (kind) {
                case TTagNamed::Index: CountNames(t.Indexes, seen, *counts); break;
                case TTagNamed::Check: CountNames(t.Checks, seen, *counts); break;
                case TTagNamed::ForeignKey: CountNames(t.ForeignKeys, seen, *counts); break;
                }
            }
        }
        return counts->value(name.toCaseFolded(), 0);
    }
    int n = 0;
    for (const TDBTagTable &t : snapshot.Tables)
        n += TableNames(t, name, kind) ? 1 : 0;
    return n;
}

} // namespace qv
