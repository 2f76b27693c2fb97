// Identifier quoting and literals of every SQL dialect: the one place that
// knows each dialect's quote characters and escape rules.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <QStringList>

namespace qv {

struct TIdentQuoteChars {
    QChar Open;
    QChar Close;
};
TIdentQuoteChars IdentQuoteChars(TSQLDialect dialect);

// One identifier between the dialect's delimiters ("x", `x`, [x]); the closing
// delimiter inside the name is doubled, so no name can end the quoting early.
QString QuoteSqlIdent(const QString &name, TSQLDialect dialect);
// Parts of a qualified name, each quoted on its own and joined by dots; empty parts are left out.
QString QuoteSqlName(const QStringList &parts, TSQLDialect dialect);

// The body of a string literal: quotes doubled, and on MySQL/MariaDB (where the
// backslash escapes by default) every backslash doubled too.
QString SqlStringBody(const QString &text, TSQLDialect dialect);
// The whole literal, in single quotes.
QString SqlStringLiteral(const QString &text, TSQLDialect dialect);

// A table name as the user typed it, for a script the user runs: a plain or
// correctly quoted (and maybe qualified) name is kept so the engine folds it
// like the user's own SQL; anything else is quoted whole as one identifier.
QString UserTableName(const QString &typed, TSQLDialect dialect);

// A number literal: digits with an optional sign, point and exponent.
bool IsSqlNumber(const QString &text);
// A number literal in the form two spellings of one value share: no plus sign,
// leading zeros or trailing fractional zeros (0.50 and +.5 are 0.5).
QString CanonicalSqlNumber(QString text);
// The text with its letters upper-cased outside single-quoted literals.
QString UpperOutsideSqlStrings(const QString &text);

} // namespace qv
