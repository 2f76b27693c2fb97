// The ER diagram command: reads the active connection's schema off the
// window's thread, lays it out, writes the page and shows it in a modal window
// from which it is saved as an HTML file.
#pragma once

#include <QString>
#include <memory>

class QDialog;
class QWidget;

namespace qv {

class TDBConnection;
class TPalvenor;

// The command on the explorer's active connection and slot.
void ShowERDiagram(TPalvenor *explorer);
// The same for a given connection; localSql refuses a connection over loaded data files.
void ShowERDiagramFor(QWidget *parent, TDBConnection *conn, bool localSql);

// The window with its memo "erdMemo" holding page, a Save and a Close button.
std::unique_ptr<QDialog> BuildERDWindow(QWidget *parent, const QString &caption, const QString &page);

} // namespace qv
