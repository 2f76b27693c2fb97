/*
 * Turns one element of a JSON text into rows of text fields in DataSet. Active() remembers the
 * text and starts at RootElement; ActiveField() lengthens FieldRoot and loads the same text again,
 * and both go through Load(). Load() parses, walks the dotted path, takes the field names from the
 * first row and then appends each row through ValueText().
 */
#include "app/videos/JsonToDataSet.h"

#include "platform/MemTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <vector>

namespace qv {

namespace {

// Returns false in every case, so a caller can report and leave in one statement.
bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Flattens an object's members into (name, value) pairs, nested objects as
// "parent.child" down to depth levels when nesting is on.
void Members(const QJsonObject &o, const QString &prefix, int depth, std::vector<std::pair<QString, QJsonValue>> &out)
{
    // With depth 2, {"a":{"b":1}} gives "a.b"; with depth 0 or 1 it gives "a", holding the object
    // itself. QJsonObject iterates by sorted key, so the fields follow that order and not the
    // text's.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString name = prefix.isEmpty() ? it.key() : prefix + QLatin1Char('.') + it.key();
        if (depth > 1 && it.value().isObject())
            Members(it.value().toObject(), name, depth - 1, out);
        else
            out.push_back({name, it.value()});
    }
}

} // namespace

QString TJSONtoDataSet::ValueText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // The range test comes first: turning a larger number into an integer is undefined.
        if (std::abs(d) < 9.0e15 && d == std::trunc(d))
            return QString::number(qint64(d));
        // Fractions and large numbers come here: 0.5 stays "0.5", while 3.0 has already left as
        // "3".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    default: return {};
    }
}

bool TJSONtoDataSet::Active(const QString &jsonText, QString *error)
{
    FieldRoot = RootElement;
    FcopiaJson = jsonText;
    return Load(jsonText, RootElement, error);
}

bool TJSONtoDataSet::ActiveField(const QString &fieldName, QString *error)
{
    // The path starts from the top of the text each time: FieldRoot "data" followed by "items"
    // loads "data.items".
    FieldRoot = FieldRoot.isEmpty() ? fieldName : FieldRoot + QLatin1Char('.') + fieldName;
    return Load(FcopiaJson, FieldRoot, error);
}

bool TJSONtoDataSet::Load(const QString &text, const QString &root, QString *error)
{
    if (DataSet)
        DataSet->SetFields({}); // closed and without field definitions until the load succeeds

    QJsonParseError pe;
    const QByteArray utf8 = text.toUtf8();
    QJsonValue value;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &pe);
    if (pe.error == QJsonParseError::NoError && !doc.isNull()) {
        value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    } else {
        // A bare scalar is still one JSON value.
        const QJsonDocument wrapped = QJsonDocument::fromJson("[" + utf8 + "]", &pe);
        // The brackets turn 5 into [5], from which the value is taken. Empty text gives no element
        // and "1,2" gives two, so both are refused.
        if (pe.error != QJsonParseError::NoError || wrapped.array().size() != 1)
            return Fail(error, QStringLiteral("Invalid JSON"));
        value = wrapped.array().at(0);
    }

    if (!root.isEmpty()) {
        for (const QString &member : root.split(QLatin1Char('.'))) {
            // Each step needs an object holding that member; the path cannot step into an array.
            if (!value.isObject() || !value.toObject().contains(member))
                return Fail(error, QStringLiteral("Invalid root element: ") + root);
            value = value.toObject().value(member);
        }
    }
    // Without a table the call still checks the text and the path.
    if (!DataSet)
        return true;

    QJsonArray rows;
    if (value.isArray())
        rows = value.toArray();
    else
        rows.append(value);

    std::vector<TFieldDef> fields;
    std::vector<QString> names;
    const int depth = NestedElementsDepth > 1 ? NestedElementsDepth : 0;
    // The first row alone decides the fields. An empty array therefore leaves the table with no
    // fields and no rows.
    if (!rows.isEmpty()) {
        const QJsonValue first = rows.at(0);
        if (first.isObject()) {
            std::vector<std::pair<QString, QJsonValue>> m;
            Members(first.toObject(), QString(), depth, m);
            for (auto &[name, v] : m)
                names.push_back(name);
        } else {
            names.push_back(QStringLiteral("Value"));
        }
    }
    for (const QString &n : names)
        fields.push_back({n, TMemFieldType::String, StringFieldSize});
    DataSet->SetFields(fields);

    for (const QJsonValue &row : rows) {
        QVariantList values(int(names.size()));
        if (row.isObject()) {
            std::vector<std::pair<QString, QJsonValue>> m;
            Members(row.toObject(), QString(), depth, m);
            for (auto &[name, v] : m) {
                const auto it = std::find(names.begin(), names.end(), name);
                // Members the first row did not have are dropped. Nulls and missing members leave
                // the field unset, which stays distinct from an empty string.
                if (it != names.end() && !v.isNull() && !v.isUndefined())
                    values[int(it - names.begin())] = ValueText(v);
            }
        } else if (!names.empty()) {
            // A plain value among object rows goes into the first field.
            values[0] = ValueText(row);
        }
        DataSet->Append(values);
    }
    return true;
}

} // namespace qv
