// The query results window of the builder: runs one statement on a session of
// its own (a worker thread with its own connection), shows the rows a block at
// a time, filters and sorts the rows of the block, edits them through the
// result model and saves them in one transaction, and exports or copies them.
#pragma once

#include "editor/export/ExportFormats.h"
#include "editor/results/ResultModel.h"

#include <QDialog>
#include <QSortFilterProxyModel>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace qv {

class TDBConnection;
class TResultSession;
class TSQLSession;

// The rows of the shown block that hold the filter text in one of their
// non-binary columns (the text is matched as it stands: % and _ are plain
// characters), sorted on the raw values of one column.
class TResultFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetFilterText(const QString &text);
    QString FilterText() const { return FText; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QString FText;
};

// Row scripts of the given rows: INSERT of the table's plain columns, or UPDATE
// of them keyed on the primary key. Names are quoted for the dialect and values
// written as literals of their type. Empty with the reason when the result has
// no table (INSERT) or no primary key (UPDATE).
QString RowInsertScript(const TResultModel &model, const QVector<TResultRow> &rows, TSQLDialect dialect, QString *reason);
QString RowUpdateScript(const TResultModel &model, const QVector<TResultRow> &rows, TSQLDialect dialect, QString *reason);

// The hex view of a binary value: offset, sixteen byte cells and the printable characters.
QString HexDump(const QByteArray &bytes);

class TQueryResultsWindow : public QDialog {
    Q_OBJECT
public:
    // paramValues: one per parameter name of the statement, empty binds NULL.
    TQueryResultsWindow(TDBConnection *connection, const QString &statement, const QStringList &paramValues,
                        QWidget *parent = nullptr);
    ~TQueryResultsWindow() override;

    // Called with the statement once it has opened rows.
    std::function<void(const QString &statement)> AddToHistory;
    // Starts the run (the window stays responsive; Cancel stops it).
    void Start();
    // Blocks until the running job has finished and its answer is shown (for tests).
    void Wait();

    // Commands of the buttons.
    void ApplyFilter();
    void ClearFilter();
    void ToggleEdit();
    void ApplyChanges();
    void UndoChanges();
    void ShowBlobViewer();
    void PageClick(bool previous);
    bool Export(TExportFormat format);
    void CopyScript(bool update);
    void SortColumn(int column);

    TResultSession *Session() const { return FSession; }
    TResultModel *Model() const;
    TResultFilterProxy *Proxy() const { return FProxy; }
    QTableView *Grid() const { return FGrid; }
    QLineEdit *FilterEdit() const { return FFilter; }
    QLabel *InfoLabel() const { return FInfo; }
    QLabel *PageLabel() const { return FPage; }
    QPushButton *EditButton() const { return FEdit; }
    QPushButton *ApplyButton() const { return FApply; }
    QPushButton *UndoButton() const { return FUndo; }
    QPushButton *BlobButton() const { return FBlob; }
    QPushButton *PrevButton() const { return FPrev; }
    QPushButton *NextButton() const { return FNext; }
    QPushButton *CancelButton() const { return FCancel; }
    QPushButton *ExportButton(TExportFormat f) const { return f == efCSV ? FCsv : FJson; }
    // The rows shown now, in the grid's order.
    QVector<TResultRow> VisibleRows() const;
    // Text of the status line after the last update.
    QString InfoText() const;

private:
    void OnResultChanged();
    void OnStatusChanged();
    void OnFinished(bool ok);
    void UpdateInfo();
    void UpdateButtons();
    void SetInfo(const QString &text, quint32 color);
    bool ConfirmDiscard();

    TDBConnection *FConnection;
    QString FStatement;
    QStringList FParamValues;
    TSQLDialect FDialect;
    TSQLSession *FSql = nullptr;
    TResultSession *FSession = nullptr;
    TResultFilterProxy *FProxy;
    bool FRows = false;
    bool FRunning = false;
    bool FFinished = false; // a run has ended, FLastOk tells how
    bool FLastOk = false;
    int FSortColumn = -1;
    bool FSortAscending = true;

    QPlainTextEdit *FMemo;
    QLineEdit *FFilter;
    QPushButton *FGo, *FClearFilter, *FEdit, *FApply, *FUndo, *FBlob;
    QTableView *FGrid;
    QLabel *FInfo;
    QPushButton *FPrev, *FNext;
    QLabel *FPage;
    QPushButton *FCancel, *FCsv, *FJson, *FClose;
    QMenu *FMenu;
};

} // namespace qv
