// Long texts put into the editor as a user puts them there: a paste longer than
// the editor takes is refused with the reason and changes nothing; a tab opened
// with one keeps it whole, read-only, and says why; a recovery file of one stays
// on disk. Lines are coloured where they are shown, with the states that block
// comments carry from far above.
#include "editor/sql/RecoveryFiles.h"
#include "editor/EditorText.h"
#include "editor/sql/DocumentAside.h"
#include "editor/sql/LongPasteEdit.h"
#include "editor/sql/SQLEditor.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTextBlock>
#include <QTextLayout>
#include "EditorTestPrint.h"
#include "StallMeter.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class LongText : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDialogHook([this](const TDialogRequest &r) {
            Asked << r.Text;
            return TDialogAnswer{QMessageBox::Yes, {}};
        });
        for (const QString &f : OrphanRecoveryFiles())
            QFile::remove(f);
    }
    void TearDown() override
    {
        SetDialogHook(nullptr);
        QApplication::clipboard()->clear();
    }
    QStringList Asked;
};

const QString Limit = QString::number(TSQLEditor::TextLimit >> 20);

// Lines of a dump, just over the editor's limit.
QString OverTheLimit()
{
    const QString line = QStringLiteral("INSERT INTO t VALUES (1, 'a');\n");
    return line.repeated(TSQLEditor::TextLimit / line.size() + 1);
}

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

// Shows the editor with the text, saved, the caret at its end.
void ShowAtEnd(TSQLEditor &ed, const QString &text)
{
    ed.show();
    ed.SetText(text);
    ed.ClearModified();
    QTextCursor end = ed.reEditor->textCursor();
    end.movePosition(QTextCursor::End);
    ed.reEditor->setTextCursor(end);
}

} // namespace

