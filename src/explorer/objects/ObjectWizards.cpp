/*
 * Builds the modal dialogs that create and alter tables, write triggers and procedures and drop
 * objects, along with the functions that open them. The input lives in the widgets: a change
 * signal calls a preview method, which reads the fields or the grid and has a dialect-aware
 * builder write the SQL into a text box. That box is the result, and the two table wizards can
 * also run it through RunOnExplorer before they close. Filling, FUpdating and FApplying keep
 * changes made by code from setting off further updates. The Show functions take connection and
 * dialect from the explorer and fill their output arguments only once a dialog is accepted.
 */
#include "explorer/objects/ObjectWizards.h"

#include "explorer/ExplorerLinks.h"
#include "explorer/ExplorerTree.h"
#include "explorer/SchemaReader.h"
#include "explorer/objects/ScriptRunner.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QString Css(TColor c) { return TColorToQColor(c).name(); }

QLabel *BoldLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // The font is changed on a copy and set back, since a widget's own font can't be edited in
    // place.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Title band at the top of every wizard.
void AddHeader(QVBoxLayout *main, QWidget *parent, const QString &title, const QString &subtitle)
{
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("pnlDlgHeader"));
    // The selector names the band, so the background stays off the labels inside, which are frames
    // too.
    band->setStyleSheet(QStringLiteral("QFrame#pnlDlgHeader { background-color: %1; }").arg(Css(0x402020)));
    auto *bl = new QVBoxLayout(band);
    auto *t = BoldLabel(title, band);
    QFont f = t->font();
    // Three points above the dialog's font: 9 becomes 12.
    f.setPointSize(f.pointSize() + 3);
    t->setFont(f);
    t->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0xFFFFFF)));
    auto *s = new QLabel(subtitle, band);
    s->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0xAAAAAA)));
    s->setWordWrap(true);
    bl->addWidget(t);
    bl->addWidget(s);
    main->addWidget(band);
}

// Gives a wizard its title, colours and size, and returns the outer layout for the caller to fill.
// The name serves as object name and as style selector, so it has to be a plain identifier.
QVBoxLayout *SetUpDialog(QDialog *d, const QString &caption, const QString &name)
{
    d->setWindowTitle(caption);
    d->setObjectName(name);
    // arg() replaces every occurrence of a marker, so one name fills both %1 places.
    d->setStyleSheet(QStringLiteral("QDialog#%1 { background-color: %2; } QDialog#%1 QLabel { color: %3; }").arg(name, Css(0x252525), Css(0xE0E0E0)));
    auto *main = new QVBoxLayout(d);
    // No margin at the top and sides lets the title band reach the edges; the layouts below it
    // bring their own 12 pixels.
    main->setContentsMargins(0, 0, 0, 8);
    // Room for the grids' columns and the preview's lines.
    d->resize(d->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 95, d->fontMetrics().lineSpacing() * 42);
    return main;
}

// The height is a minimum only: 8 lines at a spacing of 16 ask for 136 pixels, and the box still
// grows with the dialog. Long SQL lines scroll instead of wrapping.
QPlainTextEdit *SqlBox(QWidget *parent, const QString &name, int lines)
{
    auto *e = new QPlainTextEdit(parent);
    e->setObjectName(name);
    e->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    e->setMinimumHeight(e->fontMetrics().lineSpacing() * lines + 8);
    e->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; color: %2; }").arg(Css(0x181820), Css(0xD4D4D4)));
    return e;
}

