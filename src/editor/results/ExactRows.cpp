/*
 * Reads values without the losses of the drivers, in two steps. Before execution TExactRead
 * settles which SQL runs: a Firebird statement is prepared and described, rewritten if a column
 * needs it, and the rewrite is kept only if it prepares with the same number of columns. After
 * execution TExactRows walks the query, taking a row from the driver's raw text where
 * TDriverRawRow offers it and from QSqlQuery::value otherwise. Next has to succeed before Value is
 * asked, and the query must outlive the reader, which holds a reference to it.
 */
#include "editor/results/ExactRows.h"

#include "editor/exec/SQLExecStatement.h"
#include "editor/results/ExactFirebirdSql.h"
#include "platform/EngineText.h"
#include "platform/SqlQuote.h"
#include "platform/catalog/CatalogLookups.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

namespace qv {

namespace {

// The rewritten column arrives as VARCHAR, so its real kind has to come from the description.
// Fields asks only for columns with a text length, which leaves the scaled integers for the
// default.
TFieldType FirebirdTextType(const TFbColumnInfo &c)
{
    switch (c.SqlType) {
    case FbSqlTimestamp: return ftDateTime;
    case FbSqlTime: return ftTime;
    default: return ftBCD;
    }
}

// The most bytes a character takes in a Firebird character set (by its id).
int FirebirdCharBytes(int charset)
{
    switch (charset) {
    case 3: return 3;  // UNICODE_FSS
    case 4:            // UTF8
    case 69: return 4; // GB18030
    case 5:            // SJIS_0208
    case 6:            // EUCJ_0208
    case 44:           // KSC_5601
    case 56:           // BIG_5
    case 57:           // GB_2312
    case 67:           // GBK
    case 68: return 2; // CP943C
    default: return 1;
    }
}

} // namespace

// The outputs are renamed by position, so columns that share a name or have none do not clash in
// the derived table. With a NUMERIC first of two, the list is "CAST(QV_EXACT.QV_1 AS VARCHAR(24)),
// QV_EXACT.QV_2".
QString TExactRead::FirebirdRead(const QString &sql, const QVector<TFbColumnInfo> &columns)
{
    bool any = false;
    QStringList items, names;
    for (int i = 0; i < columns.size(); ++i) {
        const QString name = QStringLiteral("QV_%1").arg(i + 1);
        names << name;
        const int length = FirebirdTextLength(columns[i]);
        any = any || length > 0;
        items << (length > 0 ? QStringLiteral("CAST(QV_EXACT.%1 AS VARCHAR(%2))").arg(name).arg(length) : QStringLiteral("QV_EXACT.") + name);
    }
    if (!any)
        return QString();
    // The statement's own text stands on lines of its own: a closing comment of it ends there.
    return QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM (\n") + sql +
           QStringLiteral("\n) QV_EXACT (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

namespace {

// The character sets a block's declarations name, read when one needs them.
TFbCharsets FirebirdCharsets(QSqlDatabase db, const QVector<TFbColumnInfo> &columns, const QVector<TFbColumnInfo> &inputs)
{
    TFbCharsets out;
    auto named = [](const TFbColumnInfo &c) {
        return c.SqlType == FbSqlText || c.SqlType == FbSqlVarying || (c.SqlType == FbSqlBlob && c.SubType == 1);
    };
    if (std::none_of(columns.begin(), columns.end(), named) && std::none_of(inputs.begin(), inputs.end(), named))
        return out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A failed lookup gives an empty table; FirebirdTypeText then finds no type for the text
    // columns, and the procedure rewrite is dropped.
    if (!q.exec(FirebirdCharacterSetsSQL()))
        return out;
    while (q.next())
        out.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toInt()});
    return out;
}

} // namespace

// Each early return leaves FSql as the statement given and FColumns empty, which is how Rewritten
// and Fields know that nothing was changed.
TExactRead::TExactRead(QSqlDatabase db, const QString &sql) : FSql(sql)
{
    // Firebird's and InterBase's SQL read alike as far as a statement's shape goes.
    const TSQLDialect dialect = sdFirebird;
    if (!db.driver() || db.driver()->dbmsType() != QSqlDriver::Interbase)
        return;
    const TFbReadShape shape = FirebirdReadShape(sql);
    if (shape == TFbReadShape::None)
        return;
    QStringList order;
    QSqlQuery probe(db);
    // Prepared only: nothing runs before the statement itself.
    if (!probe.prepare(PositionalStatement(sql, dialect, &order)))
        return;
    const QVector<TFbColumnInfo> columns = FbDescribe(probe);
    const QVector<TFbColumnInfo> inputs = shape == TFbReadShape::Procedure ? FbDescribeInput(probe) : QVector<TFbColumnInfo>();
    probe.finish();
    if (std::none_of(columns.begin(), columns.end(), [](const TFbColumnInfo &c) { return FirebirdTextLength(c) > 0; }))
        return;
    QString read;
    switch (shape) {
    case TFbReadShape::Query: read = FirebirdRead(sql, columns); break;
    case TFbReadShape::Returning: read = FirebirdReturningRead(sql, columns); break;
    case TFbReadShape::Block: read = FirebirdBlockRead(sql, columns); break;
    case TFbReadShape::Procedure: read = FirebirdProcedureRead(sql, columns, inputs, FirebirdCharsets(db, columns, inputs)); break;
    case TFbReadShape::None: break;
    }
    if (read.isEmpty())
        return;
    // A statement the rewrite does not take runs as it is.
    QSqlQuery check(db);
    // The rewrite is tried out before it replaces anything. Its column count must match because
    // Fields pairs the executed columns with the described ones by position.
    if (!check.prepare(PositionalStatement(read, dialect, &order)) || FbDescribe(check).size() != columns.size())
        return;
    FSql = read;
    FColumns = columns;
}

QList<TResultField> TExactRead::Fields(const QSqlQuery &executed, const QString &qtDriver) const
{
    QList<TResultField> fields = FieldsFromQuery(executed, qtDriver);
    if (FColumns.isEmpty() || fields.size() != FColumns.size())
        return fields;
    for (int i = 0; i < fields.size(); ++i) {
        const TFbColumnInfo &c = FColumns[i];
        TResultField &f = fields[i];
        // The executed query may carry names such as QV_1 or CAST; the described alias is what the
        // user's statement calls the column.
        f.FieldName = c.Alias;
        if (FirebirdTextLength(c) > 0)
            f.DataType = FirebirdTextType(c);
        f.TableName = c.Relation;
        f.Origin = TColumnOrigin();
        f.Origin.Known = true;
        f.Origin.Table = c.Relation;
        // Without a relation the column is an expression. Known stays true, so the empty names say
        // that it has no source column.
        f.Origin.Column = c.Relation.isEmpty() ? QString() : c.Column;
        if (c.SqlType == FbSqlBlob)
            f.Origin.BlobSubType = c.SubType;
    }
    return fields;
}

bool HandsBackRows(const QSqlQuery &executed)
{
    if (!executed.isSelect())
        return false;
    const QSqlDriver *driver = executed.driver();
    return !driver || driver->dbmsType() != QSqlDriver::Interbase || !executed.record().isEmpty();
}

TExactRows::TExactRows(QSqlQuery &query) : FQuery(query)
{
    const QVector<TFbColumnInfo> fb = FbDescribe(query);
    FSingleton = !fb.isEmpty() && FbStatementType(query) == FbStmtExecProcedure;
    for (int c = 0; c < fb.size(); ++c) {
        // The low byte of a text column's subtype is its character set, the next one its
        // collation.
        const int bytes = fb[c].SqlType == FbSqlText ? FirebirdCharBytes(fb[c].SubType & 0xff) : 1;
        if (bytes > 1) {
            FChars.resize(fb.size());
            // A CHAR(10) in UTF8 is described with 40 bytes, so 40 / 4 gives the 10 characters to
            // keep. The other columns stay at the 0 that resize fills in, which turns trimming
            // off.
            FChars[c] = fb[c].Length / bytes;
        }
    }
    auto raw = std::make_unique<TDriverRawRow>(query);
    // FRaw stays empty, and every row is then read through the query itself.
    if (!raw->Available())
        return;
    const QSqlRecord rec = query.record();
    for (int c = 0; c < rec.count(); ++c) {
        const TDriverRawRow::TColumn &col = raw->Columns()[c];
        const TTextCell cell = raw->IsPostgreSQL() ? PgTextCell(quint32(col.Type)) : MyTextCell(col.Type, col.Flags, col.Charset);
        FCells << quint8(cell);
        FNulls << rec.field(c).metaType();
    }
    FRaw = std::move(raw);
}

TExactRows::~TExactRows() = default;

bool TExactRows::Next()
{
    if (FSingleton) {
        if (FSingletonRead)
            return false;
        FSingletonRead = true;
    }
    // Prepare goes before the step and Fetch after it. FRawRow is set anew for each row, so a row
    // whose text cannot be had falls back to the driver's value.
    if (FRaw)
        FRaw->Prepare();
    if (!FQuery.next())
        return false;
    FRawRow = FRaw && FRaw->Fetch(FQuery);
    return true;
}

QVariant TExactRows::Value(int column) const
{
    if (!FRawRow) {
        QVariant v = FQuery.value(column);
        if (column < FChars.size() && FChars[column] > 0 && v.metaType().id() == QMetaType::QString) {
            // The blanks beyond the declared characters are the driver's, not the value's.
            QString s = v.toString();
            qsizetype chars = s.size();
            // A character beyond the basic plane takes two units in the string but is one declared
            // character, so low surrogates are taken off the count.
            for (const QChar ch : std::as_const(s))
                chars -= ch.isLowSurrogate() ? 1 : 0;
            qsizetype end = s.size();
            // "abc" in a CHAR(10) of UTF8 comes 40 characters long and is cut to 10: the padding
            // that belongs to the declared length stays, and the loop stops at anything but a
            // blank.
            while (chars > FChars[column] && end > 0 && s[end - 1] == QLatin1Char(' ')) {
                --end;
                --chars;
            }
            if (end < s.size()) {
                s.truncate(end);
                v = s;
            }
        }
        return v;
    }
    // The null carries the column's type, as the driver's own null would.
    if (FRaw->IsNull(column))
        return QVariant(FNulls[column]);
    return TextCellValue(FRaw->Text(column), TTextCell(FCells[column]));
}

bool TExactRows::IsNull(int column) const
{
    // Valid only while HasText() is true: FRaw is null for a driver that offers no raw row.
    return FRaw->IsNull(column);
}

QByteArrayView TExactRows::Text(int column) const
{
    return FRaw->Text(column);
}

void TExactRows::Read(TResultRow &row) const
{
    // The row's size decides how many columns are read, so the caller sizes it to the query.
    for (int c = 0; c < row.size(); ++c)
        row[c] = Value(c);
}

} // namespace qv
