#include "explorer/SchemaReader.h"

#include "i18n/LanguageManager.h"
#include "platform/CancelGroup.h"
#include "platform/Catalog.h"
#include "platform/Connection.h"
#include "platform/ConnectionNative.h"
#include "platform/OffThread.h"
#include "platform/SqlQuote.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

namespace {

QString Entry(const QString &column, const QString &type)
{
    return type.isEmpty() ? column : column + QStringLiteral("  ") + type;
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

bool PlainEnds(QByteArrayView v)
{
    return v.isEmpty() || (uchar(v.front()) < 0x80 && uchar(v.back()) < 0x80);
}

// A table's key as bytes: its schema, a separator, and its name trimmed as TrimmedText
// trims it, so the list and the columns meet on the same name. Kept in a std::string:
// a short key needs no allocation, and there is one per table.
void TableKey(QByteArrayView schema, QByteArrayView table, std::string &key)
{
    key.assign(schema.data(), size_t(schema.size()));
    key.push_back('\x1F');
    table = table.trimmed();
    if (PlainEnds(table)) {
        key.append(table.data(), size_t(table.size()));
    } else {
        const QByteArray trimmed = TrimmedText(table).toUtf8();
        key.append(trimmed.constData(), size_t(trimmed.size()));
    }
}

// Entry() of a column read as bytes, made in one conversion where it can be.
QString EntryOf(QByteArrayView column, QByteArrayView type)
{
    column = column.trimmed();
    type = type.trimmed();
    if (!PlainEnds(column) || !PlainEnds(type))
        return Entry(TrimmedText(column), TrimmedText(type));
    // Catalogue names are nearly always ASCII: widened in place, without the UTF-8 decoder's setup.
    const qsizetype size = type.isEmpty() ? column.size() : column.size() + 2 + type.size();
    QString entry(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(entry.data());
    const auto widen = [&out](QByteArrayView v) {
        for (const char ch : v) {
            if (uchar(ch) >= 0x80)
                return false;
            *out++ = char16_t(uchar(ch));
        }
        return true;
    };
    if (!widen(column))
        return type.isEmpty() ? QString::fromUtf8(column) : Entry(QString::fromUtf8(column), QString::fromUtf8(type));
    if (type.isEmpty())
        return entry;
    *out++ = u' ';
    *out++ = u' ';
    if (!widen(type))
        return Entry(QString::fromUtf8(column), QString::fromUtf8(type));
    return entry;
}

// A column's position as the catalogue writes it; plain digits without the locale's number parser.
int PositionOf(QByteArrayView v)
{
    v = v.trimmed();
    if (v.isEmpty() || v.size() > 9)
        return v.toInt();
    int n = 0;
    for (const char ch : v) {
        if (ch < '0' || ch > '9')
            return v.toInt();
        n = n * 10 + (ch - '0');
    }
    return n;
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
    QString Schema, Name;
    std::string Key;
    bool View = false;
    std::string Stored; // the name as the catalogue holds it, where the list is put in order here
};

// The tables and views in catalogue order; false with the reason when the read fails.
bool ReadTableList(const QSqlDatabase &db, TSQLDialect d, const TCatalogScope &brief, std::vector<TListed> &out, QString *error)
{
    int ts = -1, tn = -1, tk = -1;
    QByteArray scratch[3];
    return VisitCatalog(db, d, TMetaKind::Tables, brief, [&](const TCatalogRow &row) {
        if (tn < 0)
            ts = row.Column("TABLE_SCHEMA"), tn = row.Column("TABLE_NAME"), tk = row.Column("TABLE_KIND");
        const QByteArrayView table = row.Utf8(tn, scratch[0]);
        QString name = TrimmedText(table);
        if (name.isEmpty())
            return;
        const QByteArrayView kind = row.Utf8(tk, scratch[1]).trimmed();
        TListed &l = out.emplace_back();
        l.Name = std::move(name);
        l.Schema = row.Text(ts);
        TableKey(row.Utf8(ts, scratch[2]), table, l.Key);
        l.View = kind == "VIEW" || kind == "MATERIALIZED VIEW";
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

// Puts tables listed in storage order in the catalogue's order, by name in SQLite's
// binary collation: the order of the names' bytes where the text is UTF-8. False where
// that is not so (a UTF-16 database compares other bytes): its list is read apart.
bool OrderListedByName(const TDBConnection &conn, std::vector<TListed> &listed)
{
    if (conn.Dialect() != sdSQLite || !SqliteTextIsUtf8(conn.Database()))
        return false;
    // std::string compares its bytes unsigned, as memcmp does. Names mostly come in order
    // (made in order); otherwise positions are sorted, not the entries themselves.
    const auto before = [&](size_t a, size_t b) { return listed[a].Stored < listed[b].Stored; };
    std::vector<size_t> order(listed.size());
    std::iota(order.begin(), order.end(), size_t(0));
    if (std::is_sorted(order.begin(), order.end(), before))
        return true;
    std::sort(order.begin(), order.end(), before);
    std::vector<TListed> sorted;
    sorted.reserve(listed.size());
    for (const size_t i : order)
        sorted.push_back(std::move(listed[i]));
    listed = std::move(sorted);
    return true;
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
    // Where the rows carry each table's kind (SQLite's) they list the tables as well,
    // a table without columns in a row of its own, and no list is read apart.
    const TCatalogScope brief = BriefScope(db, d);
    struct TEntries {
        QStringList Names;
        std::vector<int> Positions;
        bool Sorted = true;
    };
    std::unordered_map<std::string, TEntries> byTable;
    std::vector<TListed> listed;
    QString error;
    // The values are taken as bytes: tens of thousands of rows, most of them of the table before.
    std::string lastSchema, lastTable, key;
    QByteArray scratch[6];
    TEntries *last = nullptr;
    bool first = true;
    int s = -1, t = -1, k = -1, c = -1, at = -1, y = -1;
    std::vector<TCatalogBroken> broken;
    const bool read = VisitCatalog(db, d, TMetaKind::TableFields, brief, [&](const TCatalogRow &row) {
        if (first) {
            first = false;
            s = row.Column("TABLE_SCHEMA"), t = row.Column("TABLE_NAME"), k = row.Column("TABLE_KIND");
            c = row.Column("COLUMN_NAME"), at = row.Column("COLUMN_POSITION"), y = row.Column("COLUMN_TYPENAME");
        }
        const QByteArrayView schema = row.Utf8(s, scratch[0]), table = row.Utf8(t, scratch[1]);
        // A table's columns mostly come together: its list is looked up once.
        if (!last || std::string_view(table.data(), size_t(table.size())) != lastTable
            || std::string_view(schema.data(), size_t(schema.size())) != lastSchema) {
            TableKey(schema, table, key);
            const auto [it, added] = byTable.try_emplace(key);
            last = &it->second;
            if (added) {
                // Room for a usual table's columns at once, not a growth for each.
                last->Names.reserve(8);
                last->Positions.reserve(8);
                if (k >= 0) {
                    QString name = TrimmedText(table);
                    if (!name.isEmpty()) {
                        const QByteArrayView kind = row.Utf8(k, scratch[5]).trimmed();
                        TListed &l = listed.emplace_back();
                        l.Name = std::move(name);
                        l.Key = key;
                        l.Stored.assign(table.data(), size_t(table.size()));
                        l.View = kind.compare("VIEW", Qt::CaseInsensitive) == 0 || kind.compare("MATERIALIZED VIEW", Qt::CaseInsensitive) == 0;
                    }
                }
            }
            lastSchema.assign(schema.data(), size_t(schema.size()));
            lastTable.assign(table.data(), size_t(table.size()));
        }
        if (k >= 0 && row.IsNull(c))
            return; // a table without columns
        const int position = at < 0 ? int(last->Positions.size()) : PositionOf(row.Utf8(at, scratch[2]));
        if (!last->Positions.empty() && position < last->Positions.back())
            last->Sorted = false;
        last->Positions.push_back(position);
        last->Names << EntryOf(row.Utf8(c, scratch[3]), row.Utf8(y, scratch[4]));
    }, &error, &broken);
    if (!read)
        return Failed(error);
    if (!byTable.empty() && (t < 0 || c < 0 || y < 0))
        return Failed(QStringLiteral("The column catalogue has not the expected columns"));
    TSchemaInfo info;
    for (const TCatalogBroken &b : broken) {
        info.Broken << b.Name;
        info.BrokenErrors << b.Error;
        // Left out of the rows that list the relations: listed here, without columns.
        if (k >= 0) {
            TListed &l = listed.emplace_back();
            l.Schema = b.Schema;
            l.Name = b.Name;
            l.View = true;
            const QByteArray schema = b.Schema.toUtf8(), table = b.Name.toUtf8();
            TableKey(schema, table, l.Key);
            l.Stored = table.toStdString();
        }
    }
    TCatalogScope routines = TCatalogScope::AllUser();
    routines.Current = brief.Current;
    const TCatalogList<TCatalogRoutine> procs = ReadCatalogRoutines(db, d, routines);
    if (!procs.Ok)
        return Failed(procs.Error);
    for (const TCatalogRoutine &p : procs.Items)
        info.Routines << p.Listed;
    if (k < 0 || !OrderListedByName(conn, listed)) {
        listed.clear();
        if (!list(brief, listed, &error))
            return Failed(error);
    }
    auto columnsOf = [&](const std::string &key) {
        const auto it = byTable.find(key);
        if (it == byTable.end())
            return QStringList();
        const TEntries &e = it->second;
        if (e.Sorted)
            return e.Names;
        std::vector<int> order(e.Names.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return e.Positions[a] < e.Positions[b]; });
        QStringList sorted;
        for (int i : order)
            sorted << e.Names[i];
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
                if (views && byTable.count(l.Key) == 0 && !info.Broken.contains(l.Name)) {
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
