#include "explorer/objects/ScriptRunner.h"

#include "editor/exec/SQLExecScript.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/ConnectionNative.h"
#include "platform/SafeFormat.h"
#include "platform/SQLDialectInfo.h"
#include "platform/ScriptSplitAhead.h"
#include "platform/SqliteForeignKeys.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {

// A session setting a script may switch, read before and written back after it.
struct TSessionSetting {
    TSQLDialect Dialect;
    const char *Word; // upper case, as a script names it
    const char *Read;
    const char *Write; // %1 the value read
};

constexpr TSessionSetting SessionSettings[] = {
    {sdMySQL, "FOREIGN_KEY_CHECKS", "SELECT @@SESSION.foreign_key_checks", "SET SESSION foreign_key_checks = %1"},
    {sdSQLite, "LEGACY_ALTER_TABLE", "PRAGMA legacy_alter_table", "PRAGMA legacy_alter_table = %1"},
};

QString ReadSetting(TDBConnection &conn, const char *sql)
{
    QSqlQuery q(conn.Database());
    return q.exec(QString::fromLatin1(sql)) && q.next() ? q.value(0).toString() : QString();
}

// Remembers the settings the script names and sets them back when it goes out of scope.
class TSettingsGuard {
public:
    TSettingsGuard(TDBConnection &conn, const QString &script) : FConn(conn)
    {
        const TSQLDialect d = conn.Dialect();
        for (const TSessionSetting &s : SessionSettings)
            if (s.Dialect == d && script.contains(QLatin1String(s.Word), Qt::CaseInsensitive)) {
                const QString value = ReadSetting(conn, s.Read);
                if (!value.isEmpty())
                    FSaved.emplace_back(&s, value);
            }
    }
    ~TSettingsGuard()
    {
        for (const auto &[s, value] : FSaved)
            QSqlQuery(FConn.Database()).exec(QString::fromLatin1(s->Write).arg(value));
    }

private:
    TDBConnection &FConn;
    std::vector<std::pair<const TSessionSetting *, QString>> FSaved;
};

// The statements are split as they run, a little ahead of the server, as
// the editor's script run splits them: the first goes at once, and a long
// script is never held as statements all at once.
TScriptResult RunStatements(TDBConnection &conn, const QString &script)
{
    TScriptResult r;
    TScriptSplitAhead statements(script, conn.Dialect(), {});
    TScriptClientState state;
    TScriptStatement st;
    for (int i = 0; statements.Next(st); ++i) {
        QString error;
        bool ok = true;
        if (st.Client != ccNone) {
            // A client command is done as the client does it, or passed over; never sent.
            const TClientCommandRun c = RunClientCommand(conn.Database(), st, state);
            ok = c.Ok && !c.Stop;
            error = c.Text;
        } else if (st.Copy != ckNone) {
            // A COPY's rows go through the COPY protocol, never as statements.
            ok = RunScriptStatement(conn.Database(), st, nullptr, &error, statements.Script());
        } else {
            ok = ExecOneStatement(conn, st.Text, &error);
        }
        if (!ok) {
            r.Ok = false;
            r.FailedIndex = i;
            r.FailedLine = st.Line;
            r.FailedStatement = st.Text;
            r.Message = Fmt(QStringLiteral("Statement %d (line %d) failed: %s"), i + 1, st.Line, error);
            r.Total = int(statements.Total(true));
            return r;
        }
        ++r.Executed;
        r.Applied << st.Text;
    }
    r.Total = r.Executed;
    return r;
}

TScriptResult NotConnected()
{
    TScriptResult r;
    r.Ok = false;
    r.Message = QStringLiteral("Not connected");
    return r;
}

} // namespace

