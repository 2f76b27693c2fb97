// The MariaDB client library's functions the program calls past the Qt driver, loaded once
// from the library the driver itself uses: the row stream and the statements share them.
#pragma once

namespace qv {

// The client library's MYSQL_FIELD, unchanged in layout since MySQL 4.1 and in every
// MariaDB client; reached through mysql_fetch_field_direct only.
struct TMyField {
    char *Name, *OrgName, *Table, *OrgTable, *Db, *Catalog, *Def;
    unsigned long Length, MaxLength;
    unsigned NameLength, OrgNameLength, TableLength, OrgTableLength, DbLength, CatalogLength, DefLength;
    unsigned Flags, Decimals, CharsetNr;
    int Type;
    void *Extension;
};

struct TMyClient {
    int (*RealQuery)(void *, const char *, unsigned long) = nullptr;
    int (*SendQuery)(void *, const char *, unsigned long) = nullptr;
    int (*ReadResult)(void *) = nullptr;
    void *(*UseResult)(void *) = nullptr;
    void *(*StoreResult)(void *) = nullptr;
    unsigned (*FieldCount)(void *) = nullptr;
    unsigned (*NumFields)(void *) = nullptr;
    const TMyField *(*FetchFieldDirect)(void *, unsigned) = nullptr;
    char **(*FetchRow)(void *) = nullptr;
    unsigned long *(*FetchLengths)(void *) = nullptr;
    void (*FreeResult)(void *) = nullptr;
    unsigned (*Errno)(void *) = nullptr;
    const char *(*Error)(void *) = nullptr;
    char (*MoreResults)(void *) = nullptr;
    int (*NextResult)(void *) = nullptr;
    char (*Eof)(void *) = nullptr; // optional: gone from newer clients
    unsigned long (*Escape)(void *, char *, const char *, unsigned long) = nullptr;
    void *(*StmtInit)(void *) = nullptr;
    int (*StmtPrepare)(void *, const char *, unsigned long) = nullptr;
    unsigned long (*StmtParamCount)(void *) = nullptr;
    char (*StmtBindParam)(void *, void *) = nullptr;
    int (*StmtExecute)(void *) = nullptr;
    char (*StmtClose)(void *) = nullptr;
    unsigned (*StmtErrno)(void *) = nullptr;
    const char *(*StmtError)(void *) = nullptr;

    // What reading a result as a stream needs.
    bool StreamOk() const
    {
        return RealQuery && UseResult && StoreResult && FieldCount && NumFields && FetchFieldDirect && FetchRow && FetchLengths &&
               FreeResult && Errno && Error && MoreResults && NextResult;
    }
    // What sending text and reading its result needs.
    bool QueryOk() const { return Escape && SendQuery && ReadResult && StoreResult && FetchRow && FreeResult && Errno && Error; }
    bool StmtOk() const
    {
        return StmtInit && StmtPrepare && StmtParamCount && StmtBindParam && StmtExecute && StmtClose && StmtErrno && StmtError;
    }
};

const TMyClient &MyClient();

} // namespace qv
