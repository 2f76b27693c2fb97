/*
 * Finds the user's settings file and takes the [Connections] limits from it. ReadConnectionLimits
 * goes through SettingsIniPath, which also creates the folder, and opens the file anew at each
 * call.
 */
#include "platform/ConnectionLimits.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace qv {

QString SettingsIniPath()
{
    const QString folder = JoinPath({AppDataFolder(), QStringLiteral("Velmora")});
    ForcePrivateDirectories(folder);
    return JoinPath({folder, QStringLiteral("settings.ini")});
}

TConnectionLimits ReadConnectionLimits()
{
    TConnectionLimits limits;
    const TIniFile ini(SettingsIniPath());
    const QString section = QStringLiteral("Connections");
    auto read = [&](const char *key, int def) {
        const int v = ini.ReadInteger(section, QLatin1String(key), def);
        // A stored 0 or -5 gives def, so no limit falls below one second.
        return v >= 1 ? v : def;
    };
    limits.LoginS = read("LoginTimeout", limits.LoginS);
    limits.SchemaReadS = read("SchemaReadLimit", limits.SchemaReadS);
    limits.ScriptRunS = read("ScriptRunLimit", limits.ScriptRunS);
    return limits;
}

} // namespace qv
