// Every window and dialog of the program opens inside the screen that holds the main
// window, and stays there when its layout grows it afterwards: moved in, and made smaller
// when it is larger than the screen, as far as its minimum size lets it.
#pragma once

#include <QRect>

class QWidget;

namespace qv {

// The frame moved, and cut to the area's size when larger, so that it lies inside area.
QRect FitFrameInside(const QRect &frame, const QRect &area);

// The available area of the screen that holds the program's main window; without one, of
// the screen of the window's parent, else of the window's own screen.
QRect WorkAreaFor(const QWidget *window);

// Puts the top-level window inside WorkAreaFor(window) now.
void KeepInsideScreen(QWidget *window);

// Installs, once, the application-wide watch that keeps every window and dialog inside the
// screen as it shows and as its layout grows it; main calls it before the first window.
void InstallWindowPlacement();

} // namespace qv
