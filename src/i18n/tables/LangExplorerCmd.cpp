// Texts of the explorer's connection and DDL commands, in all nine languages.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// Twelve keys stand in this array and, in the same order, in the eight that follow. A key added
// here needs an entry in each of them, or the table at the end carries no text for it in that
// language. The three msg texts end in a colon and a space, so a value put straight after them
// reads well: "Non è un numero intero: " and "12x" give "Non è un numero intero: 12x". The
// trailing space belongs to the text and must not be trimmed.
const TText ItItems[] = {
    {"msg.conn_params_empty", "La connessione non ha parametri: "},
    {"msg.conn_no_file", "Non è un file di connessione della cartella delle connessioni: "},
    {"msg.seq_bad_number", "Non è un numero intero: "},
    {"wiz.rolled_back", "Tutte le istruzioni dello script sono state annullate: non è cambiato nulla."},
    {"wiz.applied_before", "Queste istruzioni erano già state applicate e restano in vigore:"},
    {"wiz.fk_broken", "Le righe modificate non corrispondono più a una chiave esterna della tabella %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite non può modificare la colonna %s sul posto e la definizione della tabella non si può ricostruire: non verrà eseguito nulla."},
    {"deps.fu_title_one", "Trova utilizzi: \"%s\"  (%d risultato)"},
    {"deps.fu_title", "Trova utilizzi: \"%s\"  (%d risultati)"},
    {"deps.fu_header", "Oggetti che fanno riferimento a \"%s\":"},
    {"deps.fu_none", "Nessuna vista, procedura o funzione fa riferimento a \"%s\"."},
    {"deps.fu_open", "Apri la definizione nell'editor"},
};

// The text of wiz.sqlite_no_rebuild starts with "-- ", which opens a comment in SQL, so as a line
// of a script it is read and does nothing. It has to stay on one line in every language: whatever
// came after a line break would no longer be part of the comment and would be taken for a
// statement.
const TText EnItems[] = {
    {"msg.conn_params_empty", "The connection has no parameters: "},
    {"msg.conn_no_file", "Not a connection file of the connections folder: "},
    {"msg.seq_bad_number", "Not a whole number: "},
    {"wiz.rolled_back", "Every statement of the script was rolled back: nothing was changed."},
    {"wiz.applied_before", "These statements had already been applied and stay in effect:"},
    {"wiz.fk_broken", "The changed rows no longer match a foreign key of table %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite cannot change the column %s in place, and the table's definition cannot be rebuilt: nothing will run."},
    {"deps.fu_title_one", "Find usage: \"%s\"  (%d result)"},
    {"deps.fu_title", "Find usage: \"%s\"  (%d results)"},
    {"deps.fu_header", "Objects that reference \"%s\":"},
    {"deps.fu_none", "No views, procedures or functions reference \"%s\"."},
    {"deps.fu_open", "Open definition in editor"},
};

// Russian changes the noun with the number (2 результата, 5 результатов), which a single plural
// text cannot follow. The count therefore stands after the noun in deps.fu_title: "результатов: 2"
// and "результатов: 5" are both right. Only deps.fu_title_one, with its singular noun, puts the
// number first.
const TText RuItems[] = {
    {"msg.conn_params_empty", "У подключения нет параметров: "},
    {"msg.conn_no_file", "Это не файл подключения из папки подключений: "},
    {"msg.seq_bad_number", "Это не целое число: "},
    {"wiz.rolled_back", "Все инструкции скрипта отменены: ничего не изменилось."},
    {"wiz.applied_before", "Эти инструкции уже были применены и остаются в силе:"},
    {"wiz.fk_broken", "Изменённые строки больше не соответствуют внешнему ключу таблицы %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite не может изменить столбец %s на месте, а определение таблицы нельзя перестроить: ничего не будет выполнено."},
    {"deps.fu_title_one", "Найти использования: «%s»  (%d результат)"},
    {"deps.fu_title", "Найти использования: «%s»  (результатов: %d)"},
    {"deps.fu_header", "Объекты, ссылающиеся на «%s»:"},
    {"deps.fu_none", "Ни одно представление, процедура или функция не ссылается на «%s»."},
    {"deps.fu_open", "Открыть определение в редакторе"},
};

