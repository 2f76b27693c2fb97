/*
 * Shows recently used files as cards and passes opening, deleting and adding to favourites on to
 * callbacks. Records sit in a map keyed by row, so an insertion at the top first shifts the keys
 * and then adds the row. A table is loaded by a queued task that clears the list and inserts the
 * records one by one. A record's flag says whether its file is taken as present; without it the
 * card is hatched and does not open. A delete request only calls the owner and leaves the row in
 * place.
 */
#include "app/home/RecentProjectList.h"

#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/MemTable.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace qv {

TListRecent::TListRecent(QWidget *parent) : THomeListBox(parent)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

TListRecent::~TListRecent() = default;

// A field can hold several values joined by the character U+0004, and the first one that is not
// empty counts. "a", U+0004, "b" gives "a"; leading separators are skipped, and separators alone
// give an empty string.
QString TListRecent::FirstToken(const QString &text)
{
    const QChar sep(0x0004);
    if (!text.contains(sep))
        return text;
    for (const QString &piece : text.split(sep))
        if (!piece.isEmpty())
            return piece;
    return {};
}

// The result is wider than a colour so that -1 can mean no match. DELETE is 0x0000FF, red in the
// 0xBBGGRR order. The comparison respects case, so "get" finds nothing.
qint64 TListRecent::MethodColour(const QString &method)
{
    static const std::pair<const char *, TColor> table[] = {
        {"DELETE", 0x0000FF}, {"GET", 0xFF9D3C}, {"POST", 0x259628}, {"PUT", 0x4AA5FF}, {"PATCH", 0xBBDDFF},
    };
    for (const auto &[name, colour] : table)
        if (method == QLatin1String(name))
            return colour;
    return -1;
}

void TListRecent::Clear()
{
    clear();
    FItems.clear();
}

void TListRecent::AddItem(int index, const QString &path, const QString &t1, const QString &t2,
                          const QString &t3, const QString &t4, bool exists)
{
    AppendBlank();
    THomeListItem rec(index, path, t1, t2, t3, t4, -1);
    rec.Flag = exists;
    FItems[count() - 1] = rec;
}

// Keys 0 to n - 1 move to 1 to n before the new record takes key 0; storing it first would
// overwrite the top card's record. The record goes in ahead of its blank row, so the row finds it
// as soon as it exists.
void TListRecent::AddItemAtTop(const QString &path, const QString &t1, const QString &t2, const QString &t3,
                               const QString &t4, bool exists)
{
    setUpdatesEnabled(false);
    if (count() > 0)
        Renumber();
    THomeListItem rec(0, path, t1, t2, t3, t4, -1);
    rec.Flag = exists;
    FItems[0] = rec;
    InsertBlank(0);
    setUpdatesEnabled(true);
}

// With rows A, B, C and index 2, C is taken out, A and B keep keys 0 and 1, Renumber moves them to
// 1 and 2, and the new record takes 0. An index out of range removes nothing, and the entry is
// simply added on top.
void TListRecent::MoveItemToTop(int index, const QString &path, const QString &t1, const QString &t2,
                                const QString &t3, const QString &t4)
{
    setUpdatesEnabled(false);
    if (index >= 0 && index < count()) {
        // takeItem hands ownership of the item to the caller, so it has to be deleted here.
        delete takeItem(index);
        // Drop the record at that position of the key order and close the gap.
        std::map<int, THomeListItem> rest;
        int pos = 0, k = 0;
        for (auto &[key, rec] : FItems) {
            if (pos++ == index)
                continue;
            rest[k++] = rec;
        }
        FItems = std::move(rest);
    }
    if (count() > 0)
        Renumber();
    THomeListItem rec(0, path, t1, t2, t3, t4, -1);
    rec.Flag = true;
    FItems[0] = rec;
    InsertBlank(0);
    setUpdatesEnabled(true);
}

// Makes room at key 0 and raises each image index by one as well. A new map is built because
// shifting keys in place, upwards from 0, would overwrite the next record.
void TListRecent::Renumber()
{
    std::map<int, THomeListItem> moved;
    int k = 1;
    for (auto &[key, rec] : FItems) {
        THomeListItem r = rec;
        r.ImageIndex += 1;
        moved[k++] = r;
    }
    FItems = std::move(moved);
}

// Renumber and MoveItemToTop replace the map's contents, so do not keep the pointer across a
// change to the list.
const THomeListItem *TListRecent::Record(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    auto it = FItems.find(index);
    return it == FItems.end() ? nullptr : &it->second;
}

