#include "platform/ScriptSplit.h"

#include <QRegularExpression>
#include <QStringList>

namespace qv {

namespace {

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Dialects whose routine bodies declare variables with ";" before their BEGIN.
bool DeclaresBeforeBegin(TSQLDialect d)
{
    return d == sdFirebird || d == sdInterBase || d == sdOracle;
}

bool IsRoutineStart(const QStringList &words)
{
    if (words.isEmpty())
        return false;
    const QString w0 = words.value(0);
    if (w0 == QLatin1String("EXECUTE") && words.value(1) == QLatin1String("BLOCK"))
        return true;
    if (w0 == QLatin1String("DECLARE") || w0 == QLatin1String("BEGIN"))
        return false;
    if (w0 != QLatin1String("CREATE") && w0 != QLatin1String("ALTER") && w0 != QLatin1String("RECREATE"))
        return false;
    static const QStringList kinds = {QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION"), QStringLiteral("TRIGGER"),
                                      QStringLiteral("PACKAGE"), QStringLiteral("EVENT")};
    for (int i = 1; i < words.size(); ++i)
        if (kinds.contains(words[i]))
            return true;
    return false;
}

bool IsLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// One pass over the script that records each statement as ranges of the
// script, so no character is copied until a statement is complete.
class TScriptSplitter {
public:
    TScriptSplitter(const QString &text, TSQLDialect dialect, const TScriptSplitOptions &options)
        : S(text), N(text.size()), D(dialect), O(options)
    {
    }

    std::vector<TScriptStatement> Run()
    {
        while (P < N) {
            if (AtStart && ClientCommand())
                continue;
            const QChar c = S[P];
            const QChar next = P + 1 < N ? S[P + 1] : QChar();
            if (c == Terminator[0] && Starts(Terminator) && TerminatorEnds()) {
                P += Terminator.size();
                AtStart = false;
                Finish();
                continue;
            }
            if (c.isSpace()) {
                // A lone CR ends a line as well as LF and CR LF.
                const bool lineBreak = c == QLatin1Char('\n') || (c == QLatin1Char('\r') && next != QLatin1Char('\n'));
                if (lineBreak) {
                    ++Line;
                    if (Started && O.CrLfLines && (c == QLatin1Char('\r') || P == 0 || S[P - 1] != QLatin1Char('\r')))
                        Breaks.push_back(P);
                }
                if (IsLineBreak(c))
                    AtStart = true;
                else if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
                    AtStart = false;
                ++P;
                continue;
            }
            AtStart = false;
            if ((c == QLatin1Char('-') && next == QLatin1Char('-')) || (D == sdMySQL && c == QLatin1Char('#'))) {
                int e = P + 1;
                while (e < N && !IsLineBreak(S[e]))
                    ++e;
                Comment(e);
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                const int e = S.indexOf(QStringLiteral("*/"), P + 2);
                const int stop = e < 0 ? N : e + 2;
                // MySQL runs the text of /*! ... */ as code.
                if (D == sdMySQL && P + 2 < N && S[P + 2] == QLatin1Char('!'))
                    Code(stop, true);
                else
                    Comment(stop);
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || (D == sdMySQL && c == QLatin1Char('`'))) {
                Quoted(c, c);
                continue;
            }
            if (D == sdSQLServer && c == QLatin1Char('[')) {
                Quoted(c, QLatin1Char(']'));
                continue;
            }
            if ((D == sdPostgreSQL || D == sdStandard) && c == QLatin1Char('$') && DollarQuoted())
                continue;
            if (IsWordChar(c) && (P == 0 || !IsWordChar(S[P - 1]))) {
                Word();
                continue;
            }
            Code(P + 1, false);
        }
        Finish();
        return std::move(Out);
    }

private:
    QStringView RestOfLine() const
    {
        int e = P;
        while (e < N && !IsLineBreak(S[e]))
            ++e;
        return QStringView(S).mid(P, e - P);
    }

