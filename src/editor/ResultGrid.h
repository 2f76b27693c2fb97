// The result panel of the SQL editor: result bar (status, edit toggle,
// exports, cancel), edit bar, the grid of the result model and the block
// pager. It paints a TResultSession and forwards the user's gestures to it.
#pragma once

#include "editor/ExportFormats.h"
#include "editor/ResultSession.h"

#include <QWidget>

class QLabel;
class QTableView;
class QToolButton;

namespace qv {

class TExportJob;

class TResultGrid : public QWidget {
    Q_OBJECT
public:
    explicit TResultGrid(QWidget *parent = nullptr);

    void SetSession(TResultSession *session);
    TResultSession *Session() const { return FSession; }

    // Commands of the result bar, the edit bar and the pager.
    void ToggleEditMode();
    void NewRowClick();
    void DeleteRowClick();
    void SaveEditsClick();
    void CancelEditsClick();
    void PagerButtonClick(bool previous);
    void ResultTitleClick(int column);
    // Writes every row of the result; false when nothing was written.
    bool ExportResult(TExportFormat format);

    QTableView *Grid() const { return FGrid; }
    QLabel *InfoLabel() const { return FInfoLabel; }
    QLabel *PagerLabel() const { return FPagerLabel; }
    QToolButton *NextButton() const { return FNextButton; }
    QToolButton *PrevButton() const { return FPrevButton; }
    QToolButton *EditToggleButton() const { return FEditToggle; }
    QWidget *EditBar() const { return FEditBar; }
    QWidget *Footer() const { return FFooter; }
    QToolButton *ExportButton(TExportFormat f) const { return FExportButtons[f]; }

private:
    void Refresh();
    void ResultChanged();
    void SetInfo(const QString &text, quint32 color);
    bool ConfirmDiscard();
    // Saves the result's rows to a file the user picks; false when cancelled or failed.
    bool SaveDataAs(QString *savedFile);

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
};

} // namespace qv
