// The recent projects dialog: lists the settings file's recent entries as
// cards, opens one, removes entries and keeps the start-up preference.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QToolButton;

namespace qv {

class TListRecent;
class TMRUQV;

class TMRUDLG : public QDialog {
    Q_OBJECT
public:
    explicit TMRUDLG(QWidget *parent = nullptr);
    ~TMRUDLG() override;

    QString IniFile;
    TMRUQV *MRU = nullptr;
    int MaxFile = 0;
    int SelectIndex = -1;
    QStringList SeenPaths;

    void LoadList(bool clear);
    void ApriClick();
    void DeleteSelected();

    TListRecent *ListRecent1 = nullptr;
    QToolButton *sbDeleteRegola = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *Annulla = nullptr;
    QPushButton *Apri = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void ListRecent1OpenFile(QObject *sender, const QString &filePath);
    void FormClose();
    bool FShown = false;
};

} // namespace qv
