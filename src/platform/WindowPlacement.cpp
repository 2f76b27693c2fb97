#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qv {

namespace {

// The windows the watch places: frames of their own, not menus, tooltips or splash screens.
bool Placed(const QWidget *w)
{
    if (!w->isWindow() || w->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
        return false;
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The frame's widths around the window's client area; before the window has a frame of its
// own, those of the main window, which the same window manager draws.
QMargins FrameMargins(const QWidget *w)
{
    const auto of = [](const QWidget *x) {
        const QRect f = x->frameGeometry(), g = x->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    const QMargins own = of(w);
    if (!own.isNull())
        return own;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(top) && top != w && top->isVisible())
            return of(top);
    return {};
}

QRect FrameOf(const QWidget *w, const QMargins &m)
{
    // A window's position is its frame's.
    return QRect(w->pos(), w->size().grownBy(m));
}

class TWindowPlacementFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type type = e->type();
        if ((type != QEvent::Show && type != QEvent::Resize) || FBusy || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (!Placed(w))
            return false;
        if (type == QEvent::Resize) {
            // Only a window its layout grows while shown, and only while it was inside: a
            // window the user has put across the edge stays where it is.
            const auto *r = static_cast<QResizeEvent *>(e);
            if (!w->isVisible() || !r->oldSize().isValid() ||
                (r->size().width() <= r->oldSize().width() && r->size().height() <= r->oldSize().height()))
                return false;
            const QMargins m = FrameMargins(w);
            if (!WorkAreaFor(w).contains(QRect(w->pos(), r->oldSize().grownBy(m))))
                return false;
        }
        FBusy = true;
        KeepInsideScreen(w);
        FBusy = false;
        return false;
    }

private:
    bool FBusy = false;
};

} // namespace

QRect FitFrameInside(const QRect &frame, const QRect &area)
{
    if (!area.isValid())
        return frame;
    const int w = std::min(frame.width(), area.width());
    const int h = std::min(frame.height(), area.height());
    const int x = std::clamp(frame.x(), area.x(), area.x() + area.width() - w);
    const int y = std::clamp(frame.y(), area.y(), area.y() + area.height() - h);
    return QRect(x, y, w, h);
}

QRect WorkAreaFor(const QWidget *window)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(top) && top != window && top->isVisible() && top->screen())
            return top->screen()->availableGeometry();
    const QWidget *parent = window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (QScreen *s = parent ? parent->screen() : window ? window->screen() : QGuiApplication::primaryScreen())
        return s->availableGeometry();
    return {};
}

void KeepInsideScreen(QWidget *window)
{
    if (!window || !Placed(window))
        return;
    const QRect area = WorkAreaFor(window);
    if (!area.isValid())
        return;
    const QMargins m = FrameMargins(window);
    const QRect frame = FrameOf(window, m);
    if (area.contains(frame))
        return;
    QRect fitted = FitFrameInside(frame, area);
    const QSize size = fitted.size().shrunkBy(m).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // A window that cannot be made small enough starts at the area's corner.
    fitted = FitFrameInside(QRect(fitted.topLeft(), size.grownBy(m)), area);
    if (fitted.topLeft() != window->pos())
        window->move(fitted.topLeft());
}

void InstallWindowPlacement()
{
    static QPointer<TWindowPlacementFilter> filter;
    if (!filter && qApp) {
        filter = new TWindowPlacementFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace qv
