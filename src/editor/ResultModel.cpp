/*
 * Keeps a fetched result in memory, shows a window of it as a Qt table and turns the user's edits
 * into SQL. FRows and FStatus run in parallel by cache row, FOriginal holds the values of modified
 * rows from before their first edit under the same index, and FDeleted holds removed rows; code
 * that inserts or removes a row must keep the first three in step. Reset comes first, then rows
 * and SetKey with what DetectResultKey found, then SetEditMode. GenerateStatements reads this
 * change log; ApplyChanges sends it as a unit and empties it on success.
 */
#include "editor/ResultModel.h"

#include "editor/SQLExecStatement.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>

namespace qv {

namespace {

// Open and Close differ for square brackets; the closing one is what has to be doubled inside a
// name.
struct TQuoteRule {
    QChar Open, Close;
};

// Indexed by the dialect's value, as are DefaultInsert and UniqueKeyQueries: a new or moved
// dialect needs its entry at the same place in all three, or it gets another's rules or a null
// entry.
const TQuoteRule QuoteRules[SQLDialectCount] = {
    {'"', '"'}, {'"', '"'}, {'`', '`'}, {'[', ']'}, {'"', '"'}, {'"', '"'}, {'"', '"'}, {'"', '"'},
};

// The statement for a row made only of defaults.
const char *const DefaultInsert[SQLDialectCount] = {
    "INSERT INTO %1 DEFAULT VALUES", "INSERT INTO %1 DEFAULT VALUES", "INSERT INTO %1 () VALUES ()",
    "INSERT INTO %1 DEFAULT VALUES", "INSERT INTO %1 DEFAULT VALUES", "INSERT INTO %1 (SELECT NULL FROM DUAL WHERE 1=0)",
    "INSERT INTO %1 DEFAULT VALUES", "INSERT INTO %1 DEFAULT VALUES",
};

// Unique keys of a table: rows of (index name, column name) in key order.
const char *const UniqueKeyQueries[SQLDialectCount] = {
    "SELECT TRIM(i.RDB$INDEX_NAME), TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s "
    "ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME WHERE i.RDB$RELATION_NAME = ? AND i.RDB$UNIQUE_FLAG = 1 "
    "ORDER BY 1, s.RDB$FIELD_POSITION",
    "SELECT TRIM(i.RDB$INDEX_NAME), TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s "
    "ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME WHERE i.RDB$RELATION_NAME = ? AND i.RDB$UNIQUE_FLAG = 1 "
    "ORDER BY 1, s.RDB$FIELD_POSITION",
    "SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
    "AND TABLE_NAME = ? AND NON_UNIQUE = 0 ORDER BY INDEX_NAME, SEQ_IN_INDEX",
    "SELECT i.name, c.name FROM sys.indexes i JOIN sys.index_columns ic ON ic.object_id = i.object_id "
    "AND ic.index_id = i.index_id JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id "
    "WHERE i.object_id = OBJECT_ID(?) AND i.is_unique = 1 ORDER BY i.name, ic.key_ordinal",
    "SELECT i.indexrelid::text, a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
    "AND a.attnum = ANY(i.indkey) WHERE i.indrelid = ?::regclass AND i.indisunique "
    "ORDER BY i.indexrelid, array_position(i.indkey::int2[], a.attnum)",
    "SELECT c.index_name, c.column_name FROM user_indexes i JOIN user_ind_columns c ON c.index_name = i.index_name "
    "WHERE i.table_name = ? AND i.uniqueness = 'UNIQUE' ORDER BY c.index_name, c.column_position",
    nullptr, // SQLite: PRAGMA index_list / index_info
    nullptr,
};

// Row identifiers that a result may carry when the table has no key.
struct TRowIdRule {
    TSQLDialect Dialect;
    // The name looked for among the result's fields. DetectResultKey then replaces it by the one
    // name that the statements use.
    const char *Column;
    // Becomes the key's KindText, which GenerateStatements compares with these very spellings to
    // treat the column as a row id.
    const char *Kind;
};
const TRowIdRule RowIdRules[] = {
    {sdSQLite, "rowid", "rowid"}, {sdSQLite, "_rowid_", "rowid"}, {sdSQLite, "oid", "rowid"},
    {sdFirebird, "DB_KEY", "RDB$DB_KEY"}, {sdFirebird, "RDB$DB_KEY", "RDB$DB_KEY"},
    {sdInterBase, "DB_KEY", "RDB$DB_KEY"}, {sdInterBase, "RDB$DB_KEY", "RDB$DB_KEY"},
};

// Ignores case and returns the first match when two fields share a name, -1 when there is none.
int FieldIndexOf(const QList<TResultField> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Looks at the opening character alone and accepts the quotes of all dialects. The minimum of two
// characters lets CatalogName strip both ends.
bool IsQuoted(const QString &s)
{
    return s.size() >= 2 && (s[0] == QLatin1Char('"') || s[0] == QLatin1Char('`') || s[0] == QLatin1Char('['));
}

// The catalogue spelling of a table name as written in a statement.
QString CatalogName(const QString &written, TSQLDialect d)
{
    // The part after the last dot. Quoted, it keeps its case; unquoted, it folds as the server
    // does: Sales.Orders becomes "orders" for PostgreSQL and "ORDERS" for Oracle, Firebird and
    // InterBase.
    QString last = written.section(QLatin1Char('.'), -1);
    if (IsQuoted(last))
        return last.mid(1, last.size() - 2);
    if (d == sdPostgreSQL)
        return last.toLower();
    if (d == sdFirebird || d == sdInterBase || d == sdOracle)
        return last.toUpper();
    return last;
}

// Converts typed text to the column's type, so that setData compares and binds a number as a
// number. Values that aren't strings pass unchanged.
QVariant ConvertInput(const QVariant &v, TFieldType t)
{
    if (v.metaType().id() != QMetaType::QString)
        return v;
    const QString s = v.toString();
    const bool text = t == ftString || t == ftWideString || t == ftMemo || t == ftWideMemo || t == ftFixedChar ||
                      t == ftFixedWideChar || t == ftFmtMemo || t == ftUnknown;
    // An emptied cell means NULL for numbers, dates and other types that have no empty value.
    if (s.isEmpty())
        return text ? QVariant(QString()) : QVariant();
    bool ok = false;
    if (t == ftSmallint || t == ftInteger || t == ftLargeint || t == ftWord || t == ftAutoInc || t == ftLongWord ||
        t == ftShortint || t == ftByte) {
        // Text that is no whole number falls through to the last return and stays a string, which
        // leaves the verdict to the database.
        const qlonglong n = s.trimmed().toLongLong(&ok);
        if (ok)
            return n;
    } else if (IsFloatField(t) || t == ftSingle || t == ftExtended) {
        // The user's locale is tried first, then plain notation with a decimal point. Under a
        // locale with a decimal comma, "2,5" gives 2.5.
        double d = QLocale().toDouble(s.trimmed(), &ok);
        if (!ok)
            d = s.trimmed().toDouble(&ok);
        if (ok)
            return d;
    } else if (t == ftBoolean) {
        // "1", "true" and "t" in either case are true; other text is false.
        const QString l = s.trimmed().toLower();
        return l == QLatin1String("1") || l == QLatin1String("true") || l == QLatin1String("t");
    }
    return s;
}

} // namespace

// Quotes each part between dots on its own and keeps parts that are quoted already. With square
// brackets, dbo.a]b becomes [dbo].[a]]b].
QString QuoteIdent(const QString &name, TSQLDialect dialect)
{
    const TQuoteRule &r = QuoteRules[dialect];
    QStringList parts = name.split(QLatin1Char('.'));
    for (QString &p : parts) {
        if (IsQuoted(p))
            continue;
        QString inner = p;
        inner.replace(r.Close, QString(r.Close) + r.Close);
        p = r.Open + inner + r.Close;
    }
    return parts.join(QLatin1Char('.'));
}

TResultModel::TResultModel(QObject *parent) : QAbstractTableModel(parent) {}

// Starts a new result without rows and without a key, so it stays read-only until SetKey and
// SetEditMode follow. A window size of -1 means no limit.
void TResultModel::Reset(const QList<TResultField> &fields)
{
    beginResetModel();
    FFields = fields;
    FRows.clear();
    FStatus.clear();
    FOriginal.clear();
    FDeleted.clear();
    FWindowStart = 0;
    FWindowSize = -1;
    FKey = TResultKey();
    FNotEditableReason.clear();
    FEditMode = false;
    endResetModel();
}

void TResultModel::AppendRows(const QVector<TResultRow> &rows)
{
    if (rows.isEmpty())
        return;
    // The view is told of new rows just when they fall inside the window. With a window of 500
    // rows already full, 200 more leave rowCount at 500 and no signal goes out.
    const int before = rowCount();
    FRows += rows;
    // New entries are zero-initialised, which relies on rsUnchanged being the enumerator of value
    // 0.
    FStatus.resize(FRows.size());
    const int after = rowCount();
    if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        endInsertRows();
    }
}

// Swaps the rows but keeps the fields, the key, edit mode and the window's size. Pending changes
// are dropped without a question, so a caller has to ask first.
void TResultModel::ReplaceRows(const QVector<TResultRow> &rows)
{
    beginResetModel();
    FRows = rows;
    FStatus = QVector<TRowStatus>(FRows.size(), rsUnchanged);
    FOriginal.clear();
    FDeleted.clear();
    FWindowStart = 0;
    endResetModel();
}

void TResultModel::SetWindow(qint64 start, int size)
{
    beginResetModel();
    // A start at or past the end gives an empty window, a negative one the first row.
    FWindowStart = qBound<qint64>(0, start, FRows.size());
    FWindowSize = size;
    endResetModel();
}

int TResultModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Example: of 1,050 cached rows, a window of 500 that starts at 1,000 shows 50.
    const qint64 avail = FRows.size() - FWindowStart;
    return int(FWindowSize < 0 ? avail : qMin<qint64>(avail, FWindowSize));
}

int TResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FFields.size();
}

QVariant TResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= FFields.size())
        return QVariant();
    // View rows count from the window's start and FRows from the result's, so each access goes
    // through CacheRow.
    const QVariant &v = FRows[CacheRow(index.row())][index.column()];
    const TFieldType t = FFields[index.column()].DataType;
    switch (role) {
    case Qt::DisplayRole:
        // NULL is tested before the type, so a BLOB that is NULL shows as (null) and not as a
        // size.
        if (v.isNull())
            return QStringLiteral("(null)");
        if (IsBinaryField(t))
            return QStringLiteral("(BLOB %1 bytes)").arg(BinarySize(v));
        return FieldAsString(v, t);
    case Qt::EditRole:
        return IsBinaryField(t) ? QVariant() : QVariant(FieldAsString(v, t));
    // Hands out the stored value itself, unformatted.
    case Qt::UserRole:
        return v;
    case Qt::TextAlignmentRole:
        if (IsSpreadsheetNumeric(t))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TResultModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (o == Qt::Horizontal)
        return section < FFields.size() ? FFields[section].FieldName : QVariant();
    // Rows are numbered within the whole result: the first row of a window that starts at 500 is
    // 501.
    return QString::number(FWindowStart + section + 1);
}

Qt::ItemFlags TResultModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Binary columns stay read-only even in edit mode, as EditRole has no text for them.
    if (FEditMode && index.isValid() && !IsBinaryField(FFields[index.column()].DataType))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TResultModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!FEditMode || role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    const qint64 r = CacheRow(index.row());
    const QVariant v = ConvertInput(value, FFields[index.column()].DataType);
    const QVariant &old = FRows[r][index.column()];
    // Null state and value both have to match. An entry that changes nothing succeeds without
    // marking the row as modified.
    if (old.isNull() == v.isNull() && old == v)
        return true;
    // The row is saved on its first change alone, and before the cell is overwritten: later edits
    // must not replace the database's values that the WHERE clause needs. An inserted row keeps
    // its status, since it has no original.
    if (FStatus[r] == rsUnchanged) {
        FOriginal.insert(r, FRows[r]);
        FStatus[r] = rsModified;
    }
    FRows[r][index.column()] = v;
    emit dataChanged(index, index);
    return true;
}

