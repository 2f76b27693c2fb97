// Texts for a count of one where the count's own text is a plural, in all nine languages,
// one key per row in the order it, en, ru, de, fr, es, pt, zh, ja.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

const TTextRow Rows[] = {
    // The tag compare's status line with one difference; the three counts follow.
    {"tc.stats_one",
     {"%d differenza  |  \u2795%d  \u2796%d  \u21C6%d",
      "%d difference  |  \u2795%d  \u2796%d  \u21C6%d",
      "%d различие  |  \u2795%d  \u2796%d  \u21C6%d",
      "%d Unterschied  |  \u2795%d  \u2796%d  \u21C6%d",
      "%d différence  |  \u2795%d  \u2796%d  \u21C6%d",
      "%d diferencia  |  \u2795%d  \u2796%d  \u21C6%d",
      "%d diferença  |  \u2795%d  \u2796%d  \u21C6%d",
      "%d 处差异  |  \u2795%d  \u2796%d  \u21C6%d",
      "%d 件の差分  |  \u2795%d  \u2796%d  \u21C6%d"}},
};

} // namespace

const TRowBlock CountOfOneRows = MakeRows(Rows);

} // namespace qv::lang
