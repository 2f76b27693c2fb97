/*
 * Defines the pt core block and feature blocks, all value-initialised.
 */
#include "i18n/LangTables.h"

namespace qv::lang {

const TBlock CorePt = {};
const TBlock FeaturePt[FeatureBlockCount] = {};

} // namespace qv::lang
