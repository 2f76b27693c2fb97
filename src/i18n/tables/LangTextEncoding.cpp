// Texts of the question how to read a text file that is not valid in its
// encoding, and of the note that tells which encoding an import reads, in
// all nine languages.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// Supplies the wording for a text file whose bytes do not fit its expected encoding: the finding,
// a guess at the cause, the choices for reading it, and a note on the encoding used in the end.
// The texts are parts to be put together, so several end in a colon or are bare labels. Thirteen
// keys recur in the same order in nine arrays, and TextEncodingBlocks joins those to their
// language codes. The placeholders carry no position numbers, so a translation has to keep their
// order and types even where its grammar would prefer another.
const TText ItItems[] = {
    {"enc.title", "Codifica del file"},
    {"enc.not_valid", "%s non è %s valido: la riga %d contiene il byte 0x%s (byte %d della riga)."},
    {"enc.likely_damaged", "Il resto del file contiene %d caratteri scritti in %s: è con ogni probabilità %s con alcuni byte danneggiati."},
    {"enc.likely_single", "Nessun altro carattere del file è scritto in UTF-8: è con ogni probabilità in una codifica a un byte, come Windows-1252."},
    {"enc.ask", "Non è stata salvata nessuna riga. Leggere il file come:"},
    {"enc.preview", "La riga %d letta così:"},
    {"enc.replacing", "%s, ogni byte non valido come %s"},
    {"enc.cp1252", "Windows-1252 (Europa occidentale)"},
    {"enc.latin1", "ISO 8859-1 (Latin-1)"},
    {"enc.read", "Leggi"},
    {"enc.note_valid", "Codifica: %s, perché ogni byte del file è %s valido."},
    {"enc.note_bom", "Codifica: %s, come dice il segno di ordine dei byte all'inizio del file."},
    {"enc.note_chosen", "Codifica: %s, come scelto: la riga %d contiene un byte che non è %s valido."},
};

const TText EnItems[] = {
    {"enc.title", "Encoding of the file"},
    {"enc.not_valid", "%s is not valid %s: line %d holds the byte 0x%s (byte %d of the line)."},
    {"enc.likely_damaged", "The rest of the file holds %d characters written in %s, so it is most likely %s with a few damaged bytes."},
    {"enc.likely_single", "No other character of the file is written in UTF-8, so it is most likely in a one-byte encoding such as Windows-1252."},
    {"enc.ask", "No row has been stored. Read the file as:"},
    {"enc.preview", "Line %d read this way:"},
    {"enc.replacing", "%s, each byte that is not valid as %s"},
    {"enc.cp1252", "Windows-1252 (Western European)"},
    {"enc.latin1", "ISO 8859-1 (Latin-1)"},
    {"enc.read", "Read"},
    {"enc.note_valid", "Encoding: %s, as every byte of the file is valid %s."},
    {"enc.note_bom", "Encoding: %s, as the byte-order mark at the start of the file says."},
    {"enc.note_chosen", "Encoding: %s, as chosen: line %d holds a byte that is not valid %s."},
};

// The two enc.likely_ texts exclude each other: one is for a file with other characters in the
// expected encoding, the other for a file with none. The first takes the count and then the
// encoding's name twice, so 40, UTF-8, UTF-8 fill it. The second takes no values and names UTF-8
// in its own words, so it is true only when UTF-8 is the encoding that was tested.
const TText RuItems[] = {
    {"enc.title", "Кодировка файла"},
    {"enc.not_valid", "%s — недопустимый %s: строка %d содержит байт 0x%s (байт %d строки)."},
    {"enc.likely_damaged", "Остальная часть файла содержит %d символов в %s, поэтому, скорее всего, это %s с несколькими повреждёнными байтами."},
    {"enc.likely_single", "Ни один другой символ файла не записан в UTF-8, поэтому, скорее всего, это однобайтовая кодировка, например Windows-1252."},
    {"enc.ask", "Ни одна строка не сохранена. Читать файл как:"},
    {"enc.preview", "Строка %d при таком чтении:"},
    {"enc.replacing", "%s, каждый недопустимый байт как %s"},
    {"enc.cp1252", "Windows-1252 (западноевропейская)"},
    {"enc.latin1", "ISO 8859-1 (Latin-1)"},
    {"enc.read", "Читать"},
    {"enc.note_valid", "Кодировка: %s, так как каждый байт файла — допустимый %s."},
    {"enc.note_bom", "Кодировка: %s, как указывает метка порядка байтов в начале файла."},
    {"enc.note_chosen", "Кодировка: %s, по выбору: строка %d содержит байт, недопустимый в %s."},
};

