// The question how to read a text file that is not valid in its encoding:
// where its first bad byte is, what the file most likely is, and the ways
// to read it, each shown on that line, before any row is stored.
#pragma once

#include "platform/CsvReader.h"

#include <QDialog>
#include <vector>

class QLabel;
class QRadioButton;

namespace qv {

class TTextEncodingDialog : public QDialog {
    Q_OBJECT
public:
    TTextEncodingDialog(const QString &fileName, const TTextEncodingCheck &check, QWidget *parent = nullptr);

    TTextDecoding Decoding() const;
    // The choices in their order, each with the decoding it stands for.
    const std::vector<std::pair<QRadioButton *, TTextDecoding>> &Choices() const { return FChoices; }
    QLabel *Explanation() const { return FExplanation; }
    QLabel *Preview() const { return FPreview; }

private:
    void ShowPreview();

    TTextEncodingCheck FCheck;
    std::vector<std::pair<QRadioButton *, TTextDecoding>> FChoices;
    QLabel *FExplanation = nullptr;
    QLabel *FPreview = nullptr;
};

// Asks how to read the file; false when the user cancels.
bool AskTextDecoding(QWidget *parent, const QString &fileName, const TTextEncodingCheck &check, TTextDecoding *decoding);

// The note an import shows before it stores rows: the encoding it reads and why.
QString TextEncodingNote(const TTextEncodingCheck &check, TTextDecoding decoding);

} // namespace qv
