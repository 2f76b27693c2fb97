/*
 * Moves rows in and out of PostgreSQL by COPY and describes statements, calling the libpq the
 * driver loaded through pointers looked up at run time. For a load, AppendPgCopyText and
 * AppendPgCopyBytes write the values and TPgCopyIn sends them in the order Begin, Put, End. For a
 * read, PgCopyOut hands over lines in the form SplitPgCopyLine cuts into cells. The work happens
 * on the driver's own connection, so the results of a COPY are read to the end before control goes
 * back, or the next command would find it busy.
 */
#include "platform/PgCopy.h"

#include "platform/ConnectionNative.h"

#include <QSqlDriver>
#include <cctype>
#include <dlfcn.h>

#include <cstring>

namespace qv {

namespace {

// The libpq entry points, with connections and results as void pointers because no libpq header is
// included. A function the library lacks stays null, so Ok must hold before a load and OutOk
// before PgCopyOut or PgDescribe.
struct TPq {
    void *(*Exec)(void *, const char *) = nullptr;
    int (*Status)(const void *) = nullptr;
    void (*Clear)(void *) = nullptr;
    int (*PutCopyData)(void *, const char *, int) = nullptr;
    int (*PutCopyEnd)(void *, const char *) = nullptr;
    void *(*GetResult)(void *) = nullptr;
    char *(*ResultError)(const void *) = nullptr;
    char *(*ResultErrorField)(const void *, int) = nullptr;
    char *(*ErrorMessage)(const void *) = nullptr;
    int (*GetCopyData)(void *, char **, int) = nullptr;
    void (*FreeMem)(void *) = nullptr;
    void *(*Prepare)(void *, const char *, const char *, int, const unsigned *) = nullptr;
    void *(*DescribePrepared)(void *, const char *) = nullptr;
    int (*NFields)(const void *) = nullptr;
    char *(*FName)(const void *, int) = nullptr;
    unsigned (*FType)(const void *, int) = nullptr;
    unsigned (*FTable)(const void *, int) = nullptr;
    int (*FTableCol)(const void *, int) = nullptr;
    bool Ok() const
    {
        return Exec && Status && Clear && PutCopyData && PutCopyEnd && GetResult && ResultError && ResultErrorField && ErrorMessage;
    }
    bool OutOk() const
    {
        return Ok() && GetCopyData && FreeMem && Prepare && DescribePrepared && NFields && FName && FType && FTable && FTableCol;
    }
};

// The functions of the libpq the driver loaded; the program itself never loads one.
const TPq &Pq()
{
    // Filled once, at the first call, and kept for the life of the program: the driver's library
    // has to be loaded by then.
    static const TPq pq = [] {
        TPq p;
        // RTLD_NOLOAD gives a handle only when the library is already in the process, else null,
        // and the table stays empty.
        void *lib = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
        if (!lib)
            return p;
        p.Exec = reinterpret_cast<decltype(p.Exec)>(dlsym(lib, "PQexec"));
        p.Status = reinterpret_cast<decltype(p.Status)>(dlsym(lib, "PQresultStatus"));
        p.Clear = reinterpret_cast<decltype(p.Clear)>(dlsym(lib, "PQclear"));
        p.PutCopyData = reinterpret_cast<decltype(p.PutCopyData)>(dlsym(lib, "PQputCopyData"));
        p.PutCopyEnd = reinterpret_cast<decltype(p.PutCopyEnd)>(dlsym(lib, "PQputCopyEnd"));
        p.GetResult = reinterpret_cast<decltype(p.GetResult)>(dlsym(lib, "PQgetResult"));
        p.ResultError = reinterpret_cast<decltype(p.ResultError)>(dlsym(lib, "PQresultErrorMessage"));
        p.ResultErrorField = reinterpret_cast<decltype(p.ResultErrorField)>(dlsym(lib, "PQresultErrorField"));
        p.ErrorMessage = reinterpret_cast<decltype(p.ErrorMessage)>(dlsym(lib, "PQerrorMessage"));
        p.GetCopyData = reinterpret_cast<decltype(p.GetCopyData)>(dlsym(lib, "PQgetCopyData"));
        p.FreeMem = reinterpret_cast<decltype(p.FreeMem)>(dlsym(lib, "PQfreemem"));
        p.Prepare = reinterpret_cast<decltype(p.Prepare)>(dlsym(lib, "PQprepare"));
        p.DescribePrepared = reinterpret_cast<decltype(p.DescribePrepared)>(dlsym(lib, "PQdescribePrepared"));
        p.NFields = reinterpret_cast<decltype(p.NFields)>(dlsym(lib, "PQnfields"));
        p.FName = reinterpret_cast<decltype(p.FName)>(dlsym(lib, "PQfname"));
        p.FType = reinterpret_cast<decltype(p.FType)>(dlsym(lib, "PQftype"));
        p.FTable = reinterpret_cast<decltype(p.FTable)>(dlsym(lib, "PQftable"));
        p.FTableCol = reinterpret_cast<decltype(p.FTableCol)>(dlsym(lib, "PQftablecol"));
        dlclose(lib); // the driver keeps the library loaded
        return p;
    }();
    return pq;
}

void *PgHandle(const QSqlDatabase &db)
{
    // The driver's handle type is named after the library's struct (pg_conn*), not after its typedef.
    return NativeHandle(db, "PGconn*");
}

// Result statuses as libpq numbers them, written out for want of its header.
constexpr int PgresCommandOk = 1;
constexpr int PgresCopyOut = 3;
constexpr int PgresCopyIn = 4;

// Reads every result left on the connection, so it is ready for the next command;
// the first failure's message goes to error when it holds none yet.
bool DrainResults(void *conn, QString *error)
{
    // PQgetResult returns null once the command is over; stopping earlier would leave the
    // connection busy. A status other than "command OK" counts as a failure, but the loop goes on
    // and frees the remaining results too.
    const TPq &pq = Pq();
    bool ok = true;
    while (void *r = pq.GetResult(conn)) {
        if (pq.Status(r) != PgresCommandOk) {
            ok = false;
            if (error->isEmpty())
                *error = QString::fromUtf8(pq.ResultError(r)).trimmed();
        }
        pq.Clear(r);
    }
    return ok;
}

} // namespace

bool PgCopyAvailable(const QSqlDatabase &db)
{
    // The handle is asked for first: without one the && leaves Pq alone, whose table is filled
    // only once.
    return PgHandle(db) && Pq().Ok();
}

namespace {

// Whether any of the eight bytes in w is a backslash, a tab, a line feed or a carriage return.
bool HoldsCopyEscape(quint64 w)
{
    constexpr quint64 Ones = 0x0101010101010101ULL, Highs = 0x8080808080808080ULL;
    const auto holds = [](quint64 x, unsigned char c) {
        // The xor turns a byte equal to c into zero. Subtracting one from a zero byte sets its top
        // bit, and ~y rules out bytes whose top bit was set before. For a tab, 0x09 ^ 0x09 is
        // 0x00, which becomes 0xFF, and the mask keeps 0x80. A borrow can mark a neighbouring byte
        // as well, but only when a real match lies below it, so the yes or no is right.
        const quint64 y = x ^ (Ones * c);
        return (y - Ones) & ~y & Highs;
    };
    return holds(w, '\\') | holds(w, '\t') | holds(w, '\n') | holds(w, '\r');
}

} // namespace

// Appends to out without clearing it, and writes no tab between columns and no line feed after a
// row: those are the caller's. Clean stretches are copied in one go; a text of a, tab, b becomes
// the four characters a, backslash, t, b.
void AppendPgCopyText(std::string &out, std::string_view text)
{
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
        const char *run = p;
        // Eight bytes at a time while none needs an escape, then byte by byte.
        for (quint64 w; end - p >= 8; p += 8) {
            // memcpy reads the word at any alignment. On a hit p stays at the start of these eight
            // bytes, and the loop below finds the exact place.
            std::memcpy(&w, p, 8);
            if (HoldsCopyEscape(w))
                break;
        }
        while (p < end && *p != '\\' && *p != '\t' && *p != '\n' && *p != '\r')
            ++p;
        out.append(run, size_t(p - run));
        if (p == end)
            break;
        switch (*p++) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        // The run stops at four characters only, so what is left here is the carriage return.
        default: out += "\\r";
        }
    }
}

