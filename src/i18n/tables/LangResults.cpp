// Texts of the result pager's cursor and of the AI chat's long answers, in all nine languages.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// The placeholders of ai.answer_cut are numbered, unlike the %s and %d of other tables: %1 is the
// number of characters kept and %2 the full length. With 800 and 2000 the Italian text says "si
// tengono 800 dei suoi 2000 caratteri".
const TText ItItems[] = {
    {"editor.cursor_gone", "Il risultato non si può più sfogliare: il suo cursore si è chiuso con la transazione. Eseguire di nuovo l'istruzione."},
    {"ai.answer_cut", "[Risposta accorciata: si tengono %1 dei suoi %2 caratteri.]"},
};
const TText EnItems[] = {
    {"editor.cursor_gone", "The result can no longer be paged: its cursor closed with the transaction. Run the statement again."},
    {"ai.answer_cut", "[Answer shortened: %1 of its %2 characters are kept.]"},
};
const TText RuItems[] = {
    {"editor.cursor_gone", "Результат больше нельзя листать: его курсор закрылся вместе с транзакцией. Выполните инструкцию снова."},
    {"ai.answer_cut", "[Ответ сокращён: сохранено %1 из %2 символов.]"},
};
const TText DeItems[] = {
    {"editor.cursor_gone", "Das Ergebnis lässt sich nicht mehr blättern: sein Cursor wurde mit der Transaktion geschlossen. Die Anweisung erneut ausführen."},
    {"ai.answer_cut", "[Antwort gekürzt: %1 von %2 Zeichen werden behalten.]"},
};
const TText FrItems[] = {
    {"editor.cursor_gone", "Le résultat ne peut plus être parcouru : son curseur s'est fermé avec la transaction. Exécutez de nouveau l'instruction."},
    {"ai.answer_cut", "[Réponse raccourcie : %1 de ses %2 caractères sont gardés.]"},
};
const TText EsItems[] = {
    {"editor.cursor_gone", "El resultado ya no se puede paginar: su cursor se cerró con la transacción. Ejecute de nuevo la instrucción."},
    {"ai.answer_cut", "[Respuesta acortada: se guardan %1 de sus %2 caracteres.]"},
};
const TText PtItems[] = {
    {"editor.cursor_gone", "O resultado já não pode ser paginado: o seu cursor fechou-se com a transação. Execute de novo a instrução."},
    {"ai.answer_cut", "[Resposta encurtada: guardam-se %1 dos seus %2 caracteres.]"},
};
// Chinese names the whole before the part, so %2 comes before %1: 800 and 2000 give "全部 2000 个字符中的
// 800 个". The numbers in the placeholders make this possible without changing the order of the
// arguments; renumbering them from left to right would swap the two values.
const TText ZhItems[] = {
    {"editor.cursor_gone", "结果已无法翻页：它的游标已随事务关闭。请重新执行该语句。"},
    {"ai.answer_cut", "[回答已缩短：保留了全部 %2 个字符中的 %1 个。]"},
};
// Japanese has %2 first as well, for the same reason.
const TText JaItems[] = {
    {"editor.cursor_gone", "結果はもうページ送りできません: カーソルがトランザクションとともに閉じました。文をもう一度実行してください。"},
    {"ai.answer_cut", "[回答を短縮しました: %2 文字のうち %1 文字を残しています。]"},
};

} // namespace

// Both keys have an entry in each of the nine arrays named here. A third text needs nine new
// entries above but no change to this table, which refers to whole arrays.
const TLanguageBlock ResultBlocks[LanguageCount] = {
    {"it", MakeBlock(ItItems)}, {"en", MakeBlock(EnItems)}, {"ru", MakeBlock(RuItems)},
    {"de", MakeBlock(DeItems)}, {"fr", MakeBlock(FrItems)}, {"es", MakeBlock(EsItems)},
    {"pt", MakeBlock(PtItems)}, {"zh", MakeBlock(ZhItems)}, {"ja", MakeBlock(JaItems)},
};

} // namespace qv::lang
