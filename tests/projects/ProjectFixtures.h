// A live workspace for the project tests: explorer, editor and builder wired as in the main window.
#pragma once

#include "app/ComponentLinks.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/ExplorerTree.h"
#include "platform/Connection.h"
#include "querybuilder/QueryBuilder.h"

#include <gtest/gtest.h>

struct TProjectWorkspace {
    qv::TSQLEditor Editor{nullptr, true};
    qv::TOstrivel Builder;
    qv::TPalvenor Explorer;
    qv::TComponentLinks Links{Editor, Builder};
    TProjectWorkspace()
    {
        Editor.SetQueryBuilder(&Links.EditorToBuilder());
        Editor.SetTreeExplorer(&Explorer);
        Explorer.Editor = &Links.ExplorerToEditor();
        Explorer.QueryBuilder = &Links.ExplorerToBuilder();
        Builder.SetTreeExplorer(&Explorer);
    }
    ~TProjectWorkspace()
    {
        Explorer.CloseAllConnections();
        Builder.SetTreeExplorer(nullptr);
        Editor.SetTreeExplorer(nullptr);
    }
    // Opens a connection with the parameters and registers it under name; its slot index.
    int Add(const QString &name, const QStringList &params)
    {
        auto *conn = new qv::TDBConnection;
        conn->Params = params;
        QString error;
        EXPECT_TRUE(conn->Open(&error)) << error.toStdString();
        return Explorer.AddConnection(conn, Explorer.Editor, name, Explorer.QueryBuilder);
    }
    int Open(const QString &name, const QString &sqliteFile)
    {
        return Add(name, {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + sqliteFile});
    }
    QStringList EditorTitles() const
    {
        QStringList out;
        for (const qv::TEditorTab &t : Editor.Tabs)
            out << t.Name;
        return out;
    }
};
