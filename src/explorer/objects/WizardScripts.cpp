/*
 * Builds the SQL text behind the object wizards and reads from the catalogue what that text needs;
 * apart from RunDropScript, nothing here changes the database. Dialect differences come mostly
 * from the DialectInfo record, with explicit tests where one engine departs from the rest. For an
 * alter, ReadAlterColumns supplies the columns that come back as grid rows to BuildAlterSQL, and
 * on SQLite ReadSqliteTable must have filled the definition from which a changed column's rebuild
 * is made. For a drop, ReadDropObjects lists the objects in an order that DropScript keeps within
 * each section, and RunDropScript executes the text. The functions share no mutable state, so a
 * preview can be rebuilt from its inputs at will.
 */
#include "explorer/objects/WizardScripts.h"

#include "explorer/objects/DDLBuilders.h"
#include "explorer/objects/ScriptRunner.h"
#include "i18n/LanguageManager.h"
#include "platform/SafeFormat.h"
#include "platform/Catalog.h"
#include "platform/Connection.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"
#include "platform/StatementTokenizer.h"
#include "platform/TableDDL.h"

#include <algorithm>
#include <iterator>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>

namespace qv {

namespace {

const QString NL = QStringLiteral("\n");

QString Trim(const QString &s) { return s.trimmed(); }

// A table name the user typed: parts kept when plain so the engine folds them as in
// the user's own SQL, quoted where the engine would not read them as that name.
QString TypedName(const QString &name, TSQLDialect d)
{
    return TDdlName::FromTyped(name.trimmed()).Sql(d);
}

// The last part of a typed table name, without its quotes: what names built from the
// table's name (PK_..., GEN_..._ID) start from.
QString TypedBaseName(const QString &name, TSQLDialect d)
{
    const QString n = name.trimmed();
    const TIdentQuoteChars q = IdentQuoteChars(d);
    // A name ending in the closing delimiter is read backwards, so a dot inside the quotes never
    // splits it. With brackets, dbo.[a]]b] yields a]b: b is taken, the doubled closer becomes one,
    // a is taken, and the opening bracket ends the walk.
    if (n.size() > 1 && n.endsWith(q.Close)) {
        // Back to the opening delimiter, over doubled closers.
        qsizetype i = n.size() - 2;
        QString part;
        while (i >= 0) {
            // Tested before the opening delimiter: where both delimiters are the same character, a
            // doubled one inside the name would otherwise be taken for the start of the name.
            if (n[i] == q.Close && i > 0 && n[i - 1] == q.Close) {
                part.prepend(q.Close);
                i -= 2;
                continue;
            }
            if (n[i] == q.Open)
                return part;
            part.prepend(n[i--]);
        }
        // No opening delimiter was found, so the closing one is just a character of the text and
        // the whole of it is returned.
        return n;
    }
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    // sales.orders gives orders. Text with a space in it is kept whole, dots included.
    return dot >= 0 && !n.contains(QLatin1Char(' ')) ? n.mid(dot + 1) : n;
}

// A name as the catalogue holds it.
QString ExactName(const QString &name, TSQLDialect d) { return QuoteSqlIdent(name, d); }

bool IsFirebirdLike(TSQLDialect d) { return d == sdFirebird || d == sdInterBase; }

// Turns a dialect record's constant list into strings for the drop-down lists; the entries are
// read as Latin-1 and keep the record's order.
QStringList Choices(TChoiceList list)
{
    QStringList out;
    for (const char *c : list)
        out << QString::fromLatin1(c);
    return out;
}

} // namespace

// ---- create table -------------------------------------------------------

QStringList CreateTableColumnTypes(TSQLDialect d) { return Choices(DialectInfo(d).Wizard.ColumnTypes); }

// The rows a new table starts with. Each type and default has to be valid on the given engine as
// it stands, because the rows go through the same path as typed ones, with no later correction.
std::vector<TCreateColumnDef> CreateTableStartRows(TSQLDialect d)
{
    // SQL Server has neither BOOLEAN nor CURRENT_DATE, Oracle no BOOLEAN; the key
    // of SQL Server is INT so that it gets its IDENTITY.
    QString idType = d == sdSQLServer ? QStringLiteral("INT") : QStringLiteral("INTEGER");
    QString today = d == sdSQLServer ? QStringLiteral("GETDATE()") : QStringLiteral("CURRENT_DATE");
    const QString flagType = QLatin1String(DialectInfo(d).Types.Boolean);
    // The type that stands in for a missing BOOLEAN takes 1 for true.
    const QString flagOn = flagType == QLatin1String("BOOLEAN") ? QStringLiteral("TRUE") : QStringLiteral("1");
    if (d == sdMySQL)
        today = QStringLiteral("(CURRENT_DATE)"); // an expression default needs its parentheses on MySQL 8
    return {{QStringLiteral("ID"), idType, QString(), QString(), true, true},
            {QStringLiteral("NAME"), QStringLiteral("VARCHAR"), QStringLiteral("100"), QString(), true, false},
            {QStringLiteral("CREATED"), QStringLiteral("DATE"), QString(), today, false, false},
            {QStringLiteral("ACTIVE"), flagType, QString(), flagOn, false, false}};
}

// Joins the type and size cells: VARCHAR with 100 gives VARCHAR(100). A type that already carries
// parentheses wins over the size cell, so DECIMAL(10,2) with 5 stays DECIMAL(10,2) and never gets
// a second pair.
QString TypeWithSize(const QString &type, const QString &size)
{
    if (!size.isEmpty() && !type.contains(QLatin1Char('(')))
        return type + QLatin1Char('(') + size + QLatin1Char(')');
    return type;
}

namespace {

// Only a key of one integer column numbers itself: an engine numbers one column of a table
// at most (MariaDB, SQL Server), and a key of several columns is made of values that mean something.
bool NumbersItself(const TCreateColumnDef &c, int keyColumns)
{
    // Only the text before a parenthesis is compared, in upper case: int(11) counts as INT. A
    // value in the separate size cell, by contrast, rules the column out in the test below.
    const QString base = c.TypeName.trimmed().toUpper().section(QLatin1Char('('), 0, 0).trimmed();
    return c.PrimaryKey && keyColumns == 1 && c.Size.trimmed().isEmpty()
        && (base == QLatin1String("INT") || base == QLatin1String("INTEGER") || base == QLatin1String("BIGINT"));
}

// Shared by the create and alter statements so that both previews are spaced alike; the create
// statement switches on table options on its own copy.
TDDLLayout WizardLayout()
{
    TDDLLayout layout;
    layout.Indent = QStringLiteral("  ");
    layout.TypeGap = QStringLiteral("  ");
    return layout;
}

} // namespace

// Fills the table model from the grid rows and lets the DDL builder write it, followed by whatever
// the engine needs to number the key. No row is skipped here, so the rows handed in must be
// exactly those meant as columns.
QString WizardCreateTableSQL(const QString &table, const std::vector<TCreateColumnDef> &columns, TSQLDialect d)
{
    TDDLTable t;
    // The names below are the user's own spelling, not catalogue names, and the builder has to
    // treat them so.
    t.TypedNames = true;
    t.Name = table.trimmed();
    int keyColumns = 0;
    // Counted before the columns are built, because whether a key column numbers itself depends on
    // how many key columns there are in the whole table, including rows further down.
    for (const TCreateColumnDef &c : columns)
        keyColumns += c.PrimaryKey ? 1 : 0;
    for (const TCreateColumnDef &c : columns) {
        TDDLColumn col;
        col.Name = c.Name.trimmed();
        col.Type = TypeWithSize(c.TypeName, c.Size);
        // A key column is never nullable, even when its own not-null mark is off.
        col.Nullable = !c.PrimaryKey && !c.NotNull;
        col.Default = c.DefaultValue;
        // A row id numbers its sole INTEGER key unasked; its AUTOINCREMENT form would add a
        // counter table of the engine's own that no drop removes.
        col.Kind = NumbersItself(c, keyColumns) && DialectInfo(d).TableDDL.Identity != ifRowId ? dkIdentity : dkPlain;
        t.Columns.push_back(col);
        // The key lists its columns in row order, so the order of the rows is the column order of
        // a composite key.
        if (c.PrimaryKey)
            t.Key << col.Name;
    }
    // The constraint name starts from the bare table name: sales.orders gives PK_orders. Without
    // the schema and quotes stripped, they would end up in the middle of the name.
    if (!t.Key.isEmpty())
        t.KeyName = QStringLiteral("PK_") + TypedBaseName(table, d);
    TDDLLayout layout = WizardLayout();
    layout.TableOptions = true;
    // An engine without identity columns numbers the key by a generator and a trigger.
    return CreateTableDDL(t, d, layout) + IdentitySequenceDDL(t, d);
}

// ---- alter table --------------------------------------------------------

QStringList AlterTableTypeList(TSQLDialect d) { return Choices(DialectInfo(d).Wizard.AlterTypes); }

namespace {

// A column as the alter grid leaves it. What the catalogue holds beyond type and nullability
// (default, auto-increment, ON UPDATE, comment) is restated where the engine replaces the whole column.
TDDLColumn AlterColumn(const QString &name, const QString &typeText, bool notNull, const std::optional<TAlterColumnDef> &orig)
{
    TDDLColumn c;
    c.Name = name;
    c.Type = typeText;
    c.Nullable = !notNull;
    // A column being added has no catalogue entry, so it gets its name, type and nullability and
    // nothing else.
    if (!orig)
        return c;
    // An engine that replaces the whole column loses what the statement leaves out, so dropping
    // one of these would silently remove that attribute from the table.
    c.Default = orig->DefaultSql;
    c.Kind = orig->AutoIncrement ? dkIdentity : dkPlain;
    c.OnUpdate = orig->OnUpdate;
    c.Comment = orig->Comment;
    return c;
}

} // namespace

namespace {

// The word must be given in upper case. A quoted name is a different kind of token, so a column
// called "check" in quotes is never taken for the keyword.
bool IsWordToken(const TStatementToken &k, const char *word) { return k.Kind == TStatementToken::Word && k.Upper == QLatin1String(word); }

// The name a token spells: a quoted one without its quotes.
QString TokenName(const QString &sql, const TStatementToken &k)
{
    const QString text = sql.mid(k.Pos, k.Length);
    if (k.Kind != TStatementToken::QuotedName || text.size() < 2)
        return text;
    // The opening mark tells the closing one: a bracket closes with its counterpart, the other
    // quotes with themselves. Only the closer is undoubled, so "a""b" becomes a"b.
    const QChar close = text[0] == QLatin1Char('[') ? QLatin1Char(']') : text[0];
    return text.mid(1, text.size() - 2).replace(QString(2, close), QString(close));
}

// One column definition with a new type and nullability: the rest of its constraints
// (key, default, check, collation, references) are kept as written.
QString RetypedColumn(const QString &sql, const QVector<TStatementToken> &t, int first, int last, const TSqliteRetype &c)
{
    // The words that can begin a column constraint. The first one found after the name marks the
    // end of the old type, however many words the type has; a word missing from this list would be
    // thrown away as part of the type.
    static const char *const constraintWords[] = {"CONSTRAINT", "PRIMARY", "NOT", "NULL", "UNIQUE", "CHECK", "DEFAULT",
                                                  "COLLATE", "REFERENCES", "GENERATED", "AS"};
    // Tokens inside parentheses lie deeper than the column name and are ignored by both loops, so
    // the NOT NULL of a CHECK (x IS NOT NULL) is neither a boundary nor removed.
    const int depth = t[first].Depth;
    // last + 1 means the column has no constraints; the loops over the rest then do nothing. The
    // search stops at the first match.
    int rest = last + 1;
    for (int i = first + 1; i <= last && rest > last; ++i)
        if (t[i].Depth == depth)
            for (const char *w : constraintWords)
                if (IsWordToken(t[i], w))
                    rest = i;
    // The nullability goes: "NOT NULL" (with its name and conflict clause) and a bare "NULL",
    // but not the NULL of "DEFAULT NULL" or of "SET NULL" in a foreign key's action.
    std::vector<bool> drop(size_t(last + 1), false);
    // Worked through: price DECIMAL(10,2) NOT NULL DEFAULT 0, retyped to NUMERIC and not null, has
    // its rest start at NOT. NOT and NULL are marked, DEFAULT 0 is kept, and the result is price
    // NUMERIC DEFAULT 0 NOT NULL.
    for (int i = rest; i <= last; ++i) {
        if (t[i].Depth != depth || !IsWordToken(t[i], "NULL"))
            continue;
        // The previous token is looked at only when it belongs to the constraints, so the old type
        // is never searched.
        const bool notNull = i > rest && IsWordToken(t[i - 1], "NOT");
        if (!notNull && i > rest && (IsWordToken(t[i - 1], "DEFAULT") || IsWordToken(t[i - 1], "SET")))
            continue;
        int from = notNull ? i - 1 : i, to = i;
        // CONSTRAINT nn NOT NULL goes as a whole; leaving the first two words would attach the
        // name to whichever constraint comes next.
        if (from - 2 >= rest && IsWordToken(t[from - 2], "CONSTRAINT"))
            from -= 2;
        // ON CONFLICT is followed by one word naming the resolution, hence three tokens more; the
        // bound keeps a truncated definition from running past the column.
        if (to + 2 <= last && IsWordToken(t[to + 1], "ON") && IsWordToken(t[to + 2], "CONFLICT"))
            to = std::min(last, to + 3);
        for (int k = from; k <= to; ++k)
            drop[size_t(k)] = true;
    }
    QString kept;
    for (int i = rest; i <= last; ++i)
        if (!drop[size_t(i)]) {
            // Each kept token with the text up to the next one, so spacing and punctuation stay.
            const int end = i < last ? t[i + 1].Pos : t[last].Pos + t[last].Length;
            kept += sql.mid(t[i].Pos, end - t[i].Pos);
        }
    // The name is copied as written, with its quotes, so a rebuild never alters how a column is
    // spelled.
    QString out = sql.mid(t[first].Pos, t[first].Length) + QLatin1Char(' ') + c.Type;
    if (!kept.trimmed().isEmpty())
        out += QLatin1Char(' ') + kept.trimmed();
    // The mark alone decides the nullability, since any written NOT NULL was removed above; this
    // also keeps it from appearing twice.
    return out + (c.NotNull ? QStringLiteral(" NOT NULL") : QString());
}

} // namespace

// Returns the parenthesised part of the CREATE TABLE text with the changed columns rewritten and
// everything else copied character for character; the caller puts its own CREATE TABLE and name in
// front. An empty result means nothing usable, and missing is set only when a named column was not
// found.
QString RetypeSqliteColumns(const QString &create, const std::vector<TSqliteRetype> &changes, QString *missing)
{
    const QVector<TStatementToken> t = TokenizeStatement(create, sdSQLite);
    // The first parenthesis that is a symbol token opens the column list; one inside a quoted
    // table name belongs to the name's token and does not count.
    int open = -1;
    for (int i = 0; i < t.size() && open < 0; ++i)
        if (t[i].Kind == TStatementToken::Symbol && t[i].Upper == QLatin1String("("))
            open = i;
    if (open < 0)
        return QString();
    // A parenthesis token carries the depth outside it, its content one more. Items are therefore
    // separated at this depth, and the list is closed by a parenthesis one level up.
    const int depth = t[open].Depth + 1;
    std::vector<bool> found(changes.size(), false);
    QString body;
    // Together with body this splits the text in two: everything before the position is already
    // written out, everything after it is still to be copied.
    int copied = t[open].Pos + 1; // the text of the original copied so far
    int first = open + 1;
    for (int i = open + 1; i < t.size(); ++i) {
        const bool end = t[i].Kind == TStatementToken::Symbol && t[i].Depth == depth - 1 && t[i].Upper == QLatin1String(")");
        // The depth test keeps the comma of DECIMAL(10,2) or of a composite key from ending an
        // item.
        const bool comma = t[i].Kind == TStatementToken::Symbol && t[i].Depth == depth && t[i].Upper == QLatin1String(",");
        if (!end && !comma)
            continue;
        const int last = i - 1;
        static const char *const tableConstraints[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"};
        // Table constraints share the list with the columns and must not be matched by name. An
        // item between two separators with no tokens in it is passed over as well.
        bool column = first <= last;
        for (const char *w : tableConstraints)
            column = column && !IsWordToken(t[first], w);
        if (column)
            for (size_t c = 0; c < changes.size(); ++c)
                if (!found[c] && TokenName(create, t[first]).compare(changes[c].Column, Qt::CaseInsensitive) == 0) {
                    // Each change is used once, for the first column of that name; names are
                    // compared without case, as SQLite does.
                    found[c] = true;
                    // What lies between the last copied position and this name (comma, line
                    // breaks, comments) goes over unchanged, then the rewritten definition
                    // replaces the old one.
                    body += create.mid(copied, t[first].Pos - copied) + RetypedColumn(create, t, first, last, changes[c]);
                    copied = t[last].Pos + t[last].Length;
                    break;
                }
        first = i + 1;
        if (end) {
            // The remaining text includes the closing parenthesis and any table options behind it,
            // such as WITHOUT ROWID.
            body += create.mid(copied);
            // A single column that cannot be found cancels the whole result, so a rebuild never
            // carries out only some of the requested changes.
            for (size_t c = 0; c < changes.size(); ++c)
                if (!found[c]) {
                    if (missing)
                        *missing = changes[c].Column;
                    return QString();
                }
            return QLatin1Char('(') + body;
        }
    }
    // The closing parenthesis of the list was never reached, so the text is no complete
    // definition.
    return QString();
}

// Puts the rebuild together: the new definition under a temporary name, the builder's statements
// around it, then the indexes and triggers. Empty, with no partial script, when the definition
// could not be rewritten.
QString SqliteRebuildSQL(const TDdlName &table, const TSqliteTable &def, const std::vector<TSqliteRetype> &changes, QString *missing)
{
    const QString body = RetypeSqliteColumns(def.Create, changes, missing);
    if (body.isEmpty())
        return QString();
    TDDLTable model;
    model.Schema = table.Schema;
    model.Name = table.Name;
    // Copied from the table so that the temporary one lands in the same schema; orders is rebuilt
    // through qv_rebuild_orders.
    TDdlName temp = table;
    temp.Name = QStringLiteral("qv_rebuild_") + table.Name;
    QString s = QStringLiteral("-- SQLite changes a column by rebuilding its table in one transaction; rows, indexes and triggers are kept.") + NL;
    for (const QString &statement :
         SqliteRebuildDDL(model, temp.Name, QStringLiteral("CREATE TABLE ") + temp.Sql(sdSQLite) + QLatin1Char(' ') + body, def.Columns))
        s += statement + NL;
    // These texts name the table by its own name and vanish with the old table, so they can only
    // run once the rebuild's statements are through. The semicolon is added here, as the stored
    // texts are joined into one script.
    for (const QString &dependent : def.Dependents)
        s += dependent.trimmed() + QLatin1Char(';') + NL;
    return s;
}

// Collects what a rebuild has to restore. The table name must be spelled as the catalogue has it,
// since it is compared with case. On false the definition must not be used.
bool ReadSqliteTable(const TDBConnection &conn, const TDdlName &table, TSqliteTable &def, QString *error)
{
    // Reset first, so nothing of a previously read table can survive into this one's rebuild.
    def = TSqliteTable();
    const QSqlDatabase db = conn.Database();
    const TCatalogScope scope = TCatalogScope::Of(table.Schema, table.Name);
    const TCatalogList<TCatalogTable> tables = ReadCatalogTables(db, sdSQLite, scope);
    const TCatalogList<TCatalogIndex> indexes = ReadCatalogIndexes(db, sdSQLite, scope);
    const TCatalogList<TCatalogTrigger> triggers = ReadCatalogTriggers(db, sdSQLite, scope);
    const TCatalogList<TCatalogColumn> columns = ReadCatalogColumns(db, sdSQLite, scope);
    // Any failed read stops here: a rebuild from an incomplete list would lose the indexes or
    // triggers that were not read.
    for (const QString *e : {&tables.Error, &indexes.Error, &triggers.Error, &columns.Error})
        if (!e->isEmpty()) {
            if (error)
                *error = *e;
            return false;
        }
    for (const TCatalogTable &t : tables.Items)
        if (!t.IsView() && t.Name == table.Name)
            def.Create = t.Sql;
    if (def.Create.isEmpty()) {
        if (error)
            *error = QStringLiteral("No table ") + table.Sql(sdSQLite);
        return false;
    }
    // Indexes of keys and unique constraints have no text of their own: the table makes them again.
    // The indexes come first, then the triggers, each by name.
    std::vector<std::pair<QString, QString>> named;
    for (const TCatalogIndex &ix : indexes.Items)
        if (!ix.Sql.isEmpty())
            named.emplace_back(ix.Name, ix.Sql);
    // Sorted by name so the same table gives the same script whatever order the catalogue returns.
    std::sort(named.begin(), named.end());
    for (const auto &[name, sql] : named)
        def.Dependents << sql;
    // The list is reused for the triggers; without clearing it, each index would be added a second
    // time.
    named.clear();
    for (const TCatalogTrigger &tr : triggers.Items)
        if (!tr.Sql.isEmpty())
            named.emplace_back(tr.Name, tr.Sql);
    std::sort(named.begin(), named.end());
    for (const auto &[name, sql] : named)
        def.Dependents << sql;
    // Generated columns are not stored: the rebuild copies the others.
    for (const TCatalogColumn &c : columns.Items)
        if (c.Generated == TCatalogGenerated::None)
            def.Columns << c.Name;
    return true;
}

// Turns the grid rows into a script. SQLite's retyped columns come first as one rebuild; the other
// changes follow in row order, one or two statements to a row. The result may also be only a
// comment or a message, when there is nothing to do or the change cannot be made.
QString BuildAlterSQL(const TDdlName &table, const std::vector<TAlterRow> &rows, TSQLDialect d, const QString &driverName,
                      const TSqliteTable *sqlite)
{
    const QString driver = driverName.toUpper();
    // A virtual engine has no ALTER TABLE at all, so the rows are not even looked at and the text
    // consists of comments.
    if (driver.contains(QLatin1String("LOCALSQL")))
        return QStringLiteral("-- LocalSQL è un motore virtuale (CSV / JSON files).\n-- Il DDL ALTER TABLE non è supportato su questo driver.\n"
                              "-- Per modificare la struttura, aggiorna i file sorgente\n-- oppure ricrea le tue query in base ai nuovi campi.");
    QString s;
    if (driver.contains(QLatin1String("ODBC")))
        s += QStringLiteral("-- Connessione ODBC: verificare compatibilità con il driver sottostante.") + NL;
    const QString t = table.Sql(d);
    int changes = 0;
    if (d == sdSQLite) {
        // Every changed column goes in one rebuild, from the table as it stands, before the
        // statements that add, drop or rename columns.
        std::vector<TSqliteRetype> retype;
        // Only columns that exist in the catalogue are collected, under their current names,
        // because the rebuild looks them up in the table's present text. A new name typed in the
        // same row is handled by the main loop afterwards.
        for (const TAlterRow &r : rows)
            if (r.Original && Trim(r.Action).toUpper() == QLatin1String("MODIFY") && !Trim(r.Name).isEmpty())
                retype.push_back({r.Original->Name, TypeWithSize(Trim(r.Type).isEmpty() ? QStringLiteral("INTEGER") : Trim(r.Type), Trim(r.Size)),
                                  r.NotNullMark.toUpper() == QLatin1String("Y")});
        if (!retype.empty()) {
            QString missing;
            // Without a readable definition the rebuild is empty and missing stays empty too; the
            // message then names the first column to be changed.
            const QString rebuild = sqlite ? SqliteRebuildSQL(table, *sqlite, retype, &missing) : QString();
            // Half the change is never made: without the rebuild nothing runs.
            if (rebuild.isEmpty())
                return Fmt(Tr(QStringLiteral("wiz.sqlite_no_rebuild")), missing.isEmpty() ? retype.front().Column : missing);
            s += rebuild;
            changes += int(retype.size());
        }
    }
    // The table as the catalogue names it, beside the names the user typed into the grid.
    TDDLTable model;
    // The table name is already quoted for the dialect, so it is passed as a typed name to be left
    // as it stands; the column names beside it are either quoted catalogue names or the user's
    // text.
    model.TypedNames = true;
    model.Name = t;
    const TDDLLayout layout = WizardLayout();
    for (const TAlterRow &r : rows) {
        const QString name = Trim(r.Name);
        // A row with a blank name cell gives no statement, whatever its action says.
        if (name.isEmpty())
            continue;
        QString type = Trim(r.Type);
        if (type.isEmpty())
            type = QStringLiteral("INTEGER");
        const QString typeText = TypeWithSize(type, Trim(r.Size));
        const bool notNull = r.NotNullMark.toUpper() == QLatin1String("Y");
        // The action is compared in upper case and a blank cell counts as KEEP, so an untouched
        // row stays untouched.
        QString action = Trim(r.Action).toUpper();
        if (action.isEmpty())
            action = QStringLiteral("KEEP");
        // An existing column is addressed by the name it has now; a changed name cell is a rename.
        const bool existing = r.Original.has_value() && action != QLatin1String("ADD");
        // The current name is quoted exactly as the catalogue holds it, while a new name is left
        // as typed for the engine's own folding.
        const QString target = existing ? ExactName(r.Original->Name, d) : name;
        // The comparison respects case, so changing id to ID is a rename. Example: an original QTY
        // whose cell reads AMOUNT, with a blank action, becomes KEEP plus renamed and yields just
        // a rename. A dropped column is never renamed first.
        const bool renamed = existing && name != r.Original->Name && action != QLatin1String("DROP");
        if (action == QLatin1String("KEEP") && !renamed)
            continue;
        // Counts the rows that ask for a change; a total of zero at the end brings up the hint
        // instead of an empty preview.
        ++changes;
        if (action == QLatin1String("ADD")) {
            s += AddColumnDDL(model, AlterColumn(name, typeText, notNull, std::nullopt), d, layout) + NL;
        } else if (action == QLatin1String("MODIFY")) {
            if (d == sdSQLite)
                --changes; // counted with the rebuild above
            else
                s += AlterColumnDDL(model, target, AlterColumn(target, typeText, notNull, r.Original), d, layout) + NL;
            // The rename comes after the change of type, because that statement, like SQLite's
            // rebuild, still addresses the column by its old name.
            if (renamed)
                s += RenameColumnDDL(model, target, name, d) + NL;
        } else if (action == QLatin1String("DROP")) {
            if (d == sdSQLite)
                s += QStringLiteral("-- SQLite 3.35+ supporta DROP COLUMN:") + NL;
            s += DropColumnDDL(model, target, d) + NL;
        } else if (action == QLatin1String("KEEP")) {
            // A KEEP row reaches this point only when its name changed; the others left the loop
            // above.
            s += RenameColumnDDL(model, target, name, d) + NL;
        }
    }
    if (changes == 0)
        s += QStringLiteral("-- Nessuna modifica. Cambia la colonna 'Action' in MODIFY, ADD o DROP per generare SQL.");
    // Each statement ends with a line break, so the trailing ones are cut off once at the end.
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

namespace {

// A MySQL 8 default is the bare value; MariaDB already gives an SQL expression.
QString MySqlDefault(const QString &value, bool isNull, const QString &extra)
{
    // No default and a default of NULL both give an empty text, which means no DEFAULT clause.
    if (isNull || value.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QString();
    // Text that is already quoted, or marked as an expression, is SQL as it stands; quoting it
    // again would turn it into a different value.
    if (value.startsWith(QLatin1Char('\'')) || extra.contains(QLatin1String("DEFAULT_GENERATED"), Qt::CaseInsensitive))
        return value;
    // Bare values are sorted by their look: 0, CURRENT_TIMESTAMP and uuid() stay as they are,
    // while open becomes 'open'.
    bool number = false;
    value.toDouble(&number);
    if (number || value.contains(QLatin1Char('(')) || value.toUpper().startsWith(QLatin1String("CURRENT_")))
        return value;
    return SqlStringLiteral(value, sdMySQL);
}

} // namespace

// Fills the columns that the alter grid starts from. The list is emptied first, so after a failed
// read it holds no columns of another table.
bool ReadAlterColumns(const TDBConnection &conn, TSQLDialect d, const TDdlName &tableName, std::vector<TAlterColumnDef> &columns,
                      QString *error)
{
    const QString table = tableName.Name, schema = tableName.Schema;
    columns.clear();
    if (d == sdStandard) {
        // Without a catalogue of its own the driver's record describes the table.
        TMetaArgs args;
        args.Schema = schema;
        args.Table = table;
        const TMetaRows m = ReadMeta(conn, TMetaKind::TableFields, args);
        if (!m.Ok) {
            if (error)
                *error = m.Error;
            return false;
        }
        for (int i = 0; i < m.Count(); ++i) {
            TAlterColumnDef c;
            c.Name = m.Text(i, QStringLiteral("COLUMN_NAME"));
            c.TypeName = m.Text(i, QStringLiteral("COLUMN_TYPENAME"));
            const QString nullable = m.Text(i, QStringLiteral("COLUMN_NULLABLE")).toUpper();
            // Drivers spell a refusal of nulls in several ways, and each of these counts. Anything
            // else, a blank included, is taken as nullable.
            c.NotNull = nullable == QLatin1String("0") || nullable == QLatin1String("NO") || nullable == QLatin1String("N")
                || nullable == QLatin1String("FALSE");
            if (!c.Name.isEmpty())
                columns.push_back(c);
        }
        return true;
    }
    const TCatalogList<TCatalogColumn> read = ReadCatalogColumns(conn.Database(), d, TCatalogScope::Of(schema, table));
    if (!read.Ok) {
        if (error)
            *error = read.Error;
        return false;
    }
    for (const TCatalogColumn &col : read.Items) {
        TAlterColumnDef c;
        c.Name = col.Name;
        c.TypeName = col.Type.Text;
        c.NotNull = !col.Nullable;
        // MySQL's MODIFY replaces the entire definition of a column, so these attributes are
        // carried along for AlterColumn to restate. For other engines they stay at their defaults.
        if (d == sdMySQL) {
            // A missing default is passed on as such, separately from its text, so it cannot be
            // confused with a default that is present but blank.
            c.DefaultSql = MySqlDefault(col.Default.value_or(QString()), !col.Default.has_value(), QString());
            c.AutoIncrement = col.Identity;
            c.OnUpdate = col.OnUpdate;
            c.Comment = col.Comment;
        }
        if (!c.Name.isEmpty())
            columns.push_back(c);
    }
    return true;
}

// ---- triggers -----------------------------------------------------------

QStringList TriggerTimingList(TSQLDialect d) { return Choices(DialectInfo(d).Wizard.TriggerTimings); }

QStringList TriggerEventList(TSQLDialect d) { return Choices(DialectInfo(d).Wizard.TriggerEvents); }

// The position in this list is the index TriggerBodyTemplate receives, so the order must match the
// dialect record's templates, with the blank one last.
QStringList TriggerTemplateNames()
{
    return {QStringLiteral("— Audit log (record every change)"), QStringLiteral("— Auto-set modified timestamp"),
            QStringLiteral("— Validate a field value"), QStringLiteral("— Auto-populate PK / sequence"),
            QStringLiteral("— (blank — write your own)")};
}

QString TriggerBodyTemplate(TSQLDialect d, int index, const QString &table, const QString &event)
{
    const TObjectDDLForms &f = DialectInfo(d).ObjectDDL;
    // The last template doubles as the fallback: an index below zero, as a combo box without a
    // selection reports, or one past the end gets the blank body.
    const int last = int(std::size(f.TriggerTemplates)) - 1;
    const QString tn = table.trimmed();
    // The table name is offered in several forms because a template may use it as plain text, as
    // an identifier or within a string literal, and each needs its own escaping.
    return FillForm(f.TriggerTemplates[index >= 0 && index < last ? index : last],
                    {{"table", tn}, {"table_sql", TypedName(tn, d)}, {"table_text", SqlStringBody(tn, d)},
                     {"event_text", SqlStringBody(event.toUpper(), d)}});
}

QString TriggerPreviewSQL(TSQLDialect d, const QString &name, const QString &table, const QString &timing, const QString &event,
                          const QString &body)
{
    QString n = name.trimmed(), t = table.trimmed();
    if (n.isEmpty())
        n = QStringLiteral("TRG_NAME");
    if (t.isEmpty())
        t = QStringLiteral("TABLE_NAME");
    QString b = body.trimmed().isEmpty() ? QStringLiteral("  -- TODO: trigger body") : body;
    if (d == sdSQLite) {
        // SQLite refuses a trigger without a statement: a body of comments gets a no-op.
        bool statement = false;
        for (const QString &line : b.split(QLatin1Char('\n')))
            statement = statement || (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QLatin1String("--")));
        if (!statement)
            b += QStringLiteral("\n  SELECT 1;");
    }
    // Both names are parsed as typed, so a schema prefix such as app.orders is split into its
    // parts.
    return CreateTriggerSQL(TDdlName::FromTyped(n), TDdlName::FromTyped(t), timing, event, b, d);
}

// ---- procedures ---------------------------------------------------------

QStringList ProcDirectionList(TSQLDialect d) { return Choices(DialectInfo(d).Wizard.ParamModes); }

QStringList ProcTypeList(TSQLDialect d) { return Choices(DialectInfo(d).Wizard.ParamTypes); }

// Read as UTF-8, unlike the Latin-1 choice lists, so a template may hold any character.
QString ProcBodyTemplate(TSQLDialect d)
{
    return QString::fromUtf8(DialectInfo(d).ObjectDDL.ProcedureTemplate);
}

// Joins the named parameters in row order and returns the input list. Firebird's RETURNS rows are
// collected apart, as they belong in a clause of their own; without such a row, returns keeps what
// the caller had in it.
QString BuildProcParamList(TSQLDialect d, const std::vector<TProcParam> &params, QString *returns)
{
    QStringList in, out;
    for (const TProcParam &p : params) {
        const QString n = p.Name.trimmed(), dir = p.Direction.trimmed(), v = p.Default.trimmed();
        // A row without a name is one not filled in yet and is left out; a missing type becomes
        // INTEGER further down.
        if (n.isEmpty())
            continue;
        QString t = p.Type.trimmed();
        if (t.isEmpty())
            t = QStringLiteral("INTEGER");
        if (IsFirebirdLike(d)) {
            // On Firebird, a row A INTEGER with default 1 and a RETURNS row B INTEGER give A
            // INTEGER = 1 as the parameter list and B INTEGER as the returns text. A default on a
            // RETURNS row is not used.
            if (dir == QLatin1String("RETURNS"))
                out << n + QLatin1Char(' ') + t;
            else
                in << n + QLatin1Char(' ') + t + (v.isEmpty() ? QString() : QStringLiteral(" = ") + v);
        } else if (d == sdSQLServer) {
            in << QLatin1Char('@') + n + QLatin1Char(' ') + t + (dir == QLatin1String("OUTPUT") ? QStringLiteral(" OUTPUT") : QString())
                    + (v.isEmpty() ? QString() : QStringLiteral(" = ") + v);
        } else {
            in << (dir.isEmpty() ? QString() : dir + QLatin1Char(' ')) + n + QLatin1Char(' ') + t
                    + (v.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + v);
        }
    }
    // One parameter to a line, lined up by two spaces; the first one gets no indent here.
    const QString sep = QStringLiteral(",\n  ");
    if (d == sdFirebird && !out.isEmpty() && returns)
        *returns = out.join(sep);
    return in.join(sep);
}

QString ProcedurePreviewSQL(TSQLDialect d, const QString &name, const QString &params, const QString &returns, const QString &body)
{
    QString n = name.trimmed();
    if (n.isEmpty())
        n = QStringLiteral("SP_NAME");
    // SQLite has no stored procedures, so the preview is a lone comment that does nothing if run.
    if (d == sdSQLite)
        return QStringLiteral("-- CREATE PROCEDURE is not supported by SQLite");
    return CreateProcedureSQL(TDdlName::FromTyped(n), params, returns.trimmed(), body, d);
}

// ---- drop objects -------------------------------------------------------

QString DropItemLineMark(const TDropObjectItem &item)
{
    // The indented marks belong to objects listed beneath their table, the others to objects that
    // stand on their own.
    switch (item.Kind) {
    case dokTable: return QStringLiteral("▣  ");
    case dokIndex: return QStringLiteral("    ⊟ IDX: ");
    case dokTrigger: return QStringLiteral("    ⚡ TRG: ");
    case dokForeignKey: return QStringLiteral("    ⛓ FK:  ");
    case dokSequence: return QStringLiteral("⟳  SEQ: ");
    case dokView: return QStringLiteral("◈  VIEW: ");
    }
    return QStringLiteral("    ");
}

// One statement without its closing semicolon, which DropScript adds. An object that is already
// gone fails the script wherever the form below carries no IF EXISTS.
QString DropStatement(const TDropObjectItem &item, TSQLDialect d)
{
    // The names come from the catalogue and are quoted as exact names, so mixed case and reserved
    // words reach the right object.
    const QString n = ExactName(item.Name, d), t = ExactName(item.TableName, d);
    const bool plain = !DialectInfo(d).DropIfExists;
    switch (item.Kind) {
    case dokForeignKey: {
        // The script ends each statement itself.
        TDDLTable table;
        table.Name = item.TableName;
        return DropForeignKeyDDL(table, item.Name, d).chopped(1);
    }
    case dokTrigger:
        if (plain)
            return QStringLiteral("DROP TRIGGER ") + n;
        // Where trigger names are unique only within a table, as on PostgreSQL, the statement has
        // to name the table too.
        return QStringLiteral("DROP TRIGGER IF EXISTS ") + n + (DialectInfo(d).Objects.TriggerOfTable ? QStringLiteral(" ON ") + t : QString());
    case dokIndex:
        if (plain)
            return QStringLiteral("DROP INDEX ") + n;
        // Where index names belong to their table, the name alone would not identify the index.
        if (DialectInfo(d).Objects.IndexOfTable)
            return QStringLiteral("DROP INDEX ") + n + QStringLiteral(" ON ") + t;
        return QStringLiteral("DROP INDEX IF EXISTS ") + n;
    case dokView:
        // Needs no variant without IF EXISTS, since ReadDropObjects sets this flag for PostgreSQL
        // alone.
        if (item.Materialized)
            return QStringLiteral("DROP MATERIALIZED VIEW IF EXISTS ") + n;
        return (plain ? QStringLiteral("DROP VIEW ") : QStringLiteral("DROP VIEW IF EXISTS ")) + n;
    case dokTable: return (plain ? QStringLiteral("DROP TABLE ") : QStringLiteral("DROP TABLE IF EXISTS ")) + n;
    case dokSequence: return (d == sdPostgreSQL ? QStringLiteral("DROP SEQUENCE IF EXISTS ") : QStringLiteral("DROP SEQUENCE ")) + n;
    }
    return QString();
}

// Builds the script from the ticked items, grouped by kind rather than in list order. With nothing
// ticked it returns the caller's noSelection text alone, without the heading.
QString DropScript(const std::vector<TDropObjectItem> &items, const std::vector<bool> &checked, TSQLDialect d,
                   const QString &connectionName, const QString &noSelection)
{
    struct Section {
        TDropObjectKind Kind;
        const char *Title;
    };
    // The order is what lets the script run through: foreign keys go first so tables can be
    // dropped in any order, triggers and indexes before the tables that would take them along,
    // views before the tables they read, and sequences last, when no column default uses them any
    // more.
    static const Section sections[] = {{dokForeignKey, "-- 1. Foreign Key"}, {dokTrigger, "-- 2. Trigger"}, {dokIndex, "-- 3. Indici"},
                                       {dokView, "-- 4. View"},             {dokTable, "-- 5. Tabelle"}, {dokSequence, "-- 6. Sequenze"}};
    QString body;
    for (const Section &sec : sections) {
        QString part;
        // Within a section the items keep their list order, on which views depend for readers to
        // go first. An item beyond the end of checked counts as not ticked.
        for (size_t i = 0; i < items.size(); ++i)
            if (i < checked.size() && checked[i] && items[i].Kind == sec.Kind)
                part += DropStatement(items[i], d) + QStringLiteral(";\n");
        if (!part.isEmpty())
            body += QStringLiteral("\n") + QLatin1String(sec.Title) + QStringLiteral("\n") + part;
    }
    if (body.isEmpty())
        return noSelection;
    // The connection name is the user's own text: one line, so it cannot end the comment.
    QString conn = connectionName;
    conn.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QStringLiteral("-- ================================================\n-- DROP SCRIPT\n-- Connessione: ") + conn
        + QStringLiteral("\n-- ================================================\n") + body;
}

namespace {

// Orders the views so that each comes before the ones it reads, by repeated passes over the list.
// With A, B, C where B reads A, the first pass skips A, places B and then C; the second places A,
// giving B, C, A.
void SortReadersFirst(std::vector<TDropObjectItem> &views, const std::vector<std::pair<QString, QString>> &reads)
{
    QHash<QString, int> at;
    for (int i = 0; i < int(views.size()); ++i)
        at.insert(views[size_t(i)].Name, i);
    // For each view, the listed views it reads, and how many listed readers it still waits for.
    std::vector<std::vector<int>> readsOf(views.size());
    std::vector<int> readers(views.size(), 0);
    for (const auto &[reader, read] : reads) {
        const int a = at.value(reader, -1), b = at.value(read, -1);
        // A read that involves a view not in the list has no bearing on the order and is ignored.
        if (a >= 0 && b >= 0) {
            // A pair listed twice is recorded and counted twice, and later subtracted twice, so
            // duplicates do no harm.
            readsOf[size_t(a)].push_back(b);
            ++readers[size_t(b)];
        }
    }
    std::vector<TDropObjectItem> out;
    std::vector<bool> placed(views.size(), false);
    while (out.size() < views.size()) {
        bool progress = false;
        for (size_t i = 0; i < views.size(); ++i)
            if (!placed[i] && readers[i] == 0) {
                placed[i] = true;
                out.push_back(views[i]);
                // Once a reader is placed, the views it reads no longer wait for it; one further
                // down the list can be placed in this same pass.
                for (int b : readsOf[i])
                    --readers[size_t(b)];
                progress = true;
            }
        // Without this way out, views that read each other would keep the outer loop running
        // forever.
        if (!progress) // a cycle the catalogue should not hold: the rest as listed
            for (size_t i = 0; i < views.size(); ++i)
                if (!placed[i]) {
                    placed[i] = true;
                    out.push_back(views[i]);
                }
    }
    views = std::move(out);
}

} // namespace

// Lists what can be dropped: each table followed by its foreign keys, triggers and indexes, then
// the views, then the sequences. Callers must go by the return value, because items may already
// hold the tables when the last read fails.
bool ReadDropObjects(const TDBConnection &conn, TSQLDialect d, std::vector<TDropObjectItem> &items, QString *error)
{
    items.clear();
    // Without a catalogue of its own the engine offers nothing to list, which counts as success
    // with an empty list.
    if (d == sdStandard)
        return true;
    const QSqlDatabase db = conn.Database();
    const TCatalogScope scope = TCatalogScope::Of(QString());
    QString failure;
    // Keeps the first error only and lets the remaining reads go on; the outcome is judged once,
    // before any item is added.
    auto ok = [&](const auto &list) {
        if (!list.Ok && failure.isEmpty())
            failure = list.Error;
        return list.Ok;
    };
    auto item = [](TDropObjectKind kind, const QString &name, const QString &table) {
        TDropObjectItem it;
        it.Kind = kind;
        // Names are trimmed on every item because dependents are matched to their tables by
        // comparing these strings; padding on one side alone would separate them.
        it.Name = name.trimmed();
        it.TableName = table.trimmed();
        return it;
    };
    std::vector<TDropObjectItem> tables, views, sequences;
    std::vector<TDropObjectItem> dependents[3]; // foreign keys, triggers, indexes
    const TCatalogList<TCatalogTable> listed = ReadCatalogTables(db, d, scope);
    if (ok(listed))
        for (const TCatalogTable &t : listed.Items) {
            // PostgreSQL's foreign tables need a DROP statement of their own, not the one for
            // plain tables, so they are left out.
            if (t.Kind == QLatin1String("FOREIGN"))
                continue;
            if (!t.IsView()) {
                tables.push_back(item(dokTable, t.Name, t.Name));
                continue;
            }
            TDropObjectItem v = item(dokView, t.Name, QString());
            v.Materialized = d == sdPostgreSQL && t.Kind == QLatin1String("MATERIALIZED VIEW");
            views.push_back(v);
        }
    // Where keys cannot be added or dropped alone (SQLite) they are part of their table's text.
    const TCatalogList<TCatalogForeignKey> keys =
        !DialectInfo(d).AddConstraint ? TCatalogList<TCatalogForeignKey>() : ReadCatalogForeignKeys(db, d, scope);
    if (ok(keys))
        for (const TCatalogForeignKey &k : keys.Items)
            dependents[0].push_back(item(dokForeignKey, k.Name, k.Table));
    const TCatalogList<TCatalogTrigger> triggers = ReadCatalogTriggers(db, d, scope);
    if (ok(triggers))
        for (const TCatalogTrigger &t : triggers.Items)
            dependents[1].push_back(item(dokTrigger, t.Name, t.Table));
    const TCatalogList<TCatalogIndex> indexes = ReadCatalogIndexes(db, d, scope);
    if (ok(indexes))
        for (const TCatalogIndex &ix : indexes.Items) {
            // Key, unique and foreign-key indexes belong to their constraint; SQLite's have no text of their own.
            bool own = !ix.PrimaryKey && ix.Constraint.isEmpty() && ix.ForeignKey.isEmpty();
            // On SQLite the presence of a text replaces the test above: an index the table made
            // for itself has none.
            if (d == sdSQLite)
                own = !ix.Sql.isEmpty();
            // Every MariaDB/MySQL unique index is a constraint; an index named for a foreign key, or whose
            // leading columns are those of one, backs it: InnoDB refuses to drop it.
            if (own && d == sdMySQL && ix.Unique)
                own = false;
            // For example, with a foreign key on (A), an index on (A, B) has A as its leading
            // column and is therefore not offered. The keys read earlier are needed here, so that
            // read must come first.
            if (own && d == sdMySQL)
                for (const TCatalogForeignKey &k : keys.Items)
                    if (k.Table == ix.Table
                        && (k.Name == ix.Name || (!k.Columns.isEmpty() && ix.Columns().mid(0, k.Columns.size()) == k.Columns)))
                        own = false;
            if (own)
                dependents[2].push_back(item(dokIndex, ix.Name, ix.Table));
        }
    // Sequences owned by a column go with their table.
    if (d != sdSQLite && d != sdSQLServer) {
        // SQLite has no sequences to read. A sequence owned by a column is skipped, as its table's
        // drop removes it and a second drop would fail.
        const TCatalogList<TCatalogSequence> listedSequences = ReadCatalogSequences(db, d, scope);
        if (ok(listedSequences))
            for (const TCatalogSequence &q : listedSequences.Items)
                if (!q.Owned)
                    sequences.push_back(item(dokSequence, q.Name, QString()));
    }
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    for (const TDropObjectItem &t : tables) {
        // The owner's position in the final list. It stays valid because everything afterwards is
        // appended, never inserted in front.
        const int owner = int(items.size());
        items.push_back(t);
        // A dependent is copied before it is marked. One whose table is not among those listed,
        // such as a trigger on a view, finds no owner and does not appear.
        for (const auto &list : dependents)
            for (TDropObjectItem dep : list)
                if (dep.TableName == t.Name) {
                    dep.IsDependent = true;
                    dep.OwnerIndex = owner;
                    items.push_back(dep);
                }
    }
    // The engines that refuse to drop a view another reads: readers go first.
    if ((d == sdPostgreSQL || d == sdFirebird || d == sdInterBase) && views.size() > 1) {
        // A failure here is an error, not a reason to go on unsorted: the script could then stop
        // at a view that another still reads.
        const TCatalogList<TCatalogViewRead> read = ReadCatalogViewReads(db, d, scope);
        if (!read.Ok) {
            if (error)
                *error = read.Error;
            return false;
        }
        QSet<QString> viewNames;
        for (const TDropObjectItem &v : views)
            viewNames.insert(v.Name);
        std::vector<std::pair<QString, QString>> reads;
        // Keeps only reads between listed views of one schema. A view that reads itself is left
        // out, since it would wait for its own removal and be treated as a cycle.
        for (const TCatalogViewRead &r : read.Items)
            if (r.ReadSchema == r.Schema && viewNames.contains(r.Read.trimmed()) && r.View.trimmed() != r.Read.trimmed())
                reads.emplace_back(r.View.trimmed(), r.Read.trimmed());
        SortReadersFirst(views, reads);
    }
    items.insert(items.end(), views.begin(), views.end());
    items.insert(items.end(), sequences.begin(), sequences.end());
    return true;
}

// Runs the script as one unit where the engine's DDL allows it, off the window's thread on server
// engines. After a rollback Done is 0 while FailedStatement still names the culprit; on engines
// that cannot undo DDL, Done counts the drops that remain in effect.
TDropRunResult RunDropScript(TDBConnection &conn, const QString &script, QWidget *busy)
{
    const TScriptResult r = RunScriptOffThread(busy, &conn, script, true);
    TDropRunResult res;
    res.Ok = r.Ok;
    res.RolledBack = r.RolledBack;
    res.Done = r.Executed;
    res.Total = r.Total;
    res.FailedStatement = r.FailedStatement;
    res.Error = r.Message;
    return res;
}

} // namespace qv
