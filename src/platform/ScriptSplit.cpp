#include "platform/ScriptSplit.h"

#include <QStringList>
#include <array>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qv {

namespace {

bool IsWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128) // most of a script: no look-up of the character's category
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
    return c.isLetterOrNumber();
}

// Dialects whose routine bodies declare variables with ";" before their BEGIN.
bool DeclaresBeforeBegin(TSQLDialect d)
{
    return d == sdFirebird || d == sdInterBase || d == sdOracle;
}

// Words that may stand between CREATE and the kind of a routine: OR ALTER /
// OR REPLACE, TEMP (SQLite), CONSTRAINT (PostgreSQL), AGGREGATE (MariaDB),
// EDITIONABLE (Oracle).
bool IsHeadModifier(const QString &w)
{
    static const QStringList words = {QStringLiteral("OR"), QStringLiteral("ALTER"), QStringLiteral("REPLACE"),
                                      QStringLiteral("TEMP"), QStringLiteral("TEMPORARY"), QStringLiteral("CONSTRAINT"),
                                      QStringLiteral("AGGREGATE"), QStringLiteral("EDITIONABLE"), QStringLiteral("NONEDITIONABLE")};
    return words.contains(w);
}

bool IsRoutineKind(const QString &w)
{
    static const QStringList kinds = {QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION"), QStringLiteral("TRIGGER"),
                                      QStringLiteral("PACKAGE"), QStringLiteral("EVENT")};
    return kinds.contains(w);
}

// Whether the first words are the head of a routine definition: CREATE, ALTER
// or RECREATE with the kind in the place of the object's kind, or EXECUTE
// BLOCK. A word such as EVENT or TRIGGER further on (a column "event" of a
// table) opens nothing.
bool IsRoutineHead(const QStringList &words)
{
    const QString w0 = words.value(0);
    if (w0 == QLatin1String("EXECUTE"))
        return words.value(1) == QLatin1String("BLOCK");
    if (w0 != QLatin1String("CREATE") && w0 != QLatin1String("ALTER") && w0 != QLatin1String("RECREATE"))
        return false;
    for (int i = 1; i < words.size(); ++i) {
        const QString &w = words[i];
        if (IsRoutineKind(w))
            return true;
        if (w == QLatin1String("DEFINER")) {
            // MySQL's DEFINER = user@host or CURRENT_USER: at most two plain words.
            int j = i + 1;
            while (j < words.size() && j <= i + 2 && !IsRoutineKind(words[j]) && words[j] != QLatin1String("SQL"))
                ++j;
            i = j - 1;
            continue;
        }
        if (w == QLatin1String("SQL") && words.value(i + 1) == QLatin1String("SECURITY")) {
            i += 2;
            continue;
        }
        if (!IsHeadModifier(w))
            return false;
    }
    return false;
}

bool IsLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The text after a leading keyword and at least one blank, or a null view
// when t does not start with the keyword (in any case).
QStringView AfterKeyword(QStringView t, QLatin1String keyword)
{
    const qsizetype n = keyword.size();
    if (t.size() <= n || !t.first(n).startsWith(keyword, Qt::CaseInsensitive) || !t[n].isSpace())
        return {};
    return t.sliced(n).trimmed();
}

// The name after USE: `a``b` or a plain word, followed by nothing or the terminator.
QString UseArgument(QStringView rest, const QString &terminator)
{
    if (rest.endsWith(terminator))
        rest.chop(terminator.size());
    else if (rest.endsWith(QLatin1Char(';')))
        rest.chop(1);
    rest = rest.trimmed();
    if (rest.isEmpty())
        return {};
    if (rest.startsWith(QLatin1Char('`'))) {
        if (rest.size() < 2 || !rest.endsWith(QLatin1Char('`')))
            return {};
        QString name = rest.sliced(1, rest.size() - 2).toString();
        name.replace(QStringLiteral("``"), QStringLiteral("`"));
        return name;
    }
    for (QChar c : rest)
        if (c.isSpace() || c == QLatin1Char('`') || c == QLatin1Char(';'))
            return {};
    return rest.toString();
}

// A USE line without its terminator.
QString UseText(QStringView line, const QString &terminator)
{
    QStringView t = line.trimmed();
    if (t.endsWith(terminator))
        t.chop(terminator.size());
    else if (t.endsWith(QLatin1Char(';')))
        t.chop(1);
    return t.trimmed().toString();
}

} // namespace

// A single word: the new terminator of SET TERM or DELIMITER.
bool IsOneWord(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c.isSpace())
            return false;
    return true;
}

