#include "editor/exec/SQLExecScript.h"

#include "editor/exec/SQLExecErrorPlace.h"
#include "editor/exec/SQLExecStatement.h"
#include "editor/exec/SQLExecution.h"
#include "editor/exec/SQLExecutionSession.h"
#include "i18n/LanguageManager.h"
#include "platform/ConnectionNative.h"
#include "platform/PgCopy.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SafeFormat.h"
#include "platform/ScriptSplit.h"
#include "platform/ScriptSplitAhead.h"
#include "platform/ScriptText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>
#include <sqlite3.h>

namespace qv {

namespace {

TScriptSplitOptions EditorSplitOptions()
{
    // A statement is sent with the script's own line ends, as the engines'
    // clients send it: the engines keep the text of routines and views as sent.
    TScriptSplitOptions options;
    options.KeepComments = true;
    options.GoInEveryDialect = true;
    return options;
}

// Moves a statement's place in its script to the editor's place of the script.
void MoveToOrigin(TScriptStatement &s, TScriptOrigin origin)
{
    if (s.TextLine < 1)
        return;
    if (s.TextLine == 1)
        s.TextColumn += origin.Column;
    s.TextLine += origin.Line - 1;
}

} // namespace

std::vector<TScriptStatement> SplitScriptStatements(const QString &script, TSQLDialect d)
{
    return SplitSqlScript(script, d, EditorSplitOptions());
}

bool HoldsScriptStatement(const QString &script, TSQLDialect d)
{
    TScriptStatementStream stream(script, d, EditorSplitOptions());
    TScriptStatement first;
    return stream.Next(first);
}

std::shared_ptr<TScriptSplitAhead> SplitScriptAhead(const QString &script, TSQLDialect d)
{
    return std::make_shared<TScriptSplitAhead>(script, d, EditorSplitOptions());
}

void PlaceScriptStatements(const QString &script, std::vector<TScriptStatement> &statements, int originLine, int originColumn)
{
    // The statements come in order, each the script's own text: each is looked for
    // a little past the one before, so the whole walk reads the script once.
    int from = 0, line = originLine, lineStart = -originColumn;
    auto advance = [&](int to) {
        for (int i = from; i < to; ++i)
            if (script[i] == QLatin1Char('\n')) {
                ++line;
                lineStart = i + 1;
            }
        from = to;
    };
    for (TScriptStatement &s : statements) {
        if (s.Text.isEmpty())
            continue;
        const int window = int(s.Text.size()) + 65536;
        const int at = int(QStringView(script).mid(from, window).indexOf(s.Text));
        if (at < 0) {
            // Not the script's text as it stands: its first line of code is the best known place.
            s.TextLine = originLine + s.Line - 1;
            s.TextColumn = 1;
            continue;
        }
        advance(from + at);
        s.TextLine = line;
        s.TextColumn = from - lineStart + 1;
        advance(from + int(s.Text.size()));
    }
}

QStringList SplitScript(const QString &script, TSQLDialect d)
{
    QStringList out;
    std::vector<TScriptStatement> statements = SplitScriptStatements(script, d);
    out.reserve(qsizetype(statements.size()));
    for (TScriptStatement &s : statements)
        out << std::move(s.Text);
    return out;
}

QString ScriptSummaryText(const TScriptSummary &s)
{
    if (s.Lost)
        return Fmt(Tr(QStringLiteral("editor.script.lost")), s.Ok + s.Errors, s.Ok + s.Errors + s.Skipped + s.ClientSkipped,
                   s.Skipped) + QStringLiteral(", ") + ElapsedText(s.ElapsedMs);
    QString text = QStringLiteral("Script done: %1 OK, %2 error(s)").arg(s.Ok).arg(s.Errors);
    if (s.ClientSkipped > 0)
        text += Fmt(Tr(QStringLiteral("editor.script.client_skipped_n")), s.ClientSkipped);
    if (s.Stopped > 0)
        text += Fmt(Tr(QStringLiteral("editor.script.stopped_n")), s.Stopped);
    if (s.Skipped > 0)
        text += Fmt(Tr(QStringLiteral("editor.script.not_run_n")), s.Skipped);
    return text + QStringLiteral(", ") + ElapsedText(s.ElapsedMs);
}

namespace {

// The SQLite handle behind a connection of the SQLite driver, or null.
sqlite3 *SqliteHandle(QSqlDatabase db)
{
    if (!db.isValid() || DialectOfQtDriver(db.driverName()) != sdSQLite)
        return nullptr;
    return static_cast<sqlite3 *>(NativeHandle(db, "sqlite3*"));
}

void *PgConn(QSqlDatabase db)
{
    return NativeHandle(db, "PGconn*");
}

enum class TNativeRun { Ok, Failed, NotHandled };

// Runs one statement straight on the SQLite handle, as the driver would, but
// without its result object for every statement: a script of many small
// statements spends most of its time there. The bytes go as the script holds
// them, as the command line sends them. Texts the driver would refuse (more
// than one statement) are left to it so the message stays its own.
TNativeRun RunOnSqlite(sqlite3 *lite, const QByteArray &sql, QSqlError &error)
{
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    // The length counts the terminating NUL: without it SQLite copies the text first.
    int rc = sqlite3_prepare_v2(lite, sql.constData(), int(sql.size()) + 1, &stmt, &tail);
    if (rc != SQLITE_OK) {
        error = QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to execute statement"),
                          QString::fromUtf8(sqlite3_errmsg(lite)), QSqlError::StatementError, QString::number(rc));
        sqlite3_finalize(stmt);
        return TNativeRun::Failed;
    }
    if (tail) {
        const char *end = sql.constData() + sql.size();
        while (tail < end && (*tail == ' ' || *tail == '\n' || *tail == '\r' || *tail == '\t'))
            ++tail;
        if (tail < end && !QString::fromUtf8(tail, end - tail).trimmed().isEmpty()) {
            sqlite3_finalize(stmt);
            return TNativeRun::NotHandled;
        }
    }
    if (!stmt)
        return TNativeRun::Ok; // nothing but blanks and comments
    // Every row is stepped through, as the command line reads them: the
    // functions a query calls run to its end.
    do
        rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_reset(stmt);
        error = QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                          QString::fromUtf8(sqlite3_errmsg(lite)), QSqlError::ConnectionError, QString::number(code));
        sqlite3_finalize(stmt);
        return TNativeRun::Failed;
    }
    sqlite3_finalize(stmt);
    return TNativeRun::Ok;
}

