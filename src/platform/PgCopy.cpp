#include "platform/PgCopy.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <dlfcn.h>

namespace qv {

namespace {

struct TPq {
    void *(*Exec)(void *, const char *) = nullptr;
    int (*Status)(const void *) = nullptr;
    void (*Clear)(void *) = nullptr;
    int (*PutCopyData)(void *, const char *, int) = nullptr;
    int (*PutCopyEnd)(void *, const char *) = nullptr;
    void *(*GetResult)(void *) = nullptr;
    char *(*ResultError)(const void *) = nullptr;
    char *(*ErrorMessage)(const void *) = nullptr;
    bool Ok() const { return Exec && Status && Clear && PutCopyData && PutCopyEnd && GetResult && ResultError && ErrorMessage; }
};

// The functions of the libpq the driver loaded; the program itself never loads one.
const TPq &Pq()
{
    static const TPq pq = [] {
        TPq p;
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
        p.ErrorMessage = reinterpret_cast<decltype(p.ErrorMessage)>(dlsym(lib, "PQerrorMessage"));
        dlclose(lib); // the driver keeps the library loaded
        return p;
    }();
    return pq;
}

void *PgHandle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<void *const *>(h.constData());
}

constexpr int PgresCommandOk = 1;
constexpr int PgresCopyIn = 4;

} // namespace

bool PgCopyAvailable(const QSqlDatabase &db)
{
    return PgHandle(db) && Pq().Ok();
}

void AppendPgCopyValue(QByteArray &out, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        out += "\\N";
        return;
    }
    QByteArray text;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: out += QByteArray::number(v.toLongLong()); return;
    case QMetaType::Bool: out += v.toBool() ? "t" : "f"; return;
    case QMetaType::QDate: out += v.toDate().toString(Qt::ISODate).toLatin1(); return;
    case QMetaType::QDateTime: out += v.toDateTime().toString(Qt::ISODateWithMs).toLatin1(); return;
    case QMetaType::QByteArray: text = "\\x" + v.toByteArray().toHex(); break;
    default: text = v.toString().toUtf8();
    }
    AppendPgCopyText(out, std::string_view(text.constData(), size_t(text.size())));
}

void AppendPgCopyText(QByteArray &out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

bool PgCopyRows(const QSqlDatabase &db, const QString &copySql, const QByteArray &data, QString *error)
{
    void *conn = PgHandle(db);
    const TPq &pq = Pq();
    if (!conn || !pq.Ok()) {
        *error = QStringLiteral("COPY is not available on this connection");
        return false;
    }
    void *res = pq.Exec(conn, copySql.toUtf8().constData());
    const int status = res ? pq.Status(res) : -1;
    if (status != PgresCopyIn) {
        *error = QString::fromUtf8(res ? pq.ResultError(res) : pq.ErrorMessage(conn)).trimmed();
        if (res)
            pq.Clear(res);
        return false;
    }
    pq.Clear(res);
    bool sent = pq.PutCopyData(conn, data.constData(), int(data.size())) == 1;
    if (pq.PutCopyEnd(conn, sent ? nullptr : "client failed to send the rows") != 1)
        sent = false;
    bool ok = sent;
    // Every result of the command is read, so the connection is ready for the next one.
    while (void *r = pq.GetResult(conn)) {
        if (pq.Status(r) != PgresCommandOk) {
            ok = false;
            if (error->isEmpty())
                *error = QString::fromUtf8(pq.ResultError(r)).trimmed();
        }
        pq.Clear(r);
    }
    if (!ok && error->isEmpty())
        *error = QString::fromUtf8(pq.ErrorMessage(conn)).trimmed();
    return ok;
}

} // namespace qv
