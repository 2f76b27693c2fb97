/*
 * Ties the query document to its canvas, its generated SQL and a linked editor. A query change
 * ends in RefreshSQL, which generates once, validates on that report, then passes the text to the
 * canvas preview, the OnSQLChanged callback and the editor. Undo snapshots are whole state texts
 * obtained through replaceable hooks. Raw pointers into the model are kept for selection and
 * gestures, so freeing records goes through ClearModel, which resets them. Paint and input events
 * are forwarded to the canvas.
 */
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/generators/QBGeneratorServices.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/sql/QueryValidation.h"
#include "querybuilder/canvas/QBCanvas.h"
#include "querybuilder/documents/QBDocuments.h"
#include "querybuilder/import/SchemaImport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qv {

namespace {

// Built on first use, so hooks can be installed before a builder exists.
TQBStateHooks &DefaultHooks()
{
    static TQBStateHooks hooks;
    return hooks;
}

TColor ButtonFace()
{
    return QColorToTColor(QApplication::palette().color(QPalette::Button).rgb());
}

// Without a background the widget keeps its own; only the text colours change.
void SetWidgetColors(QWidget *w, std::optional<TColor> background, TColor text)
{
    QPalette pal = w->palette();
    if (background) {
        // Both roles are set because Qt fills plain widgets from Window but text entry areas from
        // Base.
        pal.setColor(QPalette::Window, TColorToQColor(*background));
        pal.setColor(QPalette::Base, TColorToQColor(*background));
        w->setAutoFillBackground(true);
    }
    pal.setColor(QPalette::WindowText, TColorToQColor(text));
    pal.setColor(QPalette::Text, TColorToQColor(text));
    w->setPalette(pal);
}

} // namespace

TOstrivel::TOstrivel(QWidget *owner) : QWidget(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    resize(900, 600);
    Theme = DarkColorSet();
    DarkTheme = true;
    // This is a copy: a later SetDefaultStateHooks call does not reach builders that already
    // exist.
    StateHooks = DefaultHooks();
    // ---- canvas ----
    setMouseTracking(true);
    // Qt no longer erases the background before a paint event, so the canvas has to cover the
    // whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Canvas = std::make_unique<TQBCanvas>(*this);
    ShowWhereConditionDialog = [this](TWhereNode *node, TQBTable *table, int fieldIndex) {
        return Canvas->ShowWhereConditionDialog(node, table, fieldIndex);
    };
    Documents = std::make_unique<TQBDocuments>(*this);  // installs the state JSON hooks
    InstallGeneratorServices(*this);
}

TOstrivel::~TOstrivel()
{
    SchemaImport.reset();  // drops a running import before the diagram goes
    // Must precede ClearDiagram, which would otherwise generate SQL and call the callbacks and the
    // editor from a half-destroyed object.
    Destroying = true;
    ClearDiagram();
}

void TOstrivel::SetDefaultStateHooks(const TQBStateHooks &hooks) { DefaultHooks() = hooks; }

void TOstrivel::SetDialect(TSQLDialect value)
{
    FDialect = value;
    // The user's query is the same in another dialect, so the editor gets a resync rather than a
    // change.
    ResyncSQL();
}

void TOstrivel::SetGenWhere(bool value)
{
    FGenWhere = value;
    RefreshSQL();
    Repaint();
}

void TOstrivel::SetGenOrderBy(bool value)
{
    FGenOrderBy = value;
    RefreshSQL();
    Repaint();
}

void TOstrivel::SetColorBg(TColor value)
{
    FColorBg = value;
    Repaint();
}

void TOstrivel::SetColorAccent(TColor value)
{
    FColorAccent = value;
    Repaint();
}

void TOstrivel::SetShowMiniMap(bool value)
{
    FShowMiniMap = value;
    Repaint();
}

void TOstrivel::SetShowSidePanel(bool value)
{
    FShowSidePanel = value;
    Repaint();
}

QString TOstrivel::GetStateJSON() const
{
    return StateHooks.Write ? StateHooks.Write(*this) : QString();
}

bool TOstrivel::LoadStateJSON(const QString &json)
{
    if (!StateHooks.Read)
        return false;
    return StateHooks.Read(*this, json);
}

void TOstrivel::PushUndo(const QString &caption)
{
    // The snapshot is of the document as it stands now, so call this before making the change that
    // is to be undone.
    UndoStates.append(GetStateJSON());
    UndoCaptions.append(caption.isEmpty() ? Tr(QStringLiteral("qb.u_change"))
                                          : caption);
    // States and captions are parallel lists and must shrink together. With 30 entries present, a
    // push makes 31 and the oldest pair is dropped.
    while (UndoStates.size() > 30) {
        UndoStates.removeFirst();
        UndoCaptions.removeFirst();
    }
    // Redo states continue from the document before this change and no longer fit it.
    RedoStates.clear();
    RedoCaptions.clear();
}

