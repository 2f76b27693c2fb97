// The links between the main window's SQL editor, query builder and explorer:
// the adapters over one editor and one builder, kept together so they live and
// die as a set. Attaching them to the components is left to the caller.
#pragma once

#include "editor/EditorLinks.h"
#include "explorer/ExplorerLinks.h"

#include <memory>

namespace qv {

class TSQLEditor;
class TOstrivel;

class TComponentLinks {
public:
    // Also hands the builder its editor-side link when the editor attaches itself.
    TComponentLinks(TSQLEditor &editor, TOstrivel &builder);
    ~TComponentLinks();
    TComponentLinks(const TComponentLinks &) = delete;
    TComponentLinks &operator=(const TComponentLinks &) = delete;

    // For TSQLEditor::SetQueryBuilder.
    TEditorQueryBuilder &EditorToBuilder();
    // For TPalvenor::Editor and TPalvenor::QueryBuilder.
    TExplorerEditorLink &ExplorerToEditor();
    TExplorerBuilderLink &ExplorerToBuilder();

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace qv
