// Bulk rows into a PostgreSQL table through COPY ... FROM STDIN on the
// connection the Qt driver holds, asked of the client library it loaded.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <string_view>

namespace qv {

// True when db is a PostgreSQL connection whose client library offers COPY.
bool PgCopyAvailable(const QSqlDatabase &db);
// Appends one value in COPY's text format (NULL as \N, tabs, line breaks and
// backslashes escaped); no separator.
void AppendPgCopyValue(QByteArray &out, const QVariant &value);
// Appends UTF-8 text escaped for COPY's text format.
void AppendPgCopyText(QByteArray &out, std::string_view text);
// Runs copySql ("COPY t (a, b) FROM STDIN") and sends data (rows of
// tab-separated values, each ending in a line feed). False with the server's message.
bool PgCopyRows(const QSqlDatabase &db, const QString &copySql, const QByteArray &data, QString *error);

} // namespace qv
