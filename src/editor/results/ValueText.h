// The text of a result value as the grid shows it and the clipboard takes it,
// in one locale (exports: FileValueText). The locale's decimal point and its
// date and time layouts are looked up once; dates and times given as the
// engine's text are laid out from their digits, keeping the whole fraction of
// a second and the time-zone offset the value has, with no time-zone lookup.
#pragma once

#include "editor/results/ResultTypes.h"
#include "platform/EngineText.h"

#include <QByteArray>
#include <QLocale>
#include <memory>

namespace qv {

class TValueText {
public:
    explicit TValueText(const QLocale &locale);
    // Dates and times in the given layouts instead of the locale's.
    TValueText(const QLocale &locale, const QString &dateFormat, const QString &timeFormat);
    ~TValueText();
    TValueText(const TValueText &) = delete;
    TValueText &operator=(const TValueText &) = delete;

    const QLocale &Locale() const;
    // The locale's decimal point as UTF-8.
    const QByteArray &DecimalPoint() const;

    // The value's text; NULL gives an empty text.
    QString Text(const QVariant &v, TFieldType t);
    // The same text as UTF-8.
    void AppendText(QByteArray &out, const QVariant &v, TFieldType t);
    // One CSV cell: the value's text in double quotes, quotes doubled; a
    // binary value as its size.
    void AppendCsv(QByteArray &out, const QVariant &v, TFieldType t);
    // The CSV cell of a value given as the engine's text (the PostgreSQL COPY
    // stream, the MySQL stream): the same bytes as AppendCsv of the value read
    // from it (TextCellValue), made without that value where the text says enough.
    void AppendCsvFromText(QByteArray &out, QByteArrayView text, TTextCell kind, TFieldType t);
    // The cell of a text given as UTF-8 bytes; false (nothing written) unless
    // they are UTF-8 and the type writes text as it stands.
    bool AppendCsvUtf8(QByteArray &out, QByteArrayView text, TFieldType t);

    // A date, time or time stamp given as the engine's text, laid out; false
    // (nothing written) when the text is of another shape.
    bool AppendTemporal(QByteArray &out, QByteArrayView text, TTemporalKind kind);
    // The engine's text of a date, time or time stamp typed in this layout
    // (or already in the engine's form); empty when it is neither.
    QString TemporalInput(const QString &typed, TTemporalKind kind);

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsUtf8Text(QByteArrayView s);

// The formatter for a locale, made once per locale on the calling thread.
TValueText &ValueTextFor(const QLocale &locale);

// The formatter of exported files: numbers with a point and dates and times as
// the engines write them ("2024-01-01 08:07:00.5+00"), whatever the locale, so a
// file reads the same as the engine's own client shows the rows. Per thread.
TValueText &FileValueText();

// Whether a field type holds dates or times, and which.
bool IsTemporalField(TFieldType t, TTemporalKind *kind = nullptr);

// The order of two non-null values of a column of the type: numbers by value
// (exact decimals given as text to their last digit, NaN above every number),
// dates and times given as the engine's text by the instant they name (an
// offset counts), everything else as QVariant orders it. Negative, zero or
// positive.
int CompareCellValues(const QVariant &a, const QVariant &b, TFieldType t);

// The shortest text that reads back as the same double (or float): plain
// notation for exponents from -4 to 14, else 1e+20 style; NaN, Infinity and
// -Infinity by name. With "." whatever the locale.
QByteArray ShortestFloatText(double d, bool single);

} // namespace qv
