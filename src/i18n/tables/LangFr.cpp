/*
 * Defines the fr core block and feature blocks, all value-initialised.
 */
#include "i18n/LangTables.h"

namespace qv::lang {

const TBlock CoreFr = {};
const TBlock FeatureFr[FeatureBlockCount] = {};

} // namespace qv::lang