QDialogButtonBox *OkCancel(QDialog *d)
{
    auto *box = new QDialogButtonBox(d);
    box->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    // Added by role, which is enough for a click to raise rejected() and close the dialog.
    box->addButton(Tr(QStringLiteral("btn.cancel")), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

QPushButton *RunCloseButton(QWidget *parent, bool enabled, const QString &hint)
{
    // "&" in the caption is text, not a mnemonic.
    auto *b = new QPushButton(Tr(QStringLiteral("btn.run_close")).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    b->setObjectName(QStringLiteral("btnRunClose"));
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(Css(0x40D060)));
    b->setToolTip(hint);
    b->setEnabled(enabled);
    return b;
}

// Runs a wizard's script on the explorer's active connection as one unit where
// the engine allows; false after the message that says why and what stayed done.
bool RunOnExplorer(QWidget *parent, TPalvenor *explorer, const QString &text, QString &ran)
{
    // The explorer is tested before anything else, so after a true result callers may use their
    // explorer pointer without a check of their own.
    if (!explorer) {
        ShowMessage(parent, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.tree_not_connected")));
        return false;
    }
    const QString sql = text.trimmed();
    // The statement splitter needs a dialect; without a connection the explorer's active one
    // stands in.
    TDBConnection *conn = explorer->ActiveConnection();
    // A script of comments alone would "succeed" having done nothing.
    if (sql.isEmpty() || SplitSqlScript(sql, conn ? conn->Dialect() : explorer->ActiveDialect()).empty()) {
        ShowMessage(parent, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_sql")));
        return false;
    }
    // The last argument is true here, where the explorer's ExecuteSQL passes false: the script is
    // to run as one unit.
    const TScriptResult r = RunScriptOffThread(parent, conn, sql, true);
    if (!r.Ok) {
        QString message = Tr(QStringLiteral("msg.ddl_error")) + r.Message;
        // Three endings: everything was rolled back; some statements stayed in force and are
        // listed, each closed by a semicolon; or nothing had been applied and the error stands
        // alone.
        if (r.RolledBack)
            message += QStringLiteral("\n\n") + Tr(QStringLiteral("wiz.rolled_back"));
        else if (!r.Applied.isEmpty())
            message += QStringLiteral("\n\n") + Tr(QStringLiteral("wiz.applied_before")) + QStringLiteral("\n") + r.Applied.join(QStringLiteral(";\n"))
                + QLatin1Char(';');
        ShowError(parent, Tr(QStringLiteral("app.name")), message);
        return false;
    }
    // Set only on success and trimmed, so it can differ from the box in its outer blanks.
    ran = sql;
    return true;
}

QString YN(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }

// Only Y in either case turns into N. An empty cell or other text becomes Y, so a second toggle
// always gives N.
QString Toggled(const QString &s) { return s.toUpper() == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y"); }

} // namespace

// ---- grid ---------------------------------------------------------------

TWizardGrid::TWizardGrid(const QStringList &headers, QWidget *parent) : QTableWidget(0, int(headers.size()), parent)
{
    setHorizontalHeaderLabels(headers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    // Double-click is left out on purpose of the wizards' Y/N cells: they flip on it, which an
    // opening cell editor would get in the way of.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setStyleSheet(QStringLiteral("QTableWidget { background-color: %1; color: %2; }").arg(Css(0x1E1E1E), Css(0xD4D4D4)));
    setMinimumHeight(fontMetrics().lineSpacing() * 9);
}

// A cell that was never set has no item and reads as empty text.
QString TWizardGrid::Cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

// Writes a cell without the wizard's cellChanged handler refreshing the preview, so callers
// refresh it themselves. The flag goes back to its former value, not to false: inside a bulk fill
// that raised it, it has to stay raised after each cell.
void TWizardGrid::SetCell(int row, int column, const QString &text)
{
    const bool was = Filling;
    Filling = true;
    if (QTableWidgetItem *it = item(row, column))
        it->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
    Filling = was;
}

void TWizardGrid::FloatCombo(QComboBox *combo, int row, int column)
{
    // visualRect is in viewport coordinates, which is why the combo is made a child of the
    // viewport before it is placed.
    const QRect r = visualRect(model()->index(row, column));
    combo->setParent(viewport());
    // A combo taller than the row may overlap the next one: a row of 20 and a hint of 26 give 26.
    combo->setGeometry(r.left(), r.top(), r.width(), qMax(r.height(), combo->sizeHint().height()));
    const QSignalBlocker block(combo);
    // MatchFixedString ignores case. Text that is not in the list shows the first entry, but the
    // cell keeps its own text until the user picks something.
    const int i = combo->findText(Cell(row, column), Qt::MatchFixedString);
    combo->setCurrentIndex(i >= 0 ? i : 0);
    combo->show();
    combo->setFocus();
}

// Column 0 is a running number from 1, not an identity; it changes whenever a row above is
// removed.
void TWizardGrid::Renumber()
{
    for (int r = 0; r < rowCount(); ++r)
        SetCell(r, 0, QString::number(r + 1));
}

// Adds the row at the end and opens its name cell, column 1, for typing. The cells must be set
// first, because editItem needs an existing item there; a list of fewer than two cells would leave
// it without one.
void TWizardGrid::AppendEditedRow(const QStringList &cells)
{
    const int r = rowCount();
    insertRow(r);
    for (int c = 0; c < cells.size(); ++c)
        SetCell(r, c, cells[c]);
    setCurrentCell(r, 1);
    setFocus();
    editItem(item(r, 1));
}

// Keeps at least one row in the grid and reports false when nothing was removed, so callers can
// skip the refresh. Removing the second of four rows leaves them numbered 1, 2, 3.
bool TWizardGrid::RemoveCurrentRow()
{
    const int r = currentRow();
    if (r < 0 || rowCount() < 2)
        return false;
    removeRow(r);
    Renumber();
    return true;
}

// ---- create table -------------------------------------------------------

TCreateTableWizard::TCreateTableWizard(QWidget *parent, TPalvenor *explorer, TDBConnection *, TSQLDialect dialect)
    : QDialog(parent), FDialect(dialect), FExplorer(explorer)
{
    QVBoxLayout *main = SetUpDialog(this, Tr(QStringLiteral("wz.w_create_title")), QStringLiteral("dlgCreateTable"));
    AddHeader(main, this, Tr(QStringLiteral("wz.w_create_head")),
              Tr(QStringLiteral("wz.w_create_sub")));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 4);
    main->addLayout(body);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(BoldLabel(Tr(QStringLiteral("sd.dlg.table_name")), this));
    EditTableName = new QLineEdit(QStringLiteral("NEW_TABLE"), this);
    EditTableName->setObjectName(QStringLiteral("edtTableName"));
    nameRow->addWidget(EditTableName, 1);
    body->addLayout(nameRow);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(Tr(QStringLiteral("btn.add_field")), this);
    add->setObjectName(QStringLiteral("btnAddField"));
    auto *remove = new QPushButton(Tr(QStringLiteral("btn.remove_field")), this);
    remove->setObjectName(QStringLiteral("btnRemoveField"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    body->addLayout(buttons);
    GridFields = new TWizardGrid({QStringLiteral("#"), Tr(QStringLiteral("wz.w_col_field")), Tr(QStringLiteral("wz.w_col_type")), Tr(QStringLiteral("wz.w_col_size")), Tr(QStringLiteral("wz.w_col_notnull")), QStringLiteral("PK"), Tr(QStringLiteral("wz.w_col_default"))}, this);
    GridFields->setObjectName(QStringLiteral("gridFields"));
    body->addWidget(GridFields, 1);
    // One combo serves the whole type column. It sits on the viewport, hidden, and is moved over
    // whichever cell becomes current.
    auto *combo = new QComboBox(GridFields->viewport());
    combo->setObjectName(QStringLiteral("cmbType"));
    combo->addItems(CreateTableColumnTypes(dialect));
    combo->hide();
    auto *tip = new QLabel(Tr(QStringLiteral("wz.w_create_tip")),
                           this);
    tip->setWordWrap(true);
    tip->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0x888888)));
    body->addWidget(tip);
    body->addWidget(BoldLabel(Tr(QStringLiteral("wz.w_preview_live")), this));
    PreviewEditor = SqlBox(this, QStringLiteral("memPreview"), 8);
    body->addWidget(PreviewEditor, 1);
    RunButton = RunCloseButton(this, explorer != nullptr, Tr(QStringLiteral("wz.w_run_ddl_tip")));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(RunButton);
    bottom->addStretch();
    bottom->addWidget(OkCancel(this));
    body->addLayout(bottom);

    int r = 0;
    // Raised for the whole fill; SetCell restores it to true after each cell.
    GridFields->Filling = true;
    for (const TCreateColumnDef &c : CreateTableStartRows(dialect)) {
        GridFields->insertRow(r);
        // The order must match the headers, and Columns() reads the cells back by the same
        // positions: 1 name, 2 type, 3 size, 4 not null, 5 primary key, 6 default.
        const QStringList cells = {QString::number(r + 1), c.Name, c.TypeName, c.Size, YN(c.NotNull), YN(c.PrimaryKey), c.DefaultValue};
        for (int col = 0; col < 7; ++col)
            GridFields->SetCell(r, col, cells[col]);
        ++r;
    }
    GridFields->Filling = false;
    GridFields->resizeColumnsToContents();

    // Connected after the start rows are in place, so the first preview is the one requested at
    // the end of the constructor.
    connect(EditTableName, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(add, &QPushButton::clicked, this, [this] { AddFieldClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveFieldClick(); });
    connect(RunButton, &QPushButton::clicked, this, [this] { RunCloseClick(); });
    connect(GridFields, &QTableWidget::cellChanged, this, [this] {
        if (!GridFields->Filling)
            UpdatePreview();
    });
    // Each move hides the combo, so it can't stay behind over a cell that is no longer current.
    // The row is stored on the combo because it is shared by all rows.
    connect(GridFields, &QTableWidget::currentCellChanged, this, [this, combo](int row, int col) {
        combo->hide();
        if (row >= 0 && col == 2) {
            combo->setProperty("row", row);
            GridFields->FloatCombo(combo, row, col);
        }
    });
    // activated comes only from the user and also when the same entry is picked again, so the
    // first entry can be chosen for a cell whose text was not in the list.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        const int row = combo->property("row").toInt();
        // The stored row is checked against the grid as it is now, since rows may have been
        // removed since the combo was placed.
        if (row >= 0 && row < GridFields->rowCount())
            GridFields->SetCell(row, 2, combo->currentText());
        UpdatePreview();
    });
    // Columns 4 and 5 are the Y/N flags. SetCell is silent, so the preview is refreshed by hand.
    connect(GridFields, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (row >= 0 && (col == 4 || col == 5)) {
            GridFields->SetCell(row, col, Toggled(GridFields->Cell(row, col)));
            UpdatePreview();
        }
    });
    UpdatePreview();
}

// Reads the grid into the form the SQL builder takes. It is made afresh for each preview, so the
// grid stays the only place where the columns are kept.
std::vector<TCreateColumnDef> TCreateTableWizard::Columns() const
{
    std::vector<TCreateColumnDef> cols;
    for (int r = 0; r < GridFields->rowCount(); ++r) {
        TCreateColumnDef c;
        c.Name = GridFields->Cell(r, 1).trimmed();
        // A row without a name is skipped, so a freshly added row stays out of the SQL until it is
        // named.
        if (c.Name.isEmpty())
            continue;
        c.TypeName = GridFields->Cell(r, 2).trimmed();
        // A cleared type falls back to INTEGER instead of leaving the column without one.
        if (c.TypeName.isEmpty())
            c.TypeName = QStringLiteral("INTEGER");
        c.Size = GridFields->Cell(r, 3).trimmed();
        // The flag cells can be typed in, so y counts as Y; anything else means no.
        c.NotNull = GridFields->Cell(r, 4).toUpper() == QLatin1String("Y");
        c.PrimaryKey = GridFields->Cell(r, 5).toUpper() == QLatin1String("Y");
        c.DefaultValue = GridFields->Cell(r, 6).trimmed();
        cols.push_back(c);
    }
    return cols;
}

// Rewrites the whole box from the fields. Text typed into the preview by hand lasts only until the
// next change of a field or cell.
void TCreateTableWizard::UpdatePreview()
{
    QString name = EditTableName->text().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("TABLE_NAME");
    PreviewEditor->setPlainText(WizardCreateTableSQL(name, Columns(), FDialect));
}

// The new row starts with an empty name and both flags at N; its number is the row count plus one,
// taken before the row is added.
void TCreateTableWizard::AddFieldClick()
{
    GridFields->AppendEditedRow(
        {QString::number(GridFields->rowCount() + 1), QString(), QStringLiteral("VARCHAR(100)"), QString(), "N", "N", QString()});
    UpdatePreview();
}

void TCreateTableWizard::RemoveFieldClick()
{
    if (!GridFields->RemoveCurrentRow())
        return;
    UpdatePreview();
}

// Runs what the preview box holds, edits by hand included. On failure the dialog stays open with
// its text, so the user can correct it and try again. On success Executed is set before accept(),
// as the launcher reads it once exec() returns.
void TCreateTableWizard::RunCloseClick()
{
    QString ran;
    if (!RunOnExplorer(this, FExplorer, PreviewEditor->toPlainText(), ran))
        return;
    Executed = true;
    ExecutedSQL = ran;
    FExplorer->RefreshActiveTables();
    accept();
}

// After a run this is the text that was run; otherwise it is the preview as it stands, which the
// caller has yet to execute.
QString TCreateTableWizard::ResultSQL() const { return Executed ? ExecutedSQL : PreviewEditor->toPlainText(); }

// ---- alter table --------------------------------------------------------

TAlterTableWizard::TAlterTableWizard(QWidget *parent, TPalvenor *explorer, const std::vector<TAlterColumnDef> &columns,
                                     TDBConnection *connection, TSQLDialect dialect, const TDdlName &tableName, const TSqliteTable *sqlite)
    : QDialog(parent), FDialect(dialect), FExplorer(explorer), FTable(tableName), FColumns(columns)
{
    // Stays empty without a connection.
    if (connection)
        FDriverName = connection->DriverID();
    // Copied, because the pointer refers to a local variable of the caller. An empty FSqlite later
    // reaches the SQL builder as a null pointer.
    if (sqlite)
        FSqlite = *sqlite;
    const QString table = tableName.Schema.isEmpty() ? tableName.Name : tableName.Schema + QLatin1Char('.') + tableName.Name;
    QVBoxLayout *main = SetUpDialog(this, Tr(QStringLiteral("wz.w_alter_title")), QStringLiteral("dlgAlterTable"));
    AddHeader(main, this, Tr(QStringLiteral("wz.w_alter_head")), table);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 4);
    main->addLayout(body);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(BoldLabel(Tr(QStringLiteral("sd.dlg.table_name")), this));
    auto *name = new QLineEdit(table, this);
    name->setReadOnly(true);
    nameRow->addWidget(name, 1);
    body->addLayout(nameRow);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(Tr(QStringLiteral("btn.add_field")), this);
    add->setObjectName(QStringLiteral("btnAddField"));
    auto *remove = new QPushButton(Tr(QStringLiteral("btn.remove_field")), this);
    remove->setObjectName(QStringLiteral("btnRemoveRow"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    body->addLayout(buttons);
    Grid = new TWizardGrid({QStringLiteral("#"), Tr(QStringLiteral("wz.w_col_field")), Tr(QStringLiteral("wz.w_col_type")), Tr(QStringLiteral("wz.w_col_size")), Tr(QStringLiteral("wz.w_col_notnull")), Tr(QStringLiteral("col.action")), QString()}, this);
    Grid->setObjectName(QStringLiteral("gridColumns"));
    // The hidden column marks where a row came from: "0" for a column read from the catalogue, "1"
    // for one added here. It has to move with its row, which is why it is kept in the grid and not
    // in a separate list.
    Grid->setColumnHidden(6, true);
    body->addWidget(Grid, 1);
    auto *typeCombo = new QComboBox(Grid->viewport());
    typeCombo->setObjectName(QStringLiteral("cmbType"));
    typeCombo->addItems(AlterTableTypeList(dialect));
    typeCombo->hide();
    // Left empty here, since its entries depend on the row it is placed over.
    auto *actionCombo = new QComboBox(Grid->viewport());
    actionCombo->setObjectName(QStringLiteral("cmbAction"));
    actionCombo->hide();
    body->addWidget(BoldLabel(Tr(QStringLiteral("wz.w_preview_live")), this));
    PreviewEditor = SqlBox(this, QStringLiteral("memPreview"), 8);
    body->addWidget(PreviewEditor, 1);
    RunButton = RunCloseButton(this, explorer != nullptr, Tr(QStringLiteral("wz.w_run_alter_tip")));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(RunButton);
    bottom->addStretch();
    bottom->addWidget(OkCancel(this));
    body->addLayout(bottom);

    Grid->Filling = true;
    for (int i = 0; i < int(columns.size()); ++i) {
        const TAlterColumnDef &c = columns[i];
        Grid->insertRow(i);
        // Each existing column starts with KEEP, so the wizard opens without any change requested.
        const QStringList cells = {QString::number(i + 1), c.Name, c.TypeName, c.Size, YN(c.NotNull), "KEEP", "0"};
        for (int col = 0; col < 7; ++col)
            Grid->SetCell(i, col, cells[col]);
        // The index is stored as item data and not as a position in the grid, because removing a
        // row shifts the ones below it.
        Grid->item(i, 6)->setData(Qt::UserRole, i); // the catalogue column the row started from
    }
    Grid->Filling = false;
    Grid->resizeColumnsToContents();

    connect(add, &QPushButton::clicked, this, [this] { AddFieldClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveRowClick(); });
    connect(RunButton, &QPushButton::clicked, this, [this] { RunAndCloseClick(); });
    connect(Grid, &QTableWidget::cellChanged, this, [this] {
        if (!Grid->Filling)
            RefreshPreview();
    });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this, typeCombo, actionCombo](int row, int col) {
        typeCombo->hide();
        actionCombo->hide();
        // Row -1 means that no cell is current; both combos then just stay hidden.
        if (row < 0)
            return;
        if (col == 2) {
            typeCombo->setProperty("row", row);
            Grid->FloatCombo(typeCombo, row, col);
        } else if (col == 5) {
            actionCombo->setProperty("row", row);
            {
                // clear() and addItems() move the current entry, which must not be signalled as a
                // choice.
                const QSignalBlocker block(actionCombo);
                actionCombo->clear();
                // The actions depend on the row's origin: an added row can be added or left out of
                // consideration with KEEP, while an existing one can be kept, modified or dropped.
                if (Grid->Cell(row, 6) == QLatin1String("1"))
                    actionCombo->addItems({"ADD", "KEEP"});
                else
                    actionCombo->addItems({"KEEP", "MODIFY", "DROP"});
            }
            const QSignalBlocker block(actionCombo);
            // Looked up in upper case, so a typed "modify" selects entry 1 for an existing column.
            // Unknown text selects entry 0, which is ADD or KEEP depending on the row.
            const int i = actionCombo->findText(Grid->Cell(row, 5).toUpper());
            Grid->FloatCombo(actionCombo, row, col);
            actionCombo->setCurrentIndex(i >= 0 ? i : 0);
        }
    });
    // Shared by both combos. The connections below capture a copy of this lambda, so it is still
    // valid after the constructor has returned.
    auto picked = [this](QComboBox *combo, int col) {
        const int row = combo->property("row").toInt();
        if (row >= 0 && row < Grid->rowCount())
            Grid->SetCell(row, col, combo->currentText());
        RefreshPreview();
    };
    connect(typeCombo, &QComboBox::activated, this, [picked, typeCombo] { picked(typeCombo, 2); });
    connect(actionCombo, &QComboBox::activated, this, [picked, actionCombo] { picked(actionCombo, 5); });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        // Only the not-null column flips here; column 5, a flag in the create wizard, holds the
        // action.
        if (row >= 0 && col == 4) {
            Grid->SetCell(row, col, Toggled(Grid->Cell(row, col)));
            RefreshPreview();
        }
    });
    RefreshPreview();
}

