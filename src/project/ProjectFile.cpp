/*
 * Turns a workspace project into file bytes and back, and works out which connection each saved
 * tab gets. Writing builds one JSON document with encrypted secrets first, then stores it as text
 * or inside a table file. Reading detects the form from the content; a text document then passes
 * twice, once for members and types with parameters as stored, once to decrypt parameters and
 * check their names against the driver. The text path fills local objects and hands them out only
 * after full success, so a failed read leaves the caller's project as it was. Tab planning needs a
 * loaded project plus the outcome of restoring its connections.
 */
#include "project/ProjectFile.h"

#include "project/ProjectDataSet.h"
#include "platform/JsonEscape.h"
#include "platform/SQLDialectInfo.h"
#include "explorer/connections/StoredSecrets.h"
#include "platform/AtomicFile.h"
#include "platform/Connection.h"
#include "platform/TextTrim.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace qv {

namespace {

QString Q(const QString &text) { return QLatin1Char('"') + JsonEscape(text) + QLatin1Char('"'); }
QString B(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString N(int value) { return QString::number(value); }
// The value must already be JSON text, so a string goes through Q, a flag through B and a number
// through N; a raw string here would break the document.
QString Member(const QString &key, const QString &value) { return Q(key) + QLatin1Char(':') + value; }

// Object lines of an array: two spaces and "{", members on lines of four, "}," between objects.
void AppendObjects(QStringList &lines, const QString &key, const std::vector<QStringList> &objects)
{
    // Expects members without a trailing comma and adds the separators itself. The form of a
    // member's first character steers this: a line feed marks a ready-made block, a comma marks a
    // member that separates itself from the one before.
    lines << Q(key) + QStringLiteral(":[");
    // An empty list still gets one blank line between its brackets; the JSON stays valid.
    if (objects.empty())
        lines << QString();
    for (size_t i = 0; i < objects.size(); ++i) {
        lines << QStringLiteral("  {");
        const QStringList &members = objects[i];
        for (int m = 0; m < members.size(); ++m) {
            // The params block carries its own line breaks; the SSH members bring their leading comma.
            const QString &member = members[m];
            // Only the marking line feed is cut off; the block already holds its own indentation,
            // so it gets no further spaces.
            QString line = member.startsWith(QLatin1Char('\n')) ? member.mid(1) : QStringLiteral("    ") + member;
            // A comma follows a plain member only if another member comes next and does not bring
            // its own. Thus "connColor" gets one before the params block, while the params block
            // gets none and a following "ssh_host" starts its line with the comma instead.
            if (!member.startsWith(QLatin1Char('\n')) && !member.startsWith(QLatin1Char(',')) && m + 1 < members.size() &&
                !members[m + 1].startsWith(QLatin1Char(',')))
                line += QLatin1Char(',');
            lines << line;
        }
        lines << (i + 1 < objects.size() ? QStringLiteral("  },") : QStringLiteral("  }"));
    }
    // The closing bracket carries a comma whatever follows, so an array written here can never be
    // the document's last member.
    lines << QStringLiteral("],");
}

} // namespace

// Gives the stored "name=value" lines of one connection, the secrets encrypted. The error pointer
// is written without a test, so it must not be null. On failure, entries may already hold the
// lines before the failing one, and the caller has to discard them.
bool ProjectParamEntries(const TProjectConnection &c, QStringList *entries, QString *error)
{
    for (const QString &line : c.Params) {
        // The first equals sign splits the line, so "Password=a=b" has the name "Password" and the
        // value "a=b". Lines without a name are skipped, because the reader refuses a whole
        // document over one of them.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString name = line.left(eq);
        const QString value = line.mid(eq + 1);
        // The login prompt setting is not kept in a project; the reading side drops it as well, so
        // a file that has it gives the same result.
        if (name.compare(QLatin1String("LoginPrompt"), Qt::CaseInsensitive) == 0)
            continue;
        // The name goes along with the value, and the matching decryption call gets the name too.
        // A value that cannot be encrypted stops the write rather than being stored in plain form.
        const TSecretResult stored = EncryptParamValue(name, value);
        if (!stored.Ok) {
            *error = QStringLiteral("The connection \"%1\" cannot be written: %2").arg(c.Label, stored.Error);
            return false;
        }
        *entries << name + QLatin1Char('=') + stored.Text;
    }
    return true;
}

// Builds the document line by line with line feeds, in a fixed member order. The json output is
// set only at the end, so it keeps its old content if a connection fails.
bool BuildProjectJson(const TWorkspaceProject &p, QString *json, QString *error)
{
    // Gives the calls below a place to write their reason when the caller passed no error pointer;
    // ProjectParamEntries writes through it unconditionally.
    QString dummy;
    if (!error)
        error = &dummy;
    QStringList lines;
    // The date pattern must stay the same as the one in ReadDocumentShape, or the saved time comes
    // back as an invalid date.
    lines << QStringLiteral("{") << Member(QStringLiteral("version"), N(1)) + QLatin1Char(',')
          << Member(QStringLiteral("saved"), Q(p.Saved.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))) + QLatin1Char(',');

