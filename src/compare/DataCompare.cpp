/*
 * Prepares the reading of table rows for a comparison and turns the differences found into an SQL
 * script. A typed table name is resolved against the catalogue's list, key columns are picked from
 * primary keys and unique indexes, and a SELECT is built that can be ordered by them.
 * BuildSyncScript takes rows already classified as source-only, different or target-only and
 * writes inserts, updates and commented deletes, with DCSqlValue spelling the values as literals.
 * Much of what differs between dialects comes from TDataCompareForms, where a null pattern leaves
 * the plain form in place.
 */
#include "compare/DataCompare.h"

#include "platform/Catalog.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// A plain decimal ("-12.5") with more digits than the dialect's exact literals hold, in all
// or after the point (fractionLimit 0: limit).
bool TooManyDigits(const QString &plain, int limit, int fractionLimit)
{
    int digits = 0, fraction = 0;
    bool significant = false, afterPoint = false;
    for (const QChar c : plain) {
        if (c == QLatin1Char('.')) {
            afterPoint = true;
            continue;
        }
        if (!c.isDigit())
            continue;
        // Zeros ahead of the first other digit do not count, but every digit after the point does:
        // "007" has 1 digit, while "0.05" has 2 digits, both of them in the fraction.
        significant = significant || c != QLatin1Char('0') || afterPoint;
        digits += significant;
        fraction += afterPoint;
    }
    return digits > limit || fraction > (fractionLimit > 0 ? fractionLimit : limit);
}

// The same number in exponent notation ("100000000000000000000" -> "1E20"), which such
// an engine reads as a double: the only type there that holds it.
QString ExponentLiteral(const QString &plain)
{
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString body = negative ? plain.mid(1) : plain;
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? body : body.left(point);
    QString digits = whole + (point < 0 ? QString() : body.mid(point + 1));
    qsizetype first = 0;
    // Stops one short of the end so that a zero keeps a digit to print.
    while (first < digits.size() - 1 && digits[first] == QLatin1Char('0'))
        ++first;
    // The power of ten of the first digit kept. "1200" gives 4 - 1 - 0 = 3 and so 1.2E3; "0.00125"
    // has the digits 000125, skips 3 zeros, gives 1 - 1 - 3 = -3 and so 1.25E-3.
    const qsizetype exponent = whole.size() - 1 - first;
    digits = digits.mid(first);
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    // The engine reads it as a double, whose shortest form says the same: Firebird refuses a literal
    // of hundreds of digits.
    if (digits.size() > 17) {
        bool ok = false;
        // The whole text is converted, sign included, so this return needs no use of negative. A
        // number beyond the range of a double falls through to the form with all its digits.
        const double d = plain.toDouble(&ok);
        if (ok && std::isfinite(d))
            return QString::number(d, 'e', QLocale::FloatingPointShortest).toUpper().replace(QStringLiteral("E+"), QStringLiteral("E"));
    }
    QString out = negative ? QStringLiteral("-") : QString();
    out += digits.left(1);
    if (digits.size() > 1)
        out += QLatin1Char('.') + digits.mid(1);
    return out + QLatin1Char('E') + QString::number(exponent);
}

// How a column is named in the select list of a read.
QString ReadExpression(const TDataCompareForms &r, const QString &quoted, TDCForm form)
{
    // Each rewrite applies only where the dialect has a pattern for it and the column has the
    // matching form; any other column is read under its plain quoted name.
    if (r.ExactText && (form == TDCForm::Decimal || form == TDCForm::DateTime || form == TDCForm::Time))
        return QString::fromLatin1(r.ExactText).arg(quoted);
    if (r.WideFloat && form == TDCForm::Float4)
        return QString::fromLatin1(r.WideFloat).arg(quoted);
    if (r.BytesRead && form == TDCForm::Binary)
        return QString::fromLatin1(r.BytesRead).arg(quoted);
    return quoted;
}

const TDataCompareForms &RulesOf(TSQLDialect d) { return DialectInfo(d).DataCompare; }

// A null pattern becomes an empty string, so optional pieces such as NullsFirst or UtcSuffix can
// be appended without a test.
QString Latin(const char *s) { return s ? QString::fromLatin1(s) : QString(); }

