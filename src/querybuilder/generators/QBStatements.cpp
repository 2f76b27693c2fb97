/*
 * Builds SQL text from one node of the diagram, without running it or changing the model. Most
 * generators pick their node through FindTargetTable, while the view builder looks for a subquery
 * node; they then join quoted names and placeholders into the form the dialect takes, chosen by
 * dialect checks or by DialectInfo. One TParamNames object lives for one statement and names its
 * parameters. The view builder and the two wizards also take answers through a callback. When no
 * statement can be built, a translated message comes back in the same string, so callers get no
 * separate error signal.
 */
#include "querybuilder/generators/QBStatements.h"

#include "i18n/LanguageManager.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"
#include "querybuilder/sql/QuerySql.h"

#include <algorithm>

namespace qv {

namespace {

// NUL does not count as a blank, so SplitCommaText takes it as a character of an item and still
// moves forward on it.
bool IsSplitBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 0x20; }

QString Join(const QStringList &items, const QString &sep) { return items.join(sep); }

// A type text fit for CAST: the identity and auto-increment words say how a column is
// filled, not what a value is.
QString PlainCastType(TSQLDialect dialect, const QString &typeText)
{
    QString t = MapTypeToDialect(dialect, typeText).trimmed();
    const QString upper = t.toUpper();
    // The SERIAL names are whole types with no plain type in front to keep, so they are replaced
    // rather than cut: "BIGSERIAL" gives BIGINT and any other one, such as "SMALLSERIAL", gives
    // INTEGER.
    if (upper.contains(QLatin1String("SERIAL")))
        return upper.contains(QLatin1String("BIG")) ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    // `upper` keeps its length while `t` shrinks, yet its positions still serve because text is
    // cut from the right end. "INTEGER GENERATED BY DEFAULT AS IDENTITY" is cut at 7 to "INTEGER";
    // " IDENTITY" is then found at 31, and left(31) of the shorter text changes nothing.
    for (const char *cut : {" GENERATED", " IDENTITY", " AUTO_INCREMENT"}) {
        const int at = int(upper.indexOf(QLatin1String(cut)));
        if (at >= 0)
            t = t.left(at).trimmed();
    }
    return t;
}

// Each comma-separated returned column, trimmed; "*" stands for every field of the node
// where the engine has no RETURNING * of its own.
QStringList ReturnedColumns(const QString &retCols, const TQBTable &node, TSQLDialect dialect, bool expandStar)
{
    // Items are passed on as typed, without quoting; the names from an expanded star are quoted
    // here. A text of nothing but commas and blanks gives an empty list, which GenerateInsert and
    // GenerateUpdate treat as no returning clause.
    QStringList out;
    for (const QString &part : SplitTopLevel(retCols)) {
        const QString c = part.trimmed();
        if (c.isEmpty())
            continue;
        if (c == QLatin1String("*") && expandStar) {
            for (const TQBField &f : node.Fields)
                out << QuoteSqlIdent(f.Name, dialect);
            continue;
        }
        out << c;
    }
    return out;
}

// The bare column name of a returned item, for an Oracle bind variable.
QString OutVariableName(const QString &column)
{
    // Quotes, dots and blanks are dropped because a bind name cannot hold them: "T"."MY COL"
    // becomes TMYCOL, to which GenerateInsert adds :out_ in front.
    QString n;
    for (QChar c : column)
        if (c.isLetterOrNumber() || c == QLatin1Char('_'))
            n += c;
    return n;
}

// The text prefixed line by line with "-- ", so a template can be shown without running.
QString CommentedOut(const QString &statement)
{
    // A "-- " comment ends at the line break, so each line needs its own mark; one on the first
    // line alone would leave the rest of the statement live.
    QStringList lines = statement.split(QLatin1Char('\n'));
    for (QString &l : lines)
        l.prepend(QStringLiteral("-- "));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Each round of the main loop takes one item, then the blanks and at most one comma after it. The
// text a b,"c, d",,e, gives six items: a / b / c, d / empty / e / empty. A comma met where an item
// should start yields the empty item and is then consumed, so the loop moves on each time.
QStringList SplitCommaText(const QString &text)
{
    QStringList items;
    const int n = int(text.size());
    int i = 0;
    while (i < n && IsSplitBlank(text[i]))
        ++i;
    while (i < n) {
        QString item;
        // Inside quotes a doubled quote stands for one, so "a""b" reads as a"b. A missing closing
        // quote lets the item run to the end of the text. Whatever follows the closing quote
        // directly starts a new item.
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // An unquoted item ends at a comma or blank; a quote in its middle is an ordinary
            // character.
            const int start = i;
            while (i < n && text[i] != QLatin1Char(',') && !IsSplitBlank(text[i]))
                ++i;
            item = text.mid(start, i - start);
        }
        items << TrimControl(item);
        while (i < n && IsSplitBlank(text[i]))
            ++i;
        if (i < n && text[i] == QLatin1Char(',')) {
            // The loop ends after a closing comma, so the empty item behind it has to be added
            // here: "a," gives two items. A comma followed by blanks is not the last character and
            // adds none.
            if (i == n - 1)
                items << QString();
            ++i;
            while (i < n && IsSplitBlank(text[i]))
                ++i;
        }
    }
    return items;
}

bool IsGeneratedKey(const TQBField &field)
{
    // Key fields alone can count as generated, so an identity column outside the key is still
    // listed in the INSERT statements. The words are matched in upper case as they stand in the
    // type; "BIGSERIAL" passes through "SERIAL".
    if (!field.PrimaryKey)
        return false;
    for (const char *w : {"IDENTITY", "GENERATED", "AUTO_INCREMENT", "SERIAL"})
        if (field.Type.contains(QLatin1String(w)))
            return true;
    return false;
}

QString TQBStatementGenerator::Q(const QString &name) const { return QuoteSqlIdent(name, Dialect); }

QString TQBStatementGenerator::TableRef(const TQBTable &node) const
{
    // Schema and name are quoted apart; quoted together they would read as one name with a dot in
    // it.
    return node.Schema.isEmpty() ? Q(node.Name) : Q(node.Schema) + QLatin1Char('.') + Q(node.Name);
}

// `names` comes from the caller so that all parts of a statement share it, such as the SET list
// and the WHERE clause of an UPDATE.
QString TQBStatementGenerator::Placeholder(TParamNames &names, const TQBField &field) const
{
    return WhereParamPrefix(Dialect) + names.Of(field.Name);
}

// An id that matches no node falls through to the selection just as a negative id does, so the
// caller gets a statement for another table, not an error. The returned pointer is borrowed from
// the model or the selection and must not be kept past a change of the nodes.
const TQBTable *TQBStatementGenerator::FindTargetTable(int id) const
{
    if (id >= 0)
        if (const TQBTable *t = M.FindTable(id))
            return t;
    if (Selected && Selected->Kind == nkTable)
        return Selected;
    for (const auto &t : M.Nodes)
        if (t->Kind == nkTable)
            return t.get();
    return nullptr;
}

// Gives an empty text for a node without key fields, which GenerateUpdate and GenerateDelete must
// check before they emit a live statement. With the key fields A and B the first opens the WHERE
// and the second is joined by AND, so a composite key is matched in full.
QString TQBStatementGenerator::KeyCondition(const TQBTable &node, TParamNames &names) const
{
    QString cond;
    for (const TQBField &f : node.Fields) {
        if (!f.PrimaryKey)
            continue;
        cond += cond.isEmpty() ? QStringLiteral("\nWHERE\n  ") : QStringLiteral("\n  AND ");
        cond += Q(node.Name) + QLatin1Char('.') + Q(f.Name) + QStringLiteral(" = ") + Placeholder(names, f);
    }
    return cond;
}

QString TQBStatementGenerator::GenerateInsert(int id) const
{
    const TQBTable *t = FindTargetTable(id);
    if (!t)
        return Tr(QStringLiteral("sql.err.no_table_insert"));
    TParamNames names;
    QStringList cols, vals;
    for (const TQBField &f : t->Fields) {
        if (IsGeneratedKey(f))
            continue;
        cols << Q(f.Name);
        vals << Placeholder(names, f);
    }
    // Reached when the node has no fields or when its one field is a generated key: no column is
    // left to name.
    if (cols.isEmpty())
        return Tr(QStringLiteral("sql.err.no_fields_insert"));
    const QString sep = QStringLiteral(",\n    ");
    const TQBSelectOptions &o = M.Options;
    const bool ret = o.useRet && !o.retCols.isEmpty();
    const QString head = QStringLiteral("INSERT INTO ") + TableRef(*t) + QStringLiteral(" (\n    ") + Join(cols, sep)
                   + QStringLiteral("\n)");
    const QString values = QStringLiteral("\nVALUES (\n    ") + Join(vals, sep) + QStringLiteral("\n)");
    const TBuilderForms &forms = DialectInfo(Dialect).Builder;
    // The star is expanded to the field names just where the dialect has no star form of its own.
    const QStringList returned = ret ? ReturnedColumns(o.retCols, *t, Dialect, !forms.ReturningStar) : QStringList();
    QString s;
    // An empty list selects the plain form, whether the option is off or the typed text held no
    // column.
    switch (returned.isEmpty() ? rtNone : forms.Returning) {
    // OUTPUT has its place between the column list and VALUES, which is why head and values are
    // kept as two texts. The prefix goes on each item, so ID, NAME becomes INSERTED.ID,
    // INSERTED.NAME and a kept star becomes INSERTED.*.
    case rtOutput: {
        QStringList out;
        for (const QString &c : returned)
            out << QStringLiteral("INSERTED.") + c;
        s = head + QStringLiteral("\nOUTPUT ") + out.join(QStringLiteral(", ")) + values;
        break;
    }
    case rtReturning: s = head + values + QStringLiteral("\nRETURNING ") + returned.join(QStringLiteral(", ")); break;
    // One variable per column in the same order, as INTO pairs them by position: ID, NAME gives
    // RETURNING ID, NAME INTO :out_ID, :out_NAME.
    case rtReturningInto: {
        QStringList vars;
        for (const QString &col : returned)
            vars << QStringLiteral(":out_") + OutVariableName(col);
        s = head + values + QStringLiteral("\nRETURNING ") + returned.join(QStringLiteral(", ")) + QStringLiteral(" INTO ")
            + vars.join(QStringLiteral(", "));
        break;
    }
    case rtNone: s = head + values; break;
    }
    return s + QLatin1Char(';');
}

QString TQBStatementGenerator::GenerateUpdate(int id) const
{
    const TQBTable *t = FindTargetTable(id);
    if (!t)
        return Tr(QStringLiteral("sql.err.no_table_update"));
    TParamNames names;
    QStringList sets;
    // Key fields stay out of SET and appear in the WHERE clause alone, so the statement cannot
    // move a row to another key.
    for (const TQBField &f : t->Fields)
        if (!f.PrimaryKey)
            sets << Q(f.Name) + QStringLiteral(" = ") + Placeholder(names, f);
    // A table made of key fields alone has nothing to set, and an empty SET list is not valid SQL.
    if (sets.isEmpty())
        return Tr(QStringLiteral("sql.err.no_nonpk_update"));
    const QString cond = KeyCondition(*t, names);
    QString s = QStringLiteral("UPDATE ") + TableRef(*t) + QStringLiteral("\nSET\n    ") + Join(sets, QStringLiteral(",\n    "));
    if (cond.isEmpty())
        // Without a key the statement would change every row: show it as a template only.
        return Tr(QStringLiteral("sql.err.no_pk_update")) + QLatin1Char('\n') + CommentedOut(s);
    s += cond;
    const TQBSelectOptions &o = M.Options;
    const TBuilderForms &forms = DialectInfo(Dialect).Builder;
    const QStringList returned =
        o.useRet && !o.retCols.isEmpty() ? ReturnedColumns(o.retCols, *t, Dialect, !forms.ReturningStar) : QStringList();
    if (!returned.isEmpty() && forms.Returning == rtReturning)
        s += QStringLiteral("\nRETURNING ") + returned.join(QStringLiteral(", "));
    // OUTPUT belongs between SET and WHERE, so it is inserted into the finished text. The search
    // relies on KeyCondition starting with a line break and WHERE; the condition is known to be
    // non-empty here. Changing that opening in KeyCondition means changing this search too.
    // INSERTED holds the row's new values.
    if (!returned.isEmpty() && forms.Returning == rtOutput) {
        QStringList out;
        for (const QString &c : returned)
            out << QStringLiteral("INSERTED.") + c;
        s.insert(s.indexOf(QStringLiteral("\nWHERE")), QStringLiteral("\nOUTPUT ") + out.join(QStringLiteral(", ")));
    }
    // An UPDATE's RETURNING ... INTO needs variables of a block: none is written for it.
    return s + QLatin1Char(';');
}

QString TQBStatementGenerator::GenerateDelete(int id) const
{
    const TQBTable *t = FindTargetTable(id);
    if (!t)
        return Tr(QStringLiteral("sql.err.no_table_delete"));
    const QString s = QStringLiteral("DELETE FROM ") + TableRef(*t);
    TParamNames names;
    const QString cond = KeyCondition(*t, names);
    // The keyless case is handled as in GenerateUpdate: without a WHERE the statement would empty
    // the table, so it is returned as comment lines below the message.
    if (cond.isEmpty())
        return Tr(QStringLiteral("sql.err.no_pk_delete")) + QLatin1Char('\n') + CommentedOut(s);
    return s + cond + QLatin1Char(';');
}

// Writes one of three forms: ON DUPLICATE KEY for MySQL, ON CONFLICT for PostgreSQL and SQLite,
// and MERGE for the remaining dialects. Unlike GenerateInsert it lists generated keys too, since
// the key value is what decides between update and insert.
QString TQBStatementGenerator::GenerateUpsert(int targetId, int sourceId) const
{
    const TQBTable *t = FindTargetTable(targetId);
    if (!t)
        return Tr(QStringLiteral("sql.err.no_table_merge"));
    // These point into the node's own field list, so the model must not change while the statement
    // is built.
    std::vector<const TQBField *> keys, others, all;
    for (const TQBField &f : t->Fields) {
        all.push_back(&f);
        (f.PrimaryKey ? keys : others).push_back(&f);
    }
    if (keys.empty())
        return Tr(QStringLiteral("sql.err.merge_needs_pk"));
    if (Dialect == sdInterBase)
        return Tr(QStringLiteral("sql.err.merge_unavailable"));
    // The source node lends its alias or name to the USING select of the MERGE form and nothing
    // else: the values are parameters, not columns read from that node. An unknown sourceId keeps
    // "src".
    QString src = QStringLiteral("src");
    if (sourceId >= 0)
        if (const TQBTable *s = M.FindTable(sourceId))
            src = Q(s->Alias.isEmpty() ? s->Name : s->Alias);
    const QString tgt = QStringLiteral("tgt");

    TParamNames names;
    QStringList cols, vals;
    for (const TQBField *f : all) {
        cols << Q(f->Name);
        vals << Placeholder(names, *f);
    }
    const QString head = QStringLiteral("INSERT INTO ") + TableRef(*t) + QStringLiteral(" (\n  ")
                         + cols.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)\nVALUES (\n  ")
                         + vals.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)");
    // The key columns are set as well, which keeps the list non-empty for a table made of keys
    // alone; no separate branch is needed for that case.
    if (Dialect == sdMySQL) {
        QStringList upd;
        for (const TQBField *f : all)
            upd << Q(f->Name) + QStringLiteral(" = VALUES(") + Q(f->Name) + QLatin1Char(')');
        return head + QStringLiteral("\nON DUPLICATE KEY UPDATE\n  ") + upd.join(QStringLiteral(",\n  ")) + QLatin1Char(';');
    }
    if (Dialect == sdPostgreSQL || Dialect == sdSQLite) {
        // SQLite has no MERGE; its upsert clause reads like PostgreSQL's.
        QStringList conflict, upd;
        // The conflict target is the full key, and excluded names the row that was to be inserted.
        // With no column beside the key there is nothing to update, so the clause turns into DO
        // NOTHING.
        for (const TQBField *f : keys)
            conflict << Q(f->Name);
        for (const TQBField *f : others)
            upd << Q(f->Name) + QStringLiteral(" = ") + (Dialect == sdSQLite ? QStringLiteral("excluded.") : QStringLiteral("EXCLUDED."))
                       + Q(f->Name);
        QString s = head + QStringLiteral("\nON CONFLICT (") + conflict.join(QLatin1Char(',')) + QLatin1Char(')');
        if (upd.isEmpty())
            return s + QStringLiteral("\nDO NOTHING;");
        return s + QStringLiteral("\nDO UPDATE SET\n    ") + upd.join(QStringLiteral(",\n    ")) + QLatin1Char(';');
    }

