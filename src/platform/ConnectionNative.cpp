#include "platform/ConnectionNative.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>
#include <dlfcn.h>
#include <mutex>
#include <sqlite3.h>

namespace qv {

namespace {

// A function of a client library the Qt driver already loaded; the program
// itself never loads one (RTLD_NOLOAD), so a missing library only means null.
void *ClientSymbol(const char *library, const char *name)
{
    void *lib = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (!lib)
        return nullptr;
    void *sym = dlsym(lib, name);
    dlclose(lib); // only drops the reference taken above; the driver keeps it loaded
    return sym;
}

constexpr const char *PqLibrary = "libpq.so.5";
constexpr const char *FbLibrary = "libfbclient.so.2";
// The MySQL client libraries the driver may have loaded, newest names first.
constexpr const char *MyLibraries[] = {"libmariadb.so.3", "libmysqlclient.so.21", "libmysqlclient.so.18"};

void *MyClientSymbol(const char *name)
{
    return MyFunction(name);
}

// The client's local-file callbacks: opening fails, so no byte of a file is read or sent.
int RefuseInfileInit(void **ptr, const char *, void *)
{
    *ptr = nullptr;
    return 1;
}
int RefuseInfileRead(void *, char *, unsigned int) { return -1; }
void RefuseInfileEnd(void *) {}
int RefuseInfileError(void *, char *message, unsigned int length)
{
    qstrncpy(message, "LOAD DATA LOCAL INFILE is refused by this program", length);
    return 2000; // the client library's number for an error of its own
}

// libpq's values of ConnStatusType and PGTransactionStatusType.
constexpr int PqConnectionBad = 1;
constexpr int PqTransIdle = 0, PqTransActive = 1, PqTransInTrans = 2, PqTransInError = 3;
// Firebird's fb_cancel_operation option that interrupts the running request.
constexpr unsigned short FbCancelRaise = 3;

// A handle that holds a pointer of the named type. Qt names a pointer to a
// typedef'd struct after the struct ("pg_conn*" for PGconn*), so both spellings count.
void *PointerHandle(const QVariant &h, const char *typeName)
{
    static const std::pair<const char *, const char *> Aliases[] = {
        {"PGconn*", "pg_conn*"}, {"MYSQL*", "st_mysql*"}, {"sqlite3*", "sqlite3*"},
        {"PGresult*", "pg_result*"}, {"MYSQL_RES*", "st_mysql_res*"}, {"sqlite3_stmt*", "sqlite3_stmt*"}};
    if (!h.isValid() || !h.typeName())
        return nullptr;
    bool match = qstrcmp(h.typeName(), typeName) == 0;
    for (const auto &[name, alias] : Aliases)
        match = match || (qstrcmp(name, typeName) == 0 && qstrcmp(h.typeName(), alias) == 0);
    if (!match || h.metaType().sizeOf() != qsizetype(sizeof(void *)))
        return nullptr;
    return *static_cast<void *const *>(h.constData());
}

// The driver's handle when it is of the named type.
void *HandleOf(QSqlDatabase db, const char *typeName)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    return PointerHandle(db.driver()->handle(), typeName);
}

class TSqliteCancel : public TNativeCancel {
public:
    explicit TSqliteCancel(sqlite3 *db) : FDb(db) {}
    bool Cancel() override
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (!FDb)
            return false;
        sqlite3_interrupt(FDb);
        return true;
    }
    void Release() override
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FDb = nullptr;
    }

private:
    std::mutex FMutex;
    sqlite3 *FDb;
};

// libpq's cancel object stays valid after its connection is gone, so only
// its own end needs the library.
class TPgCancel : public TNativeCancel {
public:
    TPgCancel(void *cancel, void *cancelFn, void *freeFn) : FCancel(cancel), FCancelFn(cancelFn), FFreeFn(freeFn) {}
    ~TPgCancel() override { Release(); }
    bool Cancel() override
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (!FCancel)
            return false;
        char err[256] = {0};
        return reinterpret_cast<int (*)(void *, char *, int)>(FCancelFn)(FCancel, err, int(sizeof err)) == 1;
    }
    void Release() override
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FCancel)
            reinterpret_cast<void (*)(void *)>(FFreeFn)(FCancel);
        FCancel = nullptr;
    }