TScriptCommandLine ReadScriptCommandLine(QStringView line, TSQLDialect d, const QString &terminator, bool goInEveryDialect)
{
    TScriptCommandLine r;
    // The SQLite shell takes a line that starts with "#" for a comment.
    if (d == sdSQLite && line.startsWith(QLatin1Char('#'))) {
        r.Kind = slShellComment;
        r.Length = int(line.size());
        return r;
    }
    const QStringView t = line.trimmed();
    if (t.size() < 2)
        return r;
    const QChar first = t[0].toUpper();
    if ((d == sdFirebird || d == sdInterBase) && first == QLatin1Char('S')) {
        // isql reads "SET TERM x" as a statement up to the current terminator:
        // "SET TERM ^ ;", "set term !;" and, with "!" in force, "set term ;!".
        const qsizetype end = t.indexOf(terminator);
        if (end < 0)
            return r;
        const QStringView rest = AfterKeyword(t.first(end).trimmed(), QLatin1String("SET"));
        QStringView term = AfterKeyword(rest, QLatin1String("TERM"));
        if (term.isNull())
            term = AfterKeyword(rest, QLatin1String("TERMINATOR"));
        if (IsOneWord(term)) {
            r.Kind = slTerminator;
            r.Terminator = term.toString();
            r.Length = int(t.data() - line.data() + end + terminator.size());
        }
        return r;
    }
    r.Length = int(line.size());
    if (d == sdMySQL && first == QLatin1Char('D')) {
        const QStringView term = AfterKeyword(t, QLatin1String("DELIMITER"));
        if (IsOneWord(term)) {
            r.Kind = slTerminator;
            r.Terminator = term.toString();
        }
        return r;
    }
    if (d == sdMySQL && (first == QLatin1Char('S') || first == QLatin1Char('\\'))) {
        // The client reads the rest of the line as the file's name, a terminator or none after it.
        QStringView rest = first == QLatin1Char('S') ? AfterKeyword(t, QLatin1String("SOURCE")) : AfterKeyword(t, QLatin1String("\\."));
        if (rest.endsWith(terminator))
            rest.chop(terminator.size());
        rest = rest.trimmed();
        if (rest.size() >= 2 && (rest.front() == QLatin1Char('\'') || rest.front() == QLatin1Char('"') || rest.front() == QLatin1Char('`'))
            && rest.back() == rest.front())
            rest = rest.sliced(1, rest.size() - 2);
        if (!rest.isEmpty()) {
            r.Kind = slSource;
            r.Argument = rest.toString();
        }
        return r;
    }
    if (d == sdMySQL && first == QLatin1Char('U')) {
        r.Argument = UseArgument(AfterKeyword(t, QLatin1String("USE")), terminator);
        if (!r.Argument.isEmpty())
            r.Kind = slUse;
        return r;
    }
    // GO alone, or GO, a blank and a count or a comment; "GO;" is not one.
    if ((d == sdSQLServer || goInEveryDialect) && first == QLatin1Char('G') && t[1].toUpper() == QLatin1Char('O')
        && (t.size() == 2 || t[2].isSpace()))
        r.Kind = slGo;
    return r;
}

TCopyKind PsqlCopyKind(QStringView t)
{
    const qsizetype n = t.size();
    int depth = 0;
    QStringView prev; // the word before, at depth 0
    bool first = true;
    for (qsizetype i = 0; i < n;) {
        const QChar c = t[i];
        const QChar next = i + 1 < n ? t[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && !IsLineBreak(t[i]))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype e = t.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const bool escapes = c == QLatin1Char('\'') && i > 0 && t[i - 1].toUpper() == QLatin1Char('E');
            for (++i; i < n; ++i) {
                if (escapes && t[i] == QLatin1Char('\\')) {
                    ++i;
                } else if (t[i] == c) {
                    if (i + 1 < n && t[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            }
            ++i;
            prev = {};
        } else if (c == QLatin1Char('$') && i + 1 < n) {
            qsizetype j = i + 1;
            while (j < n && IsWordChar(t[j]))
                ++j;
            if (j < n && t[j] == QLatin1Char('$')) {
                const qsizetype e = t.indexOf(t.sliced(i, j - i + 1), j + 1);
                i = e < 0 ? n : e + (j - i + 1);
            } else {
                i = j;
            }
            prev = {};
        } else if (IsWordChar(c)) {
            qsizetype j = i;
            while (j < n && IsWordChar(t[j]))
                ++j;
            const QStringView w = t.sliced(i, j - i);
            if (first && w.compare(QLatin1String("COPY"), Qt::CaseInsensitive) != 0)
                return ckNone;
            first = false;
            if (depth == 0) {
                if (prev.compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 && w.compare(QLatin1String("STDIN"), Qt::CaseInsensitive) == 0)
                    return ckFromStdin;
                if (prev.compare(QLatin1String("TO"), Qt::CaseInsensitive) == 0 && w.compare(QLatin1String("STDOUT"), Qt::CaseInsensitive) == 0)
                    return ckToStdout;
                prev = w;
            }
            i = j;
        } else {
            if (first)
                return ckNone;
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && depth > 0)
                --depth;
            prev = {};
            ++i;
        }
    }
    return ckNone;
}

TCopyRows PsqlCopyRows(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    // The line at pos holds only "\." (a CR may end it): the rows' end.
    const auto marker = [&](qsizetype pos) -> qsizetype {
        if (pos + 2 > n || text[pos] != QLatin1Char('\\') || text[pos + 1] != QLatin1Char('.'))
            return -1;
        qsizetype e = pos + 2;
        if (e < n && text[e] == QLatin1Char('\r'))
            ++e;
        if (e == n)
            return n;
        return text[e] == QLatin1Char('\n') ? e + 1 : -1;
    };
    if (const qsizetype next = marker(from); next >= 0)
        return {from, next};
    // Only the lines that start with a backslash are looked at, found eight
    // places at a time: the rows go at the speed of a search.
    const char16_t *u = text.utf16();
    qsizetype at = from;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi16('\n'), backslash = _mm_set1_epi16('\\');
    for (; at + 9 <= n; at += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + at));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + at + 1));
        int hits = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(here, lf), _mm_cmpeq_epi16(after, backslash)));
        while (hits) {
            const qsizetype k = at + __builtin_ctz(unsigned(hits)) / 2;
            if (const qsizetype next = marker(k + 1); next >= 0)
                return {k + 1, next};
            hits &= ~(3 << (__builtin_ctz(unsigned(hits)) & ~1));
        }
    }