    // MERGE; its USING select reads from the single-row table where the engine needs one.
    const QString as = DialectInfo(Dialect).TableAliasAs ? QStringLiteral(" AS ") : QStringLiteral(" ");
    // The USING select turns the parameters into a one-row source whose columns bear the field
    // names. ON, UPDATE and INSERT then read from that source, so each parameter appears once in
    // the statement.
    QStringList match, select, set, insCols, insVals;
    for (const TQBField *f : keys)
        match << tgt + QLatin1Char('.') + Q(f->Name) + QStringLiteral(" = ") + src + QLatin1Char('.') + Q(f->Name);
    for (const TQBField *f : all) {
        QString value = Placeholder(names, *f);
        // Firebird cannot type a bare parameter in a select list.
        if (Dialect == sdFirebird && !f->Type.trimmed().isEmpty())
            value = QStringLiteral("CAST(") + value + QStringLiteral(" AS ") + PlainCastType(Dialect, f->Type) + QLatin1Char(')');
        select << value + QStringLiteral(" AS ") + Q(f->Name);
        insCols << Q(f->Name);
        insVals << src + QLatin1Char('.') + Q(f->Name);
    }
    // Key columns are left out because they are the ones compared in ON; Oracle, for one, refuses
    // to update a column named there.
    for (const TQBField *f : others)
        set << tgt + QLatin1Char('.') + Q(f->Name) + QStringLiteral(" = ") + src + QLatin1Char('.') + Q(f->Name);
    const QString one = QLatin1String(DialectInfo(Dialect).SingleRowTable);
    const QString from = one.isEmpty() ? QString() : QStringLiteral("\n  FROM ") + one;
    QString s = QStringLiteral("MERGE INTO ") + TableRef(*t) + as + tgt + QStringLiteral("\nUSING (\n  SELECT\n    ")
                + select.join(QStringLiteral(",\n    ")) + from + QStringLiteral("\n)") + as + src + QStringLiteral("\nON (")
                + match.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    // A table of key fields alone gets no update branch: an existing row is left as it is and a
    // missing one is inserted.
    if (!set.isEmpty())
        s += QStringLiteral("\nWHEN MATCHED THEN UPDATE SET\n    ") + set.join(QStringLiteral(",\n    "));
    // The closing semicolon is part of the syntax for SQL Server, which rejects a MERGE without
    // it.
    s += QStringLiteral("\nWHEN NOT MATCHED THEN INSERT (\n  ") + insCols.join(QStringLiteral(",\n  "))
         + QStringLiteral("\n)\nVALUES (\n  ") + insVals.join(QStringLiteral(",\n  ")) + QStringLiteral("\n);");
    return s;
}

