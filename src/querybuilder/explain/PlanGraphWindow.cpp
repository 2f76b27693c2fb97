/*
 * Shows a plan as a clickable graph with a detail pane, and can save the graph as an image. The
 * window owns the model and a TGraphState pointing into it, and the canvas paints from that same
 * state. The canvas updates the hovered index itself but only reports clicks; the window then
 * stores the selection, repaints and fills the pane. ShowExplainPlanGraph runs the explain first,
 * opens the window on the builder's rows and uses the result code to decide whether the text
 * overlay returns.
 */
#include "querybuilder/explain/PlanGraphWindow.h"

#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SafeFormat.h"
#include "platform/UiFont.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/explain/ExplainRunner.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace qv {

TPlanGraphCanvas::TPlanGraphCanvas(TGraphState &state, const QSize &size, QWidget *parent)
    : QWidget(parent), FState(state), FSize(size)
{
    // The fixed size makes the surrounding scroll area show scroll bars instead of squeezing the
    // graph.
    setFixedSize(size);
    // Without tracking, move events arrive only while a button is held and hovering would show
    // nothing.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void TPlanGraphCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintPlanGraph(p, FState, size());
}

void TPlanGraphCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!FState.Nodes)
        return;
    const QPoint at = event->position().toPoint();
    const int hit = PlanNodeAt(*FState.Nodes, at.x(), at.y());
    // Repaints only when the mouse enters another box or leaves one, not on every move.
    if (hit == FState.HoverIndex)
        return;
    FState.HoverIndex = hit;
    update();
    setCursor(hit >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TPlanGraphCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !FState.Nodes)
        return;
    const QPoint at = event->position().toPoint();
    // A click beside the boxes sends -1, which clears the selection.
    emit NodeClicked(PlanNodeAt(*FState.Nodes, at.x(), at.y()));
}

// InterBase appears under the name of the standard dialect; other dialects are passed on as they
// are.
QString PlanGraphDialectName(int dialect)
{
    return DialectDisplayName(dialect == sdInterBase ? sdStandard : dialect);
}

