/*
 * Turns a schema into JSON text and back. The writer builds the text by hand, in a fixed member
 * order and line layout, while the reader lets Qt parse it and then fetches members by name
 * through one TReader. That reader remembers the first error and carries on with defaults, so the
 * long reading code needs a single test at its end. Only when that test passes is the caller's
 * schema replaced, and table keys are brought into their normal form on the way in.
 */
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

// The value must already be JSON text, as it is inserted unchanged; Str quotes it first, Int and
// Bool produce bare literals. The key is not escaped either, so it has to be a plain literal.
QString Pair(const char *key, const QString &value)
{
    return QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\": ") + value;
}
QString Str(const char *key, const QString &v) { return Pair(key, JsonQuote(v)); }
QString Int(const char *key, int v) { return Pair(key, QString::number(v)); }
QString Bool(const char *key, bool v) { return Pair(key, v ? QStringLiteral("true") : QStringLiteral("false")); }
// An empty list gives [], which the reader takes as an empty list again.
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
        // Strings are stepped over, so digits inside a table name or comment are not taken for the
        // number. A backslash moves two characters on, so an escaped quote does not end the
        // string; p may then pass the end, which the loop conditions allow for.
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
            // Comparing values rather than spelling lets 3e9 be found for 3000000000 and returned
            // as 3e9, the way the user will see it in the file.
            if (token.toDouble() == value)
                return token;
            continue;
        }
        ++p;
    }
    // Used when no token matches; 17 significant digits are enough to identify a double exactly.
    return QString::number(value, 'g', 17);
}

// Values of the parsed document. A missing member (or null) takes its default, as
// in files of older programs; a member of another type, or a number that does not
// fit 32 bits, refuses the whole text, so a damaged file never stands in for the design.
struct TReader {
    // Keeps a reference, not a copy: the text must outlive the reader, so a temporary must not be
    // passed.
    explicit TReader(const QString &text) : Text(text) {}
    const QString &Text;
    TSchemaReadError Error;
    // Once set, it stays set. The reading methods go on returning defaults after a failure, so
    // whoever uses the reader must test this before using anything that was read.
    bool Failed = false;

    // Builds the member's name for the error message: "tables" at the top level, where the parent
    // path is empty, and "tables[2].name" further down.
    static QString Path(const QString &where, const char *key)
    {
        return where.isEmpty() ? QString::fromLatin1(key) : where + QLatin1Char('.') + QLatin1String(key);
    }
    void Wrong(const QString &path)
    {
        // The first error wins; later ones would hide the place where the trouble begins.
        if (Failed)
            return;
        Failed = true;
        Error.Kind = TSchemaReadError::WrongType;
        Error.Detail = path;
    }
    // The member, or an undefined value when it is missing, null or of another type (refused).
    QJsonValue Member(const QJsonObject &o, const char *key, QJsonValue::Type type, const QString &where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return QJsonValue(QJsonValue::Undefined);
        if (v.type() != type) {
            Wrong(Path(where, key));
            return QJsonValue(QJsonValue::Undefined);
        }
        return v;
    }

    // Reads a whole number of 32 bits, or def when there is none. found becomes true only when a
    // number was present and in range, which lets the caller tell a written 100 from the default
    // 100.
    int Int(const QJsonObject &o, const char *key, int def, const QString &where, bool *found = nullptr)
    {
        if (found)
            *found = false;
        const QJsonValue v = Member(o, key, QJsonValue::Double, where);
        // Covers a missing, null or wrongly typed member alike; in the last case Member has
        // already recorded the error.
        if (!v.isDouble())
            return def;
        // The range before the conversion, which is undefined outside it.
        const double d = v.toDouble();
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused too. 2147483647 passes and 2147483648 does not.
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
        // A fraction is cut off towards zero: 12.7 is read as 12.
        return int(d);
    }
    QString Str(const QJsonObject &o, const char *key, const QString &where)
    {
        // An undefined value converts to an empty string, so a missing text and an empty one look
        // the same to the caller.
        return Member(o, key, QJsonValue::String, where).toString();
    }
    bool Bool(const QJsonObject &o, const char *key, const QString &where, bool def = false)
    {
        const QJsonValue v = Member(o, key, QJsonValue::Bool, where);
        return v.isBool() ? v.toBool() : def;
    }
    // The items of an array member, each of the given type; item paths are numbered from 1.
    QJsonArray Items(const QJsonObject &o, const char *key, QJsonValue::Type type, const QString &where)
    {
        // A missing array becomes an empty one. The items are stricter than the member itself: a
        // null item has another type and refuses the text, while a null in place of the array is
        // accepted.
        const QJsonArray a = Member(o, key, QJsonValue::Array, where).toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].type() != type) {
                Wrong(ItemPath(where, key, int(i)));
                return {};
            }
        return a;
    }
    static QString ItemPath(const QString &where, const char *key, int i)
    {
        // i counts from 0 as in the loops; the second table, i = 1, is reported as tables[2].
        return Path(where, key) + QStringLiteral("[%1]").arg(i + 1);
    }
    QStringList Strings(const QJsonObject &o, const char *key, const QString &where)
    {
        QStringList out;
        for (const QJsonValue &v : Items(o, key, QJsonValue::String, where))
            out << v.toString();
        return out;
    }
};

} // namespace

