#include "platform/SafeFormat.h"

namespace qv {

QString SafeFormat(const QString &format, const QVariantList &values)
{
    QString out;
    out.reserve(format.size() + 16);
    int next = 0;
    const int n = format.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar spec = format[i + 1];
        if ((spec == QLatin1Char('d') || spec == QLatin1Char('s')) && next < values.size()) {
            const QVariant &v = values[next++];
            if (spec == QLatin1Char('d')) {
                bool ok = false;
                const qlonglong num = v.toLongLong(&ok);
                out += ok ? QString::number(num) : v.toString();
            } else {
                out += v.toString();
            }
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace qv