// Turns each grid row into a TAlterRow and adds the catalogue column it came from, so that the
// builder has both states of a column to work with.
QString TAlterTableWizard::BuildAlterSQL() const
{
    std::vector<TAlterRow> rows;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        TAlterRow row{Grid->Cell(r, 1), Grid->Cell(r, 2), Grid->Cell(r, 3), Grid->Cell(r, 4), Grid->Cell(r, 5), std::nullopt};
        const QTableWidgetItem *marker = Grid->item(r, 6);
        // Only rows from the catalogue carry an index, so an added row keeps an empty Original.
        // The link is the index and not the name: a row that started from FColumns[2] as CITY
        // still finds that entry after being renamed to TOWN or moved up by a removal.
        const QVariant source = marker ? marker->data(Qt::UserRole) : QVariant();
        if (source.isValid() && source.toInt() >= 0 && source.toInt() < int(FColumns.size()))
            row.Original = FColumns[size_t(source.toInt())];
        rows.push_back(row);
    }
    // The qualifier is needed because the member of the same name would hide the free function.
    return qv::BuildAlterSQL(FTable, rows, FDialect, FDriverName, FSqlite ? &*FSqlite : nullptr);
}

void TAlterTableWizard::RefreshPreview() { PreviewEditor->setPlainText(BuildAlterSQL()); }

