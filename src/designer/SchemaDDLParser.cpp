// The reader of CREATE TABLE text: tolerant of every dialect, it passes over
// whatever it does not understand and keeps what the designer can hold. Told the
// dialect of the text, it reads the forms whose meaning differs between engines as
// that engine does.
#include "designer/SchemaDDLWriter.h"
#include "platform/TypeMapping.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace qv {

namespace {

struct TToken {
    QString Text;
    bool Quoted = false; // a quoted identifier: never a keyword or punctuation
    bool Open = false;   // a quote the text never closes
    bool IsEnd() const { return Text.isEmpty() && !Quoted; }
};

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool EndsWord(QChar c)
{
    return IsBlank(c) || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',') || c == QLatin1Char(';');
}

// Moves pos past blanks and comments.
void SkipBlanks(const QString &s, qsizetype &pos)
{
    const qsizetype n = s.size();
    while (pos < n) {
        if (IsBlank(s[pos])) {
            ++pos;
        } else if (s[pos] == QLatin1Char('-') && pos + 1 < n && s[pos + 1] == QLatin1Char('-')) {
            while (pos < n && s[pos] != QLatin1Char('\n'))
                ++pos;
        } else if (s[pos] == QLatin1Char('/') && pos + 1 < n && s[pos + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), pos + 2);
            pos = end < 0 ? n : end + 2;
        } else if (s[pos] == QLatin1Char('#')) {
            // MySQL's comment to the end of the line; where a token may start, no other engine
            // writes a '#' in a table's text (Oracle's names hold one only after their first letter).
            while (pos < n && s[pos] != QLatin1Char('\n'))
                ++pos;
        } else {
            break;
        }
    }
}

TToken ReadToken(const QString &s, qsizetype &pos)
{
    const qsizetype n = s.size();
    SkipBlanks(s, pos);
    if (pos >= n)
        return {};
    const QChar c = s[pos];
    if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
        const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        TToken t;
        t.Quoted = true;
        ++pos;
        while (pos < n) {
            if (s[pos] == close) {
                // A doubled closing delimiter stands for one inside the name.
                if (pos + 1 < n && s[pos + 1] == close) {
                    t.Text += close;
                    pos += 2;
                    continue;
                }
                ++pos;
                return t;
            }
            t.Text += s[pos++];
        }
        t.Open = true;
        return t;
    }
    if (c == QLatin1Char('\'')) {
        TToken t;
        t.Text = c;
        ++pos;
        while (pos < n) {
            if (s[pos] == QLatin1Char('\'')) {
                // '' is a quote inside the literal.
                if (pos + 1 < n && s[pos + 1] == QLatin1Char('\'')) {
                    t.Text += QStringLiteral("''");
                    pos += 2;
                    continue;
                }
                t.Text += s[pos++];
                return t;
            }
            t.Text += s[pos++];
        }
        t.Text += QLatin1Char('\'');
        t.Open = true;
        return t;
    }
    if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
        ++pos;
        return {QString(c), false};
    }
    // A dollar-quoted body ($$...$$, $fn$...$fn$) is one literal: a function's
    // text in a dump holds statements that are none of the dump's own.
    if (c == QLatin1Char('$')) {
        qsizetype tagEnd = pos + 1;
        while (tagEnd < n && (s[tagEnd].isLetterOrNumber() || s[tagEnd] == QLatin1Char('_')) && !(tagEnd == pos + 1 && s[tagEnd].isDigit()))
            ++tagEnd;
        if (tagEnd < n && s[tagEnd] == QLatin1Char('$')) {
            const QString tag = s.mid(pos, tagEnd + 1 - pos);
            const qsizetype close = s.indexOf(tag, tagEnd + 1);
            const qsizetype end = close < 0 ? n : close + tag.size();
            TToken t{s.mid(pos, end - pos), false, close < 0};
            pos = end;
            return t;
        }
    }
    // A literal inside a word (N'x y', COMMENT='a, b') belongs to the word whole.
    const qsizetype start = pos;
    bool open = false;
    while (pos < n && !EndsWord(s[pos])) {
        // A quoted part of a qualified name (public."Order") is a token of its own.
        if (pos > start && s[pos - 1] == QLatin1Char('.') &&
            (s[pos] == QLatin1Char('"') || s[pos] == QLatin1Char('`') || s[pos] == QLatin1Char('[')))
            break;
        if (s[pos] == QLatin1Char('\'')) {
            ++pos;
            open = true;
            while (pos < n) {
                if (s[pos] == QLatin1Char('\'') && !(pos + 1 < n && s[pos + 1] == QLatin1Char('\''))) {
                    ++pos;
                    open = false;
                    break;
                }
                pos += s[pos] == QLatin1Char('\'') ? 2 : 1;
            }
            continue;
        }
        ++pos;
    }
    return {s.mid(start, pos - start), false, open};
}

QString Unquote(const QString &literal, bool backslashEscapes)
{
    if (literal.size() < 2 || !literal.startsWith(QLatin1Char('\'')))
        return literal;
    QString body = literal.mid(1, literal.size() - 2);
    if (backslashEscapes) {
        QString out;
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] == QLatin1Char('\\') && i + 1 < body.size())
                ++i;
            out += body[i];
        }
        body = out;
    }
    body.replace(QStringLiteral("''"), QStringLiteral("'"));
    return body;
}

// How an engine reads the type names serial, bigserial... that some engines number by.
enum TSerialReading {
    srNumbered, // an integer of the named width that numbers its rows, NOT NULL (PostgreSQL)
    srMySql,    // SERIAL alone: BIGINT UNSIGNED NOT NULL AUTO_INCREMENT UNIQUE
    srPlain,    // a type name like any other: no numbering, nullable (SQLite gives it numeric affinity)
};

// The forms a dialect reads its own way; the tolerant reading of an unknown text is the first row.
struct TDDLReadRules {
    TSerialReading Serials = srNumbered;
    bool NumberMoments = false; // a number as a date or time default is the moment its digits spell (0: the zero date)
};

TDDLReadRules RulesOf(std::optional<TSQLDialect> dialect)
{
    TDDLReadRules r;
    if (dialect == sdMySQL) {
        r.Serials = srMySql;
        r.NumberMoments = true;
    } else if (dialect == sdSQLite) {
        r.Serials = srPlain;
    }
    return r;
}

bool IsMomentType(TSDColumnType type) { return type == ctDate || type == ctTime || type == ctDateTime || type == ctTimestamp; }

class TDDLReader {
public:
    TDDLReader(const QString &text, TSDSchema &schema, const TDDLReadRules &rules) : S(text), Schema(schema), Rules(rules)
    {
        for (int i = 0; i < Schema.Tables.size(); ++i)
            NoteTable(i);
    }

    void Run()
    {
        while (true) {
            const TToken t = Take();
            if (t.IsEnd())
                return;
            if (Is(t, "CREATE"))
                ReadCreate();
            else if (Is(t, "ALTER"))
                ReadAlter();
            else if (Is(t, "COMMENT"))
                ReadCommentOn();
            else if (Is(t, "DELIMITER") && StartsLine(Pos - t.Text.size()))
                ReadDelimiterBlock();
        }
    }

private:
    const QString &S;
    TSDSchema &Schema;
    const TDDLReadRules &Rules;
    qsizetype Pos = 0;
    // The first table of each name, ASCII case folded: a dump alters, indexes and comments
    // on every table it creates, so a search through all of them would be quadratic.
    QHash<QString, int> TableIndex;

    void NoteTable(int i)
    {
        const QString key = AsciiFoldKey(Schema.Tables[i].Name);
        if (!TableIndex.contains(key))
            TableIndex.insert(key, i);
    }
    int FindTable(const QString &name) const { return TableIndex.value(AsciiFoldKey(name), -1); }

