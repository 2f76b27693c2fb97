// The explorer control itself: construction, letter icons, the search box
// above the tree, the table filter and the tree's mouse and key events.
#include "explorer/ExplorerTree.h"

#include "explorer/connections/SshTunnel.h"
#include "explorer/connections/StoredSecrets.h"
#include "i18n/LanguageManager.h"
#include "i18n/LiveTexts.h"
#include "platform/CancelGroup.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPainter>
#include <QProcess>

namespace qv {

// A zero-width space: the row looks blank, yet its text is not empty and differs from any ordinary
// object name. Such a child gives a node its expand arrow before the real children are loaded.
const QString PlaceholderText = QString(QChar(0x200B));

namespace {
struct TLetterIcon {
    const char *Letter;
    TColor Fill;
    TColor Ink;
};
// The position in this table is the image index that nodes use: 6, given to table rows in
// RebuildTablesFolder, is the "t" entry. Inserting or reordering entries changes the icons of
// existing node kinds.
constexpr TLetterIcon LetterIcons[20] = {
    {"C", 0x993300, 0xFFFFFF}, {"c", 0xCC6600, 0xFFFFFF}, {"D", 0x660000, 0xFFFFFF}, {"i", 0x666666, 0xFFFFFF},
    {".", 0xCCCCCC, 0x333333}, {"T", 0x006600, 0xFFFFFF}, {"t", 0x008800, 0xFFFFFF}, {"f", 0x99CC99, 0x003300},
    {"X", 0x884400, 0xFFFFFF}, {"x", 0xCC8800, 0xFFFFFF}, {"G", 0x880000, 0xFFFFFF}, {"g", 0xCC0000, 0xFFFFFF},
    {"K", 0x660099, 0xFFFFFF}, {"k", 0x9922CC, 0xFFFFFF}, {"S", 0x004466, 0xFFFFFF}, {"s", 0x006688, 0xFFFFFF},
    {"V", 0x336600, 0xFFFFFF}, {"v", 0x558800, 0x00FFFF}, {"P", 0x003344, 0xFFFFFF}, {"p", 0x005566, 0x00FFFF},
};
constexpr int SearchBoxHeight = 26;
} // namespace

TPalvenor::TPalvenor(QWidget *parent) : QTreeWidget(parent)
{
    // Connection files belong to the user, not to the build: deleting the program's
    // folder must not delete them.
    ConnectionsFolder = UserConnectionsFolder();
    if (!ConnectionsFolder.endsWith(QLatin1Char('/')))
        ConnectionsFolder += QLatin1Char('/');
    ForcePrivateDirectories(ConnectionsFolder);
    ProgramConnectionsFolder = ProgramFolder();
    if (!ProgramConnectionsFolder.endsWith(QLatin1Char('/')))
        ProgramConnectionsFolder += QLatin1Char('/');
    CreateImages();
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIndentation(19);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setMouseTracking(true); // hot tracking
    // Long node texts scroll sideways instead of being cut with an ellipsis.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Folders load on expansion. The signal also comes when code expands a node, not just when the
    // user does.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { ExpandNode(item); });
    CreateSearchBox();
    FPopup = new QMenu(this);
    RegisterOwnMenuHandlers();
}

TPalvenor::~TPalvenor()
{
    // Tunnels first, then the connections: closing the explorer closes everything it opened.
    for (TConnectionSlot &slot : Slots) {
        // A schema read under way must not hold the program's exit.
        if (slot.SchemaStop)
            slot.SchemaStop->Cancel();
        StopTunnel(slot, false); // no event loop inside a destructor
        if (slot.Connection) {
            // Cut before Close, so the hook cannot call into an explorer that is being destroyed.
            QObject::disconnect(slot.AfterConnectHook);
            slot.Connection->Close();
            delete slot.Connection;
            slot.Connection = nullptr;
        }
    }
    Slots.clear();
    // The order matters from here: the match list and ContextNode point at tree items, and the
    // items hold raw pointers to records in FNodeRecords. Pointers to items go first, then the
    // items, then the records. Left to the base class destructor, the items would outlive their
    // records.
    FilterMatches.clear();
    ContextNode = nullptr;
    clear();
    FNodeRecords.clear();
}

bool TPalvenor::DataSourceInUse() const
{
    return DataSource && DataSourceActive;
}

QImage TPalvenor::LetterIcon(TColor fill, TColor ink, const QString &letter)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(TColorToQColor(fill));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(TColorToQColor(ink), 1));
    p.setBrush(TColorToQColor(fill));
    // Without antialiasing the outline covers pixels 1 to 14, which leaves a border of one pixel
    // in the fill colour on each side.
    p.drawRoundedRect(QRect(1, 1, 13, 13), 2, 2);
    QFont f = p.font();
    f.setPointSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(TColorToQColor(ink));
    const QFontMetrics fm(f);
    const int w = fm.horizontalAdvance(letter);
    const int h = fm.height();
    // The text box is centred on the image even when the font is taller than it: a height of 18
    // gives a top of -1, and the excess is shared between both edges.
    p.drawText(QRect((16 - w) / 2, (16 - h) / 2, w, h), Qt::AlignCenter, letter);
    return img;
}

