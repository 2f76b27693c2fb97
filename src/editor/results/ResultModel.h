// The result model of the SQL editor: a row cache fed from the query, the
// pending inserts, updates and deletes of edit mode, and the UPDATE, INSERT
// and DELETE statements generated from them by key.
#pragma once

#include "editor/results/ResultTypes.h"
#include "platform/SQLDialect.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QStringList>

namespace qv {

enum TRowStatus { rsUnchanged, rsModified, rsInserted, rsDeleted };

// How the rows of a result are found again in their table, and which result
// columns are plain columns of it.
struct TResultKey {
    QString Table;            // as written in the statement (may be qualified or quoted)
    QVector<int> Columns;     // field indexes of the key in the result
    QStringList ColumnNames;  // the key's names in the table
    QString KindText;         // "primary key", "unique key", "rowid", "RDB$DB_KEY"
    QStringList ColumnOrigins; // per result field: its column in the table; empty when read-only
    QStringList ColumnReasons; // per result field: why it is read-only
    bool Valid() const { return !Table.isEmpty() && !Columns.isEmpty(); }
    bool IsRowId() const { return KindText == QLatin1String("rowid") || KindText == QLatin1String("RDB$DB_KEY"); }
};

struct TGeneratedStatement {
    QString Sql;
    QVariantList Binds;
    bool ExpectOneRow = false; // UPDATE/DELETE by key must hit exactly one row
    QString Row;               // names the row in error texts
    qint64 CacheRow = -1;      // an inserted row: where its read-back values go
    bool ReturnsKey = false;   // an INSERT ... RETURNING of the key columns
    QString CountSql;          // counts the rows the key matches
    QVariantList CountBinds;
};

// The save of a result's pending changes: its statements, made on the model's
// thread, and the inserted rows as the server hands them back.
struct TChangeSave {
    QVector<TGeneratedStatement> Statements;
    QHash<qint64, TResultRow> ReadBack;
};

class TResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TResultModel(QObject *parent = nullptr);

    // Cache.
    void Reset(const QList<TResultField> &fields);
    void AppendRows(const QVector<TResultRow> &rows);
    void ReplaceRows(const QVector<TResultRow> &rows);
    const QList<TResultField> &Fields() const { return FFields; }
    qint64 CachedRowCount() const { return FRows.size(); }
    const TResultRow &CachedRow(qint64 i) const { return FRows[i]; }
    // Rows shown: [WindowStart, WindowStart + WindowSize) of the cache; size -1 shows all.
    void SetWindow(qint64 start, int size);
    // The result's row number of the cache's first row: a block read from the server
    // holds rows that do not start at the result's first.
    void SetFirstRowNumber(qint64 offset);
    qint64 WindowStart() const { return FWindowStart; }

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Editing. The key decides whether the result can be edited.
    void SetKey(const TResultKey &key, const QString &notEditableReason);
    const TResultKey &Key() const { return FKey; }
    bool CanModify() const { return FKey.Valid(); }
    // True for a column proven to be a plain column of the result's table.
    bool ColumnEditable(int column) const;
    // The read-only columns and why, for the status text; empty when every column can be edited.
    QString ReadOnlyColumnsText() const;
    QString NotEditableReason() const { return FNotEditableReason; }
    bool EditMode() const { return FEditMode; }
    bool SetEditMode(bool on); // false when the result cannot be edited
    TRowStatus RowStatus(int viewRow) const;
    int AppendNewRow();        // view row of the new row, -1 outside edit mode
    bool DeleteRow(int viewRow);
    bool HasPendingChanges() const;
    int PendingCount() const;
    void CancelChanges();
    QVector<TGeneratedStatement> GenerateStatements(TSQLDialect dialect) const;
    // Runs the statements in one transaction; every UPDATE and DELETE must touch
    // exactly one row. On failure rolls back, keeps every pending change and
    // names the row; on success the inserted rows are read back by their key
    // and the change log is cleared.
    bool ApplyChanges(QSqlDatabase db, TSQLDialect dialect, QString *error);
    // The same in three steps, so that the middle one can run on the session's
    // thread while the window goes on: it only reads the model, which the window
    // leaves alone meanwhile, and AcceptSent takes a good save on the model's thread.
    TChangeSave PrepareSave(TSQLDialect dialect) const { return {GenerateStatements(dialect), {}}; }
    bool SendChanges(QSqlDatabase db, TSQLDialect dialect, TChangeSave &save, QString *error) const;
    void AcceptSent(const TChangeSave &save);

signals:
    // An edit refused because the text is no value of the column's type; the text says why.
    void InputRefused(const QString &message);

private:
    qint64 CacheRow(int viewRow) const { return FWindowStart + viewRow; }
    QString KeyColumnSql(int k, TSQLDialect d) const;
    QString KeyWhere(const TResultRow &row, TSQLDialect d, QVariantList &binds) const;
    QString KeyText(const TResultRow &row) const;
    bool ReadBackInserted(QSqlDatabase db, TSQLDialect d, class QSqlQuery &insert, const TGeneratedStatement &st,
                          TResultRow &row, QString *error) const;

    QList<TResultField> FFields;
    QVector<TResultRow> FRows;
    QVector<TRowStatus> FStatus;       // per cached row
    QHash<qint64, TResultRow> FOriginal; // modified rows: values as fetched
    QVector<TResultRow> FDeleted;      // deleted rows: values as fetched
    qint64 FWindowStart = 0;
    qint64 FFirstRowNumber = 0;
    int FWindowSize = -1;
    TResultKey FKey;
    QString FNotEditableReason;
    bool FEditMode = false;
};

// Finds the table and key of a single-table SELECT and the result columns
// proven to be its plain columns (by the origins the driver reports, else by
// the select list); an invalid key and the reason when the result cannot be edited.
TResultKey DetectResultKey(QSqlDatabase db, TSQLDialect dialect, const QString &statement,
                           const QList<TResultField> &fields, QString *reason);

// The origins of a result's columns read from the statement's select list, for
// drivers that report none: bare column references (and *) of the FROM table
// are plain, every other item is not.
QVector<TColumnOrigin> OriginsFromSelectList(const QString &statement, TSQLDialect dialect, const QList<TResultField> &fields);

} // namespace qv
