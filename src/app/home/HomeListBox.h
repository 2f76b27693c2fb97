// Base of the home page's owner-drawn list boxes: item strings are single
// blanks, every item is painted and measured by the subclass.
#pragma once

#include <QListWidget>

class QPainter;

namespace qv {

// The owner-draw state the subclasses look at: selected, focused or default.
struct TOwnerDrawState {
    bool Selected = false;
    bool Focused = false;
    bool Any() const { return Selected || Focused; }
};

class THomeListBox : public QListWidget {
    Q_OBJECT
public:
    explicit THomeListBox(QWidget *parent = nullptr);

    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int h);
    // Appends one blank item string.
    void AppendBlank();
    void InsertBlank(int row);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int i);
    // Makes the item under a viewport point current, as the press before a double click does.
    void SelectAt(const QPoint &pos);

    virtual int MeasureItem(int index) const = 0;
    virtual void DrawItem(QPainter &p, int index, const QRect &rect, TOwnerDrawState state) = 0;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    int FItemHeight = 16;
};

} // namespace qv
