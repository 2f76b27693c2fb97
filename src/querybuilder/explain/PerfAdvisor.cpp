/*
 * Looks for likely slow spots in a query diagram and words them as findings, some with a ready
 * CREATE INDEX statement. ReadIndexCatalog reads index entries from the server through RunPlanJob,
 * and AnalyzePerformance takes such a list and tests WHERE fields and join targets against it. An
 * empty list switches the tests to the key marks in the diagram. Names from the catalogue are
 * matched by SameCatalogName under the dialect's folding rule, and IndexFixesText gathers the
 * statements out of the findings.
 */
#include "querybuilder/explain/PerfAdvisor.h"

#include "editor/exec/SQLExecutionSession.h"
#include "platform/Connection.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"
#include "platform/catalog/CatalogLookups.h"
#include "querybuilder/sql/QuerySql.h"
#include "querybuilder/QBModel.h"
#include "querybuilder/explain/ExplainRunner.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace qv {

namespace {

// Whether the catalogue entry belongs to the diagram node's table, in its own schema.
bool SameTable(TSQLDialect d, const TQBIndexEntry &e, const TQBTable &node)
{
    if (!SameCatalogName(d, e.TableName, node.Name))
        return false;
    // A node without a schema matches only entries flagged as lying in the default schema. An
    // ORDERS entry from another schema therefore says nothing about a plain ORDERS node.
    return node.Schema.isEmpty() ? e.DefaultSchema : SameCatalogName(d, e.Schema, node.Schema);
}

} // namespace

TIndexCatalog ReadIndexCatalog(TDBConnection *connection, TSQLDialect dialect, QWidget *parent)
{
    TIndexCatalog out;
    const QString sql = IndexCatalogSQL(dialect);
    // No connection, or a dialect without a catalogue query, is not an error: the list and Error
    // both stay empty.
    if (!connection || !connection->Connected() || sql.isEmpty())
        return out;
    const TPlanJobEnd end = RunPlanJob(connection, [&](TSQLSessionRun &run) {
        if (!run.Db.isOpen()) {
            out.Error = run.OpenError;
            return;
        }
        QSqlQuery q(run.Db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            out.Error = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
            return;
        }
        // The flags are numbers on most servers and booleans on PostgreSQL and SQL Server.
        auto flag = [&](int column) {
            const QVariant v = q.value(column);
            return v.typeId() == QMetaType::Bool ? v.toBool() : v.toLongLong() != 0;
        };
        // The values stand in the order of the entry's fields, not of the query's columns: column
        // 0 comes fourth. A change to the SELECT list or to TQBIndexEntry must be matched here.
        while (q.next())
            out.Entries.push_back({TrimControl(q.value(1).toString()), TrimControl(q.value(2).toString()), flag(3),
                                   TrimControl(q.value(0).toString()), flag(4)});
        // The loop also ends when fetching fails, so the error is looked at once more; entries
        // read until then are kept.
        if (q.lastError().isValid())
            out.Error = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
    }, parent);
    if (end != TPlanJobEnd::Done)
        out.Error = PlanJobEndText(end);
    // The entries decide first: a single one makes the mode Live, even with Error set. Error only
    // separates the two empty cases, ReadFailed with a text and Heuristic without.
    out.Mode = !out.Entries.empty() ? TIndexCatalog::Live : out.Error.isEmpty() ? TIndexCatalog::Heuristic
                                                                                : TIndexCatalog::ReadFailed;
    return out;
}

QString AdvisorModeLabel(TIndexCatalog::TMode mode)
{
    switch (mode) {
    case TIndexCatalog::Live: return QStringLiteral(" (live index data from DB)");
    case TIndexCatalog::ReadFailed: return QStringLiteral(" (catalogue read failed \u2014 heuristic mode)");
    case TIndexCatalog::Heuristic: break;
    }
    return QStringLiteral(" (heuristic mode \u2014 no live connection)");
}

// The two names are not interchangeable: only the diagram's is folded. Under nfUpper, catalogue
// ORDERS matches diagram orders, but catalogue Orders, created with quotes, matches only the exact
// spelling Orders. Under nfNone case is ignored.
bool SameCatalogName(TSQLDialect dialect, const QString &catalogue, const QString &diagram)
{
    if (catalogue == diagram)
        return true;
    switch (DialectInfo(dialect).Quoting.CatalogueFold) {
    case nfUpper: return catalogue == diagram.toUpper();
    case nfLower: return catalogue == diagram.toLower();
    case nfNone: break;
    }
    return catalogue.compare(diagram, Qt::CaseInsensitive) == 0;
}

