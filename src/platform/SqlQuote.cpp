/*
 * Writes names, strings and numbers the way a given dialect reads them, with the delimiters, case
 * folding and escape rules taken from that dialect's record. AppendSqlIdent does the quoting that
 * QuoteSqlIdent, QuoteSqlName and UserTableName build on. UserTableName splits typed text with
 * ReadNamePart and quotes the parts that IsPlainSqlName refuses. The number and upper-casing
 * functions at the end depend on no dialect. Apart from constant data nothing is shared between
 * calls.
 */
#include "platform/SqlQuote.h"

#include "platform/SQLDialectInfo.h"
#include "platform/SqlKeywords.h"

#include <QRegularExpression>
#include <algorithm>

namespace qv {

namespace {

const TDialectQuoting &RuleOf(TSQLDialect d) { return DialectInfo(d).Quoting; }

bool IsIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// A name part as the engine keeps an unquoted one; only ASCII letters change case.
QString Folded(const QString &part, TSQLDialect d)
{
    const TNameFold fold = RuleOf(d).Fold;
    QString out = part;
    // A fold that is neither upper nor lower leaves the part as it is.
    for (QChar &c : out)
        if (IsAsciiLetter(c))
            c = fold == nfUpper ? c.toUpper() : fold == nfLower ? c.toLower() : c;
    return out;
}

// A regular identifier of the dialect: a letter or "_" first, then letters, digits, "_" and "$".
bool IsRegularName(const QString &part, TSQLDialect d)
{
    if (part.isEmpty())
        return false;
    // With ASCII names a letter such as "é" makes the part irregular, so it gets quoted.
    const bool ascii = RuleOf(d).AsciiNames;
    for (int i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        const bool letter = ascii ? IsAsciiLetter(c) : c.isLetter();
        const bool digit = ascii ? (c >= QLatin1Char('0') && c <= QLatin1Char('9')) : c.isNumber();
        // Digits and "$" count only after the first character: "a1$" passes, "1a" does not.
        if (!(letter || c == QLatin1Char('_') || (i > 0 && (digit || c == QLatin1Char('$')))))
            return false;
    }
    return true;
}

// Reads one name part at i: a word or one quoted by the dialect's delimiters with
// doubled closers inside; false when neither stands there. A word here may still
// need quotes on the dialect (see IsPlainSqlName).
bool ReadNamePart(const QString &s, int &i, TSQLDialect d, bool *quoted = nullptr)
{
    const TDialectQuoting &r = RuleOf(d);
    if (i >= s.size())
        return false;
    if (quoted)
        *quoted = s[i] == QLatin1Char(r.Open);
    // On success i is left just past the closing delimiter. In "a""b".c the doubled quotes at 2
    // and 3 are skipped, the one at 5 closes the name, and i becomes 6, the dot.
    if (s[i] == QLatin1Char(r.Open)) {
        int j = i + 1;
        while (j < s.size()) {
            if (s[j] == QLatin1Char(r.Close)) {
                if (j + 1 < s.size() && s[j + 1] == QLatin1Char(r.Close)) {
                    j += 2;
                    continue;
                }
                if (j == i + 1)
                    return false; // "" names nothing
                i = j + 1;
                return true;
            }
            ++j;
        }
        // The text ended inside the quotes, so this is no name part.
        return false;
    }
    // Takes letters of any script, whatever the dialect allows, so that such a word is still read
    // as one part and can be quoted by itself.
    if (!IsIdentStart(s[i]))
        return false;
    ++i;
    while (i < s.size() && IsIdentChar(s[i]))
        ++i;
    return true;
}

} // namespace

TIdentQuoteChars IdentQuoteChars(TSQLDialect dialect)
{
    const TDialectQuoting &r = RuleOf(dialect);
    return {QLatin1Char(r.Open), QLatin1Char(r.Close)};
}

void AppendSqlIdent(QString &out, QStringView name, TSQLDialect dialect)
{
    const TDialectQuoting &r = RuleOf(dialect);
    const QChar close = QLatin1Char(r.Close);
    out += QLatin1Char(r.Open);
    // Stretches between closing quotes go whole; each closing quote is doubled.
    for (qsizetype from = 0;;) {
        // Each stretch is copied up to and including the delimiter, then one more is added: a]b
        // between brackets is written as "[", "a]", "]", "b", "]", which gives [a]]b]. The opening
        // delimiter needs no doubling where it differs from the closing one.
        const qsizetype at = name.indexOf(close, from);
        if (at < 0) {
            out += name.mid(from);
            break;
        }
        out += name.mid(from, at + 1 - from);
        out += close;
        from = at + 1;
    }
    out += close;
}

QString QuoteSqlIdent(const QString &name, TSQLDialect dialect)
{
    QString out;
    // Room for the name and its two delimiters; a name with delimiters to double grows past it.
    out.reserve(name.size() + 2);
    AppendSqlIdent(out, name, dialect);
    return out;
}

QString QuoteSqlName(const QStringList &parts, TSQLDialect dialect)
{
    QStringList quoted;
    for (const QString &p : parts)
        if (!p.isEmpty())
            quoted << QuoteSqlIdent(p, dialect);
    return quoted.join(QLatin1Char('.'));
}

QString SqlStringBody(const QString &text, TSQLDialect dialect)
{
    // Where the backslash escapes, a single one before the closing quote would swallow that quote,
    // so it is doubled like the quote itself.
    const bool backslash = RuleOf(dialect).BackslashEscapes;
    // Most texts hold no quote to double: they go as they are.
    if (!text.contains(QLatin1Char('\'')) && !(backslash && text.contains(QLatin1Char('\\'))))
        return text;
    QString out;
    out.reserve(text.size() + 2);
    for (QChar c : text) {
        out += c;
        if (c == QLatin1Char('\'') || (backslash && c == QLatin1Char('\\')))
            out += c;
    }
    return out;
}

QString SqlStringLiteral(const QString &text, TSQLDialect dialect)
{
    return QLatin1Char('\'') + SqlStringBody(text, dialect) + QLatin1Char('\'');
}

bool IsPlainSqlName(const QString &part, TSQLDialect dialect)
{
    // Both tests are needed: a word such as SELECT is regular in form but may be reserved.
    return IsRegularName(part, dialect) && !IsReservedSqlWord(part, dialect);
}

QString FoldedSqlName(const QString &part, TSQLDialect dialect) { return Folded(part, dialect); }

QString UserTableName(const QString &typed, TSQLDialect dialect)
{
    const QString s = typed.trimmed();
    QStringList parts;
    int i = 0;
    // Empty input skips the loop and comes out as the two delimiters with nothing between them.
    bool ok = !s.isEmpty();
    while (ok) {
        const int start = i;
        bool quoted = false;
        ok = ReadNamePart(s, i, dialect, &quoted);
        if (!ok)
            break;
        // The part includes its delimiters if it had them, so a quoted part is passed on exactly
        // as typed. With lower-case folding and ORDER reserved, sales.Order becomes sales."order".
        QString part = s.mid(start, i - start);
        // A word the engine would not read as this name: a reserved word gets the case an
        // unquoted name would have had, a word of letters the dialect lacks stays as typed.
        if (!quoted && !IsPlainSqlName(part, dialect))
            part = QuoteSqlIdent(IsRegularName(part, dialect) ? Folded(part, dialect) : part, dialect);
        parts << part;
        // The text may end only right after a part. Past a dot another part must follow, so "a."
        // fails on the next round.
        if (i == s.size())
            break;
        ok = s[i] == QLatin1Char('.');
        ++i;
    }
    // Any failure, such as the space in "my table", discards the parts already read and quotes the
    // trimmed text as a single name.
    return ok ? parts.join(QLatin1Char('.')) : QuoteSqlIdent(s, dialect);
}

bool IsSqlNumber(const QString &text)
{
    // A digit is required on at least one side of the point: "5." and ".5" match, "." and an empty
    // text do not.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text.trimmed()).hasMatch();
}

QString CanonicalSqlNumber(QString v)
{
    v = v.trimmed();
    // A value with an exponent goes through a double, so 1e2 becomes 100 and at most 17
    // significant digits remain. Without an exponent the work is done on the text, and long
    // decimals keep all their significant digits.
    if (v.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return QString::number(v.toDouble(), 'g', 17);
    bool negative = false;
    if (v.startsWith(QLatin1Char('+')) || v.startsWith(QLatin1Char('-'))) {
        negative = v.startsWith(QLatin1Char('-'));
        v = v.mid(1);
    }
    QString whole = v.section(QLatin1Char('.'), 0, 0);
    QString fraction = v.contains(QLatin1Char('.')) ? v.section(QLatin1Char('.'), 1) : QString();
    // The last digit stays, so "000" becomes "0". For "-007.50" the whole part becomes 7 and the
    // fraction 5, giving -7.5.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const QString r = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    // Zero loses its sign, so "-0.00" and "0" come out the same.
    return negative && r != QLatin1String("0") ? QLatin1Char('-') + r : r;
}

QString UpperOutsideSqlStrings(const QString &text)
{
    QString out = text;
    bool quoted = false;
    for (QChar &c : out) {
        // A doubled quote inside a literal flips the state twice and so leaves it unchanged: all
        // of 'it''s' keeps its case.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted)
            c = c.toUpper();
    }
    return out;
}

} // namespace qv
