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
#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

namespace qv {

namespace {

// Used by FillTables when the slot names no masks of its own. An unlisted type gives no masks, so
// no file is looked for and the folder ends up with its "no file" row.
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
    // Both results are filled inside the reading callback and judged after it returns: first
    // whether the read ran at all, then whether its rows are good.
    TMetaRows def;
    QString openError;
    if (!RunCatalogReadOffThread(nullptr, conn, [&](const TDBConnection &c) {
            rows = read(c);
            // The schema is asked for only after good rows, since a failed read is reported
            // without it.
            if (rows.Ok && defaultSchema)
                def = ReadMeta(c, TMetaKind::DefaultSchema);
        }, &openError))
        return openError;
    if (!rows.Ok)
        return rows.Error;
    // A failed schema query is not an error. The schema is then empty, and callers show the schema
    // prefix on every object that has one.
    if (defaultSchema)
        *defaultSchema = def.Ok && def.Count() > 0 ? def.Text(0, QStringLiteral("SCHEMA_NAME")) : QString();
    return std::nullopt;
}

// The generators' present values, a hundred to a query; where a query fails
// (a generator the user may not use fails it) the values of that hundred are
// read one by one, and a value that cannot be read stays empty.
std::vector<std::pair<QString, QString>> ReadGeneratorValues(const TDBConnection &c, const QStringList &names)
{
    // GEN_ID with a step of 0 returns the present value without moving the generator. Columns are
    // aliased by position, so two names give V0 and V1, and the reader below must use the same
    // numbering.
    auto valuesQuery = [](const QStringList &some) {
        QString sql = QStringLiteral("SELECT ");
        for (int k = 0; k < some.size(); ++k)
            sql += (k ? QStringLiteral(", GEN_ID(") : QStringLiteral("GEN_ID(")) + QuoteSqlIdent(some[k], sdFirebird) + QStringLiteral(", 0) AS V")
                   + QString::number(k);
        return sql + SingleRowFrom(sdFirebird);
    };
    std::vector<std::pair<QString, QString>> out;
    out.reserve(size_t(names.size()));
    constexpr int PerQuery = 100;
    // The last batch takes what is left: 250 names are read as 100, 100 and 50.
    for (int from = 0; from < names.size(); from += PerQuery) {
        const QStringList some = names.mid(from, PerQuery);
        const TMetaRows v = RunCatalogQuery(c.Database(), valuesQuery(some));
        for (int k = 0; k < some.size(); ++k) {
            QString value;
            if (v.Ok && v.Count() > 0) {
                value = v.Text(0, QStringLiteral("V") + QString::number(k));
            } else {
                // Asked alone, the generator is the first column of its own query, hence V0
                // whatever its place in the batch. A failed batch of 100 therefore costs up to 100
                // further queries.
                const TMetaRows one = RunCatalogQuery(c.Database(), valuesQuery({some[k]}));
                value = one.Ok && one.Count() > 0 ? one.Text(0, QStringLiteral("V0")) : QString();
            }
            // Each name gets a pair even without a value, so the result has the length and order
            // of the names passed in.
            out.emplace_back(some[k], value);
        }
    }
    return out;
}

// A linear scan that compares whole names without regard to case; FillTables uses it to drop
// duplicates, and FillTable to tell loaded tables from unloaded ones.
bool ContainsIgnoringCase(const QStringList &list, const QString &name)
{
    for (const QString &s : list)
        if (s.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Turns a file name into a table name: the part after the last dot goes, a to z become capitals,
// and spaces and remaining dots become underscores. "my data.v2.csv" gives MY_DATA_V2. Different
// files can end up with the same name, which the caller has to handle.
QString LocalSQLTableName(const QString &fileName)
{
    QString n = QFileInfo(fileName).completeBaseName();
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is not taken as the start of an extension, so ".csv" keeps its text and
    // becomes _CSV instead of an empty name.
    n = dot > 0 ? fileName.left(dot) : fileName;
    QString up;
    // Only the ASCII letters are raised; accented and other letters keep the case they have in the
    // file name.
    for (QChar c : n)
        up += (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? c.toUpper() : c;
    up.replace(QLatin1Char(' '), QLatin1Char('_'));
    up.replace(QLatin1Char('.'), QLatin1Char('_'));
    return up;
}

} // namespace

// Fills the tables folder in one of two ways: from the files a local SQL slot's masks match, or
// from the catalogue of an open connection. Both ways also renew ActiveTableNames and the slot's
// ListedTables, so these lists match the rows shown. A returned text is an error; nullopt also
// covers the cases that put a message row in the folder.
std::optional<QString> TPalvenor::FillTables(QTreeWidgetItem *node)
{
    TConnectionSlot *slot = ActiveSlot();
    if (slot && slot->LocalSQLType != lstNone) {
        // The disk is searched only while the slot has no names. Once found, the names are reused
        // on later calls, so new files do not appear until the list has been emptied.
        if (slot->TableNames.isEmpty()) {
            QString folder = slot->LocalSQLFolder;
            // The mask is appended directly to the folder, so a separator has to stand between
            // them. An empty folder is left empty, which makes the path relative to the working
            // directory.
            if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
                folder += QLatin1Char('/');
            // The slot's own masks are separated by semicolons, as in "*.csv; *.txt". Blanks
            // around a mask are trimmed and empty pieces skipped in the loop.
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
                    // The first file to give a name wins. With the masks *.csv and *.txt,
                    // orders.csv and orders.txt both give ORDERS, and one table is listed.
                    if (!ContainsIgnoringCase(slot->TableNames, name))
                        slot->TableNames << name;
                }
            }
        }
        ActiveTableNames = slot->TableNames;
        // Local tables have no schema, so name and display text are the same; the last field is
        // the display text in capitals, as in the catalogue branch below.
        slot->ListedTables.clear();
        for (const QString &n : slot->TableNames)
            slot->ListedTables.push_back({QString(), n, n, n.toUpper()});
        // The names stay empty here, so the next fill searches the disk again.
        if (slot->TableNames.isEmpty()) {
            AddMessageRow(node, Tr(QStringLiteral("tree.localsql.nofile")));
            return std::nullopt;
        }
        for (const QString &n : slot->TableNames) {
            // The state is part of the row's text only. The node itself carries the bare name,
            // which FillTable looks up in LoadedTables.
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
    // The slot is looked up anew after the read instead of reusing the pointer taken before it,
    // and it may be null from here on.
    slot = ActiveSlot();
    ActiveTableNames.clear();
    std::vector<TTableEntry> listed;
    QList<QTreeWidgetItem *> items;
    // The rows are built outside the tree and attached with a single addChildren call, which
    // spares the view an insertion per table when a database has many.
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
        // The item stores the address of its node data as an integer. The data holds the bare name
        // and the schema separately, because the display text may carry a prefix and cannot serve
        // as the name in a catalogue query.
        item->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(quintptr(NewNodeData(TExplorerNodeKind::nkTable, name, schema))));
        // The placeholder child makes the row expandable before anything below the table has been
        // read.
        item->addChild(new QTreeWidgetItem(QStringList{PlaceholderText}));
        items << item;
        // This list holds display texts, so a table outside the default schema appears here as
        // SCHEMA.NAME, while ListedTables keeps schema and name apart as well.
        ActiveTableNames << display;
        listed.push_back({schema, name, display, display.toUpper()});
    }
    node->addChildren(items);
    if (slot)
        slot->ListedTables = std::move(listed);
    node->setText(0, Tr(QStringLiteral("tree.tables")) + QStringLiteral(" (") + QString::number(items.size()) + QLatin1Char(')'));
    return std::nullopt;
}

// Adds the folders below a table without querying the catalogue; each folder gets a placeholder
// and is filled by its own method. The node must carry node data, since the record is used without
// a null check.
void TPalvenor::FillTable(QTreeWidgetItem *node)
{
    const TExplorerNodeData *rec = NodeData(node);
    const TConnectionSlot *slot = ActiveSlot();
    // A local table whose file is not loaded yet has no columns to show, so it gets a single hint
    // row and no folders.
    if (slot && slot->LocalSQLType != lstNone && !ContainsIgnoringCase(slot->LoadedTables, rec->Name)) {
        AddChildNode(node, Tr(QStringLiteral("tree.dblclick_load")), 4, TExplorerNodeKind::nkInfoRow, QString(), QString());
        return;
    }
    // Each folder receives the table's name and schema in its own record, which is where
    // FillFields, FillIndexes, FillTriggers and FillConstraints read them.
    const QString name = rec->Name, schema = rec->Extra;
    AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.w_fields")), 7, TExplorerNodeKind::nkFieldsFolder, name, schema));
    AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.indexes")), 8, TExplorerNodeKind::nkIndexesFolder, name, schema));
    // Triggers and constraints appear only where the dialect supports them; fields and indexes are
    // offered in any case.
    if (SupportsTriggers())
        AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.triggers")), 10, TExplorerNodeKind::nkTriggersFolder, name, schema));
    if (SupportsForeignKeys())
        AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.w_constraints")), 12, TExplorerNodeKind::nkConstraintsFolder, name, schema));
}

// Reads the nullable flag in the forms drivers deliver it: a number, a boolean or text. Non-zero
// numbers and the texts YES, Y and 1 mean nullable; other texts, such as NO, give NOT NULL in the
// field's row.
static bool NullableFromMeta(const std::optional<QVariant> &v)
{
    // A missing or null flag counts as nullable, so NOT NULL is shown only when the catalogue says
    // so.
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

// The common start of the four folder fillers below a table. A non-null result guarantees an open
// connection and a non-null rec; on null the caption has been dealt with and the caller just
// returns. The local case is tested first because such a slot has no catalogue to ask.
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
    // Without a caption for the closed state the folder's text stays as it was; FillTriggers is
    // the caller that passes one.
    if (!closedCaption.isEmpty())
        node->setText(0, closedCaption);
    return nullptr;
}

// Lists the columns as "NAME  -  TYPE", with the size and NOT NULL added to the type where they
// are known.
std::optional<QString> TPalvenor::FillFields(QTreeWidgetItem *node)
{
    const TExplorerNodeData *rec = nullptr;
    TDBConnection *conn = TableFolderSource(node, Tr(QStringLiteral("tree.w_fields_local")), rec);
    if (!conn)
        return std::nullopt;
    // Off the window's thread: a column's default waits on a lock another session holds on the table.
    TMetaRows rows;
    const TMetaArgs args{rec->Extra, rec->Name, QString()};
    if (auto error = ReadRowsOffThread(*conn, [&](const TDBConnection &c) { return ReadMeta(c, TMetaKind::TableFields, args); }, rows))
        return error;
    // The column is checked only when there are rows. An empty result is not an error and ends as
    // a folder with a count of 0.
    if (rows.Count() > 0 && rows.Column(QStringLiteral("COLUMN_NAME")) < 0)
        return QStringLiteral("Field 'COLUMN_NAME' not found");
    // An absent column and a value that is no integer both give 0, which the size rules below
    // treat as not stated.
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
        // A length takes precedence over a precision. Length 40 gives VARCHAR(40); length 0 with
        // precision 10 and scale 2 gives NUMERIC(10, 2), and with scale 0 it gives NUMERIC(10).
        if (len > 0)
            type += QLatin1Char('(') + QString::number(len) + QLatin1Char(')');
        else if (prec > 0)
            type += QLatin1Char('(') + QString::number(prec) + (scale > 0 ? QStringLiteral(", ") + QString::number(scale) : QString()) + QLatin1Char(')');
        if (!NullableFromMeta(rows.Value(r, QStringLiteral("COLUMN_NULLABLE"))))
            type += QStringLiteral(" NOT NULL");
        // The node keeps the bare column name and, as its extra text, the complete type including
        // size and NOT NULL.
        AddChildNode(node, col + QStringLiteral("  -  ") + type, 7, TExplorerNodeKind::nkField, col, type);
    }
    node->setText(0, Tr(QStringLiteral("tree.w_fields")) + QStringLiteral(" (") + QString::number(rows.Count()) + QLatin1Char(')'));
    return std::nullopt;
}

