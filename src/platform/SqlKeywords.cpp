/*
 * Looks a word up in one of two places: SQLite's own keyword check when the dialect's list is
 * present but empty, otherwise a set built from the dialect records.
 */
#include "platform/SqlKeywords.h"

#include "platform/SQLDialectInfo.h"

#include <QSet>
#include <QStringList>
#include <sqlite3.h>
#include <vector>

namespace qv {

namespace {

QSet<QString> WordSet(const char *list)
{
    QSet<QString> s;
    for (const QString &w : QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        s.insert(w);
    return s;
}

const QSet<QString> &WordsOf(TSQLDialect d)
{
    // Built once, on the first lookup, for all dialects together. The sets stand in the order of
    // DialectInfos(), so a record's Dialect value must equal its position there.
    static const std::vector<QSet<QString>> sets = [] {
        std::vector<QSet<QString>> out;
        QSet<QString> any;
        for (const TSQLDialectInfo &r : DialectInfos()) {
            out.push_back(r.ReservedWords ? WordSet(r.ReservedWords) : QSet<QString>());
            any.unite(out.back());
        }
        // An engine unknown: any of the words may be reserved there.
        for (size_t i = 0; i < out.size(); ++i)
            if (!DialectInfos()[i].ReservedWords)
                out[i] = any;
        return out;
    }();
    return sets[size_t(DialectInfo(d).Dialect)];
}

} // namespace

bool IsReservedSqlWord(const QString &word, TSQLDialect dialect)
{
    if (word.isEmpty())
        return false;
    if (const char *list = DialectInfo(dialect).ReservedWords; list && !*list) {
        const QByteArray w = word.toUtf8();
        return sqlite3_keyword_check(w.constData(), int(w.size())) != 0;
    }
    // Only the word asked for is upper-cased, so the lists in the records must be written in upper
    // case to match.
    return WordsOf(dialect).contains(word.toUpper());
}

} // namespace qv