void AppendPgCopyBytes(std::string &out, std::string_view bytes)
{
    static const char Hex[] = "0123456789abcdef";
    // Two backslashes and an x go out: COPY undoes one escape, and the bytea input then sees \x,
    // its hex form. The bytes 0x0A 0xFF follow as "0aff".
    out += "\\\\x";
    for (char c : bytes) {
        // Without the cast a char of 0x80 or more could be negative and index outside Hex.
        out += Hex[uchar(c) >> 4];
        out += Hex[uchar(c) & 15];
    }
}

namespace {

// libpq's field codes of an error report.
constexpr int PgDiagMessagePrimary = 'M';
constexpr int PgDiagMessageDetail = 'D';
constexpr int PgDiagContext = 'W';

// The line number in a COPY's error context ("COPY t, line 3, column a: ..."):
// the first ", <word> <number>" followed by a comma, a colon or the end of
// the line. The name of the table may hold such text: callers check the line.
qint64 CopyContextLine(const char *context)
{
    if (!context)
        return 0;
    std::string_view c(context);
    c = c.substr(0, c.find('\n'));
    for (size_t i = 0; i + 2 < c.size(); ++i) {
        if (c[i] != ',' || c[i + 1] != ' ')
            continue;
        size_t j = i + 2;
        while (j < c.size() && c[j] != ' ' && c[j] != ',' && !(c[j] >= '0' && c[j] <= '9'))
            ++j;
        if (j >= c.size() || c[j] != ' ')
            continue;
        const size_t digits = ++j;
        qint64 line = 0;
        // The bound keeps the number from overflowing: below 2^50, one more digit still fits a
        // qint64. A longer run of digits stops early with a digit next, which the test below turns
        // down.
        while (j < c.size() && c[j] >= '0' && c[j] <= '9' && line < (qint64(1) << 50))
            line = line * 10 + (c[j++] - '0');
        if (j > digits && (j == c.size() || c[j] == ',' || c[j] == ':'))
            return line;
    }
    // 0 stands for no line found.
    return 0;
}

} // namespace

