// The explorer's context menu: the file import on table nodes, the tunnel and
// team profile commands on connection nodes.
#include "explorer/Palvenor.h"

#include "i18n/Langmanager.h"
#include "platform/Connection.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace qv {

void TPalvenor::contextMenuEvent(QContextMenuEvent *event)
{
    QTreeWidgetItem *node = itemAt(event->pos());
    const TExplorerNodeData *rec = node ? NodeData(node) : nullptr;
    if (rec && rec->Kind == TExplorerNodeKind::nkConnection) {
        QMenu menu(this);
        AppendConnectionMenuItems(menu);
        menu.exec(event->globalPos());
        return;
    }
    // The right click has already made this node the context node and its slot the active one.
    if (!node || node != ContextNode || !rec || rec->Kind != TExplorerNodeKind::nkTable) {
        QTreeWidget::contextMenuEvent(event);
        return;
    }
    TDBConnection *conn = ActiveConnection();
    if (!conn || !conn->Connected())
        return;
    QMenu menu(this);
    menu.addAction(Tr(QStringLiteral("pop.import_data")), this, [this] { ImportDataIntoTable(); });
    menu.exec(event->globalPos());
}

} // namespace qv
