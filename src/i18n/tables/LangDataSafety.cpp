// Texts of the users file's checks (a damaged file, a key that does not open)
// and of the question about unsaved result edits, in all nine languages.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// Twelve keys, in the same order in the nine arrays. The users.problem_ texts are halves of
// sentences: they name what is wrong and are worded to stand after the colon of
// users.err_unreadable, so they begin in lower case and have no full stop. Mind the argument
// order, which differs between neighbours: users.problem_json takes a text and then a number,
// users.problem_member a number and then a text. With printf-style formatting, a number read as %s
// is undefined behaviour, so a translation must not turn the two round.
const TText ItItems[] = {
    {"users.problem_json", "non è JSON (%s al byte %d)"},
    {"users.problem_no_list", "non contiene un elenco \"users\""},
    {"users.problem_entry", "la voce %d non è un oggetto"},
    {"users.problem_member", "nella voce %d, \"%s\" non è un testo"},
    {"users.problem_empty", "non contiene alcun account"},
    {"users.problem_utf8", "non è testo UTF-8 valido (byte %d)"},
    {"users.err_unreadable", "Il file degli utenti %s non si può leggere: %s.\nViene lasciato com'è."},
    {"users.damaged_ask", "Il file degli utenti non si può leggere:\n%s\n%s\n\nViene lasciato com'è. Sì lo sposta da parte (users.json.damaged-<data-ora>) e crea un nuovo amministratore; No chiude il programma."},
    {"users.err_move", "Impossibile spostare da parte il file degli utenti %s: %s"},
    {"users.err_damaged_kept", "il file degli utenti sul disco non si può leggere e viene lasciato com'è"},
    {"users.err_key", "La chiave dei segreti salvati di questo account non si apre con la password: la sua voce nel file degli utenti è danneggiata. Nulla è stato cambiato."},
    {"edit.pending_close", "I risultati della scheda \"%s\" hanno %d modifiche non salvate.\nSalvarle?\n\nSì le salva, No le scarta, Annulla lascia aperto."},
};

const TText EnItems[] = {
    {"users.problem_json", "it is not JSON (%s at byte %d)"},
    {"users.problem_no_list", "it holds no \"users\" list"},
    {"users.problem_entry", "entry %d is not an object"},
    {"users.problem_member", "in entry %d, \"%s\" is not a text"},
    {"users.problem_empty", "it holds no user account"},
    {"users.problem_utf8", "it is not valid UTF-8 text (byte %d)"},
    {"users.err_unreadable", "The users file %s cannot be read: %s.\nIt is left as it is."},
    {"users.damaged_ask", "The users file cannot be read:\n%s\n%s\n\nIt is left as it is. Yes moves it aside (users.json.damaged-<date-time>) and creates a new administrator; No quits."},
    {"users.err_move", "The users file %s could not be moved aside: %s"},
    {"users.err_damaged_kept", "the users file on disk cannot be read and is kept as it is"},
    {"users.err_key", "The stored-secret key of this account does not open with the password: its entry in the users file is damaged. Nothing was changed."},
    {"edit.pending_close", "The results of the tab \"%s\" hold %d unsaved edits.\nSave them?\n\nYes saves them, No discards them, Cancel keeps everything open."},
};

