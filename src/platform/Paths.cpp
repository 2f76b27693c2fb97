/*
 * Finds the folders the program writes to and builds and creates paths in them. The lookups ask
 * the environment first and fall back to Qt's own answer when a variable is unset or empty, so
 * setting one redirects the program without a rebuild. They only return a path: creating it is
 * left to the two Force functions.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv {

QString AppDataFolder()
{
    const QString env = qEnvironmentVariable("APPDATA");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString TempFolder()
{
    for (const char *name : {"TEMP", "TMP"}) {
        const QString v = qEnvironmentVariable(name);
        if (!v.isEmpty())
            return v;
    }
    return QDir::tempPath();
}

QString ProgramFolder()
{
    // applicationDirPath needs the application object; before that exists the current folder
    // stands in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString UserConnectionsFolder()
{
    const QString env = qEnvironmentVariable("APPDATA");
    if (!env.isEmpty())
        return JoinPath({env, QStringLiteral("Velmora"), QStringLiteral("connections")});
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString JoinPath(std::initializer_list<QString> parts)
{
    // Empty parts add no separator, and one "/" is kept where two parts meet: "/a/", "" and "/b"
    // give "/a/b".
    QString out;
    for (QString p : parts) {
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (p.isEmpty())
            continue;
        if (out.isEmpty()) {
            out = p;
            continue;
        }
        const bool endSep = out.endsWith(QLatin1Char('/'));
        const bool startSep = p.startsWith(QLatin1Char('/'));
        if (endSep && startSep)
            out += p.mid(1);
        else if (endSep || startSep)
            out += p;
        else
            out += QLatin1Char('/') + p;
    }
    return out;
}

bool ForceDirectories(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    return QDir().mkpath(folder);
}

bool ForcePrivateDirectories(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // The missing part of the path, outermost first; what exists keeps its mode.
    QStringList missing;
    for (QString f = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(f); f = QFileInfo(f).path()) {
        missing.prepend(f);
        // The root is its own parent, so the climb ends there even if nothing on the way exists.
        if (QFileInfo(f).path() == f)
            break;
    }
    // A mkdir that fails because another process has just made the folder still counts as success.
    for (const QString &f : missing)
        if (!QDir().mkdir(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) && !QFileInfo(f).isDir())
            return false;
    return QFileInfo(folder).isDir();
}

QString DamagedFileName(const QString &path, const QDateTime &when)
{
    const QString base = path + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString name = base;
    // The first clash within one second gives "-2", the next "-3".
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

} // namespace qv
