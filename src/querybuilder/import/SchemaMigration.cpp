/*
 * Compares two diagrams held as node lists and writes the difference as text: an SQL script in one
 * dialect, or rows of per-table changes. BuildMigrationScript reads the saved diagram, pairs
 * tables by name, guesses renames among those left over and passes the results to a TScriptWriter,
 * which appends to its one buffer, Out. The order of those calls is therefore the order of the
 * script: table renames, then creations and column changes, then table drops. CompareDiagrams
 * shares the lookup helpers, but takes two lists that are already read and guesses no renames.
 */
#include "querybuilder/import/SchemaMigration.h"

#include "i18n/LanguageManager.h"
#include "platform/SQLDialectInfo.h"
#include "platform/TableDDL.h"
#include "platform/TypeMapping.h"
#include "querybuilder/sql/QuerySql.h"
#include "querybuilder/documents/QBStateJson.h"

#include <QSet>

#include <map>

namespace qv {

namespace {

const QString Terminator = QStringLiteral(";");

const TAlterForms &Rules(TSQLDialect d) { return DialectInfo(d).Alter; }

// Matches the exact name, case included, and takes the first of several. The pointer leads into
// node.Fields, so it holds only while that list stays unchanged.
const TQBField *FindField(const TQBTable &node, const QString &name)
{
    for (const TQBField &f : node.Fields)
        if (f.Name == name)
            return &f;
    return nullptr;
}

// With tablesOnly false a node of another kind answers for the name too, so a name can count as
// present here although DistinctTables leaves its node out.
const TQBTable *FindNode(const TQBNodeList &nodes, const QString &name, bool tablesOnly)
{
    for (const auto &n : nodes)
        if (n->Name == name && (!tablesOnly || n->Kind == nkTable))
            return n.get();
    return nullptr;
}

// Table nodes in list order, each name once: a table shown twice (a self-join) is one table.
std::vector<const TQBTable *> DistinctTables(const TQBNodeList &nodes)
{
    // These pointers borrow from nodes, which must stay alive and unchanged while they are used.
    // Of several nodes with one name, the first supplies the fields.
    std::vector<const TQBTable *> out;
    QSet<QString> seen;
    for (const auto &n : nodes)
        if (n->Kind == nkTable && !seen.contains(n->Name)) {
            seen.insert(n->Name);
            out.push_back(n.get());
        }
    return out;
}

// Turns single differences into statements and gathers them in Out. The options are held by
// reference, so they have to outlive the writer.
class TScriptWriter {
public:
    TScriptWriter(TSQLDialect dialect, const TMigrationOptions &options) : D(dialect), O(options) {}

    QString Q(const QString &name) const { return QuoteSqlIdent(name, D); }
    // A diagram's type (any engine's spelling) as this dialect writes it, as the schema compare maps it.
    QString T(const QString &type) const { return MapDataType(type, sdStandard, D); }
    // What the mapping of a field's type gives up, as a comment line; empty when nothing.
    QString Noted(const QString &table, const TQBField &f) const
    {
        const TMappedType m = MapColumnType(f.Type, sdStandard, D);
        const QString note = m.Note;
        // The note brings its own newline, so a caller can put the result straight before a
        // statement; an empty one leaves no blank line.
        return note.isEmpty() ? QString() : QStringLiteral("-- ") + table + QLatin1Char('.') + f.Name + QStringLiteral(": ") + note + QLatin1Char('\n');
    }

    // A statement that deletes data: live only when the user asked for it.
    void Destructive(const QString &statement)
    {
        // Set even when the statement goes out as a comment: the flag tells that the differences
        // call for a deletion, not that the script performs it.
        HasDrops = true;
        Out += (O.IncludeDrops ? QString() : QStringLiteral("-- ")) + statement + QLatin1Char('\n');
    }

    void CreateTable(const TQBTable &t)
    {
        if (t.Fields.empty()) {
            // No engine we write for accepts every form of a table without columns.
            Out += QStringLiteral("-- NEW TABLE ") + t.Name + QStringLiteral(" has no fields: nothing to create\n\n");
            return;
        }
        Out += QStringLiteral("-- NEW TABLE\n");
        for (const TQBField &f : t.Fields)
            Out += Noted(t.Name, f);
        Out += CreateTableDDL(Model(t), D, Layout) + QStringLiteral("\n\n");
    }

