// Texts of lost and renewed server links, encrypted connections and files two
// program windows share, one key per row in the order it, en, ru, de, fr, es, pt, zh, ja.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// A text's place in its row is its only link to a language, so a text left out moves each later
// one to the language before it. The three numbers of editor.script.lost are the statements run,
// the total and those not run, in that order in all nine languages: 3, 10 and 7 give "3 of 10
// statements ran, 7 not run". The question in editor.script.reconnect_ask takes only the number
// run, and its \n\n sets the question apart as a paragraph of its own.
const TTextRow Rows[] = {
    {"editor.script.lost",
     {"Script interrotto: la connessione al server si è persa; eseguite %d di %d istruzioni, %d non eseguite",
      "Script stopped: the connection to the server was lost; %d of %d statements ran, %d not run",
      "Скрипт остановлен: соединение с сервером потеряно; выполнено %d из %d операторов, %d не выполнено",
      "Skript angehalten: die Verbindung zum Server ist verloren; %d von %d Anweisungen liefen, %d nicht ausgeführt",
      "Script arrêté : la connexion au serveur est perdue ; %d instructions sur %d exécutées, %d non exécutées",
      "Script detenido: se perdió la conexión con el servidor; se ejecutaron %d de %d sentencias, %d sin ejecutar",
      "Script interrompido: a ligação ao servidor perdeu-se; %d de %d instruções executadas, %d não executadas",
      "脚本已停止：与服务器的连接已断开；已执行 %d/%d 条语句，%d 条未执行",
      "スクリプトを停止しました: サーバーとの接続が切れました。%d / %d 文を実行、%d 文は未実行"}},
    {"editor.script.reconnect_ask",
     {"La connessione al server si è persa durante lo script, dopo %d istruzioni eseguite.\n\nRiconnettersi ora?",
      "The connection to the server was lost during the script, after %d statements had run.\n\nReconnect now?",
      "Соединение с сервером потеряно во время скрипта, после выполнения %d операторов.\n\nПереподключиться сейчас?",
      "Die Verbindung zum Server ging während des Skripts verloren, nachdem %d Anweisungen gelaufen waren.\n\nJetzt neu verbinden?",
      "La connexion au serveur a été perdue pendant le script, après %d instructions exécutées.\n\nSe reconnecter maintenant ?",
      "Se perdió la conexión con el servidor durante el script, tras ejecutarse %d sentencias.\n\n¿Volver a conectar ahora?",
      "A ligação ao servidor perdeu-se durante o script, depois de %d instruções executadas.\n\nVoltar a ligar agora?",
      "脚本运行期间与服务器的连接已断开，此前已执行 %d 条语句。\n\n现在重新连接吗？",
      "スクリプトの実行中にサーバーとの接続が切れました (%d 文を実行済み)。\n\n今すぐ再接続しますか?"}},
    {"editor.session.reconnected",
     {"Riconnesso al server.", "Reconnected to the server.", "Соединение с сервером восстановлено.",
      "Wieder mit dem Server verbunden.", "Reconnecté au serveur.", "Reconectado al servidor.", "Ligado de novo ao servidor.",
      "已重新连接到服务器。", "サーバーに再接続しました。"}},
    {"editor.session.reconnect_failed",
     {"Riconnessione non riuscita: %s", "Reconnecting failed: %s", "Не удалось переподключиться: %s",
      "Neu verbinden fehlgeschlagen: %s", "Échec de la reconnexion : %s", "No se pudo volver a conectar: %s",
      "Não foi possível voltar a ligar: %s", "重新连接失败：%s", "再接続に失敗しました: %s"}},
};

} // namespace

// Rows sits in the unnamed namespace, so other files can use the same name for their own rows
// without a clash; this block is the name outside it. It stands below Rows because the array must
// be declared, with its length known, before it can be passed on.
const TRowBlock LinkRows = MakeRows(Rows);

} // namespace qv::lang