    std::vector<QStringList> conns;
    for (const TProjectConnection &c : p.Connections) {
        QStringList entries;
        if (!ProjectParamEntries(c, &entries, error))
            return false;
        // The leading line feed is the mark by which AppendObjects knows this block and leaves out
        // both indentation and comma. Without it the block would be indented twice on its first
        // line and could get a second comma before the SSH members.
        QString params = QStringLiteral("\n    ") + Q(QStringLiteral("params")) + QStringLiteral(":[\n");
        if (entries.isEmpty())
            params += QLatin1Char('\n');
        for (int i = 0; i < entries.size(); ++i)
            params += QStringLiteral("      ") + Q(entries[i]) + (i + 1 < entries.size() ? QStringLiteral(",\n") : QStringLiteral("\n"));
        params += QStringLiteral("    ]");
        QStringList m{Member(QStringLiteral("label"), Q(c.Label)), Member(QStringLiteral("dialect"), Q(c.Dialect)),
                      Member(QStringLiteral("active"), B(c.Active)), Member(QStringLiteral("connColor"), N(c.Color)),
                      params};
        // The four tunnel members are written together or not at all, because the reader refuses a
        // group with one missing. A port of zero or less is stored as 22.
        if (!c.SSHHost.isEmpty())
            m << QLatin1Char(',') + Member(QStringLiteral("ssh_host"), Q(c.SSHHost))
              << QLatin1Char(',') + Member(QStringLiteral("ssh_port"), N(c.SSHPort > 0 ? c.SSHPort : 22))
              << QLatin1Char(',') + Member(QStringLiteral("ssh_user"), Q(c.SSHUser))
              << QLatin1Char(',') + Member(QStringLiteral("ssh_key"), Q(c.SSHKeyFile));
        // The host key stands apart from the group of four: it may be absent from a valid tunnel,
        // so the reader does not require it.
        if (!c.SSHHost.isEmpty() && !c.SSHHostKey.isEmpty())
            m << QLatin1Char(',') + Member(QStringLiteral("ssh_hostkey"), Q(c.SSHHostKey));
        conns.push_back(m);
    }
    AppendObjects(lines, QStringLiteral("connections"), conns);

    std::vector<QStringList> editors;
    // The members written for each tab must match the list that ReadDocumentShape requires;
    // leaving one out here would make the reader refuse the file.
    for (const TProjectEditorTab &t : p.EditorTabs)
        editors.push_back({Member(QStringLiteral("id"), N(t.Id)), Member(QStringLiteral("title"), Q(t.Title)),
                           Member(QStringLiteral("sql"), Q(t.SQL)), Member(QStringLiteral("modified"), B(t.Modified)),
                           Member(QStringLiteral("conn"), Q(t.Conn)), Member(QStringLiteral("connSlot"), N(t.ConnSlot))});
    AppendObjects(lines, QStringLiteral("editor_tabs"), editors);
    lines << Member(QStringLiteral("active_editor_tab"), N(p.ActiveEditorTab)) + QLatin1Char(',');

    std::vector<QStringList> builders;
    for (const TProjectBuilderTab &t : p.BuilderTabs)
        builders.push_back({Member(QStringLiteral("id"), N(t.Id)), Member(QStringLiteral("name"), Q(t.Name)),
                            Member(QStringLiteral("conn"), Q(t.Conn)), Member(QStringLiteral("connSlot"), N(t.ConnSlot)),
                            Member(QStringLiteral("connName"), Q(t.ConnName)),
                            Member(QStringLiteral("connColor"), N(t.ConnColor)), Member(QStringLiteral("state"), Q(t.State))});
    AppendObjects(lines, QStringLiteral("builder_tabs"), builders);
    lines << Member(QStringLiteral("active_builder_tab"), N(p.ActiveBuilderTab)) + QLatin1Char(',');