// Marker "1" and no stored index make this a new column, both for the action list and for
// BuildAlterSQL.
void TAlterTableWizard::AddFieldClick()
{
    Grid->AppendEditedRow(
        {QString::number(Grid->rowCount() + 1), QString(), QStringLiteral("VARCHAR(100)"), QString(), "N", "ADD", "1"});
    RefreshPreview();
}

// Takes the row out of the input altogether, which is not the same as choosing DROP: a row marked
// DROP stays in the grid and reaches the builder with its original column.
void TAlterTableWizard::RemoveRowClick()
{
    if (!Grid->RemoveCurrentRow())
        return;
    RefreshPreview();
}

void TAlterTableWizard::RunAndCloseClick()
{
    QString ran;
    if (!RunOnExplorer(this, FExplorer, PreviewEditor->toPlainText(), ran))
        return;
    Executed = true;
    ExecutedSQL = ran;
    // Only this table's node is reloaded; the create wizard refreshes the active tables instead,
    // as its table has no node yet.
    FExplorer->RefreshTableNode(FTable.Name);
    accept();
}

QString TAlterTableWizard::ResultSQL() const { return Executed ? ExecutedSQL : PreviewEditor->toPlainText(); }

// ---- trigger ------------------------------------------------------------

TCreateTriggerWizard::TCreateTriggerWizard(QWidget *parent, TSQLDialect dialect, const TDdlName &tableName)
    : QDialog(parent), FDialect(dialect), FTable(tableName)
{
    // The fields show the bare name; the schema stays in FTable and comes back in UpdatePreview.
    const QString table = tableName.Name;
    QVBoxLayout *main = SetUpDialog(this, Tr(QStringLiteral("wz.w_trigger_title")), QStringLiteral("dlgCreateTrigger"));
    AddHeader(main, this, Tr(QStringLiteral("wz.w_trigger_head")), Tr(QStringLiteral("wz.w_trigger_sub")));
    auto *form = new QFormLayout;
    form->setContentsMargins(12, 4, 12, 4);
    main->addLayout(form);
    // For a table ORDERS the suggested name is TRG_ORDERS.
    EditName = new QLineEdit(QStringLiteral("TRG_") + table, this);
    EditName->setObjectName(QStringLiteral("edtTriggerName"));
    EditTable = new QLineEdit(table, this);
    EditTable->setObjectName(QStringLiteral("edtTable"));
    ComboTiming = new QComboBox(this);
    ComboTiming->setObjectName(QStringLiteral("cmbTiming"));
    ComboTiming->addItems(TriggerTimingList(dialect));
    ComboEvent = new QComboBox(this);
    ComboEvent->setObjectName(QStringLiteral("cmbEvent"));
    ComboEvent->addItems(TriggerEventList(dialect));
    ComboTemplate = new QComboBox(this);
    ComboTemplate->setObjectName(QStringLiteral("cmbTemplate"));
    ComboTemplate->addItems(TriggerTemplateNames());
    form->addRow(BoldLabel(Tr(QStringLiteral("wz.w_trigger_name")), this), EditName);
    form->addRow(BoldLabel(Tr(QStringLiteral("wz.w_table")), this), EditTable);
    form->addRow(BoldLabel(Tr(QStringLiteral("wz.w_timing")), this), ComboTiming);
    form->addRow(BoldLabel(Tr(QStringLiteral("wz.w_event")), this), ComboEvent);
    form->addRow(BoldLabel(Tr(QStringLiteral("wz.w_template")), this), ComboTemplate);
    BodyEditor = SqlBox(this, QStringLiteral("memBody"), 6);
    PreviewEditor = SqlBox(this, QStringLiteral("memPreview"), 8);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(12, 0, 12, 0);
    inner->addWidget(BoldLabel(Tr(QStringLiteral("wz.w_trigger_body")), this));
    inner->addWidget(BodyEditor, 1);
    inner->addWidget(BoldLabel(Tr(QStringLiteral("wz.w_preview_live")), this));
    inner->addWidget(PreviewEditor, 1);
    inner->addWidget(OkCancel(this));
    main->addLayout(inner);

    // Starts with the first template, for the event shown in the combo. The event list must be
    // filled by now, and the body is set before its signal is connected.
    BodyEditor->setPlainText(TriggerBodyTemplate(dialect, 0, table, ComboEvent->currentText()));
    connect(EditName, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(EditTable, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(ComboTiming, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    // A new event or timing refreshes the preview only. The body is left alone, so what the user
    // typed there survives; picking a template is what replaces it.
    connect(ComboEvent, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    connect(ComboTemplate, &QComboBox::currentIndexChanged, this, [this] { TemplateChange(); });
    connect(BodyEditor, &QPlainTextEdit::textChanged, this, [this] { UpdatePreview(); });
    UpdatePreview();
}

void TCreateTriggerWizard::TemplateChange()
{
    // Uses the table and event as they are at this moment; a later change of either does not reach
    // back into the body text.
    BodyEditor->setPlainText(TriggerBodyTemplate(FDialect, ComboTemplate->currentIndex(), EditTable->text(), ComboEvent->currentText()));
    UpdatePreview();
}

void TCreateTriggerWizard::UpdatePreview()
{
    // The table as given goes in quoted exactly, which the typed reading keeps as it stands.
    const QString table = EditTable->text() == FTable.Name && !FTable.Name.isEmpty() ? FTable.Sql(FDialect) : EditTable->text();
    PreviewEditor->setPlainText(TriggerPreviewSQL(FDialect, EditName->text(), table, ComboTiming->currentText(),
                                                  ComboEvent->currentText(), BodyEditor->toPlainText()));
}

// ---- procedures ---------------------------------------------------------

namespace {

// The same field means output parameters on Firebird and InterBase, a return type on PostgreSQL,
// and an optional return type elsewhere, so its label depends on the dialect.
QString ReturnsCaption(TSQLDialect d)
{
    if (d == sdFirebird || d == sdInterBase)
        return Tr(QStringLiteral("wz.w_out_params"));
    if (d == sdPostgreSQL)
        return Tr(QStringLiteral("wz.w_ret_type"));
    return Tr(QStringLiteral("wz.w_ret_type_opt"));
}

} // namespace

TCreateProcWizard::TCreateProcWizard(QWidget *parent, TSQLDialect dialect) : QDialog(parent), FDialect(dialect)
{
    QVBoxLayout *main = SetUpDialog(this, Tr(QStringLiteral("wz.w_proc_title")), QStringLiteral("dlgCreateProc"));
    AddHeader(main, this, Tr(QStringLiteral("wz.w_proc_head")), Tr(QStringLiteral("wz.w_proc_sub")));
    auto *form = new QFormLayout;
    form->setContentsMargins(12, 4, 12, 4);
    main->addLayout(form);
    EditProcName = new QLineEdit(QStringLiteral("SP_"), this);
    EditProcName->setObjectName(QStringLiteral("edtProcName"));
    EditReturns = new QLineEdit(this);
    EditReturns->setObjectName(QStringLiteral("edtReturns"));
    form->addRow(BoldLabel(Tr(QStringLiteral("wz.w_proc_name")), this), EditProcName);
    form->addRow(BoldLabel(ReturnsCaption(dialect), this), EditReturns);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(12, 0, 12, 0);
    main->addLayout(inner);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(Tr(QStringLiteral("btn.add_param")), this);
    add->setObjectName(QStringLiteral("btnAddParam"));
    auto *remove = new QPushButton(Tr(QStringLiteral("btn.remove")), this);
    remove->setObjectName(QStringLiteral("btnRemoveParam"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    inner->addLayout(buttons);
    Grid = new TWizardGrid({QStringLiteral("#"), Tr(QStringLiteral("wz.w_col_param")), Tr(QStringLiteral("wz.w_col_direction")), Tr(QStringLiteral("wz.w_col_datatype")), Tr(QStringLiteral("wz.w_col_default"))}, this);
    Grid->setObjectName(QStringLiteral("gridParams"));
    inner->addWidget(Grid, 1);
    // Direction and type each have their own combo, as their lists differ; only one of them is
    // shown at a time.
    auto *dirCombo = new QComboBox(Grid->viewport());
    dirCombo->setObjectName(QStringLiteral("cmbDirection"));
    dirCombo->addItems(ProcDirectionList(dialect));
    dirCombo->hide();
    auto *typeCombo = new QComboBox(Grid->viewport());
    typeCombo->setObjectName(QStringLiteral("cmbType"));
    typeCombo->addItems(ProcTypeList(dialect));
    typeCombo->hide();
    BodyEditor = SqlBox(this, QStringLiteral("memBody"), 6);
    PreviewEditor = SqlBox(this, QStringLiteral("memPreview"), 8);
    inner->addWidget(BoldLabel(Tr(QStringLiteral("wz.w_proc_body")), this));
    inner->addWidget(BodyEditor, 1);
    inner->addWidget(BoldLabel(Tr(QStringLiteral("wz.w_preview_live")), this));
    inner->addWidget(PreviewEditor, 1);
    inner->addWidget(OkCancel(this));

    const QStringList dirs = ProcDirectionList(dialect);
    // value() gives an empty string past the end of the list, so a dialect that offers a single
    // direction leaves the third sample's direction cell blank.
    const QStringList sample[] = {{"p_id", dirs.value(0), "INTEGER"}, {"p_name", dirs.value(0), "VARCHAR(100)"}, {"p_result", dirs.value(1), "INTEGER"}};
    for (int r = 0; r < 3; ++r) {
        Grid->insertRow(r);
        Grid->SetCell(r, 0, QString::number(r + 1));
        // The sample holds columns 1 to 3; column 0 is the number and column 4, the default,
        // starts empty.
        for (int c = 0; c < 3; ++c)
            Grid->SetCell(r, c + 1, sample[r][c]);
        Grid->SetCell(r, 4, QString());
    }
    Grid->resizeColumnsToContents();
    BodyEditor->setPlainText(ProcBodyTemplate(dialect));

    connect(EditProcName, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(EditReturns, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(BodyEditor, &QPlainTextEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(add, &QPushButton::clicked, this, [this] { AddParamClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveParamClick(); });
    connect(Grid, &QTableWidget::cellChanged, this, [this] {
        if (!Grid->Filling)
            UpdatePreview();
    });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this, dirCombo, typeCombo](int row, int col) {
        dirCombo->hide();
        typeCombo->hide();
        // The row is noted for both combos on each move, even while they are hidden; the range
        // check in picked covers the -1 of "no current cell".
        dirCombo->setProperty("row", row);
        typeCombo->setProperty("row", row);
        if (row >= 0 && col == 2)
            Grid->FloatCombo(dirCombo, row, col);
        else if (row >= 0 && col == 3)
            Grid->FloatCombo(typeCombo, row, col);
    });
    auto picked = [this](QComboBox *combo, int col) {
        const int row = combo->property("row").toInt();
        if (row >= 0 && row < Grid->rowCount()) {
            Grid->SetCell(row, col, combo->currentText());
            UpdatePreview();
        }
    };
    connect(dirCombo, &QComboBox::activated, this, [picked, dirCombo] { picked(dirCombo, 2); });
    connect(typeCombo, &QComboBox::activated, this, [picked, typeCombo] { picked(typeCombo, 3); });
    UpdatePreview();
}

void TCreateProcWizard::AddParamClick()
{
    // New parameters take the dialect's first direction, as the first two samples do.
    Grid->AppendEditedRow({QString::number(Grid->rowCount() + 1), QString(), ProcDirectionList(FDialect).value(0),
                           QStringLiteral("INTEGER"), QString()});
    UpdatePreview();
}

void TCreateProcWizard::RemoveParamClick()
{
    if (!Grid->RemoveCurrentRow())
        return;
    UpdatePreview();
}

// Collects the rows and has the builder write the parameter list. The builder receives the returns
// text by pointer and may change it, so this method can alter the EditReturns field as well as
// return a list.
QString TCreateProcWizard::BuildParamList()
{
    std::vector<TProcParam> params;
    for (int r = 0; r < Grid->rowCount(); ++r)
        params.push_back({Grid->Cell(r, 1), Grid->Cell(r, 2), Grid->Cell(r, 3), Grid->Cell(r, 4)});
    QString returns = EditReturns->text();
    const QString list = BuildProcParamList(FDialect, params, &returns);
    // Written back only on a real change, since setText would otherwise move the cursor to the end
    // while the user types. The blocker keeps the write from starting another preview.
    if (returns != EditReturns->text()) {
        const QSignalBlocker block(EditReturns);
        EditReturns->setText(returns);
    }
    return list;
}

// Rebuilds the preview from all fields. The FUpdating guard makes a call that arrives during a
// refresh return at once, so a change made on the way can't recurse.
void TCreateProcWizard::UpdatePreview()
{
    if (FUpdating || !PreviewEditor)
        return;
    FUpdating = true;
    // Must be a step of its own before the call below: it may rewrite EditReturns, and C++ doesn't
    // fix the order in which arguments are evaluated.
    const QString params = BuildParamList();
    PreviewEditor->setPlainText(ProcedurePreviewSQL(FDialect, EditProcName->text(), params, EditReturns->text(), BodyEditor->toPlainText()));
    FUpdating = false;
}

TCreateProcFromBodyWizard::TCreateProcFromBodyWizard(QWidget *parent, TSQLDialect dialect) : QDialog(parent), FDialect(dialect)
{
    QVBoxLayout *main = SetUpDialog(this, Tr(QStringLiteral("wiz.proc_body.title")), QStringLiteral("dlgProcFromBody"));
    AddHeader(main, this, Tr(QStringLiteral("wz.w_pfb_head")), Tr(QStringLiteral("wz.w_pfb_sub")));
    auto *form = new QFormLayout;
    form->setContentsMargins(12, 4, 12, 4);
    main->addLayout(form);
    EditProcName = new QLineEdit(QStringLiteral("SP_"), this);
    EditProcName->setObjectName(QStringLiteral("edtProcName"));
    EditReturns = new QLineEdit(this);
    EditReturns->setObjectName(QStringLiteral("edtReturns"));
    form->addRow(BoldLabel(Tr(QStringLiteral("wz.w_proc_name")), this), EditProcName);
    form->addRow(BoldLabel(ReturnsCaption(dialect), this), EditReturns);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(12, 0, 12, 0);
    main->addLayout(inner);
    BodyMemo = SqlBox(this, QStringLiteral("memBody"), 8);
    PreviewMemo = SqlBox(this, QStringLiteral("memPreview"), 8);
    // Read-only, unlike the preview of TCreateProcWizard, so the result always matches the name,
    // returns and body fields.
    PreviewMemo->setReadOnly(true);
    inner->addWidget(BoldLabel(Tr(QStringLiteral("wz.w_proc_body")), this));
    inner->addWidget(BodyMemo, 1);
    inner->addWidget(BoldLabel(Tr(QStringLiteral("wz.w_preview_live")), this));
    inner->addWidget(PreviewMemo, 1);
    inner->addWidget(OkCancel(this));
    connect(EditProcName, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(EditReturns, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(BodyMemo, &QPlainTextEdit::textChanged, this, [this] { UpdatePreview(); });
    // The signals are already connected here, so setting the body also builds a preview.
    BodyMemo->setPlainText(ProcBodyTemplate(dialect));
    UpdatePreview();
}

// Passes an empty parameter list, as this dialog has no grid for parameters.
void TCreateProcFromBodyWizard::UpdatePreview()
{
    if (!EditProcName || !BodyMemo || !PreviewMemo)
        return;
    PreviewMemo->setPlainText(ProcedurePreviewSQL(FDialect, EditProcName->text(), QString(), EditReturns->text(), BodyMemo->toPlainText()));
}

// ---- drop objects -------------------------------------------------------

TDropWizardForm::TDropWizardForm(QWidget *parent, const std::vector<TDropObjectItem> &items, TSQLDialect dialect,
                                 const QString &connectionName, TPalvenor *explorer)
    : QDialog(parent), FItems(items), FDialect(dialect), FConnectionName(connectionName), FExplorer(explorer)
{
    QVBoxLayout *main = SetUpDialog(this, Tr(QStringLiteral("wz.w_drop_title")) + connectionName, QStringLiteral("dlgDropObjects"));
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 0);
    auto *all = new QPushButton(Tr(QStringLiteral("drop.select_all")), this);
    all->setObjectName(QStringLiteral("btnSelectAll"));
    auto *none = new QPushButton(Tr(QStringLiteral("drop.select_none")), this);
    none->setObjectName(QStringLiteral("btnSelectNone"));
    auto *tables = new QPushButton(Tr(QStringLiteral("drop.tables_only")), this);
    tables->setObjectName(QStringLiteral("btnTablesOnly"));
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("lblCount"));
    bar->addWidget(all);
    bar->addWidget(none);
    bar->addWidget(tables);
    bar->addStretch();
    bar->addWidget(CountLabel);
    main->addLayout(bar);
    auto *split = new QHBoxLayout;
    split->setContentsMargins(12, 4, 12, 4);
    ObjectList = new QListWidget(this);
    ObjectList->setObjectName(QStringLiteral("lstObjects"));
    // One line per item in the same order, so a row number in the list is also an index into
    // FItems; the list must not be sorted or filtered. All lines start unchecked, and nothing is
    // dropped unless the user asks for it.
    for (const TDropObjectItem &it : items) {
        auto *line = new QListWidgetItem(DropItemLineMark(it) + it.Name, ObjectList);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
    }
    ScriptMemo = SqlBox(this, QStringLiteral("memScript"), 16);
    // Read-only, so the script always follows from the check marks and the count in the question
    // matches what is run.
    ScriptMemo->setReadOnly(true);
    split->addWidget(ObjectList, 2);
    split->addWidget(ScriptMemo, 3);
    main->addLayout(split, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(12, 0, 12, 0);
    auto *copy = new QPushButton(Tr(QStringLiteral("drop.copy_editor")), this);
    copy->setObjectName(QStringLiteral("btnCopy"));
    auto *exec = new QPushButton(Tr(QStringLiteral("drop.exec_now")), this);
    exec->setObjectName(QStringLiteral("btnExecute"));
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("lblStatus"));
    StatusLabel->setWordWrap(true);
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    close->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(copy);
    bottom->addWidget(exec);
    bottom->addWidget(StatusLabel, 1);
    bottom->addWidget(close);
    main->addLayout(bottom);
    // Overrides the size from SetUpDialog: wider for the list and script side by side, and lower.
    resize(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 110, fontMetrics().lineSpacing() * 30);

    connect(all, &QPushButton::clicked, this, [this] { SelectAllClick(); });
    connect(none, &QPushButton::clicked, this, [this] { SelectNoneClick(); });
    connect(tables, &QPushButton::clicked, this, [this] { TablesOnlyClick(); });
    connect(copy, &QPushButton::clicked, this, [this] { CopyScriptClick(); });
    connect(exec, &QPushButton::clicked, this, [this] { ExecuteClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // itemChanged also fires for check marks set by code. FApplying filters those out, so only a
    // click by the user spreads to related items.
    connect(ObjectList, &QListWidget::itemChanged, this, [this](QListWidgetItem *line) {
        if (!FApplying)
            ApplyItemCheck(ObjectList->row(line));
    });
    GenerateScript();
}

// Element i tells whether FItems[i] is ticked.
std::vector<bool> TDropWizardForm::Checked() const
{
    std::vector<bool> c;
    for (int i = 0; i < ObjectList->count(); ++i)
        c.push_back(ObjectList->item(i)->checkState() == Qt::Checked);
    return c;
}

// Brings the script and the counter in line with the check marks. It has to be called after every
// change to them, since nothing else updates either. With nothing ticked, DropScript is given a
// text to show instead.
void TDropWizardForm::GenerateScript()
{
    const std::vector<bool> checked = Checked();
    ScriptMemo->setPlainText(DropScript(FItems, checked, FDialect, FConnectionName, Tr(QStringLiteral("drop.no_selection_sql"))));
    const int n = int(std::count(checked.begin(), checked.end(), true));
    // The translated text has a %d for the number, dependents included: a table ticked with two
    // dependents counts as 3.
    CountLabel->setText(Tr(QStringLiteral("drop.selected_count")).replace(QLatin1String("%d"), QString::number(n)));
}

namespace {

// Each change here can raise itemChanged, so callers raise FApplying around the call.
void SetChecks(QListWidget *list, const std::function<bool(int)> &on)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(on(i) ? Qt::Checked : Qt::Unchecked);
}

} // namespace

void TDropWizardForm::SelectAllClick()
{
    // With the flag up the script is built once at the end, not once per item, and no item passes
    // its state on to others half-way.
    FApplying = true;
    SetChecks(ObjectList, [](int) { return true; });
    FApplying = false;
    GenerateScript();
}

void TDropWizardForm::SelectNoneClick()
{
    FApplying = true;
    SetChecks(ObjectList, [](int) { return false; });
    FApplying = false;
    GenerateScript();
}

void TDropWizardForm::TablesOnlyClick()
{
    FApplying = true;
    // Ticks the tables alone: items that depend on a table stay unticked, which the usual link
    // between an owner and its dependents would not allow.
    SetChecks(ObjectList, [this](int i) { return FItems[size_t(i)].Kind == dokTable && !FItems[size_t(i)].IsDependent; });
    FApplying = false;
    GenerateScript();
}

// Carries a click over to related items. Dependents must stand directly after their owner, because
// both loops stop at the first item with another owner. With an owner at 4 and dependents at 5 and
// 6, ticking 4 ticks all three; unticking 6 then unticks 4 and leaves 5; ticking 6 again ticks 4.
void TDropWizardForm::ApplyItemCheck(int index)
{
    if (index < 0 || index >= int(FItems.size()))
        return;
    FApplying = true;
    const TDropObjectItem &it = FItems[size_t(index)];
    // A dependent sets its owner, which is ticked only while all its dependents are. The scan
    // starts right after the owner, so the clicked item is included.
    if (it.IsDependent && it.OwnerIndex >= 0) {
        bool all = true;
        for (int j = it.OwnerIndex + 1; j < int(FItems.size()) && FItems[size_t(j)].IsDependent && FItems[size_t(j)].OwnerIndex == it.OwnerIndex; ++j)
            all = all && ObjectList->item(j)->checkState() == Qt::Checked;
        ObjectList->item(it.OwnerIndex)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    } else {
        // An owner hands its own state down to its dependents; an item without any changes nothing
        // else.
        const Qt::CheckState state = ObjectList->item(index)->checkState();
        for (int j = index + 1; j < int(FItems.size()) && FItems[size_t(j)].IsDependent && FItems[size_t(j)].OwnerIndex == index; ++j)
            ObjectList->item(j)->setCheckState(state);
    }
    FApplying = false;
    GenerateScript();
}

void TDropWizardForm::CopyScriptClick()
{
    const QString script = ScriptMemo->toPlainText().trimmed();
    // With nothing ticked the box holds a notice and not a script, so it is compared with that
    // text to keep the notice from being copied.
    if (script.isEmpty() || script == Tr(QStringLiteral("drop.no_selection_sql")).trimmed()) {
        StatusLabel->setText(Tr(QStringLiteral("drop.no_selection")));
        return;
    }
    // A tab of its own, so the text the user has in the editor stays.
    if (FExplorer && FExplorer->Editor) {
        // The new tab is put in the active connection's group, or given -1 when there is no active
        // slot.
        const TConnectionSlot *slot = FExplorer->ActiveSlot();
        FExplorer->Editor->AddTab(QStringLiteral("DROP"), script, slot ? slot->GroupId : -1);
        StatusLabel->setText(Tr(QStringLiteral("drop.copied_editor")));
    } else {
        QApplication::clipboard()->setText(script);
        StatusLabel->setText(Tr(QStringLiteral("drop.copied_clipboard")));
    }
    StatusLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0x60C060)));
}

void TDropWizardForm::ExecuteClick()
{
    const std::vector<bool> checked = Checked();
    const int n = int(std::count(checked.begin(), checked.end(), true));
    if (n == 0) {
        StatusLabel->setText(Tr(QStringLiteral("drop.no_selection")));
        return;
    }
    // The question names the number of objects and the connection, and anything but Yes leaves the
    // database untouched.
    const QString question = Tr(QStringLiteral("drop.confirm_pre")) + QString::number(n) + Tr(QStringLiteral("drop.confirm_mid")) + FConnectionName
        + Tr(QStringLiteral("drop.confirm_suf"));
    if (AskQuestion(this, Tr(QStringLiteral("app.name")), question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    TDBConnection *conn = FExplorer ? FExplorer->ActiveConnection() : nullptr;
    TDropRunResult r;
    // A missing connection is turned into a failed result with nothing done, so it takes the same
    // path to the status line as an error from the server.
    if (conn)
        r = RunDropScript(*conn, ScriptMemo->toPlainText(), this);
    else {
        r.Ok = false;
        r.Error = Tr(QStringLiteral("msg.not_connected"));
    }
    if (!r.Ok) {
        QString text = Tr(QStringLiteral("drop.partial"));
        // The text has two %d in a fixed order: statements done, then failed. Each replacement
        // removes the first one left, so the second call finds the next. With 3 done they become 3
        // and 1; the run is reported as having stopped at one failure.
        text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(r.Done));
        text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(1));
        text += r.Error;
        if (!r.FailedStatement.isEmpty())
            text += QStringLiteral(" [") + r.FailedStatement + QLatin1Char(']');
        StatusLabel->setText(text);
        StatusLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0x4466FF)));
    } else {
        StatusLabel->setText(Tr(QStringLiteral("drop.completed")).replace(QLatin1String("%d"), QString::number(r.Done)));
        StatusLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0x60C060)));
    }
    // Also after a failure, because statements before the failing one may already have removed
    // objects that the tree still shows.
    if (FExplorer)
        FExplorer->RebuildTree();
}

