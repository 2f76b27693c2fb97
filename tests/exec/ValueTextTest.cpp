// The one text of a value: what the grid shows and every export writes, made
// from the value or straight from the engine's text of it, in several locales.
#include "editor/results/ValueText.h"

#include <QTime>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qv;

namespace {

// Runs tables of engine texts, typed values and raw bytes through the text, CSV, comparison and
// UTF-8 functions and checks the strings, orders or answers that come back. The first test holds
// two routes to one CSV cell against each other, for every pair of a locale and a cell case, so it
// needs no expected texts; the later ones compare with results in their own tables or with what Qt
// writes. ValueTextFor gives the formatter of a locale by reference, and many cases pass through
// it, so no case may depend on the one before.
struct TCellCase {
    // Kind tells how the engine wrote the text and Type what field the column has. They vary
    // apart: ftFloat comes with Decimal as "1e20" and with Float8 as "1e+20".
    TTextCell Kind;
    TFieldType Type;
    QByteArray Text; // the engine's text
};

// The raw byte cases give their length, because a QByteArray made from a char pointer alone ends
// at the first zero byte: the three bytes 00 ff 10 would come out empty. The integer texts reach
// the least signed and the greatest unsigned 64-bit value, which no single 64-bit type holds
// together.
const TCellCase CellCases[] = {
    {TTextCell::Text, ftWideString, "caf\xc3\xa9 \"q\"\n\xe6\x97\xa5"},
    {TTextCell::Text, ftWideString, ""},
    {TTextCell::Text, ftFixedWideChar, "ab   "},
    {TTextCell::Integer, ftLargeint, "-9223372036854775808"},
    {TTextCell::Integer, ftLargeint, "18446744073709551615"},
    {TTextCell::Integer, ftSmallint, "2024"},
    {TTextCell::Decimal, ftFMTBcd, "12345678901234567890.1234567890"},
    {TTextCell::Decimal, ftFMTBcd, "-0.005"},
    {TTextCell::Decimal, ftFMTBcd, "1000000.00"},
    {TTextCell::Decimal, ftFMTBcd, "NaN"},
    {TTextCell::Decimal, ftFMTBcd, "Infinity"},
    {TTextCell::Decimal, ftCurrency, "$12.50"},
    {TTextCell::Decimal, ftFloat, "1e20"},
    {TTextCell::Float8, ftFloat, "1e+20"},
    {TTextCell::Float8, ftFloat, "1.0000000000000002"},
    {TTextCell::Float8, ftFloat, "-Infinity"},
    {TTextCell::Float8, ftFloat, "NaN"},
    {TTextCell::Float8, ftFloat, "-0"},
    {TTextCell::Float8, ftFloat, "0.0001"},
    {TTextCell::Float4, ftSingle, "0.1"},
    {TTextCell::Float4, ftSingle, "3.4028235e+38"},
    {TTextCell::BoolWord, ftBoolean, "t"},
    {TTextCell::BoolWord, ftBoolean, "f"},
    {TTextCell::Date, ftDate, "2026-01-02"},
    {TTextCell::Date, ftDate, "infinity"},
    {TTextCell::Date, ftDate, "0000-00-00"},
    {TTextCell::Date, ftDate, "0044-03-15 BC"},
    {TTextCell::Time, ftTime, "23:59:59.999999"},
    {TTextCell::Time, ftTime, "03:04:05.123456+02"},
    {TTextCell::Time, ftTime, "00:00:00"},
    {TTextCell::Time, ftTime, "-838:59:59.000000"},
    {TTextCell::Time, ftTime, "1 day 02:03:04.5"},
    {TTextCell::Stamp, ftDateTime, "2026-01-02 03:04:05.123456"},
    {TTextCell::Stamp, ftTimeStamp, "2026-07-01 19:04:05.5-02:30"},
    {TTextCell::Stamp, ftTimeStamp, "2026-01-02 15:04:05+00"},
    {TTextCell::Stamp, ftTimeStamp, "1900-01-01 00:00:00+00:19:32"},
    {TTextCell::Stamp, ftDateTime, "2026-01-02 03:04:05"},
    {TTextCell::Stamp, ftDateTime, "0000-00-00 00:00:00"},
    {TTextCell::Stamp, ftDateTime, "-infinity"},
    {TTextCell::Bytes, ftBlob, QByteArray("\x00\xff\x10", 3)},
    {TTextCell::PgBytea, ftBlob, "\\x00ff10"},
    {TTextCell::Bits, ftLargeint, QByteArray("\x01\x02", 2)},
};

const QLocale Locales[] = {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy), QLocale(QLocale::German, QLocale::Germany),
                           QLocale(QLocale::English, QLocale::UnitedStates)};

} // namespace