    // Snippets take one line each and so do not go through AppendObjects. The list is written even
    // when empty, which lets the reader tell "no snippets" from a document that says nothing about
    // them.
    lines << Q(QStringLiteral("snippets")) + QStringLiteral(":[");
    if (p.Snippets.empty())
        lines << QString();
    for (size_t i = 0; i < p.Snippets.size(); ++i) {
        const TProjectSnippet &s = p.Snippets[i];
        lines << QStringLiteral("  {") + QStringList{Member(QStringLiteral("id"), N(s.Id)), Member(QStringLiteral("title"), Q(s.Title)),
                                                     Member(QStringLiteral("cat"), Q(s.Category)),
                                                     Member(QStringLiteral("tags"), Q(s.Tags)),
                                                     Member(QStringLiteral("sql"), Q(s.SQL))}.join(QLatin1Char(',')) +
                     (i + 1 < p.Snippets.size() ? QStringLiteral("},") : QStringLiteral("}"));
    }
    lines << QStringLiteral("],");
    // The layout is an optional member: an empty one is left out, and the reader then keeps the
    // default sizes.
    if (!p.Layout.Empty()) {
        // Turns pane sizes into a JSON list, for example 200 and 600 into "[200,600]"; no sizes
        // give "[]".
        auto list = [](const std::vector<int> &sizes) {
            QStringList n;
            for (int s : sizes)
                n << N(s);
            return QLatin1Char('[') + n.join(QLatin1Char(',')) + QLatin1Char(']');
        };
        lines << Member(QStringLiteral("layout"), QLatin1Char('{') +
                                                      QStringList{Member(QStringLiteral("explorer"), list(p.Layout.Explorer)),
                                                                  Member(QStringLiteral("work"), list(p.Layout.Work)),
                                                                  Member(QStringLiteral("result"), N(p.Layout.ResultHeight))}
                                                          .join(QLatin1Char(',')) +
                                                      QLatin1Char('}')) +
                     QLatin1Char(',');
    }
    // This member is written unconditionally and has no comma, which closes the chain of trailing
    // commas from the lines above. A new member has to go before it.
    lines << Member(QStringLiteral("active_connection"), Q(p.ActiveConnection)) << QStringLiteral("}");
    *json = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return true;
}

// Used for the text form only; the dataset form takes the JSON with its plain line feeds. The
// byte-order mark put in front here is stripped again by the reading functions.
QByteArray ProjectTextFileBytes(const QString &json)
{
    // Every line ends with CR LF, the last one included, and so does an empty text's one line.
    return QByteArray("\xEF\xBB\xBF") + (json.isEmpty() ? QStringLiteral("\r\n") : BrokenLines(json, u"\r\n")).toUtf8();
}

