#include "editor/results/ExactRows.h"

#include "editor/exec/SQLExecStatement.h"
#include "platform/EngineText.h"
#include "platform/SqlQuote.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>

namespace qv {

namespace {

// The text a Firebird column is read as when the driver would round it; 0 for the others.
int FirebirdTextLength(const TFbColumnInfo &c)
{
    switch (c.SqlType) {
    case FbSqlShort:
    case FbSqlLong:
    case FbSqlInt64: return c.Scale > 0 ? 24 : 0; // a sign, 19 digits and the point
    case FbSqlTimestamp: return 32;
    case FbSqlTime: return 16;
    default: return 0;
    }
}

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

TExactRead::TExactRead(QSqlDatabase db, const QString &sql) : FSql(sql)
{
    // Firebird's and InterBase's SQL read alike as far as a query's shape goes.
    const TSQLDialect dialect = sdFirebird;
    if (!db.driver() || db.driver()->dbmsType() != QSqlDriver::Interbase || !IsPlainQuery(sql, dialect))
        return;
    QStringList order;
    QSqlQuery probe(db);
    if (!probe.prepare(PositionalStatement(sql, dialect, &order)))
        return;
    const QVector<TFbColumnInfo> columns = FbDescribe(probe);
    probe.finish();
    const QString read = FirebirdRead(sql, columns);
    if (read.isEmpty())
        return;
    // Not every statement can stand in a derived table: such a one runs as it is.
    QSqlQuery check(db);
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
        f.FieldName = c.Alias;
        if (FirebirdTextLength(c) > 0)
            f.DataType = FirebirdTextType(c);
        f.TableName = c.Relation;
        f.Origin = TColumnOrigin();
        f.Origin.Known = true;
        f.Origin.Table = c.Relation;
        f.Origin.Column = c.Relation.isEmpty() ? QString() : c.Column;
        if (c.SqlType == FbSqlBlob)
            f.Origin.BlobSubType = c.SubType;
    }
    return fields;
}

TExactRows::TExactRows(QSqlQuery &query) : FQuery(query)
{
    const QVector<TFbColumnInfo> fb = FbDescribe(query);
    for (int c = 0; c < fb.size(); ++c) {
        const int bytes = fb[c].SqlType == FbSqlText ? FirebirdCharBytes(fb[c].SubType & 0xff) : 1;
        if (bytes > 1) {
            FChars.resize(fb.size());
            FChars[c] = fb[c].Length / bytes;
        }
    }
    auto raw = std::make_unique<TDriverRawRow>(query);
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
            for (const QChar ch : std::as_const(s))
                chars -= ch.isLowSurrogate() ? 1 : 0;
            qsizetype end = s.size();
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
    if (FRaw->IsNull(column))
        return QVariant(FNulls[column]);
    return TextCellValue(FRaw->Text(column), TTextCell(FCells[column]));
}

void TExactRows::Read(TResultRow &row) const
{
    for (int c = 0; c < row.size(); ++c)
        row[c] = Value(c);
}

} // namespace qv
