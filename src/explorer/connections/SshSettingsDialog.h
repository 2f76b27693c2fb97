// The SSH tunnel settings dialog: host, port, user, password and key file of
// one connection slot, with a button that tries the tunnel at once.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace qv {

struct TConnectionSlot;

// Puts the chosen key file into the dialog's key-file edit.
class TKeyBrowse : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QLineEdit *KeyEdit = nullptr; // not owned
    void BrowseClick();
};

class TSSHSettingsDialog : public QDialog {
    Q_OBJECT
public:
    TSSHSettingsDialog(TConnectionSlot &slot, QWidget *parent = nullptr);

    // Stores the edits into the slot (Save and Test do so).
    void StoreSettings();
    // Stores, then starts and stops a tunnel on a copy of the slot; the dialog stays open.
    void TestClick();

    QLineEdit *EditHost = nullptr;
    QLineEdit *EditPort = nullptr;
    QLineEdit *EditUser = nullptr;
    QLineEdit *EditPassword = nullptr;
    QLineEdit *EditKeyFile = nullptr;
    QToolButton *ButtonBrowse = nullptr;
    QPushButton *ButtonTest = nullptr;
    QPushButton *ButtonSave = nullptr;
    QPushButton *ButtonCancel = nullptr;
    TKeyBrowse *KeyBrowse = nullptr;

private:
    TConnectionSlot &FSlot;
};

} // namespace qv
