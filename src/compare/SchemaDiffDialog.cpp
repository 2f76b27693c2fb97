/*
 * Compares the explorer's stored schema model of the active connection with a fresh read of its
 * live catalogue and shows the differences in a window, from which they can be run or exported.
 * The compare command stops with a message when the connection, the model or the live read is not
 * there, and opens the window only when there are entries. The window works on the caller's entry
 * list by reference, so the grid, the run and the export all draw on the same entries. A second
 * command opens the tag compare over the connected connections.
 */
#include "compare/SchemaDiffDialog.h"

#include "compare/CompareRead.h"
#include "compare/DBTagCompareDialog.h"
#include "compare/SchemaScriptRun.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// Any kind other than 0 and 1 reads as MODIFY; the words are fixed and not translated.
QString KindText(int kind) { return kind == 0 ? QStringLiteral("ADD") : kind == 1 ? QStringLiteral("DROP") : QStringLiteral("MODIFY"); }

// Each row as high as its statement, which is the one cell of several lines: one row of
// each line count is measured, the others take its height.
void FitRowHeights(QTableWidget *grid, const std::vector<TSchemaDiffEntry> &entries)
{
    // The key is the number of line breaks, so a three-line statement is stored under 2. With word
    // wrap off in the grid, equal keys mean equal heights.
    QHash<qsizetype, int> heightOf; // by line count
    for (int i = 0; i < int(entries.size()); ++i) {
        const qsizetype lines = entries[size_t(i)].DDL.count(QLatin1Char('\n'));
        if (const auto h = heightOf.constFind(lines); h != heightOf.cend()) {
            grid->setRowHeight(i, *h);
        } else {
            // Measuring a row is the costly step, so it happens once per line count: 5000 one-line
            // statements need a single measurement.
            grid->resizeRowToContents(i);
            heightOf.insert(lines, grid->rowHeight(i));
        }
    }
}

} // namespace

