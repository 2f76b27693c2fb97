// The engines' own shipped scripts and the dumps their tools write, as the
// engines' clients run them: the script splitter cuts each into the
// statements the client sends (psql -L, mariadb -vvv, isql -e with its
// statistics after each statement), each runs on a scratch database through
// the editor's script run, the formatted script runs the same, and the
// catalogue (pg_dump -s, mariadb-dump --no-data, isql -x) and the rows (bytes
// compared) equal those of the client's own run.
#include "TestSupport.h"

#include "editor/exec/SQLExecScript.h"
#include "editor/sql/SQLFormatter.h"
#include "platform/ScriptText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::TServerSettings;

namespace {

struct TScript {
    const char *Path;        // a shipped script; "dump:DB [TABLES]" is the dump of what the rows before left in DB
    const char *Setup = "";  // statements run on the fresh scratch database before each run, one a line
    const char *Target = ""; // the database the script fills when it is not the scratch one (MariaDB USE)
    const char *Tables = ""; // the tables of Target compared, all when empty
    // Set: the script is what the engine's dump tool, with these arguments,
    // writes of a database that the client filled from Path (a fixture of tests/editor/data).
    const char *Dump = nullptr;
};

const char *const ScratchName = "qv_corpus";
const char *const SourceName = "qv_corpus_src"; // the database a dump is made of
// Rows stamped with the time of the run say "<now>", not the time.
const QDateTime TestStart = QDateTime::currentDateTime().addSecs(-60);

QString Str(const char *s) { return QString::fromUtf8(s); }

QString Fixture(const char *name) { return qvtest::DataDir(QStringLiteral("editor")) + QLatin1Char('/') + Str(name); }

// A program's output (bytes that are no UTF-8 kept as they are), or a null
// text when it cannot start, fails or times out.
QString RunProgram(const QString &program, const QStringList &args, const QString &input = {},
                   const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(), QString *failure = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!input.isEmpty())
        p.setStandardInputFile(input);
    p.start(program, args);
    const bool done = p.waitForFinished(240000);
    const QString out = ScriptTextFromBytes(p.readAll());
    if (!done || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (!done)
            p.kill();
        if (failure)
            *failure = program + QStringLiteral(" failed: ") + out.right(4000);
        return QString();
    }
    return out.isNull() ? QStringLiteral("") : out;
}

bool WriteText(const QString &path, const QString &text)
{
    QFile f(path);
    const QByteArray bytes = ScriptTextBytes(text);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The tokens that reach the server, one blank apart: comments and white
// space go (the text of MySQL's /*!NNNNN */ is code); a final ";" goes.
QString Normal(const QString &sql, TSQLDialect d, bool foldCase = false)
{
    QStringList parts;
    for (const TScriptToken &t : TokenizeScript(sql, d)) {
        if (t.Kind == tkWhitespace || t.Kind == tkLineComment)
            continue;
        if (t.Kind == tkBlockComment) {
            static const QRegularExpression versioned(QStringLiteral("^/\\*M?!\\d*(.*)\\*/$"), QRegularExpression::DotMatchesEverythingOption);
            const auto m = versioned.match(t.Text);
            if (d == sdMySQL && m.hasMatch())
                parts << QStringLiteral("/*!") << Normal(m.captured(1), d, foldCase) << QStringLiteral("*/");
            continue;
        }
        parts << (foldCase && t.Kind == tkWord ? t.Text.toUpper() : t.Text);
    }
    if (!parts.isEmpty() && parts.last() == QLatin1String(";"))
        parts.removeLast();
    return parts.join(QLatin1Char(' '));
}

// The first line where two long texts differ, for a readable failure.
QString FirstDifference(const QString &a, const QString &b)
{
    const QStringList la = a.split(QLatin1Char('\n')), lb = b.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QString x = la.value(i), y = lb.value(i);
        if (x == y)
            continue;
        qsizetype c = 0;
        while (c < x.size() && c < y.size() && x[c] == y[c])
            ++c;
        const qsizetype from = std::max<qsizetype>(0, c - 100);
        return QStringLiteral("line %1, column %2:\n  client: %3\n  here:   %4").arg(i + 1).arg(c + 1).arg(x.mid(from, 250), y.mid(from, 250));
    }
    return {};
}

