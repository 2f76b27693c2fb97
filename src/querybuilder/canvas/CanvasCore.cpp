/*
 * Ties the canvas to the builder B and supplies what its drawing and input code share: document
 * callbacks, dialog running, cached text drawing and view control. The model, selection, zoom and
 * pan live in B; the view methods here write them and then call Repaint. Text, TextWidth and
 * TextHeight draw on caches keyed by size and weight, all derived from one base font. After tables
 * or relations leave the model, ForgetRemoved has to run before a held pointer to one of them is
 * used again.
 */
#include "querybuilder/canvas/QBCanvas.h"

#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"

#include <QDialog>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace qv {

int CanvasBoxHeight(const TQBTable &node) { return NodeBoxHeight(node); }

TQBCanvas::TQBCanvas(TOstrivel &builder) : B(builder)
{
    // The font is copied once here, and Font() derives each size and weight from this copy.
    BaseFont = builder.font();
    // The query documents are made after the canvas, so they are reached at call time.
    TQBCanvasServices &s = Services;
    // While there are no documents, the callbacks below answer false or -1 or do nothing, so
    // callers need no check of their own.
    s.CanUndo = [this] { return B.Documents && !B.UndoStates.isEmpty(); };
    s.CanRedo = [this] { return B.Documents && !B.RedoStates.isEmpty(); };
    s.Undo = [this] {
        if (B.Documents && !B.UndoStates.isEmpty())
            B.Documents->Undo();
    };
    s.Redo = [this] {
        if (B.Documents && !B.RedoStates.isEmpty())
            B.Documents->Redo();
    };
    s.AddQueryTab = [this](const QString &name) { return B.Documents ? B.Documents->AddQueryTabOnShow(name) : -1; };
    s.SwitchToQueryTab = [this](int id) {
        if (B.Documents)
            B.Documents->SwitchToQueryTab(id);
    };
    s.CloseQueryTab = [this](int id) {
        if (B.Documents)
            B.Documents->CloseQueryTab(id);
    };
    s.SwitchToQueryGroup = [this](int id) {
        if (B.Documents)
            B.Documents->SwitchToQueryGroup(id);
    };
    // A failed save or load is reported to the user here; the caller gets no result back.
    s.SaveStateFile = [this](const QString &path) {
        QString error;
        if (B.Documents && !B.Documents->SaveStateFile(path, &error))
            ShowError(&B, QString(), error);
    };
    s.LoadStateFile = [this](const QString &path) {
        QString error;
        if (B.Documents && !B.Documents->LoadStateFile(path, &error))
            ShowError(&B, QString(), error);
    };
    s.ShowHistoryDialog = [this] {
        if (B.Documents)
            B.Documents->ShowHistoryDialog();
    };
    s.PromptImportSchema = [this](TDBConnection *connection) { B.PromptImportSchema(connection); };
}

// Returns a reference to one static shared by all canvases, so assigning to it installs a runner
// for the whole program.
TQBDialogRunner &TQBCanvas::DialogRunner()
{
    static TQBDialogRunner runner;
    return runner;
}

TQBMenuRunner &TQBCanvas::MenuRunner()
{
    static TQBMenuRunner runner;
    return runner;
}

TQBConfirm &TQBCanvas::Confirm()
{
    static TQBConfirm confirm;
    return confirm;
}

bool TQBCanvas::Ask(const QString &caption, const QString &prompt, QString &value, bool multiLine)
{
    // An installed InputBox replaces the built-in prompt and is not told about multiLine.
    if (B.InputBox)
        return B.InputBox(caption, prompt, value);
    return AskText(&B, caption, prompt, value, multiLine);
}

// An installed runner takes the place of exec(), and its result is handled like the code of the
// pressed button.
int TQBCanvas::RunDialog(QDialog *dialog)
{
    if (DialogRunner())
        return DialogRunner()(dialog);
    return dialog->exec();
}

void TQBCanvas::Repaint() { B.update(); }

