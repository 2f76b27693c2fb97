#include "designer/SchemaFile.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <limits>

namespace qv {

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString Pair(const char *key, const QString &value)
{
    return QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\": ") + value;
}
QString Str(const char *key, const QString &v) { return Pair(key, JsonQuote(v)); }
QString Int(const char *key, int v) { return Pair(key, QString::number(v)); }
QString Bool(const char *key, bool v) { return Pair(key, v ? QStringLiteral("true") : QStringLiteral("false")); }
QString StrArray(const QStringList &list)
{
    QStringList q;
    for (const QString &s : list)
        q << JsonQuote(s);
    return QLatin1Char('[') + q.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Position where the value of key begins, or -1. A key is the quoted name
// followed by blanks and colons holding at least one colon.
qsizetype ValueStart(const QString &object, const QString &key)
{
    const QString quoted = QLatin1Char('"') + key + QLatin1Char('"');
    qsizetype from = 0;
    while (true) {
        const qsizetype at = object.indexOf(quoted, from);
        if (at < 0)
            return -1;
        qsizetype p = at + quoted.size();
        bool colon = false;
        while (p < object.size() && (object[p] == QLatin1Char(' ') || object[p] == QLatin1Char(':'))) {
            colon = colon || object[p] == QLatin1Char(':');
            ++p;
        }
        if (colon)
            return p;
        from = at + 1;
    }
}

// Reads a quoted string starting at the opening quote at p; p ends after it.
QString ReadQuoted(const QString &text, qsizetype &p)
{
    QString out;
    ++p;
    while (p < text.size()) {
        const QChar c = text[p];
        if (c == QLatin1Char('"')) {
            ++p;
            return out;
        }
        if (c == QLatin1Char('\\')) {
            if (p + 1 >= text.size()) {
                out += c;
                ++p;
                break;
            }
            const QChar e = text[p + 1];
            p += 2;
            switch (e.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'b': out += QChar(8); break;
            case 'f': out += QChar(12); break;
            case 'u': {
                bool ok = false;
                const uint code = p + 4 <= text.size() ? text.mid(p, 4).toUInt(&ok, 16) : 0;
                if (ok) {
                    out += QChar(char16_t(code));
                    p += 4;
                } else {
                    out += e;
                }
                break;
            }
            default: out += e;
            }
            continue;
        }
        out += c;
        ++p;
    }
    return out;
}

// End (exclusive) of the object whose opening brace is at p; strings do not count.
qsizetype ObjectEnd(const QString &text, qsizetype p)
{
    int depth = 0;
    while (p < text.size()) {
        const QChar c = text[p];
        if (c == QLatin1Char('"')) {
            ++p;
            while (p < text.size() && text[p] != QLatin1Char('"')) {
                if (text[p] == QLatin1Char('\\'))
                    ++p;
                ++p;
            }
            ++p;
            continue;
        }
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}') && --depth == 0)
            return p + 1;
        ++p;
    }
    return text.size();
}

QStringList ArrayObjects(const QString &object, const QString &key)
{
    QStringList out;
    const qsizetype v = ValueStart(object, key);
    if (v < 0)
        return out;
    qsizetype p = object.indexOf(QLatin1Char('['), v);
    if (p < 0)
        return out;
    ++p;
    while (true) {
        const qsizetype brace = object.indexOf(QLatin1Char('{'), p);
        const qsizetype bracket = object.indexOf(QLatin1Char(']'), p);
        if (brace < 0 || (bracket >= 0 && bracket < brace))
            break;
        const qsizetype end = ObjectEnd(object, brace);
        out << object.mid(brace, end - brace);
        p = end;
    }
    return out;
}

struct TReader {
    TSchemaReadError Error;
    bool Failed = false;
    int Int(const QString &object, const char *key, int def, bool *found = nullptr)
    {
        bool ok = true;
        const int v = JsonGetInt(object, QLatin1String(key), def, &ok, found);
        if (!ok && !Failed) {
            Failed = true;
            Error.Kind = TSchemaReadError::NumberTooLarge;
            const qsizetype p = ValueStart(object, QLatin1String(key));
            qsizetype e = p + (p < object.size() && object[p] == QLatin1Char('-') ? 1 : 0);
            while (e < object.size() && object[e].isDigit())
                ++e;
            Error.Detail = object.mid(p, e - p);
        }
        return v;
    }
};

} // namespace

