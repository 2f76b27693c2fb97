/*
 * Runs SQL text and prepared statements on a connection handle that the Qt driver owns, through
 * the pointers of MyClient. Text goes out with Send and is answered in Finish, with FPending
 * marking the time between them; Send, Prepare, Execute and LoadData read an outstanding answer
 * first, since the connection carries one statement at a time. A prepared statement goes through
 * Prepare, Bind* and Execute, and FBinds keeps its values between runs. LoadData plugs a callback
 * into the client library for the length of one Run.
 */
#include "platform/MyStatement.h"

#include "platform/ConnectionNative.h"
#include "platform/MyClient.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qv {

namespace {

// The row a multi-row INSERT's message names: the number it ends with.
qint64 TrailingNumber(const QString &message)
{
    // Walks back over the ASCII digits at the end: "... at row 3" gives 3, a message ending in
    // anything else gives 0. isDigit alone would also take the digits of other scripts. At most 11
    // digits are accepted, which always fit a qint64.
    qsizetype i = message.size();
    while (i > 0 && message[i - 1].isDigit() && message[i - 1].unicode() < 128)
        --i;
    return i < message.size() && message.size() - i < 12 ? message.mid(i).toLongLong() : 0;
}

// The bytes LOAD DATA LOCAL INFILE reads, whatever file the server names;
// without them (null user data) the server is refused any file.
struct TInfileFeed {
    // Borrowed: the function must live until the handler is taken off the connection.
    const TMyStatement::TLoadPull *Pull = nullptr;
};
// A nonzero return makes the client library give up the load; this is how null user data refuses
// the server.
int FeedInit(void **feed, const char *, void *userData)
{
    *feed = userData;
    return userData ? 0 : 1;
}
// Called repeatedly until it returns 0, the end of the data.
int FeedRead(void *feed, char *buffer, unsigned size)
{
    return int((*static_cast<TInfileFeed *>(feed)->Pull)(buffer, size));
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
    // The fields follow the library's order, so none may be moved, added or dropped. With 8-byte
    // pointers and longs they add up to the 112 bytes Prepare asserts: 64 for the first eight
    // pointers, 24 for three longs, 8 for two unsigned, 4 for the type, 4 for the chars and 8 for
    // Extension.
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
    // Null by default, so a placeholder that was never bound is sent as NULL.
    int BufferType = MyTypeNull;
    char ErrorValue = 0;
    char IsUnsigned = 0;
    char LongDataUsed = 0;
    char IsNullValue = 0;
    void *Extension = nullptr;
};

TMyStatement::TMyStatement(const QSqlDatabase &db)
{
    // Without the query functions the handle stays null, and Send, Prepare and LoadData then
    // refuse.
    if (MyClient().QueryOk())
        FHandle = NativeHandle(db, "MYSQL*");
}

TMyStatement::~TMyStatement()
{
    // An unread answer would keep the Qt driver from using the connection afterwards. The handle
    // itself stays open, as it is the driver's.
    if (FPending) {
        TMyRefusal ignored;
        Finish(&ignored);
    }
    if (FStmt)
        MyClient().StmtClose(FStmt);
}

bool TMyStatement::Prepare(std::string_view sql, int params, TMyRefusal *refusal)
{
    static_assert(sizeof(void *) != 8 || sizeof(TBind) == 112, "the layout of MYSQL_BIND");
    if (!FHandle || !MyClient().StmtOk()) {
        refusal->Message = QStringLiteral("the client library cannot prepare statements");
        return false;
    }
    // A refusal here is that of the statement sent before; sql is then not prepared.
    if (FPending && !Finish(refusal))
        return false;
    if (FStmt) {
        MyClient().StmtClose(FStmt);
        FStmt = nullptr;
    }
    FStmt = MyClient().StmtInit(FHandle);
    if (!FStmt) {
        Refusal(refusal);
        return false;
    }
    // The count must match because the library reads one TBind per placeholder out of FBinds.
    if (MyClient().StmtPrepare(FStmt, sql.data(), static_cast<unsigned long>(sql.size())) != 0
        || MyClient().StmtParamCount(FStmt) != static_cast<unsigned long>(params)) {
        // The error text belongs to FStmt, so it is copied before the close.
        StatementRefusal(refusal);
        MyClient().StmtClose(FStmt);
        FStmt = nullptr;
        return false;
    }
    // The vectors are sized only here: binds hold pointers into both, which would dangle if either
    // grew after a Bind*.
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
    // The value is copied into the object, so unlike the bytes given to BindText it need not
    // outlive the call.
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
    // The library reads the length through a pointer during Execute, so it points at the
    // LengthValue of the same element.
    b.LengthValue = b.BufferLength;
    b.Length = &b.LengthValue;
}

void TMyStatement::BindBytes(int i, std::string_view bytes)
{
    // Bound like text, but as a blob the server takes the bytes without converting them from the
    // connection's character set.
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
    // Bound anew for each run, as Bind* may have replaced elements of FBinds since. A placeholder
    // not set again keeps its last value.
    if (MyClient().StmtBindParam(FStmt, FBinds.data()) != 0 || MyClient().StmtExecute(FStmt) != 0) {
        StatementRefusal(refusal);
        return false;
    }
    return true;
}

void TMyStatement::StatementRefusal(TMyRefusal *refusal) const
{
    refusal->Code = MyClient().StmtErrno(FStmt);
    refusal->Message = QString::fromUtf8(MyClient().StmtError(FStmt));
    refusal->Row = TrailingNumber(refusal->Message);
}

void TMyStatement::AppendQuoted(std::string &out, std::string_view text) const
{
    const size_t at = out.size();
    // Room for the worst case: every byte escaped to two, the zero byte the library adds, and two
    // quotes. For a'b that is 9 bytes; the escaped text takes n = 4, the closing quote lands at
    // offset 5, and the last resize keeps 6.
    out.resize(at + 2 * text.size() + 3);
    out[at] = '\'';
    const unsigned long n = MyClient().Escape(FHandle, out.data() + at + 1, text.data(), static_cast<unsigned long>(text.size()));
    out[at + 1 + n] = '\'';
    out.resize(at + n + 2);
}

void TMyStatement::Refusal(TMyRefusal *refusal) const
{
    refusal->Code = MyClient().Errno(FHandle);
    refusal->Message = QString::fromUtf8(MyClient().Error(FHandle));
    refusal->Row = TrailingNumber(refusal->Message);
}

bool TMyStatement::Send(std::string_view sql, TMyRefusal *refusal)
{
    if (!FHandle) {
        refusal->Message = QStringLiteral("the connection is not a MySQL connection");
        return false;
    }
    // The refusal of an earlier statement can come out of this call, and sql is then not sent. A
    // caller who must tell them apart calls Finish first.
    if (FPending && !Finish(refusal))
        return false;
    if (MyClient().SendQuery(FHandle, sql.data(), static_cast<unsigned long>(sql.size())) != 0) {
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
    // Cleared before the read, so that after a failure neither the next call nor the destructor
    // waits for the same answer again.
    FPending = false;
    if (MyClient().ReadResult(FHandle) != 0) {
        Refusal(refusal);
        return false;
    }
    // A statement with rows (a trigger's SELECT cannot, but a caller's may) leaves them to be read.
    if (void *res = MyClient().StoreResult(FHandle))
        MyClient().FreeResult(res);
    return true;
}

bool TMyStatement::CanLoadData() const
{
    return FHandle && MyClient().LoadOk();
}

bool TMyStatement::LoadData(std::string_view sql, std::string_view data, qint64 *rows, unsigned *warnings, TMyRefusal *refusal)
{
    // Each call copies the front of data and cuts it off: 10 bytes read with a size of 4 come as
    // 4, 4, 2 and then 0, the end.
    const TLoadPull pull = [&data](char *buffer, size_t size) {
        const size_t n = std::min(size, data.size());
        std::memcpy(buffer, data.data(), n);
        data.remove_prefix(n);
        return n;
    };
    return LoadData(sql, pull, rows, warnings, refusal);
}

bool TMyStatement::LoadData(std::string_view sql, const TLoadPull &pull, qint64 *rows, unsigned *warnings, TMyRefusal *refusal)
{
    if (!CanLoadData()) {
        refusal->Message = QStringLiteral("the client library cannot load data from memory");
        return false;
    }
    if (FPending && !Finish(refusal))
        return false;
    // The library keeps only the address of this local, so the handler must be reset before every
    // return that follows Run, a refused one included.
    TInfileFeed feed{&pull};
    const unsigned on = 1;
    MyClient().Options(FHandle, MyOptLocalInfile, &on);
    MyClient().SetInfileHandler(FHandle, FeedInit, FeedRead, FeedEnd, FeedError, &feed);
    const bool ok = Run(sql, refusal);
    // The connection must never send a file of the disk on the server's word.
    MyClient().SetInfileHandler(FHandle, FeedInit, FeedRead, FeedEnd, FeedError, nullptr);
    // The two counts describe the connection's latest statement, so they are read before anything
    // else is sent; after a refusal the caller's variables are untouched.
    if (!ok)
        return false;
    *rows = qint64(MyClient().AffectedRows(FHandle));
    *warnings = MyClient().WarningCount(FHandle);
    return true;
}

qint64 TMyStatement::Variable(const char *name, qint64 fallback)
{
    // A pending answer is left for its own Finish, which would otherwise lose its refusal; the
    // caller gets the fallback meanwhile.
    if (!FHandle || FPending)
        return fallback;
    const std::string sql = std::string("SELECT @@") + name;
    if (MyClient().SendQuery(FHandle, sql.data(), static_cast<unsigned long>(sql.size())) != 0 || MyClient().ReadResult(FHandle) != 0)
        return fallback;
    qint64 value = fallback;
    if (void *res = MyClient().StoreResult(FHandle)) {
        if (char **row = MyClient().FetchRow(res); row && row[0])
            value = QByteArray(row[0]).toLongLong();
        MyClient().FreeResult(res);
    }
    return value;
}

} // namespace qv