    // The diagram's table as the one DDL writer reads it: mapped types, the key's columns NOT NULL.
    TDDLTable Model(const TQBTable &t) const
    {
        TDDLTable m;
        m.Name = t.Name;
        for (const TQBField &f : t.Fields) {
            TDDLColumn c;
            c.Name = f.Name;
            c.Type = T(f.Type);
            c.Nullable = !f.PrimaryKey;
            m.Columns.push_back(c);
            // A key of several columns follows the field order: order_id and line_no, both marked,
            // give the key (order_id, line_no).
            if (f.PrimaryKey)
                m.Key << f.Name;
        }
        return m;
    }

    void TableRename(const TQBTable &from, const TQBTable &to)
    {
        Out += QStringLiteral("-- POSSIBLE TABLE RENAME detected:\n");
        // An empty text means that the dialect has no such statement. Otherwise the rename is
        // complete here, and the column differences follow later from AlterTable under the new
        // name.
        if (const QString rename = RenameTableDDL(Model(from), to.Name, D); !rename.isEmpty()) {
            Out += rename + QStringLiteral("\n\n");
            return;
        }
        // No RENAME TABLE here: the new table takes the rows of the columns both share.
        Out += QStringLiteral("-- Firebird has no RENAME TABLE: the rows are copied into the new table.\n");
        CreateTable(to);
        // Never ends up empty: BuildMigrationScript calls a pair a rename only if it shares at
        // least one field name. The check for names already listed matters because INSERT rejects
        // a column given twice.
        QStringList common;
        for (const TQBField &f : to.Fields)
            if (FindField(from, f.Name) && !common.contains(Q(f.Name)))
                common << Q(f.Name);
        const QString cols = common.join(QStringLiteral(", "));
        Out += QStringLiteral("INSERT INTO ") + Q(to.Name) + QStringLiteral(" (") + cols + QStringLiteral(") SELECT ")
               + cols + QStringLiteral(" FROM ") + Q(from.Name) + Terminator + QLatin1Char('\n');
        // Has to come after the INSERT, which still reads the old table. When drops are not asked
        // for, both tables remain and the rows exist twice.
        Destructive(QStringLiteral("DROP TABLE ") + Q(from.Name) + Terminator);
        Out += QLatin1Char('\n');
    }

    // Columns of a kept (or renamed) table: old is the table as it was, cur as it is now.
    void AlterTable(const TQBTable &cur, const TQBTable &old)
    {
        // Renames by position first: their two columns get no ADD and no DROP.
        QSet<QString> renamedTo, renamedFrom;
        std::vector<std::pair<const TQBField *, const TQBField *>> renames;
        const size_t n = std::min(cur.Fields.size(), old.Fields.size());
        for (size_t i = 0; i < n; ++i) {
            const TQBField &f = cur.Fields[i], &g = old.Fields[i];
            // Same position, same type, and neither name known on the other side. Old (id, nme)
            // against new (id, name) is a rename if the types agree. Swapping a and b is none,
            // since both names exist on both sides. Old (id, a) against new (id, n, a) is none
            // either: a is still there, so n becomes an ADD.
            if (f.Name != g.Name && f.Type == g.Type && !FindField(old, f.Name) && !FindField(cur, g.Name)
                && !renamedTo.contains(f.Name) && !renamedFrom.contains(g.Name)) {
                renames.emplace_back(&g, &f);
                renamedTo.insert(f.Name);
                renamedFrom.insert(g.Name);
            }
        }
        // Keeps a name that occurs twice among the fields from getting two statements, the second
        // of which would fail. It is cleared between the passes, as each one works on its own set
        // of names.
        QSet<QString> done;
        for (const TQBField &f : cur.Fields)
            if (!FindField(old, f.Name) && !renamedTo.contains(f.Name) && !done.contains(f.Name)) {
                done.insert(f.Name);
                TDDLColumn c;
                c.Name = f.Name;
                c.Type = T(f.Type);
                Out += Noted(cur.Name, f) + AddColumnDDL(Model(cur), c, D) + QLatin1Char('\n');
            }
        done.clear();
        for (const TQBField &g : old.Fields)
            if (!FindField(cur, g.Name) && !renamedFrom.contains(g.Name) && !done.contains(g.Name)) {
                done.insert(g.Name);
                Destructive(DropColumnDDL(Model(cur), g.Name, D));
            }
        done.clear();
        for (const TQBField &f : cur.Fields) {
            const TQBField *g = FindField(old, f.Name);
            // The types are compared as the diagrams spell them, so INT against INTEGER is
            // reported as a change even where both map to the same type.
            if (g && g->Type != f.Type && !done.contains(f.Name)) {
                done.insert(f.Name);
                Out += QStringLiteral("-- TYPE CHANGE: ") + cur.Name + QLatin1Char('.') + f.Name + QStringLiteral(" from ")
                       + g->Type + QStringLiteral(" to ") + f.Type + QLatin1Char('\n') + Noted(cur.Name, f)
                       + TypeChange(Model(cur), f.Name, T(g->Type)) + QLatin1Char('\n');
            }
        }
        // None of the statements above can name these columns: the ADD and DROP passes skip them,
        // and a type change needs a name that both sides have. The pairs hold old first, new
        // second.
        for (const auto &[g, f] : renames)
            Out += QStringLiteral("-- POSSIBLE RENAME: ") + cur.Name + QLatin1Char('.') + g->Name + QStringLiteral(" ? ")
                   + f->Name + QLatin1Char('\n') + RenameColumnDDL(Model(cur), g->Name, f->Name, D) + QLatin1Char('\n');
    }