// The rows of the tables a query lists, each row one sorted text line.
QString RowsOf(QSqlDatabase db, const QString &tableQuery, const std::function<QString(const QString &)> &quote)
{
    QStringList tables;
    QSqlQuery q(db);
    if (!q.exec(tableQuery))
        return QStringLiteral("tables not read: ") + q.lastError().text();
    while (q.next())
        tables << q.value(0).toString().trimmed();
    QString out;
    for (const QString &t : tables) {
        QSqlQuery r(db);
        r.setForwardOnly(true);
        if (!r.exec(QStringLiteral("SELECT * FROM ") + quote(t))) {
            out += t + QStringLiteral(": ") + r.lastError().text() + QLatin1Char('\n');
            continue;
        }
        QStringList rows;
        while (r.next()) {
            QStringList cells;
            for (int c = 0; c < r.record().count(); ++c) {
                const QVariant v = r.value(c);
                if (v.isNull())
                    cells << QStringLiteral("<null>");
                else if (v.metaType().id() == QMetaType::QByteArray)
                    cells << QString::fromLatin1(v.toByteArray().toHex());
                else if (v.metaType().id() == QMetaType::QDateTime && v.toDateTime() >= TestStart)
                    cells << QStringLiteral("<now>");
                else
                    cells << v.toString();
            }
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        out += QStringLiteral("%1: %2 rows\n").arg(t).arg(rows.size()) + rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return out;
}

QString Quoted(const QString &name, QChar quote)
{
    return quote + QString(name).replace(quote, QString(2, quote)) + quote;
}

// What one engine needs of the corpus run: its scratch database, its client
// and its catalogue dump.
class TEngineCorpus {
public:
    explicit TEngineCorpus(TSQLDialect d, TServerSettings s) : Dialect(d), Settings(std::move(s)) {}
    virtual ~TEngineCorpus() = default;
    const TSQLDialect Dialect;

    // The script as the test runs it; null with the reason in error.
    virtual QString Script(const TScript &s, QString *error)
    {
        QFile f(Str(s.Path));
        if (!f.open(QIODevice::ReadOnly)) {
            *error = Str(s.Path) + QStringLiteral(" cannot be read: ") + f.errorString();
            return QString();
        }
        return ScriptTextFromBytes(f.readAll());
    }
    // A fresh scratch database with the script's setup; client: for the client's own run.
    virtual bool Reset(const TScript &s, bool client, QString *error) = 0;
    // The client's run of the file; each statement as Key gives it.
    virtual bool RunClient(const TScript &s, const QString &file, QStringList *statements, QString *error) = 0;
    virtual QSqlDatabase Open() = 0;
    virtual QString Catalogue(const TScript &s) = 0;
    virtual QString Rows(QSqlDatabase db, const TScript &s) = 0;
    // A statement as the client's echo shows it.
    virtual QString Key(const TScriptStatement &st) const { return Normal(st.Text, Dialect); }

protected:
    TServerSettings Settings;
};

// pg_dump lists the loose members of an operator family by their strategy or support
// number only: among equal numbers they come in the catalogue's order, which two runs of
// one script need not share. Each such list is put in one order.
QString SortedFamilyMembers(const QString &dump)
{
    QStringList lines = dump.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QLatin1String("ALTER OPERATOR FAMILY ")) || !lines[i].endsWith(QLatin1String(" ADD")))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && lines[end].startsWith(QLatin1String("    ")) && !lines[end].endsWith(QLatin1Char(';')))
            ++end;
        if (end >= lines.size())
            break;
        QStringList members;
        for (qsizetype k = i + 1; k <= end; ++k) {
            QString m = lines[k].trimmed();
            m.chop(1); // the comma or the semicolon after it
            members << m.trimmed();
        }
        members.sort();
        for (qsizetype k = 0; k < members.size(); ++k)
            lines[i + 1 + k] = QStringLiteral("    ") + members[k] + (k + 1 < members.size() ? QStringLiteral(" ,") : QStringLiteral(";"));
        i = end;
    }
    return lines.join(QLatin1Char('\n'));
}

// What a run left: the catalogue as the engine's dump tool writes it, and the rows.
struct TState {
    QString Catalogue;
    QString Rows;
};

// The rows, then (with the connection closed: the embedded Firebird engine
// lets one process hold a file) the catalogue.
TState Snapshot(TEngineCorpus &e, const TScript &s, QSqlDatabase &db)
{
    TState state;
    state.Rows = e.Rows(db, s);
    qvtest::CloseTestConnection(db);
    state.Catalogue = e.Catalogue(s);
    return state;
}

