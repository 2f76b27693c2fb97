/*
 * Turns a workspace project into a one-row memory table and back. The row holds the workspace
 * document as bytes and, in a second blob, a whole table of connections with one parameter text
 * each. Writing goes from the parameter texts through the connection table to the outer row;
 * reading unpacks the two blobs, parses each, and joins them again by connection label. The steps
 * return false with a message on failure and fill their results only once they have succeeded, so
 * a failed read leaves the caller's project as it was.
 */
#include "project/ProjectDataSet.h"

#include "platform/SQLDialectInfo.h"

namespace qv {

namespace {

// ProjectTable declares this field in lower case, so finding it by this name relies on TMemTable
// ignoring case.
const QString SchemaField = QStringLiteral("SCHEMA");
const QString ConnectionField = QStringLiteral("Connection");

// Lets a caller set the message and return false in one statement; a null error just drops the
// message.
bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// False for a missing field too, so one call can check both presence and type.
bool IsBlobField(const TMemTable &t, const QString &field)
{
    const int f = t.FieldIndex(field);
    return f >= 0 && t.Fields()[size_t(f)].Type == TMemFieldType::Blob;
}

} // namespace

// The document and the connections must both stay Blob fields: saving or loading the connections
// refuses another type, and so does ReadProjectDataSetParts for the document.
TMemTable ProjectTable()
{
    return TMemTable({{QStringLiteral("version"), TMemFieldType::Integer, 0},
                      {QStringLiteral("schema"), TMemFieldType::Blob, 0},
                      {QStringLiteral("Connection"), TMemFieldType::Blob, 0}});
}

TMemTable ProjectConnectionTable()
{
    return TMemTable({{QStringLiteral("NAME"), TMemFieldType::String, 0}, {QStringLiteral("PARAMS"), TMemFieldType::Memo, 0}});
}

// Writes a section line, then the entries, then dialect and colour under names with a leading
// underscore. ReadProjectConnectionRows skips the section line and takes those two out again, so
// they do not end up among the parameters.
bool ProjectParamsText(const TProjectConnection &c, QString *text, QString *error)
{
    QStringList entries;
    if (!ProjectParamEntries(c, &entries, error))
        return false;
    QString out = QStringLiteral("[FireDAC]\n");
    for (const QString &e : entries)
        out += e + QLatin1Char('\n');
    out += QStringLiteral("_Dialect=") + c.Dialect + QLatin1Char('\n');
    out += QStringLiteral("_ConnColor=") + QString::number(c.Color) + QLatin1Char('\n');
    *text = out;
    return true;
}

// The row must exist already; nothing is appended here. The source goes in as its JSON image,
// which LoadDataSetFromBlob reads back.
bool SaveDataSetToBlob(const TMemTable &source, TMemTable &target, int row, const QString &field, QString *error)
{
    const QString where = QStringLiteral("SaveToStream [%1]: ").arg(field);
    if (row < 0 || row >= target.RecordCount())
        return Fail(error, where + QStringLiteral("no current record"));
    if (!target.HasField(field))
        return Fail(error, where + QStringLiteral("field not found"));
    if (!IsBlobField(target, field))
        return Fail(error, where + QStringLiteral("the field is no blob field"));
    target.SetValue(row, field, source.ToJson());
    return true;
}

// An empty blob counts as success and leaves the target untouched, so the caller should pass a
// table that already has the fields it expects.
bool LoadDataSetFromBlob(TMemTable &target, const TMemTable &source, int row, const QString &field, QString *error)
{
    const QString where = QStringLiteral("LoadFromStream [%1]: ").arg(field);
    if (row < 0 || row >= source.RecordCount())
        return Fail(error, where + QStringLiteral("no current record"));
    if (!source.HasField(field))
        return Fail(error, where + QStringLiteral("field not found"));
    if (!IsBlobField(source, field))
        return Fail(error, where + QStringLiteral("the field is no blob field"));
    const QByteArray blob = source.Value(row, field).toByteArray();
    if (blob.isEmpty())
        return true;
    // A damaged image must not leave the target half filled.
    TMemTable loaded;
    QString why;
    if (!loaded.FromJson(blob, &why))
        return Fail(error, where + why);
    target = loaded;
    return true;
}

bool BuildProjectDataSet(const TWorkspaceProject &project, const QString &json, TMemTable *table, QString *error)
{
    TMemTable connections = ProjectConnectionTable();
    for (const TProjectConnection &c : project.Connections) {
        // A slot without a connection has no row; the document still names it.
        if (c.Params.isEmpty())
            continue;
        QString text;
        if (!ProjectParamsText(c, &text, error))
            return false;
        connections.Append({c.Label, text});
    }
    TMemTable t = ProjectTable();
    const int row = t.Append();
    // The document is stored as UTF-8 bytes, the form in which ReadProjectDataSet hands it to the
    // parser.
    t.SetValue(row, SchemaField, json.toUtf8());
    if (!SaveDataSetToBlob(connections, t, row, ConnectionField, error))
        return false;
    *table = t;
    return true;
}

// Rows without a name or a text are passed over, but one bad row fails the whole read and leaves
// the caller's vector alone. Warnings given before such a failure may already be in the list.
bool ReadProjectConnectionRows(const TMemTable &table, std::vector<TProjectConnection> *rows, QString *error,
                               QStringList *warnings)
{
    if (!table.HasField(QStringLiteral("NAME")) || !table.HasField(QStringLiteral("PARAMS")))
        return Fail(error, QStringLiteral("The connection table of the project has no NAME or PARAMS field"));
    std::vector<TProjectConnection> out;
    for (int r = 0; r < table.RecordCount(); ++r) {
        const QString name = table.AsString(r, QStringLiteral("NAME"));
        const QString text = table.AsString(r, QStringLiteral("PARAMS"));
        if (name.isEmpty() || text.isEmpty())
            continue;
        TProjectConnection c;
        c.Label = name;
        const QString who = QStringLiteral("Connection \"%1\"").arg(name);
        QStringList stored;
        for (QString line : text.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const int eq = line.indexOf(QLatin1Char('='));
            // Drops the section line, blank lines, and lines with no name before the equals sign.
            // Only the first equals sign divides, so A=b=c has the name A and the value b=c.
            if (line.isEmpty() || line.startsWith(QLatin1Char('[')) || eq <= 0)
                continue;
            const QString key = line.left(eq);
            const QString value = line.mid(eq + 1);
            if (key.compare(QLatin1String("_Dialect"), Qt::CaseInsensitive) == 0) {
                // An unknown dialect quietly becomes Standard, whereas a colour that is no decimal
                // integer stops the read.
                c.Dialect = IsStoredDialectName(value) ? value : QStringLiteral("Standard");
                continue;
            }
            if (key.compare(QLatin1String("_ConnColor"), Qt::CaseInsensitive) == 0) {
                bool ok = false;
                c.Color = value.toInt(&ok);
                if (!ok)
                    return Fail(error, QStringLiteral("%1: the colour \"%2\" is not a whole number").arg(who, value));
                continue;
            }
            // A later line of the same name replaces an earlier one.
            for (int i = stored.size() - 1; i >= 0; --i)
                if (stored[i].left(stored[i].indexOf(QLatin1Char('='))).compare(key, Qt::CaseInsensitive) == 0)
                    stored.removeAt(i);
            // The replacing line goes to the end: Port=1, Server=x, port=2 leaves Server=x,
            // port=2.
            stored << line;
        }
        if (!CheckProjectParamLines(who, stored, &c.Params, error, warnings))
            return false;
        out.push_back(c);
    }
    *rows = std::move(out);
    return true;
}

bool ReadProjectDataSetParts(const QByteArray &bytes, TMemTable *connections, QByteArray *document, QString *error)
{
    TMemTable table;
    QString why;
    if (!table.FromJson(bytes, &why))
        return Fail(error, QStringLiteral("The project file is damaged: %1").arg(why));
    if (!IsBlobField(table, SchemaField))
        return Fail(error, QStringLiteral("The project file has no workspace document field"));
    if (table.IsEmpty())
        return Fail(error, QStringLiteral("The project file holds no project record"));
    // Starting from the empty connection table means that a project with an empty blob reads as
    // one with no connections and still passes the field check below.
    TMemTable rows = ProjectConnectionTable();
    if (!LoadDataSetFromBlob(rows, table, 0, ConnectionField, &why))
        return Fail(error, why);
    if (!rows.HasField(QStringLiteral("NAME")) || !rows.HasField(QStringLiteral("PARAMS")))
        return Fail(error, QStringLiteral("The connection table of the project has no NAME or PARAMS field"));
    const QByteArray schema = table.Value(0, SchemaField).toByteArray();
    if (schema.isEmpty())
        return Fail(error, QStringLiteral("The project file holds no workspace document"));
    *connections = rows;
    *document = schema;
    return true;
}

bool ReadProjectDataSet(const QByteArray &bytes, TWorkspaceProject *out, QString *error, QStringList *warnings)
{
    TMemTable connections;
    QByteArray schema;
    if (!ReadProjectDataSetParts(bytes, &connections, &schema, error))
        return false;
    // Collected apart from the caller's list, so a read that fails later adds no warnings to it.
    QStringList notes;
    std::vector<TProjectConnection> rows;
    if (!ReadProjectConnectionRows(connections, &rows, error, &notes))
        return false;
    TWorkspaceProject p;
    if (!ParseProjectDocument(schema, &p, error, &notes))
        return false;
    // Marks the document's connections already taken by a row. Labels may repeat: with two called
    // DB, the first DB row goes to the first and the second row to the second.
    std::vector<bool> matched(p.Connections.size(), false);
    for (const TProjectConnection &row : rows) {
        size_t i = 0;
        while (i < p.Connections.size() &&
               (matched[i] || p.Connections[i].Label.compare(row.Label, Qt::CaseInsensitive) != 0))
            ++i;
        if (i < p.Connections.size()) {
            matched[i] = true;
            // Only the parameters come from the row; label, dialect and colour stay as the
            // document has them.
            p.Connections[i].Params = row.Params;
        } else {
            // A row the document does not name is kept whole, with its own dialect and colour.
            p.Connections.push_back(row);
            // Keeps both vectors the same length, and stops a later row of the same label from
            // overwriting this one.
            matched.push_back(true);
        }
    }
    *out = p;
    if (warnings)
        *warnings << notes;
    return true;
}

} // namespace qv
