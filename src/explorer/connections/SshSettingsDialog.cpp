#include "explorer/connections/SshSettingsDialog.h"

#include "explorer/ExplorerTree.h"
#include "explorer/connections/SshTunnel.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {
// Blanks and control characters at either end.
QString TrimmedText(const QLineEdit *edit) { return edit->text().trimmed(); }
} // namespace

void TKeyBrowse::BrowseClick()
{
    const QString file = AskOpenFileName(nullptr, Tr(QStringLiteral("ssh.key_file")),
                                         Tr(QStringLiteral("ssh.w_key_filter")));
    if (!file.isEmpty() && KeyEdit)
        KeyEdit->setText(file);
}

TSSHSettingsDialog::TSSHSettingsDialog(TConnectionSlot &slot, QWidget *parent)
    : QDialog(parent), FSlot(slot)
{
    setObjectName(QStringLiteral("SSHSettingsDialog"));
    setWindowTitle(Tr(QStringLiteral("ssh.dialog_title")) + QStringLiteral(" \u2014 ") + slot.Name);
    auto *form = new QFormLayout;
    EditHost = new QLineEdit(slot.SSHHost, this);
    EditPort = new QLineEdit(QString::number(slot.SSHPort > 0 ? slot.SSHPort : 22), this);
    EditPort->setMaxLength(5);
    EditUser = new QLineEdit(slot.SSHUser, this);
    EditPassword = new QLineEdit(slot.SSHPassword, this);
    EditPassword->setEchoMode(QLineEdit::Password);
    EditKeyFile = new QLineEdit(slot.SSHKeyFile, this);
    ButtonBrowse = new QToolButton(this);
    ButtonBrowse->setText(QStringLiteral("\u2026"));
    KeyBrowse = new TKeyBrowse(this);
    KeyBrowse->KeyEdit = EditKeyFile;
    connect(ButtonBrowse, &QToolButton::clicked, KeyBrowse, &TKeyBrowse::BrowseClick);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(EditKeyFile, 1);
    keyRow->addWidget(ButtonBrowse);
    form->addRow(Tr(QStringLiteral("ssh.host")), EditHost);
    form->addRow(Tr(QStringLiteral("ssh.port")), EditPort);
    form->addRow(Tr(QStringLiteral("ssh.user")), EditUser);
    form->addRow(Tr(QStringLiteral("ssh.password")), EditPassword);
    form->addRow(Tr(QStringLiteral("ssh.key_file")), keyRow);
    auto *info = new QLabel(Tr(QStringLiteral("ssh.info_plink")), this);
    info->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    ButtonTest = new QPushButton(Tr(QStringLiteral("ssh.btn_test")), this);
    ButtonSave = new QPushButton(Tr(QStringLiteral("btn.save")), this);
    ButtonCancel = new QPushButton(Tr(QStringLiteral("btn.cancel")), this);
    ButtonSave->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ButtonTest);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    connect(ButtonTest, &QPushButton::clicked, this, &TSSHSettingsDialog::TestClick);
    connect(ButtonSave, &QPushButton::clicked, this, [this] {
        StoreSettings();
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(info);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 64);
}

void TSSHSettingsDialog::StoreSettings()
{
    bool ok = false;
    const int port = EditPort->text().trimmed().toInt(&ok);
    const QString host = TrimmedText(EditHost);
    // An accepted host key belongs to one server.
    if (host != FSlot.SSHHost || (ok ? port : 22) != FSlot.SSHPort)
        FSlot.SSHHostKey.clear();
    FSlot.SSHHost = host;
    FSlot.SSHPort = ok ? port : 22;
    FSlot.SSHUser = TrimmedText(EditUser);
    FSlot.SSHPassword = EditPassword->text();
    FSlot.SSHKeyFile = TrimmedText(EditKeyFile);
}

void TSSHSettingsDialog::TestClick()
{
    StoreSettings();
    const QString title = Tr(QStringLiteral("ssh.dialog_title"));
    if (FSlot.Connection && FSlot.Connection->Connected()) {
        ShowWarning(this, title, Tr(QStringLiteral("ssh.test_disconnect_first")));
        return;
    }
    TConnectionSlot temp;
    temp.SSHHost = FSlot.SSHHost;
    temp.SSHPort = FSlot.SSHPort;
    temp.SSHUser = FSlot.SSHUser;
    temp.SSHPassword = FSlot.SSHPassword;
    temp.SSHKeyFile = FSlot.SSHKeyFile;
    temp.SSHHostKey = FSlot.SSHHostKey;
    temp.Connection = FSlot.Connection;
    setEnabled(false);
    const bool ok = StartSSHTunnel(this, temp);
    // A host key the user accepted during the test holds for the connection's later tunnels.
    FSlot.SSHHostKey = temp.SSHHostKey;
    if (ok && temp.TunnelProcess) {
        const int port = temp.LocalPort;
        StopTunnel(temp);
        ShowMessage(this, title, Tr(QStringLiteral("ssh.test_ok_port")) + QString::number(port));
    }
    setEnabled(true);
}

void TPalvenor::OnMenuConfigureSSH()
{
    TConnectionSlot *slot = ActiveSlot();
    if (!slot) {
        ShowMessage(this, Tr(QStringLiteral("ssh.dialog_title")), Tr(QStringLiteral("ssh.no_active_conn")));
        return;
    }
    TSSHSettingsDialog dialog(*slot, window());
    dialog.exec();
}

} // namespace qv
