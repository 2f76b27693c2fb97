#include "explorer/SchemaReader.h"

#include "platform/Catalog.h"
#include "platform/Connection.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QHash>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace qv {

namespace {

// Indexed by TSQLDialect. The type names are those the per-table column
// statements give, so the completion shows the same detail as the tree.
const char *const AllColumnsStatements[] = {
    // sdFirebird
    "SELECT '' AS TABLE_SCHEMA, TRIM(rf.RDB$RELATION_NAME) AS TABLE_NAME, TRIM(rf.RDB$FIELD_NAME) AS COLUMN_NAME,"
    " CASE WHEN f.RDB$FIELD_SCALE<0 THEN (CASE f.RDB$FIELD_SUB_TYPE WHEN 2 THEN 'DECIMAL' ELSE 'NUMERIC' END)"
    " ELSE (CASE f.RDB$FIELD_TYPE WHEN 7 THEN 'SMALLINT' WHEN 8 THEN 'INTEGER' WHEN 10 THEN 'FLOAT'"
    " WHEN 12 THEN 'DATE' WHEN 13 THEN 'TIME' WHEN 14 THEN 'CHAR' WHEN 16 THEN 'BIGINT' WHEN 23 THEN 'BOOLEAN'"
    " WHEN 27 THEN 'DOUBLE PRECISION' WHEN 35 THEN 'TIMESTAMP' WHEN 37 THEN 'VARCHAR' WHEN 261 THEN 'BLOB'"
    " ELSE 'UNKNOWN' END) END AS COLUMN_TYPENAME"
    " FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE"
    " JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME=rf.RDB$RELATION_NAME WHERE COALESCE(r.RDB$SYSTEM_FLAG,0)=0"
    " ORDER BY rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION",
    // sdInterBase: the same catalogue
    nullptr,
    // sdMySQL
    "SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, DATA_TYPE AS COLUMN_TYPENAME FROM information_schema.COLUMNS"
    " WHERE TABLE_SCHEMA=DATABASE() ORDER BY TABLE_NAME, ORDINAL_POSITION",
    // sdSQLServer
    "SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, DATA_TYPE AS COLUMN_TYPENAME FROM INFORMATION_SCHEMA.COLUMNS"
    " ORDER BY TABLE_SCHEMA, TABLE_NAME, ORDINAL_POSITION",
    // sdPostgreSQL
    "SELECT table_schema AS \"TABLE_SCHEMA\", table_name AS \"TABLE_NAME\", column_name AS \"COLUMN_NAME\","
    " data_type AS \"COLUMN_TYPENAME\" FROM information_schema.columns"
    " WHERE table_schema NOT IN ('pg_catalog','information_schema') OR table_schema=current_schema()"
    " ORDER BY table_schema, table_name, ordinal_position",
    // sdOracle
    "SELECT OWNER AS TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, DATA_TYPE AS COLUMN_TYPENAME FROM ALL_TAB_COLUMNS"
    " WHERE OWNER NOT IN ('SYS','SYSTEM','XDB','MDSYS','CTXSYS','OUTLN','DBSNMP','ORDSYS','WMSYS','LBACSYS','OJVMSYS',"
    "'GSMADMIN_INTERNAL') ORDER BY OWNER, TABLE_NAME, COLUMN_ID",
    // sdSQLite
    "SELECT '' AS TABLE_SCHEMA, m.name AS TABLE_NAME, p.name AS COLUMN_NAME, p.type AS COLUMN_TYPENAME"
    " FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type IN ('table','view')"
    " ORDER BY m.name, p.cid",
    // sdStandard
    nullptr,
};
static_assert(std::size(AllColumnsStatements) == sdStandard + 1);

QString Entry(const QString &column, const QString &type)
{
    return type.isEmpty() ? column : column + QStringLiteral("  ") + type;
}

QString TableKey(const QString &schema, const QString &table)
{
    return schema + QChar(0x1F) + table;
}

} // namespace

QString AllColumnsSQL(TSQLDialect dialect)
{
    if (dialect == sdInterBase)
        dialect = sdFirebird;
    const int i = int(dialect);
    if (i < 0 || i > int(sdStandard) || !AllColumnsStatements[i])
        return QString();
    return QString::fromLatin1(AllColumnsStatements[i]);
}

