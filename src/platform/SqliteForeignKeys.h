// SQLite's foreign keys around a script run: off for the run, since a table rebuild drops
// the table others refer to and the pragma does nothing inside a transaction, checked once
// before the commit, and on again afterwards. Only where they were on to begin with.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace qv {

struct TForeignKeyBreak {
    bool Broken = false;
    QString Error;  // the check itself failed
    QString Table;  // the first row that breaks a key: its table and the table it refers to
    QString Parent;
};

class TSqliteKeysOff {
public:
    // Turns the keys off if they are on; does nothing on a closed or other database.
    explicit TSqliteKeysOff(QSqlDatabase db, bool sqlite = true);
    ~TSqliteKeysOff();
    TSqliteKeysOff(const TSqliteKeysOff &) = delete;
    TSqliteKeysOff &operator=(const TSqliteKeysOff &) = delete;

    bool Active() const { return FActive; }
    // The first row that breaks a foreign key, read inside the run's transaction.
    TForeignKeyBreak Check() const;

private:
    QSqlDatabase FDb;
    bool FActive = false;
};

} // namespace qv
