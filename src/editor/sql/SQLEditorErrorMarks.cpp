// The marks of the lines where the last run failed, drawn as full-width line
// backgrounds of the editing surface.
#include "editor/sql/SQLEditor.h"

#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace qv {

void TSQLEditor::MarkErrorLines(const std::vector<int> &lines)
{
    FErrorLines.clear();
    for (int line : lines)
        if (line > 0 && std::find(FErrorLines.begin(), FErrorLines.end(), line) == FErrorLines.end())
            FErrorLines.push_back(line);
    if (!reEditor)
        return;
    const QColor base = reEditor->palette().color(QPalette::Base);
    const QColor red(220, 40, 40);
    // A quarter of red over the surface's own ground reads on light and dark themes alike.
    const QColor ground((base.red() * 3 + red.red()) / 4, (base.green() * 3 + red.green()) / 4,
                        (base.blue() * 3 + red.blue()) / 4);
    QList<QTextEdit::ExtraSelection> marks;
    for (int line : FErrorLines) {
        const QTextBlock block = reEditor->document()->findBlockByNumber(line - 1);
        if (!block.isValid())
            continue;
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(ground);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks.push_back(mark);
    }
    reEditor->setExtraSelections(marks);
    if (marks.isEmpty())
        return;
    // The first mark comes into view; the caret and the selection stay where the user left them.
    const QTextBlock first = marks.front().cursor.block();
    const QRectF shown = reEditor->viewport()->rect();
    const QRectF at = reEditor->BlockGeometry(first).translated(reEditor->ContentOffset());
    if (!shown.contains(at.topLeft()) || !shown.contains(at.bottomLeft()))
        reEditor->verticalScrollBar()->setValue(std::max(0, first.firstLineNumber() - 3));
}

void TSQLEditor::ClearErrorMarks()
{
    if (FErrorLines.empty())
        return;
    FErrorLines.clear();
    if (reEditor)
        reEditor->setExtraSelections({});
}

} // namespace qv
