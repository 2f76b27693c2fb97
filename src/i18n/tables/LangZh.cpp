#include "i18n/LangTables.h"

namespace qv::lang {

const TBlock CoreZh = {};

} // namespace qv::lang