// Runs the script as the editor runs it, on a fresh scratch database; the errors, one a line.
QString RunOurs(TEngineCorpus &e, const TScript &s, const QString &script, TState *state)
{
    QString error;
    if (!e.Reset(s, false, &error))
        return error;
    QSqlDatabase db = e.Open();
    if (!db.isOpen())
        return db.lastError().text();
    QStringList errors;
    RunScriptText(db, script, e.Dialect, {}, [&](const QString &text, bool isError) {
        if (isError && errors.size() < 20)
            errors << text.left(500);
    }, {}, nullptr);
    *state = Snapshot(e, s, db);
    return errors.join(QLatin1Char('\n'));
}

// The same rows; the same catalogue, or, where the engine keeps the text of
// views and routines as written, the same tokens in it (formatted == true).
void ExpectSameState(const TState &expected, const TState &state, TSQLDialect d, bool formatted)
{
    EXPECT_TRUE(state.Rows == expected.Rows) << FirstDifference(expected.Rows, state.Rows).toStdString();
    if (!formatted) {
        EXPECT_TRUE(state.Catalogue == expected.Catalogue) << FirstDifference(expected.Catalogue, state.Catalogue).toStdString();
        return;
    }
    const QString a = Normal(expected.Catalogue, d, true).replace(QStringLiteral(" ; "), QStringLiteral(" ;\n"));
    const QString b = Normal(state.Catalogue, d, true).replace(QStringLiteral(" ; "), QStringLiteral(" ;\n"));
    EXPECT_TRUE(a == b) << FirstDifference(a, b).toStdString();
}

void CheckCorpus(TEngineCorpus &e, const std::vector<TScript> &scripts)
{
    const QString file = qvtest::ScratchDir() + QStringLiteral("/corpus.sql");
    for (const TScript &s : scripts) {
        SCOPED_TRACE(s.Dump ? std::string(s.Path) + " dumped with \"" + s.Dump + "\"" : std::string(s.Path));
        QString error;
        const QString text = e.Script(s, &error);
        ASSERT_FALSE(text.isNull()) << error.toStdString();
        ASSERT_TRUE(WriteText(file, text));

        // The client's own run: the reference statements and state.
        QStringList reference;
        ASSERT_TRUE(e.Reset(s, true, &error)) << error.toStdString();
        ASSERT_TRUE(e.RunClient(s, file, &reference, &error)) << error.toStdString();
        QSqlDatabase db = e.Open();
        ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
        const TState expected = Snapshot(e, s, db);

        // The statements as the explorer splits them (no comments kept), and
        // as the editor runs them: the same statements either way.
        const std::vector<TScriptStatement> ours = SplitScriptStatements(text, e.Dialect);
        QStringList keys;
        for (const TScriptStatement &st : SplitSqlScript(text, e.Dialect))
            if (st.Client == ccNone)
                keys << e.Key(st);
        EXPECT_EQ(keys.size(), reference.size());
        for (qsizetype i = 0; i < std::min(keys.size(), reference.size()); ++i)
            if (keys[i] != reference[i]) {
                ADD_FAILURE() << "statement " << i + 1 << " differs from the client's:\n  client: " << reference[i].left(400).toStdString()
                              << "\n  here:   " << keys[i].left(400).toStdString();
                break;
            }

        TState state;
        EXPECT_EQ(RunOurs(e, s, text, &state).toStdString(), "");
        ExpectSameState(expected, state, e.Dialect, false);

        // Formatted as a whole editor text, the same statements come out with
        // only blanks and the case of words changed, and run the same.
        const QString formattedText = FormatSQL(text, {}, e.Dialect);
        const std::vector<TScriptStatement> formatted = SplitScriptStatements(formattedText, e.Dialect);
        ASSERT_EQ(formatted.size(), ours.size());
        for (size_t i = 0; i < ours.size(); ++i)
            if (Normal(formatted[i].Text, e.Dialect, true) != Normal(ours[i].Text, e.Dialect, true)
                || formatted[i].Client != ours[i].Client) {
                ADD_FAILURE() << "formatted statement " << i + 1 << " differs:\n  " << ours[i].Text.left(400).toStdString() << "\n  "
                              << formatted[i].Text.left(400).toStdString();
                break;
            }
        EXPECT_EQ(RunOurs(e, s, formattedText, &state).toStdString(), "");
        ExpectSameState(expected, state, e.Dialect, true);
    }
}

