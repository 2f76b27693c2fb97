// The builder's AI query dialog: a description in plain language becomes one
// SQL statement for the builder's diagram and dialect, recorded in the builder's
// history and copied to the clipboard on request.
#pragma once

#include "ai/AIHttp.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class TOstrivel;

class TAIQueryDialog : public QDialog {
    Q_OBJECT
public:
    // key: handed to every generation; empty uses the builder's stored key or asks.
    TAIQueryDialog(TOstrivel &builder, const QString &key, QWidget *parent = nullptr);

    QPlainTextEdit *DescriptionBox;
    QPlainTextEdit *ResultBox;
    QLabel *ErrorLabel;
    QPushButton *GenerateButton;
    QPushButton *CancelButton;
    QPushButton *CopyButton;
    QPushButton *CloseButton;
    TAIHttpPost *Http;

    void Generate();
    void CopyAndClose();
    bool RequestRunning() const { return Http->Running(); }

protected:
    void done(int result) override;

private:
    void OnFinished(const TAIReply &reply);
    void SetRunning(bool on);

    TOstrivel &FBuilder;
    QString FKey;
    QString FDescription;
    QString FBefore; // the result box before the request, put back when it fails
};

void ShowAIQueryDialog(TOstrivel &builder, const QString &key);

} // namespace qv
