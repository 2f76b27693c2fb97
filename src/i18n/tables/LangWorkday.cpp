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
};

} // namespace

const TRowBlock WorkdayRows = MakeRows(Rows);

} // namespace qv::lang