// Drops references to tables and relations that are gone from the model. Pointers are only
// compared by address, never followed, so this works after the objects have been destroyed; items
// held by id are looked up with FindTable instead.
void TQBCanvas::ForgetRemoved()
{
    auto exists = [&](const TQBTable *n) {
        return std::any_of(B.Model.Nodes.begin(), B.Model.Nodes.end(), [&](const auto &p) { return p.get() == n; });
    };
    if (B.SelectedNode && !exists(B.SelectedNode))
        B.SelectedNode = nullptr;
    if (B.Gesture.DragNode && !exists(B.Gesture.DragNode))
        B.Gesture.DragNode = nullptr;
    if (B.Gesture.ResizeNode && !exists(B.Gesture.ResizeNode))
        B.Gesture.ResizeNode = nullptr;
    // The field index has meaning only together with its table, so both are reset at once.
    if (B.Gesture.FieldMenuTable && !exists(B.Gesture.FieldMenuTable)) {
        B.Gesture.FieldMenuTable = nullptr;
        B.Gesture.FieldMenuIndex = -1;
    }
    if (B.SelectedRelation
        && std::none_of(B.Model.Relations.begin(), B.Model.Relations.end(),
                        [&](const auto &r) { return r.get() == B.SelectedRelation; }))
        B.SelectedRelation = nullptr;
    if (B.Gesture.FieldDrag && !B.FindTable(B.Gesture.FieldDragNode)) {
        B.Gesture.FieldDrag = false;
        B.Gesture.FieldDragNode = -1;
        B.Gesture.FieldDragField = -1;
    }
    // The join chooser needs both of its tables; losing either one closes it.
    if (B.Gesture.JoinPopupShown && (!B.FindTable(PendingFromTableId) || !B.FindTable(PendingToTableId)))
        CloseJoinTypeChooser();
    auto &sel = B.Selection;
    sel.erase(std::remove_if(sel.begin(), sel.end(), [&](int id) { return !B.FindTable(id); }), sel.end());
}

QFont TQBCanvas::Font(int points, bool bold) const
{
    QFont f = BaseFont;
    f.setPointSize(std::max(1, points));
    f.setBold(bold);
    return f;
}

const QFontMetrics &TQBCanvas::Metrics(int points, bool bold) const
{
    // One int holds size and weight: 9 points regular gives 18, 9 points bold 19. Sizes below 1
    // count as 1, as in Font(), so the key always matches the font that is built.
    const int key = std::max(1, points) * 2 + (bold ? 1 : 0);
    auto it = FMetrics.find(key);
    if (it == FMetrics.end())
        it = FMetrics.emplace(key, QFontMetrics(Font(points, bold))).first;
    return it->second;
}

int TQBCanvas::TextWidth(const QString &text, int points, bool bold) const
{
    const int key = std::max(1, points) * 2 + (bold ? 1 : 0);
    auto &widths = FWidths[key];
    auto it = widths.constFind(text);
    if (it != widths.constEnd())
        return *it;
    // The cache is emptied as a whole once it grows past 20000 texts, which bounds its memory at
    // the price of measuring again.
    if (widths.size() > 20000)
        widths.clear();
    const int w = Metrics(points, bold).horizontalAdvance(text);
    widths.insert(text, w);
    return w;
}

int TQBCanvas::TextHeight(int points, bool bold) const { return Metrics(points, bold).height(); }