bool IsTableInCatalog(TSQLDialect dialect, const std::vector<TQBIndexEntry> &indexes, const TQBTable &node)
{
    if (node.Kind != nkTable)
        return false;
    if (indexes.empty())
        return true;  // heuristic mode: nothing tells a view from a table
    // An entry with an empty column name counts here too: it shows that the table exists, while
    // IsColumnIndexed passes over it. A node without any entry is taken for something an index
    // cannot be put on.
    return std::any_of(indexes.begin(), indexes.end(),
                       [&](const TQBIndexEntry &e) { return SameTable(dialect, e, node); });
}

bool IsColumnIndexed(const TQBModel &model, TSQLDialect dialect, const std::vector<TQBIndexEntry> &indexes,
                     const TQBTable &node, const QString &column)
{
    // With entries at hand their answer is final, and the key marks in the diagram are not
    // consulted.
    if (!indexes.empty()) {
        for (const TQBIndexEntry &e : indexes)
            if (!e.ColumnName.isEmpty() && SameTable(dialect, e, node) && SameCatalogName(dialect, e.ColumnName, column))
                return true;
        return false;
    }
    // Without the catalogue the diagram's marks stand in: every engine indexes its keys,
    // only some their foreign keys.
    const bool foreignKeys = DialectInfo(dialect).Objects.ForeignKeyIndexes;
    for (const auto &n : model.Nodes) {
        // Both sides come from the diagram, so names are compared exactly, without folding. The
        // search goes on past the first match, since the same table can stand in the diagram more
        // than once.
        if (n->Kind != nkTable || n->Name != node.Name || n->Schema != node.Schema)
            continue;
        for (const TQBField &f : n->Fields)
            if (f.Name == column && (f.PrimaryKey || (foreignKeys && f.ForeignKey)))
                return true;
    }
    return false;
}

