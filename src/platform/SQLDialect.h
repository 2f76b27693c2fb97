// The SQL dialect of a connection or generator, in the stored order (0 to 7).
#pragma once

namespace qv {

enum TSQLDialect {
    sdFirebird,
    sdInterBase,
    sdMySQL,
    sdSQLServer,
    sdPostgreSQL,
    sdOracle,
    sdSQLite,
    sdStandard
};

constexpr int SQLDialectCount = 8;

} // namespace qv