TEST(ValueText, CsvOfTheEngineTextIsCsvOfItsValue)
{
    for (const QLocale &l : Locales) {
        SCOPED_TRACE(l.name().toStdString());
        TValueText &text = ValueTextFor(l);
        for (const TCellCase &c : CellCases) {
            SCOPED_TRACE(c.Text.toStdString());
            QByteArray fromText, fromValue;
            text.AppendCsvFromText(fromText, c.Text, c.Kind, c.Type);
            const QVariant v = TextCellValue(c.Text, c.Kind);
            text.AppendCsv(fromValue, v, c.Type);
            EXPECT_EQ(fromText.toStdString(), fromValue.toStdString());
            // The grid's text is the cell's.
            if (!IsBinaryField(c.Type)) {
                // A cell is the grid's text between quotes with each quote inside doubled, so "q"
                // within a text is written as ""q"". Fields that IsBinaryField names are left out
                // of this check.
                EXPECT_EQ(fromValue.toStdString(),
                          ('"' + text.Text(v, c.Type).toUtf8().replace('"', "\"\"") + '"').toStdString());
            }
        }
    }
}

TEST(ValueText, TimesKeepTheirFractionAndOffsetInEveryLayout)
{
    struct TCase {
        const char *Locale;
        TTemporalKind Kind;
        const char *Engine;
        const char *Shown;
    };
    // Fractions run from one to six digits and keep their length, and an offset stands right after
    // them. In en_US both come before the AM or PM: 03:04:05.123456+05:30 shows as
    // 3:04:05.123456+05:30 AM.
    const TCase cases[] = {
        {"C", TTemporalKind::Stamp, "2026-01-02 03:04:05.123456", "2 Jan 2026 03:04:05.123456"},
        {"it_IT", TTemporalKind::Stamp, "2026-07-01 19:04:05.5-02:30", "01/07/2026 19:04:05.5-02:30"},
        {"de_DE", TTemporalKind::Stamp, "2026-01-02 03:04:05.000001+00", "02.01.2026 03:04:05.000001+00"},
        {"en_US", TTemporalKind::Stamp, "2026-01-02 15:04:05.1234", "1/2/2026 3:04:05.1234 PM"},
        {"en_US", TTemporalKind::Time, "03:04:05.123456+05:30", "3:04:05.123456+05:30 AM"},
        {"C", TTemporalKind::Time, "23:59:59.999999", "23:59:59.999999"},
        {"it_IT", TTemporalKind::Date, "2026-01-02", "02/01/2026"},
        {"en_US", TTemporalKind::Date, "1999-12-31", "12/31/1999"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Engine);
        const QLocale l(QString::fromLatin1(c.Locale));
        TValueText &text = ValueTextFor(l);
        const TFieldType type = c.Kind == TTemporalKind::Date ? ftDate : c.Kind == TTemporalKind::Time ? ftTime : ftDateTime;
        const QString shown = text.Text(QString::fromLatin1(c.Engine), type);
        EXPECT_EQ(shown.toStdString(), QString::fromUtf8(c.Shown).toStdString());
        // Typed back in the layout shown, it is the engine's value again.
        EXPECT_EQ(text.TemporalInput(shown, c.Kind).toStdString(), c.Engine);
        // Text already in the engine's form is taken as it stands, whatever the locale's own order
        // of day and month.
        EXPECT_EQ(text.TemporalInput(QString::fromLatin1(c.Engine), c.Kind).toStdString(), c.Engine);
    }
    // The year is shown in full; typed with two digits it is taken nearest to today.
    TValueText &us = ValueTextFor(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.Text(QDate(2020, 1, 1), ftDate), QStringLiteral("1/1/2020"));
    // With two digits this year would show as 20, the same as the 2020 above.
    EXPECT_EQ(us.Text(QDateTime(QDate(1920, 1, 1), QTime(8, 7)), ftDateTime), QStringLiteral("1/1/1920 8:07:00 AM"));
    // 26 becomes 2026 because that lies nearer to today than 1926 or 2126.
    EXPECT_EQ(us.TemporalInput(QStringLiteral("1/2/26"), TTemporalKind::Date), QStringLiteral("2026-01-02"));
    EXPECT_EQ(us.TemporalInput(QStringLiteral("1/2/26 3:04:05 PM"), TTemporalKind::Stamp), QStringLiteral("2026-01-02 15:04:05"));
}

