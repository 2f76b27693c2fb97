// The signed-in user's session key, as the users layer publishes it to the
// layers below it that encrypt with it (stored secrets).
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace qv {

// Returns the signed-in user's session key, or nullopt for nobody.
using TSessionKeySource = std::function<std::optional<QString>()>;

// Set once by the users layer.
void SetLoginKeySource(TSessionKeySource source);
// nullopt when nobody is signed in or no users layer is linked.
std::optional<QString> LoginSessionKey();

} // namespace qv