    TToken Take() { return ReadToken(S, Pos); }
    TToken Peek() const
    {
        qsizetype p = Pos;
        return ReadToken(S, p);
    }
    static bool Is(const TToken &t, const char *word)
    {
        return !t.Quoted && t.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool PeekIs(const char *word) const { return Is(Peek(), word); }
    bool TakeIf(const char *word)
    {
        if (!PeekIs(word))
            return false;
        Take();
        return true;
    }

    // A name that may stand qualified by its schema (public.t, "s"."t",
    // [dbo].[t]): its last part, the table's own name.
    QString TakeName()
    {
        QString name;
        bool more = true;
        while (more) {
            const TToken t = Take();
            if (t.IsEnd())
                break;
            if (t.Quoted)
                name = t.Text;
            else if (!t.Text.endsWith(QLatin1Char('.')))
                name = t.Text.section(QLatin1Char('.'), -1);
            more = (!t.Quoted && t.Text.endsWith(QLatin1Char('.'))) || (Pos < S.size() && S[Pos] == QLatin1Char('.'));
        }
        return name;
    }

    // Whether only blanks stand before pos on its line: where a client command is one (a COPY's
    // DELIMITER option is none).
    bool StartsLine(qsizetype pos) const
    {
        while (pos > 0 && (S[pos - 1] == QLatin1Char(' ') || S[pos - 1] == QLatin1Char('\t')))
            --pos;
        return pos == 0 || S[pos - 1] == QLatin1Char('\n');
    }

    // The mysql client's DELIMITER d, up to its next DELIMITER line: statements end with d there.
    // The tables among them are read; a routine's or trigger's body is passed over whole, so a
    // ';' or a '$$' inside it ends nothing.
    void ReadDelimiterBlock()
    {
        const qsizetype n = S.size();
        while (Pos < n && (S[Pos] == QLatin1Char(' ') || S[Pos] == QLatin1Char('\t')))
            ++Pos;
        const qsizetype from = Pos;
        while (Pos < n && !IsBlank(S[Pos]))
            ++Pos;
        const QStringView delimiter = QStringView(S).mid(from, Pos - from);
        if (delimiter.isEmpty() || delimiter == QLatin1String(";"))
            return;
        qsizetype start = Pos;
        bool lineStart = false;
        while (Pos < n) {
            const QChar c = S[Pos];
            if (c == QLatin1Char('\n')) {
                lineStart = true;
                ++Pos;
                continue;
            }
            if (lineStart && IsBlank(c)) {
                ++Pos;
                continue;
            }
            if (lineStart && QStringView(S).mid(Pos, 9).compare(QLatin1String("DELIMITER"), Qt::CaseInsensitive) == 0 &&
                (Pos + 9 >= n || IsBlank(S[Pos + 9])))
                break;
            lineStart = false;
            if (QStringView(S).mid(Pos, delimiter.size()) == delimiter) {
                ReadDelimited(S.mid(start, Pos - start));
                Pos += delimiter.size();
                start = Pos;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
                for (++Pos; Pos < n; ++Pos) {
                    if (S[Pos] == QLatin1Char('\\') && c != QLatin1Char('`')) {
                        ++Pos;
                    } else if (S[Pos] == c) {
                        if (Pos + 1 < n && S[Pos + 1] == c)
                            ++Pos;
                        else
                            break;
                    }
                }
                ++Pos;
            } else if (c == QLatin1Char('#') || (c == QLatin1Char('-') && Pos + 1 < n && S[Pos + 1] == QLatin1Char('-'))) {
                while (Pos < n && S[Pos] != QLatin1Char('\n'))
                    ++Pos;
            } else if (c == QLatin1Char('/') && Pos + 1 < n && S[Pos + 1] == QLatin1Char('*')) {
                const qsizetype end = S.indexOf(QLatin1String("*/"), Pos + 2);
                Pos = end < 0 ? n : end + 2;
            } else {
                ++Pos;
            }
        }
        ReadDelimited(S.mid(start, std::min(Pos, n) - start));
        Pos = std::min(Pos, n);
    }

    // One statement of a DELIMITER block: read when it creates or alters a table or an index.
    void ReadDelimited(const QString &statement)
    {
        qsizetype p = 0;
        const TToken verb = ReadToken(statement, p);
        const TToken what = ReadToken(statement, p);
        const bool create = Is(verb, "CREATE") && (Is(what, "TABLE") || Is(what, "UNIQUE") || Is(what, "INDEX") || Is(what, "OR"));
        if (!create && !(Is(verb, "ALTER") && Is(what, "TABLE")))
            return;
        const int before = int(Schema.Tables.size());
        TDDLReader(statement, Schema, Rules).Run();
        for (int i = before; i < Schema.Tables.size(); ++i)
            NoteTable(i);
    }

    // Passes over every token up to the ";" that ends the statement, which is taken too.
    void SkipStatement()
    {
        while (true) {
            const TToken t = Take();
            if (t.IsEnd() || Is(t, ";"))
                return;
        }
    }

    // Passes over tokens up to a "," or ")" at nesting 0, which stays in place;
    // the ";" that ends a statement ends the item too.
    void SkipToEndOfItem()
    {
        int depth = 0;
        while (true) {
            const TToken t = Peek();
            if (t.IsEnd())
                return;
            if (depth == 0 && (Is(t, ",") || Is(t, ")") || Is(t, ";")))
                return;
            Take();
            if (Is(t, "("))
                ++depth;
            else if (Is(t, ")"))
                --depth;
        }
    }

    // After an opening "(": the tokens up to its matching ")", which is taken too.
    QList<TToken> TakeGroupBody()
    {
        QList<TToken> out;
        int depth = 1;
        while (true) {
            const TToken t = Take();
            if (t.IsEnd())
                return out;
            if (Is(t, "("))
                ++depth;
            else if (Is(t, ")") && --depth == 0)
                return out;
            out << t;
        }
    }

    // After an opening "(": the source text up to its matching ")", which is taken
    // too. SQL conditions keep their quotes and spacing as written.
    QString TakeGroupText()
    {
        const qsizetype start = Pos;
        qsizetype end = Pos;
        int depth = 1;
        while (true) {
            const TToken t = Take();
            if (t.IsEnd()) {
                end = S.size();
                break;
            }
            if (Is(t, "("))
                ++depth;
            else if (Is(t, ")") && --depth == 0) {
                end = Pos - 1;
                break;
            }
        }
        return S.mid(start, end - start).trimmed();
    }


    // A parenthesised list of names; prefix lengths and sort words are passed over.
    // A list of names in parentheses; an index's column may carry MySQL's prefix length, name(n),
    // given back in lengths (0 for a whole column, empty when none has one).
    // (a, b(10) DESC, c text_pattern_ops, ...): the first word of each item, with MySQL's prefix
    // length after it. expression, when given, tells whether an item is an expression
    // (LOWER(name), (a + b)) rather than a column: an index over one is none the designer holds.
    QStringList TakeNameList(QList<int> *lengths = nullptr, bool *expression = nullptr)
    {
        QStringList names;
        QList<int> found;
        bool overExpression = false;
        auto done = [&]() {
            if (lengths)
                *lengths = std::any_of(found.cbegin(), found.cend(), [](int n) { return n > 0; }) ? found : QList<int>();
            if (expression)
                *expression = overExpression;
            return names;
        };
        if (!TakeIf("("))
            return done();
        int depth = 1;
        bool itemStart = true; // at depth 1, before an item's first word
        bool afterName = false;
        while (true) {
            const TToken t = Take();
            if (t.IsEnd())
                return done();
            if (Is(t, "(")) {
                ++depth;
                bool prefix = false;
                if (depth == 2 && afterName) {
                    bool number = false;
                    const int n = Peek().Text.toInt(&number);
                    qsizetype p = Pos;
                    ReadToken(S, p);
                    qsizetype q = p;
                    if (number && n > 0 && Is(ReadToken(S, q), ")")) {
                        Take(), Take();
                        --depth;
                        found.last() = n;
                        prefix = true;
                    }
                }
                // A parenthesis that opens an item, or one after its word that is no prefix, makes it an expression.
                if (depth == 2 && !prefix && (itemStart || afterName)) {
                    overExpression = true;
                    if (afterName) {
                        names.removeLast();
                        found.removeLast();
                    }
                }
                itemStart = afterName = false;
            } else if (Is(t, ")")) {
                afterName = false;
                if (--depth == 0)
                    return done();
            } else if (depth == 1 && Is(t, ",")) {
                itemStart = true;
                afterName = false;
            } else if (depth == 1 && itemStart) {
                names << t.Text;
                found << 0;
                itemStart = false;
                afterName = true;
            } else {
                afterName = false;
            }
        }
    }

    static TSDFKAction ActionFrom(const TToken &a, const TToken &b)
    {
        if (Is(a, "CASCADE"))
            return faCascade;
        if (Is(a, "RESTRICT"))
            return faRestrict;
        if (Is(a, "SET") && Is(b, "NULL"))
            return faSetNull;
        if (Is(a, "SET") && Is(b, "DEFAULT"))
            return faSetDefault;
        return faNoAction;
    }

    // REFERENCES target [(cols)] [ON DELETE x] [ON UPDATE y]
    void TakeReference(TSDForeignKey &k)
    {
        k.TargetTable = TakeName();
        if (PeekIs("("))
            k.TargetColumns = TakeNameList();
        while (PeekIs("ON")) {
            Take();
            const TToken what = Take();
            const TToken a = Take();
            TToken b;
            if (Is(a, "SET") || Is(a, "NO"))
                b = Take();
            if (Is(what, "DELETE"))
                k.OnDelete = ActionFrom(a, b);
            else if (Is(what, "UPDATE"))
                k.OnUpdate = ActionFrom(a, b);
        }
    }

    void ReadCreate()
    {
        // MariaDB's OR REPLACE and PostgreSQL's UNLOGGED still make a table of the schema.
        if (PeekIs("OR")) {
            Take();
            if (!TakeIf("REPLACE"))
                TakeIf("ALTER");
        }
        TakeIf("UNLOGGED");
        const TToken t = Take();
        if (Is(t, "TABLE"))
            ReadCreateTable();
        else if (Is(t, "TRIGGER"))
            ReadNumberingTrigger();
        else if (Is(t, "UNIQUE") && PeekIs("INDEX"))
            Take(), ReadCreateIndex(true);
        else if (Is(t, "INDEX"))
            ReadCreateIndex(false);
    }

    // TRIGGER g FOR t ... NEW.c = GEN_ID(...): an engine without identity columns numbers a
    // column from a generator before each insert, and the design holds that as auto-increment.
    void ReadNumberingTrigger()
    {
        TakeName();
        if (!TakeIf("FOR"))
            return;
        const int table = FindTable(TakeName());
        static const QRegularExpression end(QStringLiteral("^END\\W*$"), QRegularExpression::CaseInsensitiveOption);
        while (true) {
            const TToken tok = Take();
            if (tok.IsEnd() || (!tok.Quoted && end.match(tok.Text).hasMatch()))
                return;
            if (tok.Quoted || !tok.Text.startsWith(QLatin1String("NEW."), Qt::CaseInsensitive))
                continue;
            const QString column = tok.Text.size() > 4 ? tok.Text.mid(4) : Take().Text;
            if (!TakeIf("=") || !Peek().Text.startsWith(QLatin1String("GEN_ID"), Qt::CaseInsensitive) || table < 0)
                continue;
            const int col = FindTableColumn(Schema.Tables[table], column);
            if (col >= 0)
                Schema.Tables[table].Columns[col].AutoIncrement = true;
        }
    }

    void ReadCreateIndex(bool unique)
    {
        TSDIndex ix;
        ix.Unique = unique;
        TakeIf("CONCURRENTLY");
        if (PeekIs("IF")) {
            Take();
            TakeIf("NOT");
            TakeIf("EXISTS");
        }
        // PostgreSQL names an index left without a name; MySQL writes its index type before ON.
        if (!PeekIs("ON") && !PeekIs("USING"))
            ix.Name = TakeName();
        if (TakeIf("USING"))
            Take();
        if (!TakeIf("ON"))
            return;
        TakeIf("ONLY");
        const QString table = TakeName();
        if (TakeIf("USING"))
            Take(); // the access method (btree, hash...)
        bool expression = false;
        ix.Columns = TakeNameList(&ix.Lengths, &expression);
        if (expression)
            ix.Columns.clear();
        if (ix.Name.isEmpty() && !ix.Columns.isEmpty())
            ix.Name = table + QLatin1Char('_') + ix.Columns.join(QLatin1Char('_')) + QStringLiteral("_idx");
        if (TakeIf("WHERE")) {
            const qsizetype start = Pos;
            qsizetype end = Pos;
            while (!Peek().IsEnd() && !PeekIs(";")) {
                Take();
                end = Pos;
            }
            ix.Where = S.mid(start, end - start).trimmed();
        }
        const int t = FindTable(table);
        if (t >= 0 && !ix.Name.isEmpty() && !ix.Columns.isEmpty())
            Schema.Tables[t].Indexes << ix;
    }

    // ALTER TABLE [IF EXISTS] [ONLY] t, then actions separated by commas:
    // ADD [CONSTRAINT n] PRIMARY KEY / UNIQUE / CHECK / FOREIGN KEY ..., as a
    // dump adds its keys after the tables, and ALTER COLUMN c SET DEFAULT ... /
    // ADD GENERATED ... AS IDENTITY, as a dump gives serial and identity columns.
    void ReadAlter()
    {
        if (!TakeIf("TABLE"))
            return;
        if (PeekIs("IF")) {
            Take();
            TakeIf("EXISTS");
        }
        TakeIf("ONLY");
        const QString table = TakeName();
        TakeIf("*");
        const int found = FindTable(table);
        // Keys of a table the text does not create still count; its other constraints have nowhere to go.
        TSDTable elsewhere;
        elsewhere.Name = table;
        TSDTable &t = found >= 0 ? Schema.Tables[found] : elsewhere;
        while (true) {
            if (TakeIf("ADD")) {
                const TToken kind = Take();
                if (Is(kind, "CONSTRAINT") || Is(kind, "PRIMARY") || Is(kind, "UNIQUE") || Is(kind, "CHECK") || Is(kind, "FOREIGN"))
                    ReadTableConstraint(t, kind);
                else if (Is(kind, "KEY") || Is(kind, "INDEX"))
                    ReadTableIndex(t, kind);
                else
                    ReadAddedColumn(t, kind);
            } else if (TakeIf("ALTER")) {
                TakeIf("COLUMN");
                const int col = FindTableColumn(t, Take().Text);
                if (TakeIf("SET") && TakeIf("DEFAULT")) {
                    const QString value = TakeDefault();
                    if (col >= 0 && value.startsWith(QLatin1String("nextval("), Qt::CaseInsensitive)) {
                        t.Columns[col].AutoIncrement = true;
                        t.Columns[col].DefaultValue = value;
                    } else if (col >= 0)
                        t.Columns[col].DefaultValue = StoredDefault(t.Columns[col], value);
                } else if (TakeIf("ADD") && TakeIf("GENERATED")) {
                    // ALWAYS / BY DEFAULT, then AS IDENTITY and its options.
                    while (!Peek().IsEnd() && !PeekIs("IDENTITY") && !PeekIs("(") && !PeekIs(",") && !PeekIs(";"))
                        Take();
                    if (TakeIf("IDENTITY") && col >= 0)
                        t.Columns[col].AutoIncrement = true;
                }
                SkipToEndOfItem();
            } else {
                SkipToEndOfItem();
            }
            if (!TakeIf(","))
                break;
        }
        SkipStatement();
    }

    // ADD [COLUMN] [IF NOT EXISTS] c type ...: schemas that grew by versions add their later
    // columns this way, after the CREATE TABLE.
    void ReadAddedColumn(TSDTable &t, const TToken &kind)
    {
        TToken name = kind;
        if (Is(kind, "COLUMN"))
            name = Take();
        if (Is(name, "IF") && PeekIs("NOT")) {
            Take();
            TakeIf("EXISTS");
            name = Take();
        }
        if (name.IsEnd() || Is(name, "(") || Is(name, ";") || FindTableColumn(t, name.Text) >= 0) {
            SkipToEndOfItem();
            return;
        }
        ReadColumn(t, name);
    }

    // COMMENT ON TABLE t IS '...'
    void ReadCommentOn()
    {
        if (!TakeIf("ON") || !TakeIf("TABLE"))
            return;
        const QString table = TakeName();
        if (!TakeIf("IS"))
            return;
        const TToken lit = Take();
        const int t = FindTable(table);
        if (t >= 0 && lit.Text.startsWith(QLatin1Char('\'')))
            Schema.Tables[t].Comment = Unquote(lit.Text, false);
    }

    void ReadCreateTable()
    {
        if (PeekIs("IF")) {
            Take();
            TakeIf("NOT");
            TakeIf("EXISTS");
        }
        const QString name = TakeName();
        if (PeekIs("PARTITION")) {
            ReadPartitionOf(name);
            return;
        }
        // MySQL's CREATE TABLE h LIKE j copies j whole but for its foreign keys.
        const bool copy = PeekIs("LIKE");
        if (name.isEmpty() || (!copy && !PeekIs("(")))
            return;
        Take();
        TSDTable &t = AddTable(name);
        if (copy) {
            CopyColumns(t, TakeName(), {true, true, true, false});
            return;
        }
        while (true) {
            const TToken tok = Take();
            if (tok.IsEnd() || Is(tok, ")"))
                break;
            if (Is(tok, ","))
                continue;
            if (Is(tok, "LIKE"))
                ReadLike(t);
            else if (Is(tok, "CONSTRAINT") || Is(tok, "PRIMARY") || Is(tok, "UNIQUE") || Is(tok, "CHECK") || Is(tok, "FOREIGN"))
                ReadTableConstraint(t, tok);
            else if (IsIndexLine(tok))
                ReadTableIndex(t, tok);
            else
                ReadColumn(t, tok);
        }
        ReadTableOptions(t);
    }

    struct TCopied {
        bool Defaults = false;
        bool Keys = false;   // the primary key, unique columns and indexes
        bool Checks = false;
        bool OwnIndexNames = false; // PostgreSQL names the copied indexes after the new table; MySQL keeps theirs
    };

    // Appends the columns of table from that t does not hold yet: their types and NOT NULL
    // always, the rest as told. A key's NOT NULL stays with its column.
    void CopyColumns(TSDTable &t, const QString &from, TCopied what)
    {
        const int j = FindTable(from);
        if (j < 0 || &Schema.Tables[j] == &t)
            return;
        const TSDTable source = Schema.Tables[j];
        for (TSDColumn c : source.Columns) {
            if (FindTableColumn(t, c.Name) >= 0)
                continue;
            if (!what.Defaults) {
                c.DefaultValue.clear();
                c.AutoIncrement = false;
            }
            if (!what.Keys)
                c.PrimaryKey = c.Unique = false;
            if (!what.Checks)
                c.Check.clear();
            t.Columns << c;
        }
        if (what.Keys) {
            QList<int> lengths;
            const QStringList key = TablePrimaryKey(source, &lengths);
            SetTablePrimaryKey(t, key, lengths);
        }
        if (what.Keys)
            for (TSDIndex ix : source.Indexes) {
                if (what.OwnIndexNames)
                    ix.Name = t.Name + QLatin1Char('_') + ix.Columns.join(QLatin1Char('_')) + QStringLiteral("_idx");
                t.Indexes << ix;
            }
        if (what.Checks)
            t.Checks << source.Checks;
    }

    // PostgreSQL's LIKE j [INCLUDING x | EXCLUDING x ...] in a column list: j's columns in its place.
    void ReadLike(TSDTable &t)
    {
        const QString from = TakeName();
        TCopied what;
        what.OwnIndexNames = true;
        while (PeekIs("INCLUDING") || PeekIs("EXCLUDING")) {
            const bool on = Is(Take(), "INCLUDING");
            const TToken option = Take();
            const bool all = Is(option, "ALL");
            if (all || Is(option, "DEFAULTS") || Is(option, "IDENTITY"))
                what.Defaults = on;
            if (all || Is(option, "INDEXES"))
                what.Keys = on;
            if (all || Is(option, "CONSTRAINTS"))
                what.Checks = on;
        }
        CopyColumns(t, from, what);
        SkipToEndOfItem();
    }

    // PostgreSQL's INHERITS (p, ...): each parent's columns come first, in its order, with their
    // defaults, NOT NULL and checks but without their keys; a column the table names again
    // merges with the parent's.
    void ReadInherits(TSDTable &t)
    {
        QList<TSDColumn> own = t.Columns;
        t.Columns.clear();
        for (const QString &parent : TakeNameList()) {
            const int j = FindTable(parent);
            if (j < 0 || &Schema.Tables[j] == &t)
                continue;
            for (TSDColumn c : Schema.Tables[j].Columns) {
                if (FindTableColumn(t, c.Name) >= 0)
                    continue;
                c.PrimaryKey = c.Unique = false;
                const auto mine = std::find_if(own.begin(), own.end(), [&](const TSDColumn &o) { return SameNameAscii(o.Name, c.Name); });
                if (mine != own.end()) {
                    const bool notNull = !c.Nullable;
                    c = *mine;
                    own.erase(mine);
                    c.Nullable = c.Nullable && !notNull;
                }
                t.Columns << c;
            }
            t.Checks << Schema.Tables[j].Checks;
        }
        t.Columns << own;
    }

    // A new table of the design, placed in the next cell of a grid four wide.
    TSDTable &AddTable(const QString &name)
    {
        TSDTable table;
        table.Name = name;
        const int n = int(Schema.Tables.size());
        table.X = 40 + 260 * (n % 4);
        table.Y = 40 + 200 * (n / 4);
        Schema.Tables << table;
        NoteTable(n);
        return Schema.Tables.last();
    }

    // PostgreSQL's CREATE TABLE c PARTITION OF p [(options)] FOR VALUES ... | DEFAULT: c has
    // p's columns with their defaults, NOT NULL and checks, and copies of p's keys, unique
    // indexes and foreign keys, as the engine makes them for a partition; the list may add
    // options to those columns and constraints of its own.
    void ReadPartitionOf(const QString &name)
    {
        Take();
        if (!TakeIf("OF"))
            return;
        const int parent = FindTable(TakeName());
        if (parent < 0)
            return;
        TSDTable &t = AddTable(name);
        CopyColumns(t, Schema.Tables[parent].Name, {true, true, true, true});
        const QList<TSDForeignKey> keys = Schema.ForeignKeys;
        for (TSDForeignKey k : keys)
            if (SameNameAscii(k.SourceTable, Schema.Tables[parent].Name)) {
                // A name the reader made for an unnamed key follows the partition, so the two stay apart.
                if (k.Name == QStringLiteral("fk_") + k.SourceTable + QLatin1Char('_') + k.TargetTable)
                    k.Name = QStringLiteral("fk_") + t.Name + QLatin1Char('_') + k.TargetTable;
                k.SourceTable = t.Name;
                Schema.ForeignKeys << k;
            }
        if (TakeIf("(")) {
            while (true) {
                const TToken tok = Take();
                if (tok.IsEnd() || Is(tok, ")"))
                    break;
                if (Is(tok, ","))
                    continue;
                if (Is(tok, "CONSTRAINT") || Is(tok, "PRIMARY") || Is(tok, "UNIQUE") || Is(tok, "CHECK") || Is(tok, "FOREIGN")) {
                    ReadTableConstraint(t, tok);
                    continue;
                }
                const int col = FindTableColumn(t, tok.Text);
                if (col < 0) {
                    SkipToEndOfItem();
                    continue;
                }
                if (PeekIs("WITH")) {
                    Take();
                    TakeIf("OPTIONS");
                }
                TSDColumn c = t.Columns[col];
                ReadColumnOptions(t, c);
                t.Columns[col] = c;
            }
        }
        ReadTableOptions(t);
    }

    static bool IsTextType(TSDColumnType type)
    {
        return type == ctChar || type == ctVarChar || type == ctText || type == ctNChar || type == ctNVarChar || type == ctNText;
    }

    // The name MySQL gives an unnamed index: its first column's, with _2, _3... when the table holds that name.
    static QString MySqlIndexName(const TSDTable &t, const QString &column)
    {
        const auto taken = [&t](const QString &n) {
            return std::any_of(t.Indexes.cbegin(), t.Indexes.cend(), [&](const TSDIndex &ix) { return SameNameAscii(ix.Name, n); }) ||
                   SameNameAscii(n, QStringLiteral("PRIMARY"));
        };
        QString name = column;
        for (int i = 2; taken(name); ++i)
            name = column + QLatin1Char('_') + QString::number(i);
        return name;
    }

    // MySQL's index lines in a table: KEY / INDEX [name] [USING x] (cols), and
    // FULLTEXT / SPATIAL ones. A column may be named key (an ordinary word on
    // PostgreSQL): that one goes on with a type, not with "(" or a name.
    bool IsIndexLine(const TToken &tok) const
    {
        if (Is(tok, "FULLTEXT") || Is(tok, "SPATIAL"))
            return true;
        if (!Is(tok, "KEY") && !Is(tok, "INDEX"))
            return false;
        qsizetype p = Pos;
        const TToken next = ReadToken(S, p);
        if (Is(next, "(") || next.Quoted)
            return true;
        const TToken after = ReadToken(S, p);
        int length = 0, precision = 0, scale = 0;
        QString custom;
        const bool typeName = ColumnTypeFromSQL(next.Text, length, precision, scale, custom) != ctCustom;
        return !typeName && (Is(after, "(") || Is(after, "USING"));
    }

    void ReadTableIndex(TSDTable &t, const TToken &kind)
    {
        // A full-text or spatial index is no plain index: written back as one it would fail or differ.
        if (Is(kind, "FULLTEXT") || Is(kind, "SPATIAL")) {
            SkipToEndOfItem();
            return;
        }
        TSDIndex ix;
        if (!PeekIs("(") && !PeekIs("USING"))
            ix.Name = Take().Text;
        if (TakeIf("USING"))
            Take();
        bool expression = false;
        ix.Columns = TakeNameList(&ix.Lengths, &expression);
        if (expression)
            ix.Columns.clear();
        if (ix.Name.isEmpty())
            ix.Name = ix.Lengths.isEmpty() ? QStringLiteral("IX_") + t.Name + QLatin1Char('_') + ix.Columns.join(QLatin1Char('_'))
                                           : MySqlIndexName(t, ix.Columns.value(0));
        if (!ix.Columns.isEmpty())
            t.Indexes << ix;
        SkipToEndOfItem();
    }

    // What follows the closing parenthesis up to the ";": only a table comment is kept.
    void ReadTableOptions(TSDTable &t)
    {
        while (true) {
            const TToken tok = Peek();
            if (tok.IsEnd() || Is(tok, ";") || Is(tok, "CREATE") || Is(tok, "ALTER"))
                return;
            Take();
            if (tok.Quoted)
                continue;
            if (Is(tok, "INHERITS")) {
                ReadInherits(t);
                continue;
            }
            const QString up = tok.Text.toUpper();
            if (up == QLatin1String("COMMENT") || up == QLatin1String("COMMENT=")) {
                TakeIf("=");
                const TToken lit = Peek();
                if (lit.Text.startsWith(QLatin1Char('\'')))
                    t.Comment = Unquote(Take().Text, true);
            } else if (up.startsWith(QLatin1String("COMMENT='"))) {
                t.Comment = Unquote(tok.Text.mid(8), true);
            }
        }
    }

    void ReadTableConstraint(TSDTable &t, TToken kind)
    {
        QString name;
        if (Is(kind, "CONSTRAINT")) {
            name = Take().Text;
            kind = Take();
        }
        // MySQL writes an index type before the columns too: PRIMARY KEY USING BTREE (a, b).
        auto indexType = [this] {
            if (TakeIf("USING"))
                Take();
        };
        if (Is(kind, "PRIMARY")) {
            TakeIf("KEY");
            indexType();
            // MySQL lets an index name stand there too, and keeps it to itself.
            if (!PeekIs("(") && !Peek().IsEnd() && !PeekIs(",") && !PeekIs(")")) {
                Take();
                indexType();
            }
            QList<int> lengths;
            const QStringList cols = TakeNameList(&lengths);
            SetTablePrimaryKey(t, cols, lengths);
        } else if (Is(kind, "UNIQUE")) {
            if (!TakeIf("KEY"))
                TakeIf("INDEX");
            if (PeekIs("NULLS")) {
                Take();
                TakeIf("NOT");
                TakeIf("DISTINCT");
            }
            indexType();
            if (!PeekIs("(")) {
                const TToken own = Take(); // MySQL's index name, the one the engine keeps
                if (name.isEmpty())
                    name = own.Text;
                indexType();
            }
            QList<int> lengths;
            bool expression = false;
            const QStringList cols = TakeNameList(&lengths, &expression);
            const int i = cols.size() == 1 && lengths.isEmpty() && !expression ? FindTableColumn(t, cols[0]) : -1;
            if (i >= 0) {
                t.Columns[i].Unique = true;
            } else if (!cols.isEmpty() && !expression) {
                TSDIndex ix;
                // Only MySQL indexes a prefix, and it names an unnamed index after its first column.
                ix.Name = !name.isEmpty()     ? name
                          : lengths.isEmpty() ? QStringLiteral("UQ_") + t.Name + QLatin1Char('_') + cols.join(QLatin1Char('_'))
                                              : MySqlIndexName(t, cols[0]);
                ix.Unique = true;
                ix.Columns = cols;
                ix.Lengths = lengths;
                t.Indexes << ix;
            }
        } else if (Is(kind, "CHECK")) {
            if (TakeIf("(")) {
                const QString expr = TakeGroupText();
                // The designer's own column checks come back to their column.
                const QString prefix = QStringLiteral("CHK_") + t.Name + QLatin1Char('_');
                const int i = name.startsWith(prefix) ? FindTableColumn(t, name.mid(prefix.size())) : -1;
                if (i >= 0 && t.Columns[i].Check.isEmpty()) {
                    t.Columns[i].Check = expr;
                } else {
                    TSDCheck ck;
                    ck.Name = name.isEmpty() ? QStringLiteral("CHK_") + t.Name + QLatin1Char('_') + QString::number(t.Checks.size() + 1)
                                             : name;
                    ck.Expression = expr;
                    t.Checks << ck;
                }
            }
        } else if (Is(kind, "FOREIGN")) {
            TakeIf("KEY");
            TSDForeignKey k;
            k.SourceTable = t.Name;
            k.SourceColumns = TakeNameList();
            if (TakeIf("REFERENCES")) {
                TakeReference(k);
                k.Name = name.isEmpty() ? QStringLiteral("fk_") + k.SourceTable + QLatin1Char('_') + k.TargetTable : name;
                Schema.ForeignKeys << k;
            }
        }
        SkipToEndOfItem();
    }

    void ReadType(TSDColumn &c)
    {
        const TToken typeTok = Peek();
        if (typeTok.IsEnd() || Is(typeTok, ",") || Is(typeTok, ")")) {
            c.Type = ctCustom;
            return;
        }
        Take();
        QString typeName = typeTok.Text;
        const QString up = typeName.toUpper();
        if (!typeTok.Quoted) {
            if (up == QLatin1String("DOUBLE")) {
                TakeIf("PRECISION");
            } else if ((up == QLatin1String("CHARACTER") || up == QLatin1String("CHAR")) && TakeIf("VARYING")) {
                typeName = QStringLiteral("VARCHAR");
            } else if (up == QLatin1String("NATIONAL")) {
                const TToken second = Take();
                typeName = TakeIf("VARYING") ? QStringLiteral("NVARCHAR") : QStringLiteral("NCHAR");
                Q_UNUSED(second);
            } else if ((up == QLatin1String("TIMESTAMP") || up == QLatin1String("TIME")) && (PeekIs("WITH") || PeekIs("WITHOUT"))) {
                const bool with = Is(Take(), "WITH");
                TakeIf("TIME");
                TakeIf("ZONE");
                if (with && up == QLatin1String("TIMESTAMP"))
                    typeName = QStringLiteral("TIMESTAMPTZ");
            } else if (up == QLatin1String("BLOB") && TakeIf("SUB_TYPE")) {
                const TToken sub = Take();
                if (Is(sub, "TEXT") || Is(sub, "1"))
                    typeName = QStringLiteral("TEXT");
            }
        }
        int length = 255, precision = 10, scale = 0;
        QString custom;
        c.Type = ColumnTypeFromSQL(typeName, length, precision, scale, custom);
        // The serial types are integers that generate their values.
        if (!typeTok.Quoted && c.Type == ctCustom) {
            static const QStringList serials = {QStringLiteral("SERIAL"), QStringLiteral("SERIAL4"), QStringLiteral("BIGSERIAL"),
                                                QStringLiteral("SERIAL8"), QStringLiteral("SMALLSERIAL"), QStringLiteral("SERIAL2")};
            const qsizetype si = serials.indexOf(up);
            if (si >= 0 && Rules.Serials == srNumbered) {
                c.Type = si < 2 ? ctInteger : si < 4 ? ctBigInt : ctSmallInt;
                c.AutoIncrement = true;
                c.Nullable = false; // the engine makes a serial NOT NULL, key or not
                custom.clear();
            } else if (si == 0 && Rules.Serials == srMySql) {
                c.Type = ctBigInt;
                c.AutoIncrement = c.Unique = true;
                c.Nullable = false;
                custom.clear();
            } else if (si >= 0 && Rules.Serials == srPlain) {
                // A name holding none of INT, CHAR, CLOB, TEXT, BLOB, REAL, FLOA, DOUB: numeric affinity.
                c.Type = ctNumeric;
                custom.clear();
            }
        }
        c.Length = length;
        c.Precision = precision;
        c.Scale = scale;
        c.CustomType = custom;
        if (!PeekIs("("))
            return;
        Take();
        // The whole group, however many values it holds (ENUM('a','b','c'), SET(...)).
        const QString group = TakeGroupText();
        const QStringList args = group.split(QLatin1Char(','));
        const QString size = args.value(0).trimmed();
        bool ok = false;
        const int n = size.toInt(&ok);
        if (ok) {
            c.Length = n;
            c.Precision = n;
        }
        const bool max = size.compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0;
        if (args.size() > 1) {
            bool scaleOk = false;
            const int sc = args[1].trimmed().toInt(&scaleOk);
            c.Scale = scaleOk ? sc : 0;
        }
        if (c.Type == ctCustom) {
            // An unknown type keeps its arguments in its own text, as written.
            c.CustomType += QLatin1Char('(') + group + QLatin1Char(')');
            c.Length = 255;
            c.Precision = 10;
            c.Scale = 0;
        } else if (max && (c.Type == ctVarChar || c.Type == ctNVarChar)) {
            c.Type = ctText;
        } else if (c.Type == ctTinyInt && ok && n == 1) {
            c.Type = ctBoolean; // MySQL writes its BOOLEAN so
        } else if (c.Type == ctFloat && ok && n > 24) {
            c.Type = ctDouble;
        }
    }

    // The default's text as written: its first token, then every token up to
    // the next column option, "," or ")" at nesting 0, so casts and words of
    // several parts ('a'::character varying) stay whole.
    QString TakeDefault()
    {
        static const char *const Options[] = {"NOT", "NULL", "PRIMARY", "UNIQUE", "CHECK", "REFERENCES", "CONSTRAINT", "COLLATE",
                                              "COMMENT", "ON", "GENERATED", "AUTO_INCREMENT", "AUTOINCREMENT", "IDENTITY"};
        SkipBlanks(S, Pos);
        const qsizetype begin = Pos;
        qsizetype end = Pos;
        int depth = 0;
        for (bool first = true;; first = false) {
            qsizetype p = Pos;
            const TToken t = ReadToken(S, p);
            if (t.IsEnd() || (depth == 0 && (Is(t, ",") || Is(t, ")") || Is(t, ";"))))
                break;
            if (depth == 0 && !first &&
                std::any_of(std::begin(Options), std::end(Options), [&](const char *o) { return Is(t, o); }))
                break;
            Pos = end = p;
            if (Is(t, "("))
                ++depth;
            else if (Is(t, ")"))
                --depth;
        }
        return S.mid(begin, end - begin).trimmed();
    }

    // A default as the engine stores it for the column's type.
    QString StoredDefault(const TSDColumn &c, const QString &value) const
    {
        // A whole number as a text column's default is stored as its text ('0' for DEFAULT 00) by every engine.
        if (IsTextType(c.Type)) {
            bool whole = false;
            const qlonglong n = value.toLongLong(&whole);
            if (whole && !value.contains(QLatin1Char(' ')))
                return QLatin1Char('\'') + QString::number(n) + QLatin1Char('\'');
        }
        if (Rules.NumberMoments && IsMomentType(c.Type))
            return MySqlMomentOfNumber(c.Type == ctDate ? TTypeClass::Date : c.Type == ctTime ? TTypeClass::Time : TTypeClass::Timestamp, value);
        return value;
    }

    void ReadColumn(TSDTable &t, const TToken &nameTok)
    {
        TSDColumn c;
        c.Name = nameTok.Text;
        c.Nullable = true;
        ReadType(c);
        ReadColumnOptions(t, c);
        // UNIQUE beside PRIMARY KEY on one column makes no index of its own on either server engine.
        if (c.PrimaryKey)
            c.Unique = false;
        if (!c.Name.isEmpty())
            t.Columns << c;
    }

    // What follows a column's type up to the end of its item: NOT NULL, DEFAULT, keys, checks...
    void ReadColumnOptions(TSDTable &t, TSDColumn &c)
    {
        while (true) {
            const TToken o = Peek();
            if (o.IsEnd() || Is(o, ",") || Is(o, ")") || Is(o, ";"))
                break;
            Take();
            if (Is(o, "NOT")) {
                Take();
                c.Nullable = false;
            } else if (Is(o, "NULL")) {
                c.Nullable = true;
            } else if (Is(o, "DEFAULT")) {
                c.DefaultValue = StoredDefault(c, TakeDefault());
                // A sequence's next value numbers the rows, as it does set by ALTER COLUMN ... SET DEFAULT
                // (the call stays until the whole text tells whether the column takes NULL).
                if (c.DefaultValue.startsWith(QLatin1String("nextval("), Qt::CaseInsensitive))
                    c.AutoIncrement = true;
            } else if (Is(o, "PRIMARY")) {
                Take();
                c.PrimaryKey = true;
                c.Nullable = false;
            } else if (Is(o, "UNIQUE")) {
                c.Unique = true;
                TakeIf("KEY");
            } else if (Is(o, "SERIAL") && PeekIs("DEFAULT")) {
                // MySQL's SERIAL DEFAULT VALUE: NOT NULL AUTO_INCREMENT UNIQUE.
                Take();
                TakeIf("VALUE");
                c.AutoIncrement = c.Unique = true;
                c.Nullable = false;
            } else if (Is(o, "AUTO_INCREMENT") || Is(o, "AUTOINCREMENT") || Is(o, "SERIAL") || Is(o, "BIGSERIAL")) {
                c.AutoIncrement = true;
            } else if (Is(o, "IDENTITY")) {
                c.AutoIncrement = true;
                c.Nullable = false;
                if (TakeIf("("))
                    TakeGroupBody();
            } else if (Is(o, "GENERATED")) {
                // Only an identity generates values; GENERATED ... AS (expr) is a computed column.
                int depth = 0;
                while (true) {
                    const TToken g = Peek();
                    if (g.IsEnd() || (depth == 0 && (Is(g, ",") || Is(g, ")") || Is(g, ";"))))
                        break;
                    Take();
                    if (Is(g, "IDENTITY")) {
                        c.AutoIncrement = true;
                        c.Nullable = false; // an identity is NOT NULL without saying so
                    }
                    else if (Is(g, "("))
                        ++depth;
                    else if (Is(g, ")"))
                        --depth;
                }
            } else if (Is(o, "REFERENCES")) {
                TSDForeignKey k;
                k.SourceTable = t.Name;
                k.SourceColumns << c.Name;
                TakeReference(k);
                k.Name = QStringLiteral("fk_") + t.Name + QLatin1Char('_') + k.TargetTable;
                Schema.ForeignKeys << k;
            } else if (Is(o, "CHECK")) {
                if (TakeIf("("))
                    c.Check = TakeGroupText();
            } else if (Is(o, "CONSTRAINT") || Is(o, "COLLATE") || Is(o, "CHARSET")) {
                Take();
            } else if (Is(o, "CHARACTER")) {
                TakeIf("SET");
                const TToken cs = Take();
                if (cs.Text.startsWith(QLatin1String("UTF8"), Qt::CaseInsensitive)) {
                    if (c.Type == ctChar)
                        c.Type = ctNChar;
                    else if (c.Type == ctVarChar)
                        c.Type = ctNVarChar;
                    else if (c.Type == ctText)
                        c.Type = ctNText;
                }
            } else if (Is(o, "UNSIGNED") || Is(o, "SIGNED") || Is(o, "ZEROFILL") || Is(o, "BINARY")) {
                // part of the type on MySQL (BINARY: the binary collation of a text); the designer has no unsigned types.
                // MySQL's BOOLEAN is a signed TINYINT(1): an unsigned one is a small number.
                if (c.Type == ctBoolean && (Is(o, "UNSIGNED") || Is(o, "ZEROFILL")))
                    c.Type = ctTinyInt;
            } else if (Is(o, "COMMENT")) {
                if (Peek().Text.startsWith(QLatin1Char('\'')))
                    c.Comment = Unquote(Take().Text, true);
            } else if (o.Quoted && std::all_of(o.Text.cbegin(), o.Text.cend(), [](QChar d) { return d.isDigit(); })) {
                // PostgreSQL's [] or [n] after the type makes it an array; the options go on after it.
            } else {
                // Anything else (ON UPDATE ..., a storage clause) belongs to this column still.
                SkipToEndOfItem();
            }
        }
    }
};

struct TSqlTypeRow {
    TSDColumnType Type;
    const char *Names[6];
    int SetLength;    // -1: untouched
    bool SetNumeric;  // precision 10, scale 0
};

constexpr TSqlTypeRow SqlTypes[] = {
    {ctInteger, {"INT", "INTEGER", "INT4"}, -1, false},
    {ctBigInt, {"BIGINT", "INT8"}, -1, false},
    {ctSmallInt, {"SMALLINT", "INT2"}, -1, false},
    {ctTinyInt, {"TINYINT"}, -1, false},
    {ctNumeric, {"NUMERIC"}, -1, true},
    {ctDecimal, {"DECIMAL"}, -1, true},
    {ctFloat, {"FLOAT", "FLOAT4"}, -1, false},
    {ctDouble, {"DOUBLE", "FLOAT8"}, -1, false},
    {ctReal, {"REAL"}, -1, false},
    {ctChar, {"CHAR"}, 1, false},
    {ctVarChar, {"VARCHAR", "CHARACTER VARYING"}, 255, false},
    {ctText, {"TEXT", "CLOB", "LONGTEXT"}, -1, false},
    {ctNChar, {"NCHAR"}, 1, false},
    {ctNVarChar, {"NVARCHAR"}, 255, false},
    {ctNText, {"NTEXT"}, -1, false},
    {ctDate, {"DATE"}, -1, false},
    {ctTime, {"TIME"}, -1, false},
    {ctDateTime, {"DATETIME", "SMALLDATETIME"}, -1, false},
    // A TIMESTAMP without time zone is a date and time, as the generator writes ctDateTime.
    {ctDateTime, {"TIMESTAMP"}, -1, false},
    {ctTimestamp, {"TIMESTAMPTZ", "DATETIMEOFFSET"}, -1, false},
    {ctBoolean, {"BOOLEAN", "BOOL", "BIT"}, -1, false},
    {ctBlob, {"BLOB", "BYTEA", "BINARY", "VARBINARY", "IMAGE"}, -1, false},
    {ctGuid, {"UUID", "UNIQUEIDENTIFIER"}, -1, false},
    {ctJson, {"JSON", "JSONB"}, -1, false},
};

} // namespace

