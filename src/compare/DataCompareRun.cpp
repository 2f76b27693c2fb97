#include "compare/DataCompareRun.h"

#include "platform/ConnectionNative.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <memory>
#include <optional>

namespace qv {

namespace {

struct TProbe {
    QStringList Names;
    std::vector<QMetaType::Type> Types;
};

// The columns of a table and their types, without reading a row.
std::optional<TProbe> ProbeTable(const TDCSide &side, QString *error)
{
    QSqlQuery q(side.Db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM ") + DCQualifiedName(side.Table, side.Dialect) + QStringLiteral(" WHERE 1=0"))) {
        *error = DriverErrorText(side.Db, q.lastError());
        return std::nullopt;
    }
    TProbe p;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        p.Names << rec.fieldName(i);
        p.Types.push_back(QMetaType::Type(rec.field(i).metaType().id()));
    }
    return p;
}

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

struct TRowItem {
    TDCValues Values;
    TDCValues Key;
};

void FillRow(const QSqlQuery &q, const std::vector<QMetaType::Type> &types, const std::vector<int> &keyPos, TRowItem &out)
{
    const size_t n = types.size();
    out.Values.resize(n);
    for (size_t i = 0; i < n; ++i)
        out.Values[i] = DCValueOf(q.value(int(i)), types[i]);
    out.Key.resize(keyPos.size());
    for (size_t k = 0; k < keyPos.size(); ++k)
        out.Key[k] = out.Values[size_t(keyPos[k])];
}

// The rows of one side in the order the statement gives them.
class TRowSource {
public:
    virtual ~TRowSource() = default;
    // False at the end; Error then tells a failure from the end of the rows.
    virtual bool Next(TRowItem &out) = 0;
    QString Error;
};

// Reads on the calling thread, through the side's own connection.
class TInlineSource : public TRowSource {
public:
    TInlineSource(const QSqlDatabase &db, std::vector<QMetaType::Type> types, std::vector<int> keyPos)
        : FDb(db), FQuery(db), FTypes(std::move(types)), FKeyPos(std::move(keyPos))
    {
        FQuery.setForwardOnly(true);
        // Exact decimals as their text: no rounding through double, and no conversion both ways.
        FQuery.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    bool Open(const QString &sql)
    {
        if (FQuery.exec(sql))
            return true;
        Error = DriverErrorText(FDb, FQuery.lastError());
        return false;
    }
    bool Next(TRowItem &out) override
    {
        if (!FQuery.next()) {
            if (FQuery.lastError().isValid())
                Error = DriverErrorText(FDb, FQuery.lastError());
            return false;
        }
        FillRow(FQuery, FTypes, FKeyPos, out);
        return true;
    }

private:
    QSqlDatabase FDb;
    QSqlQuery FQuery;
    std::vector<QMetaType::Type> FTypes;
    std::vector<int> FKeyPos;
};

// One side in key order, with the checks the merge relies on.
struct TReader {
    std::unique_ptr<TRowSource> Source;
    qint64 Limit = 0;
    qint64 Read = 0;
    bool Valid = false;     // Row holds the current row
    TDCValues Row;
    TDCValues Key;
    TDCValues LastKey;
    bool HasLast = false;
    TRowItem Scratch; // the next row is read into it, so its buffers are reused from row to row
};

} // namespace

TDCRunResult DCRunCompare(const TDCSide &source, const TDCSide &target, const TDCRunOptions &options)
{
    TDCRunResult r;
    auto cancelled = [&] { return options.Cancel && options.Cancel->load(std::memory_order_relaxed); };

    QString error;
    const std::optional<TProbe> src = ProbeTable(source, &error);
    if (!src) {
        r.Error = error;
        return r;
    }
    const std::optional<TProbe> tgt = ProbeTable(target, &error);
    if (!tgt) {
        r.Error = error;
        return r;
    }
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
    std::vector<bool> targetPaired(size_t(tgt->Names.size()), false);
    for (int i = 0; i < src->Names.size(); ++i) {
        const int j = IndexOfName(tgt->Names, src->Names[i]);
        if (j < 0 || targetPaired[size_t(j)]) {
            r.SourceOnlyColumns << src->Names[i];
            continue;
        }
        targetPaired[size_t(j)] = true;
        srcIdx.push_back(i);
        tgtIdx.push_back(j);
        r.Columns << src->Names[i];
        r.TargetColumns << tgt->Names[j];
    }
    for (int j = 0; j < tgt->Names.size(); ++j)
        if (!targetPaired[size_t(j)])
            r.TargetOnlyColumns << tgt->Names[j];

    std::vector<int> keyPos;
    for (const QString &k : key.Columns) {
        const int p = IndexOfName(r.Columns, k);
        if (p < 0) {
            r.Status = TDCRunStatus::KeyNotInTarget;
            r.Error = k;
            r.Columns.clear();
            r.TargetColumns.clear();
            return r;
        }
        keyPos.push_back(p);
        r.KeyColumns << r.Columns[p];
        r.TargetKeyColumns << r.TargetColumns[p];
    }

    // Reading one row more than the limit tells whether the limit cut the side.
    const qint64 fetch = options.Limit > 0 ? options.Limit + 1 : 0;
    auto open = [&](const TDCSide &side, const TProbe &probe, const std::vector<int> &idx, const QStringList &names,
                    const QStringList &keyNames, TReader &reader) {
        std::vector<bool> textKeys;
        for (int p : keyPos) {
            const QMetaType::Type t = probe.Types[size_t(idx[size_t(p)])];
            textKeys.push_back(t == QMetaType::QString || t == QMetaType::QChar);
        }
        std::vector<QMetaType::Type> types;
        for (int i : idx)
            types.push_back(probe.Types[size_t(i)]);
        reader.Limit = options.Limit;
        const QString sql = DCSelectSQL(side.Dialect, side.Table, names, keyNames, textKeys, fetch);
        auto source = std::make_unique<TInlineSource>(side.Db, std::move(types), keyPos);
        const bool ok = source->Open(sql);
        error = source->Error;
        reader.Source = std::move(source);
        return ok;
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
        TRowItem &item = s.Scratch;
        for (;;) {
            if (s.Limit > 0 && s.Read >= s.Limit) {
                if (s.Source->Next(item)) {
                    if (s.HasLast && (!bound || DCCompareKeys(s.LastKey, *bound) < 0))
                        bound = s.LastKey;
                    if (!s.HasLast && !bound)
                        bound = TDCValues();
                }
                return;
            }
            if (!s.Source->Next(item)) {
                if (!s.Source->Error.isEmpty()) {
                    error = s.Source->Error;
                    failed = true;
                }
                return;
            }
            ++s.Read;
            std::swap(s.Row, item.Values);
            std::swap(s.Key, item.Key);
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

} // namespace qv