TPgCopyIn::TPgCopyIn(const QSqlDatabase &db) : FConn(PgHandle(db)) {}

TPgCopyIn::~TPgCopyIn()
{
    // A COPY still open here was not ended by its owner. Marking the send as failed makes End
    // close it with an error message, so the server drops the rows instead of keeping a partial
    // load, and the connection leaves COPY mode.
    if (FActive) {
        TPgCopyRefusal ignored;
        FPutFailed = true;
        End(&ignored);
    }
}

bool TPgCopyIn::Begin(const QString &copySql, QString *error)
{
    const TPq &pq = Pq();
    if (!FConn || !pq.Ok()) {
        *error = QStringLiteral("COPY is not available on this connection");
        return false;
    }
    void *res = pq.Exec(FConn, copySql.toUtf8().constData());
    // A null result means libpq could not even make one; -1 matches no status, and the message
    // then comes from the connection.
    const int status = res ? pq.Status(res) : -1;
    if (status != PgresCopyIn) {
        *error = QString::fromUtf8(res ? pq.ResultError(res) : pq.ErrorMessage(FConn)).trimmed();
        if (res)
            pq.Clear(res);
        return false;
    }
    // Freeing this result does not end the COPY: the connection stays in COPY mode until End.
    pq.Clear(res);
    FActive = true;
    FPutFailed = false;
    return true;
}

void TPgCopyIn::Put(std::string_view data)
{
    // PQputCopyData takes an int length, so large data goes in pieces of 1 MiB: 2.5 MiB makes
    // three calls. After a failed piece the rest is dropped without a word here; End reports it.
    constexpr size_t Piece = 1 << 20;
    while (FActive && !FPutFailed && !data.empty()) {
        const size_t n = qMin(data.size(), Piece);
        FPutFailed = Pq().PutCopyData(FConn, data.data(), int(n)) != 1;
        data.remove_prefix(n);
    }
}

