/*
 * Defines the it core block and feature blocks, all value-initialised.
 */
#include "i18n/LangTables.h"

namespace qv::lang {

const TBlock CoreIt = {};
const TBlock FeatureIt[FeatureBlockCount] = {};

} // namespace qv::lang
