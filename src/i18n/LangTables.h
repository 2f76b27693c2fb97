// The built-in translation tables: one source file per block of texts, run in
// the fixed order of blocks and copies by BuildAll.
#pragma once

#include <QString>
#include <functional>

namespace qv::lang {

struct TTableBuilder {
    std::function<void(const QString &language, const QString &key, const QString &text)> Add;
    std::function<void(const QString &source, const QString &target)> Copy;
};

void BuildAll(TTableBuilder &b);

} // namespace qv::lang
