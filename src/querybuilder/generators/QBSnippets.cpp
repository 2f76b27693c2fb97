/*
 * Keeps the list of SQL snippets and converts it to and from JSON text. The functions hold no
 * state: the caller owns both the vector and the nextId counter and passes them in.
 * AddSnippetRecord draws ids from that counter, and ReadSnippetsText moves it past the ids it
 * loads, so that later additions do not collide with them.
 */
#include "querybuilder/generators/QBSnippets.h"

#include "querybuilder/documents/QBJson.h"

namespace qv {

namespace {

// A member as text: strings decoded, numbers as written, literals by name, containers empty.
QString MemberText(const TQBJsonValue &v)
{
    switch (v.Kind) {
    case TQBJsonValue::jkString: return v.String;
    case TQBJsonValue::jkNumber: return v.IsInteger ? QString::number(v.Integer) : QString::number(v.Number, 'g', 17);
    case TQBJsonValue::jkBool: return v.Bool ? QStringLiteral("true") : QStringLiteral("false");
    case TQBJsonValue::jkNull: return QStringLiteral("null");
    default: return QString();
    }
}

// Accepts an id as a JSON number or as a string such as " 12 "; a string that does not parse
// leaves out unchanged.
bool ReadId(const TQBJsonValue &v, int &out)
{
    if (v.Kind == TQBJsonValue::jkNumber)
        return JsonToInt(v, out);
    if (v.Kind == TQBJsonValue::jkString) {
        bool ok = false;
        const int n = v.String.trimmed().toInt(&ok);
        if (ok)
            out = n;
        return ok;
    }
    return false;
}

} // namespace

int AddSnippetRecord(std::vector<TQBSnippet> &list, int &nextId, const QString &title, const QString &sql,
                     const QString &category, const QString &tags)
{
    // The counter only moves forward, so deleting a snippet does not free its id. An empty title
    // takes the id: with nextId at 7 it becomes "Snippet 7".
    const int id = nextId++;
    TQBSnippet s;
    s.Id = id;
    s.Title = title.isEmpty() ? QStringLiteral("Snippet ") + QString::number(id) : title;
    s.Category = category.isEmpty() ? QStringLiteral("General") : category;
    s.SQL = sql;
    s.Tags = tags;
    list.push_back(s);
    return id;
}

bool DeleteSnippetRecord(std::vector<TQBSnippet> &list, int id)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Id == id) {
            // Erasing invalidates the iterator, so the loop must end here.
            list.erase(it);
            return true;
        }
    return false;
}

// The pointer refers to an element of the vector, so adding or deleting snippets can leave it
// dangling; use it before the list changes.
const TQBSnippet *FindSnippet(const std::vector<TQBSnippet> &list, int id)
{
    for (const TQBSnippet &s : list)
        if (s.Id == id)
            return &s;
    return nullptr;
}

QString WriteSnippetsText(const std::vector<TQBSnippet> &list)
{
    QString line;
    for (size_t i = 0; i < list.size(); ++i) {
        const TQBSnippet &s = list[i];
        if (i)
            line += QLatin1Char(',');
        line += QStringLiteral("{\"id\":") + QString::number(s.Id) + QStringLiteral(",\"title\":");
        // Control characters are escaped too, so every JSON reader takes the file.
        AppendJsonString(line, s.Title);
        line += QStringLiteral(",\"cat\":");
        AppendJsonString(line, s.Category);
        line += QStringLiteral(",\"tags\":");
        AppendJsonString(line, s.Tags);
        line += QStringLiteral(",\"sql\":");
        AppendJsonString(line, s.SQL);
        line += QLatin1Char('}');
    }
    return QStringLiteral("{\n\"snippets\":[\n") + line + QStringLiteral("\n]}\n");
}

bool ReadSnippetsText(const QString &text, std::vector<TQBSnippet> &list, int &nextId, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    TQBJsonValue root;
    QString parseError;
    if (!ParseJson(text, root, &parseError))
        return fail(parseError);
    if (!root.IsObject())
        return fail(QStringLiteral("the file holds no JSON object"));
    const TQBJsonValue *arr = root.Find(u"snippets");
    if (!arr || !arr->IsArray())
        return fail(QStringLiteral("no \"snippets\" array"));
    // Records and counter are gathered in locals and handed over at the end, so a failure at any
    // record leaves the caller's list and nextId as they were.
    std::vector<TQBSnippet> read;
    int next = nextId;
    for (const TQBJsonValue &item : arr->Items) {
        if (!item.IsObject())
            continue;
        TQBSnippet s;
        // A missing id is accepted, but one that is present and unreadable rejects the whole text.
        if (const TQBJsonValue *v = item.Find(u"id"); v && !ReadId(*v, s.Id))
            return fail(QStringLiteral("snippet %1: the id is not a whole number").arg(read.size() + 1));
        const TQBJsonValue *v = item.Find(u"title");
        s.Title = v ? MemberText(*v) : QString();
        v = item.Find(u"cat");
        // Only an absent category becomes "General"; one stored as an empty string stays empty.
        s.Category = v ? MemberText(*v) : QStringLiteral("General");
        v = item.Find(u"tags");
        s.Tags = v ? MemberText(*v) : QString();
        v = item.Find(u"sql");
        s.SQL = v ? MemberText(*v) : QString();
        // With next at 5, loaded ids 3 and 9 move it to 10, while 1 and 2 leave it at 5.
        if (s.Id >= next)
            next = s.Id + 1;
        read.push_back(std::move(s));
    }
    list = std::move(read);
    nextId = next;
    return true;
}

} // namespace qv