// The fragments refer back to the word for file, which is masculine: "в нём" in
// users.problem_no_list and users.problem_empty agrees with "файл". Rewording users.err_unreadable
// around another noun would mean changing them too. The answers are set off by dashes, "Да —
// сохранить", and not by a verb.
const TText RuItems[] = {
    {"users.problem_json", "это не JSON (%s в байте %d)"},
    {"users.problem_no_list", "в нём нет списка \"users\""},
    {"users.problem_entry", "запись %d не является объектом"},
    {"users.problem_member", "в записи %d \"%s\" не является текстом"},
    {"users.problem_empty", "в нём нет ни одной учётной записи"},
    {"users.problem_utf8", "это не корректный текст UTF-8 (байт %d)"},
    {"users.err_unreadable", "Файл пользователей %s не читается: %s.\nОн оставлен без изменений."},
    {"users.damaged_ask", "Файл пользователей не читается:\n%s\n%s\n\nОн оставлен без изменений. Да — отложить его (users.json.damaged-<дата-время>) и создать администратора; Нет — выйти."},
    {"users.err_move", "Не удалось отложить файл пользователей %s: %s"},
    {"users.err_damaged_kept", "файл пользователей на диске не читается и оставлен без изменений"},
    {"users.err_key", "Ключ сохранённых секретов этой учётной записи не открывается паролем: её запись в файле пользователей повреждена. Ничего не изменено."},
    {"edit.pending_close", "В результатах вкладки \"%s\" %d несохранённых изменений.\nСохранить их?\n\nДа — сохранить, Нет — отбросить, Отмена — ничего не закрывать."},
};

// "sie" in the users.problem_ texts stands for "die Benutzerdatei", so these fragments depend on
// the feminine noun used in users.err_unreadable. users.problem_entry starts with a capital
// although it follows a colon, because "Eintrag" is a noun. In edit.pending_close the tab's title
// comes before the count of edits, as in the other languages.
const TText DeItems[] = {
    {"users.problem_json", "sie ist kein JSON (%s bei Byte %d)"},
    {"users.problem_no_list", "sie enthält keine Liste \"users\""},
    {"users.problem_entry", "Eintrag %d ist kein Objekt"},
    {"users.problem_member", "in Eintrag %d ist \"%s\" kein Text"},
    {"users.problem_empty", "sie enthält kein Benutzerkonto"},
    {"users.problem_utf8", "sie ist kein gültiger UTF-8-Text (Byte %d)"},
    {"users.err_unreadable", "Die Benutzerdatei %s kann nicht gelesen werden: %s.\nSie bleibt unverändert."},
    {"users.damaged_ask", "Die Benutzerdatei kann nicht gelesen werden:\n%s\n%s\n\nSie bleibt unverändert. Ja legt sie beiseite (users.json.damaged-<Datum-Zeit>) und legt einen Administrator an; Nein beendet."},
    {"users.err_move", "Die Benutzerdatei %s konnte nicht beiseitegelegt werden: %s"},
    {"users.err_damaged_kept", "die Benutzerdatei auf der Festplatte ist nicht lesbar und bleibt unverändert"},
    {"users.err_key", "Der Schlüssel der gespeicherten Geheimnisse dieses Kontos öffnet sich nicht mit dem Passwort: sein Eintrag in der Benutzerdatei ist beschädigt. Nichts geändert."},
    {"edit.pending_close", "Die Ergebnisse des Tabs \"%s\" haben %d ungespeicherte Änderungen.\nSpeichern?\n\nJa speichert, Nein verwirft, Abbrechen lässt alles offen."},
};

// "il" in the fragments stands for "le fichier", the subject of users.err_unreadable. In
// users.damaged_ask the two %s have a line each, so a long path and a long reason do not run
// together; the empty line after them parts the facts from what the answers do.
const TText FrItems[] = {
    {"users.problem_json", "ce n'est pas du JSON (%s à l'octet %d)"},
    {"users.problem_no_list", "il ne contient pas de liste \"users\""},
    {"users.problem_entry", "l'entrée %d n'est pas un objet"},
    {"users.problem_member", "dans l'entrée %d, \"%s\" n'est pas un texte"},
    {"users.problem_empty", "il ne contient aucun compte"},
    {"users.problem_utf8", "ce n'est pas du texte UTF-8 valide (octet %d)"},
    {"users.err_unreadable", "Le fichier des utilisateurs %s est illisible : %s.\nIl est laissé tel quel."},
    {"users.damaged_ask", "Le fichier des utilisateurs est illisible :\n%s\n%s\n\nIl est laissé tel quel. Oui le met de côté (users.json.damaged-<date-heure>) et crée un administrateur ; Non quitte."},
    {"users.err_move", "Impossible de mettre de côté le fichier des utilisateurs %s : %s"},
    {"users.err_damaged_kept", "le fichier des utilisateurs sur le disque est illisible et reste tel quel"},
    {"users.err_key", "La clé des secrets enregistrés de ce compte ne s'ouvre pas avec le mot de passe : son entrée dans le fichier des utilisateurs est endommagée. Rien n'a changé."},
    {"edit.pending_close", "Les résultats de l'onglet \"%s\" ont %d modifications non enregistrées.\nLes enregistrer ?\n\nOui enregistre, Non abandonne, Annuler laisse tout ouvert."},
};