// The language codes do not follow the parameter order: 2 picks the fourth argument, German, and 3
// the third, French. A missing translation falls back to English, so code 2 with only English and
// Italian given returns the English text.
QString TOstrivel::PickLanguageText(const QString &english, const QString &italian, const QString &french,
                                    const QString &german) const
{
    switch (UILanguage) {
    case 1:
        return italian.isEmpty() ? english : italian;
    case 2:
        return german.isEmpty() ? english : german;
    case 3:
        return french.isEmpty() ? english : french;
    default:
        return english;
    }
}

void TOstrivel::SetLanguage(int index)
{
    UILanguage = index;
    Repaint();
}

// The colours are positional and read through the 1-based Entry; inserting one shifts the meaning
// of those after it. Entry 13 comes from the application palette at the time of the call.
TQBColorSet TOstrivel::DarkColorSet()
{
    return {QStringLiteral("Dark"),
            {0x100A10, 0xFF7A40, 0x7ACCE0, 0x1C1018, 0x261A20, 0x503040, 0x181010, 0x1C1418, 0xC8C0C8, 0xAA6688,
             0x140E14, 0xFFFFFF, ButtonFace(), 0x261A20, 0xFFFFFF}};
}

TQBColorSet TOstrivel::LightColorSet()
{
    return {QStringLiteral("Light"),
            {0xF0EEF4, 0x803010, 0x206080, 0xFFFFFF, 0xD8E4F0, 0xA0B8D0, 0xF8F6FC, 0xFFFFFF, 0x202020, 0x406080,
             0xE8E4F0, 0x101010, ButtonFace(), 0xD0E0F0, 0x101010}};
}

void TOstrivel::ApplyColorSet(const TQBColorSet &set)
{
    Theme = set;
    // Darkness is decided by the exact name, so a set under another name counts as light whatever
    // its colours.
    DarkTheme = set.Name == QLatin1String("Dark");
    FColorBg = set.Entry(1);
    FColorAccent = set.Entry(2);
    NodeColor = set.Entry(4);
    PanelColor = set.Entry(5);
    BorderColor = set.Entry(6);
    RelationColor = set.Entry(10);
    Repaint();
}

void TOstrivel::ApplyTheme(bool dark) { ApplyColorSet(dark ? DarkColorSet() : LightColorSet()); }

void TOstrivel::ApplyThemeToDialog(QWidget *control)
{
    if (!control)
        return;
    {
        QPalette pal = control->palette();
        pal.setColor(QPalette::Window, TColorToQColor(Theme.Entry(13)));
        control->setPalette(pal);
        control->setAutoFillBackground(true);
    }
    // Only direct children are visited; widgets inside a nested container get no colours of their
    // own here.
    const QList<QWidget *> children = control->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (qobject_cast<QLabel *>(child)) {
            SetWidgetColors(child, std::nullopt, Theme.Entry(12));
        } else if (qobject_cast<QPlainTextEdit *>(child) || qobject_cast<QTextEdit *>(child)) {
            // In a light theme the edit fields keep the palette they already have.
            if (DarkTheme)
                SetWidgetColors(child, TColor(0x161B22), 0xC8C0C8);
        } else if (qobject_cast<QLineEdit *>(child)) {
            if (DarkTheme)
                SetWidgetColors(child, TColor(0x201820), Theme.Entry(9));
        }
    }
}

void TOstrivel::ToggleERMode()
{
    ERMode = !ERMode;
    Repaint();
}

TQBActionState TOstrivel::GetActionState() const
{
    TQBActionState s;
    s.CanUndo = !UndoStates.isEmpty();
    s.CanRedo = !RedoStates.isEmpty();
    s.HasNodes = !Model.Nodes.empty();
    s.CanImport = !ImportRunning;
    s.CanExplain = s.CanExportPng = s.CanExportSvg = s.CanGenerateDDL = s.HasNodes;
    s.NodeCount = int(Model.Nodes.size());
    s.RelationCount = int(Model.Relations.size());
    s.WhereNodeCount = int(Model.WhereNodes.size());
    return s;
}

void TOstrivel::ValidateDiagram()
{
    ValidateDiagram(Generator().Report());
}

void TOstrivel::ValidateDiagram(const TQBGenerationReport &generated)
{
    TQBValidationResult r = ValidateModel(Model, FDialect, &generated);
    ValidationMessages = r.Messages;
    // The flag passed on is the cycle result alone; a listener interested in level 1 messages has
    // to look at ValidationMessages.
    if (OnValidation)
        OnValidation(this, r.CycleFound, r.Text());
}

// Generates and validates afresh instead of trusting the last run, so each call also fires
// OnValidation.
bool TOstrivel::HasValidationErrors()
{
    ValidateDiagram();
    for (const auto &m : ValidationMessages)
        if (m.Level == 1)
            return true;
    return false;
}

bool TOstrivel::HasCycle() const { return qv::HasCycle(Model); }

bool TOstrivel::IsNumericField(const TQBField &field) { return IsNumericType(field.Type); }

QString TOstrivel::GetValidationMessage(int index) const
{
    if (index < 0 || index >= int(ValidationMessages.size()))
        return QString();
    return ValidationMessages[size_t(index)].Text;
}

