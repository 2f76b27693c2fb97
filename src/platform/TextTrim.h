// Trimming as the program's texts, scripts and files expect it: every
// character up to U+0020 (blanks and control characters) counts as white
// space, and nothing else does. And their lines as a file writes them.
#pragma once

#include <QString>
#include <QStringView>

namespace qv {

QString TrimControl(const QString &text);
QString TrimRightControl(const QString &text);

// Every line followed by the given break, whatever break it had (CR LF, CR or LF);
// an unbroken last line gets one too. One pass: a text of millions of lines is never
// split into a list.
QString BrokenLines(QStringView text, QStringView lineBreak);

} // namespace qv
