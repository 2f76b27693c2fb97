#include "platform/MyStatement.h"

#include "platform/ConnectionNative.h"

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
    bool Ok() const { return Escape && SendQuery && ReadResult && StoreResult && FetchRow && FreeResult && Errno && Error; }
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

} // namespace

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
