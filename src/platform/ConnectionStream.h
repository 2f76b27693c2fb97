// Results read row by row as the server sends them, where the Qt driver would
// first take the whole result into memory: MySQL and MariaDB through the
// client library the driver loaded (an unbuffered read on the driver's own
// connection). The values are the ones the driver gives for the same text.
#pragma once

#include <QSqlDatabase>
#include <QSqlField>
#include <QVariant>
#include <QVector>
#include <string_view>

namespace qv {

// One result column as the client library describes it.
struct TStreamColumn {
    QSqlField Field;      // name, table, Qt type, the engine's type id, NOT NULL, auto value
    QString Schema;       // the base relation, empty for an expression
    QString OrgTable;
    QString OrgColumn;
    int EngineType = 0;
    unsigned Flags = 0;
    int CharsetNr = 0;
};

// An unbuffered read of one statement. While it is open the connection takes
// no other statement: read it to the end or close it first.
class TMyResultStream {
public:
    TMyResultStream() = default;
    ~TMyResultStream();
    TMyResultStream(const TMyResultStream &) = delete;
    TMyResultStream &operator=(const TMyResultStream &) = delete;

    // True when db is a MySQL or MariaDB connection whose client library offers the read.
    static bool Available(const QSqlDatabase &db);
    // Sends the statement; false with the server's message. A statement that
    // returns no rows ends the read at once (Columns empty).
    bool Start(const QSqlDatabase &db, const QString &sql, QString *error);
    const QVector<TStreamColumn> &Columns() const { return FColumns; }
    // The next row; false at the end or on an error (Error() says which).
    bool Next();
    // The current row's cell: null, or its bytes as the server sent them.
    bool IsNull(int column) const;
    std::string_view Bytes(int column) const;
    // The current row's cell as the driver gives it.
    QVariant Value(int column) const;
    QString Error() const { return FError; }
    // Reads what is left of the result and any further result, so the
    // connection is ready for the next statement.
    void Close();

private:
    void *FConn = nullptr;
    void *FResult = nullptr;
    char **FRow = nullptr;
    const unsigned long *FLengths = nullptr;
    QVector<TStreamColumn> FColumns;
    QString FError;
};

// The value the program holds for a cell of that column sent as text (dates
// and times stay the server's text, see EngineText.h).
QVariant MyTextValue(const TStreamColumn &column, const char *data, qsizetype size);

} // namespace qv
