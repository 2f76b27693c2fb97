// Texts of the connection dialog's checks and of the explorer's schema read,
// in all nine languages.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// The other eight arrays of this file repeat these nine keys in this order, which lets a missing
// translation be found by comparing line by line; the compiler does not check it. A key's
// placeholders have to agree across the languages, since the caller passes the same arguments
// whichever one is shown. Here that is one %s or none: wiz.driver_no_oracle names its client in
// the text and wiz.sqlite_no_file has no path to show yet.
const TText ItItems[] = {
    {"tree.schema_reading", "Lettura dello schema di %s…"},
    {"tree.schema_failed", "Impossibile leggere lo schema di %s: "},
    {"tree.schema_broken_views", "Viste di %s lasciate senza colonne, che il motore non riesce a leggere: "},
    {"wiz.driver_unknown", "nessun driver di database per \"%s\""},
    {"wiz.driver_no_oracle", "non disponibile: il client Oracle non è installato su questo sistema"},
    {"wiz.driver_missing", "non disponibile: il driver %s non è installato su questo sistema"},
    {"wiz.sqlite_no_file", "Scegliere il file del database SQLite."},
    {"wiz.sqlite_missing", "Il file del database non esiste: %s"},
    {"wiz.sqlite_create", "Il file del database %s non esiste.\nCreare un nuovo database vuoto?"},
};

// tree.schema_failed and tree.schema_broken_views end in a colon and a space, left open for the
// detail that follows: with sales the first reads "The schema of sales could not be read: ".
// Trimming that space would glue the detail to the colon. The wiz.driver_ texts are fragments, in
// lower case and without a full stop, while the wiz.sqlite_ ones are whole sentences.
const TText EnItems[] = {
    {"tree.schema_reading", "Reading the schema of %s…"},
    {"tree.schema_failed", "The schema of %s could not be read: "},
    {"tree.schema_broken_views", "Views of %s left without columns, which the engine cannot read: "},
    {"wiz.driver_unknown", "no database driver for \"%s\""},
    {"wiz.driver_no_oracle", "not available: the Oracle client is not installed on this system"},
    {"wiz.driver_missing", "not available: the driver %s is not installed on this system"},
    {"wiz.sqlite_no_file", "Choose the SQLite database file."},
    {"wiz.sqlite_missing", "The database file does not exist: %s"},
    {"wiz.sqlite_create", "The database file %s does not exist.\nCreate a new, empty database?"},
};

// The name put in for %s is not declined, so the sentences are built to take it unchanged after a
// noun, as in "Чтение схемы sales…".
const TText RuItems[] = {
    {"tree.schema_reading", "Чтение схемы %s…"},
    {"tree.schema_failed", "Не удалось прочитать схему %s: "},
    {"tree.schema_broken_views", "Представления %s без столбцов, которые СУБД не может прочитать: "},
    {"wiz.driver_unknown", "нет драйвера базы данных для \"%s\""},
    {"wiz.driver_no_oracle", "недоступно: клиент Oracle не установлен в этой системе"},
    {"wiz.driver_missing", "недоступно: драйвер %s не установлен в этой системе"},
    {"wiz.sqlite_no_file", "Выберите файл базы данных SQLite."},
    {"wiz.sqlite_missing", "Файл базы данных не существует: %s"},
    {"wiz.sqlite_create", "Файл базы данных %s не существует.\nСоздать новую пустую базу данных?"},
};

// The verb closes the German sentence, so in tree.schema_reading the name stands in the middle:
// sales gives "Schema von sales wird gelesen…". A text cut at the placeholder and joined again by
// code could not give this order.
const TText DeItems[] = {
    {"tree.schema_reading", "Schema von %s wird gelesen…"},
    {"tree.schema_failed", "Das Schema von %s konnte nicht gelesen werden: "},
    {"tree.schema_broken_views", "Sichten von %s ohne Spalten, die die Datenbank nicht lesen kann: "},
    {"wiz.driver_unknown", "kein Datenbanktreiber für \"%s\""},
    {"wiz.driver_no_oracle", "nicht verfügbar: der Oracle-Client ist auf diesem System nicht installiert"},
    {"wiz.driver_missing", "nicht verfügbar: der Treiber %s ist auf diesem System nicht installiert"},
    {"wiz.sqlite_no_file", "Wählen Sie die SQLite-Datenbankdatei."},
    {"wiz.sqlite_missing", "Die Datenbankdatei existiert nicht: %s"},
    {"wiz.sqlite_create", "Die Datenbankdatei %s existiert nicht.\nEine neue, leere Datenbank anlegen?"},
};

// French sets a space before the colon and the question mark. The open texts therefore end in
// space, colon, space, and the last space is still the one that parts them from the detail.
const TText FrItems[] = {
    {"tree.schema_reading", "Lecture du schéma de %s…"},
    {"tree.schema_failed", "Impossible de lire le schéma de %s : "},
    {"tree.schema_broken_views", "Vues de %s laissées sans colonnes, que le moteur ne peut pas lire : "},
    {"wiz.driver_unknown", "aucun pilote de base de données pour \"%s\""},
    {"wiz.driver_no_oracle", "indisponible : le client Oracle n'est pas installé sur ce système"},
    {"wiz.driver_missing", "indisponible : le pilote %s n'est pas installé sur ce système"},
    {"wiz.sqlite_no_file", "Choisissez le fichier de base de données SQLite."},
    {"wiz.sqlite_missing", "Le fichier de base de données n'existe pas : %s"},
    {"wiz.sqlite_create", "Le fichier de base de données %s n'existe pas.\nCréer une nouvelle base de données vide ?"},
};

