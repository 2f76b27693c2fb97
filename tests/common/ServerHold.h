// Another session's hold on a table, as a transaction left open in another client
// holds what it touched: a table lock on PostgreSQL, a lock on the rows picked on
// MariaDB (with the metadata lock any open transaction that read a table holds).
// Saves, ALTERs and DROPs of the table wait on it.
#pragma once

#include "MyRowLock.h"
#include "PgTableLock.h"

#include "platform/SQLDialect.h"

#include <memory>

namespace qvtest {

class TServerHold {
public:
    // table is schema.name on PostgreSQL; where picks MariaDB's rows.
    TServerHold(qv::TSQLDialect d, const TServerSettings &s, const QString &table, const QString &where = QStringLiteral("1 = 1"))
    {
        if (d == qv::sdPostgreSQL)
            FPg = std::make_unique<TPgTableLock>(s, table);
        else if (d == qv::sdMySQL)
            FMy = std::make_unique<TMyRowLock>(s, table, where);
    }
    bool Held() const { return FPg ? FPg->Held() : FMy && FMy->Held(); }
    void Release()
    {
        if (FPg)
            FPg->Release();
        else if (FMy)
            FMy->Release();
    }

private:
    std::unique_ptr<TPgTableLock> FPg;
    std::unique_ptr<TMyRowLock> FMy;
};

} // namespace qvtest
