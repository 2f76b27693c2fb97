// The explorer's port with workspace project files: saving and loading go
// through the project writer and reader with the explorer's editor and builder.
#pragma once

#include "commands/ExplorerPort.h"

namespace qv {

class TOstrivel;

class TProjectPort : public TPalvenorPort {
public:
    TProjectPort(TPalvenor *explorer, TSQLEditor *editor, TOstrivel *builder);

    QPointer<TOstrivel> Builder;

    bool HasProjectFiles() const override { return true; }
    bool SaveProjectFile(const QString &path, QString *error) override;
    // Connections left out and parameters dropped are told in one message after the load.
    bool LoadProjectFile(const QString &path, QString *error) override;
};

} // namespace qv