#endif
    for (; at + 1 < n; ++at)
        if (u[at] == '\n' && u[at + 1] == '\\')
            if (const qsizetype next = marker(at + 1); next >= 0)
                return {at + 1, next};
    return {n, n};
}

namespace {

// The isql commands that stand among a Firebird script's statements, by
// their first words.
struct TClientCommandWords {
    const char *Words[3];
    TClientCommand Command;
};
const TClientCommandWords IsqlCommands[] = {
    {{"SET", "SQL", "DIALECT"}, ccSetSqlDialect},
    {{"SET", "NAMES", nullptr}, ccSetNames},
    {{"SET", "AUTODDL", nullptr}, ccSetAutoDdl},
    {{"SET", "AUTO", nullptr}, ccSetAutoDdl},
    {{"CONNECT", nullptr, nullptr}, ccConnect},
    {{"CREATE", "DATABASE", nullptr}, ccCreateDatabase},
    {{"CREATE", "SCHEMA", nullptr}, ccCreateDatabase},
};

TClientCommand IsqlCommand(const QStringList &words)
{
    for (const TClientCommandWords &c : IsqlCommands) {
        bool match = true;
        for (int i = 0; i < 3 && c.Words[i] && match; ++i)
            match = words.value(i) == QLatin1String(c.Words[i]);
        if (match)
            return c.Command;
    }
    return ccNone;
}

// One pass over the script that records each statement as ranges of the
// script, so no character is copied until a statement is complete.
class TScriptSplitter {
public:
    TScriptSplitter(const QString &text, TSQLDialect dialect, const TScriptSplitOptions &options)
        : S(text), N(text.size()), D(dialect), O(options), Declaring(DeclaresBeforeBegin(dialect)),
          Isql(dialect == sdFirebird || dialect == sdInterBase), Psql(dialect == sdPostgreSQL)
    {
    }

    std::vector<TScriptStatement> Run()
    {
        // Room for a statement at each terminator's first character (a
        // statement takes a few characters at least), so a long script's
        // statements are not moved again and again as they come; room that
        // goes unused is never touched.
        Out.reserve(std::min(CountOf(Terminator[0].unicode()), size_t(N) / 8) + 1);
        while (P < N)
            Step();
        Finish();
        CopyPending = -1;
        return std::move(Out);
    }

    // The next statement, split only as far as it needs: false at the end.
    // A COPY FROM STDIN is given once its rows are read.
    bool Next(TScriptStatement &out)
    {
        while (!(Head < Out.size() && (Ended || CopyPending != Base + qsizetype(Head)))) {
            if (P < N) {
                Step();
            } else if (!Ended) {
                Finish();
                Ended = true;
                CopyPending = -1;
            } else {
                return false;
            }
        }
        out = std::move(Out[Head++]);
        if (Head == Out.size()) {
            Base += qsizetype(Out.size());
            Out.clear();
            Head = 0;
        }
        return true;
    }

