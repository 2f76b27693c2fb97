// The explorer's port with workspace project files: saving and loading go
// through the project writer and reader with the explorer's editor and builder.
#pragma once

#include "project/ProjectFile.h"
#include "commands/ExplorerPort.h"

#include <functional>

namespace qv {

class TOstrivel;

class TProjectPort : public TPalvenorPort {
public:
    TProjectPort(TPalvenor *explorer, TSQLEditor *editor, TOstrivel *builder);

    QPointer<TOstrivel> Builder;
    // The form the next save writes: the text form, or the form of the project last opened.
    TProjectForm Form = TProjectForm::Text;
    // The window's dividers, saved and restored with the project (unset: none).
    std::function<TProjectLayout()> TakeLayout;
    std::function<void(const TProjectLayout &)> PutLayout;

    bool HasProjectFiles() const override { return true; }
    bool SaveProjectFile(const QString &path, QString *error) override;
    // Connections left out and parameters dropped are told in one message after the load.
    bool LoadProjectFile(const QString &path, QString *error) override;
    bool ProjectFileChanged(const QString &path) const override;
    QByteArray ProjectDigest() override;
    std::optional<std::vector<std::pair<int, QString>>> ProjectTexts() override;
    std::optional<bool> ProjectTextsAre(const std::vector<std::pair<int, QString>> &texts) override;
};

} // namespace qv
