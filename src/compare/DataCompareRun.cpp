#include "compare/DataCompareRun.h"

#include "compare/DataCompareRead.h"
#include "platform/Catalog.h"
#include "platform/ConnectionNative.h"
#include "platform/NativeRowStream.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace qv {

namespace {

// Marks which of held's rows the target holds: "SELECT i FROM ... WHERE <condition of i>" for
// every row, asked in batches of one UNION ALL each.
bool MarkHeld(const TDCSide &target, const QString &from, std::vector<bool> &held, QString *error,
              const std::function<QString(size_t)> &condition)
{
    constexpr size_t Batch = 100; // Firebird takes at most 255 branches of one UNION
    for (size_t first = 0; first < held.size(); first += Batch) {
        QStringList branches;
        for (size_t i = first; i < std::min(held.size(), first + Batch); ++i)
            branches << QStringLiteral("SELECT ") + QString::number(i) + from + condition(i);
        QSqlQuery q(target.Db);
        q.setForwardOnly(true);
        if (!q.exec(branches.join(QStringLiteral(" UNION ALL ")))) {
            *error = DriverErrorText(target.Db, q.lastError());
            return false;
        }
        while (q.next()) {
            const qlonglong i = q.value(0).toLongLong();
            if (i >= 0 && size_t(i) < held.size())
                held[size_t(i)] = true;
        }
    }
    return true;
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

// A key text as a MySQL collation compares it: trailing blanks never count (but for a NO PAD
// collation), letter case and accents not where the collation is case-blind (_ci, _ai; a _ci
// one of MySQL's without _as is accent-blind too).
QString CollationFolded(const QString &text, const QString &collation)
{
    const QStringList parts = collation.toLower().split(QLatin1Char('_'));
    QString out = text;
    if (!parts.contains(QLatin1String("nopad")))
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
    const bool caseBlind = parts.contains(QLatin1String("ci"));
    if (caseBlind)
        out = out.toCaseFolded();
    if (parts.contains(QLatin1String("ai")) || (caseBlind && !parts.contains(QLatin1String("as")))) {
        QString bare;
        for (const QChar c : out.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing)
                bare += c;
        out = bare;
    }
    return out;
}

// A key the target holds its rows apart by (the compare's key, a unique index): its parts as positions in
// the compared columns, the target's names of them and the collation each compares its text by (empty: as
// it stands).
struct TTargetKey {
    std::vector<int> Pos;
    QStringList Names;
    QStringList Collations;
    // Firebird's unique index over several columns holds two rows equal where their values and NULLs
    // match (only a key all of NULL is free), which the other engines hold apart.
    bool NullsEqual = false;
};

bool FindColliding(TDCRunResult &r, const TDCSide &target, const std::vector<TTargetKey> &keys, QString *error);

// A foreign key of the target table to another table, by positions in the compared columns.
struct TParentKey {
    std::vector<int> Pos;
    QStringList RefNames;
    TDCTable Parent;
};

bool FindWithoutParent(TDCRunResult &r, const TDCSide &target, const std::vector<TParentKey> &keys, QString *error);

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
    std::optional<std::vector<TDCColumn>> src = DCProbeColumns(source.Db, source.Dialect, source.Table, &error);
    if (!src) {
        r.Error = error;
        return r;
    }
    std::optional<std::vector<TDCColumn>> tgt = DCProbeColumns(target.Db, target.Dialect, target.Table, &error);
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
        // A CHAR(n) beside a text column of an engine that keeps trailing blanks (SQLite's CHAR):
        // both are compared as the CHAR holds them, blanks at the end not counting. A key keeps
        // its own form, which its read order relies on.
        // Likewise a date or time beside a column of no declared form (SQLite's, which holds the text
        // as written: '... 00:00:00.000' is the other side's '... 00:00:00').
        TDCColumn &sc = (*src)[size_t(i)], &tc = (*tgt)[size_t(j)];
        // The target's own type, before it reads as the source's: SQLite's text holds any date as written.
        const bool moment = tc.Form == TDCForm::Date || tc.Form == TDCForm::DateTime;
        if (!key.Columns.contains(srcNames[i], Qt::CaseInsensitive)) {
            const bool padded = (sc.Form == TDCForm::PaddedText) != (tc.Form == TDCForm::PaddedText) && DCIsTextColumn(sc) && DCIsTextColumn(tc);
            if (padded)
                sc.Form = tc.Form = TDCForm::PaddedText;
            auto temporal = [](TDCForm f) { return f == TDCForm::Date || f == TDCForm::Time || f == TDCForm::DateTime; };
            if (sc.Form == TDCForm::Auto && temporal(tc.Form))
                sc.Form = tc.Form;
            else if (tc.Form == TDCForm::Auto && temporal(sc.Form))
                tc.Form = sc.Form;
        } else {
            // Only a SQLite key of a type name without text affinity (serial) beside a text key (the
            // text another engine maps such a name to) reads and orders its numbers as their text, as
            // the other side holds them: else the two sides would never meet.
            auto asText = [](TDCColumn &own, const TDCColumn &other) {
                if (own.AnyValue && own.Form == TDCForm::Auto && (other.Form == TDCForm::Text || other.Form == TDCForm::PaddedText ||
                                                                  (!other.AnyValue && DCIsTextColumn(other))))
                    own.Form = other.Form == TDCForm::PaddedText ? TDCForm::PaddedText : TDCForm::Text;
            };
            asText(sc, tc);
            asText(tc, sc);
        }
        r.Columns << srcNames[i];
        r.TargetColumns << tgtNames[j];
        TDCTargetColumn t;
        t.Boolean = (*tgt)[size_t(j)].Type == QMetaType::Bool;
        t.Bits = (*tgt)[size_t(j)].Form == TDCForm::Bits || (*tgt)[size_t(j)].Form == TDCForm::BitBytes;
        t.BitWidth = (*tgt)[size_t(j)].Form == TDCForm::Bits ? (*tgt)[size_t(j)].Width : 0;
        t.Moment = moment;
        r.Targets.push_back(t);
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
            r.Targets.clear();
            return r;
        }
        keyPos.push_back(p);
        r.KeyColumns << r.Columns[p];
        r.TargetKeyColumns << r.TargetColumns[p];
    }

    // The target's catalogue tells what the script must not write (generated columns), the order
    // it must insert in (keys to the table itself) and how the target compares its key texts.
    std::vector<TTargetKey> targetKeys;
    std::vector<TParentKey> parentKeys;
    if (target.Dialect != sdStandard) {
        const TCatalogScope scope = TCatalogScope::Of(target.Table.Schema, target.Table.Name);
        const TCatalogList<TCatalogColumn> columns = ReadCatalogColumns(target.Db, target.Dialect, scope);
        const TCatalogList<TCatalogForeignKey> keys = columns.Ok ? ReadCatalogForeignKeys(target.Db, target.Dialect, scope)
                                                                 : TCatalogList<TCatalogForeignKey>();
        if (!columns.Ok || !keys.Ok) {
            r.Error = columns.Ok ? keys.Error : columns.Error;
            return r;
        }
        for (const TCatalogColumn &c : columns.Items) {
            const int p = IndexOfName(r.TargetColumns, c.Name);
            if (p >= 0) {
                r.Targets[size_t(p)].Generated = c.Generated != TCatalogGenerated::None;
                r.Targets[size_t(p)].AutoNumber = c.Identity;
            }
        }
        // MySQL's collations hold texts equal that differ in case or accents: the key and each unique index may
        // then refuse a new row the source holds apart.
        if (target.Dialect == sdMySQL) {
            auto collationOf = [&](const QString &name) {
                const auto c = std::find_if(columns.Items.cbegin(), columns.Items.cend(), [&](const TCatalogColumn &c) { return c.Name == name; });
                return c != columns.Items.cend() ? c->Collation : QString();
            };
            TTargetKey own;
            own.Pos = keyPos;
            own.Names = r.TargetKeyColumns;
            for (const QString &k : r.TargetKeyColumns)
                own.Collations << collationOf(k);
            targetKeys.push_back(own);
            const TCatalogList<TCatalogIndex> indexes = ReadCatalogIndexes(target.Db, target.Dialect, scope);
            if (!indexes.Ok) {
                r.Error = indexes.Error;
                return r;
            }
            for (const TCatalogIndex &ix : indexes.Items) {
                if (!ix.Unique || ix.PrimaryKey || ix.Partial)
                    continue;
                TTargetKey u;
                for (const QString &c : ix.Columns()) {
                    const int p = IndexOfName(r.TargetColumns, c);
                    if (p < 0)
                        break;
                    u.Pos.push_back(p);
                    u.Names << r.TargetColumns[p];
                    u.Collations << collationOf(r.TargetColumns[p]);
                }
                if (!u.Pos.empty() && u.Pos.size() == size_t(ix.Columns().size()))
                    targetKeys.push_back(u);
            }
        }
        // SQLite holds its foreign keys only where the session asks it to.
        bool enforced = target.Dialect != sdSQLite;
        if (!enforced) {
            QSqlQuery q(target.Db);
            enforced = q.exec(QStringLiteral("PRAGMA foreign_keys")) && q.next() && q.value(0).toInt() == 1;
        }
        if (target.Dialect == sdFirebird || target.Dialect == sdInterBase) {
            const TCatalogList<TCatalogIndex> indexes = ReadCatalogIndexes(target.Db, target.Dialect, scope);
            if (!indexes.Ok) {
                r.Error = indexes.Error;
                return r;
            }
            for (const TCatalogIndex &ix : indexes.Items) {
                if (!ix.Unique || ix.PrimaryKey || ix.Partial || ix.Columns().size() < 2)
                    continue;
                TTargetKey u;
                u.NullsEqual = true;
                for (const QString &c : ix.Columns()) {
                    const int p = IndexOfName(r.TargetColumns, c);
                    if (p < 0)
                        break;
                    u.Pos.push_back(p);
                    u.Names << r.TargetColumns[p];
                    u.Collations << QString();
                }
                if (u.Pos.size() == size_t(ix.Columns().size()))
                    targetKeys.push_back(u);
            }
        }
        for (const TCatalogForeignKey &k : keys.Items) {
            if (k.RefTable != target.Table.Name || (!k.RefSchema.isEmpty() && !target.Table.Schema.isEmpty() && k.RefSchema != target.Table.Schema)) {
                TParentKey p;
                for (const QString &c : k.Columns)
                    p.Pos.push_back(IndexOfName(r.TargetColumns, c));
                p.RefNames = k.RefColumns;
                p.Parent.Schema = k.RefSchema.isEmpty() || target.Dialect == sdSQLite ? target.Table.Schema : k.RefSchema;
                p.Parent.Name = k.RefTable;
                if (enforced && !p.Pos.empty() && p.RefNames.size() == qsizetype(p.Pos.size()) &&
                    std::none_of(p.Pos.begin(), p.Pos.end(), [](int i) { return i < 0; }))
                    parentKeys.push_back(std::move(p));
                continue;
            }
            TDCSelfReference ref;
            for (const QString &c : k.Columns)
                ref.Columns.push_back(IndexOfName(r.TargetColumns, c));
            for (const QString &c : k.RefColumns)
                ref.RefColumns.push_back(IndexOfName(r.TargetColumns, c));
            if (std::none_of(ref.Columns.begin(), ref.Columns.end(), [](int p) { return p < 0; }) &&
                std::none_of(ref.RefColumns.begin(), ref.RefColumns.end(), [](int p) { return p < 0; }))
                r.SelfReferences.push_back(std::move(ref));
        }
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
        std::vector<TDCKeyOrder> keyOrders;
        for (int p : keyPos)
            keyOrders.push_back(DCKeyOrderOf(columns[size_t(p)]));
        reader.Limit = options.Limit;
        reader.KeyPos = keyPos;
        const QString sql = DCSelectSQL(side.Dialect, side.Table, names, keyNames, keyOrders, fetch, forms);
        reader.Source = DCOpenRows(side.Db, sql, std::move(columns), native, &error);
        return reader.Source != nullptr;
    };
    TReader a, b;
    if (!open(source, *src, srcIdx, r.Columns, r.KeyColumns, a) || !open(target, *tgt, tgtIdx, r.TargetColumns, r.TargetKeyColumns, b)) {
        r.Error = error;
        return r;
    }

    // Times compare to the fraction both sides keep: a digit one side cannot hold is no difference a sync could mend.
    const int sourceFraction = DialectInfo(source.Dialect).DataCompare.TimeFraction, targetFraction = DialectInfo(target.Dialect).DataCompare.TimeFraction;
    const int fraction = sourceFraction > 0 && targetFraction > 0 ? std::min(sourceFraction, targetFraction) : std::max(sourceFraction, targetFraction);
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
                if (fraction > 0 ? !DCSameValue(DCCutFraction(a.Row[i], fraction), DCCutFraction(b.Row[i], fraction))
                                 : !DCSameValue(a.Row[i], b.Row[i]))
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
    if (!FindColliding(r, target, targetKeys, &error) || !FindWithoutParent(r, target, parentKeys, &error)) {
        r.Rows.clear();
        r.Error = error;
        return r;
    }
    // MariaDB's zero date ('0000-00-00') stands for no date, which no other engine's date type holds:
    // such a row is named and left out before the script runs, not refused half way.
    if (target.Dialect != sdMySQL)
        for (const TDCDiffRow &d : r.Rows) {
            if (d.Kind == dkTargetOnly || r.Colliding.contains(d.Key) || r.WithoutParent.contains(d.Key))
                continue;
            for (size_t i = 0; i < d.SourceValues.size() && i < r.Targets.size(); ++i)
                if (r.Targets[i].Moment && !r.Targets[i].Generated && (d.Kind == dkSourceOnly || (i < d.Changed.size() && d.Changed[i])) &&
                    d.SourceValues[i].Text.startsWith(QLatin1String("0000-00-00"))) {
                    r.Unheld << d.Key;
                    break;
                }
        }
    // A row of the table itself that goes out takes the rows that reference it along.
    r.WithoutParent += DCReferencingLeftOut(r.Rows, r.SelfReferences, r.Colliding + r.WithoutParent + r.Unheld);
    r.Status = TDCRunStatus::Completed;
    return r;
}

