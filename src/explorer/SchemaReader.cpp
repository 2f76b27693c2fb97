#include "explorer/SchemaReader.h"

#include "i18n/LanguageManager.h"
#include "platform/CancelGroup.h"
#include "platform/Catalog.h"
#include "platform/Connection.h"
#include "platform/ConnectionNative.h"
#include "platform/OffThread.h"
#include "platform/SqlQuote.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

namespace {

QString Entry(const QString &column, const QString &type)
{
    return type.isEmpty() ? column : column + QStringLiteral("  ") + type;
}

QString TableKey(const QString &schema, const QString &table)
{
    return schema + QChar(0x1F) + table;
}

// A catalogue text without the blanks of CHAR padding, as QString::trimmed leaves it; the
// bytes are trimmed where no other white space can stand at the ends.
QString TrimmedText(QByteArrayView v)
{
    v = v.trimmed();
    if (!v.isEmpty() && (uchar(v.front()) >= 0x80 || uchar(v.back()) >= 0x80))
        return QString::fromUtf8(v).trimmed();
    return QString::fromUtf8(v);
}

// Entry() of a column read as bytes, made in one conversion where it can be.
QString EntryOf(QByteArrayView column, QByteArrayView type, QByteArray &buffer)
{
    column = column.trimmed();
    type = type.trimmed();
    const auto plain = [](QByteArrayView v) { return v.isEmpty() || (uchar(v.front()) < 0x80 && uchar(v.back()) < 0x80); };
    if (!plain(column) || !plain(type))
        return Entry(TrimmedText(column), TrimmedText(type));
    if (type.isEmpty())
        return QString::fromUtf8(column);
    buffer.clear();
    buffer.append(column).append("  ").append(type);
    return QString::fromUtf8(buffer);
}

// A scope of names and types alone in the connection's default schema.
TCatalogScope BriefScope(const QSqlDatabase &db, TSQLDialect d)
{
    TCatalogScope brief = TCatalogScope::AllUser();
    brief.Brief = true;
    brief.Current = ReadDefaultSchema(db, d).value_or(QString());
    return brief;
}

struct TListed {
    QString Schema, Name, Key;
    bool View = false;
};

// The tables and views in catalogue order; false with the reason when the read fails.
bool ReadTableList(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &brief, std::vector<TListed> &out, QString *error)
{
    int ts = -1, tn = -1, tk = -1;
    QByteArray scratch[2];
    return VisitCatalog(db, d, TMetaKind::Tables, brief, [&](const TCatalogRow &row) {
        if (tn < 0)
            ts = row.Column("TABLE_SCHEMA"), tn = row.Column("TABLE_NAME"), tk = row.Column("TABLE_KIND");
        const QString name = TrimmedText(row.Utf8(tn, scratch[0]));
        if (name.isEmpty())
            return;
        const QByteArrayView kind = row.Utf8(tk, scratch[1]).trimmed();
        const QString schema = row.Text(ts);
        out.push_back({schema, name, TableKey(schema, name), kind == "VIEW" || kind == "MATERIALIZED VIEW"});
    }, error);
}

// An engine that runs in this process (SQLite, Firebird without a server) reads no
// faster on two connections at once: they share the process's locks (SQLite's
// column read takes twice as long beside a second one).
bool ListsBeside(const TDBConnection &conn)
{
    switch (conn.Dialect()) {
    case sdSQLite: return false;
    case sdFirebird:
    case sdInterBase: return !conn.Param(QStringLiteral("Server")).trimmed().isEmpty();
    default: return CanOpenCopy(conn);
    }
}

// What the engine says when a view is asked for no row; empty when it answers.
QString ViewError(const QSqlDatabase &db, TSQLDialect d, const TListed &view)
{
    const QString name = (view.Schema.isEmpty() ? QString() : QuoteSqlIdent(view.Schema, d) + QLatin1Char('.'))
                         + QuoteSqlIdent(view.Name, d);
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT * FROM ") + name + QStringLiteral(" WHERE 1=0")))
        return QString();
    const QSqlError e = q.lastError();
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// A failed read: no half of it stays.
TSchemaInfo Failed(const QString &error)
{
    TSchemaInfo info;
    info.Ok = false;
    info.Error = error;
    return info;
}

// Reads the columns and routines on conn and puts the tables listed in with them;
// the list comes from list, which may read on a connection of its own meanwhile.
TSchemaInfo ReadSchemaInfoWith(const TDBConnection &conn, const std::function<bool(const TCatalogScope &, std::vector<TListed> &, QString *)> &list)
{
    if (!conn.Connected())
        return Failed(QStringLiteral("Not connected"));
    const QSqlDatabase db = conn.Database();
    const TSQLDialect d = conn.Dialect();
    // Every column of every table and view in one statement, names and types alone,
    // visited row by row; only the driver of sdStandard lists them table by table.
    // The rows may come unsorted: a table's entries are put in position order after.
    const TCatalogScope brief = BriefScope(db, d);
    struct TEntries {
        QStringList Names;
        std::vector<int> Positions;
        bool Sorted = true;
    };
    QHash<QString, TEntries> byTable;
    QString error;
    // The values are taken as bytes: tens of thousands of rows, most of them of the table before.
    std::string lastSchema, lastTable;
    QByteArray scratch[5], buffer;
    TEntries *last = nullptr;
    int s = -1, t = -1, c = -1, at = -1, y = -1;
    std::vector<TCatalogBroken> broken;
    const bool read = VisitCatalog(db, d, TMetaKind::TableFields, brief, [&](const TCatalogRow &row) {
        if (s < 0) {
            s = row.Column("TABLE_SCHEMA"), t = row.Column("TABLE_NAME");
            c = row.Column("COLUMN_NAME"), at = row.Column("COLUMN_POSITION"), y = row.Column("COLUMN_TYPENAME");
        }
        const QByteArrayView schema = row.Utf8(s, scratch[0]), table = row.Utf8(t, scratch[1]);
        // A table's columns mostly come together: its list is looked up once.
        if (!last || std::string_view(table.data(), size_t(table.size())) != lastTable
            || std::string_view(schema.data(), size_t(schema.size())) != lastSchema) {
            last = &byTable[TableKey(QString::fromUtf8(schema), TrimmedText(table))];
            if (last->Names.isEmpty()) {
                // Room for a usual table's columns at once, not a growth for each.
                last->Names.reserve(8);
                last->Positions.reserve(8);
            }
            lastSchema.assign(schema.data(), size_t(schema.size()));
            lastTable.assign(table.data(), size_t(table.size()));
        }
        const int position = at < 0 ? int(last->Positions.size()) : row.Utf8(at, scratch[2]).trimmed().toInt();
        if (!last->Positions.empty() && position < last->Positions.back())
            last->Sorted = false;
        last->Positions.push_back(position);
        last->Names << EntryOf(row.Utf8(c, scratch[3]), row.Utf8(y, scratch[4]), buffer);
    }, &error, &broken);
    if (!read)
        return Failed(error);
    if (!byTable.isEmpty() && (s < 0 || t < 0 || c < 0 || y < 0))
        return Failed(QStringLiteral("The column catalogue has not the expected columns"));
    TSchemaInfo info;
    for (const TCatalogBroken &b : broken) {
        info.Broken << b.Name;
        info.BrokenErrors << b.Error;
    }
    TCatalogScope routines = TCatalogScope::AllUser();
    routines.Current = brief.Current;
    const TCatalogList<TCatalogRoutine> procs = ReadCatalogRoutines(db, d, routines);
    if (!procs.Ok)
        return Failed(procs.Error);
    for (const TCatalogRoutine &p : procs.Items)
        info.Routines << p.Listed;
    std::vector<TListed> listed;
    if (!list(brief, listed, &error))
        return Failed(error);
    auto columnsOf = [&](const QString &key) {
        const auto it = byTable.constFind(key);
        if (it == byTable.constEnd())
            return QStringList();
        if (it->Sorted)
            return it->Names;
        std::vector<int> order(it->Names.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return it->Positions[a] < it->Positions[b]; });
        QStringList sorted;
        for (int i : order)
            sorted << it->Names[i];
        return sorted;
    };
    // Tables first, then views; same-named tables of two schemas share one entry, the later one winning.
    // Names mostly come sorted (SQLite's in the order they were made): the map's end is the hint.
    info.Tables.reserve(qsizetype(listed.size()));
    for (const bool views : {false, true})
        for (const TListed &l : listed)
            if (l.View == views) {
                info.Tables << l.Name;
                info.Columns.insert(info.Columns.cend(), l.Name, columnsOf(l.Key));
                // A view has a column at least: MariaDB leaves out, with a warning alone, those of
                // a view over a dropped table or column. Asking the view for no row says why.
                if (views && !byTable.contains(l.Key) && !info.Broken.contains(l.Name)) {
                    info.Broken << l.Name;
                    info.BrokenErrors << ViewError(db, d, l);
                }
            }
    return info;
}

} // namespace

