// The difference engine of the tag compare: two snapshots paired by logical
// name, the source seen as the target's engine would hold it.
#include "compare/DBTagCompare.h"

#include "compare/SqlExpression.h"
#include "designer/SchemaDDLWriter.h"
#include "i18n/LanguageManager.h"
#include "platform/SafeFormat.h"
#include "platform/SqlQuote.h"

#include <QRegularExpression>
#include <memory>

#include <map>
#include <set>

namespace qv {

QString IndexMatchKey(const TDBTagIndex &index)
{
    QStringList cols;
    for (const QString &c : index.Columns)
        cols << c.toUpper();
    const QString prefix = index.IsPrimaryKey ? QStringLiteral("PK:") : index.IsUnique ? QStringLiteral("UQ:") : QStringLiteral("IX:");
    return prefix + cols.join(QLatin1Char(',')) + (index.Descending ? QStringLiteral(":DESC") : QString());
}

QString ForeignKeyMatchKey(const TDBTagForeignKey &key, bool foldRestrict)
{
    auto rule = [&](const QString &r) {
        const QString sql = TagFKRuleSQL(r);
        return foldRestrict && sql == QLatin1String("RESTRICT") ? QStringLiteral("NO ACTION") : sql;
    };
    QStringList cols, refs;
    for (const QString &c : key.Columns)
        cols << c.toUpper();
    for (const QString &c : key.RefColumns)
        refs << c.toUpper();
    return key.RefLogicalTable.toUpper() + QLatin1Char(':') + cols.join(QLatin1Char(',')) + QStringLiteral("->") +
           refs.join(QLatin1Char(',')) + QStringLiteral(":D=") + rule(key.OnDelete) + QStringLiteral(":U=") + rule(key.OnUpdate);
}

QString TagDiffCaption(TDBTagDiffKind kind)
{
    static const char *const captions[] = {"[T] MISSING",  "[T] EXTRA",       "[C] MISSING",       "[C] EXTRA",
                                           "[C] TYPE-DIFF", "[I] MISSING",    "[I] EXTRA",         "[K] MISSING",
                                           "[K] EXTRA",    "[C] NULL-DIFF",   "[C] DEFAULT-DIFF",  "[CK] MISSING",
                                           "[CK] EXTRA",   "[V] MISSING",     "[V] EXTRA",         "[V] DIFF"};
    return QString::fromLatin1(captions[int(kind)]);
}

int TagDiffClass(TDBTagDiffKind kind)
{
    switch (kind) {
    case dkTableExtra:
    case dkColumnExtra:
    case dkIndexExtra:
    case dkForeignKeyExtra:
    case dkCheckExtra:
    case dkViewExtra: return 1;
    case dkColumnTypeDiff:
    case dkColumnNullDiff:
    case dkColumnDefaultDiff:
    case dkViewDiff: return 2;
    default: return 0;
    }
}

TDBTagColumn TagColumnForTarget(const TDBTagColumn &column, TSQLDialect from, TSQLDialect to, TMappedType *mapped,
                                bool *defaultDropped)
{
    TDBTagColumn c = column;
    const TMappedType m = MapColumnType(column.DataType, from, to);
    c.DataType = m.Type;
    bool dropped = false;
    if (column.AutoIncrement || column.Computed)
        c.DefaultValue.clear();
    else
        c.DefaultValue = MapDefaultValue(column.DefaultValue, column.DataType, from, to, &dropped);
    if (mapped)
        *mapped = m;
    if (defaultDropped)
        *defaultDropped = dropped;
    return c;
}

namespace {

bool FirebirdFamily(TSQLDialect d) { return d == sdFirebird || d == sdInterBase; }

// Names the engine makes up for an unnamed constraint; another database has its own.
bool GeneratedConstraintName(const QString &name, TSQLDialect dialect)
{
    static const QRegularExpression firebird(QStringLiteral("^INTEG_[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression maria(QStringLiteral("^CONSTRAINT_[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    if (FirebirdFamily(dialect))
        return firebird.match(name).hasMatch();
    if (dialect == sdMySQL)
        return maria.match(name).hasMatch();
    return false;
}

} // namespace

TDBTagTable TagTableContentForTarget(const TDBTagTable &table, TSQLDialect from, TSQLDialect to,
                                     std::vector<std::pair<QString, QString>> *notes, QStringList *warnings,
                                     const TDBTagTable *targetTable)
{
    TDBTagTable t = table;
    // A column keeps the spelling the target table gives it, else the source's.
    auto spell = [&table, targetTable](const QString &name) -> QString {
        if (targetTable)
            for (const TDBTagColumn &c : targetTable->Columns)
                if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
                    return c.Name;
        for (const TDBTagColumn &c : table.Columns)
            if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
                return c.Name;
        return QString();
    };
    std::vector<TDBTagCheck> checks;
    for (const TDBTagCheck &k : table.Checks) {
        TDBTagCheck m = k;
        m.Domain.clear();
        if (!k.Column.isEmpty())
            m.Column = spell(k.Column).isEmpty() ? k.Column : spell(k.Column);
        if (from != to) {
            m.Condition = PortableCheck(k.Condition, from, to, spell);
            m.Name.clear();
            if (m.Condition.isEmpty()) {
                if (notes)
                    notes->emplace_back(QStringLiteral("tc.nc_check_not_portable"),
                                        table.LogicalName + QStringLiteral(": ") + k.Condition);
                continue;
            }
        } else if (GeneratedConstraintName(m.Name, from) || (from == sdMySQL && m.Name == m.Column)) {
            // MariaDB names a column's CHECK after the column: the target names its own.
            m.Name.clear();
        }
        checks.push_back(m);
    }
    for (TDBTagColumn &c : t.Columns) {
        TMappedType m;
        bool dropped = false;
        const TDBTagColumn original = c;
        c = TagColumnForTarget(original, from, to, &m, &dropped);
        c.Name = spell(c.Name);
        if (m.Unmapped && warnings)
            warnings->append(QStringLiteral("-- ATTENZIONE: tipo %1 della colonna %2 senza equivalente in %3, copiato com'è")
                                 .arg(original.DataType, c.Name, DDLDialectLabel(to)));
        if (!m.Note.isEmpty() && warnings)
            warnings->append(QStringLiteral("-- NOTA: colonna %1 (%2): %3").arg(c.Name, original.DataType, m.Note));
        if (dropped && warnings)
            warnings->append(QStringLiteral("-- ATTENZIONE: default %1 della colonna %2 non riportato in %3")
                                 .arg(original.DefaultValue, c.Name, DDLDialectLabel(to)));
        if (!m.Values.isEmpty()) {
            // The values an enumeration held stay the only ones the column takes.
            QStringList literals;
            for (const QString &v : m.Values)
                literals << SqlStringLiteral(v, to);
            TDBTagCheck k;
            k.Column = c.Name;
            k.Condition = QuoteSqlIdent(c.Name, to) + QStringLiteral(" IN (") + literals.join(QStringLiteral(", ")) + QLatin1Char(')');
            checks.push_back(k);
        }
    }
    t.Checks = std::move(checks);
    return t;
}

namespace {

// Upper-cased text compared by UTF-16 code unit, as std::less on QString does.
template <typename T>
std::map<QString, const T *> ByUpperName(const std::vector<T> &items, QString (*name)(const T &))
{
    std::map<QString, const T *> m;
    for (const T &x : items)
        m[name(x).toUpper()] = &x;
    return m;
}

QString JoinCols(const QStringList &cols) { return cols.join(QLatin1Char(',')); }

QString FkDetail(const TDBTagForeignKey &k)
{
    QString s = k.RefLogicalTable + QLatin1Char('(') + JoinCols(k.RefColumns) + QLatin1Char(')');
    const QString del = TagFKRuleSQL(k.OnDelete), upd = TagFKRuleSQL(k.OnUpdate);
    if (del != QLatin1String("NO ACTION"))
        s += QStringLiteral(" ON DELETE ") + del;
    if (upd != QLatin1String("NO ACTION"))
        s += QStringLiteral(" ON UPDATE ") + upd;
    return s;
}

QString IndexDetail(const TDBTagIndex &ix)
{
    return (ix.IsUnique ? QStringLiteral("UNIQUE ") : QString()) + JoinCols(ix.Columns) +
           (ix.Descending ? QStringLiteral(" DESC") : QString());
}

QString TableKey(const TDBTagTable &t) { return t.LogicalName; }
QString ViewKey(const TDBTagView &v) { return v.LogicalName; }
QString ColumnKey(const TDBTagColumn &c) { return c.Name; }

QString NullText(bool nullable) { return nullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL"); }

QString DefaultText(const TDBTagColumn &c)
{
    if (c.AutoIncrement)
        return QStringLiteral("IDENTITY");
    return c.DefaultValue.isEmpty() ? QStringLiteral("(none)") : c.DefaultValue;
}

// A key column holds no NULL on every engine but SQLite, whatever the catalogue says.
bool EffectiveNullable(const TDBTagColumn &c, TSQLDialect d) { return c.Nullable && !(c.IsPrimaryKey && d != sdSQLite); }

QString OneLine(const QString &text)
{
    QString s = text.simplified();
    return s.size() > 120 ? s.left(117) + QStringLiteral("...") : s;
}

// Physical table and view names of one side as their logical names, for view bodies.
std::function<QString(const QString &)> LogicalNames(const TDBTagSnapshot &snap)
{
    auto names = std::make_shared<std::map<QString, QString>>();
    for (const TDBTagTable &t : snap.Tables)
        (*names)[t.PhysicalName.toUpper()] = t.LogicalName;
    for (const TDBTagView &v : snap.Views)
        (*names)[v.PhysicalName.toUpper()] = v.LogicalName;
    return [names](const QString &upper) {
        auto it = names->find(upper);
        return it == names->end() ? QString() : it->second;
    };
}

QStringList Qualifiers(const TDBTagSnapshot &snap)
{
    return snap.Schema.isEmpty() ? QStringList() : QStringList{snap.Schema};
}

} // namespace

std::vector<TDBTagDiff> CompareTagSchemas(const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                                          const TDBTagSide &targetSide, const TDBTagCompareOptions &options)
{
    std::vector<TDBTagDiff> out;
    const TSQLDialect from = source.Dialect;
    const TSQLDialect to = target.Dialect != sdStandard ? target.Dialect : options.Dialect;
    const bool foldRestrict = !(from == to && (to == sdPostgreSQL || to == sdSQLite));
    const auto src = ByUpperName<TDBTagTable>(source.Tables, TableKey);
    const auto dst = ByUpperName<TDBTagTable>(target.Tables, TableKey);
    if (options.CompareTables) {
        for (const auto &[key, t] : src)
            if (!dst.count(key)) {
                TDBTagDiff d;
                d.Kind = dkTableMissing;
                d.LogicalTable = t->LogicalName;
                d.SourceTable = t->PhysicalName;
                d.TargetTable = targetSide.InitialTag + t->LogicalName + targetSide.FinalTag;
                d.SourceDetail = QString::number(t->Columns.size()) + QStringLiteral(" col");
                out.push_back(d);
            }
        for (const auto &[key, t] : dst)
            if (!src.count(key)) {
                TDBTagDiff d;
                d.Kind = dkTableExtra;
                d.LogicalTable = t->LogicalName;
                d.TargetTable = t->PhysicalName;
                d.TargetDetail = QString::number(t->Columns.size()) + QStringLiteral(" col");
                out.push_back(d);
            }
    }
    for (const auto &[key, s] : src) {
        auto found = dst.find(key);
        if (found == dst.end())
            continue;
        const TDBTagTable *t = found->second;
        const TDBTagTable m = TagTableContentForTarget(*s, from, to, nullptr, nullptr, t);
        auto diff = [&](TDBTagDiffKind kind, const QString &object) {
            TDBTagDiff d;
            d.Kind = kind;
            d.LogicalTable = s->LogicalName;
            d.SourceTable = s->PhysicalName;
            d.TargetTable = t->PhysicalName;
            d.ObjectName = object;
            return d;
        };
        if (options.CompareColumns) {
            const auto sc = ByUpperName<TDBTagColumn>(s->Columns, ColumnKey);
            const auto mc = ByUpperName<TDBTagColumn>(m.Columns, ColumnKey);
            const auto tc = ByUpperName<TDBTagColumn>(t->Columns, ColumnKey);
            for (const auto &[ck, c] : sc) {
                auto other = tc.find(ck);
                if (other == tc.end()) {
                    TDBTagDiff d = diff(dkColumnMissing, c->Name);
                    d.SourceDetail = c->DataType;
                    out.push_back(d);
                    continue;
                }
                const TDBTagColumn &want = *mc.at(ck), &have = *other->second;
                if (CanonicalDataType(want.DataType, to) != CanonicalDataType(have.DataType, to)) {
                    TDBTagDiff d = diff(dkColumnTypeDiff, c->Name);
                    d.SourceDetail = c->DataType;
                    d.TargetDetail = have.DataType;
                    out.push_back(d);
                }
                if (EffectiveNullable(want, to) != EffectiveNullable(have, to)) {
                    TDBTagDiff d = diff(dkColumnNullDiff, c->Name);
                    d.SourceDetail = NullText(EffectiveNullable(want, to));
                    d.TargetDetail = NullText(EffectiveNullable(have, to));
                    out.push_back(d);
                }
                // A computed column has no default of its own to compare.
                if (!want.Computed && !have.Computed &&
                    (want.AutoIncrement != have.AutoIncrement ||
                     (!want.AutoIncrement && CanonicalDefault(want.DefaultValue, want.DataType, to) !=
                                                 CanonicalDefault(have.DefaultValue, have.DataType, to)))) {
                    TDBTagDiff d = diff(dkColumnDefaultDiff, c->Name);
                    d.SourceDetail = DefaultText(*c);
                    d.TargetDetail = DefaultText(have);
                    out.push_back(d);
                }
            }
            for (const auto &[ck, c] : tc)
                if (!sc.count(ck)) {
                    TDBTagDiff d = diff(dkColumnExtra, c->Name);
                    d.TargetDetail = c->DataType;
                    out.push_back(d);
                }
            // CHECKs pair by their canonical condition, each target check used once.
            std::multiset<QString> have;
            for (const TDBTagCheck &k : t->Checks)
                have.insert(CanonicalCheck(k.Condition, to));
            std::multiset<QString> wanted;
            for (const TDBTagCheck &k : m.Checks) {
                const QString canon = CanonicalCheck(k.Condition, to);
                wanted.insert(canon);
                auto it = have.find(canon);
                if (it != have.end()) {
                    have.erase(it);
                    continue;
                }
                TDBTagDiff d = diff(dkCheckMissing, k.Name);
                d.SourceDetail = k.Condition;
                out.push_back(d);
            }
            for (const TDBTagCheck &k : t->Checks) {
                const QString canon = CanonicalCheck(k.Condition, to);
                auto it = wanted.find(canon);
                if (it != wanted.end()) {
                    wanted.erase(it);
                    continue;
                }
                TDBTagDiff d = diff(dkCheckExtra, k.Name);
                d.TargetDetail = k.Condition;
                out.push_back(d);
            }
        }
        if (options.CompareIndexes) {
            const QStringList sk0 = TagPrimaryKeyOf(m), tk0 = TagPrimaryKeyOf(*t);
            if (QString(sk0.join(QLatin1Char(','))).toUpper() != QString(tk0.join(QLatin1Char(','))).toUpper()) {
                if (!sk0.isEmpty()) {
                    TDBTagDiff d = diff(dkIndexMissing, QStringLiteral("PRIMARY KEY"));
                    d.SourceDetail = JoinCols(sk0);
                    out.push_back(d);
                }
                if (!tk0.isEmpty()) {
                    QString name = QStringLiteral("PRIMARY KEY");
                    for (const TDBTagIndex &ix : t->Indexes)
                        if (ix.IsPrimaryKey)
                            name = ix.Constraint.isEmpty() ? ix.Name : ix.Constraint;
                    TDBTagDiff d = diff(dkIndexExtra, name);
                    d.TargetDetail = JoinCols(tk0);
                    out.push_back(d);
                }
            }
            std::set<QString> sk, tk;
            for (const TDBTagIndex &ix : s->Indexes)
                sk.insert(IndexMatchKey(ix));
            for (const TDBTagIndex &ix : t->Indexes)
                tk.insert(IndexMatchKey(ix));
            for (const TDBTagIndex &ix : s->Indexes)
                if (!ix.IsPrimaryKey && !tk.count(IndexMatchKey(ix))) {
                    TDBTagDiff d = diff(dkIndexMissing, ix.Name);
                    d.SourceDetail = IndexDetail(ix);
                    out.push_back(d);
                }
            for (const TDBTagIndex &ix : t->Indexes)
                if (!ix.IsPrimaryKey && !sk.count(IndexMatchKey(ix))) {
                    TDBTagDiff d = diff(dkIndexExtra, ix.Name);
                    d.TargetDetail = IndexDetail(ix);
                    out.push_back(d);
                }
        }
        if (options.CompareForeignKeys) {
            std::set<QString> sk, tk;
            for (const TDBTagForeignKey &k : s->ForeignKeys)
                sk.insert(ForeignKeyMatchKey(k, foldRestrict));
            for (const TDBTagForeignKey &k : t->ForeignKeys)
                tk.insert(ForeignKeyMatchKey(k, foldRestrict));
            for (const TDBTagForeignKey &k : s->ForeignKeys)
                if (!tk.count(ForeignKeyMatchKey(k, foldRestrict))) {
                    TDBTagDiff d = diff(dkForeignKeyMissing, k.Name);
                    d.SourceDetail = FkDetail(k);
                    out.push_back(d);
                }
            for (const TDBTagForeignKey &k : t->ForeignKeys)
                if (!sk.count(ForeignKeyMatchKey(k, foldRestrict))) {
                    TDBTagDiff d = diff(dkForeignKeyExtra, k.Name);
                    d.TargetDetail = FkDetail(k);
                    out.push_back(d);
                }
        }
    }
    if (options.CompareTables) {
        const auto sv = ByUpperName<TDBTagView>(source.Views, ViewKey);
        const auto tv = ByUpperName<TDBTagView>(target.Views, ViewKey);
        const auto srcNames = LogicalNames(source), dstNames = LogicalNames(target);
        for (const auto &[key, v] : sv) {
            TDBTagDiff d;
            d.LogicalTable = v->LogicalName;
            d.SourceTable = v->PhysicalName;
            d.ObjectName = v->LogicalName;
            auto other = tv.find(key);
            if (other == tv.end()) {
                d.Kind = dkViewMissing;
                d.TargetTable = targetSide.InitialTag + v->LogicalName + targetSide.FinalTag;
                d.SourceDetail = OneLine(v->Body);
                out.push_back(d);
                continue;
            }
            // A body is the engine's own text: only two bodies of one engine compare.
            if (from != to)
                continue;
            const QString a = CanonicalViewBody(v->Body, from, Qualifiers(source), srcNames);
            const QString b = CanonicalViewBody(other->second->Body, to, Qualifiers(target), dstNames);
            if (a != b) {
                d.Kind = dkViewDiff;
                d.TargetTable = other->second->PhysicalName;
                d.SourceDetail = OneLine(v->Body);
                d.TargetDetail = OneLine(other->second->Body);
                out.push_back(d);
            }
        }
        for (const auto &[key, v] : tv)
            if (!sv.count(key)) {
                TDBTagDiff d;
                d.Kind = dkViewExtra;
                d.LogicalTable = v->LogicalName;
                d.TargetTable = v->PhysicalName;
                d.ObjectName = v->LogicalName;
                d.TargetDetail = OneLine(v->Body);
                out.push_back(d);
            }
    }
    return out;
}

QStringList TagNotCompared(const TDBTagSnapshot &source, const TDBTagSnapshot &target)
{
    QStringList lines;
    lines << Tr(QStringLiteral("tc.nc_never"));
    if (source.Dialect != target.Dialect && (!source.Views.empty() || !target.Views.empty()))
        lines << Tr(QStringLiteral("tc.nc_view_bodies"));
    // Each kind of note once, with every object it names.
    std::vector<std::pair<QString, QStringList>> grouped;
    auto add = [&](const QString &key, const QString &object) {
        for (auto &[k, objects] : grouped)
            if (k == key) {
                if (!objects.contains(object))
                    objects << object;
                return;
            }
        grouped.emplace_back(key, QStringList{object});
    };
    for (const TDBTagSnapshot *snap : {&source, &target})
        for (const auto &[key, object] : snap->NotCompared)
            add(key, object);
    std::vector<std::pair<QString, QString>> mapped;
    for (const TDBTagTable &t : source.Tables)
        TagTableContentForTarget(t, source.Dialect, target.Dialect, &mapped, nullptr);
    for (const auto &[key, object] : mapped)
        add(key, object);
    for (const auto &[key, objects] : grouped)
        lines << Fmt(Tr(key), objects.join(QStringLiteral(", ")));
    return lines;
}

} // namespace qv