    // SET TERM, DELIMITER and GO are read by the client, never sent.
    bool ClientCommand()
    {
        // Every client command starts with one of these letters: most lines
        // are passed over at their first character.
        int k = P;
        while (k < N && (S[k] == QLatin1Char(' ') || S[k] == QLatin1Char('\t')))
            ++k;
        if (k >= N)
            return false;
        const QChar first = S[k].toUpper();
        if (first != QLatin1Char('S') && first != QLatin1Char('D') && first != QLatin1Char('G'))
            return false;
        const QStringView line = RestOfLine();
        const QStringView t = line.trimmed();
        if (t.size() < 2)
            return false;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression delimiter(QStringLiteral("^DELIMITER\\s+(\\S+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
        // GO alone, or GO, a blank and a count or a comment; "GO;" is not one.
        static const QRegularExpression goLine(QStringLiteral("^GO(\\s.*)?$"), QRegularExpression::CaseInsensitiveOption);
        QString newTerm;
        if ((D == sdFirebird || D == sdInterBase) && !HasCode && first == QLatin1Char('S')) {
            const auto m = setTerm.match(t);
            if (m.hasMatch())
                newTerm = m.captured(1);
        }
        if (D == sdMySQL && first == QLatin1Char('D')) {
            const auto m = delimiter.match(t);
            if (m.hasMatch()) {
                Finish();
                newTerm = m.captured(1);
            }
        }
        const bool go = (D == sdSQLServer || O.GoInEveryDialect) && first == QLatin1Char('G') && goLine.match(t).hasMatch();
        if (newTerm.isEmpty() && !go)
            return false;
        if (go) {
            Finish();
        } else {
            Terminator = newTerm;
            // The command line is no part of the statement whose comments precede it.
            if (Started) {
                Segments.push_back({SegStart, P});
                SegStart = P + int(line.size());
            }
        }
        P += int(line.size());
        return true;
    }

    bool Starts(const QString &t) const { return QStringView(S).mid(P).startsWith(t); }

    bool TerminatorEnds() const
    {
        if (Terminator != QLatin1String(";"))
            return true;
        if (!Routine)
            return true;
        if (Depth > 0)
            return false;
        return BodySeen || !DeclaresBeforeBegin(D);
    }

    // Counts the line breaks of S[from, to) and, when asked, notes those that
    // become CR LF.
    void Lines(int from, int to, bool noteBreaks)
    {
        for (int i = from; i < to; ++i) {
            const QChar c = S[i];
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !(i + 1 < N && S[i + 1] == QLatin1Char('\n')))) {
                ++Line;
                if (noteBreaks && O.CrLfLines && (c == QLatin1Char('\r') || i == 0 || S[i - 1] != QLatin1Char('\r')))
                    Breaks.push_back(i);
            }
        }
    }

    void Begin(int at)
    {
        if (!Started) {
            Started = true;
            SegStart = at;
        }
    }

    // Code up to stop; its line breaks count, and those of code outside
    // literals become CR LF like any other.
    void Code(int stop, bool noteBreaks)
    {
        Begin(P);
        if (!HasCode) {
            HasCode = true;
            StartLine = Line;
        }
        Lines(P, stop, noteBreaks);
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
        Lines(P, stop, Started);
        P = stop;
    }

