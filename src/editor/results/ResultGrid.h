// The result panel of the SQL editor: result bar (status, edit toggle,
// exports, cancel), the search box over the loaded rows, edit bar, the grid of
// the result model and the block pager. It paints a TResultSession and
// forwards the user's gestures to it.
#pragma once

#include "editor/export/ExportFormats.h"
#include "editor/results/ResultSession.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace qv {

class TExportJob;
class TResultHeader;
struct TExportOutcome;

class TResultGrid : public QWidget {
    Q_OBJECT
public:
    explicit TResultGrid(QWidget *parent = nullptr);

    void SetSession(TResultSession *session);
    TResultSession *Session() const { return FSession; }
    // The result bar's Cancel: on while the tab on show runs anything (a
    // statement, its blocks, a script), and what it stops.
    void ShowRunning(bool running);
    std::function<void()> OnCancelRun;

    // Commands of the result bar, the edit bar and the pager.
    void ToggleEditMode();
    void NewRowClick();
    void DeleteRowClick();
    void SaveEditsClick();
    // What the Save button does; false when the edits are still pending (a
    // failed apply, reported where the button reports it).
    bool SaveEdits();
    void CancelEditsClick();
    void PagerButtonClick(bool previous);
    void ResultTitleClick(int column);
    // Writes every row of the result; false when nothing was written. A result
    // not wholly in memory is read again off the UI thread: then true means the
    // export started, ExportFinished tells how it ended, and the exports are
    // refused until it has.
    bool ExportResult(TExportFormat format);
    // The search box: shows the loaded rows where some column's shown text
    // matches the box's text, and locates the first row that starts with it.
    void FilterChanged();
    bool LocateFilterText();
    int VisibleRowCount() const;
    // What Ctrl+C puts on the clipboard: the current cell's text, or with several
    // cells selected their block as lines of tab-separated cells.
    QString SelectionText() const;
    // Opens an exported file with the desktop's application for it; tests replace it.
    std::function<void(const QUrl &)> OpenUrl;

    QTableView *Grid() const { return FGrid; }
    QLabel *InfoLabel() const { return FInfoLabel; }
    QLabel *PagerLabel() const { return FPagerLabel; }
    QToolButton *NextButton() const { return FNextButton; }
    QToolButton *PrevButton() const { return FPrevButton; }
    QToolButton *EditToggleButton() const { return FEditToggle; }
    QWidget *EditBar() const { return FEditBar; }
    QWidget *Footer() const { return FFooter; }
    QToolButton *ExportButton(TExportFormat f) const { return FExportButtons[f]; }
    bool Exporting() const { return FExportJob != nullptr; }
    QWidget *FilterBar() const { return FFilterBar; }
    QLineEdit *FilterEdit() const { return FFilterEdit; }
    QLabel *FilterIcon() const { return FFilterIcon; }
    // The grid column whose title shows the sort colour, -1 for none.
    int HighlightedColumn() const;

signals:
    // An export has ended; written is false when it failed or was cancelled.
    void ExportFinished(bool written);

private:
    void Refresh();
    void ResultChanged();
    void FitColumns();
    void SetInfo(const QString &text, quint32 color);
    void ShowEditModeInfo();
    bool ConfirmDiscard();
    // Saves the result's rows to a file the user picks; false when cancelled or failed.
    bool SaveDataAs(QString *savedFile);
    void ReportExport(TExportFormat format, qint64 rows, const QString &file);
    bool FinishExport(const TExportOutcome &out, TExportFormat format, const QString &file);
    bool eventFilter(QObject *watched, QEvent *event) override;

    TResultSession *FSession = nullptr;
    QTableView *FGrid;
    QLabel *FInfoLabel;
    QToolButton *FEditToggle;
    QToolButton *FCancelRun;
    QToolButton *FExportButtons[5];
    QWidget *FEditBar;
    QWidget *FFooter;
    QToolButton *FNextButton;
    QToolButton *FPrevButton;
    QLabel *FPagerLabel;
    QWidget *FFilterBar;
    QLabel *FFilterIcon;
    QLineEdit *FFilterEdit;
    TResultHeader *FHeader;
    QPointer<QAbstractItemModel> FFitted; // the result whose columns were sized to their rows
    TExportJob *FExportJob = nullptr; // the export that is running, owned by this grid
};

} // namespace qv
