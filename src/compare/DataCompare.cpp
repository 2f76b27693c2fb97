#include "compare/DataCompare.h"

#include "platform/Catalog.h"
#include "platform/SqlQuote.h"

#include <QRegularExpression>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>

namespace qv {

namespace {

// Per dialect: how a row limit is written, how a text key is ordered by code
// point whatever the column's collation (PostgreSQL's by its text, as an inet or
// other type read as text takes no collation), and where NULL keys go.
struct TDCDialectRules {
    const char *Top;        // after SELECT, %1 the row count
    const char *Limit;      // at the end, %1 the row count
    const char *TextOrder;  // %1 the quoted column
    const char *NullsFirst; // after each key of the ORDER BY
    bool BoolWords;         // TRUE/FALSE rather than 1/0
    const char *Bytes;      // %1 the hex digits
    const char *ExactText;  // %1 an exact decimal, timestamp or time read as the engine's text
    const char *WideFloat;  // %1 a single-precision float read at double precision
    const char *UtcSuffix;  // after an instant's UTC wall time in a literal
    int ExactDigits;        // the most digits an exact numeric literal may have; 0: no limit
};

// Firebird's driver rounds scaled integers through double and timestamps to
// milliseconds; MySQL writes a FLOAT with six digits.
constexpr TDCDialectRules Rules[SQLDialectCount] = {
    /* sdFirebird   */ {nullptr, " ROWS %1", "CAST(%1 AS VARCHAR(8191) CHARACTER SET OCTETS)", "", true, "X'%1'",
                        "CAST(%1 AS VARCHAR(64))", nullptr, "", 18},
    /* sdInterBase  */ {nullptr, " ROWS %1", "CAST(%1 AS VARCHAR(8191) CHARACTER SET OCTETS)", "", true, "X'%1'",
                        "CAST(%1 AS VARCHAR(64))", nullptr, "", 18},
    /* sdMySQL      */ {nullptr, " LIMIT %1", "CAST(%1 AS BINARY)", "", true, "X'%1'", nullptr, "CAST(%1 AS DOUBLE)", "", 0},
    /* sdSQLServer  */ {"TOP (%1) ", nullptr, "%1 COLLATE Latin1_General_BIN2", "", false, "0x%1", nullptr, nullptr, "", 0},
    /* sdPostgreSQL */ {nullptr, " LIMIT %1", "CAST(%1 AS TEXT) COLLATE \"C\"", " NULLS FIRST", true, "decode('%1', 'hex')", nullptr,
                        nullptr, "+00", 0},
    /* sdOracle     */ {nullptr, " FETCH FIRST %1 ROWS ONLY", "NLSSORT(%1, 'NLS_SORT=BINARY')", " NULLS FIRST", false,
                        "HEXTORAW('%1')", nullptr, nullptr, "", 0},
    /* sdSQLite     */ {nullptr, " LIMIT %1", "%1 COLLATE BINARY", "", true, "X'%1'", nullptr, nullptr, "", 0},
    /* sdStandard   */ {nullptr, nullptr, "%1", "", false, "X'%1'", nullptr, nullptr, "", 0},
};

// A plain decimal ("-12.5") with more digits than the dialect's exact literals hold.
bool TooManyDigits(const QString &plain, int limit)
{
    int digits = 0, fraction = 0;
    bool significant = false, afterPoint = false;
    for (const QChar c : plain) {
        if (c == QLatin1Char('.')) {
            afterPoint = true;
            continue;
        }
        if (!c.isDigit())
            continue;
        significant = significant || c != QLatin1Char('0') || afterPoint;
        digits += significant;
        fraction += afterPoint;
    }
    return digits > limit || fraction > limit;
}

// The same number in exponent notation ("100000000000000000000" -> "1E20"), which such
// an engine reads as a double: the only type there that holds it.
QString ExponentLiteral(const QString &plain)
{
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString body = negative ? plain.mid(1) : plain;
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? body : body.left(point);
    QString digits = whole + (point < 0 ? QString() : body.mid(point + 1));
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits[first] == QLatin1Char('0'))
        ++first;
    const qsizetype exponent = whole.size() - 1 - first;
    digits = digits.mid(first);
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString out = negative ? QStringLiteral("-") : QString();
    out += digits.left(1);
    if (digits.size() > 1)
        out += QLatin1Char('.') + digits.mid(1);
    return out + QLatin1Char('E') + QString::number(exponent);
}

// How a column is named in the select list of a read.
QString ReadExpression(const TDCDialectRules &r, const QString &quoted, TDCForm form)
{
    if (r.ExactText && (form == TDCForm::Decimal || form == TDCForm::DateTime || form == TDCForm::Time))
        return QString::fromLatin1(r.ExactText).arg(quoted);
    if (r.WideFloat && form == TDCForm::Float4)
        return QString::fromLatin1(r.WideFloat).arg(quoted);
    return quoted;
}

const TDCDialectRules &RulesOf(TSQLDialect d) { return Rules[std::clamp(int(d), 0, SQLDialectCount - 1)]; }

QString Latin(const char *s) { return s ? QString::fromLatin1(s) : QString(); }

// Line breaks inside a commented statement would end the comment early and
// turn the rest of a value into live SQL: every line of it is commented.
QString CommentOut(const QString &statement)
{
    QString out = QStringLiteral("-- ");
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        out += c;
        if (c == QLatin1Char('\r') && i + 1 < statement.size() && statement[i + 1] == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            out += QStringLiteral("-- ");
    }
    return out;
}

QString OneLine(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return out;
}

} // namespace

