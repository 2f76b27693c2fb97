#include "editor/exec/SQLExecution.h"

#include "editor/results/ExactRows.h"
#include "editor/results/ResultCursor.h"
#include "platform/ConnectionNative.h"
#include "platform/PgCopy.h"
#include "platform/ScriptSplit.h"
#include "platform/ScriptText.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

bool Cancelled(const std::atomic_bool *c)
{
    return c && c->load();
}

// A PostgreSQL COPY moves its rows past the driver, which would wait on them without end:
// the rows of a COPY FROM STDIN are the text's lines after it, up to "\." as psql reads
// them, none when it has none. What follows them runs after it, as in a script.
TSQLExecOutcome RunPgCopy(QSqlDatabase db, const QString &text, const std::atomic_bool *cancel)
{
    TSQLExecOutcome out;
    for (const TScriptStatement &st : SplitSqlScript(text, sdPostgreSQL)) {
        if (Cancelled(cancel)) {
            out.Cancelled = true;
            out.Error = QStringLiteral("Cancelled");
            return out;
        }
        if (!PgRunScriptStatement(db, ScriptTextBytes(st.Text), ScriptTextBytes(st.CopyData), cancel, &out.Error,
                                  &out.RowsAffected)) {
            out.Cancelled = Cancelled(cancel);
            return out;
        }
    }
    out.Ok = true;
    return out;
}

} // namespace

QString InlineParameters(const QSqlDriver *driver, const TSQLExecRequest &req, const QString &sql, const QVector<TParamUse> *uses)
{
    const QVector<TParamUse> read = uses ? QVector<TParamUse>() : ScanParameterUses(sql, req.Dialect);
    const QVector<TParamUse> &in = uses ? *uses : read;
    if (in.isEmpty() || !driver)
        return sql;
    QString out;
    int last = 0;
    for (const TParamUse &u : in) {
        const int i = req.ParamNames.indexOf(u.Name);
        const QString v = i >= 0 && i < req.ParamValues.size() ? req.ParamValues[i] : QString();
        QSqlField f(QString(), QMetaType::fromType<QString>());
        if (!v.isEmpty())
            f.setValue(v);
        else if (!req.EmptyAsNull)
            f.setValue(QString(QLatin1String("")));
        out += sql.mid(last, u.Pos - last) + DriverLiteral(driver, f);
        last = u.Pos + u.Length;
    }
    return out + sql.mid(last);
}

bool ExecBoundRequest(QSqlQuery &q, const QString &sql, const TSQLExecRequest &req, const QVector<TParamUse> *uses)
{
    if (req.ParamNames.isEmpty())
        return q.exec(sql);
    // MySQL sends a prepared statement's rows in its binary protocol, which the driver
    // turns into values that lose part of some; written into the text, the values are
    // escaped by the driver as a bound one would be, and the rows come as the server's text.
    if (q.driver() && q.driver()->dbmsType() == QSqlDriver::MySqlServer)
        return q.exec(InlineParameters(q.driver(), req, sql, uses));
    QStringList order;
    if (!q.prepare(uses ? PositionalStatement(sql, *uses, &order) : PositionalStatement(sql, req.Dialect, &order)))
        return false;
    for (const QString &name : order) {
        const int i = req.ParamNames.indexOf(name);
        const QString v = i >= 0 && i < req.ParamValues.size() ? req.ParamValues[i] : QString();
        if (v.isEmpty())
            q.addBindValue(req.EmptyAsNull ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString(QLatin1String(""))));
        else
            q.addBindValue(v);
    }
    return q.exec();
}

qint64 CountRowsWrapped(QSqlDatabase db, const TSQLExecRequest &req)
{
    if (IsDataChanging(req.Statement, req.Dialect))
        return -1;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The rows' order plays no part in their number: the count never sorts.
    const TSentStatement count = CountStatement(WithoutOwnOrderBy(req.Statement, req.Dialect));
    if (ExecBoundRequest(q, count.Text, req, &count.Params) && q.next())
        return q.value(0).toLongLong();
    return -1;
}

