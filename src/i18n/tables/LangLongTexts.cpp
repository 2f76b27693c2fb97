// The editor's texts for a text longer than it takes, of more lines or with a
// longer line: held in its tab, refused on paste, or left in its recovery file.
// One key per row: it, en, ru, de, fr, es, pt, zh, ja.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// The texts come in pairs for three measures: megabytes, number of lines and length of one line.
// In each pair "held" speaks of a text kept in its tab, "refused" of a change not made. The first
// %s is the measured size and the second the limit: "12" and "10" give "The text is 12 MB; the
// editor takes texts of up to 10 MB." Swapped, they would still compile and state the reverse. The
// numbers go in as ready-made strings, since the placeholders are %s and not %d; the unit stays in
// the text because it varies, as with "Mo" in French.
const TTextRow Rows[] = {
    {"editor.text_held",
     {"Il testo di questa scheda è di %s MB, più dei %s MB che l'editor mostra. Resta intatto nella scheda e nel progetto: "
      "esportalo in un file per lavorarci altrove.",
      "This tab's text is %s MB, more than the %s MB the editor shows. It is kept unchanged in the tab and in the project: "
      "export it to a file to work on it elsewhere.",
      "Текст этой вкладки занимает %s МБ — больше, чем %s МБ, которые показывает редактор. Он сохранён без изменений во "
      "вкладке и в проекте: экспортируйте его в файл, чтобы работать с ним в другом месте.",
      "Der Text dieses Tabs ist %s MB groß, mehr als die %s MB, die der Editor anzeigt. Er bleibt unverändert im Tab und im "
      "Projekt: Exportieren Sie ihn in eine Datei, um anderswo damit zu arbeiten.",
      "Le texte de cet onglet fait %s Mo, plus que les %s Mo que l'éditeur affiche. Il est conservé tel quel dans l'onglet et "
      "dans le projet : exportez-le dans un fichier pour le travailler ailleurs.",
      "El texto de esta pestaña ocupa %s MB, más de los %s MB que muestra el editor. Se conserva sin cambios en la pestaña y en "
      "el proyecto: expórtelo a un archivo para trabajar con él en otro lugar.",
      "O texto deste separador ocupa %s MB, mais do que os %s MB que o editor mostra. Fica intacto no separador e no projeto: "
      "exporte-o para um ficheiro para trabalhar nele noutro lugar.",
      "此标签页的文本有 %s MB，超过编辑器可显示的 %s MB。它原样保留在标签页和项目中：请导出到文件后在别处处理。",
      "このタブのテキストは %s MB で、エディターが表示できる %s MB を超えています。タブとプロジェクトにそのまま保持されます。"
      "ほかの場所で扱うにはファイルにエクスポートしてください。"}},
    {"editor.text_refused",
     {"Il testo è di %s MB; l'editor accetta testi fino a %s MB. Non è stato cambiato nulla.",
      "The text is %s MB; the editor takes texts of up to %s MB. Nothing was changed.",
      "Текст занимает %s МБ; редактор принимает тексты до %s МБ. Ничего не изменено.",
      "Der Text ist %s MB groß; der Editor nimmt Texte bis %s MB an. Es wurde nichts geändert.",
      "Le texte fait %s Mo ; l'éditeur accepte des textes jusqu'à %s Mo. Rien n'a été modifié.",
      "El texto ocupa %s MB; el editor admite textos de hasta %s MB. No se ha cambiado nada.",
      "O texto ocupa %s MB; o editor aceita textos até %s MB. Nada foi alterado.",
      "文本有 %s MB；编辑器最多接受 %s MB 的文本。未作任何更改。",
      "テキストは %s MB です。エディターが受け付けるのは %s MB までです。何も変更されていません。"}},
    {"editor.text_held_lines",
     {"Il testo di questa scheda ha %s righe, più delle %s righe che l'editor mostra. Resta intatto nella scheda e nel progetto: "
      "esportalo in un file per lavorarci altrove.",
      "This tab's text has %s lines, more than the %s lines the editor shows. It is kept unchanged in the tab and in the project: "
      "export it to a file to work on it elsewhere.",
      "В тексте этой вкладки %s строк — больше, чем %s строк, которые показывает редактор. Он сохранён без изменений во вкладке "
      "и в проекте: экспортируйте его в файл, чтобы работать с ним в другом месте.",
      "Der Text dieses Tabs hat %s Zeilen, mehr als die %s Zeilen, die der Editor anzeigt. Er bleibt unverändert im Tab und im "
      "Projekt: Exportieren Sie ihn in eine Datei, um anderswo damit zu arbeiten.",
      "Le texte de cet onglet compte %s lignes, plus que les %s lignes que l'éditeur affiche. Il est conservé tel quel dans "
      "l'onglet et dans le projet : exportez-le dans un fichier pour le travailler ailleurs.",
      "El texto de esta pestaña tiene %s líneas, más de las %s líneas que muestra el editor. Se conserva sin cambios en la "
      "pestaña y en el proyecto: expórtelo a un archivo para trabajar con él en otro lugar.",
      "O texto deste separador tem %s linhas, mais do que as %s linhas que o editor mostra. Fica intacto no separador e no "
      "projeto: exporte-o para um ficheiro para trabalhar nele noutro lugar.",
      "此标签页的文本有 %s 行，超过编辑器可显示的 %s 行。它原样保留在标签页和项目中：请导出到文件后在别处处理。",
      "このタブのテキストは %s 行で、エディターが表示できる %s 行を超えています。タブとプロジェクトにそのまま保持されます。"
      "ほかの場所で扱うにはファイルにエクスポートしてください。"}},
    {"editor.text_refused_lines",
     {"Il testo avrebbe %s righe; l'editor accetta testi fino a %s righe. Non è stato cambiato nulla.",
      "The text would have %s lines; the editor takes texts of up to %s lines. Nothing was changed.",
      "В тексте было бы %s строк; редактор принимает тексты до %s строк. Ничего не изменено.",
      "Der Text hätte %s Zeilen; der Editor nimmt Texte bis %s Zeilen an. Es wurde nichts geändert.",
      "Le texte compterait %s lignes ; l'éditeur accepte des textes jusqu'à %s lignes. Rien n'a été modifié.",
      "El texto tendría %s líneas; el editor admite textos de hasta %s líneas. No se ha cambiado nada.",
      "O texto teria %s linhas; o editor aceita textos até %s linhas. Nada foi alterado.",
      "文本将有 %s 行；编辑器最多接受 %s 行的文本。未作任何更改。",
      "テキストは %s 行になります。エディターが受け付けるのは %s 行までです。何も変更されていません。"}},
    {"editor.text_held_line",
     {"Il testo di questa scheda ha una riga di %s caratteri, più dei %s che l'editor mostra. Resta intatto nella scheda e nel "
      "progetto: esportalo in un file per lavorarci altrove.",
      "This tab's text has a line of %s characters, more than the %s the editor shows. It is kept unchanged in the tab and in the "
      "project: export it to a file to work on it elsewhere.",
      "В тексте этой вкладки есть строка из %s символов — больше, чем %s, которые показывает редактор. Он сохранён без изменений "
      "во вкладке и в проекте: экспортируйте его в файл, чтобы работать с ним в другом месте.",
      "Der Text dieses Tabs hat eine Zeile mit %s Zeichen, mehr als die %s, die der Editor anzeigt. Er bleibt unverändert im Tab "
      "und im Projekt: Exportieren Sie ihn in eine Datei, um anderswo damit zu arbeiten.",
      "Le texte de cet onglet a une ligne de %s caractères, plus que les %s que l'éditeur affiche. Il est conservé tel quel dans "
      "l'onglet et dans le projet : exportez-le dans un fichier pour le travailler ailleurs.",
      "El texto de esta pestaña tiene una línea de %s caracteres, más de los %s que muestra el editor. Se conserva sin cambios en "
      "la pestaña y en el proyecto: expórtelo a un archivo para trabajar con él en otro lugar.",
      "O texto deste separador tem uma linha de %s caracteres, mais do que os %s que o editor mostra. Fica intacto no separador e "
      "no projeto: exporte-o para um ficheiro para trabalhar nele noutro lugar.",
      "此标签页的文本有一行 %s 个字符，超过编辑器可显示的 %s 个。它原样保留在标签页和项目中：请导出到文件后在别处处理。",
      "このタブのテキストには %s 文字の行があり、エディターが表示できる %s 文字を超えています。タブとプロジェクトにそのまま保持されます。"
      "ほかの場所で扱うにはファイルにエクスポートしてください。"}},
    {"editor.text_refused_line",
     {"Una riga del testo avrebbe %s caratteri; l'editor accetta righe fino a %s caratteri. Non è stato cambiato nulla.",
      "A line of the text would have %s characters; the editor takes lines of up to %s characters. Nothing was changed.",
      "Строка текста содержала бы %s символов; редактор принимает строки до %s символов. Ничего не изменено.",
      "Eine Zeile des Textes hätte %s Zeichen; der Editor nimmt Zeilen bis %s Zeichen an. Es wurde nichts geändert.",
      "Une ligne du texte compterait %s caractères ; l'éditeur accepte des lignes jusqu'à %s caractères. Rien n'a été modifié.",
      "Una línea del texto tendría %s caracteres; el editor admite líneas de hasta %s caracteres. No se ha cambiado nada.",
      "Uma linha do texto teria %s caracteres; o editor aceita linhas até %s caracteres. Nada foi alterado.",
      "文本中将有一行有 %s 个字符；编辑器最多接受 %s 个字符的行。未作任何更改。",
      "テキストに %s 文字の行ができます。エディターが受け付ける行は %s 文字までです。何も変更されていません。"}},
    {"editor.recovery_kept",
     {"Un testo recuperato di %s MB supera quanto l'editor accetta (%s MB); resta in %s.",
      "A recovered text of %s MB is longer than the editor takes (%s MB); it stays in %s.",
      "Восстановленный текст размером %s МБ больше, чем принимает редактор (%s МБ); он остаётся в %s.",
      "Ein wiederhergestellter Text von %s MB ist größer, als der Editor annimmt (%s MB); er bleibt in %s.",
      "Un texte récupéré de %s Mo dépasse ce que l'éditeur accepte (%s Mo) ; il reste dans %s.",
      "Un texto recuperado de %s MB supera lo que admite el editor (%s MB); permanece en %s.",
      "Um texto recuperado de %s MB excede o que o editor aceita (%s MB); permanece em %s.",
      "恢复的文本有 %s MB，超过编辑器可接受的大小（%s MB）；它保留在 %s。",
      "復元したテキストは %s MB で、エディターが受け付ける大きさ（%s MB）を超えています。%s に残してあります。"}},
    {"editor.recovery_unreadable",
     {"Il file di recupero %s non si può leggere (%s); resta dov'è.",
      "The recovery file %s cannot be read (%s); it stays where it is.",
      "Файл восстановления %s не удаётся прочитать (%s); он остаётся на месте.",
      "Die Wiederherstellungsdatei %s kann nicht gelesen werden (%s); sie bleibt, wo sie ist.",
      "Le fichier de récupération %s ne peut pas être lu (%s) ; il reste où il est.",
      "El archivo de recuperación %s no se puede leer (%s); permanece donde está.",
      "O ficheiro de recuperação %s não pode ser lido (%s); permanece onde está.",
      "无法读取恢复文件 %s（%s）；它保留在原处。",
      "復元ファイル %s を読み取れません (%s)。そのまま残してあります。"}},
};

} // namespace

// Many texts above are split over two source lines, and the compiler joins neighbouring literals
// into one. The space between the words must therefore stand inside one of the pieces, as at the
// end of "nel progetto: "; the Japanese pieces join without one. Only a comma separates two
// languages: if it is missing, two translations merge into one text and the rest of the row moves
// up by a language, with no error from the compiler. The recovery rows differ from the pairs:
// editor.recovery_kept takes size, limit and place, editor.recovery_unreadable takes the file and
// then the reason.
const TRowBlock LongTextRows = MakeRows(Rows);

} // namespace qv::lang
