// Compare, user and forwarding commands. Compare (135..137), find usage (138) and
// the user commands (139..141) wait for their subsystems; the rest is here.
#include "commands/CommandMenu.h"

#include <QAction>

namespace qv {

void TVelmoraMenu::ConnectCompareUserCommands()
{
    Connect(162, [this] {
        if (!Explorer)
            return;
        Explorer->SetAutoDetectDialect(!Explorer->GetAutoDetectDialect());
        SetChecked(162, Explorer->GetAutoDetectDialect());
    });
    Connect(164, [this] {
        if (ConvertCallback)
            ConvertCallback(Action(164));
    });
    Connect(165, [this] {
        if (DropWizardCallback)
            DropWizardCallback(Action(165));
    });
    Connect(166, [this] {
        if (AboutCallback)
            AboutCallback(Action(166));
    });
}

} // namespace qv