QString SuggestedIndexName(TSQLDialect dialect, const QString &table, const QString &column)
{
    const QString full = QStringLiteral("idx_") + table + QLatin1Char('_') + column;
    // The limit is in bytes, so the UTF-8 length is measured and not the number of characters.
    // idx_orders_customer_id takes 22 bytes and is returned whole wherever the limit is 22 or
    // more.
    const int limit = DialectInfo(dialect).Limits.NameBytes;
    if (full.toUtf8().size() <= limit)
        return full;
    // Cut names of different columns stay apart by a digest of the whole name.
    const QString tag = QLatin1Char('_') +
                        QString::fromLatin1(QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    QString head = full;
    // The tag takes 9 bytes, an underscore and eight hex digits, so a limit of 30 leaves 21 for
    // the head. Characters differ in byte length, hence the new measurement after each cut.
    while (!head.isEmpty() && (head + tag).toUtf8().size() > limit)
        head.chop(1);
    // A cut can fall inside a surrogate pair; the half left over is no valid character and goes
    // too. The name only gets shorter, so the limit still holds.
    if (!head.isEmpty() && head.back().isHighSurrogate())
        head.chop(1);
    return head + tag;
}

QString SuggestedIndexFix(TSQLDialect dialect, const QString &schema, const QString &table, const QString &column)
{
    // Each part is quoted by itself, so the dot stays outside the quotes. Quotes aside, schema
    // sales, table orders and column customer_id give "CREATE INDEX sales.idx_orders_customer_id
    // ON orders (customer_id);" on SQLite and "CREATE INDEX idx_orders_customer_id ON sales.orders
    // (customer_id);" elsewhere.
    QString index = QuoteSqlIdent(SuggestedIndexName(dialect, table, column), dialect);
    QString target = QuoteSqlIdent(table, dialect);
    // SQLite names the schema on the index and takes the table from it; the others qualify the table.
    if (!schema.isEmpty()) {
        if (dialect == sdSQLite)
            index = QuoteSqlIdent(schema, dialect) + QLatin1Char('.') + index;
        else
            target = QuoteSqlIdent(schema, dialect) + QLatin1Char('.') + target;
    }
    return QStringLiteral("CREATE INDEX ") + index + QStringLiteral(" ON ") + target + QStringLiteral(" (")
           + QuoteSqlIdent(column, dialect) + QStringLiteral(");");
}

bool IsWhereNodeInEffect(const TQBModel &model, const TWhereNode &node)
{
    // The generator writes a condition only when it and every group above it are on; a
    // stored loop of groups counts as off.
    const TWhereNode *w = &node;
    // A chain without a loop visits each node at most once, so size + 1 turns are enough to reach
    // the top. Two groups that are each other's parent use up the turns and end in the false
    // below.
    for (size_t steps = 0; steps <= model.WhereNodes.size(); ++steps) {
        if (!w->Enabled)
            return false;
        if (w->ParentId < 0)
            return true;
        // A parent that cannot be found, or that is not a group, switches the condition off as
        // well.
        w = model.FindWhereNode(w->ParentId);
        if (!w || !w->IsGroup)
            return false;
    }
    return false;
}

std::vector<TQBPerfFinding> AnalyzePerformance(const TQBModel &model, TSQLDialect dialect,
                                               const std::vector<TQBIndexEntry> &indexes)
{
    std::vector<TQBPerfFinding> out;
    // An index helps only a table the engine has: not a view, a sub-query or a procedure.
    auto missing = [&](const TQBTable &t, const QString &c) {
        return IsTableInCatalog(dialect, indexes, t) && !IsColumnIndexed(model, dialect, indexes, t, c);
    };
    // One finding per condition, not per column: a field used in two conditions is reported for
    // both. Conditions switched off, directly or through a group, are left out because they do not
    // reach the SQL.
    for (const auto &w : model.WhereNodes) {
        if (w->IsGroup || w->Field.isEmpty() || !IsWhereNodeInEffect(model, *w))
            continue;
        const TQBTable *t = model.FindTable(w->TableId);
        if (!t || !missing(*t, w->Field))
            continue;
        out.push_back({QStringLiteral("??  MISSING INDEX"), t->Name, w->Field,
                       QStringLiteral("Used in WHERE condition without an index"),
                       SuggestedIndexFix(dialect, t->Schema, t->Name, w->Field)});
    }
    for (const auto &r : model.Relations) {
        if (r->SetOperation != 0)
            continue;
        const TQBTable *from = model.FindTable(r->FromTable), *to = model.FindTable(r->ToTable);
        // ToField is a position in the target's field list and must be checked before it is used:
        // a negative one or one past the end would read outside the vector. Only the target side
        // of the join is examined.
        if (!from || !to || r->ToField < 0 || r->ToField >= int(to->Fields.size()))
            continue;
        const QString &field = to->Fields[size_t(r->ToField)].Name;
        if (!missing(*to, field))
            continue;
        out.push_back({QStringLiteral("??  MISSING FK INDEX"), to->Name, field,
                       QStringLiteral("Used in JOIN ON without an index on the FK side"),
                       SuggestedIndexFix(dialect, to->Schema, to->Name, field)});
    }
    for (const auto &n : model.Nodes) {
        if (n->Kind != 0 || n->Fields.empty())
            continue;
        int selected = 0;
        for (const TQBField &f : n->Fields)
            selected += f.Selected;
        // Reported only when every field is ticked and there are more than five: 6 of 6 gives a
        // finding, 5 of 5 and 6 of 7 give none.
        if (selected == int(n->Fields.size()) && selected > 5)
            out.push_back({QStringLiteral("??  CONSIDER"), n->Name, QStringLiteral("*"),
                           QStringLiteral("All ") + QString::number(selected) + QStringLiteral(" columns selected from ") +
                               n->Name + QStringLiteral(" \u2014 SELECT * may fetch unused data"),
                           QStringLiteral("Select only the columns you need")});
    }
    // Needs neither fields nor index data, so it is reported in every mode.
    for (const auto &r : model.Relations)
        if (r->JoinType == jtCross)
            out.push_back({QStringLiteral("??  DANGER"), QStringLiteral("(JOIN)"), QStringLiteral("CROSS JOIN"),
                           QStringLiteral("CROSS JOIN produces a cartesian product \u2014 row count = A \u00D7 B rows"),
                           QStringLiteral("Add a WHERE condition to filter the result")});
    return out;
}

QString IndexFixesText(const std::vector<TQBPerfFinding> &findings)
{
    QString text;
    // The start of the text tells statements from advice: "Select only the columns you need" is
    // passed over. Each statement gets a line of its own, and without any the result is empty.
    for (const TQBPerfFinding &f : findings)
        if (f.SuggestedFix.startsWith(QLatin1String("CREATE INDEX")) || f.SuggestedFix.startsWith(QLatin1String("CREATE UNIQUE")))
            text += f.SuggestedFix + QLatin1Char('\n');
    return text;
}

} // namespace qv
