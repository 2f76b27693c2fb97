// The COPY statements of a script, as psql runs them.
#include "platform/ConnectionNative.h"
#include "platform/PgCopy.h"
#include "platform/ScriptText.h"

#include <functional>

namespace qv {

namespace {

// libpq's ExecStatusType values.
constexpr int PgresEmptyQuery = 0, PgresCommandOk = 1, PgresTuplesOk = 2, PgresCopyOut = 3, PgresCopyIn = 4;
// Rows go to the server in pieces of this size, a cancel is seen between two.
constexpr qsizetype CopyPiece = 1 << 20;

// Entry points of libpq as plain pointers; connections and results travel as void *, so no libpq
// header is needed. Ok leaves out CmdTuples, the one pointer that may stay null: without it only
// the count of affected rows is lost.
struct TPqCopy {
    void *(*Exec)(void *, const char *) = nullptr;
    int (*Status)(const void *) = nullptr;
    void (*Clear)(void *) = nullptr;
    void *(*GetResult)(void *) = nullptr;
    char *(*ResultError)(const void *) = nullptr;
    char *(*ErrorMessage)(const void *) = nullptr;
    int (*PutCopyData)(void *, const char *, int) = nullptr;
    int (*PutCopyEnd)(void *, const char *) = nullptr;
    int (*GetCopyData)(void *, char **, int) = nullptr;
    void (*FreeMem)(void *) = nullptr;
    char *(*CmdTuples)(void *) = nullptr;
    bool Ok() const
    {
        return Exec && Status && Clear && GetResult && ResultError && ErrorMessage && PutCopyData && PutCopyEnd && GetCopyData && FreeMem;
    }
};

// The pointers are looked up by name at the first call and kept from then on; the language runs
// this initialisation once even when several threads arrive together.
const TPqCopy &Pq()
{
    static const TPqCopy pq = [] {
        TPqCopy p;
        p.Exec = reinterpret_cast<decltype(p.Exec)>(PqFunction("PQexec"));
        p.Status = reinterpret_cast<decltype(p.Status)>(PqFunction("PQresultStatus"));
        p.Clear = reinterpret_cast<decltype(p.Clear)>(PqFunction("PQclear"));
        p.GetResult = reinterpret_cast<decltype(p.GetResult)>(PqFunction("PQgetResult"));
        p.ResultError = reinterpret_cast<decltype(p.ResultError)>(PqFunction("PQresultErrorMessage"));
        p.ErrorMessage = reinterpret_cast<decltype(p.ErrorMessage)>(PqFunction("PQerrorMessage"));
        p.PutCopyData = reinterpret_cast<decltype(p.PutCopyData)>(PqFunction("PQputCopyData"));
        p.PutCopyEnd = reinterpret_cast<decltype(p.PutCopyEnd)>(PqFunction("PQputCopyEnd"));
        p.GetCopyData = reinterpret_cast<decltype(p.GetCopyData)>(PqFunction("PQgetCopyData"));
        p.FreeMem = reinterpret_cast<decltype(p.FreeMem)>(PqFunction("PQfreemem"));
        p.CmdTuples = reinterpret_cast<decltype(p.CmdTuples)>(PqFunction("PQcmdTuples"));
        return p;
    }();
    return pq;
}

// The COPY states count as failures here, as does the -1 that stands for no result, so RunWithRows
// rules out PgresCopyIn and PgresCopyOut itself before it notes a message.
bool IsFailure(int status)
{
    return status != PgresEmptyQuery && status != PgresCommandOk && status != PgresTuplesOk;
}

// The next piece of a COPY's rows; an empty one at their end.
using TRowPiece = std::function<QByteArrayView()>;

// Runs sql, feeds or drains the COPY it opens, then reads results until PQgetResult gives null,
// which libpq needs before the connection takes another command. The outcome is false as soon as
// one message was noted. *error is written on failure only, and *affected only when a command
// reports a number, so the caller sets its starting value.
bool RunWithRows(const QSqlDatabase &db, const QByteArray &sql, const TRowPiece &nextPiece, const std::atomic_bool *cancel,
                 QString *error, qint64 *affected)
{
    void *conn = NativeHandle(db, "PGconn*");
    const TPqCopy &pq = Pq();
    if (!conn || !pq.Ok()) {
        *error = QStringLiteral("COPY is not available on this connection");
        return false;
    }
    QString failure;
    // Keeps the first message only: later ones mostly follow from the first fault and would hide
    // it.
    auto note = [&](const char *message) {
        if (failure.isEmpty())
            failure = QString::fromUtf8(message).trimmed();
    };
    // The rows the command reports ("COPY 2", "INSERT 0 3"); empty for one that reports none.
    auto count = [&](void *r) {
        // A query ends in PgresTuplesOk and is not counted. PQcmdTuples gives text: "2" after COPY
        // 2, empty after CREATE TABLE, which fails the conversion and leaves *affected alone.
        if (!affected || !pq.CmdTuples || pq.Status(r) != PgresCommandOk)
            return;
        bool ok = false;
        const qint64 n = QByteArray(pq.CmdTuples(r)).toLongLong(&ok);
        if (ok)
            *affected = n;
    };
    void *res = pq.Exec(conn, sql.constData());
    int status = res ? pq.Status(res) : -1;
    if (!res)
        note(pq.ErrorMessage(conn));
    else if (IsFailure(status) && status != PgresCopyIn && status != PgresCopyOut)
        note(pq.ResultError(res));
    if (res) {
        count(res);
        pq.Clear(res);
    }
    if (status == PgresCopyIn) {
        bool sent = true;
        for (QByteArrayView piece = nextPiece(); sent && !piece.isEmpty(); piece = nextPiece()) {
            if (cancel && cancel->load()) {
                // A text here makes the server fail the COPY. Its refusal comes back as an error
                // result, which the loop over the results notes, so nothing is noted at this
                // point.
                pq.PutCopyEnd(conn, "canceled by the user");
                sent = false;
                break;
            }
            if (pq.PutCopyData(conn, piece.data(), int(piece.size())) != 1) {
                note(pq.ErrorMessage(conn));
                sent = false;
            }
        }
        // A null text ends the data normally. After a failed PutCopyData this is skipped, and the
        // loop over the results closes the COPY that is still open.
        if (sent && pq.PutCopyEnd(conn, nullptr) != 1)
            note(pq.ErrorMessage(conn));
    } else if (status == PgresCopyOut) {
        char *buffer = nullptr;
        // With 0 as last argument the call waits for a row. A negative value means the end or an
        // error; each row's buffer belongs to libpq and goes back through PQfreemem.
        while (pq.GetCopyData(conn, &buffer, 0) >= 0) {
            pq.FreeMem(buffer);
            buffer = nullptr;
        }
    }
    // Every result left: the COPY's own outcome, and whatever a broken link left behind.
    while (void *r = pq.GetResult(conn)) {
        const int st = pq.Status(r);
        if (IsFailure(st) && st != PgresCopyIn && st != PgresCopyOut)
            note(pq.ResultError(r));
        count(r);
        pq.Clear(r);
        // A COPY still open here lost its rows on the way: end it, so nothing waits.
        if (st == PgresCopyIn) {
            note("the rows could not be sent");
            // When the COPY cannot be ended, PQgetResult would report PgresCopyIn again and again,
            // so the loop is left.
            if (pq.PutCopyEnd(conn, "the rows could not be sent") != 1)
                break;
            continue;
        }
        if (st == PgresCopyOut) {
            char *buffer = nullptr;
            while (pq.GetCopyData(conn, &buffer, 0) >= 0)
                pq.FreeMem(buffer);
        }
    }
    if (failure.isEmpty())
        return true;
    *error = failure;
    return false;
}

} // namespace

bool PgRunScriptStatement(const QSqlDatabase &db, const QByteArray &sql, const QByteArray &rows, const std::atomic_bool *cancel,
                          QString *error, qint64 *affected)
{
    // Offset of the next piece. Rows of 2,500,000 bytes go as 1,048,576, 1,048,576 and 402,848
    // bytes, then an empty view ends the sending. A piece may stop inside a line; COPY joins the
    // stream again.
    qsizetype at = 0;
    return RunWithRows(db, sql, [&]() {
        const QByteArrayView piece = QByteArrayView(rows).sliced(at, std::min(CopyPiece, rows.size() - at));
        at += piece.size();
        return piece;
    }, cancel, error, affected);
}

bool PgRunScriptStatement(const QSqlDatabase &db, const QByteArray &sql, QStringView rows, const std::atomic_bool *cancel,
                          QString *error, qint64 *affected)
{
    // The rows are made bytes a piece at a time, never all at once.
    qsizetype at = 0;
    // Declared outside the lambda because the returned view points into it. Each piece overwrites
    // the one before, which RunWithRows has sent by then.
    QByteArray bytes;
    return RunWithRows(db, sql, [&]() {
        qsizetype end = std::min(at + CopyPiece, rows.size());
        // A pair of surrogates stays whole.
        if (end < rows.size() && end > at + 1 && rows[end - 1].isHighSurrogate())
            --end;
        bytes = ScriptTextBytes(rows.sliced(at, end - at));
        at = end;
        return QByteArrayView(bytes);
    }, cancel, error, affected);
}

} // namespace qv
