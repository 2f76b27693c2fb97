/*
 * Keeps the recently used paths ranked in memory and carries them between the settings file, a
 * menu and a home list. FStore is the common state: a map by path in which ImageIndex is the rank,
 * 0 for the newest, and Flag tells whether the file was found. Loading fills the store from
 * numbered keys and then rebuilds the views; changes go through MoveToTop or an erase. Saving
 * works on a copy of the entries, so a worker thread can write the file while the store changes.
 * Reading waits for such writes first.
 */
#include "app/recent/RecentFiles.h"

#include "app/recent/RecentProjectsDialog.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QFuture>
#include <QMenu>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>

namespace qv {

namespace {

const QString KSection = QStringLiteral("MRUList");
// The separator of an entry's pieces: a piece holding it is stored escaped. A
// blank at a piece's end is safe (a ";" follows), so the blank that stands for
// an empty text stays as it is.
constexpr QStringView KPieceSpecials = u";";

QString EscapePiece(const QString &text)
{
    return EscapeIniText(text, KPieceSpecials, false);
}

QString UnescapePiece(const QString &text)
{
    return UnescapeIniText(text, KPieceSpecials, false);
}

// Menus treat "&" as an accelerator mark; doubling it shows the path as it is.
QString MenuCaption(const QString &path)
{
    QString c = path;
    c.replace(QLatin1Char('&'), QLatin1String("&&"));
    return c;
}

} // namespace

TMRUQV::TMRUQV(QObject *parent) : QObject(parent) {}

TMRUQV::~TMRUQV()
{
    // A background save still holds this component.
    WaitForBackgroundSaves();
}

void TMRUQV::WaitForBackgroundSaves()
{
    // Blocks the calling thread until each queued write has ended.
    for (auto &f : FPending)
        f.waitForFinished();
    FPending.clear();
}

QString TMRUQV::RemoveAmpersands(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t;
}

QString TMRUQV::FormatValue(const QString &path, const QString &t1, const QString &t2, const QString &t3,
                            const QString &t4)
{
    QString v = EscapePiece(path);
    // The blank holds the place of an empty text, because ParseValue drops empty pieces and later
    // texts would move up. Path "a.qv" with "x" as its second text becomes "a.qv; ;x; ; ;".
    for (const QString *t : {&t1, &t2, &t3, &t4})
        v += QLatin1Char(';') + (t->isEmpty() ? QStringLiteral(" ") : EscapePiece(*t));
    return v + QLatin1Char(';');
}

TMRUQV::TEntryText TMRUQV::ParseValue(const QString &value)
{
    TEntryText e;
    const QStringList pieces = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // An empty value, or one of separators alone, returns an entry with an empty Path, which the
    // loading loops skip.
    if (pieces.isEmpty())
        return e;
    e.Path = UnescapePiece(pieces.at(0));
    for (int i = 1; i < pieces.size() && i <= 4; ++i)
        e.Text[i - 1] = UnescapePiece(pieces.at(i));
    return e;
}

void TMRUQV::SetRadice(QMenu *menu)
{
    // Nothing is filled in here; the items appear with the next rebuild.
    FRadice = menu;
}

void TMRUQV::SetListaRecenti(TListRecent *list)
{
    FListaRecenti = list;
    if (list)
        list->SetMRU(this);
}

std::vector<THomeListItem> TMRUQV::Entries() const
{
    std::vector<THomeListItem> out;
    for (const auto &[path, e] : FStore)
        out.push_back(e);
    // The map runs in path order, so the ranks have to be sorted out here. Callers rely on this
    // order for the menu, the list and the key numbers in the file.
    std::sort(out.begin(), out.end(), [](const THomeListItem &a, const THomeListItem &b) {
        return a.ImageIndex < b.ImageIndex;
    });
    return out;
}

std::vector<TMRUQV::TEntryText> TMRUQV::SnapshotEntries() const
{
    // Plain copies of the texts, so that a background write does not touch FStore.
    std::vector<TEntryText> out;
    for (const THomeListItem &e : Entries())
        out.push_back({e.Text0, {e.Text1, e.Text2, e.Text3, e.Text4}});
    return out;
}

const THomeListItem *TMRUQV::FindEntry(const QString &path) const
{
    // The pointer leads into FStore. It survives the insertion of other entries, but not the
    // removal of this one or a reload, so it should not be kept.
    auto it = FStore.find(path);
    return it == FStore.end() ? nullptr : &it->second;
}

void TMRUQV::ClearMenu()
{
    if (!FRadice)
        return;
    // A clicked item may still be running its handler; it goes once the event loop is back.
    for (QAction *a : FRadice->actions()) {
        FRadice->removeAction(a);
        a->deleteLater();
    }
}

void TMRUQV::RebuildMenu(bool enabledFromFlag)
{
    if (!FRadice)
        return;
    ClearMenu();
    for (const THomeListItem &e : Entries()) {
        QAction *a = new QAction(MenuCaption(e.Text0), FRadice);
        // The caption has its "&" doubled, so the real path travels in the item's data, where
        // MenuItemClick reads it.
        a->setData(e.Text0);
        // With enabledFromFlag the items of missing files are greyed out; without it all can be
        // clicked.
        a->setEnabled(enabledFromFlag ? e.Flag : true);
        connect(a, &QAction::triggered, this, [this, a] { MenuItemClick(a); });
        FRadice->addAction(a);
    }
}

void TMRUQV::ReadList()
{
    // The file must hold what this component last wrote before it is read again.
    WaitForBackgroundSaves();
    FStore.clear();
    ClearMenu();
    if (FileIni.isEmpty())
        return;
    TIniFile ini(FileIni);
    int rank = 0;
    for (int i = 1; i <= MaxFile; ++i) {
        const QString value = ini.ReadString(KSection, QString::number(i), QString());
        // The first empty key ends the list here, whereas Reload steps over gaps.
        if (value.isEmpty())
            break;
        const TEntryText t = ParseValue(value);
        // The rank advances for accepted entries alone: if key 2 repeats the path of key 1, key 3
        // gets rank 1 and the ranks stay without holes.
        if (t.Path.isEmpty() || FStore.count(t.Path))
            continue;
        THomeListItem e(rank++, t.Path, t.Text[0], t.Text[1], t.Text[2], t.Text[3], -1);
        e.Flag = QFileInfo::exists(t.Path);
        FStore[t.Path] = e;
    }
    RebuildMenu(false);
}

void TMRUQV::Reload()
{
    WaitForBackgroundSaves();
    FStore.clear();
    ClearMenu();
    if (!FileIni.isEmpty()) {
        TIniFile ini(FileIni);
        std::vector<std::pair<int, THomeListItem>> byKey;
        // Running downwards means that of two keys with the same path the higher one is kept. The
        // final ranks are not known yet, so each entry starts with 0.
        for (int i = MaxFile; i >= 1; --i) {
            const QString value = ini.ReadString(KSection, QString::number(i), QString());
            if (value.isEmpty())
                continue;
            const TEntryText t = ParseValue(value);
            if (t.Path.isEmpty() || FStore.count(t.Path))
                continue;
            THomeListItem e(0, t.Path, t.Text[0], t.Text[1], t.Text[2], t.Text[3], -1);
            e.Flag = QFileInfo::exists(t.Path);
            FStore[t.Path] = e;
            byKey.push_back({i, e});
        }
        std::sort(byKey.begin(), byKey.end(), [](auto &a, auto &b) { return a.first < b.first; });
        int rank = 0;
        // Ranks close up over gaps: entries found under keys 2 and 5 get ranks 0 and 1.
        for (auto &[key, e] : byKey)
            FStore[e.Text0].ImageIndex = rank++;
    }
    RebuildViews();
}

void TMRUQV::Load()
{
    ReadList();
    RebuildViews();
}

void TMRUQV::RebuildViews()
{
    if (FListaRecenti) {
        // Painting is held back until the list is full again, which avoids showing it half built.
        FListaRecenti->setUpdatesEnabled(false);
        FListaRecenti->Clear();
    }
    RebuildMenu(true);
    if (FListaRecenti) {
        for (const THomeListItem &e : Entries())
            FListaRecenti->AddItem(e.ImageIndex, e.Text0, e.Text1, e.Text2, e.Text3, e.Text4, e.Flag);
        FListaRecenti->setUpdatesEnabled(true);
    }
}

void TMRUQV::MoveToTop(const QString &path, const TEntryText *texts)
{
    auto it = FStore.find(path);
    // Entries ahead of the old position move down one and those behind it stay. With A 0, B 1, C
    // 2, moving B gives B 0, A 1, C 2. An unknown path counts as standing at the end, so all the
    // others shift.
    const int oldRank = it == FStore.end() ? int(FStore.size()) : it->second.ImageIndex;
    for (auto &[p, e] : FStore)
        if (e.ImageIndex < oldRank)
            e.ImageIndex += 1;
    if (it == FStore.end()) {
        THomeListItem e(0, path, QString(), QString(), QString(), QString(), -1);
        e.Flag = true;
        it = FStore.emplace(path, e).first;
    }
    THomeListItem &e = it->second;
    e.ImageIndex = 0;
    e.Flag = true;
    // A null texts keeps the details the entry already has, as a menu click needs.
    if (texts) {
        e.Text1 = texts->Text[0];
        e.Text2 = texts->Text[1];
        e.Text3 = texts->Text[2];
        e.Text4 = texts->Text[3];
    }
}

void TMRUQV::Add(const QString &path, const QString &t1, const QString &t2, const QString &t3, const QString &t4)
{
    if (path.isEmpty())
        return;
    // The store is taken from the file again before the change, so the new entry joins what is
    // saved there.
    ReadList();
    const TEntryText texts{path, {t1, t2, t3, t4}};
    if (FStore.count(path)) {
        MoveToTop(path, &texts);
        RebuildMenu(false);
        return;
    }
    // With a limit of 15 and ranks 0 to 14 in use, rank 14 is erased and MoveToTop shifts the rest
    // to 1 to 14. The limit is at least 1, so the store is not empty when back() is called.
    if (int(FStore.size()) >= EffectiveMax()) {
        // The least recent entry makes room.
        const std::vector<THomeListItem> all = Entries();
        FStore.erase(all.back().Text0);
    }
    MoveToTop(path, &texts);
    RebuildMenu(false);
    if (FListaRecenti)
        FListaRecenti->AddItemAtTop(path, t1, t2, t3, t4, true);
    SaveInBackground();
    RefreshList();
}

bool TMRUQV::WriteEntries(const std::vector<TEntryText> &entries)
{
    if (FileIni.isEmpty())
        return false;
    // Writes from the worker and from Save can overlap; the lock lets one finish before the next
    // opens the file.
    QMutexLocker lock(&FWriteLock);
    std::vector<std::pair<QString, QString>> pairs;
    // Keys past the entries are written empty to wipe old values: 3 entries with a limit of 15
    // fill keys 1 to 3 and blank 4 to 15. More entries than the limit are still all written.
    const int keys = std::max(EffectiveMax(), int(entries.size()));
    for (int i = 0; i < keys; ++i) {
        QString value;
        if (i < int(entries.size())) {
            const TEntryText &e = entries[size_t(i)];
            value = FormatValue(e.Path, e.Text[0], e.Text[1], e.Text[2], e.Text[3]);
        }
        pairs.push_back({QString::number(i + 1), value});
    }
    TIniFile ini(FileIni);
    return ini.WriteSectionPairs(KSection, pairs);
}

bool TMRUQV::Save()
{
    // Written from the entries, not from the menu: a menu that was never set
    // (start with a parameter) or captions with "&" must not change the file.
    const bool ok = WriteEntries(SnapshotEntries());
    RefreshList();
    return ok;
}

void TMRUQV::SaveInBackground()
{
    const std::vector<TEntryText> copy = SnapshotEntries();
    auto &pending = FPending;
    // Finished writes are dropped here, otherwise the vector would grow with each save.
    pending.erase(std::remove_if(pending.begin(), pending.end(), [](const QFuture<void> &f) { return f.isFinished(); }),
                  pending.end());
    // The task uses this object, which is why the destructor waits for it.
    pending.push_back(QtConcurrent::run([this, copy] { WriteEntries(copy); }));
}

void TMRUQV::RefreshList()
{
    if (!FListaRecenti)
        return;
    FListaRecenti->setUpdatesEnabled(false);
    FListaRecenti->clear();
    for (const THomeListItem &e : Entries())
        FListaRecenti->AddItem(e.ImageIndex, e.Text0, e.Text1, e.Text2, e.Text3, e.Text4, e.Flag);
    FListaRecenti->setUpdatesEnabled(true);
}

void TMRUQV::Delete(const QString &path)
{
    FStore.erase(path);
    // The file must be written before Reload reads it, or the erased entry would come back.
    Save();
    Reload();
}

void TMRUQV::MenuItemClick(QAction *sender)
{
    if (!sender)
        return;
    // The path is copied before the handler runs, since the handler may change the list and
    // rebuild the menu.
    const QString path = sender->data().toString();
    if (OnClickItemFile)
        OnClickItemFile(this, path);
    // The old position is looked up before the rebuild puts the path first, because the home list
    // needs to know which row to move. If the path is not in the menu, the item count stands in.
    int position = FRadice ? int(FRadice->actions().size()) : 0;
    if (FRadice) {
        const QList<QAction *> acts = FRadice->actions();
        for (int i = 0; i < acts.size(); ++i)
            if (acts[i]->data().toString() == path) {
                position = i;
                break;
            }
    }
    MoveToTop(path, nullptr);
    RebuildMenu(true);
    const THomeListItem *e = FindEntry(path);
    if (FListaRecenti && e)
        FListaRecenti->MoveItemToTop(position, path, e->Text1, e->Text2, e->Text3, e->Text4);
    Save();
}

void TMRUQV::ShowDialog(int selectIndex)
{
    TMRUDLG dlg(QApplication::activeWindow());
    dlg.IniFile = FileIni;
    dlg.MRU = this;
    dlg.MaxFile = MaxFile;
    dlg.SelectIndex = selectIndex;
    // Runs modally, so the fields above must be set before this call and the dialog is gone when
    // the method returns.
    dlg.exec();
}

} // namespace qv