void TPalvenor::CreateImages()
{
    // Emptied first, so a second call replaces the icons and the indexes still match LetterIcons.
    FImages.clear();
    for (const TLetterIcon &icon : LetterIcons)
        FImages.emplace_back(QPixmap::fromImage(LetterIcon(icon.Fill, icon.Ink, QString::fromLatin1(icon.Letter))));
}

void TPalvenor::CreateSearchBox()
{
    // The box sits in a margin above the rows, so the tree keeps its place in any layout.
    FSearchBox = new QLineEdit(this);
    FSearchBox->setObjectName(QStringLiteral("edtSearchTables"));
    QFont f = FSearchBox->font();
    f.setPointSize(9);
    FSearchBox->setFont(f);
    SetLiveText(FSearchBox, QStringLiteral("tree.w_search_ph"), TLiveText::Placeholder);
    // Enter, Escape, Down and F3 typed in the box are handled in eventFilter.
    FSearchBox->installEventFilter(this);
    connect(FSearchBox, &QLineEdit::textChanged, this, [this] { SearchChange(); });
    // FSchemaStatus does not exist yet at this point; BottomMargin then returns 0.
    setViewportMargins(0, SearchBoxHeight, 0, BottomMargin());
    PositionSearchBox();
    FSchemaStatus = new QLabel(this);
    FSchemaStatus->setObjectName(QStringLiteral("lblSchemaStatus"));
    // Messages may carry text from a server; plain format shows any markup in them as written.
    FSchemaStatus->setTextFormat(Qt::PlainText);
    FSchemaStatus->setContentsMargins(4, 2, 4, 2);
    FSchemaStatus->setAutoFillBackground(true);
    FSchemaStatus->hide();
}

int TPalvenor::BottomMargin() const
{
    // isHidden tells whether the label itself was hidden. isVisible would also be false while the
    // window is not shown yet, and the margin would be lost.
    return FSchemaStatus && !FSchemaStatus->isHidden() ? FSchemaStatus->sizeHint().height() : 0;
}

// The line under the rows says which schema is being read, or why one could not be.
void TPalvenor::ShowSchemaStatus(const QString &text, bool error)
{
    if (!FSchemaStatus)
        return;
    FSchemaStatus->setText(text);
    FSchemaStatus->setToolTip(text);
    FSchemaStatus->setStyleSheet(QStringLiteral("color: %1;").arg(TColorToQColor(error ? 0x6060FF : 0xAAAAAA).name()));
    // Visibility is set before the margins because BottomMargin depends on it. An empty text hides
    // the line and gives its space back to the rows.
    FSchemaStatus->setVisible(!text.isEmpty());
    setViewportMargins(0, SearchBoxHeight, 0, BottomMargin());
    PositionSchemaStatus();
}

void TPalvenor::PositionSchemaStatus()
{
    if (!FSchemaStatus || FSchemaStatus->isHidden())
        return;
    const QRect r = contentsRect();
    // QRect::bottom is the last row inside the rectangle, hence the + 1 below: with rows 0 to 399
    // and a height of 20, the label starts at 380 and ends at 399.
    const int h = BottomMargin();
    // Long texts are cut at the edge here; the tooltip holds the whole text.
    FSchemaStatus->setGeometry(r.left(), r.bottom() + 1 - h, r.width(), h);
}

void TPalvenor::PositionSearchBox()
{
    // Resize and layout events can arrive before CreateSearchBox has run.
    if (!FSearchBox)
        return;
    const QRect r = contentsRect();
    FSearchBox->setGeometry(r.left(), r.top(), r.width(), SearchBoxHeight);
}

void TPalvenor::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    PositionSearchBox();
    PositionSchemaStatus();
}

// The tree view sets its viewport margins for its (hidden) header on every
// layout; the search box's margin is put back each time.
void TPalvenor::updateGeometries()
{
    QTreeWidget::updateGeometries();
    // Setting the margins can lay the view out again and lead back here. The comparison ends that
    // loop, because the second pass finds the margins already right.
    if (viewportMargins().top() != SearchBoxHeight || viewportMargins().bottom() != BottomMargin())
        setViewportMargins(0, SearchBoxHeight, 0, BottomMargin());
    PositionSearchBox();
    PositionSchemaStatus();
}

