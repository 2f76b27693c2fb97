// Loads one element of a JSON text into an in-memory table: an array gives a
// row per element, an object one row, each member a text field.
#pragma once

#include <QJsonValue>
#include <QString>

namespace qv {

class TMemTable;

class TJSONtoDataSet {
public:
    TJSONtoDataSet() = default;

    TMemTable *DataSet = nullptr;
    QString RootElement;
    int NestedElementsDepth = 0;
    int StringFieldSize = 255;
    QString FieldRoot;
    const QString &StringJson() const { return FcopiaJson; }

    // Loads the element at RootElement of the text. False with the reason otherwise
    // ("Invalid JSON", or the root path that the text does not hold).
    bool Active(const QString &jsonText, QString *error = nullptr);
    // Walks one member deeper into the last text given to Active.
    bool ActiveField(const QString &fieldName, QString *error = nullptr);

    // A value as a field's text: strings as they are, numbers as their shortest
    // decimal text, truth values as "true"/"false", objects and arrays as compact JSON.
    static QString ValueText(const QJsonValue &v);

private:
    bool Load(const QString &text, const QString &root, QString *error);
    QString FcopiaJson;
};

} // namespace qv
