#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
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

} // namespace qv
