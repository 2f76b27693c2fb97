// Team connection profiles: the explorer's connections written to a small JSON
// file that a team passes around (label, dialect, parameters without secrets),
// and read back as new, unopened connections.
#pragma once

#include "platform/SQLDialect.h"

#include <QDate>
#include <QStringList>
#include <optional>
#include <vector>

namespace qv {

struct TTeamProfile {
    QString Label;
    QString Dialect; // SQLDialectName of the connection's dialect
    QStringList Params;
};

// The parameter rows a profile carries: without LoginPrompt and empty names; secret rows left
// out, or with withSecrets given as their encrypted stored form. nullopt when encryption fails.
std::optional<QStringList> ProfileParams(const QStringList &params, bool withSecrets, QString *error = nullptr);

// The whole file text, lines ending in CR LF (the byte-order mark is the writer's).
QString TeamProfilesText(const std::vector<TTeamProfile> &profiles, const QDate &exported);

// The profiles of a file text. False when the text has no "profiles" member. Objects without
// a label are skipped; the strings of "params" come back unescaped.
bool ParseTeamProfiles(const QString &text, std::vector<TTeamProfile> &profiles);

// Checks parameter rows that come from a file before they reach a connection: only the names the
// connection layer takes, a known driver id, and no ODBC part that names a library or a file.
// The first refused row with the reason, else nullopt.
std::optional<QString> CheckConnectionParams(const QStringList &params);

} // namespace qv
