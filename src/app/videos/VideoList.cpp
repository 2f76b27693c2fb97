#include "app/videos/VideoList.h"

#include "app/videos/VideoSearch.h"
#include "platform/MemTable.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace qv {

TLBYuotube::TLBYuotube(QWidget *parent) : THomeListBox(parent)
{
    SetItemHeight(15);
    OpenLink = [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); };
}

TLBYuotube::~TLBYuotube()
{
    // The task refers to the search component; stop it and let it end before the list goes.
    FClosing = true;
    if (FRest)
        FRest->Cancelled = true;
    // The task may be waiting for this thread to change the image collection: serve those
    // calls alone, so no other event reaches a window that is being taken down. A cancelled
    // search ends within a moment.
    QObject *collection = FRest ? FRest->ImageCollection : nullptr;
    while (!FTask.isFinished()) {
        if (collection)
            QCoreApplication::sendPostedEvents(collection, QEvent::MetaCall);
        QThread::msleep(5);
    }
}

void TLBYuotube::LoadVideos(TYuotubeRest *rest)
{
    if (!rest || FTask.isRunning())
        return;
    FRest = rest;
    setUpdatesEnabled(false);
    QPointer<TLBYuotube> list(this);
    rest->Cancelled = false;
    rest->OnAddnewItem = [list](TYuotubeRest *, const TMemTable &table, int row, int imageIndex) {
        const QString link = table.AsString(row, QStringLiteral("videoid"));
        const QString title = table.AsString(row, QStringLiteral("title"));
        const QString description = table.AsString(row, QStringLiteral("description"));
        QMetaObject::invokeMethod(
            qApp,
            [list, row, link, title, description, imageIndex] {
                if (list)
                    list->AddVideo(row, link, title, description, imageIndex);
            },
            Qt::QueuedConnection);
    };
    FTask = QtConcurrent::run([rest, list] {
        QString error;
        rest->Search(&error); // a failed search ends quietly; the videos so far stay
        rest->OnAddnewItem = nullptr;
        QMetaObject::invokeMethod(
            qApp,
            [list] {
                if (!list)
                    return;
                list->setUpdatesEnabled(true);
                emit list->Loaded();
            },
            Qt::QueuedConnection);
    });
}

void TLBYuotube::AddVideo(int index, const QString &link, const QString &title, const QString &description,
                          int imageIndex)
{
    if (FClosing)
        return;
    AppendBlank();
    THomeListItem rec(imageIndex, link, title, description, QString(), QString(), index);
    rec.Text5 = link;
    FItems[count() - 1] = rec;
}

void TLBYuotube::SetStyledTitles(bool value)
{
    FStyledTitles = value;
    viewport()->update();
}

const THomeListItem *TLBYuotube::Record(int index) const
{
    auto it = FItems.find(index);
    return it == FItems.end() ? nullptr : &it->second;
}

int TLBYuotube::MeasureItem(int) const
{
    return ItemHeight() < 12 ? 45 : ItemHeight() * 4;
}

void TLBYuotube::DrawItem(QPainter &p, int index, const QRect &rect, TOwnerDrawState state)
{
    const THomeListItem *rec = Record(index);
    if (!rec)
        return;
    const QPalette &pal = palette();
    const int H = rect.height();
    QRect t(QPoint(rect.left() + 66, rect.top() + 3), QPoint(rect.right() - 5, rect.bottom()));
    const int h = std::min(H - 2, 45);
    p.fillRect(rect, state.Any() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    if (rec->ImageIndex >= 0 && ImageCollection)
        ImageCollection->Draw(p, QRect(rect.left(), rect.top() + (H - h) / 2, 60, 45), rec->ImageIndex);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(pal.color(QPalette::Text));
    const int th = QFontMetrics(f).height();
    p.drawText(t, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, rec->Text1);
    t.setTop(t.top() + th);
    f.setBold(false);
    p.setFont(f);
    p.drawText(t, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, rec->Text2);
}

void TLBYuotube::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
    SelectAt(e->position().toPoint());
    const int sel = currentRow();
    if (sel < 0)
        return;
    const THomeListItem *rec = Record(sel);
    if (rec && OpenLink)
        OpenLink(rec->Text5);
}

} // namespace qv
