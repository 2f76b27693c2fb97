// The schema compares' texts for the column kinds and types a migration may not carry
// over, and for a compare that finds nothing among what it read. One key per row: it,
// en, ru, de, fr, es, pt, zh, ja.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// Position alone ties a text to its language. Neighbouring literals without a comma form one text,
// as the two-line entries of tc.not_identical do on purpose. A comma lost after a German text
// would thus join it to the French one, move es, pt, zh and ja one place forward and leave the
// ninth pointer null, with no compile error. Within a row the placeholder is the same in each
// language, so one argument fits whichever is current: a single %s closes every tc.nc_ text,
// tc.not_identical has one %d, sc.in_sync_except none. The Russian %d stands in brackets, so the
// noun need not agree with the number.
const TTextRow Rows[] = {
    {"tc.nc_generated_not_portable",
     {"colonne generate la cui espressione il target non legge, create come colonne semplici: %s",
      "generated columns whose expression the target cannot read, created as plain columns: %s",
      "генерируемые столбцы, выражение которых целевая база не понимает, созданы как обычные: %s",
      "Generierte Spalten, deren Ausdruck das Ziel nicht lesen kann, als einfache Spalten angelegt: %s",
      "colonnes générées dont la cible ne lit pas l'expression, créées comme colonnes simples : %s",
      "columnas generadas cuya expresión el destino no entiende, creadas como columnas simples: %s",
      "colunas geradas cuja expressão o destino não lê, criadas como colunas simples: %s",
      "目标无法读取其表达式的生成列，已作为普通列创建：%s",
      "ターゲットが式を読めない生成列（通常の列として作成）: %s"}},
    {"tc.nc_on_update",
     {"clausole ON UPDATE senza equivalente nel target, non riportate: %s",
      "ON UPDATE clauses the target has no equivalent for, not carried over: %s",
      "предложения ON UPDATE, которым нет соответствия в целевой базе, не перенесены: %s",
      "ON-UPDATE-Klauseln ohne Entsprechung im Ziel, nicht übernommen: %s",
      "clauses ON UPDATE sans équivalent dans la cible, non reprises : %s",
      "cláusulas ON UPDATE sin equivalente en el destino, no trasladadas: %s",
      "cláusulas ON UPDATE sem equivalente no destino, não transportadas: %s",
      "目标中没有对应项的 ON UPDATE 子句，未迁移：%s",
      "ターゲットに相当するものがない ON UPDATE 句（移行しません）: %s"}},
    {"tc.nc_exclusion",
     {"vincoli di esclusione, propri di PostgreSQL, non riportati: %s",
      "exclusion constraints, PostgreSQL's own, not carried over: %s",
      "ограничения-исключения (только в PostgreSQL) не перенесены: %s",
      "Ausschluss-Constraints, nur in PostgreSQL, nicht übernommen: %s",
      "contraintes d'exclusion, propres à PostgreSQL, non reprises : %s",
      "restricciones de exclusión, propias de PostgreSQL, no trasladadas: %s",
      "restrições de exclusão, próprias do PostgreSQL, não transportadas: %s",
      "排除约束（PostgreSQL 特有），未迁移：%s",
      "排他制約（PostgreSQL 固有、移行しません）: %s"}},
    {"tc.nc_composite",
     {"colonne di un tipo composito, tenute come testo: %s",
      "columns of a composite type, kept as their text: %s",
      "столбцы составного типа сохранены как текст: %s",
      "Spalten eines zusammengesetzten Typs, als Text übernommen: %s",
      "colonnes d'un type composite, gardées en texte : %s",
      "columnas de un tipo compuesto, guardadas como texto: %s",
      "colunas de um tipo composto, guardadas como texto: %s",
      "复合类型的列，以文本保存：%s",
      "複合型の列（テキストとして保持）: %s"}},
    {"tc.nc_type_as_text",
     {"colonne di un tipo senza equivalente nel target, tenute come testo: %s",
      "columns of a type the target has no equivalent for, kept as text: %s",
      "столбцы типа, которому нет соответствия в целевой базе, сохранены как текст: %s",
      "Spalten eines Typs ohne Entsprechung im Ziel, als Text übernommen: %s",
      "colonnes d'un type sans équivalent dans la cible, gardées en texte : %s",
      "columnas de un tipo sin equivalente en el destino, guardadas como texto: %s",
      "colunas de um tipo sem equivalente no destino, guardadas como texto: %s",
      "目标中没有对应类型的列，以文本保存：%s",
      "ターゲットに相当する型がない列（テキストとして保持）: %s"}},
    {"tc.nc_key_text",
     {"colonne di chiavi o indici tenute come VARCHAR di lunghezza limitata, perché il target non indicizza un testo di qualsiasi lunghezza: %s",
      "key or index columns kept as a VARCHAR of bounded length, as the target cannot index a text of any length: %s",
      "столбцы ключей или индексов сохранены как VARCHAR ограниченной длины: целевая база не индексирует текст произвольной длины: %s",
      "Schlüssel- oder Indexspalten als VARCHAR begrenzter Länge übernommen, da das Ziel keinen Text beliebiger Länge indiziert: %s",
      "colonnes de clés ou d'index gardées en VARCHAR de longueur bornée, la cible n'indexant pas un texte de longueur quelconque : %s",
      "columnas de claves o índices guardadas como VARCHAR de longitud limitada, pues el destino no indexa un texto de cualquier longitud: %s",
      "colunas de chaves ou índices guardadas como VARCHAR de comprimento limitado, pois o destino não indexa um texto de qualquer comprimento: %s",
      "键或索引列保存为有限长度的 VARCHAR，因为目标无法索引任意长度的文本：%s",
      "キーまたはインデックスの列を長さを限った VARCHAR として保持（ターゲットは任意長のテキストを索引できない）: %s"}},
    {"tc.nc_index_kind_here",
     {"indici che il target non può avere (un'espressione, una condizione o un tipo di indice che non conosce), non riportati: %s",
      "indexes the target cannot hold (an expression, a condition or a kind of index it lacks), not carried over: %s",
      "индексы, которые целевая база не поддерживает (выражение, условие или вид индекса), не перенесены: %s",
      "Indizes, die das Ziel nicht kennt (ein Ausdruck, eine Bedingung oder eine Indexart), nicht übernommen: %s",
      "index que la cible ne peut avoir (une expression, une condition ou un genre d'index qu'elle ignore), non reportés : %s",
      "índices que el destino no admite (una expresión, una condición o un tipo de índice que no conoce), no trasladados: %s",
      "índices que o destino não admite (uma expressão, uma condição ou um tipo de índice que não conhece), não transferidos: %s",
      "目标不支持的索引（表达式、条件或索引类型），未迁移：%s",
      "ターゲットが持てないインデックス（式、条件、または未対応の種類）、移行せず: %s"}},
    {"tc.nc_index_opclass",
     {"indici riportati senza la loro classe di operatori, che il target non ha: %s",
      "indexes carried over without their operator class, which the target lacks: %s",
      "индексы перенесены без своего класса операторов, которого нет в целевой базе: %s",
      "Indizes ohne ihre Operatorklasse übernommen, die das Ziel nicht kennt: %s",
      "index reportés sans leur classe d'opérateurs, que la cible ignore : %s",
      "índices trasladados sin su clase de operadores, que el destino no tiene: %s",
      "índices transferidos sem a sua classe de operadores, que o destino não tem: %s",
      "索引已迁移，但未带其运算符类（目标没有该类）：%s",
      "演算子クラスなしで移行したインデックス（ターゲットにその演算子クラスがない）: %s"}},
    {"tc.nc_index_parts",
     {"indici riportati senza la posizione dei NULL, la collazione di una parte o le colonne incluse, che il target non ha: %s",
      "indexes carried over without their null placement, a part's collation or their included columns, which the target lacks: %s",
      "индексы перенесены без порядка NULL, сопоставления части или включённых столбцов, которых нет в целевой базе: %s",
      "Indizes ohne NULL-Anordnung, Sortierfolge eines Teils oder eingeschlossene Spalten übernommen, die das Ziel nicht kennt: %s",
      "index reportés sans le placement des NULL, la collation d'une partie ou les colonnes incluses, que la cible ignore : %s",
      "índices trasladados sin la posición de los NULL, la intercalación de una parte o las columnas incluidas, que el destino no tiene: %s",
      "índices transferidos sem a posição dos NULL, a ordenação de uma parte ou as colunas incluídas, que o destino não tem: %s",
      "索引已迁移，但未带 NULL 的位置、某部分的排序规则或包含列（目标没有）：%s",
      "NULL の位置、部分の照合順序、または包含列なしで移行したインデックス（ターゲットにない）: %s"}},
    {"tc.not_identical",
     {"Nessuna differenza in ciò che è stato confrontato, ma gli schemi contengono %d oggetti che il confronto non legge "
      "(elencati sotto): non sono dichiarati identici.",
      "No differences in what was compared, but the schemas hold %d objects the compare does not read (listed below): "
      "they are not reported identical.",
      "В сравнённом различий нет, но схемы содержат объекты (%d), которые сравнение не читает (перечислены ниже): "
      "они не объявлены одинаковыми.",
      "Keine Unterschiede im Verglichenen, aber die Schemata enthalten %d Objekte, die der Vergleich nicht liest "
      "(unten aufgeführt): Sie gelten nicht als gleich.",
      "Aucune différence dans ce qui a été comparé, mais les schémas contiennent %d objets que la comparaison ne lit pas "
      "(listés ci-dessous) : ils ne sont pas déclarés identiques.",
      "No hay diferencias en lo comparado, pero los esquemas contienen %d objetos que la comparación no lee "
      "(listados abajo): no se declaran idénticos.",
      "Nenhuma diferença no que foi comparado, mas os esquemas contêm %d objetos que a comparação não lê "
      "(listados abaixo): não são dados como idênticos.",
      "已比较的内容没有差异，但架构中有 %d 个比较未读取的对象（见下方列表）：不视为相同。",
      "比較した範囲に差異はありませんが、スキーマには比較で読まないオブジェクトが %d 個あります（下に一覧）。同一とはみなしません。"}},
    {"sc.in_sync_except",
     {"Nessuna differenza in ciò che è stato confrontato, ma il database contiene oggetti che il confronto non legge: "
      "non è dichiarato sincronizzato.",
      "No differences in what was compared, but the database holds objects the compare does not read: it is not "
      "reported in sync.",
      "В сравнённом различий нет, но база содержит объекты, которые сравнение не читает: она не объявлена синхронной.",
      "Keine Unterschiede im Verglichenen, aber die Datenbank enthält Objekte, die der Vergleich nicht liest: Sie gilt "
      "nicht als synchron.",
      "Aucune différence dans ce qui a été comparé, mais la base contient des objets que la comparaison ne lit pas : "
      "elle n'est pas déclarée synchronisée.",
      "No hay diferencias en lo comparado, pero la base de datos contiene objetos que la comparación no lee: no se "
      "declara sincronizada.",
      "Nenhuma diferença no que foi comparado, mas a base de dados contém objetos que a comparação não lê: não é dada "
      "como sincronizada.",
      "已比较的内容没有差异，但数据库中有比较未读取的对象：不视为已同步。",
      "比較した範囲に差異はありませんが、データベースには比較で読まないオブジェクトがあります。同期済みとはみなしません。"}},
};

} // namespace

// MakeRows takes the row count from the array type, here 11 rows of nine texts, so a new row is
// picked up without a number to change. The block holds a pointer to Rows and not a copy, which
// stays valid because Rows has static storage. The unnamed namespace keeps the plain name Rows
// private to this file, while CompareKindRows is visible to the other sources through its extern
// declaration in the header. Since Add assigns by language and key, a text given here replaces one
// written earlier under the same key, and a block written later would replace this one in turn.
const TRowBlock CompareKindRows = MakeRows(Rows);

} // namespace qv::lang