    // The type alone changes: the column keeps its nullability, which engines that restate
    // the whole column get written out.
    QString TypeChange(const TDDLTable &m, const QString &column, const QString &oldType) const
    {
        for (const TDDLColumn &wanted : m.Columns)
            if (wanted.Name == column) {
                // A copy of the wanted column with only its type set back, so that the comparison
                // finds no other difference to write. If it yields no statements, the
                // single-statement form is used instead.
                TDDLColumn current = wanted;
                current.Type = oldType;
                const QStringList statements = AlterColumnStatements(m, wanted, current, ccType, D);
                return statements.isEmpty() ? AlterColumnDDL(m, column, wanted, D) : statements.join(QLatin1Char('\n'));
            }
        return QString();
    }

    void DropTable(const TQBTable &t)
    {
        Destructive(QStringLiteral("DROP TABLE ") + (DialectInfo(D).DropIfExists ? QStringLiteral("IF EXISTS ") : QString())
                    + Q(t.Name) + Terminator);
    }

    TSQLDialect D;
    const TMigrationOptions &O;
    QString Out;
    bool HasDrops = false;
    // The diagram's scripts set the type apart from the name by two blanks.
    const TDDLLayout Layout{.TypeGap = QStringLiteral("  "), .NotNullGap = QStringLiteral("  ")};
};

const QString ScriptHeader = QStringLiteral("-- ALTER TABLE migration script\n-- Generated by TOstrivel v6.3\n"
                                            "-- Review carefully before executing on production!\n\n");

} // namespace

// On failure nodes keeps what it held; on success its former content is replaced.
bool ReadDiagramNodes(const QString &stateJSON, TQBNodeList &nodes)
{
    TQBParsedState parsed;
    if (!ReadDesignerState(stateJSON, parsed))
        return false;
    nodes = std::move(parsed.Nodes);
    return true;
}

TMigrationScript BuildMigrationScript(const TQBNodeList &current, TSQLDialect dialect, const QString &oldStateJSON,
                                      const TMigrationOptions &options)
{
    TMigrationScript result;
    if (current.empty()) {
        result.Failed = true;
        result.Text = Tr(QStringLiteral("sql.err.no_tables_current_diagram"));
        return result;
    }
    TQBNodeList oldNodes;
    if (!ReadDiagramNodes(oldStateJSON, oldNodes)) {
        result.Failed = true;
        result.Text = Tr(QStringLiteral("sql.err.json_parse_error"));
        return result;
    }
    const std::vector<const TQBTable *> cur = DistinctTables(current), old = DistinctTables(oldNodes);
    TScriptWriter w(dialect, options);
    w.Out = ScriptHeader;

    QSet<QString> matchedCur, matchedOld;
    // Tables that kept their name are settled first, so that the guessing below can take none of
    // them as the source or the target of a rename.
    for (const TQBTable *t : cur)
        if (FindNode(oldNodes, t->Name, true)) {
            matchedCur.insert(t->Name);
            matchedOld.insert(t->Name);
        }

    // A guessed rename moves the old table to its new name; nothing is created or dropped for it.
    std::map<const TQBTable *, const TQBTable *> renamedFrom; // current table -> old table
    QSet<QString> renamedOld;
    for (const TQBTable *v : old) {
        if (matchedOld.contains(v->Name))
            continue;
        // The first table that passes wins, in diagram order, even if a later one shares more
        // fields. Marking both names as matched keeps one table from serving two renames.
        for (const TQBTable *t : cur) {
            if (matchedCur.contains(t->Name))
                continue;
            int common = 0;
            for (const TQBField &f : t->Fields)
                if (FindField(*v, f.Name))
                    ++common;
            // The share is measured against the smaller table, in whole percent. With 5 and 4
            // fields and 3 names in common it is 3 * 100 / 4 = 75, a rename; with 2 in common it
            // is 50, so one table is dropped and the other created. Testing m first avoids a
            // division by zero for a table without fields.
            const int m = int(std::min(t->Fields.size(), v->Fields.size()));
            if (m > 0 && common * 100 / m >= 60) {
                w.TableRename(*v, *t);
                matchedOld.insert(v->Name);
                matchedCur.insert(t->Name);
                renamedFrom[t] = v;
                renamedOld.insert(v->Name);
                break;
            }
        }
    }

    // Must agree with the choice TableRename makes. Where rows are copied, the new table was
    // already created in its final form, and altering it again would add columns it has.
    const bool copiesRows = Rules(dialect).TableRename == trCopyRows;
    for (const TQBTable *t : cur) {
        const auto rn = renamedFrom.find(t);
        if (rn != renamedFrom.end()) {
            if (!copiesRows)
                w.AlterTable(*t, *rn->second);
            continue;
        }
        if (const TQBTable *o = FindNode(oldNodes, t->Name, false))
            w.AlterTable(*t, *o);
        else
            w.CreateTable(*t);
    }
    // A table stays if a node of any kind in the current diagram still bears its name.
    for (const TQBTable *v : old)
        if (!renamedOld.contains(v->Name) && !FindNode(current, v->Name, false))
            w.DropTable(*v);

    // Nothing was appended after the header, so the script says so instead of looking cut off.
    if (TrimControl(w.Out) == TrimControl(ScriptHeader))
        w.Out += QStringLiteral("-- No differences found between old and current diagram.\n");
    result.Text = w.Out;
    result.HasDrops = w.HasDrops;
    return result;
}

// Rows come grouped: added tables, removed ones, then those present on both sides. As no renames
// are guessed, a renamed table shows up as one ADDED and one REMOVED row.
std::vector<TQBCompareRow> CompareDiagrams(const TQBNodeList &current, const TQBNodeList &old)
{
    std::vector<TQBCompareRow> rows;
    auto count = [](const TQBTable &t) { return QString::number(t.Fields.size()) + QStringLiteral(" fields"); };
    for (const auto &t : current)
        if (t->Kind == nkTable && !FindNode(old, t->Name, false))
            rows.push_back({QStringLiteral("ADDED"), t->Name, count(*t)});
    for (const auto &o : old)
        if (o->Kind == nkTable && !FindNode(current, o->Name, false))
            rows.push_back({QStringLiteral("REMOVED"), o->Name, count(*o)});
    for (const auto &t : current) {
        if (t->Kind != nkTable)
            continue;
        const TQBTable *o = FindNode(old, t->Name, false);
        if (!o)
            continue;
        // New and retyped fields come first in current order, then the missing ones. If id changes
        // type, note is new and memo is gone, the text reads "id type changed, + note, - memo".
        QStringList items;
        for (const TQBField &f : t->Fields) {
            const TQBField *g = FindField(*o, f.Name);
            if (!g)
                items << QStringLiteral("+ ") + f.Name;
            else if (g->Type != f.Type)
                items << f.Name + QStringLiteral(" type changed");
        }
        for (const TQBField &g : o->Fields)
            if (!FindField(*t, g.Name))
                items << QStringLiteral("- ") + g.Name;
        if (items.isEmpty())
            rows.push_back({QStringLiteral("UNCHANGED"), t->Name, QStringLiteral("no changes")});
        else
            rows.push_back({QStringLiteral("CHANGED"), t->Name, items.join(QStringLiteral(", "))});
    }
    return rows;
}

} // namespace qv
