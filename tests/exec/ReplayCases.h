// An INSERT script exported from a table with hostile column names and values,
// replayed through the engine's own command line client into a table created
// by its typed (unquoted) name; the copy must equal the source and nothing
// else may run.
#pragma once

#include "editor/export/ExportRunner.h"
#include "platform/Connection.h"
#include "platform/SqlQuote.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace qvtest {

// Checks that an exported script survives a round trip through a separate program.
// CheckInsertScriptReplays builds a source, an empty copy and a victim table over Conn, exports
// the source, hands the file to RunClient and compares both tables through ReplayRows. The caller
// sets Conn, already open, and RunClient beforehand; RunScriptClient can do the work of the
// latter. Suffix goes into the table names and the script's file name, so it must fit an unquoted
// identifier.
struct TReplay {
    qv::TDBConnection *Conn = nullptr;
    qv::TSQLDialect Dialect = qv::sdSQLite;
    QString Suffix;
    // Runs the script file through the client; false with its output.
    std::function<bool(const QString &file, QString *output)> RunClient;
    // Firebird's embedded engine lets one process at a time hold the file.
    bool CloseAroundClient = false;
};

// Each name holds a character that some dialect uses to quote or separate identifiers. The last
// one tries to break out of a column list: with suffix 7 it reads p");DROP TABLE qv_v7;--.
inline QStringList ReplayColumns(const QString &suffix)
{
    return {QStringLiteral("a.b"), QStringLiteral("x\"y"), QStringLiteral("q`t"), QStringLiteral("[z]"),
            QStringLiteral("p\");DROP TABLE qv_v%1;--").arg(suffix)};
}

inline bool ReplayExec(qv::TDBConnection &conn, const QString &sql)
{
    QSqlQuery q(conn.Database());
    const bool ok = q.exec(sql);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return ok;
}

// Flattens a table to one text, ordered by id so that two tables compare line by line. A failed
// query comes back as text too, so an unreadable copy shows up as a mismatch with its reason.
inline QString ReplayRows(qv::TDBConnection &conn, const QString &table, const QStringList &cols, qv::TSQLDialect d)
{
    QStringList quoted = {QStringLiteral("id")};
    for (const QString &c : cols)
        quoted << qv::QuoteSqlIdent(c, d);
    QSqlQuery q(conn.Database());
    if (!q.exec(QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table +
                QStringLiteral(" ORDER BY id")))
        return QStringLiteral("error: ") + q.lastError().text();
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        // Marks NULL apart from an empty string, which would otherwise print the same.
        for (int c = 0; c < quoted.size(); ++c)
            cells << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QLatin1Char('\n'));
}