// ---- PostgreSQL: the share folder's catalogue scripts and contrib extensions.

// The share folder of the newest installed server, the one the tests start.
QString PgShare()
{
    QStringList versions = QDir(QStringLiteral("/usr/share/postgresql")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return QStringLiteral("/usr/share/postgresql/") + (versions.isEmpty() ? QStringLiteral("missing") : versions.last());
}

class TPgCorpus : public TEngineCorpus {
public:
    explicit TPgCorpus(TServerSettings s) : TEngineCorpus(sdPostgreSQL, std::move(s))
    {
        Env.insert(QStringLiteral("PGPASSWORD"), Settings.Password);
    }

    // An extension script as CREATE EXTENSION runs it: "\echo" lines empty,
    // MODULE_PATHNAME replaced by the control file's module. The scripts that
    // fill pg_catalog when a cluster is made fill public instead, where their
    // objects do not exist yet.
    QString Script(const TScript &s, QString *error) override
    {
        if (s.Dump) {
            // The role of the fixture's grants lives in the whole cluster: it goes with the databases that use it.
            const QStringList fresh = {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Str(ScratchName)),
                                       QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Str(SourceName)),
                                       QStringLiteral("DROP ROLE IF EXISTS qv_corpus_reader"),
                                       QStringLiteral("CREATE DATABASE %1").arg(Str(SourceName))};
            if (!Psql(Settings.Database, fresh, error)
                || RunProgram(QStringLiteral("psql"), Args(Str(SourceName)) << QStringLiteral("-f") << Fixture(s.Path), {}, Env, error).isNull())
                return QString();
            return RunProgram(QStringLiteral("pg_dump"), Connection() << Str(s.Dump).split(QLatin1Char(' '), Qt::SkipEmptyParts) << Str(SourceName),
                              {}, Env, error);
        }
        QString text = TEngineCorpus::Script(s, error);
        const QFileInfo info(Str(s.Path));
        if (text.isNull())
            return text;
        if (!info.path().endsWith(QLatin1String("/extension"))) {
            static const QRegularExpression catalog(QStringLiteral("^SET search_path = pg_catalog;$"), QRegularExpression::MultilineOption);
            return text.replace(catalog, QStringLiteral("SET search_path = public, pg_catalog;"));
        }
        static const QRegularExpression echo(QStringLiteral("^\\\\echo.*$"), QRegularExpression::MultilineOption);
        text.replace(echo, QString());
        QFile control(info.path() + QLatin1Char('/') + info.fileName().section(QStringLiteral("--"), 0, 0) + QStringLiteral(".control"));
        if (!control.open(QIODevice::ReadOnly)) {
            *error = control.fileName() + QStringLiteral(" cannot be read");
            return QString();
        }
        static const QRegularExpression module(QStringLiteral("^module_pathname\\s*=\\s*'([^']*)'"), QRegularExpression::MultilineOption);
        const auto m = module.match(QString::fromUtf8(control.readAll()));
        if (m.hasMatch())
            text.replace(QStringLiteral("MODULE_PATHNAME"), m.captured(1));
        return text;
    }

    bool Reset(const TScript &s, bool, QString *error) override
    {
        QStringList sql = {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Str(ScratchName)),
                           QStringLiteral("CREATE DATABASE %1").arg(Str(ScratchName)),
                           QStringLiteral("ALTER DATABASE %1 SET client_min_messages = warning").arg(Str(ScratchName))};
        if (!Psql(Settings.Database, sql, error))
            return false;
        const QStringList setup = Str(s.Setup).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return setup.isEmpty() || Psql(Str(ScratchName), setup, error);
    }

    bool RunClient(const TScript &, const QString &file, QStringList *statements, QString *error) override
    {
        const QString log = file + QStringLiteral(".log");
        QFile::remove(log);
        if (RunProgram(QStringLiteral("psql"), Args(Str(ScratchName)) << QStringLiteral("-L") << log << QStringLiteral("-f") << file, {}, Env, error)
                .isNull())
            return false;
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("no psql log");
            return false;
        }
        // Each statement sent stands between these two lines.
        const QString text = ScriptTextFromBytes(f.readAll());
        const QString head = QStringLiteral("********* QUERY **********\n"), tail = QStringLiteral("\n**************************\n");
        for (qsizetype at = text.indexOf(head); at >= 0; at = text.indexOf(head, at)) {
            at += head.size();
            const qsizetype end = text.indexOf(tail, at);
            if (end < 0)
                break;
            *statements << Normal(text.mid(at, end - at), Dialect);
            at = end;
        }
        return true;
    }

    QSqlDatabase Open() override
    {
        TServerSettings s = Settings;
        s.Database = Str(ScratchName);
        return qvtest::OpenTestConnection(QStringLiteral("QPSQL"), s);
    }

    // Every schema, and information_schema, which a dump of the whole database leaves out.
    QString Catalogue(const TScript &) override
    {
        QString dump;
        for (const QStringList &schemas : {QStringList(), QStringList{QStringLiteral("-n"), QStringLiteral("information_schema")}}) {
            QString error;
            const QString part = RunProgram(QStringLiteral("pg_dump"), Connection() << QStringLiteral("-s") << schemas << Str(ScratchName), {},
                                            Env, &error);
            dump += part.isNull() ? error : part;
        }
        // The random key of \restrict differs from dump to dump.
        static const QRegularExpression restrict(QStringLiteral("^\\\\(un)?restrict .*$"), QRegularExpression::MultilineOption);
        return SortedFamilyMembers(dump.replace(restrict, QString()));
    }

    // The tables and sequences of every schema, and the large objects.
    QString Rows(QSqlDatabase db, const TScript &) override
    {
        return RowsOf(db,
                      QStringLiteral("SELECT quote_ident(n.nspname) || '.' || quote_ident(c.relname) FROM pg_class c "
                                     "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'S') "
                                     "AND n.nspname NOT IN ('pg_catalog', 'pg_toast') AND n.nspname NOT LIKE 'pg\\_%temp%' "
                                     "UNION ALL SELECT 'pg_catalog.pg_largeobject' ORDER BY 1"),
                      [](const QString &t) { return t; });
    }

