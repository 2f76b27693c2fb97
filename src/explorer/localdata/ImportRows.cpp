/*
 * Holds the text and SQL steps of a file import: cutting a line into fields, building the
 * statements and sending one row. BuildImportInsertSQL and InsertImportRow depend on each other
 * through the placeholder names :p0, :p1 and so on, so numbering and column order must change in
 * both together.
 */
#include "explorer/localdata/ImportRows.h"

#include "platform/SqlQuote.h"

#include <QSqlError>

namespace qv {

// Commas inside quotes belong to the field, and a doubled quote there stands for one quote:
// a,"b,""c""", gives a, then b,"c" and an empty last field. An empty line gives one empty field.
QStringList SplitQuotedCommaList(const QString &line)
{
    QStringList out;
    QString cur;
    bool inQuotes = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char(',') && !inQuotes) {
            out << cur;
            cur.clear();
        } else if (c == QLatin1Char('"')) {
            if (inQuotes && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                cur += QLatin1Char('"');
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// Removes every enclosing pair, not just one: ""a"" becomes a. A single quote character stays, as
// it forms no pair.
QString StripDoubleQuotes(const QString &text)
{
    QString s = text;
    while (s.size() >= 2 && s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"'))
        s = s.mid(1, s.size() - 2);
    return s;
}

QString BuildImportInsertSQL(const QString &schema, const QString &table, const QStringList &columns, TSQLDialect dialect)
{
    QStringList cols, params;
    for (int i = 0; i < columns.size(); ++i) {
        cols << QuoteSqlIdent(columns[i], dialect);
        params << QStringLiteral(":p%1").arg(i);
    }
    return QStringLiteral("INSERT INTO ") + QuoteSqlName({schema, table}, dialect) + QStringLiteral(" (")
        + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString ImportProbeSql(const QString &schema, const QString &table, TSQLDialect dialect)
{
    return QStringLiteral("SELECT * FROM ") + QuoteSqlName({schema, table}, dialect) + QStringLiteral(" WHERE 1=0");
}

bool InsertImportRow(TImportMapping &mapping, const QStringList &row, QString *error)
{
    if (!mapping.InsertQuery) {
        if (error)
            *error = QStringLiteral("No prepared statement");
        return false;
    }
    QSqlQuery &q = *mapping.InsertQuery;
    for (int k = 0; k < mapping.TargetColumns.size(); ++k) {
        // A target column without a source index, or with one beyond a short row, gets an empty
        // value and so NULL.
        const int i = k < int(mapping.SourceIndexes.size()) ? mapping.SourceIndexes[k] : -1;
        const QString value = i >= 0 && i < row.size() ? row[i] : QString();
        const QString name = QStringLiteral(":p%1").arg(k);
        // Every placeholder is bound on each call, NULL included, because the query keeps its
        // bindings between executions and would otherwise repeat the previous row's value.
        if (value.isEmpty())
            q.bindValue(name, QVariant(QMetaType::fromType<QString>()));
        else
            q.bindValue(name, value);
    }
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace qv
