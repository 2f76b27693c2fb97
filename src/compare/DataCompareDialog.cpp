/*
 * Compares one table on two connections, shows the differing rows side by side, and makes a script
 * that brings the target in line, to edit, save, send to the editor or run. CompareClick resolves
 * both sides and runs the compare, on a worker thread when both connections can be copied and in
 * place otherwise; either way Finish stores the outcome in FState. The grid model holds only a
 * pointer to FState and a list of visible row positions, so RefreshResultGrid must follow each
 * change to the rows or the filter. RunClick follows the same pattern for the script and ends in
 * FinishSync. FRunning keeps compares and script runs apart, and each gets a new cancel group that
 * its worker shares.
 */
#include "compare/DataCompareDialog.h"

#include "editor/EditorText.h"
#include "editor/results/CellDelegate.h"
#include "explorer/ExplorerTree.h"
#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/CancelGroup.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/ConnectionNative.h"
#include "platform/Dialogs.h"
#include "platform/OffThread.h"
#include "platform/SafeFormat.h"
#include "platform/ScriptSplit.h"
#include "platform/UiFont.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrent>
#include <mutex>

namespace qv {

namespace {

QString T(const char *key) { return Tr(QString::fromLatin1(key)); }

// The shades of the result grid by cell code.
TColor CodeColour(int code)
{
    // A code is the row's Kind times ten, plus 1 for a changed target cell. A row of Kind 2 gives
    // 20, which matches none of the three tests and gets the last shade, while its changed cell
    // gives 21 and the stronger one.
    if (code >= 20 && code <= 29 && code % 10 == 1)
        return 0xFFC040;
    if (code >= -9 && code <= 9)
        return 0xDFF2BF;
    if (code >= 10 && code <= 19)
        return 0xFFBABA;
    return 0xFFEAA0;
}

// The sync script of a completed run, made on the run's own thread: one of many rows takes a second or more.
void AddSyncScript(TDCRunResult &r, const TDCSide &target)
{
    // A run that failed or was cancelled keeps its default, empty script, so no statements are
    // built from a partial set of rows.
    if (r.Status == TDCRunStatus::Completed)
        r.Script = DCSyncScript(r, target);
}

} // namespace

// ---------------------------------------------------------------- result grid

TDCResultModel::TDCResultModel(const TDCState *state, QObject *parent) : QAbstractTableModel(parent), FState(state) {}

// FVisible holds positions into Result.Rows, not copies. data() looks rows up through it without
// checking them against Rows, so a list kept after the rows were replaced could point past their
// end.
void TDCResultModel::RefreshResultGrid()
{
    beginResetModel();
    FVisible.clear();
    const std::vector<TDCDiffRow> &rows = FState->Result.Rows;
    for (int i = 0; i < int(rows.size()); ++i) {
        const int k = rows[size_t(i)].Kind;
        // The filter numbers are the indexes of the dialog's filter box: 0 all, 1 added, 2
        // removed, 3 different. Reordering the entries there changes what is shown here.
        const bool show = FState->Filter == 0 || (FState->Filter == 1 && k == dkSourceOnly)
                          || (FState->Filter == 2 && k == dkTargetOnly) || (FState->Filter == 3 && k == dkDifferent);
        if (show)
            FVisible.push_back(i);
    }
    endResetModel();
}

int TDCResultModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(FVisible.size()); }

int TDCResultModel::columnCount(const QModelIndex &parent) const
{
    // The status column, then every source column, then every target column. With 3 compared
    // columns that makes 7: status at 0, source at 1 to 3, target at 4 to 6.
    return parent.isValid() ? 0 : 1 + 2 * int(FState->Result.Columns.size());
}

