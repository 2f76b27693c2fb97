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
// The same, appended to out.
void AppendSqlIdent(QString &out, QStringView name, TSQLDialect dialect);
// Parts of a qualified name, each quoted on its own and joined by dots; empty parts are left out.
QString QuoteSqlName(const QStringList &parts, TSQLDialect dialect);

// The body of a string literal: quotes doubled, and on MySQL/MariaDB (where the
// backslash escapes by default) every backslash doubled too.
QString SqlStringBody(const QString &text, TSQLDialect dialect);
// The whole literal, in single quotes.
QString SqlStringLiteral(const QString &text, TSQLDialect dialect);

// Whether a name part written without quotes reads on the dialect as that same name:
// a regular identifier there (ASCII letters only on Firebird, InterBase and Oracle)
// and no reserved word of the dialect.
bool IsPlainSqlName(const QString &part, TSQLDialect dialect);

// A name part written without quotes as the engine keeps it (folded to its case); only ASCII letters change.
QString FoldedSqlName(const QString &part, TSQLDialect dialect);

// A name as the user typed it, for a script the user runs: quoted parts and plain
// names are kept, so the engine folds them like the user's own SQL; a part the
// engine would not read as that plain name is quoted (a reserved word in the
// engine's own case), and text that is no name at all is quoted whole.
QString UserTableName(const QString &typed, TSQLDialect dialect);

// A number literal: digits with an optional sign, point and exponent.
bool IsSqlNumber(const QString &text);
// A number literal in the form two spellings of one value share: no plus sign,
// leading zeros or trailing fractional zeros (0.50 and +.5 are 0.5).
QString CanonicalSqlNumber(QString text);
// The text with its letters upper-cased outside single-quoted literals.
QString UpperOutsideSqlStrings(const QString &text);

} // namespace qv
