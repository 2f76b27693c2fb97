// Texts of the AI assistant's key check and schema note, in all nine languages.
#include "i18n/LangTables.h"

namespace qv::lang {

namespace {

// Both keys appear in each of the nine tables below, so a key added here needs its counterpart in
// the other eight. A language without one keeps whatever an earlier block wrote for it, or falls
// back at lookup.
const TText ItItems[] = {
    {"ai.key_missing", "Inserire prima la chiave API del provider."},
    {"ai.schema_note", "Se attivo, i nomi delle tabelle e delle colonne della connessione attiva vengono inviati al provider con ogni richiesta."},
};
// Translate tries this language second, after the current one, and returns the bare key if neither
// has an entry. Dropping a key here can therefore put "ai.key_missing" itself on screen.
const TText EnItems[] = {
    {"ai.key_missing", "Enter the provider's API key first."},
    {"ai.schema_note", "When ticked, the names of the active connection's tables and columns are sent to the provider with every request."},
};
const TText RuItems[] = {
    {"ai.key_missing", "Сначала введите ключ API провайдера."},
    {"ai.schema_note", "Если отмечено, имена таблиц и столбцов активного подключения отправляются провайдеру с каждым запросом."},
};
// Umlauts and the other non-ASCII letters are stored as UTF-8 bytes, as TText expects, so the file
// must stay saved in that encoding.
const TText DeItems[] = {
    {"ai.key_missing", "Geben Sie zuerst den API-Schlüssel des Anbieters ein."},
    {"ai.schema_note", "Wenn aktiviert, werden die Namen der Tabellen und Spalten der aktiven Verbindung mit jeder Anfrage an den Anbieter gesendet."},
};
const TText FrItems[] = {
    {"ai.key_missing", "Saisissez d'abord la clé API du fournisseur."},
    {"ai.schema_note", "Si coché, les noms des tables et des colonnes de la connexion active sont envoyés au fournisseur avec chaque requête."},
};
const TText EsItems[] = {
    {"ai.key_missing", "Introduzca primero la clave API del proveedor."},
    {"ai.schema_note", "Si está marcado, los nombres de las tablas y columnas de la conexión activa se envían al proveedor con cada solicitud."},
};
// European Portuguese wording ("ligação", "pedido"), in line with the pt_PT locale of
// LanguageLocale, although Qt's own dialogs take the pt_BR catalogue.
const TText PtItems[] = {
    {"ai.key_missing", "Introduza primeiro a chave API do fornecedor."},
    {"ai.schema_note", "Se marcado, os nomes das tabelas e colunas da ligação ativa são enviados ao fornecedor com cada pedido."},
};
const TText ZhItems[] = {
    {"ai.key_missing", "请先输入提供商的 API 密钥。"},
    {"ai.schema_note", "勾选后，活动连接的表名和列名会随每个请求发送给提供商。"},
};
// The array's length is deduced and travels on through MakeBlock, so a third pair would raise
// Count from 2 to 3 with no number to edit.
const TText JaItems[] = {
    {"ai.key_missing", "先にプロバイダーの API キーを入力してください。"},
    {"ai.schema_note", "チェックすると、アクティブな接続のテーブル名と列名がリクエストごとにプロバイダーへ送信されます。"},
};

} // namespace

// Each entry names its language, so the code beside a block decides where its texts go, not its
// position. A wrong pairing such as {"de", MakeBlock(FrItems)} would still compile. A tenth entry
// would not, while a missing one would leave a null Language with an empty block at the end. The
// blocks point into the arrays above, which live as long as the program. The extern declaration in
// LangTables.h gives this const array external linkage; without that include it would be private
// to this file.
const TLanguageBlock AIBlocks[LanguageCount] = {
    {"it", MakeBlock(ItItems)}, {"en", MakeBlock(EnItems)}, {"ru", MakeBlock(RuItems)},
    {"de", MakeBlock(DeItems)}, {"fr", MakeBlock(FrItems)}, {"es", MakeBlock(EsItems)},
    {"pt", MakeBlock(PtItems)}, {"zh", MakeBlock(ZhItems)}, {"ja", MakeBlock(JaItems)},
};

} // namespace qv::lang
