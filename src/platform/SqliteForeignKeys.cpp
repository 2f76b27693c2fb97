#include "platform/SqliteForeignKeys.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

TSqliteKeysOff::TSqliteKeysOff(QSqlDatabase db, bool sqlite) : FDb(db)
{
    if (!sqlite || !FDb.isOpen())
        return;
    QSqlQuery q(FDb);
    FActive = q.exec(QStringLiteral("PRAGMA foreign_keys")) && q.next() && q.value(0).toInt() == 1;
    if (FActive)
        QSqlQuery(FDb).exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

TSqliteKeysOff::~TSqliteKeysOff()
{
    if (FActive)
        QSqlQuery(FDb).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
}

TForeignKeyBreak TSqliteKeysOff::Check() const
{
    TForeignKeyBreak b;
    // Keys that were off at the start are not checked, and the result reads as unbroken.
    if (!FActive)
        return b;
    QSqlQuery check(FDb);
    if (!check.exec(QStringLiteral("PRAGMA foreign_key_check"))) {
        // A check that could not run counts as broken, so the caller does not take it for a pass.
        b.Broken = true;
        b.Error = check.lastError().text();
    } else if (check.next()) {
        b.Broken = true;
        // SQLite's columns here are table, rowid, parent and key index, hence 0 and 2.
        b.Table = check.value(0).toString();
        b.Parent = check.value(2).toString();
    }
    return b;
}

} // namespace qv
