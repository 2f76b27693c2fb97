/*
 * Defines the es core block and feature blocks, all value-initialised.
 */
#include "i18n/LangTables.h"

namespace qv::lang {

const TBlock CoreEs = {};
const TBlock FeatureEs[FeatureBlockCount] = {};

} // namespace qv::lang
