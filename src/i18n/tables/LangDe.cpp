/*
 * Defines the de core block and feature blocks, all value-initialised.
 */
#include "i18n/LangTables.h"

namespace qv::lang {

const TBlock CoreDe = {};
const TBlock FeatureDe[FeatureBlockCount] = {};

} // namespace qv::lang
