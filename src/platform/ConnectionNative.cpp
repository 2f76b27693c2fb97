#include "platform/ConnectionNative.h"

#include <QSqlDriver>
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
    for (const char *lib : MyLibraries)
        if (void *sym = ClientSymbol(lib, name))
            return sym;
    return nullptr;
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

// The driver's handle when it is of the named type. Qt names a pointer to a
// typedef'd struct after the struct ("pg_conn*" for PGconn*), so both spellings count.
void *HandleOf(QSqlDatabase db, const char *typeName)
{
    static const std::pair<const char *, const char *> Aliases[] = {
        {"PGconn*", "pg_conn*"}, {"MYSQL*", "st_mysql*"}, {"sqlite3*", "sqlite3*"}};
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !h.typeName())
        return nullptr;
    bool match = qstrcmp(h.typeName(), typeName) == 0;
    for (const auto &[name, alias] : Aliases)
        match = match || (qstrcmp(name, typeName) == 0 && qstrcmp(h.typeName(), alias) == 0);
    if (!match || h.metaType().sizeOf() != qsizetype(sizeof(void *)))
        return nullptr;
    return *static_cast<void *const *>(h.constData());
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

} // namespace qv