// ---- launchers ----------------------------------------------------------

bool ShowCreateTableWizard(TPalvenor *explorer, QString &sql, bool &executed)
{
    // Works without an explorer too: the dialog then has no parent, uses the standard dialect and
    // has its run button disabled.
    TCreateTableWizard w(explorer ? explorer->window() : nullptr, explorer, explorer ? explorer->ActiveConnection() : nullptr,
                         explorer ? explorer->ActiveDialect() : sdStandard);
    if (w.exec() != QDialog::Accepted)
        return false;
    // Reached through OK and through run-and-close alike, so callers must look at executed before
    // running the SQL themselves. After a cancel neither argument is touched.
    sql = w.ResultSQL();
    executed = w.Executed;
    return true;
}

bool ShowAlterTableWizard(TPalvenor *explorer, const TDdlName &table, QString &sql, bool &executed)
{
    TDBConnection *conn = explorer ? explorer->ActiveConnection() : nullptr;
    const TSQLDialect d = explorer ? explorer->ActiveDialect() : sdStandard;
    std::vector<TAlterColumnDef> cols;
    std::optional<TSqliteTable> sqlite;
    // Without an open connection the read is skipped and the wizard opens with an empty grid.
    if (conn && conn->Connected()) {
        QString error, openError;
        bool read = false;
        // opened says whether the worker could do its job, read whether the columns came back.
        // They have separate error texts, and the message below picks the one that belongs to the
        // step that failed.
        const bool opened = RunCatalogReadOffThread(explorer, *conn, [&](const TDBConnection &c) {
            read = ReadAlterColumns(c, d, table, cols, &error);
            // A SQLite column change rebuilds the table; without its definition the wizard says so.
            if (read && d == sdSQLite && ReadSqliteTable(c, table, sqlite.emplace(), nullptr) == false)
                sqlite.reset();
        }, &openError);
        if (!opened || !read) {
            ShowError(explorer, Tr(QStringLiteral("app.name")), opened ? error : openError);
            return false;
        }
    }
    // The wizard copies the columns and the SQLite definition, so both locals serve only to hand
    // them over.
    TAlterTableWizard w(explorer ? explorer->window() : nullptr, explorer, cols, conn, d, table, sqlite ? &*sqlite : nullptr);
    if (w.exec() != QDialog::Accepted)
        return false;
    sql = w.ResultSQL();
    executed = w.Executed;
    return true;
}