QString TQBStatementGenerator::GenerateMultiRowInsert(int id, int rows) const
{
    const TQBTable *t = FindTargetTable(id);
    if (!t)
        return Tr(QStringLiteral("sql.err.no_table_insert"));
    // Keeps the text bounded and gives at least one row: 0 becomes 1 and 500 becomes 100.
    rows = std::clamp(rows, 1, 100);
    std::vector<const TQBField *> fields;
    for (const TQBField &f : t->Fields)
        if (!IsGeneratedKey(f))
            fields.push_back(&f);
    QStringList cols;
    for (const TQBField *f : fields)
        cols << Q(f->Name);
    // Row r's parameter is the column's plus "_r": a name ending in "_" and digits splits one way only.
    TParamNames names;
    // Builds the value list of row r; for r = 2 each placeholder ends in "_2", so no two rows
    // share a parameter. A cast is skipped for a field without a type text, as CAST needs one.
    auto rowValues = [&](int r, bool cast) {
        QStringList ph;
        for (const TQBField *f : fields) {
            QString p = Placeholder(names, *f) + QLatin1Char('_') + QString::number(r);
            if (cast && !f->Type.trimmed().isEmpty())
                p = QStringLiteral("CAST(") + p + QStringLiteral(" AS ") + PlainCastType(Dialect, f->Type) + QLatin1Char(')');
            ph << p;
        }
        return ph.join(QStringLiteral(", "));
    };
    const QString columnList = cols.join(QStringLiteral(",\n    "));
    if (Dialect == sdOracle) {
        // Oracle has no row list after VALUES; INSERT ALL takes one INTO per row.
        QString s = QStringLiteral("INSERT ALL");
        for (int r = 1; r <= rows; ++r)
            s += QStringLiteral("\n    INTO ") + TableRef(*t) + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                 + QStringLiteral(") VALUES (") + rowValues(r, false) + QLatin1Char(')');
        // INSERT ALL needs a closing query and runs its INTO clauses once per row of it, so that
        // query must return exactly one row; two rows would insert everything twice.
        return s + QStringLiteral("\nSELECT 1") + SingleRowFrom(Dialect) + QLatin1Char(';');
    }
    QString s = QStringLiteral("INSERT INTO ") + TableRef(*t) + QStringLiteral(" (\n    ") + columnList + QStringLiteral("\n)");
    // UNION ALL is required here, as a plain UNION would merge rows with equal values into one.
    if (Dialect == sdFirebird || Dialect == sdInterBase) {
        // Neither takes several rows after VALUES: the rows come from one SELECT each, typed
        // because a bare parameter in a select list has no type there.
        for (int r = 1; r <= rows; ++r)
            s += (r > 1 ? QStringLiteral("\nUNION ALL SELECT ") : QStringLiteral("\nSELECT ")) + rowValues(r, true)
                 + SingleRowFrom(Dialect);
        return s + QLatin1Char(';');
    }
    s += QStringLiteral("\nVALUES");
    for (int r = 1; r <= rows; ++r)
        s += (r > 1 ? QStringLiteral(",") : QString()) + QStringLiteral("\n    (") + rowValues(r, false) + QLatin1Char(')');
    return s + QLatin1Char(';');
}

