// Texts of the explorer's connection and DDL commands, in all nine languages.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

const TText ItItems[] = {
    {"msg.conn_params_empty", "La connessione non ha parametri: "},
    {"msg.conn_no_file", "Non è un file di connessione della cartella delle connessioni: "},
    {"msg.seq_bad_number", "Non è un numero intero: "},
};

const TText EnItems[] = {
    {"msg.conn_params_empty", "The connection has no parameters: "},
    {"msg.conn_no_file", "Not a connection file of the connections folder: "},
    {"msg.seq_bad_number", "Not a whole number: "},
};

const TText RuItems[] = {
    {"msg.conn_params_empty", "У подключения нет параметров: "},
    {"msg.conn_no_file", "Это не файл подключения из папки подключений: "},
    {"msg.seq_bad_number", "Это не целое число: "},
};

const TText DeItems[] = {
    {"msg.conn_params_empty", "Die Verbindung hat keine Parameter: "},
    {"msg.conn_no_file", "Keine Verbindungsdatei des Verbindungsordners: "},
    {"msg.seq_bad_number", "Keine ganze Zahl: "},
};

const TText FrItems[] = {
    {"msg.conn_params_empty", "La connexion n'a aucun paramètre : "},
    {"msg.conn_no_file", "Ce n'est pas un fichier de connexion du dossier des connexions : "},
    {"msg.seq_bad_number", "Ce n'est pas un nombre entier : "},
};

const TText EsItems[] = {
    {"msg.conn_params_empty", "La conexión no tiene parámetros: "},
    {"msg.conn_no_file", "No es un archivo de conexión de la carpeta de conexiones: "},
    {"msg.seq_bad_number", "No es un número entero: "},
};

const TText PtItems[] = {
    {"msg.conn_params_empty", "A ligação não tem parâmetros: "},
    {"msg.conn_no_file", "Não é um ficheiro de ligação da pasta de ligações: "},
    {"msg.seq_bad_number", "Não é um número inteiro: "},
};

const TText ZhItems[] = {
    {"msg.conn_params_empty", "该连接没有参数："},
    {"msg.conn_no_file", "不是连接文件夹中的连接文件："},
    {"msg.seq_bad_number", "不是整数："},
};

const TText JaItems[] = {
    {"msg.conn_params_empty", "この接続にはパラメーターがありません: "},
    {"msg.conn_no_file", "接続フォルダーの接続ファイルではありません: "},
    {"msg.seq_bad_number", "整数ではありません: "},
};

} // namespace

const TLanguageBlock ExplorerCmdBlocks[LanguageCount] = {
    {"it", MakeBlock(ItItems)}, {"en", MakeBlock(EnItems)}, {"ru", MakeBlock(RuItems)},
    {"de", MakeBlock(DeItems)}, {"fr", MakeBlock(FrItems)}, {"es", MakeBlock(EsItems)},
    {"pt", MakeBlock(PtItems)}, {"zh", MakeBlock(ZhItems)}, {"ja", MakeBlock(JaItems)},
};

} // namespace qv::lang
