// The explorer's team profile commands: export of every slot, import as unopened slots.
#include "explorer/ExplorerTree.h"
#include "platform/SQLDialectInfo.h"
#include "explorer/connections/SshTunnel.h"
#include "explorer/connections/TeamProfiles.h"
#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "explorer/connections/StoredSecrets.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QFileInfo>
#include <QStringDecoder>

namespace qv {

namespace {
// Qt filter syntax: entries are separated by ";;" and the masks stand in the brackets. Both
// commands hand it to the dialogs as it is.
const QString ProfileFilter = QStringLiteral("Team Profiles JSON (*.json);;All (*)");
}

// Builds the whole list in memory and writes once at the end. A slot whose parameters cannot be
// produced stops the export before the file is touched, so there is no partial profile file. A
// slot without a connection is still exported, with an empty parameter list.
bool TPalvenor::ExportTeamProfiles(const QString &fileName, bool withSecrets)
{
    const QString title = Tr(QStringLiteral("team.export.title"));
    std::vector<TTeamProfile> profiles;
    for (const TConnectionSlot &s : Slots) {
        TTeamProfile p{s.Name, SQLDialectName(s.Dialect), {}};
        if (s.Connection) {
            QString error;
            const std::optional<QStringList> params = ProfileParams(ParamsWithoutTunnel(s), withSecrets, &error);
            if (!params) {
                ShowError(this, title, error);
                return false;
            }
            p.Params = *params;
        }
        profiles.push_back(p);
    }
    // The three bytes are the UTF-8 byte order mark. The decoder in ImportTeamProfiles drops it
    // again, so it does not reach the parser.
    const QByteArray data = QByteArray("\xEF\xBB\xBF") + TeamProfilesText(profiles, QDate::currentDate()).toUtf8();
    QString error;
    if (!WriteFileAtomically(fileName, data, &error)) {
        ShowError(this, title, fileName + QLatin1Char('\n') + error);
        return false;
    }
    // The closing note depends on two flags: without secrets it is the plain note, with secrets it
    // says whether they were written encrypted or in clear.
    ShowMessage(this, title, Tr(QStringLiteral("team.export.done")) + fileName
                               + Tr(!withSecrets ? QStringLiteral("team.export.note")
                                   : SecretsEncrypted() ? QStringLiteral("team.export.note_encrypted") : QStringLiteral("team.export.note_clear")));
    return true;
}

// Returns the number of slots added, or -1 when the file is missing, unreadable, not UTF-8 or not
// parseable. Zero is a normal result. These checks all come before the first slot is created, so a
// -1 leaves the tree unchanged.
int TPalvenor::ImportTeamProfiles(const QString &fileName)
{
    const QString title = Tr(QStringLiteral("team.import.title"));
    if (!QFileInfo(fileName).isFile()) {
        ShowError(this, title, Tr(QStringLiteral("msg.file_not_found")) + fileName);
        return -1;
    }
    QByteArray bytes;
    QString error;
    if (!ReadFileWhole(fileName, bytes, &error)) {
        ShowError(this, title, fileName + QLatin1Char('\n') + error);
        return -1;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Bad byte sequences reject the whole file; otherwise names and parameters would come in with
    // replacement characters.
    if (utf8.hasError()) {
        ShowError(this, title, Fmt(Tr(QStringLiteral("team.import.not_utf8")), fileName));
        return -1;
    }
    std::vector<TTeamProfile> profiles;
    if (!ParseTeamProfiles(text, profiles)) {
        ShowError(this, title, Tr(QStringLiteral("team.import.invalid")));
        return -1;
    }
    int imported = 0;
    QStringList refused;
    for (const TTeamProfile &p : profiles) {
        // A label that already names a slot is passed over without an entry in refused, so the
        // count shown can be lower than the number of profiles in the file.
        if (SlotIndexByName(p.Label) >= 0)
            continue;
        if (const std::optional<QString> bad = CheckConnectionParams(p.Params)) {
            refused << Fmt(Tr(QStringLiteral("team.import.refused")), p.Label, *bad);
            continue;
        }
        // This row goes in ahead of the rows from the file.
        QStringList params{QStringLiteral("LoginPrompt=False")};
        bool secretsKept = true;
        for (const QString &line : p.Params) {
            // Splits at the first '=' alone, so "Options=a=b" has the key "Options" and the value
            // "a=b". A row without '=' is taken over unchanged.
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq < 0) {
                params << line;
                continue;
            }
            // A secret written under another key cannot be read here; the user types it when connecting.
            const TSecretResult r = DecryptParamValue(line.left(eq).trimmed(), line.mid(eq + 1));
            if (r.Ok)
                params << line.left(eq + 1) + r.Text;
            else
                secretsKept = false;
        }
        // Only the unreadable rows are left out. The slot is still added, and the label is listed
        // so the user knows a value is missing.
        if (!secretsKept)
            refused << Fmt(Tr(QStringLiteral("team.import.secret_dropped")), p.Label);
        auto *conn = new TDBConnection;
        conn->Params = params;
        conn->ConnectionName = p.Label;
        TConnectionSlot slot;
        slot.Connection = conn;
        slot.Editor = Editor;
        slot.Builder = QueryBuilder;
        slot.Dialect = DialectOfStoredName(p.Dialect);
        slot.Name = p.Label;
        slot.GroupId = FNextGroupId++;
        // The colour is computed from the group id, so GroupId has to be assigned before this
        // line.
        slot.Color = SlotColor(conn->DriverID(), slot.GroupId);
        slot.AfterConnectHook = connect(conn, &TDBConnection::AfterConnect, this, [this, conn] { SlotAfterConnect(conn); });
        WatchSlotLink(conn);
        Slots.push_back(slot);
        // Painting is held back until the node has its placeholder child, so the tree is not drawn
        // half built.
        setUpdatesEnabled(false);
        QTreeWidgetItem *node = AddChildNode(nullptr, Tr(QStringLiteral("team.node.prefix")) + p.Label + Tr(QStringLiteral("team.node.suffix")),
                                             2, TExplorerNodeKind::nkConnection, p.Label, QString());
        AddPlaceholder(node);
        setUpdatesEnabled(true);
        ++imported;
    }
    QString message = Tr(QStringLiteral("team.import.done_pre")) + QString::number(imported) + Tr(QStringLiteral("team.import.done_suf"))
        + Tr(QStringLiteral("team.import.done_hint"));
    // Holds both the profiles that were turned down and those imported without a secret; the
    // latter are also in the count.
    if (!refused.isEmpty())
        message += QStringLiteral("\n\n") + refused.join(QLatin1Char('\n'));
    ShowMessage(this, title, message);
    return imported;
}

void TPalvenor::ExportTeamProfilesCommand()
{
    const QString file = AskSaveFileName(this, Tr(QStringLiteral("team.export.title")), ProfileFilter, QStringLiteral("team_profiles.json"));
    if (file.isEmpty())
        return;
    // The question is worded by whether secrets are stored encrypted. An answer other than Yes
    // exports without them.
    const bool withSecrets = AskQuestion(this, Tr(QStringLiteral("team.export.title")), Tr(SecretsEncrypted() ? QStringLiteral("team.export.ask_secrets") : QStringLiteral("team.export.ask_secrets_clear")))
        == QMessageBox::Yes;
    ExportTeamProfiles(file, withSecrets);
}

void TPalvenor::ImportTeamProfilesCommand()
{
    const QString file = AskOpenFileName(this, Tr(QStringLiteral("team.import.title")), ProfileFilter);
    if (!file.isEmpty())
        ImportTeamProfiles(file);
}

void TPalvenor::AppendConnectionMenuItems(QMenu &menu)
{
    // The actions belong to the menu, so these connections end when the menu is destroyed.
    connect(menu.addAction(Tr(QStringLiteral("ssh.menu_configure"))), &QAction::triggered, this, &TPalvenor::OnMenuConfigureSSH);
    connect(menu.addAction(Tr(QStringLiteral("tree.dbroot.export_team"))), &QAction::triggered, this,
            &TPalvenor::ExportTeamProfilesCommand);
    connect(menu.addAction(Tr(QStringLiteral("tree.dbroot.import_team"))), &QAction::triggered, this,
            &TPalvenor::ImportTeamProfilesCommand);
}

} // namespace qv