// Builds the full content in memory before the file is touched, so a secret that cannot be
// encrypted or a row that cannot be built leaves an existing file alone.
bool WriteProjectFile(const QString &path, const TWorkspaceProject &project, QString *error, TProjectForm form)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No file name was given for the project");
        return false;
    }
    // Both forms need this document: the text form stores it directly, the dataset form puts it
    // into a field of its one record.
    QString json;
    if (!BuildProjectJson(project, &json, error))
        return false;
    QByteArray bytes;
    if (form == TProjectForm::DataSet) {
        TMemTable table;
        if (!BuildProjectDataSet(project, json, &table, error))
            return false;
        bytes = table.ToJson();
    } else {
        bytes = ProjectTextFileBytes(json);
    }
    // Asks for read and write permission for the owner alone, since the file holds connection
    // parameters and their encrypted secrets.
    return WriteFileAtomically(path, bytes, error, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// ---- reading

bool CheckProjectParam(const QString &driverId, const QString &name, QString *error)
{
    // There are three outcomes: true accepts the name, false with a reason refuses the project,
    // and false with an empty reason means the name is merely unsuitable for this driver. Clearing
    // the text first keeps an old message from turning the third case into the second.
    if (error)
        error->clear();
    // Names that point the data-access layer at a library or another driver: a
    // project from elsewhere must not be able to run code through them.
    static const QStringList refused = {
        QStringLiteral("VendorLib"),     QStringLiteral("VendorHome"),  QStringLiteral("VendorLibWin64"),
        QStringLiteral("EmbeddedLibrary"), QStringLiteral("ODBCDriver"), QStringLiteral("DriverName"),
        QStringLiteral("ConnectionDef"), QStringLiteral("ClientLibrary"), QStringLiteral("Extensions"),
        QStringLiteral("LoadExtension"), QStringLiteral("Plugin_Dir"),   QStringLiteral("Init_Command")};
    // This test comes before the accepting ones, so a listed name is refused even if the driver
    // would take it. Case does not matter: "vendorlib" is caught like "VendorLib".
    for (const QString &r : refused)
        if (name.compare(r, Qt::CaseInsensitive) == 0) {
            if (error)
                *error = QStringLiteral("The parameter \"%1\" could load code or change the driver and is refused").arg(name);
            return false;
        }
    // These names are accepted for every driver without asking whether it takes them.
    static const QStringList common = {
        QStringLiteral("DriverID"),  QStringLiteral("Database"),      QStringLiteral("Server"),
        QStringLiteral("Port"),      QStringLiteral("User_Name"),     QStringLiteral("Password"),
        QStringLiteral("CharacterSet"), QStringLiteral("LoginTimeout"), QStringLiteral("ApplicationName"),
        QStringLiteral("MetaDefSchema"), QStringLiteral("MetaDefCatalog"), QStringLiteral("LocalSQLFolder"),
        QStringLiteral("LocalSQLType"), QStringLiteral("LocalSQLExt"), QStringLiteral("LocalSQLMemFiles")};
    for (const QString &c : common)
        if (name.compare(c, Qt::CaseInsensitive) == 0)
            return true;
    // The two names below count only for drivers opened through ODBC; for others they fall through
    // to the general test at the end.
    const bool odbc = OpensThroughOdbc(driverId);
    if (odbc && (name.compare(QLatin1String("ODBCAdvanced"), Qt::CaseInsensitive) == 0 ||
                 name.compare(QLatin1String("DataSource"), Qt::CaseInsensitive) == 0))
        return true;
    // The driver's own options (sslmode and the like) reach it as written.
    return !name.startsWith(QLatin1Char('_')) && DriverTakesParam(driverId, name.trimmed()) && !IsOwnConnectionParam(name);
}

namespace {

// Reads typed members from JSON objects and remembers the first failure. A missing member leaves
// the output at its default and counts as success, so presence has to be checked separately with
// Require. A JSON null is present but has the wrong type, and therefore fails.
struct TReader {
    QString Error;
    bool Fail(const QString &text)
    {
        // Later failures do not replace the first, so the message names the earliest problem even
        // when the caller goes on reading.
        if (Error.isEmpty())
            Error = text;
        return false;
    }
    // Every member the writer always writes: a file without one of them is no
    // whole project (a damaged key), and reading it would lose that part.
    bool Require(const QJsonObject &o, std::initializer_list<const char *> keys, const QString &where)
    {
        // Looks at presence only; the type is left to the reading method called afterwards.
        for (const char *key : keys)
            if (!o.contains(QLatin1String(key)))
                return Fail(QStringLiteral("%1 lacks the member \"%2\"").arg(where, QLatin1String(key)));
        return true;
    }
    bool Str(const QJsonObject &o, const char *key, QString *out, const QString &where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isString())
            return Fail(QStringLiteral("%1: \"%2\" is not a text").arg(where, QLatin1String(key)));
        *out = v.toString();
        return true;
    }
    bool Int(const QJsonObject &o, const char *key, int *out, const QString &where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        // The range first: converting 1e300 to an integer is undefined.
        const double d = v.toDouble();
        // The range test is written as a negated "inside" test, so a NaN would fail it too. 3.0 is
        // accepted, while 3.5 and 2147483648 are refused. Text yields 0 from the conversion above
        // and is caught by the type test.
        if (!v.isDouble() || !(d >= -2147483648.0 && d <= 2147483647.0) || d != std::trunc(d))
            return Fail(QStringLiteral("%1: \"%2\" is not a whole number").arg(where, QLatin1String(key)));
        *out = int(d);
        return true;
    }
    bool Bool(const QJsonObject &o, const char *key, bool *out, const QString &where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isBool())
            return Fail(QStringLiteral("%1: \"%2\" is not true or false").arg(where, QLatin1String(key)));
        *out = v.toBool();
        return true;
    }
    // The array's objects, or false; a missing member gives an empty list.
    bool Objects(const QJsonObject &o, const char *key, QList<QJsonObject> *out, bool *present = nullptr)
    {
        // Presence is reported before the type is checked, so an empty list counts as present and
        // only a missing member does not.
        const QJsonValue v = o.value(QLatin1String(key));
        if (present)
            *present = !v.isUndefined();
        if (v.isUndefined())
            return true;
        if (!v.isArray())
            return Fail(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
        // Objects before a bad entry stay in the output; the caller must look at the error before
        // using the list.
        for (const QJsonValue &item : v.toArray()) {
            if (!item.isObject())
                return Fail(QStringLiteral("\"%1\" holds an entry that is not an object").arg(QLatin1String(key)));
            out->append(item.toObject());
        }
        return true;
    }
};

// The dividers' sizes: lists of pane sizes a window can take, and a height.
bool ReadLayout(TReader &r, const QJsonValue &v, TProjectLayout *out)
{
    const QString where = QStringLiteral("The layout");
    if (!v.isObject())
        return r.Fail(QStringLiteral("\"layout\" is not an object"));
    const QJsonObject o = v.toObject();
    // Reads one list of sizes; a missing list stays empty and is no error. At most 8 entries are
    // taken, each a whole number from 0 to 100000.
    auto sizes = [&](const char *key, std::vector<int> *list) {
        const QJsonValue a = o.value(QLatin1String(key));
        if (a.isUndefined())
            return true;
        if (!a.isArray() || a.toArray().size() > 8)
            return r.Fail(QStringLiteral("%1: \"%2\" is not a list of sizes").arg(where, QLatin1String(key)));
        for (const QJsonValue &s : a.toArray()) {
            // The default of -1 lies outside the allowed range, so an entry that is no number
            // fails the range test as well.
            const double d = s.toDouble(-1);
            if (!s.isDouble() || !(d >= 0 && d <= 100000) || d != std::trunc(d))
                return r.Fail(QStringLiteral("%1: \"%2\" is not a list of sizes").arg(where, QLatin1String(key)));
            list->push_back(int(d));
        }
        return true;
    };
    // The lists may be partly filled when this fails. That does no harm, because the recorded
    // error makes ReadDocumentShape discard the whole project.
    return sizes("explorer", &out->Explorer) && sizes("work", &out->Work) && r.Int(o, "result", &out->ResultHeight, where);
}

// The members and types of one connection; its parameters as the file stores them.
bool ReadConnection(TReader &r, const QJsonObject &o, int index, TProjectConnection *c)
{
    // Messages count from 1, so index 0 is "Connection 1". The label cannot be used yet, as it has
    // not been read.
    const QString where = QStringLiteral("Connection %1").arg(index + 1);
    if (!r.Require(o, {"label", "dialect", "active", "connColor", "params"}, where))
        return false;
    // The SSH members come as a group; one alone is a damaged tunnel, not "no tunnel".
    const bool tunnel = o.contains(QLatin1String("ssh_host")) || o.contains(QLatin1String("ssh_port")) ||
                        o.contains(QLatin1String("ssh_user")) || o.contains(QLatin1String("ssh_key"));
    // A host key alone does not trigger this demand, since it is not part of the group. A document
    // without any tunnel member passes and keeps the connection's SSH defaults.
    if (tunnel && !r.Require(o, {"ssh_host", "ssh_port", "ssh_user", "ssh_key"}, where))
        return false;
    if (!r.Str(o, "label", &c->Label, where) || !r.Str(o, "dialect", &c->Dialect, where) ||
        !r.Bool(o, "active", &c->Active, where) || !r.Int(o, "connColor", &c->Color, where) ||
        !r.Str(o, "ssh_host", &c->SSHHost, where) || !r.Int(o, "ssh_port", &c->SSHPort, where) ||
        !r.Str(o, "ssh_user", &c->SSHUser, where) || !r.Str(o, "ssh_key", &c->SSHKeyFile, where) ||
        !r.Str(o, "ssh_hostkey", &c->SSHHostKey, where))
        return false;
    // An unknown dialect does not fail the project; the connection is loaded as "Standard"
    // instead.
    if (!IsStoredDialectName(c->Dialect))
        c->Dialect = QStringLiteral("Standard");
    const QString name = c->Label.isEmpty() ? where : QStringLiteral("Connection \"%1\"").arg(c->Label);
    const QJsonValue params = o.value(QLatin1String("params"));
    if (!params.isArray())
        return r.Fail(QStringLiteral("%1: \"params\" is not a list").arg(name));
    for (const QJsonValue &v : params.toArray()) {
        if (!v.isString())
            return r.Fail(QStringLiteral("%1: a parameter is not a text").arg(name));
        const QString line = v.toString();
        // Refuses both "abc" and "=abc". CheckProjectParamLines cuts each line at its equals sign
        // without testing for one, so document lines depend on this check.
        if (line.indexOf(QLatin1Char('=')) <= 0)
            return r.Fail(QStringLiteral("%1: the parameter \"%2\" is no name=value pair").arg(name, line));
        c->Params << line;
    }
    return true;
}

// The document's members and types, every parameter left as stored.
bool ReadDocumentShape(const QByteArray &bytes, TWorkspaceProject *out, QString *error)
{
    // Works on a copy so the byte-order mark can be removed; the JSON parser is given the bytes
    // after it.
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // The trimmed copy serves this test only, to give content that is no JSON object a clearer
    // message than a parse error. The parser gets the untrimmed data, so its offset still counts
    // leading blanks.
    const QByteArray head = data.trimmed();
    if (!head.startsWith('{')) {
        if (error)
            *error = QStringLiteral("The file is no workspace project in text form");
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("The project file is damaged (%1 at offset %2)").arg(parse.errorString()).arg(parse.offset);
        return false;
    }
    const QJsonObject root = doc.object();
    // Everything is read into a local project, which replaces the caller's only when no error was
    // recorded.
    TReader r;
    TWorkspaceProject p;
    const QString top = QStringLiteral("the document");
    // "saved" is not read, and without "snippets" the builder keeps its own.
    r.Require(root, {"version", "connections", "editor_tabs", "active_editor_tab", "builder_tabs", "active_builder_tab",
                     "active_connection"},
              top);
    // The results of the calls from here to the loops can be ignored, because the reader object
    // keeps the first failure and it is tested at the end. The version must be a whole number, but
    // its value selects nothing here.
    int version = 0;
    r.Int(root, "version", &version, top);
    QString saved;
    r.Str(root, "saved", &saved, top);
    // A missing or unparsable date gives an invalid date-time and no error; a date that is not a
    // text does fail.
    p.Saved = QDateTime::fromString(saved, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    QList<QJsonObject> conns, editors, builders, snippets;
    r.Objects(root, "connections", &conns);
    r.Objects(root, "editor_tabs", &editors);
    r.Objects(root, "builder_tabs", &builders);
    // HasSnippets becomes false only when the member is missing, so an empty list still counts as
    // the project's own.
    r.Objects(root, "snippets", &snippets, &p.HasSnippets);
    r.Int(root, "active_editor_tab", &p.ActiveEditorTab, top);
    r.Int(root, "active_builder_tab", &p.ActiveBuilderTab, top);
    r.Str(root, "active_connection", &p.ActiveConnection, top);
    // Each of these loops stops as soon as an error is recorded, including one from the top-level
    // members above; the remaining entries are then not looked at.
    for (int i = 0; r.Error.isEmpty() && i < conns.size(); ++i) {
        TProjectConnection c;
        if (ReadConnection(r, conns[i], i, &c))
            p.Connections.push_back(c);
    }
    for (int i = 0; r.Error.isEmpty() && i < editors.size(); ++i) {
        TProjectEditorTab t;
        const QString where = QStringLiteral("Editor tab %1").arg(i + 1);
        const QJsonObject &o = editors[i];
        // Require runs first because the reading methods accept missing members silently. The
        // chain stops at the first failure, so a half-read tab is never added.
        if (r.Require(o, {"id", "title", "sql", "modified", "conn", "connSlot"}, where) && r.Int(o, "id", &t.Id, where) &&
            r.Str(o, "title", &t.Title, where) && r.Str(o, "sql", &t.SQL, where) && r.Bool(o, "modified", &t.Modified, where) &&
            r.Str(o, "conn", &t.Conn, where) && r.Int(o, "connSlot", &t.ConnSlot, where))
            p.EditorTabs.push_back(t);
    }
    for (int i = 0; r.Error.isEmpty() && i < builders.size(); ++i) {
        TProjectBuilderTab t;
        const QString where = QStringLiteral("Builder tab %1").arg(i + 1);
        const QJsonObject &o = builders[i];
        if (r.Require(o, {"id", "name", "conn", "connSlot", "connName", "connColor", "state"}, where) &&
            r.Int(o, "id", &t.Id, where) && r.Str(o, "name", &t.Name, where) && r.Str(o, "conn", &t.Conn, where) &&
            r.Int(o, "connSlot", &t.ConnSlot, where) && r.Str(o, "connName", &t.ConnName, where) &&
            r.Int(o, "connColor", &t.ConnColor, where) && r.Str(o, "state", &t.State, where))
            p.BuilderTabs.push_back(t);
    }
    for (int i = 0; r.Error.isEmpty() && i < snippets.size(); ++i) {
        TProjectSnippet s;
        const QString where = QStringLiteral("Snippet %1").arg(i + 1);
        const QJsonObject &o = snippets[i];
        if (r.Require(o, {"id", "title", "cat", "tags", "sql"}, where) && r.Int(o, "id", &s.Id, where) &&
            r.Str(o, "title", &s.Title, where) && r.Str(o, "cat", &s.Category, where) && r.Str(o, "tags", &s.Tags, where) &&
            r.Str(o, "sql", &s.SQL, where))
            p.Snippets.push_back(s);
    }
    // The result is not needed, since a bad layout records its error in the reader and fails the
    // document just below.
    if (r.Error.isEmpty() && root.contains(QLatin1String("layout")))
        ReadLayout(r, root.value(QLatin1String("layout")), &p.Layout);
    if (!r.Error.isEmpty()) {
        if (error)
            *error = QStringLiteral("The file is no whole workspace project: %1").arg(r.Error);
        return false;
    }
    *out = p;
    return true;
}

} // namespace

// Decrypts and checks the parameter lines of one connection. It runs in two passes because the
// name check needs the driver, and "DriverID" may stand anywhere in the list. Error must not be
// null; out is appended to only on success, while warnings may already have been added when a
// later line fails.
bool CheckProjectParamLines(const QString &who, const QStringList &stored, QStringList *out, QString *error,
                            QStringList *warnings)
{
    QStringList lines;
    QString driverId;
    for (const QString &line : stored) {
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq);
        // Every name the writer encrypts is decrypted here, whatever its spelling.
        const TSecretResult plain = DecryptParamValue(key, line.mid(eq + 1));
        if (!plain.Ok) {
            *error = QStringLiteral("%1: %2").arg(who, plain.Error);
            return false;
        }
        lines << key + QLatin1Char('=') + plain.Text;
        // If the name occurs more than once, the last one decides which driver the other names are
        // checked against.
        if (key.compare(QLatin1String("DriverID"), Qt::CaseInsensitive) == 0)
            driverId = plain.Text;
    }
    // A connection without any parameters passes without a driver and gives an empty list.
    if (!lines.isEmpty() && QtDriverForDriverID(driverId).isEmpty()) {
        *error = QStringLiteral("%1: the driver \"%2\" is not known").arg(who, driverId);
        return false;
    }
    QStringList kept;
    for (const QString &line : lines) {
        const QString key = line.left(line.indexOf(QLatin1Char('=')));
        if (key.compare(QLatin1String("LoginPrompt"), Qt::CaseInsensitive) == 0)
            continue;
        // An empty reason marks a name the driver does not take: the line is dropped with a
        // warning and the rest is loaded. With a reason, such as for "VendorLib", the whole
        // connection fails, and the project with it.
        QString why;
        if (CheckProjectParam(driverId, key, &why))
            kept << line;
        else if (!why.isEmpty()) {
            *error = QStringLiteral("%1: %2").arg(who, why);
            return false;
        } else if (warnings)
            warnings->append(QStringLiteral("%1: the parameter \"%2\" is not taken by the driver and was left out").arg(who, key));
    }
    *out << kept;
    return true;
}

