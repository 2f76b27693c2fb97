// The schema compares' texts for what a compare leaves to the server or to one engine:
// collations, NULLS NOT DISTINCT, storage parameters and tablespaces. One key per row: it,
// en, ru, de, fr, es, pt, zh, ja.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// The nine texts of a row carry no language name, so position alone decides: two swapped literals
// still compile and show the wrong language. A comma lost between two literals joins them into one
// string and moves the later languages up a place. Each text ends in one %s for the names it
// reports: fillfactor in tc.nc_storage gives "storage parameters not compared or not carried over:
// fillfactor". tc.nc_nulls_not_distinct tells of a change in what the index accepts: with the
// clause a second NULL counts as a duplicate, without it both rows go in.
const TTextRow Rows[] = {
    {"tc.nc_collation",
     {"collazioni senza equivalente nel target, non riportate: %s",
      "collations the target has no equivalent for, not carried over: %s",
      "правила сортировки, которым нет соответствия в целевой базе, не перенесены: %s",
      "Sortierfolgen ohne Entsprechung im Ziel, nicht übernommen: %s",
      "collations sans équivalent dans la cible, non reprises : %s",
      "intercalaciones sin equivalente en el destino, no trasladadas: %s",
      "ordenações sem equivalente no destino, não transportadas: %s",
      "目标中没有对应项的排序规则，未迁移：%s",
      "ターゲットに相当するものがない照合順序（移行しません）: %s"}},
    {"tc.nc_nulls_not_distinct",
     {"indici unici riportati senza NULLS NOT DISTINCT, che il target non ha (vi entrano più NULL): %s",
      "unique indexes carried over without NULLS NOT DISTINCT, which the target lacks (it takes several NULLs): %s",
      "уникальные индексы перенесены без NULLS NOT DISTINCT, которого нет в целевой базе (она примет несколько NULL): %s",
      "Eindeutige Indizes ohne NULLS NOT DISTINCT übernommen, das das Ziel nicht kennt (es nimmt mehrere NULL an): %s",
      "index uniques reportés sans NULLS NOT DISTINCT, que la cible ignore (elle accepte plusieurs NULL) : %s",
      "índices únicos trasladados sin NULLS NOT DISTINCT, que el destino no tiene (admite varios NULL): %s",
      "índices únicos transferidos sem NULLS NOT DISTINCT, que o destino não tem (aceita vários NULL): %s",
      "唯一索引已迁移，但未带 NULLS NOT DISTINCT（目标没有，可接受多个 NULL）：%s",
      "NULLS NOT DISTINCT なしで移行した一意インデックス（ターゲットにないため複数の NULL を受け入れます）: %s"}},
    {"tc.nc_storage",
     {"parametri di memorizzazione non confrontati o non riportati: %s",
      "storage parameters not compared or not carried over: %s",
      "параметры хранения не сравниваются или не перенесены: %s",
      "Speicherparameter nicht verglichen oder nicht übernommen: %s",
      "paramètres de stockage non comparés ou non repris : %s",
      "parámetros de almacenamiento no comparados o no trasladados: %s",
      "parâmetros de armazenamento não comparados ou não transportados: %s",
      "存储参数未比较或未迁移：%s",
      "比較しない、または移行しない格納パラメータ: %s"}},
    {"tc.nc_tablespace",
     {"tablespace, che appartengono al server: non confrontati né scritti: %s",
      "tablespaces, which belong to the server: neither compared nor written: %s",
      "табличные пространства принадлежат серверу: не сравниваются и не записываются: %s",
      "Tablespaces, die zum Server gehören: weder verglichen noch geschrieben: %s",
      "tablespaces, qui appartiennent au serveur : ni comparés ni écrits : %s",
      "tablespaces, que pertenecen al servidor: ni comparados ni escritos: %s",
      "tablespaces, que pertencem ao servidor: nem comparados nem escritos: %s",
      "表空间属于服务器：不比较也不写入：%s",
      "サーバーに属するテーブルスペース（比較も書き出しもしません）: %s"}},
};

} // namespace

// Rows is private to this file through the unnamed namespace, so this block is the way its texts
// get out. MakeRows is given the array itself, with no length and no end marker; a pointer in its
// place would lose the number of rows. A new row therefore needs no count changed here.
const TRowBlock CompareStorageRows = MakeRows(Rows);

} // namespace qv::lang
