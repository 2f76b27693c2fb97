// The performance advisor's dialog: one row per finding over the suggested SQL of
// the chosen row, or a line saying that nothing was found; its copy button puts
// every CREATE INDEX statement on the clipboard.
#pragma once

#include "querybuilder/QBRecords.h"
#include "querybuilder/explain/PerfAdvisor.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace qv {

class TDBConnection;
class TOstrivel;

class TPerfAdvisorDialog : public QDialog {
    Q_OBJECT
public:
    enum { CopyResult = 6 };
    TPerfAdvisorDialog(const std::vector<TQBPerfFinding> &findings, TIndexCatalog::TMode mode, QWidget *parent = nullptr);
    QTreeWidget *List() const { return FList; }
    QPlainTextEdit *SQLBox() const { return FSQL; }
    QLabel *NoIssues() const { return FNoIssues; }
    QPushButton *CopyButton() const { return FCopy; }

private:
    QTreeWidget *FList = nullptr;
    QPlainTextEdit *FSQL = nullptr;
    QLabel *FNoIssues = nullptr;
    QPushButton *FCopy = nullptr;
};

// Reads the catalogue, runs the rules and shows the findings.
void ShowPerformanceAdvisor(TOstrivel &builder, TDBConnection *connection);

} // namespace qv
