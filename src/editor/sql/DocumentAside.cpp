#include "editor/sql/DocumentAside.h"

#include "editor/sql/SQLEditor.h"
#include "i18n/LanguageManager.h"
#include "platform/InParts.h"
#include "platform/SafeFormat.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace qv {

QString Megabytes(qint64 size) { return QString::number((size + (1 << 20) - 1) >> 20); }

QString NormaliseLineEnds(const QString &s)
{
    // Most texts have no CR: one scan, and the text is handed on without a copy.
    qsizetype i = s.indexOf(QLatin1Char('\r'));
    if (i < 0)
        return s;
    QString out = s.left(i);
    out.reserve(s.size());
    for (const qsizetype n = s.size(); i < n; ++i) {
        if (s[i] != QLatin1Char('\r'))
            out.append(s[i]);
        else if (i + 1 >= n || s[i + 1] != QLatin1Char('\n'))
            out.append(QLatin1Char('\n'));
    }
    return out;
}

bool LoadsAside(qsizetype size, const TTextShape &shape) { return size > LoadAsideSize || shape.Lines > LoadAsideLines; }

QString SurfaceRefusal(qsizetype size, const TTextShape &shape, bool held)
{
    if (size > TSQLEditor::TextLimit)
        return Fmt(Tr(held ? QStringLiteral("editor.text_held") : QStringLiteral("editor.text_refused")), Megabytes(size),
                   Megabytes(TSQLEditor::TextLimit));
    if (shape.Lines > TSQLEditor::LineLimit)
        return Fmt(Tr(held ? QStringLiteral("editor.text_held_lines") : QStringLiteral("editor.text_refused_lines")), QString::number(shape.Lines),
                   QString::number(TSQLEditor::LineLimit));
    if (shape.Longest > TSQLEditor::LineLengthLimit)
        return Fmt(Tr(held ? QStringLiteral("editor.text_held_line") : QStringLiteral("editor.text_refused_line")), QString::number(shape.Longest),
                   QString::number(TSQLEditor::LineLengthLimit));
    return {};
}

TTextShape PastedShape(const QTextDocument &doc, int start, int end, const TTextShape &pasted)
{
    // The paste's first and last lines join the text around the selection.
    const QTextBlock first = doc.findBlock(start), last = doc.findBlock(end);
    const qsizetype before = start - first.position(), rest = last.position() + last.length() - 1 - end;
    TTextShape joined;
    joined.Lines = doc.blockCount() - (last.blockNumber() - first.blockNumber()) + pasted.Lines - 1;
    joined.Longest = pasted.Lines == 1 ? before + pasted.First + rest : std::max({pasted.Longest, before + pasted.First, pasted.Last + rest});
    return joined;
}

namespace {

// A view lays every line out again when a document goes on show, making each line's
// layout object where there is none: they are made here, beside the window. Making one
// touches its own line only and the text does not change meanwhile, so a few threads
// share the lines out.
void MakeLayouts(const QTextDocument &doc)
{
    const int blocks = doc.blockCount();
    const int parts = blocks < (1 << 14) ? 1 : FewParts();
    RunInParts(parts, [&doc, blocks, parts](int k) {
        const int from = int(qint64(blocks) * k / parts), to = int(qint64(blocks) * (k + 1) / parts);
        QTextBlock b = doc.findBlockByNumber(from);
        for (int i = from; i < to && b.isValid(); ++i, b = b.next())
            b.layout();
    });
}

// A plain text layout keeps the number of the line it measured widest. When that line
// is laid out again narrower than the layout's width, as after every show and every
// change of the view's width, it measures every line of the document again: tens of ms
// for a long text, on the window's thread. So the text goes in before a line wider than
// any view, whose number the layout keeps and moves on as lines come before it; that
// line is then taken out, and the number kept lies past the document's end.
void PutText(QTextDocument &doc, const QString &text)
{
    QTextCursor at(&doc);
    at.insertText(QString(1024, QLatin1Char('M')));
    doc.documentLayout()->blockBoundingRect(doc.firstBlock());
    at.setPosition(0);
    at.insertBlock();
    at.setPosition(0);
    at.insertText(text);
    at.deleteChar();
    at.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    at.removeSelectedText();
}

} // namespace

TDocumentLook LookOf(const QTextDocument &pattern) { return {pattern.defaultFont(), pattern.defaultTextOption(), pattern.documentMargin()}; }

bool SameLook(const QTextDocument &a, const QTextDocument &b)
{
    const QTextOption x = a.defaultTextOption(), y = b.defaultTextOption();
    return a.defaultFont() == b.defaultFont() && a.documentMargin() == b.documentMargin() && x.wrapMode() == y.wrapMode() &&
           x.flags() == y.flags() && x.tabStopDistance() == y.tabStopDistance() && x.alignment() == y.alignment() &&
           x.textDirection() == y.textDirection() && x.useDesignMetrics() == y.useDesignMetrics();
}

QTextDocument *MakeDocument(const QString &text, const TDocumentLook &look, const std::function<void(QTextDocument &)> &also)
{
    auto *doc = new QTextDocument;
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    doc->setDefaultFont(look.Font);
    doc->setDefaultTextOption(look.Option);
    doc->setDocumentMargin(look.Margin);
    doc->setUndoRedoEnabled(false);
    PutText(*doc, text);
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    MakeLayouts(*doc);
    if (also)
        also(*doc);
    doc->moveToThread(nullptr);
    return doc;
}

QFuture<QTextDocument *> MakeDocumentAside(const QString &text, const QTextDocument &pattern, std::function<void(QTextDocument &)> also)
{
    return QtConcurrent::run([text, look = LookOf(pattern), also] { return MakeDocument(text, look, also); });
}

void ShowDocumentIn(QPlainTextEdit &view, QTextDocument *doc)
{
    // A zero timer would come before input and the other timers.
    QWidget *viewport = view.viewport();
    const bool later = !viewport->testAttribute(Qt::WA_ForceUpdatesDisabled) && doc->blockCount() > LoadAsideLines;
    if (later)
        viewport->setUpdatesEnabled(false);
    view.setDocument(doc);
    if (later)
        QTimer::singleShot(1, viewport, [viewport] { viewport->setUpdatesEnabled(true); });
}

void DisposeDocument(QTextDocument *doc)
{
    if (!doc)
        return;
    if (doc->characterCount() < (1 << 16)) {
        delete doc;
        return;
    }
    doc->moveToThread(nullptr);
    QThreadPool::globalInstance()->start([doc] { delete doc; });
}

} // namespace qv
