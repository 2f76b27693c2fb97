// The recent-files component: the most recently used project files, kept in
// the settings file's MRUList section and mirrored in a menu and a home list.
#pragma once

#include "app/home/HomeListItem.h"
#include "app/home/RecentProjectList.h"

#include <QFuture>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <map>
#include <vector>

class QMenu;
class QComboBox;

namespace qv {

class TMRUQV : public QObject {
    Q_OBJECT
public:
    enum class TypeDrawing { tessaroid, brimel };

    // One entry as the settings file holds it.
    struct TEntryText {
        QString Path;
        QString Text[4];
    };

    explicit TMRUQV(QObject *parent = nullptr);
    ~TMRUQV() override;

    QString FileIni;
    int MaxFile = 15;
    TConnectionFileEvent OnClickItemFile;
    QComboBox *cboCerca = nullptr;
    QComboBox *cboReplace = nullptr;
    TypeDrawing Drawing = TypeDrawing::tessaroid;

    void SetRadice(QMenu *menu);
    QMenu *Radice() const { return FRadice; }
    void SetListaRecenti(TListRecent *list);
    TListRecent *ListaRecenti() const { return FListaRecenti; }

    void Load();
    void ReadList();
    void Reload();
    void RebuildViews();
    void Add(const QString &path, const QString &t1, const QString &t2, const QString &t3, const QString &t4);
    // False when the settings file could not be written.
    bool Save();
    void SaveInBackground();
    void WaitForBackgroundSaves();
    void RefreshList();
    void Delete(const QString &path);
    void MenuItemClick(QAction *sender);
    void ShowDialog(int selectIndex);
    const THomeListItem *FindEntry(const QString &path) const;
    static QString RemoveAmpersands(const QString &text);

    // Entries in rank order.
    std::vector<THomeListItem> Entries() const;
    int Count() const { return int(FStore.size()); }

    // One MRUList value: the path, then each detail text (a blank when empty) after ";", and a closing ";".
    // A piece holding ";" or a line break is escaped as EscapeIniText does.
    static QString FormatValue(const QString &path, const QString &t1, const QString &t2, const QString &t3,
                               const QString &t4);
    // Splits a value at ";" runs; a missing piece leaves its text empty.
    static TEntryText ParseValue(const QString &value);
    // Writes the entries as keys "1".. and empty values up to maxFile, serialised by the component's lock.
    bool WriteEntries(const std::vector<TEntryText> &entries);

private:
    void ClearMenu();
    void RebuildMenu(bool enabledFromFlag);
    void MoveToTop(const QString &path, const TEntryText *texts);
    std::vector<TEntryText> SnapshotEntries() const;
    int EffectiveMax() const { return std::max(1, MaxFile); }

    std::map<QString, THomeListItem> FStore;
    QPointer<QMenu> FRadice;
    QPointer<TListRecent> FListaRecenti;
    QStringList FList1, FList2;
    QMutex FWriteLock;
    std::vector<QFuture<void>> FPending;
};

} // namespace qv