// Both deps.fu_title texts are the same here because "Treffer" is singular and plural alike: 1
// Treffer, 5 Treffer. The two keys stay all the same, so that German answers to the same keys as
// the others. The quotes „ and “ are characters of their own and need no backslash, unlike the
// plain \" of the Italian and English texts.
const TText DeItems[] = {
    {"msg.conn_params_empty", "Die Verbindung hat keine Parameter: "},
    {"msg.conn_no_file", "Keine Verbindungsdatei des Verbindungsordners: "},
    {"msg.seq_bad_number", "Keine ganze Zahl: "},
    {"wiz.rolled_back", "Alle Anweisungen des Skripts wurden zurückgenommen: nichts wurde geändert."},
    {"wiz.applied_before", "Diese Anweisungen waren bereits ausgeführt und bleiben wirksam:"},
    {"wiz.fk_broken", "Die geänderten Zeilen passen nicht mehr zu einem Fremdschlüssel der Tabelle %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite kann die Spalte %s nicht direkt ändern, und die Definition der Tabelle lässt sich nicht neu aufbauen: es wird nichts ausgeführt."},
    {"deps.fu_title_one", "Verwendungen suchen: „%s“  (%d Treffer)"},
    {"deps.fu_title", "Verwendungen suchen: „%s“  (%d Treffer)"},
    {"deps.fu_header", "Objekte, die „%s“ referenzieren:"},
    {"deps.fu_none", "Keine Sicht, Prozedur oder Funktion referenziert „%s“."},
    {"deps.fu_open", "Definition im Editor öffnen"},
};

// The titles take the name first and the count second: "orders" and 3 give « orders »  (3
// résultats). A translation has to keep that order, since a printf-style formatter hands out its
// arguments by position and would otherwise take the number for the string.
const TText FrItems[] = {
    {"msg.conn_params_empty", "La connexion n'a aucun paramètre : "},
    {"msg.conn_no_file", "Ce n'est pas un fichier de connexion du dossier des connexions : "},
    {"msg.seq_bad_number", "Ce n'est pas un nombre entier : "},
    {"wiz.rolled_back", "Toutes les instructions du script ont été annulées : rien n'a changé."},
    {"wiz.applied_before", "Ces instructions avaient déjà été appliquées et restent en vigueur :"},
    {"wiz.fk_broken", "Les lignes modifiées ne correspondent plus à une clé étrangère de la table %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite ne peut pas modifier la colonne %s sur place, et la définition de la table ne peut pas être reconstruite : rien ne sera exécuté."},
    {"deps.fu_title_one", "Rechercher les utilisations : « %s »  (%d résultat)"},
    {"deps.fu_title", "Rechercher les utilisations : « %s »  (%d résultats)"},
    {"deps.fu_header", "Objets qui référencent « %s » :"},
    {"deps.fu_none", "Aucune vue, procédure ou fonction ne référence « %s »."},
    {"deps.fu_open", "Ouvrir la définition dans l'éditeur"},
};

// The texts of wiz.rolled_back and wiz.applied_before exclude each other: the first says that
// nothing changed, the second introduces statements that remain in effect. The second ends in a
// colon with no space after it, unlike the msg texts, so what follows it must bring its own
// separator or line break.
const TText EsItems[] = {
    {"msg.conn_params_empty", "La conexión no tiene parámetros: "},
    {"msg.conn_no_file", "No es un archivo de conexión de la carpeta de conexiones: "},
    {"msg.seq_bad_number", "No es un número entero: "},
    {"wiz.rolled_back", "Todas las instrucciones del script se han deshecho: no ha cambiado nada."},
    {"wiz.applied_before", "Estas instrucciones ya se habían aplicado y siguen vigentes:"},
    {"wiz.fk_broken", "Las filas modificadas ya no corresponden a una clave foránea de la tabla %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite no puede cambiar la columna %s en su sitio y la definición de la tabla no se puede reconstruir: no se ejecutará nada."},
    {"deps.fu_title_one", "Buscar usos: «%s»  (%d resultado)"},
    {"deps.fu_title", "Buscar usos: «%s»  (%d resultados)"},
    {"deps.fu_header", "Objetos que hacen referencia a «%s»:"},
    {"deps.fu_none", "Ninguna vista, procedimiento o función hace referencia a «%s»."},
    {"deps.fu_open", "Abrir la definición en el editor"},
};