// Line breaks inside a commented statement would end the comment early and
// turn the rest of a value into live SQL: every line of it is commented.
QString CommentOut(const QString &statement)
{
    QString out = QStringLiteral("-- ");
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        out += c;
        // A CR followed by LF is one line break: the new comment mark waits for the LF, or it
        // would land between the two.
        if (c == QLatin1Char('\r') && i + 1 < statement.size() && statement[i + 1] == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            out += QStringLiteral("-- ");
    }
    return out;
}

// Control characters, line breaks among them, become blanks, so a typed table name cannot run out
// of the one-line comment at the head of the script.
QString OneLine(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return out;
}

} // namespace

// Display is the bare name for tables of the default schema and schema.name for the others;
// DCResolveTable relies on that difference. On failure the list is empty and the message goes to
// error, if given; an empty list without a message means there are no tables.
std::vector<TDCTableEntry> DCListTables(const QSqlDatabase &db, TSQLDialect dialect, QString *error)
{
    std::vector<TDCTableEntry> out;
    // If the default schema can't be read it counts as empty, and every table that has a schema is
    // then shown with it.
    const QString defaultSchema = ReadDefaultSchema(db, dialect).value_or(QString());
    const TCatalogList<TCatalogTable> tables = ReadCatalogTables(db, dialect, TCatalogScope::AllUser());
    if (!tables.Ok) {
        if (error)
            *error = tables.Error;
        return {};
    }
    // Tables first, then views.
    for (bool views : {false, true})
        for (const TCatalogTable &t : tables.Items)
            if (t.IsView() == views)
                out.push_back({t.Schema, t.Name,
                               t.Schema.isEmpty() || t.Schema == defaultSchema ? t.Name : t.Schema + QLatin1Char('.') + t.Name});
    return out;
}

