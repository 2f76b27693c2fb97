#include "platform/MyStatement.h"

#include "platform/ConnectionNative.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qv {

namespace {

struct TMyApi {
    unsigned long (*Escape)(void *, char *, const char *, unsigned long) = nullptr;
    int (*SendQuery)(void *, const char *, unsigned long) = nullptr;
    int (*ReadResult)(void *) = nullptr;
    void *(*StoreResult)(void *) = nullptr;
    char **(*FetchRow)(void *) = nullptr;
    void (*FreeResult)(void *) = nullptr;
    unsigned (*Errno)(void *) = nullptr;
    const char *(*Error)(void *) = nullptr;
    void *(*StmtInit)(void *) = nullptr;
    int (*StmtPrepare)(void *, const char *, unsigned long) = nullptr;
    unsigned long (*StmtParamCount)(void *) = nullptr;
    char (*StmtBindParam)(void *, void *) = nullptr;
    int (*StmtExecute)(void *) = nullptr;
    char (*StmtClose)(void *) = nullptr;
    unsigned (*StmtErrno)(void *) = nullptr;
    const char *(*StmtError)(void *) = nullptr;
    int (*Options)(void *, int, const void *) = nullptr;
    void (*SetInfileHandler)(void *, int (*)(void **, const char *, void *), int (*)(void *, char *, unsigned),
                             void (*)(void *), int (*)(void *, char *, unsigned), void *) = nullptr;
    unsigned (*WarningCount)(void *) = nullptr;
    unsigned long long (*AffectedRows)(void *) = nullptr;
    bool Ok() const { return Escape && SendQuery && ReadResult && StoreResult && FetchRow && FreeResult && Errno && Error; }
    bool StmtOk() const
    {
        return StmtInit && StmtPrepare && StmtParamCount && StmtBindParam && StmtExecute && StmtClose && StmtErrno && StmtError;
    }
};

const TMyApi &Api()
{
    static const TMyApi api = [] {
        TMyApi a;
        a.Escape = reinterpret_cast<decltype(a.Escape)>(MyFunction("mysql_real_escape_string"));
        a.SendQuery = reinterpret_cast<decltype(a.SendQuery)>(MyFunction("mysql_send_query"));
        a.ReadResult = reinterpret_cast<decltype(a.ReadResult)>(MyFunction("mysql_read_query_result"));
        a.StoreResult = reinterpret_cast<decltype(a.StoreResult)>(MyFunction("mysql_store_result"));
        a.FetchRow = reinterpret_cast<decltype(a.FetchRow)>(MyFunction("mysql_fetch_row"));
        a.FreeResult = reinterpret_cast<decltype(a.FreeResult)>(MyFunction("mysql_free_result"));
        a.Errno = reinterpret_cast<decltype(a.Errno)>(MyFunction("mysql_errno"));
        a.Error = reinterpret_cast<decltype(a.Error)>(MyFunction("mysql_error"));
        a.StmtInit = reinterpret_cast<decltype(a.StmtInit)>(MyFunction("mysql_stmt_init"));
        a.StmtPrepare = reinterpret_cast<decltype(a.StmtPrepare)>(MyFunction("mysql_stmt_prepare"));
        a.StmtParamCount = reinterpret_cast<decltype(a.StmtParamCount)>(MyFunction("mysql_stmt_param_count"));
        a.StmtBindParam = reinterpret_cast<decltype(a.StmtBindParam)>(MyFunction("mysql_stmt_bind_param"));
        a.StmtExecute = reinterpret_cast<decltype(a.StmtExecute)>(MyFunction("mysql_stmt_execute"));
        a.StmtClose = reinterpret_cast<decltype(a.StmtClose)>(MyFunction("mysql_stmt_close"));
        a.StmtErrno = reinterpret_cast<decltype(a.StmtErrno)>(MyFunction("mysql_stmt_errno"));
        a.StmtError = reinterpret_cast<decltype(a.StmtError)>(MyFunction("mysql_stmt_error"));
        a.Options = reinterpret_cast<decltype(a.Options)>(MyFunction("mysql_options"));
        a.SetInfileHandler = reinterpret_cast<decltype(a.SetInfileHandler)>(MyFunction("mysql_set_local_infile_handler"));
        a.WarningCount = reinterpret_cast<decltype(a.WarningCount)>(MyFunction("mysql_warning_count"));
        a.AffectedRows = reinterpret_cast<decltype(a.AffectedRows)>(MyFunction("mysql_affected_rows"));
        return a;
    }();
    return api;
}

// The row a multi-row INSERT's message names: the number it ends with.
qint64 TrailingNumber(const QString &message)
{
    qsizetype i = message.size();
    while (i > 0 && message[i - 1].isDigit() && message[i - 1].unicode() < 128)
        --i;
    return i < message.size() && message.size() - i < 12 ? message.mid(i).toLongLong() : 0;
}

// The bytes LOAD DATA LOCAL INFILE reads, whatever file the server names;
// without them (null user data) the server is refused any file.
struct TInfileFeed {
    const char *Data = nullptr;
    size_t Left = 0;
};
int FeedInit(void **feed, const char *, void *userData)
{
    *feed = userData;
    return userData ? 0 : 1;
}
int FeedRead(void *feed, char *buffer, unsigned size)
{
    auto *f = static_cast<TInfileFeed *>(feed);
    const size_t n = std::min(size_t(size), f->Left);
    std::memcpy(buffer, f->Data, n);
    f->Data += n;
    f->Left -= n;
    return int(n);
}
void FeedEnd(void *) {}
int FeedError(void *, char *message, unsigned size)
{
    std::snprintf(message, size, "the program sends no file");
    return 2000; // the client library's unknown error
}
const int MyOptLocalInfile = 8;

// The client library's field types a value is bound as.
enum : int { MyTypeNull = 6, MyTypeLongLong = 8, MyTypeBlob = 252, MyTypeString = 254 };

} // namespace