QString JsonQuote(const QString &text)
{
    return QLatin1Char('"') + JsonEscape(text) + QLatin1Char('"');
}

// Writes the text piece by piece instead of through QJsonObject, which would sort the members by
// name and give up the layout. A new member needs its counterpart in SchemaFromJSON under the same
// name.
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
            // JSON allows no comma after the last item, hence the test here and in the loops over
            // tables and foreign keys.
            if (c + 1 < tb.Columns.size())
                s += QLatin1Char(',');
            s += CRLF;
        }
        s += QStringLiteral("      ]");
        // A key in plain column order has an empty KeyOrder and is carried by the "pk" marks
        // alone; see SetTablePrimaryKey. Lengths belong to the entries of this list, so they are
        // written only together with it.
        if (!tb.KeyOrder.isEmpty()) {
            s += QLatin1Char(',') + CRLF + QStringLiteral("      ") + Pair("key", StrArray(tb.KeyOrder));
            if (!tb.KeyLengths.isEmpty()) {
                QStringList lengths;
                for (int n : tb.KeyLengths)
                    lengths << QString::number(n);
                s += QStringLiteral(", ") + Pair("key_lengths", QLatin1Char('[') + lengths.join(QLatin1Char(',')) + QLatin1Char(']'));
            }
        }
        // Only tables that have them carry these members, so a file without
        // any stays as older programs wrote and read it.
        const auto member = [&s](const char *name, const QStringList &items) {
            // Takes the inside of each object ready-made and adds the braces. The comma goes in
            // front of the member, since the text before it ends without one; returning early
            // therefore leaves no stray comma.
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
    // No line end follows the brace; SaveToFile adds one to every line, this last one included.
    s += QStringLiteral("}");
    return s;
}

