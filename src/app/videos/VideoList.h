// The home page's video list: thumbnail, bold title and wrapped description
// per video; filled once in the background; a double click opens the video.
#pragma once

#include "app/home/HomeListBox.h"
#include "app/home/HomeListItem.h"

#include <QFuture>
#include <functional>
#include <map>
#include <memory>

namespace qv {

class TYuotubeRest;

class TLBYuotube : public THomeListBox {
    Q_OBJECT
public:
    explicit TLBYuotube(QWidget *parent = nullptr);
    ~TLBYuotube() override;

    TImageCollection *ImageCollection = nullptr;

    // Starts the search on a pool thread and returns at once; the list repaints when it ends.
    // A load asked for while one runs is refused.
    void LoadVideos(TYuotubeRest *rest);
    void AddVideo(int index, const QString &link, const QString &title, const QString &description,
                  int imageIndex);
    void SetStyledTitles(bool value);
    bool Loading() const { return FTask.isRunning(); }

    const THomeListItem *Record(int index) const;
    std::function<void(const QString &)> OpenLink;

    int MeasureItem(int index) const override;
    void DrawItem(QPainter &p, int index, const QRect &rect, TOwnerDrawState state) override;

signals:
    // A load has ended and every video it found is in the list.
    void Loaded();

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    std::map<int, THomeListItem> FItems;
    bool FStyledTitles = false;
    bool FClosing = false;
    QFuture<void> FTask;
    TYuotubeRest *FRest = nullptr;
};

} // namespace qv
