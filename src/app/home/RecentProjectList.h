// The recent and favourite projects list: owner-drawn project cards (title,
// path, detail lines), a hatched look for missing files and a context menu.
#pragma once

#include "app/home/HomeListBox.h"
#include "app/home/HomeListItem.h"

#include <functional>
#include <map>

class QMenu;
class QLineEdit;

namespace qv {

class TMemTable;
class TMRUQV;

using TConnectionFileEvent = std::function<void(QObject *sender, const QString &filePath)>;

class TListRecent : public THomeListBox {
    Q_OBJECT
public:
    enum class TypeDrawing { tessaroid = 0, brimel, query, schema, rest, vuejs, lorantix };
    using TNotifyEvent = std::function<void(QObject *sender)>;
    using TOnGetIndexImage = std::function<void(QObject *sender, QString &templateName, int &indexImage)>;

    explicit TListRecent(QWidget *parent = nullptr);
    ~TListRecent() override;

    TImageCollection *ImageList = nullptr;
    TConnectionFileEvent OpenFile;
    TNotifyEvent OnDeleteItem;
    bool EnablePreferiti = false;
    TNotifyEvent OnAddPreferiti;
    TypeDrawing Drawing = TypeDrawing::tessaroid;
    TOnGetIndexImage OnGetIndexImage;

    void Clear();
    void AddItem(int index, const QString &path, const QString &t1, const QString &t2, const QString &t3,
                 const QString &t4, bool exists);
    void AddItemAtTop(const QString &path, const QString &t1, const QString &t2, const QString &t3,
                      const QString &t4, bool exists);
    void MoveItemToTop(int index, const QString &path, const QString &t1, const QString &t2, const QString &t3,
                       const QString &t4);
    void Renumber();
    QString GetSelectedPath(bool includeMissing) const;
    QString GetSelectedText1() const { return SelectedText(1); }
    QString GetSelectedText2() const { return SelectedText(2); }
    QString GetSelectedText3() const { return SelectedText(3); }
    QString GetSelectedText4() const { return SelectedText(4); }
    void OpenSelected();
    // Refills the list from the table's rows on the UI thread after the caller returns.
    void LoadFromDataSet(const TMemTable *dataSet);
    void SetMRU(TMRUQV *mru) { FMRU = mru; }
    TMRUQV *MRU() const { return FMRU; }
    void SetStyledTitles(bool value);
    bool StyledTitles() const { return FStyledTitles; }
    void SetSearchBox(QLineEdit *box);

    const THomeListItem *Record(int index) const;
    // The popup menu, built on the first right-click with a selection.
    QMenu *PopupMenu() const { return FPopup; }
    void ShowPopupMenu(const QPoint &globalPos);

    static QString FirstToken(const QString &text);
    // Method colour of the rest kind (0xBBGGRR), or -1 for none.
    static qint64 MethodColour(const QString &method);

    int MeasureItem(int index) const override;
    void DrawItem(QPainter &p, int index, const QRect &rect, TOwnerDrawState state) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    QString SelectedText(int n) const;
    void PopupItemClick(int tag);

    std::map<int, THomeListItem> FItems;
    TMRUQV *FMRU = nullptr;
    bool FStyledTitles = false;
    QLineEdit *FSearchBox = nullptr;
    QMenu *FPopup = nullptr;
};

// Rebuilds a list from the favourites table; its body runs on the UI thread.
class TRecentTask {
public:
    TRecentTask(TListRecent *list, const TMemTable *dataSet) : List(list), DataSet(dataSet) {}
    void Invoke();
    // Queues Invoke on the list's thread; refills queued one after the other run in order.
    static void Start(TListRecent *list, const TMemTable *dataSet);

    TListRecent *List;
    const TMemTable *DataSet;
};

} // namespace qv
