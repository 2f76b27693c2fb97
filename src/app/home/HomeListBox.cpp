/*
 * Connects a list widget to the measuring and painting hooks of its subclasses. The widget holds
 * only blank rows; a private delegate passes the row number to MeasureItem for the height and to
 * DrawItem for the picture. A subclass therefore keeps its own data by row and has to change it in
 * step with the rows.
 */
#include "app/home/HomeListBox.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace qv {

namespace {

class THomeListDelegate : public QStyledItemDelegate {
public:
    explicit THomeListDelegate(THomeListBox *list) : QStyledItemDelegate(list), FList(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        TOwnerDrawState state;
        state.Selected = option.state & QStyle::State_Selected;
        state.Focused = (option.state & QStyle::State_HasFocus) && FList->hasFocus();
        // Saving and restoring lets DrawItem change pen and font freely without affecting the next
        // row.
        painter->save();
        painter->setClipRect(option.rect);
        FList->DrawItem(*painter, index.row(), option.rect, state);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(option.rect.width() > 0 ? option.rect.width() : 100, FList->MeasureItem(index.row()));
    }

private:
    THomeListBox *FList;
};

} // namespace

THomeListBox::THomeListBox(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new THomeListDelegate(this));
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, move events would arrive only while a button is held, and hover effects in
    // subclasses would stop.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
}

void THomeListBox::SetItemHeight(int h)
{
    FItemHeight = h;
    // Heights reach the view through sizeHint, so the rows need a new layout before the new value
    // shows.
    doItemsLayout();
}

void THomeListBox::AppendBlank()
{
    addItem(QStringLiteral(" "));
}

void THomeListBox::InsertBlank(int row)
{
    insertItem(row, QStringLiteral(" "));
}

void THomeListBox::SetItemIndex(int i)
{
    if (i < 0 || i >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(i);
}

void THomeListBox::SelectAt(const QPoint &pos)
{
    if (QListWidgetItem *it = itemAt(pos))
        setCurrentItem(it);
}

void THomeListBox::resizeEvent(QResizeEvent *e)
{
    QListWidget::resizeEvent(e);
    // Cards draw at the full width, so every card is repainted at the new size.
    viewport()->update();
}

} // namespace qv