private:
    QStringList Connection() const
    {
        return {QStringLiteral("-h"), Settings.Host, QStringLiteral("-p"), QString::number(Settings.Port), QStringLiteral("-U"), Settings.User};
    }
    QStringList Args(const QString &database) const
    {
        return {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                Settings.Host, QStringLiteral("-p"), QString::number(Settings.Port), QStringLiteral("-U"), Settings.User,
                QStringLiteral("-d"), database};
    }
    bool Psql(const QString &database, const QStringList &sql, QString *error)
    {
        QStringList args = Args(database);
        for (const QString &s : sql)
            args << QStringLiteral("-c") << s;
        return !RunProgram(QStringLiteral("psql"), args, {}, Env, error).isNull();
    }
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
};

// ---- MariaDB: the share folder's system scripts, its help tables and dumps.

class TMariaDbCorpus : public TEngineCorpus {
public:
    explicit TMariaDbCorpus(TServerSettings s) : TEngineCorpus(sdMySQL, std::move(s))
    {
        Env.insert(QStringLiteral("MYSQL_PWD"), Settings.Password);
    }

    QString Script(const TScript &s, QString *error) override
    {
        const QString path = Str(s.Path);
        if (s.Dump) {
            const QString fresh = QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(Str(SourceName));
            if (RunProgram(QStringLiteral("mariadb"), Args() << QStringLiteral("-e") << fresh, {}, Env, error).isNull()
                || RunProgram(QStringLiteral("mariadb"), Args() << Str(SourceName), Fixture(s.Path), Env, error).isNull())
                return QString();
            return RunProgram(QStringLiteral("mariadb-dump"), Args() << Str(s.Dump).split(QLatin1Char(' '), Qt::SkipEmptyParts) << Str(SourceName),
                              {}, Env, error);
        }
        if (!path.startsWith(QLatin1String("dump:")))
            return TEngineCorpus::Script(s, error);
        // mariadb-dump's own script of what the rows before left there.
        return RunProgram(QStringLiteral("mariadb-dump"),
                          Args() << QStringLiteral("--routines") << QStringLiteral("--triggers")
                                 << path.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                          {}, Env, error);
    }

    bool Reset(const TScript &s, bool, QString *error) override
    {
        QSqlDatabase db = qvtest::OpenTestConnection(QStringLiteral("QMYSQL"), Settings);
        QStringList sql = {QStringLiteral("DROP DATABASE IF EXISTS ") + Str(ScratchName), QStringLiteral("CREATE DATABASE ") + Str(ScratchName)};
        sql << Str(s.Setup).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        bool ok = db.isOpen();
        for (const QString &statement : sql) {
            QSqlQuery q(db);
            if (ok && !q.exec(statement)) {
                *error = statement + QStringLiteral(": ") + q.lastError().text();
                ok = false;
            }
        }
        if (!db.isOpen())
            *error = db.lastError().text();
        qvtest::CloseTestConnection(db);
        return ok;
    }

