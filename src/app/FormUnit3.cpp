/*
 * Gives the main window its translated title and starting size.
 */
#include "app/FormUnit3.h"

#include "i18n/Langmanager.h"

namespace qv {

TForm3::TForm3(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(Tr(QStringLiteral("app.name")));
    resize(1280, 800);
}

} // namespace qv