QString TQBStatementGenerator::CreateViewHead(TSQLDialect dialect)
{
    // Without a replacing form the view is made where it is missing.
    const char *head = DialectInfo(dialect).ReplaceView;
    // The name is appended directly to this text, so a head has to end with a blank, as the one
    // here does.
    return head ? QString::fromLatin1(head) : QStringLiteral("CREATE VIEW IF NOT EXISTS ");
}

QString TQBStatementGenerator::GenerateCreateView(int id, const QString &selectSql, const TQBAsk &ask,
                                                  const QString &caption) const
{
    // A node counts here only if it is a subquery; the id of a table node is passed over and the
    // first subquery node of the model is taken. The name is asked for when there is none at all,
    // and a null callback or an empty name then counts as a cancel.
    const TQBTable *source = nullptr;
    if (id >= 0)
        if (const TQBTable *t = M.FindTable(id); t && t->Kind == nkSubquery)
            source = t;
    if (!source)
        for (const auto &t : M.Nodes)
            if (t->Kind == nkSubquery) {
                source = t.get();
                break;
            }
    QString name, body;
    if (source) {
        name = source->Alias.isEmpty() ? source->Name : source->Alias;
        body = source->SubquerySQL;
    } else {
        name = QStringLiteral("V_");
        if (!ask || !ask(caption, QString(), name) || name.isEmpty())
            return Tr(QStringLiteral("sql.err.cancelled"));
        body = selectSql;
    }
    body = TrimControl(body);
    // One closing semicolon is taken off because the return line adds its own; "SELECT 1;" would
    // otherwise end in two.
    if (body.endsWith(QLatin1Char(';')))
        body = TrimControl(body.left(body.size() - 1));
    return CreateViewHead(Dialect) + Q(name) + QStringLiteral(" AS\n") + body + QLatin1Char(';');
}