// Whether the connection's client library takes a statement's bytes as they stand.
bool SendsBytes(QSqlDatabase db)
{
    return SqliteHandle(db) || PgConn(db) || NativeHandle(db, "MYSQL*");
}

// The words of a psql command after its name: plain, 'quoted' or "quoted".
QStringList PsqlArguments(const QString &line)
{
    QStringList out;
    qsizetype i = line.indexOf(QLatin1Char(' '));
    const qsizetype n = line.size();
    while (i >= 0 && i < n) {
        while (i < n && line[i].isSpace())
            ++i;
        if (i >= n)
            break;
        QString word;
        if (line[i] == QLatin1Char('\'') || line[i] == QLatin1Char('"')) {
            const QChar q = line[i++];
            while (i < n) {
                if (line[i] == q && i + 1 < n && line[i + 1] == q) {
                    word += q;
                    i += 2;
                } else if (line[i] == q) {
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
        } else {
            while (i < n && !line[i].isSpace())
                word += line[i++];
        }
        out << word;
    }
    return out;
}

// The value of key in a connection string (key=value key='va''lue').
QString ConnInfoValue(const QString &info, const QString &key, bool *other)
{
    QString value;
    qsizetype i = 0;
    const qsizetype n = info.size();
    while (i < n) {
        while (i < n && info[i].isSpace())
            ++i;
        const qsizetype eq = info.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString k = info.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && info[i].isSpace())
            ++i;
        QString v;
        if (i < n && info[i] == QLatin1Char('\'')) {
            for (++i; i < n && info[i] != QLatin1Char('\''); ++i)
                v += info[i] == QLatin1Char('\\') && i + 1 < n ? info[++i] : info[i];
            ++i;
        } else {
            while (i < n && !info[i].isSpace())
                v += info[i++];
        }
        if (k == key)
            value = v;
        else
            *other = true;
    }
    return value;
}

TClientCommandRun PsqlCommand(QSqlDatabase db, const TScriptStatement &st, TScriptClientState &state)
{
    TClientCommandRun r;
    const QString &name = st.Argument;
    const QStringList args = PsqlArguments(st.Text);
    auto fail = [&](const QString &text) {
        r.Ok = false;
        r.Text = text;
        return r;
    };
    auto done = [&](const QString &text) {
        r.Text = text;
        return r;
    };
    if (!state.RestrictKey.isEmpty() && name != QLatin1String("unrestrict"))
        return fail(Fmt(Tr(QStringLiteral("editor.script.psql_restricted")), st.Text));
    if (name == QLatin1String("restrict")) {
        if (args.isEmpty())
            return fail(Fmt(Tr(QStringLiteral("editor.script.psql_no_argument")), st.Text));
        state.RestrictKey = args.first();
        return done(Fmt(Tr(QStringLiteral("editor.script.restrict_on")), st.Text));
    }
    if (name == QLatin1String("unrestrict")) {
        if (state.RestrictKey.isEmpty())
            return fail(Fmt(Tr(QStringLiteral("editor.script.unrestrict_none")), st.Text));
        if (args.value(0) != state.RestrictKey)
            return fail(Fmt(Tr(QStringLiteral("editor.script.unrestrict_wrong")), st.Text));
        state.RestrictKey.clear();
        return done(Fmt(Tr(QStringLiteral("editor.script.restrict_off")), st.Text));
    }
    if (name == QLatin1String("set") && args.value(0) == QLatin1String("ON_ERROR_STOP")) {
        // psql takes a prefix of on, off, true, false, yes, no, or 1 and 0; no value is on.
        const QString v = args.mid(1).join(QString()).toLower();
        const auto is = [&](const char *word) { return !v.isEmpty() && QLatin1String(word).startsWith(v); };
        if (v.isEmpty() || is("on") || is("true") || is("yes") || v == QLatin1String("1"))
            state.StopOnError = true;
        else if (is("off") || is("false") || is("no") || v == QLatin1String("0"))
            state.StopOnError = false;
        else
            return fail(Fmt(Tr(QStringLiteral("editor.script.psql_bad_value")), st.Text));
        return done(Tr(state.StopOnError ? QStringLiteral("editor.script.error_stop_on") : QStringLiteral("editor.script.error_stop_off")));
    }
    if (name == QLatin1String("encoding") && !args.isEmpty()) {
        auto set = reinterpret_cast<int (*)(void *, const char *)>(PqFunction("PQsetClientEncoding"));
        void *pg = PgConn(db);
        if (!pg || !set)
            return fail(Fmt(Tr(QStringLiteral("editor.script.psql_not_here")), st.Text));
        if (set(pg, args.first().toUtf8().constData()) != 0)
            return fail(NativeErrorText(db).isEmpty() ? Fmt(Tr(QStringLiteral("editor.script.psql_bad_value")), st.Text) : NativeErrorText(db));
        state.EncodingChanged = true;
        return done(Fmt(Tr(QStringLiteral("editor.script.psql_done")), st.Text));
    }
    if (name == QLatin1String("c") || name == QLatin1String("connect")) {
        // The run stays on its connection: a \connect to where it already is
        // changes nothing, one anywhere else stops the run before its
        // statements land in the wrong database.
        QSqlQuery q(db);
        QString current, user;
        if (q.exec(QStringLiteral("SELECT current_database(), current_user")) && q.next()) {
            current = q.value(0).toString();
            user = q.value(1).toString();
        }
        QStringList rest = args;
        while (!rest.isEmpty() && rest.first().startsWith(QLatin1String("-reuse-previous")))
            rest.removeFirst();
        QString target = rest.value(0);
        bool elsewhere = rest.size() > 2 && rest[2] != QLatin1String("-"); // a host
        if (target.contains(QLatin1Char('=')))
            target = ConnInfoValue(target, QStringLiteral("dbname"), &elsewhere);
        else if (target.contains(QLatin1String("://")))
            elsewhere = true;
        if (target.isEmpty() || target == QLatin1String("-"))
            target = current;
        if (rest.size() > 1 && rest[1] != QLatin1String("-") && rest[1] != user)
            elsewhere = true;
        if (!current.isEmpty() && target == current && !elsewhere)
            return done(Fmt(Tr(QStringLiteral("editor.script.connect_same")), current));
        r.Stop = true;
        return fail(Fmt(Tr(QStringLiteral("editor.script.connect_other")), st.Text, current.isEmpty() ? db.databaseName() : current));
    }
    r.Skipped = true;
    return done(Fmt(Tr(QStringLiteral("editor.script.client_skipped")), st.Text));
}

} // namespace

