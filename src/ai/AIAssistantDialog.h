// The explorer's AI SQL assistant: a chat window in which the user picks a
// provider, model and key, chooses an action (generate, explain, optimise, free
// chat), optionally sends the connection's schema along, and talks to the
// service; SQL found in an answer can replace the editor's text.
#pragma once

#include "ai/AIHttp.h"
#include "ai/AISettings.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class TPalvenor;
class TSQLEditor;

// What the chat needs of the program around it.
struct TAIChatHost {
    std::function<bool()> HasEditor;
    std::function<QString()> EditorText;
    std::function<void(const QString &)> SetEditorText;
    // Reads the schema context without blocking the window and calls done with
    // the text (empty: nothing to add) or an error.
    std::function<void(std::function<void(const QString &context, const QString &error)> done)> ReadSchemaContext;
    // Stops the read under way at once; its done is not called then.
    std::function<void()> StopSchemaRead;
};

class TAIAssistantDialog : public QDialog {
    Q_OBJECT
public:
    // settings and history belong to the caller and outlive the window.
    TAIAssistantDialog(TAISettings &settings, TAIHistory &history, TAIChatHost host, QWidget *parent = nullptr);
    ~TAIAssistantDialog() override;

    QComboBox *ProviderBox;
    QComboBox *ModelBox;
    QLineEdit *KeyEdit;
    QPushButton *AddModelButton;
    QPushButton *RemoveModelButton;
    QComboBox *ActionBox;
    QCheckBox *SchemaBox;
    QLabel *SchemaNote;
    QPushButton *ClearButton;
    QPlainTextEdit *Transcript;
    QPlainTextEdit *Input;
    QPushButton *SendButton;
    QPushButton *CancelButton;
    TAIHttpPost *Http;

    void FillModelList();
    void BuildChatTranscript();
    void SendChatRequest();
    void CancelRequest();
    void AddModelClick();
    void RemoveModelClick();
    void ClearClick();
    bool RequestRunning() const { return FRunning; }

protected:
    void done(int result) override;

private:
    void CopyControlsToSettings();
    void SendWithContext(const QString &context);
    void OnFinished(const TAIReply &reply);
    void SetProgressLine(const QString &text);
    // Adds the next piece of the answer being shown (all: the rest of it).
    void ShowAnswerPiece(bool all);
    void Unlock();

    TAISettings &FSettings;
    TAIHistory &FHistory;
    TAIChatHost FHost;
    bool FRunning = false;
    int FProgressLine = -1;
    QString FAnswer;        // the answer being shown
    QString FShowing;       // its text in the transcript's lines
    qsizetype FShownUpTo = -1; // how much of it is shown; -1 when no answer is being shown
    int FAction = 0;
    QString FRequest;
    QString FUserMessage;
    QString FModel;
    bool FLocal = false;
};

// The answer as the chat keeps it: at most 200,000 characters, a longer one
// cut there with a line saying how much of it is kept.
QString CapAIAnswer(const QString &answer);

// The saved choices in the provider and model boxes of the AI dialogs: the
// provider by its text in any case; a model the list lacks only where it may be typed.
void SelectSavedProvider(QComboBox *providers, const QString &provider);
void SelectSavedModel(QComboBox *models, const QString &model);

// Opens the assistant for the explorer's active connection and keeps the
// settings and the conversation in the explorer.
void ShowAIAssistant(TPalvenor &explorer, TSQLEditor *editor);
// What the chat reaches of the explorer and the editor: the active connection's schema
// is read on a worker with a link of its own, within the schema read limit of the settings.
TAIChatHost ExplorerChatHost(TPalvenor &explorer, TSQLEditor *editor);

} // namespace qv