QString TQBStatementGenerator::GenerateCreateTempTable(int id) const
{
    const TQBTable *t = FindTargetTable(id);
    if (!t)
        return Tr(QStringLiteral("sql.err.no_table"));
    QStringList cols;
    // Types are written as the model holds them, without mapping to the dialect. A key field gets
    // NOT NULL but no key constraint.
    for (const TQBField &f : t->Fields)
        cols << QStringLiteral("    ") + Q(f.Name) + QStringLiteral("  ") + f.Type
                    + (f.PrimaryKey ? QStringLiteral("  NOT NULL") : QString());
    const QString body = cols.join(QStringLiteral(",\n    "));
    const TTempTableForm &form = DialectInfo(Dialect).Builder.TempTable;
    // The suffix is joined on before quoting so that it lands inside the quotes. The schema is
    // left out, and the text after the columns comes whole from the dialect's form.
    const QString name = t->Name + QLatin1String(form.Suffix);
    return QLatin1String(form.Head) + (form.QuotedName ? Q(name) : name) + QStringLiteral(" (\n") + body
           + QLatin1String(form.Close);
}

// Works on the whole table with or without key fields, and unlike a keyless GenerateDelete its
// result is a live statement. Where the dialect has no TRUNCATE, a DELETE without WHERE stands in
// for it.
QString TQBStatementGenerator::GenerateTruncate(int id) const
{
    const TQBTable *t = FindTargetTable(id);
    if (!t)
        return Tr(QStringLiteral("sql.err.no_table_truncate"));
    return (DialectInfo(Dialect).TruncateTable ? QStringLiteral("TRUNCATE TABLE ") : QStringLiteral("DELETE FROM ")) + TableRef(*t)
           + QLatin1Char(';');
}

