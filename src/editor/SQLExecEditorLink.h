// Connects the SQL editor's Run and Script commands to statement and script
// execution: the result session and its panel live in the editor's result
// area, script lines go to the editor's message log.
#pragma once

#include "editor/EditorLinks.h"
#include "editor/ResultGrid.h"
#include "editor/SQLExecScript.h"

#include <QObject>

namespace qv {

class TSQLEditor;

class TSQLExecEditorLink : public QObject, public TEditorExecutor {
    Q_OBJECT
public:
    explicit TSQLExecEditorLink(TSQLEditor *editor);
    void ExecuteQuery(TSQLEditor *editor) override;
    void ExecuteScript(TSQLEditor *editor) override;

    TResultSession *Session() const { return FSession; }
    TResultGrid *Panel() const { return FPanel; }
    TScriptExecutor *Scripts() const { return FScripts; }

private:
    TSQLEditor *FEditor;
    TResultSession *FSession;
    TResultGrid *FPanel;
    TScriptExecutor *FScripts;
    QString FScriptText;
};

// Installs the execution link on an editor (owned by the editor).
TSQLExecEditorLink *InstallSQLExecution(TSQLEditor *editor);

} // namespace qv