QVariant TDCResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(FVisible.size()))
        return {};
    const TDCDiffRow &r = FState->Result.Rows[size_t(FVisible[size_t(index.row())])];
    const int n = int(FState->Result.Columns.size());
    const int col = index.column();
    // With n = 3, column 5 is on the target side and i = 5 - 3 - 1 = 1, the second compared
    // column; column 2 is on the source side and also gives i = 1.
    const bool target = col > n;
    const int i = target ? col - n - 1 : col - 1;
    const TDCValues &values = target ? r.TargetValues : r.SourceValues;
    // Null for the status column, where i is -1, and for the side on which the row does not exist,
    // since its value list is empty. Those cells show blank instead of NULL.
    const TDCValue *value = col > 0 && i < int(values.size()) ? &values[size_t(i)] : nullptr;
    int code = r.Kind * 10;
    // Only the target's half marks the changed cells; the source's half keeps the plain shade of
    // the row.
    if (target && r.Kind == dkDifferent && i < int(r.Changed.size()) && r.Changed[size_t(i)])
        code += 1;
    switch (role) {
    case Qt::DisplayRole:
        if (col == 0)
            return r.Kind == dkSourceOnly ? T("dc.status_added")
                                          : (r.Kind == dkTargetOnly ? T("dc.status_removed") : T("dc.status_different"));
        return value ? DCDisplayText(*value) : QString();
    case CodeRole: return code;
    case Qt::BackgroundRole: return TColorToQColor(CodeColour(code));
    // The shades are light whatever the style, so the text stays dark on them.
    case Qt::ForegroundRole: return TColorToQColor(value && value->IsNull() ? 0x707070 : 0x202020);
    case Qt::FontRole:
        // Italics, with the lighter text colour above, set a NULL apart from a text value that
        // reads the same. A blank cell of a missing row has no value and gets neither.
        if (value && value->IsNull()) {
            QFont f = UiFont();
            f.setItalic(true);
            return f;
        }
        return {};
    // The key is shown as a tooltip on the status cell, so a row can be identified without
    // scrolling to its key columns.
    case Qt::ToolTipRole: return col == 0 ? r.Key : QVariant();
    default: return {};
    }
}

QVariant TDCResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role == Qt::FontRole)
        return UiFont(0, true);
    if (role != Qt::DisplayRole)
        return {};
    const int n = int(FState->Result.Columns.size());
    if (section == 0)
        return T("dc.col_status");
    // The status takes section 0, so compared column k sits at section k + 1 on the source side
    // and at n + k + 1 on the target side.
    if (section <= n)
        return QStringLiteral("S:") + FState->Result.Columns[section - 1];
    const int i = section - n - 1;
    // The target may name a paired column differently, so its own list is used; a position that
    // list lacks gets the bare prefix.
    return QStringLiteral("T:") + (i < FState->Result.TargetColumns.size() ? FState->Result.TargetColumns[i] : QString());
}

// ---------------------------------------------------------------- dialog

