/*
 * Draws a link label and opens its address on a click. LinkAddress builds the address from the
 * prefix of LinkTyp and from Link, and OpenLink hands it to Opener, which the constructor points
 * at the desktop. Hover, when switched on, changes colour and underline as the mouse enters and
 * leaves.
 */
#include "app/LinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace qv {

const QString TWbLabel::DefaultSiteAddress = QStringLiteral("www.zentaro.example");

QString URLTypePrefix(TURLType t)
{
    static const char *const prefixes[] = {"file://", "ftp://",  "gopher://", "http://", "https://",
                                           "mailto:", "news:",   "telnet:",   "wais:"};
    const int i = int(t);
    if (i < 0 || i > 8)
        return {};
    return QString::fromLatin1(prefixes[i]);
}

TWbLabel::TWbLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPointSize(10);
    f.setUnderline(true);
    setFont(f);
    SetFontColor(NormalFontColor);
    Opener = [](const QString &address) { QDesktopServices::openUrl(QUrl(address)); };
}

void TWbLabel::SetFontColor(TColor c)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, TColorToQColor(c));
    setPalette(p);
}

void TWbLabel::SetUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void TWbLabel::SetHover(bool value)
{
    FHover = value;
    SetUnderline(!value);
}

void TWbLabel::enterEvent(QEnterEvent *)
{
    if (FHover) {
        SetUnderline(false);
        SetFontColor(ActiveFontColor);
    }
}

void TWbLabel::leaveEvent(QEvent *)
{
    if (FHover) {
        SetUnderline(true);
        SetFontColor(NormalFontColor);
    }
}

QString TWbLabel::LinkAddress()
{
    if (Link.isEmpty()) {
        Link = DefaultSiteAddress;
        return QStringLiteral("http://") + Link;
    }
    return URLTypePrefix(LinkTyp) + Link;
}

void TWbLabel::OpenLink()
{
    const QString address = LinkAddress();
    if (Opener)
        Opener(address);
}

void TWbLabel::mouseReleaseEvent(QMouseEvent *e)
{
    // A press that is dragged off the label before the release opens nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        OpenLink();
    e->accept();
}

} // namespace qv
