// SQL editor figures: formatting and highlighting a 10,000-line script (and
// twice that, to check the growth), completion over 20,000 tables, and long
// texts put into the editor the ways a user puts them there (a paste, a tab
// opened with a text, a tab shown again, a project tab's text set, a recovery file restored):
// 20 MB is in the editor within 1 s; 200 MB never blocks the window for more
// than 200 ms at a time and needs less than 10 times its size in memory, or is
// refused with the reason and nothing lost; so do texts whose cost is in their
// lines (a 10 MB one-line statement, millions of short lines). A text is in the editor once the
// surface shows it, work beside the window included. Typing into a 20 MB tab of
// the real main window keeps every keystroke, the pause after it, the
// crash-recovery tick on it, and copying or deleting the whole of it under 50 ms.
#include "BenchSupport.h"

#include "app/MainWindow.h"

#include "editor/sql/RecoveryFiles.h"
#include "editor/sql/SQLCompletion.h"
#include "editor/sql/SQLEditor.h"
#include "editor/sql/SQLFormatter.h"
#include "editor/sql/SQLHighlighter.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace qv;

namespace {

QString Script(int lines)
{
    static const char *pattern[] = {
        "select c.id, c.name, count(*) as n, sum(o.total) as t -- per customer",
        "from customers c inner join orders o on o.customer_id = c.id",
        "where c.created >= '2024-01-01' and (o.status <> 'x' or o.total > 10.5)",
        "group by c.id, c.name order by n desc;",
        "/* block comment */ update items set qty = qty - 1 where id in (select item_id from picks where p = :p);",
    };
    QString s;
    for (int i = 0; i < lines; ++i)
        s += QString::fromLatin1(pattern[i % 5]) + QLatin1Char('\n');
    return s;
}

double Ms(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

double Best(int runs, const std::function<void()> &f)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, Ms(t));
    }
    return best;
}

// A dump as a user pastes one: INSERT lines of about 90 characters.
QString Dump(qint64 characters)
{
    QString s;
    s.reserve(characters + 200);
    for (qint64 i = 1; s.size() < characters; ++i)
        s += QStringLiteral("INSERT INTO customers (id, name, note) VALUES (%1, 'name %1', 'a note -- with text');\n").arg(i);
    return s;
}

struct TPutIn {
    double ReachedMs = 0; // until the text is in the editor: the call, and the work beside the window it started
    double StallMs = 0;   // the longest the window did not answer, the call included
    double MemoryMb = 0;  // the peak above what was in use before (or above sinceKb)
};

