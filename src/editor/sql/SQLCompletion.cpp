/*
 * Works out what an SQL text invites at the caret and gathers a ranked, bounded list of rows for
 * it. Update is the entry: DetectContext classifies the place, FindFromTable names a table where
 * columns are wanted, and BuildItems filters the catalogue into Items, which HandleKey then walks,
 * accepts or closes. SetSchema supplies the catalogue the rest reads. Active tells whether keys
 * belong to the list; Word and WordStart describe the word it was built for until Hide clears
 * them.
 */
#include "editor/sql/SQLCompletion.h"

#include "editor/sql/SQLWords.h"

#include <QSet>
#include <set>
#include <utility>

namespace qv {

namespace {

bool IsAlnum(QChar c) { return c.isLetterOrNumber(); }

// Case-insensitive subsequence test against an upper-cased filter; a prefix is
// a subsequence too, so one walk covers both rules.
bool MatchesUpper(const QString &candidate, const QString &upperFilter)
{
    const int fn = upperFilter.size();
    if (fn == 0)
        return true;
    int j = 0;
    for (QChar c : candidate) {
        // j moves on only at a match, so the letters may lie apart but must keep their order:
        // filter ODS fits orders, while SDO finds no D after the S.
        if (c.toUpper() == upperFilter[j] && ++j == fn)
            return true;
    }
    return false;
}

// A row whose text is the typed word itself comes first: Enter on a finished
// word must not trade it for a longer one that merely contains its letters.
struct TRankedItem {
    bool Exact;
    TCompletionItem Item;
};

// The set takes two rows as the same when neither sorts before the other, and Detail plays no
// part: a column id found in ten tables becomes one row with the detail of the first one added.
struct TItemLess {
    bool operator()(const TRankedItem &a, const TRankedItem &b) const
    {
        if (a.Exact != b.Exact)
            return a.Exact;
        if (a.Item.Kind != b.Item.Kind)
            return a.Item.Kind < b.Item.Kind;
        return a.Item.Text < b.Item.Text;
    }
};

// Keeps the first MaxRows distinct rows in (exact, kind, text) order without sorting
// everything: a schema of many thousand tables yields far more candidates.
class TRowCollector {
public:
    explicit TRowCollector(const QString &upperFilter) : FFilter(upperFilter) {}
    void Add(TCompletionItem item)
    {
        const bool exact = !FFilter.isEmpty() && item.Text.size() == FFilter.size() && item.Text.toUpper() == FFilter;
        TRankedItem ranked{exact, std::move(item)};
        // Once full, a row that would not come before the last one is dropped without an
        // insertion; one that does pushes the last one out below.
        if (FRows.size() >= size_t(TSQLCompletionEngine::MaxRows) && !TItemLess()(ranked, *FRows.rbegin()))
            return;
        FRows.insert(std::move(ranked));
        if (FRows.size() > size_t(TSQLCompletionEngine::MaxRows))
            FRows.erase(std::prev(FRows.end()));
    }
    std::vector<TCompletionItem> Take()
    {
        std::vector<TCompletionItem> out;
        out.reserve(FRows.size());
        for (const TRankedItem &r : FRows)
            out.push_back(r.Item);
        return out;
    }

private:
    QString FFilter;
    std::set<TRankedItem, TItemLess> FRows;
};

QString CleanToken(QString t)
{
    t = t.trimmed();
    t.remove(QLatin1Char('"'));
    while (t.endsWith(QLatin1Char(',')) || t.endsWith(QLatin1Char(';')))
        t.chop(1);
    return t;
}

// Each blank ends a token, so two blanks in a row yield an empty one. A token that opens with a
// double quote may hold blanks up to its closing quote, and a doubled quote inside stands for one:
// "my table" t gives my table and t.
QStringList SplitAliasTokens(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QStringList out;
    const int n = s.size();
    int i = 0;
    if (n == 0)
        return out;
    while (true) {
        QString tok;
        if (i < n && s[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (s[i] == QLatin1Char('"')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('"')) {
                        tok += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                tok += s[i++];
            }
        }
        while (i < n && s[i] != QLatin1Char(' '))
            tok += s[i++];
        out << tok;
        if (i >= n)
            break;
        ++i; // the blank
        if (i == n) {
            out << QString();
            break;
        }
    }
    return out;
}

} // namespace

TSQLCompletionEngine::~TSQLCompletionEngine()
{
    if (Editor)
        Editor->removeEventFilter(this);
    delete Popup;
}

void TSQLCompletionEngine::SetSchema(QStringList tables, std::map<QString, QStringList> columns)
{
    // Taken over, not copied: a catalogue of many thousand tables arrives on the window's thread.
    Tables = std::move(tables);
    Columns = std::move(columns);
    qsizetype count = 0;
    for (const auto &[table, entries] : Columns)
        count += entries.size();
    AllColumns.clear();
    AllColumns.reserve(count);
    for (const auto &[table, entries] : Columns)
        AllColumns << entries;
    // A large catalogue arrives in one piece on the window's thread; the entries
    // are split into name and detail when a list first needs them.
    FSplitColumns.clear();
    FAllSplit.clear();
    // Both split lists stay empty until SplitColumns runs, so a reader must call it first.
    FSplitPending = true;
}

void TSQLCompletionEngine::SplitColumns()
{
    if (!FSplitPending)
        return;
    FSplitPending = false;
    FAllSplit.reserve(size_t(AllColumns.size()));
    for (const auto &[table, entries] : Columns) {
        // Made even for a table without entries, so BuildItems finds it and shows no columns
        // instead of falling back to those of all tables.
        auto &split = FSplitColumns[table];
        split.reserve(size_t(entries.size()));
        for (const QString &e : entries) {
            const int gap = e.indexOf(QStringLiteral("  "));
            // The first double blank parts name from detail: id, two blanks and integer give id
            // and integer. An entry without one is all name, single blanks included.
            split.push_back(gap < 0 ? TColumnEntry{e, QString()} : TColumnEntry{e.left(gap), e.mid(gap + 2)});
            FAllSplit.push_back(split.back());
        }
    }
}

void TSQLCompletionEngine::Update(const QString &word, const QString &text, int caret, bool force)
{
    if (word.isEmpty() && !force) {
        Hide();
        return;
    }
    // In SELECT na with the caret at 9, the word na starts at 9 - 2 = 7.
    WordStart = caret - int(word.size());
    Word = word;
    const TCompletionContext context = DetectContext(text, caret);
    QString table;
    if (context == ccColumn || context == ccCondition || context == ccOrderGroup)
        table = FindFromTable(text, caret);
    BuildItems(word, context, table, text);
    if (!Items.empty())
        Active = true;
    else
        Hide();
}

// The word before the one at the caret decides, except that a dot in the word at the caret means a
// column at once. In SELECT * FROM or, the word is OR, but FROM before it gives ccTable. After
// ORDER comes ccOrderGroup; after ORDER BY, the word BY gives ccColumn.
TCompletionContext TSQLCompletionEngine::DetectContext(const QString &text, int caret)
{
    if (caret < 1)
        return ccGeneral;
    const QString p = text.left(caret).toUpper();
    int k = int(p.size());
    while (k > 0 && (IsAlnum(p[k - 1]) || p[k - 1] == QLatin1Char('_') || p[k - 1] == QLatin1Char('.')))
        --k;
    const QString w = p.mid(k);
    if (w.contains(QLatin1Char('.')))
        return ccColumn;
    QString bt = p.left(k);
    while (!bt.isEmpty() && (bt.back().isSpace() || bt.back().unicode() < 0x20))
        bt.chop(1);
    QString v;
    if (bt.endsWith(QLatin1Char(','))) {
        v = QStringLiteral(",");
    } else {
        int j = int(bt.size());
        while (j > 0 && (IsAlnum(bt[j - 1]) || bt[j - 1] == QLatin1Char('_')))
            --j;
        v = bt.mid(j);
    }
    // With no word right before it, as at the start of the text or after an operator, the word at
    // the caret stands in: a lone FROM gives ccTable, while the 1 in x = 1 is in no set and ends
    // as ccGeneral.
    if (v.isEmpty())
        v = w;
    static const QSet<QString> tableWords = {"FROM", "JOIN", "UPDATE", "TABLE", "INTO", "EXISTS", "APPLY"};
    static const QSet<QString> columnWords = {"SELECT", "DISTINCT", "BY", "SET", "HAVING", ","};
    static const QSet<QString> conditionWords = {"WHERE", "AND", "OR", "ON", "NOT", "WHEN"};
    if (tableWords.contains(v))
        return ccTable;
    if (columnWords.contains(v))
        return ccColumn;
    if (conditionWords.contains(v))
        return ccCondition;
    if (v == QLatin1String("AS"))
        return ccAlias;
    if (v == QLatin1String("ORDER") || v == QLatin1String("GROUP"))
        return ccOrderGroup;
    // Reached with an open bracket right before the word, as in INSERT INTO t (na. A later name in
    // the brackets follows a comma and has already become ccColumn.
    if (bt.endsWith(QLatin1Char('('))) {
        const int ins = bt.indexOf(QStringLiteral("INSERT INTO"));
        if (ins >= 0 && ins < bt.size() - 1)
            return ccInsertColumns;
    }
    return ccGeneral;
}

// The last FROM before the caret counts, and text past the caret is not read. A name found in
// Tables, ignoring case, is returned as spelled there, any other in upper case. Without a FROM the
// result is empty, which BuildItems takes as no table known.
QString TSQLCompletionEngine::FindFromTable(const QString &text, int caret) const
{
    // left() with a negative count would return the whole text.
    const QString p = text.left(std::max(caret, 0)).toUpper();
    if (p.size() < 4)
        return {};
    const int f = p.lastIndexOf(QStringLiteral("FROM"));
    if (f < 0)
        return {};
    const QString rest = text.mid(f + 4, caret - f - 4);
    int i = 0;
    while (i < rest.size() && rest[i].isSpace())
        ++i;
    int j = i;
    while (j < rest.size() && (IsAlnum(rest[j]) || rest[j] == QLatin1Char('_')))
        ++j;
    const QString n = rest.mid(i, j - i);
    for (const QString &t : Tables)
        if (t.compare(n, Qt::CaseInsensitive) == 0)
            return t;
    return n.toUpper();
}

bool TSQLCompletionEngine::Matches(const QString &candidate, const QString &filter)
{
    return MatchesUpper(candidate, filter.toUpper());
}

QString TSQLCompletionEngine::KindMarker(TCompletionKind kind)
{
    // Indexed by the kind's value: a kind added to the enumeration needs its marker at the same
    // place, or the index runs past the array.
    static const char16_t markers[] = {0x25A6, 0x25A1, 0x0192, 0x25A3, 0x25B9, 0x2726};
    return QString(QChar(markers[kind])) + QLatin1Char(' ');
}

// Maps an alias to its table or, where there is none, the table's name to itself: FROM orders o
// maps o to orders, and FROM orders WHERE maps orders to orders, since WHERE is a stop word.
void TSQLCompletionEngine::ScanAliases(const QString &text)
{
    Aliases.clear();
    const QStringList tokens = SplitAliasTokens(text);
    static const QSet<QString> stop = {"ON", "WHERE", "GROUP", "ORDER", "LEFT", "RIGHT",
                                       "INNER", "OUTER", "JOIN", "FROM", "AS"};
    for (int i = 0; i + 1 < tokens.size(); ++i) {
        const QString u = tokens[i].toUpper();
        if (u != QLatin1String("FROM") && u != QLatin1String("JOIN"))
            continue;
        const QString t = CleanToken(tokens[i + 1]);
        if (t.isEmpty())
            continue;
        QString a;
        // An unfinished FROM orders AS has no token after AS and takes the other branch, where AS
        // is a stop word and so no alias.
        if (i + 3 < tokens.size() && tokens[i + 2].toUpper() == QLatin1String("AS")) {
            a = CleanToken(tokens[i + 3]);
        } else if (i + 2 < tokens.size()) {
            const QString c = CleanToken(tokens[i + 2]);
            if (!c.isEmpty() && !stop.contains(c.toUpper()) && c != t)
                a = c;
        }
        Aliases[a.isEmpty() ? t : a] = t;
    }
    const QString u = text.toUpper();
    const int n = int(u.size());
    // A name defined as WITH recent AS counts as a table too. The search runs in the upper-cased
    // text, but the name is cut from the original to keep its case, and it joins Tables only if
    // not there yet, as repeated updates scan the same text.
    for (int pos = u.indexOf(QStringLiteral("WITH")); pos >= 0; pos = u.indexOf(QStringLiteral("WITH"), pos + 1)) {
        int i = pos + 4;
        while (i < n && u[i].isSpace())
            ++i;
        int j = i;
        while (j < n && (IsAlnum(u[j]) || u[j] == QLatin1Char('_')))
            ++j;
        if (j == i)
            continue;
        int k = j;
        while (k < n && u[k].isSpace())
            ++k;
        if (u.mid(k, 2) != QLatin1String("AS"))
            continue;
        const QString name = text.mid(i, j - i);
        Aliases[name] = name;
        if (Columns.find(name) == Columns.end() && !Tables.contains(name))
            Tables << name;
    }
}

QString TSQLCompletionEngine::FilterText() const
{
    const int dot = Word.indexOf(QLatin1Char('.'));
    return dot < 0 ? Word : Word.mid(dot + 1);
}

void TSQLCompletionEngine::BuildItems(const QString &word, TCompletionContext context, const QString &table,
                                      const QString &text)
{
    // Comes first: it fills Aliases for the lookup below and adds WITH names to Tables, which the
    // lambdas read.
    ScanAliases(text);
    const int dot = word.indexOf(QLatin1Char('.'));
    // For o.na, q is o and f is NA; with o mapped to orders, r becomes orders whatever table was
    // passed in. A qualifier that is no known alias leaves r as passed.
    const QString q = dot > 0 ? word.left(dot) : QString();
    const QString f = (dot < 0 ? word : word.mid(dot + 1)).toUpper();
    QString r = table;
    if (!q.isEmpty()) {
        auto it = Aliases.find(q);
        if (it != Aliases.end())
            r = it->second;
    }
    TRowCollector rows(f);
    auto words = [&](const QStringList &list, TCompletionKind kind, const QString &detail) {
        for (const QString &w : list)
            if (MatchesUpper(w, f))
                rows.Add({w, detail, kind});
    };
    auto tables = [&]() {
        for (const QString &t : Tables)
            if (MatchesUpper(t, f))
                rows.Add({t, QStringLiteral("table"), ckTable});
    };
    auto dottedTables = [&]() {
        if (!r.isEmpty())
            return;
        for (const QString &t : Tables) {
            const QString d = t + QLatin1Char('.');
            if (MatchesUpper(d, f))
                rows.Add({d, QStringLiteral("table alias"), ckTable});
        }
    };
    auto columns = [&](const QString &x) {
        SplitColumns();
        const std::vector<TColumnEntry> *src = &FAllSplit;
        // No table, or one the catalogue lacks, leaves src on the columns of all tables.
        if (!x.isEmpty()) {
            auto it = FSplitColumns.find(x);
            if (it != FSplitColumns.end())
                src = &it->second;
        }
        for (const TColumnEntry &e : *src)
            if (MatchesUpper(e.Text, f))
                rows.Add({e.Text, e.Detail, ckColumn});
    };
    switch (context) {
    case ccColumn:
        columns(r);
        // After "alias." only columns make sense; functions would sort first and fill the list.
        if (q.isEmpty()) {
            dottedTables();
            // A routine named like a function of this list has the same kind and text, so the row
            // added here first, with its () detail, is the one kept.
            words(SqlFunctionList(), ckFunction, QStringLiteral("()"));
            words(Routines, ckFunction, QStringLiteral("routine"));
        }
        break;
    case ccTable:
        tables();
        if (MatchesUpper(QStringLiteral("(SELECT"), f))
            rows.Add({QStringLiteral("(SELECT"), QStringLiteral("subquery"), ckSnippet});
        break;
    case ccCondition:
    case ccOrderGroup:
        columns(r);
        dottedTables();
        break;
    case ccAlias:
        // No rows are offered for an alias, so Update closes the list.
        break;
    case ccInsertColumns:
        columns(QString());
        break;
    case ccGeneral:
        words(SqlKeywordList(), ckKeyword, QStringLiteral("keyword"));
        words(SqlTypeNameList(), ckDataType, QStringLiteral("data type"));
        words(SqlFunctionList(), ckFunction, QStringLiteral("()"));
        words(Routines, ckFunction, QStringLiteral("routine"));
        tables();
        columns(QString());
        for (const auto &[name, sql] : Snippets)
            if (MatchesUpper(name, f))
                rows.Add({name, sql.left(40), ckSnippet});
        break;
    }
    Items = rows.Take();
    SelectedIndex = Items.empty() ? -1 : 0;
    LoadList();
}

void TSQLCompletionEngine::Hide()
{
    // Items and SelectedIndex stay as they were; Active is what tells HandleKey that the list is
    // closed.
    Active = false;
    Word.clear();
    WordStart = 0;
    if (Popup && Popup->isVisible())
        Popup->hide();
}

bool TSQLCompletionEngine::SelectedIsTypedWord() const
{
    if (SelectedIndex < 0 || SelectedIndex >= int(Items.size()))
        return false;
    // Compared without the qualifier and ignoring case: o.id typed and a row ID selected count as
    // the same word.
    const QString typed = FilterText();
    return !typed.isEmpty() && Items[size_t(SelectedIndex)].Text.compare(typed, Qt::CaseInsensitive) == 0;
}

// True means the list took the key, and key is then set to 0. False leaves the key to the caller,
// in some cases with the list closed on the way.
bool TSQLCompletionEngine::HandleKey(int &key, Qt::KeyboardModifiers mods)
{
    if (!Active)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter runs the text as it stands; Enter after a word that is
        // already complete is a line break, and the word stays as typed.
        if ((mods & Qt::ControlModifier) || SelectedIsTypedWord()) {
            Hide();
            return false;
        }
        [[fallthrough]];
    case Qt::Key_Tab:
        Accept();
        if (Editor)
            Editor->setFocus();
        key = 0;
        return true;
    case Qt::Key_Escape:
        Hide();
        key = 0;
        return true;
    case Qt::Key_Up:
        // The selection stops at the first and last rows without wrapping, and the key counts as
        // taken there too.
        if (SelectedIndex > 0)
            SelectRow(SelectedIndex - 1);
        ShowDetail();
        key = 0;
        return true;
    case Qt::Key_Down:
        if (SelectedIndex + 1 < int(Items.size()))
            SelectRow(SelectedIndex + 1);
        ShowDetail();
        key = 0;
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        Hide();
        return false;
    default:
        return false;
    }
}

} // namespace qv