TEST_F(LongText, APasteLongerThanTheEditorTakesIsRefusedWithTheReason)
{
    TSQLEditor ed;
    ShowAtEnd(ed, QStringLiteral("SELECT 1;"));

    // Just below the limit on its own, over it with the text already there.
    const QString big(TSQLEditor::TextLimit - 4, QLatin1Char('x'));
    QApplication::clipboard()->setText(big);
    QTest::keyClick(ed.reEditor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0], Fmt(Tr(QStringLiteral("editor.text_refused")), QString::number((TSQLEditor::TextLimit + 5 + (1 << 20) - 1) >> 20), Limit));
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 1;"));
    EXPECT_FALSE(ed.IsModified());
    EXPECT_EQ(QApplication::clipboard()->text().size(), big.size()) << "the clipboard keeps the text";

    // A paste that fits goes in at the caret as one edit.
    QApplication::clipboard()->setText(QStringLiteral("\r\nSELECT 2;"));
    QTest::keyClick(ed.reEditor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 1;\nSELECT 2;"));
    EXPECT_TRUE(ed.IsModified());
    QTest::keyClick(ed.reEditor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 1;"));
    EXPECT_EQ(Asked.size(), 1);
}

// A text of more lines, or with a longer line, than the surface takes is refused
// on paste and held in a tab like one too long, each with its reason; a paste
// counts the line it joins. Below the limits a text of many lines is made
// beside the window.
TEST_F(LongText, ATextOfTooManyLinesOrTooLongALineIsRefusedOrHeld)
{
    const qsizetype lines = TSQLEditor::LineLimit, chars = TSQLEditor::LineLengthLimit;
    const struct {
        const char *Label;
        QString Pasted, Held;
        const char *Refused, *HeldKey;
        qsizetype Count, Limit;
    } cases[] = {
        {"lines", QString(lines, QLatin1Char('\n')), QString(lines, QLatin1Char('\n')), "editor.text_refused_lines", "editor.text_held_lines", lines + 1,
         lines},
        // Fits alone, not after "SELECT 1;".
        {"a line", QString(chars - 8, QLatin1Char('x')), QString(chars + 1, QLatin1Char('x')), "editor.text_refused_line", "editor.text_held_line",
         chars + 1, chars},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        Asked.clear();
        TSQLEditor ed;
        ShowAtEnd(ed, QStringLiteral("SELECT 1;"));
        QApplication::clipboard()->setText(c.Pasted);
        QTest::keyClick(ed.reEditor, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(Asked.size(), 1);
        EXPECT_EQ(Asked[0], Fmt(Tr(QString::fromLatin1(c.Refused)), QString::number(c.Count), QString::number(c.Limit)));
        EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 1;"));
        EXPECT_FALSE(ed.IsModified());

        const int first = ed.GetActiveTabId();
        const int tab = ed.AddTab(QStringLiteral("dump"), c.Held, -1);
        EXPECT_TRUE(ed.IsTextHeld());
        EXPECT_TRUE(ed.reEditor->isReadOnly());
        EXPECT_EQ(ed.reEditor->placeholderText(), Fmt(Tr(QString::fromLatin1(c.HeldKey)), QString::number(c.Count), QString::number(c.Limit)));
        EXPECT_TRUE(ed.GetText() == c.Held);
        // Set into a tab on show, it is held there the same way.
        ed.ActivateTab(first);
        ed.SetText(c.Held);
        EXPECT_TRUE(ed.IsTextHeld());
        EXPECT_TRUE(ed.GetText() == c.Held);
        ed.ActivateTab(tab);
        EXPECT_TRUE(ed.IsTextHeld());
        EXPECT_EQ(Asked.size(), 1);
    }

    // At the limit of a line it goes in; many short lines are made beside the window.
    Asked.clear();
    TSQLEditor ed;
    ShowAtEnd(ed, QStringLiteral("SELECT 1;"));
    QApplication::clipboard()->setText(QString(chars - 9, QLatin1Char('x')));
    QTest::keyClick(ed.reEditor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ed.GetText().size(), chars);
    EXPECT_FALSE(ed.IsTextHeld());
    const QString many = QStringLiteral("x\n").repeated(20000);
    ed.SetText(many);
    EXPECT_TRUE(ed.IsTextLoading());
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    EXPECT_TRUE(ed.GetText() == many && ed.reEditor->toPlainText() == many);
    EXPECT_EQ(ed.reEditor->document()->blockCount(), 20001);
    EXPECT_TRUE(Asked.isEmpty());
}

// A project tab, a generated script or a restored text longer than the editor
// takes is kept as it is: read-only, the reason shown, the text whole for saving
// and running, untouched by typing and tab switches.
TEST_F(LongText, ATabGivenALongerTextKeepsItWholeAndSaysWhy)
{
    TSQLEditor ed;
    ed.show();
    const int first = ed.GetActiveTabId();
    const QString big = OverTheLimit();
    const int tab = ed.AddTab(QStringLiteral("dump"), big, -1);
    const QString reason = Fmt(Tr(QStringLiteral("editor.text_held")), QString::number((big.size() + (1 << 20) - 1) >> 20), Limit);
    auto expectHeld = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(ed.IsTextHeld());
        EXPECT_TRUE(ed.reEditor->isReadOnly());
        EXPECT_TRUE(ed.reEditor->document()->isEmpty());
        EXPECT_EQ(ed.reEditor->placeholderText(), reason);
        EXPECT_TRUE(ed.GetText() == big);
    };
    expectHeld("opened");
    QTest::keyClicks(ed.reEditor, QStringLiteral("abc"));
    QTest::keyClick(ed.reEditor, Qt::Key_Tab);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(ed.reEditor, Qt::Key_V, Qt::ControlModifier);
    expectHeld("typed and pasted into");
    ed.ActivateTab(first);
    EXPECT_FALSE(ed.IsTextHeld());
    EXPECT_FALSE(ed.reEditor->isReadOnly());
    EXPECT_TRUE(ed.reEditor->placeholderText().isEmpty());
    ed.ActivateTab(tab);
    expectHeld("switched back");
    EXPECT_TRUE(ed.FindTab(tab)->SQL == big);

    // A text that fits is shown and edited again; one that does not is held once more.
    ed.SetText(QStringLiteral("SELECT 2;"));
    EXPECT_FALSE(ed.IsTextHeld());
    EXPECT_FALSE(ed.reEditor->isReadOnly());
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 2;"));
    EXPECT_TRUE(ed.IsModified());
    ed.SetText(big);
    expectHeld("set again");
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(LongText, ARecoveryFileLongerThanTheEditorTakesStaysOnDisk)
{
    const QString folder = RecoveryFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QString bigFile = QDir(folder).filePath(QStringLiteral("velmora_recovery_2147483000_main_1.sql"));
    const QString smallFile = QDir(folder).filePath(QStringLiteral("velmora_recovery_2147483000_main_2.sql"));
    {
        QFile f(bigFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray line = "SELECT 1;\r\n";
        ASSERT_EQ(f.write(QByteArray("\xEF\xBB\xBF") + line.repeated(TSQLEditor::TextLimit / line.size() + 1)),
                  3 + line.size() * (TSQLEditor::TextLimit / line.size() + 1));
    }
    ASSERT_TRUE(WriteRecoveryFile(smallFile, QStringLiteral("SELECT 'kept';")));
    const qint64 bigSize = QFileInfo(bigFile).size();

    TSQLEditor restarted(nullptr, true);
    ASSERT_EQ(Asked.size(), 2);
    EXPECT_EQ(Asked[0], Tr(QStringLiteral("msg.recovery_found")));
    EXPECT_EQ(Asked[1], Fmt(Tr(QStringLiteral("editor.recovery_kept")), QString::number((bigSize + (1 << 20) - 1) >> 20), Limit, bigFile));
    EXPECT_EQ(QFileInfo(bigFile).size(), bigSize) << "the long file is left as it was";
    ASSERT_EQ(restarted.Tabs.size(), 1u);
    EXPECT_EQ(restarted.GetText(), QStringLiteral("SELECT 'kept';\n"));
    EXPECT_FALSE(QFile::exists(smallFile));
    const QStringList own = OwnRecoveryFiles(restarted.RecoveryName());
    ASSERT_EQ(own.size(), 1);
    QFile f(own[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF" "SELECT 'kept';\r\n")) << "the restored text has this run's file";
    QFile::remove(bigFile);
}

// Only the lines shown are coloured, each in the state the lines above leave:
// a block comment opened at the top still holds the last of 100,000 lines, and
// closing it there recolours the end once the states catch up.
TEST_F(LongText, LinesAreColouredWhereShownInTheStateCarriedFromAbove)
{
    TSQLEditor ed;
    ed.resize(900, 600);
    ed.show();
    ed.SetText(QStringLiteral("/* open\n") + QStringLiteral("x = 1\n").repeated(100000) + QStringLiteral("done */ select 2"));
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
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

// A long text's syntax check runs beside the window; only the check of the
// latest text is shown, whichever finishes first.
TEST_F(LongText, ALongTextIsCheckedBesideTheWindowAndTheLatestCheckShows)
{
    TSQLEditor ed;
    ed.show();
    const QString lines = QStringLiteral("SELECT a FROM t;\n").repeated(100000), open = QStringLiteral("SELECT (1 FROM t;\n") + lines;
    auto checked = [&] {
        QThreadPool::globalInstance()->waitForDone();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return ed.lblSyntax->text();
    };
    ed.SetText(open);
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    ed.tmrHighlightTimer();
    EXPECT_EQ(checked(), SyntaxLabelText(CheckSyntaxProblems(open)));
    EXPECT_FALSE(checked().isEmpty());
    ed.tmrHighlightTimer();
    ed.SetText(lines);
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    ed.tmrHighlightTimer();
    EXPECT_EQ(checked(), QString());
}

// A long tab typed into is read beside the typing, in slices, for its syntax check and
// its recovery file, which are then the text exactly; a file written while the tab is
// saved does not outlive the save.
TEST_F(LongText, ALongTabIsReadAndWrittenBesideTheWindowExactly)
{
    TSQLEditor ed;
    ed.show();
    // Characters the document gives back otherwise (a no-break space, a line separator) in the middle.
    const QString half = QStringLiteral("SELECT a FROM t WHERE b = 'x';\n").repeated(40000);
    const int tab = ed.AddTab(QStringLiteral("long"), half + QStringLiteral("SELECT\u00A01;\u2028") + half, -1);
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    QTextCursor end = ed.reEditor->textCursor();
    end.movePosition(QTextCursor::End);
    ed.reEditor->setTextCursor(end);
    QTest::keyClicks(ed.reEditor, QStringLiteral("SELECT (1"));
    const QString expected = ed.reEditor->toPlainText();
    ASSERT_TRUE(expected.endsWith(QStringLiteral("SELECT (1")));
    auto until = [](const std::function<bool()> &done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    };

    ed.lblSyntax->clear(); // a check of the text while it loaded may have shown
    ed.tmrHighlightTimer();
    EXPECT_TRUE(ed.lblSyntax->text().isEmpty()) << "the check waits for the text read in slices";
    const QString problems = SyntaxLabelText(CheckSyntaxProblems(expected));
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(until([&] { return ed.lblSyntax->text() == problems; })) << ed.lblSyntax->text().toStdString();

    QTest::keyClick(ed.reEditor, Qt::Key_2);
    ed.SaveRecoveryFile();
    EXPECT_TRUE(ed.RecoverySaving());
    ASSERT_TRUE(until([&] { return !ed.RecoverySaving(); }));
    const QString path = RecoveryFilePath(ed.RecoveryName(), tab);
    QString recovered;
    ASSERT_TRUE(ReadRecoveryFile(path, recovered));
    EXPECT_TRUE(recovered == expected + QStringLiteral("2\n"));

    // Saved while its file is being written: no file is left of it.
    QTest::keyClick(ed.reEditor, Qt::Key_3);
    EXPECT_TRUE(ed.GetText().endsWith(QStringLiteral("SELECT (123")));
    ed.SaveRecoveryFile();
    ed.MarkTabSaved(tab);
    ASSERT_TRUE(until([&] { return !ed.RecoverySaving(); }));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(OwnRecoveryFiles(ed.RecoveryName()).isEmpty());
}

// A long text is made ready beside the window: meanwhile the tab gives it whole, the
// surface takes no keys, and a switch away drops the load; once on show it is the
// text exactly, with the caret where the tab had it, coloured, and typing, undo and
// the modified mark work as in any tab.
TEST_F(LongText, ALongTabIsShownOnceReadyAndThenEditsAsAnyTab)
{
    TSQLEditor ed;
    ed.show();
    const int first = ed.GetActiveTabId();
    const QString line = QStringLiteral("SELECT a FROM t WHERE b = 'x';\r\n");
    const QString text = line.repeated(90000) + QStringLiteral("-- end");
    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto loading = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(ed.IsTextLoading());
        EXPECT_TRUE(ed.reEditor->isReadOnly());
        EXPECT_TRUE(ed.reEditor->document()->isEmpty());
        EXPECT_FALSE(ed.reEditor->placeholderText().isEmpty());
        EXPECT_TRUE(ed.GetText() == expected);
        EXPECT_TRUE(ed.HasText(true));
    };
    const int tab = ed.AddTab(QStringLiteral("long"), text, -1);
    loading("opened");
    QTest::keyClicks(ed.reEditor, QStringLiteral("abc"));
    QTest::keyClick(ed.reEditor, Qt::Key_Tab);
    loading("typed into");

    // Switched away before it is ready: the other tab shows, and the load that ends meanwhile changes nothing.
    ed.ActivateTab(first);
    EXPECT_FALSE(ed.IsTextLoading());
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
    EXPECT_EQ(ed.GetText(), QString());
    EXPECT_TRUE(ed.reEditor->toPlainText().isEmpty());
    EXPECT_FALSE(ed.reEditor->isReadOnly());

    ed.FindTab(tab)->SelStart = int(expected.size());
    ed.ActivateTab(tab);
    loading("shown again");
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    EXPECT_FALSE(ed.reEditor->isReadOnly());
    EXPECT_TRUE(ed.reEditor->placeholderText().isEmpty());
    EXPECT_TRUE(ed.reEditor->toPlainText() == expected);
    EXPECT_TRUE(ed.GetText() == expected);
    EXPECT_EQ(ed.reEditor->textCursor().position(), expected.size());
    EXPECT_FALSE(ed.reEditor->document()->isUndoAvailable()) << "loading a tab is no edit";
    EXPECT_FALSE(ed.IsModified());
    ed.reEditor->ensureCursorVisible();
    ASSERT_TRUE(Settle(ed, [&] { return ColourAt(ed.reEditor->document()->lastBlock(), 0) == TColorToQColor(ed.Theme.Comment); }))
        << "the lines shown are coloured";

    ed.MarkTabSaved(tab);
    QTest::keyClicks(ed.reEditor, QStringLiteral("x"));
    EXPECT_TRUE(ed.IsModified());
    EXPECT_TRUE(ed.GetText() == expected + QStringLiteral("x"));
    ed.UndoEdit();
    EXPECT_TRUE(ed.GetText() == expected);
    EXPECT_FALSE(ed.IsModified()) << "undone back to the saved text";
    ed.SetText(QStringLiteral("SELECT 1;"));
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 1;"));
    ed.UndoEdit();
    EXPECT_TRUE(ed.GetText() == expected) << "one undo brings the long text back";
    EXPECT_TRUE(Asked.isEmpty());
}

// A long tab shown once keeps its document while another tab is on show: shown again, it is
// there at once, with the text and caret it was left with, coloured in the theme of now, as a
// tab is loaded (no undo steps). It is built anew when the tab's text or the surface's font
// changed meanwhile, and freed when the tab closes.
TEST_F(LongText, ALongTabShownAgainComesBackAtOnceWithItsText)
{
    TSQLEditor ed;
    ed.show();
    const int other = ed.GetActiveTabId();
    const QString text = QStringLiteral("/* a */ SELECT a FROM t WHERE b = 'x';\n").repeated(90000);
    const auto shownAgain = [&](int tab) {
        ed.ActivateTab(other);
        ed.ActivateTab(tab);
        return !ed.IsTextLoading();
    };
    const int tab = ed.AddTab(QStringLiteral("long"), text, -1);
    ASSERT_TRUE(Settle(ed, [&] { return ColourAt(ed.reEditor->document()->firstBlock(), 0) == TColorToQColor(ed.Theme.Comment); }));
    QTextCursor at = ed.reEditor->textCursor();
    at.setPosition(40);
    ed.reEditor->setTextCursor(at);
    QTest::keyClicks(ed.reEditor, QStringLiteral("xy"));
    const QString edited = text.left(40) + QStringLiteral("xy") + text.mid(40);
    const QPointer<QTextDocument> doc = ed.reEditor->document();

    ed.ActivateTab(other);
    ASSERT_FALSE(doc.isNull()) << "kept while the other tab is on show";
    EXPECT_FALSE(ed.IsModified()) << "the other tab was not edited";
    TSQLEditorTheme theme = ed.Theme;
    theme.Comment = TColor(0x123456);
    ed.SetColors(theme);
    ed.ActivateTab(tab);
    EXPECT_FALSE(ed.IsTextLoading());
    EXPECT_FALSE(ed.reEditor->isReadOnly());
    EXPECT_EQ(ed.reEditor->document(), doc.data());
    EXPECT_TRUE(ed.GetText() == edited);
    EXPECT_TRUE(ed.reEditor->toPlainText() == edited);
    EXPECT_EQ(ed.reEditor->textCursor().position(), 42);
    EXPECT_TRUE(ed.IsModified());
    EXPECT_FALSE(ed.reEditor->document()->isUndoAvailable()) << "showing a tab is no edit";
    ASSERT_TRUE(Settle(ed, [&] { return ColourAt(ed.reEditor->document()->firstBlock(), 0) == TColorToQColor(theme.Comment); }))
        << "coloured in the theme set while it was away";
    QTest::keyClick(ed.reEditor, Qt::Key_Z);
    EXPECT_TRUE(ed.GetText() == text.left(40) + QStringLiteral("xyz") + text.mid(40));

    // Its text set while another tab was on show: the tab shows that text.
    ed.ActivateTab(other);
    const QString changed = QStringLiteral("SELECT b FROM u;\n").repeated(150000);
    ed.FindTab(tab)->SQL = changed;
    ed.ActivateTab(tab);
    EXPECT_TRUE(ed.IsTextLoading());
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    EXPECT_TRUE(ed.reEditor->toPlainText() == changed);
    EXPECT_TRUE(ed.GetText() == changed);
    EXPECT_TRUE(shownAgain(tab));

    // A font of another size laid out meanwhile: built again in it.
    ed.ActivateTab(other);
    QFont font = ed.reEditor->font();
    font.setPointSize(font.pointSize() + 3);
    ed.reEditor->setFont(font);
    ed.ActivateTab(tab);
    EXPECT_TRUE(ed.IsTextLoading());
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    EXPECT_EQ(ed.reEditor->document()->defaultFont().pointSize(), font.pointSize());
    EXPECT_TRUE(ed.reEditor->toPlainText() == changed);

    const QPointer<QTextDocument> last = ed.reEditor->document();
    ed.ActivateTab(other);
    ed.CloseTab(tab);
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
    EXPECT_TRUE(last.isNull()) << "freed with its tab";
    EXPECT_EQ(ed.GetText(), QString());
}

// A long document put on show holds the window while the surface lays its lines out; it
// is painted only after the window answered (a timer here), whether it was just made or
// kept from before, and the surface paints from then on as always.
TEST_F(LongText, ALongDocumentPutOnShowIsPaintedAfterTheWindowAnswered)
{
    TSQLEditor ed;
    ed.resize(900, 600);
    ed.show();
    const int other = ed.GetActiveTabId();
    struct TPaints : QObject {
        std::function<void()> Painted;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                Painted();
            return false;
        }
    } paints;
    int ticks = -1;     // ticks seen since the text came on show; -1 while it is not on show
    int ticksAtPaint = -1; // at the first paint once it is on show
    bool counting = false;
    paints.Painted = [&] {
        if (counting && !ed.IsTextLoading() && ticksAtPaint < 0)
            ticksAtPaint = std::max(ticks, 0);
    };
    ed.reEditor->viewport()->installEventFilter(&paints);
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (counting && !ed.IsTextLoading())
            ++ticks;
    });
    ticker.start();
    const auto putOnShow = [&](const char *how, const std::function<void()> &put) {
        SCOPED_TRACE(how);
        ticks = 0;
        ticksAtPaint = -1;
        counting = true;
        put();
        QElapsedTimer clock;
        clock.start();
        while ((ed.IsTextLoading() || ticksAtPaint < 0) && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        counting = false;
        EXPECT_GE(ticksAtPaint, 1) << "painted before the window answered";
        EXPECT_TRUE(ed.reEditor->viewport()->updatesEnabled());
    };
    const QString text = QStringLiteral("SELECT a FROM t WHERE b = 'x';\n").repeated(90000);
    int tab = -1;
    putOnShow("made beside the window", [&] { tab = ed.AddTab(QStringLiteral("long"), text, -1); });
    ed.ActivateTab(other);
    putOnShow("kept, its tab shown again", [&] { ed.ActivateTab(tab); });
    EXPECT_TRUE(ed.reEditor->toPlainText() == text);

    // Typed into afterwards, the line is painted again at once.
    int painted = 0;
    paints.Painted = [&] { ++painted; };
    QTest::keyClick(ed.reEditor, Qt::Key_X);
    QApplication::processEvents();
    EXPECT_GT(painted, 0);
}

// A document made beside the window holds what the same text put in at once holds. Shown
// and resized, it is not measured line by line again: a layout that does so keeps the
// widest line it saw, narrower than the view, as the width of the document.
TEST_F(LongText, ADocumentMadeAsideHoldsTheTextAndIsNotMeasuredAgainWhenShown)
{
    QPlainTextEdit view;
    view.setLineWrapMode(QPlainTextEdit::NoWrap);
    view.resize(700, 400);
    view.show();
    const auto made = [&](const QString &text) {
        QTextDocument *doc = MakeDocument(text, LookOf(*view.document()));
        doc->moveToThread(view.thread());
        return doc;
    };
    const QString longLine = QString(3000, QLatin1Char('M'));
    for (const QString &text : {QString(), QStringLiteral("x"), QStringLiteral("\n"), QStringLiteral("a\nb"), QStringLiteral("a\nb\n\n"),
                                QStringLiteral("a\r\nb\rc\u2029d"), longLine + QStringLiteral("\n") + longLine}) {
        SCOPED_TRACE(text.left(20).toStdString());
        std::unique_ptr<QTextDocument> doc(made(text));
        QTextDocument plain;
        plain.setPlainText(text);
        EXPECT_TRUE(doc->toPlainText() == plain.toPlainText());
        EXPECT_EQ(doc->blockCount(), plain.blockCount());
        EXPECT_FALSE(doc->isModified() || doc->isUndoAvailable() || doc->isRedoAvailable());
    }

    QTextDocument *doc = made(QStringLiteral("SELECT a FROM t WHERE b = 'x';\n").repeated(30000));
    doc->setParent(&view);
    ShowDocumentIn(view, doc);
    for (const int width : {700, 900, 600}) {
        view.resize(width, 400);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 100)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        view.viewport()->repaint();
        EXPECT_GE(doc->documentLayout()->documentSize().width(), view.viewport()->width()) << "at " << width;
    }
    // A line wider than the view, first or last, still scrolls into sight.
    for (const bool first : {true, false}) {
        const QString lines = QStringLiteral("SELECT 1;\n").repeated(20000);
        QTextDocument *wide = made(first ? longLine + QStringLiteral("\n") + lines : lines + longLine);
        wide->setParent(&view);
        ShowDocumentIn(view, wide);
        view.moveCursor(first ? QTextCursor::Start : QTextCursor::End);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 100)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        view.viewport()->repaint();
        EXPECT_GT(view.horizontalScrollBar()->maximum(), view.fontMetrics().horizontalAdvance(longLine) - 2 * view.viewport()->width()) << first;
    }
}

// The window's menu action of that name on the editing surface, the menu open.
QAction *SurfaceMenuAction(TSQLEditor &ed, const char *name)
{
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(10, 10), ed.reEditor->viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(ed.reEditor->viewport(), &open);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return menu ? menu->findChild<QAction *>(QString::fromLatin1(name)) : nullptr;
}

// A selection of many lines is copied without a document made of it, and cut, deleted,
// typed or pasted over (by a key or the surface's menu) as a long paste is: the window
// stays free, the text is exact, and one undo brings the selection back (redo the edit).
TEST_F(LongText, ALongSelectionCopiedOrReplacedLeavesTheWindowFree)
{
    TSQLEditor ed;
    ed.resize(1000, 700);
    const QString text = QStringLiteral("SELECT a FROM t WHERE b = 'x';\n").repeated(100000);
    ShowAtEnd(ed, text);
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    ed.ClearModified();
    const int from = 5, to = int(text.size()) - 3;
    const QString selected = text.mid(from, to - from);
    const auto select = [&] {
        QTextCursor c(ed.reEditor->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        ed.reEditor->setTextCursor(c);
    };
    select();
    {
        qvtest::TStallMeter stall;
        QTest::keyClick(ed.reEditor, Qt::Key_C, Qt::ControlModifier);
        EXPECT_LT(stall.WorstMs(), qvtest::StallLimitMs) << "copied";
    }
    EXPECT_TRUE(QApplication::clipboard()->text() == selected);
    {
        qvtest::TStallMeter stall;
        EXPECT_TRUE(ed.SelectedText() == selected) << "as a run of the selection takes it";
        EXPECT_LT(stall.WorstMs(), qvtest::StallLimitMs);
    }

    const struct {
        const char *Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        const char *Menu; // the surface menu's action instead of the key
        QString With;
    } edits[] = {
        {"Delete", Qt::Key_Delete, {}, nullptr, {}},
        {"Backspace", Qt::Key_Backspace, {}, nullptr, {}},
        {"a letter", Qt::Key_X, {}, nullptr, QStringLiteral("x")},
        {"Tab", Qt::Key_Tab, {}, nullptr, QStringLiteral("  ")},
        {"Return", Qt::Key_Return, {}, nullptr, QStringLiteral("\n")},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, nullptr, {}},
        {"a short paste", Qt::Key_V, Qt::ControlModifier, nullptr, QStringLiteral("abc")},
        {"the menu's Cut", Qt::Key_unknown, {}, "edit-cut", {}},
        {"the menu's Delete", Qt::Key_unknown, {}, "edit-delete", {}},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.Name);
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        select();
        QAction *action = e.Menu ? SurfaceMenuAction(ed, e.Menu) : nullptr;
        ASSERT_TRUE(!e.Menu || action);
        qint64 worst = 0;
        {
            qvtest::TStallMeter stall;
            if (action)
                action->trigger();
            else
                QTest::keyClick(ed.reEditor, e.Key, e.Mods);
            worst = stall.WorstMs();
        }
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        const QString expected = text.left(from) + e.With + text.mid(to);
        EXPECT_LT(worst, qvtest::StallLimitMs);
        EXPECT_FALSE(ed.IsTextLoading());
        EXPECT_TRUE(ed.GetText() == expected);
        EXPECT_TRUE(ed.reEditor->toPlainText() == expected);
        EXPECT_EQ(ed.reEditor->textCursor().position(), from + e.With.size());
        EXPECT_TRUE(ed.IsModified());
        if (e.With.isEmpty() && (e.Mods || (e.Menu && QLatin1String(e.Menu) == QLatin1String("edit-cut"))))
            EXPECT_TRUE(QApplication::clipboard()->text() == selected) << "cut";
        ed.UndoEdit();
        EXPECT_TRUE(ed.GetText() == text);
        EXPECT_FALSE(ed.IsModified());
        EXPECT_EQ(ed.reEditor->textCursor().selectionStart(), from);
        EXPECT_EQ(ed.reEditor->textCursor().selectionEnd(), to);
        ed.RedoEdit();
        EXPECT_TRUE(ed.GetText() == expected);
        ed.UndoEdit();
    }
    // What is left long: edited in place, the keys typed right after it kept.
    {
        const auto half = [&] {
            QTextCursor c(ed.reEditor->document());
            c.setPosition(from);
            c.setPosition(int(text.size() / 2), QTextCursor::KeepAnchor);
            ed.reEditor->setTextCursor(c);
        };
        half();
        QTest::keyClicks(ed.reEditor, QStringLiteral("xyz"));
        EXPECT_FALSE(ed.IsTextLoading());
        EXPECT_TRUE(ed.GetText() == text.left(from) + QStringLiteral("xyz") + text.mid(text.size() / 2));
        ed.UndoEdit();
        EXPECT_TRUE(ed.GetText() == text);
        half();
        QAction *cut = SurfaceMenuAction(ed, "edit-cut");
        ASSERT_TRUE(cut);
        cut->trigger();
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        EXPECT_TRUE(ed.GetText() == text.left(from) + text.mid(text.size() / 2)) << "cut by the menu";
        EXPECT_TRUE(QApplication::clipboard()->text() == text.mid(from, text.size() / 2 - from));
        ed.UndoEdit();
        EXPECT_TRUE(ed.GetText() == text);
    }

    // An input method's text, and a composition begun over the selection.
    for (const bool composing : {false, true}) {
        SCOPED_TRACE(composing ? "composing" : "committed");
        select();
        qint64 worst = 0;
        {
            qvtest::TStallMeter stall;
            QInputMethodEvent input(composing ? QStringLiteral("\u00fc") : QString(), {});
            if (!composing)
                input.setCommitString(QStringLiteral("\u00fc"));
            QApplication::sendEvent(ed.reEditor, &input);
            worst = stall.WorstMs();
        }
        EXPECT_LT(worst, qvtest::StallLimitMs);
        EXPECT_TRUE(ed.GetText() == text.left(from) + (composing ? QString() : QStringLiteral("\u00fc")) + text.mid(to));
        if (composing)
            EXPECT_EQ(ed.reEditor->textCursor().block().layout()->preeditAreaText(), QStringLiteral("\u00fc"));
        QInputMethodEvent done(QString(), {});
        QApplication::sendEvent(ed.reEditor, &done);
        ed.UndoEdit();
        EXPECT_TRUE(ed.GetText() == text);
    }

    // Its own undo steps undone before the edit do not come back with the text the edit replaced.
    QTextCursor end(ed.reEditor->document());
    end.movePosition(QTextCursor::End);
    ed.reEditor->setTextCursor(end);
    QTest::keyClicks(ed.reEditor, QStringLiteral("q"));
    ed.UndoEdit();
    select();
    QTest::keyClick(ed.reEditor, Qt::Key_Delete);
    ed.UndoEdit();
    ed.RedoEdit();
    EXPECT_TRUE(ed.GetText() == text.left(from) + text.mid(to));
    // The menu's Undo takes the editor's step too.
    QAction *undo = SurfaceMenuAction(ed, "edit-undo");
    ASSERT_TRUE(undo);
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
    EXPECT_TRUE(ed.GetText() == text);

    // A short text set over the long one (the tab cleared, the builder's SQL) goes so too.
    {
        qvtest::TStallMeter stall;
        ed.SetText(QStringLiteral("SELECT 1;"));
        EXPECT_LT(stall.WorstMs(), qvtest::StallLimitMs) << "set";
    }
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 1;"));
    EXPECT_EQ(ed.reEditor->toPlainText(), QStringLiteral("SELECT 1;"));
    ed.UndoEdit();
    EXPECT_TRUE(ed.GetText() == text);
}