QString NextSQLToken(const QString &text, qsizetype &pos) { return ReadToken(text, pos).Text; }

TSDColumnType ColumnTypeFromSQL(const QString &typeName, int &length, int &precision, int &scale, QString &customType)
{
    const QString up = typeName.toUpper();
    for (const TSqlTypeRow &row : SqlTypes)
        for (const char *n : row.Names) {
            if (!n)
                break;
            if (up != QLatin1String(n))
                continue;
            if (row.SetLength >= 0)
                length = row.SetLength;
            if (row.SetNumeric) {
                precision = 10;
                scale = 0;
            }
            return row.Type;
        }
    customType = typeName;
    return ctCustom;
}

bool SchemaFromDDL(const QString &text, TSDSchema &schema, std::optional<TSQLDialect> dialect)
{
    schema.Tables.clear();
    schema.ForeignKeys.clear();
    const TDDLReadRules rules = RulesOf(dialect);
    TDDLReader(text, schema, rules).Run();
    // MySQL keeps a prefix as long as its CHAR or VARCHAR column as the whole column.
    for (TSDTable &t : schema.Tables)
        for (TSDIndex &ix : t.Indexes) {
            for (int i = 0; i < ix.Lengths.size() && i < ix.Columns.size(); ++i) {
                const int c = FindTableColumn(t, ix.Columns[i]);
                const TSDColumnType type = c >= 0 ? t.Columns[c].Type : ctCustom;
                if ((type == ctChar || type == ctVarChar || type == ctNChar || type == ctNVarChar) && t.Columns[c].Length == ix.Lengths[i])
                    ix.Lengths[i] = 0;
            }
            if (std::all_of(ix.Lengths.cbegin(), ix.Lengths.cend(), [](int n) { return n == 0; }))
                ix.Lengths.clear();
        }
    for (TSDTable &t : schema.Tables) {
        QList<int> lengths;
        const QStringList key = TablePrimaryKey(t, &lengths);
        for (int i = 0; i < lengths.size(); ++i) {
            const TSDColumn &c = t.Columns[FindTableColumn(t, key[i])];
            if ((c.Type == ctChar || c.Type == ctVarChar || c.Type == ctNChar || c.Type == ctNVarChar) && c.Length == lengths[i])
                lengths[i] = 0;
        }
        SetTablePrimaryKey(t, key, lengths);
    }
    // A column that takes NULL only draws its default from a sequence, which no identity does; the
    // sequence numbers the others.
    for (TSDTable &t : schema.Tables) {
        const QStringList key = TablePrimaryKey(t);
        for (TSDColumn &c : t.Columns) {
            if (!c.AutoIncrement || !c.DefaultValue.startsWith(QLatin1String("nextval("), Qt::CaseInsensitive))
                continue;
            if (c.Nullable && !c.PrimaryKey && !key.contains(c.Name, Qt::CaseInsensitive))
                c.AutoIncrement = false;
            else
                c.DefaultValue.clear();
        }
    }
    // REFERENCES p without columns names p's primary key.
    for (TSDForeignKey &k : schema.ForeignKeys) {
        if (!k.TargetColumns.isEmpty())
            continue;
        const auto target = std::find_if(schema.Tables.cbegin(), schema.Tables.cend(),
                                         [&](const TSDTable &t) { return SameNameAscii(t.Name, k.TargetTable); });
        if (target != schema.Tables.cend())
            k.TargetColumns = TablePrimaryKey(*target);
    }
    // A MySQL dump lists the index its engine made for a foreign key as a KEY of
    // the key's name; adding the key makes it again, so a second one would clash.
    for (TSDTable &t : schema.Tables)
        t.Indexes.removeIf([&](const TSDIndex &ix) {
            return !ix.Unique && std::any_of(schema.ForeignKeys.cbegin(), schema.ForeignKeys.cend(), [&](const TSDForeignKey &k) {
                       return SameNameAscii(k.SourceTable, t.Name) && SameNameAscii(k.Name, ix.Name) && k.SourceColumns == ix.Columns;
                   });
        });
    return !schema.Tables.isEmpty();
}