bool TPgCopyIn::End(TPgCopyRefusal *refusal)
{
    const TPq &pq = Pq();
    if (!FActive) {
        refusal->Message = QStringLiteral("no COPY is running");
        return false;
    }
    // Cleared before the results are read, so the destructor does not end the same COPY twice.
    FActive = false;
    // A message given to PQputCopyEnd makes the server fail the COPY; null ends it normally.
    // Success here only says the end was sent: whether the rows were accepted is in the results
    // that follow.
    bool ok = pq.PutCopyEnd(FConn, FPutFailed ? "client failed to send the rows" : nullptr) == 1 && !FPutFailed;
    bool refused = false;
    while (void *r = pq.GetResult(FConn)) {
        // Only the first failure is reported; later results are just freed.
        if (pq.Status(r) != PgresCommandOk && !refused) {
            refused = true;
            const char *primary = pq.ResultErrorField(r, PgDiagMessagePrimary);
            const char *detail = pq.ResultErrorField(r, PgDiagMessageDetail);
            refusal->Message = primary ? QString::fromUtf8(primary) : QString::fromUtf8(pq.ResultError(r)).trimmed();
            if (detail && *detail)
                refusal->Message += QLatin1Char(' ') + QString::fromUtf8(detail);
            // The server's line count starts at 1 for the first row sent; 0 means the report names
            // no line.
            refusal->Line = CopyContextLine(pq.ResultErrorField(r, PgDiagContext));
        }
        pq.Clear(r);
    }
    if (refused)
        return false;
    // The server reported no refusal, yet sending failed, as on a lost link: the connection holds
    // the reason, and no row can be blamed.
    if (!ok) {
        refusal->Message = QString::fromUtf8(pq.ErrorMessage(FConn)).trimmed();
        refusal->Line = 0;
    }
    return ok;
}

// Calls row on this thread for each line, without its line feed. The view is valid only during
// that call, as the buffer is freed right after. When row returns false the result is false and
// error is left as it was.
bool PgCopyOut(const QSqlDatabase &db, const QString &copySql, const std::function<bool(std::string_view)> &row, QString *error)
{
    void *conn = PgHandle(db);
    const TPq &pq = Pq();
    if (!conn || !pq.OutOk()) {
        *error = QStringLiteral("COPY is not available on this connection");
        return false;
    }
    void *res = pq.Exec(conn, copySql.toUtf8().constData());
    const int status = res ? pq.Status(res) : -1;
    if (status != PgresCopyOut) {
        *error = QString::fromUtf8(res ? pq.ResultError(res) : pq.ErrorMessage(conn)).trimmed();
        if (res)
            pq.Clear(res);
        return false;
    }
    pq.Clear(res);
    bool stopped = false;
    for (;;) {
        char *buffer = nullptr;
        // The last argument 0 makes the call wait for a whole row, so a row does not arrive in
        // parts.
        const int n = pq.GetCopyData(conn, &buffer, 0);
        if (n < 0)
            break; // -1: the end (the result follows), -2: a failure
        if (!stopped) {
            const qsizetype size = n > 0 && buffer[n - 1] == '\n' ? n - 1 : n;
            if (!row(std::string_view(buffer, size_t(size)))) {
                // The server stops sending on a cancel; what it sent meanwhile is dropped.
                // The request goes from a thread of its own: a server that stopped
                // answering would hold this one for good.
                stopped = true;
                // Even without a canceller the loop reads on to the end, only without calling row:
                // leaving earlier would keep the connection in COPY mode.
                if (const std::shared_ptr<TNativeCancel> cancel = MakeNativeCancel(db))
                    cancel->Cancel();
            }
        }
        pq.FreeMem(buffer);
    }
    QString serverError;
    // After a cancel the server's error is among these results, which is why stopped is looked at
    // before ok.
    const bool ok = DrainResults(conn, &serverError);
    if (stopped)
        return false; // the caller knows why it stopped
    if (!ok) {
        *error = serverError.isEmpty() ? QString::fromUtf8(pq.ErrorMessage(conn)).trimmed() : serverError;
        return false;
    }
    return true;
}