// Judges by the top-level members, not by a file name. Bytes that are no valid JSON give an empty
// document and so count as text, whose reader then reports the parse error.
TProjectForm ProjectFormOfContent(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // Only a table file has these members; any one of them makes the file one,
    // so a damaged "format" is refused as a table file, not read as an empty document.
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    const QJsonObject root = doc.object();
    const bool dataset = doc.isObject() && (root.contains(QLatin1String("format")) || root.contains(QLatin1String("fields")) ||
                                            root.contains(QLatin1String("rows")));
    return dataset ? TProjectForm::DataSet : TProjectForm::Text;
}

// Entry point for bytes of either form. The form is reported as soon as it is known, so the caller
// gets it even when reading fails afterwards.
bool ParseProjectBytes(const QByteArray &bytes, TWorkspaceProject *out, QString *error, QStringList *warnings,
                       TProjectForm *form)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const TProjectForm found = ProjectFormOfContent(data);
    if (form)
        *form = found;
    return found == TProjectForm::DataSet ? ReadProjectDataSet(data, out, error, warnings)
                                          : ParseProjectDocument(data, out, error, warnings);
}

// Checks members and types only: nothing is decrypted, and drivers and parameter names are not
// tested. A document that passes can still fail in ParseProjectDocument.
bool CheckProjectDocument(const QByteArray &bytes, QString *error)
{
    TWorkspaceProject shape;
    return ReadDocumentShape(bytes, &shape, error);
}