std::vector<TDCTableEntry> DCListTables(const QSqlDatabase &db, TSQLDialect dialect, QString *error)
{
    std::vector<TDCTableEntry> out;
    if (MetaSQL(dialect, TMetaKind::Tables).isEmpty()) {
        QStringList names = db.tables(QSql::Tables) + db.tables(QSql::Views);
        for (const QString &n : names)
            out.push_back({QString(), n, n});
        return out;
    }
    const TMetaRows def = RunCatalogQuery(db, MetaSQL(dialect, TMetaKind::DefaultSchema));
    const QString defaultSchema = def.Ok && def.Count() > 0 ? def.Text(0, QStringLiteral("SCHEMA_NAME")) : QString();
    for (TMetaKind kind : {TMetaKind::Tables, TMetaKind::Views}) {
        const TMetaRows rows = RunCatalogQuery(db, MetaSQL(dialect, kind));
        if (!rows.Ok) {
            if (error)
                *error = rows.Error;
            return {};
        }
        for (int i = 0; i < rows.Count(); ++i) {
            TDCTableEntry e;
            e.Schema = rows.Text(i, QStringLiteral("TABLE_SCHEMA"));
            e.Name = rows.Text(i, QStringLiteral("TABLE_NAME"));
            e.Display = e.Schema.isEmpty() || e.Schema == defaultSchema ? e.Name : e.Schema + QLatin1Char('.') + e.Name;
            out.push_back(e);
        }
    }
    return out;
}

