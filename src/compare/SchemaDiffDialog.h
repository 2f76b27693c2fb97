// The result window of the compare with the explorer's model: the items with
// their statements, the export as a migration script and the run of the additions.
#pragma once

#include "compare/SchemaDiff.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace qv {

class TSchemaDiffDialog : public QDialog {
    Q_OBJECT
public:
    TSchemaDiffDialog(QWidget *owner, const std::vector<TSchemaDiffEntry> &entries, TDBConnection *connection,
                      TSQLDialect dialect, const QString &connectionName, const QStringList &notCompared = {});

    void OnApplyClick();
    void OnExportClick();

    QLabel *CountsLabel = nullptr;
    QTableWidget *Grid = nullptr;
    QPushButton *ApplyButton = nullptr;
    QPushButton *ExportButton = nullptr;
    QPushButton *CloseButton = nullptr;
    QCheckBox *LiveDropsCheck = nullptr;
    QLabel *NoteLabel = nullptr;
    QLabel *NotComparedLabel = nullptr; // what the compare does not look at

private:
    const std::vector<TSchemaDiffEntry> &FEntries;
    TDBConnection *FConnection;
    TSQLDialect FDialect;
    QString FConnectionName;
};

class TExplorerSchemaModel;
// The schema compare command: the active connection's live catalogue against
// the explorer's model of it.
void RunSchemaCompareCommand(QWidget *owner, TPalvenor *explorer, TExplorerSchemaModel *models);
// The tag compare command over the explorer's open connections.
void RunTagCompareCommand(QWidget *owner, TPalvenor *explorer, const std::function<void(const QString &)> &sendScript);

} // namespace qv
