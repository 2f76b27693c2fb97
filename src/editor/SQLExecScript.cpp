#include "editor/SQLExecScript.h"

#include "editor/SQLExecStatement.h"
#include "editor/SQLExecution.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtConcurrent>

namespace qv {

namespace {

// Lexer state carried from line to line.
struct TSplitState {
    QChar Quote;          // inside '...', "..." or `...` when not null
    bool BlockComment = false;
    QString Dollar;       // inside $tag$...$tag$ when not empty
    int Depth = 0;        // BEGIN/CASE ... END nesting
    QString PrevWord;     // last word seen in code
    bool StatementHasWord = false;
};

bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Scans one line; returns whether its last non-blank character is a ";" in code.
bool ScanLine(const QString &line, TSplitState &st, TSQLDialect d)
{
    const bool backslash = d == sdMySQL;
    const bool dollars = d == sdPostgreSQL || d == sdStandard;
    const int n = line.size();
    int lastCodeSemicolon = -1;
    int lastNonBlank = -1;
    for (int i = n - 1; i >= 0; --i)
        if (!(line[i].isSpace() || line[i].unicode() < 32)) {
            lastNonBlank = i;
            break;
        }
    int i = 0;
    while (i < n) {
        const QChar c = line[i];
        if (st.BlockComment) {
            const int e = line.indexOf(QLatin1String("*/"), i);
            if (e < 0)
                return false;
            st.BlockComment = false;
            i = e + 2;
            continue;
        }
        if (!st.Dollar.isEmpty()) {
            const int e = line.indexOf(st.Dollar, i);
            if (e < 0)
                return false;
            i = e + st.Dollar.size();
            st.Dollar.clear();
            continue;
        }
        if (!st.Quote.isNull()) {
            if (backslash && c == QLatin1Char('\\')) {
                i += 2;
                continue;
            }
            if (c == st.Quote) {
                if (i + 1 < n && line[i + 1] == st.Quote) {
                    i += 2;
                    continue;
                }
                st.Quote = QChar();
            }
            ++i;
            continue;
        }
        const QChar nx = i + 1 < n ? line[i + 1] : QChar();
        if (c == QLatin1Char('-') && nx == QLatin1Char('-'))
            break; // rest of the line is a comment
        if (d == sdMySQL && c == QLatin1Char('#'))
            break;
        if (c == QLatin1Char('/') && nx == QLatin1Char('*')) {
            st.BlockComment = true;
            i += 2;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || (d == sdMySQL && c == QLatin1Char('`'))) {
            st.Quote = c;
            st.StatementHasWord = true;
            ++i;
            continue;
        }
        if (dollars && c == QLatin1Char('$') && (i == 0 || !IsIdentChar(line[i - 1]))) {
            int j = i + 1;
            while (j < n && (line[j].isLetterOrNumber() || line[j] == QLatin1Char('_')))
                ++j;
            if (j < n && line[j] == QLatin1Char('$') && !(j > i + 1 && line[i + 1].isDigit())) {
                st.Dollar = line.mid(i, j - i + 1);
                i = j + 1;
                continue;
            }
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && IsIdentChar(line[j]))
                ++j;
            const QString w = line.mid(i, j - i).toUpper();
            if (w == QLatin1String("CASE") && st.PrevWord != QLatin1String("END")) {
                ++st.Depth;
            } else if (w == QLatin1String("BEGIN")) {
                // BEGIN opening a transaction is a statement of its own, not a body.
                int k = j;
                while (k < n && line[k].isSpace())
                    ++k;
                const QString rest = line.mid(k).toUpper();
                const bool transaction = rest.isEmpty() ? !st.StatementHasWord
                                                        : (rest.startsWith(QLatin1Char(';')) || rest.startsWith(QLatin1String("TRANSACTION")) ||
                                                           rest.startsWith(QLatin1String("WORK")) || rest.startsWith(QLatin1String("TRAN")) ||
                                                           rest.startsWith(QLatin1String("DEFERRED")) || rest.startsWith(QLatin1String("IMMEDIATE")) ||
                                                           rest.startsWith(QLatin1String("EXCLUSIVE")));
                if (!transaction)
                    ++st.Depth;
            } else if (w == QLatin1String("END")) {
                int k = j;
                while (k < n && line[k].isSpace())
                    ++k;
                int e = k;
                while (e < n && IsIdentChar(line[e]))
                    ++e;
                const QString next = line.mid(k, e - k).toUpper();
                // END IF / END LOOP close constructs that were not counted.
                if (next != QLatin1String("IF") && next != QLatin1String("LOOP") && next != QLatin1String("WHILE") &&
                    next != QLatin1String("REPEAT") && next != QLatin1String("FOR") && st.Depth > 0)
                    --st.Depth;
            }
            st.PrevWord = w;
            st.StatementHasWord = true;
            i = j;
            continue;
        }
        if (c == QLatin1Char(';'))
            lastCodeSemicolon = i;
        else if (!c.isSpace())
            st.StatementHasWord = true;
        ++i;
    }
    return st.Quote.isNull() && !st.BlockComment && st.Dollar.isEmpty() && st.Depth == 0 && lastNonBlank >= 0 &&
           lastCodeSemicolon == lastNonBlank;
}

bool OnlyComments(const QString &stmt, TSQLDialect d)
{
    return TokenizeSql(stmt, d).isEmpty();
}

} // namespace