// Reads everything into a local schema and hands it over at the end. On refusal schema and
// unplaced are not touched, and error, if given, holds the first problem found.
bool SchemaFromJSON(TSDSchema &schema, const QString &text, TSchemaReadError *error, QList<int> *unplaced)
{
    TSchemaReadError notJson;
    if (!IsJsonObjectText(text, &notJson)) {
        if (error)
            *error = notJson;
        return false;
    }
    // The text was checked just above, so this second parse yields an object and needs no error
    // handling.
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8()).object();
    TReader r(text);
    TSDSchema read;
    QList<int> noPosition;
    read.Name = r.Str(root, "name", QString());
    // Applies to a missing name as well as to one written as empty.
    if (read.Name.isEmpty())
        read.Name = QStringLiteral("Schema");
    const QJsonArray tables = r.Items(root, "tables", QJsonValue::Object, QString());
    for (qsizetype ti = 0; ti < tables.size(); ++ti) {
        const QJsonObject to = tables[ti].toObject();
        const QString tw = TReader::ItemPath(QString(), "tables", int(ti));
        TSDTable t;
        t.Name = r.Str(to, "name", tw);
        t.Comment = r.Str(to, "comment", tw);
        bool hasX = false, hasY = false;
        // The default of 100 is only provisional: LoadFromJSON passes the unplaced tables on for a
        // place on the grid.
        t.X = r.Int(to, "x", 100, tw, &hasX);
        t.Y = r.Int(to, "y", 100, tw, &hasY);
        t.Width = r.Int(to, "w", 220, tw);
        t.Collapsed = r.Bool(to, "collapsed", tw);
        const QJsonArray columns = r.Items(to, "columns", QJsonValue::Object, tw);
        for (qsizetype ci = 0; ci < columns.size(); ++ci) {
            const QJsonObject co = columns[ci].toObject();
            const QString cw = TReader::ItemPath(tw, "columns", int(ci));
            TSDColumn c;
            c.Name = r.Str(co, "name", cw);
            // A missing or unknown type name is no error; it yields ctCustom.
            c.Type = ColumnTypeFromName(r.Str(co, "type", cw));
            c.Length = r.Int(co, "len", 255, cw);
            c.Precision = r.Int(co, "prec", 10, cw);
            c.Scale = r.Int(co, "scale", 0, cw);
            // A column without the member is nullable, as a new column is.
            c.Nullable = r.Bool(co, "nullable", cw, true);
            c.PrimaryKey = r.Bool(co, "pk", cw);
            c.AutoIncrement = r.Bool(co, "ai", cw);
            c.Unique = r.Bool(co, "unique", cw);
            c.DefaultValue = r.Str(co, "default", cw);
            c.Check = r.Str(co, "check", cw);
            c.Comment = r.Str(co, "comment", cw);
            c.CustomType = r.Str(co, "custom", cw);
            // A column without a name is dropped, but only after its members were read, so a
            // member of the wrong type in it still refuses the text.
            if (!c.Name.isEmpty())
                t.Columns << c;
        }
        // The key's order names only columns marked as key; a length list of another size is no list.
        t.KeyOrder = r.Strings(to, "key", tw);
        // toInt gives 0 for a fraction or a value beyond int, so such a length means no prefix
        // here rather than a refusal. The clamp turns 70000 into 65535 and -5 into 0.
        for (const QJsonValue &v : r.Items(to, "key_lengths", QJsonValue::Double, tw))
            t.KeyLengths << std::clamp(v.toInt(), 0, 65535);
        if (t.KeyLengths.size() != t.KeyOrder.size())
            t.KeyLengths.clear();
        QList<int> keyLengths;
        // Reading the key and setting it again brings it into normal form, and needs the columns
        // to be complete. With a and b both marked, a "key" of only b becomes b, a; a "key" of
        // only a becomes a, b, which is the column order and so is stored as an empty list. Key
        // columns also lose their nullable mark.
        const QStringList key = TablePrimaryKey(t, &keyLengths);
        SetTablePrimaryKey(t, key, keyLengths);
        const QJsonArray indexes = r.Items(to, "indexes", QJsonValue::Object, tw);
        for (qsizetype ii = 0; ii < indexes.size(); ++ii) {
            const QJsonObject io = indexes[ii].toObject();
            const QString iw = TReader::ItemPath(tw, "indexes", int(ii));
            TSDIndex ix;
            ix.Name = r.Str(io, "name", iw);
            ix.Unique = r.Bool(io, "unique", iw);
            ix.Columns = r.Strings(io, "columns", iw);
            ix.Where = r.Str(io, "where", iw);
            for (const QJsonValue &v : r.Items(io, "lengths", QJsonValue::Double, iw))
                ix.Lengths << std::clamp(v.toInt(), 0, 65535);
            // Lengths must match the columns one to one and hold at least one real prefix. For two
            // columns, 0 and 10 is kept, while 0 and 0, or a single 10, is dropped.
            if (ix.Lengths.size() != ix.Columns.size() || std::none_of(ix.Lengths.cbegin(), ix.Lengths.cend(), [](int n) { return n > 0; }))
                ix.Lengths.clear();
            t.Indexes << ix;
        }
        // Kept as written, an unnamed one too: the script passes over what it cannot name.
        const QJsonArray checks = r.Items(to, "checks", QJsonValue::Object, tw);
        for (qsizetype ki = 0; ki < checks.size(); ++ki) {
            const QString kw = TReader::ItemPath(tw, "checks", int(ki));
            t.Checks << TSDCheck{r.Str(checks[ki].toObject(), "name", kw), r.Str(checks[ki].toObject(), "expr", kw)};
        }
        // Skipped only here, after all its members have been read, so errors inside a nameless
        // table are still noticed.
        if (t.Name.isEmpty())
            continue;
        // One missing coordinate is enough to count as unplaced, and both are then replaced. The
        // size before the append is the index the table is about to get, so skipped tables do not
        // count: if the first of three is nameless and the third has no "x", the index noted is 1.
        if (!hasX || !hasY)
            noPosition << int(read.Tables.size());
        read.Tables << t;
    }
    const QJsonArray fkeys = r.Items(root, "fkeys", QJsonValue::Object, QString());
    for (qsizetype fi = 0; fi < fkeys.size(); ++fi) {
        const QJsonObject ko = fkeys[fi].toObject();
        const QString fw = TReader::ItemPath(QString(), "fkeys", int(fi));
        TSDForeignKey k;
        k.Name = r.Str(ko, "name", fw);
        k.SourceTable = r.Str(ko, "src", fw);
        k.TargetTable = r.Str(ko, "dst", fw);
        // A missing or unknown action reads as faNoAction.
        k.OnDelete = StrToFKAction(r.Str(ko, "on_delete", fw));
        k.OnUpdate = StrToFKAction(r.Str(ko, "on_update", fw));
        k.SourceColumns = r.Strings(ko, "src_cols", fw);
        k.TargetColumns = r.Strings(ko, "dst_cols", fw);
        // The table and column names are taken over without looking them up among the tables read.
        if (!k.Name.isEmpty())
            read.ForeignKeys << k;
    }
    // The one test for all the reading above; anything in read may be a default put in after an
    // error, so it must not be used before this point.
    if (r.Failed) {
        if (error)
            *error = r.Error;
        return false;
    }
    schema = std::move(read);
    if (unplaced)
        *unplaced = noPosition;
    // Clears what an earlier call may have left, so Kind is None after success.
    if (error)
        *error = {};
    return true;
}

// Accepts only text that parses and has an object at the top. error may be null and is left
// untouched on success; LoadFromFile starts with a fresh one for that reason.
bool IsJsonObjectText(const QString &text, TSchemaReadError *error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &pe);
    if (pe.error == QJsonParseError::NoError && doc.isObject())
        return true;
    if (error) {
        error->Kind = TSchemaReadError::NotJson;
        // An array such as [1] is valid JSON, so the parser has no message or position to offer;
        // the code supplies its own text and offset 0.
        error->Detail = pe.error == QJsonParseError::NoError ? QStringLiteral("not an object") : pe.errorString();
        error->Offset = pe.error == QJsonParseError::NoError ? 0 : pe.offset;
    }
    return false;
}

} // namespace qv
