// The folder loaders below a connection: tables, one table's folders, fields,
// indexes, triggers, constraints, views, sequences and procedures. Each works
// on the active slot, which the expansion has made the folder's own; a failed
// catalogue query comes back as an error text that becomes an error row.
#include "explorer/ExplorerTree.h"

#include "explorer/objects/DDLBuilders.h"
#include "platform/ConnectionText.h"
#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/SqlQuote.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

namespace qv {

namespace {

QStringList DefaultLocalSQLMasks(int type)
{
    switch (type) {
    case lstClientDataSet: return {QStringLiteral("*.cds"), QStringLiteral("*.cdc"), QStringLiteral("*.aff"), QStringLiteral("*.icp")};
    case lstFDMemTable: return {QStringLiteral("*.bin"), QStringLiteral("*.mem")};
    case lstCSV: return {QStringLiteral("*.csv"), QStringLiteral("*.txt"), QStringLiteral("*.json")};
    case lstSQLite: return {QStringLiteral("*.db"), QStringLiteral("*.sqlite")};
    default: return {};
    }
}

// Reads a folder's catalogue rows and, when asked, the connection's default
// schema in one trip off the window's thread; the reason when the read could
// not run or its rows failed.
std::optional<QString> ReadRowsOffThread(const TDBConnection &conn, const std::function<TMetaRows(const TDBConnection &)> &read,
                                         TMetaRows &rows, QString *defaultSchema = nullptr)
{
    TMetaRows def;
    QString openError;
    if (!RunCatalogReadOffThread(nullptr, conn, [&](const TDBConnection &c) {
            rows = read(c);
            if (rows.Ok && defaultSchema)
                def = ReadMeta(c, TMetaKind::DefaultSchema);
        }, &openError))
        return openError;
    if (!rows.Ok)
        return rows.Error;
    if (defaultSchema)
        *defaultSchema = def.Ok && def.Count() > 0 ? def.Text(0, QStringLiteral("SCHEMA_NAME")) : QString();
    return std::nullopt;
}

// The generators' present values, a hundred to a query; where a query fails
// (a generator the user may not use fails it) the values of that hundred are
// read one by one, and a value that cannot be read stays empty.
std::vector<std::pair<QString, QString>> ReadGeneratorValues(const TDBConnection &c, const QStringList &names)
{
    auto valuesQuery = [](const QStringList &some) {
        QString sql = QStringLiteral("SELECT ");
        for (int k = 0; k < some.size(); ++k)
            sql += (k ? QStringLiteral(", GEN_ID(") : QStringLiteral("GEN_ID(")) + QuoteSqlIdent(some[k], sdFirebird) + QStringLiteral(", 0) AS V")
                   + QString::number(k);
        return sql + QStringLiteral(" FROM RDB$DATABASE");
    };
    std::vector<std::pair<QString, QString>> out;
    out.reserve(size_t(names.size()));
    constexpr int PerQuery = 100;
    for (int from = 0; from < names.size(); from += PerQuery) {
        const QStringList some = names.mid(from, PerQuery);
        const TMetaRows v = RunCatalogQuery(c.Database(), valuesQuery(some));
        for (int k = 0; k < some.size(); ++k) {
            QString value;
            if (v.Ok && v.Count() > 0) {
                value = v.Text(0, QStringLiteral("V") + QString::number(k));
            } else {
                const TMetaRows one = RunCatalogQuery(c.Database(), valuesQuery({some[k]}));
                value = one.Ok && one.Count() > 0 ? one.Text(0, QStringLiteral("V0")) : QString();
            }
            out.emplace_back(some[k], value);
        }
    }
    return out;
}

bool ContainsIgnoringCase(const QStringList &list, const QString &name)
{
    for (const QString &s : list)
        if (s.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString LocalSQLTableName(const QString &fileName)
{
    QString n = QFileInfo(fileName).completeBaseName();
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    n = dot > 0 ? fileName.left(dot) : fileName;
    QString up;
    for (QChar c : n)
        up += (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? c.toUpper() : c;
    up.replace(QLatin1Char(' '), QLatin1Char('_'));
    up.replace(QLatin1Char('.'), QLatin1Char('_'));
    return up;
}

} // namespace

std::optional<QString> TPalvenor::FillTables(QTreeWidgetItem *node)
{
    TConnectionSlot *slot = ActiveSlot();
    if (slot && slot->LocalSQLType != lstNone) {
        if (slot->TableNames.isEmpty()) {
            QString folder = slot->LocalSQLFolder;
            if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
                folder += QLatin1Char('/');
            const QStringList masks = slot->LocalSQLExt.isEmpty() ? DefaultLocalSQLMasks(slot->LocalSQLType)
                                                                 : slot->LocalSQLExt.split(QLatin1Char(';'));
            for (QString mask : masks) {
                mask = mask.trimmed();
                if (mask.isEmpty())
                    continue;
                QString path = mask.contains(QLatin1Char('/')) || mask.contains(QLatin1Char('\\')) ? mask : folder + mask;
                path.replace(QLatin1Char('\\'), QLatin1Char('/'));
                const QFileInfo fi(path);
                const QDir dir = fi.dir();
                for (const QFileInfo &f : dir.entryInfoList({fi.fileName()}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase)) {
                    const QString name = LocalSQLTableName(f.fileName());
                    if (!ContainsIgnoringCase(slot->TableNames, name))
                        slot->TableNames << name;
                }
            }
        }
        ActiveTableNames = slot->TableNames;
        slot->ListedTables.clear();
        for (const QString &n : slot->TableNames)
            slot->ListedTables.push_back({QString(), n, n, n.toUpper()});
        if (slot->TableNames.isEmpty()) {
            AddMessageRow(node, Tr(QStringLiteral("tree.localsql.nofile")));
            return std::nullopt;
        }
        for (const QString &n : slot->TableNames) {
            const bool loaded = ContainsIgnoringCase(slot->LoadedTables, n);
            AddChildNode(node, n + QStringLiteral(" [") + Tr(loaded ? QStringLiteral("tree.localsql.done") : QStringLiteral("tree.localsql.not_loaded")) + QLatin1Char(']'),
                         6, TExplorerNodeKind::nkTable, n, QString());
        }
        node->setText(0, Tr(QStringLiteral("tree.tables")) + QStringLiteral(" (") + QString::number(slot->TableNames.size())
                             + QStringLiteral(") - ") + Tr(QStringLiteral("tree.tables_load_hint")));
        return std::nullopt;
    }
    TDBConnection *conn = ActiveConnection();
    if (!conn || !conn->Connected()) {
        AddMessageRow(node, Tr(QStringLiteral("tree.conn.notconn")));
        return std::nullopt;
    }
    TMetaRows rows;
    QString defaultSchema;
    if (auto error = ReadRowsOffThread(*conn, [](const TDBConnection &c) { return ReadMeta(c, TMetaKind::Tables); }, rows, &defaultSchema))
        return error;
    slot = ActiveSlot();
    ActiveTableNames.clear();
    std::vector<TTableEntry> listed;
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.Count());
    for (int i = 0; i < rows.Count(); ++i) {
        const QString name = rows.Text(i, QStringLiteral("TABLE_NAME"));
        if (name.isEmpty())
            continue;
        const QString schema = rows.Text(i, QStringLiteral("TABLE_SCHEMA"));
        // Tables outside the default schema show it, so same-named tables never look alike.
        const QString display = schema.isEmpty() || schema == defaultSchema ? name : schema + QLatin1Char('.') + name;
        auto *item = new QTreeWidgetItem(QStringList{display});
        SetNodeImage(item, 6);
        item->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(quintptr(NewNodeData(TExplorerNodeKind::nkTable, name, schema))));
        item->addChild(new QTreeWidgetItem(QStringList{PlaceholderText}));
        items << item;
        ActiveTableNames << display;
        listed.push_back({schema, name, display, display.toUpper()});
    }
    node->addChildren(items);
    if (slot)
        slot->ListedTables = std::move(listed);
    node->setText(0, Tr(QStringLiteral("tree.tables")) + QStringLiteral(" (") + QString::number(items.size()) + QLatin1Char(')'));
    return std::nullopt;
}

void TPalvenor::FillTable(QTreeWidgetItem *node)
{
    const TExplorerNodeData *rec = NodeData(node);
    const TConnectionSlot *slot = ActiveSlot();
    if (slot && slot->LocalSQLType != lstNone && !ContainsIgnoringCase(slot->LoadedTables, rec->Name)) {
        AddChildNode(node, Tr(QStringLiteral("tree.dblclick_load")), 4, TExplorerNodeKind::nkInfoRow, QString(), QString());
        return;
    }
    const QString name = rec->Name, schema = rec->Extra;
    AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.w_fields")), 7, TExplorerNodeKind::nkFieldsFolder, name, schema));
    AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.indexes")), 8, TExplorerNodeKind::nkIndexesFolder, name, schema));
    if (SupportsTriggers())
        AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.triggers")), 10, TExplorerNodeKind::nkTriggersFolder, name, schema));
    if (SupportsForeignKeys())
        AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.w_constraints")), 12, TExplorerNodeKind::nkConstraintsFolder, name, schema));
}

static bool NullableFromMeta(const std::optional<QVariant> &v)
{
    if (!v || v->isNull())
        return true;
    switch (v->metaType().id()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v->toLongLong() != 0;
    case QMetaType::Bool:
        return v->toBool();
    default: {
        const QString t = v->toString();
        return t.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
            || t == QLatin1String("1");
    }
    }
}

TDBConnection *TPalvenor::TableFolderSource(QTreeWidgetItem *node, const QString &localCaption,
                                             const TExplorerNodeData *&rec, const QString &closedCaption)
{
    rec = nullptr;
    const TConnectionSlot *slot = ActiveSlot();
    if (slot && slot->LocalSQLType != lstNone) {
        node->setText(0, localCaption);
        return nullptr;
    }
    TDBConnection *conn = ActiveConnection();
    rec = NodeData(node);
    if (conn && rec && conn->Connected())
        return conn;
    if (!closedCaption.isEmpty())
        node->setText(0, closedCaption);
    return nullptr;
}

std::optional<QString> TPalvenor::FillFields(QTreeWidgetItem *node)
{
    const TExplorerNodeData *rec = nullptr;
    TDBConnection *conn = TableFolderSource(node, Tr(QStringLiteral("tree.w_fields_local")), rec);
    if (!conn)
        return std::nullopt;
    const TMetaRows rows = ReadMeta(*conn, TMetaKind::TableFields, {rec->Extra, rec->Name, QString()});
    if (!rows.Ok)
        return rows.Error;
    if (rows.Count() > 0 && rows.Column(QStringLiteral("COLUMN_NAME")) < 0)
        return QStringLiteral("Field 'COLUMN_NAME' not found");
    auto intOf = [&](int r, const char *col) {
        const auto v = rows.Value(r, QString::fromLatin1(col));
        bool ok = false;
        const int n = v ? v->toInt(&ok) : 0;
        return ok ? n : 0;
    };
    for (int r = 0; r < rows.Count(); ++r) {
        const QString col = rows.Text(r, QStringLiteral("COLUMN_NAME"));
        QString type = rows.Text(r, QStringLiteral("COLUMN_TYPENAME")).trimmed();
        if (type.isEmpty())
            type = QStringLiteral("?");
        const int len = intOf(r, "COLUMN_LENGTH"), prec = intOf(r, "COLUMN_PRECISION"), scale = intOf(r, "COLUMN_SCALE");
        if (len > 0)
            type += QLatin1Char('(') + QString::number(len) + QLatin1Char(')');
        else if (prec > 0)
            type += QLatin1Char('(') + QString::number(prec) + (scale > 0 ? QStringLiteral(", ") + QString::number(scale) : QString()) + QLatin1Char(')');
        if (!NullableFromMeta(rows.Value(r, QStringLiteral("COLUMN_NULLABLE"))))
            type += QStringLiteral(" NOT NULL");
        AddChildNode(node, col + QStringLiteral("  -  ") + type, 7, TExplorerNodeKind::nkField, col, type);
    }
    node->setText(0, Tr(QStringLiteral("tree.w_fields")) + QStringLiteral(" (") + QString::number(rows.Count()) + QLatin1Char(')'));
    return std::nullopt;
}

QString FirebirdIndexListSQL(const QString &table)
{
    return QStringLiteral("SELECT TRIM(i.RDB$INDEX_NAME) AS IDX_NAME,        COALESCE(i.RDB$UNIQUE_FLAG, 0)  AS IS_UNIQUE,"
                          "        CASE WHEN rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'             THEN 1 ELSE 0 END"
                          "           AS IS_PK FROM RDB$INDICES i LEFT JOIN RDB$RELATION_CONSTRAINTS rc"
                          "        ON TRIM(rc.RDB$INDEX_NAME) = TRIM(i.RDB$INDEX_NAME) WHERE TRIM(i.RDB$RELATION_NAME) = '")
        + SqlStringBody(table, sdFirebird) + QStringLiteral("' ORDER BY i.RDB$INDEX_NAME");
}

QString FirebirdIndexColumnsSQL(const QString &index)
{
    return QStringLiteral("SELECT TRIM(s.RDB$FIELD_NAME) AS COL_NAME FROM RDB$INDEX_SEGMENTS s WHERE TRIM(s.RDB$INDEX_NAME) = '")
        + SqlStringBody(index, sdFirebird) + QStringLiteral("' ORDER BY s.RDB$FIELD_POSITION");
}

std::optional<QString> TPalvenor::FillIndexes(QTreeWidgetItem *node)
{
    const TExplorerNodeData *rec = nullptr;
    TDBConnection *conn = TableFolderSource(node, Tr(QStringLiteral("tree.w_indexes_local")), rec);
    if (!conn)
        return std::nullopt;
    const QString table = rec->Name, schema = rec->Extra;
    int count = 0;
    auto addIndex = [&](const QString &name, bool pk, bool unique, const QStringList &cols) {
        QString text = name;
        if (pk)
            text += QStringLiteral("  [PRIMARY KEY]");
        else if (unique)
            text += QStringLiteral("  [UNIQUE]");
        if (!cols.isEmpty())
            text += QStringLiteral("  (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
        AddChildNode(node, text, 9, TExplorerNodeKind::nkIndex, name, table);
        ++count;
    };
    if (ActiveDialect() == sdFirebird) {
        // The name is used as listed: quoted mixed-case names must match exactly.
        const TMetaRows list = RunCatalogQuery(conn->Database(), FirebirdIndexListSQL(table.trimmed()));
        if (!list.Ok)
            return list.Error;
        for (int r = 0; r < list.Count(); ++r) {
            const QString name = list.Text(r, QStringLiteral("IDX_NAME")).trimmed();
            if (name.isEmpty())
                continue;
            const bool unique = list.Text(r, QStringLiteral("IS_UNIQUE")).toInt() != 0;
            const bool pk = list.Text(r, QStringLiteral("IS_PK")).toInt() != 0;
            QStringList cols;
            const TMetaRows c = RunCatalogQuery(conn->Database(), FirebirdIndexColumnsSQL(name));
            for (int k = 0; c.Ok && k < c.Count(); ++k) {
                const QString col = c.Text(k, QStringLiteral("COL_NAME")).trimmed();
                if (!col.isEmpty())
                    cols << col;
            }
            addIndex(name, pk, unique, cols);
        }
    } else {
        const TMetaRows list = ReadMeta(*conn, TMetaKind::Indexes, {schema, table, QString()});
        if (!list.Ok)
            return list.Error;
        auto flag = [&](int r, const char *a, const char *b) {
            auto v = list.Value(r, QString::fromLatin1(a));
            if (!v)
                v = list.Value(r, QString::fromLatin1(b));
            return v && !v->isNull() && (v->toString() == QLatin1String("1") || v->toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                                         || v->toString() == QLatin1String("t") || v->toLongLong() != 0);
        };
        for (int r = 0; r < list.Count(); ++r) {
            const QString name = list.Text(r, QStringLiteral("INDEX_NAME"));
            const bool unique = flag(r, "INDEX_ISUNIQUE", "INDEX_UNIQUE");
            const bool pk = flag(r, "INDEX_ISPK", "INDEX_ISPRIMARY");
            if (name.isEmpty())
                continue;
            QStringList cols;
            const TMetaRows c = ReadMeta(*conn, TMetaKind::IndexFields, {schema, table, name});
            for (int k = 0; c.Ok && k < c.Count(); ++k) {
                const QString col = c.Text(k, QStringLiteral("COLUMN_NAME"));
                if (!col.isEmpty())
                    cols << col;
            }
            addIndex(name, pk, unique, cols);
        }
    }
    node->setText(0, Tr(QStringLiteral("tree.indexes")) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    return std::nullopt;
}

QString TPalvenor::TriggerListSQL(const QString &table, const QString &schema) const
{
    const TSQLDialect dialect = const_cast<TPalvenor *>(this)->ActiveDialect();
    const QString t = SqlStringBody(table, dialect);
    const QString s = SqlStringBody(schema, dialect);
    switch (dialect) {
    case sdFirebird:
    case sdInterBase:
        return QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) AS TRIGGER_NAME,RDB$TRIGGER_TYPE AS TRIGGER_TYPE FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME='")
            + t + QStringLiteral("' AND RDB$SYSTEM_FLAG=0 ORDER BY RDB$TRIGGER_NAME");
    case sdMySQL:
        return QStringLiteral("SELECT TRIGGER_NAME,ACTION_TIMING AS TRIGGER_TIMING,EVENT_MANIPULATION AS TRIGGER_EVENT FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_TABLE='")
            + t + (schema.isEmpty() ? QStringLiteral("' AND TRIGGER_SCHEMA=DATABASE()") : QStringLiteral("' AND TRIGGER_SCHEMA='") + s + QLatin1Char('\''))
            + QStringLiteral(" ORDER BY TRIGGER_NAME");
    case sdSQLServer:
        return QStringLiteral("SELECT tr.name AS TRIGGER_NAME,CASE WHEN tr.is_instead_of_trigger=1 THEN 'INSTEAD OF' ELSE 'AFTER' END AS TRIGGER_TIMING,'' AS TRIGGER_EVENT FROM sys.triggers tr INNER JOIN sys.tables t ON t.object_id=tr.parent_id WHERE t.name='")
            + t + (schema.isEmpty() ? QStringLiteral("'") : QStringLiteral("' AND SCHEMA_NAME(t.schema_id)='") + s + QLatin1Char('\''))
            + QStringLiteral(" ORDER BY tr.name");
    case sdPostgreSQL:
        // The catalogue keeps names as created; an exact match finds mixed-case tables too.
        return QStringLiteral("SELECT trigger_name AS TRIGGER_NAME,action_timing AS TRIGGER_TIMING,event_manipulation AS TRIGGER_EVENT FROM information_schema.triggers WHERE event_object_table='")
            + t + (schema.isEmpty() ? QStringLiteral("'") : QStringLiteral("' AND event_object_schema='") + s + QLatin1Char('\''))
            + QStringLiteral(" ORDER BY trigger_name");
    case sdOracle:
        return QStringLiteral("SELECT TRIGGER_NAME,TRIGGER_TYPE AS TRIGGER_TIMING,TRIGGERING_EVENT AS TRIGGER_EVENT FROM ALL_TRIGGERS WHERE TABLE_NAME='")
            + t + (schema.isEmpty() ? QStringLiteral("'") : QStringLiteral("' AND TABLE_OWNER='") + s + QLatin1Char('\''))
            + QStringLiteral(" ORDER BY TRIGGER_NAME");
    case sdSQLite:
        return QStringLiteral("SELECT name AS TRIGGER_NAME,'' AS TRIGGER_TIMING,'' AS TRIGGER_EVENT FROM sqlite_master WHERE type='trigger' AND tbl_name='")
            + t + QStringLiteral("' ORDER BY name");
    case sdStandard: break;
    }
    return QString();
}

// Firebird's encoding of table trigger types: 1 + phase, then two bits per further event.
QString FirebirdTriggerTiming(int code)
{
    static const struct { int Code; const char *Text; } table[] = {
        {1, "BEFORE INSERT"}, {2, "AFTER INSERT"}, {3, "BEFORE UPDATE"}, {4, "AFTER UPDATE"},
        {5, "BEFORE DELETE"}, {6, "AFTER DELETE"},
        {17, "BEFORE INSERT OR UPDATE"}, {18, "AFTER INSERT OR UPDATE"},
        {25, "BEFORE INSERT OR DELETE"}, {26, "AFTER INSERT OR DELETE"},
        {27, "BEFORE UPDATE OR DELETE"}, {28, "AFTER UPDATE OR DELETE"},
        {113, "BEFORE INSERT OR UPDATE OR DELETE"}, {114, "AFTER INSERT OR UPDATE OR DELETE"},
    };
    for (const auto &e : table)
        if (e.Code == code)
            return QString::fromLatin1(e.Text);
    return QString();
}

std::optional<QString> TPalvenor::FillTriggers(QTreeWidgetItem *node)
{
    const TExplorerNodeData *rec = nullptr;
    TDBConnection *conn =
        TableFolderSource(node, Tr(QStringLiteral("tree.w_triggers_local")), rec, Tr(QStringLiteral("tree.triggers")) + QStringLiteral(" (n/a)"));
    if (!conn)
        return std::nullopt;
    const QString sql = TriggerListSQL(rec->Name, rec->Extra);
    if (sql.isEmpty()) {
        node->setText(0, Tr(QStringLiteral("tree.triggers")) + QStringLiteral(" (n/a)"));
        return std::nullopt;
    }
    const TMetaRows rows = RunCatalogQuery(conn->Database(), sql);
    int count = 0;
    for (int r = 0; rows.Ok && r < rows.Count(); ++r) {
        const QString name = rows.Text(r, QStringLiteral("TRIGGER_NAME")).trimmed();
        QString timing;
        const auto tv = rows.Value(r, QStringLiteral("TRIGGER_TIMING"));
        if (tv && !tv->isNull()) {
            timing = tv->toString();
        } else {
            const auto ty = rows.Value(r, QStringLiteral("TRIGGER_TYPE"));
            bool ok = false;
            const int code = ty && !ty->isNull() ? ty->toInt(&ok) : 0;
            if (ok)
                timing = FirebirdTriggerTiming(code & 0x7FFF);
        }
        const QString event = rows.Text(r, QStringLiteral("TRIGGER_EVENT"));
        if (name.isEmpty())
            continue;
        QString text = name;
        if (!timing.isEmpty())
            text += QStringLiteral("  [") + timing + (event.isEmpty() ? QString() : QLatin1Char(' ') + event) + QLatin1Char(']');
        AddChildNode(node, text, 11, TExplorerNodeKind::nkTrigger, name, rec->Name);
        ++count;
    }
    if (!rows.Ok)
        AddMessageRow(node, Tr(QStringLiteral("msg.error_prefix")) + rows.Error, 4);
    node->setText(0, Tr(QStringLiteral("tree.triggers")) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    return std::nullopt;
}

std::optional<QString> TPalvenor::FillConstraints(QTreeWidgetItem *node)
{
    const TExplorerNodeData *rec = nullptr;
    TDBConnection *conn = TableFolderSource(node, Tr(QStringLiteral("tree.w_constraints_local")), rec);
    if (!conn)
        return std::nullopt;
    const TMetaRows rows = ReadMeta(*conn, TMetaKind::ForeignKeys, {rec->Extra, rec->Name, QString()});
    if (!rows.Ok)
        return rows.Error;
    auto read = [&](int r, const char *a, const char *b) {
        auto v = rows.Value(r, QString::fromLatin1(a));
        if (!v && b)
            v = rows.Value(r, QString::fromLatin1(b));
        return v && !v->isNull() ? v->toString() : QString();
    };
    for (int r = 0; r < rows.Count(); ++r) {
        QString name = read(r, "FKEY_NAME", "FKEYNAME");
        const QString refTable = read(r, "PKTABLE_NAME", "REFTABLE_NAME");
        const QString col = read(r, "COLUMN_NAME", nullptr);
        const QString refCol = read(r, "PKCOLUMN_NAME", "REFCOLUMN_NAME");
        if (name.isEmpty())
            name = QStringLiteral("(") + Tr(QStringLiteral("tree.w_unnamed_fk")) + QStringLiteral(" ") + QString::number(r + 1) + QLatin1Char(')');
        QString text = name;
        if (!col.isEmpty())
            text += QStringLiteral(" (") + col + QLatin1Char(')');
        if (!refTable.isEmpty())
            text += QStringLiteral(" -> ") + refTable;
        if (!refCol.isEmpty())
            text += QStringLiteral(" (") + refCol + QLatin1Char(')');
        AddChildNode(node, text, 13, TExplorerNodeKind::nkForeignKey, name, refTable);
    }
    node->setText(0, Tr(QStringLiteral("tree.w_constraints")) + QStringLiteral(" (") + QString::number(rows.Count()) + QLatin1Char(')'));
    return std::nullopt;
}

std::optional<QString> TPalvenor::FillViews(QTreeWidgetItem *node)
{
    const TConnectionSlot *slot = ActiveSlot();
    if (slot && slot->LocalSQLType != lstNone)
        return std::nullopt;
    TDBConnection *conn = ActiveConnection();
    if (!conn || !conn->Connected()) {
        AddMessageRow(node, Tr(QStringLiteral("tree.w_not_connected")), 0);
        return std::nullopt;
    }
    TMetaRows rows;
    QString defaultSchema;
    if (auto error = ReadRowsOffThread(*conn, [](const TDBConnection &c) { return ReadMeta(c, TMetaKind::Views); }, rows, &defaultSchema))
        return error;
    if (rows.Count() > 0 && rows.Column(QStringLiteral("TABLE_NAME")) < 0)
        return QStringLiteral("Field 'TABLE_NAME' not found");
    int count = 0;
    for (int r = 0; r < rows.Count(); ++r) {
        const QString name = rows.Text(r, QStringLiteral("TABLE_NAME"));
        if (name.isEmpty())
            continue;
        const QString schema = rows.Text(r, QStringLiteral("TABLE_SCHEMA"));
        const QString display = schema.isEmpty() || schema == defaultSchema ? name : schema + QLatin1Char('.') + name;
        AddChildNode(node, display, 17, TExplorerNodeKind::nkView, name, schema);
        ++count;
    }
    node->setText(0, Tr(QStringLiteral("tree.views")) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    return std::nullopt;
}

std::optional<QString> TPalvenor::FillSequences(QTreeWidgetItem *node)
{
    const TConnectionSlot *slot = ActiveSlot();
    if (slot && slot->LocalSQLType != lstNone)
        return std::nullopt;
    TDBConnection *conn = ActiveConnection();
    if (!conn || !conn->Connected()) {
        AddMessageRow(node, Tr(QStringLiteral("tree.w_not_connected")));
        return std::nullopt;
    }
    const TSQLDialect d = ActiveDialect();
    const QString label = d == sdFirebird ? Tr(QStringLiteral("tree.w_generators")) : Tr(QStringLiteral("tree.sequences"));
    int count = 0;
    if (d == sdFirebird || d == sdInterBase) {
        // InterBase keeps its generators in the same catalogue table.
        TMetaRows rows;
        std::vector<std::pair<QString, QString>> generators;
        if (auto error = ReadRowsOffThread(*conn, [&](const TDBConnection &c) {
                TMetaRows listed = RunCatalogQuery(c.Database(),
                    QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) AS GEN_NAME FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG=0 ORDER BY RDB$GENERATOR_NAME"));
                QStringList names;
                for (int r = 0; listed.Ok && r < listed.Count(); ++r) {
                    const QString name = listed.Text(r, QStringLiteral("GEN_NAME")).trimmed();
                    if (!name.isEmpty())
                        names << name;
                }
                generators = ReadGeneratorValues(c, names);
                return listed;
            }, rows))
            return error;
        for (const auto &[name, value] : generators) {
            AddChildNode(node, value.isEmpty() ? name : name + QStringLiteral(" = ") + value, 15, TExplorerNodeKind::nkSequence, name, QString());
            ++count;
        }
    } else if (d == sdPostgreSQL || d == sdOracle) {
        const bool pg = d == sdPostgreSQL;
        TMetaRows rows;
        QString defaultSchema;
        const QString query = pg ? QStringLiteral("SELECT sequence_schema,sequence_name,increment FROM information_schema.sequences ORDER BY sequence_name,sequence_schema")
                                 : QStringLiteral("SELECT sequence_name,last_number FROM user_sequences ORDER BY sequence_name");
        if (auto error = ReadRowsOffThread(*conn, [&](const TDBConnection &c) { return RunCatalogQuery(c.Database(), query); }, rows,
                                           pg ? &defaultSchema : nullptr))
            return error;
        for (int r = 0; r < rows.Count(); ++r) {
            const QString name = rows.Text(r, QStringLiteral("sequence_name"));
            // As with tables: the node keeps the schema apart from the name, and a sequence
            // outside the default schema shows it, so two schemas' same-named sequences stay apart.
            const QString schema = pg ? rows.Text(r, QStringLiteral("sequence_schema")) : QString();
            const QString shown = schema.isEmpty() || schema == defaultSchema ? name : schema + QLatin1Char('.') + name;
            const QString v = rows.Text(r, pg ? QStringLiteral("increment") : QStringLiteral("last_number"));
            AddChildNode(node, shown + (pg ? QStringLiteral("  (inc: ") : QStringLiteral("  (last: ")) + v + QLatin1Char(')'), 15, TExplorerNodeKind::nkSequence, name, schema);
            ++count;
        }
    }
    node->setText(0, label + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    return std::nullopt;
}

std::optional<QString> TPalvenor::FillProcedures(QTreeWidgetItem *node)
{
    const TConnectionSlot *slot = ActiveSlot();
    if (slot && slot->LocalSQLType != lstNone)
        return std::nullopt;
    TDBConnection *conn = ActiveConnection();
    if (!conn || !conn->Connected()) {
        AddMessageRow(node, Tr(QStringLiteral("tree.w_not_connected")));
        return std::nullopt;
    }
    TMetaRows rows;
    QString openError;
    if (!RunCatalogReadOffThread(nullptr, *conn, [&](const TDBConnection &c) { rows = ReadMeta(c, TMetaKind::Procedures); }, &openError))
        return openError;
    // PostgreSQL overloads share a name: those nodes show their argument lists.
    QHash<QString, int> listed;
    for (int r = 0; rows.Ok && r < rows.Count(); ++r)
        ++listed[rows.Text(r, QStringLiteral("PROC_NAME")).trimmed()];
    const bool withOid = rows.Column(QStringLiteral("PROC_OID")) >= 0;
    const bool withSchema = rows.Column(QStringLiteral("PROC_SCHEMA")) >= 0;
    int count = 0;
    for (int r = 0; rows.Ok && r < rows.Count(); ++r) {
        const QString listedName = rows.Text(r, QStringLiteral("PROC_NAME")).trimmed();
        if (listedName.isEmpty())
            continue;
        // The node keeps the routine's own name; its schema goes with the routine record.
        const QString name = withSchema ? rows.Text(r, QStringLiteral("PROC_BASENAME")) : listedName;
        TListedRoutine routine;
        if (withSchema)
            routine.Schema = rows.Text(r, QStringLiteral("PROC_SCHEMA"));
        routine.IsFunction = rows.Text(r, QStringLiteral("PROC_KIND")).trimmed().compare(QLatin1String("FUNCTION"), Qt::CaseInsensitive) == 0;
        if (withOid) {
            routine.Oid = rows.Text(r, QStringLiteral("PROC_OID")).trimmed();
            routine.IdentityArgs = rows.Text(r, QStringLiteral("PROC_ARGS"));
        }
        const QString text = listed.value(listedName) > 1 ? routine.Label(name) : listedName;
        AddChildNode(node, text, 19, TExplorerNodeKind::nkProcedure, name, routine.ToExtra());
        ++count;
    }
    if (!rows.Ok)
        AddMessageRow(node, Tr(QStringLiteral("msg.error_prefix")) + rows.Error, 4);
    node->setText(0, Tr(QStringLiteral("tree.procs")) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    return std::nullopt;
}

} // namespace qv
