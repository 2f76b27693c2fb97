// Bulk rows into a PostgreSQL table through COPY ... FROM STDIN on the
// connection the Qt driver holds, asked of the client library it loaded.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// True when db is a PostgreSQL connection whose client library offers COPY.
bool PgCopyAvailable(const QSqlDatabase &db);
// Appends UTF-8 text escaped for COPY's text format (tabs, line breaks and
// backslashes); no separator.
void AppendPgCopyText(std::string &out, std::string_view text);
// Appends bytes as a bytea value in COPY's text format (hex, escaped).
void AppendPgCopyBytes(std::string &out, std::string_view bytes);

// How the server refused a COPY: its message and the line of the data
// (from 1) it names, 0 when it names none.
struct TPgCopyRefusal {
    QString Message;
    qint64 Line = 0;
};

// A COPY ... FROM STDIN running on the connection the Qt driver holds: the
// data goes out as it is put, so the server stores rows while the caller
// makes the next ones. Nothing else may run on the connection meanwhile.
class TPgCopyIn {
public:
    explicit TPgCopyIn(const QSqlDatabase &db);
    TPgCopyIn(const TPgCopyIn &) = delete;
    TPgCopyIn &operator=(const TPgCopyIn &) = delete;
    ~TPgCopyIn();

    // Starts copySql ("COPY t (a, b) FROM STDIN"); false with the server's message.
    bool Begin(const QString &copySql, QString *error);
    // Sends rows of tab-separated values, each ending in a line feed.
    void Put(std::string_view data);
    // Ends the data and reads the outcome; false with the refusal.
    bool End(TPgCopyRefusal *refusal);
    // Makes End fail the COPY, so the server keeps none of its rows.
    void Abandon() { FPutFailed = true; }

private:
    void *FConn = nullptr;
    bool FActive = false;
    bool FPutFailed = false;
};

// Runs copySql ("COPY (SELECT ...) TO STDOUT") and hands row every line of
// COPY's text format without its line feed. When row returns false the
// command is cancelled on the server. False with the server's message.
bool PgCopyOut(const QSqlDatabase &db, const QString &copySql, const std::function<bool(std::string_view line)> &row,
               QString *error);

// One column of a statement as the server describes it.
struct TPgColumn {
    QString Name;
    quint32 TypeOid = 0;
    quint32 TableOid = 0;
    int ColumnNumber = 0;
};
// The columns the statement would return, asked of the server without running it.
bool PgDescribe(const QSqlDatabase &db, const QString &sql, QVector<TPgColumn> *columns, QString *error);

// One cell of a COPY text line: null (\N) or its bytes with the escapes undone.
struct TPgCopyCell {
    bool Null = false;
    std::string_view Bytes;
};
// Splits a line of COPY's text format at its tabs and undoes the backslash
// escapes; the unescaped bytes live in scratch until the next call. False
// when the line does not hold the expected number of cells.
bool SplitPgCopyLine(std::string_view line, int expected, std::vector<TPgCopyCell> &cells, std::string &scratch);

// Runs a statement of a script, its bytes as they stand (the driver sends
// UTF-8 made from text), whatever the server makes of it: for a COPY FROM
// STDIN the rows (COPY's lines, as the script holds them) go in pieces, and a
// cancel between two ends the COPY with nothing copied; the rows of a query
// or a COPY TO STDOUT are read and dropped. False with the server's message;
// the connection is ready for the next command either way. affected, when
// given, receives the rows the command reports it changed or copied.
bool PgRunScriptStatement(const QSqlDatabase &db, const QByteArray &sql, const QByteArray &rows, const std::atomic_bool *cancel,
                          QString *error, qint64 *affected = nullptr);
// The same with the rows as a script's text, made bytes a piece at a time.
bool PgRunScriptStatement(const QSqlDatabase &db, const QByteArray &sql, QStringView rows, const std::atomic_bool *cancel,
                          QString *error, qint64 *affected = nullptr);

} // namespace qv