TDCTable DCResolveTable(const QString &typed, const std::vector<TDCTableEntry> &listed, TSQLDialect dialect)
{
    TDCTable t;
    t.Typed = typed.trimmed();
    for (const TDCTableEntry &e : listed)
        if (e.Display == t.Typed) {
            t.Schema = e.Schema;
            t.Name = e.Name;
            return t;
        }
    // Parse [schema.]name: quoted parts as written, plain parts folded like the engine does.
    const TIdentQuoteChars q = IdentQuoteChars(dialect);
    QStringList parts;
    QStringList rawParts;
    QString cur;
    bool quotedPart = false;
    qsizetype i = 0;
    const QString &s = t.Typed;
    auto fold = [&](const QString &p) {
        switch (dialect) {
        case sdPostgreSQL: return p.toLower();
        case sdFirebird:
        case sdInterBase:
        case sdOracle: return p.toUpper();
        default: return p;
        }
    };
    auto flush = [&] {
        parts << (quotedPart ? cur : fold(cur.trimmed()));
        rawParts << cur.trimmed();
        cur.clear();
        quotedPart = false;
    };
    while (i < s.size()) {
        const QChar c = s[i];
        const bool open = c == QLatin1Char('"') || c == q.Open;
        if (open && cur.trimmed().isEmpty()) {
            const QChar close = c == QLatin1Char('"') ? QLatin1Char('"') : q.Close;
            ++i;
            cur.clear();
            while (i < s.size()) {
                if (s[i] == close) {
                    if (i + 1 < s.size() && s[i + 1] == close) {
                        cur += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cur += s[i++];
            }
            quotedPart = true;
            continue;
        }
        if (c == QLatin1Char('.')) {
            flush();
            ++i;
            continue;
        }
        if (!quotedPart)
            cur += c;
        ++i;
    }
    flush();
    const QString name = parts.last();
    const QString schema = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
    // A listed table of that schema and name, or failing that a unique listed name ignoring case.
    const TDCTableEntry *found = nullptr;
    int loose = 0;
    const TDCTableEntry *looseMatch = nullptr;
    const QString rawName = rawParts.last();
    const QString rawSchema = rawParts.size() >= 2 ? rawParts[rawParts.size() - 2] : QString();
    for (const TDCTableEntry &e : listed) {
        if (e.Name == name && (schema.isEmpty() ? e.Display == e.Name : e.Schema == schema)) {
            found = &e;
            break;
        }
        if (e.Name.compare(rawName, Qt::CaseInsensitive) == 0
            && (rawSchema.isEmpty() ? e.Display == e.Name : e.Schema.compare(rawSchema, Qt::CaseInsensitive) == 0)) {
            ++loose;
            looseMatch = &e;
        }
    }
    if (!found && loose == 1 && parts.size() == rawParts.size() && t.Typed.indexOf(QLatin1Char('"')) < 0)
        found = looseMatch;
    if (found) {
        t.Schema = found->Schema;
        t.Name = found->Name;
    } else {
        t.Schema = schema;
        t.Name = name;
    }
    return t;
}

QString DCQualifiedName(const TDCTable &t, TSQLDialect dialect)
{
    return QuoteSqlName({t.Schema, t.Name}, dialect);
}

QString DCKeyCandidatesSQL(TSQLDialect dialect)
{
    switch (dialect) {
    case sdFirebird:
    case sdInterBase:
        return QStringLiteral(
            "SELECT TRIM(i.RDB$INDEX_NAME) AS KEY_NAME,"
            " CASE WHEN rc.RDB$CONSTRAINT_TYPE='PRIMARY KEY' THEN 1 ELSE 0 END AS IS_PK,"
            " TRIM(rf.RDB$FIELD_NAME) AS COLUMN_NAME,"
            " CASE WHEN COALESCE(rf.RDB$NULL_FLAG,f.RDB$NULL_FLAG,0)=1 THEN 1 ELSE 0 END AS NOT_NULL,"
            " s.RDB$FIELD_POSITION AS POS"
            " FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME=i.RDB$INDEX_NAME"
            " LEFT JOIN RDB$RELATION_CONSTRAINTS rc ON rc.RDB$INDEX_NAME=i.RDB$INDEX_NAME"
            " LEFT JOIN RDB$RELATION_FIELDS rf ON rf.RDB$RELATION_NAME=i.RDB$RELATION_NAME"
            " AND rf.RDB$FIELD_NAME=s.RDB$FIELD_NAME"
            " LEFT JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE"
            " WHERE i.RDB$RELATION_NAME=? AND i.RDB$UNIQUE_FLAG=1 AND COALESCE(i.RDB$INDEX_INACTIVE,0)=0"
            " ORDER BY 2 DESC, 1, 5");
    case sdMySQL:
        return QStringLiteral(
            "SELECT s.INDEX_NAME AS KEY_NAME, CASE WHEN s.INDEX_NAME='PRIMARY' THEN 1 ELSE 0 END AS IS_PK,"
            " c.COLUMN_NAME, CASE WHEN c.IS_NULLABLE='NO' THEN 1 ELSE 0 END AS NOT_NULL, s.SEQ_IN_INDEX AS POS"
            " FROM information_schema.STATISTICS s LEFT JOIN information_schema.COLUMNS c"
            " ON c.TABLE_SCHEMA=s.TABLE_SCHEMA AND c.TABLE_NAME=s.TABLE_NAME AND c.COLUMN_NAME=s.COLUMN_NAME"
            " WHERE s.NON_UNIQUE=0 AND s.TABLE_SCHEMA=COALESCE(NULLIF(?,''),DATABASE()) AND s.TABLE_NAME=?"
            " ORDER BY 2 DESC, 1, 5");
    case sdSQLServer:
        return QStringLiteral(
            "SELECT i.name AS KEY_NAME, CAST(i.is_primary_key AS int) AS IS_PK, c.name AS COLUMN_NAME,"
            " CASE WHEN c.is_nullable=0 THEN 1 ELSE 0 END AS NOT_NULL, ic.key_ordinal AS POS"
            " FROM sys.indexes i JOIN sys.tables t ON t.object_id=i.object_id"
            " JOIN sys.schemas s ON s.schema_id=t.schema_id"
            " JOIN sys.index_columns ic ON ic.object_id=i.object_id AND ic.index_id=i.index_id AND ic.is_included_column=0"
            " LEFT JOIN sys.columns c ON c.object_id=ic.object_id AND c.column_id=ic.column_id"
            " WHERE i.is_unique=1 AND i.has_filter=0 AND i.is_disabled=0"
            " AND s.name=COALESCE(NULLIF(?,''),SCHEMA_NAME()) AND t.name=?"
            " ORDER BY 2 DESC, 1, 5");
    case sdPostgreSQL:
        return QStringLiteral(
            "SELECT i.relname AS \"KEY_NAME\", CASE WHEN x.indisprimary THEN 1 ELSE 0 END AS \"IS_PK\","
            " a.attname AS \"COLUMN_NAME\", CASE WHEN a.attnotnull THEN 1 ELSE 0 END AS \"NOT_NULL\", k.ord AS \"POS\""
            " FROM pg_index x JOIN pg_class t ON t.oid=x.indrelid JOIN pg_class i ON i.oid=x.indexrelid"
            " JOIN pg_namespace n ON n.oid=t.relnamespace"
            " CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord)"
            " LEFT JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=k.attnum AND k.attnum>0"
            " WHERE x.indisunique AND x.indisvalid AND x.indpred IS NULL AND k.ord<=x.indnkeyatts"
            " AND n.nspname=COALESCE(NULLIF(?,''),current_schema()) AND t.relname=?"
            " ORDER BY 2 DESC, 1, 5");
    case sdOracle:
        return QStringLiteral(
            "SELECT i.INDEX_NAME AS KEY_NAME, CASE WHEN EXISTS (SELECT 1 FROM ALL_CONSTRAINTS k"
            " WHERE k.OWNER=i.TABLE_OWNER AND k.TABLE_NAME=i.TABLE_NAME AND k.INDEX_NAME=i.INDEX_NAME"
            " AND k.CONSTRAINT_TYPE='P') THEN 1 ELSE 0 END AS IS_PK, tc.COLUMN_NAME,"
            " CASE WHEN tc.NULLABLE='N' THEN 1 ELSE 0 END AS NOT_NULL, ic.COLUMN_POSITION AS POS"
            " FROM ALL_INDEXES i JOIN ALL_IND_COLUMNS ic ON ic.INDEX_OWNER=i.OWNER AND ic.INDEX_NAME=i.INDEX_NAME"
            " LEFT JOIN ALL_TAB_COLUMNS tc ON tc.OWNER=i.TABLE_OWNER AND tc.TABLE_NAME=i.TABLE_NAME"
            " AND tc.COLUMN_NAME=ic.COLUMN_NAME"
            " WHERE i.UNIQUENESS='UNIQUE' AND i.STATUS<>'UNUSABLE' AND i.TABLE_OWNER=COALESCE(?,USER) AND i.TABLE_NAME=?"
            " ORDER BY 2 DESC, 1, 5");
    case sdSQLite:
        // An INTEGER PRIMARY KEY has no index of its own: the primary key comes from the column list.
        return QStringLiteral(
            "SELECT '' AS KEY_NAME, 1 AS IS_PK, name AS COLUMN_NAME, 1 AS NOT_NULL, pk AS POS"
            " FROM pragma_table_info(?, NULLIF(?,'')) WHERE pk>0"
            " UNION ALL"
            " SELECT il.name, 0, ti.name, ti.\"notnull\", ii.seqno"
            " FROM pragma_index_list(?, NULLIF(?,'')) il"
            " JOIN pragma_index_info(il.name, NULLIF(?,'')) ii"
            " LEFT JOIN pragma_table_info(?, NULLIF(?,'')) ti ON ti.cid=ii.cid AND ii.cid>=0"
            " WHERE il.\"unique\"=1 AND il.origin<>'pk' AND il.partial=0"
            " ORDER BY 2 DESC, 1, 5");
    case sdStandard: break;
    }
    return QString();
}

QString DCKeyCandidatesParamOrder(TSQLDialect dialect)
{
    switch (dialect) {
    case sdFirebird:
    case sdInterBase: return QStringLiteral("T");
    case sdSQLite: return QStringLiteral("TSTSSTS");
    case sdStandard: return QString();
    default: return QStringLiteral("ST");
    }
}

std::vector<TDCKeyCandidate> DCKeyCandidatesFromRows(const TMetaRows &rows)
{
    std::vector<TDCKeyCandidate> out;
    for (int i = 0; i < rows.Count(); ++i) {
        const QString name = rows.Text(i, QStringLiteral("KEY_NAME"));
        const bool pk = rows.Text(i, QStringLiteral("IS_PK")).toInt() == 1;
        if (out.empty() || out.back().Name != name || out.back().Primary != pk) {
            out.push_back({});
            out.back().Name = name;
            out.back().Primary = pk;
        }
        TDCKeyCandidate &c = out.back();
        const QString column = rows.Text(i, QStringLiteral("COLUMN_NAME"));
        if (column.isEmpty())
            c.Complete = false;
        else
            c.Columns << column;
        if (rows.Text(i, QStringLiteral("NOT_NULL")).toInt() != 1)
            c.AllNotNull = false;
    }
    return out;
}

QStringList DCChooseKey(const std::vector<TDCKeyCandidate> &candidates)
{
    for (const TDCKeyCandidate &c : candidates)
        if (c.Primary && c.Complete && !c.Columns.isEmpty())
            return c.Columns;
    const TDCKeyCandidate *best = nullptr;
    for (const TDCKeyCandidate &c : candidates) {
        if (c.Primary || !c.Complete || !c.AllNotNull || c.Columns.isEmpty())
            continue;
        if (!best || c.Columns.size() < best->Columns.size()
            || (c.Columns.size() == best->Columns.size() && c.Name < best->Name))
            best = &c;
    }
    return best ? best->Columns : QStringList();
}

TDCKeyResult DCDetectKeyColumns(const QSqlDatabase &db, TSQLDialect dialect, const TDCTable &table)
{
    TDCKeyResult r;
    const QString sql = DCKeyCandidatesSQL(dialect);
    if (sql.isEmpty()) {
        const QString name = table.Schema.isEmpty() ? table.Name : table.Schema + QLatin1Char('.') + table.Name;
        const QSqlIndex pk = db.primaryIndex(name);
        r.Ok = true;
        for (int i = 0; i < pk.count(); ++i)
            r.Columns << pk.fieldName(i);
        return r;
    }
    QVariantList values;
    for (const QChar c : DCKeyCandidatesParamOrder(dialect))
        values << (c == QLatin1Char('S') ? table.Schema : table.Name);
    const TMetaRows rows = RunCatalogQuery(db, sql, values);
    if (!rows.Ok) {
        r.Error = rows.Error;
        return r;
    }
    r.Ok = true;
    r.Columns = DCChooseKey(DCKeyCandidatesFromRows(rows));
    return r;
}

QString DCSelectSQL(TSQLDialect dialect, const TDCTable &table, const QStringList &columns, const QStringList &keyColumns,
                    const std::vector<bool> &textKeys, qint64 limit, const std::vector<TDCForm> &forms)
{
    const TDCDialectRules &r = RulesOf(dialect);
    QString sql = QStringLiteral("SELECT ");
    if (limit > 0 && r.Top)
        sql += Latin(r.Top).arg(limit);
    QStringList cols;
    for (int i = 0; i < columns.size(); ++i)
        cols << ReadExpression(r, QuoteSqlIdent(columns[i], dialect), i < int(forms.size()) ? forms[size_t(i)] : TDCForm::Auto);
    sql += cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + DCQualifiedName(table, dialect);
    QStringList order;
    for (int i = 0; i < keyColumns.size(); ++i) {
        const QString q = QuoteSqlIdent(keyColumns[i], dialect);
        const bool text = i < int(textKeys.size()) && textKeys[size_t(i)];
        order << (text ? Latin(r.TextOrder).arg(q) : q) + Latin(r.NullsFirst);
    }
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    if (limit > 0 && r.Limit)
        sql += Latin(r.Limit).arg(limit);
    return sql;
}

QString DCSqlValue(const TDCValue &v, TSQLDialect dialect)
{
    const TDCDialectRules &r = RulesOf(dialect);
    switch (v.Kind) {
    case TDCValueKind::Null: return QStringLiteral("NULL");
    case TDCValueKind::Number: {
        static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?([eE][-+]?\\d+)?$"));
        if (!number.match(v.Text).hasMatch())
            return SqlStringLiteral(v.Text, dialect);
        // A whole number in the 64-bit range is a BIGINT literal there, whatever its digits.
        bool whole = false;
        v.Text.toLongLong(&whole);
        if (r.ExactDigits > 0 && !whole && TooManyDigits(v.Text, r.ExactDigits))
            return ExponentLiteral(v.Text);
        return v.Text;
    }
    case TDCValueKind::Bool:
        if (r.BoolWords)
            return v.Text == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return v.Text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case TDCValueKind::Binary: return Latin(r.Bytes).arg(v.Text);
    case TDCValueKind::Date:
        if (dialect == sdOracle)
            return QStringLiteral("DATE ") + SqlStringLiteral(v.Text, dialect);
        break;
    case TDCValueKind::DateTime:
        if (dialect == sdOracle)
            return QStringLiteral("TIMESTAMP ") + SqlStringLiteral(v.Text, dialect);
        break;
    case TDCValueKind::DateTimeUtc:
        // The instant stays itself where the engine reads an offset; elsewhere its UTC wall time.
        if (dialect == sdOracle)
            return QStringLiteral("TIMESTAMP ") + SqlStringLiteral(v.Text, dialect);
        return SqlStringLiteral(v.Text + Latin(r.UtcSuffix), dialect);
    default: break;
    }
    return SqlStringLiteral(v.Text, dialect);
}

namespace {

QString KeyWhere(const TDCScriptInput &in, const std::vector<int> &keyPos, const TDCValues &values)
{
    QStringList parts;
    for (int i = 0; i < in.KeyColumns.size(); ++i) {
        const int p = keyPos[size_t(i)];
        const QString ident = QuoteSqlIdent(p >= 0 ? in.Columns[p] : in.KeyColumns[i], in.Dialect);
        const TDCValue v = p >= 0 && p < int(values.size()) ? values[size_t(p)] : TDCValue();
        parts << (v.IsNull() ? ident + QStringLiteral(" IS NULL") : ident + QStringLiteral(" = ") + DCSqlValue(v, in.Dialect));
    }
    return parts.join(QStringLiteral(" AND "));
}

} // namespace

TDCScript BuildSyncScript(const TDCScriptInput &in)
{
    TDCScript s;
    const QString table = DCQualifiedName(in.Table, in.Dialect);
    std::vector<int> keyPos;
    std::vector<bool> isKey(size_t(in.Columns.size()), false);
    for (const QString &k : in.KeyColumns) {
        int p = -1;
        for (int i = 0; i < in.Columns.size() && p < 0; ++i)
            if (in.Columns[i].compare(k, Qt::CaseInsensitive) == 0)
                p = i;
        keyPos.push_back(p);
        if (p >= 0)
            isKey[size_t(p)] = true;
    }
    QStringList colIdents;
    for (const QString &c : in.Columns)
        colIdents << QuoteSqlIdent(c, in.Dialect);
    const QString insertHead = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + colIdents.join(QLatin1Char(','))
                               + QStringLiteral(") VALUES (");

    QString text = QStringLiteral("-- Data Sync Script: ") + OneLine(in.Table.Typed).trimmed() + QLatin1Char('\n');
    text += QStringLiteral("-- Source \u2192 Target\n\n");
    static const std::vector<TDCDiffRow> none;
    const std::vector<TDCDiffRow> &rows = in.Rows ? *in.Rows : none;

    // A source's 0 or 1 (MariaDB's TINYINT(1), SQLite's integer) goes into a boolean column as a boolean.
    auto value = [&in](const TDCValue &v, size_t column) {
        if (column < in.Booleans.size() && in.Booleans[column] && v.Kind == TDCValueKind::Number &&
            (v.Text == QLatin1String("0") || v.Text == QLatin1String("1")))
            return DCSqlValue(TDCValue{TDCValueKind::Bool, v.Text}, in.Dialect);
        return DCSqlValue(v, in.Dialect);
    };
    for (const TDCDiffRow &r : rows) {
        if (r.Kind != dkSourceOnly)
            continue;
        QStringList vals;
        for (size_t i = 0; i < r.SourceValues.size(); ++i)
            vals << value(r.SourceValues[i], i);
        text += insertHead + vals.join(QLatin1Char(',')) + QStringLiteral(");\n");
        ++s.Inserts;
    }
    if (s.Inserts)
        text += QLatin1Char('\n');

    for (const TDCDiffRow &r : rows) {
        if (r.Kind != dkDifferent)
            continue;
        QStringList sets;
        for (int i = 0; i < in.Columns.size(); ++i) {
            if (isKey[size_t(i)] || size_t(i) >= r.Changed.size() || !r.Changed[size_t(i)] || size_t(i) >= r.SourceValues.size())
                continue;
            sets << colIdents[i] + QStringLiteral(" = ") + value(r.SourceValues[size_t(i)], size_t(i));
        }
        if (sets.isEmpty())
            continue;
        text += QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE ") + KeyWhere(in, keyPos, r.TargetValues) + QStringLiteral(";\n");
        ++s.Updates;
    }
    if (s.Updates)
        text += QLatin1Char('\n');

    bool heading = false;
    for (const TDCDiffRow &r : rows) {
        if (r.Kind != dkTargetOnly)
            continue;
        if (!heading) {
            text += QStringLiteral("-- DELETE (decommenta per rimuovere righe in eccesso nel target):\n");
            heading = true;
        }
        text += CommentOut(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ")
                           + KeyWhere(in, keyPos, r.TargetValues) + QLatin1Char(';'))
                + QLatin1Char('\n');
        ++s.Deletes;
    }
    s.Text = text;
    return s;
}

} // namespace qv