TDataCompareDialog::TDataCompareDialog(std::vector<TDCConnectionChoice> connections,
                                       std::function<void(const QString &, int)> sendToEditor, QWidget *parent)
    : QDialog(parent), FConnections(std::move(connections)), FSendToEditor(std::move(sendToEditor))
{
    setWindowTitle(T("dc.dialog_title"));
    setSizeGripEnabled(true);
    auto *root = new QVBoxLayout(this);

    auto *connBar = new QHBoxLayout;
    for (int side = 0; side < 2; ++side) {
        connBar->addWidget(new QLabel(T(side == 0 ? "dc.source" : "dc.target"), this));
        FConn[side] = new QComboBox(this);
        FConn[side]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const TDCConnectionChoice &c : FConnections)
            FConn[side]->addItem(c.Name);
        FTable[side] = new QComboBox(this);
        // A name can be typed as well as picked, which is what remains when the tables could not
        // be listed. NoInsert keeps typed names out of the list, so it holds just what the
        // catalogue returned.
        FTable[side]->setEditable(true);
        FTable[side]->setInsertPolicy(QComboBox::NoInsert);
        FTable[side]->setMinimumContentsLength(18);
        FTable[side]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        connBar->addWidget(FConn[side]);
        connBar->addWidget(FTable[side], 1);
        connBar->addSpacing(fontMetrics().horizontalAdvance(QLatin1Char('M')));
    }
    connBar->addWidget(new QLabel(T("dc.row_limit"), this));
    FRowLimit = new QLineEdit(QStringLiteral("2000"), this);
    FRowLimit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    connBar->addWidget(FRowLimit);
    root->addLayout(connBar);
    if (!FConnections.empty()) {
        FConn[0]->setCurrentIndex(0);
        // With two or more connections the dialog starts on two different ones; with a single one,
        // both sides use it and two of its tables can be compared.
        FConn[1]->setCurrentIndex(FConnections.size() >= 2 ? 1 : 0);
    }

    auto *compareBar = new QHBoxLayout;
    FCompare = new QPushButton(T("dc.btn_compare"), this);
    FCancelBtn = new QPushButton(T("btn.cancel"), this);
    FCancelBtn->setEnabled(false);
    compareBar->addWidget(FCompare);
    compareBar->addWidget(FCancelBtn);
    compareBar->addSpacing(fontMetrics().horizontalAdvance(QLatin1Char('M')));
    compareBar->addWidget(new QLabel(T("dc.filter_label"), this));
    FFilter = new QComboBox(this);
    FFilter->addItems({T("dc.filter_all"), T("dc.filter_added"), T("dc.filter_removed"), T("dc.filter_different")});
    FFilter->setCurrentIndex(0);
    compareBar->addWidget(FFilter);
    const QString secondary = QStringLiteral("color:%1;").arg(TColorToQColor(DialogPalette::SecondaryTextTools).name());
    FStats = new QLabel(this);
    FStats->setStyleSheet(secondary);
    compareBar->addWidget(FStats);
    FProgress = new QLabel(this);
    FProgress->setStyleSheet(secondary);
    compareBar->addWidget(FProgress);
    compareBar->addStretch(1);
    root->addLayout(compareBar);
    FNote = new QLabel(this);
    FNote->setStyleSheet(secondary);
    FNote->setWordWrap(true);
    FNote->hide();
    root->addWidget(FNote);

    auto *split = new QSplitter(Qt::Vertical, this);
    // The model keeps the address of FState, so the dialog changes that object in place and never
    // has to hand the model a new one.
    FModel = new TDCResultModel(&FState, this);
    FGrid = new QTableView(split);
    FGrid->setModel(FModel);
    FGrid->setItemDelegate(new TCellDelegate(FGrid));
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->horizontalHeader()->setDefaultSectionSize(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 10);
    FGrid->verticalHeader()->hide();
    auto *scriptPanel = new QWidget(split);
    auto *scriptLayout = new QVBoxLayout(scriptPanel);
    scriptLayout->setContentsMargins(0, 0, 0, 0);
    auto *scriptBar = new QHBoxLayout;
    scriptBar->addWidget(new QLabel(T("dc.sync_script"), scriptPanel));
    FSend = new QPushButton(T("dc.btn_to_editor"), scriptPanel);
    // Without a callback, as when the explorer has no editor, the button stays off.
    FSend->setEnabled(bool(FSendToEditor));
    FSave = new QPushButton(T("dc.btn_save"), scriptPanel);
    FRun = new QPushButton(T("dc.btn_run"), scriptPanel);
    FScriptStats = new QLabel(scriptPanel);
    FScriptStats->setStyleSheet(secondary);
    scriptBar->addWidget(FSend);
    scriptBar->addWidget(FSave);
    scriptBar->addWidget(FRun);
    scriptBar->addWidget(FScriptStats);
    scriptBar->addStretch(1);
    scriptLayout->addLayout(scriptBar);
    FScript = new QPlainTextEdit(scriptPanel);
    FScript->setFont(MonoFont(9));
    FScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    scriptLayout->addWidget(FScript);
    split->addWidget(FGrid);
    split->addWidget(scriptPanel);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);

    // The compare's watcher is connected anew for each run, because its handler carries that run's
    // target. The sync watcher needs nothing of the kind and is connected once, below.
    FWatcher = new QFutureWatcher<TDCRunResult>(this);
    FSyncWatcher = new QFutureWatcher<TDCSyncReport>(this);
    connect(FSyncWatcher, &QFutureWatcher<TDCSyncReport>::finished, this, [this] { FinishSync(FSyncWatcher->result()); });
    // Needs FModel, which supplies the number of visible rows.
    UpdateStats();
    FStats->clear(); // empty until the first compare

    for (int side = 0; side < 2; ++side) {
        // The start indexes were set before this connection was made, so each side's tables are
        // listed once here, by the direct call, and afterwards on each change.
        connect(FConn[side], &QComboBox::currentIndexChanged, this, [this, side] { ConnectionChange(side); });
        ConnectionChange(side);
    }
    connect(FCompare, &QPushButton::clicked, this, &TDataCompareDialog::CompareClick);
    connect(FCancelBtn, &QPushButton::clicked, this, &TDataCompareDialog::CancelClick);
    connect(FFilter, &QComboBox::currentIndexChanged, this, &TDataCompareDialog::FilterChange);
    connect(FSend, &QPushButton::clicked, this, &TDataCompareDialog::SendToEditorClick);
    connect(FSave, &QPushButton::clicked, this, &TDataCompareDialog::SaveClick);
    connect(FRun, &QPushButton::clicked, this, &TDataCompareDialog::RunClick);

    // The size follows the font but takes at most nine tenths of the screen's available area; 1600
    // by 1000 stands in when there is no screen to ask.
    const QSize avail = screen() ? screen()->availableSize() : QSize(1600, 1000);
    resize(std::min(avail.width() * 9 / 10, fontMetrics().horizontalAdvance(QLatin1Char('M')) * 110),
           std::min(avail.height() * 9 / 10, fontMetrics().height() * 42));
}

