/*
 * Fills a table builder with the interface texts of nine languages, taken from constant blocks.
 * BuildAll drives it, and its order matters: a language first receives a copy of another's texts,
 * Italian for English and English for the rest, and its own blocks are written afterwards. Write
 * handles a block in a single language, WriteRows a table that holds several languages side by
 * side under one key. Keys are read as Latin-1 and texts as UTF-8.
 */
#include "i18n/LangTables.h"

namespace qv::lang {

static void Write(TTableBuilder &b, const char *language, const TBlock &block)
{
    const QString lang = QString::fromLatin1(language);
    for (std::size_t i = 0; i < block.Count; ++i)
        b.Add(lang, QString::fromLatin1(block.Items[i].Key), QString::fromUtf8(block.Items[i].Text));
}

// The position is the column in a row's Texts, so 3 is German. Changing the order here without
// changing the row tables would file texts under the wrong language.
const char *const RowLanguages[LanguageCount] = {"it", "en", "ru", "de", "fr", "es", "pt", "zh", "ja"};

static void WriteRows(TTableBuilder &b, const TRowBlock &block)
{
    // A null column is skipped and adds nothing for that language; an empty text is not null and
    // is added.
    for (std::size_t i = 0; i < block.Count; ++i)
        for (int l = 0; l < LanguageCount; ++l)
            if (const char *text = block.Rows[i].Texts[l])
                b.Add(QString::fromLatin1(RowLanguages[l]), QString::fromLatin1(block.Rows[i].Key), QString::fromUtf8(text));
}

void BuildAll(TTableBuilder &b)
{
    Write(b, "it", CoreIt);
    b.Copy(QStringLiteral("it"), QStringLiteral("en"));
    Write(b, "en", CoreEn);
    b.Copy(QStringLiteral("en"), QStringLiteral("ru"));
    Write(b, "ru", CoreRu);
    b.Copy(QStringLiteral("en"), QStringLiteral("de"));
    Write(b, "de", CoreDe);
    b.Copy(QStringLiteral("en"), QStringLiteral("fr"));
    Write(b, "fr", CoreFr);
    b.Copy(QStringLiteral("en"), QStringLiteral("es"));
    Write(b, "es", CoreEs);
    b.Copy(QStringLiteral("en"), QStringLiteral("pt"));
    Write(b, "pt", CorePt);
    for (int i = 0; i < FeatureBlockCount; ++i) {
        Write(b, "it", FeatureIt[i]);
        Write(b, "en", FeatureEn[i]);
        Write(b, "de", FeatureDe[i]);
        Write(b, "fr", FeatureFr[i]);
        Write(b, "es", FeatureEs[i]);
        Write(b, "pt", FeaturePt[i]);
    }
    // Copied only after the feature loop, which writes no Chinese or Japanese, so both also take
    // over the English feature texts.
    b.Copy(QStringLiteral("en"), QStringLiteral("zh"));
    b.Copy(QStringLiteral("en"), QStringLiteral("ja"));
    Write(b, "zh", CoreZh);
    Write(b, "ja", CoreJa);
    for (const TLanguageBlock &l : ConnectionBlocks)
        Write(b, l.Language, l.Block);
    for (const TLanguageBlock &l : TunnelBlocks)
        Write(b, l.Language, l.Block);
    for (const TLanguageBlock &l : AIBlocks)
        Write(b, l.Language, l.Block);
    for (const TLanguageBlock &l : DataCompareBlocks)
        Write(b, l.Language, l.Block);
    for (const TLanguageBlock &l : ExplorerCmdBlocks)
        Write(b, l.Language, l.Block);
    for (const TLanguageBlock &l : CompareBlocks)
        Write(b, l.Language, l.Block);
    for (const TLanguageBlock &l : ScriptBlocks)
        Write(b, l.Language, l.Block);
    for (const TLanguageBlock &l : DataSafetyBlocks)
        Write(b, l.Language, l.Block);
    for (const TLanguageBlock &l : TextEncodingBlocks)
        Write(b, l.Language, l.Block);
    for (const TLanguageBlock &l : ExactValueBlocks)
        Write(b, l.Language, l.Block);
    WriteRows(b, FillRows);
    WriteRows(b, WindowRows);
    WriteRows(b, OpenWindowRows);
    WriteRows(b, LongTextRows);
    WriteRows(b, LinkRows);
    WriteRows(b, WorkdayRows);
    WriteRows(b, PlanGraphRows);
    WriteRows(b, CountOfOneRows);
    WriteRows(b, UnsavedWorkRows);
    WriteRows(b, ScriptDumpRows);
    WriteRows(b, CompareKindRows);
    WriteRows(b, CompareStorageRows);
    WriteRows(b, DesignerImportRows);
    for (const TLanguageBlock &l : ResultBlocks)
        Write(b, l.Language, l.Block);
}

} // namespace qv::lang