namespace {

// The content of each complete ``` block (the fence line's language tag passed
// over), each followed by a line feed; the whole text when no block closes.
QString FencedBlocks(const QString &text)
{
    const QLatin1String fence("```");
    QString blocks;
    bool any = false;
    for (qsizetype open = text.indexOf(fence); open >= 0;) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), open + 3);
        if (lf < 0)
            break;
        const qsizetype close = text.indexOf(fence, lf + 1);
        if (close < 0)
            break;
        blocks += text.mid(lf + 1, close - lf - 1) + QLatin1Char('\n');
        any = true;
        open = text.indexOf(fence, close + 3);
    }
    return any ? blocks : text;
}

// True when a word holds "--" or "/*" outside its literals: this reader takes
// them for part of the word, an engine for the start of a comment.
bool HoldsCommentOutsideLiterals(QStringView word)
{
    bool literal = false;
    for (qsizetype i = 0; i + 1 < word.size(); ++i) {
        if (word[i] == QLatin1Char('\''))
            literal = !literal;
        else if (!literal && ((word[i] == QLatin1Char('-') && word[i + 1] == QLatin1Char('-')) ||
                              (word[i] == QLatin1Char('/') && word[i + 1] == QLatin1Char('*'))))
            return true;
    }
    return false;
}

