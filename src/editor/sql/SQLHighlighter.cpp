#include "editor/sql/SQLHighlighter.h"

#include "editor/sql/SQLWords.h"

namespace qv {

namespace {

// Scans a string literal body from i; returns the end (after the closing
// quote) and whether the literal was closed on this line.
int ScanStringBody(const QString &s, int i, bool &closed)
{
    const int n = s.size();
    while (i < n) {
        if (s[i] == QLatin1Char('\'')) {
            if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                i += 2;
                continue;
            }
            closed = true;
            return i + 1;
        }
        ++i;
    }
    closed = false;
    return n;
}

} // namespace

int HighlightLine(const QString &s, int state, std::vector<THighlightRange> &ranges)
{
    const int n = s.size();
    int p = 0;
    if (state == hsBlockComment) {
        const int e = s.indexOf(QStringLiteral("*/"));
        if (e < 0) {
            if (n > 0)
                ranges.push_back({0, n, hcComment});
            return hsBlockComment;
        }
        ranges.push_back({0, e + 2, hcComment});
        p = e + 2;
    } else if (state == hsString) {
        bool closed = false;
        const int e = ScanStringBody(s, 0, closed);
        if (e > 0)
            ranges.push_back({0, e, hcString});
        if (!closed)
            return hsString;
        p = e;
    }
    while (p < n) {
        const QChar c = s[p];
        const QChar nx = p + 1 < n ? s[p + 1] : QChar();
        if (c == QLatin1Char('-') && nx == QLatin1Char('-')) {
            ranges.push_back({p, n - p, hcComment});
            return hsNormal;
        }
        if (c == QLatin1Char('/') && nx == QLatin1Char('*')) {
            const int e = s.indexOf(QStringLiteral("*/"), p + 2);
            if (e < 0) {
                ranges.push_back({p, n - p, hcComment});
                return hsBlockComment;
            }
            ranges.push_back({p, e + 2 - p, hcComment});
            p = e + 2;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            bool closed = false;
            const int e = ScanStringBody(s, p + 1, closed);
            ranges.push_back({p, e - p, hcString});
            if (!closed)
                return hsString;
            p = e;
            continue;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && nx.isDigit())) {
            int e = p + 1;
            while (e < n && (s[e].isDigit() || s[e] == QLatin1Char('.')))
                ++e;
            ranges.push_back({p, e - p, hcNumber});
            p = e;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int e = p + 1;
            while (e < n && (s[e].isLetterOrNumber() || s[e] == QLatin1Char('_')))
                ++e;
            const QString w = s.mid(p, e - p);
            if (IsSqlKeyword(w))
                ranges.push_back({p, e - p, hcKeyword});
            else if (IsSqlTypeName(w))
                ranges.push_back({p, e - p, hcDataType});
            else if (IsSqlFunctionName(w))
                ranges.push_back({p, e - p, hcFunction});
            p = e;
            continue;
        }
        ++p;
    }
    return hsNormal;
}

std::vector<THighlightRange> HighlightText(const QString &text)
{
    std::vector<THighlightRange> out;
    int state = hsNormal;
    int start = 0;
    const int n = text.size();
    while (start <= n) {
        int e = text.indexOf(QLatin1Char('\n'), start);
        if (e < 0)
            e = n;
        std::vector<THighlightRange> line;
        state = HighlightLine(text.mid(start, e - start), state, line);
        for (THighlightRange r : line) {
            r.Start += start;
            out.push_back(r);
        }
        start = e + 1;
    }
    return out;
}

TSQLSyntaxHighlighter::TSQLSyntaxHighlighter(QTextDocument *doc, const TSQLEditorTheme *theme)
    : QSyntaxHighlighter(doc), FTheme(theme)
{
}

void TSQLSyntaxHighlighter::SetTheme(const TSQLEditorTheme *theme)
{
    FTheme = theme;
    rehighlight();
}

void TSQLSyntaxHighlighter::highlightBlock(const QString &text)
{
    if (!FTheme)
        return;
    const TColor colours[] = {FTheme->Text,   FTheme->Keyword, FTheme->DataType, FTheme->Function,
                              FTheme->String, FTheme->Comment, FTheme->Number};
    // A line of megabytes (a generated statement, a dump's row) is coloured at
    // its start only: each coloured range is a piece the layout shapes apart,
    // and a million of them would hold the window for minutes. Its state is
    // still read whole, for the lines after it.
    constexpr int ColouredLength = 20000;
    std::vector<THighlightRange> ranges;
    const int prev = previousBlockState();
    setCurrentBlockState(HighlightLine(text, prev < 0 ? hsNormal : prev, ranges));
    for (const THighlightRange &r : ranges) {
        if (r.Start >= ColouredLength)
            break;
        QTextCharFormat f;
        f.setForeground(TColorToQColor(colours[r.Class]));
        setFormat(r.Start, qMin(r.Length, ColouredLength - r.Start), f);
    }
}

} // namespace qv