TClientCommandRun RunClientCommand(QSqlDatabase db, const TScriptStatement &statement, TScriptClientState &state)
{
    TClientCommandRun r;
    if (statement.Client == ccPsql)
        return PsqlCommand(db, statement, state);
    if (statement.Client == ccUse) {
        QString error;
        if (NativeSelectDatabase(db, statement.Argument, &error)) {
            r.Text = Fmt(Tr(QStringLiteral("editor.script.use_done")), statement.Argument);
        } else {
            r.Ok = false;
            r.Text = error.isEmpty() ? Fmt(Tr(QStringLiteral("editor.script.use_unsupported")), statement.Argument) : error;
        }
        return r;
    }
    if (statement.Client == ccSource) {
        // The client reads the file from its own working folder, which a run here does not have.
        r.Ok = false;
        r.Text = Fmt(Tr(QStringLiteral("editor.script.source_refused")), statement.Text);
        return r;
    }
    // The connection keeps its own dialect, character set, commit rule and
    // database: the other commands of isql have nothing to do here.
    r.Skipped = true;
    r.Text = Fmt(Tr(QStringLiteral("editor.script.client_skipped")), statement.Text);
    return r;
}

QString UnsendableText(QStringView text, bool bytesGo, int statement, int firstLine, int firstColumn)
{
    const qsizetype nul = text.indexOf(QChar(0));
    const qsizetype raw = bytesGo ? -1 : FirstRawByte(text);
    if (nul < 0 && raw < 0)
        return {};
    const qsizetype at = nul >= 0 && (raw < 0 || nul < raw) ? nul : raw;
    const TTextPlace place = PlaceInText(text, at, firstLine, firstColumn);
    if (at == nul)
        return Fmt(Tr(QStringLiteral("editor.script.nul_refused")), place.Line, place.Column, statement);
    return Fmt(Tr(QStringLiteral("editor.script.bytes_refused")), place.Line, place.Column, statement,
               QString::number(text[at].unicode() - 0xDC00, 16).toUpper());
}

