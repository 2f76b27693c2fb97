/*
 * Reads JSON text into a tree of TQBJsonValue and offers typed reads of its values. ParseJson runs
 * a TParser that walks the text once, one method per kind of value, with objects and arrays
 * calling back into ParseValue for their contents. Each member key is hashed as it is read, and
 * Find compares the hashes before the keys. The JsonTo functions return false and leave their
 * output alone when the value does not fit, so a caller can set a default first.
 */
#include "querybuilder/documents/QBJson.h"
#include "platform/JsonEscape.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace qv {

namespace {

// Deeper nesting than any builder file has; it keeps a hostile file from exhausting the stack.
constexpr int MaxDepth = 256;

// A recursive parser over the characters from P up to End, where P is the next unread one. Each
// Parse method starts with P on the first character of its construct and, on success, leaves it
// just past the last. After a failure the value may be half filled and P stands wherever the
// reading stopped.
class TParser {
public:
    explicit TParser(const QString &text) : P(text.constData()), Begin(text.constData()), End(text.constData() + text.size()) {}

    // Accepts exactly one value with blanks around it; anything left over, such as the second
    // number in "1 2", is an error.
    bool Run(TQBJsonValue &out, QString *error)
    {
        SkipBlanks();
        if (!ParseValue(out, 0)) {
            Report(error);
            return false;
        }
        SkipBlanks();
        if (P != End) {
            Fail("text after the JSON value");
            Report(error);
            return false;
        }
        return true;
    }

private:
    const QChar *P;
    const QChar *Begin;
    const QChar *End;
    // Points only at string literals, so it needs no freeing; null means that nothing has failed
    // yet.
    const char *Reason = nullptr;
    qsizetype FailAt = 0;

    void Report(QString *error) const
    {
        if (error)
            *error = QString::fromLatin1(Reason ? Reason : "invalid JSON") + QStringLiteral(" at character ")
                     + QString::number(FailAt);
    }

    // Keeps the first reason and its place, and returns false so that a caller can fail in one
    // statement. The place counts from zero: "[1 2]" fails at character 3, where a comma or
    // bracket was due.
    bool Fail(const char *why)
    {
        if (!Reason) {
            Reason = why;
            FailAt = P - Begin;
        }
        return false;
    }

    void SkipBlanks()
    {
        while (P != End && (*P == u' ' || *P == u'\t' || *P == u'\n' || *P == u'\r'))
            ++P;
    }

    // P moves only after the whole word has matched, so an error points at the word's start. What
    // follows is left to the caller: in "truex" the word matches and the x is refused afterwards.
    bool Literal(const char *word)
    {
        const QChar *q = P;
        for (const char *w = word; *w; ++w, ++q)
            if (q == End || *q != QLatin1Char(*w))
                return Fail("unknown literal");
        P = q;
        return true;
    }

    bool ParseValue(TQBJsonValue &v, int depth)
    {
        // The root has depth 0 and each container adds one, so a value at depth 257 is refused
        // before the recursion goes deeper.
        if (depth > MaxDepth)
            return Fail("nesting too deep");
        if (P == End)
            return Fail("unexpected end of text");
        switch (P->unicode()) {
        case u'{':
            return ParseObject(v, depth);
        case u'[':
            return ParseArray(v, depth);
        case u'"':
            v.Kind = TQBJsonValue::jkString;
            return ParseString(v.String);
        case u't':
            v.Kind = TQBJsonValue::jkBool;
            v.Bool = true;
            return Literal("true");
        case u'f':
            v.Kind = TQBJsonValue::jkBool;
            v.Bool = false;
            return Literal("false");
        case u'n':
            v.Kind = TQBJsonValue::jkNull;
            return Literal("null");
        default:
            return ParseNumber(v);
        }
    }