// A long paste or a long text set is made beside the window: the text on show stays, read-only,
// until the new one replaces it, and one undo brings it back as a short paste's undo does.
TEST_F(LongText, ALongPasteIsMadeBesideTheWindowAndOneUndoTakesItBack)
{
    TSQLEditor ed;
    ed.show();
    const QString before = QStringLiteral("SELECT 1;\nSELECT 2;");
    ed.SetText(before);
    ed.ClearModified();
    QTextCursor at = ed.reEditor->textCursor();
    at.setPosition(9);
    ed.reEditor->setTextCursor(at);
    const QString pasted = QStringLiteral("\nSELECT a FROM t WHERE b = 'x';").repeated(90000);
    const QString after = before.left(9) + pasted + before.mid(9);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(ed.reEditor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(ed.IsTextLoading());
    EXPECT_TRUE(ed.reEditor->isReadOnly());
    EXPECT_EQ(ed.reEditor->toPlainText(), before) << "the text on show stays until the new one is ready";
    EXPECT_TRUE(ed.GetText() == after);
    EXPECT_TRUE(ed.IsModified());
    QTest::keyClicks(ed.reEditor, QStringLiteral("abc"));
    ed.UndoEdit();
    EXPECT_TRUE(ed.GetText() == after) << "nothing is typed or undone meanwhile";
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    EXPECT_FALSE(ed.reEditor->isReadOnly());
    EXPECT_TRUE(ed.reEditor->toPlainText() == after);
    EXPECT_EQ(ed.reEditor->textCursor().position(), 9 + pasted.size());

    const struct {
        const char *Step;
        QKeySequence::StandardKey Key;
        QString Text;
        bool Modified;
    } steps[] = {{"undo", QKeySequence::Undo, before, false},
                 {"redo", QKeySequence::Redo, after, true},
                 {"undo again", QKeySequence::Undo, before, false},
                 {"undo past the start", QKeySequence::Undo, QString(), true}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.Step);
        const QKeyCombination key = QKeySequence(s.Key)[0];
        QTest::keyClick(ed.reEditor, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(ed.GetText() == s.Text);
        EXPECT_TRUE(ed.reEditor->toPlainText() == s.Text);
        EXPECT_EQ(ed.IsModified(), s.Modified);
    }
    // An edit of its own ends the redo of the paste.
    QTest::keyClicks(ed.reEditor, QStringLiteral("x"));
    ed.RedoEdit();
    EXPECT_EQ(ed.GetText(), QStringLiteral("x"));

    // A long text set into the tab goes the same way, and a tab switch ends what undo reaches.
    ed.SetText(after);
    EXPECT_TRUE(ed.IsTextLoading());
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    EXPECT_TRUE(ed.reEditor->toPlainText() == after);
    ed.UndoEdit();
    EXPECT_EQ(ed.GetText(), QStringLiteral("x"));
    ed.RedoEdit();
    const int tab = ed.GetActiveTabId();
    ed.ActivateTab(ed.AddTab(QStringLiteral("other"), QStringLiteral("SELECT 3;"), -1));
    ed.ActivateTab(tab);
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    ed.UndoEdit();
    EXPECT_TRUE(ed.GetText() == after);

    // Pasted over the whole text, the paste is the new text; one undo brings the old one back.
    ed.SetText(before);
    ed.reEditor->selectAll();
    QTest::keyClick(ed.reEditor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    EXPECT_TRUE(ed.GetText() == pasted && ed.reEditor->toPlainText() == pasted);
    ed.UndoEdit();
    EXPECT_TRUE(ed.GetText() == before && ed.reEditor->toPlainText() == before);
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(LongText, ALongTextIsFormattedBesideTheWindowAndOneUndoTakesItBack)
{
    TSQLEditor ed;
    const QString text = QStringLiteral("select a,b from t where a=1;\n").repeated(40000);
    ShowAtEnd(ed, text);
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    const QString formatted = ed.FormatSQL(text);
    ASSERT_NE(formatted, text);
    {
        // Until the formatted text is handed on to be shown, as any long text is.
        qvtest::TStallMeter stall;
        ed.FormatText();
        EXPECT_TRUE(ed.IsFormatting());
        EXPECT_TRUE(ed.reEditor->isReadOnly());
        QTest::keyClicks(ed.reEditor, QStringLiteral("abc"));
        ASSERT_TRUE(Settle(ed, [&] { return !ed.IsFormatting(); }));
        EXPECT_LT(stall.WorstMs(), qvtest::StallLimitMs);
    }
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    EXPECT_FALSE(ed.reEditor->isReadOnly());
    EXPECT_TRUE(ed.GetText() == formatted);
    EXPECT_TRUE(ed.reEditor->toPlainText() == formatted);
    EXPECT_TRUE(ed.IsModified());
    ed.UndoEdit();
    EXPECT_TRUE(ed.GetText() == text) << "one undo brings the text back as it was";
    EXPECT_FALSE(ed.IsModified());

    // A tab put on show meanwhile keeps its own text, and the first is left as it was.
    const int first = ed.GetActiveTabId();
    ed.FormatText();
    ASSERT_TRUE(ed.IsFormatting());
    const int other = ed.AddTab(QStringLiteral("other"), QStringLiteral("select 3"), -1);
    ed.ActivateTab(other);
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsFormatting(); }));
    EXPECT_EQ(ed.GetText(), QStringLiteral("select 3"));
    EXPECT_FALSE(ed.reEditor->isReadOnly());
    ed.ActivateTab(first);
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    EXPECT_TRUE(ed.GetText() == text);
    EXPECT_FALSE(ed.reEditor->isReadOnly());
    EXPECT_TRUE(Asked.isEmpty());
}

