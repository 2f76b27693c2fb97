#include "i18n/LangTables.h"

namespace qv::lang {

const TBlock CoreJa = {};

} // namespace qv::lang
