// The object wizards: create and alter a table, create a trigger or a
// procedure, and drop a set of objects. Each is a modal dialog with a live
// preview of its SQL; the Show* functions are what the explorer's commands call.
#pragma once

#include "explorer/objects/WizardScripts.h"

#include <QDialog>
#include <optional>
#include <QTableWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class TDBConnection;
class TPalvenor;

// The wizards' grids: every cell edited in place, and drop-down lists that
// float over the cell they edit.
class TWizardGrid : public QTableWidget {
public:
    TWizardGrid(const QStringList &headers, QWidget *parent);
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString &text);
    // Shows the list over the cell with the entry equal to its text (case
    // ignored) or the first one selected; the cell itself is not changed.
    void FloatCombo(QComboBox *combo, int row, int column);
    void Renumber();
    // Appends a row of cells and starts editing its name column (1).
    void AppendEditedRow(const QStringList &cells);
    // Removes the current row unless it is the last one; renumbers the rest.
    bool RemoveCurrentRow();
    bool Filling = false; // set while the code writes cells
};

class TCreateTableWizard : public QDialog {
    Q_OBJECT
public:
    TCreateTableWizard(QWidget *parent, TPalvenor *explorer, TDBConnection *connection, TSQLDialect dialect);

    void UpdatePreview();
    void AddFieldClick();
    void RemoveFieldClick();
    void RunCloseClick();
    std::vector<TCreateColumnDef> Columns() const;
    // The statement the launcher takes after OK.
    QString ResultSQL() const;

    QLineEdit *EditTableName = nullptr;
    TWizardGrid *GridFields = nullptr;
    QPlainTextEdit *PreviewEditor = nullptr;
    QPushButton *RunButton = nullptr;
    QString ExecutedSQL;
    bool Executed = false;

private:
    TSQLDialect FDialect;
    TPalvenor *FExplorer;
};

class TAlterTableWizard : public QDialog {
    Q_OBJECT
public:
    // sqlite: what a SQLite MODIFY rebuilds (null elsewhere, or when it could not be read).
    TAlterTableWizard(QWidget *parent, TPalvenor *explorer, const std::vector<TAlterColumnDef> &columns, TDBConnection *connection,
                      TSQLDialect dialect, const TDdlName &table, const TSqliteTable *sqlite = nullptr);

    QString BuildAlterSQL() const;
    void RefreshPreview();
    void AddFieldClick();
    void RemoveRowClick();
    void RunAndCloseClick();
    QString ResultSQL() const;

    TWizardGrid *Grid = nullptr;
    QPlainTextEdit *PreviewEditor = nullptr;
    QPushButton *RunButton = nullptr;
    QString ExecutedSQL;
    bool Executed = false;

private:
    TSQLDialect FDialect;
    TPalvenor *FExplorer;
    QString FDriverName;
    TDdlName FTable;
    std::vector<TAlterColumnDef> FColumns;
    std::optional<TSqliteTable> FSqlite;
};

class TCreateTriggerWizard : public QDialog {
    Q_OBJECT
public:
    // A table name left as given names that table exactly; an edited one is read as typed.
    TCreateTriggerWizard(QWidget *parent, TSQLDialect dialect, const TDdlName &table);

    void TemplateChange();
    void UpdatePreview();

    QLineEdit *EditName = nullptr;
    QLineEdit *EditTable = nullptr;
    QComboBox *ComboTiming = nullptr;
    QComboBox *ComboEvent = nullptr;
    QComboBox *ComboTemplate = nullptr;
    QPlainTextEdit *BodyEditor = nullptr;
    QPlainTextEdit *PreviewEditor = nullptr;

private:
    TSQLDialect FDialect;
    TDdlName FTable;
};

class TCreateProcWizard : public QDialog {
    Q_OBJECT
public:
    TCreateProcWizard(QWidget *parent, TSQLDialect dialect);

    void AddParamClick();
    void RemoveParamClick();
    QString BuildParamList();
    void UpdatePreview();

    QLineEdit *EditProcName = nullptr;
    QLineEdit *EditReturns = nullptr;
    TWizardGrid *Grid = nullptr;
    QPlainTextEdit *BodyEditor = nullptr;
    QPlainTextEdit *PreviewEditor = nullptr;

private:
    TSQLDialect FDialect;
    bool FUpdating = false;
};

class TCreateProcFromBodyWizard : public QDialog {
    Q_OBJECT
public:
    TCreateProcFromBodyWizard(QWidget *parent, TSQLDialect dialect);

    void UpdatePreview();

    QLineEdit *EditProcName = nullptr;
    QLineEdit *EditReturns = nullptr;
    QPlainTextEdit *BodyMemo = nullptr;
    QPlainTextEdit *PreviewMemo = nullptr;

private:
    TSQLDialect FDialect;
};

class TDropWizardForm : public QDialog {
    Q_OBJECT
public:
    TDropWizardForm(QWidget *parent, const std::vector<TDropObjectItem> &items, TSQLDialect dialect, const QString &connectionName,
                    TPalvenor *explorer);

    void GenerateScript();
    void SelectAllClick();
    void SelectNoneClick();
    void TablesOnlyClick();
    void ApplyItemCheck(int index);
    void CopyScriptClick();
    void ExecuteClick();
    std::vector<bool> Checked() const;

    QListWidget *ObjectList = nullptr;
    QPlainTextEdit *ScriptMemo = nullptr;
    QLabel *CountLabel = nullptr;
    QLabel *StatusLabel = nullptr;

private:
    std::vector<TDropObjectItem> FItems;
    TSQLDialect FDialect;
    QString FConnectionName;
    TPalvenor *FExplorer;
    bool FApplying = false;
};

// The launchers: each shows its wizard modally and hands back the statement.
bool ShowCreateTableWizard(TPalvenor *explorer, QString &sql, bool &executed);
bool ShowAlterTableWizard(TPalvenor *explorer, const TDdlName &table, QString &sql, bool &executed);
bool ShowCreateTriggerWizard(TPalvenor *explorer, const TDdlName &table, QString &sql);
bool ShowCreateProcWizard(TPalvenor *explorer, QString &sql);
bool ShowCreateProcFromBodyWizard(TPalvenor *explorer, QString &sql);
void ShowDropObjectsWizard(TPalvenor *explorer);

} // namespace qv
