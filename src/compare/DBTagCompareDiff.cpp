// The difference engine of the tag compare: two snapshots paired by logical
// name, the source seen as the target's engine would hold it.
#include "compare/DBTagCompare.h"
#include "compare/DBTagLookup.h"
#include "platform/SQLDialectInfo.h"

#include <QSet>
#include <algorithm>

#include "compare/SqlExpression.h"
#include "designer/SchemaDDLWriter.h"
#include "i18n/LanguageManager.h"
#include "platform/SafeFormat.h"
#include "platform/SqlQuote.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>

#include <map>
#include <set>

namespace qv {

QString IndexMatchKey(const TDBTagIndex &index, TSQLDialect dialect)
{
    QStringList cols;
    for (qsizetype i = 0; i < index.Columns.size(); ++i) {
        const size_t p = size_t(i);
        QString part = i < index.Expressions.size() && !index.Expressions[i].isEmpty()
                           ? QStringLiteral("(") + CanonicalCheck(index.Expressions[i], dialect) + QLatin1Char(')')
                           : index.Columns[i].toUpper();
        if (p < index.PrefixLengths.size() && index.PrefixLengths[p] > 0)
            part += QStringLiteral("(%1)").arg(index.PrefixLengths[p]);
        if (i < index.Collations.size() && !index.Collations[i].isEmpty())
            part += QStringLiteral(" COLLATE ") + index.Collations[i];
        if (i < index.OperatorClasses.size() && !index.OperatorClasses[i].isEmpty())
            part += QLatin1Char(' ') + index.OperatorClasses[i].toLower();
        if (p < index.DescendingParts.size() && index.DescendingParts[p])
            part += QStringLiteral(" DESC");
        if (i < index.NullsPlacement.size() && !index.NullsPlacement[i].isEmpty())
            part += QStringLiteral(" NULLS ") + index.NullsPlacement[i].toUpper();
        cols << part;
    }
    const QString prefix = index.IsPrimaryKey ? QStringLiteral("PK:") : index.IsUnique ? QStringLiteral("UQ:") : QStringLiteral("IX:");
    QString key = prefix + cols.join(QLatin1Char(',')) + (index.Descending ? QStringLiteral(":DESC") : QString());
    if (!index.Method.isEmpty())
        key += QStringLiteral(":USING ") + index.Method.toLower();
    if (!index.Included.isEmpty()) {
        QStringList carried;
        for (const QString &c : index.Included)
            carried << c.toUpper();
        key += QStringLiteral(":INCLUDE ") + carried.join(QLatin1Char(','));
    }
    if (index.NullsNotDistinct)
        key += QStringLiteral(":NULLS NOT DISTINCT");
    if (!index.StorageOptions.isEmpty()) {
        QStringList options;
        for (const QString &o : index.StorageOptions)
            options << o.toLower().remove(QLatin1Char(' '));
        options.sort();
        key += QStringLiteral(":WITH ") + options.join(QLatin1Char(','));
    }
    if (!index.Predicate.isEmpty())
        key += QStringLiteral(":WHERE ") + CanonicalCheck(index.Predicate, dialect);
    return key;
}

bool TagIndexHasKinds(const TDBTagIndex &index)
{
    const bool prefix = std::any_of(index.PrefixLengths.cbegin(), index.PrefixLengths.cend(), [](int n) { return n > 0; });
    const bool expression = std::any_of(index.Expressions.cbegin(), index.Expressions.cend(), [](const QString &e) { return !e.isEmpty(); });
    const bool mixed = std::any_of(index.DescendingParts.cbegin(), index.DescendingParts.cend(), [](bool d) { return d; });
    const bool opclass = std::any_of(index.OperatorClasses.cbegin(), index.OperatorClasses.cend(), [](const QString &c) { return !c.isEmpty(); });
    const auto any = [](const QStringList &l) { return std::any_of(l.cbegin(), l.cend(), [](const QString &c) { return !c.isEmpty(); }); };
    return prefix || expression || mixed || opclass || any(index.NullsPlacement) || any(index.Collations) || !index.Included.isEmpty() ||
           index.NullsNotDistinct || !index.StorageOptions.isEmpty() || !index.Predicate.isEmpty() || !index.Method.isEmpty();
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
    const QString schema = key.RefSchema.isEmpty() ? QString() : key.RefSchema.toUpper() + QLatin1Char('.');
    return schema + key.RefLogicalTable.toUpper() + QLatin1Char(':') + cols.join(QLatin1Char(',')) + QStringLiteral("->") +
           refs.join(QLatin1Char(',')) + QStringLiteral(":D=") + rule(key.OnDelete) + QStringLiteral(":U=") + rule(key.OnUpdate);
}

QString TagDiffCaption(TDBTagDiffKind kind)
{
    static const char *const captions[] = {"[T] MISSING",  "[T] EXTRA",       "[C] MISSING",       "[C] EXTRA",
                                           "[C] TYPE-DIFF", "[I] MISSING",    "[I] EXTRA",         "[K] MISSING",
                                           "[K] EXTRA",    "[C] NULL-DIFF",   "[C] DEFAULT-DIFF",  "[CK] MISSING",
                                           "[CK] EXTRA",   "[V] MISSING",     "[V] EXTRA",         "[V] DIFF",
                                           "[TY] MISSING", "[TY] EXTRA",      "[TY] DIFF",         "[C] KIND-DIFF",
                                           "[X] MISSING",  "[X] EXTRA",       "[T] COLLATE-DIFF",  "[T] OPTIONS-DIFF"};
    static_assert(std::size(captions) == dkTableOptionsDiff + 1);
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
    case dkViewExtra:
    case dkTypeExtra:
    case dkExclusionExtra: return 1;
    case dkColumnTypeDiff:
    case dkColumnNullDiff:
    case dkColumnDefaultDiff:
    case dkViewDiff:
    case dkTypeDiff:
    case dkColumnKindDiff:
    case dkTableCollationDiff:
    case dkTableOptionsDiff: return 2;
    default: return 0;
    }
}

namespace {

bool SqliteNeedsParentheses(const QString &value)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return false;
    if (v.startsWith(QLatin1Char('(')) && v.endsWith(QLatin1Char(')'))) {
        // Wrapped already when the first parenthesis closes at the end, quotes aside.
        int depth = 0;
        bool quoted = false;
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (v[i] == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && v[i] == QLatin1Char('('))
                ++depth;
            else if (!quoted && v[i] == QLatin1Char(')') && --depth == 0)
                return i != v.size() - 1;
        }
    }
    static const QRegularExpression literal(QStringLiteral("^([-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?|'([^']|'')*'|[xX]'[0-9A-Fa-f]*'|"
                                                           "NULL|TRUE|FALSE|CURRENT_TIME|CURRENT_DATE|CURRENT_TIMESTAMP)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !literal.match(v).hasMatch();
}

} // namespace

