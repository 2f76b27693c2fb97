// The About box: the program's name, logo, version and the notice text in the
// current user-interface language, with one button to close it.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class TWbLabel;

class TdlgInfo : public QDialog {
    Q_OBJECT
public:
    explicit TdlgInfo(QWidget *owner = nullptr);

    // The running version, shown as "Version " + CurVersion.
    QString CurVersion;
    // The notice of one language ("it", "ja", ...); wired to the multilingual
    // notes. Unset or empty: the memo keeps its own Italian lines.
    static std::function<QStringList(const QString &language)> NoticeText;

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

    void FormShow();

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace qv