TDataCompareDialog::~TDataCompareDialog()
{
    // The worker reads through this dialog's state; it must end first, unless it was
    // left during a login, after which it reaches nothing of the dialog's.
    const bool left = FCancel && FCancel->CancelAndLeave();
    if (FWatcher && FWatcher->isRunning() && !left)
        FWatcher->waitForFinished();
    // A script run is waited for even when the cancel group reported that it was left.
    if (FSyncWatcher && FSyncWatcher->isRunning())
        FSyncWatcher->waitForFinished();
    // The override cursor belongs to the application, not to the dialog, so a dialog destroyed
    // during a run must take its own off again.
    if (FRunning)
        QApplication::restoreOverrideCursor();
}

// Escape or closing the window during a run only asks for the cancel; the dialog stays open and a
// second attempt closes it once the run has ended. In the in-place runs this also keeps the dialog
// open while their code is still on the stack.
void TDataCompareDialog::reject()
{
    if (FRunning) {
        CancelClick();
        return;
    }
    QDialog::reject();
}

void TDataCompareDialog::ConnectionChange(int side)
{
    const int i = FConn[side]->currentIndex();
    if (i < 0 || i >= int(FConnections.size()))
        return;
    // Cleared before anything can fail, so a side that is not connected or cannot be listed does
    // not keep the tables of the previous connection. DCResolveTable would match typed names
    // against those.
    FTable[side]->clear();
    FListed[side].clear();
    TDBConnection *conn = FConnections[size_t(i)].Connection;
    if (!conn || !conn->Connected())
        return;
    QString error;
    std::vector<TDCTableEntry> listed;
    QString openError;
    const bool opened = RunCatalogReadOffThread(
        this, *conn, [&](const TDBConnection &c) { listed = DCListTables(c.Database(), c.Dialect(), &error); }, &openError);
    // Two kinds of failure share one message: the read could not be started, which replaces error
    // here, or the listing query itself failed, which has already set it.
    if (!opened)
        error = openError;
    if (!error.isEmpty()) {
        FNote->setText(T("dc.err_tables") + error);
        FNote->show();
        return;
    }
    // Kept beside the box because the box holds only display names, while CompareClick resolves
    // the chosen text to schema and name through this list.
    FListed[side] = std::move(listed);
    for (const TDCTableEntry &e : FListed[side])
        FTable[side]->addItem(e.Display);
    if (FTable[side]->count() > 0)
        FTable[side]->setCurrentIndex(0);
}

