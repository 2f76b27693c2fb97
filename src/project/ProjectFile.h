// Workspace project files: the document of a saved workspace (connections,
// editor tabs, builder tabs, snippets, active items), its text form and the
// reader that checks a whole file before anything of the workspace changes.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

// The two forms of a project file: the JSON document as UTF-8 text, or the
// project table (the document and the connection table in blobs) as a table file.
enum class TProjectForm { Text, DataSet };

struct TProjectConnection {
    QString Label;
    QString Dialect = QStringLiteral("Standard");
    bool Active = false;
    int Color = 0;
    // "Key=Value" lines in clear; secrets are encrypted only in the file.
    QStringList Params;
    // A tunnelled connection keeps the database server and port as the SSH host
    // reaches them, never the local end of the tunnel.
    QString SSHHost;
    int SSHPort = 22;
    QString SSHUser;
    QString SSHKeyFile;
    QString SSHHostKey; // the accepted host key fingerprint; written only when set
};

struct TProjectEditorTab {
    int Id = 0;
    QString Title = QStringLiteral("Query");
    QString SQL;
    bool Modified = false;
    QString Conn;
    int ConnSlot = -1;
};

struct TProjectBuilderTab {
    int Id = 0;
    QString Name = QStringLiteral("Query");
    QString Conn;
    int ConnSlot = -1;
    QString ConnName;
    int ConnColor = 0;
    QString State;
};

struct TProjectSnippet {
    int Id = 0;
    QString Title;
    QString Category = QStringLiteral("General");
    QString Tags;
    QString SQL;
};

// Where the window's dividers stood: the panes of the explorer's split and of the work
// area's split in pixels, and the height of the editor's result; empty: none saved.
struct TProjectLayout {
    std::vector<int> Explorer;
    std::vector<int> Work;
    int ResultHeight = -1;
    bool Empty() const { return Explorer.empty() && Work.empty() && ResultHeight < 0; }
    bool operator==(const TProjectLayout &) const = default;
};

struct TWorkspaceProject {
    QDateTime Saved;
    std::vector<TProjectConnection> Connections;
    std::vector<TProjectEditorTab> EditorTabs;
    int ActiveEditorTab = -1;
    std::vector<TProjectBuilderTab> BuilderTabs;
    int ActiveBuilderTab = -1;
    // False when a file had no "snippets" member: the builder's snippets stay as they are.
    bool HasSnippets = true;
    std::vector<TProjectSnippet> Snippets;
    QString ActiveConnection;
    // Optional: a file without it restores no divider.
    TProjectLayout Layout;
};

// The JSON document with line feeds, in the fixed member order and layout;
// every secret parameter value encrypted. False with the reason when a
// connection cannot be written (a secret that does not encrypt, a line that
// is no Key=Value pair): the save then fails as a whole.
bool BuildProjectJson(const TWorkspaceProject &project, QString *json, QString *error);
// The "Key=Value" entries a connection is written with: lines without a name
// and LoginPrompt left out, every secret value encrypted.
bool ProjectParamEntries(const TProjectConnection &c, QStringList *entries, QString *error);
// The text form of a document: byte-order mark, lines ended by CR LF.
QByteArray ProjectTextFileBytes(const QString &json);
// Writes the text form through a temporary file (mode 0600, the file holds
// encrypted secrets); on failure the previous file stays as it was.
// In the dataset form the file is the project table (see ProjectDataSet.h).
bool WriteProjectFile(const QString &path, const TWorkspaceProject &project, QString *error,
                      TProjectForm form = TProjectForm::Text);

// Reads a whole file's content: the form is chosen from the content, every
// member is checked for its type, every secret decrypted, every parameter
// checked against the names its driver takes. False with the reason and out
// untouched on any fault. Parameters dropped on the way and other remarks go to
// warnings; form tells which form the content had.
bool ParseProjectBytes(const QByteArray &bytes, TWorkspaceProject *out, QString *error,
                       QStringList *warnings = nullptr, TProjectForm *form = nullptr);
// The JSON document alone (a text form file, or the document of the dataset form).
// Every member the writer always writes must be there with its type ("saved",
// "snippets" and the SSH group may be missing), so a damaged key is refused.
bool ParseProjectDocument(const QByteArray &bytes, TWorkspaceProject *out, QString *error,
                          QStringList *warnings = nullptr);
// The same checks of members and types, with nothing decrypted.
bool CheckProjectDocument(const QByteArray &bytes, QString *error);
// The form of a file's content: the dataset form when its object holds any
// member of a table file, else the text form.
TProjectForm ProjectFormOfContent(const QByteArray &bytes);
// As ParseProjectBytes from a file; a missing or unreadable file is an error.
// stamp gets the content hash of the bytes read (see ProjectFileStamp).
bool ReadProjectFile(const QString &path, TWorkspaceProject *out, QString *error,
                     QStringList *warnings = nullptr, TProjectForm *form = nullptr, QByteArray *stamp = nullptr);
// The hash of a file's content, to tell a later change by another program;
// empty when the file is missing or cannot be read.
QByteArray ProjectFileStamp(const QString &path);

// Parameter lines as a file stores them (secrets encrypted) to the lines a
// connection opens with: decrypted, LoginPrompt dropped, each name checked with
// CheckProjectParam; appended to out. who names the connection in messages.
bool CheckProjectParamLines(const QString &who, const QStringList &stored, QStringList *out, QString *error,
                            QStringList *warnings);

// Checks one parameter name for a driver id: true to keep it. Names that would
// load a library or change the driver set error and refuse the connection;
// names the driver does not take are dropped (false, error empty).
bool CheckProjectParam(const QString &driverId, const QString &name, QString *error);

// Where each tab of a document goes once its connections are restored.
// restored[i] says whether connection i of the document could be opened.
struct TProjectTabPlan {
    // Index into the document's connections, -1 for a tab without connection.
    std::vector<int> EditorTabConnection;
    std::vector<int> BuilderTabConnection;
    // Labels of the connections that were not restored.
    QStringList Skipped;
};
TProjectTabPlan PlanProjectTabs(const TWorkspaceProject &project, const std::vector<bool> &restored);

} // namespace qv
