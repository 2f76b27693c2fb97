// Texts of the questions that keep the user's work (a tab closed with its text, a
// result run again over its edits, a design left unsaved) in all nine languages, one key per row in the
// order it, en, ru, de, fr, es, pt, zh, ja.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// Supplies the questions asked before work is lost, along with a few notes on connections and
// schema files. Unlike a layout with one array per language, a row here holds a key and its nine
// translations, told apart by position alone. Neighbouring literals without a comma join into one
// text, and the comma ends a language. One comma lost inside a row therefore merges two languages,
// moves the later ones up a place and leaves the last without text, which the compiler need not
// report. MakeRows then turns the whole table into the one block that is exported.
const TTextRow Rows[] = {
    // One tab closes: %s is its name, on a line of its own.
    {"editor.unsaved_tab_close",
     {"Chiudendo la scheda si perde il testo non salvato che contiene:\n%s\n\n"
      "Salvarlo su file prima?\n\nSì lo salva, No scarta il testo, Annulla lascia aperta la scheda.",
      "Closing the tab discards the text in it that was not saved:\n%s\n\n"
      "Save it to a file first?\n\nYes saves it, No discards the text, Cancel keeps the tab open.",
      "При закрытии вкладки пропадёт её несохранённый текст:\n%s\n\n"
      "Сначала сохранить его в файл?\n\nДа сохраняет его, Нет отбрасывает текст, Отмена оставляет вкладку открытой.",
      "Beim Schließen des Tabs geht sein nicht gespeicherter Text verloren:\n%s\n\n"
      "Zuerst in eine Datei speichern?\n\nJa speichert ihn, Nein verwirft den Text, Abbrechen lässt den Tab offen.",
      "Fermer l'onglet abandonne son texte non enregistré :\n%s\n\n"
      "L'enregistrer d'abord dans un fichier ?\n\nOui l'enregistre, Non abandonne le texte, Annuler garde l'onglet ouvert.",
      "Al cerrar la pestaña se pierde su texto sin guardar:\n%s\n\n"
      "¿Guardarlo antes en un archivo?\n\nSí lo guarda, No descarta el texto, Cancelar mantiene la pestaña abierta.",
      "Fechar o separador descarta o texto por guardar que contém:\n%s\n\n"
      "Guardá-lo primeiro num ficheiro?\n\nSim guarda-o, Não descarta o texto, Cancelar mantém o separador aberto.",
      "关闭选项卡会丢弃其中未保存的文本：\n%s\n\n先将它保存到文件吗？\n\n是：保存；否：丢弃文本；取消：保持选项卡打开。",
      "タブを閉じると、保存されていないテキストが破棄されます:\n%s\n\n"
      "先にファイルに保存しますか?\n\nはい: 保存、いいえ: テキストを破棄、キャンセル: タブを開いたままにします。"}},
    // A new run would replace a result that holds edits: the tab's name, the number of edits.
    {"edit.pending_rerun",
     {"Eseguire di nuovo sostituisce i risultati della scheda \"%s\", che hanno %d modifiche non salvate.\n"
      "Salvarle prima?\n\nSì le salva, No le scarta, Annulla tiene i risultati e non esegue.",
      "Running again replaces the results of the tab \"%s\", which hold %d unsaved edits.\n"
      "Save them first?\n\nYes saves them, No discards them, Cancel keeps the results and runs nothing.",
      "Новый запуск заменит результаты вкладки \"%s\", где %d несохранённых изменений.\n"
      "Сначала сохранить их?\n\nДа — сохранить, Нет — отбросить, Отмена — оставить результаты без запуска.",
      "Erneutes Ausführen ersetzt die Ergebnisse des Tabs \"%s\" mit %d ungespeicherten Änderungen.\n"
      "Zuerst speichern?\n\nJa speichert, Nein verwirft, Abbrechen behält die Ergebnisse und führt nichts aus.",
      "Exécuter à nouveau remplace les résultats de l'onglet \"%s\", qui ont %d modifications non enregistrées.\n"
      "Les enregistrer d'abord ?\n\nOui enregistre, Non abandonne, Annuler garde les résultats sans exécuter.",
      "Ejecutar de nuevo reemplaza los resultados de la pestaña \"%s\", que tienen %d cambios sin guardar.\n"
      "¿Guardarlos antes?\n\nSí los guarda, No los descarta, Cancelar mantiene los resultados sin ejecutar.",
      "Executar de novo substitui os resultados do separador \"%s\", que têm %d alterações por guardar.\n"
      "Guardá-las primeiro?\n\nSim guarda-as, Não descarta-as, Cancelar mantém os resultados sem executar.",
      "再次运行会替换选项卡 \"%s\" 的结果，其中有 %d 处未保存的修改。\n先保存它们吗？\n\n是：保存；否：丢弃；取消：保留结果，不运行。",
      "再実行するとタブ \"%s\" の結果が置き換わります。保存されていない変更が %d 件あります。\n"
      "先に保存しますか?\n\nはい: 保存、いいえ: 破棄、キャンセル: 結果を残して実行しません。"}},
    // The window closes with a design no schema file holds.
    {"sd.unsaved_close",
     {"Lo schema del designer ha modifiche che nessun file di schema contiene.\n\n"
      "Salvarlo prima?\n\nSì lo salva in un file, No scarta le modifiche, Annulla lascia aperta la finestra.",
      "The schema design holds changes that no schema file holds.\n\n"
      "Save it first?\n\nYes saves it to a file, No discards the changes, Cancel keeps the window open.",
      "В схеме дизайнера есть изменения, которых нет ни в одном файле схемы.\n\n"
      "Сначала сохранить её?\n\nДа сохраняет её в файл, Нет отбрасывает изменения, Отмена оставляет окно открытым.",
      "Der Schemaentwurf enthält Änderungen, die keine Schemadatei enthält.\n\n"
      "Zuerst speichern?\n\nJa speichert ihn in eine Datei, Nein verwirft die Änderungen, Abbrechen lässt das Fenster offen.",
      "Le schéma du concepteur a des modifications qu'aucun fichier de schéma ne contient.\n\n"
      "L'enregistrer d'abord ?\n\nOui l'enregistre dans un fichier, Non abandonne les modifications, Annuler garde la fenêtre ouverte.",
      "El esquema del diseñador tiene cambios que ningún archivo de esquema guarda.\n\n"
      "¿Guardarlo antes?\n\nSí lo guarda en un archivo, No descarta los cambios, Cancelar mantiene la ventana abierta.",
      "O esquema do designer tem alterações que nenhum ficheiro de esquema guarda.\n\n"
      "Guardá-lo primeiro?\n\nSim guarda-o num ficheiro, Não descarta as alterações, Cancelar mantém a janela aberta.",
      "架构设计器中的修改尚未保存到架构文件。\n\n先保存吗？\n\n是：保存到文件；否：丢弃修改；取消：保持窗口打开。",
      "スキーマデザイナーの変更はスキーマファイルに保存されていません。\n\n"
      "先に保存しますか?\n\nはい: ファイルに保存、いいえ: 変更を破棄、キャンセル: ウィンドウを開いたままにします。"}},
    // A query tab closes with the diagram on it: %s is the tab's name, %d its tables.
    {"qb.tab_diagram_close",
     {"La scheda \"%s\" contiene un diagramma con %d tabelle: chiudendola il diagramma va perso.\n\n"
      "Chiudere la scheda?",
      "The tab \"%s\" holds a diagram of %d tables: closing it discards the diagram.\n\n"
      "Close the tab?",
      "Вкладка \"%s\" содержит диаграмму из %d таблиц: при закрытии диаграмма пропадёт.\n\n"
      "Закрыть вкладку?",
      "Der Tab \"%s\" enthält ein Diagramm mit %d Tabellen: beim Schließen geht das Diagramm verloren.\n\n"
      "Den Tab schließen?",
      "L'onglet \"%s\" contient un diagramme de %d tables : le fermer abandonne le diagramme.\n\n"
      "Fermer l'onglet ?",
      "La pestaña \"%s\" contiene un diagrama de %d tablas: al cerrarla se pierde el diagrama.\n\n"
      "¿Cerrar la pestaña?",
      "O separador \"%s\" contém um diagrama de %d tabelas: fechá-lo descarta o diagrama.\n\n"
      "Fechar o separador?",
      "选项卡 \"%s\" 中有一个包含 %d 个表的图表：关闭它会丢弃该图表。\n\n关闭选项卡吗？",
      "タブ \"%s\" には %d 個のテーブルを含むダイアグラムがあります。閉じるとダイアグラムは破棄されます。\n\n"
      "タブを閉じますか?"}},
    // A project's connection that did not open stays in it, not connected.
    {"msg.conn_load_kept",
     {"\n\nLa connessione resta nel progetto, non connessa, e viene salvata com'era.",
      "\n\nThe connection stays in the project, not connected, and is saved as it was.",
      "\n\nСоединение остаётся в проекте, не подключённым, и сохраняется как было.",
      "\n\nDie Verbindung bleibt im Projekt, nicht verbunden, und wird gespeichert, wie sie war.",
      "\n\nLa connexion reste dans le projet, non connectée, et est enregistrée telle qu'elle était.",
      "\n\nLa conexión sigue en el proyecto, sin conectar, y se guarda tal como estaba.",
      "\n\nA ligação fica no projeto, sem ligar, e é guardada tal como estava.",
      "\n\n该连接保留在项目中（未连接），并按原样保存。",
      "\n\nこの接続は未接続のままプロジェクトに残り、元のまま保存されます。"}},
    // After a connection's name in the explorer while it is not open.
    {"tree.not_connected",
     {"  (non connessa)", "  (not connected)", "  (не подключено)", "  (nicht verbunden)", "  (non connectée)",
      "  (sin conectar)", "  (sem ligação)", "  （未连接）", "  （未接続）"}},
    // A schema file member of another type than the program writes: its path, as tables[2].name.
    {"sd.msg.bad_member",
     {"Nel file, il membro %s non è del tipo atteso; il disegno non è stato modificato.",
      "In the file, the member %s is not of the expected type; the design was not changed.",
      "В файле элемент %s имеет неверный тип; проект не изменён.",
      "In der Datei hat das Element %s nicht den erwarteten Typ; der Entwurf wurde nicht geändert.",
      "Dans le fichier, le membre %s n'est pas du type attendu ; la conception n'a pas été modifiée.",
      "En el archivo, el miembro %s no es del tipo esperado; el diseño no se modificó.",
      "No ficheiro, o membro %s não é do tipo esperado; o desenho não foi alterado.",
      "文件中的成员 %s 类型不符；设计未更改。",
      "ファイルのメンバー %s の型が正しくありません。設計は変更されていません。"}},
};

} // namespace

// One block serves all nine languages, so no language codes are listed here. A new text needs only
// a new row above. Some rows are not whole messages: msg.conn_load_kept opens with two line breaks
// to follow an error text, and tree.not_connected with two spaces to follow a name, so "Shop"
// becomes "Shop  (not connected)". Where a question explains Yes, No and Cancel, the dialog must
// offer these three answers and act as described; qb.tab_diagram_close explains none and asks only
// whether to close. Changing what an answer does means rewording all nine texts of its row.
const TRowBlock UnsavedWorkRows = MakeRows(Rows);

} // namespace qv::lang
