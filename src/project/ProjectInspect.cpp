/*
 * Turns the bytes of a project file into a printable report: the form, the document text and one
 * numbered row per connection with its parameters. The form is settled first, since it decides
 * whether the rows come from the connection table or from the document's own "connections" array.
 * In both forms the document must pass the reader's member checks before a line is printed.
 * Parameter lines then go through one masking helper, for the rows and for the document text
 * alike. The command-line entry wraps the file reader, which wraps the byte-level function, and
 * each hands a failure up as false with a reason.
 */
#include "project/ProjectInspect.h"

#include "project/ProjectDataSet.h"
#include "platform/AtomicFile.h"
#include "platform/JsonEscape.h"
#include "explorer/connections/StoredSecrets.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>
#include <vector>

namespace qv {

namespace {

// Splits at the first '=', so a value that holds '=' itself goes to MaskParamValue whole: "A=b=c"
// gives name "A" and value "b=c". A line without a name before '=', or one starting with '_',
// comes back unchanged.
QString MaskLine(const QString &line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || line.startsWith(QLatin1Char('_')))
        return line;
    const QString name = line.left(eq);
    return name + QLatin1Char('=') + MaskParamValue(name, line.mid(eq + 1));
}

// The token comes with its quotes; the brackets make it a one-element array, so the JSON parser
// resolves the escapes.
QString DecodeString(const QString &token)
{
    const QJsonDocument d = QJsonDocument::fromJson((QLatin1Char('[') + token + QLatin1Char(']')).toUtf8());
    return d.array().at(0).toString();
}

// The document as it stands, with the entries of every "params" list masked.
// The text has been parsed as JSON before, so the scan meets only whole tokens.
QString MaskDocument(const QString &doc)
{
    // Works on the text rather than on a reserialized object, so member order, spacing and numbers
    // stay as the file has them. inParams holds one flag per open bracket, the innermost last.
    QString out;
    out.reserve(doc.size());
    std::vector<bool> inParams;
    QString pendingKey;
    const int n = int(doc.size());
    int i = 0;
    while (i < n) {
        const QChar ch = doc[i];
        if (ch == QLatin1Char('"')) {
            int j = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string.
            while (j < n && doc[j] != QLatin1Char('"'))
                j += doc[j] == QLatin1Char('\\') ? 2 : 1;
            const QString token = doc.mid(i, j + 1 - i);
            i = j + 1;
            int k = i;
            while (k < n && doc[k].isSpace())
                ++k;
            // A string followed by a colon is a member name and is copied as it stands.
            if (k < n && doc[k] == QLatin1Char(':'))
                pendingKey = DecodeString(token);
            else if (!inParams.empty() && inParams.back()) {
                // Decoded before masking, so that a '=' written as an escape still splits the
                // line, then escaped again to stay valid JSON.
                out += QLatin1Char('"') + JsonEscape(MaskLine(DecodeString(token))) + QLatin1Char('"');
                continue;
            }
            out += token;
            continue;
        }
        if (ch == QLatin1Char('[') || ch == QLatin1Char('{')) {
            // The key counts only for the bracket that directly follows it; clearing it keeps
            // containers further in from taking it over.
            inParams.push_back(ch == QLatin1Char('[') && pendingKey == QLatin1String("params"));
            pendingKey.clear();
        } else if (ch == QLatin1Char(']') || ch == QLatin1Char('}')) {
            if (!inParams.empty())
                inParams.pop_back();
        } else if (ch == QLatin1Char(',')) {
            pendingKey.clear();
        }
        out += ch;
        ++i;
    }
    return out;
}

bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The document text with line feeds, checked as the reader checks it: one JSON
// object holding every member of a whole project.
bool DocumentText(const QByteArray &bytes, QString *text, QJsonObject *root, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        return Fail(error, QStringLiteral("The workspace document is damaged (%1)")
                               .arg(parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("no JSON object")));
    if (!CheckProjectDocument(bytes, error))
        return false;
    *root = doc.object();
    // Both line endings become line feeds and the last line is closed, so the heading that follows
    // the document starts on its own line.
    QString t = QString::fromUtf8(bytes);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!t.endsWith(QLatin1Char('\n')))
        t += QLatin1Char('\n');
    *text = t;
    return true;
}

} // namespace

bool InspectProjectBytes(const QByteArray &bytes, QString *out, QString *error)
{
    QByteArray data = bytes;
    // The text form starts with a byte-order mark, which must go before the content is examined as
    // JSON.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const bool dataset = ProjectFormOfContent(data) == TProjectForm::DataSet;
    QString text;
    QJsonObject root;
    QStringList rows;
    int count = 0;
    if (dataset) {
        TMemTable connections;
        QByteArray document;
        if (!ReadProjectDataSetParts(data, &connections, &document, error))
            return false;
        if (!DocumentText(document, &text, &root, error))
            return false;
        // Counts the table's rows, not the document's connections.
        count = connections.RecordCount();
        for (int r = 0; r < count; ++r) {
            rows << QStringLiteral("[%1] %2").arg(r + 1).arg(connections.AsString(r, QStringLiteral("NAME")));
            for (const QString &line : connections.AsString(r, QStringLiteral("PARAMS")).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                rows << QStringLiteral("    ") + MaskLine(line);
        }
    } else {
        if (!DocumentText(data, &text, &root, error))
            return false;
        const QJsonArray conns = root.value(QLatin1String("connections")).toArray();
        count = int(conns.size());
        for (int r = 0; r < count; ++r) {
            const QJsonObject c = conns.at(r).toObject();
            rows << QStringLiteral("[%1] %2").arg(r + 1).arg(c.value(QLatin1String("label")).toString());
            for (const QJsonValue &v : c.value(QLatin1String("params")).toArray())
                rows << QStringLiteral("    ") + MaskLine(v.toString());
        }
    }
    QString result = QStringLiteral("Form: %1\n").arg(dataset ? QStringLiteral("dataset") : QStringLiteral("text"));
    result += QStringLiteral("Workspace:\n") + MaskDocument(text);
    result += QStringLiteral("Connection rows: %1\n").arg(count);
    for (const QString &line : rows)
        result += line + QLatin1Char('\n');
    *out = result;
    return true;
}

bool InspectProjectFile(const QString &path, QString *out, QString *error)
{
    QByteArray bytes;
    QString why;
    // Both texts go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    if (!QFileInfo(path).isFile() || !ReadFileWhole(path, bytes, &why))
        return Fail(error, QStringLiteral("The project file \"%1\" cannot be read: %2")
                               .arg(path, !QFileInfo::exists(path)       ? QStringLiteral("it does not exist")
                                           : !QFileInfo(path).isFile() ? QStringLiteral("it is not a file")
                                                                       : why));
    return InspectProjectBytes(bytes, out, error);
}

int RunInspectProject(const QStringList &arguments)
{
    if (arguments.size() != 1) {
        std::fputs("usage: qvsqlbuilder --inspect-project FILE\n", stderr);
        return 1;
    }
    QString out, error;
    if (!InspectProjectFile(arguments.first(), &out, &error)) {
        // Messages use the locale's encoding, while the report goes out as UTF-8 bytes with an
        // explicit length.
        std::fputs((error + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        return 1;
    }
    const QByteArray bytes = out.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace qv