    bool RunClient(const TScript &, const QString &file, QStringList *statements, QString *error) override
    {
        // With -vvv the client echoes each statement it sends between two
        // rules; with --comments it sends the comments in a statement, as the
        // editor does, and a routine keeps them.
        const QString out = RunProgram(QStringLiteral("mariadb"), Args() << QStringLiteral("-vvv") << QStringLiteral("--comments") << Str(ScratchName),
                                       file, Env, error);
        if (out.isNull())
            return false;
        const QStringList lines = out.split(QLatin1Char('\n'));
        const QString rule = QStringLiteral("--------------");
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i] != rule)
                continue;
            qsizetype j = i + 1;
            while (j < lines.size() && lines[j] != rule)
                ++j;
            // A line comment before a statement goes alone, to no effect; the editor keeps it with the statement.
            const QString statement = Normal(lines.mid(i + 1, j - i - 1).join(QLatin1Char('\n')), Dialect);
            if (!statement.isEmpty())
                *statements << statement;
            i = j;
        }
        return true;
    }

    // The client takes the sandbox command "\-" out of the line a dump starts with.
    QString Key(const TScriptStatement &st) const override
    {
        return Normal(QString(st.Text).replace(QStringLiteral("/*M!999999\\- "), QStringLiteral("/*M!999999 ")), Dialect);
    }

    QSqlDatabase Open() override
    {
        TServerSettings s = Settings;
        s.Database = Str(ScratchName);
        return qvtest::OpenTestConnection(QStringLiteral("QMYSQL"), s);
    }

    QString Catalogue(const TScript &s) override
    {
        QString error;
        const QString dump = RunProgram(QStringLiteral("mariadb-dump"),
                                        Args() << QStringLiteral("--no-data") << QStringLiteral("--routines") << QStringLiteral("--triggers")
                                               << QStringLiteral("--events") << Target(s) << Str(s.Tables).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                                        {}, Env, &error);
        return dump.isNull() ? error : dump;
    }

    QString Rows(QSqlDatabase db, const TScript &s) override
    {
        QString filter;
        for (const QString &t : Str(s.Tables).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            filter += (filter.isEmpty() ? QStringLiteral(" AND table_name IN (") : QStringLiteral(", ")) + Quoted(t, QLatin1Char('\''));
        if (!filter.isEmpty())
            filter += QLatin1Char(')');
        const QString target = Target(s);
        return RowsOf(db,
                      QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' AND table_schema = ")
                          + Quoted(target, QLatin1Char('\'')) + filter + QStringLiteral(" ORDER BY 1"),
                      [&](const QString &t) { return Quoted(target, QLatin1Char('`')) + QLatin1Char('.') + Quoted(t, QLatin1Char('`')); });
    }

private:
    static QString Target(const TScript &s) { return *s.Target ? Str(s.Target) : Str(ScratchName); }
    QStringList Args() const
    {
        return {QStringLiteral("--protocol=TCP"), QStringLiteral("-h"), Settings.Host, QStringLiteral("-P"), QString::number(Settings.Port),
                QStringLiteral("-u"), Settings.User, QStringLiteral("--skip-comments"), QStringLiteral("--default-character-set=utf8mb4")};
    }
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
};

// ---- Firebird: the examples package's scripts.

class TFirebirdCorpus : public TEngineCorpus {
public:
    explicit TFirebirdCorpus(TServerSettings s) : TEngineCorpus(sdFirebird, std::move(s))
    {
        // A memory file system spares the engine's flushes of every commit.
        const QString dir = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : qvtest::ScratchDir();
        Path = dir + QStringLiteral("/qv_corpus_%1.fdb").arg(QCoreApplication::applicationPid());
        Settings.Database = Path;
    }
    ~TFirebirdCorpus() override { QFile::remove(Path); }

