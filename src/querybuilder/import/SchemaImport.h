// The schema import: the worker that reads a schema's tables, columns, primary keys and
// foreign keys with one catalogue statement per kind, and the controller that runs it on a
// worker thread over a connection of its own and hands the result back to the builder.
#pragma once

#include "platform/SQLDialect.h"
#include "platform/catalog/CatalogLookups.h"
#include "querybuilder/QBRecords.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QPushButton;

namespace qv {

class TDBConnection;
class TOstrivel;

// What one import read. Table node records come without ids; a foreign key's TableId is
// the index of its table in Tables until the completion gives the nodes their ids.
struct TSchemaImportResult {
    std::vector<std::unique_ptr<TQBTable>> Tables;
    std::vector<TQBImportForeignKey> ForeignKeys;
    // The catalogue's own schema of each table (parallel to Tables), and the schema that
    // unqualified names resolve to on this connection.
    QStringList TableSchemas;
    QString DefaultSchema;
    QString Schema;          // the schema asked for, as given
    QString Error;           // a read failed: nothing of this import is applied
    QStringList EmptyTables; // tables that came back without fields
    bool Cancelled = false;
    int QueryCount = 0;      // catalogue statements run
};

struct TSchemaImportCallbacks {
    // Once per table, before it is assembled: 1-based position, entries listed, name.
    std::function<void(int current, int total, const QString &table)> Progress;
    std::function<bool()> Cancelled;
};

// Reads on the calling thread; conn must be open there. An empty schema reads every schema
// the connection's own catalogue lists (the current database on MySQL).
TSchemaImportResult ReadSchemaMetadata(const TDBConnection &conn, const QString &schema,
                                       const TSchemaImportCallbacks &callbacks = {});

// Places imported nodes at free places the way FindFreePosition would place them one after
// the other, without searching the whole diagram again for every node.
class TQBFreePlacer {
public:
    explicit TQBFreePlacer(const std::vector<std::unique_ptr<TQBTable>> &nodes);
    void Place(TQBTable &node); // sets X and Y, then counts the node as taken
private:
    struct TBox {
        int L, R, T, B;
    };
    std::vector<TBox> FBoxes;
    std::vector<std::pair<int, int>> FFirstRow; // box height -> first row that may still be free
};

// Runs one import at a time for its builder. Cancelling, closing the connection or
// destroying the builder ends the import: its result is dropped, nothing waits for the worker.
class TQBSchemaImport : public QObject {
    Q_OBJECT
public:
    explicit TQBSchemaImport(TOstrivel &builder);
    ~TQBSchemaImport() override;

    bool Start(TDBConnection *connection, const QString &schema);
    void Cancel();
    bool Running() const { return FShared != nullptr; }
    QPushButton *CancelButton() const { return FCancelButton; }
    int LastQueryCount = 0; // catalogue statements of the last finished import
    // Keeps the cancel button below the overlay box.
    void PlaceCancelButton();

    struct TShared;

private:
    void Finish(std::shared_ptr<TSchemaImportResult> result, quint64 run);
    void Progress(int current, int total, const QString &table, quint64 run);
    void Detach();

    TOstrivel &B;
    std::shared_ptr<TShared> FShared;
    quint64 FRun = 0;
    TDBConnection *FConnection = nullptr;
    QMetaObject::Connection FDisconnect, FDestroyed;
    QPushButton *FCancelButton = nullptr;
};

} // namespace qv
