// The schema designer's file: one schema as JSON text in a fixed layout, and
// its reader, which parses the text as JSON and looks members up by name.
#pragma once

#include "designer/SchemaModel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

QString SchemaToJSON(const TSDSchema &schema);

// Why a read was refused; the schema handed to the reader is then unchanged.
struct TSchemaReadError {
    enum TKind { None, NumberTooLarge, NotJson, WrongType } Kind = None;
    QString Detail; // the number's text, the parser's message, or the member ("tables[2].name")
    int Offset = -1; // character offset of a syntax error
};

// Fills schema from the text, which must be one JSON object; its members may
// stand in any order, and a missing or null member takes its default. A text
// that is no JSON object, a member of another type, or a number that does not
// fit 32 bits, is refused and schema stays as it was. unplaced receives the indexes
// of the tables that carry no "x"/"y" position.
bool SchemaFromJSON(TSDSchema &schema, const QString &text, TSchemaReadError *error = nullptr,
                    QList<int> *unplaced = nullptr);

// Strict check used for files: the text must be one JSON object.
bool IsJsonObjectText(const QString &text, TSchemaReadError *error);

QString JsonQuote(const QString &text);

} // namespace qv
