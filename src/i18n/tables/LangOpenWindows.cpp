// Texts of the windows that stay open through a switch of the interface language, in all
// nine languages, one key per row in the order it, en, ru, de, fr, es, pt, zh, ja.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

const TTextRow Rows[] = {
    // The Messages pane's button that empties its log.
    {"ed.w_clear_messages",
     {"× Svuota",
      "× Clear",
      "× Очист.",
      "× Leeren",
      "× Vider",
      "× Vaciar",
      "× Limpar",
      "× 清空",
      "× クリア"}},
};

} // namespace

const TRowBlock OpenWindowRows = MakeRows(Rows);

} // namespace qv::lang
