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

class TScriptSplitter {
public:
    TScriptSplitter(const QString &text, TSQLDialect dialect, const TScriptSplitOptions &options)
        : S(text), D(dialect), O(options)
    {
    }

    std::vector<TScriptStatement> Run()
    {
        while (P < S.size()) {
            if (AtLineStart() && ClientCommand())
                continue;
            const QChar c = S[P];
            if (c == QLatin1Char('\n'))
                ++Line;
            if (Starts(Terminator) && TerminatorEnds()) {
                P += Terminator.size();
                Finish();
                continue;
            }
            if (Starts(QStringLiteral("--")) || (D == sdMySQL && c == QLatin1Char('#'))) {
                SkipTo(QStringLiteral("\n"), false);
                continue;
            }
            // MySQL runs the text of /*! ... */ as code.
            if (D == sdMySQL && Starts(QStringLiteral("/*!"))) {
                const int e = S.indexOf(QStringLiteral("*/"), P + 3);
                const int stop = e < 0 ? S.size() : e + 2;
                AddCode(S.mid(P, stop - P));
                P = stop;
                continue;
            }
            if (Starts(QStringLiteral("/*"))) {
                SkipTo(QStringLiteral("*/"), true);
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
            Add(c, !c.isSpace());
            ++P;
        }
        Finish();
        return std::move(Out);
    }

private:
    bool AtLineStart() const
    {
        int i = P - 1;
        while (i >= 0 && (S[i] == QLatin1Char(' ') || S[i] == QLatin1Char('\t')))
            --i;
        return i < 0 || S[i] == QLatin1Char('\n');
    }

    QString RestOfLine() const
    {
        const int nl = S.indexOf(QLatin1Char('\n'), P);
        return S.mid(P, nl < 0 ? -1 : nl - P);
    }

    // SET TERM, DELIMITER and GO are read by the client, never sent.
    bool ClientCommand()
    {
        const QString line = RestOfLine();
        const QString t = line.trimmed();
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression delimiter(QStringLiteral("^DELIMITER\\s+(\\S+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
        // GO alone, or GO, a blank and a count or a comment; "GO;" is not one.
        static const QRegularExpression goLine(QStringLiteral("^GO(\\s.*)?$"), QRegularExpression::CaseInsensitiveOption);
        QString newTerm;
        if ((D == sdFirebird || D == sdInterBase) && !HasCode) {
            const auto m = setTerm.match(t);
            if (m.hasMatch())
                newTerm = m.captured(1);
        }
        if (D == sdMySQL) {
            const auto m = delimiter.match(t);
            if (m.hasMatch()) {
                Finish();
                newTerm = m.captured(1);
            }
        }
        const bool go = (D == sdSQLServer || O.GoInEveryDialect) && goLine.match(t).hasMatch();
        if (newTerm.isEmpty() && !go)
            return false;
        if (go)
            Finish();
        else
            Terminator = newTerm;
        P += line.size();
        return true;
    }

    bool Starts(const QString &t) const { return S.mid(P, t.size()) == t; }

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

    void Add(QChar c, bool token)
    {
        if (!Started) {
            if (!token)
                return;
            Started = true;
        }
        if (token && !HasCode) {
            HasCode = true;
            StartLine = Line;
        }
        Cur += c;
        if (token)
            LastToken = Cur.size();
    }

    void AddCode(const QString &t)
    {
        for (QChar c : t) {
            Add(c, true);
        }
    }

    void SkipTo(const QString &end, bool includeEnd)
    {
        const int e = S.indexOf(end, P + 1);
        const int stop = e < 0 ? S.size() : (includeEnd ? e + end.size() : e);
        const QString part = S.mid(P, stop - P);
        Line += part.count(QLatin1Char('\n'));
        // Comments inside a statement stay; comments outside one are dropped
        // unless they are kept.
        if (O.KeepComments) {
            Started = true;
            Cur += part;
            LastToken = Cur.size();
        } else if (Started) {
            Cur += part;
        }
        P = stop;
    }

    void Quoted(QChar open, QChar close)
    {
        int i = P + 1;
        while (i < S.size()) {
            if (D == sdMySQL && open != QLatin1Char('`') && S[i] == QLatin1Char('\\')) {
                i += 2;
                continue;
            }
            if (S[i] == close) {
                if (i + 1 < S.size() && S[i + 1] == close) {
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            ++i;
        }
        const QString part = S.mid(P, i - P);
        const int lines = part.count(QLatin1Char('\n'));
        AddCode(part);
        Line += lines;
        P = i;
    }

    bool DollarQuoted()
    {
        // "$" inside a name (A$B) opens nothing.
        if (P > 0 && (IsWordChar(S[P - 1]) || S[P - 1] == QLatin1Char('$')))
            return false;
        int i = P + 1;
        while (i < S.size() && (S[i].isLetterOrNumber() || S[i] == QLatin1Char('_')))
            ++i;
        if (i >= S.size() || S[i] != QLatin1Char('$') || (i > P + 1 && S[P + 1].isDigit()))
            return false;
        const QString tag = S.mid(P, i - P + 1);
        const int e = S.indexOf(tag, i + 1);
        const int stop = e < 0 ? S.size() : e + tag.size();
        const QString part = S.mid(P, stop - P);
        const int lines = part.count(QLatin1Char('\n'));
        AddCode(part);
        Line += lines;
        P = stop;
        return true;
    }

    // The next word, or the next non-blank character when no word follows.
    QString NextWordAfter(int pos) const
    {
        int i = pos;
        while (i < S.size() && S[i].isSpace())
            ++i;
        int j = i;
        while (j < S.size() && IsWordChar(S[j]))
            ++j;
        if (j == i && i < S.size())
            return S.mid(i, 1);
        return S.mid(i, j - i).toUpper();
    }

    void Word()
    {
        int j = P;
        while (j < S.size() && IsWordChar(S[j]))
            ++j;
        const QString w = S.mid(P, j - P);
        const QString up = w.toUpper();
        if (Words.size() < 8)
            Words << up;
        if (Words.size() <= 8)
            Routine = IsRoutineStart(Words);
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
        AddCode(w);
        P = j;
    }

    void Finish()
    {
        if (Started && HasCode) {
            const QString text = Cur.left(LastToken).trimmed();
            if (!text.isEmpty())
                Out.push_back({text, StartLine});
        }
        Cur.clear();
        Started = false;
        HasCode = false;
        LastToken = 0;
        Words.clear();
        PrevWord.clear();
        Routine = false;
        BodySeen = false;
        Depth = 0;
    }

    const QString &S;
    TSQLDialect D;
    TScriptSplitOptions O;
    int P = 0;
    int Line = 1;
    int StartLine = 1;
    QString Terminator = QStringLiteral(";");
    QString Cur;
    bool Started = false; // something (code, or a kept comment) is collected
    bool HasCode = false; // ... and it holds code, not only comments
    int LastToken = 0;
    QStringList Words;
    QString PrevWord;
    bool Routine = false;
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