void TDataCompareDialog::SetRunning(bool on)
{
    // Override cursors stack, so each set must be matched by one restore. Leaving early on an
    // unchanged state keeps the two balanced, even where Finish is reached after the state was
    // already reset.
    if (on == FRunning)
        return;
    FRunning = on;
    for (int side = 0; side < 2; ++side) {
        FConn[side]->setEnabled(!on);
        FTable[side]->setEnabled(!on);
    }
    FRowLimit->setEnabled(!on);
    FCompare->setEnabled(!on);
    FRun->setEnabled(!on);
    FCancelBtn->setEnabled(on);
    FProgress->setVisible(on);
    if (on)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TDataCompareDialog::ShowProgress(qint64 source, qint64 target)
{
    FProgress->setText(Fmt(T("dc.progress"), source, target));
}

void TDataCompareDialog::CompareClick()
{
    if (FRunning)
        return;
    const int si = FConn[0]->currentIndex(), ti = FConn[1]->currentIndex();
    if (si < 0 || ti < 0 || si >= int(FConnections.size()) || ti >= int(FConnections.size()))
        return;
    TDBConnection *sc = FConnections[size_t(si)].Connection;
    TDBConnection *tc = FConnections[size_t(ti)].Connection;
    const QString title = T("dc.dialog_title");
    if (!sc || !tc || !sc->Connected() || !tc->Connected()) {
        ShowMessage(this, title, T("dc.both_must_be_connected"));
        return;
    }
    const QString st = FTable[0]->currentText().trimmed(), tt = FTable[1]->currentText().trimmed();
    if (st.isEmpty() || tt.isEmpty()) {
        ShowMessage(this, title, T("dc.select_tables"));
        return;
    }
    bool ok = false;
    // Surrounding spaces are ignored: " 500 " reads 500 rows at most, an empty field or "abc"
    // falls back to 2000, and -5 becomes 0 below.
    qint64 limit = FRowLimit->text().trimmed().toLongLong(&ok);
    if (!ok)
        limit = 2000;
    // A limit of 0 or less reads every row: reading none would report equal tables.
    if (limit < 0)
        limit = 0;

    const TDCSide src{sc->Database(), sc->Dialect(), DCResolveTable(st, FListed[0], sc->Dialect())};
    const TDCSide tgt{tc->Database(), tc->Dialect(), DCResolveTable(tt, FListed[1], tc->Dialect())};
    // Taken now and handed to Finish, so the result stays tied to the connection it was compared
    // with, whatever the boxes show later.
    const int group = FConnections[size_t(ti)].GroupId;
    const int slot = ti;
    // The old rows go before the run starts, and the grid is refreshed at once because its row
    // positions refer to them.
    FState.Result = TDCRunResult();
    FModel->RefreshResultGrid();
    UpdateStats();
    FNote->hide();
    FProgress->setText(Fmt(T("dc.progress"), 0, 0));
    SetRunning(true);
    // A new group for each run, so the flag of an earlier cancel does not stop this one. The
    // worker holds a share of it, which keeps the flag that options points to alive even when the
    // dialog goes first.
    FCancel = std::make_shared<TCancelGroup>();
    TDCRunOptions options;
    options.Limit = limit;
    options.Cancel = &FCancel->Flag;

    if (CanOpenCopy(*sc) && CanOpenCopy(*tc)) {
        // Both sides read on a worker thread, each through a connection of its own.
        options.Progress = [this](qint64 a, qint64 b) {
            // Called on the worker thread, while widgets may be touched only on the window's own
            // thread, so the numbers are queued to it.
            QMetaObject::invokeMethod(this, [this, a, b] { ShowProgress(a, b); }, Qt::QueuedConnection);
        };
        // Copied out here so that the worker reads neither the explorer's connection objects nor
        // the dialog's fields; the progress callback is its one way back to the dialog.
        const QStringList sp = sc->Params, tp = tc->Params;
        const TDCTable stab = src.Table, ttab = tgt.Table;
        const std::shared_ptr<TCancelGroup> cancel = FCancel;
        // Drops the handler of the previous run, which would otherwise call Finish a second time
        // with the older target.
        disconnect(FWatcher, nullptr, this, nullptr);
        connect(FWatcher, &QFutureWatcher<TDCRunResult>::finished, this,
                // Taken, not copied: the rows of a long run are many.
                [this, tgt, group, slot] { Finish(FWatcher->future().takeResult(), tgt, group, slot); });
        FWatcher->setFuture(QtConcurrent::run([sp, tp, stab, ttab, dialect = tgt.Dialect, options, cancel]() {
            // Opened and used on this thread alone: Qt allows a database connection to be used
            // only from the thread that created it.
            TDBConnection a, b;
            QString e;
            cancel->BeginLogin();
            const bool opened = a.OpenCopy(sp, &e) && b.OpenCopy(tp, &e);
            // Past this point the run may call back into the dialog through options.Progress. A
            // run left during its login must therefore return here, since the dialog may already
            // be gone.
            if (!cancel->EndLogin())
                return TDCRunResult(); // left by Cancel: nobody reads it
            if (!opened) {
                TDCRunResult r;
                r.Error = e.isEmpty() ? QStringLiteral("Connection failed") : e;
                return r;
            }
            cancel->Watch(a);
            cancel->Watch(b);
            TDCRunResult r;
            // Cancel may have come between the login and the watch, when no statement was there to
            // stop; the flag catches that case.
            if (!cancel->Flag)
                r = DCRunCompare({a.Database(), a.Dialect(), stab}, {b.Database(), b.Dialect(), ttab}, options);
            // Ends the watch while a and b still exist, as both are destroyed when this function
            // returns.
            cancel->Release();
            // A statement stopped by Cancel fails; that is the cancel, not an error.
            if (cancel->Flag && r.Status != TDCRunStatus::Completed) {
                r = TDCRunResult();
                r.Status = TDCRunStatus::Cancelled;
            }
            // The target's side is passed with its dialect and table but an empty connection, as
            // the script is made from the rows already read.
            AddSyncScript(r, {{}, dialect, ttab});
            return r;
        }));
        return;
    }
    // An in-memory database is seen only through its own connection: read here, keeping the window alive.
    // Nothing re-enters it meanwhile: the dialog is modal, Compare and Run are off, Cancel or a close stops it.
    options.Progress = [this](qint64 a, qint64 b) {
        ShowProgress(a, b);
        // Lets the window repaint and a press of Cancel be handled, which sets the flag the
        // compare was given.
        QCoreApplication::processEvents();
    };
    TDCRunResult r = DCRunCompare(src, tgt, options);
    AddSyncScript(r, tgt);
    Finish(std::move(r), tgt, group, slot);
}

void TDataCompareDialog::CancelClick()
{
    if (!FCancel)
        return;
    // A side still logging in cannot be stopped: the run is left to end on its own.
    if (FCancel->CancelAndLeave() && FWatcher->isRunning()) {
        // The abandoned run keeps its future, so the watcher is replaced: its late end reaches no
        // handler, and the next compare starts with a free one. Finish is called here because the
        // run will not call it any more. In any other case the worker ends by itself and its
        // watcher calls Finish.
        disconnect(FWatcher, nullptr, this, nullptr);
        FWatcher->deleteLater();
        FWatcher = new QFutureWatcher<TDCRunResult>(this);
        TDCRunResult left;
        left.Status = TDCRunStatus::Cancelled;
        Finish(std::move(left), TDCSide(), -1, -1);
    }
}

void TDataCompareDialog::Finish(TDCRunResult result, const TDCSide &target, int targetGroupId, int targetSlot)
{
    // Comes first so that the message boxes below open with the normal cursor and the controls
    // enabled again.
    SetRunning(false);
    const QString title = T("dc.dialog_title");
    QStringList notes;
    if (result.Status == TDCRunStatus::Completed) {
        // From here on result is moved from, so the notes below read from FState.Result through r.
        FState.Result = std::move(result);
        // The target is remembered with its result: Send and Run act on the connection that was
        // compared, even after another one is chosen in the boxes.
        FState.TargetTable = target.Table;
        FState.TargetDialect = target.Dialect;
        FState.TargetGroupId = targetGroupId;
        FState.TargetSlot = targetSlot;
        ShowScript(FState.Result.Script);
        const TDCRunResult &r = FState.Result;
        if (!r.SourceOnlyColumns.isEmpty() || !r.TargetOnlyColumns.isEmpty())
            notes << Fmt(T("dc.not_compared"), (r.SourceOnlyColumns + r.TargetOnlyColumns).join(QStringLiteral(", ")));
        if (r.Duplicates > 0)
            notes << Fmt(T("dc.duplicates"), r.Duplicates, r.DuplicateKeys.join(QStringLiteral("; ")));
        if (r.Limited)
            notes << Fmt(T("dc.limited"), r.LimitKey);
        // Said before the script runs: the engine would refuse the second row of such a pair half way.
        if (!r.Colliding.isEmpty()) {
            // At most five keys are listed. Seven give five and an ellipsis after the full count
            // of 7; exactly five give no ellipsis.
            QStringList shown = r.Colliding.mid(0, 5);
            if (r.Colliding.size() > shown.size())
                shown << QStringLiteral("\u2026");
            notes << Fmt(T("dc.colliding_keys"), int(r.Colliding.size()), shown.join(QStringLiteral("; ")));
        }
        // Rows that reference one of those, or any row the target lacks, would stop the script on the key.
        if (!r.WithoutParent.isEmpty()) {
            QStringList shown = r.WithoutParent.mid(0, 5);
            if (r.WithoutParent.size() > shown.size())
                shown << QStringLiteral("\u2026");
            notes << Fmt(T("dc.without_parent"), int(r.WithoutParent.size()), shown.join(QStringLiteral("; ")));
        }
    } else {
        // Nothing of a run that did not end stays on screen, so no old script stands for it.
        FState.Result = TDCRunResult();
        // RunClick refuses a negative slot, so text typed into the emptied script pane cannot be
        // run against an earlier target.
        FState.TargetSlot = -1;
        ShowScript(TDCScript());
        // ShowScript has just written counts of zero, which would read like the result of a
        // compare that found nothing.
        FScriptStats->clear();
        switch (result.Status) {
        case TDCRunStatus::Cancelled: notes << T("dc.cancelled"); break;
        case TDCRunStatus::NoKey:
            ShowMessage(this, title, Fmt(T("dc.no_key"), FTable[0]->currentText().trimmed()));
            break;
        case TDCRunStatus::KeyNotInTarget: ShowMessage(this, title, Fmt(T("dc.key_not_in_target"), result.Error)); break;
        case TDCRunStatus::OutOfOrder: ShowMessage(this, title, Fmt(T("dc.err_order"), result.Error)); break;
        default: ShowMessage(this, title, T("dc.err_compare") + result.Error); break;
        }
    }
    FNote->setText(notes.join(QStringLiteral("\n")));
    FNote->setVisible(!notes.isEmpty());
    FModel->RefreshResultGrid();
    UpdateStats();
}

// The counts cover every row of the result; only the last number follows the filter. It comes from
// the model, so RefreshResultGrid has to run first, as it does in Finish and FilterChange.
void TDataCompareDialog::UpdateStats()
{
    int added = 0, removed = 0, different = 0;
    for (const TDCDiffRow &r : FState.Result.Rows) {
        if (r.Kind == dkSourceOnly)
            ++added;
        else if (r.Kind == dkTargetOnly)
            ++removed;
        else
            ++different;
    }
    FStats->setText(Fmt(T("dc.stats"), int(FState.Result.Rows.size()), added, removed, different, FModel->VisibleRows()));
}

void TDataCompareDialog::FilterChange()
{
    FState.Filter = FFilter->currentIndex();
    FModel->RefreshResultGrid();
    UpdateStats();
}

void TDataCompareDialog::ShowScript(const TDCScript &script)
{
    // A script too long for the pane is held whole in FScriptHeld while the pane shows its start,
    // read-only, so that no edit is made to a text that would not be used. A shorter one lives in
    // the pane alone and can be edited.
    FScriptWhole = ViewableLength(script.Text) == script.Text.size();
    FScriptHeld = FScriptWhole ? QString() : script.Text;
    FScript->setReadOnly(!FScriptWhole);
    FScript->setPlainText(FScriptWhole ? script.Text : ViewableStart(script.Text));
    QString stats = Fmt(T("dc.script_stats"), script.Inserts, script.Updates, script.Deletes);
    if (!FScriptWhole)
        stats += QLatin1Char('\n') + Fmt(T("dc.script_start"), TextShape(script.Text).Lines);
    FScriptStats->setText(stats);
}

// Save, Send and Run all take the script from here, so they get the user's edits or the full held
// text, not the shortened view.
QString TDataCompareDialog::ScriptText() const { return FScriptWhole ? FScript->toPlainText() : FScriptHeld; }

void TDataCompareDialog::SendToEditorClick()
{
    const QString script = ScriptText();
    if (!FSendToEditor || script.isEmpty())
        return;
    int group = FState.TargetGroupId;
    const int ti = FConn[1]->currentIndex();
    // Before any compare has recorded a target, typed text goes to the group of the connection now
    // chosen as target.
    if (group < 0 && ti >= 0 && ti < int(FConnections.size()))
        group = FConnections[size_t(ti)].GroupId;
    FSendToEditor(script, group);
}

void TDataCompareDialog::SaveClick()
{
    QString path = AskSaveFileName(this, T("dc.btn_save"), QStringLiteral("SQL (*.sql);;All (*)"), QStringLiteral("data_sync.sql"));
    if (path.isEmpty())
        return;
    // A name without an extension gets one: "data_sync" becomes "data_sync.sql". A name with any
    // extension is kept as given.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".sql");
        // The file dialog asked about the name it was given, not about this one.
        if (QFileInfo::exists(path)
            && AskQuestion(this, T("dc.dialog_title"), Fmt(T("msg.overwrite_confirm"), path)) != QMessageBox::Yes)
            return;
    }
    QString error;
    // Written as UTF-8, whatever the system's own encoding.
    if (!WriteFileAtomically(path, ScriptText().toUtf8(), &error))
        ShowError(this, T("dc.dialog_title"), error);
}