TSchemaInfo ReadSchemaInfo(const TDBConnection &conn)
{
    TSchemaInfo info;
    auto fail = [&](const QString &error) {
        info = TSchemaInfo();
        info.Ok = false;
        info.Error = error;
        return info;
    };
    if (!conn.Connected())
        return fail(QStringLiteral("Not connected"));
    const QString columnsSql = AllColumnsSQL(conn.Dialect());
    QHash<QString, QStringList> byTable;
    if (!columnsSql.isEmpty()) {
        const TMetaRows cols = RunCatalogQuery(conn.Database(), columnsSql);
        if (!cols.Ok)
            return fail(cols.Error);
        const int s = cols.Column(QStringLiteral("TABLE_SCHEMA")), t = cols.Column(QStringLiteral("TABLE_NAME"));
        const int c = cols.Column(QStringLiteral("COLUMN_NAME")), y = cols.Column(QStringLiteral("COLUMN_TYPENAME"));
        if (s < 0 || t < 0 || c < 0 || y < 0)
            return fail(QStringLiteral("The column catalogue has not the expected columns"));
        for (const QVariantList &row : cols.Rows)
            byTable[TableKey(row[s].toString(), row[t].toString().trimmed())]
                << Entry(row[c].toString().trimmed(), row[y].toString().trimmed());
    }
    for (TMetaKind kind : {TMetaKind::Tables, TMetaKind::Views}) {
        const TMetaRows rows = ReadMeta(conn, kind);
        if (!rows.Ok)
            return fail(rows.Error);
        for (int r = 0; r < rows.Count(); ++r) {
            const QString name = rows.Text(r, QStringLiteral("TABLE_NAME")).trimmed();
            if (name.isEmpty())
                continue;
            const QString schema = rows.Text(r, QStringLiteral("TABLE_SCHEMA"));
            info.Tables << name;
            QStringList entries;
            if (!columnsSql.isEmpty()) {
                entries = byTable.value(TableKey(schema, name));
            } else {
                // Only the driver knows the columns here: one read per table, still off the window's thread.
                const TMetaRows f = ReadMeta(conn, TMetaKind::TableFields, {schema, name, QString()});
                for (int i = 0; f.Ok && i < f.Count(); ++i)
                    entries << Entry(f.Text(i, QStringLiteral("COLUMN_NAME")).trimmed(),
                                     f.Text(i, QStringLiteral("COLUMN_TYPENAME")).trimmed());
            }
            // Same-named tables of two schemas share one entry; the later one wins.
            info.Columns.insert(name, entries);
        }
    }
    const TMetaRows procs = ReadMeta(conn, TMetaKind::Procedures);
    if (!procs.Ok)
        return fail(procs.Error);
    for (int r = 0; r < procs.Count(); ++r) {
        const QString name = procs.Text(r, QStringLiteral("PROC_NAME")).trimmed();
        if (!name.isEmpty())
            info.Routines << name;
    }
    return info;
}

bool CanOpenCopy(const TDBConnection &conn)
{
    if (conn.Dialect() != sdSQLite)
        return true;
    const QString db = conn.Param(QStringLiteral("Database")).trimmed();
    return !db.isEmpty() && db.compare(QLatin1String(":memory:"), Qt::CaseInsensitive) != 0
           && !db.contains(QLatin1String("mode=memory"), Qt::CaseInsensitive);
}

TSchemaInfo ReadSchemaInfoFromParams(const QStringList &params)
{
    TDBConnection conn;
    conn.Params = params;
    QString error;
    if (!conn.Open(&error)) {
        TSchemaInfo info;
        info.Ok = false;
        info.Error = error.isEmpty() ? QStringLiteral("Connection failed") : error;
        return info;
    }
    TSchemaInfo info = ReadSchemaInfo(conn);
    conn.Close();
    return info;
}

bool RunCatalogReadOffThread(QWidget *busy, const TDBConnection &conn,
                             const std::function<void(const TDBConnection &)> &work, QString *error)
{
    if (!CanOpenCopy(conn)) {
        work(conn);
        return true;
    }
    QFutureWatcher<QString> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<QString>::finished, &loop, &QEventLoop::quit);
    const QStringList params = conn.Params;
    watcher.setFuture(QtConcurrent::run([params, &work]() -> QString {
        TDBConnection copy;
        copy.Params = params;
        QString e;
        if (!copy.Open(&e))
            return e.isEmpty() ? QStringLiteral("Connection failed") : e;
        work(copy);
        copy.Close();
        return QString();
    }));
    const bool wasEnabled = busy && busy->isEnabled();
    if (busy)
        busy->setEnabled(false);
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (busy)
        busy->setEnabled(wasEnabled);
    const QString e = watcher.result();
    if (error)
        *error = e;
    return e.isEmpty();
}

} // namespace qv