// One value bound to a prepared statement, laid out as the client library's
// MYSQL_BIND (its ABI, stable across the library's versions 3.x).
struct TMyStatement::TBind {
    unsigned long *Length = nullptr;
    char *IsNull = nullptr;
    void *Buffer = nullptr;
    char *Error = nullptr;
    unsigned char *RowPtr = nullptr;
    void *StoreParamFunc = nullptr;
    void *FetchResult = nullptr;
    void *SkipResult = nullptr;
    unsigned long BufferLength = 0;
    unsigned long Offset = 0;
    unsigned long LengthValue = 0;
    unsigned Flags = 0;
    unsigned PackLength = 0;
    int BufferType = MyTypeNull;
    char ErrorValue = 0;
    char IsUnsigned = 0;
    char LongDataUsed = 0;
    char IsNullValue = 0;
    void *Extension = nullptr;
};

TMyStatement::TMyStatement(const QSqlDatabase &db)
{
    if (Api().Ok())
        FHandle = NativeHandle(db, "MYSQL*");
}

TMyStatement::~TMyStatement()
{
    if (FPending) {
        TMyRefusal ignored;
        Finish(&ignored);
    }
    if (FStmt)
        Api().StmtClose(FStmt);
}

bool TMyStatement::Prepare(std::string_view sql, int params, TMyRefusal *refusal)
{
    static_assert(sizeof(void *) != 8 || sizeof(TBind) == 112, "the layout of MYSQL_BIND");
    if (!FHandle || !Api().StmtOk()) {
        refusal->Message = QStringLiteral("the client library cannot prepare statements");
        return false;
    }
    if (FPending && !Finish(refusal))
        return false;
    if (FStmt) {
        Api().StmtClose(FStmt);
        FStmt = nullptr;
    }
    FStmt = Api().StmtInit(FHandle);
    if (!FStmt) {
        Refusal(refusal);
        return false;
    }
    if (Api().StmtPrepare(FStmt, sql.data(), static_cast<unsigned long>(sql.size())) != 0
        || Api().StmtParamCount(FStmt) != static_cast<unsigned long>(params)) {
        StatementRefusal(refusal);
        Api().StmtClose(FStmt);
        FStmt = nullptr;
        return false;
    }
    FBinds.assign(size_t(params), TBind());
    FIntegers.assign(size_t(params), 0);
    return true;
}

void TMyStatement::BindNull(int i)
{
    TBind &b = FBinds[size_t(i)];
    b = TBind();
    b.BufferType = MyTypeNull;
}

void TMyStatement::BindInteger(int i, qint64 value)
{
    TBind &b = FBinds[size_t(i)];
    b = TBind();
    FIntegers[size_t(i)] = value;
    b.BufferType = MyTypeLongLong;
    b.Buffer = &FIntegers[size_t(i)];
}

void TMyStatement::BindText(int i, std::string_view text)
{
    TBind &b = FBinds[size_t(i)];
    b = TBind();
    b.BufferType = MyTypeString;
    b.Buffer = const_cast<char *>(text.data());
    b.BufferLength = static_cast<unsigned long>(text.size());
    b.LengthValue = b.BufferLength;
    b.Length = &b.LengthValue;
}