    // Rows stay in the script (CopyStart, CopyEnd) instead of a copy of them in CopyData.
    bool RowsInPlace = false;
    // No statement text is made: only their number and kinds count.
    bool Counting = false;
    // A statement of one stretch of the script comes as its place, without its text.
    bool Spans = false;

private:
    // One step of the split at P.
    void Step()
    {
        // isql's SET TERM may follow another statement on its line.
        if ((AtStart || (Isql && !HasCode)) && ClientCommand())
            return;
        // Inside a statement, the characters that can open or end nothing
        // go in one step: a long INSERT is mostly them.
        if (HasCode && !AtStart && PlainRun())
            return;
        const QChar c = S[P];
        const QChar next = P + 1 < N ? S[P + 1] : QChar();
        if (c == Terminator[0] && Starts(Terminator) && TerminatorEnds()) {
            P += Terminator.size();
            AtStart = false;
            Finish();
            return;
        }
        if (c.isSpace()) {
            // A lone CR ends a line as well as LF and CR LF.
            const bool lineBreak = c == QLatin1Char('\n') || (c == QLatin1Char('\r') && next != QLatin1Char('\n'));
            if (lineBreak)
                NewLine(P + 1);
            if (IsLineBreak(c))
                AtStart = true;
            else if (!IsBlank(c))
                AtStart = false;
            ++P;
            // psql reads a COPY's rows from the line after it.
            if (c == QLatin1Char('\n') && CopyPending >= 0)
                CopyRows();
            return;
        }
        AtStart = false;
        if ((c == QLatin1Char('-') && next == QLatin1Char('-')) || (D == sdMySQL && c == QLatin1Char('#'))) {
            int e = P + 1;
            while (e < N && !IsLineBreak(S[e]))
                ++e;
            Comment(e);
            return;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int e = S.indexOf(QStringLiteral("*/"), P + 2);
            const int stop = e < 0 ? N : e + 2;
            // MySQL runs the text of /*! ... */ as code, MariaDB that of /*M! ... */ too.
            if (D == sdMySQL && P + 2 < N
                && (S[P + 2] == QLatin1Char('!') || (S[P + 2] == QLatin1Char('M') && P + 3 < N && S[P + 3] == QLatin1Char('!'))))
                Code(stop);
            else
                Comment(stop);
            return;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || (D == sdMySQL && c == QLatin1Char('`'))) {
            Quoted(c, c);
            return;
        }
        if (D == sdSQLServer && c == QLatin1Char('[')) {
            Quoted(c, QLatin1Char(']'));
            return;
        }
        if ((D == sdPostgreSQL || D == sdStandard) && c == QLatin1Char('$') && DollarQuoted())
            return;
        if (IsWordChar(c) && (P == 0 || !IsWordChar(S[P - 1]))) {
            Word();
            return;
        }
        // Outside literals and comments a backslash starts a psql command,
        // which runs to the end of its line.
        if (Psql && c == QLatin1Char('\\')) {
            PsqlCommand();
            return;
        }
        // psql ends no statement inside parentheses (a rule's DO INSTEAD ( ...; ... )).
        if (Psql && c == QLatin1Char('('))
            ++Parens;
        else if (Psql && c == QLatin1Char(')') && Parens > 0)
            --Parens;
        Code(P + 1, false);
    }

    // How often the character stands in the script, or in S[from, to).
    size_t CountOf(char16_t c, int from = 0, int to = -1) const
    {
        const char16_t *u = reinterpret_cast<const char16_t *>(S.utf16());
        const int end = to < 0 ? N : to;
        size_t n = 0;
        int i = from;
#ifdef __SSE2__
        // Eight counters of matches, emptied before they can overflow.
        const __m128i v = _mm_set1_epi16(short(c));
        while (i + 8 <= end) {
            __m128i counts = _mm_setzero_si128();
            for (int step = 0; step < 4096 && i + 8 <= end; ++step, i += 8)
                counts = _mm_sub_epi16(counts, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i)), v));
            alignas(16) quint16 lanes[8];
            _mm_store_si128(reinterpret_cast<__m128i *>(lanes), counts);
            for (quint16 lane : lanes)
                n += lane;
        }
#endif
        for (; i < end; ++i)
            n += u[i] == c;
        return n;
    }

    static TScriptStatement Made(QString text, int line, TClientCommand client, QString argument, int textLine, int textColumn)
    {
        TScriptStatement st;
        st.Text = std::move(text);
        st.Line = line;
        st.Client = client;
        st.Argument = std::move(argument);
        st.TextLine = textLine;
        st.TextColumn = textColumn;
        return st;
    }

    // Passes over the plain characters at P: blanks, punctuation that opens
    // nothing, and words where no word is looked at any more; false when P
    // holds none of them.
    bool PlainRun()
    {
        // ASCII that may start a literal, a comment, a quoted name, a psql
        // command or a line break, or that words are made of.
        static const std::array<char, 128> kind = [] {
            std::array<char, 128> k{};
            for (int c = 0x20; c < 0x7F; ++c)
                k[size_t(c)] = 1; // plain
            for (char c : {'\'', '"', '`', '-', '/', '#', '$', '\\', '['})
                k[size_t(c)] = 0;
            for (int c = '0'; c <= '9'; ++c)
                k[size_t(c)] = 2;
            for (int c = 'A'; c <= 'Z'; ++c)
                k[size_t(c)] = k[size_t(c + 32)] = 2;
            k['_'] = 2;
            k['\t'] = 1;
            return k;
        }();
        const bool wordsToo = !(Words.size() < 8 && !Plain) && !Routine;
        // psql counts parentheses: they stop the run there.
        const char16_t open = Psql ? u'(' : u'\'', close = Psql ? u')' : u'\'';
        const char16_t term = Terminator[0].unicode();
        int e = P, last = -1;
#ifdef __SSE2__
        // Where words go too, eight characters at a time while all of them are plain.
        if (wordsToo) {
            const char16_t *u = reinterpret_cast<const char16_t *>(S.utf16());
            const __m128i low = _mm_set1_epi16(0x1F), high = _mm_set1_epi16(0x7F), tab = _mm_set1_epi16('\t'),
                          space = _mm_set1_epi16(' '), end = _mm_set1_epi16(short(term));
            while (e + 8 <= N) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + e));
                const __m128i isTab = _mm_cmpeq_epi16(v, tab);
                __m128i plain = _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi16(v, low), _mm_cmplt_epi16(v, high)), isTab);
                const auto is = [&v](char c) { return _mm_cmpeq_epi16(v, _mm_set1_epi16(c)); };
                const __m128i stop = _mm_or_si128(
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, end), is('\'')), _mm_or_si128(is('"'), is('`'))),
                    _mm_or_si128(_mm_or_si128(_mm_or_si128(is('-'), is('/')), _mm_or_si128(is('#'), is('$'))),
                                 _mm_or_si128(_mm_or_si128(is('\\'), is('[')), _mm_or_si128(is(char(open)), is(char(close))))));
                plain = _mm_andnot_si128(stop, plain);
                if (_mm_movemask_epi8(plain) != 0xFFFF)
                    break;
                const int code = _mm_movemask_epi8(_mm_andnot_si128(_mm_or_si128(isTab, _mm_cmpeq_epi16(v, space)), plain));
                if (code)
                    last = e + (31 - __builtin_clz(unsigned(code))) / 2;
                e += 8;
            }
        }