bool ShowCreateTriggerWizard(TPalvenor *explorer, const TDdlName &table, QString &sql)
{
    // This dialog cannot run its script, so there is no executed flag; the SQL is always left to
    // the caller.
    TCreateTriggerWizard w(explorer ? explorer->window() : nullptr, explorer ? explorer->ActiveDialect() : sdStandard, table);
    if (w.exec() != QDialog::Accepted)
        return false;
    sql = w.PreviewEditor->toPlainText();
    return true;
}

bool ShowCreateProcWizard(TPalvenor *explorer, QString &sql)
{
    TCreateProcWizard w(explorer ? explorer->window() : nullptr, explorer ? explorer->ActiveDialect() : sdStandard);
    if (w.exec() != QDialog::Accepted)
        return false;
    sql = w.PreviewEditor->toPlainText();
    return true;
}

bool ShowCreateProcFromBodyWizard(TPalvenor *explorer, QString &sql)
{
    TCreateProcFromBodyWizard w(explorer ? explorer->window() : nullptr, explorer ? explorer->ActiveDialect() : sdStandard);
    // A blank preview counts as a cancel, so true always comes with some text.
    if (w.exec() != QDialog::Accepted || w.PreviewMemo->toPlainText().trimmed().isEmpty())
        return false;
    sql = w.PreviewMemo->toPlainText();
    return true;
}