void TOstrivel::RefreshSQL()
{
    if (Destroying)
        return;
    // One generation serves both: the validation takes what it found.
    TQBGenerationReport report;
    const QString sql = Generator().GenerateSQL(report);
    ValidateDiagram(report);
    // The canvas is null until the constructor has created it.
    if (Canvas)
        Canvas->SetPreviewSQL(sql);
    if (OnSQLChanged)
        OnSQLChanged(this, sql);
    if (!SQLEditor)
        return;
    // A resync lets the editor replace only text the builder wrote; the other call reports a
    // user's change.
    if (QuietSQL > 0)
        SQLEditor->ResyncBuilderSQL(sql);
    else
        SQLEditor->SetBuilderSQL(sql);
}

void TOstrivel::ResyncSQL()
{
    // A counter rather than a flag, so calls can nest: 0 becomes 1, a nested resync makes it 2 and
    // returns it to 1, and the outer one stays quiet.
    ++QuietSQL;
    RefreshSQL();
    --QuietSQL;
}

// Clears what refers to nodes or relations by pointer, id or index. Rubber band, panning and
// minimap drag hold only coordinates and stay as they are.
void TOstrivel::ResetNodePointers()
{
    SelectedNode = nullptr;
    SelectedRelation = nullptr;
    Selection.clear();
    Gesture.FieldMenuTable = nullptr;
    Gesture.FieldMenuIndex = -1;
    Gesture.ResizeNode = nullptr;
    Gesture.DragNode = nullptr;
    Gesture.FieldDrag = false;
    Gesture.FieldDragNode = -1;
    Gesture.FieldDragField = -1;
    Gesture.JoinPopupShown = false;
    Gesture.JoinPopupHover = -1;
}

void TOstrivel::ClearModel()
{
    Model.Clear();
    ResetNodePointers();
}

// The undo stacks go as well, so this cannot be undone; ClearModel keeps them.
void TOstrivel::ClearDiagram()
{
    ClearModel();
    UndoStates.clear();
    RedoStates.clear();
    UndoCaptions.clear();
    RedoCaptions.clear();
    if (!Destroying) {
        RefreshSQL();
        Repaint();
    }
}

// A snapshot by value: after a zoom, pan or resize, take a new one instead of reusing the old.
TQBView TOstrivel::View() const
{
    TQBView v;
    v.Zoom = Zoom;
    v.PanX = PanX;
    v.PanY = PanY;
    v.HasQueryTabs = !QueryTabs.empty();
    v.ShowSidePanel = FShowSidePanel;
    v.SidePanelCollapsed = SidePanelCollapsed;
    v.SidePanelWidth = SidePanelWidth;
    v.ControlWidth = width();
    return v;
}

// The editor is borrowed and never deleted here. Null unlinks it, and RefreshSQL then stops after
// the callback.
void TOstrivel::SetEditorLink(TQBEditorLink *editor)
{
    SQLEditor = editor;
    if (SQLEditor)
        SyncEditorSchema();
}

bool TOstrivel::AskInput(const QString &caption, const QString &prompt, QString &value)
{
    // An installed InputBox replaces the real dialog entirely, including its answer for cancel.
    if (InputBox)
        return InputBox(caption, prompt, value);
    return AskText(this, caption, prompt, value);
}

// ---- canvas: every paint and input event goes to the canvas ----

void TOstrivel::paintEvent(QPaintEvent *)
{
    if (Destroying || !Canvas)
        return;
    QPainter p(this);
    Canvas->Paint(p);
}

void TOstrivel::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    Canvas->MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TOstrivel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    Canvas->MouseMove(event->modifiers(), pos.x(), pos.y());
}

void TOstrivel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    Canvas->MouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TOstrivel::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The second press is a press like any other; the editor then opens on a finished gesture.
    Canvas->MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
    // Qt normally delivers the physical release after this event too, so the canvas can see a
    // further MouseUp with no press before it.
    Canvas->MouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
    if (event->button() == Qt::LeftButton)
        Canvas->DblClick();
}

void TOstrivel::wheelEvent(QWheelEvent *event)
{
    Canvas->MouseWheel(event->angleDelta().y());
    // Accepting keeps the wheel event from also scrolling a parent widget.
    event->accept();
}

void TOstrivel::keyPressEvent(QKeyEvent *event)
{
    // Keys the canvas does not use go to the base class, which lets them travel on to the parent.
    if (!Canvas->KeyDown(event->key(), event->modifiers()))
        QWidget::keyPressEvent(event);
}

void TOstrivel::resizeEvent(QResizeEvent *event)
{
    update();
    // The button is placed by hand rather than by a layout, so a running import has to move it on
    // each resize.
    if (SchemaImport && SchemaImport->Running())
        SchemaImport->PlaceCancelButton();
    QWidget::resizeEvent(event);
}

// Returning false tells Qt that focus did not move, and the Tab press then arrives in
// keyPressEvent.
bool TOstrivel::focusNextPrevChild(bool) { return false; }  // Tab cycles the table nodes

} // namespace qv
