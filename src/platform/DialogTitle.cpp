/*
 * Keeps one process-wide title in a function-local static, empty until SetDefaultDialogTitle is
 * called.
 */
#include "platform/DialogTitle.h"

namespace qv {

namespace {

QString &Title()
{
    static QString title;
    return title;
}

} // namespace

void SetDefaultDialogTitle(const QString &title)
{
    Title() = title;
}

const QString &DefaultDialogTitle()
{
    return Title();
}

} // namespace qv