TSchemaInfo ReadSchemaInfo(const TDBConnection &conn)
{
    return ReadSchemaInfoWith(conn, [&](const TCatalogScope &brief, std::vector<TListed> &out, QString *error) {
        return ReadTableList(conn.Database(), conn.Dialect(), brief, out, error);
    });
}

TSchemaInfo ReadSchemaInfoFromParams(const QStringList &params, TCancelGroup *stop)
{
    TDBConnection conn;
    QString error;
    if (!conn.OpenCopy(params, &error))
        return Failed(error.isEmpty() ? QStringLiteral("Connection failed") : error);
    const std::shared_ptr<TNativeCancel> watched = stop ? stop->Watch(conn) : nullptr;
    // A server's table list is read on a second connection meanwhile: on an engine that
    // opens each table's definition for the list (MariaDB) that is half the time. Where
    // that connection does not open (a server at its connection limit) the list follows the columns.
    QFuture<std::optional<std::pair<bool, QString>>> aside;
    std::vector<TListed> listedAside;
    if (ListsBeside(conn))
        aside = QtConcurrent::run([params, &listedAside, stop]() -> std::optional<std::pair<bool, QString>> {
            TDBConnection copy;
            if ((stop && stop->Flag) || !copy.OpenCopy(params))
                return std::nullopt;
            const std::shared_ptr<TNativeCancel> watchedAside = stop ? stop->Watch(copy) : nullptr;
            QString e;
            const bool ok = ReadTableList(copy.Database(), copy.Dialect(), BriefScope(copy.Database(), copy.Dialect()), listedAside, &e);
            if (stop)
                stop->Forget(watchedAside);
            copy.Close();
            return std::make_pair(ok, e);
        });
    TSchemaInfo info = ReadSchemaInfoWith(conn, [&](const TCatalogScope &brief, std::vector<TListed> &out, QString *e) {
        if (aside.isValid()) {
            if (const auto done = aside.result()) {
                out = std::move(listedAside);
                *e = done->second;
                return done->first;
            }
        }
        return ReadTableList(conn.Database(), conn.Dialect(), brief, out, e);
    });
    // A read that failed early has not waited for the list: its connection closes before the copy's goes.
    if (aside.isValid())
        aside.waitForFinished();
    if (stop)
        stop->Forget(watched);
    conn.Close();
    return info;
}

bool RunCatalogReadOffThread(QWidget *busy, const TDBConnection &conn,
                             const std::function<void(const TDBConnection &)> &work, QString *error)
{
    return RunOnCopyOffThread(busy, conn, work, CatalogWaitTexts(), error);
}

TWaitTexts CatalogWaitTexts()
{
    return {Tr(QStringLiteral("app.name")), Tr(QStringLiteral("tree.read_waiting")), Tr(QStringLiteral("btn.cancel")),
            Tr(QStringLiteral("tree.read_cancelled"))};
}

} // namespace qv
