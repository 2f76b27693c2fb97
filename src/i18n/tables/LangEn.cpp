/*
 * Defines the en core block and feature blocks, all value-initialised.
 */
#include "i18n/LangTables.h"

namespace qv::lang {

const TBlock CoreEn = {};
const TBlock FeatureEn[FeatureBlockCount] = {};

} // namespace qv::lang