// Runs the shape pass first, then replaces the stored parameters of each connection with decrypted
// and checked ones. One failing connection fails the document.
bool ParseProjectDocument(const QByteArray &bytes, TWorkspaceProject *out, QString *error, QStringList *warnings)
{
    TWorkspaceProject p;
    if (!ReadDocumentShape(bytes, &p, error))
        return false;
    // Warnings are gathered here first, so the caller's list receives them only when the whole
    // document was accepted.
    QStringList notes;
    for (size_t i = 0; i < p.Connections.size(); ++i) {
        TProjectConnection &c = p.Connections[i];
        const QString name = c.Label.isEmpty() ? QStringLiteral("Connection %1").arg(i + 1)
                                               : QStringLiteral("Connection \"%1\"").arg(c.Label);
        QStringList opened;
        QString why;
        if (!CheckProjectParamLines(name, c.Params, &opened, &why, &notes)) {
            if (error)
                *error = why;
            return false;
        }
        // From here on the connection holds its secrets in plain text; ProjectParamEntries
        // encrypts them again on writing.
        c.Params = opened;
    }
    *out = p;
    if (warnings)
        *warnings << notes;
    return true;
}

// Gives the SHA-256 of the file's raw bytes, byte-order mark included. It equals the stamp from
// ReadProjectFile as long as the content is unchanged. An empty result means the file could not be
// read.
QByteArray ProjectFileStamp(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The file's error state is tested too, so a read that broke off does not yield a hash of only
    // part of the content.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return QByteArray();
    return hash.result();
}