// The nodes hold their own copies of the row data, so the rows are not needed after construction.
TPlanGraphWindow::TPlanGraphWindow(const std::vector<TQBPlanRow> &rows, const QString &dialectName, QWidget *parent)
    : QDialog(parent), FModel(BuildPlanGraph(rows))
{
    // Points into the window's own model, so Nodes must not be replaced while the canvas can still
    // paint. It is set before the canvas and the detail title, which read the state.
    FState.Nodes = &FModel.Nodes;
    FState.MaxCost = FModel.MaxCost;
    FState.TotalCost = FModel.TotalCost;
    setWindowTitle(Fmt(Tr(QStringLiteral("qb.w_pg_caption")), int(FModel.Nodes.size()), dialectName,
                       QString::asprintf("%.1f", FModel.TotalCost)));
    setSizeGripEnabled(true);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *top = new QWidget(this);
    auto *topLay = new QHBoxLayout(top);
    topLay->setContentsMargins(8, 6, 8, 6);
    FStats = new QLabel(Fmt(Tr(QStringLiteral("qb.w_pg_stats")), int(FModel.Nodes.size()), FModel.Scans, FModel.Joins,
                            FModel.Sorts, FModel.Aggregations, QString::asprintf("%.2f", FModel.MaxCost)),
                        top);
    FStats->setObjectName(QStringLiteral("statistics"));
    FStats->setFont(UiFont(8));
    FStats->setStyleSheet(QStringLiteral("color:") + TColorToQColor(0x90B0B0).name());
    topLay->addWidget(FStats, 1);
    lay->addWidget(top);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setHandleWidth(5);
    auto *scroll = new QScrollArea(split);
    scroll->setFrameShape(QFrame::NoFrame);
    FCanvas = new TPlanGraphCanvas(FState, QSize(FModel.CanvasWidth, FModel.CanvasHeight), scroll);
    scroll->setWidget(FCanvas);
    auto *detail = new QWidget(split);
    auto *detailLay = new QVBoxLayout(detail);
    detailLay->setContentsMargins(4, 6, 4, 6);
    FDetailTitle = new QLabel(NodeDetailTitle(FState, -1), detail);
    FDetailTitle->setObjectName(QStringLiteral("detailTitle"));
    FDetailTitle->setFont(UiFont(9, true));
    FDetailMemo = new QPlainTextEdit(detail);
    FDetailMemo->setObjectName(QStringLiteral("detailMemo"));
    FDetailMemo->setReadOnly(true);
    FDetailMemo->setFont(MonoFont(9));
    // Long lines wrap at the pane's width, so there is nothing to scroll sideways.
    FDetailMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detailLay->addWidget(FDetailTitle);
    detailLay->addWidget(FDetailMemo, 1);
    split->addWidget(scroll);
    split->addWidget(detail);
    // Only the graph pane takes up extra width; the detail pane keeps its own when the window
    // grows.
    split->setStretchFactor(0, 1);
    split->setSizes({820, 300});
    lay->addWidget(split, 1);

    auto *bar = new QWidget(this);
    auto *barLay = new QHBoxLayout(bar);
    barLay->setContentsMargins(8, 4, 8, 4);
    auto *exportButton = new QPushButton(Tr(QStringLiteral("qb.w_pg_export")), bar);
    exportButton->setObjectName(QStringLiteral("export"));
    auto *textView = new QPushButton(Tr(QStringLiteral("qb.w_pg_text")), bar);
    textView->setObjectName(QStringLiteral("textView"));
    auto *legend = new QLabel(Tr(QStringLiteral("qb.w_pg_legend")), bar);
    legend->setFont(UiFont(8));
    legend->setStyleSheet(QStringLiteral("color:") + TColorToQColor(0x708080).name());
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), bar);
    close->setObjectName(QStringLiteral("close"));
    barLay->addWidget(exportButton);
    barLay->addWidget(textView);
    barLay->addWidget(legend);
    barLay->addStretch(1);
    barLay->addWidget(close);
    lay->addWidget(bar);

    // The index is stored before the repaint is asked for, as the painter reads it from the state.
    // For -1 the title returns to its prompt and the memo becomes empty.
    connect(FCanvas, &TPlanGraphCanvas::NodeClicked, this, [this](int index) {
        FState.SelectedIndex = index;
        FCanvas->update();
        FDetailTitle->setText(NodeDetailTitle(FState, index));
        FDetailMemo->setPlainText(NodeDetailLines(FState, index).join(QLatin1Char('\n')));
    });
    connect(exportButton, &QPushButton::clicked, this, &TPlanGraphWindow::SaveGraphImage);
    // Ends the window with a code of its own, by which the caller knows to bring the text overlay
    // back.
    connect(textView, &QPushButton::clicked, this, [this] { done(TextViewResult); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(1140, 720);
}

// Takes canvas coordinates and sends the same signal as a mouse click, so both go through one
// handler.
void TPlanGraphWindow::SelectAt(int x, int y)
{
    emit FCanvas->NodeClicked(PlanNodeAt(FModel.Nodes, x, y));
}

// Chooses the format from the name, encodes the image in memory and only then writes the file.
// Cancelling the file dialog or declining to overwrite ends it without a message.
void TPlanGraphWindow::SaveGraphImage()
{
    const QString chosen = AskSaveFileName(this, QString(), QStringLiteral("PNG (*.png);;BMP (*.bmp)"),
                                           QStringLiteral("explain_plan.png"));
    if (chosen.isEmpty())
        return;
    // The file gets the type its name asks for; a name without one becomes a PNG.
    QString path = chosen;
    // Compared in lower case, so "plan.BMP" stays a BMP. A name such as "plan.v2" has the suffix
    // v2 and becomes "plan.v2.png".
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char *format = suffix == QLatin1String("bmp") ? "BMP" : "PNG";
    if (suffix != QLatin1String("bmp") && suffix != QLatin1String("png"))
        path += QStringLiteral(".png");
    // The file dialog confirmed the name it showed; a name completed here is asked about here.
    if (path != chosen && QFileInfo::exists(path) &&
        AskQuestion(this, QString(), Tr(QStringLiteral("msg.overwrite_confirm")).replace(QLatin1String("%s"), path)) !=
            QMessageBox::Yes)
        return;
    // Keeps the hover mark out of the picture; a selected box is still exported with its
    // highlight.
    FState.HoverIndex = -1;
    const QImage image = RenderPlanGraph(FState);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QString error;
    // The buffer must be open before the image is saved into it. As encoding happens in memory, a
    // failure here leaves an existing file untouched.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format) || bytes.isEmpty()) {
        ShowError(this, QString(), Tr(QStringLiteral("msg.error_prefix")) + path);
        return;
    }
    if (!WriteFileAtomically(path, bytes, &error)) {
        ShowError(this, QString(), Tr(QStringLiteral("msg.error_prefix")) + error);
        return;
    }
    ShowMessage(this, QString(), Tr(QStringLiteral("qb.w_pg_saved")) + path);
}

// Runs the explain through ShowExplainPlan, which leaves its result in the builder's PlanRows;
// without rows no window opens.
void ShowExplainPlanGraph(TOstrivel &builder, TDBConnection *connection, const QString &statement)
{
    ShowExplainPlan(builder, connection, statement);
    if (builder.PlanRows.empty())
        return;
    // The overlay steps aside while the window is open; its rows stay for the text view.
    builder.ExplainShown = false;
    builder.update();
    // The builder's own query goes by the builder's dialect; a statement passed in goes by that of
    // the connection, if there is one.
    const TSQLDialect dialect = statement.isNull() || !connection ? builder.Dialect() : connection->Dialect();
    TPlanGraphWindow window(builder.PlanRows, PlanGraphDialectName(dialect), &builder);
    // The text view shows the rows already read, without a second explain; closing in another way
    // discards the overlay through HideExplainPlan.
    if (window.exec() == TPlanGraphWindow::TextViewResult) {
        builder.ExplainShown = true;
        builder.update();
    } else {
        HideExplainPlan(builder);
    }
}

} // namespace qv