void TResultModel::SetKey(const TResultKey &key, const QString &notEditableReason)
{
    FKey = key;
    FNotEditableReason = key.Valid() ? QString() : notEditableReason;
}

// Switching on needs a result that CanModify accepts; switching off succeeds and leaves pending
// changes in the log.
bool TResultModel::SetEditMode(bool on)
{
    if (on && !CanModify())
        return false;
    FEditMode = on;
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, FFields.size() - 1));
    return true;
}

// A row outside the cache counts as unchanged.
TRowStatus TResultModel::RowStatus(int viewRow) const
{
    const qint64 r = CacheRow(viewRow);
    return r >= 0 && r < FStatus.size() ? FStatus[r] : rsUnchanged;
}

int TResultModel::AppendNewRow()
{
    if (!FEditMode)
        return -1;
    const int viewRow = rowCount();
    // The new row goes behind the last visible one, which need not be the end of the cache. With
    // rows 500 to 999 shown it lands at 1,000, and the cached rows from there on move up by one.
    const qint64 at = CacheRow(viewRow);
    beginInsertRows(QModelIndex(), viewRow, viewRow);
    FRows.insert(at, TResultRow(FFields.size()));
    FStatus.insert(at, rsInserted);
    // Modified rows after the insertion point move down by one.
    QHash<qint64, TResultRow> moved;
    for (auto it = FOriginal.cbegin(); it != FOriginal.cend(); ++it)
        moved.insert(it.key() >= at ? it.key() + 1 : it.key(), it.value());
    FOriginal = moved;
    // The window grows along, or the row just announced to the view would fall outside a full
    // window.
    if (FWindowSize >= 0)
        ++FWindowSize;
    endInsertRows();
    return viewRow;
}