// The question in wiz.sqlite_create starts after the line break, so its opening mark ¿ stands
// there and not at the head of the text. The first line only states that the file does not exist.
const TText EsItems[] = {
    {"tree.schema_reading", "Leyendo el esquema de %s…"},
    {"tree.schema_failed", "No se pudo leer el esquema de %s: "},
    {"tree.schema_broken_views", "Vistas de %s sin columnas, que el motor no puede leer: "},
    {"wiz.driver_unknown", "ningún controlador de base de datos para \"%s\""},
    {"wiz.driver_no_oracle", "no disponible: el cliente de Oracle no está instalado en este sistema"},
    {"wiz.driver_missing", "no disponible: el controlador %s no está instalado en este sistema"},
    {"wiz.sqlite_no_file", "Elija el archivo de base de datos SQLite."},
    {"wiz.sqlite_missing", "El archivo de base de datos no existe: %s"},
    {"wiz.sqlite_create", "El archivo de base de datos %s no existe.\n¿Crear una base de datos nueva y vacía?"},
};

// The wording is European Portuguese, with "ficheiro" for file and "A ler" for an action under
// way; a new text reads as one with the rest when it keeps to that.
const TText PtItems[] = {
    {"tree.schema_reading", "A ler o esquema de %s…"},
    {"tree.schema_failed", "Não foi possível ler o esquema de %s: "},
    {"tree.schema_broken_views", "Visões de %s deixadas sem colunas, que o motor não consegue ler: "},
    {"wiz.driver_unknown", "nenhum driver de base de dados para \"%s\""},
    {"wiz.driver_no_oracle", "indisponível: o cliente Oracle não está instalado neste sistema"},
    {"wiz.driver_missing", "indisponível: o driver %s não está instalado neste sistema"},
    {"wiz.sqlite_no_file", "Escolha o ficheiro da base de dados SQLite."},
    {"wiz.sqlite_missing", "O ficheiro da base de dados não existe: %s"},
    {"wiz.sqlite_create", "O ficheiro da base de dados %s não existe.\nCriar uma nova base de dados vazia?"},
};

// The open texts end in the full-width colon, which brings its own spacing, so no space follows it
// as it does in the other languages. Code that looks for a colon and a space at the end would miss
// these.
const TText ZhItems[] = {
    {"tree.schema_reading", "正在读取 %s 的架构…"},
    {"tree.schema_failed", "无法读取 %s 的架构："},
    {"tree.schema_broken_views", "%s 中引擎无法读取的视图（未列出其列）："},
    {"wiz.driver_unknown", "没有用于 \"%s\" 的数据库驱动程序"},
    {"wiz.driver_no_oracle", "不可用：此系统未安装 Oracle 客户端"},
    {"wiz.driver_missing", "不可用：此系统未安装驱动程序 %s"},
    {"wiz.sqlite_no_file", "请选择 SQLite 数据库文件。"},
    {"wiz.sqlite_missing", "数据库文件不存在：%s"},
    {"wiz.sqlite_create", "数据库文件 %s 不存在。\n要创建一个新的空数据库吗？"},
};

// The name comes first in the tree texts, as in "sales のスキーマを読み込んでいます…". With a single placeholder
// per text, moving it does not change which argument it takes.
const TText JaItems[] = {
    {"tree.schema_reading", "%s のスキーマを読み込んでいます…"},
    {"tree.schema_failed", "%s のスキーマを読み込めませんでした: "},
    {"tree.schema_broken_views", "%s のうちエンジンが読み込めないビュー（列なし）: "},
    {"wiz.driver_unknown", "\"%s\" 用のデータベースドライバーがありません"},
    {"wiz.driver_no_oracle", "利用不可: このシステムには Oracle クライアントがインストールされていません"},
    {"wiz.driver_missing", "利用不可: このシステムにはドライバー %s がインストールされていません"},
    {"wiz.sqlite_no_file", "SQLite データベースファイルを選択してください。"},
    {"wiz.sqlite_missing", "データベースファイルが存在しません: %s"},
    {"wiz.sqlite_create", "データベースファイル %s が存在しません。\n新しい空のデータベースを作成しますか？"},
};

} // namespace

// Each code is tied to its array by hand, so "de" beside FrItems would compile and show French to
// German users. More entries than LanguageCount do not compile, but fewer do, and the places left
// over are then filled with empty blocks without a word from the compiler. The array lengths are
// taken from the arrays themselves, so a new key has to be added to the nine arrays above and
// nothing changes here.
const TLanguageBlock ConnectionBlocks[LanguageCount] = {
    {"it", MakeBlock(ItItems)}, {"en", MakeBlock(EnItems)}, {"ru", MakeBlock(RuItems)},
    {"de", MakeBlock(DeItems)}, {"fr", MakeBlock(FrItems)}, {"es", MakeBlock(EsItems)},
    {"pt", MakeBlock(PtItems)}, {"zh", MakeBlock(ZhItems)}, {"ja", MakeBlock(JaItems)},
};

} // namespace qv::lang
