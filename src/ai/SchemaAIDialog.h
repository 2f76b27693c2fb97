// The schema designer's AI assistant: a schema generated from a description, or
// the current one refined by an instruction, through the schema AI's request
// handler; or CREATE TABLE text pasted from elsewhere, read here without any
// request. Either result replaces the designer's schema as one undoable step.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qv {

class TPalvenor;
class TSchemaDesigner;

class TSchemaAIDialog : public QDialog {
    Q_OBJECT
public:
    // explorer holds the AI settings shared with its chat; both must be set.
    TSchemaAIDialog(bool refine, const QString &schemaJson, TPalvenor *explorer, TSchemaDesigner *designer,
                    QWidget *parent = nullptr);
    ~TSchemaAIDialog() override;

    QTabWidget *Pages;
    QComboBox *ProviderBox;
    QComboBox *ModelBox;
    QLineEdit *KeyEdit;
    QLabel *EndpointLabel;
    QLineEdit *EndpointEdit;
    QLabel *DescriptionLabel;
    QPlainTextEdit *DescriptionMemo;
    QPlainTextEdit *StepsList;
    QPushButton *GenerateButton;
    QPushButton *CancelButton;
    QPlainTextEdit *ImportMemo;
    QLabel *ImportStatus;
    QPushButton *ImportButton;

    void ProviderChange();
    void GenerateClick();
    void CancelClick();
    void ImportClick();
    bool Running() const { return FRunning; }
    QStringList Steps() const;

protected:
    // Closing the window during a run abandons its request.
    void done(int result) override;

private:
    bool ReportGenerationProgress(int seconds);
    void StoreGenerationResult(bool success, const QString &text);
    void EndRun();
    void AppendStepLine(const QString &text);
    void ReplaceLastStepLine(const QString &text);

    bool FRefine;
    QString FSchemaJson;
    TPalvenor *FExplorer;
    TSchemaDesigner *FDesigner;
    bool FRunning = false;
    bool FCancelRequest = false;
    int FRunId = 0;
    bool FLocalServer = false;
    QString FLastPhase;
    int FLastSecond = -1;
};

// Shows the assistant modally; a schema it applies stays after it closes.
void LLSDShowSchemaAIDialog(bool refine, const QString &schemaJson, TPalvenor *explorer, TSchemaDesigner *designer);

} // namespace qv
