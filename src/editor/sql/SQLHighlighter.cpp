#include "editor/sql/SQLHighlighter.h"

#include "editor/sql/SQLWords.h"

#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <atomic>

namespace qv {

namespace {

// Scans a string literal body from i; returns the end (after the closing
// quote) and whether the literal was closed on this line.
int ScanStringBody(QStringView s, int i, bool &closed, bool backslash)
{
    const int n = int(s.size());
    while (i < n) {
        if (backslash && s[i] == QLatin1Char('\\')) {
            i += 2;
            continue;
        }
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
    return std::min(i, n);
}

bool IsTagChar(QChar c, bool first) { return c.isLetter() || c == QLatin1Char('_') || (!first && c.isDigit()); }

// The length of a dollar-quote mark ($$ or $tag$) at i; 0 when there is none.
int DollarMarkAt(QStringView s, int i)
{
    const int n = int(s.size());
    if (i >= n || s[i] != QLatin1Char('$'))
        return 0;
    int e = i + 1;
    while (e < n && IsTagChar(s[e], e == i + 1))
        ++e;
    return e < n && s[e] == QLatin1Char('$') ? e + 1 - i : 0;
}

// Where a dollar-quoted body that began on an earlier line ends: after the next
// mark (the opening tag is not carried across lines); -1 when not on this line.
int DollarBodyEnd(QStringView s, int from, QStringView tag)
{
    for (int i = int(s.indexOf(QLatin1Char('$'), from)); i >= 0; i = int(s.indexOf(QLatin1Char('$'), i + 1))) {
        const int m = DollarMarkAt(s, i);
        if (m > 0 && (tag.isNull() || s.mid(i, m) == tag))
            return i + m;
    }
    return -1;
}

struct TDialectRules {
    TSQLDialect Dialect;
    THighlightRules Rules;
};
const TDialectRules DialectRules[] = {
    {sdMySQL, {true, true, false}},
    {sdPostgreSQL, {false, false, true}},
};

// One scanner for both: with ranges it classes words too, without it follows
// only what carries over to the next line.
int ScanLine(QStringView s, int state, const THighlightRules &rules, std::vector<THighlightRange> *ranges)
{
    const int n = int(s.size());
    auto add = [ranges](int start, int length, THighlightClass c) {
        if (ranges)
            ranges->push_back({start, length, c});
    };
    int p = 0;
    if (state == hsBlockComment) {
        const int e = int(s.indexOf(u"*/"));
        if (e < 0) {
            if (n > 0)
                add(0, n, hcComment);
            return hsBlockComment;
        }
        add(0, e + 2, hcComment);
        p = e + 2;
    } else if (state == hsString) {
        bool closed = false;
        const int e = ScanStringBody(s, 0, closed, rules.BackslashEscapes);
        if (e > 0)
            add(0, e, hcString);
        if (!closed)
            return hsString;
        p = e;
    } else if (state == hsDollar && rules.DollarQuotes) {
        const int e = DollarBodyEnd(s, 0, QStringView());
        if (e < 0) {
            if (n > 0)
                add(0, n, hcString);
            return hsDollar;
        }
        add(0, e, hcString);
        p = e;
    }
    while (p < n) {
        const QChar c = s[p];
        const QChar nx = p + 1 < n ? s[p + 1] : QChar();
        if ((c == QLatin1Char('-') && nx == QLatin1Char('-')) || (rules.HashComments && c == QLatin1Char('#'))) {
            add(p, n - p, hcComment);
            return hsNormal;
        }
        // A mark that follows a word's character is part of that word ($1, a$b$).
        if (rules.DollarQuotes && c == QLatin1Char('$') && (p == 0 || !(s[p - 1].isLetterOrNumber() || s[p - 1] == QLatin1Char('_')))) {
            if (const int m = DollarMarkAt(s, p)) {
                const int e = DollarBodyEnd(s, p + m, s.mid(p, m));
                if (e < 0) {
                    add(p, n - p, hcString);
                    return hsDollar;
                }
                add(p, e - p, hcString);
                p = e;
                continue;
            }
        }
        if (c == QLatin1Char('/') && nx == QLatin1Char('*')) {
            const int e = int(s.indexOf(u"*/", p + 2));
            if (e < 0) {
                add(p, n - p, hcComment);
                return hsBlockComment;
            }
            add(p, e + 2 - p, hcComment);
            p = e + 2;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            bool closed = false;
            const int e = ScanStringBody(s, p + 1, closed, rules.BackslashEscapes);
            add(p, e - p, hcString);
            if (!closed)
                return hsString;
            p = e;
            continue;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && nx.isDigit())) {
            int e = p + 1;
            while (e < n && (s[e].isDigit() || s[e] == QLatin1Char('.')))
                ++e;
            add(p, e - p, hcNumber);
            p = e;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int e = p + 1;
            while (e < n && (s[e].isLetterOrNumber() || s[e] == QLatin1Char('_')))
                ++e;
            if (ranges) {
                const QString w = s.mid(p, e - p).toString();
                if (IsSqlKeyword(w))
                    add(p, e - p, hcKeyword);
                else if (IsSqlTypeName(w))
                    add(p, e - p, hcDataType);
                else if (IsSqlFunctionName(w))
                    add(p, e - p, hcFunction);
            }
            p = e;
            continue;
        }
        ++p;
    }
    return hsNormal;
}

// A block's user state: the state its line ends in (bits 0-1), the one it
// starts in (bits 2-3) and the colouring it carries (bits 4 up; 0: none).
// -1, the state of a new or changed block, is no state.
int EndOf(int v) { return v & 3; }
int StartOf(int v) { return (v >> 2) & 3; }
int ColouringOf(int v) { return v >> 4; }
int Pack(int end, int start, int colouring) { return end | (start << 2) | (colouring << 4); }

} // namespace

THighlightRules HighlightRulesFor(TSQLDialect dialect)
{
    for (const TDialectRules &r : DialectRules)
        if (r.Dialect == dialect)
            return r.Rules;
    return {};
}

int HighlightLine(const QString &line, int state, std::vector<THighlightRange> &ranges, const THighlightRules &rules)
{
    return ScanLine(line, state, rules, &ranges);
}

int HighlightLineState(QStringView line, int state, const THighlightRules &rules) { return ScanLine(line, state, rules, nullptr); }

int HighlightEndState(int userState) { return userState < 0 ? int(hsNormal) : EndOf(userState); }

std::vector<THighlightRange> HighlightText(const QString &text, const THighlightRules &rules)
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
        state = ScanLine(QStringView(text).mid(start, e - start), state, rules, &line);
        for (THighlightRange r : line) {
            r.Start += start;
            out.push_back(r);
        }
        start = e + 1;
    }
    return out;
}

