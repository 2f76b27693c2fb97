/*
 * Turns stored parameter lines into open connections, from a definition file or from a text. Both
 * loaders follow the same path: CreateConnectionFromParams decrypts the values and leaves out the
 * LocalSQL keys, an optional probe tests the result, and OpenWithLocalSQLKeys opens the connection
 * and restores those keys from the original lines. The probes open a throwaway connection on a
 * worker thread, either with a cancellable wait or with a callback. Throughout, an empty error
 * text from a probe means success.
 */
#include "explorer/connections/ConnectionFiles.h"

#include "explorer/connections/StoredSecrets.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/IniFile.h"
#include "platform/OffThread.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace qv {

const QStringList LocalSQLKeys = {QStringLiteral("LocalSQLFolder"), QStringLiteral("LocalSQLType"),
                                  QStringLiteral("LocalSQLExt"), QStringLiteral("LocalSQLMemFiles")};

bool IsLocalSQLKey(const QString &key)
{
    for (const QString &k : LocalSQLKeys)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::unique_ptr<TDBConnection> CreateConnectionFromParams(const QStringList &params, QString *error)
{
    auto conn = std::make_unique<TDBConnection>();
    for (const QString &line : params) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            // A line without an equals sign has no value to decrypt and is passed on as it stands.
            conn->Params << line;
            continue;
        }
        const QString key = line.left(eq);
        if (IsLocalSQLKey(key))
            continue;
        // Only the first equals sign separates, so "Password=a=b" gives the value "a=b". The key
        // is trimmed for this call only; the line added below keeps it as written.
        const TSecretResult value = DecryptParamValue(key.trimmed(), line.mid(eq + 1));
        if (!value.Ok) {
            if (error)
                *error = key + QStringLiteral(": ") + value.Error;
            return nullptr;
        }
        conn->Params << key + QLatin1Char('=') + value.Text;
    }
    return conn;
}

bool OpenWithLocalSQLKeys(TDBConnection &conn, const QStringList &params, QString *error)
{
    if (!conn.Open(error))
        return false;
    for (const QString &key : LocalSQLKeys) {
        QString value;
        for (const QString &line : params) {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0)
                value = line.mid(eq + 1); // a later line replaces an earlier one
        }
        // An empty value counts as absent, so the key is not set at all.
        if (!value.isEmpty())
            conn.SetParam(key, value);
    }
    return true;
}

namespace {

QString ProbeOpen(const QStringList &params)
{
    // The probe has a connection of its own because Qt ties an SQL connection to the thread that
    // created it; the caller's object is never touched here.
    TDBConnection probe;
    probe.Params = params;
    QString e;
    // Callers read an empty string as success, so a failure without a driver message must be given
    // some text.
    if (!probe.Open(&e))
        return e.isEmpty() ? QStringLiteral("Connection failed") : e;
    probe.Close();
    return QString();
}

} // namespace

// Waits in place for the callers that return the opened connection (the wizard's Connect,
// a definition opened from the tree, a project reopened); the wizard's Test uses ProbeOpenAsync.
bool ProbeOpenOffThread(QWidget *busy, const QStringList &params, QString *error)
{
    const TWaitTexts texts{Tr(QStringLiteral("app.name")), Tr(QStringLiteral("tree.open_waiting")),
                           Tr(QStringLiteral("btn.cancel")), Tr(QStringLiteral("tree.open_cancelled"))};
    // Read only when the worker ended: a Cancel leaves it to end on its own (a login
    // cannot be stopped; it has its limit).
    auto answer = std::make_shared<QString>();
    // The lambda shares ownership of the answer and copies the parameters, so a worker left behind
    // by a Cancel still writes to live memory after this function has returned.
    const bool finished = RunAndWaitCancellable(
        busy, [params, answer] { *answer = ProbeOpen(params); }, texts, [] { return TCancelOutcome::Left; });
    const QString e = finished ? *answer : texts.Cancelled;
    if (error)
        *error = e;
    return e.isEmpty();
}

void ProbeOpenAsync(QObject *context, const QStringList &params, std::function<void(const QString &error)> done)
{
    // The watcher belongs to the context: if that goes first, the answer is dropped and the
    // worker, holding its own copy of the parameters, ends on its own.
    auto *watcher = new QFutureWatcher<QString>(context);
    QObject::connect(watcher, &QFutureWatcher<QString>::finished, watcher, [watcher, done = std::move(done)] {
        // deleteLater only takes effect back in the event loop, so the result can still be read
        // below.
        watcher->deleteLater();
        if (done)
            done(watcher->result());
    });
    // The future is set after the connect, so even a probe that ends at once is reported.
    watcher->setFuture(QtConcurrent::run([params] { return ProbeOpen(params); }));
}

std::unique_ptr<TDBConnection> LoadFdcFile(const QString &path, QString *error, const TOpenProbe &probe)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("File not found: ") + path;
        return nullptr;
    }
    const TIniFile ini(path);
    QStringList params;
    // An unreadable file and one without a section end in the same message.
    if (!ini.Loaded() || !FdcSectionParams(ini, params)) {
        if (error)
            *error = QStringLiteral("No sections found in: ") + path;
        return nullptr;
    }
    std::unique_ptr<TDBConnection> conn = CreateConnectionFromParams(params, error);
    if (!conn)
        return nullptr;
    // Only the last suffix is cut: "sales.eu.fdc" becomes "sales.eu".
    conn->ConnectionName = QFileInfo(path).completeBaseName();
    // The probe gets the decrypted parameters without the LocalSQL keys, just what the open below
    // will use. An empty probe skips the check.
    if (probe && !probe(conn->Params, error))
        return nullptr;
    // Takes the lines as read from the file, since conn->Params no longer holds the LocalSQL keys.
    if (!OpenWithLocalSQLKeys(*conn, params, error))
        return nullptr;
    return conn;
}

std::unique_ptr<TDBConnection> OpenParamsText(const QString &paramsText, QString *error, const TOpenProbe &probe)
{
    const QStringList params = ParseParamsText(paramsText);
    // No name is set on this path, as the text carries none; ConnectDefinition sets it afterwards.
    std::unique_ptr<TDBConnection> conn = CreateConnectionFromParams(params, error);
    if (!conn)
        return nullptr;
    if (probe && !probe(conn->Params, error))
        return nullptr;
    if (!OpenWithLocalSQLKeys(*conn, params, error))
        return nullptr;
    return conn;
}

} // namespace qv