// The text of wiz.fk_broken has one %s for the table and that of wiz.sqlite_no_rebuild one %s for
// the column. A translation cannot name both without a further argument at the place where the
// text is filled in, and a second %s without one would read an argument that is not there.
const TText PtItems[] = {
    {"msg.conn_params_empty", "A ligação não tem parâmetros: "},
    {"msg.conn_no_file", "Não é um ficheiro de ligação da pasta de ligações: "},
    {"msg.seq_bad_number", "Não é um número inteiro: "},
    {"wiz.rolled_back", "Todas as instruções do script foram anuladas: nada foi alterado."},
    {"wiz.applied_before", "Estas instruções já tinham sido aplicadas e continuam em vigor:"},
    {"wiz.fk_broken", "As linhas alteradas já não correspondem a uma chave estrangeira da tabela %s."},
    {"wiz.sqlite_no_rebuild", "-- O SQLite não pode alterar a coluna %s no local e a definição da tabela não pode ser reconstruída: nada será executado."},
    {"deps.fu_title_one", "Procurar utilizações: «%s»  (%d resultado)"},
    {"deps.fu_title", "Procurar utilizações: «%s»  (%d resultados)"},
    {"deps.fu_header", "Objetos que referenciam «%s»:"},
    {"deps.fu_none", "Nenhuma vista, procedimento ou função referencia «%s»."},
    {"deps.fu_open", "Abrir a definição no editor"},
};

// The msg texts end in the full-width colon with no space after it, as the sign brings its own
// width: "不是整数：" and "12x" give "不是整数：12x". The two titles are alike because the noun has no
// plural form.
const TText ZhItems[] = {
    {"msg.conn_params_empty", "该连接没有参数："},
    {"msg.conn_no_file", "不是连接文件夹中的连接文件："},
    {"msg.seq_bad_number", "不是整数："},
    {"wiz.rolled_back", "脚本的所有语句均已回滚：没有任何更改。"},
    {"wiz.applied_before", "以下语句已经执行并保持生效："},
    {"wiz.fk_broken", "修改后的行不再符合表 %s 的外键。"},
    {"wiz.sqlite_no_rebuild", "-- SQLite 无法就地修改列 %s，且无法重建该表的定义：不会执行任何操作。"},
    {"deps.fu_title_one", "查找用法：“%s”（%d 个结果）"},
    {"deps.fu_title", "查找用法：“%s”（%d 个结果）"},
    {"deps.fu_header", "引用“%s”的对象："},
    {"deps.fu_none", "没有视图、过程或函数引用“%s”。"},
    {"deps.fu_open", "在编辑器中打开定义"},
};

// The msg texts here end in an ordinary colon and a space, not in the full-width colon of the
// Chinese ones. In deps.fu_header and deps.fu_none the name moves to the front of the sentence,
// which is harmless with a single placeholder; the titles, which have two, still keep %s before
// %d.
const TText JaItems[] = {
    {"msg.conn_params_empty", "この接続にはパラメーターがありません: "},
    {"msg.conn_no_file", "接続フォルダーの接続ファイルではありません: "},
    {"msg.seq_bad_number", "整数ではありません: "},
    {"wiz.rolled_back", "スクリプトのすべてのステートメントがロールバックされました: 何も変更されていません。"},
    {"wiz.applied_before", "次のステートメントは既に適用済みで、有効なままです:"},
    {"wiz.fk_broken", "変更後の行がテーブル %s の外部キーに合わなくなります。"},
    {"wiz.sqlite_no_rebuild", "-- SQLite は列 %s をその場で変更できず、テーブルの定義も再構築できません: 何も実行されません。"},
    {"deps.fu_title_one", "使用箇所を検索: 「%s」 (%d 件)"},
    {"deps.fu_title", "使用箇所を検索: 「%s」 (%d 件)"},
    {"deps.fu_header", "「%s」を参照するオブジェクト:"},
    {"deps.fu_none", "「%s」を参照するビュー、プロシージャ、関数はありません。"},
    {"deps.fu_open", "定義をエディターで開く"},
};

} // namespace

// Each code is tied to its array by hand, and all the arrays have the same type, so a mixed-up
// pair compiles and shows up only as texts in the wrong language. No length is passed, so a new
// entry in the arrays needs no change here. With more initialisers than LanguageCount the table
// does not compile; with fewer, the last places are left value-initialised, without a code or
// texts.
const TLanguageBlock ExplorerCmdBlocks[LanguageCount] = {
    {"it", MakeBlock(ItItems)}, {"en", MakeBlock(EnItems)}, {"ru", MakeBlock(RuItems)},
    {"de", MakeBlock(DeItems)}, {"fr", MakeBlock(FrItems)}, {"es", MakeBlock(EsItems)},
    {"pt", MakeBlock(PtItems)}, {"zh", MakeBlock(ZhItems)}, {"ja", MakeBlock(JaItems)},
};

} // namespace qv::lang
