#include "querybuilder/explain/PerfAdvisor.h"

#include "editor/SQLExecutionSession.h"
#include "platform/Connection.h"
#include "platform/SqlQuote.h"
#include "querybuilder/OstrivelSql.h"
#include "querybuilder/QBModel.h"
#include "querybuilder/explain/ExplainRunner.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {

struct TCatalogRule {
    const char *Statement;
    int NameLimit;  // longest identifier, in UTF-8 bytes
    int Fold;       // how unquoted names are kept: 1 upper case, -1 lower case, 0 compared without case
};

const TCatalogRule &CatalogRule(TSQLDialect d)
{
    static const TCatalogRule rules[SQLDialectCount] = {
        // sdFirebird
        {"SELECT i.RDB$RELATION_NAME,s.RDB$FIELD_NAME,i.RDB$UNIQUE_FLAG FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s "
         "ON s.RDB$INDEX_NAME=i.RDB$INDEX_NAME WHERE i.RDB$SYSTEM_FLAG=0 OR i.RDB$SYSTEM_FLAG IS NULL",
         31, 1},
        // sdInterBase
        {"SELECT i.RDB$RELATION_NAME,s.RDB$FIELD_NAME,i.RDB$UNIQUE_FLAG FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s "
         "ON s.RDB$INDEX_NAME=i.RDB$INDEX_NAME WHERE i.RDB$SYSTEM_FLAG=0 OR i.RDB$SYSTEM_FLAG IS NULL",
         31, 1},
        // sdMySQL
        {"SELECT TABLE_NAME,COLUMN_NAME,NON_UNIQUE=0 FROM INFORMATION_SCHEMA.STATISTICS WHERE TABLE_SCHEMA=DATABASE()", 64,
         0},
        // sdSQLServer
        {"SELECT t.name,c.name,i.is_unique FROM sys.indexes i JOIN sys.index_columns ic ON "
         "i.object_id=ic.object_id AND i.index_id=ic.index_id JOIN sys.columns c ON ic.object_id=c.object_id AND "
         "ic.column_id=c.column_id JOIN sys.tables t ON i.object_id=t.object_id",
         128, 0},
        // sdPostgreSQL
        {"SELECT t.relname,a.attname,ix.indisunique FROM pg_class t JOIN pg_index ix ON "
         "t.oid=ix.indrelid JOIN pg_class i ON i.oid=ix.indexrelid JOIN pg_attribute a ON a.attrelid=t.oid AND "
         "a.attnum=ANY(ix.indkey) WHERE t.relkind='r'",
         63, -1},
        // sdOracle
        {"SELECT c.TABLE_NAME,c.COLUMN_NAME,CASE WHEN i.UNIQUENESS='UNIQUE' THEN 1 ELSE 0 END FROM USER_IND_COLUMNS c "
         "JOIN USER_INDEXES i ON i.INDEX_NAME=c.INDEX_NAME",
         30, 1},
        // sdSQLite
        {"SELECT m.name,ii.name,il.\"unique\" FROM sqlite_master m JOIN pragma_index_list(m.name) il JOIN "
         "pragma_index_info(il.name) ii WHERE m.type='table'",
         128, 0},
        // sdStandard
        {nullptr, 128, 0},
    };
    return rules[d >= 0 && d < SQLDialectCount ? d : sdStandard];
}

} // namespace

QString IndexCatalogSQL(TSQLDialect dialect)
{
    const char *s = CatalogRule(dialect).Statement;
    return s ? QString::fromLatin1(s) : QString();
}

TIndexCatalog ReadIndexCatalog(TDBConnection *connection, TSQLDialect dialect, QWidget *parent)
{
    TIndexCatalog out;
    const QString sql = IndexCatalogSQL(dialect);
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
        // The flag is a number on most servers and a boolean on PostgreSQL and SQL Server.
        while (q.next()) {
            const QVariant flag = q.value(2);
            const bool unique = flag.typeId() == QMetaType::Bool ? flag.toBool() : flag.toLongLong() != 0;
            out.Entries.push_back({TrimControl(q.value(0).toString()), TrimControl(q.value(1).toString()), unique});
        }
        if (q.lastError().isValid())
            out.Error = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
    }, parent);
    if (end != TPlanJobEnd::Done)
        out.Error = PlanJobEndText(end);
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

