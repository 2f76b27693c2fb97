/*
 * Holds a query's result for a grid, records the user's edits and turns them into SQL against the
 * source table. Rows sit in one cache, FRows, with FStatus parallel to it; the grid sees a window
 * of that cache. DetectResultKey works out which columns identify a row and which can be written,
 * and SetKey must bring that answer in before edits can be saved. Edits keep the old rows in
 * FOriginal and FDeleted, from which GenerateStatements builds keyed statements. SendChanges runs
 * them as one unit without touching the cache, and AcceptSent then makes the cache the new
 * baseline.
 */
#include "editor/results/ResultModel.h"

#include "editor/exec/SQLExecStatement.h"

#include "editor/results/ExactRows.h"
#include "editor/results/ValueText.h"
#include "i18n/LanguageManager.h"
#include "platform/Catalog.h"
#include "platform/ConnectionNative.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SafeFormat.h"
#include "platform/SqlQuote.h"
#include "platform/StatementTokenizer.h"

#include <QLocale>
#include <QMap>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>

namespace qv {

namespace {

// Unique keys of a table: rows of (index name, column name) in key order. Here the server
// resolves the name, PostgreSQL through its search path and SQL Server through the user's
// default schema and then dbo, where the reader looks in one schema.
const TPerDialect<const char *> UniqueKeyQueries = {{
    nullptr, // Firebird, InterBase and MySQL: the catalogue reader's indexes
    nullptr,
    nullptr,
    "SELECT i.name, c.name FROM sys.indexes i JOIN sys.index_columns ic ON ic.object_id = i.object_id "
    "AND ic.index_id = i.index_id JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id "
    "WHERE i.object_id = OBJECT_ID(?) AND i.is_unique = 1 ORDER BY i.name, ic.key_ordinal",
    "SELECT i.indexrelid::text, a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
    "AND a.attnum = ANY(i.indkey) WHERE i.indrelid = ?::regclass AND i.indisunique "
    "ORDER BY i.indexrelid, array_position(i.indkey::int2[], a.attnum)",
    nullptr, // Oracle: the reader's indexes
    nullptr, // SQLite: PRAGMA index_list / index_info
    nullptr,
}};

// Row identifiers that a result may carry when the table has no key.
struct TRowIdRule {
    // One rule applies to one dialect, so an engine with several spellings of its row id has
    // several rules. They are tried in array order.
    TSQLDialect Dialect;
    // The spelling looked for among the result's column origins. SQLite accepts three names for
    // the same id, and the result may carry whichever the user wrote.
    const char *Column;
    // Becomes the key's KindText when the rule matches.
    const char *Kind;
};
const TRowIdRule RowIdRules[] = {
    {sdSQLite, "rowid", "rowid"}, {sdSQLite, "_rowid_", "rowid"}, {sdSQLite, "oid", "rowid"},
    {sdFirebird, "DB_KEY", "RDB$DB_KEY"}, {sdFirebird, "RDB$DB_KEY", "RDB$DB_KEY"},
    {sdInterBase, "DB_KEY", "RDB$DB_KEY"}, {sdInterBase, "RDB$DB_KEY", "RDB$DB_KEY"},
};

bool IsQuoted(const QString &s)
{
    // At least two characters are needed: a lone quote would otherwise match itself as both opener
    // and closer, and CatalogPart would then cut a text of negative length.
    return s.size() >= 2 && ((s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"')) ||
                             (s.front() == QLatin1Char('`') && s.back() == QLatin1Char('`')) ||
                             (s.front() == QLatin1Char('[') && s.back() == QLatin1Char(']')));
}

// The catalogue spelling of one name part as written in a statement: quotes
// removed (doubled closers undone), else folded as the engine folds it.
QString CatalogPart(const QString &written, TSQLDialect d)
{
    if (IsQuoted(written)) {
        // Only the closing character is ever doubled inside a quoted name, so undoing that one is
        // enough for all three styles: "it""em" gives it"em, and [a]]b] gives a]b.
        const QChar close = written.back();
        QString inner = written.mid(1, written.size() - 2);
        inner.replace(QString(2, close), QString(close));
        return inner;
    }
    return CatalogueFolded(written, d);
}

// Names the engine compares without regard to case.
bool SameName(const QString &a, const QString &b, TSQLDialect d)
{
    // For the other dialects the comparison is exact, which works because CatalogPart has already
    // folded unquoted names to the catalogue's spelling. Two PostgreSQL columns "Id" and "id"
    // therefore stay distinct here.
    const bool folds = d == sdMySQL || d == sdSQLite || d == sdSQLServer;
    return a.compare(b, folds ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

// The value a typed text stands for in a column of type t; nothing when a number column
// gets a text that is no number, so the cell never shows something other than what is saved.
std::optional<QVariant> ConvertInput(const QVariant &v, TFieldType t)
{
    // Values that are not text are already typed and pass through as they are; the rules below
    // concern what an editor returns as a string.
    if (v.metaType().id() != QMetaType::QString)
        return v;
    const QString s = v.toString();
    // An unknown type counts as text, so blanks typed there are kept instead of turning into NULL.
    const bool text = t == ftString || t == ftWideString || t == ftMemo || t == ftWideMemo || t == ftFixedChar ||
                      t == ftFixedWideChar || t == ftFmtMemo || t == ftUnknown;
    // Blank input clears a number, date or boolean to NULL, as such a column has no empty value.
    // In a text column blanks are data, so "  " is kept.
    if (s.trimmed().isEmpty() && !text)
        return QVariant();
    if (s.isEmpty())
        return QVariant(QString());
    const bool whole = IsIntegerType(t);
    const bool decimal = t == ftBCD || t == ftFMTBcd;
    if (whole || decimal || IsFloatField(t) || t == ftSingle || t == ftExtended) {
        // The locale decides how the typed number is read, and the flag asks for a whole number.
        // No result means the text is no such number; the caller then refuses the edit instead of
        // storing a guess.
        const std::optional<QString> number = NumberInputText(s, whole, QLocale());
        if (!number)
            return std::nullopt;
        if (whole)
            return number->toLongLong();
        // A decimal column keeps the digits as typed; a floating column takes the double.
        if (decimal)
            return *number;
        return number->toDouble();
    }
    if (t == ftBoolean) {
        const QString l = s.trimmed().toLower();
        return l == QLatin1String("1") || l == QLatin1String("true") || l == QLatin1String("t");
    }
    // A date or time typed as the grid shows it goes to the engine in the engine's own form.
    TTemporalKind kind;
    if (IsTemporalField(t, &kind)) {
        // An empty answer means the text was not understood as a date or time. It then falls
        // through and is returned as typed, leaving the engine to accept or reject it.
        const QString engine = ValueTextFor(QLocale()).TemporalInput(s, kind);
        if (!engine.isEmpty())
            return engine;
    }
    return s;
}

} // namespace

TResultModel::TResultModel(QObject *parent) : QAbstractTableModel(parent) {}

// Starts a new result: rows, pending edits, window and key of the last one all go, and edit mode
// ends because the old key says nothing about the new columns. FFirstRowNumber keeps its value. A
// window size of -1 means no limit.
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
    // An empty batch must stop here, since a view may not be told of an insertion of no rows.
    if (rows.isEmpty())
        return;
    const int before = rowCount();
    FRows += rows;
    // FStatus has to stay as long as FRows, because the two are indexed by the same cache row
    // everywhere below.
    FStatus.resize(FRows.size());
    const int after = rowCount();
    // Views hear of new rows only when the visible count grew. With a window of 100 rows already
    // full, another batch enlarges the cache and changes nothing on screen.
    if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        endInsertRows();
    }
}

// Swaps the rows under the same columns. Pending edits are dropped, as FOriginal is keyed by cache
// positions that no longer mean the same rows. The key, edit mode and window size stay, and the
// window goes back to the first row.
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
    // A start past the end is pulled back to the cache size, which gives an empty view and keeps
    // the subtraction in rowCount from going negative.
    FWindowStart = qBound<qint64>(0, start, FRows.size());
    FWindowSize = size;
    endResetModel();
}

int TResultModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The window is cut where the cache ends: with 1000 cached rows, a start of 900 and a size of
    // 200, the view has 100 rows. A negative size shows everything from the start on.
    const qint64 avail = FRows.size() - FWindowStart;
    return int(FWindowSize < 0 ? avail : qMin<qint64>(avail, FWindowSize));
}

int TResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FFields.size();
}

QVariant TResultModel::data(const QModelIndex &index, int role) const
{
    // Indexes are checked against the window and not the cache, so a stale index from a view
    // cannot reach a row outside the visible part.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= FFields.size())
        return QVariant();
    const QVariant &v = FRows[CacheRow(index.row())][index.column()];
    const TFieldType t = FFields[index.column()].DataType;
    switch (role) {
    case Qt::DisplayRole:
        // The word stands for NULL on screen only. The edit role does not use it, so opening an
        // editor on a NULL cell does not put that word into the data.
        if (v.isNull())
            return QStringLiteral("(null)");
        if (IsBinaryField(t))
            return QStringLiteral("(BLOB %1 bytes)").arg(BinarySize(v));
        return FieldAsString(v, t);
    case Qt::EditRole:
        // Binary values offer no text to edit; flags also leaves such cells without the editable
        // flag.
        if (IsBinaryField(t))
            return QVariant();
        // A date or time held as the engine's text is edited in that form: it says the value whole.
        if (IsTemporalField(t) && v.metaType().id() == QMetaType::QString)
            return v;
        return QVariant(FieldAsString(v, t));
    // Gives the stored value itself, for callers that need neither display text nor edit text.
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
    // Row numbers count through the whole result, not the window: with FFirstRowNumber 0 and a
    // window starting at 200, the first visible row is labelled 201.
    return QString::number(FFirstRowNumber + FWindowStart + section + 1);
}

void TResultModel::SetFirstRowNumber(qint64 offset)
{
    // Numbers are computed in headerData from this offset, so the views must be told to ask again.
    // With no rows there is no valid section range to announce.
    FFirstRowNumber = offset;
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

Qt::ItemFlags TResultModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (FEditMode && index.isValid() && ColumnEditable(index.column()) && !IsBinaryField(FFields[index.column()].DataType))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TResultModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The conditions of flags are tested again here because setData can also be called directly,
    // without an editor.
    if (!FEditMode || role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || !ColumnEditable(index.column()))
        return false;
    const qint64 r = CacheRow(index.row());
    // The cell's own text given back (an editor opened and left) is no change, even where
    // that text is no input of the column's type (NaN, money).
    if (value.metaType().id() == QMetaType::QString && !FRows[r][index.column()].isNull() &&
        value.toString() == data(index, Qt::EditRole).toString())
        return true;
    const std::optional<QVariant> input = ConvertInput(value, FFields[index.column()].DataType);
    // The cell keeps its old value and the signal carries the reason, naming the rejected text and
    // the column.
    if (!input) {
        emit InputRefused(Tr(QStringLiteral("edit.err_not_number"))
                              .arg(value.toString().trimmed(), FFields[index.column()].FieldName));
        return false;
    }
    const QVariant &v = *input;
    const QVariant &old = FRows[r][index.column()];
    // Nullness is compared as well as the value, so that going from NULL to a real value is not
    // taken for no change. An equal value leaves the row's status alone, and no UPDATE arises from
    // it.
    if (old.isNull() == v.isNull() && old == v)
        return true;
    // The whole row is kept before its first change; later edits find the row already modified and
    // leave that copy alone. GenerateStatements needs it to find the row by its old key and to
    // tell which columns differ. An inserted row keeps its status, as it has no earlier state in
    // the table.
    if (FStatus[r] == rsUnchanged) {
        FOriginal.insert(r, FRows[r]);
        FStatus[r] = rsModified;
    }
    FRows[r][index.column()] = v;
    emit dataChanged(index, index);
    return true;
}

bool TResultModel::ColumnEditable(int column) const
{
    // An empty origin marks a column that cannot be written back: an expression, a column of
    // another table, one shown twice or a row id. The size check also covers a key that describes
    // fewer columns than asked for.
    return FKey.Valid() && column >= 0 && column < FKey.ColumnOrigins.size() && !FKey.ColumnOrigins[column].isEmpty();
}

QString TResultModel::ReadOnlyColumnsText() const
{
    if (!FKey.Valid())
        return QString();
    QStringList parts;
    // Builds a list such as "total (reason), id (reason)". ColumnReasons runs parallel to the
    // result columns; a column beyond its end gets empty brackets.
    for (int c = 0; c < FFields.size(); ++c)
        if (!ColumnEditable(c))
            parts << FFields[c].FieldName + QStringLiteral(" (") +
                         (c < FKey.ColumnReasons.size() ? FKey.ColumnReasons[c] : QString()) + QLatin1Char(')');
    return parts.join(QStringLiteral(", "));
}

void TResultModel::SetKey(const TResultKey &key, const QString &notEditableReason)
{
    FKey = key;
    // A reason is kept only without a usable key, so an old explanation cannot outlive a result
    // that has become editable.
    FNotEditableReason = key.Valid() ? QString() : notEditableReason;
}

bool TResultModel::SetEditMode(bool on)
{
    // Only switching on can be refused; switching off always works and leaves pending edits in
    // place.
    if (on && !CanModify())
        return false;
    FEditMode = on;
    // Makes views redraw the column headers. The lower bound of 0 keeps the last section from
    // being -1 when there are no columns.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, FFields.size() - 1));
    return true;
}

TRowStatus TResultModel::RowStatus(int viewRow) const
{
    const qint64 r = CacheRow(viewRow);
    // A row outside the cache counts as unchanged, so callers may ask about any view row.
    return r >= 0 && r < FStatus.size() ? FStatus[r] : rsUnchanged;
}

int TResultModel::AppendNewRow()
{
    if (!FEditMode)
        return -1;
    const int viewRow = rowCount();
    // The new row goes right after the last visible one, not at the end of the cache. With a
    // window of 50 rows from 100 on, it lands at cache row 150 and later rows move down.
    const qint64 at = CacheRow(viewRow);
    beginInsertRows(QModelIndex(), viewRow, viewRow);
    FRows.insert(at, TResultRow(FFields.size()));
    FStatus.insert(at, rsInserted);
    // Modified rows after the insertion point move down by one.
    QHash<qint64, TResultRow> moved;
    // FOriginal is keyed by cache row, so its keys must follow the shift: for an insertion at 150,
    // the original of row 150 moves to 151 and that of row 149 stays. Otherwise an old row would
    // be paired with the wrong edited one.
    for (auto it = FOriginal.cbegin(); it != FOriginal.cend(); ++it)
        moved.insert(it.key() >= at ? it.key() + 1 : it.key(), it.value());
    FOriginal = moved;
    // A limited window grows by one, or the new row would lie just outside it. CancelChanges takes
    // this back for each inserted row it removes.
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
    // What is remembered is the row as the table has it: the saved original for a modified row,
    // since its key may have been edited. A row that was only inserted here is remembered nowhere,
    // because there is nothing to delete on the server.
    if (FStatus[r] == rsModified)
        FDeleted << FOriginal.value(r);
    else if (FStatus[r] == rsUnchanged)
        FDeleted << FRows[r];
    FRows.remove(r);
    FStatus.remove(r);
    QHash<qint64, TResultRow> moved;
    // The reverse shift of AppendNewRow: originals below the removed row move up by one, and the
    // removed row's own entry is dropped, as FDeleted now holds it.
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

int TResultModel::PendingCount() const
{
    // Counts rows, not cells or statements: a row with three edited cells adds one. An inserted
    // row that is deleted again adds nothing, as it is neither in FStatus nor in FDeleted.
    int n = FDeleted.size();
    for (TRowStatus s : FStatus)
        if (s == rsModified || s == rsInserted)
            ++n;
    return n;
}

void TResultModel::CancelChanges()
{
    beginResetModel();
    // Goes from the last row to the first. Removing an inserted row then shifts only rows already
    // handled, so the keys of FOriginal still fit the rows yet to come.
    for (qint64 r = FStatus.size() - 1; r >= 0; --r) {
        if (FStatus[r] == rsInserted) {
            FRows.remove(r);
            FStatus.remove(r);
            if (FWindowSize > 0)
                --FWindowSize;
        } else if (FStatus[r] == rsModified) {
            // Whole rows are put back, which undoes all cell edits of the row at once.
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

namespace {

// The select list's items at the top level, as token ranges [first, last).
QVector<QPair<int, int>> SelectItems(const QVector<TStatementToken> &t, int from)
{
    QVector<QPair<int, int>> items;
    // Token 0 is SELECT itself, so items begin at 1.
    int start = 1;
    // Leading words such as ALL or a row limit (FIRST n, TOP n) belong to no item.
    while (start < from && (t[start].Upper == QLatin1String("ALL") || t[start].Upper == QLatin1String("FIRST") ||
                            t[start].Upper == QLatin1String("SKIP") || t[start].Upper == QLatin1String("TOP")))
        start += t[start].Upper == QLatin1String("ALL") ? 1 : 2;
    // The loop runs up to and including FROM, which closes the last item. For SELECT a, b FROM t
    // the tokens 1 to 3 are a, the comma and b, giving [1,2) and [3,4). A comma inside brackets
    // has a greater depth and splits nothing, so COALESCE(a, b) stays one item.
    for (int i = start; i <= from; ++i) {
        if (i == from || (t[i].Depth == 0 && t[i].Upper == QLatin1String(","))) {
            items << qMakePair(start, i);
            start = i + 1;
        }
    }
    return items;
}

bool IsName(const TStatementToken &k)
{
    return k.Kind == TStatementToken::Word || k.Kind == TStatementToken::QuotedName;
}

} // namespace

namespace {

// The origins from the tokens TokenizeSelectHead gives.
QVector<TColumnOrigin> OriginsFromHead(const QString &statement, TSQLDialect d, const QList<TResultField> &fields,
                                       const QVector<TStatementToken> &t)
{
    // Entries start out unknown, and each early return below hands them back that way.
    // DetectResultKey then treats those columns as not writable.
    QVector<TColumnOrigin> out(fields.size());
    int from = -1;
    for (int i = 0; i < t.size() && from < 0; ++i)
        if (t[i].Depth == 0 && t[i].Kind == TStatementToken::Word && t[i].Upper == QLatin1String("FROM"))
            from = i;
    if (t.isEmpty() || t[0].Upper != QLatin1String("SELECT") || from < 0 || from + 1 >= t.size() || !IsName(t[from + 1]))
        return out;
    const QString table = CatalogPart(statement.mid(t[from + 1].Pos, t[from + 1].Length), d);
    const QVector<QPair<int, int>> items = SelectItems(t, from);
    auto text = [&](int i) { return statement.mid(t[i].Pos, t[i].Length); };
    // Accepts a bare * and a qualified one such as t.*, which is exactly three tokens.
    auto isStar = [&](const QPair<int, int> &it) {
        const int n = it.second - it.first;
        return (n == 1 && t[it.first].Upper == QLatin1String("*")) ||
               (n == 3 && IsName(t[it.first]) && t[it.first + 1].Upper == QLatin1String(".") && t[it.first + 2].Upper == QLatin1String("*"));
    };
    int stars = 0;
    for (const auto &it : items)
        stars += isStar(it) ? 1 : 0;
    // One * stands for every field the other items leave over; with two the count is unknown.
    const int starWidth = int(fields.size()) - (int(items.size()) - stars);
    if (stars > 1 || starWidth < 0 || (stars == 0 && items.size() != fields.size()))
        return out;
    int f = 0;
    for (const auto &it : items) {
        if (isStar(it)) {
            for (int k = 0; k < starWidth; ++k, ++f) {
                out[f].Known = true;
                out[f].Table = table;
                out[f].Column = fields[f].FieldName;
            }
            continue;
        }
        TColumnOrigin &o = out[f++];
        // Known with an empty table means the item was read and is no plain column. It stays so
        // unless the checks below find a bare name.
        o.Known = true;
        // A bare column: name, or qualifier.name, then maybe [AS] alias.
        int i = it.first;
        // Index of the token that names the column, or -1. For t.name AS n the five tokens leave
        // it at 2, past the qualifier, and the scan ends exactly at the end of the item.
        int nameAt = -1;
        if (i < it.second && IsName(t[i]) && t[i].Upper != QLatin1String("NULL")) {
            nameAt = i++;
            if (i + 1 < it.second && t[i].Upper == QLatin1String(".") && IsName(t[i + 1])) {
                nameAt = i + 1;
                i += 2;
            }
        }
        if (nameAt >= 0 && i < it.second && t[i].Upper == QLatin1String("AS"))
            ++i;
        if (nameAt >= 0 && i < it.second && IsName(t[i]))
            ++i;
        // Anything left over means an expression: in a + b the scan stops at the plus sign, so the
        // item keeps its empty table and column.
        if (nameAt < 0 || i != it.second || t[nameAt].Depth != 0 || t[nameAt].Kind == TStatementToken::Literal)
            continue;
        o.Table = table;
        o.Column = CatalogPart(text(nameAt), d);
    }
    return out;
}

} // namespace

QVector<TColumnOrigin> OriginsFromSelectList(const QString &statement, TSQLDialect d, const QList<TResultField> &fields)
{
    // Tokenizes the head itself, for callers that have only the statement text; DetectResultKey
    // passes tokens it already has.
    return OriginsFromHead(statement, d, fields, TokenizeSelectHead(statement, d));
}

namespace {

// A transaction the user opened on this connection: a save nests in it with a savepoint.
bool UserTransactionOpen(QSqlDatabase db, TSQLDialect d)
{
    // The driver's own connection state is asked first, and a query is sent only when that is
    // unknown. Other dialects then report no open transaction, and SendChanges finds out by trying
    // to start one.
    switch (NativeTransactionState(db)) {
    case TNativeTxState::Idle: return false;
    case TNativeTxState::InTransaction: return true;
    case TNativeTxState::Unknown: break;
    }
    const char *sql = d == sdMySQL ? "SELECT @@in_transaction" : d == sdSQLServer ? "SELECT @@TRANCOUNT" : nullptr;
    if (!sql)
        return false;
    QSqlQuery q(db);
    return q.exec(QString::fromLatin1(sql)) && q.next() && q.value(0).toLongLong() != 0;
}

// The key columns of the table in key order. The drivers' own lookup strips a name's
// delimiters without undoing the doubled quote inside (it"em), so SQLite, PostgreSQL,
// MySQL and Firebird are asked in their catalogue.
QStringList PrimaryKeyColumns(QSqlDatabase db, TSQLDialect d, const QString &written, const QString &schema,
                              const QString &bare)
{
    QStringList names;
    QSqlQuery q(db);
    if (d == sdSQLite) {
        const QString on = schema.isEmpty() ? QString() : QuoteSqlIdent(schema, d) + QLatin1Char('.');
        // table_info lists columns in table order, with the 1-based place in the key in column 5
        // and 0 for columns outside it. The map sorts by that place: for PRIMARY KEY (b, a) it
        // yields b, then a.
        QMap<int, QString> byPosition;
        if (q.exec(QStringLiteral("PRAGMA ") + on + QStringLiteral("table_info(") + QuoteSqlIdent(bare, d) + QLatin1Char(')')))
            while (q.next())
                if (q.value(5).toInt() > 0)
                    byPosition.insert(q.value(5).toInt(), q.value(1).toString());
        return byPosition.values();
    }
    if (d == sdMySQL || d == sdFirebird || d == sdInterBase) {
        const TCatalogList<TCatalogKey> keys = ReadCatalogPrimaryKeys(db, d, TCatalogScope::Of(schema, bare));
        for (const TCatalogKey &k : keys.Items)
            names << k.Columns;
        return names;
    }
    const char *sql = nullptr;
    // The name as written, which the server resolves through its search path.
    if (d == sdPostgreSQL)
        sql = "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
              "WHERE i.indrelid = ?::regclass AND i.indisprimary ORDER BY array_position(i.indkey::int2[], a.attnum)";
    if (!sql) {
        // The remaining dialects rely on the driver's lookup, which takes the table name as
        // written.
        const QSqlIndex pk = db.primaryIndex(written);
        for (int k = 0; k < pk.count(); ++k)
            names << pk.fieldName(k);
        return names;
    }
    if (q.prepare(QString::fromLatin1(sql))) {
        q.addBindValue(d == sdPostgreSQL ? written : bare);
        if (q.exec())
            while (q.next())
                names << q.value(0).toString();
    }
    return names;
}

} // namespace

// Finds out how a row of the result can be addressed in its table. The statement must read from a
// single table without joins or grouping; then the key is the primary key, else a unique key, else
// a row id, provided the result carries all its columns. On failure an invalid key is returned and
// reason, if given, says why.
TResultKey DetectResultKey(QSqlDatabase db, TSQLDialect d, const QString &statement, const QList<TResultField> &fields,
                           QString *reason)
{
    TResultKey key;
    auto fail = [&](const QString &m) {
        if (reason)
            *reason = m;
        return TResultKey();
    };
    // The tokens of the statement's one reading before it ran, as far as a single
    // table's SELECT needs them: the body of a long list is not kept.
    const QVector<TStatementToken> t = StatementHeadTokens(statement, d);
    if (t.isEmpty() || t[0].Upper != QLatin1String("SELECT"))
        return fail(Tr(QStringLiteral("edit.reason_single_table")));
    int from = -1;
    for (int i = 0; i < t.size(); ++i) {
        // Words inside brackets are skipped, so a subquery with its own JOIN or GROUP does not
        // make the outer statement uneditable.
        if (t[i].Depth != 0 || t[i].Kind != TStatementToken::Word)
            continue;
        const QString &w = t[i].Upper;
        if (w == QLatin1String("JOIN") || w == QLatin1String("GROUP") || w == QLatin1String("HAVING") ||
            w == QLatin1String("DISTINCT") || w == QLatin1String("UNION") || w == QLatin1String("INTERSECT") ||
            w == QLatin1String("EXCEPT"))
            return fail(Tr(QStringLiteral("edit.reason_clauses")));
        if (w == QLatin1String("FROM") && from < 0)
            from = i;
    }
    if (from < 0 || from + 1 >= t.size())
        return fail(Tr(QStringLiteral("edit.reason_single_table")));
    // Table name: name tokens joined by dots.
    int i = from + 1;
    QString table;
    QStringList tableParts;
    // Collects the name twice: joined as written for the generated SQL, and in parts for the
    // catalogue. FROM dbo.[Order Items] o gives the table dbo.[Order Items], the bare name Order
    // Items and the schema dbo; the alias o is left for the scan that follows.
    while (i < t.size() && (t[i].Kind == TStatementToken::Word || t[i].Kind == TStatementToken::QuotedName)) {
        tableParts << statement.mid(t[i].Pos, t[i].Length);
        table += tableParts.back();
        if (i + 1 < t.size() && t[i + 1].Upper == QLatin1String(".")) {
            table += QLatin1Char('.');
            i += 2;
            continue;
        }
        ++i;
        break;
    }
    // A comma at the top level after the table name is taken as a second table.
    for (; i < t.size(); ++i)
        if (t[i].Depth == 0 && t[i].Upper == QLatin1String(","))
            return fail(Tr(QStringLiteral("edit.reason_single_table")));
    if (table.isEmpty() || table.endsWith(QLatin1Char('.')))
        return fail(Tr(QStringLiteral("edit.reason_single_table")));
    key.Table = table;
    const QString bare = CatalogPart(tableParts.last(), d);
    const QString schema = tableParts.size() > 1 ? CatalogPart(tableParts[tableParts.size() - 2], d) : QString();

    // Which result columns are plain columns of that table: the driver's word where it has one.
    QVector<TColumnOrigin> origins;
    // The driver's origins are used only if it knows every column; a single unknown one sends the
    // whole list to be read from the statement text.
    bool native = !fields.isEmpty();
    for (const TResultField &f : fields) {
        origins << f.Origin;
        native = native && f.Origin.Known;
    }
    if (native)
        ResolveColumnOrigins(db, origins);
    else
        origins = OriginsFromHead(statement, d, fields, t);
    for (int c = 0; c < fields.size(); ++c) {
        // ColumnOrigins and ColumnReasons get one entry each per result column: either the origin
        // is filled or the reason is. Schemas are compared only when both sides name one.
        const TColumnOrigin &o = origins[c];
        QString origin, why;
        if (!o.Known || o.Table.isEmpty() || o.Column.isEmpty())
            why = Tr(QStringLiteral("edit.reason_expression"));
        else if (!SameName(o.Table, bare, d) || (!schema.isEmpty() && !o.Schema.isEmpty() && !SameName(o.Schema, schema, d)))
            why = Tr(QStringLiteral("edit.reason_other_table"));
        else
            origin = o.Column;
        key.ColumnOrigins << origin;
        key.ColumnReasons << why;
    }
    // A table column shown twice could get two different values in one save.
    for (int c = 0; c < fields.size(); ++c)
        for (int o = 0; o < fields.size(); ++o)
            if (o != c && !key.ColumnOrigins[c].isEmpty() && SameName(key.ColumnOrigins[c], key.ColumnOrigins[o], d))
                key.ColumnReasons[c] = Tr(QStringLiteral("edit.reason_twice"));
    QStringList editable = key.ColumnOrigins; // the key may use a column shown twice; editing may not
    for (int c = 0; c < fields.size(); ++c)
        if (!key.ColumnReasons[c].isEmpty())
            key.ColumnOrigins[c].clear();
    if (std::none_of(editable.begin(), editable.end(), [](const QString &s) { return !s.isEmpty(); }))
        return fail(Fmt(Tr(QStringLiteral("edit.reason_no_plain_column")), table));

    // Takes a candidate key only if the result shows every column of it; otherwise the key is left
    // untouched and the next candidate can be tried. With a key of order_id and line_no and a
    // result showing order_id alone, it fails, as order_id could match several rows. Columns and
    // ColumnNames stay parallel, in key order.
    auto takeColumns = [&](const QStringList &names, const QString &kind) {
        QVector<int> cols;
        for (const QString &n : names) {
            int found = -1;
            for (int c = 0; c < editable.size() && found < 0; ++c)
                if (!editable[c].isEmpty() && SameName(editable[c], n, d))
                    found = c;
            if (found < 0)
                return false;
            cols << found;
        }
        if (cols.isEmpty())
            return false;
        key.Columns = cols;
        key.ColumnNames = names;
        key.KindText = kind;
        return true;
    };
    // Kept after the attempt, so that the final message can name the key columns the result lacks.
    const QStringList pkNames = PrimaryKeyColumns(db, d, table, schema, bare);
    if (takeColumns(pkNames, QStringLiteral("primary key")))
        return key;

    // Unique keys, one index at a time.
    QVector<QStringList> uniques;
    if (d == sdSQLite) {
        QSqlQuery q(db);
        // The index names are gathered first because the same query object is used again for
        // index_info, which ends the list being read.
        QStringList indexes;
        if (q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(QuoteSqlIdent(bare, d))))
            while (q.next())
                if (q.value(2).toInt() == 1)
                    indexes << q.value(1).toString();
        for (const QString &ix : indexes) {
            QStringList cols;
            if (q.exec(QStringLiteral("PRAGMA index_info(%1)").arg(QuoteSqlIdent(ix, d))))
                while (q.next())
                    cols << q.value(2).toString();
            uniques << cols;
        }
    } else if (d == sdMySQL || d == sdFirebird || d == sdInterBase || d == sdOracle) {
        // An expression part keeps its place with an empty name, which no column matches;
        // an inactive index holds nothing unique.
        for (const TCatalogIndex &ix : ReadCatalogIndexes(db, d, TCatalogScope::Of(schema, bare)).Items) {
            if (!ix.Unique || !ix.Active)
                continue;
            QStringList cols;
            for (const TCatalogIndexPart &p : ix.Parts)
                cols << p.Column;
            uniques << cols;
        }
    } else if (UniqueKeyQueries[d]) {
        QSqlQuery q(db);
        if (q.prepare(QString::fromLatin1(UniqueKeyQueries[d]))) {
            q.addBindValue(d == sdPostgreSQL ? table : bare);
            if (q.exec()) {
                QString current;
                while (q.next()) {
                    // A new list starts whenever the index name changes, which depends on the
                    // queries returning the rows of one index together. The first row always
                    // starts one.
                    if (uniques.isEmpty() || q.value(0).toString() != current) {
                        current = q.value(0).toString();
                        uniques << QStringList();
                    }
                    uniques.back() << q.value(1).toString().trimmed();
                }
            }
        }
    }
    // The first unique key fully present in the result wins. It may hold NULLs, which KeyWhere
    // writes as IS NULL; should several rows match, the row check in SendChanges stops the save.
    for (const QStringList &u : uniques)
        if (takeColumns(u, QStringLiteral("unique key")))
            return key;
    for (const TRowIdRule &r : RowIdRules)
        if (r.Dialect == d && takeColumns({QString::fromLatin1(r.Column)}, QString::fromLatin1(r.Kind))) {
            // Settles on one spelling, whichever the result carried: a result with _rowid_ or oid
            // is still addressed through rowid.
            key.ColumnNames = {d == sdSQLite ? QStringLiteral("rowid") : QStringLiteral("RDB$DB_KEY")};
            // The row id itself is never written.
            key.ColumnOrigins[key.Columns[0]].clear();
            key.ColumnReasons[key.Columns[0]] = Tr(QStringLiteral("edit.reason_row_id"));
            return key;
        }
    if (!pkNames.isEmpty())
        return fail(Fmt(Tr(QStringLiteral("edit.reason_key_missing")), table, pkNames.join(QStringLiteral(", "))));
    return fail(Fmt(Tr(QStringLiteral("edit.reason_no_key")), table));
}

namespace {

QString ValueText(const QVariant &v)
{
    // For messages only: long values are cut to 40 characters, so this text must not end up in a
    // statement.
    return v.isNull() ? QStringLiteral("NULL") : v.toString().left(40);
}

// The parameter of a value. Firebird's driver turns a text bound to a NUMERIC,
// TIME or TIMESTAMP parameter into a double or a millisecond time first; bound
// as text the engine reads it whole.
QString Placeholder(const QVariant &v, TFieldType t, TSQLDialect d)
{
    // Only values held as text are affected. A real double or date value is bound plainly, and so
    // is every value for the other dialects.
    const bool exact = IsFloatField(t) || IsTemporalField(t);
    if ((d == sdFirebird || d == sdInterBase) && exact && v.metaType().id() == QMetaType::QString)
        return QStringLiteral("CAST(? AS VARCHAR(64))");
    return QStringLiteral("?");
}

} // namespace

QString TResultModel::KeyColumnSql(int k, TSQLDialect d) const
{
    // A row id is a pseudo column and must stay unquoted.
    return FKey.IsRowId() ? FKey.ColumnNames[k] : QuoteSqlIdent(FKey.ColumnNames[k], d);
}

// Builds the condition that finds one row and appends its values to binds in the order of their
// question marks. Callers must therefore add the values of earlier markers first, as the UPDATE
// does with its SET list.
QString TResultModel::KeyWhere(const TResultRow &row, TSQLDialect d, QVariantList &binds) const
{
    QStringList conds;
    for (int k = 0; k < FKey.Columns.size(); ++k) {
        const QVariant &v = row[FKey.Columns[k]];
        // A comparison with = never matches NULL in SQL, so NULL needs its own form. It takes no
        // marker and adds no value.
        if (v.isNull()) {
            conds << KeyColumnSql(k, d) + QStringLiteral(" IS NULL");
        } else {
            conds << KeyColumnSql(k, d) + QStringLiteral(" = ") + Placeholder(v, FFields[FKey.Columns[k]].DataType, d);
            binds << v;
        }
    }
    return QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

QString TResultModel::KeyText(const TResultRow &row) const
{
    QStringList parts;
    for (int k = 0; k < FKey.Columns.size(); ++k)
        parts << FKey.ColumnNames[k] + QStringLiteral(" = ") + ValueText(row[FKey.Columns[k]]);
    return parts.join(QStringLiteral(", "));
}

// Turns the pending edits into statements: deletes first, then updates, then inserts. In that
// order a key value freed by a delete can be used again in the same save by an edited or new row.
// Without a valid key the list is empty.
QVector<TGeneratedStatement> TResultModel::GenerateStatements(TSQLDialect d) const
{
    QVector<TGeneratedStatement> out;
    if (!FKey.Valid())
        return out;
    const QString table = FKey.Table;
    // The count uses the same original key as the statement it belongs to. SendChanges needs it
    // where a driver's affected-row number does not tell whether the row was found.
    auto countFor = [&](const TResultRow &orig, TGeneratedStatement &st) {
        st.CountSql = QStringLiteral("SELECT COUNT(*) FROM ") + table + KeyWhere(orig, d, st.CountBinds);
    };
    for (const TResultRow &row : FDeleted) {
        TGeneratedStatement st;
        st.Sql = QStringLiteral("DELETE FROM ") + table + KeyWhere(row, d, st.Binds);
        st.ExpectOneRow = true;
        st.Row = Fmt(Tr(QStringLiteral("edit.row_deleted")), KeyText(row));
        countFor(row, st);
        out << st;
    }
    for (qint64 r = 0; r < FRows.size(); ++r) {
        if (FStatus[r] != rsModified)
            continue;
        // The condition is built from the row before editing. If the user changed id from 5 to 7,
        // the statement reads SET id = 7 WHERE id = 5.
        const TResultRow &orig = FOriginal.value(r);
        TGeneratedStatement st;
        QStringList sets;
        for (int c = 0; c < FFields.size(); ++c) {
            const QVariant &a = orig[c], &b = FRows[r][c];
            // Only changed, writable columns enter the SET list, so values that others changed in
            // the remaining columns are not overwritten.
            if ((a.isNull() == b.isNull() && a == b) || !ColumnEditable(c))
                continue;
            sets << QuoteSqlIdent(FKey.ColumnOrigins[c], d) + QStringLiteral(" = ") + Placeholder(b, FFields[c].DataType, d);
            st.Binds << b;
        }
        // A row whose cells were edited back to their old values stays marked as modified but has
        // nothing to send.
        if (sets.isEmpty())
            continue;
        st.Sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                 KeyWhere(orig, d, st.Binds);
        st.ExpectOneRow = true;
        st.Row = Fmt(Tr(QStringLiteral("edit.row_numbered")), r + 1, KeyText(orig));
        countFor(orig, st);
        out << st;
    }
    for (qint64 r = 0; r < FRows.size(); ++r) {
        if (FStatus[r] != rsInserted)
            continue;
        TGeneratedStatement st;
        QStringList cols, marks;
        for (int c = 0; c < FFields.size(); ++c) {
            // Columns left NULL are not named, so the table's defaults and generated values apply
            // to them.
            if (FRows[r][c].isNull() || !ColumnEditable(c))
                continue;
            cols << QuoteSqlIdent(FKey.ColumnOrigins[c], d);
            marks << Placeholder(FRows[r][c], FFields[c].DataType, d);
            st.Binds << FRows[r][c];
        }
        // If nothing was typed there are no columns to list, and the dialect's own form for a row
        // of defaults is used.
        st.Sql = cols.isEmpty() ? QString::fromLatin1(DialectInfo(d).DefaultRowInsert).arg(table)
                                : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                                      QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
        // A key the user did not type (a row id, a generated value) comes back from the engine.
        bool keyTyped = !FKey.IsRowId();
        for (int k = 0; keyTyped && k < FKey.Columns.size(); ++k)
            keyTyped = !FRows[r][FKey.Columns[k]].isNull();
        // When the dialect can return values from an INSERT, the key comes back with the statement
        // itself. Otherwise ReadBackInserted turns to the last generated id.
        if (!keyTyped && DialectInfo(d).InsertReturning) {
            QStringList keys;
            for (int k = 0; k < FKey.Columns.size(); ++k)
                keys << KeyColumnSql(k, d);
            st.Sql += QStringLiteral(" RETURNING ") + keys.join(QStringLiteral(", "));
            st.ReturnsKey = true;
        }
        // Ties the statement to its cache row and marks it as an insert for SendChanges. The cache
        // must not gain, lose or reorder rows until AcceptSent, or the row read back would land in
        // the wrong place.
        st.CacheRow = r;
        st.Row = Fmt(Tr(QStringLiteral("edit.row_new")), r + 1);
        out << st;
    }
    return out;
}

namespace {

bool ExecBoundStatement(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &b : binds)
        q.addBindValue(b);
    return q.exec();
}

// A read with its values written in, as the driver writes bound ones: MySQL sends
// a prepared statement's rows in its binary protocol, where the driver cuts times
// to milliseconds.
bool ExecReadStatement(QSqlQuery &q, const QString &sql, const QVariantList &binds, TSQLDialect d)
{
    // Other engines take the bound form. For MySQL each marker is replaced by a literal from the
    // driver, so that id = ? with 7 is sent as id = 7.
    if (!q.driver() || q.driver()->dbmsType() != QSqlDriver::MySqlServer)
        return ExecBoundStatement(q, sql, binds);
    QString out;
    int last = 0, k = 0;
    for (const TStatementToken &t : TokenizeStatement(sql, d)) {
        // Only a question mark that is a symbol of its own counts; one inside a quoted name or
        // literal is left as text.
        if (t.Kind != TStatementToken::Symbol || t.Upper != QLatin1String("?"))
            continue;
        // Too few or too many values for the markers mean the replacement cannot be relied on, and
        // the statement is bound as usual.
        if (k >= binds.size())
            return ExecBoundStatement(q, sql, binds);
        QSqlField f(QString(), binds[k].metaType());
        f.setValue(binds[k++]);
        out += sql.mid(last, t.Pos - last) + DriverLiteral(q.driver(), f);
        last = t.Pos + t.Length;
    }
    if (k != binds.size())
        return ExecBoundStatement(q, sql, binds);
    return q.exec(out + sql.mid(last));
}

} // namespace

// Fetches a new row as the server stored it, with defaults, trigger changes and generated keys. It
// must run directly after the INSERT, while that query still holds its returned row or last id.
// The result goes into row, and the cache stays as it is.
bool TResultModel::ReadBackInserted(QSqlDatabase db, TSQLDialect d, QSqlQuery &insert, const TGeneratedStatement &st,
                                    TResultRow &row, QString *error) const
{
    auto fail = [&](const QString &m) {
        *error = st.Row + QStringLiteral(": ") + m;
        return false;
    };
    // The key of the new row: typed by the user, handed back by RETURNING, or the last generated id.
    TResultRow keyed = FRows[st.CacheRow];
    if (st.ReturnsKey) {
        if (!insert.next())
            return fail(Tr(QStringLiteral("edit.err_read_back")));
        for (int k = 0; k < FKey.Columns.size(); ++k)
            keyed[FKey.Columns[k]] = insert.value(k);
    } else {
        for (int k = 0; k < FKey.Columns.size(); ++k) {
            if (!keyed[FKey.Columns[k]].isNull())
                continue;
            const QVariant id = insert.lastInsertId();
            // A generated id is one value, so it can fill a key of exactly one column. With a key
            // of several columns and one of them empty, the new row cannot be found again.
            if (FKey.Columns.size() != 1 || !id.isValid() || id.isNull())
                return fail(Tr(QStringLiteral("edit.err_read_back")));
            keyed[FKey.Columns[k]] = id;
        }
    }
    // The returned key and the last id have been read by now, so the INSERT can be closed before
    // another query runs on the connection.
    insert.finish();
    QStringList cols;
    QVector<int> at;
    for (int c = 0; c < FFields.size(); ++c) {
        const bool key = FKey.Columns.contains(c);
        if (!ColumnEditable(c) && !key)
            continue;
        cols << (key && FKey.IsRowId() ? KeyColumnSql(int(FKey.Columns.indexOf(c)), d) : QuoteSqlIdent(FKey.ColumnOrigins[c], d));
        at << c;
    }
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + FKey.Table +
                        KeyWhere(keyed, d, binds);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const TExactRead read(db, sql);
    if (!ExecReadStatement(q, read.Sql(), binds, d))
        return fail(DriverErrorText(db, q.lastError()));
    TExactRows values(q);
    if (!values.Next())
        return fail(Tr(QStringLiteral("edit.err_read_back")));
    // Starts from the cached row, so that columns not read back, such as expressions, keep what
    // they held.
    row = FRows[st.CacheRow];
    for (int i = 0; i < at.size(); ++i)
        row[at[i]] = values.Value(i);
    // A second match means the key did not single out the new row, and the values just read may
    // belong to another one.
    if (values.Next())
        return fail(Tr(QStringLiteral("edit.err_read_back")));
    return true;
}

// Builds, sends and accepts in that order. When sending fails the model is not touched, so the
// user's edits stay pending and can be corrected and saved again.
bool TResultModel::ApplyChanges(QSqlDatabase db, TSQLDialect d, QString *error)
{
    TChangeSave save = PrepareSave(d);
    if (!SendChanges(db, d, save, error))
        return false;
    AcceptSent(save);
    return true;
}

// Runs the whole save or none of it. Being const, it leaves the cache alone and hands the rows
// read back to the caller through save, and only on success.
bool TResultModel::SendChanges(QSqlDatabase db, TSQLDialect d, TChangeSave &save, QString *error) const
{
    auto fail = [&](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    if (!db.isOpen())
        return fail(Tr(QStringLiteral("editor.conn_closed")));
    // Nothing to send; the log may still hold edits that changed nothing.
    if (save.Statements.isEmpty())
        return true;
    // An explicit transaction of the editor may be open already: nest with a savepoint then.
    const bool own = !UserTransactionOpen(db, d) && db.transaction();
    QSqlQuery q(db);
    if (!own && !q.exec(QStringLiteral("SAVEPOINT qv_apply")))
        return fail(DriverErrorText(db, q.lastError()));
    QString err;
    QHash<qint64, TResultRow> readBack;
    for (const TGeneratedStatement &st : save.Statements) {
        if (!ExecBoundStatement(q, st.Sql, st.Binds)) {
            err = st.Row + QStringLiteral(": ") + DriverErrorText(db, q.lastError());
            break;
        }
        if (st.CacheRow >= 0) {
            TResultRow row;
            if (!ReadBackInserted(db, d, q, st, row, &err))
                break;
            readBack.insert(st.CacheRow, row);
            // An insert is proven by reading back exactly one row, so the affected-row check below
            // is not needed for it.
            continue;
        }
        if (!st.ExpectOneRow)
            continue;
        // Must be read before finish, which discards the result.
        qint64 n = q.numRowsAffected();
        q.finish();
        // MySQL counts changed rows, so an UPDATE that sets equal values reports none: count the matches instead.
        if (n == 0 && d == sdMySQL && st.Sql.startsWith(QLatin1String("UPDATE"))) {
            QSqlQuery count(db);
            n = ExecBoundStatement(count, st.CountSql, st.CountBinds) && count.next() ? count.value(0).toLongLong() : -1;
        }
        // Each delete or update must hit exactly one row. Zero means the row is gone or its key
        // was changed elsewhere, more than one that the key is not unique, and a negative number
        // that the count is not known. Any of these undoes the whole save.
        if (n != 1) {
            err = st.Row + QStringLiteral(": ") +
                  (n < 0 ? Tr(QStringLiteral("edit.err_rows_unknown")) : Fmt(Tr(QStringLiteral("edit.err_rows_affected")), n));
            break;
        }
    }
    // A statement still active can make some databases refuse the commit or rollback that follows.
    q.finish();
    if (!err.isEmpty()) {
        // Going back to the savepoint keeps the user's own transaction open; a full rollback is
        // right only for one started here. An error while undoing is added to the first message on
        // a new line.
        if (own)
            db.rollback();
        else if (!q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_apply")))
            err += QStringLiteral("\n") + DriverErrorText(db, q.lastError());
        return fail(err);
    }
    // The commit itself can fail, for example on a constraint checked only at that point, so
    // success is reported only after it.
    if (own ? !db.commit() : !q.exec(QStringLiteral("RELEASE SAVEPOINT qv_apply"))) {
        const QString m = own ? DriverErrorText(db, db.lastError()) : DriverErrorText(db, q.lastError());
        if (own)
            db.rollback();
        return fail(m);
    }
    save.ReadBack = std::move(readBack);
    return true;
}

// Call it only after SendChanges has succeeded with the same save. New rows take the values read
// back from the server, while updated rows keep what was typed.
void TResultModel::AcceptSent(const TChangeSave &save)
{
    beginResetModel();
    for (auto it = save.ReadBack.cbegin(); it != save.ReadBack.cend(); ++it)
        FRows[it.key()] = it.value();
    for (TRowStatus &s : FStatus)
        s = rsUnchanged;
    FOriginal.clear();
    // An empty save has removed nothing on the server, so rows waiting in FDeleted are kept and
    // remain pending.
    if (!save.Statements.isEmpty())
        FDeleted.clear();
    endResetModel();
}

} // namespace qv
