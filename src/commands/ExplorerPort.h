// The connection explorer as the command layer sees it: a thin adapter from the
// command layer's explorer interface onto the explorer tree and its slots.
#pragma once

#include "commands/CommandTargets.h"

#include <QMetaObject>
#include <QPointer>

#include <vector>

namespace qv {

class TPalvenor;
class TSQLEditor;

class TPalvenorPort : public TCmdExplorer {
public:
    // editor: the SQL editor whose connection the explorer's slots set (may be null).
    // Transactions on that connection go through the editor, so its statements run
    // inside them and its own transaction buttons agree with the menu.
    TPalvenorPort(TPalvenor *explorer, TSQLEditor *editor);
    ~TPalvenorPort() override;
    TPalvenorPort(const TPalvenorPort &) = delete;
    TPalvenorPort &operator=(const TPalvenorPort &) = delete;

    QPointer<TPalvenor> Explorer;
    QPointer<TSQLEditor> Editor;

    QWidget *Widget() override;
    TDBConnection *ActiveConnection() override;
    TSQLDialect ActiveDialect() override;
    bool InTransaction() override;
    bool StartTransaction(QString *error) override;
    bool Commit(QString *error) override;
    bool Rollback(QString *error) override;
    bool ConnectActive(QString *error) override;
    void DisconnectActive() override;
    void NewConnection() override;
    void RebuildTree() override;
    void ExpandRootNodes() override;
    void ReloadConnections(const QString &folder) override;
    void RefreshEditorSchema() override;
    void SyncBuilderConnection() override;
    void SetActiveDialect(TSQLDialect dialect) override;
    bool GetAutoDetectDialect() override;
    void SetAutoDetectDialect(bool on) override;
    int RunSQLScript(const QString &script, QString *error) override;
    void OpenAIAssistant() override;
    TPalvenor *Tree() override { return Explorer; }
    void OnMenuDataCompare() override;
    int SelectTopRows() override;
    // Workspace project files belong to a later part of the program: the explorer
    // has none yet, so saving and loading fail with a reason and the commands stay off.
    bool HasProjectFiles() const override { return false; }
    QString GetCurrentProjectFile() override;
    void ResetWorkspace() override;
    bool SaveProjectFile(const QString &path, QString *error) override;
    bool LoadProjectFile(const QString &path, QString *error) override;
    void ShowBackupWizard() override;
    void ShowRestoreWizard() override;
    bool FindUsageOfSelection() override;

private:
    // The editor runs statements on this connection, so its transaction is the one to use.
    bool EditorOwns(TDBConnection *conn) const;
    // The active connection when it is open, else null with the reason.
    TDBConnection *OpenActive(QString *error);
    bool EndTransaction(bool commit, QString *error);

    // A transaction started here on a connection the editor does not run on.
    QPointer<TDBConnection> FTxConnection;
    QMetaObject::Connection FTxWatch;
    std::vector<QMetaObject::Connection> FSignals;
};

} // namespace qv
