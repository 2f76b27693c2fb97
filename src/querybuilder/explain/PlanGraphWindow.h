// The explain plan graph window: the plan of the builder's query as linked
// boxes on a scrollable canvas, with the plan's figures above, the detail of the
// clicked box on the right, an image export and a switch to the text overlay.
#pragma once

#include "querybuilder/explain/PlanGraph.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace qv {

class TDBConnection;
class TOstrivel;

// The canvas of the graph: paints the state, tracks the hovered box and reports clicks.
class TPlanGraphCanvas : public QWidget {
    Q_OBJECT
public:
    TPlanGraphCanvas(TGraphState &state, const QSize &size, QWidget *parent);
    QSize sizeHint() const override { return FSize; }

signals:
    void NodeClicked(int index);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TGraphState &FState;
    QSize FSize;
};

class TPlanGraphWindow : public QDialog {
    Q_OBJECT
public:
    // mrYes when closed by the text-view button.
    enum { TextViewResult = 6 };
    TPlanGraphWindow(const std::vector<TQBPlanRow> &rows, const QString &dialectName, QWidget *parent = nullptr);

    const TPlanGraphModel &Model() const { return FModel; }
    TGraphState &State() { return FState; }
    TPlanGraphCanvas *Canvas() const { return FCanvas; }
    QLabel *DetailTitle() const { return FDetailTitle; }
    QPlainTextEdit *DetailMemo() const { return FDetailMemo; }
    QLabel *Statistics() const { return FStats; }
    // Selects the box at a canvas point as a left click does.
    void SelectAt(int x, int y);
    // Asks for a file and writes the graph as PNG or BMP, as the name's type says.
    void SaveGraphImage();

private:
    TPlanGraphModel FModel;
    TGraphState FState;
    TPlanGraphCanvas *FCanvas = nullptr;
    QLabel *FStats = nullptr;
    QLabel *FDetailTitle = nullptr;
    QPlainTextEdit *FDetailMemo = nullptr;
};

// The caption's name of the builder's dialect (InterBase reads "Standard").
QString PlanGraphDialectName(int dialect);

// Runs the explain (of the statement when one is given, as ShowExplainPlan does) and shows
// the graph of its rows; the text view leaves the overlay shown.
void ShowExplainPlanGraph(TOstrivel &builder, TDBConnection *connection, const QString &statement = QString());

} // namespace qv