// The words around the encoding's name are inflected for it: "gültiges %s" treats the name as
// neuter. A name that needs another gender would not fit these sentences, so the placeholder
// should get a bare name such as UTF-8 and not a phrase.
const TText DeItems[] = {
    {"enc.title", "Kodierung der Datei"},
    {"enc.not_valid", "%s ist kein gültiges %s: Zeile %d enthält das Byte 0x%s (Byte %d der Zeile)."},
    {"enc.likely_damaged", "Der Rest der Datei enthält %d Zeichen in %s, sie ist also sehr wahrscheinlich %s mit einigen beschädigten Bytes."},
    {"enc.likely_single", "Kein anderes Zeichen der Datei ist in UTF-8 geschrieben, sie ist also sehr wahrscheinlich in einer Ein-Byte-Kodierung wie Windows-1252."},
    {"enc.ask", "Es wurde keine Zeile gespeichert. Die Datei lesen als:"},
    {"enc.preview", "Zeile %d so gelesen:"},
    {"enc.replacing", "%s, jedes ungültige Byte als %s"},
    {"enc.cp1252", "Windows-1252 (Westeuropäisch)"},
    {"enc.latin1", "ISO 8859-1 (Latin-1)"},
    {"enc.read", "Lesen"},
    {"enc.note_valid", "Kodierung: %s, da jedes Byte der Datei gültiges %s ist."},
    {"enc.note_bom", "Kodierung: %s, wie die Byte-Reihenfolge-Markierung am Anfang der Datei sagt."},
    {"enc.note_chosen", "Kodierung: %s, wie gewählt: Zeile %d enthält ein Byte, das kein gültiges %s ist."},
};

// The text of enc.ask states that no row has been stored, so the question is truthful only if it
// is put before the import writes its first row. It ends in a colon because the ways to read the
// file follow it, as the line read in the chosen way follows enc.preview.
const TText FrItems[] = {
    {"enc.title", "Encodage du fichier"},
    {"enc.not_valid", "%s n'est pas en %s valide : la ligne %d contient l'octet 0x%s (octet %d de la ligne)."},
    {"enc.likely_damaged", "Le reste du fichier contient %d caractères écrits en %s : c'est très probablement du %s avec quelques octets abîmés."},
    {"enc.likely_single", "Aucun autre caractère du fichier n'est écrit en UTF-8 : il est très probablement dans un encodage sur un octet, comme Windows-1252."},
    {"enc.ask", "Aucune ligne n'a été enregistrée. Lire le fichier comme :"},
    {"enc.preview", "La ligne %d lue ainsi :"},
    {"enc.replacing", "%s, chaque octet non valide lu comme %s"},
    {"enc.cp1252", "Windows-1252 (Europe occidentale)"},
    {"enc.latin1", "ISO 8859-1 (Latin-1)"},
    {"enc.read", "Lire"},
    {"enc.note_valid", "Encodage : %s, car chaque octet du fichier est du %s valide."},
    {"enc.note_bom", "Encodage : %s, comme l'indique l'indicateur d'ordre des octets au début du fichier."},
    {"enc.note_chosen", "Encodage : %s, comme choisi : la ligne %d contient un octet qui n'est pas du %s valide."},
};

// Two of the reading choices, enc.cp1252 and enc.latin1, are complete labels without values. The
// third, enc.replacing, is built from the encoding's name and from what stands in for a byte that
// is not valid, in that order. Both are strings, so swapping them would still format without an
// error and only read wrongly.
const TText EsItems[] = {
    {"enc.title", "Codificación del archivo"},
    {"enc.not_valid", "%s no es %s válido: la línea %d contiene el byte 0x%s (byte %d de la línea)."},
    {"enc.likely_damaged", "El resto del archivo contiene %d caracteres escritos en %s, así que lo más probable es que sea %s con algunos bytes dañados."},
    {"enc.likely_single", "Ningún otro carácter del archivo está escrito en UTF-8, así que lo más probable es que use una codificación de un byte, como Windows-1252."},
    {"enc.ask", "No se ha guardado ninguna fila. Leer el archivo como:"},
    {"enc.preview", "La línea %d leída así:"},
    {"enc.replacing", "%s, cada byte no válido como %s"},
    {"enc.cp1252", "Windows-1252 (Europa occidental)"},
    {"enc.latin1", "ISO 8859-1 (Latin-1)"},
    {"enc.read", "Leer"},
    {"enc.note_valid", "Codificación: %s, porque cada byte del archivo es %s válido."},
    {"enc.note_bom", "Codificación: %s, como indica la marca de orden de bytes al inicio del archivo."},
    {"enc.note_chosen", "Codificación: %s, elegida: la línea %d contiene un byte que no es %s válido."},
};

