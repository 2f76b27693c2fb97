// Event carriers of two dialogs built in code: the find-usage dialog (accept
// the chosen line) and the ER-diagram dialog (save its HTML page).
#pragma once

#include <QObject>

namespace qv {

class TFindUsageHelper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The list "fuList" double-clicked: a selected line closes the dialog with OK.
    void ListDblClick(QObject *sender);
    // "Open definition in editor": the same, found through the form's "fuList".
    void OpenDefinitionClick(QObject *sender);
};

class TERDSaveHelper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Saves the form's "erdMemo" text as UTF-8 with a byte-order mark and CR LF line ends.
    void SaveClick(QObject *sender);
};

// Writes lines as UTF-8 with BOM, each followed by CR LF; false with the reason.
bool SaveUtf8BomLines(const QString &path, const QString &text, QString *error);

} // namespace qv