void ShowDropObjectsWizard(TPalvenor *explorer)
{
    TDBConnection *conn = explorer ? explorer->ActiveConnection() : nullptr;
    if (!conn || !conn->Connected()) {
        ShowMessage(explorer, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_active_conn")));
        return;
    }
    // Taken once, so the list is read and the script written for the same dialect.
    const TSQLDialect d = explorer->ActiveDialect();
    std::vector<TDropObjectItem> items;
    QString error, openError;
    bool read = false;
    const bool opened = RunCatalogReadOffThread(explorer, *conn, [&](const TDBConnection &c) { read = ReadDropObjects(c, d, items, &error); }, &openError);
    // The form opens only on a complete read; a partial list is never offered for dropping.
    if (!opened || !read) {
        ShowError(explorer, Tr(QStringLiteral("app.name")), opened ? error : openError);
        return;
    }
    if (items.empty()) {
        ShowMessage(explorer, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("tree.localsql.notables")));
        return;
    }
    const TConnectionSlot *slot = explorer->ActiveSlot();
    // The slot's name is preferred for the title and the question, with the connection's own name
    // as the fallback.
    TDropWizardForm w(explorer->window(), items, d, slot ? slot->Name : conn->ConnectionName, explorer);
    w.exec();
}

} // namespace qv
