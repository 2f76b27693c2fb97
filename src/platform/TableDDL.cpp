#include "platform/TableDDL.h"

#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"
#include "platform/TypeMapping.h"

#include <QRegularExpression>

namespace qv {

namespace {

const QString Terminator = QStringLiteral(";");

QString L(const char *text) { return QString::fromLatin1(text); }

const TTableDDLForms &Forms(TSQLDialect d) { return DialectInfo(d).TableDDL; }

// A form with %1 to %9 each replaced by its value, in one pass: a value is never read again,
// and a placeholder left out of a form does not shift the others.
QString Fill(const char *form, const QStringList &values)
{
    const QString f = QString::fromLatin1(form);
    QString out;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const int n = i + 1 < f.size() ? f.at(i + 1).digitValue() : -1;
        if (f.at(i) == QLatin1Char('%') && n >= 1 && n <= values.size()) {
            out += values.at(n - 1);
            ++i;
        } else {
            out += f.at(i);
        }
    }
    return out;
}

QString QuotedList(const QStringList &names, TSQLDialect d, const QString &gap)
{
    QStringList q;
    for (const QString &n : names)
        q << QuoteSqlIdent(n, d);
    return q.join(gap);
}

QString Named(const QString &name, TSQLDialect d)
{
    return name.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + QuoteSqlIdent(name, d) + QLatin1Char(' ');
}

// A name of the table's model: quoted exactly, or as the user typed it. A typed column name
// is one part, so a dot in it belongs to the name.
QString NameSql(const TDDLTable &t, const QString &name, TSQLDialect d)
{
    if (!t.TypedNames)
        return QuoteSqlIdent(name, d);
    const QString n = name.trimmed();
    const TIdentQuoteChars q = IdentQuoteChars(d);
    const bool quoted = n.size() > 1 && n.startsWith(q.Open) && n.endsWith(q.Close);
    return !quoted && n.contains(QLatin1Char('.')) ? QuoteSqlIdent(n, d) : UserTableName(n, d);
}

// A name of the table's model as the engine holds it: a typed name without its quotes, or
// folded where it was plain; the last part of a typed table name.
QString StoredName(const TDDLTable &t, const QString &name, TSQLDialect d)
{
    if (!t.TypedNames)
        return name;
    const QString n = name.trimmed();
    const TIdentQuoteChars q = IdentQuoteChars(d);
    if (n.size() > 1 && n.startsWith(q.Open) && n.endsWith(q.Close))
        return n.mid(1, n.size() - 2).replace(QString(2, q.Close), QString(q.Close));
    const QString part = n.section(QLatin1Char('.'), -1);
    return IsPlainSqlName(part, d) ? FoldedSqlName(part, d) : part;
}

QString NamedIn(const TDDLTable &t, const QString &name, TSQLDialect d)
{
    return name.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + NameSql(t, name, d) + QLatin1Char(' ');
}

QString NameListIn(const TDDLTable &t, const QStringList &names, TSQLDialect d)
{
    QStringList q;
    for (const QString &n : names)
        q << NameSql(t, n, d);
    return q.join(QStringLiteral(", "));
}

QString TypeOf(const TDDLColumn &c)
{
    if (c.Length <= 0)
        return c.Type;
    return c.Type + QLatin1Char('(') + QString::number(c.Length)
           + (c.Scale > 0 ? QLatin1Char(',') + QString::number(c.Scale) : QString()) + QLatin1Char(')');
}

// SQLite numbers a row by itself only through the one INTEGER key written in its column.
bool IsRowIdKey(const TDDLTable &t, const TDDLColumn &c, TSQLDialect d)
{
    return Forms(d).Identity == ifRowId && c.Kind == dkIdentity && t.Key.size() == 1 && t.Key.first() == c.Name;
}

bool RowIdKeyOf(const TDDLTable &t, TSQLDialect d)
{
    for (const TDDLColumn &c : t.Columns)
        if (IsRowIdKey(t, c, d))
            return true;
    return false;
}

bool IsNumbered(const TDDLColumn &c, TSQLDialect d) { return c.Kind == dkIdentity || TypeNumbersItself(c.Type, d); }

// Whether the key or a unique constraint of the table starts with the column (MariaDB's rule
// for AUTO_INCREMENT). The indexes come only after the table, too late to serve.
bool LeadsAKey(const TDDLTable &t, const TDDLColumn &c)
{
    if (c.Unique || (!t.Key.isEmpty() && t.Key.first() == c.Name))
        return true;
    for (const TDDLUnique &u : t.Uniques)
        if (!u.Columns.isEmpty() && u.Columns.first() == c.Name)
            return true;
    return false;
}

// The USING clause of an index's access method, empty where the engine builds it without one. A
// MEMORY table hashes an index that names no method: its B-tree ones name theirs.
QString UsingClause(const TDDLTable &t, const QString &indexMethod, TSQLDialect d)
{
    const TIndexDDLForms &x = DialectInfo(d).IndexDDL;
    const bool hashesByDefault = t.Options.contains(QLatin1String("ENGINE=MEMORY"), Qt::CaseInsensitive);
    const QString method = indexMethod.isEmpty() && hashesByDefault ? QString::fromLatin1(x.DefaultMethod) : indexMethod.toLower();
    if (method.isEmpty() || L(x.KindMethods).split(QLatin1Char(' ')).contains(method) ||
        (method == QLatin1String(x.DefaultMethod) && !hashesByDefault))
        return QString();
    if (!x.Methods)
        return QStringLiteral(" USING ") + method;
    for (const QString &m : L(x.Methods).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (m.compare(method, Qt::CaseInsensitive) == 0)
            return QStringLiteral(" USING ") + m;
    return QString();
}

// Whether the engine writes the method as a USING clause of a key inside CREATE TABLE.
bool InlineMethod(const QString &method, TSQLDialect d)
{
    const TIndexDDLForms &x = DialectInfo(d).IndexDDL;
    return method.isEmpty() || (x.MethodAfterParts && x.Methods && L(x.Methods).split(QLatin1Char(' ')).contains(method, Qt::CaseInsensitive));
}

// An index of plain columns, which CREATE TABLE can make as one of its keys; a predicate
// the engine does not write anyway is no hindrance.
bool PlainIndex(const TDDLIndex &ix, TSQLDialect d)
{
    if (ix.Name.isEmpty() || ix.Parts.empty() || !ix.Kind.isEmpty() || (!ix.Where.isEmpty() && Forms(d).PartialIndexes)
        || !ix.Method.isEmpty() || ix.Descending
        || !ix.Included.isEmpty() || !ix.Storage.isEmpty() || ix.NullsNotDistinct)
        return false;
    for (const TDDLIndexPart &p : ix.Parts)
        if (p.Column.isEmpty() || !p.Expression.isEmpty() || !p.Sql.isEmpty() || !p.Collation.isEmpty() || !p.OperatorClass.isEmpty()
            || !p.Nulls.isEmpty())
            return false;
    return true;
}

bool NeedsIdentityKey(const TDDLTable &t, const TDDLColumn &c, TSQLDialect d)
{
    return *Forms(d).IdentityKey && IsNumbered(c, d) && !LeadsAKey(t, c);
}

// The index that becomes the key an identity needs: one that starts with the column and
// CREATE TABLE can make, so that the engine gets no second index on it.
const TDDLIndex *IdentityKeyIndex(const TDDLTable &t, const TDDLColumn &c, TSQLDialect d)
{
    if (!NeedsIdentityKey(t, c, d))
        return nullptr;
    // A hash index (a MEMORY table's) serves as well: its method follows the parts.
    for (const TDDLIndex &ix : t.Indexes) {
        TDDLIndex plain = ix;
        plain.Method.clear();
        if (InlineMethod(ix.Method, d) && PlainIndex(plain, d) && ix.Parts.front().Column == c.Name)
            return &ix;
    }
    return nullptr;
}

QString IndexName(const TDDLTable &t, const TDDLIndex &ix, TSQLDialect d);

// The key an identity needs where the engine wants one and the table has none for it: the
// index that serves, or an unnamed key of the column alone.
QString IdentityKeyItem(const TDDLTable &t, const TDDLColumn &c, TSQLDialect d)
{
    if (!NeedsIdentityKey(t, c, d))
        return QString();
    const TDDLIndex *ix = IdentityKeyIndex(t, c, d);
    if (!ix)
        return Fill(Forms(d).IdentityKey, {NameSql(t, c.Name, d), QString()});
    QStringList parts;
    for (const TDDLIndexPart &p : ix->Parts)
        parts << QuoteSqlIdent(p.Column, d) + (Forms(d).IndexPrefixes && p.Prefix > 0 ? QStringLiteral("(%1)").arg(p.Prefix) : QString())
                     + (p.Order == doAscending ? QStringLiteral(" ASC") : p.Order == doDescending ? QStringLiteral(" DESC") : QString());
    return (ix->Unique ? QStringLiteral("UNIQUE ") : QString())
           + Fill(Forms(d).IdentityKey, {parts.join(QStringLiteral(", ")), IndexName(t, *ix, d) + QLatin1Char(' ')}) + UsingClause(t, ix->Method, d);
}

// "[CONSTRAINT n] PRIMARY KEY (...)", with the columns and parameters its index carries where the engine has them.
QString KeyClause(const TDDLTable &t, TSQLDialect d)
{
    QStringList key;
    for (qsizetype i = 0; i < t.Key.size(); ++i) {
        const int prefix = size_t(i) < t.KeyPrefixes.size() ? t.KeyPrefixes[size_t(i)] : 0;
        key << NameSql(t, t.Key[i], d) + (Forms(d).IndexPrefixes && prefix > 0 ? QStringLiteral("(%1)").arg(prefix) : QString());
    }
    QString s = NamedIn(t, t.KeyName, d) + QStringLiteral("PRIMARY KEY (") + key.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (InlineMethod(t.KeyMethod, d))
        s += UsingClause(t, t.KeyMethod, d);
    if (!Forms(d).KeyIncludes)
        return s;
    if (!t.KeyIncluded.isEmpty())
        s += QStringLiteral(" INCLUDE (") + QuotedList(t.KeyIncluded, d, QStringLiteral(", ")) + QLatin1Char(')');
    if (!t.KeyStorage.isEmpty())
        s += QStringLiteral(" WITH (") + t.KeyStorage.join(QStringLiteral(", ")) + QLatin1Char(')');
    return s;
}

// An engine that numbers one column per table keeps the key's, or else the first; the others
// are written plain and say so.
TDDLTable WithOneIdentity(const TDDLTable &t, TSQLDialect d)
{
    TDDLTable out = t;
    if (!Forms(d).OneIdentity)
        return out;
    int keep = -1;
    for (int i = 0; i < int(t.Columns.size()); ++i)
        if (IsNumbered(t.Columns[size_t(i)], d) && (keep < 0 || (!t.Key.isEmpty() && t.Key.first() == t.Columns[size_t(i)].Name)))
            keep = i;
    for (int i = 0; i < int(out.Columns.size()); ++i) {
        TDDLColumn &c = out.Columns[size_t(i)];
        if (i == keep || c.Kind != dkIdentity)
            continue;
        c.Kind = dkPlain;
        const QString note = QStringLiteral("numbered in the source: the engine numbers one column per table");
        c.Note = c.Note.isEmpty() ? note : c.Note + QStringLiteral("; ") + note;
    }
    return out;
}

// A text column's character set, named on its own or in its type.
QString CharacterSetOf(const TDDLColumn &c)
{
    static const QRegularExpression charset(QStringLiteral("\\bCHARACTER\\s+SET\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    return (c.CharacterSet.isEmpty() ? charset.match(c.Type).captured(1) : c.CharacterSet).toUpper();
}

QString ActionWord(const QString &action, bool onUpdate, TSQLDialect d)
{
    QString a = action.trimmed().toUpper();
    const TKeyActionForms &forms = DialectInfo(d).KeyActions;
    // An engine without RESTRICT gets NO ACTION, which checks at once the same way.
    if (a == QLatin1String("RESTRICT") && !forms.Restrict)
        a = QStringLiteral("NO ACTION");
    if ((onUpdate && !forms.OnUpdate) || (a == QLatin1String("NO ACTION") && !forms.NoActionWord))
        a.clear();
    return a;
}

} // namespace

QString DDLIdentityKey(const TDDLTable &table, const TDDLColumn &column, TSQLDialect dialect)
{
    return IdentityKeyItem(table, column, dialect);
}

bool DDLIndexInTable(const TDDLTable &table, const TDDLIndex &index, TSQLDialect dialect)
{
    const TDDLTable t = WithOneIdentity(table, dialect);
    for (const TDDLColumn &c : t.Columns)
        if (const TDDLIndex *ix = IdentityKeyIndex(t, c, dialect); ix && ix->Name == index.Name)
            return true;
    return false;
}

bool TypeNumbersItself(const QString &type, TSQLDialect dialect)
{
    const char *word = Forms(dialect).IdentityWord;
    return *word && UpperOutsideSqlStrings(type).contains(QLatin1String(word));
}

QString KeySequenceDDL(const TDDLTable &table, const QString &column, TSQLDialect dialect)
{
    const TKeySequenceForm &f = Forms(dialect).KeySequence;
    if (!*f.Script)
        return QString();
    // The trigger names the column as CREATE TABLE did: a typed plain name is the one the engine folded.
    const QString tableName = StoredName(table, table.Name, dialect), columnName = StoredName(table, column, dialect);
    const QString seq = QuoteSqlIdent(Fill(f.SequenceName, {tableName, columnName}), dialect);
    return Fill(f.Script, {DDLTableName(table, dialect), NameSql(table, column, dialect), seq,
                           QuoteSqlIdent(Fill(f.TriggerName, {tableName, columnName}), dialect), SqlStringLiteral(seq, dialect)});
}

QString IdentitySequenceDDL(const TDDLTable &table, TSQLDialect dialect)
{
    QString s;
    if (Forms(dialect).Identity == ifSequence)
        for (const TDDLColumn &c : table.Columns)
            if (c.Kind == dkIdentity)
                s += KeySequenceDDL(table, c.Name, dialect);
    return s;
}

QString DDLTableName(const TDDLTable &table, TSQLDialect dialect)
{
    if (table.TypedNames)
        return UserTableName(table.Name, dialect);
    return QuoteSqlName({table.Schema, table.Name}, dialect);
}

QString DDLColumnType(const TDDLTable &table, const TDDLColumn &c, TSQLDialect d)
{
    const TTableDDLForms &f = Forms(d);
    switch (c.Kind) {
    case dkIdentity:
        switch (f.Identity) {
        case ifClause: return TypeOf(c) + L(f.IdentityClause);
        case ifRowId: return L(f.IdentityType) + (IsRowIdKey(table, c, d) ? L(f.IdentityClause) : QString());
        case ifSequence: break;
        }
        break;
    // SQL Server takes no type for a computed column.
    case dkComputed: return f.ComputedType ? TypeOf(c) : QString();
    case dkPlain: break;
    }
    return TypeOf(c);
}

QString DDLColumnDefinition(const TDDLTable &table, const TDDLColumn &c, TSQLDialect d, const TDDLLayout &layout)
{
    const TTableDDLForms &f = Forms(d);
    const QString type = DDLColumnType(table, c, d);
    // MariaDB refuses NOT NULL on a computed column, SQLite on its row id.
    const bool notNull = !c.Nullable && (c.Kind != dkIdentity || f.IdentityNotNull) && (c.Kind != dkComputed || f.ComputedNotNull);
    QString s = NameSql(table, c.Name, d) + (type.isEmpty() ? QString() : layout.TypeGap + type);
    if (!c.CharacterSet.isEmpty())
        s += QStringLiteral(" CHARACTER SET ") + c.CharacterSet;
    const QString collate = c.Collation.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + c.Collation;
    if (!f.CollationLast)
        s += collate;
    if (c.Kind == dkComputed)
        s += Fill(c.Stored ? f.StoredClause : f.ComputedClause, {c.Expression.trimmed()});
    // Firebird wants the default in front of the constraints; the others take either order.
    const QString def = c.Default.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + c.Default;
    const bool notNullFirst = layout.NotNullFirst && !f.DefaultFirst;
    if (!notNullFirst)
        s += def;
    if (notNull)
        s += layout.NotNullGap + QStringLiteral("NOT NULL");
    if (notNullFirst)
        s += def;
    if (!c.OnUpdate.isEmpty() && f.OnUpdateClause)
        s += QStringLiteral(" ON UPDATE ") + c.OnUpdate;
    if (f.CollationLast)
        s += collate;
    if (c.Unique)
        s += QStringLiteral(" UNIQUE");
    if (!c.Check.isEmpty())
        s += QStringLiteral(" CHECK (") + c.Check + QLatin1Char(')');
    if (!c.Comment.isEmpty() && f.ColumnComments)
        s += QStringLiteral(" COMMENT ") + SqlStringLiteral(c.Comment, d);
    return s;
}

QString ForeignKeyClauseDDL(const TDDLForeignKey &k, TSQLDialect d, const TDDLLayout &layout)
{
    // Where the engine names tables in fixed schemas only (SQLite's own databases, Firebird's
    // none), REFERENCES takes no schema: the referenced table is in the key's own database.
    const bool foreignSchema = !DialectInfo(d).TableSchemas;
    const auto list = [&](const QStringList &names) { return k.Written ? names.join(layout.RefListGap) : QuotedList(names, d, layout.RefListGap); };
    const QString name = k.Written ? k.Name : k.Name.isEmpty() ? QString() : QuoteSqlIdent(k.Name, d);
    QString s = (name.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + name + layout.ClauseBreak) + QStringLiteral("FOREIGN KEY (")
                + list(k.Columns) + QLatin1Char(')') + layout.ClauseBreak + QStringLiteral("REFERENCES ")
                + (k.Written ? k.RefTable : QuoteSqlName({foreignSchema ? k.RefSchema : QString(), k.RefTable}, d));
    if (!k.RefColumns.isEmpty())
        s += QStringLiteral(" (") + list(k.RefColumns) + QLatin1Char(')');
    if (const QString a = ActionWord(k.OnDelete, false, d); !a.isEmpty())
        s += layout.ActionBreak + QStringLiteral("ON DELETE ") + a;
    if (const QString a = ActionWord(k.OnUpdate, true, d); !a.isEmpty())
        s += layout.ActionBreak + QStringLiteral("ON UPDATE ") + a;
    return s;
}

QString CreateTableDDL(const TDDLTable &table, TSQLDialect d, const TDDLLayout &layout)
{
    const TDDLTable t = WithOneIdentity(table, d);
    struct TItem {
        QString Text, Note;
    };
    std::vector<TItem> items;
    for (const TDDLColumn &c : t.Columns)
        items.push_back({DDLColumnDefinition(t, c, d, layout), c.Note});
    if (!t.Key.isEmpty() && !RowIdKeyOf(t, d))
        items.push_back({KeyClause(t, d), {}});
    for (const TDDLColumn &c : t.Columns)
        if (const QString key = IdentityKeyItem(t, c, d); !key.isEmpty())
            items.push_back({key, {}});
    for (const TDDLUnique &u : t.Uniques)
        items.push_back({NamedIn(t, u.Name, d) + QStringLiteral("UNIQUE (") + NameListIn(t, u.Columns, d)
                             + QLatin1Char(')'),
                         {}});
    for (const TDDLCheck &k : t.Checks)
        items.push_back({NamedIn(t, k.Name, d) + QStringLiteral("CHECK (") + k.Condition + QLatin1Char(')'), {}});
    for (const QString &k : t.Constraints)
        items.push_back({k, {}});
    for (const TDDLForeignKey &k : t.ForeignKeys)
        items.push_back({ForeignKeyClauseDDL(k, d, layout), {}});

    QString s = QStringLiteral("CREATE TABLE ") + DDLTableName(t, d) + QStringLiteral(" (") + layout.LineBreak;
    for (size_t i = 0; i < items.size(); ++i) {
        s += layout.Indent + items[i].Text + (i + 1 < items.size() ? QStringLiteral(",") : QString());
        if (!items[i].Note.isEmpty())
            s += QStringLiteral("  /* ") + items[i].Note + QStringLiteral(" */");
        if (i + 1 < items.size())
            s += layout.LineBreak;
    }
    s += layout.LineBreak + QLatin1Char(')');
    if (layout.TableOptions) {
        const TTableDDLForms &f = Forms(d);
        QString options = !t.Collation.isEmpty() && *f.CollatedTableOptions ? Fill(f.CollatedTableOptions, {t.Collation})
                                                                             : L(f.TableOptions);
        // The table's own engine stands in place of the default one.
        static const QRegularExpression engine(QStringLiteral("(^|\\s)ENGINE\\s*=\\s*\\w+"), QRegularExpression::CaseInsensitiveOption);
        if (t.Options.contains(engine))
            options = QLatin1Char(' ') + options.remove(engine).trimmed();
        if (layout.OptionsOnOwnLine && options.startsWith(QLatin1Char(' ')))
            options = layout.LineBreak + options.mid(1);
        s += options;
    }
    if (!t.Options.isEmpty())
        s += QLatin1Char(' ') + t.Options;
    return s + layout.End;
}

QString AddForeignKeyDDL(const TDDLTable &table, const TDDLForeignKey &key, TSQLDialect dialect, const TDDLLayout &layout)
{
    return QStringLiteral("ALTER TABLE ") + DDLTableName(table, dialect) + layout.ClauseBreak + QStringLiteral("ADD ")
           + ForeignKeyClauseDDL(key, dialect, layout) + Terminator;
}

QString AddKeyDDL(const TDDLTable &table, TSQLDialect dialect)
{
    return QStringLiteral("ALTER TABLE ") + DDLTableName(table, dialect) + QStringLiteral(" ADD ") + KeyClause(table, dialect) + Terminator;
}

QString AddCheckDDL(const TDDLTable &table, const TDDLCheck &check, TSQLDialect dialect)
{
    return QStringLiteral("ALTER TABLE ") + DDLTableName(table, dialect) + QStringLiteral(" ADD ") + Named(check.Name, dialect)
           + QStringLiteral("CHECK (") + check.Condition + QStringLiteral(")") + Terminator;
}

namespace {

// The index's name, with the table's schema where the engine qualifies the index rather than the table.
QString IndexName(const TDDLTable &t, const TDDLIndex &ix, TSQLDialect d)
{
    const QString schema = DialectInfo(d).IndexDDL.SchemaOnIndex && !t.TypedNames && !t.Schema.isEmpty()
                               ? QuoteSqlIdent(t.Schema, d) + QLatin1Char('.')
                               : QString();
    if (ix.TypedName)
        return ix.Name.trimmed().isEmpty() ? QString() : schema + UserTableName(ix.Name, d);
    return schema + QuoteSqlIdent(ix.Name, d);
}

} // namespace

QString CreateIndexDDL(const TDDLTable &table, const TDDLIndex &index, TSQLDialect d, const TDDLLayout &layout)
{
    const TTableDDLForms &f = Forms(d);
    const TIndexDDLForms &x = DialectInfo(d).IndexDDL;
    const bool wholeOrder = *x.DescendingIndex;
    QStringList parts;
    QString computed;
    for (const TDDLIndexPart &p : index.Parts) {
        if (*x.ComputedIndex && !p.Expression.isEmpty()) {
            computed = Fill(x.ComputedIndex, {p.Expression});
            continue;
        }
        QString part = !p.Sql.isEmpty()        ? p.Sql
                       : !p.Expression.isEmpty() ? QLatin1Char('(') + p.Expression + QLatin1Char(')')
                                                 : QuoteSqlIdent(p.Column, d);
        if (f.IndexPrefixes && p.Prefix > 0)
            part += QStringLiteral("(%1)").arg(p.Prefix);
        if (x.PartOptions && !p.Collation.isEmpty())
            part += QStringLiteral(" COLLATE ") + p.Collation;
        if (x.PartOptions && !p.OperatorClass.isEmpty())
            part += QLatin1Char(' ') + p.OperatorClass;
        if (!wholeOrder)
            part += p.Order == doAscending ? QStringLiteral(" ASC") : p.Order == doDescending ? QStringLiteral(" DESC") : QString();
        if (x.PartOptions && !p.Nulls.isEmpty())
            part += QStringLiteral(" NULLS ") + p.Nulls;
        parts << part;
    }
    // The method is a kind of index, a USING clause, or nothing the engine could read.
    const QString method = index.Method.toLower();
    const bool kindMethod = !method.isEmpty() && L(x.KindMethods).split(QLatin1Char(' ')).contains(method);
    const QString using_ = UsingClause(table, method, d);
    QString s = QStringLiteral("CREATE ") + (index.Unique ? QStringLiteral("UNIQUE ") : QString())
                + (index.Kind.isEmpty() ? QString() : index.Kind + QLatin1Char(' '))
                + (kindMethod ? method.toUpper() + QLatin1Char(' ') : QString())
                + (wholeOrder && index.Descending ? L(x.DescendingIndex) : QString()) + QStringLiteral("INDEX ")
                + IndexName(table, index, d) + layout.IndexTableGap + QStringLiteral("ON ")
                + (x.SchemaOnIndex && !table.TypedNames ? QuoteSqlIdent(table.Name, d) : DDLTableName(table, d));
    if (!x.MethodAfterParts)
        s += using_;
    s += computed.isEmpty() ? QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')') : QLatin1Char(' ') + computed;
    if (x.MethodAfterParts)
        s += using_;
    if (x.Includes && !index.Included.isEmpty())
        s += QStringLiteral(" INCLUDE (") + QuotedList(index.Included, d, QStringLiteral(", ")) + QLatin1Char(')');
    if (x.NullsNotDistinct && index.NullsNotDistinct && index.Unique)
        s += QStringLiteral(" NULLS NOT DISTINCT");
    if (x.Includes && !index.Storage.isEmpty())
        s += QStringLiteral(" WITH (") + index.Storage.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (f.PartialIndexes && !index.Where.isEmpty())
        s += QStringLiteral(" WHERE ") + index.Where;
    return s + Terminator;
}

QString DropIndexDDL(const TDDLTable &table, const QString &index, TSQLDialect d)
{
    if (DialectInfo(d).Objects.IndexOfTable)
        return QStringLiteral("DROP INDEX ") + (table.TypedNames ? UserTableName(index, d) : QuoteSqlIdent(index, d))
               + QStringLiteral(" ON ") + DDLTableName(table, d) + Terminator;
    // An index lives in its table's schema; a typed name says its schema itself.
    if (table.TypedNames)
        return QStringLiteral("DROP INDEX ") + UserTableName(index, d) + Terminator;
    return QStringLiteral("DROP INDEX ") + QuoteSqlName({table.Schema, index}, d) + Terminator;
}

QString AddColumnDDL(const TDDLTable &table, const TDDLColumn &column, TSQLDialect dialect, const TDDLLayout &layout)
{
    const QString key = IdentityKeyItem(table, column, dialect);
    return QStringLiteral("ALTER TABLE ") + DDLTableName(table, dialect) + L(DialectInfo(dialect).Alter.AddKeyword)
           + DDLColumnDefinition(table, column, dialect, layout) + (key.isEmpty() ? QString() : QStringLiteral(", ADD ") + key)
           + Terminator;
}

QString DropColumnDDL(const TDDLTable &table, const QString &column, TSQLDialect dialect)
{
    return QStringLiteral("ALTER TABLE ") + DDLTableName(table, dialect) + L(DialectInfo(dialect).Alter.DropColumnKeyword)
           + NameSql(table, column, dialect) + Terminator;
}

QString AddUniqueDDL(const TDDLTable &table, const TDDLUnique &unique, TSQLDialect dialect)
{
    return QStringLiteral("ALTER TABLE ") + DDLTableName(table, dialect) + QStringLiteral(" ADD ") + NamedIn(table, unique.Name, dialect)
           + QStringLiteral("UNIQUE (") + NameListIn(table, unique.Columns, dialect) + QLatin1Char(')') + Terminator;
}

QString AddConstraintDDL(const TDDLTable &table, const QString &name, const QString &definition, TSQLDialect dialect)
{
    return QStringLiteral("ALTER TABLE ") + DDLTableName(table, dialect) + QStringLiteral(" ADD ") + NamedIn(table, name, dialect)
           + definition.trimmed() + Terminator;
}

QString DropConstraintDDL(const TDDLTable &table, const QString &constraint, TSQLDialect dialect)
{
    return QStringLiteral("ALTER TABLE ") + DDLTableName(table, dialect) + QStringLiteral(" DROP CONSTRAINT ")
           + NameSql(table, constraint, dialect) + Terminator;
}

QString DropKeyDDL(const TDDLTable &table, const QString &constraint, TSQLDialect dialect)
{
    if (const char *drop = DialectInfo(dialect).Alter.DropKey)
        return QStringLiteral("ALTER TABLE ") + DDLTableName(table, dialect) + L(drop) + Terminator;
    return DropConstraintDDL(table, constraint, dialect);
}

QString DropForeignKeyDDL(const TDDLTable &table, const QString &key, TSQLDialect dialect)
{
    return QStringLiteral("ALTER TABLE ") + DDLTableName(table, dialect) + L(DialectInfo(dialect).Alter.DropForeignKeyKeyword)
           + NameSql(table, key, dialect) + Terminator;
}

QString AlterTableOptionsDDL(const TDDLTable &table, const QString &options, TSQLDialect dialect)
{
    return QStringLiteral("ALTER TABLE ") + DDLTableName(table, dialect) + QLatin1Char(' ') + options.trimmed() + Terminator;
}

QString RenameTableDDL(const TDDLTable &table, const QString &newName, TSQLDialect d)
{
    TDDLTable renamed = table;
    renamed.Name = newName;
    switch (DialectInfo(d).Alter.TableRename) {
    case trCopyRows: return QString();
    case trRenameTable: return QStringLiteral("RENAME TABLE ") + DDLTableName(table, d) + QStringLiteral(" TO ") + DDLTableName(renamed, d) + Terminator;
    case trSpRename:
        // sp_rename reads the quoted parts of the old name; the new one is taken as it stands.
        return QStringLiteral("EXEC sp_rename ") + SqlStringLiteral(DDLTableName(table, d), d) + QStringLiteral(", ")
               + SqlStringLiteral(newName.trimmed(), d) + Terminator;
    case trAlterRenameTo: break;
    }
    // The new name stays in the table's schema and is written without it.
    return QStringLiteral("ALTER TABLE ") + DDLTableName(table, d) + QStringLiteral(" RENAME TO ") + NameSql(table, newName, d) + Terminator;
}

namespace {

// The description property of a table, or of its column, where the engine keeps comments so.
QString DescriptionDDL(const TDDLTable &t, const QString &comment, const QString &column, TSQLDialect d)
{
    const auto n = [d](const QString &text) { return QLatin1Char('N') + SqlStringLiteral(text, d); };
    QString s = QStringLiteral("EXEC sys.sp_addextendedproperty @name=N'MS_Description', @value=") + n(comment)
                + QStringLiteral(", @level0type=N'SCHEMA', @level0name=") + n(t.Schema.isEmpty() ? QStringLiteral("dbo") : t.Schema)
                + QStringLiteral(", @level1type=N'TABLE', @level1name=") + n(t.Name);
    if (!column.isNull())
        s += QStringLiteral(", @level2type=N'COLUMN', @level2name=") + n(column);
    return s + Terminator;
}

} // namespace

QString TableCommentDDL(const TDDLTable &table, const QString &comment, TSQLDialect d)
{
    switch (DialectInfo(d).Alter.Comments) {
    case cmAlterTable: return AlterTableOptionsDDL(table, QStringLiteral("COMMENT ") + SqlStringLiteral(comment, d), d);
    case cmExtendedProperty: return DescriptionDDL(table, comment, QString(), d);
    case cmCommentOn: break;
    }
    return QStringLiteral("COMMENT ON TABLE ") + DDLTableName(table, d) + QStringLiteral(" IS ") + SqlStringLiteral(comment, d) + Terminator;
}

QString ColumnCommentDDL(const TDDLTable &table, const TDDLColumn &column, TSQLDialect d)
{
    switch (DialectInfo(d).Alter.Comments) {
    case cmAlterTable: {
        // The comment stands in the column's definition, which is restated whole; a UNIQUE or
        // CHECK restated would be a second constraint.
        TDDLColumn restated = column;
        restated.Unique = false;
        restated.Check.clear();
        return QStringLiteral("ALTER TABLE ") + DDLTableName(table, d) + L(DialectInfo(d).Alter.TypeKeyword)
               + DDLColumnDefinition(table, restated, d) + Terminator;
    }
    case cmExtendedProperty: return DescriptionDDL(table, column.Comment, column.Name, d);
    case cmCommentOn: break;
    }
    return QStringLiteral("COMMENT ON COLUMN ") + DDLTableName(table, d) + QLatin1Char('.') + NameSql(table, column.Name, d)
           + QStringLiteral(" IS ") + SqlStringLiteral(column.Comment, d) + Terminator;
}

QStringList SqliteRebuildDDL(const TDDLTable &table, const QString &temp, const QString &create, const QStringList &columns)
{
    const TSQLDialect d = sdSQLite;
    TDDLTable made = table;
    made.Name = temp;
    const QString list = NameListIn(table, columns, d);
    QString statement = create.trimmed();
    if (!statement.endsWith(Terminator))
        statement += Terminator;
    return {QStringLiteral("PRAGMA legacy_alter_table = ON;"), statement,
            QStringLiteral("INSERT INTO ") + DDLTableName(made, d) + QStringLiteral(" (") + list + QStringLiteral(") SELECT ") + list
                + QStringLiteral(" FROM ") + DDLTableName(table, d) + Terminator,
            QStringLiteral("DROP TABLE ") + DDLTableName(table, d) + Terminator, RenameTableDDL(made, table.Name, d),
            QStringLiteral("PRAGMA legacy_alter_table = OFF;")};
}

QStringList AlterColumnStatements(const TDDLTable &table, const TDDLColumn &wanted, const TDDLColumn &current,
                                  TDDLColumnChange change, TSQLDialect d, const TDDLLayout &layout)
{
    const TAlterForms &r = DialectInfo(d).Alter;
    const QString t = QStringLiteral("ALTER TABLE ") + DDLTableName(table, d);
    const QString c = NameSql(table, wanted.Name, d);
    const QString head = t + QStringLiteral(" ALTER COLUMN ") + c;
    const QString type = TypeOf(wanted);
    const bool numbered = wanted.Kind == dkIdentity, wasNumbered = current.Kind == dkIdentity;
    if (change == ccComputed) {
        const bool computed = wanted.Kind == dkComputed, wasComputed = current.Kind == dkComputed;
        if (r.TypeForm == tfModify && computed == wasComputed)
            return {t + L(r.TypeKeyword) + DDLColumnDefinition(table, wanted, d, layout) + Terminator};
        if (!computed && wasComputed && r.DropExpression)
            return {head + L(r.DropExpression) + Terminator};
        if (computed && wasComputed && r.Recompute)
            return {t + Fill(r.Recompute, {c, wanted.Expression.trimmed()}) + Terminator};
        // No engine makes a plain column computed in place: the caller drops and adds it.
        return {};
    }
    switch (r.TypeForm) {
    case tfSqliteComment: return {};
    case tfModify:
        // One definition sets every property of the column at once.
        return {t + L(r.TypeKeyword) + DDLColumnDefinition(table, wanted, d, layout) + Terminator};
    case tfOracleModify: {
        // Oracle keeps what the definition leaves out, and refuses NOT NULL on a column that has it already.
        TDDLColumn restated = wanted;
        if (change != ccNullability)
            restated.Nullable = true;
        return {t + L(r.TypeKeyword) + DDLColumnDefinition(table, restated, d, layout) + QStringLiteral(")") + Terminator};
    }
    case tfBlank:
        if (change == ccDefault) {
            // The default is a named constraint: one the catalogue holds is dropped by its name only.
            if (!current.Default.isEmpty() || wanted.Default.isEmpty() || numbered || wasNumbered)
                return {};
            return {t + QStringLiteral(" ADD DEFAULT ") + wanted.Default + QStringLiteral(" FOR ") + c + Terminator};
        }
        return {head + QLatin1Char(' ') + type + (wanted.Nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL")) + Terminator};
    case tfTypeKeyword:
    case tfPgUsing: break;
    }
    QStringList out;
    switch (change) {
    case ccType: {
        if (r.RetypeKeepsText) {
            // Firebird takes no COLLATE here and keeps the old character set under a new one
            // without a word: a statement that named them would run and change nothing.
            if (CharacterSetOf(wanted) != CharacterSetOf(current) || wanted.Collation.compare(current.Collation, Qt::CaseInsensitive) != 0)
                return {};
            return {head + QStringLiteral(" TYPE ") + type + Terminator};
        }
        if (r.TypeForm != tfPgUsing)
            return {head + QStringLiteral(" TYPE ") + type + Terminator};
        // A default of the old type may not cast by itself: it goes first and the wanted one comes back.
        const bool dropDefault = !current.Default.isEmpty() && !wasNumbered;
        if (dropDefault)
            out << head + QStringLiteral(" DROP DEFAULT") + Terminator;
        // Without COLLATE the column takes its new type's default collation.
        const QString collate = wanted.Collation.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + wanted.Collation;
        out << head + QStringLiteral(" TYPE ") + type + collate + QStringLiteral(" USING ") + c + QStringLiteral("::") + type + Terminator;
        if (dropDefault && !wanted.Default.isEmpty() && !numbered)
            out << head + QStringLiteral(" SET DEFAULT ") + wanted.Default + Terminator;
        return out;
    }
    case ccNullability:
        switch (Forms(d).Nullability) {
        case nlSetDrop: return {head + (wanted.Nullable ? QStringLiteral(" DROP NOT NULL") : QStringLiteral(" SET NOT NULL")) + Terminator};
        case nlNone:
            if (wanted.Nullable)
                return {};
            return {QStringLiteral("-- ") + L(DialectInfo(d).Name) + QStringLiteral(" cannot make a column NOT NULL: ") + c};
        case nlWithType: break;
        }
        return {};
    case ccDefault:
        if (numbered != wasNumbered) {
            if (!r.IdentityChange)
                return {};
            if (wasNumbered)
                return {head + QStringLiteral(" DROP IDENTITY IF EXISTS") + Terminator, head + QStringLiteral(" DROP DEFAULT") + Terminator};
            if (!current.Default.isEmpty())
                out << head + QStringLiteral(" DROP DEFAULT") + Terminator;
            if (current.Nullable)
                out << head + QStringLiteral(" SET NOT NULL") + Terminator;
            out << head + QStringLiteral(" ADD") + L(Forms(d).IdentityClause) + Terminator;
            return out;
        }
        if (wanted.Default.isEmpty())
            return {head + QStringLiteral(" DROP DEFAULT") + Terminator};
        return {head + QStringLiteral(" SET DEFAULT ") + wanted.Default + Terminator};
    case ccComputed: break;
    }
    return out;
}

QString AlterColumnDDL(const TDDLTable &table, const QString &column, const TDDLColumn &changed, TSQLDialect d,
                       const TDDLLayout &layout)
{
    if (DialectInfo(d).Alter.TypeForm == tfSqliteComment)
        return QStringLiteral("-- SQLite does not support ALTER COLUMN TYPE") + layout.LineBreak + QStringLiteral("-- Recreate table: ")
               + table.Name + QStringLiteral(" with new type for ") + column;
    TDDLColumn wanted = changed;
    wanted.Name = column;
    // The type as it stands today is not known here: the default is restated only where the whole column is.
    TDDLColumn current = wanted;
    current.Default.clear();
    QStringList out = AlterColumnStatements(table, wanted, current, ccType, d, layout);
    if (Forms(d).Nullability != nlWithType)
        out << AlterColumnStatements(table, wanted, current, ccNullability, d, layout);
    return out.join(layout.LineBreak);
}

QString RenameColumnDDL(const TDDLTable &table, const QString &oldName, const QString &newName, TSQLDialect d)
{
    const QString t = DDLTableName(table, d), from = NameSql(table, oldName, d);
    switch (DialectInfo(d).Alter.RenameForm) {
    case rfSpRename:
        // sp_rename reads the quoted parts of the name it is given; the new name is taken as it stands.
        return QStringLiteral("EXEC sp_rename ") + SqlStringLiteral(t + QLatin1Char('.') + from, d) + QStringLiteral(", ")
               + SqlStringLiteral(newName.trimmed(), d) + QStringLiteral(", 'COLUMN'") + Terminator;
    case rfAlterTo:
        return QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ALTER COLUMN ") + from + QStringLiteral(" TO ")
               + NameSql(table, newName, d) + Terminator;
    case rfRenameColumn: break;
    }
    return QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" RENAME COLUMN ") + from + QStringLiteral(" TO ")
           + NameSql(table, newName, d) + Terminator;
}

} // namespace qv
