// The data compare dialog: picks a table on a source and on a target
// connection, compares their rows on a worker thread, lists the differences
// in a coloured grid with a filter, and writes the synchronisation script.
#pragma once

#include "compare/DataCompareRun.h"
#include "compare/DataCompareSync.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QFutureWatcher>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace qv {

class TDBConnection;
class TPalvenor;
class TCancelGroup;

// One of the explorer's connection slots, as the dialog lists it.
struct TDCConnectionChoice {
    QString Name;
    QPointer<TDBConnection> Connection; // may be closed or gone
    int GroupId = -1;                   // the slot's editor tab group
};

// The results of the last compare and what was compared, shared by the grid and the script.
struct TDCState {
    TDCRunResult Result;
    TDCTable TargetTable;
    TSQLDialect TargetDialect = sdStandard;
    int TargetGroupId = -1;
    int TargetSlot = -1; // the connection choice the script was written for
    int Filter = 0; // 0 all, 1 source only, 2 target only, 3 changed
};

// Cell codes: the status column and source cells carry Kind x 10, target cells
// Kind x 10 plus 1 where the value changed; the delegate colours by them.
class TDCResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int CodeRole = Qt::UserRole + 1;
    explicit TDCResultModel(const TDCState *state, QObject *parent = nullptr);

    // Rebuilds the visible rows from the state's results and filter.
    void RefreshResultGrid();
    int VisibleRows() const { return int(FVisible.size()); }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TDCState *FState;
    std::vector<int> FVisible;
};

class TDataCompareDialog : public QDialog {
    Q_OBJECT
public:
    // sendToEditor opens a new editor tab of a slot's group with a script; none: the button is off.
    TDataCompareDialog(std::vector<TDCConnectionChoice> connections,
                       std::function<void(const QString &script, int groupId)> sendToEditor, QWidget *parent = nullptr);
    ~TDataCompareDialog() override;

    // Lists the tables of the side's chosen connection (0 source, 1 target).
    void ConnectionChange(int side);
    void CompareClick();
    void CancelClick();
    void FilterChange();
    void SendToEditorClick();
    void SaveClick();
    // Runs the script on the target the compare read, after asking.
    void RunClick();
    bool IsRunning() const { return FRunning; }

    const TDCState &State() const { return FState; }
    TDCResultModel *Model() const { return FModel; }
    QComboBox *SourceConnCombo() const { return FConn[0]; }
    QComboBox *TargetConnCombo() const { return FConn[1]; }
    QComboBox *SourceTableCombo() const { return FTable[0]; }
    QComboBox *TargetTableCombo() const { return FTable[1]; }
    QLineEdit *RowLimitEdit() const { return FRowLimit; }
    QComboBox *FilterCombo() const { return FFilter; }
    QPushButton *CompareButton() const { return FCompare; }
    QPushButton *CancelButton() const { return FCancelBtn; }
    QPushButton *SendButton() const { return FSend; }
    QPushButton *SaveButton() const { return FSave; }
    QPushButton *RunButton() const { return FRun; }
    QLabel *StatsLabel() const { return FStats; }
    QLabel *NoteLabel() const { return FNote; }
    QLabel *ScriptStatsLabel() const { return FScriptStats; }
    QPlainTextEdit *ScriptMemo() const { return FScript; }
    QTableView *Grid() const { return FGrid; }

protected:
    void reject() override;

private:
    void Finish(TDCRunResult result, const TDCSide &target, int targetGroupId, int targetSlot);
    void FinishSync(const TDCSyncReport &report);
    void SetRunning(bool on);
    void UpdateStats();
    void ShowProgress(qint64 source, qint64 target);
    // The pane takes a script as long as a read-only view lays out without blocking;
    // of a longer one it shows the start, read-only, and the buttons take it whole.
    void ShowScript(const TDCScript &script);
    QString ScriptText() const;

    std::vector<TDCConnectionChoice> FConnections;
    std::function<void(const QString &, int)> FSendToEditor;
    std::vector<TDCTableEntry> FListed[2];
    TDCState FState;
    TDCResultModel *FModel = nullptr;
    QComboBox *FConn[2] = {nullptr, nullptr};
    QComboBox *FTable[2] = {nullptr, nullptr};
    QLineEdit *FRowLimit = nullptr;
    QPushButton *FCompare = nullptr;
    QPushButton *FCancelBtn = nullptr;
    QComboBox *FFilter = nullptr;
    QLabel *FStats = nullptr;
    QLabel *FProgress = nullptr;
    QLabel *FNote = nullptr;
    QTableView *FGrid = nullptr;
    QPushButton *FSend = nullptr;
    QPushButton *FSave = nullptr;
    QPushButton *FRun = nullptr;
    QLabel *FScriptStats = nullptr;
    QPlainTextEdit *FScript = nullptr;
    QString FScriptHeld; // the whole script when the pane shows its start
    bool FScriptWhole = true;
    bool FRunning = false;
    // What Cancel reaches while the worker runs: the flag it looks at and the statements
    // the servers run for it (a sort can take long before the first row).
    std::shared_ptr<TCancelGroup> FCancel;
    QFutureWatcher<TDCRunResult> *FWatcher = nullptr;
    QFutureWatcher<TDCSyncReport> *FSyncWatcher = nullptr;
};

// The data compare command: the dialog over the explorer's connection slots, whose
// script goes to a new editor tab of the target's slot; a message when there is no slot.
void OnMenuDataCompare(TPalvenor *explorer);

} // namespace qv