bool TResultModel::DeleteRow(int viewRow)
{
    if (!FEditMode || viewRow < 0 || viewRow >= rowCount())
        return false;
    const qint64 r = CacheRow(viewRow);
    beginRemoveRows(QModelIndex(), viewRow, viewRow);
    // FDeleted gets the row as the database holds it, so a modified row gives its original and not
    // the edited values. An inserted row leaves no trace, since the database never had it.
    if (FStatus[r] == rsModified)
        FDeleted << FOriginal.value(r);
    else if (FStatus[r] == rsUnchanged)
        FDeleted << FRows[r];
    FRows.remove(r);
    FStatus.remove(r);
    // The hash is keyed by cache row: the deleted row's entry goes and those behind it move down
    // by one, or they would describe the wrong rows.
    QHash<qint64, TResultRow> moved;
    for (auto it = FOriginal.cbegin(); it != FOriginal.cend(); ++it)
        if (it.key() != r)
            moved.insert(it.key() > r ? it.key() - 1 : it.key(), it.value());
    FOriginal = moved;
    endRemoveRows();
    return true;
}

bool TResultModel::HasPendingChanges() const
{
    return PendingCount() > 0;
}

// Counts rows, not cells. A row edited back to its old values still counts, though
// GenerateStatements makes no statement for it.
int TResultModel::PendingCount() const
{
    int n = FDeleted.size();
    for (TRowStatus s : FStatus)
        if (s == rsModified || s == rsInserted)
            ++n;
    return n;
}

void TResultModel::CancelChanges()
{
    beginResetModel();
    // Runs backwards, so removing an inserted row shifts just rows already handled, and the keys
    // of FOriginal still fit the rows ahead.
    for (qint64 r = FStatus.size() - 1; r >= 0; --r) {
        if (FStatus[r] == rsInserted) {
            FRows.remove(r);
            FStatus.remove(r);
            // Takes back the row by which AppendNewRow widened the window.
            if (FWindowSize > 0)
                --FWindowSize;
        } else if (FStatus[r] == rsModified) {
            FRows[r] = FOriginal.value(r);
            FStatus[r] = rsUnchanged;
        }
    }
    // Deleted rows come back at the end of the cache.
    for (const TResultRow &row : FDeleted) {
        FRows << row;
        FStatus << rsUnchanged;
    }
    FDeleted.clear();
    FOriginal.clear();
    endResetModel();
}

