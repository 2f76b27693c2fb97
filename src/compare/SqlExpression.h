// The SQL text the schema compares read from catalogues: CHECK conditions and
// view bodies as tokens, the form two conditions of different engines are
// compared by, a condition written for another engine, and the CHECKs and
// view bodies inside SQLite's stored CREATE statements.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace qv {

struct TExpressionToken {
    enum TKind { Word, QuotedName, String, Number, Symbol };
    TKind Kind = Word;
    QString Text;  // a word as written, a quoted name or string without its quotes, a symbol
    int Start = 0; // position in the source text
    int End = 0;   // one past the last character
};

// Comments are dropped; false in ok when the text ends inside a quote or a comment.
std::vector<TExpressionToken> TokenizeExpression(const QString &text, TSQLDialect dialect, bool *ok = nullptr);

// The text a CHECK condition is compared by: names and keywords in lower case
// without quotes, casts dropped, BETWEEN as two comparisons, = ANY (ARRAY[...])
// as IN (...), AND and OR chains flattened. A condition it cannot read
// compares by its lower-cased words.
QString CanonicalCheck(const QString &condition, TSQLDialect dialect);

// The condition as the target writes it, every name spelled by spellName and
// quoted the target's way; empty when it uses what only its own engine reads
// (a subquery, an engine's own function or operator).
QString PortableCheck(const QString &condition, TSQLDialect from, TSQLDialect to,
                      const std::function<QString(const QString &)> &spellName = {});

// A CHECK as the catalogue hands it ("CHECK ((a > 0))", "CHECK (VALUE > 0) NOT VALID")
// as the bare condition; a domain's VALUE becomes the column.
QString BareCheckCondition(const QString &text, TSQLDialect dialect, const QString &column = QString());

// A view body compared within one engine: words in lower case, quotes and a
// final semicolon dropped, qualifiers named in dropQualifiers removed, and
// names mapped by renames (upper-cased keys) replaced.
QString CanonicalViewBody(const QString &body, TSQLDialect dialect, const QStringList &dropQualifiers = {},
                          const std::function<QString(const QString &)> &rename = {});
// The body with names replaced and qualifiers removed, kept in the engine's own spelling.
QString RewriteViewBody(const QString &body, TSQLDialect dialect, const QStringList &dropQualifiers,
                        const std::function<QString(const QString &)> &rename);

// A plain SELECT of one engine written for another, names spelled by spellName
// (empty: the name as its engine folds it) and quoted the target's way; empty when
// the body uses more than the SELECT every engine shares.
QString PortableViewBody(const QString &body, TSQLDialect from, TSQLDialect to,
                         const std::function<QString(const QString &)> &spellName = {});

struct TSqliteCheck {
    QString Column;    // empty for a table constraint
    QString Condition; // the text between CHECK's parentheses
};
// The CHECKs of a stored CREATE TABLE statement, in order.
std::vector<TSqliteCheck> SqliteTableChecks(const QString &createTable);
// The generated columns of a stored CREATE TABLE statement: each column with its expression.
std::vector<TSqliteCheck> SqliteGeneratedColumns(const QString &createTable);
// The columns of a stored CREATE TABLE statement that name a collation: each column with its collation's name.
std::vector<TSqliteCheck> SqliteColumnCollations(const QString &createTable);
// The parts of a stored CREATE INDEX statement, each as written without its direction, and the condition of a partial index (empty: none); no parts when it is not one.
QStringList SqliteIndexParts(const QString &createIndex, QString *where = nullptr);
// The SELECT of a CREATE VIEW statement (SQLite and SQL Server keep the whole
// statement); empty when it is not one.
QString CreateViewBody(const QString &createView, TSQLDialect dialect);

} // namespace qv