namespace {

// Every highlighter colours with numbers of its own: a document that comes back on show
// (a long tab's, kept while another tab was shown) keeps the colours of an older theme.
int NextGeneration()
{
    static std::atomic<int> last{0};
    int g = last.load(), next;
    do
        next = g >= (1 << 26) ? 1 : g + 1;
    while (!last.compare_exchange_weak(g, next));
    return next;
}

} // namespace

TSQLSyntaxHighlighter::TSQLSyntaxHighlighter(QTextDocument *doc, const TSQLEditorTheme *theme)
    : QObject(doc), FDoc(doc), FTheme(theme), FIdle(new QTimer(this)), FGeneration(NextGeneration())
{
    FIdle->setSingleShot(true);
    FIdle->setInterval(0);
    connect(FIdle, &QTimer::timeout, this, &TSQLSyntaxHighlighter::IdleSlice);
    connect(doc, &QTextDocument::contentsChange, this, &TSQLSyntaxHighlighter::OnContentsChange);
    FKnownBlock = doc->firstBlock();
    FIdle->start();
}

void TSQLSyntaxHighlighter::SetTheme(const TSQLEditorTheme *theme)
{
    FTheme = theme;
    // Every coloured line is now out of date; the shown ones are done at once, the others when shown.
    FGeneration = NextGeneration();
    ColourShown(FShownFirst, std::max(FShownLast, FShownFirst + 99));
}

void TSQLSyntaxHighlighter::SetDialect(TSQLDialect dialect)
{
    const THighlightRules rules = HighlightRulesFor(dialect);
    if (rules.HashComments == FRules.HashComments && rules.BackslashEscapes == FRules.BackslashEscapes &&
        rules.DollarQuotes == FRules.DollarQuotes)
        return;
    FRules = rules;
    // Every line's state is read again, in idle slices as after a long paste.
    FRescan = true;
    FKnown = 0;
    FKnownBlock = FDoc ? FDoc->firstBlock() : QTextBlock();
    FGeneration = NextGeneration();
    ColourShown(FShownFirst, std::max(FShownLast, FShownFirst + 99));
}

bool TSQLSyntaxHighlighter::Settled() const { return !FDoc || FKnown >= FDoc->blockCount(); }

