/*
 * Sets the application-wide look from fixed colours, and adjusts single widgets on top of it with
 * the shared dialog colours. The functions keep no state of their own: what they set lives in the
 * application or widget passed in, so a dialog's palette starts from what the application palette
 * gave it.
 */
#include "platform/Style.h"

#include "platform/Colors.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace qv {

void ApplyDarkStyle(QApplication &app)
{
    // Fusion draws its controls from the palette, so the colours below reach them on every
    // platform. The application takes ownership of the style object.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor window(0x1E, 0x27, 0x3A);
    const QColor base(0x16, 0x1D, 0x2C);
    const QColor text(0xDC, 0xE3, 0xEE);
    const QColor disabled(0x70, 0x7A, 0x8C);
    const QColor highlight(0x2F, 0x6F, 0xD0);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    // Alternate rows are derived from the window colour: 110 means 10% brighter, so its blue of 58
    // becomes about 64.
    p.setColor(QPalette::AlternateBase, window.lighter(110));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x26, 0x31, 0x48));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x3A, 0x47, 0x62));
    p.setColor(QPalette::Midlight, QColor(0x30, 0x3C, 0x55));
    p.setColor(QPalette::Mid, QColor(0x22, 0x2B, 0x3F));
    p.setColor(QPalette::Dark, QColor(0x12, 0x18, 0x24));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x58, 0xA6, 0xFF));
    p.setColor(QPalette::LinkVisited, QColor(0x9E, 0x8C, 0xFC));
    // setColor without a group fills the active, inactive and disabled groups alike, so this loop
    // must come after the calls above or they would overwrite the greyed text.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    app.setPalette(p);
    // The sheet repeats palette colours as literals: #dce3ee is text, #161d2c is base and #3a4762
    // is Light. A change to one of those above has to be made here too.
    app.setStyleSheet(QStringLiteral(
        "QToolTip { color: #dce3ee; background-color: #161d2c; border: 1px solid #3a4762; }"
        "QMenu::separator { height: 1px; background: #3a4762; margin: 4px 8px; }"
        "QTabBar::tab { padding: 5px 14px; }"
        "QStatusBar { border-top: 1px solid #3a4762; }"));
}

void ApplyDialogPalette(QWidget *w)
{
    // Works on a copy, so roles not set here, such as Button and Highlight, keep the widget's
    // present colours.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, TColorToQColor(DialogPalette::Panel));
    p.setColor(QPalette::Base, TColorToQColor(DialogPalette::Edit));
    p.setColor(QPalette::Text, TColorToQColor(DialogPalette::Text));
    p.setColor(QPalette::WindowText, TColorToQColor(DialogPalette::Text));
    p.setColor(QPalette::PlaceholderText, TColorToQColor(DialogPalette::SecondaryText));
    w->setPalette(p);
    // A child widget does not paint its Window colour unless this is on.
    w->setAutoFillBackground(true);
}

QFont CodeFont(int pointSize)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Qt accepts only sizes above zero here.
    f.setPointSize(pointSize);
    return f;
}

} // namespace qv