namespace {

// The keys of the rows to insert or change that the target would hold equal to another row under one
// of its keys' collations, or with Firebird's NULL parts: they go into r.Colliding. Elsewhere a part of
// NULL never collides.
bool FindColliding(TDCRunResult &r, const TDCSide &target, const std::vector<TTargetKey> &keys, QString *error)
{
    std::vector<const TDCDiffRow *> inserts;
    for (const TDCDiffRow &d : r.Rows)
        if (d.Kind != dkTargetOnly)
            inserts.push_back(&d);
    QSet<QString> colliding;
    for (const TTargetKey &k : keys) {
        if (!k.NullsEqual && std::all_of(k.Collations.cbegin(), k.Collations.cend(), [](const QString &c) { return c.isEmpty(); }))
            continue;
        auto folded = [&](const TDCValues &key) {
            QString out;
            for (size_t i = 0; i < key.size(); ++i) {
                const QString &c = k.Collations.value(int(i));
                out += key[i].IsNull() ? QString(QChar(0x1E))
                                       : (key[i].Kind == TDCValueKind::Text && !c.isEmpty() ? CollationFolded(key[i].Text, c) : key[i].Text);
                out += QChar(0x1F);
            }
            return out;
        };
        auto keyOf = [&](const TDCValues &values) {
            TDCValues key;
            for (int p : k.Pos)
                key.push_back(values[size_t(p)]);
            return key;
        };
        auto hasNull = [&k](const TDCValues &key) {
            const auto null = [](const TDCValue &v) { return v.IsNull(); };
            return k.NullsEqual ? std::all_of(key.begin(), key.end(), null) : std::any_of(key.begin(), key.end(), null);
        };
        // Two new rows of one key under the collation: the first goes in. A changed row counts where the
        // change reaches the key.
        QSet<QString> taken;
        std::vector<const TDCDiffRow *> keyed;
        for (const TDCDiffRow *d : inserts) {
            const TDCValues key = keyOf(d->SourceValues);
            if (hasNull(key))
                continue;
            if (d->Kind == dkDifferent &&
                std::none_of(k.Pos.begin(), k.Pos.end(), [&](int p) { return size_t(p) < d->Changed.size() && d->Changed[size_t(p)]; }))
                continue;
            const QString f = folded(key);
            if (taken.contains(f))
                colliding.insert(d->Key);
            taken.insert(f);
            keyed.push_back(d);
        }
        // A new row whose key the target already holds with the same values and NULLs: the engine itself says which,
        // by its own types, one branch of a UNION ALL a row.
        if (k.NullsEqual) {
            std::vector<bool> held(keyed.size(), false);
            const QString from = QStringLiteral(" FROM ") + DCQualifiedName(target.Table, target.Dialect) + QStringLiteral(" WHERE ");
            // The index holds at most one row a key.
            if (!MarkHeld(target, from, held, error, [&](size_t i) {
                    const TDCValues key = keyOf(keyed[i]->SourceValues);
                    QStringList terms;
                    for (qsizetype p = 0; p < k.Names.size(); ++p)
                        terms << QuoteSqlIdent(k.Names[p], target.Dialect) + QStringLiteral(" IS NOT DISTINCT FROM ") +
                                     (key[size_t(p)].IsNull() ? QStringLiteral("NULL") : DCSqlValue(key[size_t(p)], target.Dialect));
                    return terms.join(QStringLiteral(" AND "));
                }))
                return false;
            for (size_t i = 0; i < keyed.size(); ++i)
                if (held[i])
                    colliding.insert(keyed[i]->Key);
            continue;
        }
        // A new row whose key the target already holds under its collation: the engine itself says which.
        QStringList idents;
        for (const QString &n : k.Names)
            idents << QuoteSqlIdent(n, target.Dialect);
        const QString head = QStringLiteral("SELECT ") + idents.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                             DCQualifiedName(target.Table, target.Dialect) + QStringLiteral(" WHERE (") + idents.join(QStringLiteral(", ")) +
                             QStringLiteral(") IN (");
        QSet<QString> held;
        constexpr size_t Batch = 500;
        for (size_t from = 0; from < keyed.size(); from += Batch) {
            QStringList tuples;
            for (size_t i = from; i < std::min(keyed.size(), from + Batch); ++i) {
                QStringList values;
                for (const TDCValue &v : keyOf(keyed[i]->SourceValues))
                    values << DCSqlValue(v, target.Dialect);
                tuples << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
            QSqlQuery q(target.Db);
            q.setForwardOnly(true);
            if (!q.exec(head + tuples.join(QStringLiteral(", ")) + QLatin1Char(')'))) {
                *error = DriverErrorText(target.Db, q.lastError());
                return false;
            }
            while (q.next()) {
                TDCValues key;
                for (int i = 0; i < idents.size(); ++i)
                    key.push_back(DCValueOf(q.value(i), QMetaType::Type(q.value(i).typeId()), TDCForm::Auto));
                held.insert(folded(key));
            }
        }
        // A row to change may hold the value itself already, in another case: the key holds one row a value.
        for (const TDCDiffRow *d : keyed) {
            const QString f = folded(keyOf(d->SourceValues));
            const bool itself = d->Kind == dkDifferent && !hasNull(keyOf(d->TargetValues)) && folded(keyOf(d->TargetValues)) == f;
            if (held.contains(f) && !itself)
                colliding.insert(d->Key);
        }
    }
    for (const TDCDiffRow *d : inserts)
        if (colliding.contains(d->Key))
            r.Colliding << d->Key;
    return true;
}

// The keys of the rows to insert, or to change in a reference, whose referenced row the target's parent
// table does not hold (one left out there as a collision, or not yet synced): the engine would refuse
// them half way through the script. The engine itself matches each reference, by its own types and
// collations, one branch of a UNION ALL a distinct reference. A reference with a NULL part holds.
bool FindWithoutParent(TDCRunResult &r, const TDCSide &target, const std::vector<TParentKey> &keys, QString *error)
{
    QSet<QString> orphans;
    for (const TParentKey &k : keys) {
        auto keyOf = [&](const TDCValues &values) {
            TDCValues key;
            for (int p : k.Pos)
                key.push_back(values[size_t(p)]);
            return key;
        };
        // Each distinct reference once, with the rows that hold it.
        std::vector<TDCValues> refs;
        std::vector<QStringList> holders;
        QHash<QString, size_t> seen;
        for (const TDCDiffRow &d : r.Rows) {
            if (d.Kind == dkTargetOnly || r.Colliding.contains(d.Key))
                continue;
            if (d.Kind == dkDifferent &&
                std::none_of(k.Pos.begin(), k.Pos.end(), [&](int p) { return size_t(p) < d.Changed.size() && d.Changed[size_t(p)]; }))
                continue;
            const TDCValues ref = keyOf(d.SourceValues);
            if (std::any_of(ref.begin(), ref.end(), [](const TDCValue &v) { return v.IsNull(); }))
                continue;
            const QString text = DCKeyText(ref);
            const auto at = seen.constFind(text);
            if (at != seen.constEnd()) {
                holders[*at] << d.Key;
                continue;
            }
            seen.insert(text, refs.size());
            refs.push_back(ref);
            holders.push_back({d.Key});
        }
        const QString from = QStringLiteral(" FROM ") + DCQualifiedName(k.Parent, target.Dialect) + QStringLiteral(" WHERE ");
        std::vector<bool> held(refs.size(), false);
        if (!MarkHeld(target, from, held, error, [&](size_t i) {
                QStringList terms;
                for (qsizetype p = 0; p < k.RefNames.size(); ++p)
                    terms << QuoteSqlIdent(k.RefNames[p], target.Dialect) + QStringLiteral(" = ") + DCSqlValue(refs[i][size_t(p)], target.Dialect);
                return terms.join(QStringLiteral(" AND "));
            }))
            return false;
        for (size_t i = 0; i < refs.size(); ++i)
            if (!held[i])
                for (const QString &key : holders[i])
                    orphans.insert(key);
    }
    for (const TDCDiffRow &d : r.Rows)
        if (orphans.contains(d.Key))
            r.WithoutParent << d.Key;
    return true;
}

} // namespace

TDCScript DCSyncScript(const TDCRunResult &r, const TDCSide &target)
{
    TDCScriptInput in;
    in.Dialect = target.Dialect;
    in.Table = target.Table;
    in.Columns = r.TargetColumns;
    in.KeyColumns = r.TargetKeyColumns;
    in.Targets = r.Targets;
    in.SelfReferences = r.SelfReferences;
    in.Colliding = r.Colliding;
    in.WithoutParent = r.WithoutParent;
    in.Unheld = r.Unheld;
    in.Rows = &r.Rows;
    return BuildSyncScript(in);
}

} // namespace qv
