// The per-item record of the home page's owner-drawn lists, and the named
// image collection those lists draw from.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace qv {

struct THomeListItem {
    THomeListItem() = default;
    THomeListItem(int imageIndex, const QString &t0, const QString &t1, const QString &t2, const QString &t3,
                  const QString &t4, int tag)
        : Text0(t0), Text1(t1), Text2(t2), Text3(t3), Text4(t4), ImageIndex(imageIndex), Tag(tag)
    {
    }
    QString Text0, Text1, Text2, Text3, Text4, Text5;
    QRect Bounds; // zero after construction
    bool Flag = false;
    int ImageIndex = -1;
    int Tag = -1;
};

// Named images addressed by position; lives on the UI thread.
class TImageCollection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int Count() const { return int(FImages.size()); }
    void Clear();
    int Add(const QString &name, const QImage &image);
    QImage Image(int index) const;
    QString Name(int index) const;
    // Index of the image with that name, -1 when there is none.
    int IndexOf(const QString &name) const;
    // Draws image index scaled proportionally and centred into r; nothing for a bad index.
    void Draw(QPainter &p, const QRect &r, int index) const;

signals:
    void Changed();

private:
    struct TEntry {
        QString Name;
        QImage Image;
    };
    std::vector<TEntry> FImages;
};

// Text after the last "\", "/" or ":".
QString FileNamePart(const QString &path);

} // namespace qv
