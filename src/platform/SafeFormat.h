// Fills "%d" and "%s" placeholders in order. Translated texts come from
// override files the user can edit, so the formatter never reads past its
// values: placeholders without a value, a lone "%" or "%%" stay as written.
#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

namespace qv {

QString SafeFormat(const QString &format, const QVariantList &values);

template <typename... Args>
QString Fmt(const QString &format, const Args &...args)
{
    return SafeFormat(format, QVariantList{QVariant::fromValue(args)...});
}

} // namespace qv