// The server parses the statement and reports its columns without running it. On a failure columns
// keeps what it held.
bool PgDescribe(const QSqlDatabase &db, const QString &sql, QVector<TPgColumn> *columns, QString *error)
{
    void *conn = PgHandle(db);
    const TPq &pq = Pq();
    if (!conn || !pq.OutOk()) {
        *error = QStringLiteral("The statement cannot be described on this connection");
        return false;
    }
    // The unnamed statement: the driver names every statement it prepares.
    void *prep = pq.Prepare(conn, "", sql.toUtf8().constData(), 0, nullptr);
    const bool prepared = prep && pq.Status(prep) == PgresCommandOk;
    if (!prepared) {
        *error = QString::fromUtf8(prep ? pq.ResultError(prep) : pq.ErrorMessage(conn)).trimmed();
        if (prep)
            pq.Clear(prep);
        return false;
    }
    pq.Clear(prep);
    void *desc = pq.DescribePrepared(conn, "");
    if (!desc || pq.Status(desc) != PgresCommandOk) {
        *error = QString::fromUtf8(desc ? pq.ResultError(desc) : pq.ErrorMessage(conn)).trimmed();
        if (desc)
            pq.Clear(desc);
        return false;
    }
    columns->clear();
    // Name, type oid, table oid and column number in that table; the last two are 0 for a column
    // that is not a plain table column, such as an expression.
    for (int i = 0, n = pq.NFields(desc); i < n; ++i)
        columns->push_back({QString::fromUtf8(pq.FName(desc, i)), pq.FType(desc, i), pq.FTable(desc, i), pq.FTableCol(desc, i)});
    pq.Clear(desc);
    return true;
}

// Cuts one line, without its line feed, into cells. They are views into line, or into scratch
// where escapes were undone, so both must outlive the cells and scratch must not be reused before
// that. An empty line gives one empty cell and a trailing tab adds an empty last one; the result
// is false when the count differs from expected, with the cells still filled.
bool SplitPgCopyLine(std::string_view line, int expected, std::vector<TPgCopyCell> &cells, std::string &scratch)
{
    cells.clear();
    const bool escaped = line.find('\\') != std::string_view::npos;
    if (escaped) {
        // Undone escapes are never longer than the line: views into scratch stay valid.
        scratch.clear();
        // Growth would move the buffer and leave the cells already made pointing at freed memory.
        scratch.reserve(line.size());
    }
    size_t i = 0;
    const size_t n = line.size();
    for (;;) {
        // A tab inside a value arrives escaped, so a raw one is always a separator.
        size_t end = line.find('\t', i);
        if (end == std::string_view::npos)
            end = n;
        const std::string_view raw = line.substr(i, end - i);
        TPgCopyCell cell;
        // Tested before escapes are undone: a value that really reads \N comes with its backslash
        // doubled and so stays text.
        if (raw == "\\N") {
            cell.Null = true;
        } else if (!escaped || raw.find('\\') == std::string_view::npos) {
            cell.Bytes = raw;
        } else {
            const size_t start = scratch.size();
            for (size_t k = 0; k < raw.size(); ++k) {
                char c = raw[k];
                // A lone backslash at the end of the cell has nothing to escape and is kept.
                if (c != '\\' || k + 1 >= raw.size()) {
                    scratch += c;
                    continue;
                }
                c = raw[++k];
                switch (c) {
                case 'b': scratch += '\b'; break;
                case 'f': scratch += '\f'; break;
                case 'n': scratch += '\n'; break;
                case 'r': scratch += '\r'; break;
                case 't': scratch += '\t'; break;
                case 'v': scratch += '\v'; break;
                case 'x': {
                    int v = 0, digits = 0;
                    while (digits < 2 && k + 1 < raw.size() && std::isxdigit(uchar(raw[k + 1]))) {
                        const char h = raw[++k];
                        // h | 0x20 turns A to F into lower case, so both cases count: "\x4A" gives
                        // 4 * 16 + 10 = 74, the letter J. At most two digits are taken, and "\x"
                        // without one is a plain x.
                        v = v * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                        ++digits;
                    }
                    scratch += digits ? char(v) : 'x';
                    break;
                }
                default:
                    if (c >= '0' && c <= '7') {
                        int v = c - '0';
                        // Up to three octal digits: "\101" gives 65, the letter A. Three can
                        // exceed a byte, as 777 is 511, and the mask keeps the low eight bits,
                        // 255.
                        for (int d = 1; d < 3 && k + 1 < raw.size() && raw[k + 1] >= '0' && raw[k + 1] <= '7'; ++d)
                            v = v * 8 + (raw[++k] - '0');
                        scratch += char(v & 0xFF);
                    } else {
                        // Any other character stands for itself, which also turns a doubled
                        // backslash into one.
                        scratch += c;
                    }
                }
            }
            cell.Bytes = std::string_view(scratch.data() + start, scratch.size() - start);
        }
        cells.push_back(cell);
        if (end >= n)
            break;
        i = end + 1;
    }
    return int(cells.size()) == expected;
}

} // namespace qv