QString TListRecent::GetSelectedPath(bool includeMissing) const
{
    const THomeListItem *rec = Record(currentRow());
    if (!rec)
        return {};
    return (includeMissing || rec->Flag) ? rec->Text0 : QString();
}

// An n outside 1 to 3 gives Text4, and an entry marked as missing gives an empty text.
QString TListRecent::SelectedText(int n) const
{
    const THomeListItem *rec = Record(currentRow());
    if (!rec || !rec->Flag)
        return {};
    switch (n) {
    case 1: return rec->Text1;
    case 2: return rec->Text2;
    case 3: return rec->Text3;
    default: return rec->Text4;
    }
}

void TListRecent::OpenSelected()
{
    const THomeListItem *rec = Record(currentRow());
    if (rec && rec->Flag && OpenFile)
        OpenFile(this, rec->Text0);
}

// Returns before anything is loaded. The table is held by plain pointer until the queued call
// runs, so the caller has to keep it alive that long.
void TListRecent::LoadFromDataSet(const TMemTable *dataSet)
{
    TRecentTask::Start(this, dataSet);
}

void TListRecent::SetStyledTitles(bool value)
{
    FStyledTitles = value;
    viewport()->update();
}

void TListRecent::SetSearchBox(QLineEdit *box)
{
    FSearchBox = box;
    // The box is taken over but filters nothing: no filter rule is settled.
    if (box)
        connect(box, &QLineEdit::textChanged, this, [] {});
}

int TListRecent::MeasureItem(int) const
{
    return (Drawing == TypeDrawing::schema || Drawing == TypeDrawing::rest) ? ItemHeight() * 3 : ItemHeight() * 4;
}

void TListRecent::DrawItem(QPainter &p, int index, const QRect &itemRect, TOwnerDrawState state)
{
    QRect r = itemRect;
    const int h = itemRect.height();
    const bool selected = state.Any();
    const QPalette &pal = palette();
    const auto it = FItems.find(index);
    if (it != FItems.end() && index < count()) {
        const THomeListItem &rec = it->second;
        p.fillRect(r, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        if (!rec.Flag) {
            // Only r shrinks: picture and selection frame move inward with it, while the text
            // rectangle is taken from the full card.
            r = r.adjusted(4, 4, -4, -4);
            p.fillRect(r, QBrush(pal.color(QPalette::Base), Qt::BDiagPattern));
        }
        QRect t(QPoint(itemRect.left() + 60, itemRect.top() + 3), QPoint(itemRect.right() - 20, itemRect.bottom()));

        const bool withImage = Drawing == TypeDrawing::brimel || Drawing == TypeDrawing::vuejs ||
                               Drawing == TypeDrawing::lorantix;
        if (withImage && ImageList && OnGetIndexImage) {
            // A card 43 or higher gives s = 40 and s / 6 = 6, so the picture box is 34 * 800 / 450
            // = 60 wide and 40 - 6 - 6 = 28 high.
            const int s = h >= 43 ? 40 : (h > 28 ? 26 : h - 2);
            QString name = rec.Text1;
            int img = -1;
            OnGetIndexImage(this, name, img);
            if (img >= 0)
                ImageList->Draw(p, QRect(QPoint(r.left(), r.top() + s / 6),
                                         QPoint(r.left() + (s - s / 6) * 800 / 450, r.top() + s - s / 6) -
                                             QPoint(1, 1)),
                                img);
        }

        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        QColor colour = (rec.Flag || FStyledTitles) ? pal.color(QPalette::Text) : QColor(Qt::white);
        p.setPen(colour);
        const int lineH = QFontMetrics(f).height();
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        // Draws one line and moves t down, so the order of calls is the order on the card. The
        // step is the bold line height, for plain lines too.
        auto line = [&](const QString &text) {
            p.drawText(t, flags, text);
            t.setTop(t.top() + lineH);
        };
        line(FileNamePart(rec.Text0));
        f.setBold(false);
        p.setFont(f);
        line(QStringLiteral("File: ") + rec.Text0);
        switch (Drawing) {
        case TypeDrawing::tessaroid:
            line(QStringLiteral("DB Source: ") + FirstToken(rec.Text1));
            line(QStringLiteral("DB Dest: ") + FirstToken(rec.Text3));
            break;
        case TypeDrawing::brimel:
        case TypeDrawing::vuejs:
            line(QStringLiteral("Template: ") + FirstToken(rec.Text1));
            break;
        case TypeDrawing::lorantix:
            line(QStringLiteral("Template: ") + FirstToken(rec.Text2));
            break;
        case TypeDrawing::query:
            line(QStringLiteral("Query: ") + FirstToken(rec.Text3));
            line(QStringLiteral("Project: ") + rec.Text4);
            break;
        case TypeDrawing::schema:
            line(QString());
            break;
        case TypeDrawing::rest: {
            const qint64 mc = MethodColour(FirstToken(rec.Text3));
            // An unknown method keeps the current pen; a known one colours this line and the DB
            // Dest line below it.
            if (mc >= 0)
                p.setPen(TColorToQColor(TColor(mc)));
            line(QStringLiteral("Method: ") + FirstToken(rec.Text3) + QLatin1Char(':') + rec.Text4);
            line(QStringLiteral("DB Dest: ") + FirstToken(rec.Text3));
            break;
        }
        }
    }
    // The frame is drawn last and so lies over text and picture. bottom() and right() are the last
    // pixels inside a QRect, which is why an offset of 2 leaves room for exactly 3.
    if (selected) {
        const QColor white(Qt::white);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 3), white);
        p.fillRect(QRect(r.left(), r.bottom() - 2, r.width(), 3), white);
        p.fillRect(QRect(r.left(), r.top(), 3, r.height()), white);
        p.fillRect(QRect(r.right() - 2, r.top(), 3, r.height()), white);
    }
}