qint64 CountRows(QSqlDatabase db, const TSQLExecRequest &req, const std::atomic_bool *cancel)
{
    const QString &statement = req.Statement;
    if (IsDataChanging(statement, req.Dialect))
        return -1;
    if (const qint64 n = CountRowsWrapped(db, req); n >= 0)
        return n;
    // The wrapper fails for statements that cannot be a derived table: count forward-only.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!ExecBoundRequest(q, statement, req) || !q.isSelect())
        return -1;
    qint64 n = 0;
    while (q.next()) {
        if ((++n & 1023) == 0 && Cancelled(cancel))
            return -1;
    }
    return n;
}

TSQLExecOutcome RunStatement(QSqlDatabase db, const TSQLExecRequest &req, const std::atomic_bool *cancel)
{
    TSQLExecOutcome out;
    // A run cancelled while it waited in its session's queue never reaches the server.
    if (Cancelled(cancel)) {
        out.Cancelled = true;
        out.Error = QStringLiteral("Cancelled before it ran");
        return out;
    }
    QElapsedTimer timer;
    timer.start();
    if (req.CountOnly) {
        out.Total = CountRows(db, req, cancel);
        out.Ok = true;
        out.ElapsedMs = timer.elapsed();
        return out;
    }
    const bool own = !req.Sent.Text.isEmpty();
    const QString sent = own ? req.Sent.Text : req.Statement;
    if (req.Dialect == sdPostgreSQL && PsqlCopyKind(sent) != ckNone) {
        out = RunPgCopy(db, sent, cancel);
        out.ElapsedMs = timer.elapsed();
        return out;
    }
    const TExactRead read(db, sent);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Decimals keep every digit as text instead of passing through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A rewritten read is a text of its own, read for its parameters.
    const bool ok = ExecBoundRequest(q, read.Sql(), req, own && !read.Rewritten() ? &req.Sent.Params : nullptr);
    if (!ok) {
        out.Cancelled = Cancelled(cancel);
        out.Error = DriverErrorText(db, q.lastError());
        out.ElapsedMs = timer.elapsed();
        return out;
    }
    out.Ok = true;
    out.IsSelect = HandsBackRows(q);
    if (!out.IsSelect) {
        out.RowsAffected = q.numRowsAffected();
        out.ElapsedMs = timer.elapsed();
        return out;
    }
    const QSqlRecord rec = q.record();
    out.Fields = read.Fields(q, db.driverName());
    const int n = rec.count();
    TExactRows rows(q);
    bool first = true;
    while (req.FetchLimit < 0 || out.Rows.size() < req.FetchLimit) {
        if (!rows.Next())
            break;
        TResultRow row(n);
        rows.Read(row);
        out.Rows.push_back(std::move(row));
        if (first) {
            out.ElapsedMs = timer.elapsed();
            first = false;
        }
        if ((out.Rows.size() & 255) == 0 && Cancelled(cancel)) {
            out.Cancelled = true;
            break;
        }
    }
    if (first)
        out.ElapsedMs = timer.elapsed();
    if (!out.Cancelled && req.FetchLimit >= 0 && out.Rows.size() >= req.FetchLimit)
        out.MoreRows = rows.Next();
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError) {
        out.Ok = false;
        out.Error = DriverErrorText(db, q.lastError());
    }
    q.finish();
    // A full block is counted even when the limit sits in the statement (Firebird FIRST),
    // where no further row can show that more exist.
    const bool full = req.FetchLimit >= 0 && out.Rows.size() >= req.FetchLimit;
    if (out.Ok && req.CountTotal && (out.MoreRows || full) && !out.Cancelled) {
        out.Total = CountRows(db, req, cancel);
        if (out.Total > out.Rows.size())
            out.MoreRows = true;
    } else if (!out.MoreRows && !full) {
        out.Total = out.Rows.size();
    }
    return out;
}

} // namespace qv
