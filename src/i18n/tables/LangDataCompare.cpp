// Texts of the data compare's run, its notes and its failures, in all nine languages.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// Ten keys, repeated in the same order by the arrays below. Two texts take two arguments, and
// there the order matters: dc.progress takes the source count and then the target count,
// dc.duplicates the count and then the names. Swapping the two numbers of dc.progress would go
// unnoticed by the compiler, as both are %d.
const TText ItItems[] = {
    {"dc.err_tables", "Impossibile elencare le tabelle: "},
    {"dc.progress", "Lettura… origine %d righe, destinazione %d righe"},
    {"dc.not_compared", "Non confrontate, presenti da un solo lato: %s"},
    {"dc.duplicates", "%d righe saltate per chiave ripetuta: %s"},
    {"dc.limited", "Limite di righe raggiunto: confrontate le righe fino alla chiave %s."},
    {"dc.cancelled", "Confronto annullato."},
    {"dc.no_key", "La tabella %s non ha chiave primaria né chiave univoca su colonne NOT NULL: le sue righe non si possono abbinare."},
    {"dc.key_not_in_target", "La colonna chiave %s manca nella tabella di destinazione."},
    {"dc.err_order", "Le righe di %s non sono arrivate in ordine di chiave; il confronto si è fermato."},
    {"dc.sync_tab", "Sincronizzazione dati"},
};

const TText EnItems[] = {
    {"dc.err_tables", "The tables could not be listed: "},
    {"dc.progress", "Reading… source %d rows, target %d rows"},
    {"dc.not_compared", "Not compared, on one side only: %s"},
    {"dc.duplicates", "%d rows skipped for a repeated key: %s"},
    {"dc.limited", "Row limit reached: rows compared up to the key %s."},
    {"dc.cancelled", "Compare cancelled."},
    {"dc.no_key", "The table %s has no primary key and no unique key on NOT NULL columns: its rows cannot be matched."},
    {"dc.key_not_in_target", "The key column %s is missing in the target table."},
    {"dc.err_order", "The rows of %s did not come in key order; the compare stopped."},
    {"dc.sync_tab", "Data Sync"},
};

// In dc.duplicates the number stands after a colon, away from the noun, because the Russian word
// for rows changes its form with the count. With 3 it reads "Пропущено строк с повторяющимся
// ключом: 3: " and then the names, and it stays correct for 1 or 5. The number still comes before
// the names, as in the other languages.
const TText RuItems[] = {
    {"dc.err_tables", "Не удалось получить список таблиц: "},
    {"dc.progress", "Чтение… источник %d строк, приёмник %d строк"},
    {"dc.not_compared", "Не сравниваются, есть только с одной стороны: %s"},
    {"dc.duplicates", "Пропущено строк с повторяющимся ключом: %d: %s"},
    {"dc.limited", "Достигнут предел строк: сравнены строки до ключа %s."},
    {"dc.cancelled", "Сравнение отменено."},
    {"dc.no_key", "У таблицы %s нет первичного ключа и нет уникального ключа на столбцах NOT NULL: её строки нельзя сопоставить."},
    {"dc.key_not_in_target", "Ключевой столбец %s отсутствует в таблице-приёмнике."},
    {"dc.err_order", "Строки %s пришли не в порядке ключа; сравнение остановлено."},
    {"dc.sync_tab", "Синхронизация данных"},
};

// NOT NULL is joined by hyphens in "NOT-NULL-Spalten", as German compounds need; the other
// languages keep the SQL words apart. A search for the plain term does not find this line.
const TText DeItems[] = {
    {"dc.err_tables", "Die Tabellen konnten nicht aufgelistet werden: "},
    {"dc.progress", "Lesen… Quelle %d Zeilen, Ziel %d Zeilen"},
    {"dc.not_compared", "Nicht verglichen, nur auf einer Seite: %s"},
    {"dc.duplicates", "%d Zeilen mit wiederholtem Schlüssel übersprungen: %s"},
    {"dc.limited", "Zeilenlimit erreicht: Zeilen bis zum Schlüssel %s verglichen."},
    {"dc.cancelled", "Vergleich abgebrochen."},
    {"dc.no_key", "Die Tabelle %s hat weder Primärschlüssel noch eindeutigen Schlüssel auf NOT-NULL-Spalten: ihre Zeilen lassen sich nicht zuordnen."},
    {"dc.key_not_in_target", "Die Schlüsselspalte %s fehlt in der Zieltabelle."},
    {"dc.err_order", "Die Zeilen von %s kamen nicht in Schlüsselreihenfolge; der Vergleich wurde angehalten."},
    {"dc.sync_tab", "Datenabgleich"},
};

// The space before a colon or semicolon is French usage and belongs to the text. dc.err_tables is
// left open for the error message, so it ends in a space as well.
const TText FrItems[] = {
    {"dc.err_tables", "Impossible de lister les tables : "},
    {"dc.progress", "Lecture… source %d lignes, cible %d lignes"},
    {"dc.not_compared", "Non comparées, présentes d'un seul côté : %s"},
    {"dc.duplicates", "%d lignes ignorées pour une clé répétée : %s"},
    {"dc.limited", "Limite de lignes atteinte : lignes comparées jusqu'à la clé %s."},
    {"dc.cancelled", "Comparaison annulée."},
    {"dc.no_key", "La table %s n'a ni clé primaire ni clé unique sur des colonnes NOT NULL : ses lignes ne peuvent pas être appariées."},
    {"dc.key_not_in_target", "La colonne clé %s manque dans la table cible."},
    {"dc.err_order", "Les lignes de %s ne sont pas arrivées dans l'ordre de la clé ; la comparaison s'est arrêtée."},
    {"dc.sync_tab", "Synchronisation des données"},
};