void TDataCompareDialog::RunClick()
{
    const QString title = T("dc.dialog_title");
    const QString script = ScriptText();
    const int slot = FState.TargetSlot;
    // The slot is set by a completed compare, so nothing can be run before one. A script of blanks
    // alone is refused as well.
    if (FRunning || slot < 0 || slot >= int(FConnections.size()) || QStringView(script).trimmed().isEmpty())
        return;
    TDBConnection *tc = FConnections[size_t(slot)].Connection;
    if (!tc || !tc->Connected()) {
        ShowMessage(this, title, T("dc.run_not_connected"));
        return;
    }
    const TSQLDialect dialect = tc->Dialect();
    // A script the pane only shows the start of is the one made, untouched: its statements are known.
    // One the user may have edited is counted beside the window: a pasted one may be long.
    int count = FState.Result.Script.Inserts + FState.Result.Script.Updates + FState.Result.Script.Settings;
    if (FScriptWhole) {
        qsizetype counted = 0;
        // Set directly, not through SetRunning, as the controls and the cursor stay as they are
        // for the count. It must be false again before SetRunning(true) below, which would
        // otherwise return without doing anything.
        FRunning = true; // a press that reaches the dialog meanwhile is refused as during a run
        RunAndWait(this, [&] { counted = CountSqlScriptStatements(script, dialect); });
        FRunning = false;
        count = int(counted);
    }
    if (count == 0) {
        ShowMessage(this, title, T("dc.run_nothing"));
        return;
    }
    // The user is told whether the statements run in one transaction or one by one, which decides
    // whether a failure half way leaves earlier changes in place. No is the default button.
    const char *question = DCSyncInOneTransaction(dialect) ? "dc.run_confirm_tx" : "dc.run_confirm_each";
    if (AskQuestion(this, title, Fmt(T(question), count, FConnections[size_t(slot)].Name), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No)
        != QMessageBox::Yes)
        return;
    SetRunning(true);
    FNote->hide();
    FProgress->setText(Fmt(T("dc.run_progress"), 0, count));
    FCancel = std::make_shared<TCancelGroup>();
    if (CanOpenCopy(*tc)) {
        // A session of its own: the run commits apart from any transaction open in the editor.
        const QStringList params = tc->Params;
        const std::shared_ptr<TCancelGroup> cancel = FCancel;
        QPointer<TDataCompareDialog> self(this);
        auto progress = [self](int i, int n) {
            // The pointer is tested again when the queued call runs, as the dialog may have gone
            // since it was posted. i counts from 0, so the first statement shows as 1.
            QMetaObject::invokeMethod(self, [self, i, n] {
                if (self)
                    self->FProgress->setText(Fmt(T("dc.run_progress"), i + 1, n));
            }, Qt::QueuedConnection);
        };
        FSyncWatcher->setFuture(QtConcurrent::run([params, script, cancel, progress]() {
            TDBConnection c;
            QString e;
            TDCSyncReport r;
            if (!c.OpenCopy(params, &e)) {
                // Tells a login that failed, where no statement was sent, from a script that
                // stopped on the way.
                r.NotStarted = true;
                r.Error = e.isEmpty() ? QStringLiteral("Connection failed") : e;
                return r;
            }
            cancel->Watch(c);
            r = DCRunSyncScript(c.Database(), c.Dialect(), script, &cancel->Flag, progress);
            cancel->Release();
            // A statement stopped by Cancel fails: that is the cancel.
            r.Cancelled = r.Outcome != TDCSyncOutcome::Applied && (r.Cancelled || cancel->Flag);
            return r;
        }));
        return;
    }
    // An in-memory database is seen only through its own connection: run here, keeping the window alive.
    // Nothing re-enters it meanwhile: the dialog is modal, Compare and Run are off, Cancel or a close stops it.
    const TDCSyncReport r = DCRunSyncScript(tc->Database(), dialect, script, &FCancel->Flag, [this](int i, int n) {
        FProgress->setText(Fmt(T("dc.run_progress"), i + 1, n));
        QCoreApplication::processEvents();
    });
    FinishSync(r);
}

