// Column types and defaults across engines: the canonical spelling a type of
// one engine is compared by, the type another engine writes for it, and a
// default carried across. The schema compares and the diagram's migration
// script both map through here, so a type is written the same way by both.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <QStringList>

namespace qv {

// Upper-cased outside quoted literals, trimmed, blanks single, and the short PostgreSQL names folded
// (INT4 -> INTEGER, BOOL -> BOOLEAN...); nothing else.
QString NormalizeDataType(const QString &type);

// A type text of a dialect in the spelling shared by every dialect (INT4 and
// INT(11) -> INTEGER, DATETIME -> TIMESTAMP...). Only true synonyms of that
// dialect meet: INT UNSIGNED, TINYINT and LONGTEXT stay apart on MySQL. Texts
// it does not know stay as NormalizeDataType leaves them.
QString CanonicalDataType(const QString &type, TSQLDialect dialect);

struct TMappedType {
    QString Type;          // as the target writes it
    bool Unmapped = false; // no equivalent: the target's text type holds the values (Note says which type)
    QString Note;          // what the mapping gave up (an array kept as text...), in English, or empty
    QStringList Values;    // an enumeration's values, which the target keeps in a CHECK; empty otherwise
};

// A type read under one dialect as the target dialect writes it. With sdStandard as the
// source the text may be any engine's spelling (a diagram's types): a spelling the target
// knows is kept, another is mapped from the engine it belongs to.
TMappedType MapColumnType(const QString &type, TSQLDialect from, TSQLDialect to);
QString MapDataType(const QString &type, TSQLDialect from, TSQLDialect to, bool *unmapped = nullptr);
// A type read as the reader dialect reads it and written anew for the target, even where the
// two are one: a text that came from a third engine is never passed through as it was.
TMappedType RewriteColumnType(const QString &type, TSQLDialect reader, TSQLDialect to);

enum class TTypeClass { Other, Boolean, Number, Text, Date, Time, Timestamp };
TTypeClass ClassOfType(const QString &type, TSQLDialect dialect);

// A default expression carried across dialects for a column of the given type
// (as the source reads it): literals, booleans and the current date and time
// become the target's own; empty with dropped set when the target has no
// equivalent. The same dialect on both sides keeps the text as it is.
QString MapDefaultValue(const QString &value, const QString &type, TSQLDialect from, TSQLDialect to,
                        bool *dropped = nullptr);
QString MapDefaultValue(const QString &value, TSQLDialect from, TSQLDialect to, bool *dropped = nullptr);

// The moment MariaDB stores for a number given as the default of a date (Date), time (Time) or
// date-and-time (Timestamp) column, quoted; a number it does not read so stays as written.
QString MySqlMomentOfNumber(TTypeClass type, const QString &value);

// The text two defaults of one dialect are compared by: 5, '5'::integer and
// '5' of a number column are one default, NULL and none are one, 0.00 and 0 are one.
QString CanonicalDefault(const QString &value, const QString &type, TSQLDialect dialect);

} // namespace qv
