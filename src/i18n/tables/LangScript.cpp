// Texts of the script runs: the client commands of the engines' own scripts,
// in all nine languages.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// Supplies what a script run tells the user about two things: a command meant for the engine's
// command-line client, which is skipped, and a change of the current database, done or not
// possible. One array per language pairs the same four keys with translated text, and ScriptBlocks
// at the end ties the arrays to their language codes. The keys are typed out again in each array
// and nothing here compares them, so a key added or renamed in one needs the same edit in the
// other eight.
const TText ItItems[] = {
    {"editor.script.client_skipped", "Saltato: %s è un comando del client a riga di comando del motore, non SQL per il server."},
    {"editor.script.client_skipped_n", ", %d comandi del client saltati"},
    {"editor.script.use_done", "Database corrente: %s"},
    {"editor.script.use_unsupported", "Il driver di questa connessione non può passare al database %s."},
};

// The count text is a fragment to be put after other text: it opens with a comma and has no full
// stop. With 3 it reads ", 3 client command(s) skipped".
const TText EnItems[] = {
    {"editor.script.client_skipped", "Skipped: %s is a command of the engine's command-line client, not SQL for the server."},
    {"editor.script.client_skipped_n", ", %d client command(s) skipped"},
    {"editor.script.use_done", "Current database: %s"},
    {"editor.script.use_unsupported", "The driver of this connection cannot change to the database %s."},
};

// The count stands last, after a colon, so the Russian noun keeps one form whether the number is
// 1, 2 or 5.
const TText RuItems[] = {
    {"editor.script.client_skipped", "Пропущено: %s — команда клиента командной строки СУБД, а не SQL для сервера."},
    {"editor.script.client_skipped_n", ", пропущено команд клиента: %d"},
    {"editor.script.use_done", "Текущая база данных: %s"},
    {"editor.script.use_unsupported", "Драйвер этого подключения не может перейти к базе данных %s."},
};

const TText DeItems[] = {
    {"editor.script.client_skipped", "Übersprungen: %s ist ein Befehl des Kommandozeilen-Clients der Datenbank, kein SQL für den Server."},
    {"editor.script.client_skipped_n", ", %d Client-Befehl(e) übersprungen"},
    {"editor.script.use_done", "Aktuelle Datenbank: %s"},
    {"editor.script.use_unsupported", "Der Treiber dieser Verbindung kann nicht zur Datenbank %s wechseln."},
};

// French sets a space before the colon; it belongs to the text and is not a slip.
const TText FrItems[] = {
    {"editor.script.client_skipped", "Ignoré : %s est une commande du client en ligne de commande du moteur, pas du SQL pour le serveur."},
    {"editor.script.client_skipped_n", ", %d commande(s) du client ignorée(s)"},
    {"editor.script.use_done", "Base de données courante : %s"},
    {"editor.script.use_unsupported", "Le pilote de cette connexion ne peut pas passer à la base de données %s."},
};

const TText EsItems[] = {
    {"editor.script.client_skipped", "Omitido: %s es un comando del cliente de línea de comandos del motor, no SQL para el servidor."},
    {"editor.script.client_skipped_n", ", %d comando(s) del cliente omitido(s)"},
    {"editor.script.use_done", "Base de datos actual: %s"},
    {"editor.script.use_unsupported", "El controlador de esta conexión no puede cambiar a la base de datos %s."},
};

const TText PtItems[] = {
    {"editor.script.client_skipped", "Ignorado: %s é um comando do cliente de linha de comando do motor, não SQL para o servidor."},
    {"editor.script.client_skipped_n", ", %d comando(s) do cliente ignorado(s)"},
    {"editor.script.use_done", "Banco de dados atual: %s"},
    {"editor.script.use_unsupported", "O driver desta conexão não pode mudar para o banco de dados %s."},
};

// The count fragment starts with the full-width Chinese comma and no space after it, unlike the ",
// " of the European texts.
const TText ZhItems[] = {
    {"editor.script.client_skipped", "已跳过：%s 是数据库命令行客户端的命令，不是发给服务器的 SQL。"},
    {"editor.script.client_skipped_n", "，跳过 %d 条客户端命令"},
    {"editor.script.use_done", "当前数据库：%s"},
    {"editor.script.use_unsupported", "此连接的驱动程序无法切换到数据库 %s。"},
};

// Here the joining mark of the count fragment is the Japanese comma, again without a space.
const TText JaItems[] = {
    {"editor.script.client_skipped", "スキップしました: %s はデータベースのコマンドラインクライアントのコマンドで、サーバー向けの SQL ではありません。"},
    {"editor.script.client_skipped_n", "、クライアントコマンド %d 件をスキップ"},
    {"editor.script.use_done", "現在のデータベース: %s"},
    {"editor.script.use_unsupported", "この接続のドライバーはデータベース %s に切り替えられません。"},
};

} // namespace

// The code beside each array is what marks its language, so a pair must be changed as a whole.
// More entries than LanguageCount fail to compile, but fewer leave empty ones at the end without
// an error.
const TLanguageBlock ScriptBlocks[LanguageCount] = {
    {"it", MakeBlock(ItItems)}, {"en", MakeBlock(EnItems)}, {"ru", MakeBlock(RuItems)},
    {"de", MakeBlock(DeItems)}, {"fr", MakeBlock(FrItems)}, {"es", MakeBlock(EsItems)},
    {"pt", MakeBlock(PtItems)}, {"zh", MakeBlock(ZhItems)}, {"ja", MakeBlock(JaItems)},
};

} // namespace qv::lang
