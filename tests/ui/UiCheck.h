// Checks a shown window the way a reader sees it: no text wider than the widget that holds
// it, and no text (tooltips included) of another language where the current language has its own.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace uitest {

// One dialog or window of the program. Open either returns the window to check (shown by
// the caller) or opens it modally itself, in which case the caller checks it while it runs
// and closes it. Later windows add their entry to Windows() in UiWindows.cpp.
struct TUiWindow {
    const char *Name;
    std::function<std::unique_ptr<QWidget>()> Open;
};
const std::vector<TUiWindow> &Windows();

// Problems found in the window and its visible children, one line each; empty when clean.
QStringList CheckWindow(QWidget *window, const QString &language);

// Saves a picture of the window as <dir>/<name>_<language>.png when QV_UI_SHOTS names a folder.
void SaveShot(QWidget *window, const QString &name, const QString &language);

} // namespace uitest
