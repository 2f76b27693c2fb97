// What the execution needs to know about one statement before it runs it:
// whether it returns rows, changes data or limits its own rows, its named
// parameters, and the first-block, block and count statements per dialect.
#pragma once

#include "platform/SQLDialect.h"
#include "platform/StatementTokenizer.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace qv {

constexpr int ResultBlockSize = 1000;

// The text sent to the server: trimmed, trailing semicolons and blanks removed.
QString CleanStatement(const QString &source);

// True for statements that hand back rows: SELECT, WITH ... SELECT, TABLE,
// VALUES, SHOW, EXPLAIN, PRAGMA, CALL, DESCRIBE, and data changes with
// RETURNING; leading comments and parentheses are looked through.
bool ReturnsRows(const QString &sql, TSQLDialect dialect);
// True when running the statement again could change data.
bool IsDataChanging(const QString &sql, TSQLDialect dialect);
// True when the main query already limits its rows (LIMIT, FETCH, TOP, FIRST, ROWS).
bool HasOwnLimit(const QString &sql, TSQLDialect dialect);
// True for one query (SELECT, WITH ... SELECT, VALUES or TABLE, parentheses
// looked through) without row locks: what a cursor or COPY can be declared for.
bool IsPlainQuery(const QString &sql, TSQLDialect dialect);
// True when the main query (not a sub-query or window) has its own ORDER BY.
bool HasOwnOrderBy(const QString &sql, TSQLDialect dialect);

// Reads the facts the calls above give, on any thread, so that those calls on
// the same text that follow find them: a text of megabytes is read once, off
// the window's thread. Long texts are kept, the last few of them.
void ReadStatementFacts(const QString &sql, TSQLDialect dialect);
// The tokens TokenizeSelectHead gives, from the same one reading of the text.
QVector<TStatementToken> StatementHeadTokens(const QString &sql, TSQLDialect dialect);
// The tokens TokenizeStatement gives from the last ORDER BY outside brackets
// to the end (none without one), from the same reading; false when that tail
// is too long to be kept and the text must be read whole.
bool OwnOrderByTokens(const QString &sql, TSQLDialect dialect, QVector<TStatementToken> *tokens);
// From this size on a text is worth reading ahead off the window's thread.
constexpr qsizetype LongStatementText = 256 * 1024;

// Named parameters in order of first appearance, without duplicates (case-sensitive).
// Literals, comments, quoted names, casts ("::int"), "@@" system variables and
// variables declared with DECLARE are not parameters.
QStringList ScanParameters(const QString &sql, TSQLDialect dialect);
struct TParamUse {
    int Pos;     // of the prefix character
    int Length;  // prefix and name
    QString Name;
};
QVector<TParamUse> ScanParameterUses(const QString &sql, TSQLDialect dialect);
// The statement with every parameter use replaced by "?", and the names in use order.
QString PositionalStatement(const QString &sql, TSQLDialect dialect, QStringList *order);
// The same with the uses known (those of the text, in order).
QString PositionalStatement(const QString &sql, const QVector<TParamUse> &uses, QStringList *order);
// How many times a text of 4096 characters or more has been read whole: a run
// reads its statement once, whatever texts it sends for it.
qint64 LongStatementReads();

// A text sent for a statement (its first block, a block, its count) and the
// statement's parameter uses at their places in it: the clauses added are our
// own and hold none, so a long statement is not read again for each of them.
struct TSentStatement {
    QString Text;
    QVector<TParamUse> Params;
};
// One change to the statement: Removed characters at Pos give way to Inserted.
struct TStatementEdit {
    qsizetype Pos;
    qsizetype Removed;
    QString Inserted;
};
// The statement with the edits made (in order of Pos, apart from each other)
// and blanks trimmed at both ends when trim is set; the uses of parameters in
// the removed parts go with them.
TSentStatement EditedStatement(const QString &stmt, TSQLDialect dialect, const QVector<TStatementEdit> &edits,
                               bool trim = false);

// Whether the dialect is paged by re-running the statement with a clause.
bool UsesServerPaging(TSQLDialect dialect, const QString &driverId);

// The statement of the first block: limited to one block and one row more on
// PostgreSQL, MySQL and SQLite; Firebird gets FIRST after the main SELECT.
TSentStatement FirstBlockStatement(const QString &stmt, TSQLDialect dialect);
// The statement of the block at offset, per dialect.
TSentStatement BlockStatement(const QString &stmt, TSQLDialect dialect, qint64 offset, int size = ResultBlockSize);
// The total-count wrapper around a statement or a text sent for one.
TSentStatement CountStatement(const TSentStatement &stmt);

// "999 ms" below one second, "1.25 s" from there on.
QString ElapsedText(qint64 ms);

} // namespace qv
