// Texts of the editor's daily work (closing a connection's tabs, where a statement
// failed) in all nine languages, one key per row in the order it, en, ru, de, fr, es,
// pt, zh, ja.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

const TTextRow Rows[] = {
    // Disconnect closes the connection's editor tabs: the first %s is the
    // connection, the second the list of tabs.
    {"editor.unsaved_tabs_disconnect",
     {"Disconnettendo %s si chiudono queste schede dell'editor, che contengono testo non salvato:\n%s\n\n"
      "Salvarle su file prima?\n\nSì salva ciascuna, No scarta il testo, Annulla lascia aperta la connessione.",
      "Disconnecting %s closes these editor tabs, which hold text that was not saved:\n%s\n\n"
      "Save them to files first?\n\nYes saves each one, No discards the text, Cancel keeps the connection open.",
      "При отключении %s закроются эти вкладки редактора с несохранённым текстом:\n%s\n\n"
      "Сначала сохранить их в файлы?\n\nДа сохраняет каждую, Нет отбрасывает текст, Отмена оставляет подключение открытым.",
      "Das Trennen von %s schließt diese Editor-Tabs mit nicht gespeichertem Text:\n%s\n\n"
      "Zuerst in Dateien speichern?\n\nJa speichert jeden, Nein verwirft den Text, Abbrechen lässt die Verbindung offen.",
      "Déconnecter %s ferme ces onglets de l'éditeur au texte non enregistré :\n%s\n\n"
      "Les enregistrer d'abord dans des fichiers ?\n\nOui les enregistre un par un, Non abandonne le texte, "
      "Annuler garde la connexion.",
      "Al desconectar %s se cierran estas pestañas del editor, que tienen texto sin guardar:\n%s\n\n"
      "¿Guardarlas antes en archivos?\n\nSí guarda cada una, No descarta el texto, Cancelar mantiene la conexión abierta.",
      "Desligar %s fecha estes separadores do editor, que têm texto por guardar:\n%s\n\n"
      "Guardá-los primeiro em ficheiros?\n\nSim guarda cada um, Não descarta o texto, Cancelar mantém a ligação aberta.",
      "断开 %s 会关闭这些含有未保存文本的编辑器选项卡：\n%s\n\n先将它们保存到文件吗？\n\n是：逐个保存；否：丢弃文本；取消：保持连接。",
      "%s を切断すると、保存されていないテキストのある次のエディタータブが閉じます:\n%s\n\n"
      "先にファイルに保存しますか?\n\nはい: それぞれ保存、いいえ: テキストを破棄、キャンセル: 接続を開いたままにします。"}},
    // Disconnect closes the connection's query tabs: the first %s is the connection,
    // the second the tabs whose diagrams hold tables, one a line with their count.
    {"qb.group_diagrams_disconnect",
     {"Disconnettendo %s si chiudono queste schede di query, con tabelle nel diagramma:\n%s\n\nChiuderle?",
      "Disconnecting %s closes these query tabs, whose diagrams hold tables:\n%s\n\nClose them?",
      "При отключении %s закроются эти вкладки запросов с таблицами на диаграмме:\n%s\n\nЗакрыть их?",
      "Das Trennen von %s schließt diese Abfrage-Tabs, deren Diagramme Tabellen enthalten:\n%s\n\nSchließen?",
      "Déconnecter %s ferme ces onglets de requête, dont le diagramme contient des tables :\n%s\n\nLes fermer ?",
      "Al desconectar %s se cierran estas pestañas de consulta, cuyos diagramas tienen tablas:\n%s\n\n¿Cerrarlas?",
      "Desligar %s fecha estes separadores de consulta, cujos diagramas têm tabelas:\n%s\n\nFechá-los?",
      "断开 %s 会关闭这些图中含有表的查询选项卡：\n%s\n\n关闭它们吗？",
      "%s を切断すると、ダイアグラムにテーブルがある次のクエリタブが閉じます:\n%s\n\n閉じますか?"}},
    // The excerpt line under a failed statement's message; a caret line under it marks the character.
    {"editor.error_line",
     {"Riga %d: ",
      "Line %d: ",
      "Строка %d: ",
      "Zeile %d: ",
      "Ligne %d : ",
      "Línea %d: ",
      "Linha %d: ",
      "第 %d 行: ",
      "%d 行目: "}},
    // The editor's Run without an open connection.
    {"editor.run_conn_closed",
     {"Connessione impostata ma non aperta.\nApri la connessione prima di eseguire.",
      "A connection is set but not open.\nOpen the connection before running.",
      "Подключение задано, но не открыто.\nОткройте подключение перед выполнением.",
      "Eine Verbindung ist gesetzt, aber nicht geöffnet.\nÖffnen Sie die Verbindung vor dem Ausführen.",
      "Une connexion est définie mais n'est pas ouverte.\nOuvrez la connexion avant d'exécuter.",
      "Hay una conexión asignada pero no está abierta.\nAbra la conexión antes de ejecutar.",
      "Há uma ligação definida, mas não está aberta.\nAbra a ligação antes de executar.",
      "已设置连接但未打开。\n请先打开连接再执行。",
      "接続は設定されていますが開かれていません。\n実行する前に接続を開いてください。"}},
    // Run with no connection at all: where one comes from.
    {"editor.run_no_conn",
     {"Nessuna connessione attiva per l'editor.\n\nConnettiti a un database in Palvenor: la connessione viene "
      "propagata automaticamente all'editor e al builder.",
      "No connection is active for the editor.\n\nConnect to a database in Palvenor: the connection is passed on "
      "to the editor and the builder.",
      "Для редактора нет активного подключения.\n\nПодключитесь к базе данных в Palvenor: подключение перейдёт "
      "в редактор и конструктор.",
      "Für den Editor ist keine Verbindung aktiv.\n\nVerbinden Sie sich in Palvenor mit einer Datenbank: die "
      "Verbindung geht an den Editor und den Builder.",
      "Aucune connexion active pour l'éditeur.\n\nConnectez-vous à une base de données dans Palvenor : la "
      "connexion passe à l'éditeur et au builder.",
      "No hay ninguna conexión activa para el editor.\n\nConéctese a una base de datos en Palvenor: la conexión "
      "pasa al editor y al builder.",
      "Nenhuma ligação ativa para o editor.\n\nLigue-se a uma base de dados no Palvenor: a ligação passa para o "
      "editor e o builder.",
      "编辑器没有活动连接。\n\n请在 Palvenor 中连接到数据库：编辑器和构建器会自动使用该连接。",
      "エディターに有効な接続がありません。\n\nPalvenor でデータベースに接続すると、その接続がエディターとビルダーに渡されます。"}},
    // A chart without points or series, on screen and in its SVG file.
    {"chart.no_data_hint",
     {"Nessun dato - configura serie X e Y",
      "No data - set the X and Y series",
      "Нет данных - задайте ряды X и Y",
      "Keine Daten - X- und Y-Reihen festlegen",
      "Aucune donnée - configurez les séries X et Y",
      "Sin datos - configure las series X e Y",
      "Sem dados - configure as séries X e Y",
      "无数据 - 请配置 X 和 Y 系列",
      "データなし - X と Y の系列を設定してください"}},
    {"chart.no_data",
     {"Nessun dato", "No data", "Нет данных", "Keine Daten", "Aucune donnée", "Sin datos", "Sem dados", "无数据", "データなし"}},
    // The placeholder of a diagram table's field search.
    {"qb.field_search_hint",
     {"cerca campo...", "search field...", "поиск поля...", "Feld suchen...", "chercher un champ...", "buscar campo...",
      "procurar campo...", "搜索字段...", "フィールドを検索..."}},
    // After a result's row count when Cancel stopped the reading.
    {"editor.exec.cancelled_suffix",
     {" (annullato)", " (cancelled)", " (отменено)", " (abgebrochen)", " (annulé)", " (cancelado)", " (cancelado)", "（已取消）",
      " (取り消し)"}},
    // In a script's summary: the statements a Cancel left unrun.
    {"editor.script.not_run_n",
     {", %d non eseguiti (annullato)",
      ", %d not run (cancelled)",
      ", %d не выполнено (отменено)",
      ", %d nicht ausgeführt (abgebrochen)",
      ", %d non exécutées (annulé)",
      ", %d sin ejecutar (cancelado)",
      ", %d não executadas (cancelado)",
      "，%d 条未执行（已取消）",
      "、%d 件未実行 (取り消し)"}},
    // The designer's DDL run on a connection of another engine; %s: the connection.
    {"sd.execute_dialect_mismatch",
     {"Il dialetto dello schema non corrisponde a quello della connessione \"%s\": DDL non eseguito.",
      "The schema's dialect does not match the one of the connection \"%s\": the DDL was not run.",
      "Диалект схемы не совпадает с диалектом подключения \"%s\": DDL не выполнен.",
      "Der Dialekt des Schemas passt nicht zu dem der Verbindung \"%s\": die DDL wurde nicht ausgeführt.",
      "Le dialecte du schéma ne correspond pas à celui de la connexion \"%s\" : le DDL n'a pas été exécuté.",
      "El dialecto del esquema no coincide con el de la conexión \"%s\": el DDL no se ejecutó.",
      "O dialeto do esquema não corresponde ao da ligação \"%s\": o DDL não foi executado.",
      "架构的方言与连接“%s”的方言不一致：未执行 DDL。",
      "スキーマの方言が接続「%s」の方言と一致しません: DDL は実行されていません。"}},
};

} // namespace

const TRowBlock WorkdayRows = MakeRows(Rows);

} // namespace qv::lang