QString TQBStatementGenerator::GeneratePivot(int id, const TQBAsk &ask) const
{
    const TQBTable *t = FindTargetTable(id);
    if (!t)
        return Tr(QStringLiteral("sql.err.no_table_pivot"));
    // Prompts and answers share their index, so both arrays must keep the same order. Two answers
    // come with a proposal: the first field's name as row column and SUM as function.
    QString answers[5] = {t->Fields.empty() ? QString() : t->Fields.front().Name, QString(), QString(),
                          QStringLiteral("SUM"), QString()};
    static const char *const prompts[5] = {"Row identifier column (e.g. YEAR):", "Column to pivot (e.g. MONTH):",
                                           "Aggregate column (e.g. AMOUNT):", "Aggregate function (SUM/COUNT/AVG):",
                                           "Pivot values (comma-sep, e.g. 1,2,3,4,5,6,7,8,9,10,11,12):"};
    for (int i = 0; i < 5; ++i)
        if (!ask || !ask(QStringLiteral("PIVOT Wizard"), QString::fromLatin1(prompts[i]), answers[i]))
            return Tr(QStringLiteral("sql.err.pivot_cancelled"));
    const QString &rowCol = answers[0], &pivotCol = answers[1], &aggCol = answers[2], &values = answers[4];
    // The function is not checked for being empty here, as the list of aggregates below turns an
    // empty one away.
    if (rowCol.isEmpty() || pivotCol.isEmpty() || aggCol.isEmpty() || values.isEmpty())
        return Tr(QStringLiteral("sql.err.pivot_cancelled"));
    // The function name goes into the statement as typed, so only known aggregates pass.
    const QString fn = answers[3].trimmed().toUpper();
    static const QStringList aggregates = {"SUM", "COUNT", "AVG", "MIN", "MAX"};
    if (!aggregates.contains(fn))
        return Tr(QStringLiteral("sql.err.pivot_bad_aggregate"));
    // Blanks split items as well, so a value such as New York has to be typed in double quotes.
    const QStringList items = SplitCommaText(values);
    const QString table = TableRef(*t);
    // PIVOT names its result columns after the values, so the same quoted list serves for the
    // select and for IN.
    if (Dialect == sdSQLServer) {
        QStringList list;
        for (const QString &item : items)
            list << QuoteSqlIdent(item, sdSQLServer);
        const QString l = list.join(QStringLiteral(", "));
        return QStringLiteral("SELECT ") + Q(rowCol) + QStringLiteral(", ") + l + QStringLiteral("\nFROM ") + table
               + QStringLiteral("\nPIVOT (\n  ") + fn + QLatin1Char('(') + Q(aggCol) + QStringLiteral(")\n  FOR ")
               + Q(pivotCol) + QStringLiteral(" IN (") + l + QStringLiteral(")\n) AS pvt;");
    }
    // Elsewhere each value becomes one aggregate over a CASE: 10 gives SUM(CASE WHEN ... = '10'
    // THEN ... ELSE NULL END) AS p_10. NULL matters because aggregates skip it, while a 0 would be
    // counted by COUNT and would pull AVG down. The p_ keeps an alias from starting with a digit,
    // and characters other than letters, digits and underscores become underscores.
    QString cols;
    for (const QString &item : items) {
        QString alias = QStringLiteral("p_");
        for (QChar c : item)
            alias += (c.isLetterOrNumber() || c == QLatin1Char('_')) ? c : QLatin1Char('_');
        cols += QStringLiteral(",\n  ") + fn + QStringLiteral("(CASE WHEN ") + Q(pivotCol) + QStringLiteral(" = ")
                + SqlStringLiteral(item, Dialect) + QStringLiteral(" THEN ") + Q(aggCol)
                + QStringLiteral(" ELSE NULL END) AS ") + Q(alias);
    }
    return QStringLiteral("SELECT\n  ") + Q(rowCol) + cols + QStringLiteral("\nFROM ") + table + QStringLiteral("\nGROUP BY ")
           + Q(rowCol) + QLatin1Char(';');
}