const TText PtItems[] = {
    {"enc.title", "Codificação do arquivo"},
    {"enc.not_valid", "%s não é %s válido: a linha %d contém o byte 0x%s (byte %d da linha)."},
    {"enc.likely_damaged", "O resto do arquivo contém %d caracteres escritos em %s, então muito provavelmente é %s com alguns bytes danificados."},
    {"enc.likely_single", "Nenhum outro caractere do arquivo está escrito em UTF-8, então muito provavelmente ele usa uma codificação de um byte, como Windows-1252."},
    {"enc.ask", "Nenhuma linha foi gravada. Ler o arquivo como:"},
    {"enc.preview", "A linha %d lida assim:"},
    {"enc.replacing", "%s, cada byte inválido como %s"},
    {"enc.cp1252", "Windows-1252 (Europa Ocidental)"},
    {"enc.latin1", "ISO 8859-1 (Latin-1)"},
    {"enc.read", "Ler"},
    {"enc.note_valid", "Codificação: %s, pois cada byte do arquivo é %s válido."},
    {"enc.note_bom", "Codificação: %s, como diz a marca de ordem de bytes no início do arquivo."},
    {"enc.note_chosen", "Codificação: %s, escolhida: a linha %d contém um byte que não é %s válido."},
};

const TText ZhItems[] = {
    {"enc.title", "文件编码"},
    {"enc.not_valid", "%s 不是有效的 %s：第 %d 行含有字节 0x%s（该行第 %d 个字节）。"},
    {"enc.likely_damaged", "文件其余部分含有 %d 个以 %s 写成的字符，因此它可能是带有少量损坏字节的 %s。"},
    {"enc.likely_single", "文件中没有其他以 UTF-8 写成的字符，因此它可能使用单字节编码，例如 Windows-1252。"},
    {"enc.ask", "尚未保存任何行。将文件读作："},
    {"enc.preview", "按此方式读取的第 %d 行："},
    {"enc.replacing", "%s，每个无效字节显示为%s"},
    {"enc.cp1252", "Windows-1252（欧文）"},
    {"enc.latin1", "ISO 8859-1（Latin-1）"},
    {"enc.read", "读取"},
    {"enc.note_valid", "编码：%s，因为文件的每个字节都是有效的 %s。"},
    {"enc.note_bom", "编码：%s，由文件开头的字节顺序标志指明。"},
    {"enc.note_chosen", "编码：%s，按所选：第 %d 行含有不是有效 %s 的字节。"},
};

// Japanese puts the verb at the end, yet the values still come in the shared order: in
// enc.likely_damaged the count, then the name twice. The notes put their reason in brackets after
// the name instead of in a clause after a comma, which leaves that order untouched.
const TText JaItems[] = {
    {"enc.title", "ファイルのエンコーディング"},
    {"enc.not_valid", "%s は正しい %s ではありません: %d 行目にバイト 0x%s があります（行の %d バイト目）。"},
    {"enc.likely_damaged", "ファイルの他の部分には %d 個の文字が %s で書かれているため、一部のバイトだけが正しくない %s である可能性が高いです。"},
    {"enc.likely_single", "ファイルの他の文字はどれも UTF-8 で書かれていないため、Windows-1252 などの 1 バイトのエンコーディングである可能性が高いです。"},
    {"enc.ask", "まだ 1 行も保存していません。ファイルの読み方:"},
    {"enc.preview", "この読み方での %d 行目:"},
    {"enc.replacing", "%s、正しくない各バイトを%sとして"},
    {"enc.cp1252", "Windows-1252（欧文）"},
    {"enc.latin1", "ISO 8859-1（Latin-1）"},
    {"enc.read", "読み込む"},
    {"enc.note_valid", "エンコーディング: %s（ファイルのすべてのバイトが正しい %s のため）。"},
    {"enc.note_bom", "エンコーディング: %s（ファイル先頭のバイト順マークによる）。"},
    {"enc.note_chosen", "エンコーディング: %s（選択による: %d 行目に正しい %s ではないバイトがあります）。"},
};

} // namespace

// Pairs the arrays above with their codes; those arrays are in an unnamed namespace, so this table
// is how their texts get out of the file. A new language needs its array, its pair here and a
// LanguageCount that has room for it.
const TLanguageBlock TextEncodingBlocks[LanguageCount] = {
    {"it", MakeBlock(ItItems)}, {"en", MakeBlock(EnItems)}, {"ru", MakeBlock(RuItems)},
    {"de", MakeBlock(DeItems)}, {"fr", MakeBlock(FrItems)}, {"es", MakeBlock(EsItems)},
    {"pt", MakeBlock(PtItems)}, {"zh", MakeBlock(ZhItems)}, {"ja", MakeBlock(JaItems)},
};

} // namespace qv::lang