QStringList SplitScript(const QString &script, TSQLDialect d)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = script.split(lineBreak);
    if (!lines.isEmpty() && lines.back().isEmpty() && script.size() > 0)
        lines.removeLast();
    QStringList out;
    QString buffer;
    TSplitState st;
    auto close = [&]() {
        QString s = buffer.trimmed();
        while (!s.isEmpty() && s.endsWith(QLatin1Char(';'))) {
            s.chop(1);
            s = s.trimmed();
        }
        if (!s.isEmpty() && !OnlyComments(s, d))
            out << s;
        buffer.clear();
        st.Depth = 0;
        st.PrevWord.clear();
        st.StatementHasWord = false;
    };
    for (const QString &line : lines) {
        const QString t = line.trimmed().toUpper();
        const bool inCode = st.Quote.isNull() && !st.BlockComment && st.Dollar.isEmpty();
        if (inCode && (t == QLatin1String("GO") || t.startsWith(QLatin1String("GO ")))) {
            close();
            continue;
        }
        buffer += line + QStringLiteral("\r\n");
        if (ScanLine(line, st, d))
            close();
    }
    close();
    return out;
}

QString ScriptSummaryText(const TScriptSummary &s)
{
    QString text = QStringLiteral("Script done: %1 OK, %2 error(s)").arg(s.Ok).arg(s.Errors);
    if (s.Skipped > 0)
        text += QStringLiteral(", %1 not run (cancelled)").arg(s.Skipped);
    return text + QStringLiteral(", ") + ElapsedText(s.ElapsedMs);
}

TScriptSummary RunScript(QSqlDatabase db, const QStringList &statements, const TScriptLog &log,
                         const TScriptProgress &progress, const std::atomic_bool *cancel)
{
    TScriptSummary sum;
    QElapsedTimer timer;
    timer.start();
    const int n = statements.size();
    for (int i = 0; i < n; ++i) {
        if (cancel && cancel->load()) {
            sum.Skipped = n - i;
            break;
        }
        if (progress)
            progress(i + 1, n);
        const QString pos = QStringLiteral("[%1/%2]").arg(i + 1).arg(n);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.exec(statements[i])) {
            ++sum.Ok;
        } else {
            ++sum.Errors;
            if (log)
                log(pos + QStringLiteral(" ERR: ") + q.lastError().text(), true);
        }
    }
    sum.ElapsedMs = timer.elapsed();
    sum.IsError = sum.Errors > 0 || sum.Skipped > 0;
    sum.Text = ScriptSummaryText(sum);
    if (log)
        log(sum.Text, sum.IsError);
    return sum;
}

TScriptExecutor::TScriptExecutor(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<qv::TScriptSummary>();
}

TScriptExecutor::~TScriptExecutor()
{
    Cancel();
    Wait();
}

bool TScriptExecutor::Start(QSqlDatabase db, const QStringList &statements, bool allowWorker)
{
    if (FBusy)
        return false;
    FBusy = true;
    FCancel = std::make_shared<std::atomic_bool>(false);
    QPointer<TScriptExecutor> self(this);
    auto log = [self](const QString &t, bool e) {
        QMetaObject::invokeMethod(self, [self, t, e]() { if (self) emit self->Logged(t, e); }, Qt::QueuedConnection);
    };
    auto prog = [self](int i, int n) {
        QMetaObject::invokeMethod(self, [self, i, n]() { if (self) emit self->Progress(i, n); }, Qt::QueuedConnection);
    };
    if (!allowWorker || !TSQLExecutor::CanRunOnWorker(db)) {
        const TScriptSummary s = RunScript(db, statements, log, prog, FCancel.get());
        QMetaObject::invokeMethod(this, [this, s]() {
            FBusy = false;
            emit Finished(s);
        }, Qt::QueuedConnection);
        return true;
    }
    const QString source = db.connectionName();
    auto cancel = FCancel;
    auto result = std::make_shared<TScriptSummary>();
    delete FWatcher;
    FWatcher = new QFutureWatcher<void>(this);
    connect(FWatcher, &QFutureWatcher<void>::finished, this, [this, result]() {
        FBusy = false;
        emit Finished(*result);
    });
    FWatcher->setFuture(QtConcurrent::run([source, statements, cancel, result, log, prog]() {
        const QString name = QStringLiteral("qvscript_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase c = QSqlDatabase::cloneDatabase(source, name);
            if (c.open()) {
                *result = RunScript(c, statements, log, prog, cancel.get());
                c.close();
            } else {
                result->Errors = statements.size();
                result->IsError = true;
                result->Text = QStringLiteral("Script not run: ") + c.lastError().text();
                log(result->Text, true);
            }
        }
        QSqlDatabase::removeDatabase(name);
    }));
    return true;
}

void TScriptExecutor::Cancel()
{
    if (FCancel)
        *FCancel = true;
}

void TScriptExecutor::Wait()
{
    if (FWatcher)
        FWatcher->waitForFinished();
}

} // namespace qv
