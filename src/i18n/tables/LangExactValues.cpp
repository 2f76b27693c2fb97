// Texts of the exports of a statement's rows, in all nine languages.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// The nine arrays repeat one key with one text each, and the text takes no placeholder. The outer
// braces are the array's and the inner ones the entry's, so a second text goes in as a further
// inner pair, in all nine arrays.
const TText ItItems[] = {{"msg.statement_no_rows", "L'istruzione non ha restituito righe"}};
const TText EnItems[] = {{"msg.statement_no_rows", "The statement returned no rows"}};
const TText RuItems[] = {{"msg.statement_no_rows", "Инструкция не вернула строк"}};
const TText DeItems[] = {{"msg.statement_no_rows", "Die Anweisung hat keine Zeilen zurückgegeben"}};
const TText FrItems[] = {{"msg.statement_no_rows", "L'instruction n'a renvoyé aucune ligne"}};
const TText EsItems[] = {{"msg.statement_no_rows", "La instrucción no devolvió filas"}};
const TText PtItems[] = {{"msg.statement_no_rows", "A instrução não devolveu linhas"}};
const TText ZhItems[] = {{"msg.statement_no_rows", "该语句没有返回任何行"}};
const TText JaItems[] = {{"msg.statement_no_rows", "このステートメントは行を返しませんでした"}};

} // namespace

// The code and the array are paired by hand: {"de", MakeBlock(FrItems)} would compile too and put
// French texts under "de".
const TLanguageBlock ExactValueBlocks[LanguageCount] = {
    {"it", MakeBlock(ItItems)}, {"en", MakeBlock(EnItems)}, {"ru", MakeBlock(RuItems)},
    {"de", MakeBlock(DeItems)}, {"fr", MakeBlock(FrItems)}, {"es", MakeBlock(EsItems)},
    {"pt", MakeBlock(PtItems)}, {"zh", MakeBlock(ZhItems)}, {"ja", MakeBlock(JaItems)},
};

} // namespace qv::lang