void TListRecent::keyPressEvent(QKeyEvent *e)
{
    THomeListBox::keyPressEvent(e);
    if (OnDeleteItem && e->key() == Qt::Key_Delete && currentRow() >= 0)
        OnDeleteItem(this);
}

void TListRecent::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
    SelectAt(e->position().toPoint());
    OpenSelected();
}

void TListRecent::mousePressEvent(QMouseEvent *e)
{
    // The right button does not move the selection; it opens the menu.
    if (e->button() == Qt::RightButton) {
        e->accept();
        return;
    }
    THomeListBox::mousePressEvent(e);
}

void TListRecent::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();
    ShowPopupMenu(e->globalPos());
}

void TListRecent::ShowPopupMenu(const QPoint &globalPos)
{
    // The menu works on the current row, not the one under the pointer, and does not open without
    // one.
    if (currentRow() < 0)
        return;
    // Built once and then reused: EnablePreferiti and the translated captions are read at the
    // first opening, so later changes do not reach the menu.
    if (!FPopup) {
        FPopup = new QMenu(this);
        QAction *del = FPopup->addAction(Tr(QStringLiteral("home.delete_from_list")));
        connect(del, &QAction::triggered, this, [this] { PopupItemClick(0); });
        if (EnablePreferiti) {
            QAction *fav = FPopup->addAction(Tr(QStringLiteral("home.add_to_favorites")));
            connect(fav, &QAction::triggered, this, [this] { PopupItemClick(1); });
        }
    }
    FPopup->popup(globalPos);
}

void TListRecent::PopupItemClick(int tag)
{
    if (tag == 1) {
        if (OnAddPreferiti)
            OnAddPreferiti(this);
    } else if (OnDeleteItem) {
        OnDeleteItem(this);
    }
}

void TRecentTask::Invoke()
{
    if (!List || !DataSet)
        return;
    List->setUpdatesEnabled(false);
    List->Clear();
    for (int r = 0; r < DataSet->RecordCount(); ++r) {
        const QString path = DataSet->AsString(r, QStringLiteral("Path"));
        // Each record goes on top of the one before, so table order A, B, C shows as C, B, A.
        // Whether the file exists is checked once here and kept in the flag.
        List->AddItemAtTop(path, DataSet->AsString(r, QStringLiteral("DBOrg")),
                           DataSet->AsString(r, QStringLiteral("DriverOrg")),
                           DataSet->AsString(r, QStringLiteral("DBDest")),
                           DataSet->AsString(r, QStringLiteral("DriverDest")), QFileInfo::exists(path));
    }
    List->setUpdatesEnabled(true);
}

void TRecentTask::Start(TListRecent *list, const TMemTable *dataSet)
{
    // The list and the table belong to the UI thread, so the whole body is queued there.
    QPointer<TListRecent> guard(list);
    // With list as the context, Qt drops the call if the list is destroyed first; guard checks for
    // the same case inside the lambda.
    QMetaObject::invokeMethod(
        list,
        [guard, dataSet] {
            if (guard)
                TRecentTask(guard.data(), dataSet).Invoke();
        },
        Qt::QueuedConnection);
}

} // namespace qv
