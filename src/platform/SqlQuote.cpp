#include "platform/SqlQuote.h"

#include <QRegularExpression>
#include <algorithm>

namespace qv {

namespace {

struct TDialectQuoting {
    char Open;
    char Close;
    bool BackslashEscapes; // in string literals
};

// Indexed by TSQLDialect.
constexpr TDialectQuoting Quoting[SQLDialectCount] = {
    /* sdFirebird   */ {'"', '"', false},
    /* sdInterBase  */ {'"', '"', false},
    /* sdMySQL      */ {'`', '`', true},
    /* sdSQLServer  */ {'[', ']', false},
    /* sdPostgreSQL */ {'"', '"', false},
    /* sdOracle     */ {'"', '"', false},
    /* sdSQLite     */ {'"', '"', false},
    /* sdStandard   */ {'"', '"', false},
};

const TDialectQuoting &RuleOf(TSQLDialect d)
{
    return Quoting[std::clamp(int(d), 0, SQLDialectCount - 1)];
}

bool IsIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Reads one name part at i: a plain identifier or one quoted by the dialect's
// delimiters with doubled closers inside; false when neither stands there.
bool ReadNamePart(const QString &s, int &i, TSQLDialect d)
{
    const TDialectQuoting &r = RuleOf(d);
    if (i >= s.size())
        return false;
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
        return false;
    }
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

QString QuoteSqlIdent(const QString &name, TSQLDialect dialect)
{
    const TDialectQuoting &r = RuleOf(dialect);
    const QChar close = QLatin1Char(r.Close);
    QString out;
    out.reserve(name.size() + 2);
    out += QLatin1Char(r.Open);
    for (QChar c : name) {
        out += c;
        if (c == close)
            out += c;
    }
    out += close;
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
    QString out;
    out.reserve(text.size() + 2);
    const bool backslash = RuleOf(dialect).BackslashEscapes;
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

QString UserTableName(const QString &typed, TSQLDialect dialect)
{
    const QString s = typed.trimmed();
    int i = 0;
    bool ok = !s.isEmpty();
    while (ok) {
        ok = ReadNamePart(s, i, dialect);
        if (!ok || i == s.size())
            break;
        ok = s[i] == QLatin1Char('.');
        ++i;
    }
    return ok ? s : QuoteSqlIdent(s, dialect);
}

bool IsSqlNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text.trimmed()).hasMatch();
}

QString CanonicalSqlNumber(QString v)
{
    v = v.trimmed();
    if (v.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return QString::number(v.toDouble(), 'g', 17);
    bool negative = false;
    if (v.startsWith(QLatin1Char('+')) || v.startsWith(QLatin1Char('-'))) {
        negative = v.startsWith(QLatin1Char('-'));
        v = v.mid(1);
    }
    QString whole = v.section(QLatin1Char('.'), 0, 0);
    QString fraction = v.contains(QLatin1Char('.')) ? v.section(QLatin1Char('.'), 1) : QString();
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const QString r = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    return negative && r != QLatin1String("0") ? QLatin1Char('-') + r : r;
}

QString UpperOutsideSqlStrings(const QString &text)
{
    QString out = text;
    bool quoted = false;
    for (QChar &c : out) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted)
            c = c.toUpper();
    }
    return out;
}

} // namespace qv
