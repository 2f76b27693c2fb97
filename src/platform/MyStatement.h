// Statements of our own text on a MySQL or MariaDB connection that the Qt
// driver holds: values quoted by the client library's escaping (which
// follows the connection's character set and SQL mode), and a statement
// sent without waiting for its answer, so the caller can make the next one
// while the server runs it; or one statement prepared once and run with
// values bound.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// How the server refused a statement: its message, its error number and the
// row of a multi-row INSERT it names ("... at row 3"), 0 when it names none.
struct TMyRefusal {
    QString Message;
    unsigned Code = 0;
    qint64 Row = 0;
};

class TMyStatement {
public:
    explicit TMyStatement(const QSqlDatabase &db);
    TMyStatement(const TMyStatement &) = delete;
    TMyStatement &operator=(const TMyStatement &) = delete;
    ~TMyStatement();

    // True when the connection is a MySQL one whose client library offers all of it.
    bool Valid() const { return FHandle != nullptr; }
    // Appends text as a quoted string literal.
    void AppendQuoted(std::string &out, std::string_view text) const;
    // Sends sql; its answer is read by Finish. False when it could not be sent.
    bool Send(std::string_view sql, TMyRefusal *refusal);
    // Reads the answer of the statement sent last; false with the refusal.
    bool Finish(TMyRefusal *refusal);
    bool Run(std::string_view sql, TMyRefusal *refusal) { return Send(sql, refusal) && Finish(refusal); }
    // A server variable's value as a number ("max_allowed_packet"); fallback when it cannot be read.
    qint64 Variable(const char *name, qint64 fallback);

    // True when the client library can feed LOAD DATA LOCAL INFILE from memory.
    bool CanLoadData() const;
    // Runs a LOAD DATA LOCAL INFILE statement with data as the file, whatever
    // file the server asks for; afterwards the connection sends no file at
    // all. False with the refusal; else the rows it stored and its warnings.
    bool LoadData(std::string_view sql, std::string_view data, qint64 *rows, unsigned *warnings, TMyRefusal *refusal);
    // The same with the file's bytes asked for as the server reads them:
    // pull fills at most size bytes and says how many, 0 at the end. Runs
    // on any one thread while no other touches the connection.
    using TLoadPull = std::function<size_t(char *buffer, size_t size)>;
    bool LoadData(std::string_view sql, const TLoadPull &pull, qint64 *rows, unsigned *warnings, TMyRefusal *refusal);

    // A statement of params placeholders prepared once on the server and run
    // again and again with the values bound in the binary protocol, so the
    // server parses it once. The values are set by Bind*, pointing at bytes
    // that must outlive Execute. False with the refusal.
    bool Prepare(std::string_view sql, int params, TMyRefusal *refusal);
    bool Prepared() const { return FStmt != nullptr; }
    void BindNull(int i);
    void BindInteger(int i, qint64 value);
    void BindText(int i, std::string_view text);
    void BindBytes(int i, std::string_view bytes);
    // Runs the prepared statement with the values bound; false with the refusal.
    bool Execute(TMyRefusal *refusal);

private:
    void Refusal(TMyRefusal *refusal) const;
    void StatementRefusal(TMyRefusal *refusal) const;

    void *FHandle = nullptr;
    bool FPending = false;
    void *FStmt = nullptr;
    struct TBind;
    std::vector<TBind> FBinds;
    std::vector<qint64> FIntegers;
};

} // namespace qv