#endif
        while (e < N) {
            const char16_t u = S[e].unicode();
            if (u >= 128 || u == term || u == open || u == close)
                break;
            const char k = kind[u];
            if (k == 0 || (k == 2 && !wordsToo))
                break;
            if (u != ' ' && u != '\t')
                last = e;
            ++e;
        }
        // A word goes whole or not at all: the one that goes on past e starts no new word.
        if (e == P || (e < N && wordsToo && IsWordChar(S[e])))
            return false;
        if (last >= 0)
            LastToken = last + 1;
        P = e;
        return true;
    }

    void NewLine(int start)
    {
        ++Line;
        LineStart = start;
    }

    // A psql command: \g and its kin send the statement before them, any
    // other is done where it stands, before the statement around it goes.
    void PsqlCommand()
    {
        const QStringView line = RestOfLine();
        qsizetype nameEnd = 1;
        while (nameEnd < line.size() && !line[nameEnd].isSpace() && line[nameEnd] != QLatin1Char('\\'))
            ++nameEnd;
        const QString name = line.sliced(1, nameEnd - 1).toString();
        const bool sends = name.startsWith(QLatin1Char('g'));
        if (sends)
            Finish();
        else if (Started) {
            Segments.push_back({SegStart, P});
            SegStart = P + int(line.size());
        }
        if (name != QLatin1String("g")) {
            Out.push_back(Made(line.trimmed().toString(), Line, ccPsql, name, Line, P - LineStart + 1));
        }
        P += int(line.size());
        AtStart = false;
    }

    // The rows of the COPY FROM STDIN just ended start at P.
    void CopyRows()
    {
        const TCopyRows rows = PsqlCopyRows(S, P);
        TScriptStatement &copy = Out[size_t(CopyPending - Base)];
        if (RowsInPlace) {
            copy.CopyStart = P;
            copy.CopyEnd = rows.End;
        } else {
            copy.CopyData = S.mid(P, rows.End - P);
        }
        CopyPending = -1;
        // A statement begun after the COPY on its line goes on after the rows.
        if (Started) {
            Segments.push_back({SegStart, P});
            SegStart = int(rows.Next);
        }
        Lines(P, int(rows.Next));
        P = int(rows.Next);
    }

    QStringView RestOfLine() const
    {
        int e = P;
        while (e < N && !IsLineBreak(S[e]))
            ++e;
        return QStringView(S).mid(P, e - P);
    }

    // SET TERM, DELIMITER, USE and GO are read by the client, never sent.
    bool ClientCommand()
    {
        // Every such line starts with one of these letters: most lines are
        // passed over at their first character.
        int k = P;
        while (k < N && IsBlank(S[k]))
            ++k;
        if (k >= N)
            return false;
        const QChar first = S[k].toUpper();
        if (first != QLatin1Char('S') && first != QLatin1Char('D') && first != QLatin1Char('G') && first != QLatin1Char('U')
            && first != QLatin1Char('\\') && first != QLatin1Char('#'))
            return false;
        const QStringView line = RestOfLine();
        const TScriptCommandLine cmd = ReadScriptCommandLine(line, D, Terminator, O.GoInEveryDialect);
        // isql and the MySQL client read SET TERM, USE and source only where a
        // statement starts, the SQLite shell its comment lines too.
        if (cmd.Kind == slNone || ((cmd.Kind == slUse || cmd.Kind == slSource || cmd.Kind == slShellComment || first == QLatin1Char('S')) && HasCode)
            || (cmd.Kind == slShellComment && P != LineStart))
            return false;
        if ((cmd.Kind == slTerminator && first == QLatin1Char('S')) || cmd.Kind == slShellComment) {
            // The command is no part of the statement whose comments precede it.
            if (Started) {
                Segments.push_back({SegStart, P});
                SegStart = P + cmd.Length;
            }
            if (cmd.Kind == slTerminator)
                Terminator = cmd.Terminator;
        } else {
            Finish();
            if (cmd.Kind == slTerminator)
                Terminator = cmd.Terminator;
            else if (cmd.Kind == slUse)
                Out.push_back(Made(UseText(line, Terminator), Line, ccUse, cmd.Argument, Line, P - LineStart + 1));
            else if (cmd.Kind == slSource)
                Out.push_back(Made(UseText(line, Terminator), Line, ccSource, cmd.Argument, Line, P - LineStart + 1));
        }
        P += cmd.Length;
        AtStart = false;
        return true;
    }

    bool Starts(const QString &t) const { return QStringView(S).mid(P).startsWith(t); }

    // Whether a terminator at P ends the statement: not inside a body, nor,
    // where declarations precede the body, between AS and the body.
    bool TerminatorEnds()
    {
        if (Psql && Parens > 0)
            return false;
        if (Terminator != QLatin1String(";") || !Routine)
            return true;
        if (!Blocks.empty())
            return false;
        if (!Declaring || !InDeclarations || BodyClosed)
            return true;
        // A forward declaration of a nested routine (Oracle packages) ends here.
        if (HeadOpen) {
            HeadOpen = false;
            --Pending;
        }
        return false;
    }

    // Counts the line breaks of S[from, to).
    void Lines(int from, int to)
    {
        // Without a CR (nearly every script) the LFs are counted eight at a
        // time: a COPY's rows are most of a dump.
        const QStringView range = QStringView(S).sliced(from, to - from);
        if (!range.contains(QLatin1Char('\r'))) {
            if (const size_t n = CountOf(u'\n', from, to); n > 0) {
                Line += int(n);
                LineStart = from + int(range.lastIndexOf(QLatin1Char('\n'))) + 1;
            }
            return;
        }
        for (int i = from; i < to; ++i) {
            const QChar c = S[i];
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !(i + 1 < N && S[i + 1] == QLatin1Char('\n'))))
                NewLine(i + 1);
        }
    }

    void Begin(int at)
    {
        if (!Started) {
            Started = true;
            SegStart = at;
            TextLine = Line;
            TextColumn = at - LineStart + 1;
        }
    }

    // Code up to stop; its line breaks count, unless the caller knows it has none.
    void Code(int stop, bool mayBreakLines = true)
    {
        Begin(P);
        if (!HasCode) {
            HasCode = true;
            StartLine = Line;
        }
        if (mayBreakLines)
            Lines(P, stop);
        LastToken = stop;
        P = stop;
    }

    void Comment(int stop)
    {
        // Comments inside a statement stay; comments outside one are dropped
        // unless they are kept.
        if (O.KeepComments) {
            Begin(P);
            LastToken = stop;
        }
        Lines(P, stop);
        P = stop;
    }

    // A literal keeps its bytes, line ends included.
    void Quoted(QChar open, QChar close)
    {
        // PostgreSQL's E'...' takes backslash escapes, as MySQL's strings do.
        const bool escapes = (D == sdMySQL && open != QLatin1Char('`'))
                             || (Psql && open == QLatin1Char('\'') && P > 0 && S[P - 1].toUpper() == QLatin1Char('E')
                                 && (P < 2 || !IsWordChar(S[P - 2])));
        const char16_t end = close.unicode();
        const QChar *s = S.constData();
        bool breaks = false;
        int i = P + 1;
        while (i < N) {
            const char16_t c = s[i].unicode();
            if (escapes && c == '\\') {
                // An escaped line break is a line break too.
                breaks = breaks || (i + 1 < N && (s[i + 1] == QLatin1Char('\n') || s[i + 1] == QLatin1Char('\r')));
                i += 2;
                continue;
            }
            if (c == end) {
                if (i + 1 < N && s[i + 1] == close) {
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            breaks = breaks || c == '\n' || c == '\r';
            ++i;
        }
        Code(std::min(i, N), breaks);
    }

    bool DollarQuoted()
    {
        // "$" inside a name (A$B) opens nothing.
        if (P > 0 && (IsWordChar(S[P - 1]) || S[P - 1] == QLatin1Char('$')))
            return false;
        int i = P + 1;
        while (i < N && (S[i].isLetterOrNumber() || S[i] == QLatin1Char('_')))
            ++i;
        if (i >= N || S[i] != QLatin1Char('$') || (i > P + 1 && S[P + 1].isDigit()))
            return false;
        const QStringView tag = QStringView(S).mid(P, i - P + 1);
        const int e = S.indexOf(tag, i + 1);
        Code(e < 0 ? N : e + int(tag.size()));
        return true;
    }

    // The next word, or the next non-blank character when no word follows.
    QString NextWordAfter(int pos) const
    {
        int i = pos;
        while (i < N && S[i].isSpace())
            ++i;
        int j = i;
        while (j < N && IsWordChar(S[j]))
            ++j;
        if (j == i && i < N)
            return S.mid(i, 1);
        return S.mid(i, j - i).toUpper();
    }

    // Blocks of a routine: the main body, the body of a routine declared in
    // it, a block inside a body, and CASE ... END.
    enum TBlock : char { bkMain, bkNested, bkInner, bkCase };

    void RoutineWord(const QString &up, int end)
    {
        if (up == QLatin1String("BEGIN")) {
            // BEGIN TRANSACTION and the like open no block.
            static const QStringList transaction = {QStringLiteral(";"), QStringLiteral("TRANSACTION"), QStringLiteral("TRAN"),
                                                    QStringLiteral("WORK"), QStringLiteral("DEFERRED"),
                                                    QStringLiteral("IMMEDIATE"), QStringLiteral("EXCLUSIVE")};
            if (transaction.contains(NextWordAfter(end)))
                return;
            if (!Blocks.empty()) {
                Blocks.push_back(bkInner);
            } else if (Pending > 0) {
                --Pending;
                HeadOpen = false;
                Blocks.push_back(bkNested);
            } else {
                Blocks.push_back(bkMain);
            }
        } else if (up == QLatin1String("CASE")) {
            // The CASE of END CASE closes, it opens nothing.
            if (PrevWord != QLatin1String("END"))
                Blocks.push_back(bkCase);
        } else if (up == QLatin1String("END")) {
            static const QStringList blockEnds = {QStringLiteral("IF"), QStringLiteral("LOOP"), QStringLiteral("WHILE"),
                                                  QStringLiteral("REPEAT"), QStringLiteral("FOR")};
            if (blockEnds.contains(NextWordAfter(end)))
                return;
            if (!Blocks.empty()) {
                const TBlock b = TBlock(Blocks.back());
                Blocks.pop_back();
                BodyClosed = BodyClosed || b == bkMain;
            } else if (InDeclarations) {
                // A package header ends its declarations with END.
                BodyClosed = true;
            }
        } else if (Declaring && Blocks.empty() && !BodyClosed) {
            const bool as = up == QLatin1String("AS") || (D == sdOracle && up == QLatin1String("IS"));
            if (as && !InDeclarations) {
                // Oracle's AS LANGUAGE and AS EXTERNAL name a body elsewhere.
                const QString next = NextWordAfter(end);
                InDeclarations = next != QLatin1String("LANGUAGE") && next != QLatin1String("EXTERNAL");
            } else if (as) {
                HeadOpen = false;
            } else if (up == QLatin1String("DECLARE")) {
                InDeclarations = true;
            } else if (InDeclarations && (up == QLatin1String("PROCEDURE") || up == QLatin1String("FUNCTION"))) {
                ++Pending;
                HeadOpen = true;
            }
        }
    }

    void Word()
    {
        int j = P;
        while (j < N && IsWordChar(S[j]))
            ++j;
        // A first word that can begin no routine nor client command (INSERT,
        // UPDATE ...) is looked at in place: most statements of a long script
        // are such, and need no copy of any word.
        if (Words.isEmpty() && !Plain && !StartWord(QStringView(S).sliced(P, j - P))) {
            Plain = true;
            Copy = Psql && SameUpper(QStringView(S).sliced(P, j - P), QLatin1String("COPY"));
            Code(j, false);
            return;
        }
        // Only the first words and the words of a routine are looked at; the
        // rest of a long INSERT is passed over without a copy.
        if ((Words.size() < 8 && !Plain) || Routine) {
            const QString up = S.mid(P, j - P).toUpper();
            if (Words.size() < 8) {
                Words << up;
                Routine = IsRoutineHead(Words);
            }
            if (Routine)
                RoutineWord(up, j);
            PrevWord = up;
        }
        Code(j, false);
    }

    // Whether the word, in upper case, is keyword (ASCII).
    static bool SameUpper(QStringView word, QLatin1String keyword)
    {
        if (word.size() != keyword.size())
            return false;
        for (qsizetype i = 0; i < word.size(); ++i)
            if (word[i].toUpper() != QLatin1Char(keyword[i]))
                return false;
        return true;
    }

    // Only these first words begin a routine or a client command.
    static bool StartWord(QStringView word)
    {
        static const QLatin1String starts[] = {QLatin1String("CREATE"), QLatin1String("ALTER"), QLatin1String("RECREATE"),
                                               QLatin1String("EXECUTE"), QLatin1String("SET"), QLatin1String("CONNECT")};
        for (const QLatin1String &w : starts)
            if (SameUpper(word, w))
                return true;
        return false;
    }

    struct TSegment {
        int Start;
        int End;
    };

    void Finish()
    {
        if (Started && HasCode) {
            Segments.push_back({SegStart, LastToken});
            QString text;
            qsizetype spanStart = -1, spanEnd = -1;
            const TClientCommand client = Isql ? IsqlCommand(Words) : ccNone;
            if (Counting && Segments.size() == 1 && !Copy) {
            } else if (Spans && Segments.size() == 1 && !Copy && client == ccNone) {
                const TSegment &g = Segments[0];
                const int end = std::min(g.End, LastToken);
                if (end > g.Start) {
                    const QStringView t = QStringView(S).sliced(g.Start, end - g.Start).trimmed();
                    spanStart = t.data() - S.constData();
                    spanEnd = spanStart + t.size();
                }
            } else if (Segments.size() == 1) { // nearly always: one copy, of the trimmed text
                const TSegment &g = Segments[0];
                if (std::min(g.End, LastToken) > g.Start)
                    text = QStringView(S).sliced(g.Start, std::min(g.End, LastToken) - g.Start).trimmed().toString();
            } else {
                int size = 0;
                for (const TSegment &g : Segments)
                    size += std::max(0, std::min(g.End, LastToken) - g.Start);
                text.reserve(size);
                for (const TSegment &g : Segments) {
                    const int end = std::min(g.End, LastToken);
                    if (end > g.Start)
                        text += QStringView(S).mid(g.Start, end - g.Start);
                }
                text = std::move(text).trimmed();
            }
            if (Counting && Segments.size() == 1 && !Copy) {
                // Code stands in the one segment: the text would not be empty.
                Out.push_back(Made(QString(), StartLine, ccNone, QString(), TextLine, TextColumn));
            } else if (spanEnd > spanStart) {
                TScriptStatement st = Made(QString(), StartLine, ccNone, QString(), TextLine, TextColumn);
                st.TextStart = spanStart;
                st.TextEnd = spanEnd;
                Out.push_back(std::move(st));
            } else if (!text.isEmpty()) {
                TScriptStatement st = Made(std::move(text), StartLine, client, QString(), TextLine, TextColumn);
                if (Copy) {
                    st.Copy = PsqlCopyKind(st.Text);
                    if (st.Copy == ckFromStdin)
                        CopyPending = Base + qsizetype(Out.size());
                }
                Out.push_back(std::move(st));
            }
        }
        Segments.clear();
        Started = false;
        HasCode = false;
        LastToken = 0;
        Words.clear();
        PrevWord.clear();
        Routine = false;
        Plain = false;
        Copy = false;
        Blocks.clear();
        InDeclarations = false;
        BodyClosed = false;
        Pending = 0;
        HeadOpen = false;
        Parens = 0;
    }

    const QString &S;
    const int N;
    TSQLDialect D;
    TScriptSplitOptions O;
    const bool Declaring; // declarations with ";" may stand between AS and the body
    const bool Isql;      // a script of isql: its commands are statements
    const bool Psql;      // a script of psql: backslash commands, COPY rows
    int P = 0;
    int Line = 1;
    int LineStart = 0;    // where the line of P starts
    int TextLine = 1;     // where the statement's text starts
    int TextColumn = 1;
    qsizetype CopyPending = -1; // the COPY FROM STDIN whose rows start on the next line (counted from the script's first statement)
    qsizetype Base = 0;         // the number of the statement in Out[0]
    size_t Head = 0;            // the next statement of Out that Next gives
    bool Ended = false;
    int StartLine = 1;
    bool AtStart = true;
    QString Terminator = QStringLiteral(";");
    bool Started = false; // something (code, or a kept comment) is collected
    bool HasCode = false; // ... and it holds code, not only comments
    int SegStart = 0;
    int LastToken = 0;    // end of the statement's last code or kept comment
    std::vector<TSegment> Segments;
    QStringList Words;
    QString PrevWord;
    bool Routine = false;
    bool Plain = false; // its first word shows the statement has no body
    bool Copy = false;  // ... and it is a PostgreSQL COPY
    std::vector<char> Blocks;
    bool InDeclarations = false; // after AS (or IS, DECLARE) and before the body
    bool BodyClosed = false;
    int Pending = 0;       // routines declared inside whose body is still to come
    bool HeadOpen = false; // ... the last of them has not reached its AS yet
    int Parens = 0;        // psql's: parentheses open in the statement
    std::vector<TScriptStatement> Out;
};

} // namespace

