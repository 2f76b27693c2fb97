// The tag compare window: two open connections with their tags and schema
// filters, the compare options and the DDL dialect; it lists the differences
// and shows the migration script, which goes to the SQL editor or to a file.
#pragma once

#include "compare/DBTagCompare.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextDocument;
class QTreeWidgetItem;
class QTreeWidget;

namespace qv {

class TDBTagCompareDialog : public QDialog {
    Q_OBJECT
public:
    // The lists are read, not owned; they must outlive the dialog.
    TDBTagCompareDialog(QWidget *owner, const std::vector<TDBConnection *> *connections, const QStringList *names,
                        TSQLDialect dialect);

    std::function<void(const QString &script)> OnSendScript;

    void OnCompareClick();
    void OnSendToEditorClick();
    void OnSaveScriptClick();
    // Runs the script on the target (one transaction where the engine allows) and compares again.
    void OnRunClick();

    QComboBox *FSourceConnCombo = nullptr;
    QLineEdit *FSourceInitialTagEdit = nullptr;
    QLineEdit *FSourceFinalTagEdit = nullptr;
    QLineEdit *FSourceSchemaEdit = nullptr;
    QComboBox *FTargetConnCombo = nullptr;
    QLineEdit *FTargetInitialTagEdit = nullptr;
    QLineEdit *FTargetFinalTagEdit = nullptr;
    QLineEdit *FTargetSchemaEdit = nullptr;
    QCheckBox *FTablesCheck = nullptr;
    QCheckBox *FColumnsCheck = nullptr;
    QCheckBox *FIndexesCheck = nullptr;
    QCheckBox *FForeignKeysCheck = nullptr;
    QCheckBox *FDropsCheck = nullptr;
    QComboBox *FDialectCombo = nullptr;
    QTreeWidget *FDiffList = nullptr;
    QPlainTextEdit *FScriptMemo = nullptr;
    QLabel *FStatusLabel = nullptr;
    QPushButton *FCompareButton = nullptr;
    QPushButton *FSendButton = nullptr;
    QPushButton *FSaveButton = nullptr;
    QPushButton *FCloseButton = nullptr;
    QPushButton *FRunButton = nullptr;
    QLabel *FNotComparedLabel = nullptr; // what the compare does not look at
    QLabel *FScriptNoteLabel = nullptr;  // that the pane shows only the script's start

    const std::vector<TDBTagDiff> &Diffs() const { return FDiffs; }
    // The dialect of an item of the dialect box (no selection: sdStandard).
    static TSQLDialect DialectOfItem(int item);
    static int ItemOfDialect(TSQLDialect dialect);

private:
    void BuildUI();
    void FillConnectionCombos();
    void ShowScriptDocument(QTextDocument *doc);
    void FillDiffList(const QList<QTreeWidgetItem *> &rows);
    void OnDiffSelectItem();
    TDBTagSide SideOf(QComboBox *conn, QLineEdit *initial, QLineEdit *final, QLineEdit *schema, const QString &fallback) const;

    const std::vector<TDBConnection *> *FConnections;
    const QStringList *FConnectionNames;
    TSQLDialect FDialect;
    std::vector<TDBTagDiff> FDiffs;
    QString FScript; // whole, where the pane may show only its start
    int FScriptStatements = 0; // FScript's, counted where it was made
    TSQLDialect FScriptCountDialect = sdStandard; // the dialect it was counted in
    TDBConnection *FScriptTarget = nullptr; // the target the shown script was written for
};

} // namespace qv
