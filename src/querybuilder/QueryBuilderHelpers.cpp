/*
 * Holds stateless helpers that the query builder's dialogs and painting share: text clean-up, an
 * index test, the snippet filter, badge drawing and small widget factories. The label functions
 * all go through MakeLabel and differ only in position and font size. Widgets made here are
 * children of the dialog passed in, which owns and deletes them.
 */
#include "querybuilder/QueryBuilderHelpers.h"

#include "querybuilder/QueryBuilder.h"
#include "platform/JsonEscape.h"

#include <QComboBox>
#include <algorithm>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

namespace qv {

QString EscapeJSONString(const QString &text)
{
    return JsonEscape(text, jeRawControls);
}

// Differs from EscapeJSONString only by the extra carriage return flag, so the two can give
// different output for text with line ends.
QString EscapeJSONText(const QString &text)
{
    return JsonEscape(text, jeRawControls | jeRawCarriageReturn);
}

// Drops one leading {...} block and all trailing semicolons: "{x} SELECT 1; ;" becomes "SELECT 1".
// An opening brace that is never closed stays in the text.
QString TrimSQLStatement(const QString &statement)
{
    QString s = TrimControl(statement);
    if (s.isEmpty())
        return s;
    if (s.startsWith(QLatin1Char('{'))) {
        const int close = s.indexOf(QLatin1Char('}'));
        if (close >= 0)
            s = TrimControl(s.mid(close + 1));
    }
    // Trim after each cut, since a space between two semicolons would otherwise end the loop
    // early.
    while (!s.isEmpty() && s.endsWith(QLatin1Char(';')))
        s = TrimControl(s.left(s.size() - 1));
    return s;
}

// A column counts as indexed if an index entry names it or if a diagram node of that table marks
// it as a primary or foreign key. Names must match exactly, case included.
bool IsColumnIndexed(const TOstrivel &builder, const std::vector<TQBIndexEntry> &indexes, const QString &table,
                     const QString &column)
{
    for (const TQBIndexEntry &i : indexes)
        if (i.TableName == table && i.ColumnName == column)
            return true;
    for (const auto &n : builder.Model.Nodes) {
        if (n->Name != table)
            continue;
        for (const TQBField &f : n->Fields)
            if (f.Name == column && (f.PrimaryKey || f.ForeignKey))
                return true;
    }
    return false;
}

void FilterSnippetList(const TOstrivel &builder, QListWidget *list, QComboBox *category, QLineEdit *search)
{
    if (!list)
        return;
    list->clear();
    // Index 0 and -1 (nothing selected) both mean no category filter; real categories start at 1.
    const QString filter = (category && category->currentIndex() >= 1) ? category->currentText() : QString();
    const QString text = search ? TrimControl(search->text()).toUpper() : QString();
    for (const TQBSnippet &s : builder.Snippets) {
        if (!filter.isEmpty() && s.Category != filter)
            continue;
        if (!text.isEmpty() && !s.Title.toUpper().contains(text) && !s.Tags.toUpper().contains(text))
            continue;
        auto *item = new QListWidgetItem(s.Title, list);
        // The row keeps the snippet's id, because after filtering the row number no longer matches
        // the position in Snippets.
        item->setData(Qt::UserRole, s.Id);
    }
}

// Draws a rounded box with a centred white caption. The small bold font and the white pen stay set
// on the canvas afterwards, so later drawing must choose its own.
void DrawBadge(QPainter &canvas, const TOstrivel &builder, int x, int y, int width, const QString &caption,
               TColor fill)
{
    QFont f = canvas.font();
    f.setPointSize(7);
    f.setBold(true);
    const QFontMetrics fm(f);
    // The box is as tall as the font needs; a caption wider than the box is cut with an ellipsis
    // rather than running over the neighbouring badge.
    const int height = std::max(22, fm.height() + 4);
    canvas.setBrush(TColorToQColor(fill));
    canvas.setPen(QPen(TColorToQColor(builder.BorderColor), 1, Qt::SolidLine));
    canvas.drawRoundedRect(QRect(x, y, width, height), 2, 2);
    canvas.setFont(f);
    canvas.setPen(TColorToQColor(0xFFFFFF));
    canvas.setBrush(Qt::NoBrush);
    const QString shown = fm.elidedText(caption, Qt::ElideRight, std::max(0, width - 4));
    const int w = fm.horizontalAdvance(shown);
    // Centres by the width of the text as shown: a box 60 wide with 40 of text starts it at x +
    // 10.
    const int tx = x + width / 2 - w / 2;
    canvas.drawText(QRect(tx, y + (height - fm.height()) / 2, w + 1, fm.height()),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    canvas.setBrush(Qt::SolidPattern);
}

namespace {

// Places a label by hand, outside any layout. The font is set before adjustSize so that the size
// fits it, and show is needed because a child added to a visible dialog stays hidden otherwise.
QLabel *MakeLabel(QWidget *dialog, const QString &text, int left, int top, int points)
{
    if (!dialog)
        return nullptr;
    auto *l = new QLabel(text, dialog);
    QFont f = dialog->font();
    f.setPointSize(points);
    l->setFont(f);
    l->adjustSize();
    l->move(left, top);
    l->show();
    return l;
}

// The legend's round colour mark.
class TLegendMark : public QWidget {
public:
    TLegendMark(QWidget *parent, TColor color) : QWidget(parent), Color(color) { resize(14, 14); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(TColorToQColor(Color));
        p.drawEllipse(rect());
    }

private:
    TColor Color;
};

} // namespace

QLabel *AddFindRenameLabel(QWidget *dialog, const QString &text, int top) { return MakeLabel(dialog, text, 10, top, 9); }

QLabel *AddSidePanelDialogLabel(QWidget *dialog, const QString &text, int top)
{
    return MakeLabel(dialog, text, 8, top, 9);
}

QLabel *AddFunctionWizardLabel(QWidget *dialog, const QString &text, int left, int top)
{
    return MakeLabel(dialog, text, left, top, 9);
}

QLabel *AddFieldDialogLabel(QWidget *dialog, const QString &text, int left, int top)
{
    return MakeLabel(dialog, text, left, top, 9);
}

QLabel *AddCompareLegendItem(QWidget *dialog, TColor color, int left, const QString &caption)
{
    if (!dialog)
        return nullptr;
    auto *mark = new TLegendMark(dialog, color);
    mark->move(left, 10);
    mark->show();
    // The mark is 14 wide, so an offset of 18 leaves a gap of 4 before the caption.
    return MakeLabel(dialog, caption, left + 18, 11, 8);
}

// A row of buttons pressed to the right edge, after an optional widget on the left.
QHBoxLayout *ButtonRow(std::initializer_list<QWidget *> buttons, QWidget *left)
{
    // Created without a parent, so the caller must add it to a layout or widget that takes
    // ownership.
    auto *row = new QHBoxLayout;
    if (left)
        row->addWidget(left);
    row->addStretch(1);
    for (QWidget *b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace qv
