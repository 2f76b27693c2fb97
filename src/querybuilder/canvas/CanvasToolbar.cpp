/*
 * Draws the canvas toolbar and carries out presses on it. DrawToolbar paints from one table of
 * button ranges and HandleToolbarClick searches the same table, so a button is pressed where it is
 * seen. Both ask ToolbarCommandAvailable, which dims a button in the one and makes the other
 * ignore the press. An available command goes on to RunToolbarCommand, which works on the canvas
 * itself or calls a Services callback. The zoom and theme controls are not in the table: their
 * offsets from the right edge are written out in both the drawing and the click code and must be
 * changed together.
 */
#include "querybuilder/canvas/CanvasDraw.h"
#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"

#include <QApplication>
#include <QClipboard>

#include <algorithm>
#include <cmath>

namespace qv {

using namespace cdraw;

namespace {

// The switches below use these numbers as keys and do not depend on their order, but they must
// stay at zero or above, because a negative Command in the button table marks a separator.
enum TQBToolbarCommand {
    tcRun = 0, tcSchema, tcClear, tcSave, tcLoad, tcPrint, tcUndo, tcRedo, tcSQL, tcFit, tcERD, tcDDL, tcAI, tcPerf,
    tcSnip, tcExport, tcTabs, tcSubq, tcExpl, tcExpG, tcSaveProject, tcLoadProject, tcCmpPlan
};

// Left and Width are in pixels from the control's left edge. A press counts from Left up to, but
// not including, Left + Width, so Run at 4 with width 54 takes x = 4 to 57. A separator has a null
// Icon and Caption.
struct TQBToolbarButton {
    int Left;
    int Width;
    const char16_t *Icon;
    const char *Caption;
    int Command;
};

// Ranges must not overlap, since the first matching row takes the press. A length above the number
// of rows would add zeroed rows, whose Command 0 equals tcRun. The last button ends at 1338 + 64 =
// 1402, so on a control narrower than 1402 + 174 = 1576 pixels the right-end strip begins to cover
// it.
constexpr TQBToolbarButton ToolbarButtons[29] = {
    {4, 54, u"\u25B6", "Run", tcRun},
    {62, 64, u"\u21BB", "Schema", tcSchema},
    {130, 52, u"\u2297", "Clear", tcClear},
    {186, 50, u"\u2913", "Save", tcSave},
    {240, 50, u"\u2912", "Load", tcLoad},
    {294, 52, u"\u2399", "Print", tcPrint},
    {350, 6, nullptr, nullptr, -1},
    {360, 50, u"\u21BA", "Undo", tcUndo},
    {414, 50, u"\u21BB", "Redo", tcRedo},
    {468, 6, nullptr, nullptr, -1},
    {478, 58, u"\u29C9", "SQL", tcSQL},
    {540, 44, u"\u29C4", "Fit", tcFit},
    {588, 46, u"\u25C9", "ERD", tcERD},
    {638, 6, nullptr, nullptr, -1},
    {648, 46, u"\u2630", "DDL", tcDDL},
    {698, 38, u"\u2736", "AI", tcAI},
    {740, 52, u"\u26A1", "Perf", tcPerf},
    {796, 6, nullptr, nullptr, -1},
    {806, 56, u"\u2630", "Snip", tcSnip},
    {866, 66, u"\u2197", "Export", tcExport},
    {936, 62, u"\u229E", "Tabs", tcTabs},
    {1002, 6, nullptr, nullptr, -1},
    {1012, 56, u"\u229E", "Subq", tcSubq},
    {1072, 54, u"\u29D7", "Expl", tcExpl},
    {1130, 58, u"\u29C6", "ExpG", tcExpG},
    {1194, 62, u"\u2248\u25B6", "CmpPlan", tcCmpPlan},
    {1260, 6, nullptr, nullptr, -1},
    {1270, 64, u"\u2BC7", "Save.fdp", tcSaveProject},
    {1338, 64, u"\u2BC6", "Load.fdp", tcLoadProject},
};

// A null connection counts as closed, so callers can give one message for both cases.
bool IsConnected(TDBConnection *c) { return c && c->Connected(); }

// The zoom controls and the theme button, measured from the control's right edge.
constexpr int RightEndWidth = 174;

// Steps of 0.1 leave binary rounding errors, so 0.5 is added before the cut to int: a zoom of
// 0.6999 becomes 70.49 and shows 70%, where a plain cut would show 69%.
QString ZoomLabel(double zoom) { return QString::number(int(zoom * 100 + 0.5)) + QLatin1Char('%'); }

} // namespace

// RunToolbarCommand calls most callbacks without testing them, so this check must come first, and
// a new command that needs a callback needs a case here. The default covers Clear, SQL, Fit, ERD
// and Subq, which use the canvas's own methods.
bool TQBCanvas::ToolbarCommandAvailable(int command) const
{
    const TQBCanvasServices &s = Services;
    switch (command) {
    case tcRun:
        return bool(s.Run);
    case tcSchema:
        return bool(s.PromptImportSchema);
    case tcSave:
        return bool(s.SaveStateFile);
    case tcLoad:
        return bool(s.LoadStateFile);
    case tcPrint:
        return bool(s.PrintDiagram);
    case tcUndo:
        // The callback must exist and there must also be a step to undo, so the button dims when
        // the history has nothing to offer.
        return s.Undo && s.CanUndo && s.CanUndo();
    case tcRedo:
        return s.Redo && s.CanRedo && s.CanRedo();
    case tcDDL:
        return bool(s.DDLScriptDialog);
    case tcAI:
        return bool(s.ShowAIQueryDialog);
    case tcPerf:
        return bool(s.ShowPerformanceAdvisor);
    case tcSnip:
        return bool(s.ShowSnippetsDialog);
    case tcExport:
        return bool(s.ExportDiagramDialog);
    case tcTabs:
        return bool(s.AddQueryTab);
    case tcExpl:
        return bool(s.ShowExplainPlan);
    case tcExpG:
        return bool(s.ShowExplainPlanGraph);
    case tcCmpPlan:
        return bool(s.ShowPlanComparison);
    case tcSaveProject:
        return bool(s.SaveProjectFile);
    case tcLoadProject:
        return bool(s.LoadProjectFile);
    default:
        return true;
    }
}

// Availability, ER mode and the plan state are read while painting, so a change in them shows at
// the next repaint.
void TQBCanvas::DrawToolbar(QPainter &canvas)
{
    const int W = B.width();
    Fill(canvas, 0, 0, W, 32, 0x1A1E24);
    Line(canvas, 0, 31, W, 31, 0x2A3244);
    for (const TQBToolbarButton &b : ToolbarButtons) {
        const int x = b.Left, w = b.Width;
        // Separators leave the loop before the icon and caption are used, as both are null. The
        // line runs down the middle of the 6 pixel slot: the one at 350 is drawn at 353.
        if (b.Command < 0) {
            Line(canvas, x + 3, 7, x + 3, 25, 0x303848);
            continue;
        }
        const bool enabled = ToolbarCommandAvailable(b.Command);
        RoundBox(canvas, x, 5, x + w, 27, 4, enabled ? 0x242830 : 0x1E2228, enabled ? 0x384050 : 0x282E38);
        TColor glyph = 0x90A0B8;
        switch (b.Command) {
        case tcRun: glyph = 0x50D050; break;
        case tcClear: glyph = 0x4060FF; break;
        case tcUndo:
        case tcRedo: glyph = enabled ? 0x40B8FF : 0x384050; break;
        case tcSQL: glyph = 0x40E0C0; break;
        case tcFit: glyph = 0x90C0FF; break;
        case tcERD: glyph = B.IsERMode() ? 0x50E890 : 0x70A0C0; break;
        case tcDDL: glyph = 0xA0C0E0; break;
        case tcAI: glyph = 0xD060FF; break;
        case tcPerf: glyph = 0x00C8FF; break;
        case tcSnip: glyph = 0x90A8C0; break;
        case tcExport: glyph = 0x70D090; break;
        case tcTabs: glyph = 0xC0A040; break;
        case tcSubq: glyph = 0xFF9040; break;
        case tcExpl: glyph = B.ExplainShown ? 0xFFE040 : 0x70A0C0; break;
        case tcExpG: glyph = 0x50D8FF; break;
        default: break;
        }
        // This comes after the switch so that it overrides the command's own colour.
        if (!enabled)
            glyph = 0x384050;
        const QString icon = QString::fromUtf16(b.Icon);
        Text(canvas, x + 4, 9, icon, glyph, 8);
        // The icon starts at x + 4 and its width varies with the font, so the caption is placed 2
        // pixels past its measured end.
        Text(canvas, x + 6 + TextWidth(icon, 8, false), 9, QString::fromLatin1(b.Caption), enabled ? 0xC0C8D0 : 0x404858,
             8);
    }
    const QString z = ZoomLabel(B.Zoom);
    // On a narrow control the right-end controls lie over the last buttons: cover those, so
    // what is seen is what a press there does.
    Fill(canvas, W - RightEndWidth, 0, W, 31, 0x1A1E24);
    RoundBox(canvas, W - 170, 5, W - 142, 27, 4, 0x242830, 0x384050);
    Text(canvas, W - 161, 9, QStringLiteral("\u2212"), 0xA0B0C0, 8);
    Text(canvas, W - 138, 9, z, 0x80A0C0, 8);
    const int tw = TextWidth(z, 8, false);
    // The plus button follows the zoom label, which starts at W - 138, with a gap of 4 pixels.
    // With a label 30 pixels wide it runs from W - 104 to W - 76.
    RoundBox(canvas, W - 134 + tw, 5, W - 106 + tw, 27, 4, 0x242830, 0x384050);
    Text(canvas, W - 125 + tw, 9, QStringLiteral("+"), 0xA0B0C0, 8);
    RoundBox(canvas, W - 32, 5, W - 4, 27, 4, B.IsDark() ? 0x242830 : 0xD0C8A0, 0x384050);
    if (B.IsDark())
        Text(canvas, W - 25, 9, QStringLiteral("\u263D"), 0xE0D080, 8);
    else
        Text(canvas, W - 25, 9, QStringLiteral("\u2600"), 0x806000, 8);
}

// The vertical position is ignored, so the caller must pass only presses that fall within the
// toolbar strip.
void TQBCanvas::HandleToolbarClick(int x, int)
{
    const int W = B.width();
    for (const TQBToolbarButton &b : ToolbarButtons) {
        // With a width of 1000 the strip starts at 826. Snip spans 806 to 861, so a press at 820
        // still runs it, while one at 830 is the minus button.
        if (x >= W - RightEndWidth)
            break; // the right-end controls cover any button there

        if (b.Command < 0)
            continue;
        if (x >= b.Left && x < b.Left + b.Width) {
            if (ToolbarCommandAvailable(b.Command))
                RunToolbarCommand(b.Command);
            // A press on a dimmed button ends here too, without any message.
            return;
        }
    }
    // The label must be measured with the same text and font arguments as in DrawToolbar, or the
    // plus button would respond beside the place where it is drawn.
    const int tw = TextWidth(ZoomLabel(B.Zoom), 8, false);
    // A press on the label itself, or in the small gaps around it, resets the zoom to 100%.
    if (x >= W - 142 && x < W - 134 + tw) {
        B.Zoom = 1.0;
        Repaint();
    } else if (x >= W - 170 && x < W - 142) {
        // The limits of 0.3 here and 3.0 below hold even when the zoom is not on a 0.1 step: 0.35
        // goes to 0.3, not 0.25.
        B.Zoom = std::max(B.Zoom - 0.1, 0.3);
        Repaint();
    } else if (x >= W - 134 + tw && x < W - 106 + tw) {
        B.Zoom = std::min(B.Zoom + 0.1, 3.0);
        Repaint();
    } else if (x >= W - 32 && x < W - 4) {
        B.ApplyTheme(!B.IsDark());
    }
}

// Expects a command that ToolbarCommandAvailable has accepted. A cancelled file dialog gives an
// empty path, and the command then does nothing.
void TQBCanvas::RunToolbarCommand(int command)
{
    const QString jsonFilter = QStringLiteral("JSON (*.json);;") + Tr(QStringLiteral("wiz.w_filter_all")) + QStringLiteral(" (*.*)");
    const QString projectFilter = QStringLiteral("FireDAC Project (*.fdproj)");
    auto needConnection = [&](const char *key) { ShowMessage(&B, QString(), Tr(QString::fromLatin1(key))); };
    switch (command) {
    case tcRun:
        Services.Run();
        break;
    case tcSchema:
        if (IsConnected(B.Connection))
            Services.PromptImportSchema(B.Connection);
        else
            ShowMessage(&B, QString(), Tr(QStringLiteral("msg.no_connection")));
        break;
    case tcClear:
        if (AskQuestion(&B, QString(), Tr(QStringLiteral("dlg.confirm.clear_diagram"))) == QMessageBox::Yes)
            B.ClearDiagram();
        break;
    case tcSave: {
        const QString path = AskSaveFileName(&B, QString(), jsonFilter, QStringLiteral("diagram.json"));
        if (!path.isEmpty())
            Services.SaveStateFile(path);
        break;
    }
    case tcLoad: {
        const QString path = AskOpenFileName(&B, QString(), jsonFilter);
        if (!path.isEmpty())
            Services.LoadStateFile(path);
        break;
    }
    case tcPrint:
        Services.PrintDiagram(QString());
        break;
    case tcUndo:
        Services.Undo();
        break;
    case tcRedo:
        Services.Redo();
        break;
    case tcSQL:
        QApplication::clipboard()->setText(B.GenerateSQL());
        ShowMessage(&B, QString(), Tr(QStringLiteral("msg.sql_copied")));
        break;
    case tcFit:
        ZoomToFit();
        break;
    case tcERD:
        B.ToggleERMode();
        break;
    case tcDDL:
        Services.DDLScriptDialog();
        break;
    case tcAI:
        Services.ShowAIQueryDialog();
        break;
    case tcPerf:
        // The connection is passed on as it stands, null or closed included, unlike the plan
        // commands below, which check it first.
        Services.ShowPerformanceAdvisor(B.Connection);
        break;
    case tcSnip:
        Services.ShowSnippetsDialog();
        break;
    case tcExport:
        Services.ExportDiagramDialog();
        break;
    case tcTabs: {
        QString name = Tr(QStringLiteral("qb.u_new_query"));
        if (Ask(Tr(QStringLiteral("qb.u_new_tab")),
                Tr(QStringLiteral("qb.u_tab_name")), name))
            Services.AddQueryTab(name);
        break;
    }
    case tcSubq:
        ShowAddSubqueryDialog();
        break;
    case tcExpl:
        // The button works as a toggle. Hiding is tried first and needs no connection, so an open
        // plan can still be closed after the connection drops. Without a hide callback, a second
        // press shows the plan again.
        if (B.ExplainShown && Services.HideExplainPlan)
            Services.HideExplainPlan();
        else if (IsConnected(B.Connection))
            Services.ShowExplainPlan(B.Connection);
        else
            needConnection("qb.u_explain_needs_conn");
        break;
    case tcExpG:
        if (IsConnected(B.Connection))
            Services.ShowExplainPlanGraph(B.Connection);
        else
            needConnection("qb.u_graph_needs_conn");
        break;
    case tcCmpPlan:
        if (IsConnected(B.Connection))
            Services.ShowPlanComparison(B.Connection);
        else
            ShowMessage(&B, QString(), Tr(QStringLiteral("msg.no_connection")));
        break;
    case tcSaveProject: {
        const QString path = AskSaveFileName(&B, QString(), projectFilter);
        if (!path.isEmpty())
            Services.SaveProjectFile(path);
        break;
    }
    case tcLoadProject: {
        const QString path = AskOpenFileName(&B, QString(), projectFilter);
        if (!path.isEmpty())
            Services.LoadProjectFile(path);
        break;
    }
    default:
        break;
    }
}

} // namespace qv