// After an edit the text is read back from the stretch the edits touched, joined to the text
// known before: exactly the surface's text after each kind of edit. A key in a 20 MB text and
// then a read (a run, a save) or a comment toggle does not read the whole document.
TEST_F(LongText, EditsOfALongTextReadBackExactlyWithoutReadingItWhole)
{
    TSQLEditor ed;
    const QString line = QStringLiteral("INSERT INTO customers (id, name) VALUES (1, 'name');\n");
    QString text = line.repeated((20 << 20) / line.size());
    const int middle = int(text.size() / 2 / line.size() * line.size());
    // A no-break space reads back as a space, as the document gives it.
    text.insert(middle, QStringLiteral("SELECT 'a\u00A0b';\n"));
    ed.show();
    ed.SetText(text);
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    QTextDocument *doc = ed.reEditor->document();
    const auto caretAt = [&](int position, int anchor = -1) {
        QTextCursor c(doc);
        c.setPosition(anchor >= 0 ? anchor : position);
        c.setPosition(position, QTextCursor::KeepAnchor);
        ed.reEditor->setTextCursor(c);
    };
    const auto end = [&] { return doc->characterCount() - 1; };
    const auto key = [&](const QString &keys) { QTest::keyClicks(ed.reEditor, keys); };
    const struct {
        const char *Name;
        std::function<void()> Edit;
    } edits[] = {
        {"a key at the start", [&] { caretAt(0), key(QStringLiteral("x")); }},
        {"a key at the end", [&] { caretAt(end()), key(QStringLiteral("y")); }},
        {"a line broken in the middle", [&] { caretAt(middle + 5), QTest::keyClick(ed.reEditor, Qt::Key_Return); }},
        {"two lines joined", [&] { caretAt(middle), QTest::keyClick(ed.reEditor, Qt::Key_Backspace); }},
        {"lines selected and typed over", [&] { caretAt(middle + 10, middle - 3 * int(line.size())), key(QStringLiteral("z")); }},
        {"keys far apart, read once",
         [&] {
             caretAt(middle), key(QStringLiteral("a"));
             caretAt(end()), key(QStringLiteral("b"));
             caretAt(10), key(QStringLiteral("c"));
         }},
        {"a line's comment toggled", [&] { caretAt(middle + 2), QTest::keyClick(ed.reEditor, Qt::Key_Slash, Qt::ControlModifier); }},
        {"the toggle undone", [&] { ed.UndoEdit(); }},
        {"and done again", [&] { ed.RedoEdit(); }},
        {"a paste of CR LF lines", [&] { caretAt(middle), ed.PasteText(QStringLiteral("a\r\nb\r\n")); }},
        {"the last line deleted", [&] { caretAt(end(), doc->lastBlock().position() - 1), QTest::keyClick(ed.reEditor, Qt::Key_Delete); }},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.Name);
        e.Edit();
        const QString read = ed.GetText(), shown = ed.reEditor->toPlainText();
        EXPECT_TRUE(read == shown) << "differs from character " << std::mismatch(read.begin(), read.end(), shown.begin(), shown.end()).first - read.begin();
    }

    // A line none of the edits touched.
    const int lineNumber = doc->blockCount() / 4, column = 5;
    const QString before = doc->findBlockByNumber(lineNumber).text();
    ASSERT_EQ(before + QLatin1Char('\n'), line);
    caretAt(doc->findBlockByNumber(lineNumber).position() + column);
    QElapsedTimer clock;
    clock.start();
    key(QStringLiteral("k"));
    QTest::keyClick(ed.reEditor, Qt::Key_Slash, Qt::ControlModifier);
    const qint64 keyAndToggle = clock.restart();
    EXPECT_EQ(doc->findBlockByNumber(lineNumber).text(), QStringLiteral("--") + before.left(column) + QStringLiteral("k") + before.mid(column))
        << "the toggle comments the caret's line out";
    // The text read before is still held, as a run or a recovery file holds it: the read after
    // the key makes a new one.
    const QString earlier = ed.GetText();
    clock.restart();
    key(QStringLiteral("m"));
    const QString read = ed.GetText();
    const qint64 keyAndRead = clock.elapsed();
    EXPECT_TRUE(read.size() == earlier.size() + 1 && !read.isSharedWith(earlier));
    EXPECT_LT(keyAndToggle, qvtest::StallLimitMs) << "a key, then a comment toggled";
    EXPECT_LT(keyAndRead, qvtest::StallLimitMs) << "a key, then the text read";
    EXPECT_TRUE(read == ed.reEditor->toPlainText());
    EXPECT_TRUE(Asked.isEmpty());
}

