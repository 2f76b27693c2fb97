// The built-in translation tables as data: one source file per language under
// tables/, each holding that language's blocks of key/text pairs (UTF-8).
// BuildAll writes them in the fixed order of blocks and copies.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>

namespace qv::lang {

struct TText {
    const char *Key;
    const char *Text; // UTF-8
};

struct TBlock {
    const TText *Items = nullptr;
    std::size_t Count = 0;
};

template <std::size_t N>
constexpr TBlock MakeBlock(const TText (&items)[N]) { return TBlock{items, N}; }

constexpr int FeatureBlockCount = 13;

// Base block of each language: Italian base, English, Russian, German, French,
// Spanish, Portuguese; Chinese and Japanese write theirs after all copies.
extern const TBlock CoreIt, CoreEn, CoreRu, CoreDe, CoreFr, CoreEs, CorePt, CoreZh, CoreJa;
// Feature blocks 1..13 (index 0..12) per language that receives them.
extern const TBlock FeatureIt[FeatureBlockCount], FeatureEn[FeatureBlockCount], FeatureDe[FeatureBlockCount],
    FeatureFr[FeatureBlockCount], FeatureEs[FeatureBlockCount], FeaturePt[FeatureBlockCount];

// Blocks written for every language after the base and feature blocks.
constexpr int LanguageCount = 9;
struct TLanguageBlock {
    const char *Language;
    TBlock Block;
};
// The connection dialog's checks and the explorer's schema read.
extern const TLanguageBlock ConnectionBlocks[LanguageCount];
// The SSH tunnel, its settings dialog and the team profiles.
extern const TLanguageBlock TunnelBlocks[LanguageCount];
// The AI assistant's key check and schema note.
extern const TLanguageBlock AIBlocks[LanguageCount];
// The data compare's run, notes and failures.
extern const TLanguageBlock DataCompareBlocks[LanguageCount];
// The explorer's connection and DDL commands.
extern const TLanguageBlock ExplorerCmdBlocks[LanguageCount];
// The schema compares.
extern const TLanguageBlock CompareBlocks[LanguageCount];
// The result pager's cursor and the AI chat's long answers.
extern const TLanguageBlock ResultBlocks[LanguageCount];
// The script runs' client commands.
extern const TLanguageBlock ScriptBlocks[LanguageCount];
// The users file's checks and the question about unsaved result edits.
extern const TLanguageBlock DataSafetyBlocks[LanguageCount];
// The question how to read a text file that is not valid in its encoding.
extern const TLanguageBlock TextEncodingBlocks[LanguageCount];
// The exports of a statement's rows.
extern const TLanguageBlock ExactValueBlocks[LanguageCount];

// One key with its text in every language, in the order it, en, ru, de, fr, es, pt, zh, ja.
// A null text leaves that language's entry as the blocks before wrote it.
struct TTextRow {
    const char *Key;
    const char *Texts[LanguageCount];
};
struct TRowBlock {
    const TTextRow *Rows = nullptr;
    std::size_t Count = 0;
};
template <std::size_t N>
constexpr TRowBlock MakeRows(const TTextRow (&rows)[N]) { return TRowBlock{rows, N}; }
extern const char *const RowLanguages[LanguageCount];
// Texts of the windows in every language, and the languages' own texts for keys that
// had only the English or Italian one; written after every block above.
extern const TRowBlock WindowRows, FillRows;
// Texts of the windows that stay open through a language switch.
extern const TRowBlock OpenWindowRows;
// The editor's texts for a text longer than it takes.
extern const TRowBlock LongTextRows;
// Lost and renewed server links, encrypted connections, files two windows share.
extern const TRowBlock LinkRows;
// The editor's daily work: closing a connection's tabs, where a statement failed.
extern const TRowBlock WorkdayRows;
// The plan graph window: caption, figures, node detail and hints.
extern const TRowBlock PlanGraphRows;
// Counts of one where the count's text is a plural ("1 difference").
extern const TRowBlock CountOfOneRows;
// The questions that keep the user's work: closing a tab, running over result edits,
// closing with a design not saved.
extern const TRowBlock UnsavedWorkRows;
// The script runs on the engines' dumps: psql's commands, text that cannot be sent.
extern const TRowBlock ScriptDumpRows;
// The schema compares' texts for column kinds and types a migration may not carry over.
extern const TRowBlock CompareKindRows;
// The schema compares' texts for collations, NULLS NOT DISTINCT, storage parameters and tablespaces.
extern const TRowBlock CompareStorageRows;
// The designer's DDL import dialog: the dialect of the pasted text.
extern const TRowBlock DesignerImportRows;

struct TTableBuilder {
    std::function<void(const QString &language, const QString &key, const QString &text)> Add;
    std::function<void(const QString &source, const QString &target)> Copy;
};

void BuildAll(TTableBuilder &b);

} // namespace qv::lang
