// The recovery dialog: lists the copies in one file's history folder,
// copies a chosen one back over the file, or deletes all of its copies.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace qv {

class THistory : public QDialog {
    Q_OBJECT
public:
    explicit THistory(QWidget *owner = nullptr);

    QString FileName;
    QString HistoryDir;

    void FormShow();
    void Button1Click();
    void Button2Click();

    QLabel *Label1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Annulla = nullptr;
    QPushButton *Button1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace qv
