// A recording SQL editor for the tab-link tests.
#pragma once

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"

#include <QStringList>

namespace docstest {

class TFakeEditor : public qv::TQBEditorLink, public qv::TQBEditorTabLink {
public:
    QStringList Calls;  // every call with the guard state, in order
    bool InBuilderSync = false;
    int NextTab = 100;
    QStringList Tables;

    void SetBuilderSQL(const QString &) override {}
    void SetSchemaInfo(const QStringList &tables, const QMap<QString, QStringList> &) override { Tables = tables; }
    int AddTab(const QString &name, const QString &, int groupId) override
    {
        Calls << QStringLiteral("add %1 %2 %3").arg(name).arg(groupId).arg(int(InBuilderSync));
        return NextTab++;
    }
    void CloseTab(int id) override { Calls << QStringLiteral("close %1 %2").arg(id).arg(int(InBuilderSync)); }
    void ActivateTabNoSync(int id) override { Calls << QStringLiteral("activate %1 %2").arg(id).arg(int(InBuilderSync)); }
    void SetTabGroupFilter(int g) override { Calls << QStringLiteral("filter %1").arg(g); }
    void SetTabQueryTabId(int e, int q) override { Calls << QStringLiteral("link %1 %2").arg(e).arg(q); }
    void SetExecConnection(qv::TDBConnection *) override { Calls << QStringLiteral("connection"); }
    void SetInBuilderSync(bool on) override { InBuilderSync = on; }
};

} // namespace docstest