// True when a type, default or condition read from a script is one balanced
// phrase as this reader reads it back: every quote and comment closed within it,
// every parenthesis matched, no ";" and no control character. The designer writes
// such texts as they stand, so one that is not (a quote a damaged script never
// closes, brackets that cross parentheses) would swallow the lines and statements
// after it. A quote that runs over a line end is taken for such a swallow too.
// A type holds no back quote and no "," of its own; elsewhere a back quote quotes
// a name.
bool IsOnePhrase(const QString &t, bool isType)
{
    if (std::any_of(t.cbegin(), t.cend(), [](QChar c) {
            return c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t');
        }))
        return false;
    const qsizetype n = t.size();
    qsizetype pos = 0;
    int depth = 0;
    while (true) {
        // The reader passes over comments: one that does not end here would hide what the script puts after it.
        while (pos < n) {
            if (IsBlank(t[pos])) {
                ++pos;
            } else if (t[pos] == QLatin1Char('-') && pos + 1 < n && t[pos + 1] == QLatin1Char('-')) {
                pos = t.indexOf(QLatin1Char('\n'), pos);
                if (pos < 0)
                    return false;
            } else if (t[pos] == QLatin1Char('/') && pos + 1 < n && t[pos + 1] == QLatin1Char('*')) {
                pos = t.indexOf(QLatin1String("*/"), pos + 2);
                if (pos < 0)
                    return false;
                pos += 2;
            } else {
                break;
            }
        }
        if (pos >= n)
            return depth == 0;
        const qsizetype start = pos;
        const TToken tok = ReadToken(t, pos);
        if (tok.Open)
            return false;
        const QStringView span = QStringView(t).mid(start, pos - start);
        if (span.contains(QLatin1Char('\n')) || span.contains(QLatin1Char('\r')))
            return false;
        if (tok.Quoted || tok.Text.startsWith(QLatin1Char('$')))
            continue;
        if (HoldsCommentOutsideLiterals(span) || (isType && !span.startsWith(QLatin1Char('\'')) && span.contains(QLatin1Char('`'))))
            return false;
        if (tok.Text == QLatin1String(";") || (isType && depth == 0 && tok.Text == QLatin1String(","))) {
            return false;
        } else if (tok.Text == QLatin1String("(")) {
            ++depth;
        } else if (tok.Text == QLatin1String(")") && --depth < 0) {
            return false;
        }
    }
}

