#pragma once
// A plain text edit that takes a long paste without blocking the window: the text with
// the paste in it is made into a document beside the window and shown when it is ready,
// the edit read-only meanwhile; a paste past what the view takes is refused with the
// reason, and nothing changes.
#include <QFutureWatcher>
#include <QPlainTextEdit>

namespace qv {

class TLongPasteEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TLongPasteEdit(QWidget *parent = nullptr);
    ~TLongPasteEdit() override;
    bool IsLoading() const { return FLoading; }

signals:
    void LoadingChanged(bool loading);

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    void ShowLoaded(QTextDocument *doc);

    QFutureWatcher<QTextDocument *> *FWatcher;
    int FCaret = 0;
    bool FLoading = false;
};

} // namespace qv