QString TQBStatementGenerator::GenerateUnpivot(int id, const TQBAsk &ask) const
{
    const TQBTable *t = FindTargetTable(id);
    if (!t)
        return Tr(QStringLiteral("sql.err.no_table_unpivot"));
    struct TQuestion {
        const char *Prompt;
        QString Default;
    };
    const TQuestion questions[4] = {
        {"Row identifier column (kept as-is, e.g. YEAR):", t->Fields.empty() ? QString() : t->Fields.front().Name},
        {"New column name for the pivot keys (e.g. MONTH):", QStringLiteral("MONTH")},
        {"New column name for the values (e.g. AMOUNT):", QStringLiteral("AMOUNT")},
        {"Comma-separated columns to unpivot (e.g. JAN,FEB,MAR):", QString()}};
    QString answers[4];
    for (int i = 0; i < 4; ++i) {
        // The input box gives its default back on Cancel, so the wizard goes on.
        answers[i] = questions[i].Default;
        // The callback may have changed the text before it reported a cancel, so the default is
        // put back.
        if (!ask || !ask(QStringLiteral("UNPIVOT Wizard"), QString::fromLatin1(questions[i].Prompt), answers[i]))
            answers[i] = questions[i].Default;
    }
    const QString &idCol = answers[0], &key = answers[1], &value = answers[2];
    // Cancelling ends the wizard just where a default is empty: always at the column list, and at
    // the row column when the node has no fields.
    for (const QString &a : answers)
        if (a.isEmpty())
            return Tr(QStringLiteral("sql.err.unpivot_cancelled"));
    const QStringList items = SplitCommaText(answers[3]);
    const QString table = TableRef(*t);
    // The native clause leaves out rows whose value is NULL, whereas the UNION ALL form further
    // down keeps them.
    if (Dialect == sdSQLServer || Dialect == sdOracle) {
        QStringList list;
        for (const QString &item : items)
            list << Q(item);
        return QStringLiteral("SELECT ") + Q(idCol) + QStringLiteral(", ") + Q(key) + QStringLiteral(", ") + Q(value)
               + QStringLiteral("\nFROM ") + table + QStringLiteral("\nUNPIVOT (\n  ") + Q(value) + QStringLiteral(" FOR ")
               + Q(key) + QStringLiteral(" IN (") + list.join(QStringLiteral(", ")) + QStringLiteral(")\n)")
               + (DialectInfo(Dialect).TableAliasAs ? QStringLiteral(" AS upvt;") : QStringLiteral(" upvt;"));
    }
    // Firebird types a string literal as CHAR of its length, so a union of keys would come
    // back padded to the longest one; a VARCHAR cast keeps each key as written.
    qsizetype width = key.size();
    // The width starts from the key name because that name is itself a literal in the first
    // select. MONTH with JAN and FEB gives 5, and a column SEPTEMBER raises it to 9.
    for (const QString &item : items)
        width = std::max(width, item.size());
    const bool padded = Dialect == sdFirebird || Dialect == sdInterBase;
    auto keyText = [&](const QString &text) {
        const QString literal = SqlStringLiteral(text, Dialect);
        return padded ? QStringLiteral("CAST(") + literal + QStringLiteral(" AS VARCHAR(") + QString::number(width)
                            + QStringLiteral("))")
                      : literal;
    };
    // This first select returns no rows; it is there because a union takes its column names from
    // its first member. The line break after the "--" note must stay, or the comma and the value
    // column would become part of the note.
    QString s = QStringLiteral("SELECT ") + Q(idCol) + QStringLiteral(", ") + keyText(key)
                + QStringLiteral(" AS ") + Q(key) + QStringLiteral(" -- replace literal with column name below\n, NULL AS ")
                + Q(value) + QStringLiteral("\nFROM ") + table + QStringLiteral("\nWHERE 1=0\n");
    // Each item is used twice, as text for the key and as a column for the value; JAN gives SELECT
    // id, 'JAN', JAN. Two items make three selects with the empty one.
    for (const QString &item : items)
        s += QStringLiteral("UNION ALL\nSELECT ") + Q(idCol) + QStringLiteral(", ") + keyText(item)
             + QStringLiteral(", ") + Q(item) + QStringLiteral("\nFROM ") + table + QLatin1Char('\n');
    return s + QLatin1Char(';');
}

} // namespace qv