// A name that holds a control character (a NUL of a damaged file among them) is
// no engine's name, and a script written with it does not read back as it.
bool IsNameText(const QString &name)
{
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// Leaves out what is not one phrase: a column whose type is not, a default or
// condition that is not, an index or CHECK whose condition is not.
void DropSwallowedText(TSDTable &t)
{
    t.Columns.removeIf([](const TSDColumn &c) { return !IsOnePhrase(c.CustomType, true) || !IsNameText(c.Name); });
    for (TSDColumn &c : t.Columns) {
        if (!IsOnePhrase(c.DefaultValue, false))
            c.DefaultValue.clear();
        if (!IsOnePhrase(c.Check, false))
            c.Check.clear();
    }
    t.Indexes.removeIf([](const TSDIndex &i) { return !IsOnePhrase(i.Where, false); });
    t.Checks.removeIf([](const TSDCheck &c) { return !IsOnePhrase(c.Expression, false); });
}

} // namespace

bool DdlImportParse(TSDSchema &schema, const QString &text, std::optional<TSQLDialect> dialect)
{
    SchemaFromDDL(FencedBlocks(text), schema, dialect);
    for (TSDTable &t : schema.Tables)
        DropSwallowedText(t);
    // A table without columns is no table to design; its keys stay. A design
    // holds one table of a name: a script that creates it twice gives the first.
    QSet<QString> seen;
    schema.Tables.removeIf([&seen](const TSDTable &t) {
        if (t.Columns.isEmpty() || !IsNameText(t.Name) || seen.contains(t.Name))
            return true;
        seen.insert(t.Name);
        return false;
    });
    if (schema.Tables.isEmpty())
        return false;
    int x = 50, y = 50;
    for (TSDTable &t : schema.Tables) {
        t.X = x;
        t.Y = y;
        t.Width = 220;
        t.Collapsed = false;
        t.Color = SDDefaultTableColor;
        if (x <= 1350) {
            x += 250;
        } else {
            x = 50;
            y += 220;
        }
    }
    return true;
}

} // namespace qv