TEST(ValueText, TimesAreLaidOutAsTheLocaleLaysThemOut)
{
    // The expected text is Qt's own long time layout. The locales differ in more than their
    // separators: en_US has a twelve-hour clock, ko_KR puts the half of the day before the time,
    // and fa_IR writes its own digits.
    const char *locales[] = {"C", "en_US", "it_IT", "de_DE", "ko_KR", "zh_CN", "ja_JP", "fi_FI", "ar_EG", "hi_IN", "fa_IR", "bg_BG", "en_AU"};
    const char *times[] = {"00:00:00", "09:05:07", "12:30:00", "13:04:05", "23:59:59"};
    for (const char *name : locales) {
        const QLocale l{QString::fromLatin1(name)};
        QString format = l.timeFormat(QLocale::LongFormat);
        // In a Qt time format t stands for the time zone, which a QTime lacks. A format such as
        // "h:mm:ss AP t" is left with a blank at its end, so it is trimmed next.
        format.remove(QLatin1Char('t'));
        format = format.trimmed();
        TValueText &text = ValueTextFor(l);
        for (const char *t : times) {
            SCOPED_TRACE(std::string(name) + " " + t);
            EXPECT_EQ(text.Text(QString::fromLatin1(t), ftTime).toStdString(),
                      l.toString(QTime::fromString(QString::fromLatin1(t), QStringLiteral("HH:mm:ss")), format).toStdString());
        }
    }
}

