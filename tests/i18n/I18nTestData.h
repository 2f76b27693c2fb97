// Reference data for the translation-table tests: the key inventory, the texts
// that must stand as written, and the tables rebuilt with the origin of each text.
#pragma once

#include "QStringPrint.h"

#include <QString>
#include <map>
#include <vector>

namespace qvtest {

struct TInventoryKey {
    QString Key;
    QString Class; // "core", "later" or "two"
};

struct TQuotedText {
    QString Language;
    QString Key;
    QString Text;
};

// A table cell with the language whose block wrote its text.
struct TCell {
    QString Text;
    QString Origin;
};
using TOriginTable = std::map<QString, TCell>;

struct TBuiltTables {
    std::map<QString, TOriginTable> Tables;
    // Writes of a key into a language that already had its own text for it.
    struct TRepeat {
        QString Language, Key, Before, After;
    };
    std::vector<TRepeat> Repeats;
};

const std::vector<TInventoryKey> &Inventory();
const std::vector<TQuotedText> &QuotedTexts();
// The built-in tables as the builder leaves them, built once per process.
const TBuiltTables &BuiltTables();

// True while the other languages' blocks are still empty.
bool OtherLanguagesMissing();

const QStringList &LanguageCodes(); // it en ru de fr es pt zh ja

} // namespace qvtest