TDBTagColumn TagColumnForTarget(const TDBTagColumn &column, TSQLDialect from, TSQLDialect to, TMappedType *mapped,
                                bool *defaultDropped)
{
    TDBTagColumn c = column;
    TMappedType m = MapColumnType(column.DataType, from, to);
    // An identity counts in a whole number the target can count in: SQLite's only one is its
    // 64-bit INTEGER key, PostgreSQL's are its integers, which an unsigned one outgrows.
    if (column.AutoIncrement && from != to && ClassOfType(m.Type, to) == TTypeClass::Number) {
        if (to == sdSQLite)
            m.Type = QStringLiteral("INTEGER");
        else if (to == sdPostgreSQL && !m.Type.startsWith(QLatin1String("INT"), Qt::CaseInsensitive) &&
                 !m.Type.startsWith(QLatin1String("SMALLINT"), Qt::CaseInsensitive) &&
                 !m.Type.startsWith(QLatin1String("BIGINT"), Qt::CaseInsensitive))
            m.Type = QStringLiteral("BIGINT");
    }
    c.DataType = m.Type;
    bool dropped = false;
    if (from != to && to != sdMySQL)
        c.OnUpdate.clear();
    // A collation is named by its engine alone: another has none of that name.
    if (from != to)
        c.Collation.clear();
    if (column.AutoIncrement || column.Computed)
        c.DefaultValue.clear();
    else
        c.DefaultValue = MapDefaultValue(column.DefaultValue, column.DataType, from, to, &dropped);
    // SQLite takes a literal as a default, anything else in parentheses; its catalogue gives the
    // expression without them (datetime('now')).
    if (to == sdSQLite && SqliteNeedsParentheses(c.DefaultValue))
        c.DefaultValue = QLatin1Char('(') + c.DefaultValue.trimmed() + QLatin1Char(')');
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

// The bounded type a key or index column of an unbounded text or binary type takes in MariaDB
// or Firebird; empty when the type is bounded already.
QString BoundedKeyType(const QString &type, TSQLDialect to)
{
    const QString t = type.simplified().toUpper();
    static const QStringList texts = {QStringLiteral("TEXT"), QStringLiteral("TINYTEXT"), QStringLiteral("MEDIUMTEXT"),
                                      QStringLiteral("LONGTEXT"), QStringLiteral("BLOB SUB_TYPE TEXT"), QStringLiteral("BLOB SUB_TYPE 1")};
    static const QStringList binaries = {QStringLiteral("BLOB"), QStringLiteral("TINYBLOB"), QStringLiteral("MEDIUMBLOB"),
                                         QStringLiteral("LONGBLOB"), QStringLiteral("BLOB SUB_TYPE BINARY"), QStringLiteral("BLOB SUB_TYPE 0")};
    const QString base = t.section(QLatin1String(" CHARACTER SET"), 0, 0).section(QLatin1String(" COLLATE"), 0, 0);
    // Firebird's key holds about 2000 bytes, four a character: a few such columns must share it.
    if (texts.contains(base))
        return to == sdMySQL ? QStringLiteral("VARCHAR(255)") : QStringLiteral("VARCHAR(128)");
    if (binaries.contains(base))
        return to == sdMySQL ? QStringLiteral("VARBINARY(255)") : QStringLiteral("VARCHAR(255) CHARACTER SET OCTETS");
    return QString();
}

// The bytes a character takes in a Firebird 3 index key, by its character set or an alias of it: the
// set's width, but where its default collation is ICU's (GBK, CP943C, GB18030), whose sort keys are
// wider. Counted on the engine; every set not named here takes one byte (NONE, OCTETS, WIN1252...).
int FirebirdKeyCharacterBytes(const QString &charset)
{
    static const std::pair<int, QStringList> widths[] = {
        {4, {QStringLiteral("UTF8"), QStringLiteral("UTF-8"), QStringLiteral("GBK"), QStringLiteral("CP943C")}},
        {3, {QStringLiteral("UNICODE_FSS"), QStringLiteral("UTF_FSS"), QStringLiteral("SQL_TEXT")}},
        {2, {QStringLiteral("SJIS_0208"), QStringLiteral("SJIS"), QStringLiteral("EUCJ_0208"), QStringLiteral("EUCJ"),
             QStringLiteral("KSC_5601"), QStringLiteral("KSC5601"), QStringLiteral("DOS_949"), QStringLiteral("WIN_949"),
             QStringLiteral("BIG_5"), QStringLiteral("BIG5"), QStringLiteral("DOS_950"), QStringLiteral("WIN_950"),
             QStringLiteral("GB_2312"), QStringLiteral("GB2312"), QStringLiteral("DOS_936"), QStringLiteral("WIN_936")}},
        {8, {QStringLiteral("GB18030")}}};
    const QString name = charset.trimmed().toUpper();
    for (const auto &[bytes, names] : widths)
        if (names.contains(name))
            return bytes;
    return 1;
}

// Whether Firebird 3 holds an index key over these columns, as it counts them on the type each takes
// there: a text at its length times the bytes a character of its set takes (the database's default
// where the type names none), a date, time or boolean at 4, a 64-bit number at 12, any other value
// at 8. One column takes a quarter of the page less 9 bytes; the parts of a key over several are
// each padded to four bytes and take a fifth more, within a quarter less 8.
bool FirebirdKeyFits(const TDBTagTable &table, const QStringList &columns, TSQLDialect from, TSQLDialect to, int pageSize,
                     const QString &defaultCharacterSet)
{
    static const QRegularExpression sized(QStringLiteral("^(N?VARCHAR|N?CHAR|CHARACTER(?: VARYING)?|VARBINARY|BINARY)\\s*\\((\\d+)\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // An exact number of over 9 digits is held in 64 bits; a narrower one keys as any other number.
    static const QRegularExpression scaled(QStringLiteral("^(NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+)"));
    qint64 bytes = 0, padded = 0;
    for (const QString &name : columns) {
        const auto c = std::find_if(table.Columns.begin(), table.Columns.end(),
                                    [&](const TDBTagColumn &k) { return k.Name.compare(name, Qt::CaseInsensitive) == 0; });
        if (c == table.Columns.end())
            continue;
        const QString mapped = TagColumnForTarget(*c, from, to).DataType;
        const QString bounded = BoundedKeyType(mapped, to);
        const QString type = (bounded.isEmpty() ? mapped : bounded).simplified().toUpper();
        const QRegularExpressionMatch m = sized.match(type);
        qint64 part = 8;
        if (m.hasMatch()) {
            const QString named = TagCharacterSet(type);
            const int perCharacter = m.captured(1).contains(QLatin1String("BINARY"))
                                         ? 1
                                         : FirebirdKeyCharacterBytes(named.isEmpty() ? defaultCharacterSet : named);
            part = m.captured(2).toLongLong() * perCharacter;
        } else if (type == QLatin1String("DATE") || type == QLatin1String("TIME") || type.startsWith(QLatin1String("BOOL"))) {
            part = 4;
        } else if (type.startsWith(QLatin1String("BIGINT")) || scaled.match(type).captured(2).toInt() > 9) {
            part = 12;
        }
        bytes += part;
        padded += (part + 3) / 4 * 4;
    }
    return columns.size() <= 1 ? bytes <= pageSize / 4 - 9 : padded * 5 / 4 <= pageSize / 4 - 8;
}

} // namespace

const TDBTagUserType *TagUserTypeOf(const TDBTagColumn &column, const std::vector<TDBTagUserType> &types)
{
    if (column.UserType.isEmpty())
        return nullptr;
    for (const TDBTagUserType &u : types)
        if (u.Name == column.UserType)
            return &u;
    for (const TDBTagUserType &u : types)
        if (u.Name.compare(column.UserType, Qt::CaseInsensitive) == 0)
            return &u;
    return nullptr;
}

namespace {

QString EnumTypeText(const QStringList &values)
{
    QStringList q;
    for (const QString &v : values)
        q << SqlStringLiteral(v, sdMySQL);
    return QStringLiteral("ENUM(") + q.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

namespace {
QString IndexDetail(const TDBTagIndex &ix);
} // namespace

namespace {

// Whether an expression adds to or subtracts from a date or time column: each engine counts
// that in its own unit (days, an interval, digits of a number), so it means another thing elsewhere.
bool DateArithmetic(const QString &expression, const TDBTagTable &table, TSQLDialect dialect)
{
    bool dated = false, arithmetic = false;
    for (const TExpressionToken &t : TokenizeExpression(expression, dialect)) {
        if (t.Kind == TExpressionToken::Symbol && (t.Text == QLatin1String("-") || t.Text == QLatin1String("+")))
            arithmetic = true;
        if (t.Kind != TExpressionToken::Word && t.Kind != TExpressionToken::QuotedName)
            continue;
        for (const TDBTagColumn &c : table.Columns)
            if (c.Name.compare(t.Text, Qt::CaseInsensitive) == 0) {
                const TTypeClass k = ClassOfType(c.DataType, dialect);
                dated = dated || k == TTypeClass::Date || k == TTypeClass::Time || k == TTypeClass::Timestamp;
            }
    }
    return dated && arithmetic;
}

} // namespace

namespace {

bool NameFitsTarget(const QString &name, TSQLDialect to)
{
    const int most = DialectInfo(to).Limits.NameBytes;
    return most <= 0 || name.toUtf8().size() <= most;
}

const TDBTagTable *TableOf(const TDBTagSnapshot &snapshot, const QString &logical)
{
    return TTagLookupScope::Table(snapshot, logical);
}

// What a table maps within beyond its own records: the target database's page and default character
// set, which bound a Firebird key (unknown: Firebird's usual 8192 bytes in UTF8), and the tables the
// migration leaves out, by logical name (unknown: those whose own name the target cannot hold).
struct TMappingContext {
    int PageSize = 0;
    QString DefaultCharacterSet;
    std::function<bool(const QString &logical)> TableLeftOut;
    // A table neither side holds (SQLite takes a key to a table that does not exist).
    std::function<bool(const QString &logical)> TableUnknown;
    // The type the column a foreign key references takes in the target (empty: unknown); the
    // referencing column takes the same, as MariaDB and PostgreSQL want a key and its references alike.
    std::function<QString(const QString &logical, const QString &column)> ReferencedType;
    // The source schema's own functions the target lacks: a default or CHECK that calls one fails there.
    QStringList MissingFunctions;
};

// Whether an expression calls one of the functions (by its bare, quoted or schema-qualified name)
// outside its literals.
bool CallsFunction(const QString &expression, const QStringList &functions)
{
    if (functions.isEmpty())
        return false;
    const qsizetype n = expression.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = expression.at(i);
        QString name;
        if (c == QLatin1Char('\'')) {
            for (++i; i < n; ++i)
                if (expression.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && expression.at(i + 1) == QLatin1Char('\''))
                        ++i;
                    else
                        break;
                }
            ++i;
            continue;
        }
        if (c == QLatin1Char('"')) {
            const qsizetype close = expression.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                return false;
            name = expression.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i;
            while (i < n && (expression.at(i).isLetterOrNumber() || expression.at(i) == QLatin1Char('_') || expression.at(i) == QLatin1Char('$')))
                ++i;
            // An unquoted name folds to lower case, as PostgreSQL keeps it.
            name = expression.mid(start, i - start).toLower();
        } else {
            ++i;
            continue;
        }
        qsizetype k = i;
        while (k < n && expression.at(k).isSpace())
            ++k;
        if (k < n && expression.at(k) == QLatin1Char('(') && functions.contains(name))
            return true;
    }
    return false;
}

TDBTagTable MapTableContent(const TDBTagTable &table, TSQLDialect from, TSQLDialect to,
                            std::vector<std::pair<QString, QString>> *notes, QStringList *warnings,
                            const TDBTagTable *targetTable, const std::vector<TDBTagUserType> *types,
                            const TMappingContext &context);

} // namespace

bool TagNamesFitTarget(const TDBTagTable &table, TSQLDialect to)
{
    return NameFitsTarget(table.LogicalName, to) &&
           std::all_of(table.Columns.begin(), table.Columns.end(), [&](const TDBTagColumn &c) { return NameFitsTarget(c.Name, to); });
}

TDBTagTable TagTableContentForTarget(const TDBTagTable &table, TSQLDialect from, TSQLDialect to,
                                     std::vector<std::pair<QString, QString>> *notes, QStringList *warnings,
                                     const TDBTagTable *targetTable, const std::vector<TDBTagUserType> *types)
{
    return MapTableContent(table, from, to, notes, warnings, targetTable, types, TMappingContext());
}

TDBTagTable TagTableContentForTarget(const TDBTagTable &table, const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                                     TSQLDialect to, std::vector<std::pair<QString, QString>> *notes, QStringList *warnings)
{
    TMappingContext context;
    context.PageSize = target.PageSize;
    context.DefaultCharacterSet = target.DefaultCharacterSet;
    // A table the target lacks is left out where it cannot hold its names.
    context.TableLeftOut = [&](const QString &logical) {
        if (TableOf(target, logical))
            return false;
        const TDBTagTable *own = TableOf(source, logical);
        return own ? !TagNamesFitTarget(*own, to) : !NameFitsTarget(logical, to);
    };
    context.TableUnknown = [&](const QString &logical) { return !TableOf(target, logical) && !TableOf(source, logical); };
    // The migration creates tables, not functions: the target has those its own schema defines.
    for (const QString &f : source.Functions)
        if (!target.Functions.contains(f))
            context.MissingFunctions << f;
    if (source.Dialect != to) {
        // A reference to a column that references on is followed to the key at the chain's end; the
        // key's type is what its own mapping gives a number (a domain's by its base type).
        context.ReferencedType = [&source, to](const QString &logical, const QString &column) -> QString {
            QString table = logical, name = column;
            for (int step = 0; step < 16; ++step) {
                const TDBTagTable *ref = TableOf(source, table);
                if (!ref)
                    return QString();
                bool onward = false;
                for (const TDBTagForeignKey &k : ref->ForeignKeys) {
                    qsizetype at = -1;
                    for (qsizetype i = 0; i < k.Columns.size() && at < 0; ++i)
                        if (k.Columns[i].compare(name, Qt::CaseInsensitive) == 0)
                            at = i;
                    if (at >= 0 && at < k.RefColumns.size() && k.RefSchema.isEmpty() && k.RefLogicalTable.compare(table, Qt::CaseInsensitive) != 0) {
                        table = k.RefLogicalTable;
                        name = k.RefColumns[at];
                        onward = true;
                        break;
                    }
                }
                if (onward)
                    continue;
                for (const TDBTagColumn &c : ref->Columns)
                    if (c.Name.compare(name, Qt::CaseInsensitive) == 0) {
                        TDBTagColumn key = c;
                        if (const TDBTagUserType *u = TagUserTypeOf(c, source.Types); u && u->Kind == TUserTypeKind::Domain) {
                            key.DataType = u->BaseType;
                            key.UserType.clear();
                        } else if (u) {
                            return QString();
                        }
                        return TagColumnForTarget(key, source.Dialect, to).DataType;
                    }
                return QString();
            }
            return QString();
        };
    }
    return MapTableContent(table, source.Dialect, to, notes, warnings, TableOf(target, table.LogicalName), &source.Types, context);
}

namespace {

// A default the target's column refuses: a bare number for a date or time (SQLite's DATETIME
// DEFAULT 0), PostgreSQL's infinities elsewhere, MariaDB's zero dates elsewhere.
bool DefaultRefused(const QString &value, const QString &type, TSQLDialect to)
{
    const TTypeClass k = ClassOfType(type, to);
    if (value.trimmed().isEmpty() || (k != TTypeClass::Date && k != TTypeClass::Time && k != TTypeClass::Timestamp))
        return false;
    QString v = value.trimmed();
    if (const qsizetype cast = v.lastIndexOf(QStringLiteral("::")); cast > 0 && v.startsWith(QLatin1Char('\'')))
        v = v.left(cast);
    static const QRegularExpression number(QStringLiteral("^\\(*[-+]?[0-9]+(\\.[0-9]*)?\\)*$"));
    if (number.match(v).hasMatch())
        return to == sdPostgreSQL || to == sdFirebird || to == sdInterBase;
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2);
    v = v.trimmed().toLower();
    if (v == QLatin1String("infinity") || v == QLatin1String("-infinity") || v == QLatin1String("+infinity"))
        return to != sdPostgreSQL && to != sdSQLite;
    if (v.startsWith(QLatin1String("0000-00-00")))
        return to != sdMySQL && to != sdSQLite;
    return false;
}

// The bytes MariaDB's key takes for one column of the mapped type, at four a character (utf8mb4, the
// widest set a server defaults to); per is what one unit of a prefix takes, 0 where no prefix applies.
int MariaKeyBytes(const QString &type, int *per)
{
    static const QRegularExpression sized(QStringLiteral("^(N?VARCHAR|N?CHAR|CHARACTER(?: VARYING)?|VARBINARY|BINARY)\\s*\\((\\d+)\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = sized.match(type.simplified());
    *per = 0;
    if (!m.hasMatch())
        return 8;
    *per = m.captured(1).contains(QLatin1String("BINARY"), Qt::CaseInsensitive) ? 1 : 4;
    return m.captured(2).toInt() * *per;
}

// What ties a mapped table's keys to the target: a foreign key's columns take the type of what they
// reference (MariaDB refuses a key between two integer types, PostgreSQL's numbers compare slowly
// across them); MariaDB keeps no SET DEFAULT rule and keys no more than 3072 bytes, so an index over
// longer texts takes prefixes (a unique one a hash, as a prefix would make it stricter); SQLite counts
// only its INTEGER key.
template <typename Note, typename Warn>
void MatchKeysAndReferences(TDBTagTable &t, const QString &logical, TSQLDialect to, const TMappingContext &context, Note note, Warn warn)
{
    const auto column = [&t](const QString &name) -> TDBTagColumn * {
        for (TDBTagColumn &c : t.Columns)
            if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    };
    for (TDBTagForeignKey &k : t.ForeignKeys) {
        for (qsizetype i = 0; context.ReferencedType && k.RefSchema.isEmpty() && i < k.Columns.size() && i < k.RefColumns.size(); ++i) {
            TDBTagColumn *c = column(k.Columns[i]);
            if (!c || TagIsGenerated(*c))
                continue;
            const QString type = context.ReferencedType(k.RefLogicalTable, k.RefColumns[i]);
            if (!type.isEmpty() && type != c->DataType && ClassOfType(type, to) == TTypeClass::Number &&
                ClassOfType(c->DataType, to) == TTypeClass::Number) {
                warn(QStringLiteral("-- NOTA: colonna %1 (%2): prende il tipo %3 della chiave %4.%5 che riferisce")
                         .arg(c->Name, c->DataType, type, k.RefLogicalTable, k.RefColumns[i]));
                c->DataType = type;
            }
        }
        if (to != sdMySQL)
            continue;
        for (QString *rule : {&k.OnDelete, &k.OnUpdate})
            if (TagFKRuleSQL(*rule) == QLatin1String("SET DEFAULT")) {
                note("tc.nc_key_rule", logical + QLatin1Char('.') + k.Name + QStringLiteral(" (SET DEFAULT)"));
                warn(QStringLiteral("-- ATTENZIONE: la regola SET DEFAULT della chiave %1 non esiste in %2: scritta come NO ACTION")
                         .arg(k.Name, DDLDialectLabel(to)));
                *rule = QStringLiteral("NO ACTION");
            }
    }
    if (to == sdMySQL)
        for (TDBTagIndex &ix : t.Indexes) {
            if (ix.IsPrimaryKey || !ix.Expressions.isEmpty() || !ix.Method.isEmpty())
                continue;
            std::vector<int> bytes, per;
            int total = 0;
            for (const QString &name : ix.Columns) {
                const TDBTagColumn *c = column(name);
                int unit = 0;
                bytes.push_back(c ? MariaKeyBytes(c->DataType, &unit) : 8);
                per.push_back(unit);
                total += bytes.back();
            }
            if (total <= 3072)
                continue;
            note("tc.nc_index_prefix", logical + QLatin1Char('.') + ix.Name);
            if (ix.IsUnique) {
                ix.Method = QStringLiteral("hash");
                continue;
            }
            // The budget left by the parts that take no prefix, shared from the shortest text up.
            int budget = 3072;
            std::vector<size_t> texts;
            for (size_t i = 0; i < bytes.size(); ++i)
                per[i] ? texts.push_back(i) : void(budget -= bytes[i]);
            std::sort(texts.begin(), texts.end(), [&](size_t a, size_t b) { return bytes[a] < bytes[b]; });
            ix.PrefixLengths.assign(bytes.size(), 0);
            for (size_t n = 0; n < texts.size(); ++n) {
                const size_t i = texts[n];
                const int share = std::max(0, budget) / int(texts.size() - n);
                if (bytes[i] > share)
                    ix.PrefixLengths[i] = std::max(1, share / per[i]);
                budget -= ix.PrefixLengths[i] ? ix.PrefixLengths[i] * per[i] : bytes[i];
            }
        }
    if (to == sdSQLite) {
        const QStringList key = TagPrimaryKeyOf(t);
        for (TDBTagColumn &c : t.Columns)
            if (c.AutoIncrement && !(key.size() == 1 && key.first().compare(c.Name, Qt::CaseInsensitive) == 0)) {
                note("tc.nc_serial_not_key", logical + QLatin1Char('.') + c.Name);
                warn(QStringLiteral("-- ATTENZIONE: SQLite conta solo la sua chiave INTEGER: la colonna %1 diventa un intero semplice").arg(c.Name));
                c.AutoIncrement = false;
            }
    }
}

TDBTagTable MapTableContent(const TDBTagTable &table, TSQLDialect from, TSQLDialect to,
                            std::vector<std::pair<QString, QString>> *notes, QStringList *warnings,
                            const TDBTagTable *targetTable, const std::vector<TDBTagUserType> *types,
                            const TMappingContext &context)
{
    TDBTagTable t = table;
    t.NeededTypes.clear();
    auto note = [&](const char *key, const QString &object) {
        if (notes)
            notes->emplace_back(QString::fromLatin1(key), object);
    };
    auto warn = [&](const QString &text) {
        if (warnings)
            warnings->append(text);
    };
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
    // A shortened table or column name would be another table to every later compare: left out, named.
    // Into a table the target has, only a column it lacks is left out, with what uses it.
    const bool leftOut = !targetTable && !TagNamesFitTarget(table, to);
    if (leftOut)
        note("tc.nc_name_too_long", table.LogicalName);
    QSet<QString> columnsLeftOut;
    const auto targetHas = [targetTable](const QString &name) {
        return std::any_of(targetTable->Columns.begin(), targetTable->Columns.end(),
                           [&](const TDBTagColumn &k) { return k.Name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    if (targetTable)
        for (const TDBTagColumn &c : table.Columns)
            if (!NameFitsTarget(c.Name, to) && !targetHas(c.Name)) {
                columnsLeftOut.insert(c.Name.toUpper());
                note("tc.nc_column_name_too_long", table.LogicalName + QLatin1Char('.') + c.Name);
            }
    const auto usesLeftOut = [&columnsLeftOut](const QStringList &columns) {
        return std::any_of(columns.cbegin(), columns.cend(), [&](const QString &n) { return columnsLeftOut.contains(n.toUpper()); });
    };
    std::erase_if(t.Columns, [&](const TDBTagColumn &c) { return columnsLeftOut.contains(c.Name.toUpper()); });
    // A key to a table the migration leaves out would stop the script at its commit.
    const auto tableLeftOut = [&](const QString &logical) {
        return context.TableLeftOut ? context.TableLeftOut(logical) : !NameFitsTarget(logical, to);
    };
    std::erase_if(t.ForeignKeys, [&](const TDBTagForeignKey &k) {
        if (usesLeftOut(k.Columns))
            return true;
        // Another engine's database has no such schema: the key would point at nothing, or at a namesake.
        if (!k.RefSchema.isEmpty()) {
            if (from == to)
                return false;
            note("tc.nc_reference_other_schema", table.LogicalName + QLatin1Char('.') + k.Name + QStringLiteral(" (") + k.RefSchema +
                                                     QLatin1Char('.') + k.RefPhysicalTable + QLatin1Char(')'));
            return true;
        }
        // SQLite alone holds a key to a table that does not exist; every other engine refuses one. A key
        // read from another engine's catalogue references a table it holds (of another schema, perhaps).
        if (from == sdSQLite && to != sdSQLite && context.TableUnknown && context.TableUnknown(k.RefLogicalTable)) {
            note("tc.nc_reference_missing", table.LogicalName + QLatin1Char('.') + k.Name + QStringLiteral(" (") + k.RefLogicalTable +
                                                QLatin1Char(')'));
            return true;
        }
        if (!tableLeftOut(k.RefLogicalTable))
            return false;
        if (!leftOut)
            note("tc.nc_reference_left_out", table.LogicalName + QLatin1Char('.') + k.Name);
        return true;
    });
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
        if (CallsFunction(m.Condition, context.MissingFunctions)) {
            note("tc.nc_own_function", table.LogicalName + QStringLiteral(": ") + k.Condition);
            warn(QStringLiteral("-- ATTENZIONE: CHECK %1 non riportato: chiama una funzione che il target non ha").arg(k.Condition));
            continue;
        }
        checks.push_back(m);
    }
    // An exclusion constraint is PostgreSQL's own.
    if (from != to && to != sdPostgreSQL) {
        for (const TDBTagExclusion &x : table.Exclusions) {
            note("tc.nc_exclusion", table.LogicalName + QLatin1Char('.') + x.Name);
            warn(QStringLiteral("-- ATTENZIONE: il vincolo %1 (%2) non ha equivalente in %3, non riportato")
                     .arg(x.Name, x.Definition, DDLDialectLabel(to)));
        }
        t.Exclusions.clear();
    }
    // The columns a key, an index or a foreign key holds: MariaDB indexes a text of any length
    // only by a prefix, Firebird not at all, so there such a column takes a bounded one.
    QSet<QString> keyed;
    for (const TDBTagIndex &ix : table.Indexes)
        for (const QString &n : ix.Columns)
            keyed.insert(n.toUpper());
    for (const TDBTagForeignKey &k : table.ForeignKeys)
        for (const QString &n : k.Columns)
            keyed.insert(n.toUpper());
    for (const TDBTagColumn &c : table.Columns)
        if (c.IsPrimaryKey)
            keyed.insert(c.Name.toUpper());
    // Firebird indexes no expression over a BLOB either (lower(username) of a text column fails
    // each insert): a column an expression part names is keyed too.
    if (FirebirdFamily(to))
        for (const TDBTagIndex &ix : table.Indexes)
            for (const QString &e : ix.Expressions)
                for (const TDBTagColumn &c : table.Columns)
                    if (!e.isEmpty() && e.contains(QRegularExpression(QStringLiteral("(?<![\\w$])\"?%1\"?(?![\\w$])").arg(QRegularExpression::escape(c.Name)),
                                                                     QRegularExpression::CaseInsensitiveOption)))
                        keyed.insert(c.Name.toUpper());
    const bool boundsKeys = from != to && (to == sdMySQL || FirebirdFamily(to));
    if (from != to) {
        // An index keeps its kinds where the target writes them; one it cannot hold is named and left out.
        std::vector<TDBTagIndex> indexes;
        for (const TDBTagIndex &source : table.Indexes) {
            if (usesLeftOut(source.Columns))
                continue;
            TDBTagIndex ix = source;
            const char *why = nullptr;
            if (to != sdMySQL)
                ix.PrefixLengths.clear(); // the whole column: no other engine indexes a prefix
            // Operator classes are PostgreSQL's own: the index serves its plain lookups without them.
            if (std::any_of(ix.OperatorClasses.cbegin(), ix.OperatorClasses.cend(), [](const QString &c) { return !c.isEmpty(); }) &&
                to != sdPostgreSQL) {
                note("tc.nc_index_opclass", table.LogicalName + QLatin1Char('.') + source.Name);
                ix.OperatorClasses.clear();
            }
            // So are a part's null placement and collation and the columns an index only carries.
            const auto any = [](const QStringList &l) { return std::any_of(l.cbegin(), l.cend(), [](const QString &c) { return !c.isEmpty(); }); };
            const bool partsLeft = (any(ix.NullsPlacement) || any(ix.Collations) || !ix.Included.isEmpty()) && to != sdPostgreSQL;
            if (partsLeft) {
                ix.NullsPlacement.clear();
                ix.Collations.clear();
                ix.Included.clear();
            }
            // Elsewhere a unique index lets any number of NULLs in, and storage parameters are PostgreSQL's words.
            if (ix.NullsNotDistinct && to != sdPostgreSQL) {
                note("tc.nc_nulls_not_distinct", table.LogicalName + QLatin1Char('.') + source.Name);
                ix.NullsNotDistinct = false;
            }
            if (!ix.StorageOptions.isEmpty() && to != sdPostgreSQL) {
                note("tc.nc_storage", table.LogicalName + QLatin1Char('.') + source.Name + QStringLiteral(" (") +
                                          ix.StorageOptions.join(QLatin1Char(',')) + QLatin1Char(')'));
                ix.StorageOptions.clear();
            }
            // PostgreSQL hashes one column and no key; a hash index over more, or unique, answers the same
            // lookups there as a B-tree.
            if (to == sdPostgreSQL && ix.Method == QLatin1String("hash") &&
                (ix.IsUnique || ix.IsPrimaryKey || ix.Columns.size() != 1 || !ix.Expressions.isEmpty())) {
                ix.Method.clear();
                if (!ix.IsPrimaryKey)
                    note("tc.nc_index_method_here", table.LogicalName + QLatin1Char('.') + source.Name);
            }
            if (!ix.Method.isEmpty() && !(to == sdPostgreSQL && ix.Method == QLatin1String("hash")))
                why = "tc.nc_index_kind_here";
            if (!ix.Predicate.isEmpty()) {
                ix.Predicate = to == sdPostgreSQL || to == sdSQLite ? PortableCheck(source.Predicate, from, to, spell) : QString();
                if (ix.Predicate.isEmpty())
                    why = "tc.nc_index_kind_here";
            }
            bool anyExpression = false;
            for (QString &e : ix.Expressions)
                if (!e.isEmpty()) {
                    anyExpression = true;
                    const QString original = e;
                    e = to == sdPostgreSQL || to == sdSQLite || FirebirdFamily(to) ? PortableCheck(original, from, to, spell) : QString();
                    if (e.isEmpty())
                        why = "tc.nc_index_kind_here";
                }
            // Firebird indexes one expression, or columns in one direction.
            if (FirebirdFamily(to) && ((anyExpression && ix.Columns.size() > 1) ||
                                       std::any_of(ix.DescendingParts.cbegin(), ix.DescendingParts.cend(), [](bool d) { return d; })))
                why = "tc.nc_index_kind_here";
            // A key wider than Firebird holds would stop the whole script at its commit.
            if (!why && FirebirdFamily(to) &&
                !FirebirdKeyFits(table, ix.Columns, from, to, context.PageSize > 0 ? context.PageSize : 8192,
                                 context.DefaultCharacterSet.isEmpty() ? QStringLiteral("UTF8") : context.DefaultCharacterSet))
                why = "tc.nc_index_too_wide";
            if (why && !ix.IsPrimaryKey) {
                note(why, table.LogicalName + QLatin1Char('.') + source.Name);
                warn(QStringLiteral("-- ATTENZIONE: l'indice %1 (%2) non ha equivalente in %3, non riportato")
                         .arg(source.Name, IndexDetail(source), DDLDialectLabel(to)));
                continue;
            }
            if (partsLeft)
                note("tc.nc_index_parts", table.LogicalName + QLatin1Char('.') + source.Name);
            // Firebird holds two rows of one value and a NULL equal under a unique index over several columns,
            // which the source held apart: the index is kept, and the rows it may refuse named.
            if (FirebirdFamily(to) && !FirebirdFamily(from) && ix.IsUnique && !ix.IsPrimaryKey && ix.Columns.size() > 1 &&
                std::any_of(ix.Columns.cbegin(), ix.Columns.cend(), [&](const QString &n) {
                    return std::any_of(table.Columns.cbegin(), table.Columns.cend(),
                                       [&](const TDBTagColumn &c) { return c.Nullable && c.Name.compare(n, Qt::CaseInsensitive) == 0; });
                }))
                note("tc.nc_unique_nulls", table.LogicalName + QLatin1Char('.') + source.Name);
            for (QString &c : ix.Columns)
                if (!spell(c).isEmpty())
                    c = spell(c);
            indexes.push_back(std::move(ix));
        }
        t.Indexes = std::move(indexes);
        // MariaDB and Firebird give a foreign key an index of the key's name, which their catalogues
        // tell from no other (Firebird refuses a second of that name): an index named as a key of the
        // table over the key's columns is the one the key brings.
        if (from != to && (to == sdMySQL || FirebirdFamily(to)))
            std::erase_if(t.Indexes, [&](const TDBTagIndex &ix) {
                if (ix.IsUnique || ix.IsPrimaryKey || !ix.Predicate.isEmpty() || !ix.Expressions.isEmpty())
                    return false;
                return std::any_of(table.ForeignKeys.begin(), table.ForeignKeys.end(), [&](const TDBTagForeignKey &k) {
                    if (k.Name.compare(ix.Name, Qt::CaseInsensitive) != 0 || k.Columns.size() != ix.Columns.size())
                        return false;
                    for (qsizetype i = 0; i < k.Columns.size(); ++i) {
                        const QString c = spell(k.Columns[i]).isEmpty() ? k.Columns[i] : spell(k.Columns[i]);
                        if (c.compare(ix.Columns[i], Qt::CaseInsensitive) != 0)
                            return false;
                    }
                    return true;
                });
            });
        // MariaDB indexes each foreign key that no index leads with; PostgreSQL and SQLite index none by
        // themselves, so the index the source's catalogue holds is written.
        if (from == sdMySQL && (to == sdPostgreSQL || to == sdSQLite))
            for (const TDBTagForeignKey &k : t.ForeignKeys) {
                const bool led = std::any_of(t.Indexes.begin(), t.Indexes.end(), [&](const TDBTagIndex &ix) {
                    if (ix.Columns.size() < k.Columns.size() || !ix.Expressions.isEmpty() || !ix.Predicate.isEmpty())
                        return false;
                    for (qsizetype i = 0; i < k.Columns.size(); ++i)
                        if (ix.Columns[i].compare(k.Columns[i], Qt::CaseInsensitive) != 0)
                            return false;
                    return true;
                });
                if (led)
                    continue;
                TDBTagIndex ix;
                ix.Name = k.Name;
                ix.Columns = k.Columns;
                for (QString &c : ix.Columns)
                    if (!spell(c).isEmpty())
                        c = spell(c);
                t.Indexes.push_back(std::move(ix));
            }
    }
    // A collation has no name another engine knows: the table's and each column's own are named.
    if (from != to && !table.Collation.isEmpty()) {
        note("tc.nc_collation", table.LogicalName + QStringLiteral(" (") + table.Collation + QLatin1Char(')'));
        t.Collation.clear();
    }
    // So are MariaDB's table options.
    if (from != to && !table.Options.isEmpty()) {
        note("tc.nc_storage", table.LogicalName + QStringLiteral(" (") + table.Options + QLatin1Char(')'));
        t.Options.clear();
    }
    for (TDBTagColumn &c : t.Columns) {
        TMappedType m;
        bool dropped = false;
        TDBTagColumn original = c;
        const QString object = table.LogicalName + QLatin1Char('.') + c.Name;
        if (from != to && !c.Collation.isEmpty() && c.Collation.compare(table.Collation, Qt::CaseInsensitive) != 0)
            note("tc.nc_collation", object + QStringLiteral(" (") + c.Collation + QLatin1Char(')'));
        QStringList domainChecks;
        if (const TDBTagUserType *u = from != to && types ? TagUserTypeOf(c, *types) : nullptr) {
            // Another engine has no such type: the column takes what the type holds.
            original.UserType.clear();
            switch (u->Kind) {
            case TUserTypeKind::Enum:
                original.DataType = EnumTypeText(u->Values);
                break;
            case TUserTypeKind::Domain:
                original.DataType = u->BaseType;
                original.Nullable = original.Nullable && !u->NotNull;
                if (original.DefaultValue.isEmpty())
                    original.DefaultValue = u->DefaultValue;
                domainChecks = u->Checks;
                break;
            case TUserTypeKind::Composite:
                original.DataType = QStringLiteral("TEXT");
                note("tc.nc_composite", object + QStringLiteral(" (") + u->Name + QLatin1Char(')'));
                break;
            case TUserTypeKind::Collation: break; // no column is of a collation's type
            }
        }
        c = TagColumnForTarget(original, from, to, &m, &dropped);
        // A sequence is no part of the table: a default drawn from one would call a sequence the target lacks.
        if (!c.AutoIncrement && c.DefaultValue.trimmed().startsWith(QLatin1String("nextval("), Qt::CaseInsensitive)) {
            note("tc.nc_sequence_default", object + QStringLiteral(" (") + c.DefaultValue + QLatin1Char(')'));
            warn(QStringLiteral("-- ATTENZIONE: default %1 della colonna %2 non riportato: la sequenza non fa parte della tabella")
                     .arg(c.DefaultValue, c.Name));
            c.DefaultValue.clear();
        }
        if (CallsFunction(c.DefaultValue, context.MissingFunctions)) {
            note("tc.nc_own_function", object + QStringLiteral(" (") + c.DefaultValue + QLatin1Char(')'));
            warn(QStringLiteral("-- ATTENZIONE: default %1 della colonna %2 non riportato: chiama una funzione che il target non ha")
                     .arg(c.DefaultValue, c.Name));
            c.DefaultValue.clear();
        }
        if (from != to && DefaultRefused(c.DefaultValue, c.DataType, to)) {
            note("tc.nc_default_refused", object + QStringLiteral(" (") + original.DefaultValue + QLatin1Char(')'));
            warn(QStringLiteral("-- ATTENZIONE: default %1 della colonna %2 rifiutato da %3 per %4, non riportato")
                     .arg(original.DefaultValue, c.Name, DDLDialectLabel(to), c.DataType));
            c.DefaultValue.clear();
        }
        // An enumeration (a MariaDB ENUM or a PostgreSQL enum type) maps as MariaDB's ENUM does.
        const bool enumeration = from != to && original.UserType.isEmpty() &&
                                 original.DataType.startsWith(QLatin1String("ENUM("), Qt::CaseInsensitive);
        if (enumeration) {
            m = RewriteColumnType(original.DataType, sdMySQL, to);
            c.DataType = m.Type;
            // PostgreSQL has enumerations of its own: the column gets a type made for it.
            if (to == sdPostgreSQL && !m.Values.isEmpty()) {
                TDBTagUserType u;
                u.Kind = TUserTypeKind::Enum;
                u.Name = c.Name;
                u.Values = m.Values;
                t.NeededTypes.push_back(u);
                c.UserType = u.Name;
                c.DataType = QuoteSqlIdent(u.Name, to);
                m.Values.clear();
            }
        }
        if (from != to && !original.OnUpdate.isEmpty() && to != sdMySQL) {
            note("tc.nc_on_update", object);
            warn(QStringLiteral("-- ATTENZIONE: ON UPDATE %1 della colonna %2 senza equivalente in %3, non riportato")
                     .arg(original.OnUpdate, c.Name, DDLDialectLabel(to)));
        } else if (from != to && !original.OnUpdate.isEmpty()) {
            c.OnUpdate = MapDefaultValue(original.OnUpdate, original.DataType, from, to);
        }
        if (from != to && TagIsGenerated(original)) {
            // A generated column keeps its expression where the target reads it, else it becomes a plain column.
            const QString expression = DateArithmetic(original.GeneratedExpression, table, from)
                                           ? QString()
                                           : PortableCheck(original.GeneratedExpression, from, to, spell);
            if (expression.isEmpty()) {
                c.Computed = false;
                c.GeneratedExpression.clear();
                c.GeneratedStored = false;
                note("tc.nc_generated_not_portable", object);
                warn(QStringLiteral("-- ATTENZIONE: l'espressione %1 della colonna generata %2 non si scrive in %3: colonna semplice")
                         .arg(original.GeneratedExpression, c.Name, DDLDialectLabel(to)));
            } else {
                c.GeneratedExpression = expression;
                const bool stored = to == sdPostgreSQL ? true : to == sdFirebird || to == sdInterBase ? false : original.GeneratedStored;
                if (stored != original.GeneratedStored)
                    warn(QStringLiteral("-- NOTA: colonna generata %1: %2 la calcola %3").arg(c.Name, DDLDialectLabel(to),
                         stored ? QStringLiteral("e la memorizza (STORED)") : QStringLiteral("a ogni lettura (VIRTUAL)")));
                c.GeneratedStored = stored;
            }
        }
        for (const QString &k : domainChecks) {
            TDBTagCheck check;
            check.Column = spell(c.Name).isEmpty() ? c.Name : spell(c.Name);
            check.Condition = PortableCheck(BareCheckCondition(k, from, c.Name), from, to, spell);
            if (check.Condition.isEmpty())
                note("tc.nc_check_not_portable", table.LogicalName + QStringLiteral(": ") + k);
            else
                checks.push_back(check);
        }
        if (boundsKeys && keyed.contains(original.Name.toUpper()) && !TagIsGenerated(c)) {
            const QString bounded = BoundedKeyType(c.DataType, to);
            if (!bounded.isEmpty()) {
                note("tc.nc_key_text", object + QStringLiteral(" (") + original.DataType + QLatin1Char(')'));
                warn(QStringLiteral("-- ATTENZIONE: la colonna %1 (%2) è in una chiave o un indice: in %3 diventa %4")
                         .arg(c.Name, original.DataType, DDLDialectLabel(to), bounded));
                c.DataType = bounded;
            }
        }
        c.Name = spell(c.Name);
        if (m.Unmapped) {
            note("tc.nc_type_as_text", object + QStringLiteral(" (") + original.DataType + QLatin1Char(')'));
            warn(QStringLiteral("-- ATTENZIONE: tipo %1 della colonna %2 senza equivalente in %3, tenuto come testo (%4)")
                     .arg(original.DataType, c.Name, DDLDialectLabel(to), c.DataType));
        }
        if (!m.Note.isEmpty() && !m.Unmapped && warnings)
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
    if (from != to)
        MatchKeysAndReferences(t, table.LogicalName, to, context, note, warn);
    // MariaDB refuses a CHECK on a column that a foreign key's rule writes (SET NULL, SET DEFAULT, an
    // update's CASCADE). The key is kept and the CHECK left out: the key ties rows of two tables and its
    // rule acts on every delete and update of the parent, where the CHECK guards one table's values.
    QSet<QString> columnsRuled;
    if (from != to && to == sdMySQL)
        for (const TDBTagForeignKey &k : t.ForeignKeys) {
            const QString del = TagFKRuleSQL(k.OnDelete), upd = TagFKRuleSQL(k.OnUpdate);
            const auto writes = [](const QString &r) { return r == QLatin1String("SET NULL") || r == QLatin1String("SET DEFAULT"); };
            if (writes(del) || writes(upd) || upd == QLatin1String("CASCADE"))
                for (const QString &n : k.Columns)
                    columnsRuled.insert(n.toUpper());
        }
    // A CHECK on a column left out would not add.
    std::erase_if(checks, [&](const TDBTagCheck &k) {
        if (columnsLeftOut.contains(k.Column.toUpper()))
            return true;
        const std::vector<TExpressionToken> tokens = TokenizeExpression(k.Condition, to);
        const auto mentions = [&](const QSet<QString> &names) {
            return (!k.Column.isEmpty() && names.contains(k.Column.toUpper())) ||
                   std::any_of(tokens.begin(), tokens.end(), [&](const TExpressionToken &w) {
                       return (w.Kind == TExpressionToken::Word || w.Kind == TExpressionToken::QuotedName) && names.contains(w.Text.toUpper());
                   });
        };
        if (mentions(columnsLeftOut))
            return true;
        if (!mentions(columnsRuled))
            return false;
        note("tc.nc_check_key_rule", table.LogicalName + QStringLiteral(": ") + k.Condition);
        warn(QStringLiteral("-- ATTENZIONE: il vincolo CHECK (%1) è su una colonna che una chiave esterna aggiorna: %2 non lo accetta, non riportato")
                 .arg(k.Condition, DDLDialectLabel(to)));
        return true;
    });
    t.Checks = std::move(checks);
    return t;
}

} // namespace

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
    QStringList parts;
    for (qsizetype i = 0; i < ix.Columns.size(); ++i) {
        const size_t p = size_t(i);
        QString part = i < ix.Expressions.size() && !ix.Expressions[i].isEmpty() ? QLatin1Char('(') + ix.Expressions[i] + QLatin1Char(')')
                                                                                : ix.Columns[i];
        if (p < ix.PrefixLengths.size() && ix.PrefixLengths[p] > 0)
            part += QStringLiteral("(%1)").arg(ix.PrefixLengths[p]);
        if (i < ix.Collations.size() && !ix.Collations[i].isEmpty())
            part += QStringLiteral(" COLLATE ") + ix.Collations[i];
        if (i < ix.OperatorClasses.size() && !ix.OperatorClasses[i].isEmpty())
            part += QLatin1Char(' ') + ix.OperatorClasses[i];
        if (p < ix.DescendingParts.size() && ix.DescendingParts[p])
            part += QStringLiteral(" DESC");
        if (i < ix.NullsPlacement.size() && !ix.NullsPlacement[i].isEmpty())
            part += QStringLiteral(" NULLS ") + ix.NullsPlacement[i];
        parts << part;
    }
    return (ix.IsUnique ? QStringLiteral("UNIQUE ") : QString()) + parts.join(QLatin1Char(',')) +
           (ix.Descending ? QStringLiteral(" DESC") : QString()) +
           (ix.Method.isEmpty() ? QString() : QStringLiteral(" USING ") + ix.Method) +
           (ix.Included.isEmpty() ? QString() : QStringLiteral(" INCLUDE (") + ix.Included.join(QLatin1Char(',')) + QLatin1Char(')')) +
           (ix.NullsNotDistinct ? QStringLiteral(" NULLS NOT DISTINCT") : QString()) +
           (ix.StorageOptions.isEmpty() ? QString() : QStringLiteral(" WITH (") + ix.StorageOptions.join(QLatin1Char(',')) + QLatin1Char(')')) +
           (ix.Predicate.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.Predicate);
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

// The type a column is compared by: a user type by its name within one engine, an
// enumeration by its values across engines, anything else in the engine's canonical spelling.
QString ColumnTypeKey(const TDBTagColumn &c, const std::vector<TDBTagUserType> &types, bool sameEngine, TSQLDialect d)
{
    if (!c.UserType.isEmpty()) {
        if (sameEngine)
            return QStringLiteral("TYPE:") + c.UserType;
        const TDBTagUserType *u = TagUserTypeOf(c, types);
        if (u && u->Kind == TUserTypeKind::Enum)
            return CanonicalDataType(EnumTypeText(u->Values), sdMySQL);
    }
    if (!sameEngine && d == sdPostgreSQL && c.DataType.startsWith(QLatin1String("ENUM("), Qt::CaseInsensitive))
        return CanonicalDataType(c.DataType, sdMySQL);
    return CanonicalDataType(c.DataType, d);
}

// What makes a column's kind: generated (with its expression and storage) and ON UPDATE.
QString ColumnKindText(const TDBTagColumn &c, TSQLDialect d)
{
    QString s;
    if (TagIsGenerated(c))
        s = (c.GeneratedStored ? QStringLiteral("STORED AS ") : QStringLiteral("VIRTUAL AS ")) + CanonicalCheck(c.GeneratedExpression, d);
    if (!c.OnUpdate.trimmed().isEmpty())
        s += (s.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("ON UPDATE ") + CanonicalDefault(c.OnUpdate, c.DataType, d);
    return s;
}

QString ColumnKindDetail(const TDBTagColumn &c)
{
    QString s;
    if (TagIsGenerated(c))
        s = QStringLiteral("AS (") + c.GeneratedExpression.simplified() + (c.GeneratedStored ? QStringLiteral(") STORED") : QStringLiteral(") VIRTUAL"));
    if (!c.OnUpdate.trimmed().isEmpty())
        s += (s.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("ON UPDATE ") + c.OnUpdate.trimmed();
    return s.isEmpty() ? QStringLiteral("(plain)") : s;
}

QString ExclusionKey(const TDBTagExclusion &x)
{
    QString s;
    bool quoted = false;
    for (const QChar ch : x.Definition) {
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && (ch.isSpace() || ch == QLatin1Char('"')))
            continue;
        s += quoted ? ch : ch.toLower();
    }
    return s;
}

QString UserTypeDetail(const TDBTagUserType &u)
{
    switch (u.Kind) {
    case TUserTypeKind::Enum: return QStringLiteral("ENUM (") + u.Values.join(QStringLiteral(", ")) + QLatin1Char(')');
    case TUserTypeKind::Domain:
        return QStringLiteral("DOMAIN ") + u.BaseType + (u.NotNull ? QStringLiteral(" NOT NULL") : QString()) +
               (u.DefaultValue.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + u.DefaultValue) +
               (u.Checks.isEmpty() ? QString() : QStringLiteral(" CHECK (") + u.Checks.join(QStringLiteral(") CHECK (")) + QLatin1Char(')'));
    case TUserTypeKind::Composite: {
        QStringList fields;
        for (const auto &[n, t] : u.Attributes)
            fields << n + QLatin1Char(' ') + t;
        return QStringLiteral("(") + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case TUserTypeKind::Collation:
        return QStringLiteral("COLLATION (provider = ") + u.Provider +
               (u.Provider == QLatin1String("libc") ? QStringLiteral(", lc_collate = ") + u.Locale + QStringLiteral(", lc_ctype = ") + u.Ctype
                                                    : QStringLiteral(", locale = ") + u.Locale) +
               (u.Deterministic ? QString() : QStringLiteral(", deterministic = false")) + QLatin1Char(')');
    }
    return QString();
}

// MariaDB's table options in one spelling: each key in lower case, in key order.
QString TableOptionsKey(const TDBTagTable &t)
{
    QStringList options;
    for (const QString &o : t.Options.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        options << o.section(QLatin1Char('='), 0, 0).toLower() + QLatin1Char('=') + o.section(QLatin1Char('='), 1).toUpper();
    options.sort();
    return options.join(QLatin1Char(' '));
}

// Whether a type's text (a domain's base, a field's type) names the type of that name.
bool MentionsType(const QString &text, const QString &name)
{
    static const QRegularExpression word(QStringLiteral("[^A-Za-z0-9_$\\x{80}-\\x{10FFFF}]+"));
    return QString(text).remove(QLatin1Char('"')).split(word, Qt::SkipEmptyParts).contains(name);
}

// The source's types in an order that creates each after the types it is made of.
std::vector<const TDBTagUserType *> InCreationOrder(const std::vector<TDBTagUserType> &types)
{
    std::vector<const TDBTagUserType *> left, out;
    for (const TDBTagUserType &u : types)
        left.push_back(&u);
    std::sort(left.begin(), left.end(), [](const TDBTagUserType *a, const TDBTagUserType *b) { return a->Name < b->Name; });
    while (!left.empty()) {
        auto ready = std::find_if(left.begin(), left.end(), [&](const TDBTagUserType *u) {
            return std::none_of(left.cbegin(), left.cend(), [&](const TDBTagUserType *other) {
                if (other == u)
                    return false;
                bool uses = MentionsType(u->BaseType, other->Name);
                for (const auto &field : u->Attributes)
                    uses = uses || MentionsType(field.second, other->Name);
                return uses;
            });
        });
        // Types that name each other in a ring keep their name order.
        if (ready == left.end())
            ready = left.begin();
        out.push_back(*ready);
        left.erase(ready);
    }
    return out;
}

} // namespace

QString TagUserTypeKey(const TDBTagUserType &u, TSQLDialect dialect)
{
    QString s = UserTypeDetail(u);
    if (u.Kind == TUserTypeKind::Domain) {
        QStringList checks;
        for (const QString &k : u.Checks)
            checks << CanonicalCheck(k, dialect);
        checks.sort();
        s = QStringLiteral("DOMAIN ") + CanonicalDataType(u.BaseType, dialect) + (u.NotNull ? QStringLiteral(" NOT NULL") : QString()) +
            QStringLiteral(" DEFAULT ") + CanonicalDefault(u.DefaultValue, u.BaseType, dialect) + QStringLiteral(" CHECK ") + checks.join(QLatin1Char('|'));
    } else if (u.Kind == TUserTypeKind::Composite) {
        QStringList fields;
        for (const auto &[n, t] : u.Attributes)
            fields << n.toLower() + QLatin1Char(' ') + CanonicalDataType(t, dialect);
        s = QStringLiteral("(") + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return s;
}

std::optional<std::pair<TDBTagSnapshot, TDBTagSnapshot>> TagWithNamedCharacterSets(const TDBTagSnapshot &source,
                                                                                   const TDBTagSnapshot &target)
{
    const auto firebird = [](const TDBTagSnapshot &s) { return s.Dialect == sdFirebird || s.Dialect == sdInterBase; };
    if (!firebird(source) || !firebird(target) || source.DefaultCharacterSet.isEmpty() || target.DefaultCharacterSet.isEmpty() ||
        source.DefaultCharacterSet.compare(target.DefaultCharacterSet, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // The text types as the reader writes them; OCTETS and every other set it reads are named already.
    static const QRegularExpression text(QStringLiteral("^(VAR)?CHAR\\(|^BLOB SUB_TYPE TEXT\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto named = [](TDBTagSnapshot s) {
        const QString charset = QStringLiteral(" CHARACTER SET ") + s.DefaultCharacterSet.toUpper();
        for (TDBTagTable &t : s.Tables)
            for (TDBTagColumn &c : t.Columns)
                if (text.match(c.DataType).hasMatch() && TagCharacterSet(c.DataType).isEmpty())
                    c.DataType += charset;
        s.DefaultCharacterSet.clear();
        return s;
    };
    return std::make_pair(named(source), named(target));
}

std::vector<TDBTagDiff> CompareTagSchemas(const TDBTagSnapshot &source, const TDBTagSnapshot &target,
                                          const TDBTagSide &targetSide, const TDBTagCompareOptions &options)
{
    if (const auto named = TagWithNamedCharacterSets(source, target))
        return CompareTagSchemas(named->first, named->second, targetSide, options);
    const TTagLookupScope lookups{&source, &target};
    std::vector<TDBTagDiff> out;
    const TSQLDialect from = source.Dialect;
    const TSQLDialect to = target.Dialect != sdStandard ? target.Dialect : options.Dialect;
    const bool foldRestrict = !(from == to && (to == sdPostgreSQL || to == sdSQLite));
    const auto src = ByUpperName<TDBTagTable>(source.Tables, TableKey);
    const auto dst = ByUpperName<TDBTagTable>(target.Tables, TableKey);
    // Types are objects only within one engine; across engines their columns carry what they hold.
    if (options.CompareTables && from == to) {
        std::map<QString, const TDBTagUserType *> st, tt;
        for (const TDBTagUserType &u : source.Types)
            st[u.Name] = &u;
        for (const TDBTagUserType &u : target.Types)
            tt[u.Name] = &u;
        for (const TDBTagUserType *u : InCreationOrder(source.Types)) {
            const QString &name = u->Name;
            TDBTagDiff d;
            d.LogicalTable = d.ObjectName = d.SourceTable = d.TargetTable = name;
            d.SourceDetail = UserTypeDetail(*u);
            auto other = tt.find(name);
            if (other == tt.end()) {
                d.Kind = dkTypeMissing;
                out.push_back(d);
            } else if (other->second->Kind != u->Kind || TagUserTypeKey(*u, from) != TagUserTypeKey(*other->second, to)) {
                d.Kind = dkTypeDiff;
                d.TargetDetail = UserTypeDetail(*other->second);
                out.push_back(d);
            }
        }
        for (const auto &[name, u] : tt)
            if (!st.count(name)) {
                TDBTagDiff d;
                d.Kind = dkTypeExtra;
                d.LogicalTable = d.ObjectName = d.TargetTable = name;
                d.TargetDetail = UserTypeDetail(*u);
                out.push_back(d);
            }
    }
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
        const TDBTagTable m = TagTableContentForTarget(*s, source, target, to, nullptr, nullptr);
        auto diff = [&](TDBTagDiffKind kind, const QString &object) {
            TDBTagDiff d;
            d.Kind = kind;
            d.LogicalTable = s->LogicalName;
            d.SourceTable = s->PhysicalName;
            d.TargetTable = t->PhysicalName;
            d.ObjectName = object;
            return d;
        };
        // A MariaDB table's default collation is what its new text columns take.
        if (options.CompareColumns && from == to && s->Collation.compare(t->Collation, Qt::CaseInsensitive) != 0) {
            TDBTagDiff d = diff(dkTableCollationDiff, QString());
            d.SourceDetail = s->Collation;
            d.TargetDetail = t->Collation;
            out.push_back(d);
        }
        if (options.CompareColumns && from == to && TableOptionsKey(*s) != TableOptionsKey(*t)) {
            TDBTagDiff d = diff(dkTableOptionsDiff, QString());
            d.SourceDetail = s->Options;
            d.TargetDetail = t->Options;
            out.push_back(d);
        }
        if (options.CompareColumns) {
            const auto sc = ByUpperName<TDBTagColumn>(s->Columns, ColumnKey);
            const auto mc = ByUpperName<TDBTagColumn>(m.Columns, ColumnKey);
            const auto tc = ByUpperName<TDBTagColumn>(t->Columns, ColumnKey);
            for (const auto &[ck, c] : sc) {
                auto other = tc.find(ck);
                // A column the mapping leaves out is named, not missing.
                if (other == tc.end() && !mc.count(ck))
                    continue;
                if (other == tc.end()) {
                    TDBTagDiff d = diff(dkColumnMissing, c->Name);
                    d.SourceDetail = c->DataType;
                    out.push_back(d);
                    continue;
                }
                const TDBTagColumn &want = *mc.at(ck), &have = *other->second;
                const std::vector<TDBTagUserType> &wantTypes = from == to ? source.Types : m.NeededTypes;
                // A collation (and Firebird's character set, which the canonical type leaves out) is part of
                // the type between two sides of one engine.
                const auto collated = [](const TDBTagColumn &col) {
                    return col.DataType + (col.Collation.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + col.Collation);
                };
                if (ColumnTypeKey(want, wantTypes.empty() ? target.Types : wantTypes, from == to, to) !=
                        ColumnTypeKey(have, target.Types, from == to, to) ||
                    (from == to && (want.Collation.compare(have.Collation, Qt::CaseInsensitive) != 0 ||
                                    TagCharacterSet(want.DataType) != TagCharacterSet(have.DataType)))) {
                    TDBTagDiff d = diff(dkColumnTypeDiff, c->Name);
                    d.SourceDetail = collated(*c);
                    d.TargetDetail = collated(have);
                    out.push_back(d);
                }
                if (EffectiveNullable(want, to) != EffectiveNullable(have, to)) {
                    TDBTagDiff d = diff(dkColumnNullDiff, c->Name);
                    d.SourceDetail = NullText(EffectiveNullable(want, to));
                    d.TargetDetail = NullText(EffectiveNullable(have, to));
                    out.push_back(d);
                }
                if (ColumnKindText(want, to) != ColumnKindText(have, to)) {
                    TDBTagDiff d = diff(dkColumnKindDiff, c->Name);
                    d.SourceDetail = ColumnKindDetail(*c);
                    d.TargetDetail = ColumnKindDetail(have);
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
            std::set<QString> haveX, wantX;
            for (const TDBTagExclusion &x : t->Exclusions)
                haveX.insert(ExclusionKey(x));
            for (const TDBTagExclusion &x : m.Exclusions) {
                wantX.insert(ExclusionKey(x));
                if (!haveX.count(ExclusionKey(x))) {
                    TDBTagDiff d = diff(dkExclusionMissing, x.Name);
                    d.SourceDetail = x.Definition;
                    out.push_back(d);
                }
            }
            for (const TDBTagExclusion &x : t->Exclusions)
                if (!wantX.count(ExclusionKey(x))) {
                    TDBTagDiff d = diff(dkExclusionExtra, x.Name);
                    d.TargetDetail = x.Definition;
                    out.push_back(d);
                }
        }
        if (options.CompareIndexes) {
            const QStringList sk0 = TagPrimaryKeyOf(m), tk0 = TagPrimaryKeyOf(*t);
            // The columns a PostgreSQL key index carries besides the key count with it, and so do MariaDB's
            // prefix lengths and method of the key (a MEMORY table's hash key).
            const auto carried = [to](const TDBTagTable &table) {
                QString s;
                for (const TDBTagIndex &ix : table.Indexes)
                    if (ix.IsPrimaryKey) {
                        if (std::any_of(ix.PrefixLengths.cbegin(), ix.PrefixLengths.cend(), [](int n) { return n > 0; })) {
                            QStringList lengths;
                            for (const int n : ix.PrefixLengths)
                                lengths << QString::number(n);
                            s += QStringLiteral(" PREFIX (") + lengths.join(QLatin1Char(',')) + QLatin1Char(')');
                        }
                        if (to == sdMySQL && !ix.Method.isEmpty())
                            s += QStringLiteral(" USING ") + ix.Method.toLower();
                        if (!ix.Included.isEmpty())
                            s += QStringLiteral(" INCLUDE (") + ix.Included.join(QLatin1Char(',')) + QLatin1Char(')');
                        if (!ix.StorageOptions.isEmpty())
                            s += QStringLiteral(" WITH (") + ix.StorageOptions.join(QLatin1Char(',')) + QLatin1Char(')');
                    }
                return s;
            };
            if (QString(sk0.join(QLatin1Char(',')) + carried(m)).toUpper() != QString(tk0.join(QLatin1Char(',')) + carried(*t)).toUpper()) {
                if (!sk0.isEmpty()) {
                    TDBTagDiff d = diff(dkIndexMissing, QStringLiteral("PRIMARY KEY"));
                    d.SourceDetail = JoinCols(sk0) + carried(m);
                    out.push_back(d);
                }
                if (!tk0.isEmpty()) {
                    QString name = QStringLiteral("PRIMARY KEY");
                    for (const TDBTagIndex &ix : t->Indexes)
                        if (ix.IsPrimaryKey)
                            name = ix.Constraint.isEmpty() ? ix.Name : ix.Constraint;
                    TDBTagDiff d = diff(dkIndexExtra, name);
                    d.TargetDetail = JoinCols(tk0) + carried(*t);
                    out.push_back(d);
                }
            }
            // The source's indexes as the target holds them: an index the target cannot hold is named, not compared.
            std::set<QString> sk, tk;
            for (const TDBTagIndex &ix : m.Indexes)
                sk.insert(IndexMatchKey(ix, to));
            for (const TDBTagIndex &ix : t->Indexes)
                tk.insert(IndexMatchKey(ix, to));
            for (const TDBTagIndex &ix : m.Indexes)
                if (!ix.IsPrimaryKey && !tk.count(IndexMatchKey(ix, to))) {
                    TDBTagDiff d = diff(dkIndexMissing, ix.Name);
                    d.SourceDetail = IndexDetail(ix);
                    out.push_back(d);
                }
            // MariaDB wants an index that leads with its AUTO_INCREMENT column: where the target's only one
            // is a plain index over that column alone, it belongs to the identity (nor can it be dropped).
            const auto identityIndex = [&](const TDBTagIndex &ix) {
                if (to != sdMySQL || ix.IsUnique || ix.Columns.size() != 1 || TagIndexHasKinds(ix))
                    return false;
                const bool identity = std::any_of(t->Columns.begin(), t->Columns.end(), [&](const TDBTagColumn &c) {
                    return c.AutoIncrement && c.Name.compare(ix.Columns.first(), Qt::CaseInsensitive) == 0;
                });
                const auto leads = [&](const TDBTagIndex &o) {
                    return &o != &ix && !o.Columns.isEmpty() && o.Columns.first().compare(ix.Columns.first(), Qt::CaseInsensitive) == 0;
                };
                return identity && std::none_of(t->Indexes.begin(), t->Indexes.end(), leads);
            };
            for (const TDBTagIndex &ix : t->Indexes)
                if (!ix.IsPrimaryKey && !sk.count(IndexMatchKey(ix, to)) && !identityIndex(ix)) {
                    TDBTagDiff d = diff(dkIndexExtra, ix.Name);
                    d.TargetDetail = IndexDetail(ix);
                    out.push_back(d);
                }
        }
        if (options.CompareForeignKeys) {
            std::set<QString> sk, tk;
            // The source's keys as the target holds them: one the mapping leaves out is named, not missing.
            for (const TDBTagForeignKey &k : m.ForeignKeys)
                sk.insert(ForeignKeyMatchKey(k, foldRestrict));
            for (const TDBTagForeignKey &k : t->ForeignKeys)
                tk.insert(ForeignKeyMatchKey(k, foldRestrict));
            for (const TDBTagForeignKey &k : m.ForeignKeys)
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

int TagUncomparedCount(const TDBTagSnapshot &source, const TDBTagSnapshot &target)
{
    std::set<std::pair<QString, QString>> objects;
    for (const TDBTagSnapshot *snap : {&source, &target})
        for (const auto &note : snap->NotCompared)
            objects.insert(note);
    std::vector<std::pair<QString, QString>> mapped;
    const TTagLookupScope lookups{&source, &target};
    for (const TDBTagTable &t : source.Tables)
        TagTableContentForTarget(t, source, target, target.Dialect, &mapped, nullptr);
    for (const auto &note : mapped)
        objects.insert(note);
    return int(objects.size());
}

QStringList TagNotCompared(const TDBTagSnapshot &source, const TDBTagSnapshot &target)
{
    QStringList lines;
    lines << Tr(QStringLiteral("tc.nc_never"));
    if (source.Dialect != target.Dialect && (!source.Views.empty() || !target.Views.empty()))
        lines << Tr(QStringLiteral("tc.nc_view_bodies"));
    // Each kind of note once, in the order first met, with every object it names once.
    std::vector<std::pair<QString, QStringList>> grouped;
    QHash<QString, size_t> group;
    QSet<std::pair<QString, QString>> named;
    auto add = [&](const QString &key, const QString &object) {
        if (named.contains({key, object}))
            return;
        named.insert({key, object});
        const auto at = group.constFind(key);
        if (at != group.constEnd()) {
            grouped[*at].second << object;
            return;
        }
        group.insert(key, grouped.size());
        grouped.emplace_back(key, QStringList{object});
    };
    for (const TDBTagSnapshot *snap : {&source, &target})
        for (const auto &[key, object] : snap->NotCompared)
            add(key, object);
    std::vector<std::pair<QString, QString>> mapped;
    const TTagLookupScope lookups{&source, &target};
    for (const TDBTagTable &t : source.Tables)
        TagTableContentForTarget(t, source, target, target.Dialect, &mapped, nullptr);
    for (const auto &[key, object] : mapped)
        add(key, object);
    for (const auto &[key, objects] : grouped)
        lines << Fmt(Tr(key), objects.join(QStringLiteral(", ")));
    return lines;
}

} // namespace qv