QString JsonQuote(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            // Every other control character as \u00XX, so the file stays valid JSON.
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString JsonGetString(const QString &object, const QString &key)
{
    qsizetype p = ValueStart(object, key);
    if (p < 0 || p >= object.size() || object[p] != QLatin1Char('"'))
        return {};
    return ReadQuoted(object, p);
}

int JsonGetInt(const QString &object, const QString &key, int defaultValue, bool *ok, bool *found)
{
    if (ok)
        *ok = true;
    if (found)
        *found = false;
    qsizetype p = ValueStart(object, key);
    if (p < 0)
        return defaultValue;
    bool negative = false;
    if (p < object.size() && object[p] == QLatin1Char('-')) {
        negative = true;
        ++p;
    }
    qint64 value = 0;
    bool digits = false, overflow = false;
    while (p < object.size() && object[p].isDigit() && object[p].unicode() < 128) {
        digits = true;
        if (!overflow)
            value = value * 10 + (object[p].unicode() - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            overflow = true;
        ++p;
    }
    if (!digits)
        return defaultValue;
    if (negative)
        value = -value;
    if (overflow || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        if (ok)
            *ok = false;
        return defaultValue;
    }
    if (found)
        *found = true;
    return int(value);
}

bool JsonGetBool(const QString &object, const QString &key, bool defaultValue)
{
    const qsizetype p = ValueStart(object, key);
    if (p < 0)
        return defaultValue;
    return p < object.size() && object[p] == QLatin1Char('t');
}

QStringList JsonGetStringArray(const QString &object, const QString &key)
{
    QStringList out;
    const qsizetype v = ValueStart(object, key);
    if (v < 0)
        return out;
    qsizetype p = object.indexOf(QLatin1Char('['), v);
    if (p < 0)
        return out;
    ++p;
    while (p < object.size()) {
        const QChar c = object[p];
        if (c == QLatin1Char(']'))
            break;
        if (c == QLatin1Char('"'))
            out << ReadQuoted(object, p);
        else
            ++p;
    }
    return out;
}

QString SchemaToJSON(const TSDSchema &schema)
{
    QString s;
    s += QStringLiteral("{") + CRLF;
    s += QStringLiteral("  ") + Str("name", schema.Name) + QLatin1Char(',') + CRLF;
    s += QStringLiteral("  \"tables\": [") + CRLF;
    for (qsizetype t = 0; t < schema.Tables.size(); ++t) {
        const TSDTable &tb = schema.Tables[t];
        s += QStringLiteral("    { ") + Str("name", tb.Name) + QStringLiteral(", ") + Str("comment", tb.Comment) +
             QStringLiteral(", ") + Int("x", tb.X) + QStringLiteral(", ") + Int("y", tb.Y) + QStringLiteral(", ") +
             Int("w", tb.Width) + QStringLiteral(", ") + Bool("collapsed", tb.Collapsed) + QLatin1Char(',') + CRLF;
        s += QStringLiteral("      \"columns\": [") + CRLF;
        for (qsizetype c = 0; c < tb.Columns.size(); ++c) {
            const TSDColumn &col = tb.Columns[c];
            const QStringList pairs = {
                Str("name", col.Name),           Str("type", ColumnTypeName(col.Type)),
                Int("len", col.Length),          Int("prec", col.Precision),
                Int("scale", col.Scale),         Bool("nullable", col.Nullable),
                Bool("pk", col.PrimaryKey),      Bool("ai", col.AutoIncrement),
                Bool("unique", col.Unique),      Str("default", col.DefaultValue),
                Str("check", col.Check),         Str("comment", col.Comment),
                Str("custom", col.CustomType)};
            s += QStringLiteral("        { ") + pairs.join(QStringLiteral(", ")) + QStringLiteral(" }");
            if (c + 1 < tb.Columns.size())
                s += QLatin1Char(',');
            s += CRLF;
        }
        s += QStringLiteral("      ] }");
        if (t + 1 < schema.Tables.size())
            s += QLatin1Char(',');
        s += CRLF;
    }
    s += QStringLiteral("  ],") + CRLF;
    s += QStringLiteral("  \"fkeys\": [") + CRLF;
    for (qsizetype k = 0; k < schema.ForeignKeys.size(); ++k) {
        const TSDForeignKey &fk = schema.ForeignKeys[k];
        s += QStringLiteral("    { ") + Str("name", fk.Name) + QStringLiteral(", ") + Str("src", fk.SourceTable) +
             QStringLiteral(", ") + Str("dst", fk.TargetTable) + QStringLiteral(", ") +
             Str("on_delete", FKActionToStr(fk.OnDelete)) + QStringLiteral(", ") +
             Str("on_update", FKActionToStr(fk.OnUpdate)) + QStringLiteral(", ") +
             Pair("src_cols", StrArray(fk.SourceColumns)) + QStringLiteral(", ") +
             Pair("dst_cols", StrArray(fk.TargetColumns)) + QStringLiteral(" }");
        if (k + 1 < schema.ForeignKeys.size())
            s += QLatin1Char(',');
        s += CRLF;
    }
    s += QStringLiteral("  ]") + CRLF;
    s += QStringLiteral("}");
    return s;
}

bool SchemaFromJSON(TSDSchema &schema, const QString &text, TSchemaReadError *error, QList<int> *unplaced)
{
    TReader r;
    TSDSchema read;
    QList<int> noPosition;
    read.Name = JsonGetString(text, QStringLiteral("name"));
    if (read.Name.isEmpty())
        read.Name = QStringLiteral("Schema");
    for (const QString &to : ArrayObjects(text, QStringLiteral("tables"))) {
        TSDTable t;
        t.Name = JsonGetString(to, QStringLiteral("name"));
        t.Comment = JsonGetString(to, QStringLiteral("comment"));
        bool hasX = false, hasY = false;
        t.X = r.Int(to, "x", 100, &hasX);
        t.Y = r.Int(to, "y", 100, &hasY);
        t.Width = r.Int(to, "w", 220);
        t.Collapsed = JsonGetBool(to, QStringLiteral("collapsed"));
        for (const QString &co : ArrayObjects(to, QStringLiteral("columns"))) {
            TSDColumn c;
            c.Name = JsonGetString(co, QStringLiteral("name"));
            c.Type = ColumnTypeFromName(JsonGetString(co, QStringLiteral("type")));
            c.Length = r.Int(co, "len", 255);
            c.Precision = r.Int(co, "prec", 10);
            c.Scale = r.Int(co, "scale", 0);
            // A column without the key is nullable, as a new column is.
            c.Nullable = JsonGetBool(co, QStringLiteral("nullable"), true);
            c.PrimaryKey = JsonGetBool(co, QStringLiteral("pk"));
            c.AutoIncrement = JsonGetBool(co, QStringLiteral("ai"));
            c.Unique = JsonGetBool(co, QStringLiteral("unique"));
            c.DefaultValue = JsonGetString(co, QStringLiteral("default"));
            c.Check = JsonGetString(co, QStringLiteral("check"));
            c.Comment = JsonGetString(co, QStringLiteral("comment"));
            c.CustomType = JsonGetString(co, QStringLiteral("custom"));
            if (!c.Name.isEmpty())
                t.Columns << c;
        }
        if (t.Name.isEmpty())
            continue;
        if (!hasX || !hasY)
            noPosition << int(read.Tables.size());
        read.Tables << t;
    }
    for (const QString &ko : ArrayObjects(text, QStringLiteral("fkeys"))) {
        TSDForeignKey k;
        k.Name = JsonGetString(ko, QStringLiteral("name"));
        k.SourceTable = JsonGetString(ko, QStringLiteral("src"));
        k.TargetTable = JsonGetString(ko, QStringLiteral("dst"));
        k.OnDelete = StrToFKAction(JsonGetString(ko, QStringLiteral("on_delete")));
        k.OnUpdate = StrToFKAction(JsonGetString(ko, QStringLiteral("on_update")));
        k.SourceColumns = JsonGetStringArray(ko, QStringLiteral("src_cols"));
        k.TargetColumns = JsonGetStringArray(ko, QStringLiteral("dst_cols"));
        if (!k.Name.isEmpty())
            read.ForeignKeys << k;
    }
    if (r.Failed) {
        if (error)
            *error = r.Error;
        return false;
    }
    schema = std::move(read);
    if (unplaced)
        *unplaced = noPosition;
    if (error)
        *error = {};
    return true;
}

bool IsJsonObjectText(const QString &text, TSchemaReadError *error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &pe);
    if (pe.error == QJsonParseError::NoError && doc.isObject())
        return true;
    if (error) {
        error->Kind = TSchemaReadError::NotJson;
        error->Detail = pe.error == QJsonParseError::NoError ? QStringLiteral("not an object") : pe.errorString();
        error->Offset = pe.error == QJsonParseError::NoError ? 0 : pe.offset;
    }
    return false;
}

} // namespace qv
