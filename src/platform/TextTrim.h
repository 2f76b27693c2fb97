// Trimming as the program's texts, scripts and files expect it: every
// character up to U+0020 (blanks and control characters) counts as white
// space, and nothing else does.
#pragma once

#include <QString>

namespace qv {

QString TrimControl(const QString &text);
QString TrimRightControl(const QString &text);

} // namespace qv