// users.damaged_ask and edit.pending_close explain the answers by name, here Sí, No and Cancelar.
// The words have to match the labels on the buttons in the same language, or the user cannot tell
// which button does what. A change to those labels has to be carried into both texts.
const TText EsItems[] = {
    {"users.problem_json", "no es JSON (%s en el byte %d)"},
    {"users.problem_no_list", "no contiene una lista \"users\""},
    {"users.problem_entry", "la entrada %d no es un objeto"},
    {"users.problem_member", "en la entrada %d, \"%s\" no es un texto"},
    {"users.problem_empty", "no contiene ninguna cuenta"},
    {"users.problem_utf8", "no es texto UTF-8 válido (byte %d)"},
    {"users.err_unreadable", "El archivo de usuarios %s no se puede leer: %s.\nSe deja como está."},
    {"users.damaged_ask", "El archivo de usuarios no se puede leer:\n%s\n%s\n\nSe deja como está. Sí lo aparta (users.json.damaged-<fecha-hora>) y crea un administrador; No sale del programa."},
    {"users.err_move", "No se pudo apartar el archivo de usuarios %s: %s"},
    {"users.err_damaged_kept", "el archivo de usuarios del disco no se puede leer y se deja como está"},
    {"users.err_key", "La clave de los secretos guardados de esta cuenta no se abre con la contraseña: su entrada en el archivo de usuarios está dañada. No se cambió nada."},
    {"edit.pending_close", "Los resultados de la pestaña \"%s\" tienen %d cambios sin guardar.\n¿Guardarlos?\n\nSí los guarda, No los descarta, Cancelar lo deja todo abierto."},
};

// In users.damaged_ask only the part between the angle brackets is translated, here "<data-hora>".
// The start, "users.json.damaged-", is the name a user will look for on disk and stays the same in
// the nine languages; if the program's naming of the moved file changes, these nine texts have to
// change with it.
const TText PtItems[] = {
    {"users.problem_json", "não é JSON (%s no byte %d)"},
    {"users.problem_no_list", "não contém uma lista \"users\""},
    {"users.problem_entry", "a entrada %d não é um objeto"},
    {"users.problem_member", "na entrada %d, \"%s\" não é um texto"},
    {"users.problem_empty", "não contém nenhuma conta"},
    {"users.problem_utf8", "não é texto UTF-8 válido (byte %d)"},
    {"users.err_unreadable", "O arquivo de usuários %s não pode ser lido: %s.\nEle é mantido como está."},
    {"users.damaged_ask", "O arquivo de usuários não pode ser lido:\n%s\n%s\n\nEle é mantido como está. Sim o põe de lado (users.json.damaged-<data-hora>) e cria um administrador; Não sai."},
    {"users.err_move", "Não foi possível pôr de lado o arquivo de usuários %s: %s"},
    {"users.err_damaged_kept", "o arquivo de usuários no disco não pode ser lido e é mantido como está"},
    {"users.err_key", "A chave dos segredos guardados desta conta não abre com a senha: a sua entrada no arquivo de usuários está danificada. Nada foi alterado."},
    {"edit.pending_close", "Os resultados da aba \"%s\" têm %d alterações não salvas.\nSalvá-las?\n\nSim salva, Não descarta, Cancelar deixa tudo aberto."},
};