// The grid and the script are left as they were, so they show the differences from before the run
// until the next compare.
void TDataCompareDialog::FinishSync(const TDCSyncReport &report)
{
    SetRunning(false);
    const QString text = DCSyncReportText(report);
    FNote->setText(text);
    FNote->show();
    if (report.Outcome == TDCSyncOutcome::Applied)
        ShowMessage(this, T("dc.dialog_title"), text);
    else
        ShowError(this, T("dc.dialog_title"), text);
}

void OnMenuDataCompare(TPalvenor *explorer)
{
    if (!explorer)
        return;
    if (explorer->Slots.empty()) {
        ShowMessage(explorer->window(), T("dc.dialog_title"), T("dc.no_connections"));
        return;
    }
    std::vector<TDCConnectionChoice> choices;
    // The choices keep the order of the slots, and the dialog refers to a connection by its
    // position in this copy.
    for (const TConnectionSlot &s : explorer->Slots)
        choices.push_back({s.Name, s.Connection, s.GroupId});
    std::function<void(const QString &, int)> send;
    if (explorer->Editor) {
        // The callback outlives this block inside the dialog, so it tests that the explorer and
        // its editor still exist each time it is used.
        QPointer<TPalvenor> ex(explorer);
        // A tab of its own on the target's connection: the user's SQL in other tabs stays as it was.
        send = [ex](const QString &script, int group) {
            if (!ex || !ex->Editor)
                return;
            int index = -1;
            // The slot is looked up by group at the time of sending. The loop does not stop at a
            // match, so the last slot of the group counts; with none, index stays -1 and the tab
            // is still added, without a connection being set.
            for (int i = 0; i < int(ex->Slots.size()); ++i)
                if (ex->Slots[size_t(i)].GroupId == group)
                    index = i;
            // The slot is activated before the tab is added, and only when it is not the active
            // one already.
            if (index >= 0 && index != ex->ActiveSlotIndex)
                ex->ActivateSlot(index);
            const int tab = ex->Editor->AddTab(T("dc.sync_tab"), script, group);
            if (tab >= 0 && index >= 0 && ex->Slots[size_t(index)].Connection)
                ex->Editor->SetTabConnection(tab, ex->Slots[size_t(index)].Connection);
        };
    }
    TDataCompareDialog dialog(std::move(choices), send, explorer->window());
    // Blocks until the dialog closes, so the local dialog and the choices moved into it last for
    // the whole session.
    dialog.exec();
}

} // namespace qv
