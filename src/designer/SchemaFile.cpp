#include "designer/SchemaFile.h"
#include "platform/JsonEscape.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>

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

// The text of the first number in the text whose value is value: the number as
// the file wrote it, for the message that refuses it.
QString NumberText(const QString &text, double value)
{
    qsizetype p = 0;
    while (p < text.size()) {
        const QChar c = text[p];
        if (c == QLatin1Char('"')) {
            ++p;
            while (p < text.size() && text[p] != QLatin1Char('"'))
                p += text[p] == QLatin1Char('\\') ? 2 : 1;
            ++p;
            continue;
        }
        if (c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            const qsizetype start = p;
            while (p < text.size() && QStringLiteral("+-.eE0123456789").contains(text[p]))
                ++p;
            const QString token = text.mid(start, p - start);
            if (token.toDouble() == value)
                return token;
            continue;
        }
        ++p;
    }
    return QString::number(value, 'g', 17);
}

// Values of the parsed document. A member that is missing or of another type
// takes its default, as a member the file does not name; only a number that
// does not fit 32 bits refuses the whole text.
struct TReader {
    explicit TReader(const QString &text) : Text(text) {}
    const QString &Text;
    TSchemaReadError Error;
    bool Failed = false;

    int Int(const QJsonObject &o, const char *key, int def, bool *found = nullptr)
    {
        if (found)
            *found = false;
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isDouble())
            return def;
        // The range before the conversion, which is undefined outside it.
        const double d = v.toDouble();
        if (!(d >= -2147483648.0 && d <= 2147483647.0)) {
            if (!Failed) {
                Failed = true;
                Error.Kind = TSchemaReadError::NumberTooLarge;
                Error.Detail = NumberText(Text, d);
            }
            return def;
        }
        if (found)
            *found = true;
        return int(d);
    }
    static QString Str(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
    static bool Bool(const QJsonObject &o, const char *key, bool def = false)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        return v.isBool() ? v.toBool() : def;
    }
    static QStringList Strings(const QJsonObject &o, const char *key)
    {
        QStringList out;
        for (const QJsonValue &v : o.value(QLatin1String(key)).toArray())
            if (v.isString())
                out << v.toString();
        return out;
    }
    static QList<QJsonObject> Objects(const QJsonObject &o, const char *key)
    {
        QList<QJsonObject> out;
        for (const QJsonValue &v : o.value(QLatin1String(key)).toArray())
            if (v.isObject())
                out << v.toObject();
        return out;
    }
};

} // namespace