// FEntries is a reference to the caller's vector and FConnection is not owned: both must outlive
// the window.
TSchemaDiffDialog::TSchemaDiffDialog(QWidget *owner, const std::vector<TSchemaDiffEntry> &entries,
                                     TDBConnection *connection, TSQLDialect dialect, const QString &connectionName,
                                     const QStringList &notCompared)
    : QDialog(owner), FEntries(entries), FConnection(connection), FDialect(dialect), FConnectionName(connectionName)
{
    setWindowTitle(Tr(QStringLiteral("sc.diff_title")));
    setSizeGripEnabled(true);
    auto *root = new QVBoxLayout(this);
    int added = 0, removed = 0, changed = 0;
    // The conditional picks the counter itself, not its value, and the increment applies to it.
    // Kinds 0, 0, 1, 2 give 2 added, 1 removed, 1 changed and 4 in total.
    for (const TSchemaDiffEntry &e : entries)
        ++(e.Kind == 0 ? added : e.Kind == 1 ? removed : changed);
    CountsLabel = new QLabel(Fmt(Tr(QStringLiteral("sc.diff_counts")), added, removed, changed, int(entries.size())), this);
    CountsLabel->setStyleSheet(QStringLiteral("color:%1;").arg(TColorToQColor(0x8090A0).name()));
    root->addWidget(CountsLabel);

    Grid = new QTableWidget(int(entries.size()), 4, this);
    Grid->setHorizontalHeaderLabels({Tr(QStringLiteral("sc.col_type")), Tr(QStringLiteral("sc.col_object")),
                                     Tr(QStringLiteral("sc.col_name")), Tr(QStringLiteral("sc.col_ddl"))});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without wrapping a row's height depends only on the line breaks in its statement, which
    // FitRowHeights relies on.
    Grid->setWordWrap(false);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setVisible(false);
    Grid->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (int i = 0; i < int(entries.size()); ++i) {
        const TSchemaDiffEntry &e = entries[size_t(i)];
        // The order of the cells must match the header labels set above.
        const QStringList cells{KindText(e.Kind), e.ObjectType, e.ObjectName, e.DDL};
        for (int c = 0; c < 4; ++c)
            Grid->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    // The widths come from the first rows, not from thousands of them.
    Grid->horizontalHeader()->setResizeContentsPrecision(200);
    Grid->resizeColumnsToContents();
    // Needs the cells filled in and the grid's font set, since it measures real rows.
    FitRowHeights(Grid, entries);
    root->addWidget(Grid, 1);

    auto *bar = new QHBoxLayout;
    ApplyButton = new QPushButton(Tr(QStringLiteral("sc.btn_apply_add")), this);
    ExportButton = new QPushButton(Tr(QStringLiteral("sc.btn_export")), this);
    CloseButton = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    LiveDropsCheck = new QCheckBox(Tr(QStringLiteral("sc.opt_live_drops")), this);
    NoteLabel = new QLabel(Tr(QStringLiteral("sc.drop_note")), this);
    NoteLabel->setStyleSheet(QStringLiteral("color:%1;").arg(TColorToQColor(0x4060FF).name()));
    NoteLabel->setWordWrap(true);
    // Buttons in a QDialog are auto-default, so Enter could otherwise press one of them, and the
    // first one runs statements on the database.
    for (QPushButton *b : {ApplyButton, ExportButton, CloseButton})
        b->setAutoDefault(false);
    bar->addWidget(ApplyButton);
    bar->addWidget(ExportButton);
    bar->addWidget(LiveDropsCheck);
    bar->addStretch(1);
    bar->addWidget(CloseButton);
    root->addLayout(bar);
    root->addWidget(NoteLabel);
    // The label is always created, so the pointer is valid even when there is nothing to name; it
    // is then just hidden.
    NotComparedLabel = new QLabel(Tr(QStringLiteral("tc.nc_heading")) + QLatin1Char('\n') + notCompared.join(QLatin1Char('\n')), this);
    NotComparedLabel->setWordWrap(true);
    NotComparedLabel->setVisible(!notCompared.isEmpty());
    root->addWidget(NotComparedLabel);

    connect(ApplyButton, &QPushButton::clicked, this, &TSchemaDiffDialog::OnApplyClick);
    connect(ExportButton, &QPushButton::clicked, this, &TSchemaDiffDialog::OnExportClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(820, 580);
}

// Runs the statements SchemaDiffStatements picks from the entries, after a confirmation that gives
// their number and the connection's name.
void TSchemaDiffDialog::OnApplyClick()
{
    if (!FConnection || !FConnection->Connected()) {
        ShowWarning(this, windowTitle(), Tr(QStringLiteral("sc.no_connection")));
        return;
    }
    // The list is taken once, so the number the user confirms is the number handed to the run.
    const QStringList statements = SchemaDiffStatements(FEntries);
    if (AskQuestion(this, windowTitle(), Fmt(Tr(QStringLiteral("sc.apply_confirm_all")), int(statements.size()), FConnectionName)) !=
        QMessageBox::Yes)
        return;
    const TSchemaRunReport run = RunSchemaStatementsOffThread(this, FConnection, FDialect, statements);
    if (run.Ok())
        ShowMessage(this, windowTitle(), SchemaRunSummary(run));
    else
        ShowError(this, windowTitle(), SchemaRunSummary(run));
    // The window closes after a failed or cancelled run too: its entries were worked out before
    // the run and may no longer match the database.
    accept();
}

void TSchemaDiffDialog::OnExportClick()
{
    QString path = AskSaveFileName(this, windowTitle(), QStringLiteral("SQL Script (*.sql)"), QStringLiteral("schema_migration.sql"));
    if (path.isEmpty())
        return;
    // Only a name without any suffix gets one: "changes" becomes "changes.sql", while
    // "changes.txt" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".sql");
    QString error;
    // The three leading bytes are the UTF-8 byte order mark, by which editors recognise the
    // encoding. The check box decides whether the removals are written as live statements.
    if (!WriteFileAtomically(path, QByteArray("\xEF\xBB\xBF") + SchemaDiffScript(FEntries, LiveDropsCheck->isChecked()).toUtf8(),
                             &error)) {
        ShowError(this, windowTitle(), error);
        return;
    }
    ShowMessage(this, windowTitle(), Tr(QStringLiteral("sc.script_saved")) + path);
}

void RunSchemaCompareCommand(QWidget *owner, TPalvenor *explorer, TExplorerSchemaModel *models)
{
    const QString title = Tr(QStringLiteral("dlg.schema_compare"));
    TConnectionSlot *slot = explorer ? explorer->ActiveSlot() : nullptr;
    if (!slot || !slot->Connection || !slot->Connection->Connected()) {
        ShowMessage(owner, title, Tr(QStringLiteral("sc.connect_first")));
        return;
    }
    TDBConnection *conn = slot->Connection;
    const TDBTagSnapshot *model = models ? models->ModelFor(conn) : nullptr;
    // No model yet: a read is started unless one is under way, and the command ends here. The user
    // has to call it again once the model has been read.
    if (!model) {
        if (models && !models->Reading(conn))
            models->Request(conn);
        ShowMessage(owner, title, Tr(QStringLiteral("sc.model_pending")));
        return;
    }
    if (!model->Ok) {
        ShowError(owner, title, Tr(QStringLiteral("sc.err_schema_compare")) + model->Error);
        return;
    }
    TDBTagSide side;
    side.Connection = conn;
    side.DisplayName = slot->Name;
    // The compare runs beside the window after the read, on a copy of the model, which a
    // capture of it may replace meanwhile.
    const TSQLDialect dialect = slot->Dialect == sdStandard ? DetectConnectionDialect(conn) : slot->Dialect;
    const TDBTagSnapshot modelCopy = *model;
    std::vector<TSchemaDiffEntry> entries;
    QStringList notCompared;
    // Set by the compare step and used only when there are no entries, to choose between the plain
    // and the qualified "in sync" message.
    bool held = false;
    // One side goes in, so one snapshot comes back. The callback writes to the locals above by
    // reference, and they are used only after this call has returned and the read has proved Ok.
    const TDBTagSnapshot live =
        ReadSnapshotsOffThread(owner, {side}, TDBTagReadParts::All, [&](const std::vector<TDBTagSnapshot> &read) {
            entries = BuildSchemaDiff(modelCopy, read[0], dialect);
            notCompared = SchemaDiffNotCompared(modelCopy, read[0]);
            held = TagUncomparedCount(modelCopy, read[0]) > 0;
        }).front();
    if (!live.Ok) {
        // A read the user cancelled ends without a message.
        if (!live.Cancelled)
            ShowError(owner, title, Tr(QStringLiteral("sc.err_schema_compare")) + live.Error);
        return;
    }
    // "No differences" holds only for what was compared: the rest is named.
    if (entries.empty()) {
        const QString rest = notCompared.isEmpty() ? QString()
                                                   : QStringLiteral("\n\n") + Tr(QStringLiteral("tc.nc_heading")) + QLatin1Char('\n') +
                                                         notCompared.join(QLatin1Char('\n'));
        // A database holding what the compare does not read is never called in sync.
        ShowMessage(owner, title, Tr(held ? QStringLiteral("sc.in_sync_except") : QStringLiteral("sc.in_sync")) + rest);
        return;
    }
    // The dialog refers to entries, which stays alive because exec() returns only when the window
    // has closed.
    TSchemaDiffDialog dialog(owner, entries, conn, dialect, slot->Name, notCompared);
    dialog.exec();
}

// Needs at least two connected connections, as one has nothing to be compared with.
void RunTagCompareCommand(QWidget *owner, TPalvenor *explorer, const std::function<void(const QString &)> &sendScript)
{
    std::vector<TDBConnection *> connections;
    QStringList names;
    if (!explorer || explorer->GetConnectedConnections(&connections, &names) < 2) {
        ShowMessage(owner, Tr(QStringLiteral("tc.dialog_title")), Tr(QStringLiteral("sc.no_connections")));
        return;
    }
    TDBTagCompareDialog dialog(owner, &connections, &names, explorer->ActiveDialect());
    // Has to be set before exec(), which blocks until the dialog is closed.
    dialog.OnSendScript = sendScript;
    dialog.exec();
}

} // namespace qv