// Deletes come first, then updates, then inserts, so a new row can take over the unique value of a
// deleted one. With key Id 7 and Name changed to B, the update sets Name = ? where Id = ?, with
// the binds B and 7 in that order.
QVector<TGeneratedStatement> TResultModel::GenerateStatements(TSQLDialect d) const
{
    QVector<TGeneratedStatement> out;
    if (!FKey.Valid())
        return out;
    // Goes in as the SELECT spelled it, quotes included, so it must not be quoted again.
    const QString table = FKey.Table;
    // Appends the WHERE clause for the row's original key values. Binds go by position, so this
    // has to run after the binds of the SET list are added.
    auto where = [&](const TResultRow &orig, TGeneratedStatement &st) {
        QStringList conds;
        for (int k = 0; k < FKey.Columns.size(); ++k) {
            const QString col = FKey.KindText == QLatin1String("rowid") || FKey.KindText == QLatin1String("RDB$DB_KEY")
                                    ? FKey.ColumnNames[k]
                                    : QuoteIdent(FKey.ColumnNames[k], d);
            const QVariant &v = orig[FKey.Columns[k]];
            // A comparison with NULL by = matches no row, so a NULL key part needs its own test
            // and has no bind.
            if (v.isNull()) {
                conds << col + QStringLiteral(" IS NULL");
            } else {
                conds << col + QStringLiteral(" = ?");
                st.Binds << v;
            }
        }
        st.Sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    };
    // True for row ids alone: they identify a row but are left out of SET and INSERT lists.
    // Primary and unique key columns can be edited, and WHERE then uses their old value.
    auto isKeyColumn = [&](int c) { return FKey.Columns.contains(c) && (FKey.KindText == QLatin1String("rowid") || FKey.KindText == QLatin1String("RDB$DB_KEY")); };
    for (const TResultRow &row : FDeleted) {
        TGeneratedStatement st;
        st.Sql = QStringLiteral("DELETE FROM ") + table;
        st.ExpectOneRow = true;
        where(row, st);
        out << st;
    }
    for (qint64 r = 0; r < FRows.size(); ++r) {
        if (FStatus[r] != rsModified)
            continue;
        const TResultRow &orig = FOriginal.value(r);
        TGeneratedStatement st;
        QStringList sets;
        for (int c = 0; c < FFields.size(); ++c) {
            const QVariant &a = orig[c], &b = FRows[r][c];
            if ((a.isNull() == b.isNull() && a == b) || isKeyColumn(c))
                continue;
            sets << QuoteIdent(FFields[c].FieldName, d) + QStringLiteral(" = ?");
            st.Binds << b;
        }
        // The row was edited back to its original values, so there is nothing to send.
        if (sets.isEmpty())
            continue;
        st.Sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        st.ExpectOneRow = true;
        where(orig, st);
        out << st;
    }
    for (qint64 r = 0; r < FRows.size(); ++r) {
        if (FStatus[r] != rsInserted)
            continue;
        TGeneratedStatement st;
        QStringList cols, marks;
        for (int c = 0; c < FFields.size(); ++c) {
            // Cells left NULL aren't named, so the database applies the column's default to them.
            if (FRows[r][c].isNull() || isKeyColumn(c))
                continue;
            cols << QuoteIdent(FFields[c].FieldName, d);
            marks << QStringLiteral("?");
            st.Binds << FRows[r][c];
        }
        st.Sql = cols.isEmpty() ? QString::fromLatin1(DefaultInsert[d]).arg(table)
                                : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                                      QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
        out << st;
    }
    return out;
}