void TSQLSyntaxHighlighter::OnContentsChange(int from, int removed, int added)
{
    Q_UNUSED(removed);
    if (!FDoc)
        return;
    const QTextBlock first = FDoc->findBlock(from);
    const QTextBlock last = FDoc->findBlock(std::min(from + added, FDoc->characterCount() - 1));
    if (!first.isValid())
        return;
    const int a = first.blockNumber();
    const int b = last.isValid() ? last.blockNumber() : a;
    // The lines in between are new ones (no state yet) unless only formats changed,
    // so a short range is marked whole and a long one at its ends.
    if (b - a <= 256) {
        for (QTextBlock k = first; k.isValid(); k = k.next()) {
            k.setUserState(-1);
            if (k == last)
                break;
        }
    } else {
        QTextBlock(first).setUserState(-1);
        QTextBlock(last).setUserState(-1);
    }
    FKnown = std::min(FKnown, a);
    FKnownBlock = FDoc->findBlockByNumber(FKnown);
    // Typed text is coloured as it is typed; a long insertion when it is shown.
    if (b - a <= 64) {
        Advance(b + 1, 5'000'000);
        ColourRange(a, b);
    }
    if (!Settled())
        FIdle->start();
}

void TSQLSyntaxHighlighter::Advance(int until, qint64 budgetNs)
{
    if (!FDoc)
        return;
    until = std::min(until, FDoc->blockCount());
    if (FKnown >= until)
        return;
    QElapsedTimer clock;
    clock.start();
    QTextBlock b = FKnownBlock.isValid() ? FKnownBlock : FDoc->findBlockByNumber(FKnown);
    int prevEnd = FKnown == 0 ? int(hsNormal) : EndOf(b.previous().userState());
    for (int n = 1; b.isValid() && FKnown < until; ++n) {
        const int v = b.userState();
        if (FRescan || v < 0 || StartOf(v) != prevEnd) {
            // A line that changed, or that starts in another state now: its colours are stale too.
            const int end = HighlightLineState(b.text(), prevEnd, FRules);
            b.setUserState(Pack(end, prevEnd, 0));
            prevEnd = end;
        } else {
            prevEnd = EndOf(v);
        }
        b = b.next();
        ++FKnown;
        if (n % 64 == 0 && clock.nsecsElapsed() > budgetNs)
            break;
    }
    FKnownBlock = b;
    if (!b.isValid())
        FRescan = false;
}

void TSQLSyntaxHighlighter::IdleSlice()
{
    if (!FDoc)
        return;
    Advance(FDoc->blockCount(), 8'000'000);
    ColourRange(FShownFirst, FShownLast);
    if (!Settled())
        FIdle->start();
}

void TSQLSyntaxHighlighter::ColourShown(int first, int last)
{
    if (!FDoc || FColouring)
        return;
    FShownFirst = first;
    FShownLast = last;
    Advance(last + 1, 15'000'000);
    ColourRange(first, last);
    if (!Settled())
        FIdle->start();
}

void TSQLSyntaxHighlighter::ColourRange(int first, int last)
{
    last = std::min(last, FKnown - 1);
    if (!FDoc || first > last)
        return;
    FColouring = true;
    int i = first;
    for (QTextBlock b = FDoc->findBlockByNumber(first); b.isValid() && i <= last; b = b.next(), ++i) {
        const int v = b.userState();
        if (v >= 0 && ColouringOf(v) != FGeneration)
            Colour(b, v);
    }
    FColouring = false;
}

void TSQLSyntaxHighlighter::Colour(QTextBlock block, int state)
{
    std::vector<THighlightRange> ranges;
    ScanLine(block.text(), StartOf(state), FRules, &ranges);
    QList<QTextLayout::FormatRange> formats;
    if (FTheme) {
        const TColor colours[] = {FTheme->Text,   FTheme->Keyword, FTheme->DataType, FTheme->Function,
                                  FTheme->String, FTheme->Comment, FTheme->Number};
        // A line of megabytes (a generated statement, a dump's row) is coloured at
        // its start only: each coloured range is a piece the layout shapes apart,
        // and a million of them would hold the window for minutes. Its state is
        // still read whole, for the lines after it.
        constexpr int ColouredLength = 20000;
        formats.reserve(qsizetype(ranges.size()));
        for (const THighlightRange &r : ranges) {
            if (r.Start >= ColouredLength)
                break;
            QTextLayout::FormatRange f;
            f.start = r.Start;
            f.length = std::min(r.Length, ColouredLength - r.Start);
            f.format.setForeground(TColorToQColor(colours[r.Class]));
            formats << f;
        }
    }
    block.layout()->setFormats(formats);
    block.setUserState(Pack(EndOf(state), StartOf(state), FGeneration));
    // Lays the line out again with its colours and repaints it.
    FDoc->markContentsDirty(block.position(), block.length());
}

} // namespace qv
