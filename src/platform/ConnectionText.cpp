#include "platform/ConnectionText.h"

#include "platform/Connection.h"
#include "platform/SqlQuote.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

std::wstring ExplorerJsonEscape(const std::wstring &text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t ch : text) {
        switch (ch) {
        case L'\t': out += L"\\t"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'"': out += L"\\\""; break;
        case L'\\': out += L"\\\\"; break;
        default:
            if (ch >= 0 && ch < 0x20) {
                static const wchar_t hex[] = L"0123456789abcdef";
                out += L"\\u00";
                out += hex[(ch >> 4) & 0xF];
                out += hex[ch & 0xF];
            } else {
                out += ch;
            }
        }
    }
    return out;
}

QString ExplorerJsonEscape(const QString &text)
{
    return QString::fromStdWString(ExplorerJsonEscape(text.toStdWString()));
}

QString GetConnectionParam(const TDBConnection *conn, const QString &name)
{
    return conn ? conn->Param(name) : QString();
}

TFirstColumnValues QueryFirstColumnValues(const TDBConnection *conn, const QString &sql, const QString &p1)
{
    TFirstColumnValues r;
    if (!conn || !conn->Connected()) {
        r.Ok = false;
        r.Error = QStringLiteral("Not connected");
        return r;
    }
    QSqlQuery q(conn->Database());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok && !p1.isEmpty())
        q.bindValue(QStringLiteral(":P1"), p1);
    ok = ok && q.exec();
    while (ok && q.next()) {
        const QString v = q.value(0).toString().trimmed();
        if (!v.isEmpty())
            r.Values << v;
    }
    if (!ok || (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)) {
        r.Ok = false;
        r.Error = q.lastError().text();
    }
    return r;
}

} // namespace qv