// Sends the pending changes as a unit. On failure the database is rolled back and the model stays
// untouched, so the edits remain pending for another try.
bool TResultModel::ApplyChanges(QSqlDatabase db, TSQLDialect d, QString *error)
{
    auto fail = [&](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    if (!db.isOpen())
        return fail(QStringLiteral("The connection is closed"));
    const QVector<TGeneratedStatement> stmts = GenerateStatements(d);
    if (stmts.isEmpty()) {
        // Nothing to send; the log may still hold edits that changed nothing.
        beginResetModel();
        for (TRowStatus &s : FStatus)
            s = rsUnchanged;
        FOriginal.clear();
        endResetModel();
        return true;
    }
    // An explicit transaction of the editor may be open already: nest with a savepoint then.
    const bool own = db.transaction();
    QSqlQuery q(db);
    // No transaction could be started, so one is taken to be open, and the savepoint marks the
    // point to return to. If that fails too, nothing has been sent yet.
    if (!own && !q.exec(QStringLiteral("SAVEPOINT qv_apply")))
        return fail(q.lastError().text());
    QString err;
    for (const TGeneratedStatement &st : stmts) {
        if (!q.prepare(st.Sql)) {
            err = q.lastError().text() + QStringLiteral("\n") + st.Sql;
            break;
        }
        // The binds follow the order of the question marks, as GenerateStatements added them.
        for (const QVariant &b : st.Binds)
            q.addBindValue(b);
        if (!q.exec()) {
            err = q.lastError().text() + QStringLiteral("\n") + st.Sql;
            break;
        }
        const int n = q.numRowsAffected();
        // MySQL reports changed rows, not matched ones, for an UPDATE that sets equal values.
        const bool tolerateZero = d == sdMySQL && st.Sql.startsWith(QLatin1String("UPDATE"));
        // Zero rows means that the key values no longer match, as after a change by another
        // session; two or more mean that they don't identify one row. Either stops the run. A
        // driver that can't tell reports -1, which passes.
        if (st.ExpectOneRow && n >= 0 && !(n == 1 || (n == 0 && tolerateZero))) {
            err = QStringLiteral("%1 rows affected instead of one: ").arg(n) + st.Sql;
            break;
        }
    }
    // Closes the statement first, since one still active can keep a commit or rollback from going
    // through.
    q.finish();
    if (!err.isEmpty()) {
        // A transaction started here is undone whole. In one that was open before, just the part
        // since the savepoint goes, and the earlier work stays.
        if (own)
            db.rollback();
        else
            q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_apply"));
        return fail(err);
    }
    // A commit can fail by itself, for example on a constraint checked that late. Releasing the
    // savepoint makes nothing permanent: that stays with the open transaction's own commit.
    if (own ? !db.commit() : !q.exec(QStringLiteral("RELEASE SAVEPOINT qv_apply"))) {
        // Read before the rollback, which may replace the last error.
        const QString m = own ? db.lastError().text() : q.lastError().text();
        if (own)
            db.rollback();
        return fail(m);
    }
    // The log is emptied after the commit or release has succeeded. The rows keep the values as
    // edited; nothing is read back here.
    beginResetModel();
    for (TRowStatus &s : FStatus)
        s = rsUnchanged;
    FOriginal.clear();
    FDeleted.clear();
    endResetModel();
    return true;
}

// Finds columns of the result that identify a row of its single table: the primary key first, then
// unique keys, then a row id. The statement is judged by its tokens, and a refusal returns an
// invalid key with the reason.
TResultKey DetectResultKey(QSqlDatabase db, TSQLDialect d, const QString &statement, const QList<TResultField> &fields,
                           QString *reason)
{
    TResultKey key;
    auto fail = [&](const QString &m) {
        if (reason)
            *reason = m;
        return TResultKey();
    };
    // The first word has to be SELECT, so a statement that opens with WITH is refused.
    const QVector<TSqlToken> t = TokenizeSql(statement, d);
    if (t.isEmpty() || t[0].Upper != QLatin1String("SELECT"))
        return fail(QStringLiteral("Only a single-table SELECT can be edited"));
    int from = -1;
    for (int i = 0; i < t.size(); ++i) {
        // Words inside parentheses have a greater depth and don't count: in SELECT a, (SELECT
        // MAX(x) FROM u) FROM t the FROM found is the one before t. Quoted names aren't words, so
        // a column called "GROUP" does no harm.
        if (t[i].Depth != 0 || t[i].Kind != TSqlToken::Word)
            continue;
        const QString &w = t[i].Upper;
        if (w == QLatin1String("JOIN") || w == QLatin1String("GROUP") || w == QLatin1String("HAVING") ||
            w == QLatin1String("DISTINCT") || w == QLatin1String("UNION") || w == QLatin1String("INTERSECT") ||
            w == QLatin1String("EXCEPT"))
            return fail(QStringLiteral("Only a single-table SELECT without JOIN, GROUP BY, HAVING or DISTINCT can be edited"));
        if (w == QLatin1String("FROM") && from < 0)
            from = i;
    }
    if (from < 0 || from + 1 >= t.size())
        return fail(QStringLiteral("Only a single-table SELECT can be edited"));
    // Table name: name tokens joined by dots.
    int i = from + 1;
    QString table;
    while (i < t.size() && (t[i].Kind == TSqlToken::Word || t[i].Kind == TSqlToken::QuotedName)) {
        // Takes the spelling from the statement, quotes included. A name without a following dot
        // ends the loop, so FROM dbo.Orders o gives dbo.Orders and leaves the alias out.
        table += statement.mid(t[i].Pos, t[i].Length);
        if (i + 1 < t.size() && t[i + 1].Upper == QLatin1String(".") ) {
            table += QLatin1Char('.');
            i += 2;
            continue;
        }
        ++i;
        break;
    }
    for (; i < t.size(); ++i)
        if (t[i].Depth == 0 && t[i].Upper == QLatin1String(","))
            return fail(QStringLiteral("Only a single-table SELECT can be edited"));
    // Empty when FROM is followed by something other than a name, such as the parenthesis of a
    // derived table.
    if (table.isEmpty())
        return fail(QStringLiteral("Only a single-table SELECT can be edited"));
    key.Table = table;

    // Accepts a key when all its columns are in the result, and leaves key unchanged otherwise, so
    // the next candidate can be tried. A key of OrderId and LineNo isn't usable with OrderId
    // alone, which may match several rows. An empty list, as from a table without a primary key,
    // is refused.
    auto takeColumns = [&](const QStringList &names, const QString &kind) {
        QVector<int> cols;
        for (const QString &n : names) {
            const int c = FieldIndexOf(fields, n);
            if (c < 0)
                return false;
            cols << c;
        }
        if (cols.isEmpty())
            return false;
        key.Columns = cols;
        key.ColumnNames = names;
        key.KindText = kind;
        return true;
    };
    const QSqlIndex pk = db.primaryIndex(table);
    QStringList pkNames;
    for (int k = 0; k < pk.count(); ++k)
        pkNames << pk.fieldName(k);
    if (takeColumns(pkNames, QStringLiteral("primary key")))
        return key;

    // Unique keys, one index at a time.
    QVector<QStringList> uniques;
    const QString bare = CatalogName(table, d);
    if (d == sdSQLite) {
        QSqlQuery q(db);
        // The index names are collected before their columns are read, because the same query
        // object runs both statements.
        QStringList indexes;
        if (q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(QuoteIdent(bare, d))))
            while (q.next())
                if (q.value(2).toInt() == 1)
                    indexes << q.value(1).toString();
        for (const QString &ix : indexes) {
            QStringList cols;
            if (q.exec(QStringLiteral("PRAGMA index_info(%1)").arg(QuoteIdent(ix, d))))
                while (q.next())
                    cols << q.value(2).toString();
            uniques << cols;
        }
    } else if (UniqueKeyQueries[d]) {
        QSqlQuery q(db);
        if (q.prepare(QString::fromLatin1(UniqueKeyQueries[d]))) {
            // PostgreSQL gets the name as written, since the cast to regclass does its own folding
            // and unquoting.
            q.addBindValue(d == sdPostgreSQL ? table : bare);
            if (q.exec()) {
                QString current;
                while (q.next()) {
                    // A change of index name starts the next key, which relies on the queries
                    // sorting by index. Rows (K1, A), (K1, B), (K2, C) give the keys A, B and C
                    // alone.
                    if (uniques.isEmpty() || q.value(0).toString() != current) {
                        current = q.value(0).toString();
                        uniques << QStringList();
                    }
                    uniques.back() << q.value(1).toString().trimmed();
                }
            }
        }
    }
    // The first unique key that the result covers wins. Such a key may admit several rows with
    // NULL in it; the row count test in ApplyChanges stops a statement that hits more than one.
    for (const QStringList &u : uniques)
        if (takeColumns(u, QStringLiteral("unique key")))
            return key;
    for (const TRowIdRule &r : RowIdRules)
        if (r.Dialect == d && takeColumns({QString::fromLatin1(r.Column)}, QString::fromLatin1(r.Kind))) {
            // The result may show the row id under another name, such as oid or DB_KEY. The
            // statements use the one set here, while Columns still points to the field found.
            key.ColumnNames = {d == sdSQLite ? QStringLiteral("rowid") : QStringLiteral("RDB$DB_KEY")};
            return key;
        }
    return fail(QStringLiteral("The table %1 has no primary key, unique key or row id in this result").arg(table));
}

} // namespace qv
