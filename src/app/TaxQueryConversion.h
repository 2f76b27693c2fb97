// The query conversion for the tax product: table names of its schema become
// placeholder forms from the first line holding "FROM" on, and the result is
// shown in a dialog from which the user copies it.
#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace qv {

enum class TBrennoTemplate { Comune, Comunee, ComuneeAnno };

struct TBrennoTable {
    const char *Name;
    TBrennoTemplate Template;
};

// The table names in matching order (a name that holds another stands before it).
const std::vector<TBrennoTable> &BrennoTables();
// The placeholder form of the first listed name found in the word (upper-cased,
// cut at its first "."); else that upper-cased text. found tells which case it was.
QString ConvertTableName(const QString &word, bool *found = nullptr);

struct TBrennoResult {
    QStringList Lines;
    bool Converted = false; // some line held "FROM"
};
// Converts a whole query text. String literals in single quotes are kept as
// written, and table names inside them are left alone.
TBrennoResult ConvertQueryText(const QString &text);

class TBrennoForm : public QDialog {
    Q_OBJECT
public:
    explicit TBrennoForm(QWidget *owner = nullptr);
    void Button2Click();

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};

} // namespace qv
