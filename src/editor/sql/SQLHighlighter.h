// Syntax highlighting of SQL: a line scanner that classes comments, string
// literals, numbers and listed words (carrying block comments and literals
// across lines), and the QSyntaxHighlighter that paints its ranges.
#pragma once

#include "editor/sql/SQLEditorTheme.h"

#include <QSyntaxHighlighter>
#include <vector>

namespace qv {

enum THighlightClass { hcText, hcKeyword, hcDataType, hcFunction, hcString, hcComment, hcNumber };

struct THighlightRange {
    int Start;
    int Length;
    THighlightClass Class;
    bool operator==(const THighlightRange &) const = default;
};

// Scanner states carried from one line to the next.
enum THighlightState { hsNormal = 0, hsBlockComment = 1, hsString = 2 };

// Classes one line (without its line break) that starts in the given state;
// appends the coloured ranges and returns the state at the line's end.
int HighlightLine(const QString &line, int state, std::vector<THighlightRange> &ranges);

// The ranges of a whole text, line by line; positions are offsets into it.
std::vector<THighlightRange> HighlightText(const QString &text);

class TSQLSyntaxHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    TSQLSyntaxHighlighter(QTextDocument *doc, const TSQLEditorTheme *theme);
    // Recolours after a theme change.
    void SetTheme(const TSQLEditorTheme *theme);

protected:
    void highlightBlock(const QString &text) override;

private:
    const TSQLEditorTheme *FTheme;
};

} // namespace qv
