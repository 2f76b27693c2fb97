// Syntax highlighting of SQL: a line scanner that classes comments, string
// literals, numbers and listed words (carrying block comments and literals
// across lines), and the highlighter that colours a document's lines with it.
#pragma once

#include "editor/sql/SQLEditorTheme.h"
#include "platform/SQLDialect.h"

#include <QObject>
#include <QPointer>
#include <QTextBlock>
#include <vector>

class QTextDocument;
class QTimer;

namespace qv {

enum THighlightClass { hcText, hcKeyword, hcDataType, hcFunction, hcString, hcComment, hcNumber };

struct THighlightRange {
    int Start;
    int Length;
    THighlightClass Class;
    bool operator==(const THighlightRange &) const = default;
};

// Scanner states carried from one line to the next; hsDollar: inside a
// dollar-quoted body that an earlier line opened.
enum THighlightState { hsNormal = 0, hsBlockComment = 1, hsString = 2, hsDollar = 3 };

// What an engine's text holds beyond the common SQL: MySQL's "#" comments and
// backslash escapes in literals, PostgreSQL's dollar-quoted bodies.
struct THighlightRules {
    bool HashComments = false;
    bool BackslashEscapes = false;
    bool DollarQuotes = false;
};
THighlightRules HighlightRulesFor(TSQLDialect dialect);

// Classes one line (without its line break) that starts in the given state;
// appends the coloured ranges and returns the state at the line's end.
int HighlightLine(const QString &line, int state, std::vector<THighlightRange> &ranges, const THighlightRules &rules = {});
// The state at the line's end alone, as HighlightLine gives it, without classing words.
int HighlightLineState(QStringView line, int state, const THighlightRules &rules = {});
// The state a line of a highlighted document ends in, from its block's user state (hsNormal when it has none).
int HighlightEndState(int userState);

// The ranges of a whole text, line by line; positions are offsets into it.
std::vector<THighlightRange> HighlightText(const QString &text, const THighlightRules &rules = {});

// Colours a document's lines. The state each line ends in is kept in its block
// and brought up to date from the first changed line on, in short slices of
// idle time; a line is coloured only when it is shown or typed. So a text of
// millions of lines costs neither one pass over all of it at once nor a layout
// per line, and the window keeps answering while the states catch up.
class TSQLSyntaxHighlighter : public QObject {
    Q_OBJECT
public:
    TSQLSyntaxHighlighter(QTextDocument *doc, const TSQLEditorTheme *theme);
    // Recolours after a theme change.
    void SetTheme(const TSQLEditorTheme *theme);
    // Reads every line again with the rules of another engine, and recolours.
    void SetDialect(TSQLDialect dialect);
    const THighlightRules &Rules() const { return FRules; }
    // Colours the blocks first..last (block numbers), the ones the view shows;
    // those whose state is not known yet are coloured once it is.
    void ColourShown(int first, int last);
    // True when every line's state is known.
    bool Settled() const;

private:
    void OnContentsChange(int from, int removed, int added);
    // Brings the states up to date up to block `until` (exclusive) or until the time runs out.
    void Advance(int until, qint64 budgetNs);
    void IdleSlice();
    // Colours one block of a known state (its packed user state).
    void Colour(QTextBlock block, int state);
    void ColourRange(int first, int last);

    QPointer<QTextDocument> FDoc;
    const TSQLEditorTheme *FTheme;
    QTimer *FIdle;
    // Blocks before this one carry states that follow from the ones above them.
    int FKnown = 0;
    QTextBlock FKnownBlock;
    // Coloured blocks carry this number; a theme change makes a new one.
    int FGeneration;
    int FShownFirst = 0, FShownLast = -1;
    bool FColouring = false;
    THighlightRules FRules;
    // Every line's kept state is stale (the rules changed) until Advance reaches the end.
    bool FRescan = false;
};

} // namespace qv
