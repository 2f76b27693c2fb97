// Drives a builder's canvas offscreen the way a user does: presses, drags, double clicks
// and keys sent as events, with the modal hooks of the canvas answered by the test.
#pragma once

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

namespace cvtest {

// Screen y of the middle of field row k of a box at diagram y (zoom 1, no pan, no tabs).
inline int RowY(int nodeY, int k) { return nodeY + 32 + 69 + 26 * k; }

struct TCanvasDriver {
    qv::TOstrivel &B;

    qv::TQBCanvas &C() const { return *B.Canvas; }

    void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        QTest::mouseClick(&B, button, mods, p);
    }
    void Move(QPoint p, Qt::MouseButtons buttons = Qt::LeftButton) const
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), B.mapToGlobal(QPointF(p)), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&B, &e);
    }
    void Drag(QPoint from, QPoint to) const
    {
        QTest::mousePress(&B, Qt::LeftButton, Qt::NoModifier, from);
        Move((from + to) / 2);
        Move(to);
        QTest::mouseRelease(&B, Qt::LeftButton, Qt::NoModifier, to);
    }
    // Press, release, the double-click press and its release, as the window system sends them.
    void DoubleClick(QPoint p) const
    {
        QTest::mousePress(&B, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(&B, Qt::LeftButton, Qt::NoModifier, p);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), B.mapToGlobal(QPointF(p)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&B, &dbl);
        QTest::mouseRelease(&B, Qt::LeftButton, Qt::NoModifier, p);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        QTest::keyClick(&B, Qt::Key(key), mods);
    }
    // The open chooser's row that offers the join type, pressed.
    bool ChooseJoin(int joinType) const
    {
        const std::vector<int> &rows = C().ChooserJoinTypes;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == joinType) {
                const QRect r = B.Gestures().JoinPopupRect;
                Click(QPoint(r.left() + 40, r.top() + 22 + 26 * int(i) + 13));
                return true;
            }
        return false;
    }
    QImage Render() const
    {
        QImage img(B.size(), QImage::Format_RGB32);
        QPainter p(&img);
        C().Paint(p);
        return img;
    }
};

} // namespace cvtest