// Find and Replace All search a long text beside the window: a word that is not there, then
// every occurrence replaced, the window answering; the text replaced is set as any long text.
TEST_F(LongText, FindAndReplaceAllSearchALongTextBesideTheWindow)
{
    TSQLEditor ed;
    const QString line = QStringLiteral("INSERT INTO customers (id, name) VALUES (1, 'name');\n");
    const QString text = line.repeated((8 << 20) / line.size());
    ShowAtEnd(ed, text);
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    QString expected = text;
    expected.replace(QStringLiteral("customers"), QStringLiteral("clients"));
    int step = 0;
    std::function<void(QWidget *)> drive;
    // The dialog comes back once the search beside the window has ended.
    std::function<void()> whenShown = [&] {
        if (QWidget *dlg = QApplication::activeModalWidget())
            drive(dlg);
        else
            QTimer::singleShot(5, whenShown);
    };
    drive = [&](QWidget *dlg) {
        const auto button = [&](const char *name) { return dlg->findChild<QPushButton *>(QLatin1String(name)); };
        const auto edit = [&](const char *name) { return dlg->findChild<QLineEdit *>(QLatin1String(name)); };
        switch (step++) {
        case 0:
            edit("edtFind")->setText(QStringLiteral("zebra"));
            QTimer::singleShot(0, whenShown);
            button("btnFindNext")->click();
            break;
        case 1:
            edit("edtFind")->setText(QStringLiteral("CUSTOMERS"));
            edit("edtReplace")->setText(QStringLiteral("clients"));
            QTimer::singleShot(0, whenShown);
            button("btnReplaceAll")->click();
            break;
        default:
            button("btnClose")->click();
        }
    };
    QTimer::singleShot(0, whenShown);
    qvtest::TStallMeter stall;
    ed.ShowFindReplace();
    EXPECT_LT(stall.WorstMs(), qvtest::StallLimitMs);
    EXPECT_EQ(step, 3);
    EXPECT_TRUE(Asked.contains(Tr(QStringLiteral("msg.not_found_prefix")) + QStringLiteral("zebra")));
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    EXPECT_TRUE(ed.GetText() == expected);
    ed.UndoEdit();
    EXPECT_TRUE(ed.GetText() == text) << "one undo brings the text back";
}

