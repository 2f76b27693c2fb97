#pragma once
// Long texts into plain text views without blocking the window: a document of a few
// hundred thousand lines takes a second or more to build, so it is built on a worker
// thread; a text past what a view takes at all is refused or held with the reason.
#include "editor/EditorText.h"

#include <QFont>
#include <QFuture>
#include <QString>
#include <QTextOption>
#include <functional>

class QPlainTextEdit;
class QTextDocument;

namespace qv {

// A size in characters as the messages give it: megabytes, rounded up.
QString Megabytes(qint64 size);
// Line ends as a plain text document keeps them: CR LF and lone CRs become LF.
QString NormaliseLineEnds(const QString &s);
// A text longer than this is made into a document beside the window, and so is one of
// more lines than this: each takes a few microseconds.
inline constexpr qsizetype LoadAsideSize = qsizetype(2) << 20;
inline constexpr qsizetype LoadAsideLines = qsizetype(1) << 13;
bool LoadsAside(qsizetype size, const TTextShape &shape);
// Why a plain text view does not take a text of that size and shape, in the words of
// a tab that keeps it (held) or of an edit refused; empty when it takes it.
QString SurfaceRefusal(qsizetype size, const TTextShape &shape, bool held);
// The shape of a document's text once `pasted` replaces its characters start..end.
TTextShape PastedShape(const QTextDocument &doc, int start, int end, const TTextShape &pasted);
// What a document made beside the window takes from the view's own: its font, options
// and margin.
struct TDocumentLook {
    QFont Font;
    QTextOption Option;
    qreal Margin = 0;
};
TDocumentLook LookOf(const QTextDocument &pattern);
// True when the two documents lay their text out alike: font, options and margin.
bool SameLook(const QTextDocument &a, const QTextDocument &b);
// A document of the text with that look, and each line's layout object (which a plain
// text view would make on the window's thread when the document goes on show), made on
// the calling thread, a worker's; `also` runs there on it when given. It comes with no
// thread: the receiver takes it to its own, and frees the one it replaces unless the
// view owned that.
QTextDocument *MakeDocument(const QString &text, const TDocumentLook &look, const std::function<void(QTextDocument &)> &also = {});
// That document built on a worker thread.
QFuture<QTextDocument *> MakeDocumentAside(const QString &text, const QTextDocument &pattern,
                                           std::function<void(QTextDocument &)> also = {});
// Puts a document on show in the view. The view lays every line out again as it takes
// one; a long one is first painted from a timer, so the window answers between the two.
void ShowDocumentIn(QPlainTextEdit &view, QTextDocument *doc);
// Frees a document; a long one on a worker thread, as freeing its lines takes long.
void DisposeDocument(QTextDocument *doc);

} // namespace qv
