// Numbers typed into the grid: read in the interface locale or in the C form, refused otherwise.
#include "editor/results/ResultTypes.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace qv;

// Table-driven checks of both directions of number handling: typed text going through
// NumberInputText into a C-form number text, and stored values going through FieldAsString into
// what the user reads. The locale is passed in explicitly for every row, so the outcome does not
// hang on the machine's settings. Both loops trace the row in hand, so a failure tells which one
// broke.
TEST(NumberInput, ReadsTheLocaleFormAndTheCForm)
{
    struct Case {
        const char *Name;
        QLocale::Language Language;
        QLocale::Territory Territory;
        const char *Typed;
        // Decides the outcome for the same text: under Italian, 12,5 gives 12.5 when this is false
        // and a refusal when it is true.
        bool Whole;
        // Compared as text, not as a double, so lost digits show: 12345678901234567,25 must come
        // back with all nineteen digits, more than a double holds, and 1e3 must stay 1e3.
        const char *Expected; // nullptr: refused
    };
    const Case cases[] = {
        {"Italian decimal comma", QLocale::Italian, QLocale::Italy, "12,5", false, "12.5"},
        {"Italian, C form", QLocale::Italian, QLocale::Italy, "12.5", false, "12.5"},
        {"Italian groups and comma", QLocale::Italian, QLocale::Italy, "1.234,5", false, "1234.5"},
        {"Italian negative, spaces around", QLocale::Italian, QLocale::Italy, "  -0,25 ", false, "-0.25"},
        {"Italian long decimal keeps every digit", QLocale::Italian, QLocale::Italy, "12345678901234567,25", false,
         "12345678901234567.25"},
        {"Italian whole with group", QLocale::Italian, QLocale::Italy, "1.234", true, "1234"},
        {"Italian whole refuses a fraction", QLocale::Italian, QLocale::Italy, "12,5", true, nullptr},
        {"German decimal comma", QLocale::German, QLocale::Germany, "3,75", false, "3.75"},
        {"French narrow space groups", QLocale::French, QLocale::France, "1\u202f234,5", false, "1234.5"},
        {"English groups", QLocale::English, QLocale::UnitedStates, "1,234.5", false, "1234.5"},
        {"English takes no decimal comma", QLocale::English, QLocale::UnitedStates, "12,5", false, nullptr},
        {"C form exponent", QLocale::English, QLocale::UnitedStates, "1e3", false, "1e3"},
        {"words are no number", QLocale::Italian, QLocale::Italy, "abc", false, nullptr},
        {"words are no whole number", QLocale::Italian, QLocale::Italy, "dieci", true, nullptr},
        {"two commas", QLocale::Italian, QLocale::Italy, "1,2,3", false, nullptr},
        {"infinity is refused", QLocale::English, QLocale::UnitedStates, "inf", false, nullptr},
        {"not-a-number is refused", QLocale::English, QLocale::UnitedStates, "nan", false, nullptr},
        {"overflowing whole number", QLocale::English, QLocale::UnitedStates, "99999999999999999999", true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Decoded as UTF-8 because the French row holds U+202F, the narrow no-break space, between
        // its groups.
        const std::optional<QString> got =
            NumberInputText(QString::fromUtf8(c.Typed), c.Whole, QLocale(c.Language, c.Territory));
        if (!c.Expected) {
            EXPECT_FALSE(got.has_value()) << got.value_or(QString()).toStdString();
            continue;
        }
        // Guards the dereference below; a refusal here ends the whole test, so later rows do not
        // run.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->toStdString(), c.Expected);
    }
}

// What the user sees follows the locale given; files get their own locale.
TEST(NumberInput, ShownNumbersAndDatesFollowTheLocale)
{
    struct Case {
        const char *Name;
        QVariant Value;
        TFieldType Type;
        const char *Italian, *English;
    };
    // The decimal text keeps its trailing zero, and the whole number gets no group separators in
    // either locale. The date, 4 March 2026, has the day first in Italian and the month first in
    // English.
    const Case cases[] = {
        {"double", QVariant(12.5), ftFloat, "12,5", "12.5"},
        {"decimal text", QVariant(QStringLiteral("1234.50")), ftFMTBcd, "1234,50", "1234.50"},
        {"whole", QVariant(qlonglong(1234567)), ftLargeint, "1234567", "1234567"},
        {"date", QVariant(QDate(2026, 3, 4)), ftDate, "04/03/2026", "3/4/2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FieldAsString(c.Value, c.Type, QLocale(QLocale::Italian, QLocale::Italy)).toStdString(), c.Italian);
        EXPECT_EQ(FieldAsString(c.Value, c.Type, QLocale(QLocale::English, QLocale::UnitedStates)).toStdString(), c.English);
    }
}