TEST(ValueText, ShortestTextOfAFloat)
{
    struct TCase {
        double Value;
        // With Single set the digits need only tell one float from its neighbours: 0.1f widened to
        // double would take 0.10000000149011612, but as a float 0.1 is enough.
        bool Single;
        const char *Text;
    };
    // Plain digits give way to an exponent between 1e14 and 1e15 and again between 0.0001 and
    // 0.00001, and the exponent has at least two digits, as in 1e-05. Negative zero keeps its
    // sign.
    const TCase cases[] = {
        {0.1, false, "0.1"},
        {1.0000000000000002, false, "1.0000000000000002"},
        {123456789.123456789, false, "123456789.12345679"},
        {1e20, false, "1e+20"},
        {1e15, false, "1e+15"},
        {1e14, false, "100000000000000"},
        {0.0001, false, "0.0001"},
        {0.00001, false, "1e-05"},
        {-0.0, false, "-0"},
        {std::numeric_limits<double>::quiet_NaN(), false, "NaN"},
        {-std::numeric_limits<double>::infinity(), false, "-Infinity"},
        {std::numeric_limits<double>::max(), false, "1.7976931348623157e+308"},
        {double(0.1f), true, "0.1"},
        {double(3.4028235e38f), true, "3.4028235e+38"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ShortestFloatText(c.Value, c.Single).toStdString(), c.Text);
}

// Runs of ASCII are passed eight bytes at a time: a bad byte is found wherever it stands.
TEST(ValueText, Utf8CheckFindsABadByteAnywhere)
{
    struct TCase {
        const char *Name;
        QByteArray Bytes;
        bool Utf8;
    };
    // "abcdefgh" fills one step of eight, so the byte after it opens the next; "abcdefg" plus
    // three bytes puts one character over the edge. C0 AF is "/" written too long and ED A0 80 is
    // the surrogate D800: the bit patterns look regular, yet UTF-8 forbids both.
    const TCase cases[] = {
        {"empty", "", true},
        {"ASCII of sixteen", "abcdefghijklmnop", true},
        {"two-byte after eight", "abcdefgh\xC3\xA9", true},
        {"three-byte across a step", "abcdefg\xE6\x9D\xB1xyz", true},
        {"four-byte at the end", "abcdefghij\xF0\x9F\x98\x80", true},
        {"lone continuation at nine", "abcdefgh\x80", false},
        {"cut at the end", "abcdefghijklmno\xC3", false},
        {"overlong after ASCII", "abcdefgh\xC0\xAF", false},
        {"surrogate after ASCII", "abcdefghijklmnop\xED\xA0\x80", false},
        {"bad in the first step", "a\xFFbcdefghij", false},
        {"latin-1 after a long run", "the name is Jos\xE9 and more text", false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IsUtf8Text(c.Bytes), c.Utf8);
    }
}

TEST(ValueText, CellsOrderByValue)
{
    struct TCase {
        TFieldType Type;
        QVariant A, B;
        int Order;
    };
    // As numbers 9.50 comes before 10.50, while in the ftWideString row "10" comes before "9". The
    // offset counts too: 19:04:05.5-02:30 is 21:34:05.5 in UTC, a tenth of a second after
    // 21:34:05.4+00. A time without an offset ties with the same time at +00.
    const TCase cases[] = {
        {ftFMTBcd, QStringLiteral("9.50"), QStringLiteral("10.50"), -1},
        {ftFMTBcd, QStringLiteral("12345678901234567890.1234567891"), QStringLiteral("12345678901234567890.123456789"), 1},
        {ftFMTBcd, QStringLiteral("-0.005"), QStringLiteral("-0.004"), -1},
        {ftFMTBcd, QStringLiteral("1.50"), QStringLiteral("1.5"), 0},
        {ftFMTBcd, QStringLiteral("NaN"), QStringLiteral("1e300"), 1},
        {ftFloat, 1e20, QStringLiteral("-Infinity"), 1},
        {ftLargeint, qlonglong(-9223372036854775807LL - 1), qlonglong(3), -1},
        {ftTimeStamp, QStringLiteral("2026-07-01 19:04:05.5-02:30"), QStringLiteral("2026-07-01 21:34:05.4+00"), 1},
        {ftTimeStamp, QStringLiteral("2026-01-02 03:04:05.1+00"), QStringLiteral("2026-01-02 03:04:05.10"), 0},
        {ftDateTime, QStringLiteral("2026-01-02 03:04:05.123456"), QStringLiteral("2026-01-02 03:04:05.123457"), -1},
        {ftDateTime, QStringLiteral("infinity"), QStringLiteral("9999-12-31 23:59:59"), 1},
        {ftDate, QStringLiteral("-infinity"), QStringLiteral("0001-01-01"), -1},
        {ftTime, QStringLiteral("09:00:00"), QStringLiteral("10:00:00"), -1},
        {ftWideString, QStringLiteral("10"), QStringLiteral("9"), -1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.A.toString().toStdString() + " / " + c.B.toString().toStdString());
        // The result has to be exactly -1, 0 or 1. Swapping the cells must turn its sign, or a
        // sort could put the same two rows in either order.
        EXPECT_EQ(CompareCellValues(c.A, c.B, c.Type), c.Order);
        EXPECT_EQ(CompareCellValues(c.B, c.A, c.Type), -c.Order);
    }
}
