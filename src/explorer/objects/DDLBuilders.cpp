/*
 * Turns names, flags and typed SQL fragments into statement text for one dialect; nothing here
 * runs a statement. Each builder looks up the dialect's entry, writes names through TDdlName::Sql
 * and then either joins the pieces itself or fills a form from that entry. Index and foreign key
 * statements go through the shared table DDL writer instead, fed with small descriptions built
 * here. Where a builder finds no form for the dialect it returns a SQL comment line.
 * TListedRoutine also packs a routine's identity into one string and reads it back.
 */
#include "explorer/objects/DDLBuilders.h"

#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"
#include "platform/TableDDL.h"

#include <QRegularExpression>

namespace qv {

namespace {

const QString NL = QStringLiteral("\n");

// Callers combine this with their own wish, so asking for IF EXISTS on an engine without it yields
// a plain DROP, which then fails if the object is missing.
bool IfExists(TSQLDialect d)
{
    return DialectInfo(d).DropIfExists;
}

// The forms are C strings that may be null where an engine lacks the operation, so builders test
// the pointer before they fill it.
const TObjectDDLForms &Forms(TSQLDialect d)
{
    return DialectInfo(d).ObjectDDL;
}

// An object's name without its schema, for engines that name it within its table or
// schema; a typed name keeps the user's own spelling there too.
QString OwnName(const TDdlName &name, TSQLDialect d)
{
    // Works on a copy so that the Typed flag survives. Clearing Schema changes only a catalogue
    // name, because Sql ignores Schema for a typed one.
    TDdlName own = name;
    own.Schema.clear();
    return own.Sql(d);
}

bool IsBlank(const QString &s)
{
    return s.trimmed().isEmpty();
}

// The result is a line comment rather than an empty string: "Rebuild index" gives "-- Rebuild
// index not supported for this dialect". A caller that must tell it from a statement has to look
// for the leading dashes.
QString Unsupported(const char *what)
{
    return QStringLiteral("-- ") + QString::fromUtf8(what) + QStringLiteral(" not supported for this dialect");
}

QString Num(qint64 v)
{
    return QString::number(v);
}

// A body's code ends with ";" once its trailing line comment is set aside.
bool EndsWithTerminator(const QString &body)
{
    // Only the last line counts. For "x := 1; -- done" the part from the dashes is cut, "x := 1;"
    // remains and the answer is true; for "x := 1 -- done;" the semicolon belongs to the comment
    // and the answer is false.
    QString t = body.trimmed();
    const int nl = t.lastIndexOf(QLatin1Char('\n'));
    QString last = t.mid(nl + 1);
    const int dash = last.indexOf(QStringLiteral("--"));
    if (dash >= 0)
        last = last.left(dash);
    return last.trimmed().endsWith(QLatin1Char(';'));
}

// Tells CreateTriggerSQL where a missing terminator may go: put on the same line as a trailing
// comment, it would become part of that comment.
bool EndsInLineComment(const QString &body)
{
    const QString t = body.trimmed();
    return t.mid(t.lastIndexOf(QLatin1Char('\n')) + 1).contains(QStringLiteral("--"));
}

// A typed column list: an item that is a bare name (or dotted names) gets the quotes the
// engine needs to read it as that name; anything else (quoted names, DESC, expressions)
// is SQL the user wrote and stays as typed, and so does a list with parentheses or quotes.
QString TypedColumnList(const QString &columns, TSQLDialect dialect)
{
    // The first character of each part must be a letter or underscore, in any script; digits and $
    // may follow. "app.id" matches, while "id DESC" fails on its space and stays as typed.
    static const QRegularExpression bare(QStringLiteral("^[^\\W\\d][\\w$]*(\\.[^\\W\\d][\\w$]*)*$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    // Such a list is returned whole before any split, because a comma inside COALESCE(a, b) or
    // inside a quoted name does not separate items.
    for (const QChar c : columns)
        if (QStringLiteral("()\"'`[").contains(c))
            return columns;
    QStringList items = columns.split(QLatin1Char(','));
    for (QString &item : items) {
        const QString t = item.trimmed();
        if (!bare.match(t).hasMatch())
            continue;
        // Replaces just the trimmed name, so the user's spacing around the commas is kept.
        const qsizetype at = item.indexOf(t);
        item.replace(at, t.size(), UserTableName(t, dialect));
    }
    return items.join(QLatin1Char(','));
}

// A table of the explorer as the one DDL writer reads it; the names written with it follow
// it in being typed by the user.
// A dollar quote that the body does not hold, so that a body with $$ of its own stays whole.
QString DollarQuoteFor(const QString &body)
{
    // Tries $$, then $body$, $body1$, $body2$ and so on until the body does not contain the
    // candidate. A body that holds both $$ and $body$ is therefore wrapped in $body1$.
    QString quote = QStringLiteral("$$");
    for (int n = 0; body.contains(quote); ++n)
        quote = QStringLiteral("$body%1$").arg(n ? QString::number(n) : QString());
    return quote;
}

// Describes the table to the shared DDL writer by schema, name and typed flag alone; the other
// fields keep their defaults.
TDDLTable DDLTableOf(const TDdlName &table)
{
    TDDLTable t;
    t.Schema = table.Schema;
    t.Name = table.Name;
    t.TypedNames = table.Typed;
    return t;
}

} // namespace

// The whole text goes into Name and Schema stays empty, even for "app.orders". How that text is
// read is left to UserTableName when Sql is called.
TDdlName TDdlName::FromTyped(const QString &text)
{
    TDdlName n(text);
    n.Typed = true;
    return n;
}

QString TDdlName::Sql(TSQLDialect dialect) const
{
    // A blank typed name gives an empty string, not a pair of empty quotes, so a statement built
    // from an empty field has a gap where the name belongs.
    if (Typed)
        return Name.trimmed().isEmpty() ? QString() : UserTableName(Name, dialect);
    return QuoteSqlName({Schema, Name}, dialect);
}

// Text for display, without any quoting, so it must not go into a statement. Schema "app", name
// "f" and arguments "integer" show as app.f(integer). An argument list that is present but empty
// still shows as f().
QString TListedRoutine::Label(const QString &name) const
{
    const QString shown = Schema.isEmpty() ? name : Schema + QLatin1Char('.') + name;
    return IdentityArgs ? shown + QLatin1Char('(') + *IdentityArgs + QLatin1Char(')') : shown;
}

// "F" or "P"; then, with a schema, "~", its length, ":" and the schema; then, with
// an oid or arguments, ":" and the oid and, with arguments, ":" and the argument list.
QString TListedRoutine::ToExtra() const
{
    // A function in schema app with oid 16412 and arguments "a integer" becomes "F~3:app:16412:a
    // integer". FromExtra reads exactly this layout, so the two must change together.
    QString s = IsFunction ? QStringLiteral("F") : QStringLiteral("P");
    if (!Schema.isEmpty())
        s += QLatin1Char('~') + QString::number(Schema.size()) + QLatin1Char(':') + Schema;
    // The colon before the oid is written even when the oid is empty, so arguments alone give
    // "F::a integer" and cannot be taken for an oid.
    if (!Oid.isEmpty() || IdentityArgs) {
        s += QLatin1Char(':') + Oid;
        // Tests presence, not content: a routine without arguments ends in a bare colon, which
        // reads back as an empty list rather than an unknown one.
        if (IdentityArgs)
            s += QLatin1Char(':') + *IdentityArgs;
    }
    return s;
}

TListedRoutine TListedRoutine::FromExtra(const QString &extra)
{
    // Never fails outright: text that breaks the layout returns what was read up to that point,
    // and anything not starting with F counts as a procedure.
    TListedRoutine r;
    r.IsFunction = extra.startsWith(QLatin1Char('F'));
    int at = 1;
    if (extra.size() > 1 && extra[1] == QLatin1Char('~')) {
        // The schema may hold any text: its length says where it ends.
        const int colon = extra.indexOf(QLatin1Char(':'), 2);
        bool ok = false;
        // Needs at least one character between "~" and the colon. In "F~3:app:16412" the colon is
        // at 3, the length is 3, the schema covers 4 to 6 and reading goes on at 7.
        const int length = colon > 2 ? extra.mid(2, colon - 2).toInt(&ok) : -1;
        if (!ok || length < 0 || colon + 1 + length > extra.size())
            return r;
        r.Schema = extra.mid(colon + 1, length);
        at = colon + 1 + length;
    }
    if (at >= extra.size() || extra[at] != QLatin1Char(':'))
        return r;
    // The oid has no colon; the argument list, last, may hold any text.
    const QString rest = extra.mid(at + 1);
    // Splits at the first colon only, so later colons stay inside the argument text. Without a
    // colon IdentityArgs remains unset, which is different from an empty list.
    const int colon = rest.indexOf(QLatin1Char(':'));
    r.Oid = colon < 0 ? rest : rest.left(colon);
    if (colon >= 0)
        r.IdentityArgs = rest.mid(colon + 1);
    return r;
}

QString SelectTopSQL(const TDdlName &table, int rows, TSQLDialect dialect)
{
    // The builder's row limit, on one line.
    const TSelectTraits &s = DialectInfo(dialect).Select;
    const QString n = QString::number(rows);
    QString sql = QStringLiteral("SELECT");
    // The number follows the form directly and the form follows SELECT directly, so a head form
    // has to bring its own spaces.
    if (s.HeadLimit)
        sql += QLatin1String(s.HeadLimit) + n;
    sql += QStringLiteral(" * FROM ") + table.Sql(dialect);
    // The tail form is trimmed and given single spaces, which drops any line breaks around it and
    // keeps the statement on one line.
    if (s.TailLimit)
        sql += QLatin1Char(' ') + QLatin1String(s.TailLimit).trimmed() + QLatin1Char(' ') + n + QLatin1String(s.TailLimitEnd);
    return sql + QLatin1Char(';');
}

// IF EXISTS is written only when the caller asks for it and the dialect has it.
QString DropTableSQL(const TDdlName &table, bool ifExists, TSQLDialect dialect)
{
    return QStringLiteral("DROP TABLE ") + (ifExists && IfExists(dialect) ? QStringLiteral("IF EXISTS ") : QString())
        + table.Sql(dialect) + QLatin1Char(';');
}

QString CreateIndexSQL(const TDdlName &index, const TDdlName &table, const QString &columns, bool unique,
                       bool descending, TSQLDialect dialect)
{
    TDDLTable t = DDLTableOf(table);
    TDDLIndex ix;
    ix.Name = index.Name;
    ix.TypedName = index.Typed;
    ix.Unique = unique;
    ix.Descending = descending;
    // The whole column list travels as a single part of ready SQL, since it may hold expressions
    // or sort words. A blank list adds no part at all.
    if (!IsBlank(columns)) {
        TDDLIndexPart typed;
        typed.Sql = TypedColumnList(columns, dialect);
        ix.Parts.push_back(typed);
    }
    TDDLLayout layout;
    layout.IndexTableGap = QStringLiteral("\n  ");
    return CreateIndexDDL(t, ix, dialect, layout);
}

// Only index.Name is handed on, so the index's own Schema and Typed flag play no part; the schema
// comes from the table.
QString DropIndexSQL(const TDdlName &index, const TDdlName &table, TSQLDialect dialect)
{
    return DropIndexDDL(DDLTableOf(table), index.Name, dialect);
}

QString RebuildIndexSQL(const TDdlName &index, const TDdlName &table, TSQLDialect dialect)
{
    const char *form = Forms(dialect).RebuildIndex;
    if (!form)
        return Unsupported("Rebuild index");
    // The name is supplied both with and without its schema, so each dialect's form can use the
    // one its syntax needs.
    return FillForm(form, {{"name", index.Sql(dialect)}, {"own_name", OwnName(index, dialect)}, {"table", table.Sql(dialect)}});
}

QString CreateTriggerSQL(const TDdlName &name, const TDdlName &table, const QString &timing, const QString &event,
                         const QString &body, TSQLDialect dialect)
{
    const TObjectDDLForms &f = Forms(dialect);
    if (!f.CreateTrigger)
        return Unsupported("CREATE TRIGGER");
    QString b = IsBlank(body) ? QString::fromUtf8(f.BlankTriggerBody) : body;
    // "x := 1" becomes "x := 1;", while "x := 1 -- set" gets its semicolon on a new line, outside
    // the comment. This comes before the dollar quote is chosen, so the quote is checked against
    // the final body.
    if (f.TriggerBodyTerminated && !EndsWithTerminator(b))
        b += EndsInLineComment(b) ? QStringLiteral("\n  ;") : QStringLiteral(";");
    QString function;
    if (f.TriggerFunction) {
        // Copies the trigger's name so that the function gets the same schema and the same typed
        // or catalogue reading; only the name part is rebuilt from the form.
        TDdlName fn = name;
        fn.Name = FillForm(f.TriggerFunction, {{"name", name.Name}});
        function = fn.Sql(dialect);
    }
    // Only BEFORE, in any letter case, can be swapped for the dialect's own wording; another
    // timing goes in as the caller gave it.
    const bool before = timing.toUpper() == QLatin1String("BEFORE");
    return FillForm(f.CreateTrigger, {{"name", name.Sql(dialect)},
                                      {"own_name", OwnName(name, dialect)},
                                      {"table", table.Sql(dialect)},
                                      {"timing", before && f.BeforeTiming ? QString::fromUtf8(f.BeforeTiming) : timing},
                                      {"event", event},
                                      {"body", b},
                                      {"quote", DollarQuoteFor(b)},
                                      {"function", function}});
}

QString DropTriggerSQL(const TDdlName &trigger, const TDdlName &table, TSQLDialect dialect)
{
    const TSQLDialectInfo &r = DialectInfo(dialect);
    // An engine not known to have triggers gets the plain form.
    if (!r.DropIfExists || !r.Objects.Triggers)
        return QStringLiteral("DROP TRIGGER ") + trigger.Sql(dialect) + QLatin1Char(';');
    // Here a trigger is known only within its table, so it is named without its schema and the
    // table follows after ON.
    if (r.Objects.TriggerOfTable)
        return QStringLiteral("DROP TRIGGER IF EXISTS ") + OwnName(trigger, dialect) + QStringLiteral(" ON ")
            + table.Sql(dialect) + QStringLiteral(" CASCADE;");
    return QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger.Sql(dialect) + QLatin1Char(';');
}

QString ToggleTriggerSQL(const TDdlName &trigger, const TDdlName &table, bool enable, TSQLDialect dialect)
{
    const TObjectDDLForms &f = Forms(dialect);
    if (!f.ToggleTrigger)
        return Unsupported("Toggle trigger");
    return FillForm(f.ToggleTrigger, {{"name", trigger.Sql(dialect)},
                                      {"own_name", OwnName(trigger, dialect)},
                                      {"table", table.Sql(dialect)},
                                      {"state", QString::fromUtf8(enable ? f.TriggerOn : f.TriggerOff)}});
}

// Where the dialect has no replacing form, orReplace is dropped silently and a plain CREATE VIEW
// is written. The view name follows the head directly, so a replacing form must end in a space.
QString CreateViewSQL(const TDdlName &view, const QString &select, bool orReplace, TSQLDialect dialect)
{
    const char *replace = DialectInfo(dialect).ReplaceView;
    const QString head = orReplace && replace ? QString::fromLatin1(replace) : QStringLiteral("CREATE VIEW ");
    // The statement's own terminator follows; one the user typed would make a second, empty statement.
    QString sel = select;
    // Repeats until no semicolon is left at the end: "SELECT 1; ;" becomes "SELECT 1; " and then
    // "SELECT 1". Text without a terminator is not even trimmed.
    while (sel.trimmed().endsWith(QLatin1Char(';'))) {
        sel = sel.trimmed();
        sel.chop(1);
    }
    return head + view.Sql(dialect) + QStringLiteral(" AS\n") + sel + QLatin1Char(';');
}

QString DropViewSQL(const TDdlName &view, bool ifExists, TSQLDialect dialect)
{
    return QStringLiteral("DROP VIEW ") + (ifExists && IfExists(dialect) ? QStringLiteral("IF EXISTS ") : QString())
        + view.Sql(dialect) + QLatin1Char(';');
}

// The order matters beyond looks: a combo box filled from this list starts on its first entry, so
// that entry is the default action.
QStringList ForeignKeyActions(TSQLDialect dialect, bool onUpdate)
{
    const TKeyActionForms &k = DialectInfo(dialect).KeyActions;
    if (onUpdate && !k.OnUpdate)
        return {QStringLiteral("NO ACTION")};
    if (!k.Restrict)
        return {QStringLiteral("NO ACTION"), QStringLiteral("CASCADE"), QStringLiteral("SET NULL")};
    return {QStringLiteral("RESTRICT"), QStringLiteral("CASCADE"), QStringLiteral("SET NULL"), QStringLiteral("NO ACTION")};
}

QString AddForeignKeySQL(const TDdlName &table, const TDdlName &constraint, const QString &columns,
                         const TDdlName &refTable, const QString &refColumns, const QString &onDelete,
                         const QString &onUpdate, TSQLDialect dialect)
{
    if (!DialectInfo(dialect).AddConstraint)
        return Unsupported("ADD FOREIGN KEY");
    // The dialog's names and lists are written as the user typed them.
    TDDLTable t;
    // Sql has already applied the schema and quotes, so the finished text goes in as a typed name;
    // left as a catalogue name it would be quoted a second time.
    t.Name = table.Sql(dialect);
    t.TypedNames = true;
    TDDLForeignKey key;
    key.Written = true;
    key.Name = constraint.Sql(dialect);
    // A list of one string that holds all columns, already separated by the user's commas.
    key.Columns = QStringList{TypedColumnList(columns, dialect)};
    key.RefTable = refTable.Sql(dialect);
    key.RefColumns = QStringList{TypedColumnList(refColumns, dialect)};
    key.OnDelete = onDelete;
    key.OnUpdate = onUpdate;
    TDDLLayout layout;
    layout.ClauseBreak = QStringLiteral("\n  ");
    layout.ActionBreak = QStringLiteral("\n    ");
    return AddForeignKeyDDL(t, key, dialect, layout);
}

QString DropForeignKeySQL(const TDdlName &table, const TDdlName &constraint, TSQLDialect dialect)
{
    // Uses the same test as adding a key, so a dialect refuses both or neither.
    if (!DialectInfo(dialect).AddConstraint)
        return Unsupported("DROP CONSTRAINT");
    return DropForeignKeyDDL(DDLTableOf(table), constraint.Name, dialect);
}

QString CreateSequenceSQL(const TDdlName &name, TSQLDialect dialect, qint64 start, qint64 increment)
{
    const TObjectDDLForms &f = Forms(dialect);
    if (!f.CreateSequence)
        return Unsupported("CREATE SEQUENCE");
    // Counting up from 0 or down from 1 leaves the engine's default range, which would refuse the start.
    const char *bound = increment > 0 && start < 1 ? f.SequenceMinimum : increment < 0 && start > -1 ? f.SequenceMaximum : nullptr;
    // The bound is a small form of its own, filled first and then set into the statement. Start 0
    // with increment 1 fills the minimum form with 0; start 5 with increment 1 needs no bound and
    // leaves an empty string, as does an increment of 0.
    return FillForm(f.CreateSequence, {{"name", name.Sql(dialect)},
                                       {"start", Num(start)},
                                       {"increment", Num(increment)},
                                       {"bound", bound ? FillForm(bound, {{"start", Num(start)}}) : QString()}});
}

QString DropSequenceSQL(const TDdlName &name, TSQLDialect dialect)
{
    // There is no separate form for dropping: a dialect that can create sequences is taken to drop
    // them too.
    if (!Forms(dialect).CreateSequence)
        return Unsupported("DROP SEQUENCE");
    return QStringLiteral("DROP SEQUENCE ") + (IfExists(dialect) ? QStringLiteral("IF EXISTS ") : QString()) + name.Sql(dialect) + QLatin1Char(';');
}

QString ResetSequenceSQL(const TDdlName &name, TSQLDialect dialect, qint64 value)
{
    const char *form = Forms(dialect).ResetSequence;
    if (!form)
        return Unsupported("Reset sequence");
    return FillForm(form, {{"name", name.Sql(dialect)}, {"value", Num(value)}});
}

QString CreateProcedureSQL(const TDdlName &name, const QString &params, const QString &returns, const QString &body,
                           TSQLDialect dialect)
{
    const TObjectDDLForms &f = Forms(dialect);
    if (!f.CreateProcedure)
        return Unsupported("CREATE PROCEDURE");
    const QString p = params.isEmpty() ? QString::fromUtf8(f.NoProcedureParams) : FillForm(f.ProcedureParams, {{"params", params}});
    // A return type given for a dialect without a form for it is left out without a message.
    const QString r = f.ProcedureReturns && !IsBlank(returns) ? FillForm(f.ProcedureReturns, {{"returns", returns}}) : QString();
    const QString b = IsBlank(body) ? QStringLiteral("  -- TODO") : body;
    return FillForm(f.CreateProcedure, {{"name", name.Sql(dialect)},
                                        {"params", p},
                                        {"returns", r},
                                        {"body", b},
                                        {"quote", DollarQuoteFor(b)}});
}

QString DropProcedureSQL(const TDdlName &name, bool isFunction, bool ifExists, TSQLDialect dialect,
                         const std::optional<QString> &identityArgs)
{
    // The catalogue's own argument text names one overload; without it an overloaded name is refused.
    const QString args = Forms(dialect).DropNamesOverload && identityArgs ? QLatin1Char('(') + *identityArgs + QLatin1Char(')') : QString();
    // An overload without arguments has a present but empty list and gets "()"; an absent list
    // adds nothing after the name.
    return QStringLiteral("DROP ") + (isFunction ? QStringLiteral("FUNCTION") : QStringLiteral("PROCEDURE")) + QLatin1Char(' ')
        + (ifExists && IfExists(dialect) ? QStringLiteral("IF EXISTS ") : QString()) + name.Sql(dialect) + args + QLatin1Char(';');
}

QString ProcedureParamsSQL(const TDdlName &procedure, TSQLDialect dialect, const TListedRoutine &routine)
{
    // Passes the raw schema and name as well as the quoted name, leaving the lookup to choose.
    // With the default routine the oid is empty and the routine counts as a procedure.
    return RoutineParametersSQL(dialect, procedure.Schema, procedure.Name, procedure.Sql(dialect), routine.Oid,
                                routine.IsFunction);
}

QString ProcedureArgument(const QString &value, const QString &typeText, TSQLDialect dialect)
{
    const QString v = value.trimmed();
    // An empty field and the word NULL in any case both mean SQL NULL, so neither an empty string
    // nor the text "NULL" can be passed as a value.
    if (v.isEmpty() || v.toUpper() == QLatin1String("NULL"))
        return QStringLiteral("NULL");
    const QString t = typeText.toUpper();
    // Numbers and truth values go in bare, but only when they are one: a numeric-looking
    // type (INTERVAL, POINT) never lets typed text into the statement unquoted.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    static const QRegularExpression truth(QStringLiteral("^(?i)(true|false|0|1)$"));
    // A loose substring test: INTERVAL and POINT pass because they contain INT. That is why the
    // value must match as well: "1 day" for an INTERVAL ends up as a quoted literal, while "12"
    // goes in bare.
    const bool numeric = t.contains(QLatin1String("INT")) || t.contains(QLatin1String("FLOAT")) || t.contains(QLatin1String("NUM"))
        || t.contains(QLatin1String("DEC"));
    if (numeric && number.match(v).hasMatch())
        return v;
    if (t.contains(QLatin1String("BOOL")) && truth.match(v).hasMatch())
        return v;
    return SqlStringLiteral(v, dialect);
}

QString ExecProcedureSQL(const TDdlName &procedure, const QString &arguments, TSQLDialect dialect, bool isFunction)
{
    const TObjectDDLForms &f = Forms(dialect);
    const QString n = procedure.Sql(dialect);
    // CALL takes procedures only; a function's result comes back as rows of a SELECT.
    if (isFunction)
        return FillForm(f.FunctionRows, {{"name", n}, {"arguments", arguments}, {"from", SingleRowFrom(dialect)}});
    // The arguments are ready SQL, not values; an empty list uses the dialect's own text for a
    // call without arguments.
    const QString args = arguments.isEmpty() ? QString::fromUtf8(f.NoExecArguments) : FillForm(f.ExecArguments, {{"arguments", arguments}});
    return FillForm(f.ExecProcedure, {{"name", n}, {"arguments", args}});
}

} // namespace qv