QString JsonQuote(const QString &text)
{
    return QLatin1Char('"') + JsonEscape(text) + QLatin1Char('"');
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
        s += QStringLiteral("      ]");
        // Only tables that have them carry these members, so a file without
        // any stays as older programs wrote and read it.
        const auto member = [&s](const char *name, const QStringList &items) {
            if (items.isEmpty())
                return;
            s += QLatin1Char(',') + CRLF + QStringLiteral("      \"%1\": [").arg(QLatin1String(name)) + CRLF;
            for (qsizetype i = 0; i < items.size(); ++i)
                s += QStringLiteral("        { ") + items[i] + QStringLiteral(" }") +
                     (i + 1 < items.size() ? QStringLiteral(",") : QString()) + CRLF;
            s += QStringLiteral("      ]");
        };
        QStringList indexes, checks;
        for (const TSDIndex &ix : tb.Indexes) {
            QStringList lengths;
            for (int n : ix.Lengths)
                lengths << QString::number(n);
            indexes << Str("name", ix.Name) + QStringLiteral(", ") + Bool("unique", ix.Unique) + QStringLiteral(", ") +
                           Pair("columns", StrArray(ix.Columns)) + QStringLiteral(", ") + Str("where", ix.Where) +
                           (lengths.isEmpty() ? QString()
                                              : QStringLiteral(", ") + Pair("lengths", QLatin1Char('[') + lengths.join(QLatin1Char(',')) + QLatin1Char(']')));
        }
        for (const TSDCheck &ck : tb.Checks)
            checks << Str("name", ck.Name) + QStringLiteral(", ") + Str("expr", ck.Expression);
        member("indexes", indexes);
        member("checks", checks);
        s += QStringLiteral(" }");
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
    TSchemaReadError notJson;
    if (!IsJsonObjectText(text, &notJson)) {
        if (error)
            *error = notJson;
        return false;
    }
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8()).object();
    TReader r(text);
    TSDSchema read;
    QList<int> noPosition;
    read.Name = TReader::Str(root, "name");
    if (read.Name.isEmpty())
        read.Name = QStringLiteral("Schema");
    for (const QJsonObject &to : TReader::Objects(root, "tables")) {
        TSDTable t;
        t.Name = TReader::Str(to, "name");
        t.Comment = TReader::Str(to, "comment");
        bool hasX = false, hasY = false;
        t.X = r.Int(to, "x", 100, &hasX);
        t.Y = r.Int(to, "y", 100, &hasY);
        t.Width = r.Int(to, "w", 220);
        t.Collapsed = TReader::Bool(to, "collapsed");
        for (const QJsonObject &co : TReader::Objects(to, "columns")) {
            TSDColumn c;
            c.Name = TReader::Str(co, "name");
            c.Type = ColumnTypeFromName(TReader::Str(co, "type"));
            c.Length = r.Int(co, "len", 255);
            c.Precision = r.Int(co, "prec", 10);
            c.Scale = r.Int(co, "scale", 0);
            // A column without the member is nullable, as a new column is.
            c.Nullable = TReader::Bool(co, "nullable", true);
            c.PrimaryKey = TReader::Bool(co, "pk");
            c.AutoIncrement = TReader::Bool(co, "ai");
            c.Unique = TReader::Bool(co, "unique");
            c.DefaultValue = TReader::Str(co, "default");
            c.Check = TReader::Str(co, "check");
            c.Comment = TReader::Str(co, "comment");
            c.CustomType = TReader::Str(co, "custom");
            if (!c.Name.isEmpty())
                t.Columns << c;
        }
        for (const QJsonObject &io : TReader::Objects(to, "indexes")) {
            TSDIndex ix;
            ix.Name = TReader::Str(io, "name");
            ix.Unique = TReader::Bool(io, "unique");
            ix.Columns = TReader::Strings(io, "columns");
            ix.Where = TReader::Str(io, "where");
            for (const QJsonValue &v : io.value(QLatin1String("lengths")).toArray())
                ix.Lengths << std::clamp(v.toInt(), 0, 65535);
            if (ix.Lengths.size() != ix.Columns.size() || std::none_of(ix.Lengths.cbegin(), ix.Lengths.cend(), [](int n) { return n > 0; }))
                ix.Lengths.clear();
            t.Indexes << ix;
        }
        // Kept as written, an unnamed one too: the script passes over what it cannot name.
        for (const QJsonObject &ko : TReader::Objects(to, "checks"))
            t.Checks << TSDCheck{TReader::Str(ko, "name"), TReader::Str(ko, "expr")};
        if (t.Name.isEmpty())
            continue;
        if (!hasX || !hasY)
            noPosition << int(read.Tables.size());
        read.Tables << t;
    }
    for (const QJsonObject &ko : TReader::Objects(root, "fkeys")) {
        TSDForeignKey k;
        k.Name = TReader::Str(ko, "name");
        k.SourceTable = TReader::Str(ko, "src");
        k.TargetTable = TReader::Str(ko, "dst");
        k.OnDelete = StrToFKAction(TReader::Str(ko, "on_delete"));
        k.OnUpdate = StrToFKAction(TReader::Str(ko, "on_update"));
        k.SourceColumns = TReader::Strings(ko, "src_cols");
        k.TargetColumns = TReader::Strings(ko, "dst_cols");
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