TDCTable DCResolveTable(const QString &typed, const std::vector<TDCTableEntry> &listed, TSQLDialect dialect)
{
    TDCTable t;
    t.Typed = typed.trimmed();
    // Text equal to a listed display name is taken whole before any parsing, so a table whose own
    // name contains a point is not split at it.
    for (const TDCTableEntry &e : listed)
        if (e.Display == t.Typed) {
            t.Schema = e.Schema;
            t.Name = e.Name;
            return t;
        }
    // Parse [schema.]name: quoted parts as written, plain parts folded like the engine does.
    const TIdentQuoteChars q = IdentQuoteChars(dialect);
    QStringList parts;
    QStringList rawParts;
    QString cur;
    bool quotedPart = false;
    qsizetype i = 0;
    const QString &s = t.Typed;
    auto fold = [&](const QString &p) { return CatalogueFolded(p, dialect); };
    // Ends one part and resets the state for the next. parts holds the name as the catalogue would
    // store it, rawParts the text as typed, which the looser match below needs.
    auto flush = [&] {
        parts << (quotedPart ? cur : fold(cur.trimmed()));
        rawParts << cur.trimmed();
        cur.clear();
        quotedPart = false;
    };
    while (i < s.size()) {
        const QChar c = s[i];
        // The double quote opens a quoted part in every dialect, beside the dialect's own mark. It
        // does so only at the start of a part; after other text it is an ordinary character.
        const bool open = c == QLatin1Char('"') || c == q.Open;
        if (open && cur.trimmed().isEmpty()) {
            const QChar close = c == QLatin1Char('"') ? QLatin1Char('"') : q.Close;
            ++i;
            cur.clear();
            while (i < s.size()) {
                if (s[i] == close) {
                    // A doubled closing mark stands for the mark itself: "a""b" names a"b. A part
                    // whose closing mark is absent runs to the end of the text.
                    if (i + 1 < s.size() && s[i + 1] == close) {
                        cur += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cur += s[i++];
            }
            quotedPart = true;
            continue;
        }
        if (c == QLatin1Char('.')) {
            flush();
            ++i;
            continue;
        }
        // Whatever follows a closing quote up to the next point is dropped, so blanks there do not
        // become part of the name.
        if (!quotedPart)
            cur += c;
        ++i;
    }
    // The last part has no point after it. This call also ensures that parts and rawParts are
    // never empty, which last() below requires, even for empty text.
    flush();
    // Only the last two parts count; with three, as in a.b.c, the first is ignored.
    const QString name = parts.last();
    const QString schema = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
    // A listed table of that schema and name, or failing that a unique listed name ignoring case.
    const TDCTableEntry *found = nullptr;
    int loose = 0;
    const TDCTableEntry *looseMatch = nullptr;
    const QString rawName = rawParts.last();
    const QString rawSchema = rawParts.size() >= 2 ? rawParts[rawParts.size() - 2] : QString();
    for (const TDCTableEntry &e : listed) {
        // A name typed without a schema matches only entries displayed without one, so a table of
        // another schema is never picked silently.
        if (e.Name == name && (schema.isEmpty() ? e.Display == e.Name : e.Schema == schema)) {
            found = &e;
            break;
        }
        if (e.Name.compare(rawName, Qt::CaseInsensitive) == 0
            && (rawSchema.isEmpty() ? e.Display == e.Name : e.Schema.compare(rawSchema, Qt::CaseInsensitive) == 0)) {
            ++loose;
            looseMatch = &e;
        }
    }
    // A loose match must be the only one: with Orders and ORDERS both listed, typing orders picks
    // neither. A double quote anywhere in the text demands the exact case and rules this match
    // out.
    if (!found && loose == 1 && parts.size() == rawParts.size() && t.Typed.indexOf(QLatin1Char('"')) < 0)
        found = looseMatch;
    if (found) {
        t.Schema = found->Schema;
        t.Name = found->Name;
    } else {
        // An unlisted table is no error here: the parsed and folded names are returned, and it
        // shows only when the table is read.
        t.Schema = schema;
        t.Name = name;
    }
    return t;
}

QString DCQualifiedName(const TDCTable &t, TSQLDialect dialect)
{
    return QuoteSqlName({t.Schema, t.Name}, dialect);
}

// Lists the possible keys, primary ones first, without judging them: Complete and AllNotNull
// record what makes one unfit, and DCChooseKey decides.
std::vector<TDCKeyCandidate> DCKeyCandidates(const std::vector<TCatalogIndex> &indexes, const std::vector<TCatalogKey> &keys,
                                             const std::vector<TCatalogColumn> &columns)
{
    QHash<QString, bool> notNull;
    for (const TCatalogColumn &c : columns)
        notNull.insert(c.Name, !c.Nullable);
    std::vector<TDCKeyCandidate> out;
    auto add = [&](const QString &name, bool primary, const std::vector<TCatalogIndexPart> &parts) {
        TDCKeyCandidate c;
        c.Name = name;
        c.Primary = primary;
        for (const TCatalogIndexPart &p : parts) {
            // Included columns are only carried along in the index; uniqueness does not depend on
            // them, so they are no part of the key.
            if (p.Included)
                continue;
            // A part without a column name cannot be compared as a column. The candidate stays in
            // the list but is marked, since the remaining columns alone need not be unique.
            if (p.Column.isEmpty()) {
                c.Complete = false;
                continue;
            }
            c.Columns << p.Column;
            // A primary key holds no NULL whatever the catalogue says of its columns (SQLite's row id).
            if (!primary && !notNull.value(p.Column, false))
                c.AllNotNull = false;
        }
        out.push_back(std::move(c));
    };
    // SQLite's INTEGER PRIMARY KEY has no index of its own: its key comes from the columns.
    for (const TCatalogKey &k : keys) {
        std::vector<TCatalogIndexPart> parts;
        for (const QString &column : k.Columns)
            parts.push_back({column, QString(), false, 0, false});
        add(QString(), true, parts);
    }
    std::vector<const TCatalogIndex *> usable;
    // A partial index is unique only among the rows it covers, so it cannot identify every row.
    // When keys are given, primary key indexes are skipped because the key is already in the list.
    for (const TCatalogIndex &ix : indexes)
        if (ix.Unique && ix.Active && !ix.Partial && (keys.empty() || !ix.PrimaryKey))
            usable.push_back(&ix);
    std::stable_sort(usable.begin(), usable.end(), [](const TCatalogIndex *a, const TCatalogIndex *b) {
        return a->PrimaryKey != b->PrimaryKey ? a->PrimaryKey : a->Name < b->Name;
    });
    for (const TCatalogIndex *ix : usable)
        add(ix->Name, ix->PrimaryKey, ix->Parts);
    return out;
}

// A complete primary key wins outright. Otherwise the unique index with the fewest columns is
// taken, equal counts going to the lower name, so the choice does not hang on catalogue order:
// UA(a, b) loses to UB(c). Nullable candidates are refused because unique indexes may admit
// several NULLs. An empty list means no usable key.
QStringList DCChooseKey(const std::vector<TDCKeyCandidate> &candidates)
{
    for (const TDCKeyCandidate &c : candidates)
        if (c.Primary && c.Complete && !c.Columns.isEmpty())
            return c.Columns;
    const TDCKeyCandidate *best = nullptr;
    for (const TDCKeyCandidate &c : candidates) {
        if (c.Primary || !c.Complete || !c.AllNotNull || c.Columns.isEmpty())
            continue;
        if (!best || c.Columns.size() < best->Columns.size()
            || (c.Columns.size() == best->Columns.size() && c.Name < best->Name))
            best = &c;
    }
    return best ? best->Columns : QStringList();
}

// Ok tells whether the reading worked, not whether a key exists: a table without one gives Ok with
// no columns.
TDCKeyResult DCDetectKeyColumns(const QSqlDatabase &db, TSQLDialect dialect, const TDCTable &table)
{
    TDCKeyResult r;
    if (dialect == sdStandard) {
        const QString name = table.Schema.isEmpty() ? table.Name : table.Schema + QLatin1Char('.') + table.Name;
        const QSqlIndex pk = db.primaryIndex(name);
        r.Ok = true;
        for (int i = 0; i < pk.count(); ++i)
            r.Columns << pk.fieldName(i);
        return r;
    }
    const TCatalogScope scope = TCatalogScope::Of(table.Schema, table.Name);
    const TCatalogList<TCatalogIndex> indexes = ReadCatalogIndexes(db, dialect, scope);
    // Each read runs only if those before it succeeded, so the error returned below is that of the
    // first failure.
    const TCatalogList<TCatalogColumn> columns = indexes.Ok ? ReadCatalogColumns(db, dialect, scope) : TCatalogList<TCatalogColumn>();
    // SQLite alone keeps its key apart from the indexes.
    const TCatalogList<TCatalogKey> keys = indexes.Ok && columns.Ok && dialect == sdSQLite
                                               ? ReadCatalogPrimaryKeys(db, dialect, scope)
                                               : TCatalogList<TCatalogKey>();
    for (const QString *error : {&indexes.Error, &columns.Error, &keys.Error})
        if (!error->isEmpty()) {
            r.Error = *error;
            return r;
        }
    r.Ok = true;
    r.Columns = DCChooseKey(DCKeyCandidates(indexes.Items, keys.Items, columns.Items));
    return r;
}

// forms and keyOrders go by position and may be shorter than their lists: a column beyond the end
// is read as Auto, a key beyond it ordered AsStored. A limit of 0 or less means all rows.
QString DCSelectSQL(TSQLDialect dialect, const TDCTable &table, const QStringList &columns, const QStringList &keyColumns,
                    const std::vector<TDCKeyOrder> &keyOrders, qint64 limit, const std::vector<TDCForm> &forms)
{
    const TDataCompareForms &r = RulesOf(dialect);
    QString sql = QStringLiteral("SELECT ");
    // The row limit stands after SELECT in some dialects and at the end in others; Top and Limit
    // hold whichever pattern applies.
    if (limit > 0 && r.Top)
        sql += Latin(r.Top).arg(limit);
    QStringList cols;
    for (int i = 0; i < columns.size(); ++i)
        cols << ReadExpression(r, QuoteSqlIdent(columns[i], dialect), i < int(forms.size()) ? forms[size_t(i)] : TDCForm::Auto);
    sql += cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + DCQualifiedName(table, dialect);
    QStringList order;
    for (int i = 0; i < keyColumns.size(); ++i) {
        const QString q = QuoteSqlIdent(keyColumns[i], dialect);
        const TDCKeyOrder how = i < int(keyOrders.size()) ? keyOrders[size_t(i)] : TDCKeyOrder::AsStored;
        // A dialect without its own AnyTextOrder uses TextOrder. When the pattern chosen is null,
        // the key is ordered by its plain column.
        const char *form = how == TDCKeyOrder::AsText     ? r.TextOrder
                           : how == TDCKeyOrder::AsAnyText ? (r.AnyTextOrder ? r.AnyTextOrder : r.TextOrder)
                           : how == TDCKeyOrder::AsInt64   ? r.Int64Order
                                                           : nullptr;
        order << (form ? Latin(form).arg(q) : q) + Latin(r.NullsFirst);
    }
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    if (limit > 0 && r.Limit)
        sql += Latin(r.Limit).arg(limit);
    return sql;
}

QString DCSqlValue(const TDCValue &given, TSQLDialect dialect)
{
    const TDataCompareForms &r = RulesOf(dialect);
    // Fractions of a second are cut to what the dialect holds before any literal is formed, so all
    // the cases below see the cut value.
    const TDCValue v = r.TimeFraction > 0 ? DCCutFraction(given, r.TimeFraction) : given;
    switch (v.Kind) {
    case TDCValueKind::Null: return QStringLiteral("NULL");
    case TDCValueKind::Number: {
        // Only text in this shape may stand unquoted in the statement. Anything else marked as a
        // number, such as NaN, is written as a quoted string.
        static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?([eE][-+]?\\d+)?$"));
        if (!number.match(v.Text).hasMatch())
            return SqlStringLiteral(v.Text, dialect);
        // A whole number in the 64-bit range is a BIGINT literal there, whatever its digits.
        bool whole = false;
        // With a limit of 18 digits, 1234567890123456789 has 19 but fits 64 bits and stays as it
        // is; 12345678901234567890 does not fit and goes to exponent form.
        v.Text.toLongLong(&whole);
        if (r.ExactDigits > 0 && !whole && TooManyDigits(v.Text, r.ExactDigits, r.ExactFraction))
            return ExponentLiteral(v.Text);
        return v.Text;
    }
    case TDCValueKind::Bool:
        if (r.BoolWords)
            return v.Text == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return v.Text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case TDCValueKind::Binary: return Latin(r.Bytes).arg(v.Text);
    case TDCValueKind::Date:
        // The DATE and TIMESTAMP prefixes make the literal independent of the session's date
        // format, by which Oracle would read a bare string.
        if (dialect == sdOracle)
            return QStringLiteral("DATE ") + SqlStringLiteral(v.Text, dialect);
        break;
    case TDCValueKind::DateTime:
        if (dialect == sdOracle)
            return QStringLiteral("TIMESTAMP ") + SqlStringLiteral(v.Text, dialect);
        break;
    case TDCValueKind::DateTimeUtc:
        // The instant stays itself where the engine reads an offset; elsewhere its UTC wall time.
        if (dialect == sdOracle)
            return QStringLiteral("TIMESTAMP ") + SqlStringLiteral(v.Text, dialect);
        return SqlStringLiteral(v.Text + Latin(r.UtcSuffix), dialect);
    default: break;
    }
    return SqlStringLiteral(v.Text, dialect);
}

namespace {

// Builds the condition that finds one row by its key. keyPos must run parallel to KeyColumns. A
// NULL part needs IS NULL, since a comparison with = NULL is never true and the statement would
// touch no row.
QString KeyWhere(const TDCScriptInput &in, const std::vector<int> &keyPos, const TDCValues &values)
{
    QStringList parts;
    for (int i = 0; i < in.KeyColumns.size(); ++i) {
        const int p = keyPos[size_t(i)];
        const QString ident = QuoteSqlIdent(p >= 0 ? in.Columns[p] : in.KeyColumns[i], in.Dialect);
        const TDCValue v = p >= 0 && p < int(values.size()) ? values[size_t(p)] : TDCValue();
        parts << (v.IsNull() ? ident + QStringLiteral(" IS NULL") : ident + QStringLiteral(" = ") + DCSqlValue(v, in.Dialect));
    }
    return parts.join(QStringLiteral(" AND "));
}

// The values of a row at the given columns as one text, for finding the row they name. Values
// match as the compare matches them, by their text: a reference read as a date names the key
// read as the same text, bytes only bytes.
QString ValuesKey(const TDCValues &values, const std::vector<int> &columns)
{
    QString key;
    for (int c : columns) {
        // One NULL makes the whole result null: such a row references nothing, as in an SQL
        // foreign key, and callers test isNull before storing a key.
        if (c < 0 || size_t(c) >= values.size() || values[size_t(c)].IsNull())
            return QString();
        // The separator after each value keeps ("ab", "c") and ("a", "bc") apart, which would
        // otherwise both read as abc.
        key += (values[size_t(c)].Kind == TDCValueKind::Binary ? QLatin1Char('b') : QLatin1Char('t')) + values[size_t(c)].Text + QChar(0x1F);
    }
    return key;
}

// The rows to insert, each after the rows it references through the table's keys to itself;
// rows that reference each other in a ring keep their key order.
std::vector<const TDCDiffRow *> ParentsFirst(const std::vector<const TDCDiffRow *> &rows, const std::vector<TDCSelfReference> &refs)
{
    if (refs.empty())
        return rows;
    // For each row, the positions in rows of those that must come before it.
    std::vector<std::vector<size_t>> parents(rows.size());
    for (const TDCSelfReference &ref : refs) {
        QHash<QString, size_t> byKey;
        for (size_t i = 0; i < rows.size(); ++i) {
            const QString k = ValuesKey(rows[i]->SourceValues, ref.RefColumns);
            if (!k.isNull())
                byKey.insert(k, i);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto found = byKey.constFind(ValuesKey(rows[i]->SourceValues, ref.Columns));
            // A parent that is not among the inserts needs no place in the order, and a row that
            // references itself would wait for itself.
            if (found != byKey.cend() && *found != i)
                parents[i].push_back(*found);
        }
    }
    std::vector<const TDCDiffRow *> out;
    out.reserve(rows.size());
    // A row counts as taken from the moment it is pushed, so it enters the stack once and is
    // written once.
    std::vector<char> state(rows.size(), 0); // 1: being placed, 2: placed
    // Without recursion: a chain of parents may be as long as the table.
    std::vector<std::pair<size_t, size_t>> stack;
    for (size_t start = 0; start < rows.size(); ++start) {
        if (state[start])
            continue;
        stack.push_back({start, 0});
        state[start] = 1;
        while (!stack.empty()) {
            // row and next are references into the stack, and push_back below may move its
            // storage: both must be used before the push and not after it, hence the continue.
            auto &[row, next] = stack.back();
            if (next < parents[row].size()) {
                const size_t p = parents[row][next++];
                // A parent already placed needs nothing more. One still being placed closes a
                // ring, and skipping it is what ends the walk there.
                if (!state[p]) {
                    state[p] = 1;
                    stack.push_back({p, 0});
                }
                continue;
            }
            // All parents are out by now. If A references B and B references C, starting at A
            // stacks A, B, C and writes C, B, A.
            state[row] = 2;
            out.push_back(rows[row]);
            stack.pop_back();
        }
    }
    return out;
}

} // namespace

// Finds the further rows that must stay out because they reference a row in leftOut, directly or
// through others. Only the new keys are returned, not those passed in.
QStringList DCReferencingLeftOut(const std::vector<TDCDiffRow> &rows, const std::vector<TDCSelfReference> &refs, const QStringList &leftOut)
{
    QSet<QString> out(leftOut.begin(), leftOut.end());
    // Whether the script would write any of these columns: an insert writes them all, an update
    // only the changed ones. A reference that is not being changed is no reason to hold a row
    // back.
    const auto changes = [](const TDCDiffRow &d, const std::vector<int> &columns) {
        return d.Kind == dkSourceOnly ||
               (d.Kind == dkDifferent && std::any_of(columns.begin(), columns.end(), [&](int c) {
                    return c >= 0 && size_t(c) < d.Changed.size() && d.Changed[size_t(c)];
                }));
    };
    QStringList added;
    // Until nothing more is found: a chain of references may run through the rows in any key order.
    for (bool more = !out.isEmpty() && !refs.empty(); more;) {
        more = false;
        for (const TDCSelfReference &ref : refs) {
            // The key values the target will not receive, because the rows that would bring them
            // stay out.
            QSet<QString> missing;
            for (const TDCDiffRow &d : rows)
                if (out.contains(d.Key) && changes(d, ref.RefColumns))
                    if (const QString k = ValuesKey(d.SourceValues, ref.RefColumns); !k.isNull())
                        missing.insert(k);
            for (const TDCDiffRow &d : rows) {
                if (d.Kind == dkTargetOnly || out.contains(d.Key) || !changes(d, ref.Columns))
                    continue;
                const QString k = ValuesKey(d.SourceValues, ref.Columns);
                if (!k.isNull() && missing.contains(k)) {
                    // The row joins the left-out ones at once, so its own key counts as missing in
                    // the next round. With 1 left out, 2 referencing 1 and 3 referencing 2, key 2
                    // is added first, then 3. Each round but the last adds a key, so the loop
                    // ends.
                    out.insert(d.Key);
                    added << d.Key;
                    more = true;
                }
            }
        }
    }
    return added;
}

// Writes inserts first, then updates, then deletes as comments. Rows named in Colliding,
// WithoutParent or Unheld leave only a comment giving the reason, and the first of the three that
// applies is the one reported. The counts cover statements written, not rows left out.
TDCScript BuildSyncScript(const TDCScriptInput &in)
{
    TDCScript s;
    const QString table = DCQualifiedName(in.Table, in.Dialect);
    // Position of each key column in Columns, found with case ignored, or -1 when it is not among
    // them; KeyWhere then uses the name as given.
    std::vector<int> keyPos;
    std::vector<bool> isKey(size_t(in.Columns.size()), false);
    for (const QString &k : in.KeyColumns) {
        int p = -1;
        for (int i = 0; i < in.Columns.size() && p < 0; ++i)
            if (in.Columns[i].compare(k, Qt::CaseInsensitive) == 0)
                p = i;
        keyPos.push_back(p);
        if (p >= 0)
            isKey[size_t(p)] = true;
    }
    // Targets may be shorter than Columns; a column beyond it gets the default description.
    auto target = [&in](size_t column) { return column < in.Targets.size() ? in.Targets[column] : TDCTargetColumn(); };
    QStringList colIdents, written;
    for (int i = 0; i < in.Columns.size(); ++i) {
        colIdents << QuoteSqlIdent(in.Columns[i], in.Dialect);
        // Generated columns take no value from outside. The list of inserted values below must
        // skip the same ones, or values would land under the wrong columns.
        if (!target(size_t(i)).Generated)
            written << colIdents.last();
    }
    const QString insertHead = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + written.join(QLatin1Char(','))
                               + QStringLiteral(") VALUES (");

    QString text = QStringLiteral("-- Data Sync Script: ") + OneLine(in.Table.Typed).trimmed() + QLatin1Char('\n');
    text += QStringLiteral("-- Source \u2192 Target\n\n");
    static const std::vector<TDCDiffRow> none;
    const std::vector<TDCDiffRow> &rows = in.Rows ? *in.Rows : none;

    // A source's 0 or 1 (MariaDB's TINYINT(1), SQLite's integer, a BIT(1)) goes into a boolean column
    // as a boolean, a bit string or a number into a bit column as a bit literal.
    const char *const bitString = DialectInfo(in.Dialect).DataCompare.BitString;
    auto value = [&](const TDCValue &v, size_t column) {
        const TDCTargetColumn t = target(column);
        // Only the exact texts 0 and 1 become booleans; any other value, such as 2, is written by
        // its own kind and left to the engine to judge.
        if (t.Boolean && (v.Kind == TDCValueKind::Number || v.Kind == TDCValueKind::Text) &&
            (v.Text == QLatin1String("0") || v.Text == QLatin1String("1")))
            return DCSqlValue(TDCValue{TDCValueKind::Bool, v.Text}, in.Dialect);
        if (t.Bits && bitString && !v.IsNull()) {
            // A null result means the value has no form as bits of that width, and it is then
            // written as an ordinary literal.
            const QString digits = DCBitDigits(v, t.BitWidth);
            if (!digits.isNull())
                return QString::fromLatin1(bitString).arg(digits);
        }
        return DCSqlValue(v, in.Dialect);
    };
    std::vector<const TDCDiffRow *> inserts;
    for (const TDCDiffRow &r : rows)
        if (r.Kind == dkSourceOnly)
            inserts.push_back(&r);
    bool leftOut = false;
    // A 0 for a self-numbering column goes in as 0 only where the session is told so.
    const TDataCompareForms &rules = RulesOf(in.Dialect);
    bool keepZero = false;
    // The session setting is written only if needed: the dialect has one, and some row to insert
    // holds a numeric 0 in a self-numbering column.
    for (size_t i = 0; rules.ZeroKeptBefore && i < size_t(in.Columns.size()) && !keepZero; ++i)
        if (target(i).AutoNumber)
            for (const TDCDiffRow *r : inserts)
                if (i < r->SourceValues.size() && r->SourceValues[i].Kind == TDCValueKind::Number && r->SourceValues[i].Text == QLatin1String("0"))
                    keepZero = true;
    if (keepZero) {
        text += QString::fromLatin1(rules.ZeroKeptBefore);
        // Settings counts the lines added around the inserts, by their line breaks.
        s.Settings += int(QString::fromLatin1(rules.ZeroKeptBefore).count(QLatin1Char('\n')));
    }
    for (const TDCDiffRow *r : ParentsFirst(inserts, in.SelfReferences)) {
        if (in.Colliding.contains(r->Key)) {
            // The key is data and may contain line breaks, so the entire message goes through
            // CommentOut.
            text += CommentOut(QStringLiteral("Left out, the target holds its key equal to another: ") + r->Key) +
                    QLatin1Char('\n');
            leftOut = true;
            continue;
        }
        if (in.WithoutParent.contains(r->Key)) {
            text += CommentOut(QStringLiteral("Left out, the target holds no row it references: ") + r->Key) + QLatin1Char('\n');
            leftOut = true;
            continue;
        }
        if (in.Unheld.contains(r->Key)) {
            text += CommentOut(QStringLiteral("Left out, the target's type holds no such value: ") + r->Key) + QLatin1Char('\n');
            leftOut = true;
            continue;
        }
        QStringList vals;
        for (size_t i = 0; i < r->SourceValues.size(); ++i)
            if (!target(i).Generated)
                vals << value(r->SourceValues[i], i);
        text += insertHead + vals.join(QLatin1Char(',')) + QStringLiteral(");\n");
        ++s.Inserts;
    }
    // The closing lines follow under the same condition as the opening ones, before any update.
    if (keepZero) {
        text += QString::fromLatin1(rules.ZeroKeptAfter);
        s.Settings += int(QString::fromLatin1(rules.ZeroKeptAfter).count(QLatin1Char('\n')));
    }
    if (s.Inserts || leftOut)
        text += QLatin1Char('\n');

    for (const TDCDiffRow &r : rows) {
        if (r.Kind != dkDifferent)
            continue;
        if (in.Colliding.contains(r.Key)) {
            text += CommentOut(QStringLiteral("Left out, the target holds its key equal to another: ") + r.Key) +
                    QLatin1Char('\n');
            continue;
        }
        if (in.WithoutParent.contains(r.Key)) {
            text += CommentOut(QStringLiteral("Left out, the target holds no row it references: ") + r.Key) + QLatin1Char('\n');
            continue;
        }
        if (in.Unheld.contains(r.Key)) {
            text += CommentOut(QStringLiteral("Left out, the target's type holds no such value: ") + r.Key) + QLatin1Char('\n');
            continue;
        }
        QStringList sets;
        for (int i = 0; i < in.Columns.size(); ++i) {
            // Key columns are never set, as they are what finds the row. A column with no entry in
            // Changed or SourceValues counts as unchanged.
            if (isKey[size_t(i)] || size_t(i) >= r.Changed.size() || !r.Changed[size_t(i)] || size_t(i) >= r.SourceValues.size() ||
                target(size_t(i)).Generated)
                continue;
            sets << colIdents[i] + QStringLiteral(" = ") + value(r.SourceValues[size_t(i)], size_t(i));
        }
        // A row that differs only in key or generated columns leaves nothing to set, and an UPDATE
        // with an empty SET would be a syntax error.
        if (sets.isEmpty())
            continue;
        // The condition takes the target's own key values, not the source's, since the two may
        // match in the compare and still differ in the database, for example in case.
        text += QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE ") + KeyWhere(in, keyPos, r.TargetValues) + QStringLiteral(";\n");
        ++s.Updates;
    }
    if (s.Updates)
        text += QLatin1Char('\n');

    bool heading = false;
    for (const TDCDiffRow &r : rows) {
        if (r.Kind != dkTargetOnly)
            continue;
        // The heading is written with the first surplus row, so a script without any has no such
        // section.
        if (!heading) {
            text += QStringLiteral("-- DELETE (decommenta per rimuovere righe in eccesso nel target):\n");
            heading = true;
        }
        // Deletes are only offered: nothing is removed until someone uncomments the line. A key
        // value with a line break spreads the statement over several lines, each of them
        // commented. Deletes counts these statements although they do not run.
        text += CommentOut(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ")
                           + KeyWhere(in, keyPos, r.TargetValues) + QLatin1Char(';'))
                + QLatin1Char('\n');
        ++s.Deletes;
    }
    s.Text = text;
    return s;
}

} // namespace qv
