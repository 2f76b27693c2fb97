#include "compare/DataCompareRun.h"

#include "compare/DataCompareRead.h"
#include "platform/NativeRowStream.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace qv {

namespace {

int IndexOfName(const QStringList &names, const QString &name)
{
    const int exact = int(names.indexOf(name));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList NamesOf(const std::vector<TDCColumn> &columns)
{
    QStringList out;
    for (const TDCColumn &c : columns)
        out << c.Name;
    return out;
}

// One side in key order, with the checks the merge relies on.
struct TReader {
    std::unique_ptr<TDCRowReader> Source;
    std::vector<int> KeyPos;
    qint64 Limit = 0;
    qint64 Read = 0;
    bool Valid = false;     // Row holds the current row
    TDCValues Row;
    TDCValues Key;
    TDCValues LastKey;
    bool HasLast = false;
    TDCValues Scratch; // the next row is read into it, so its buffers are reused from row to row

    bool Fetch()
    {
        if (!Source->Next(Scratch))
            return false;
        std::swap(Row, Scratch);
        Key.resize(KeyPos.size());
        for (size_t k = 0; k < KeyPos.size(); ++k)
            Key[k] = Row[size_t(KeyPos[k])];
        return true;
    }
};

} // namespace

TDCRunResult DCRunCompare(const TDCSide &source, const TDCSide &target, const TDCRunOptions &options)
{
    TDCRunResult r;
    auto cancelled = [&] { return options.Cancel && options.Cancel->load(std::memory_order_relaxed); };

    QString error;
    const std::optional<std::vector<TDCColumn>> src = DCProbeColumns(source.Db, source.Dialect, source.Table, &error);
    if (!src) {
        r.Error = error;
        return r;
    }
    const std::optional<std::vector<TDCColumn>> tgt = DCProbeColumns(target.Db, target.Dialect, target.Table, &error);
    if (!tgt) {
        r.Error = error;
        return r;
    }
    const QStringList srcNames = NamesOf(*src), tgtNames = NamesOf(*tgt);
    const TDCKeyResult key = DCDetectKeyColumns(source.Db, source.Dialect, source.Table);
    if (!key.Ok) {
        r.Error = key.Error;
        return r;
    }
    if (key.Columns.isEmpty()) {
        r.Status = TDCRunStatus::NoKey;
        return r;
    }

    // Columns pair by name; those on one side only are left out of the compare.
    std::vector<int> srcIdx, tgtIdx;
    std::vector<bool> targetPaired(size_t(tgtNames.size()), false);
    for (int i = 0; i < srcNames.size(); ++i) {
        const int j = IndexOfName(tgtNames, srcNames[i]);
        if (j < 0 || targetPaired[size_t(j)]) {
            r.SourceOnlyColumns << srcNames[i];
            continue;
        }
        targetPaired[size_t(j)] = true;
        srcIdx.push_back(i);
        tgtIdx.push_back(j);
        r.Columns << srcNames[i];
        r.TargetColumns << tgtNames[j];
        r.TargetBooleans.push_back((*tgt)[size_t(j)].Type == QMetaType::Bool);
    }
    for (int j = 0; j < tgtNames.size(); ++j)
        if (!targetPaired[size_t(j)])
            r.TargetOnlyColumns << tgtNames[j];

    std::vector<int> keyPos;
    for (const QString &k : key.Columns) {
        const int p = IndexOfName(r.Columns, k);
        if (p < 0) {
            r.Status = TDCRunStatus::KeyNotInTarget;
            r.Error = k;
            r.Columns.clear();
            r.TargetColumns.clear();
            r.TargetBooleans.clear();
            return r;
        }
        keyPos.push_back(p);
        r.KeyColumns << r.Columns[p];
        r.TargetKeyColumns << r.TargetColumns[p];
    }

    // Reading one row more than the limit tells whether the limit cut the side.
    const qint64 fetch = options.Limit > 0 ? options.Limit + 1 : 0;
    // One session cannot stream two reads at once: then both go through the driver.
    const bool native = !SameNativeSession(source.Db, target.Db);
    auto open = [&](const TDCSide &side, const std::vector<TDCColumn> &probe, const std::vector<int> &idx, const QStringList &names,
                    const QStringList &keyNames, TReader &reader) {
        std::vector<TDCColumn> columns;
        std::vector<TDCForm> forms;
        for (int i : idx) {
            columns.push_back(probe[size_t(i)]);
            forms.push_back(probe[size_t(i)].Form);
        }
        std::vector<bool> textKeys;
        for (int p : keyPos)
            textKeys.push_back(DCIsTextColumn(columns[size_t(p)]));
        reader.Limit = options.Limit;
        reader.KeyPos = keyPos;
        const QString sql = DCSelectSQL(side.Dialect, side.Table, names, keyNames, textKeys, fetch, forms);
        reader.Source = DCOpenRows(side.Db, sql, std::move(columns), native, &error);
        return reader.Source != nullptr;
    };
    TReader a, b;
    if (!open(source, *src, srcIdx, r.Columns, r.KeyColumns, a) || !open(target, *tgt, tgtIdx, r.TargetColumns, r.TargetKeyColumns, b)) {
        r.Error = error;
        return r;
    }

    std::optional<TDCValues> bound; // the compared key range ends here once a side was cut
    bool failed = false;
    const TDCSide *failedSide = nullptr;
    auto advance = [&](TReader &s, const TDCSide &side) {
        s.Valid = false;
        for (;;) {
            if (s.Limit > 0 && s.Read >= s.Limit) {
                if (s.Source->Next(s.Scratch)) {
                    if (s.HasLast && (!bound || DCCompareKeys(s.LastKey, *bound) < 0))
                        bound = s.LastKey;
                    if (!s.HasLast && !bound)
                        bound = TDCValues();
                }
                return;
            }
            if (!s.Fetch()) {
                if (!s.Source->Error.isEmpty()) {
                    error = s.Source->Error;
                    failed = true;
                }
                return;
            }
            ++s.Read;
            if (s.HasLast) {
                const int c = DCCompareKeys(s.Key, s.LastKey);
                if (c < 0) {
                    failed = true;
                    failedSide = &side;
                    return;
                }
                if (c == 0) {
                    ++r.Duplicates;
                    if (r.DuplicateKeys.size() < 5)
                        r.DuplicateKeys << DCKeyText(s.Key);
                    continue;
                }
            }
            s.LastKey = s.Key;
            s.HasLast = true;
            s.Valid = true;
            return;
        }
    };
    auto beyondBound = [&](const TReader &s) {
        return bound && (bound->empty() || DCCompareKeys(s.Key, *bound) > 0);
    };

    advance(a, source);
    if (!failed)
        advance(b, target);
    qint64 steps = 0;
    while (!failed) {
        if (a.Valid && beyondBound(a))
            a.Valid = false;
        if (b.Valid && beyondBound(b))
            b.Valid = false;
        if (!a.Valid && !b.Valid)
            break;
        if ((++steps & 1023) == 0) {
            if (cancelled()) {
                r.Status = TDCRunStatus::Cancelled;
                r.Rows.clear();
                return r;
            }
            if (options.Progress && (steps & 8191) == 0)
                options.Progress(a.Read, b.Read);
        }
        const int c = !a.Valid ? 1 : (!b.Valid ? -1 : DCCompareKeys(a.Key, b.Key));
        if (c < 0) {
            TDCDiffRow d;
            d.Kind = dkSourceOnly;
            d.Key = DCKeyText(a.Key);
            d.SourceValues = std::move(a.Row);
            r.Rows.push_back(std::move(d));
            advance(a, source);
        } else if (c > 0) {
            TDCDiffRow d;
            d.Kind = dkTargetOnly;
            d.Key = DCKeyText(b.Key);
            d.TargetValues = std::move(b.Row);
            r.Rows.push_back(std::move(d));
            advance(b, target);
        } else {
            bool any = false;
            std::vector<bool> changed(a.Row.size(), false);
            for (size_t i = 0; i < a.Row.size() && i < b.Row.size(); ++i)
                if (!DCSameValue(a.Row[i], b.Row[i]))
                    changed[i] = any = true;
            if (any) {
                TDCDiffRow d;
                d.Kind = dkDifferent;
                d.Key = DCKeyText(a.Key);
                d.SourceValues = std::move(a.Row);
                d.TargetValues = std::move(b.Row);
                d.Changed = std::move(changed);
                r.Rows.push_back(std::move(d));
            }
            advance(a, source);
            if (!failed)
                advance(b, target);
        }
    }
    r.SourceRows = a.Read;
    r.TargetRows = b.Read;
    if (failed) {
        r.Rows.clear();
        if (failedSide) {
            r.Status = TDCRunStatus::OutOfOrder;
            r.Error = failedSide->Table.Typed.isEmpty() ? failedSide->Table.Name : failedSide->Table.Typed;
        } else {
            r.Error = error;
        }
        return r;
    }
    // Target-only rows follow the others, as the grid and the script list them.
    std::stable_partition(r.Rows.begin(), r.Rows.end(), [](const TDCDiffRow &d) { return d.Kind != dkTargetOnly; });
    if (bound) {
        r.Limited = true;
        r.LimitKey = DCKeyText(*bound);
    }
    if (options.Progress)
        options.Progress(a.Read, b.Read);
    r.Status = TDCRunStatus::Completed;
    return r;
}

TDCScript DCSyncScript(const TDCRunResult &r, const TDCSide &target)
{
    TDCScriptInput in;
    in.Dialect = target.Dialect;
    in.Table = target.Table;
    in.Columns = r.TargetColumns;
    in.KeyColumns = r.TargetKeyColumns;
    in.Booleans = r.TargetBooleans;
    in.Rows = &r.Rows;
    return BuildSyncScript(in);
}

} // namespace qv