// The answers are quoted with Chinese quotation marks, which need no backslash, while the straight
// ones around "users" and the placeholders are escaped because they would end the literal.
// Replacing the first kind with straight marks would break the string. In users.problem_entry the
// number is an ordinal: 3 reads as the third entry.
const TText ZhItems[] = {
    {"users.problem_json", "不是 JSON（%s，位于字节 %d）"},
    {"users.problem_no_list", "其中没有 \"users\" 列表"},
    {"users.problem_entry", "第 %d 项不是对象"},
    {"users.problem_member", "第 %d 项中的 \"%s\" 不是文本"},
    {"users.problem_empty", "其中没有任何用户账户"},
    {"users.problem_utf8", "不是有效的 UTF-8 文本（第 %d 字节）"},
    {"users.err_unreadable", "无法读取用户文件 %s：%s。\n该文件保持原样。"},
    {"users.damaged_ask", "无法读取用户文件：\n%s\n%s\n\n该文件保持原样。选“是”将其移到一旁（users.json.damaged-<日期时间>）并创建新的管理员；选“否”退出程序。"},
    {"users.err_move", "无法将用户文件 %s 移到一旁：%s"},
    {"users.err_damaged_kept", "磁盘上的用户文件无法读取，保持原样"},
    {"users.err_key", "此账户已保存机密的密钥无法用该密码打开：它在用户文件中的条目已损坏。未做任何更改。"},
    {"edit.pending_close", "选项卡 \"%s\" 的结果中有 %d 处未保存的修改。\n要保存吗？\n\n“是”保存，“否”丢弃，“取消”保持打开。"},
};

// users.problem_entry and users.problem_member open with the number, so 3 reads as the third
// entry. users.problem_member still takes the number before the member's name, and
// edit.pending_close the title before the count, although Japanese word order differs from the
// European texts. The answers stand in corner brackets, which need no escape.
const TText JaItems[] = {
    {"users.problem_json", "JSON ではありません（%s、%d バイト目）"},
    {"users.problem_no_list", "\"users\" の一覧がありません"},
    {"users.problem_entry", "%d 番目の項目がオブジェクトではありません"},
    {"users.problem_member", "%d 番目の項目の \"%s\" がテキストではありません"},
    {"users.problem_empty", "ユーザーアカウントが一つもありません"},
    {"users.problem_utf8", "有効な UTF-8 テキストではありません (%d バイト目)"},
    {"users.err_unreadable", "ユーザーファイル %s を読み込めません: %s。\nファイルはそのまま残します。"},
    {"users.damaged_ask", "ユーザーファイルを読み込めません:\n%s\n%s\n\nファイルはそのまま残します。「はい」で退避し（users.json.damaged-<日時>）新しい管理者を作成します。「いいえ」で終了します。"},
    {"users.err_move", "ユーザーファイル %s を退避できませんでした: %s"},
    {"users.err_damaged_kept", "ディスク上のユーザーファイルを読み込めないため、そのまま残します"},
    {"users.err_key", "このアカウントの保存済みシークレットの鍵がパスワードで開きません: ユーザーファイルの項目が壊れています。何も変更していません。"},
    {"edit.pending_close", "タブ \"%s\" の結果に未保存の変更が %d 件あります。\n保存しますか?\n\n「はい」で保存、「いいえ」で破棄、「キャンセル」で開いたままにします。"},
};

} // namespace

// The array names ItItems to JaItems are private to this file, so other files can use the same
// ones without a clash, and this table is what leaves it. It relies on LanguageCount being at
// least nine. A tenth language needs its own array with the twelve keys and an entry here; raising
// the count alone still compiles and leaves an empty block, so the question about a damaged users
// file would have no text in that language.
const TLanguageBlock DataSafetyBlocks[LanguageCount] = {
    {"it", MakeBlock(ItItems)}, {"en", MakeBlock(EnItems)}, {"ru", MakeBlock(RuItems)},
    {"de", MakeBlock(DeItems)}, {"fr", MakeBlock(FrItems)}, {"es", MakeBlock(EsItems)},
    {"pt", MakeBlock(PtItems)}, {"zh", MakeBlock(ZhItems)}, {"ja", MakeBlock(JaItems)},
};

} // namespace qv::lang