    // Expects P on the opening brace. Members are kept in text order and equal keys are all
    // stored; the first one wins because Find searches from the front.
    bool ParseObject(TQBJsonValue &v, int depth)
    {
        v.Kind = TQBJsonValue::jkObject;
        // Room for a field object's members at once; growing step by step costs more.
        v.Members.reserve(12);
        ++P;
        SkipBlanks();
        // The empty object is handled apart because the loop below demands a key on each round.
        // For the same reason a comma before the closing brace fails with "member key expected".
        if (P != End && *P == u'}') {
            ++P;
            return true;
        }
        for (;;) {
            SkipBlanks();
            if (P == End || *P != u'"')
                return Fail("member key expected");
            v.Members.emplace_back();
            TQBJsonMember &m = v.Members.back();
            if (!ParseKey(m.Key))
                return false;
            m.Hash = TQBJsonValue::KeyHash(m.Key);
            SkipBlanks();
            if (P == End || *P != u':')
                return Fail("':' expected");
            ++P;
            SkipBlanks();
            if (!ParseValue(v.Members.back().Value, depth + 1))
                return false;
            SkipBlanks();
            if (P == End)
                return Fail("unexpected end of text");
            if (*P == u',') {
                ++P;
                continue;
            }
            if (*P == u'}') {
                ++P;
                return true;
            }
            return Fail("',' or '}' expected");
        }
    }

    // Expects P on the opening bracket. After a comma another value must follow, so "[1,]" ends in
    // ParseNumber, which refuses the bracket with "value expected".
    bool ParseArray(TQBJsonValue &v, int depth)
    {
        v.Kind = TQBJsonValue::jkArray;
        std::vector<TQBJsonValue> &items = v.Items;
        items.reserve(8);
        ++P;
        SkipBlanks();
        if (P != End && *P == u']') {
            ++P;
            return true;
        }
        for (;;) {
            SkipBlanks();
            items.emplace_back();
            if (!ParseValue(items.back(), depth + 1))
                return false;
            SkipBlanks();
            if (P == End)
                return Fail("unexpected end of text");
            if (*P == u',') {
                ++P;
                continue;
            }
            if (*P == u']') {
                ++P;
                return true;
            }
            return Fail("',' or ']' expected");
        }
    }

    static int HexDigit(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    }

    // Keys are read on every lookup but never kept, so a key without escapes shares the
    // text's characters instead of being copied.
    bool ParseKey(QString &out)
    {
        // The scan uses its own pointer and leaves P on the opening quote, so ParseString can
        // start over when a backslash or the end of the text is met first.
        const QChar *q = P + 1;
        while (q != End && *q != u'"' && *q != u'\\')
            ++q;
        if (q != End && *q == u'"') {
            out = QString::fromRawData(P + 1, q - P - 1);
            P = q + 1;
            return true;
        }
        return ParseString(out);
    }

    // Raw control characters are taken as they stand: files edited by hand carry them.
    bool ParseString(QString &out)
    {
        ++P;  // opening quote
        // Plain characters are copied in runs, not one by one. For "ab\ncd" the run ab is appended
        // at the backslash, then the line feed, then the run cd at the closing quote.
        const QChar *runStart = P;
        out.clear();
        for (;;) {
            if (P == End)
                return Fail("unterminated string");
            const char16_t c = P->unicode();
            if (c == u'"') {
                out.append(runStart, P - runStart);
                ++P;
                return true;
            }
            if (c != u'\\') {
                ++P;
                continue;
            }
            out.append(runStart, P - runStart);
            ++P;
            if (P == End)
                return Fail("unterminated string");
            switch (P->unicode()) {
            case u'"': out.append(u'"'); break;
            case u'\\': out.append(u'\\'); break;
            case u'/': out.append(u'/'); break;
            case u'b': out.append(u'\b'); break;
            case u'f': out.append(u'\f'); break;
            case u'n': out.append(u'\n'); break;
            case u'r': out.append(u'\r'); break;
            case u't': out.append(u'\t'); break;
            case u'u': {
                if (End - P < 5)
                    return Fail("bad \\u escape");
                int code = 0;
                for (int i = 1; i <= 4; ++i) {
                    const int d = HexDigit(P[i]);
                    if (d < 0)
                        return Fail("bad \\u escape");
                    code = code * 16 + d;
                }
                out.append(QChar(char16_t(code)));
                // This stops on the last digit; the common step after the switch moves past it, as
                // it does for the one-letter escapes.
                P += 4;
                break;
            }
            default:
                return Fail("unknown escape");
            }
            ++P;
            runStart = P;
        }
    }