private:
    std::mutex FMutex;
    void *FCancel;
    void *FCancelFn;
    void *FFreeFn;
};

class TFbCancel : public TNativeCancel {
public:
    TFbCancel(unsigned int handle, void *fn) : FHandle(handle), FFn(fn) {}
    bool Cancel() override
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (!FHandle)
            return false;
        intptr_t status[20] = {0};
        unsigned int h = FHandle;
        reinterpret_cast<intptr_t (*)(intptr_t *, unsigned int *, unsigned short)>(FFn)(status, &h, FbCancelRaise);
        return status[1] == 0;
    }
    void Release() override
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FHandle = 0;
    }

private:
    std::mutex FMutex;
    unsigned int FHandle;
    void *FFn;
};

} // namespace

void *PqFunction(const char *name)
{
    return ClientSymbol(PqLibrary, name);
}

void *MyFunction(const char *name)
{
    for (const char *lib : MyLibraries)
        if (void *sym = ClientSymbol(lib, name))
            return sym;
    return nullptr;
}

void *NativeHandle(QSqlDatabase db, const char *typeName)
{
    return HandleOf(db, typeName);
}

TNativeTxState NativeTransactionState(QSqlDatabase db)
{
    if (void *pg = HandleOf(db, "PGconn*")) {
        auto fn = reinterpret_cast<int (*)(const void *)>(ClientSymbol(PqLibrary, "PQtransactionStatus"));
        if (!fn)
            return TNativeTxState::Unknown;
        switch (fn(pg)) {
        case PqTransIdle: return TNativeTxState::Idle;
        case PqTransActive:
        case PqTransInTrans:
        case PqTransInError: return TNativeTxState::InTransaction;
        default: return TNativeTxState::Unknown;
        }
    }
    if (auto *lite = static_cast<sqlite3 *>(HandleOf(db, "sqlite3*")))
        return sqlite3_get_autocommit(lite) ? TNativeTxState::Idle : TNativeTxState::InTransaction;
    return TNativeTxState::Unknown;
}

qint64 NativeSessionId(QSqlDatabase db)
{
    if (void *pg = HandleOf(db, "PGconn*")) {
        auto fn = reinterpret_cast<int (*)(const void *)>(ClientSymbol(PqLibrary, "PQbackendPID"));
        return fn ? qint64(fn(pg)) : -1;
    }
    return -1;
}

bool NativeConnectionBroken(QSqlDatabase db)
{
    if (void *pg = HandleOf(db, "PGconn*")) {
        auto fn = reinterpret_cast<int (*)(const void *)>(ClientSymbol(PqLibrary, "PQstatus"));
        return fn && fn(pg) == PqConnectionBad;
    }
    return false;
}

