// The schema designer's file: one schema as JSON text in a fixed layout, and
// a tolerant reader that finds each value by its key.
#pragma once

#include "designer/SchemaModel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

QString SchemaToJSON(const TSDSchema &schema);

// Why a read was refused; the schema handed to the reader is then unchanged.
struct TSchemaReadError {
    enum TKind { None, NumberTooLarge, NotJson } Kind = None;
    QString Detail; // the number's text, or the parser's message
    int Offset = -1; // character offset of a syntax error
};

// Fills schema from the text. The reader tolerates texts that are not strict
// JSON (keys in any order, missing keys, text around the object); it refuses
// only a number that does not fit 32 bits, and then leaves schema as it was.
// unplaced receives the indexes of the tables that carry no "x"/"y" position.
bool SchemaFromJSON(TSDSchema &schema, const QString &text, TSchemaReadError *error = nullptr,
                    QList<int> *unplaced = nullptr);

// Strict check used for files: the text must be one JSON object.
bool IsJsonObjectText(const QString &text, TSchemaReadError *error);

QString JsonQuote(const QString &text);
QString JsonGetString(const QString &object, const QString &key);
// ok is false when the digits do not fit a signed 32-bit number.
int JsonGetInt(const QString &object, const QString &key, int defaultValue, bool *ok = nullptr,
               bool *found = nullptr);
bool JsonGetBool(const QString &object, const QString &key, bool defaultValue = false);
QStringList JsonGetStringArray(const QString &object, const QString &key);

} // namespace qv