// Reads the indexes through the typed catalogue reader instead of ReadMeta, so it checks both
// failures itself: a read that did not run, and a list that came back bad.
std::optional<QString> TPalvenor::FillIndexes(QTreeWidgetItem *node)
{
    const TExplorerNodeData *rec = nullptr;
    TDBConnection *conn = TableFolderSource(node, Tr(QStringLiteral("tree.w_indexes_local")), rec);
    if (!conn)
        return std::nullopt;
    const QString table = rec->Name, schema = rec->Extra;
    // The name is used as listed: quoted mixed-case names must match exactly.
    const TSQLDialect dialect = ActiveDialect();
    TCatalogList<TCatalogIndex> list;
    QString openError;
    if (!RunCatalogReadOffThread(nullptr, *conn, [&](const TDBConnection &c) {
            list = ReadCatalogIndexes(c.Database(), dialect, TCatalogScope::Of(schema, table.trimmed()));
        }, &openError))
        return openError;
    if (!list.Ok)
        return list.Error;
    // Plain string comparison puts capitals before small letters, so "Z1" comes before "a1". Being
    // stable, the sort leaves equal names in the order the catalogue gave.
    std::stable_sort(list.Items.begin(), list.Items.end(),
                     [](const TCatalogIndex &a, const TCatalogIndex &b) { return a.Name < b.Name; });
    int count = 0;
    for (const TCatalogIndex &ix : list.Items) {
        const QString name = ix.Name.trimmed();
        if (name.isEmpty())
            continue;
        QString text = name;
        // A primary key is marked as such and not also as unique. A full row reads "PK_ITEMS
        // [PRIMARY KEY]  (ORDER_ID, LINE)".
        if (ix.PrimaryKey)
            text += QStringLiteral("  [PRIMARY KEY]");
        else if (ix.Unique)
            text += QStringLiteral("  [UNIQUE]");
        // Parts without a column name are left out, and when none is left the brackets go too.
        QStringList cols;
        for (const TCatalogIndexPart &p : ix.Parts)
            if (!p.Column.trimmed().isEmpty())
                cols << p.Column.trimmed();
        if (!cols.isEmpty())
            text += QStringLiteral("  (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
        // Here the extra text is the table the index belongs to, not the schema as in the folder's
        // own record. Trigger nodes follow the same rule.
        AddChildNode(node, text, 9, TExplorerNodeKind::nkIndex, name, table);
        ++count;
    }
    node->setText(0, Tr(QStringLiteral("tree.indexes")) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    return std::nullopt;
}

// Unlike the other fillers below a table, this one says "(n/a)" in the caption when the connection
// is closed or the dialect is the standard one.
std::optional<QString> TPalvenor::FillTriggers(QTreeWidgetItem *node)
{
    const TExplorerNodeData *rec = nullptr;
    TDBConnection *conn =
        TableFolderSource(node, Tr(QStringLiteral("tree.w_triggers_local")), rec, Tr(QStringLiteral("tree.triggers")) + QStringLiteral(" (n/a)"));
    if (!conn)
        return std::nullopt;
    const TSQLDialect dialect = ActiveDialect();
    if (dialect == sdStandard) {
        node->setText(0, Tr(QStringLiteral("tree.triggers")) + QStringLiteral(" (n/a)"));
        return std::nullopt;
    }
    // The catalogue keeps names as created; an exact match finds mixed-case tables too.
    const QString table = rec->Name;
    const TCatalogScope scope = TCatalogScope::Of(rec->Extra, table);
    TCatalogList<TCatalogTrigger> rows;
    QString openError;
    // Only a read that did not run returns at once. A failure in the rows is kept for after the
    // loop, so triggers already read are still shown.
    if (!RunCatalogReadOffThread(nullptr, *conn, [&](const TDBConnection &c) { rows = ReadCatalogTriggers(c.Database(), dialect, scope); },
                                 &openError))
        return openError;
    int count = 0;
    for (const TCatalogTrigger &g : rows.Items) {
        if (g.Name.isEmpty())
            continue;
        QString text = g.Name;
        // Timing and event share one pair of brackets, as in "[BEFORE INSERT]". An event without a
        // timing is not shown.
        if (!g.Timing.isEmpty())
            text += QStringLiteral("  [") + g.Timing + (g.Event.isEmpty() ? QString() : QLatin1Char(' ') + g.Event) + QLatin1Char(']');
        AddChildNode(node, text, 11, TExplorerNodeKind::nkTrigger, g.Name, table);
        ++count;
    }
    // The error row comes after the triggers and is not counted in the caption.
    if (!rows.Ok)
        AddMessageRow(node, Tr(QStringLiteral("msg.error_prefix")) + rows.Error, 4);
    node->setText(0, Tr(QStringLiteral("tree.triggers")) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    return std::nullopt;
}

// Lists the table's foreign keys, one node per catalogue row, in the form "FK_ITEM_ORDER
// (ORDER_ID) -> ORDERS (ID)"; parts the catalogue leaves empty are omitted.
std::optional<QString> TPalvenor::FillConstraints(QTreeWidgetItem *node)
{
    const TExplorerNodeData *rec = nullptr;
    TDBConnection *conn = TableFolderSource(node, Tr(QStringLiteral("tree.w_constraints_local")), rec);
    if (!conn)
        return std::nullopt;
    TMetaRows rows;
    const TMetaArgs args{rec->Extra, rec->Name, QString()};
    if (auto error = ReadRowsOffThread(*conn, [&](const TDBConnection &c) { return ReadMeta(c, TMetaKind::ForeignKeys, args); }, rows))
        return error;
    // Result columns go by different names, so a second name can be tried. The fallback applies
    // when the first gives no value at all; a null found under the first name yields an empty text
    // without looking further.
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
        // The number is the row's position from 1, so several unnamed keys can be told apart. This
        // made-up text also becomes the node's name.
        if (name.isEmpty())
            name = QStringLiteral("(") + Tr(QStringLiteral("tree.w_unnamed_fk")) + QStringLiteral(" ") + QString::number(r + 1) + QLatin1Char(')');
        QString text = name;
        if (!col.isEmpty())
            text += QStringLiteral(" (") + col + QLatin1Char(')');
        if (!refTable.isEmpty())
            text += QStringLiteral(" -> ") + refTable;
        if (!refCol.isEmpty())
            text += QStringLiteral(" (") + refCol + QLatin1Char(')');
        // The extra text holds the referenced table, not the one that owns the key.
        AddChildNode(node, text, 13, TExplorerNodeKind::nkForeignKey, name, refTable);
    }
    node->setText(0, Tr(QStringLiteral("tree.w_constraints")) + QStringLiteral(" (") + QString::number(rows.Count()) + QLatin1Char(')'));
    return std::nullopt;
}

// Lists the views with the same display rule as FillTables. A local SQL slot has none, so its
// folder is left untouched, caption included.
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
        // Name and schema are stored apart, so the node still identifies the view when the display
        // text has a prefix.
        AddChildNode(node, display, 17, TExplorerNodeKind::nkView, name, schema);
        ++count;
    }
    node->setText(0, Tr(QStringLiteral("tree.views")) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    return std::nullopt;
}

// Works by dialect: Firebird and InterBase list generators with their values, PostgreSQL and
// Oracle list sequences from the catalogue, and any other dialect ends with a count of 0.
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
    // Only Firebird gets the generators caption; InterBase shares its reading branch but is
    // labelled as sequences.
    const QString label = d == sdFirebird ? Tr(QStringLiteral("tree.w_generators")) : Tr(QStringLiteral("tree.sequences"));
    int count = 0;
    if (d == sdFirebird || d == sdInterBase) {
        TMetaRows rows;
        std::vector<std::pair<QString, QString>> generators;
        // Names and values are read in the same trip off the window's thread. The name rows are
        // what the callback returns, so a failed listing becomes the error; names is then empty
        // and no value query is sent.
        if (auto error = ReadRowsOffThread(*conn, [&](const TDBConnection &c) {
                TMetaRows listed = ReadMeta(c, TMetaKind::Sequences);
                QStringList names;
                for (int r = 0; listed.Ok && r < listed.Count(); ++r) {
                    const QString name = listed.Text(r, QStringLiteral("SEQUENCE_NAME")).trimmed();
                    if (!name.isEmpty())
                        names << name;
                }
                generators = ReadGeneratorValues(c, names);
                return listed;
            }, rows))
            return error;
        for (const auto &[name, value] : generators) {
            // A generator whose value could not be read is listed by its name alone; otherwise the
            // row reads like "GEN_ORDERS = 42".
            AddChildNode(node, value.isEmpty() ? name : name + QStringLiteral(" = ") + value, 15, TExplorerNodeKind::nkSequence, name, QString());
            ++count;
        }
    } else if (d == sdPostgreSQL || d == sdOracle) {
        const bool pg = d == sdPostgreSQL;
        TMetaRows rows;
        QString defaultSchema;
        // Oracle lists the user's own sequences, PostgreSQL those of every schema.
        const TCatalogScope scope = pg ? TCatalogScope::AllUser() : TCatalogScope();
        // For Oracle a null pointer is passed, which makes ReadRowsOffThread skip the default
        // schema query; no schema is shown there anyway.
        if (auto error = ReadRowsOffThread(*conn, [&](const TDBConnection &c) { return ReadCatalog(c.Database(), d, TMetaKind::Sequences, scope); },
                                           rows, pg ? &defaultSchema : nullptr))
            return error;
        for (int r = 0; r < rows.Count(); ++r) {
            const QString name = rows.Text(r, QStringLiteral("SEQUENCE_NAME"));
            // As with tables: the node keeps the schema apart from the name, and a sequence
            // outside the default schema shows it, so two schemas' same-named sequences stay apart.
            const QString schema = pg ? rows.Text(r, QStringLiteral("SEQUENCE_SCHEMA")) : QString();
            const QString shown = schema.isEmpty() || schema == defaultSchema ? name : schema + QLatin1Char('.') + name;
            // PostgreSQL rows show the increment and Oracle rows the last number, so the figure in
            // brackets differs in meaning: "audit.log_seq  (inc: 1)" against "LOG_SEQ  (last:
            // 120)".
            const QString v = rows.Text(r, pg ? QStringLiteral("SEQUENCE_INCREMENT") : QStringLiteral("SEQUENCE_LAST"));
            AddChildNode(node, shown + (pg ? QStringLiteral("  (inc: ") : QStringLiteral("  (last: ")) + v + QLatin1Char(')'), 15, TExplorerNodeKind::nkSequence, name, schema);
            ++count;
        }
    }
    node->setText(0, label + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    return std::nullopt;
}

// Goes through the rows twice: first to count how often each listed name occurs, then to add the
// nodes, because a row cannot know by itself whether it needs its arguments to be told apart.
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
    // As in FillTriggers, only a read that did not run returns here; bad rows skip both loops and
    // appear as an error row under a count of 0.
    if (!RunCatalogReadOffThread(nullptr, *conn, [&](const TDBConnection &c) { rows = ReadMeta(c, TMetaKind::Procedures); }, &openError))
        return openError;
    // PostgreSQL overloads share a name: those nodes show their argument lists.
    QHash<QString, int> listed;
    for (int r = 0; rows.Ok && r < rows.Count(); ++r)
        ++listed[rows.Text(r, QStringLiteral("PROC_NAME")).trimmed()];
    // These columns are optional in the result. Without them the routine record keeps its schema,
    // identifier and arguments at their defaults, and the listed name serves as the node's name.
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
        // Any other kind text, an empty one included, counts as a procedure.
        routine.IsFunction = rows.Text(r, QStringLiteral("PROC_KIND")).trimmed().compare(QLatin1String("FUNCTION"), Qt::CaseInsensitive) == 0;
        if (withOid) {
            routine.Oid = rows.Text(r, QStringLiteral("PROC_OID")).trimmed();
            routine.IdentityArgs = rows.Text(r, QStringLiteral("PROC_ARGS"));
        }
        // A name listed once is shown as listed; one listed twice or more is shown through its
        // label, built from the routine's own name.
        const QString text = listed.value(listedName) > 1 ? routine.Label(name) : listedName;
        // The routine record travels in the node's extra text, so an action on the node can tell
        // overloads apart, which the name alone cannot.
        AddChildNode(node, text, 19, TExplorerNodeKind::nkProcedure, name, routine.ToExtra());
        ++count;
    }
    if (!rows.Ok)
        AddMessageRow(node, Tr(QStringLiteral("msg.error_prefix")) + rows.Error, 4);
    node->setText(0, Tr(QStringLiteral("tree.procs")) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    return std::nullopt;
}

} // namespace qv