    // employee.sql comes compressed and creates a database of its own: the
    // scratch database takes its place.
    QString Script(const TScript &s, QString *error) override
    {
        const QString path = Str(s.Path);
        QString text;
        if (!path.endsWith(QLatin1String(".gz")))
            text = TEngineCorpus::Script(s, error);
        else if (!QFile::exists(path))
            *error = path + QStringLiteral(" is missing");
        else
            text = RunProgram(QStringLiteral("gzip"), {QStringLiteral("-dc"), path}, {}, Env, error);
        static const QRegularExpression create(QStringLiteral("^create database '[^']*'"),
                                               QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        Creates = create.match(text).hasMatch();
        return text.isNull() ? text : text.replace(create, CreateLine());
    }

    bool Reset(const TScript &s, bool client, QString *error) override
    {
        QFile::remove(Path);
        // The client's run of a script that creates its database starts from none.
        Connect = !client || !Creates;
        if (Connect && !Isql({CreateLine() + QStringLiteral(";")}, error))
            return false;
        const QStringList setup = Str(s.Setup).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return setup.isEmpty() || Isql(QStringList{QStringLiteral("CONNECT '%1' USER 'SYSDBA';").arg(Path)} + setup, error);
    }

    // isql echoes its input line by line and writes its statistics after
    // each statement it sends: each statement is the line where it ends.
    bool RunClient(const TScript &, const QString &file, QStringList *statements, QString *error) override
    {
        QStringList head = {QStringLiteral("SET STATS ON;")};
        if (Connect)
            head << QStringLiteral("CONNECT '%1' USER 'SYSDBA';").arg(Path);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QString input = file + QStringLiteral(".isql");
        const QString text = head.join(QLatin1Char('\n')) + QLatin1Char('\n') + ScriptTextFromBytes(f.readAll());
        if (!WriteText(input, text))
            return false;
        // The character set of the program's connections, which the types of computed columns take.
        const QString out = RunProgram(QStringLiteral("isql-fb"), {QStringLiteral("-e"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
                                                                   QStringLiteral("UTF8")},
                                       input, Env, error);
        if (out.isNull())
            return false;
        if (out.contains(QLatin1String("Statement failed"))) {
            *error = out.right(4000);
            return false;
        }
        // The echo of the input, line by line; the rows of a query stand between.
        const QStringList inputLines = text.split(QLatin1Char('\n'));
        qsizetype next = 0;
        for (const QString &l : out.split(QLatin1Char('\n'))) {
            if (l.startsWith(QLatin1String("Current memory = ")))
                *statements << QStringLiteral("ends on line %1").arg(next - head.size());
            else if (next < inputLines.size() && l.trimmed() == inputLines[next].trimmed())
                ++next;
        }
        return true;
    }

    QString Key(const TScriptStatement &st) const override
    {
        int line = st.Line;
        for (qsizetype i = 0; i < st.Text.size(); ++i)
            if (st.Text[i] == QLatin1Char('\n') || (st.Text[i] == QLatin1Char('\r') && st.Text.mid(i + 1, 1) != QLatin1String("\n")))
                ++line;
        return QStringLiteral("ends on line %1").arg(line);
    }

    QSqlDatabase Open() override
    {
        QSqlDatabase db = qvtest::OpenTestConnection(QStringLiteral("QIBASE"), Settings);
        return db;
    }

    QString Catalogue(const TScript &) override
    {
        QString error;
        const QString dump = RunProgram(QStringLiteral("isql-fb"), {QStringLiteral("-x"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), Path}, {},
                                        Env, &error);
        return dump.isNull() ? error : dump;
    }

    QString Rows(QSqlDatabase db, const TScript &) override
    {
        return RowsOf(db,
                      QStringLiteral("SELECT TRIM(rdb$relation_name) FROM rdb$relations WHERE COALESCE(rdb$system_flag, 0) = 0 "
                                     "AND rdb$view_blr IS NULL AND rdb$relation_type = 0 ORDER BY 1"),
                      [](const QString &t) { return Quoted(t, QLatin1Char('"')); });
    }

private:
    QString CreateLine() const { return QStringLiteral("create database '%1' user 'SYSDBA'").arg(Path); }
    bool Isql(const QStringList &lines, QString *error)
    {
        const QString input = Path + QStringLiteral(".in.sql");
        if (!WriteText(input, lines.join(QLatin1Char('\n')) + QLatin1Char('\n')))
            return false;
        const QString out = RunProgram(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("UTF8")},
                                       input, Env, error);
        QFile::remove(input);
        if (!out.isNull() && out.contains(QLatin1String("Statement failed")))
            *error = out;
        return !out.isNull() && error->isEmpty();
    }
    QString Path;
    bool Creates = false; // the script holds its own CREATE DATABASE
    bool Connect = true;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
};

} // namespace

