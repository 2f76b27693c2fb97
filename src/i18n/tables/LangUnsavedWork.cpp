// Texts of the questions that keep the user's work (a tab closed with its text) in
// all nine languages, one key per row in the
// order it, en, ru, de, fr, es, pt, zh, ja.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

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
};

} // namespace

const TRowBlock UnsavedWorkRows = MakeRows(Rows);

} // namespace qv::lang