QString RepairFirebirdTokenText(const QString &message, const QString &statement)
{
    static const QRegularExpression token(QStringLiteral("(Token unknown - line (\\d+), column (\\d+) - )\uFFFD+"));
    const QRegularExpressionMatch m = token.match(message);
    if (!m.hasMatch())
        return message;
    const QByteArray bytes = statement.toUtf8();
    qsizetype pos = 0;
    for (int line = m.captured(2).toInt(); line > 1 && pos >= 0; --line) {
        pos = bytes.indexOf('\n', pos);
        if (pos >= 0)
            ++pos;
    }
    const qsizetype column = m.captured(3).toLongLong();
    if (pos < 0 || column < 1 || pos + column - 1 >= bytes.size())
        return message;
    qsizetype start = pos + column - 1;
    while (start > pos && (uchar(bytes[start]) & 0xC0) == 0x80)
        --start;
    qsizetype end = start + 1;
    while (end < bytes.size() && (uchar(bytes[end]) & 0xC0) == 0x80)
        ++end;
    QString repaired = message;
    repaired.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + QString::fromUtf8(bytes.mid(start, end - start)));
    return repaired;
}

bool ExecOneStatement(TDBConnection &conn, const QString &statement, QString *error)
{
    // A NUL would cut the statement short on the server.
    if (const QString why = UnsendableText(statement, true); !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    QSqlQuery q(conn.Database());
    if (q.exec(statement))
        return true;
    if (error) {
        *error = q.lastError().text();
        if (conn.Dialect() == sdFirebird || conn.Dialect() == sdInterBase)
            *error = RepairFirebirdTokenText(*error, statement);
    }
    return false;
}

TScriptResult RunSqlScript(TDBConnection *conn, const QString &script)
{
    if (!conn || !conn->Connected())
        return NotConnected();
    const TSettingsGuard settings(*conn, script);
    return RunStatements(*conn, script);
}

TScriptResult RunSqlScriptAtomic(TDBConnection *conn, const QString &script)
{
    if (!conn || !conn->Connected())
        return NotConnected();
    const TSQLDialect d = conn->Dialect();
    if (!DialectInfo(d).TransactionalDdl)
        return RunSqlScript(conn, script);
    const TSettingsGuard settings(*conn, script);
    QSqlDatabase db = conn->Database();
    const TSqliteKeysOff keys(db, d == sdSQLite);
    TScriptResult r;
    if (!db.transaction()) {
        // The driver could not begin one (a transaction of the user's is open): run as it stands.
        r = RunStatements(*conn, script);
    } else {
        r = RunStatements(*conn, script);
        if (r.Ok) {
            if (const TForeignKeyBreak broken = keys.Check(); broken.Broken) {
                r.Ok = false;
                r.Message = broken.Error.isEmpty() ? Fmt(Tr(QStringLiteral("wiz.fk_broken")), broken.Table) : broken.Error;
            }
        }
        if (r.Ok && !db.commit()) {
            r.Ok = false;
            r.Message = db.lastError().text();
        }
        if (!r.Ok) {
            db.rollback();
            r.RolledBack = true;
            r.Executed = 0;
            r.Applied.clear();
        }
    }
    return r;
}

TWaitTexts ScriptWaitTexts()
{
    return {Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.ddl_waiting")), Tr(QStringLiteral("btn.cancel")),
            Tr(QStringLiteral("msg.wait_cancelled"))};
}

TScriptResult RunScriptOffThread(QWidget *busy, TDBConnection *conn, const QString &script, bool atomic)
{
    const auto run = [&](TDBConnection *on) { return atomic ? RunSqlScriptAtomic(on, script) : RunSqlScript(on, script); };
    if (!conn || !conn->Connected())
        return NotConnected();
    if (conn->Dialect() == sdSQLite)
        return run(conn);
    TScriptResult r;
    bool ran = false;
    QString error;
    // The link of its own runs the script where conn's unqualified names would go.
    const QString place = SessionPlace(conn->Database());
    const TWaitTexts texts = ScriptWaitTexts();
    const bool finished = RunOnCopyOffThread(
        busy, *conn,
        [&](const TDBConnection &copy) {
            ran = true;
            QString moved;
            if (!MoveSessionTo(copy.Database(), place, &moved)) {
                r.Ok = false;
                r.Message = moved;
                return;
            }
            // The worker's own link, made for this script alone.
            r = run(const_cast<TDBConnection *>(&copy));
        },
        texts, &error, TCopyWork::Change);
    if (!ran) {
        r = TScriptResult();
        r.Ok = false;
        r.Message = error;
        return r;
    }
    // The statement a Cancel stopped says so in the driver's words; a script that ended before the stop stands.
    if (!finished && !r.Ok)
        r.Message = error;
    return r;
}

} // namespace qv
