// The delegate of the result grids. A cell shows at most the start of a long
// value: laying a value out for a cell takes time in its length (seconds for a
// few megabytes, at every repaint), and no cell is wide enough to show more.
// The value stays whole in the model for editing, copying and the search.
#pragma once

#include <QStyledItemDelegate>

namespace qv {

class TCellDelegate : public QStyledItemDelegate {
public:
    // The characters of a value a cell shows; a longer one ends in an ellipsis there.
    static constexpr qsizetype ShownChars = 1024;

    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

} // namespace qv