    bool ParseNumber(TQBJsonValue &v)
    {
        const QChar *start = P;
        if (P != End && *P == u'-')
            ++P;
        // isDigit() also accepts digits of other scripts, so the range check keeps the number to
        // ASCII.
        if (P == End || !P->isDigit() || P->unicode() > 127)
            return Fail("value expected");
        // A leading zero stands alone: "012" is read as 0, and the caller then refuses the 1 that
        // follows.
        if (*P == u'0') {
            ++P;
        } else {
            while (P != End && P->unicode() >= u'0' && P->unicode() <= u'9')
                ++P;
        }
        bool integer = true;
        if (P != End && *P == u'.') {
            integer = false;
            ++P;
            if (P == End || P->unicode() < u'0' || P->unicode() > u'9')
                return Fail("digits expected after '.'");
            while (P != End && P->unicode() >= u'0' && P->unicode() <= u'9')
                ++P;
        }
        if (P != End && (*P == u'e' || *P == u'E')) {
            integer = false;
            ++P;
            if (P != End && (*P == u'+' || *P == u'-'))
                ++P;
            if (P == End || P->unicode() < u'0' || P->unicode() > u'9')
                return Fail("digits expected in exponent");
            while (P != End && P->unicode() >= u'0' && P->unicode() <= u'9')
                ++P;
        }
        v.Kind = TQBJsonValue::jkNumber;
        const QStringView text(start, P - start);
        // Up to 18 characters, sign included, cannot overflow a qint64, so such a number is built
        // exactly: "-42" runs through 4 and 42 and is then negated. A longer whole number is read
        // as a double below and keeps IsInteger false.
        if (integer && text.size() <= 18) {
            qint64 n = 0;
            const QChar *q = start;
            const bool neg = *q == u'-';
            if (neg)
                ++q;
            for (; q != P; ++q)
                n = n * 10 + (q->unicode() - u'0');
            v.IsInteger = true;
            v.Integer = neg ? -n : n;
            v.Number = double(v.Integer);
            return true;
        }
        bool ok = false;
        // The C locale fixes the decimal point as a dot, whatever the user's regional settings
        // are.
        v.Number = QLocale::c().toDouble(text, &ok);
        if (!ok)
            return Fail("number out of range");
        return true;
    }
};

} // namespace

// Takes one UTF-16 unit per step and relies on quint32 wrapping on overflow. The parser and Find
// must hash in the same way, or stored members could no longer be found.
quint32 TQBJsonValue::KeyHash(QStringView key)
{
    quint32 h = 2166136261u;
    for (QChar c : key)
        h = (h ^ c.unicode()) * 16777619u;
    return h;
}

// Different keys can share a hash, so the key itself is compared as well. The result points into
// Members and is valid only while this value lives and its members are not changed. A value
// without members gives null.
const TQBJsonValue *TQBJsonValue::Find(QStringView key) const
{
    const quint32 h = KeyHash(key);
    for (const TQBJsonMember &m : Members)
        if (m.Hash == h && m.Key == key)
            return &m.Value;
    return nullptr;
}

bool ParseJson(const QString &text, TQBJsonValue &out, QString *error)
{
    // Clears what an earlier parse left, since the parser appends to the members and items it
    // finds.
    out = TQBJsonValue();
    return TParser(text).Run(out, error);
}

// Takes whole numbers within the range of int and never rounds or clips: 5.5 and 3000000000 both
// return false with out unchanged.
bool JsonToInt(const TQBJsonValue &v, int &out)
{
    if (v.Kind != TQBJsonValue::jkNumber)
        return false;
    if (v.IsInteger) {
        if (v.Integer < std::numeric_limits<int>::min() || v.Integer > std::numeric_limits<int>::max())
            return false;
        out = int(v.Integer);
        return true;
    }
    // 5.0 or 1e2 is still a whole number.
    if (std::floor(v.Number) != v.Number || v.Number < std::numeric_limits<int>::min()
        || v.Number > std::numeric_limits<int>::max())
        return false;
    out = int(v.Number);
    return true;
}

bool JsonToDouble(const TQBJsonValue &v, double &out)
{
    if (v.Kind != TQBJsonValue::jkNumber)
        return false;
    out = v.Number;
    return true;
}

bool JsonToBool(const TQBJsonValue &v, bool &out)
{
    if (v.Kind != TQBJsonValue::jkBool)
        return false;
    out = v.Bool;
    return true;
}

// A null value counts as empty text and succeeds, while a number or boolean is refused and not
// converted.
bool JsonToText(const TQBJsonValue &v, QString &out)
{
    if (v.Kind == TQBJsonValue::jkString) {
        out = v.String;
        return true;
    }
    if (v.Kind == TQBJsonValue::jkNull) {
        out.clear();
        return true;
    }
    return false;
}

void AppendJsonString(QString &out, const QString &s)
{
    out += QLatin1Char('"') + JsonEscape(s) + QLatin1Char('"');
}

} // namespace qv
