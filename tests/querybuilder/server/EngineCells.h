// One result value as the same text on every engine, for tests that compare the rows of
// the builder's SQL between engines.
#pragma once

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QVariant>

#include <cmath>

namespace qbtest {

// Integers as integers; other numbers cut to two decimals, the scale of the fixtures'
// NUMERIC columns, which is all an engine keeps of a NUMERIC average.
inline QString NumberText(double d)
{
    if (d == std::floor(d) && std::abs(d) < 1e15)
        return QString::number(qint64(d));
    const double cut = std::floor(std::abs(d) * 100 + 1e-6) / 100;
    return QString::number(d < 0 ? -cut : cut, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// Numbers as above, a boolean as 1 or 0, a midnight time stamp as its date, a time stamp
// without fractions of zeros; text as it stands.
inline QString CellText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText(v.toDouble());
    default:
        break;
    }
    const QString t = v.toString();
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    static const QRegularExpression stamp(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d)[ T](\\d\\d:\\d\\d:\\d\\d)(\\.0*)?$"));
    const QString trimmed = t.trimmed();
    if (number.match(trimmed).hasMatch())
        return NumberText(trimmed.toDouble());
    const auto m = stamp.match(trimmed);
    if (m.hasMatch())
        return m.captured(2) == QLatin1String("00:00:00") ? m.captured(1) : m.captured(1) + QLatin1Char(' ') + m.captured(2);
    return t;
}

} // namespace qbtest