TEST(ScriptCorpus, PostgreSqlShippedScripts)
{
    const auto s = qvtest::PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TPgCorpus engine(*s);
    const QString share = PgShare(), ext = share + QStringLiteral("/extension/");
    std::vector<QByteArray> paths;
    auto path = [&](const QString &p) { return paths.emplace_back(p.toUtf8()).constData(); };
    std::vector<TScript> scripts = {
        {path(share + QStringLiteral("/information_schema.sql")), "DROP SCHEMA information_schema CASCADE"},
        // Views over the catalogue, made in public: found before pg_catalog's.
        {path(share + QStringLiteral("/system_views.sql")),
         "ALTER DATABASE qv_corpus SET search_path = public, pg_catalog\nALTER DATABASE qv_corpus SET allow_system_table_mods = on"},
        {path(share + QStringLiteral("/system_functions.sql"))},
        {path(share + QStringLiteral("/snowball_create.sql"))},
    };
    for (const char *name : {"btree_gist--1.2", "btree_gin--1.0", "ltree--1.1", "hstore--1.4", "pg_trgm--1.3", "cube--1.2", "seg--1.1",
                             "intarray--1.2", "isn--1.1", "citext--1.4", "fuzzystrmatch--1.1", "pgcrypto--1.3", "tablefunc--1.0",
                             "dblink--1.2", "pg_stat_statements--1.4", "pageinspect--1.5", "pgstattuple--1.4", "unaccent--1.1",
                             "uuid-ossp--1.1", "lo--1.1"})
        scripts.push_back({path(ext + QString::fromLatin1(name) + QStringLiteral(".sql"))});
    scripts.push_back({path(ext + QStringLiteral("earthdistance--1.1.sql")), "CREATE EXTENSION cube"});
    // pg_dump's plain scripts: \restrict lines, COPY's rows, large objects;
    // one in LATIN1, whose bytes go as they stand (the rows with an emoji stay out).
    for (const char *options : {"-s", "", "--inserts", "--column-inserts --rows-per-insert=3", "-O --no-acl --quote-all-identifiers",
                                "--disable-triggers", "-E LATIN1 --exclude-table-data=*.measure_2023 --exclude-table-data=public.log"})
        scripts.push_back({.Path = "dump_fixture_pg.sql", .Dump = options});
    CheckCorpus(engine, scripts);
}

TEST(ScriptCorpus, MariaDbShippedScripts)
{
    const auto s = qvtest::MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    TMariaDbCorpus engine(*s);
    CheckCorpus(engine, {
        {"/usr/share/mysql/mysql_system_tables.sql"},
        {"/usr/share/mysql/mysql_sys_schema.sql", "DROP DATABASE IF EXISTS sys", "sys"},
        {"/usr/share/mysql/fill_help_tables.sql", "", "mysql", "help_topic help_category help_keyword help_relation"},
        {"dump:sys"},
        {"dump:mysql help_topic help_category help_keyword help_relation"},
        // mariadb-dump's scripts: binary values raw inside literals unless --hex-blob.
        {.Path = "dump_fixture_mariadb.sql", .Dump = ""},
        {.Path = "dump_fixture_mariadb.sql", .Dump = "--hex-blob"},
        {.Path = "dump_fixture_mariadb.sql", .Dump = "--routines --triggers --events"},
        {.Path = "dump_fixture_mariadb.sql", .Dump = "--extended-insert=false --complete-insert --routines"},
        {.Path = "dump_fixture_mariadb.sql", .Dump = "--skip-opt --events --insert-ignore"},
    });
}

TEST(ScriptCorpus, FirebirdExampleScripts)
{
    const auto s = qvtest::FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    TFirebirdCorpus engine(*s);
    const char *examples = "/usr/share/doc/firebird3.0-common-doc/examples";
    const QByteArray employee = QByteArray(examples) + "/employee.sql.gz", header = QByteArray(examples) + "/package/fbout-header.sql",
                     body = QByteArray(examples) + "/package/fbout-body.sql";
    const QByteArray input = "INPUT '" + header + "';";
    // A selectable procedure that writes as its rows are fetched, and a package.
    const QByteArray selectable = Fixture("dump_firebird_selectable.sql").toUtf8();
    CheckCorpus(engine, {{employee.constData()}, {header.constData()}, {body.constData(), input.constData()}, {selectable.constData()}});
}