void TPalvenor::FocusSearchBox()
{
    if (!FSearchBox)
        return;
    FSearchBox->setFocus();
    FSearchBox->selectAll();
}

// Counts table names that contain the text, ignoring case; an empty text counts them all. The
// fallback list is used when no slot has listed a table, not when none matches: with ORDERS and
// ITEMS listed, "ord" gives 1 and "zz" gives 0, whatever the fallback holds.
static int CountMatches(const std::vector<TConnectionSlot> &slotList, const QStringList &fallback, const QString &text)
{
    const QString t = text.toUpper();
    int n = 0;
    bool any = false;
    for (const TConnectionSlot &s : slotList)
        for (const TTableEntry &e : s.ListedTables) {
            any = true;
            if (t.isEmpty() || e.Upper.contains(t))
                ++n;
        }
    if (!any)
        for (const QString &name : fallback)
            if (t.isEmpty() || name.toUpper().contains(t))
                ++n;
    return n;
}

// Typing just updates the count in the tooltip; the tree is filtered on Enter. Emptying the box is
// the exception and restores the full lists at once.
void TPalvenor::SearchChange()
{
    const QString t = FSearchBox->text().trimmed();
    if (t.isEmpty() && FilterActive)
        ClearTableFilter();
    const int n = CountMatches(Slots, ActiveTableNames, t);
    FSearchHint = t.isEmpty() ? QString() : QString::number(n) + QStringLiteral(" tables match  (Enter to filter)");
    FSearchBox->setToolTip(FSearchHint);
}

// Returning true keeps the key from the search box. Keys not handled here go on to the base class,
// which has event filtering of its own.
bool TPalvenor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FSearchBox && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const QString t = FSearchBox->text().trimmed();
            if (!t.isEmpty())
                FilterTables(t);
            else
                ClearTableFilter();
            return true;
        }
        case Qt::Key_Escape:
            // Clearing a text raises textChanged, and SearchChange then removes the filter.
            FSearchBox->clear();
            setFocus();
            return true;
        case Qt::Key_Down:
        case Qt::Key_F3:
            if (!FilterMatches.empty()) {
                // Steps through the matches in a circle: with three matches, 2 is followed by 0.
                // An index of -1, left by ForgetFilterMatchesUnder, leads to the first match.
                FilterMatchIndex = (FilterMatchIndex + 1) % int(FilterMatches.size());
                setCurrentItem(FilterMatches[FilterMatchIndex]);
                scrollToItem(FilterMatches[FilterMatchIndex]);
                return true;
            }
            break;
        default: break;
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

