// How long the program waits for a server, from the user's settings file
// (settings.ini, section [Connections]): LoginTimeout, the seconds a login may
// take; SchemaReadLimit, the seconds the explorer's schema read may run;
// ScriptRunLimit, the seconds a schema migration may run on its target.
#pragma once

#include <QString>

namespace qv {

// The program's settings file, below APPDATA.
QString SettingsIniPath();

struct TConnectionLimits {
    int LoginS = 15;
    int SchemaReadS = 120;
    int ScriptRunS = 600;
};

// The limits as set; a value missing, unreadable or below one second keeps its default.
TConnectionLimits ReadConnectionLimits();

} // namespace qv
