/*
 * Shortens an over-long string before the base delegate formats it; shorter strings and values of
 * other types go to the base unchanged.
 */
#include "editor/results/CellDelegate.h"

namespace qv {

QString TCellDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString();
        // 1024 units pass whole; 1025 become 1024 (or 1023) plus the ellipsis.
        if (text.size() > ShownChars) {
            // Never half of a surrogate pair.
            const qsizetype n = text[ShownChars - 1].isHighSurrogate() ? ShownChars - 1 : ShownChars;
            return QStyledItemDelegate::displayText(QVariant(text.left(n) + QChar(0x2026)), locale);
        }
    }
    return QStyledItemDelegate::displayText(value, locale);
}

} // namespace qv
