// Lines of a long text are coloured where they are shown, in the states that
// block comments carry from far above.
#include "editor/sql/SQLEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextLayout>
#include "EditorTestPrint.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

QColor ColourAt(const QTextBlock &b, int pos)
{
    for (const QTextLayout::FormatRange &r : b.layout()->formats())
        if (pos >= r.start && pos < r.start + r.length)
            return r.format.foreground().color();
    return QColor();
}

// Lets the highlighter catch up in idle time, painting what the view shows, until done holds.
bool Settle(TSQLEditor &ed, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        ed.reEditor->viewport()->repaint();
    }
    return done();
}

} // namespace

// Only the lines shown are coloured, each in the state the lines above leave:
// a block comment opened at the top still holds the last of 100,000 lines, and
// closing it there recolours the end once the states catch up.
TEST(LongText, LinesAreColouredWhereShownInTheStateCarriedFromAbove)
{
    TSQLEditor ed;
    ed.resize(900, 600);
    ed.show();
    ed.SetText(QStringLiteral("/* open\n") + QStringLiteral("x = 1\n").repeated(100000) + QStringLiteral("done */ select 2"));
    QTextCursor end = ed.reEditor->textCursor();
    end.movePosition(QTextCursor::End);
    ed.reEditor->setTextCursor(end);
    ed.reEditor->ensureCursorVisible();
    const QTextDocument *doc = ed.reEditor->document();
    const QColor comment = TColorToQColor(ed.Theme.Comment), keyword = TColorToQColor(ed.Theme.Keyword);
    ASSERT_TRUE(Settle(ed, [&] { return ColourAt(doc->lastBlock(), 8).isValid(); }));
    EXPECT_EQ(ColourAt(doc->lastBlock(), 0), comment);
    EXPECT_EQ(ColourAt(doc->lastBlock(), 8), keyword);
    EXPECT_TRUE(doc->findBlockByNumber(50000).layout()->formats().isEmpty()) << "a line never shown is not coloured";

    // The comment closed on the first line: the last line is code.
    QTextCursor top(ed.reEditor->document());
    top.movePosition(QTextCursor::EndOfBlock);
    top.insertText(QStringLiteral(" */"));
    ASSERT_TRUE(Settle(ed, [&] { return !ColourAt(doc->lastBlock(), 0).isValid(); }));
    EXPECT_EQ(ColourAt(doc->firstBlock(), 0), comment);
    EXPECT_EQ(ColourAt(doc->lastBlock(), 0), QColor());
    EXPECT_EQ(ColourAt(doc->lastBlock(), 8), keyword);
}
