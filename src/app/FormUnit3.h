// The main window: creates and wires the work area's components, shows the
// home page at start and asks to save a modified project on closing.
#pragma once

#include <QMainWindow>

namespace qv {

class TForm3 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
};

} // namespace qv