void TMyStatement::BindBytes(int i, std::string_view bytes)
{
    BindText(i, bytes);
    FBinds[size_t(i)].BufferType = MyTypeBlob;
}

bool TMyStatement::Execute(TMyRefusal *refusal)
{
    if (!FStmt) {
        refusal->Message = QStringLiteral("no statement was prepared");
        return false;
    }
    if (FPending && !Finish(refusal))
        return false;
    if (Api().StmtBindParam(FStmt, FBinds.data()) != 0 || Api().StmtExecute(FStmt) != 0) {
        StatementRefusal(refusal);
        return false;
    }
    return true;
}

void TMyStatement::StatementRefusal(TMyRefusal *refusal) const
{
    refusal->Code = Api().StmtErrno(FStmt);
    refusal->Message = QString::fromUtf8(Api().StmtError(FStmt));
    refusal->Row = TrailingNumber(refusal->Message);
}

void TMyStatement::AppendQuoted(std::string &out, std::string_view text) const
{
    const size_t at = out.size();
    out.resize(at + 2 * text.size() + 3);
    out[at] = '\'';
    const unsigned long n = Api().Escape(FHandle, out.data() + at + 1, text.data(), static_cast<unsigned long>(text.size()));
    out[at + 1 + n] = '\'';
    out.resize(at + n + 2);
}

void TMyStatement::Refusal(TMyRefusal *refusal) const
{
    refusal->Code = Api().Errno(FHandle);
    refusal->Message = QString::fromUtf8(Api().Error(FHandle));
    refusal->Row = TrailingNumber(refusal->Message);
}

bool TMyStatement::Send(std::string_view sql, TMyRefusal *refusal)
{
    if (!FHandle) {
        refusal->Message = QStringLiteral("the connection is not a MySQL connection");
        return false;
    }
    if (FPending && !Finish(refusal))
        return false;
    if (Api().SendQuery(FHandle, sql.data(), static_cast<unsigned long>(sql.size())) != 0) {
        Refusal(refusal);
        return false;
    }
    FPending = true;
    return true;
}

bool TMyStatement::Finish(TMyRefusal *refusal)
{
    if (!FPending) {
        refusal->Message = QStringLiteral("no statement was sent");
        return false;
    }
    FPending = false;
    if (Api().ReadResult(FHandle) != 0) {
        Refusal(refusal);
        return false;
    }
    // A statement with rows (a trigger's SELECT cannot, but a caller's may) leaves them to be read.
    if (void *res = Api().StoreResult(FHandle))
        Api().FreeResult(res);
    return true;
}

bool TMyStatement::CanLoadData() const
{
    return FHandle && Api().Options && Api().SetInfileHandler && Api().WarningCount && Api().AffectedRows;
}

bool TMyStatement::LoadData(std::string_view sql, std::string_view data, qint64 *rows, unsigned *warnings, TMyRefusal *refusal)
{
    if (!CanLoadData()) {
        refusal->Message = QStringLiteral("the client library cannot load data from memory");
        return false;
    }
    if (FPending && !Finish(refusal))
        return false;
    TInfileFeed feed{data.data(), data.size()};
    const unsigned on = 1;
    Api().Options(FHandle, MyOptLocalInfile, &on);
    Api().SetInfileHandler(FHandle, FeedInit, FeedRead, FeedEnd, FeedError, &feed);
    const bool ok = Run(sql, refusal);
    // The connection must never send a file of the disk on the server's word.
    Api().SetInfileHandler(FHandle, FeedInit, FeedRead, FeedEnd, FeedError, nullptr);
    if (!ok)
        return false;
    *rows = qint64(Api().AffectedRows(FHandle));
    *warnings = Api().WarningCount(FHandle);
    return true;
}

qint64 TMyStatement::Variable(const char *name, qint64 fallback)
{
    if (!FHandle || FPending)
        return fallback;
    const std::string sql = std::string("SELECT @@") + name;
    if (Api().SendQuery(FHandle, sql.data(), static_cast<unsigned long>(sql.size())) != 0 || Api().ReadResult(FHandle) != 0)
        return fallback;
    qint64 value = fallback;
    if (void *res = Api().StoreResult(FHandle)) {
        if (char **row = Api().FetchRow(res); row && row[0])
            value = QByteArray(row[0]).toLongLong();
        Api().FreeResult(res);
    }
    return value;
}

} // namespace qv
