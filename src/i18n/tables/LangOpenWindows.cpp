// Texts of the windows that stay open through a switch of the interface language and of
// the new-connection wizard, in all nine languages, one key per row in the order it, en,
// ru, de, fr, es, pt, zh, ja.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// None of these texts has a placeholder, so they are complete as they stand. Product names, file
// extensions and ATTACH DATABASE are the same in all nine languages; a change to an extension list
// has to be made nine times in its row, and for the SQLite folder in both wiz.w_hint_sqlitef and
// wiz.w_kind_sqlitef. The sign before the button's word is the multiplication sign ×, not the
// letter x, so a search for the letter does not find it. The Russian word beside it is abbreviated
// with a full stop.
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
    // The new-connection wizard's hints under the kind of file, where they say more than
    // the short ones.
    {"wiz.w_hint_cds",
     {"LocalSQL ClientDataSet: cartella con .cds/.cdc/.aff/.icp. Doppio click per caricare una tabella.",
      "LocalSQL ClientDataSet: folder with .cds/.cdc/.aff/.icp. Double-click to load a table.",
      "LocalSQL ClientDataSet: папка с .cds/.cdc/.aff/.icp. Двойной щелчок загружает таблицу.",
      "LocalSQL ClientDataSet: Ordner mit .cds/.cdc/.aff/.icp. Doppelklick lädt eine Tabelle.",
      "LocalSQL ClientDataSet : dossier avec .cds/.cdc/.aff/.icp. Double-clic pour charger une table.",
      "LocalSQL ClientDataSet: carpeta con .cds/.cdc/.aff/.icp. Doble clic para cargar una tabla.",
      "LocalSQL ClientDataSet: pasta com .cds/.cdc/.aff/.icp. Duplo clique para carregar uma tabela.",
      "LocalSQL ClientDataSet：包含 .cds/.cdc/.aff/.icp 的文件夹。双击加载表。",
      "LocalSQL ClientDataSet: .cds/.cdc/.aff/.icp のあるフォルダー。ダブルクリックでテーブルを読み込みます。"}},
    {"wiz.w_hint_fdmem",
     {"LocalSQL FDMemTable: cartella con .bin/.mem. Doppio click per caricare una tabella.",
      "LocalSQL FDMemTable: folder with .bin/.mem. Double-click to load a table.",
      "LocalSQL FDMemTable: папка с .bin/.mem. Двойной щелчок загружает таблицу.",
      "LocalSQL FDMemTable: Ordner mit .bin/.mem. Doppelklick lädt eine Tabelle.",
      "LocalSQL FDMemTable : dossier avec .bin/.mem. Double-clic pour charger une table.",
      "LocalSQL FDMemTable: carpeta con .bin/.mem. Doble clic para cargar una tabla.",
      "LocalSQL FDMemTable: pasta com .bin/.mem. Duplo clique para carregar uma tabela.",
      "LocalSQL FDMemTable：包含 .bin/.mem 的文件夹。双击加载表。",
      "LocalSQL FDMemTable: .bin/.mem のあるフォルダー。ダブルクリックでテーブルを読み込みます。"}},
    {"wiz.w_hint_csv",
     {"LocalSQL CSV: cartella con .csv/.txt. Importati in una tabella in memoria.",
      "LocalSQL CSV: folder with .csv/.txt. Imported into an in-memory table.",
      "LocalSQL CSV: папка с .csv/.txt. Импортируются в таблицу в памяти.",
      "LocalSQL CSV: Ordner mit .csv/.txt. Werden in eine Tabelle im Speicher importiert.",
      "LocalSQL CSV : dossier avec .csv/.txt. Importés dans une table en mémoire.",
      "LocalSQL CSV: carpeta con .csv/.txt. Se importan en una tabla en memoria.",
      "LocalSQL CSV: pasta com .csv/.txt. Importados para uma tabela em memória.",
      "LocalSQL CSV：包含 .csv/.txt 的文件夹。导入到内存表中。",
      "LocalSQL CSV: .csv/.txt のあるフォルダー。メモリー上のテーブルに取り込みます。"}},
    {"wiz.w_hint_sqlitef",
     {"LocalSQL SQLite: cartella con .db/.sqlite. Allegati con ATTACH DATABASE.",
      "LocalSQL SQLite: folder with .db/.sqlite. Attached with ATTACH DATABASE.",
      "LocalSQL SQLite: папка с .db/.sqlite. Подключаются через ATTACH DATABASE.",
      "LocalSQL SQLite: Ordner mit .db/.sqlite. Mit ATTACH DATABASE angehängt.",
      "LocalSQL SQLite : dossier avec .db/.sqlite. Attachés avec ATTACH DATABASE.",
      "LocalSQL SQLite: carpeta con .db/.sqlite. Adjuntados con ATTACH DATABASE.",
      "LocalSQL SQLite: pasta com .db/.sqlite. Anexados com ATTACH DATABASE.",
      "LocalSQL SQLite：包含 .db/.sqlite 的文件夹。通过 ATTACH DATABASE 附加。",
      "LocalSQL SQLite: .db/.sqlite のあるフォルダー。ATTACH DATABASE で接続します。"}},
    // The kinds of file in the same wizard, where they have words of a language.
    {"wiz.w_kind_sqlite",
     {"SQLite — file  (.db / .sqlite / .s3db)",
      "SQLite — file  (.db / .sqlite / .s3db)",
      "SQLite — файл  (.db / .sqlite / .s3db)",
      "SQLite — Datei  (.db / .sqlite / .s3db)",
      "SQLite — fichier  (.db / .sqlite / .s3db)",
      "SQLite — archivo  (.db / .sqlite / .s3db)",
      "SQLite — ficheiro  (.db / .sqlite / .s3db)",
      "SQLite — 文件  (.db / .sqlite / .s3db)",
      "SQLite — ファイル  (.db / .sqlite / .s3db)"}},
    {"wiz.w_kind_sqlitef",
     {"LocalSQL — file SQLite  (.db .sqlite)",
      "LocalSQL — SQLite file  (.db .sqlite)",
      "LocalSQL — файлы SQLite  (.db .sqlite)",
      "LocalSQL — SQLite-Dateien  (.db .sqlite)",
      "LocalSQL — fichiers SQLite  (.db .sqlite)",
      "LocalSQL — archivos SQLite  (.db .sqlite)",
      "LocalSQL — ficheiros SQLite  (.db .sqlite)",
      "LocalSQL — SQLite 文件  (.db .sqlite)",
      "LocalSQL — SQLite ファイル  (.db .sqlite)"}},
};

} // namespace

// The rows passed here hold nine texts even where two languages agree: in wiz.w_kind_sqlite the
// Italian and English texts are identical, as "file" is the word in both. The repeated text must
// stay, because dropping it would move the Russian text into the English place and each later one
// along with it. The two SQLite kinds are easy to confuse by key: wiz.w_kind_sqlite is the single
// file and also lists .s3db, while wiz.w_kind_sqlitef is the LocalSQL one, whose hint speaks of a
// folder.
const TRowBlock OpenWindowRows = MakeRows(Rows);

} // namespace qv::lang
