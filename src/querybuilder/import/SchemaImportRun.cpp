// The schema import's thread, its hand-back to the builder and the placing of its result.
#include "querybuilder/import/SchemaImport.h"

#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/OffThread.h"
#include "platform/SafeFormat.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/DiagramGeometry.h"
#include "querybuilder/sql/QuerySql.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QHash>
#include <QPushButton>
#include <QSet>
#include <QThreadPool>

#include <exception>
#include <mutex>

namespace qv {

// What the worker and the controller share. The worker posts to Receiver only under Lock,
// and the controller clears Receiver under Lock before it goes away, so no call reaches a
// destroyed controller.
struct TQBSchemaImport::TShared {
    std::mutex Lock;
    QObject *Receiver = nullptr;
    // Atomic because the worker polls it between reads without taking Lock.
    std::atomic<bool> Cancel{false};

    // Queues call(controller) on the window's thread; Qt drops it if the controller goes first.
    template <typename F>
    void Post(F call)
    {
        // The lock covers just the queuing of the call, not its execution, so Detach never waits
        // for a catalogue read.
        std::lock_guard<std::mutex> guard(Lock);
        if (QObject *r = Receiver)
            QMetaObject::invokeMethod(
                r, [r, call] { call(static_cast<TQBSchemaImport *>(r)); }, Qt::QueuedConnection);
    }
};

namespace {

// The last top and left positions the search tries. They limit where a node starts, not where it
// ends.
constexpr int PlacementRowLast = 5990;
constexpr int PlacementColumnLast = 4990;

QString NameList(const QStringList &names)
{
    // Thirteen names show as the first ten followed by "… (+3)", which keeps the message box
    // readable for a large schema.
    constexpr int shown = 10;
    QString text = names.mid(0, shown).join(QStringLiteral(", "));
    if (names.size() > shown)
        text += QStringLiteral(", … (+%1)").arg(names.size() - shown);
    return text;
}

} // namespace

// ---- free places ----

TQBFreePlacer::TQBFreePlacer(const std::vector<std::unique_ptr<TQBTable>> &nodes)
{
    // Boxes are stored with a margin of 30 on each side, so a node at X 40 with width 200 takes up
    // 10 to 270. The overlap tests then need no margin of their own.
    FBoxes.reserve(nodes.size());
    for (const auto &n : nodes)
        FBoxes.push_back({n->X - 30, n->X + n->Width + 30, n->Y - 30, n->Y + NodeBoxHeight(*n) + 30});
}

void TQBFreePlacer::Place(TQBTable &node)
{
    const int h = std::max(1, NodeBoxHeight(node));
    // Boxes are only added, so a row found full for a height stays full for it and for every
    // taller box: the search resumes where the last one of no greater height stopped.
    int start = 40;
    // If a search for height 100 stopped at row 300, a box of height 150 can start at 300 too. A
    // box of height 60 cannot use that result, as it may fit into a gap higher up.
    for (const auto &[height, row] : FFirstRow)
        if (height <= h)
            start = std::max(start, row);
    // The start value of found lies past the last row and means that no place was found. In that
    // case the node goes to 40,40, and the stored value lets later boxes of the same or greater
    // height skip the search.
    int x = 40, y = 40, found = PlacementRowLast + 10;
    std::vector<const TBox *> row;
    for (int cy = start; cy <= PlacementRowLast && found > PlacementRowLast; cy += 10) {
        row.clear();
        // Narrows the boxes to those that overlap this row's band vertically, so the steps along
        // the row test few of them. Touching edges do not count as overlap.
        for (const TBox &b : FBoxes)
            if (cy < b.B && cy + h > b.T)
                row.push_back(&b);
        for (int cx = 40; cx <= PlacementColumnLast;) {
            const TBox *hit = nullptr;
            for (const TBox *b : row)
                if (cx < b->R && cx + 180 > b->L) {
                    hit = b;
                    break;
                }
            if (!hit) {
                x = cx;
                y = cy;
                found = cy;
                break;
            }
            // Jumps to the first grid position at or right of the box that is in the way: a right
            // edge of 270 gives 270, and 273 gives 280. The step of at least 10 guarantees that
            // the loop advances.
            const int next = 40 + ((hit->R - 40 + 9) / 10) * 10;
            cx = std::max(next, cx + 10);
        }
    }
    // One entry is kept per height, updated in place, so the list grows with the number of
    // different heights and not with the number of nodes.
    bool known = false;
    for (auto &[height, r] : FFirstRow)
        if (height == h) {
            r = found;
            known = true;
        }
    if (!known)
        FFirstRow.emplace_back(h, found);
    node.X = x;
    node.Y = y;
    FBoxes.push_back({node.X - 30, node.X + node.Width + 30, node.Y - 30, node.Y + NodeBoxHeight(node) + 30});
}

// ---- the controller ----

TQBSchemaImport::TQBSchemaImport(TOstrivel &builder) : B(builder)
{
    FCancelButton = new QPushButton(Tr(QStringLiteral("btn.cancel")), &builder);
    FCancelButton->setObjectName(QStringLiteral("importCancel"));
    FCancelButton->hide();
    connect(FCancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
}

TQBSchemaImport::~TQBSchemaImport() { Detach(); }

// Ends the link to the worker without waiting for it. The worker holds its own reference to the
// shared state, so that state outlives the reset here. The lock guard's block closes before the
// reset, since dropping the last reference inside it would destroy a locked mutex.
void TQBSchemaImport::Detach()
{
    if (FShared) {
        FShared->Cancel = true;
        std::lock_guard<std::mutex> guard(FShared->Lock);
        FShared->Receiver = nullptr;
    }
    FShared.reset();
    // A null pointer means that no signals are connected, either because the read ran in place or
    // because the connection is being destroyed.
    if (FConnection) {
        disconnect(FDisconnect);
        disconnect(FDestroyed);
        FConnection = nullptr;
    }
}

void TQBSchemaImport::PlaceCancelButton()
{
    // Below the overlay box the canvas paints in the middle of the diagram area.
    const int a = B.DiagramAreaWidth();
    // In an area 1000 wide the box is 500 wide and starts at 250, so the button's right edge lands
    // at 750. In a builder 600 high the box starts at 260 and the button at 346.
    const int w = std::min(a - 80, 500);
    const int x0 = (a - w) / 2;
    const int y0 = (B.height() - 80) / 2;
    const QSize hint = FCancelButton->sizeHint();
    FCancelButton->setGeometry(x0 + w - hint.width(), y0 + 86, hint.width(), hint.height());
}

// Returns false when nothing was started: no open connection, or a run still in progress. The
// caller must then clear its own running flag.
bool TQBSchemaImport::Start(TDBConnection *connection, const QString &schema)
{
    if (!connection || !connection->Connected() || FShared)
        return false;
    // The number tells runs apart. A call still queued from an earlier run carries an older number
    // and is dropped by Progress and Finish.
    const quint64 run = ++FRun;
    if (!CanOpenCopy(*connection)) {
        // Another connection would open another, empty database: read here, it is in memory.
        auto result = std::make_shared<TSchemaImportResult>(ReadSchemaMetadata(*connection, schema));
        // Finish ignores a result while FShared is null, so an empty shared state is set first.
        // The import is complete before Start returns, without progress reports or a way to
        // cancel.
        FShared = std::make_shared<TShared>();
        Finish(result, run);
        return true;
    }
    auto shared = std::make_shared<TShared>();
    shared->Receiver = this;
    FShared = shared;
    FConnection = connection;
    // Losing the window's connection ends the import, although the worker reads through its own.
    FDisconnect = connect(connection, &TDBConnection::AfterDisconnect, this, [this] { Cancel(); });
    FDestroyed = connect(connection, &QObject::destroyed, this, [this] {
        FConnection = nullptr;
        Cancel();
    });
    PlaceCancelButton();
    FCancelButton->show();
    FCancelButton->raise();

    // Copied on the window's thread, so the worker does not touch the connection object. The task
    // captures the shared state and no pointer to the controller, which may be gone before the
    // task ends.
    const QStringList params = connection->Params;
    QThreadPool::globalInstance()->start([shared, params, schema, run] {
        auto result = std::make_shared<TSchemaImportResult>();
        {
            // The window's connection stays with the window: the worker reads through its own.
            TDBConnection own;
            QString error;
            if (!own.OpenCopy(params, &error)) {
                result->Error = error.isEmpty() ? QStringLiteral("Connection failed") : error;
            } else {
                TSchemaImportCallbacks callbacks;
                callbacks.Cancelled = [shared] { return shared->Cancel.load(); };
                callbacks.Progress = [shared, run](int current, int total, const QString &table) {
                    shared->Post([run, current, total, table](TQBSchemaImport *self) {
                        self->Progress(current, total, table, run);
                    });
                };
                // Whatever ends the read, the completion runs, so the running flag never stays set.
                try {
                    *result = ReadSchemaMetadata(own, schema, callbacks);
                } catch (const std::exception &e) {
                    *result = TSchemaImportResult();
                    result->Error = QString::fromLocal8Bit(e.what());
                }
                own.Close();
            }
        }
        // Catches a cancel that came after the reader's last check. If Detach has already cleared
        // the receiver, Post does nothing and the result is freed with its last reference.
        if (shared->Cancel)
            result->Cancelled = true;
        shared->Post([result, run](TQBSchemaImport *self) { self->Finish(result, run); });
    });
    return true;
}

void TQBSchemaImport::Progress(int current, int total, const QString &table, quint64 run)
{
    if (run == FRun && FShared)
        B.ReportImportProgress(current, total, table);
}

// Takes effect at once: the builder gets an empty cancelled result while the worker may still be
// reading. Detach comes before CompleteImport so that FShared is already null if the completion
// callback starts another import.
void TQBSchemaImport::Cancel()
{
    if (!FShared)
        return;
    Detach();
    FCancelButton->hide();
    auto cancelled = std::make_shared<TSchemaImportResult>();
    cancelled->Cancelled = true;
    B.CompleteImport(*cancelled);
}

void TQBSchemaImport::Finish(std::shared_ptr<TSchemaImportResult> result, quint64 run)
{
    if (run != FRun || !FShared)
        return;
    // Read here for the finished run only; a cancelled one leaves the count of the run before.
    LastQueryCount = result->QueryCount;
    Detach();
    FCancelButton->hide();
    B.CompleteImport(*result);
}

// ---- the builder's side ----

void TOstrivel::PromptImportSchema(TDBConnection *connection)
{
    if (ImportRunning) {
        ShowMessage(this, QString(), Tr(QStringLiteral("msg.import_in_progress")));
        return;
    }
    QString schema;
    if (!AskInput(QStringLiteral("Import Schema"),
                  QStringLiteral("Schema name (empty = all):\ne.g. dbo (SQL Server), public (PostgreSQL), empty "
                                 "(Firebird/MySQL)"),
                  schema))
        return;
    ImportSchema(connection, TrimControl(schema));
}

void TOstrivel::ImportSchema(TDBConnection *connection, const QString &schema)
{
    if (!connection || !connection->Connected() || ImportRunning)
        return;
    // The controller is created at the first import and then reused, so its run numbers keep
    // rising across imports.
    if (!SchemaImport)
        SchemaImport = std::make_unique<TQBSchemaImport>(*this);
    // Must be set before Start: a read in place completes inside that call and clears the flag,
    // and setting it afterwards would leave it on.
    ImportRunning = true;
    ImportCurrent = 0;
    ImportTotal = 0;
    ImportText.clear();
    Repaint();
    if (!SchemaImport->Start(connection, schema))
        ImportRunning = false;
}

void TOstrivel::CancelImportSchema()
{
    if (SchemaImport)
        SchemaImport->Cancel();
}

void TOstrivel::ReportImportProgress(int current, int total, const QString &table)
{
    ImportRunning = true;
    ImportCurrent = current;
    ImportTotal = total;
    ImportText = table;
    Repaint();
    if (OnImportProgress)
        OnImportProgress(this, current, total, table);
}

// Runs on the window's thread and is the one place where an import changes the diagram. Cancelled
// is tested before Error, so a cancelled run shows no error message. Both cases leave the model
// untouched and report a count of 0.
void TOstrivel::CompleteImport(TSchemaImportResult &result)
{
    ImportRunning = false;
    ImportText.clear();
    Repaint();
    if (result.Cancelled) {
        const QString text = Tr(QStringLiteral("msg.import_cancelled"));
        if (OnImportComplete)
            OnImportComplete(this, 0, text);
        return;
    }
    if (!result.Error.isEmpty()) {
        ShowMessage(this, QString(), Tr(QStringLiteral("msg.schema_import_error")) + result.Error);
        if (OnImportComplete)
            OnImportComplete(this, 0, result.Error);
        return;
    }

    // One undo step for the whole import, taken when it is applied, so edits made while it ran stay undoable apart.
    const int count = int(result.Tables.size());
    if (count > 0)
        SaveUndo();
    // Keeps the order of result.Tables, because a foreign key's TableId is an index into it. The
    // raw pointers stay valid when Model.Nodes grows, since the vector moves the owning pointers
    // and not the nodes.
    std::vector<TQBTable *> added;
    added.reserve(result.Tables.size());
    {
        TQBFreePlacer placer(Model.Nodes);
        for (auto &node : result.Tables) {
            node->Id = TakeId();
            placer.Place(*node);
            added.push_back(node.get());
            Model.Nodes.push_back(std::move(node));
        }
    }
    result.Tables.clear();
    if (!result.Schema.isEmpty() && !Canvas->KnownSchemas.contains(result.Schema))
        Canvas->KnownSchemas.append(result.Schema);
    for (const TQBTable *n : added)
        if (!n->Schema.isEmpty() && !Canvas->KnownSchemas.contains(n->Schema))
            Canvas->KnownSchemas.append(n->Schema);

    // Joins: the first node of that name in the referenced schema; a node without a schema
    // stands for the table of the connection's default schema.
    QHash<QString, std::vector<TQBTable *>> byName;
    // Covers the whole diagram, so a key can also lead to a table that was there before the
    // import. Imported nodes stand last, so among equal matches the older node wins.
    for (const auto &n : Model.Nodes)
        byName[n->Name].push_back(n.get());
    auto sameSchema = [&](const TQBTable &n, const QString &refSchema) {
        // With "public" as default, a node without a schema matches references to "public" and to
        // no schema, and a node in "public" matches both as well. A node in "sales" matches just
        // "sales".
        if (n.Schema == refSchema)
            return true;
        return n.Schema.isEmpty() ? refSchema == result.DefaultSchema
                                  : refSchema.isEmpty() && n.Schema == result.DefaultSchema;
    };
    auto fieldIndex = [](const TQBTable &n, const QString &name) {
        for (size_t i = 0; i < n.Fields.size(); ++i)
            if (n.Fields[i].Name == name)
                return int(i);
        return -1;
    };
    // A relation is identified by both table ids and both field indexes, such as "3:0:7:2".
    // Repeated catalogue rows therefore give one join, while a key over two columns gives two.
    QSet<QString> existing;
    auto relKey = [](int ft, int ff, int tt, int tf) { return QStringLiteral("%1:%2:%3:%4").arg(ft).arg(ff).arg(tt).arg(tf); };
    for (const auto &r : Model.Relations)
        existing.insert(relKey(r->FromTable, r->FromField, r->ToTable, r->ToField));
    for (const TQBImportForeignKey &fk : result.ForeignKeys) {
        if (fk.TableId < 0 || fk.TableId >= int(added.size()))
            continue;
        TQBTable *from = added[size_t(fk.TableId)];
        TQBTable *to = nullptr;
        for (TQBTable *n : byName.value(fk.RefTable))
            if (sameSchema(*n, fk.RefSchema)) {
                to = n;
                break;
            }
        // The referenced table is not on the diagram, as when it lies in a schema that was not
        // imported. The key is passed over and its field keeps the foreign key mark.
        if (!to)
            continue;
        const int ff = fieldIndex(*from, fk.Column), tf = fieldIndex(*to, fk.RefColumn);
        if (ff < 0 || tf < 0)
            continue;
        const QString key = relKey(from->Id, ff, to->Id, tf);
        if (existing.contains(key))
            continue;
        existing.insert(key);
        auto rel = std::make_unique<TQBRelation>();
        rel->Id = TakeId();
        rel->FromTable = from->Id;
        rel->FromField = ff;
        rel->ToTable = to->Id;
        rel->ToField = tf;
        rel->JoinType = jtInner;
        Model.Relations.push_back(std::move(rel));
    }
    // The whole import is one change: one completion update and one SQL refresh.
    SyncEditorSchema();
    RefreshSQL();
    Canvas->ZoomToFit();
    Repaint();

    QString text;
    // Tables without fields are reported after they have been added: they stay on the diagram and
    // are included in the count. An empty text tells the callback that there was nothing to
    // report.
    if (!result.EmptyTables.isEmpty()) {
        text = Fmt(Tr(QStringLiteral("msg.import_tables_without_fields")), NameList(result.EmptyTables));
        ShowMessage(this, QString(), Tr(QStringLiteral("msg.schema_import_error")) + text);
    }
    if (OnImportComplete)
        OnImportComplete(this, count, text);
}

} // namespace qv