inline void CheckInsertScriptReplays(TReplay &r)
{
    const qv::TSQLDialect d = r.Dialect;
    const QStringList cols = ReplayColumns(r.Suffix);
    const QString src = QStringLiteral("qv_src_%1").arg(r.Suffix), dst = QStringLiteral("qv_dst_%1").arg(r.Suffix),
                  victim = QStringLiteral("qv_v%1").arg(r.Suffix);
    // Results are ignored, since the tables may not exist. The call before the setup clears what a
    // run that stopped at an assertion left behind.
    auto drop = [&] {
        QSqlQuery q(r.Conn->Database());
        for (const QString &t : {src, dst, victim})
            q.exec(QStringLiteral("DROP TABLE ") + t);
    };
    drop();
    QStringList defs = {QStringLiteral("id INTEGER NOT NULL PRIMARY KEY")};
    for (const QString &c : cols)
        defs << qv::QuoteSqlIdent(c, d) + QStringLiteral(" VARCHAR(60)");
    ASSERT_TRUE(ReplayExec(*r.Conn, QStringLiteral("CREATE TABLE %1 (%2)").arg(src, defs.join(QStringLiteral(", ")))));
    ASSERT_TRUE(ReplayExec(*r.Conn, QStringLiteral("CREATE TABLE %1 (%2)").arg(dst, defs.join(QStringLiteral(", ")))));
    ASSERT_TRUE(ReplayExec(*r.Conn, QStringLiteral("CREATE TABLE %1 (id INTEGER)").arg(victim)));
    // One value for each hostile column; the null QString at the end stands for SQL NULL.
    const QStringList values = {QStringLiteral("'); DROP TABLE %1; --").arg(victim), QStringLiteral("back\\slash'"),
                                QStringLiteral("two\nlines"), QStringLiteral("O'Brien \\' x"), QString()};
    QSqlQuery ins(r.Conn->Database());
    QStringList marks = {QStringLiteral("?")};
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    ASSERT_TRUE(ins.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(src, marks.join(QStringLiteral(", ")))));
    for (int row = 0; row < 2; ++row) {
        ins.addBindValue(row + 1);
        for (int i = 0; i < cols.size(); ++i) {
            // Shifts the values by one column per row: the NULL lands in the fifth column of row 0
            // and the fourth of row 1, where the fifth gets the DROP TABLE text.
            const QString v = values[(i + row) % values.size()];
            // A QVariant holding a null QString is not itself null in Qt 6, so NULL is bound as a
            // typed empty QVariant.
            ins.addBindValue(v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v));
        }
        ASSERT_TRUE(ins.exec()) << ins.lastError().text().toStdString();
    }
    ins.finish();
    const QString expected = ReplayRows(*r.Conn, src, cols, d);

    const QString file = ScratchDir() + QStringLiteral("/replay_%1.sql").arg(r.Suffix);
    qv::TExportOptions o;
    o.Dialect = d;
    o.TableName = dst; // typed by the user: written as typed, folded by the engine like the CREATE above
    const qv::TExportOutcome out =
        qv::ExportStatement(r.Conn->Database(), QStringLiteral("SELECT * FROM ") + src, qv::efSQLInsert, o, file, nullptr, nullptr);
    ASSERT_TRUE(out.Ok) << out.Error.toStdString();
    EXPECT_EQ(out.Rows, 2);

    if (r.CloseAroundClient)
        r.Conn->Close();
    QString output;
    // Kept rather than asserted at once, so the connection is open again before any failure is
    // reported.
    const bool replayed = r.RunClient(file, &output);
    if (r.CloseAroundClient) {
        QString err;
        ASSERT_TRUE(r.Conn->Open(&err)) << err.toStdString();
    }
    EXPECT_TRUE(replayed) << output.toStdString();
    EXPECT_EQ(ReplayRows(*r.Conn, dst, cols, d).toStdString(), expected.toStdString());
    QSqlQuery q(r.Conn->Database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + victim)) << "the script dropped a table of its own";
    // Ends the read before the drop, as an open SELECT can keep its table locked.
    q.finish();
    drop();
}

// Runs a client program on a script; the script goes to its standard input.
inline bool RunScriptClient(const QString &program, const QStringList &args, const QString &file, QString *output,
                            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(), bool stripBom = false)
{
    QString input = file;
    if (stripBom) {
        // isql reads the byte-order mark as a token; the other clients skip it.
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = f.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        input = file + QStringLiteral(".nobom");
        // Leaving this block closes the copy and flushes it to disk before the client starts
        // reading.
        QFile g(input);
        if (!g.open(QIODevice::WriteOnly) || g.write(bytes) != bytes.size())
            return false;
    }
    QProcess p;
    p.setProcessEnvironment(env);
    // Error output joins normal output, so the text search at the end sees both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(input);
    p.start(program, args);
    // Allows 60 seconds; a program that could not start also ends up here. The second wait lets
    // the killed process go before p is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        *output = program + QStringLiteral(" did not finish");
        return false;
    }
    *output = QString::fromUtf8(p.readAll());
    // The exit code alone is not enough: a client may carry on after a failed statement and still
    // exit with 0, so its messages are searched as well.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && !output->contains(QLatin1String("ERROR")) &&
           !output->contains(QLatin1String("Statement failed"));
}

} // namespace qvtest
