// Firebird statements rewritten so that the engine itself writes the values the
// driver would round as text: scaled integers (NUMERIC, DECIMAL) pass through
// the driver as a double, times and time stamps lose their fourth digit. A
// query is read through a derived table; the statements that cannot stand in
// one (a data change with RETURNING, EXECUTE PROCEDURE, EXECUTE BLOCK) are
// rewritten around their own text, which runs unchanged otherwise.
#pragma once

#include "platform/ConnectionNative.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace qv {

// The length of the text a column is read as; 0 when the driver keeps it whole.
int FirebirdTextLength(const TFbColumnInfo &column);

enum class TFbReadShape { None, Query, Returning, Procedure, Block };
// Which rewrite the statement takes.
TFbReadShape FirebirdReadShape(const QString &sql);

// A character set by its id, as RDB$CHARACTER_SETS names it.
struct TFbCharset {
    QString Name;
    int Bytes = 1; // the most bytes a character takes
};
using TFbCharsets = QHash<int, TFbCharset>;

// The declared type of a described column or parameter ("NUMERIC(18,2)",
// "VARCHAR(20) CHARACTER SET UTF8"); empty for a type a block cannot declare.
QString FirebirdTypeText(const TFbColumnInfo &column, const TFbCharsets &charsets);

// Each rewrite gives the statement that reads the same row with the columns
// that need it as text, or an empty text when the statement is of another
// shape than it expects or no column needs it.
// A data change: its RETURNING items needing it cast to VARCHAR.
QString FirebirdReturningRead(const QString &sql, const QVector<TFbColumnInfo> &columns);
// An EXECUTE BLOCK: those outputs become local variables of the same name and
// declaration, copied into text outputs at each SUSPEND of the main body.
QString FirebirdBlockRead(const QString &sql, const QVector<TFbColumnInfo> &columns);
// EXECUTE PROCEDURE: run from a block that takes its outputs, those as text,
// and hands them back; the statement's parameters become the block's inputs
// (inputs: their described types, in order).
QString FirebirdProcedureRead(const QString &sql, const QVector<TFbColumnInfo> &columns, const QVector<TFbColumnInfo> &inputs,
                              const TFbCharsets &charsets);

} // namespace qv
