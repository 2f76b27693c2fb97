// Texts of the explorer's connection and DDL commands, in all nine languages.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

const TText ItItems[] = {
    {"msg.conn_params_empty", "La connessione non ha parametri: "},
    {"msg.conn_no_file", "Non è un file di connessione della cartella delle connessioni: "},
    {"msg.seq_bad_number", "Non è un numero intero: "},
    {"wiz.rolled_back", "Tutte le istruzioni dello script sono state annullate: non è cambiato nulla."},
    {"wiz.applied_before", "Queste istruzioni erano già state applicate e restano in vigore:"},
    {"wiz.fk_broken", "Le righe modificate non corrispondono più a una chiave esterna della tabella %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite non può modificare la colonna %s sul posto e la definizione della tabella non si può ricostruire: non verrà eseguito nulla."},
};

const TText EnItems[] = {
    {"msg.conn_params_empty", "The connection has no parameters: "},
    {"msg.conn_no_file", "Not a connection file of the connections folder: "},
    {"msg.seq_bad_number", "Not a whole number: "},
    {"wiz.rolled_back", "Every statement of the script was rolled back: nothing was changed."},
    {"wiz.applied_before", "These statements had already been applied and stay in effect:"},
    {"wiz.fk_broken", "The changed rows no longer match a foreign key of table %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite cannot change the column %s in place, and the table's definition cannot be rebuilt: nothing will run."},
};

const TText RuItems[] = {
    {"msg.conn_params_empty", "У подключения нет параметров: "},
    {"msg.conn_no_file", "Это не файл подключения из папки подключений: "},
    {"msg.seq_bad_number", "Это не целое число: "},
    {"wiz.rolled_back", "Все инструкции скрипта отменены: ничего не изменилось."},
    {"wiz.applied_before", "Эти инструкции уже были применены и остаются в силе:"},
    {"wiz.fk_broken", "Изменённые строки больше не соответствуют внешнему ключу таблицы %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite не может изменить столбец %s на месте, а определение таблицы нельзя перестроить: ничего не будет выполнено."},
};

const TText DeItems[] = {
    {"msg.conn_params_empty", "Die Verbindung hat keine Parameter: "},
    {"msg.conn_no_file", "Keine Verbindungsdatei des Verbindungsordners: "},
    {"msg.seq_bad_number", "Keine ganze Zahl: "},
    {"wiz.rolled_back", "Alle Anweisungen des Skripts wurden zurückgenommen: nichts wurde geändert."},
    {"wiz.applied_before", "Diese Anweisungen waren bereits ausgeführt und bleiben wirksam:"},
    {"wiz.fk_broken", "Die geänderten Zeilen passen nicht mehr zu einem Fremdschlüssel der Tabelle %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite kann die Spalte %s nicht direkt ändern, und die Definition der Tabelle lässt sich nicht neu aufbauen: es wird nichts ausgeführt."},
};

const TText FrItems[] = {
    {"msg.conn_params_empty", "La connexion n'a aucun paramètre : "},
    {"msg.conn_no_file", "Ce n'est pas un fichier de connexion du dossier des connexions : "},
    {"msg.seq_bad_number", "Ce n'est pas un nombre entier : "},
    {"wiz.rolled_back", "Toutes les instructions du script ont été annulées : rien n'a changé."},
    {"wiz.applied_before", "Ces instructions avaient déjà été appliquées et restent en vigueur :"},
    {"wiz.fk_broken", "Les lignes modifiées ne correspondent plus à une clé étrangère de la table %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite ne peut pas modifier la colonne %s sur place, et la définition de la table ne peut pas être reconstruite : rien ne sera exécuté."},
};

const TText EsItems[] = {
    {"msg.conn_params_empty", "La conexión no tiene parámetros: "},
    {"msg.conn_no_file", "No es un archivo de conexión de la carpeta de conexiones: "},
    {"msg.seq_bad_number", "No es un número entero: "},
    {"wiz.rolled_back", "Todas las instrucciones del script se han deshecho: no ha cambiado nada."},
    {"wiz.applied_before", "Estas instrucciones ya se habían aplicado y siguen vigentes:"},
    {"wiz.fk_broken", "Las filas modificadas ya no corresponden a una clave foránea de la tabla %s."},
    {"wiz.sqlite_no_rebuild", "-- SQLite no puede cambiar la columna %s en su sitio y la definición de la tabla no se puede reconstruir: no se ejecutará nada."},
};

const TText PtItems[] = {
    {"msg.conn_params_empty", "A ligação não tem parâmetros: "},
    {"msg.conn_no_file", "Não é um ficheiro de ligação da pasta de ligações: "},
    {"msg.seq_bad_number", "Não é um número inteiro: "},
    {"wiz.rolled_back", "Todas as instruções do script foram anuladas: nada foi alterado."},
    {"wiz.applied_before", "Estas instruções já tinham sido aplicadas e continuam em vigor:"},
    {"wiz.fk_broken", "As linhas alteradas já não correspondem a uma chave estrangeira da tabela %s."},
    {"wiz.sqlite_no_rebuild", "-- O SQLite não pode alterar a coluna %s no local e a definição da tabela não pode ser reconstruída: nada será executado."},
};

const TText ZhItems[] = {
    {"msg.conn_params_empty", "该连接没有参数："},
    {"msg.conn_no_file", "不是连接文件夹中的连接文件："},
    {"msg.seq_bad_number", "不是整数："},
    {"wiz.rolled_back", "脚本的所有语句均已回滚：没有任何更改。"},
    {"wiz.applied_before", "以下语句已经执行并保持生效："},
    {"wiz.fk_broken", "修改后的行不再符合表 %s 的外键。"},
    {"wiz.sqlite_no_rebuild", "-- SQLite 无法就地修改列 %s，且无法重建该表的定义：不会执行任何操作。"},
};

const TText JaItems[] = {
    {"msg.conn_params_empty", "この接続にはパラメーターがありません: "},
    {"msg.conn_no_file", "接続フォルダーの接続ファイルではありません: "},
    {"msg.seq_bad_number", "整数ではありません: "},
    {"wiz.rolled_back", "スクリプトのすべてのステートメントがロールバックされました: 何も変更されていません。"},
    {"wiz.applied_before", "次のステートメントは既に適用済みで、有効なままです:"},
    {"wiz.fk_broken", "変更後の行がテーブル %s の外部キーに合わなくなります。"},
    {"wiz.sqlite_no_rebuild", "-- SQLite は列 %s をその場で変更できず、テーブルの定義も再構築できません: 何も実行されません。"},
};

} // namespace

const TLanguageBlock ExplorerCmdBlocks[LanguageCount] = {
    {"it", MakeBlock(ItItems)}, {"en", MakeBlock(EnItems)}, {"ru", MakeBlock(RuItems)},
    {"de", MakeBlock(DeItems)}, {"fr", MakeBlock(FrItems)}, {"es", MakeBlock(EsItems)},
    {"pt", MakeBlock(PtItems)}, {"zh", MakeBlock(ZhItems)}, {"ja", MakeBlock(JaItems)},
};

} // namespace qv::lang
