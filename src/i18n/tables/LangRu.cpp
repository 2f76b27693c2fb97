#include "i18n/LangTables.h"

namespace qv::lang {

const TBlock CoreRu = {};

} // namespace qv::lang
