// The About box: the program's name, logo, version and the notice text in the
// current user-interface language, with one button to close it.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class TNoteInfo;
class TWbLabel;

class TdlgInfo : public QDialog {
    Q_OBJECT
public:
    explicit TdlgInfo(QWidget *owner = nullptr);

    // The running version, shown as "Version " + CurVersion.
    QString CurVersion;

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Version = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Chiudi = nullptr;
    QLabel *Label12 = nullptr;
    TWbLabel *WbLabel2 = nullptr;
    QLabel *Label11 = nullptr;
    TWbLabel *WbLabel1 = nullptr;
    TWbLabel *WbLabel4 = nullptr;
    // The notice in the nine languages; FormShow copies the current one into Memo1.
    TNoteInfo *NoteInfo1 = nullptr;

    void FormShow();

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace qv