bool SameCatalogName(TSQLDialect dialect, const QString &catalogue, const QString &diagram)
{
    if (catalogue == diagram)
        return true;
    switch (CatalogRule(dialect).Fold) {
    case 1: return catalogue == diagram.toUpper();
    case -1: return catalogue == diagram.toLower();
    default: return catalogue.compare(diagram, Qt::CaseInsensitive) == 0;
    }
}

bool IsColumnIndexed(const TQBModel &model, TSQLDialect dialect, const std::vector<TQBIndexEntry> &indexes,
                     const QString &table, const QString &column)
{
    for (const TQBIndexEntry &e : indexes)
        if (SameCatalogName(dialect, e.TableName, table) && SameCatalogName(dialect, e.ColumnName, column))
            return true;
    for (const auto &n : model.Nodes) {
        if (n->Name != table)
            continue;
        for (const TQBField &f : n->Fields)
            if (f.Name == column && (f.PrimaryKey || f.ForeignKey))
                return true;
    }
    return false;
}

QString SuggestedIndexName(TSQLDialect dialect, const QString &table, const QString &column)
{
    const QString full = QStringLiteral("idx_") + table + QLatin1Char('_') + column;
    const int limit = CatalogRule(dialect).NameLimit;
    if (full.toUtf8().size() <= limit)
        return full;
    // Cut names of different columns stay apart by a digest of the whole name.
    const QString tag = QLatin1Char('_') +
                        QString::fromLatin1(QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    QString head = full;
    while (!head.isEmpty() && (head + tag).toUtf8().size() > limit)
        head.chop(1);
    if (!head.isEmpty() && head.back().isHighSurrogate())
        head.chop(1);
    return head + tag;
}

QString SuggestedIndexFix(TSQLDialect dialect, const QString &table, const QString &column)
{
    return QStringLiteral("CREATE INDEX ") + QuoteSqlIdent(SuggestedIndexName(dialect, table, column), dialect) +
           QStringLiteral(" ON ") + QuoteSqlIdent(table, dialect) + QStringLiteral(" (") + QuoteSqlIdent(column, dialect) +
           QStringLiteral(");");
}

std::vector<TQBPerfFinding> AnalyzePerformance(const TQBModel &model, TSQLDialect dialect,
                                               const std::vector<TQBIndexEntry> &indexes)
{
    std::vector<TQBPerfFinding> out;
    auto indexed = [&](const QString &t, const QString &c) { return IsColumnIndexed(model, dialect, indexes, t, c); };
    for (const auto &w : model.WhereNodes) {
        if (w->IsGroup || w->Field.isEmpty())
            continue;
        const TQBTable *t = model.FindTable(w->TableId);
        if (!t || indexed(t->Name, w->Field))
            continue;
        out.push_back({QStringLiteral("??  MISSING INDEX"), t->Name, w->Field,
                       QStringLiteral("Used in WHERE condition without an index"),
                       SuggestedIndexFix(dialect, t->Name, w->Field)});
    }
    for (const auto &r : model.Relations) {
        if (r->SetOperation != 0)
            continue;
        const TQBTable *from = model.FindTable(r->FromTable), *to = model.FindTable(r->ToTable);
        if (!from || !to || r->ToField < 0 || r->ToField >= int(to->Fields.size()))
            continue;
        const QString &field = to->Fields[size_t(r->ToField)].Name;
        if (indexed(to->Name, field))
            continue;
        out.push_back({QStringLiteral("??  MISSING FK INDEX"), to->Name, field,
                       QStringLiteral("Used in JOIN ON without an index on the FK side"),
                       SuggestedIndexFix(dialect, to->Name, field)});
    }
    for (const auto &n : model.Nodes) {
        if (n->Kind != 0 || n->Fields.empty())
            continue;
        int selected = 0;
        for (const TQBField &f : n->Fields)
            selected += f.Selected;
        if (selected == int(n->Fields.size()) && selected > 5)
            out.push_back({QStringLiteral("??  CONSIDER"), n->Name, QStringLiteral("*"),
                           QStringLiteral("All ") + QString::number(selected) + QStringLiteral(" columns selected from ") +
                               n->Name + QStringLiteral(" \u2014 SELECT * may fetch unused data"),
                           QStringLiteral("Select only the columns you need")});
    }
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
    for (const TQBPerfFinding &f : findings)
        if (f.SuggestedFix.startsWith(QLatin1String("CREATE INDEX")) || f.SuggestedFix.startsWith(QLatin1String("CREATE UNIQUE")))
            text += f.SuggestedFix + QLatin1Char('\n');
    return text;
}

} // namespace qv