// Runs put (which puts a text into an editor), then the event loop until reached
// holds (the text is on show) and until it was quiet for a second, with a timer
// ticking every 5 ms to find the longest stall. The memory counts from sinceKb when
// given, so that the text itself is counted.
TPutIn Measure(const std::function<void()> &put, long sinceKb = -1, const std::function<bool()> &reached = {})
{
    QApplication::processEvents();
    const long before = sinceKb >= 0 ? sinceKb : qvbench::StatusKb("VmRSS:");
    QV_BENCH_CHECK(qvbench::ResetPeak(), "the peak memory cannot be reset");
    QElapsedTimer sinceTick, clock;
    qint64 worst = 0;
    QTimer ticker;
    ticker.setInterval(5);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        worst = std::max(worst, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    ticker.start();
    clock.start();
    sinceTick.start();
    put();
    const double putMs = clock.nsecsElapsed() / 1e6;
    // The overload with a time limit drops WaitForMoreEvents and spins: that would take
    // one of the pinned cores from the workers measured. The ticker wakes this one.
    while (reached && !reached() && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QV_BENCH_CHECK(!reached || reached(), "the text did not reach the editor within two minutes");
    TPutIn f;
    f.ReachedMs = clock.nsecsElapsed() / 1e6;
    qint64 quietSince = clock.elapsed();
    while (clock.elapsed() - quietSince < 1000 && clock.elapsed() < 120000) {
        const qint64 w = worst;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (worst > w)
            quietSince = clock.elapsed();
    }
    ticker.stop();
    f.StallMs = std::max(putMs, worst / 1e6);
    f.MemoryMb = (qvbench::StatusKb("VmHWM:") - before) / 1024.0;
    return f;
}

void Report(const char *way, qint64 mb, const TPutIn &f)
{
    std::printf("%3lld MB %-28s in after %7.0f ms, longest stall %7.0f ms, memory %6.0f MB (%.1fx)\n", mb, way, f.ReachedMs, f.StallMs,
                f.MemoryMb, f.MemoryMb / double(mb));
    std::fflush(stdout);
}

QString Warned;

// A recovery file of a program that no longer runs, as a crash leaves one.
QString OrphanRecoveryFile(const QString &text)
{
    const QString path = QDir(RecoveryFolder()).filePath(QStringLiteral("velmora_recovery_999999999_main_1.sql"));
    QFile f(path);
    const QByteArray data = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QV_BENCH_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size(), "cannot write %s", qPrintable(path));
    return path;
}

// A key as the user presses it: pressed and let go, then the work it queued.
double KeyMs(QWidget *target, QChar ch)
{
    const bool back = ch == QLatin1Char('\b');
    const int key = back ? int(Qt::Key_Backspace)
                    : ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A')
                    : ch == QLatin1Char(' ') ? int(Qt::Key_Space)
                                             : int(ch.unicode());
    const QString text = back ? QString() : QString(ch);
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
    return Ms(t);
}

// Typing into a long tab of the real main window, where the window, the command layer
// and the project hear every change of the editor: each key costs what it costs in a short text.
void TypingInLongText()
{
    SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::No, {}}; });
    {
        TForm3 window;
        window.resize(1400, 900);
        window.show();
        window.Label9Click();
        TSQLEditor *editor = window.SQLEditor1;
        const QString text = Dump(20 << 20);
        editor->AddTab(QStringLiteral("dump"), text, -1);
        while (editor->IsTextLoading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QV_BENCH_CHECK(editor->GetText() == text && editor->reEditor->document()->characterCount() == text.size() + 1,
                       "the 20 MB tab does not hold its text");
        editor->reEditor->setFocus();
        QTextCursor c = editor->reEditor->textCursor();
        c.setPosition(int(text.size() - 1)); // before the last line feed: the whole text stands before the caret
        editor->reEditor->setTextCursor(c);
        Measure([] {}); // what loading the tab left for the event loop
        const QString typed = QStringLiteral("select id from customers where name");
        std::vector<double> ms;
        for (QChar ch : typed)
            ms.push_back(KeyMs(editor->reEditor, ch));
        // Saved, as a project's tab is: a key and its backspace bring the saved text back, which the mark must see.
        editor->MarkTabSaved(editor->GetActiveTabId());
        for (int i = 0; i < 5; ++i) {
            ms.push_back(KeyMs(editor->reEditor, QLatin1Char('x')));
            QV_BENCH_CHECK(editor->IsModified(), "a key typed into the saved 20 MB tab does not mark it");
            ms.push_back(KeyMs(editor->reEditor, QLatin1Char('\b')));
            QV_BENCH_CHECK(!editor->IsModified(), "the saved 20 MB tab typed back to its saved text stays marked");
        }
        ms.push_back(KeyMs(editor->reEditor, QLatin1Char('x'))); // marked again, for the checks below
        const TPutIn idle = Measure([] {}); // the work the editor does once the typing pauses
        const QString now = editor->GetText();
        QV_BENCH_CHECK(now.size() == text.size() + typed.size() + 1 && now.endsWith(typed + QStringLiteral("x\n")) &&
                           QStringView(now).left(text.size() - 1) == QStringView(text).left(text.size() - 1),
                       "the keys typed into the 20 MB tab are not in its text");
        QV_BENCH_CHECK(editor->IsModified(), "the 20 MB tab typed into is not marked modified");
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        std::printf(" 20 MB tab of the main window, %d keys typed: median %.1f ms, longest %.1f ms; pause after: longest stall %.0f ms\n",
                    int(ms.size()), sorted[sorted.size() / 2], sorted.back(), idle.StallMs);
        qvbench::Target("typing in a 20 MB tab of the main window: longest key", sorted.back(), qvbench::AtMost, 50, "ms");
        qvbench::Target("typing in a 20 MB tab of the main window: longest stall after", idle.StallMs, qvbench::AtMost, 50, "ms");

        // The crash-recovery tick after a key: the tab's text is read and its file written, the window answering.
        KeyMs(editor->reEditor, QLatin1Char('y'));
        QElapsedTimer writing;
        writing.start();
        const TPutIn recovery = Measure([&] { editor->SaveRecoveryFile(); });
        while (editor->RecoverySaving() && writing.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QString recovered;
        QV_BENCH_CHECK(!editor->RecoverySaving() &&
                           ReadRecoveryFile(RecoveryFilePath(editor->RecoveryName(), editor->GetActiveTabId()), recovered) &&
                           recovered == editor->GetText(),
                       "the recovery file of the 20 MB tab does not hold its text");
        std::printf(" 20 MB tab of the main window, recovery save: longest stall %.0f ms, file written within %.0f ms (a quiet second included)\n", recovery.StallMs,
                    double(writing.elapsed()));
        qvbench::Target("recovery save of a 20 MB tab of the main window: longest stall", recovery.StallMs, qvbench::AtMost, 50, "ms");

        // The whole text selected, copied, deleted, and the deletion undone, by the keys.
        const QString whole = editor->GetText();
        const auto chord = [&](int key, Qt::KeyboardModifiers mods) {
            QKeyEvent press(QEvent::KeyPress, key, mods);
            QApplication::sendEvent(editor->reEditor, &press);
            QKeyEvent release(QEvent::KeyRelease, key, mods);
            QApplication::sendEvent(editor->reEditor, &release);
        };
        chord(Qt::Key_A, Qt::ControlModifier);
        const TPutIn copy = Measure([&] { chord(Qt::Key_C, Qt::ControlModifier); });
        QV_BENCH_CHECK(QApplication::clipboard()->text() == whole, "the 20 MB tab's text copied is not on the clipboard");
        const TPutIn cleared = Measure([&] { chord(Qt::Key_Delete, Qt::NoModifier); });
        QV_BENCH_CHECK(editor->GetText().isEmpty() && editor->reEditor->toPlainText().isEmpty(), "the 20 MB tab's text selected and deleted is still there");
        const TPutIn back = Measure([&] { chord(Qt::Key_Z, Qt::ControlModifier); });
        QV_BENCH_CHECK(editor->GetText() == whole && editor->reEditor->document()->characterCount() == whole.size() + 1,
                       "the 20 MB tab's deleted text is not back after one undo");
        QApplication::clipboard()->clear();
        std::printf(" 20 MB tab of the main window, all selected: copied, longest stall %.0f ms; deleted, %.0f ms; the deletion undone, %.0f ms\n",
                    copy.StallMs, cleared.StallMs, back.StallMs);
        qvbench::Target("copying the whole of a 20 MB tab: longest stall", copy.StallMs, qvbench::AtMost, 50, "ms");
        qvbench::Target("deleting the whole of a 20 MB tab: longest stall", cleared.StallMs, qvbench::AtMost, 50, "ms");
        editor->MarkTabSaved(editor->GetActiveTabId()); // nothing to ask about at the end
    }
    SetDialogHook(nullptr);
}

// Texts whose cost is in their lines rather than their size: one very long line, laid out
// whole when shown, and very many short ones. Each is taken beside the window, or held
// or refused with the reason, never blocking the window for more than 200 ms.
void ShapedTexts()
{
    SetDialogHook([](const TDialogRequest &r) {
        Warned = r.Text;
        return TDialogAnswer{QMessageBox::Yes, {}};
    });
    const QString row = QStringLiteral("(1, 'name 1', 10.25),");
    const struct {
        const char *Label;
        QString Text;
        bool Fits;
    } shapes[] = {
        {"10 MB one-line statement", QStringLiteral("SELECT 1 WHERE 1 IN (") + QStringLiteral("1,").repeated(5 << 20) + QStringLiteral("1)"), false},
        {"line of 1 MB of rows", QStringLiteral("INSERT INTO t VALUES ") + row.repeated((1 << 20) / row.size()), false},
        {"2,000,000 lines of 3 characters", QStringLiteral("abc\n").repeated(2000000), false},
        {"100,000 lines of 20 characters", QStringLiteral("SELECT 12345678901;\n").repeated(100000), true},
    };
    for (const auto &shape : shapes) {
        TSQLEditor editor;
        editor.resize(1200, 800);
        editor.show();
        editor.SetText(QStringLiteral("SELECT 1;"));
        QApplication::clipboard()->setText(shape.Text);
        Warned.clear();
        const auto shown = [&] { return !editor.IsTextLoading(); };
        const TPutIn paste = Measure([&] { editor.reEditor->paste(); }, -1, shown);
        QV_BENCH_CHECK(shape.Fits ? Warned.isEmpty() && editor.GetText().endsWith(shape.Text) && editor.reEditor->toPlainText() == editor.GetText()
                                  : !Warned.isEmpty() && editor.GetText() == QStringLiteral("SELECT 1;"),
                       "the %s was not pasted or refused with the reason: %s", shape.Label, qPrintable(Warned));
        QApplication::clipboard()->clear();
        const TPutIn tab = Measure([&] { editor.AddTab(QStringLiteral("dump"), shape.Text, -1); }, -1, shown);
        QV_BENCH_CHECK(editor.GetText() == shape.Text && editor.IsTextHeld() == !shape.Fits &&
                           (shape.Fits ? editor.reEditor->toPlainText() == shape.Text : !editor.reEditor->placeholderText().isEmpty()),
                       "the %s opened as a tab is not shown or kept with the reason", shape.Label);
        std::printf("%-32s pasted (%s): in after %5.0f ms, stall %5.0f ms | opened as a tab (%s): in after %5.0f ms, stall %5.0f ms, memory %4.0f MB\n",
                    shape.Label, shape.Fits ? "taken" : "refused", paste.ReachedMs, paste.StallMs, shape.Fits ? "shown" : "kept", tab.ReachedMs,
                    tab.StallMs, tab.MemoryMb);
        std::fflush(stdout);
        qvbench::Target((std::string(shape.Label) + " pasted: longest stall").c_str(), paste.StallMs, qvbench::AtMost, 200, "ms");
        qvbench::Target((std::string(shape.Label) + " opened as a tab: longest stall").c_str(), tab.StallMs, qvbench::AtMost, 200, "ms");
    }
    SetDialogHook(nullptr);
}

void LongTexts()
{
    SetDialogHook([](const TDialogRequest &r) {
        Warned = r.Text;
        return TDialogAnswer{QMessageBox::Yes, {}};
    });
    // 20 MB: in the editor within 1 s, each way.
    {
        const QString text = Dump(20 << 20);
        {
            // What Qt's own plain text widget takes for the same text: the floor under the editor's figures.
            QPlainTextEdit plain;
            plain.setLineWrapMode(QPlainTextEdit::NoWrap);
            plain.resize(1200, 800);
            plain.show();
            Report("into a plain text widget", 20, Measure([&] { plain.setPlainText(text); }));
        }
        TSQLEditor editor;
        editor.resize(1200, 800);
        editor.show();
        QApplication::clipboard()->setText(text);
        const auto shown = [&] { return !editor.IsTextLoading(); };
        const TPutIn paste = Measure([&] { editor.reEditor->paste(); }, -1, shown);
        QV_BENCH_CHECK(editor.GetText() == text, "the pasted 20 MB text is not the editor's");
        Report("pasted", 20, paste);
        qvbench::Target("20 MB text pasted: in the editor after", paste.ReachedMs, qvbench::AtMost, 1000, "ms");
        QApplication::clipboard()->clear();

        const TPutIn tab = Measure([&] { editor.AddTab(QStringLiteral("dump"), text, -1); }, -1, shown);
        QV_BENCH_CHECK(editor.GetText() == text && editor.Tabs.size() == 2 && editor.reEditor->toPlainText() == text,
                       "the 20 MB tab does not hold its text");
        Report("opened as a tab", 20, tab);
        qvbench::Target("20 MB text opened as a tab: in the editor after", tab.ReachedMs, qvbench::AtMost, 1000, "ms");

        // Back to the pasted tab, shown before: its document was kept.
        const TPutIn again = Measure([&] { editor.ActivateTab(editor.Tabs.front().Id); }, -1, shown);
        QV_BENCH_CHECK(editor.GetText() == text && editor.reEditor->toPlainText() == text, "the 20 MB tab shown again does not hold its text");
        Report("shown again (a tab switch)", 20, again);
        qvbench::Target("20 MB tab shown again: in the editor after", again.ReachedMs, qvbench::AtMost, 1000, "ms");
        const TPutIn set = Measure([&] { editor.SetText(text); }, -1, shown);
        QV_BENCH_CHECK(editor.GetText() == text, "the 20 MB text set is not the editor's");
        Report("set (a project tab)", 20, set);
        qvbench::Target("20 MB text set into a tab: in the editor after", set.ReachedMs, qvbench::AtMost, 1000, "ms");
    }
    {
        const QString text = Dump(20 << 20);
        const QString path = OrphanRecoveryFile(text);
        std::unique_ptr<TSQLEditor> main;
        const TPutIn restore = Measure([&] { main = std::make_unique<TSQLEditor>(nullptr, true); }, -1,
                                       [&] { return main && !main->IsTextLoading(); });
        QV_BENCH_CHECK(main->GetText() == text && main->reEditor->toPlainText() == text && !QFile::exists(path),
                       "the 20 MB recovery file was not restored");
        Report("restored from recovery", 20, restore);
        qvbench::Target("20 MB recovery file: in the editor after", restore.ReachedMs, qvbench::AtMost, 1000, "ms");
    }

    // 200 MB: kept or refused with the reason, the window answering, memory below 10 times the text,
    // the text itself (held by the clipboard or the caller and shared with the editor) counted.
    const qint64 big = 200;
    QApplication::processEvents();
    const long empty = qvbench::StatusKb("VmRSS:");
    const QString text = Dump(big << 20);
    TSQLEditor editor;
    editor.resize(1200, 800);
    editor.show();
    editor.SetText(QStringLiteral("SELECT 1;"));
    QApplication::clipboard()->setText(text);
    Warned.clear();
    const TPutIn paste = Measure([&] { editor.reEditor->paste(); }, empty);
    const QString refused = Fmt(Tr(QStringLiteral("editor.text_refused")), QString::number((text.size() + 9 + (1 << 20) - 1) >> 20),
                                QString::number(TSQLEditor::TextLimit >> 20));
    QV_BENCH_CHECK(editor.GetText() == QStringLiteral("SELECT 1;") && Warned == refused &&
                       QApplication::clipboard()->text().size() == text.size(),
                   "a 200 MB paste was not refused with its reason, or it changed something: %s", qPrintable(Warned));
    Report("pasted (refused)", big, paste);
    QApplication::clipboard()->clear();
    const TPutIn tab = Measure([&] { editor.AddTab(QStringLiteral("dump"), text, -1); }, empty);
    QV_BENCH_CHECK(editor.IsTextHeld() && editor.GetText() == text && !editor.reEditor->placeholderText().isEmpty(),
                   "a 200 MB tab does not keep its text with the reason");
    Report("opened as a tab (kept)", big, tab);
    editor.ActivateTab(editor.Tabs.front().Id);
    const TPutIn set = Measure([&] { editor.SetText(text); }, empty);
    QV_BENCH_CHECK(editor.IsTextHeld() && editor.GetText() == text, "a 200 MB text set into a tab is not kept");
    Report("set (kept)", big, set);
    const QString path = OrphanRecoveryFile(text);
    Warned.clear();
    std::unique_ptr<TSQLEditor> main;
    const TPutIn restore = Measure([&] { main = std::make_unique<TSQLEditor>(nullptr, true); }, empty);
    QV_BENCH_CHECK(QFile::exists(path) && Warned.contains(path), "a 200 MB recovery file was not kept with the reason");
    Report("restored from recovery (kept)", big, restore);
    QFile::remove(path);
    const std::pair<const char *, TPutIn> ways[] = {{"pasted", paste}, {"opened as a tab", tab}, {"set into a tab", set}, {"recovery file", restore}};
    for (const auto &[way, f] : ways) {
        qvbench::Target((std::string("200 MB text ") + way + ": longest stall").c_str(), f.StallMs, qvbench::AtMost, 200, "ms");
        qvbench::Target((std::string("200 MB text ") + way + ": memory / its size").c_str(), f.MemoryMb / double(big), qvbench::AtMost, 10, "x");
    }
    SetDialogHook(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    // The recovery files go to a folder of this run.
    QTemporaryDir scratch;
    qputenv("TEMP", scratch.path().toLocal8Bit());
    qputenv("TMP", scratch.path().toLocal8Bit());
    qputenv("APPDATA", scratch.path().toLocal8Bit());
    QApplication app(argc, argv);
    qvbench::TWatchdog watchdog(900);
    qvbench::PrintLoad();
    for (int lines : {5000, 10000, 20000, 40000}) {
        const QString sql = Script(lines);
        QString out;
        const double fmt = Best(3, [&]() { out = FormatSQL(sql); });
        size_t ranges = 0;
        const double hl = Best(3, [&]() { ranges = HighlightText(sql).size(); });
        std::printf("format %d lines: %.1f ms (%.0f lines/s), output %lld chars\n", lines, fmt, lines / (fmt / 1000.0),
                    qlonglong(out.size()));
        std::printf("highlight %d lines: %.1f ms (%.0f lines/s), %zu ranges\n", lines, hl, lines / (hl / 1000.0), ranges);
    }

    TSQLCompletionEngine engine(nullptr, nullptr);
    QStringList tables;
    std::map<QString, QStringList> columns;
    for (int i = 0; i < 20000; ++i) {
        const QString t = QStringLiteral("table_%1").arg(i, 5, 10, QLatin1Char('0'));
        tables << t;
        columns[t] = {QStringLiteral("id  INTEGER"), QStringLiteral("name  VARCHAR"), QStringLiteral("col_%1  TEXT").arg(i)};
    }
    QElapsedTimer t;
    t.start();
    engine.SetSchema(tables, columns);
    std::printf("schema of 20000 tables, 60000 columns loaded: %.1f ms\n", Ms(t));
    struct {
        const char *Label, *Text;
    } cases[] = {
        {"table after FROM, filter 'tab1'", "SELECT * FROM tab1"},
        {"general, filter 'na'", "na"},
        {"general, empty filter (forced)", "SELECT 1; "},
        {"column of all tables, filter 'col_19'", "SELECT col_19"},
        {"qualified column", "SELECT t.na FROM table_01234 t"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.Text);
        int caret = int(text.size());
        if (text.contains(QStringLiteral("t.na")))
            caret = int(text.indexOf(QStringLiteral(" FROM")));
        int k = caret;
        while (k > 0 && (text[k - 1].isLetterOrNumber() || text[k - 1] == QLatin1Char('.') || text[k - 1] == QLatin1Char('_')))
            --k;
        const QString word = text.mid(k, caret - k);
        const double ms = Best(5, [&]() { engine.Update(word, text, caret, true); });
        std::printf("completion, %s: %.2f ms, %zu rows\n", c.Label, ms, engine.Items.size());
    }
    TypingInLongText();
    LongTexts();
    ShapedTexts();
    qvbench::PrintLoad();
    return qvbench::Finish();
}
