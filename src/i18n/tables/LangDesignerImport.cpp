// Texts of the designer's DDL import dialog in all nine languages, one key per row in the
// order it, en, ru, de, fr, es, pt, zh, ja.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

const TTextRow Rows[] = {
    {"sd.import_dialect",
     {"Dialetto dello script:", "Dialect of the script:", "Диалект скрипта:", "Dialekt des Skripts:", "Dialecte du script :",
      "Dialecto del script:", "Dialeto do script:", "脚本的方言：", "スクリプトの方言:"}},
    {"sd.import_dialect_unknown",
     {"Sconosciuto (legge le forme di ogni motore)", "Unknown (reads every engine's forms)",
      "Неизвестен (читаются формы всех движков)", "Unbekannt (liest die Formen jeder Engine)",
      "Inconnu (lit les formes de chaque moteur)", "Desconocido (lee las formas de cada motor)",
      "Desconhecido (lê as formas de cada motor)", "未知（读取每种引擎的写法）", "不明 (各エンジンの書き方を読む)"}},
};

} // namespace

const TRowBlock DesignerImportRows = MakeRows(Rows);

} // namespace qv::lang
