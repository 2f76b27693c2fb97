/*
 * Keeps an ordered set of named images, drawn by index, and cuts file names out of paths. Changed
 * is emitted after the vector is updated, so a listener reads the new state.
 */
#include "app/home/HomeListItem.h"

#include <QPainter>

namespace qv {

void TImageCollection::Clear()
{
    FImages.clear();
    emit Changed();
}

int TImageCollection::Add(const QString &name, const QImage &image)
{
    FImages.push_back({name, image});
    emit Changed();
    return int(FImages.size()) - 1;
}

QImage TImageCollection::Image(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return FImages[size_t(index)].Image;
}

QString TImageCollection::Name(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return FImages[size_t(index)].Name;
}

// Names need not be unique: Add does not check them, and the first match in order wins.
int TImageCollection::IndexOf(const QString &name) const
{
    for (size_t i = 0; i < FImages.size(); ++i)
        if (FImages[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TImageCollection::Draw(QPainter &p, const QRect &r, int index) const
{
    const QImage img = Image(index);
    if (img.isNull() || r.width() <= 0 || r.height() <= 0)
        return;
    // A 200 by 100 image in a 48 by 48 rectangle becomes 48 by 24, centred vertically.
    QSize s = img.size().scaled(r.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), s);
    target.moveCenter(r.center());
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, img);
    p.restore();
}

QString FileNamePart(const QString &path)
{
    // Without a separator pos stays -1 and the whole text is returned; "C:\a\b.txt" gives "b.txt",
    // and a trailing separator gives an empty string.
    int pos = -1;
    for (QChar c : {QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char(':')})
        pos = std::max(pos, int(path.lastIndexOf(c)));
    return path.mid(pos + 1);
}

} // namespace qv