QString NativeErrorText(QSqlDatabase db)
{
    const char *text = nullptr;
    if (void *pg = HandleOf(db, "PGconn*")) {
        if (auto fn = reinterpret_cast<const char *(*)(const void *)>(ClientSymbol(PqLibrary, "PQerrorMessage")))
            text = fn(pg);
    } else if (void *my = HandleOf(db, "MYSQL*")) {
        if (auto fn = reinterpret_cast<const char *(*)(void *)>(MyClientSymbol("mysql_error")))
            text = fn(my);
    }
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

bool RefuseLocalInfile(QSqlDatabase db)
{
    void *my = HandleOf(db, "MYSQL*");
    using TInit = int (*)(void **, const char *, void *);
    using TRead = int (*)(void *, char *, unsigned int);
    using TEnd = void (*)(void *);
    using TError = int (*)(void *, char *, unsigned int);
    auto fn = reinterpret_cast<void (*)(void *, TInit, TRead, TEnd, TError, void *)>(MyClientSymbol("mysql_set_local_infile_handler"));
    if (!my || !fn)
        return false;
    fn(my, RefuseInfileInit, RefuseInfileRead, RefuseInfileEnd, RefuseInfileError, nullptr);
    return true;
}

bool NativeSelectDatabase(QSqlDatabase db, const QString &name, QString *error)
{
    void *my = HandleOf(db, "MYSQL*");
    auto fn = reinterpret_cast<int (*)(void *, const char *)>(MyClientSymbol("mysql_select_db"));
    if (!my || !fn) {
        if (error)
            error->clear();
        return false;
    }
    if (fn(my, name.toUtf8().constData()) == 0)
        return true;
    if (error)
        *error = NativeErrorText(db);
    return false;
}

bool NativeMyQuery(QSqlDatabase db, const QByteArray &sql, QString *error)
{
    void *my = HandleOf(db, "MYSQL*");
    auto query = reinterpret_cast<int (*)(void *, const char *, unsigned long)>(MyClientSymbol("mysql_real_query"));
    auto store = reinterpret_cast<void *(*)(void *)>(MyClientSymbol("mysql_store_result"));
    auto release = reinterpret_cast<void (*)(void *)>(MyClientSymbol("mysql_free_result"));
    auto fields = reinterpret_cast<unsigned int (*)(void *)>(MyClientSymbol("mysql_field_count"));
    auto next = reinterpret_cast<int (*)(void *)>(MyClientSymbol("mysql_next_result"));
    if (!my || !query || !store || !release || !fields || !next) {
        *error = QStringLiteral("The client library of this connection cannot be reached");
        return false;
    }
    if (query(my, sql.constData(), (unsigned long)sql.size()) != 0) {
        *error = NativeErrorText(db);
        return false;
    }
    for (;;) {
        void *res = store(my);
        if (res)
            release(res);
        else if (fields(my) > 0) {
            *error = NativeErrorText(db);
            return false;
        }
        const int more = next(my);
        if (more < 0)
            return true;
        if (more > 0) {
            *error = NativeErrorText(db);
            return false;
        }
    }
}

QString DriverErrorText(QSqlDatabase db, const QSqlError &error)
{
    // The server's words, when the driver passed them on.
    if (!error.databaseText().trimmed().isEmpty())
        return error.text().trimmed();
    const QString driver = error.driverText().trimmed();
    const QString native = NativeErrorText(db);
    if (!native.isEmpty())
        return driver.isEmpty() ? native : native + QStringLiteral(" (") + driver + QLatin1Char(')');
    if (!driver.isEmpty())
        return driver;
    return NativeConnectionBroken(db) ? QStringLiteral("The connection to the server was lost")
                                      : QStringLiteral("The server gave no reason for the failure");
}

std::shared_ptr<TNativeCancel> MakeNativeCancel(QSqlDatabase db)
{
    if (auto *lite = static_cast<sqlite3 *>(HandleOf(db, "sqlite3*")))
        return std::make_shared<TSqliteCancel>(lite);
    if (void *pg = HandleOf(db, "PGconn*")) {
        auto get = reinterpret_cast<void *(*)(void *)>(ClientSymbol(PqLibrary, "PQgetCancel"));
        void *cancelFn = ClientSymbol(PqLibrary, "PQcancel");
        void *freeFn = ClientSymbol(PqLibrary, "PQfreeCancel");
        if (!get || !cancelFn || !freeFn)
            return nullptr;
        void *c = get(pg);
        return c ? std::make_shared<TPgCancel>(c, cancelFn, freeFn) : nullptr;
    }
    if (db.isValid() && db.driver() && db.driverName() == QLatin1String("QIBASE")) {
        const QVariant h = db.driver()->handle();
        void *fn = ClientSymbol(FbLibrary, "fb_cancel_operation");
        if (!fn || !h.isValid() || h.metaType().sizeOf() != int(sizeof(unsigned int)))
            return nullptr;
        const unsigned int handle = *static_cast<const unsigned int *>(h.constData());
        return handle ? std::make_shared<TFbCancel>(handle, fn) : nullptr;
    }
    return nullptr;
}

namespace {

// The start of the client library's MYSQL_FIELD, which has kept this order in
// every version; fields are reached through mysql_fetch_field_direct, never by stride.
struct TMyFieldHead {
    const char *Name;
    const char *OrgName;
    const char *Table;
    const char *OrgTable;
    const char *Db;
};

// Firebird's XSQLVAR and XSQLDA (version 1), as the client's header lays them out.
struct TFbSqlVar {
    short SqlType, SqlScale, SqlSubType, SqlLen;
    char *SqlData;
    short *SqlInd;
    short SqlNameLength;
    char SqlName[32];
    short RelNameLength;
    char RelName[32];
    short OwnNameLength;
    char OwnName[32];
    short AliasNameLength;
    char AliasName[32];
};
struct TFbSqlDa {
    short Version;
    char SqlDaId[8];
    int SqlDaBc;
    short SqlN;
    short SqlD;
    TFbSqlVar SqlVar[1];
};
constexpr short FbSqlDaVersion1 = 1;
constexpr short FbSqlBlob = 520;

QString Utf8OrEmpty(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

QVector<TColumnOrigin> SqliteOrigins(sqlite3_stmt *st)
{
    QVector<TColumnOrigin> out(sqlite3_column_count(st));
    for (int i = 0; i < out.size(); ++i) {
        TColumnOrigin &o = out[i];
        o.Known = true;
        o.Name = Utf8OrEmpty(sqlite3_column_name(st, i));
        o.Schema = Utf8OrEmpty(sqlite3_column_database_name(st, i));
        o.Table = Utf8OrEmpty(sqlite3_column_table_name(st, i));
        o.Column = Utf8OrEmpty(sqlite3_column_origin_name(st, i));
    }
    return out;
}

QVector<TColumnOrigin> PgOrigins(void *res)
{
    auto nfields = reinterpret_cast<int (*)(const void *)>(ClientSymbol(PqLibrary, "PQnfields"));
    auto ftable = reinterpret_cast<unsigned int (*)(const void *, int)>(ClientSymbol(PqLibrary, "PQftable"));
    auto ftablecol = reinterpret_cast<int (*)(const void *, int)>(ClientSymbol(PqLibrary, "PQftablecol"));
    if (!nfields || !ftable || !ftablecol)
        return {};
    QVector<TColumnOrigin> out(nfields(res));
    for (int i = 0; i < out.size(); ++i) {
        out[i].Known = true;
        out[i].TableOid = ftable(res, i);
        out[i].ColumnNumber = ftablecol(res, i);
    }
    return out;
}

QVector<TColumnOrigin> MyOrigins(void *res)
{
    auto count = reinterpret_cast<unsigned int (*)(void *)>(MyClientSymbol("mysql_num_fields"));
    auto field = reinterpret_cast<const TMyFieldHead *(*)(void *, unsigned int)>(MyClientSymbol("mysql_fetch_field_direct"));
    if (!count || !field)
        return {};
    QVector<TColumnOrigin> out(int(count(res)));
    for (int i = 0; i < out.size(); ++i) {
        const TMyFieldHead *f = field(res, unsigned(i));
        if (!f)
            return {};
        out[i].Known = true;
        out[i].Schema = Utf8OrEmpty(f->Db);
        out[i].Table = Utf8OrEmpty(f->OrgTable);
        out[i].Column = Utf8OrEmpty(f->OrgName);
        if (out[i].Table.isEmpty())
            out[i].Column.clear();
    }
    return out;
}

QVector<TColumnOrigin> FbOrigins(unsigned int stmt, int columns)
{
    using TDescribe = intptr_t (*)(intptr_t *, unsigned int *, unsigned short, void *);
    auto describe = reinterpret_cast<TDescribe>(ClientSymbol(FbLibrary, "isc_dsql_describe"));
    if (!describe || !stmt || columns <= 0)
        return {};
    QByteArray buffer(int(sizeof(TFbSqlDa) + (columns - 1) * sizeof(TFbSqlVar)), '\0');
    auto *da = reinterpret_cast<TFbSqlDa *>(buffer.data());
    da->Version = FbSqlDaVersion1;
    da->SqlN = short(columns);
    intptr_t status[20] = {0};
    describe(status, &stmt, 1, da);
    if ((status[0] == 1 && status[1] != 0) || da->SqlD != columns)
        return {};
    QVector<TColumnOrigin> out(columns);
    for (int i = 0; i < columns; ++i) {
        const TFbSqlVar &v = da->SqlVar[i];
        TColumnOrigin &o = out[i];
        o.Known = true;
        o.Table = QString::fromUtf8(v.RelName, qBound(0, int(v.RelNameLength), 32)).trimmed();
        o.Column = QString::fromUtf8(v.SqlName, qBound(0, int(v.SqlNameLength), 32)).trimmed();
        if (o.Table.isEmpty())
            o.Column.clear();
        if ((v.SqlType & ~1) == FbSqlBlob)
            o.BlobSubType = v.SqlSubType;
    }
    return out;
}

} // namespace

QVector<TColumnOrigin> NativeColumnOrigins(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    const QSqlDriver *driver = query.driver();
    if (!result || !driver || !query.isActive())
        return {};
    const QVariant h = result->handle();
    switch (driver->dbmsType()) {
    case QSqlDriver::SQLite:
        if (auto *st = static_cast<sqlite3_stmt *>(PointerHandle(h, "sqlite3_stmt*")))
            return SqliteOrigins(st);
        return {};
    case QSqlDriver::PostgreSQL:
        if (void *res = PointerHandle(h, "PGresult*"))
            return PgOrigins(res);
        return {};
    case QSqlDriver::MySqlServer:
        if (void *res = PointerHandle(h, "MYSQL_RES*"))
            return MyOrigins(res);
        return {};
    case QSqlDriver::Interbase:
        if (h.isValid() && h.metaType().sizeOf() == qsizetype(sizeof(unsigned int)))
            return FbOrigins(*static_cast<const unsigned int *>(h.constData()), query.record().count());
        return {};
    default:
        return {};
    }
}

bool ResolveColumnOrigins(QSqlDatabase db, QVector<TColumnOrigin> &origins)
{
    if (!db.isValid() || !db.driver())
        return false;
    const QSqlDriver::DbmsType type = db.driver()->dbmsType();
    QSqlQuery q(db);
    if (type == QSqlDriver::PostgreSQL) {
        // One catalogue read for every relation of the result; the ids are numbers, never text.
        QStringList ids;
        for (const TColumnOrigin &o : origins)
            if (o.Known && o.TableOid && o.ColumnNumber > 0 && !ids.contains(QString::number(o.TableOid)))
                ids << QString::number(o.TableOid);
        if (ids.isEmpty())
            return true;
        // Only tables (plain or partitioned) are base tables; a view's columns stay without origin.
        if (!q.exec(QStringLiteral("SELECT c.oid::bigint, a.attnum, n.nspname, c.relname, a.attname FROM pg_class c "
                                   "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid "
                                   "WHERE c.oid IN (%1) AND a.attnum > 0 AND c.relkind IN ('r', 'p')")
                        .arg(ids.join(QLatin1Char(',')))))
            return false;
        while (q.next())
            for (TColumnOrigin &o : origins)
                if (o.Known && o.TableOid == q.value(0).toUInt() && o.ColumnNumber == q.value(1).toInt()) {
                    o.Schema = q.value(2).toString();
                    o.Table = q.value(3).toString();
                    o.Column = q.value(4).toString();
                }
        return true;
    }
    if (type != QSqlDriver::Interbase && type != QSqlDriver::MySqlServer)
        return true;
    // These drivers name a view as the origin of its columns: such columns have no base table.
    QHash<QString, bool> isView;
    for (TColumnOrigin &o : origins) {
        if (!o.Known || o.Table.isEmpty())
            continue;
        const QString id = o.Schema + QLatin1Char('.') + o.Table;
        if (!isView.contains(id)) {
            if (type == QSqlDriver::Interbase) {
                q.prepare(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ? AND RDB$VIEW_BLR IS NOT NULL"));
            } else {
                q.prepare(QStringLiteral("SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? "
                                         "AND TABLE_TYPE = 'VIEW'"));
                q.addBindValue(o.Schema);
            }
            q.addBindValue(o.Table);
            if (!q.exec())
                return false;
            isView.insert(id, q.next());
            q.finish();
        }
        if (isView.value(id)) {
            o.Table.clear();
            o.Column.clear();
        }
    }
    return true;
}

} // namespace qv
