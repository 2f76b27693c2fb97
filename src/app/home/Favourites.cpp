/*
 * Saves favourites by replaying one window's changes on the current file instead of overwriting
 * it. SaveFavouritesMerged holds a lock while it reads the file, lets ApplyFavouriteChanges
 * compare ours with base, and writes the result. Both tables then take that result, the starting
 * point of the next comparison.
 */
#include "app/home/Favourites.h"

#include "platform/AtomicFile.h"

#include <QFileInfo>
#include <QLockFile>
#include <QMap>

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

namespace {

QMap<QString, int> PathCounts(const TMemTable &t)
{
    QMap<QString, int> n;
    for (int r = 0; r < t.RecordCount(); ++r)
        ++n[t.AsString(r, QStringLiteral("Path"))];
    return n;
}

} // namespace

void ApplyFavouriteChanges(const TMemTable &base, const TMemTable &ours, TMemTable &file)
{
    // Counts left above zero are this window's deletions: two of a path in base and one in ours
    // remove one row. A path it added goes negative and removes nothing.
    const QMap<QString, int> before = PathCounts(base);
    QMap<QString, int> remove = before;
    for (int r = 0; r < ours.RecordCount(); ++r)
        --remove[ours.AsString(r, QStringLiteral("Path"))];
    for (int r = 0; r < file.RecordCount();) {
        int &n = remove[file.AsString(r, QStringLiteral("Path"))];
        if (n > 0) {
            --n;
            // The next row moves up to r, so r stays.
            file.Delete(r);
        } else {
            ++r;
        }
    }
    // The occurrences of a path beyond those base had are this window's additions.
    QMap<QString, int> seen;
    for (int r = 0; r < ours.RecordCount(); ++r) {
        const QString path = ours.AsString(r, QStringLiteral("Path"));
        // With one occurrence in base and two in ours, only the second is appended.
        if (++seen[path] <= before.value(path))
            continue;
        const int row = file.Append();
        for (const TFieldDef &f : ours.Fields())
            if (file.HasField(f.Name))
                file.SetValue(row, f.Name, ours.Value(r, f.Name));
    }
}

bool SaveFavouritesMerged(const QString &path, TMemTable &base, TMemTable &ours, QString *error)
{
    // Held until the function returns, so no other saver can write between this read and the
    // write.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!LockForMergedSave(lock, path, error))
        return false;
    TMemTable now(ours.Fields());
    if (QFileInfo::exists(path)) {
        TMemTable file;
        QString why;
        if (!file.LoadFromFile(path, &why)) {
            if (error)
                *error = why;
            return false;
        }
        MergeFavourites(file, now);
    }
    ApplyFavouriteChanges(base, ours, now);
    if (!now.SaveToFile(path, error))
        return false;
    // Reached only after a successful write; after a failure the changes remain for another
    // attempt.
    ours = now;
    base = now;
    return true;
}

} // namespace qv
