// Program entry: the dark style, the main window and the message loop.
#include "app/FormUnit3.h"
#include "platform/Style.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qvsqlbuilder"));
    qv::ApplyDarkStyle(app);
    qv::TForm3 window;
    window.show();
    return app.exec();
}