void TPalvenor::keyPressEvent(QKeyEvent *event)
{
    // Taken before the base class, which would treat typed letters as a search among the rows.
    if (event->key() == Qt::Key_F && (event->modifiers() & Qt::ControlModifier)) {
        FocusSearchBox();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TPalvenor::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        QTreeWidgetItem *node = itemAt(event->position().toPoint());
        if (node) {
            setCurrentItem(node);
            ContextNode = node;
            // The node's slot becomes active before the menu is built, so the entries and the
            // commands behind them refer to the connection that was clicked. A node outside any
            // slot leaves the active one as it is.
            const int slot = SlotIndexOfNode(node);
            if (slot >= 0)
                SelectSlot(slot);
            BuildContextMenu(node);
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void TPalvenor::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidgetItem *node = itemAt(event->position().toPoint());
    // Message rows and placeholders have no record and take the default handling.
    if (node && NodeData(node)) {
        const int kind = NodeData(node)->Kind;
        if (kind == TExplorerNodeKind::nkTable || kind == TExplorerNodeKind::nkConnectionDef) {
            setCurrentItem(node);
            // The base class is not called for these kinds, since it would also expand or collapse
            // the node. The node is not used after this call, which may rebuild the part of the
            // tree it stands in.
            DoubleClickNode(node);
            event->accept();
            return;
        }
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

// Drops the matches that are the node or lie below it. Call it while those items still exist,
// because it follows their parent pointers; afterwards no match points at an item about to be
// deleted. The index restarts only if something was dropped.
void TPalvenor::ForgetFilterMatchesUnder(const QTreeWidgetItem *node)
{
    if (FilterMatches.empty())
        return;
    auto under = [node](const QTreeWidgetItem *item) {
        for (const QTreeWidgetItem *p = item; p; p = p->parent())
            if (p == node)
                return true;
        return false;
    };
    const size_t before = FilterMatches.size();
    FilterMatches.erase(std::remove_if(FilterMatches.begin(), FilterMatches.end(), under), FilterMatches.end());
    if (FilterMatches.size() != before)
        FilterMatchIndex = -1;
}

// The folder's own connection cache; the most recent listing when the folder has no slot.
void TPalvenor::RebuildTablesFolder(QTreeWidgetItem *folder, bool collect)
{
    // Deletes the current rows, so callers must hold no pointers to them; FilterTables and
    // ClearTableFilter empty FilterMatches first.
    DeleteChildren(folder);
    const int slotIndex = SlotIndexOfNode(folder);
    std::vector<TTableEntry> fallback;
    const std::vector<TTableEntry> *entries = nullptr;
    if (slotIndex >= 0) {
        // Points into Slots, so the slot list must not change until the rows are built.
        entries = &Slots[slotIndex].ListedTables;
    } else {
        for (const QString &n : ActiveTableNames)
            fallback.push_back({QString(), n, n, n.toUpper()});
        entries = &fallback;
    }
    TExplorerNodeData *rec = NodeData(folder);
    // With nothing cached, the folder goes back to its unloaded state, and the next expansion
    // reads the tables from the connection.
    if (!collect && entries->empty()) {
        rec->Loaded = false;
        AddPlaceholder(folder);
        return;
    }
    QList<QTreeWidgetItem *> items;
    for (const TTableEntry &e : *entries) {
        // Both sides are upper case already. Upper comes from Display, so a schema prefix shown in
        // the row can be matched as well.
        if (collect && !e.Upper.contains(FilterText))
            continue;
        auto *item = new QTreeWidgetItem(QStringList{e.Display});
        // The item keeps a bare pointer; the record itself is held in FNodeRecords.
        item->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(quintptr(NewNodeData(TExplorerNodeKind::nkTable, e.Name, e.Schema))));
        SetNodeImage(item, 6);
        // Gives the table its expand arrow; its sub-folders are filled when it is opened.
        auto *ph = new QTreeWidgetItem(QStringList{PlaceholderText});
        item->addChild(ph);
        items << item;
        if (collect)
            FilterMatches.push_back(item);
    }
    // Added in one call, so the view handles one insertion instead of one per table.
    folder->addChildren(items);
    if (!collect)
        rec->Loaded = true;
    // Expanding a folder with real children runs no loader (it has no placeholder).
    folder->setExpanded(true);
}

// Filters from each slot's cached listing and not from the visible rows, so a second search finds
// tables that the first one hid.
void TPalvenor::FilterTables(const QString &text)
{
    FilterActive = true;
    FilterText = text.toUpper();
    // Emptied before the rebuild, which deletes the items these pointers refer to.
    FilterMatches.clear();
    FilterMatchIndex = -1;
    setUpdatesEnabled(false);
    // Collected before any rebuild, since adding and deleting rows during the walk would disturb
    // the iterator.
    QList<QTreeWidgetItem *> folders;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (NodeData(*it) && NodeData(*it)->Kind == TExplorerNodeKind::nkTablesFolder)
            folders << *it;
    for (QTreeWidgetItem *f : folders)
        RebuildTablesFolder(f, true);
    FSearchHint = text + QStringLiteral("  (") + QString::number(FilterMatches.size()) + QStringLiteral(" match)");
    if (FSearchBox)
        FSearchBox->setToolTip(FSearchHint);
    // Painting resumes before the first match is selected and scrolled to, so the tree is redrawn
    // once with the finished rows.
    setUpdatesEnabled(true);
    if (!FilterMatches.empty()) {
        FilterMatchIndex = 0;
        setCurrentItem(FilterMatches[0]);
        scrollToItem(FilterMatches[0]);
    }
}

// Rebuilds each tables folder from its cache with all its rows. Folders with cached tables end up
// expanded, even those that were closed before.
void TPalvenor::ClearTableFilter()
{
    if (!FilterActive)
        return;
    // Reset before the rebuild, so nothing that runs during it sees a filter still in force.
    FilterActive = false;
    FilterText.clear();
    FilterMatches.clear();
    FilterMatchIndex = -1;
    setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> folders;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (NodeData(*it) && NodeData(*it)->Kind == TExplorerNodeKind::nkTablesFolder)
            folders << *it;
    for (QTreeWidgetItem *f : folders)
        RebuildTablesFolder(f, false);
    setUpdatesEnabled(true);
    FSearchHint.clear();
    if (FSearchBox)
        FSearchBox->setToolTip(QString());
}

// True while at least one receiver is connected. The argument comes from QMetaMethod::fromSignal,
// for example with &TPalvenor::OnScriptReady.
bool TPalvenor::IsAssigned(const QMetaMethod &signal) const
{
    return isSignalConnected(signal);
}

} // namespace qv
