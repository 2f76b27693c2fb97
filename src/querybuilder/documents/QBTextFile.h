// The text files the builder writes: UTF-8 with a byte-order mark and CR LF line ends.
#pragma once

#include <QString>

namespace qv {

// Every line feed of `text` becomes CR LF and the last line gets one too. The file is
// replaced only once the whole text is written, so a failed write keeps the old file.
bool WriteBuilderTextFile(const QString &path, const QString &text, QString *error = nullptr);

// The whole file as UTF-8; a leading byte-order mark is skipped.
bool ReadBuilderTextFile(const QString &path, QString &text, QString *error = nullptr);

} // namespace qv