bool ReadProjectFile(const QString &path, TWorkspaceProject *out, QString *error, QStringList *warnings,
                     TProjectForm *form, QByteArray *stamp)
{
    QByteArray bytes;
    // This text stands when the file is missing, because the read call that could replace it is
    // then skipped.
    QString why = QStringLiteral("it does not exist");
    if (!QFileInfo::exists(path) || !ReadFileWhole(path, bytes, &why)) {
        if (error)
            *error = QStringLiteral("The project file \"%1\" cannot be read: %2").arg(path, why);
        return false;
    }
    if (!ParseProjectBytes(bytes, out, error, warnings, form))
        return false;
    // Hashes the very bytes that were parsed instead of reading the file again, so the stamp
    // describes the loaded content even if the file changes in the meantime. It is set only after
    // a successful parse.
    if (stamp)
        *stamp = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return true;
}

// The restored flags run parallel to the project's connections. Each tab list of the plan runs
// parallel to the project's tabs and holds a connection index, or -1 for no connection.
TProjectTabPlan PlanProjectTabs(const TWorkspaceProject &p, const std::vector<bool> &restored)
{
    TProjectTabPlan plan;
    const int count = int(p.Connections.size());
    // A connection beyond the end of the flags counts as not restored: with three connections and
    // the flags true, false, the second and third are skipped.
    for (int i = 0; i < count; ++i)
        if (i >= int(restored.size()) || !restored[i])
            plan.Skipped << p.Connections[size_t(i)].Label;
    // The saved name decides; the position only when no name was saved.
    const auto target = [&](const QString &conn, int slot) {
        int index = -1;
        // The first label that matches without regard to case wins. A saved name that matches
        // nothing gives -1 and does not fall back to the position, which could point to a
        // different connection.
        if (!conn.isEmpty()) {
            for (int i = 0; i < count && index < 0; ++i)
                if (p.Connections[size_t(i)].Label.compare(conn, Qt::CaseInsensitive) == 0)
                    index = i;
        } else if (slot >= 0 && slot < count) {
            index = slot;
        }
        // A connection that was found but not restored also gives -1, so a tab is never tied to
        // one that is not there.
        if (index >= 0 && (index >= int(restored.size()) || !restored[size_t(index)]))
            index = -1;
        return index;
    };
    for (const TProjectEditorTab &t : p.EditorTabs)
        plan.EditorTabConnection.push_back(target(t.Conn, t.ConnSlot));
    // Builder tabs have a second saved name: it is used when the first is empty, and the position
    // counts only when both are.
    for (const TProjectBuilderTab &t : p.BuilderTabs)
        plan.BuilderTabConnection.push_back(target(t.Conn.isEmpty() ? t.ConnName : t.Conn, t.ConnSlot));
    return plan;
}

} // namespace qv