    // A literal keeps its bytes, line ends included.
    void Quoted(QChar open, QChar close)
    {
        int i = P + 1;
        while (i < N) {
            if (D == sdMySQL && open != QLatin1Char('`') && S[i] == QLatin1Char('\\')) {
                i += 2;
                continue;
            }
            if (S[i] == close) {
                if (i + 1 < N && S[i + 1] == close) {
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            ++i;
        }
        Code(std::min(i, N), false);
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
        Code(e < 0 ? N : e + int(tag.size()), false);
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

    void Word()
    {
        int j = P;
        while (j < N && IsWordChar(S[j]))
            ++j;
        // Only the first words and the words of a routine are looked at; the
        // rest of a long INSERT is passed over without a copy.
        if ((Words.size() < 8 && !Plain) || Routine) {
            const QString up = S.mid(P, j - P).toUpper();
            if (Words.size() < 8) {
                Words << up;
                Routine = IsRoutineStart(Words);
                // Only these first words can begin a routine with a body.
                static const QStringList starts = {QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("RECREATE"),
                                                   QStringLiteral("EXECUTE")};
                Plain = Words.size() == 1 && !starts.contains(up);
            }
            if (Routine) {
                if (up == QLatin1String("BEGIN")) {
                    // BEGIN TRANSACTION and the like open no block.
                    static const QStringList transaction = {QStringLiteral(";"), QStringLiteral("TRANSACTION"), QStringLiteral("TRAN"),
                                                            QStringLiteral("WORK"), QStringLiteral("DEFERRED"),
                                                            QStringLiteral("IMMEDIATE"), QStringLiteral("EXCLUSIVE")};
                    if (!transaction.contains(NextWordAfter(j))) {
                        ++Depth;
                        BodySeen = true;
                    }
                } else if (up == QLatin1String("CASE")) {
                    // The CASE of END CASE closes, it opens nothing.
                    if (PrevWord != QLatin1String("END"))
                        ++Depth;
                } else if (up == QLatin1String("END")) {
                    static const QStringList blockEnds = {QStringLiteral("IF"), QStringLiteral("LOOP"), QStringLiteral("WHILE"),
                                                          QStringLiteral("REPEAT"), QStringLiteral("FOR")};
                    if (!blockEnds.contains(NextWordAfter(j)) && Depth > 0)
                        --Depth;
                }
            }
            PrevWord = up;
        }
        Code(j, false);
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
            int size = 0;
            for (const TSegment &g : Segments)
                size += std::max(0, std::min(g.End, LastToken) - g.Start);
            text.reserve(size + int(Breaks.size()));
            size_t b = 0;
            for (const TSegment &g : Segments) {
                const int end = std::min(g.End, LastToken);
                int from = g.Start;
                while (b < Breaks.size() && Breaks[b] < from)
                    ++b;
                for (; b < Breaks.size() && Breaks[b] < end; ++b) {
                    text += QStringView(S).mid(from, Breaks[b] - from);
                    text += QLatin1String("\r\n");
                    from = Breaks[b] + 1;
                }
                if (end > from)
                    text += QStringView(S).mid(from, end - from);
            }
            text = std::move(text).trimmed();
            if (!text.isEmpty())
                Out.push_back({std::move(text), StartLine});
        }
        Segments.clear();
        Breaks.clear();
        Started = false;
        HasCode = false;
        LastToken = 0;
        Words.clear();
        PrevWord.clear();
        Routine = false;
        Plain = false;
        BodySeen = false;
        Depth = 0;
    }

    const QString &S;
    const int N;
    TSQLDialect D;
    TScriptSplitOptions O;
    int P = 0;
    int Line = 1;
    int StartLine = 1;
    bool AtStart = true;
    QString Terminator = QStringLiteral(";");
    bool Started = false; // something (code, or a kept comment) is collected
    bool HasCode = false; // ... and it holds code, not only comments
    int SegStart = 0;
    int LastToken = 0;    // end of the statement's last code or kept comment
    std::vector<TSegment> Segments;
    std::vector<int> Breaks; // line breaks outside literals that become CR LF
    QStringList Words;
    QString PrevWord;
    bool Routine = false;
    bool Plain = false; // its first word shows the statement has no body
    bool BodySeen = false;
    int Depth = 0;
    std::vector<TScriptStatement> Out;
};

} // namespace

std::vector<TScriptStatement> SplitSqlScript(const QString &script, TSQLDialect dialect, const TScriptSplitOptions &options)
{
    return TScriptSplitter(script, dialect, options).Run();
}

} // namespace qv
