/*
 * Measures a paste before it touches the document, then refuses it, hands it to QPlainTextEdit or
 * has a worker build the whole new text as a document. FLoading is true from that hand-over until
 * ShowLoaded, run by the watcher's finished signal, has put the result on show. A paste that
 * arrives meanwhile is dropped.
 */
#include "editor/sql/LongPasteEdit.h"

#include "editor/sql/DocumentAside.h"
#include "editor/sql/SQLEditor.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QMimeData>
#include <QTextDocument>

namespace qv {

TLongPasteEdit::TLongPasteEdit(QWidget *parent) : QPlainTextEdit(parent), FWatcher(new QFutureWatcher<QTextDocument *>(this))
{
    connect(FWatcher, &QFutureWatcher<QTextDocument *>::finished, this, [this] { ShowLoaded(FWatcher->result()); });
}

TLongPasteEdit::~TLongPasteEdit()
{
    // A document still being made is freed where it is made, once it is.
    if (FLoading)
        FWatcher->future().then([](QTextDocument *doc) { delete doc; });
}

void TLongPasteEdit::insertFromMimeData(const QMimeData *source)
{
    if (FLoading || !source || !source->hasText())
        return;
    const QString given = source->text();
    const QTextCursor c = textCursor();
    const int start = c.selectionStart(), end = c.selectionEnd();
    // characterCount includes the closing paragraph separator, hence the 1 less: 101 characters
    // with 10 selected and 20 pasted give 101 - 1 - 10 + 20 = 110. CRs still count here.
    const qsizetype after = document()->characterCount() - 1 - (end - start) + given.size();
    if (after > TSQLEditor::TextLimit) {
        ShowWarning(this, QString(), SurfaceRefusal(after, {}, false));
        return;
    }
    const QString pasted = NormaliseLineEnds(given);
    const TTextShape shape = TextShape(pasted);
    if (const QString refusal = SurfaceRefusal(after, PastedShape(*document(), start, end, shape), false); !refusal.isEmpty()) {
        ShowWarning(this, QString(), refusal);
        return;
    }
    if (!LoadsAside(pasted.size(), shape)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = toPlainText();
    FCaret = start + int(pasted.size());
    FLoading = true;
    // The worker builds from a copy of the text, so typing is shut out until the result replaces
    // the document.
    setReadOnly(true);
    emit LoadingChanged(true);
    FWatcher->setFuture(MakeDocumentAside(text.left(start) + pasted + text.mid(end), *document()));
}

void TLongPasteEdit::ShowLoaded(QTextDocument *doc)
{
    // The document must belong to this thread before a parent here can take it.
    doc->moveToThread(thread());
    doc->setParent(this);
    QTextDocument *old = document();
    // One made here before goes beside the window. The edit's first is its own, and
    // setDocument frees it: it is not to be looked at after that.
    const bool made = old->parent() == this;
    if (made)
        old->setParent(nullptr);
    ShowDocumentIn(*this, doc);
    if (made)
        DisposeDocument(old);
    QTextCursor c(doc);
    c.setPosition(std::min(FCaret, doc->characterCount() - 1));
    setTextCursor(c);
    ensureCursorVisible();
    FLoading = false;
    setReadOnly(false);
    emit LoadingChanged(false);
}

} // namespace qv