// The line numbers of a long text are shown whole, and the margin narrows again for a short one.
TEST_F(LongText, TheGutterHoldsTheLastLinesNumber)
{
    TSQLEditor ed;
    ed.resize(800, 600);
    ed.show();
    const QFontMetrics fm(ed.reEditor->font());
    const int narrow = ed.pbGutter->width();
    ed.SetText(QString(999999, QLatin1Char('\n')));
    ASSERT_TRUE(Settle(ed, [&] { return !ed.IsTextLoading(); }));
    QApplication::processEvents();
    EXPECT_GE(ed.pbGutter->width(), fm.horizontalAdvance(QStringLiteral("1000000")) + 6);
    EXPECT_EQ(ed.reEditor->x(), ed.pbGutter->width());
    ed.SetText(QStringLiteral("SELECT 1"));
    QApplication::processEvents();
    EXPECT_EQ(ed.pbGutter->width(), narrow);
}

// A plain text edit outside the editor (the DDL import's) takes a long paste beside the window,
// with the text around it, and shows it once made; a short one goes in at once, one undo step;
// one past the limits is refused with the reason and changes nothing.
TEST_F(LongText, APlainTextEditTakesALongPasteBesideTheWindow)
{
    TLongPasteEdit edit;
    edit.setPlainText(QStringLiteral("head\ntail"));
    QTextCursor c = edit.textCursor();
    c.setPosition(5);
    edit.setTextCursor(c);
    std::vector<bool> loading;
    QObject::connect(&edit, &TLongPasteEdit::LoadingChanged, [&](bool on) { loading.push_back(on); });
    const int lines = 20000;
    QApplication::clipboard()->setText(QStringLiteral("CREATE TABLE t (a int);\r\n").repeated(lines));
    edit.paste();
    EXPECT_TRUE(edit.IsLoading() && edit.isReadOnly());
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("head\ntail")) << "the text changes once the paste is made";
    QElapsedTimer t;
    t.start();
    while (edit.IsLoading() && t.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    const QString whole = QStringLiteral("head\n") + QStringLiteral("CREATE TABLE t (a int);\n").repeated(lines) + QStringLiteral("tail");
    ASSERT_FALSE(edit.IsLoading());
    EXPECT_TRUE(edit.toPlainText() == whole);
    EXPECT_EQ(edit.textCursor().position(), 5 + lines * 24);
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));

    QApplication::clipboard()->setText(QStringLiteral("x"));
    edit.paste();
    EXPECT_FALSE(edit.IsLoading());
    EXPECT_EQ(edit.toPlainText().size(), whole.size() + 1);
    edit.undo();
    EXPECT_TRUE(edit.toPlainText() == whole);

    QApplication::clipboard()->setText(QString(TSQLEditor::LineLimit, QLatin1Char('\n')));
    edit.paste();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0], Fmt(Tr(QStringLiteral("editor.text_refused_lines")), QString::number(lines + 2 + TSQLEditor::LineLimit),
                            QString::number(TSQLEditor::LineLimit)));
    EXPECT_TRUE(edit.toPlainText() == whole);
    EXPECT_FALSE(edit.IsLoading());

    // Over all of it, a second long paste replaces the document made for the first.
    edit.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("SELECT 2;\n").repeated(lines));
    edit.paste();
    while (edit.IsLoading() && t.elapsed() < 40000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_TRUE(edit.toPlainText() == QStringLiteral("SELECT 2;\n").repeated(lines));

    // Closed while its paste is being made: the document is freed where it is made.
    {
        TLongPasteEdit closed;
        QApplication::clipboard()->setText(QStringLiteral("SELECT 1;\n").repeated(lines));
        closed.paste();
        EXPECT_TRUE(closed.IsLoading());
    }
    QThreadPool::globalInstance()->waitForDone();
}