QString ScriptRefusal(QSqlDatabase db, const std::vector<TScriptStatement> &statements)
{
    const bool bytes = SendsBytes(db);
    for (size_t i = 0; i < statements.size(); ++i) {
        const TScriptStatement &st = statements[i];
        const int line = std::max(st.TextLine, 1);
        QString why = UnsendableText(st.Text, bytes, int(i + 1), line, std::max(st.TextColumn, 1));
        // A COPY's rows start on the line after the COPY.
        if (why.isEmpty() && !st.CopyData.isEmpty())
            why = UnsendableText(st.CopyData, bytes, int(i + 1), line + PlaceInText(st.Text, st.Text.size()).Line);
        if (!why.isEmpty())
            return why;
    }
    return {};
}

namespace {

// The words a statement starts with, past blanks and comments, up to most of them,
// upper-cased; rest tells whether anything else follows them.
QStringList LeadingWords(QStringView t, int most, bool *rest = nullptr)
{
    QStringList words;
    const qsizetype n = t.size();
    const auto wordChar = [](QChar c) { return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')); };
    qsizetype i = 0;
    while (i < n) {
        if (t[i].isSpace()) {
            ++i;
        } else if (t.sliced(i).startsWith(QLatin1String("--"))) {
            while (i < n && t[i] != QLatin1Char('\n'))
                ++i;
        } else if (t.sliced(i).startsWith(QLatin1String("/*"))) {
            const qsizetype e = t.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (words.size() < most && t[i].unicode() < 0x80 && t[i].isLetter()) {
            const qsizetype from = i;
            while (i < n && wordChar(t[i]))
                ++i;
            words << t.sliced(from, i - from).toString().toUpper();
        } else {
            break;
        }
    }
    if (rest)
        *rest = i < n;
    return words;
}

// Whether the statement starts (past blanks and comments) with the two words.
bool StartsWithWords(QStringView t, QLatin1String first, QLatin1String second)
{
    const QStringList words = LeadingWords(t, 2);
    return words.size() == 2 && words[0] == first && words[1] == second;
}

enum class TTxEnd { None, Commit, Rollback };

// A script's COMMIT or ROLLBACK of its transaction ([WORK] [RETAIN [SNAPSHOT]]); a
// rollback to a savepoint is the engine's to run.
TTxEnd TransactionEnd(QStringView t)
{
    bool rest = false;
    const QStringList words = LeadingWords(t, 4, &rest);
    const TTxEnd kind = rest                                          ? TTxEnd::None
                        : words.value(0) == QLatin1String("COMMIT")   ? TTxEnd::Commit
                        : words.value(0) == QLatin1String("ROLLBACK") ? TTxEnd::Rollback
                                                                      : TTxEnd::None;
    qsizetype k = 1;
    if (words.value(k) == QLatin1String("WORK"))
        ++k;
    if (words.value(k) == QLatin1String("RETAIN") && ++k && words.value(k) == QLatin1String("SNAPSHOT"))
        ++k;
    return k == words.size() ? kind : TTxEnd::None;
}

// Whether a Firebird statement is DDL, by its first word, as the engine would class it
// (the driver's prepare would take a routine's :names for parameters).
bool IsFirebirdDdl(QStringView t)
{
    static const QStringList ddl = {QStringLiteral("CREATE"), QStringLiteral("ALTER"),   QStringLiteral("DROP"),
                                    QStringLiteral("RECREATE"), QStringLiteral("DECLARE"), QStringLiteral("COMMENT"),
                                    QStringLiteral("GRANT"),  QStringLiteral("REVOKE")};
    return ddl.contains(LeadingWords(t, 1).value(0));
}

// One statement of a script on the connection; q serves every statement the
// driver runs. failure, when given, holds no error before and gets the driver's.
// bytes: room for the statement's bytes, kept from one statement to the next.
bool RunOne(const QSqlDatabase &db, sqlite3 *lite, QSqlQuery &q, const TScriptStatement &st, const std::atomic_bool *cancel,
            QString *error, QSqlError *failure = nullptr, bool ddlApart = false, QStringView script = {}, QByteArray *bytes = nullptr)
{
    const QStringView text = StatementText(st, script);
    if (lite) {
        // An error object costs an allocation: a script of many small
        // statements makes none while they succeed.
        std::optional<QSqlError> own;
        QSqlError &e = failure ? *failure : own.emplace();
        QByteArray once;
        QByteArray &sql = bytes ? *bytes : once;
        ScriptTextBytes(text, sql);
        const TNativeRun run = RunOnSqlite(lite, sql, e);
        if (run != TNativeRun::NotHandled) {
            if (run == TNativeRun::Failed)
                *error = DriverErrorText(db, e);
            return run == TNativeRun::Ok;
        }
    }
    // COPY's rows, and bytes that are no UTF-8, go past the driver.
    const bool raw = HoldsRawBytes(text);
    if ((st.Copy != ckNone || raw) && PgConn(db)) {
        if (st.CopyStart >= 0 && st.CopyEnd <= script.size())
            return PgRunScriptStatement(db, ScriptTextBytes(text), script.sliced(st.CopyStart, st.CopyEnd - st.CopyStart), cancel,
                                        error);
        return PgRunScriptStatement(db, ScriptTextBytes(text), ScriptTextBytes(st.CopyData), cancel, error);
    }
    if (raw && NativeHandle(db, "MYSQL*"))
        return NativeMyQuery(db, ScriptTextBytes(text), error);
    if (st.Copy != ckNone) {
        *error = QStringLiteral("COPY is not available on this connection");
        return false;
    }
    if (ddlApart && IsFirebirdDdl(text)) {
        // DDL commits at once in a transaction of its own, as isql's does: a later ROLLBACK
        // of the script takes back its data, not its tables.
        QSqlError e;
        const bool ok = FbRunApart(db, ScriptTextBytes(text), &e);
        if (!ok) {
            *error = DriverErrorText(db, e);
            if (failure)
                *failure = e;
        }
        return ok;
    }
    bool ok = q.exec(st.Text.isNull() ? text.toString() : st.Text);
    // Firebird's EXECUTE PROCEDURE hands back at most one row, which the
    // driver, asked for more, gives again and again; it has run when executed.
    const bool rows = q.isSelect() && !(DialectOfQtDriver(db.driverName()) == sdFirebird
                                        && StartsWithWords(text, QLatin1String("EXECUTE"), QLatin1String("PROCEDURE")));
    if (ok && rows && !q.record().isEmpty()) {
        // The client reads every row: a selectable procedure does its work as they are fetched.
        for (qint64 n = 1; q.next(); ++n)
            if ((n & 1023) == 0 && cancel && cancel->load())
                break;
    }
    if (!ok) {
        *error = DriverErrorText(db, q.lastError());
        if (failure)
            *failure = q.lastError();
    }
    q.finish();
    return ok;
}

} // namespace

bool RunScriptStatement(QSqlDatabase db, const TScriptStatement &statement, const std::atomic_bool *cancel, QString *error,
                        QStringView script)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    return RunOne(db, SqliteHandle(db), q, statement, cancel, error, nullptr, false, script);
}

namespace {

// A script that set another client encoding leaves the connection reading
// UTF-8 again, as the driver reads every text.
QString RestoreClientEncoding(QSqlDatabase db)
{
    void *pg = PgConn(db);
    auto get = reinterpret_cast<int (*)(const void *)>(PqFunction("PQclientEncoding"));
    auto name = reinterpret_cast<const char *(*)(int)>(PqFunction("pg_encoding_to_char"));
    auto set = reinterpret_cast<int (*)(void *, const char *)>(PqFunction("PQsetClientEncoding"));
    if (!pg || !get || !name || !set)
        return {};
    const QString current = QString::fromLatin1(name(get(pg)));
    if (current.isEmpty() || current == QLatin1String("UTF8") || set(pg, "UTF8") != 0)
        return {};
    return Fmt(Tr(QStringLiteral("editor.script.encoding_back")), current);
}

// The statements of a list.
class TListSource {
public:
    explicit TListSource(const std::vector<TScriptStatement> &statements) : FStatements(statements) {}
    bool Next(const TScriptStatement *&st)
    {
        if (FAt >= FStatements.size())
            return false;
        st = &FStatements[FAt++];
        return true;
    }
    qsizetype Total(bool) const { return qsizetype(FStatements.size()); }
    QStringView Script() const { return {}; }

private:
    const std::vector<TScriptStatement> &FStatements;
    size_t FAt = 0;
};

// The statements of a script as they are split, placed where the editor shows the script.
// Their texts are left in the script for a runner that reads them there (StatementText).
class TStreamSource {
public:
    TStreamSource(std::shared_ptr<TScriptSplitAhead> ahead, TScriptOrigin origin, bool texts)
        : FAhead(std::move(ahead)), FOrigin(origin), FTexts(texts)
    {
    }
    bool Next(const TScriptStatement *&st)
    {
        if (!FAhead->Next(FCurrent, FTexts))
            return false;
        MoveToOrigin(FCurrent, FOrigin);
        st = &FCurrent;
        return true;
    }
    qsizetype Total(bool wait) { return FAhead->Total(wait); }
    QStringView Script() const { return FAhead->Script(); }

private:
    std::shared_ptr<TScriptSplitAhead> FAhead;
    TScriptOrigin FOrigin;
    bool FTexts;
    TScriptStatement FCurrent;
};

// The log of a run whose number of statements may not be known yet: the
// lines that show a statement's place ("[3/12]") wait for it, and the lines
// after them too, so the log keeps its order.
class TRunLog {
public:
    TRunLog(const TScriptLog &log, const std::function<qsizetype(bool)> &total) : FLog(log), FTotal(total) {}
    // A line; place is the statement's index, -1 for a line without one.
    void Add(int place, const QString &text, bool isError)
    {
        if (!FLog)
            return;
        FHeld.push_back({place, text, isError});
        Flush(false);
    }
    void Flush(bool wait)
    {
        if (FHeld.empty())
            return;
        const qsizetype n = FTotal(wait);
        if (n < 0)
            return;
        for (const THeld &h : FHeld)
            FLog(h.Place < 0 ? h.Text : QStringLiteral("[%1/%2] ").arg(h.Place + 1).arg(n) + h.Text, h.IsError);
        FHeld.clear();
    }

private:
    struct THeld {
        int Place;
        QString Text;
        bool IsError;
    };
    const TScriptLog &FLog;
    std::function<qsizetype(bool)> FTotal;
    std::vector<THeld> FHeld;
};

template <class TSource>
TScriptSummary RunEach(QSqlDatabase db, TSource &source, const TScriptLog &log, const TScriptProgress &progress,
                       const std::atomic_bool *cancel, const QString &refusal)
{
    TScriptSummary sum;
    QElapsedTimer timer;
    timer.start();
    if (!refusal.isEmpty()) {
        sum.Refused = true;
        sum.IsError = true;
        sum.Text = refusal;
        if (log)
            log(sum.Text, true);
        return sum;
    }
    sqlite3 *lite = SqliteHandle(db);
    const bool pg = PgConn(db) != nullptr;
    // One query object serves every statement the driver runs.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    TScriptClientState state;
    // A Firebird script means what it means to isql: its statements run in one transaction
    // that its COMMIT or ROLLBACK ends and its end commits (one commit, not one a row). A
    // transaction the user opened holds the script as before.
    // Such a run goes on the client library itself, past the driver's calls around each statement.
    const bool firebird = db.driver() && db.driver()->dbmsType() == QSqlDriver::Interbase;
    std::optional<TFbScriptRun> native;
    if (firebird && db.transaction() && db.rollback()) { // the driver begins one only when the user holds none
        native.emplace(db);
        if (!native->Begin(nullptr))
            native.reset();
    }
    // Progress goes to the window by a queued call; a few a second are enough.
    qint64 lastProgress = -1;
    TRunLog out(log, [&source](bool wait) { return source.Total(wait); });
    const QStringView script = source.Script();
    QByteArray bytes;
    QString error;
    QSqlError failure; // the driver's error of the statement that failed, when it gave one
    const auto runNative = [&](const TScriptStatement &st) {
        if (native->Run(ScriptTextBytes(st.Text), cancel, &failure))
            return true;
        error = DriverErrorText(db, failure);
        return false;
    };
    const TScriptStatement *next = nullptr;
    for (int i = 0;; ++i) {
        if (cancel && cancel->load()) {
            sum.Skipped = int(source.Total(true)) - i;
            break;
        }
        if (!source.Next(next))
            break;
        // A run whose count is still being made shows its progress once the count is known.
        if (const qsizetype n = progress ? source.Total(false) : -1; n >= 0) {
            const qint64 now = timer.elapsed();
            if (lastProgress < 0 || now - lastProgress >= 50 || i + 1 == n) {
                progress(i + 1, int(n));
                lastProgress = now;
            }
        }
        const TScriptStatement &statement = *next;
        bool ok = true;
        bool stop = false;
        if (statement.Client == ccSetAutoDdl && native) {
            // SET AUTODDL [ON | OFF], or alone to switch it, as isql reads it.
            const QString word = LeadingWords(statement.Text, 3).value(2);
            state.AutoDdl = word == QLatin1String("ON") || (word != QLatin1String("OFF") && !state.AutoDdl);
            ++sum.Ok;
            out.Add(i, Tr(state.AutoDdl ? QStringLiteral("editor.script.autoddl_on") : QStringLiteral("editor.script.autoddl_off")), false);
        } else if (statement.Client != ccNone) {
            const TClientCommandRun c = RunClientCommand(db, statement, state);
            if (c.Skipped)
                ++sum.ClientSkipped;
            else if (c.Ok)
                ++sum.Ok;
            else
                ++sum.Errors;
            ok = c.Ok;
            stop = c.Stop;
            out.Add(i, (c.Ok ? QString() : QStringLiteral("ERR: ")) + c.Text, !c.Ok);
        } else if (const TTxEnd end = firebird ? TransactionEnd(statement.Text) : TTxEnd::None; end != TTxEnd::None) {
            // Ended here, not by the engine behind the driver's back, which would leave the driver
            // a dead handle of the user's transaction. A new one starts, as isql's does.
            q.finish();
            QSqlError e;
            ok = native ? native->End(end == TTxEnd::Commit, &e)
                        : (end == TTxEnd::Commit ? db.commit() : db.rollback()) && db.transaction();
            if (ok) {
                ++sum.Ok;
            } else {
                ++sum.Errors;
                if (statement.TextLine > 0)
                    sum.ErrorLines.push_back(statement.TextLine);
                out.Add(i, QStringLiteral("ERR: ") + DriverErrorText(db, native ? e : db.lastError()), true);
            }
        } else if (native && !(state.AutoDdl && IsFirebirdDdl(statement.Text))
                       ? runNative(statement)
                       : RunOne(db, lite, q, statement, cancel, &error, &failure, native.has_value(), script, &bytes)) {
            ++sum.Ok;
        } else {
            ok = false;
            ++sum.Errors;
            // The engine counts from the statement's start; the log and the marks count as the editor does.
            const TErrorPlace at = statement.TextLine > 0
                                       ? PlaceStatementError(error, StatementText(statement, script).toString(), statement.TextLine,
                                                             statement.TextColumn - 1, DialectOfQtDriver(db.driverName()), ErrorLinePrefix())
                                       : TErrorPlace{0, -1, error, false};
            if (at.Line > 0)
                sum.ErrorLines.push_back(at.Line);
            else if (statement.TextLine > 0)
                sum.ErrorLines.push_back(statement.TextLine);
            out.Add(i, QStringLiteral("ERR: ") + at.Text, true);
            // Nothing after a broken link reaches the server: stop here rather
            // than fail every statement left.
            if (!(cancel && cancel->load()) && NativeLinkLost(db, failure)) {
                sum.Lost = true;
                sum.Skipped = int(source.Total(true)) - i - 1;
                break;
            }
            failure = QSqlError();
        }
        if (stop || (!ok && state.StopOnError)) {
            sum.Stopped = int(source.Total(true)) - i - 1;
            break;
        }
    }
    if (native) {
        // The script's end commits what it ran, as isql's end does; a commit that fails is the script's failure.
        QSqlError e;
        if (sum.Lost) {
            // The statements ran, but the server let go of them with the link.
            out.Add(-1, Tr(QStringLiteral("editor.script.lost_rolled_back")), true);
        } else if (!native->End(true, &e)) {
            ++sum.Errors;
            out.Add(-1, QStringLiteral("ERR: ") + DriverErrorText(db, e), true);
        }
        native.reset();
    }
    if (pg) {
        const QString back = RestoreClientEncoding(db);
        if (!back.isEmpty())
            out.Add(-1, back, false);
    }
    sum.ElapsedMs = timer.elapsed();
    sum.IsError = sum.Errors > 0 || sum.Skipped > 0 || sum.Stopped > 0;
    sum.Text = ScriptSummaryText(sum);
    out.Add(-1, sum.Text, sum.IsError);
    out.Flush(true);
    return sum;
}

} // namespace

TScriptSummary RunScript(QSqlDatabase db, const std::vector<TScriptStatement> &statements, const TScriptLog &log,
                         const TScriptProgress &progress, const std::atomic_bool *cancel)
{
    TListSource source(statements);
    return RunEach(db, source, log, progress, cancel, ScriptRefusal(db, statements));
}

TScriptSummary RunScriptText(QSqlDatabase db, const QString &script, TSQLDialect dialect, TScriptOrigin origin,
                             const TScriptLog &log, const TScriptProgress &progress, const std::atomic_bool *cancel)
{
    return RunScriptText(db, SplitScriptAhead(script, dialect), dialect, origin, log, progress, cancel);
}

TScriptSummary RunScriptText(QSqlDatabase db, const std::shared_ptr<TScriptSplitAhead> &split, TSQLDialect dialect,
                             TScriptOrigin origin, const TScriptLog &log, const TScriptProgress &progress,
                             const std::atomic_bool *cancel)
{
    const QString &script = split->Script();
    // A NUL, or a byte that is no UTF-8 where the connection sends text, is
    // looked for in the script at once; only a script that holds one is split
    // whole to say where.
    if (script.contains(QChar(0)) || (!SendsBytes(db) && HoldsRawBytes(script))) {
        std::vector<TScriptStatement> statements = SplitScriptStatements(script, dialect);
        for (TScriptStatement &s : statements)
            MoveToOrigin(s, origin);
        if (const QString refusal = ScriptRefusal(db, statements); !refusal.isEmpty()) {
            TListSource none(statements);
            return RunEach(db, none, log, progress, cancel, refusal);
        }
    }
    // SQLite's own calls take each statement's bytes straight from the script.
    TStreamSource source(split, origin, !SqliteHandle(db));
    return RunEach(db, source, log, progress, cancel, QString());
}

TScriptSummary RunScript(QSqlDatabase db, const QStringList &statements, const TScriptLog &log,
                         const TScriptProgress &progress, const std::atomic_bool *cancel)
{
    std::vector<TScriptStatement> all(size_t(statements.size()));
    for (qsizetype i = 0; i < statements.size(); ++i)
        all[size_t(i)].Text = statements[i];
    return RunScript(db, all, log, progress, cancel);
}

TScriptExecutor::TScriptExecutor(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<qv::TScriptSummary>();
}

TScriptExecutor::~TScriptExecutor() = default;

bool TScriptExecutor::Start(TSQLSession *session, const std::vector<TScriptStatement> &statements)
{
    const int n = int(statements.size());
    return Run(session, [n] { return n; }, [statements](QSqlDatabase db, const TScriptLog &log, const TScriptProgress &progress,
                                                             const std::atomic_bool *cancel) {
        return RunScript(db, statements, log, progress, cancel);
    });
}

bool TScriptExecutor::Start(TSQLSession *session, const QString &script, TSQLDialect dialect, TScriptOrigin origin)
{
    return Start(session, SplitScriptAhead(script, dialect), dialect, origin);
}

bool TScriptExecutor::Start(TSQLSession *session, std::shared_ptr<TScriptSplitAhead> split, TSQLDialect dialect,
                            TScriptOrigin origin)
{
    return Run(session, [split] { return int(split->Total(true)); },
               [split, dialect, origin](QSqlDatabase db, const TScriptLog &log, const TScriptProgress &progress,
                                        const std::atomic_bool *cancel) {
        return RunScriptText(db, split, dialect, origin, log, progress, cancel);
    });
}

bool TScriptExecutor::Run(TSQLSession *session, std::function<int()> statements, TRun run)
{
    if (FBusy || !session)
        return false;
    FBusy = true;
    FSession = session;
    QPointer<TScriptExecutor> self(this);
    auto log = [self](const QString &t, bool e) {
        QMetaObject::invokeMethod(self, [self, t, e]() { if (self) emit self->Logged(t, e); }, Qt::QueuedConnection);
    };
    auto prog = [self](int i, int n) {
        QMetaObject::invokeMethod(self, [self, i, n]() { if (self) emit self->Progress(i, n); }, Qt::QueuedConnection);
    };
    auto result = std::make_shared<TScriptSummary>();
    session->Post([run = std::move(run), statements = std::move(statements), result, log, prog](TSQLSessionRun &r) {
        if (!r.Db.isOpen()) {
            result->Errors = statements();
            result->IsError = true;
            result->Text = QStringLiteral("Script not run: ") + r.OpenError;
            log(result->Text, true);
            return;
        }
        *result = run(r.Db, log, prog, r.Cancel);
        r.Failed = result->Errors > 0;
    }, [self, result]() {
        if (!self)
            return;
        self->FBusy = false;
        emit self->Finished(*result);
    });
    return true;
}

void TScriptExecutor::Cancel()
{
    if (FBusy && FSession)
        FSession->Cancel();
}

void TScriptExecutor::Wait()
{
    if (FSession)
        FSession->Wait();
}

} // namespace qv