// Draws with (x, y) as the top left corner of the text, not its baseline.
void TQBCanvas::Text(QPainter &canvas, int x, int y, const QString &text, TColor color, int points, bool bold)
{
    if (text.isEmpty())
        return;
    // With FExtent set, the area covered is added to it as well. A text 50 wide and 16 high gets a
    // pad of 8, so a 66 by 32 rectangle is joined in.
    if (FExtent) {
        // Glyphs may reach past the advance and the line height; the margin takes that in.
        const int h = TextHeight(points, bold);
        const int pad = std::max(2, h / 2);
        *FExtent |= QRect(x - pad, y - pad, TextWidth(text, points, bold) + 2 * pad, h + 2 * pad);
    }
    // Laid-out texts are kept, as the same names and types are drawn on every frame.
    const int key = std::max(1, points) * 2 + (bold ? 1 : 0);
    const QFont &current = canvas.font();
    // The font must be in place before the layout step below, which prepares the text with the
    // painter's current font.
    if (current.pointSize() != std::max(1, points) || current.bold() != bold)
        canvas.setFont(Font(points, bold));
    canvas.setPen(TColorToQColor(color));
    auto &texts = FTexts[key];
    auto it = texts.find(text);
    if (it == texts.end()) {
        if (texts.size() > 20000)
            texts.clear();
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        st.setPerformanceHint(QStaticText::AggressiveCaching);
        st.prepare(QTransform(), canvas.font());
        it = texts.insert(text, st);
    }
    canvas.drawStaticText(QPoint(x, y), *it);
}

bool TQBCanvas::IsNodeSelected(int nodeId) const
{
    return std::find(B.Selection.begin(), B.Selection.end(), nodeId) != B.Selection.end();
}

void TQBCanvas::ZoomToFit()
{
    if (B.Model.Nodes.empty())
        return;
    const TQBBounds b = B.DiagramBounds();
    // At least 1, so that an empty extent does not divide by zero.
    const double bw = std::max(1, b.Right - b.Left);
    const double bh = std::max(1, b.Bottom - b.Top);
    const double zx = (B.DiagramAreaWidth() - 40) / bw;
    const double zy = (B.height() - 40) / bh;
    double z = std::min(std::min(zx, zy), 2.0);
    // A view too small for the margins would give a zoom of 0 or below, which the screen
    // mapping divides by; keep the smallest zoom the wheel allows instead.
    if (!(z > 0.0))
        z = 0.2;
    B.Zoom = z;
    // Puts the left edge of the diagram 20 pixels from the border: with zoom 1 and Left 100 the
    // pan is -80, and 100 - 80 = 20.
    B.PanX = int(20 - z * b.Left);
    B.PanY = int(20 - z * b.Top);
    Repaint();
}

void TQBCanvas::ZoomToSelection()
{
    std::vector<const TQBTable *> nodes;
    // A table counts as selected by its own flag or by its id in B.Selection.
    for (const auto &n : B.Model.Nodes)
        if (n->Selected || IsNodeSelected(n->Id))
            nodes.push_back(n.get());
    if (nodes.empty()) {
        ZoomToFit();
        return;
    }
    int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
    for (const TQBTable *n : nodes) {
        minX = std::min(minX, n->X);
        minY = std::min(minY, n->Y);
        maxX = std::max(maxX, n->X + n->Width);
        maxY = std::max(maxY, n->Y + CanvasBoxHeight(*n));
    }
    // Adds 60 diagram units of margin on each side.
    const double u = maxX - minX + 120;
    const double v = maxY - minY + 120;
    const double w = B.DiagramAreaWidth();
    const double h = B.height();
    double z = std::min(w / u, h / v);
    z = std::min(z, 3.0);
    z = std::max(z, 0.2);
    B.Zoom = z;
    // Centres the padded box. With w 960, one table from X 100 to 300 and zoom 2, u is 320 and
    // PanX is 160 - 80 = 80; the table then spans 280 to 680, around the middle at 480.
    B.PanX = int((w - u * z) * 0.5 + z * (60 - minX));
    B.PanY = int((h - v * z) * 0.5 + z * (60 - minY));
    Repaint();
}

void TQBCanvas::SelectAll()
{
    B.Selection.clear();
    for (const auto &n : B.Model.Nodes)
        B.Selection.push_back(n->Id);
    Repaint();
}

void TQBCanvas::ResetView()
{
    B.PanX = 0;
    B.PanY = 0;
    B.Zoom = 1.0;
    Repaint();
}

} // namespace qv
