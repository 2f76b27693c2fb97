/*
 * Keeps past queries in one list ordered from oldest to newest, and turns that list to and from
 * JSON text. New entries go to the back and surplus ones leave from the front, and adding and
 * reading apply the same limit. Writer and reader share the member names ts, note and sql, so a
 * rename on one side must be made on the other as well.
 */
#include "querybuilder/documents/QBHistory.h"

#include "platform/TextTrim.h"
#include "querybuilder/documents/QBJson.h"

namespace qv {

namespace {


} // namespace

void AddHistoryEntry(std::vector<TQBHistoryEntry> &history, const QString &sql, const QString &note,
                     const QDateTime &when)
{
    if (TrimControl(sql).isEmpty())
        return;
    // Only the newest entry is compared, character for character, so the same SQL may appear again
    // after a different query.
    if (!history.empty() && history.back().SQL == sql)
        return;
    history.push_back({sql, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), note});
    while (history.size() > size_t(QBHistoryLimit))
        history.erase(history.begin());
}

QString WriteHistoryText(const std::vector<TQBHistoryEntry> &history)
{
    QString out;
    out.append(QLatin1String("{\"history\":[\n"));
    for (size_t i = 0; i < history.size(); ++i) {
        const TQBHistoryEntry &e = history[i];
        if (i)
            out.append(u',');
        out.append(QLatin1String("{\"ts\":"));
        AppendJsonString(out, e.TimeStamp);
        out.append(QLatin1String(",\"note\":"));
        AppendJsonString(out, e.Note);
        out.append(QLatin1String(",\"sql\":"));
        AppendJsonString(out, e.SQL);
        out.append(u'}');
    }
    out.append(QLatin1String("\n]}"));
    return out;
}

bool ReadHistoryText(const QString &text, std::vector<TQBHistoryEntry> &history)
{
    TQBJsonValue root;
    if (!ParseJson(text, root) || !root.IsObject())
        return false;
    const TQBJsonValue *arr = root.Find(u"history");
    if (!arr || !arr->IsArray())
        return false;
    std::vector<TQBHistoryEntry> read;
    read.reserve(arr->Items.size());
    for (const TQBJsonValue &item : arr->Items) {
        if (!item.IsObject())
            continue;
        TQBHistoryEntry e;
        // A member of another type reads as empty: one odd entry should not lose the file.
        if (const TQBJsonValue *v = item.Find(u"sql"))
            JsonToText(*v, e.SQL);
        if (const TQBJsonValue *v = item.Find(u"ts"))
            JsonToText(*v, e.TimeStamp);
        if (const TQBJsonValue *v = item.Find(u"note"))
            JsonToText(*v, e.Note);
        read.push_back(std::move(e));
    }
    // The newest entries stand last, so the surplus goes from the front: of 130 entries read, the
    // first 30 are dropped.
    if (read.size() > size_t(QBHistoryLimit))
        read.erase(read.begin(), read.end() - QBHistoryLimit);
    // The caller's list changes only here, once no check can fail any more.
    history = std::move(read);
    return true;
}

QString HistoryListItemText(const TQBHistoryEntry &entry)
{
    if (!entry.Note.isEmpty())
        return entry.TimeStamp + QStringLiteral(" - ") + entry.Note;
    QString head = entry.SQL.left(30);
    // A line feed becomes a single space, so the item stays on one line and the cut at 30
    // characters still holds.
    head.replace(u'\n', u' ');
    return entry.TimeStamp + u' ' + head + QStringLiteral("...");
}

} // namespace qv