std::vector<TScriptStatement> SplitSqlScript(const QString &script, TSQLDialect dialect, const TScriptSplitOptions &options)
{
    return TScriptSplitter(script, dialect, options).Run();
}

struct TScriptStatementStream::TState {
    TState(QString script, TSQLDialect dialect, const TScriptSplitOptions &options)
        : Script(std::move(script)), Splitter(Script, dialect, options)
    {
    }
    const QString Script;
    TScriptSplitter Splitter;
};

TScriptStatementStream::TScriptStatementStream(QString script, TSQLDialect dialect, const TScriptSplitOptions &options)
    : D(std::make_unique<TState>(std::move(script), dialect, options))
{
    D->Splitter.RowsInPlace = true;
}

TScriptStatementStream::~TScriptStatementStream() = default;

bool TScriptStatementStream::Next(TScriptStatement &statement)
{
    statement = TScriptStatement();
    return D->Splitter.Next(statement);
}

const QString &TScriptStatementStream::Script() const
{
    return D->Script;
}

void TScriptStatementStream::LeaveTexts()
{
    D->Splitter.Spans = true;
}

qsizetype CountSqlScriptStatements(const QString &script, TSQLDialect dialect, const TScriptSplitOptions &options,
                                   const std::atomic_bool *stop)
{
    TScriptSplitter splitter(script, dialect, options);
    splitter.RowsInPlace = true;
    splitter.Counting = true;
    qsizetype n = 0;
    TScriptStatement st;
    while (splitter.Next(st))
        if ((++n & 255) == 0 && stop && stop->load())
            return -1;
    return n;
}

} // namespace qv
