/*
 * Fills one table of MariaDB client functions by name on the first call of MyClient and hands out
 * the same table from then on; callers test StreamOk, QueryOk or StmtOk before calling through its
 * pointers.
 */
#include "platform/MyClient.h"

#include "platform/ConnectionNative.h"

namespace qv {

namespace {

// F is deduced from the field, so the address takes whatever signature MyClient.h declares.
// Nothing checks that the two agree: a wrong declaration shows up only when the function is
// called.
template <typename F> void Load(F &function, const char *name) { function = reinterpret_cast<F>(MyFunction(name)); }

} // namespace

const TMyClient &MyClient()
{
    // Set up once, even when several threads arrive together; a pointer that was null then stays
    // null.
    static const TMyClient client = [] {
        TMyClient c;
        Load(c.RealQuery, "mysql_real_query");
        Load(c.SendQuery, "mysql_send_query");
        Load(c.ReadResult, "mysql_read_query_result");
        Load(c.UseResult, "mysql_use_result");
        Load(c.StoreResult, "mysql_store_result");
        Load(c.FieldCount, "mysql_field_count");
        Load(c.NumFields, "mysql_num_fields");
        Load(c.FetchFieldDirect, "mysql_fetch_field_direct");
        Load(c.FetchRow, "mysql_fetch_row");
        Load(c.FetchLengths, "mysql_fetch_lengths");
        Load(c.FreeResult, "mysql_free_result");
        Load(c.Errno, "mysql_errno");
        Load(c.Error, "mysql_error");
        Load(c.MoreResults, "mysql_more_results");
        Load(c.NextResult, "mysql_next_result");
        Load(c.Eof, "mysql_eof");
        Load(c.Escape, "mysql_real_escape_string");
        Load(c.StmtInit, "mysql_stmt_init");
        Load(c.StmtPrepare, "mysql_stmt_prepare");
        Load(c.StmtParamCount, "mysql_stmt_param_count");
        Load(c.StmtBindParam, "mysql_stmt_bind_param");
        Load(c.StmtExecute, "mysql_stmt_execute");
        Load(c.StmtClose, "mysql_stmt_close");
        Load(c.StmtErrno, "mysql_stmt_errno");
        Load(c.StmtError, "mysql_stmt_error");
        return c;
    }();
    return client;
}

} // namespace qv
