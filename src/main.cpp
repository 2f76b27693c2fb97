// Program entry: the dark style, the embedded fonts, the main window and the message loop.
#include "app/MainWindow.h"
#include "platform/Style.h"
#include "platform/UiFont.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qvsqlbuilder"));
    qv::ApplyDarkStyle(app);
    qv::ApplyUiFont(app);
    // Any command-line parameter leaves the home lists empty at start.
    qv::TForm3::SignInAtStart = true;
    qv::TForm3 window(nullptr, argc > 1);
    if (window.Terminated())
        return 0;
    window.showMaximized();
    return app.exec();
}