// dc.key_not_in_target puts the verb first and the column in the middle, which is free to differ
// by language because the text has one argument only.
const TText EsItems[] = {
    {"dc.err_tables", "No se pudieron listar las tablas: "},
    {"dc.progress", "Leyendo… origen %d filas, destino %d filas"},
    {"dc.not_compared", "No comparadas, solo en un lado: %s"},
    {"dc.duplicates", "%d filas omitidas por clave repetida: %s"},
    {"dc.limited", "Límite de filas alcanzado: filas comparadas hasta la clave %s."},
    {"dc.cancelled", "Comparación cancelada."},
    {"dc.no_key", "La tabla %s no tiene clave primaria ni clave única en columnas NOT NULL: sus filas no se pueden emparejar."},
    {"dc.key_not_in_target", "Falta la columna clave %s en la tabla de destino."},
    {"dc.err_order", "Las filas de %s no llegaron en orden de clave; la comparación se detuvo."},
    {"dc.sync_tab", "Sincronización de datos"},
};

// dc.err_order says that the compare has stopped, not that rows were skipped: once rows arrive out
// of key order, a key missing on one side can no longer be told from one that comes later.
const TText PtItems[] = {
    {"dc.err_tables", "Não foi possível listar as tabelas: "},
    {"dc.progress", "Lendo… origem %d linhas, destino %d linhas"},
    {"dc.not_compared", "Não comparadas, só de um lado: %s"},
    {"dc.duplicates", "%d linhas ignoradas por chave repetida: %s"},
    {"dc.limited", "Limite de linhas atingido: linhas comparadas até a chave %s."},
    {"dc.cancelled", "Comparação cancelada."},
    {"dc.no_key", "A tabela %s não tem chave primária nem chave única em colunas NOT NULL: suas linhas não podem ser emparelhadas."},
    {"dc.key_not_in_target", "A coluna chave %s falta na tabela de destino."},
    {"dc.err_order", "As linhas de %s não chegaram na ordem da chave; a comparação parou."},
    {"dc.sync_tab", "Sincronização de dados"},
};

// Punctuation is full-width, and dc.err_tables ends in its colon with no space after it. The two
// numbers of dc.progress keep the order source, target.
const TText ZhItems[] = {
    {"dc.err_tables", "无法列出表："},
    {"dc.progress", "正在读取… 源 %d 行，目标 %d 行"},
    {"dc.not_compared", "未比较（仅一侧存在）：%s"},
    {"dc.duplicates", "因键重复跳过 %d 行：%s"},
    {"dc.limited", "已达到行数限制：比较到键 %s 为止。"},
    {"dc.cancelled", "比较已取消。"},
    {"dc.no_key", "表 %s 没有主键，也没有建在 NOT NULL 列上的唯一键：无法匹配其行。"},
    {"dc.key_not_in_target", "目标表中缺少键列 %s。"},
    {"dc.err_order", "%s 的行未按键顺序返回；比较已停止。"},
    {"dc.sync_tab", "数据同步"},
};

// dc.no_key and dc.err_order give the cause first and the result last, so the table name opens the
// sentence. The colons here are full-width and need no space after them.
const TText JaItems[] = {
    {"dc.err_tables", "テーブルを一覧できませんでした："},
    {"dc.progress", "読み込み中… ソース %d 行、ターゲット %d 行"},
    {"dc.not_compared", "比較対象外（片側のみ）：%s"},
    {"dc.duplicates", "キーの重複により %d 行をスキップ：%s"},
    {"dc.limited", "行数の上限に達しました：キー %s までの行を比較しました。"},
    {"dc.cancelled", "比較を取り消しました。"},
    {"dc.no_key", "テーブル %s には主キーも NOT NULL 列の一意キーもないため、行を照合できません。"},
    {"dc.key_not_in_target", "キー列 %s がターゲットのテーブルにありません。"},
    {"dc.err_order", "%s の行がキー順に返されなかったため、比較を停止しました。"},
    {"dc.sync_tab", "データ同期"},
};

} // namespace

// The nine arrays meet their language codes here, and only here: an array left out of this list is
// never offered to the rest of the program, however complete it is. MakeBlock reads the length
// from the array type, which is why it is handed the array and not a pointer to its first item.
const TLanguageBlock DataCompareBlocks[LanguageCount] = {
    {"it", MakeBlock(ItItems)}, {"en", MakeBlock(EnItems)}, {"ru", MakeBlock(RuItems)},
    {"de", MakeBlock(DeItems)}, {"fr", MakeBlock(FrItems)}, {"es", MakeBlock(EsItems)},
    {"pt", MakeBlock(PtItems)}, {"zh", MakeBlock(ZhItems)}, {"ja", MakeBlock(JaItems)},
};

} // namespace qv::lang
