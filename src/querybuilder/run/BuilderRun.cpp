/*
 * Runs the builder's generated SQL on a connection and shows the outcome in modal windows, and
 * computes statistics for a single column. Both run commands obtain their text from
 * CheckedStatement, which reports problems itself and returns an empty string to stop them. The
 * variant with parameters guesses a type for each name from the diagram's columns, lets the user
 * correct it, and writes the chosen types into the statement as casts before the results window
 * receives it with the values. For statistics, AnalyzeBuilderField builds one aggregate query,
 * ReadColumnStats runs it on a session of its own, and a small dialog lists the figures or the
 * error.
 */
#include "querybuilder/run/BuilderRun.h"

#include "editor/results/ExactRows.h"
#include "editor/results/ResultTypes.h"
#include "editor/exec/SQLExecStatement.h"
#include "editor/exec/SQLExecutionSession.h"
#include "editor/results/SessionWait.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/ConnectionNative.h"
#include "platform/Dialogs.h"
#include "platform/SqlQuote.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/run/QueryResultsWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// The CAST target of each value type per dialect (MySQL and MariaDB have no INTEGER or TIMESTAMP cast).
struct TCastNames {
    const char *Integer, *Decimal, *Date, *Timestamp;
};
// Dates differ most between dialects. In SQL Server TIMESTAMP is a row version and no date, hence
// DATETIME2. SQLite has no date type, and a cast to DATE would turn '2024-01-05' into the number
// 2024, hence TEXT. MySQL needs the explicit scale, since a bare DECIMAL there has no decimals.
TCastNames CastNames(TSQLDialect d)
{
    if (d == sdMySQL)
        return {"SIGNED", "DECIMAL(38,10)", "DATE", "DATETIME"};
    if (d == sdSQLServer)
        return {"BIGINT", "DECIMAL(38,10)", "DATE", "DATETIME2"};
    if (d == sdSQLite)
        return {"INTEGER", "REAL", "TEXT", "TEXT"};
    return {"BIGINT", "DECIMAL(18,6)", "DATE", "TIMESTAMP"};
}

QString CastName(TSQLDialect d, TParamValueType t)
{
    const TCastNames n = CastNames(d);
    switch (t) {
    case pvInteger: return QString::fromLatin1(n.Integer);
    case pvDecimal: return QString::fromLatin1(n.Decimal);
    case pvDate: return QString::fromLatin1(n.Date);
    case pvTimestamp: return QString::fromLatin1(n.Timestamp);
    // Text has no entry: the empty name tells TypedParameterStatement to leave the parameter
    // without a cast.
    default: return QString();
    }
}

// The value type of a column's type text.
TParamValueType TypeOfColumn(const QString &typeText)
{
    // The patterns are anchored at the start and end at a word boundary, so INT(11) and INT
    // UNSIGNED count as integers while INTERVAL does not. Whatever fits no test is treated as
    // text.
    const QString u = typeText.toUpper().trimmed();
    static const QRegularExpression integer(QStringLiteral("^(TINYINT|SMALLINT|MEDIUMINT|INT|INTEGER|BIGINT|INT2|INT4|INT8|SERIAL|BIGSERIAL)\\b"));
    static const QRegularExpression decimal(QStringLiteral("^(DECIMAL|NUMERIC|NUMBER|FLOAT|DOUBLE|REAL|MONEY|DEC)\\b"));
    if (integer.match(u).hasMatch())
        return pvInteger;
    if (decimal.match(u).hasMatch())
        return pvDecimal;
    if (u.startsWith(QLatin1String("TIMESTAMP")) || u.startsWith(QLatin1String("DATETIME")))
        return pvTimestamp;
    // Compared whole, unlike the prefixes above, so that a longer type name which merely begins
    // with DATE is not taken for one.
    if (u == QLatin1String("DATE"))
        return pvDate;
    return pvText;
}

bool Usable(TDBConnection *c) { return c && c->Connected(); }

// The statement the builder would run, or empty after the message was shown.
QString CheckedStatement(TOstrivel &builder, TDBConnection *connection)
{
    if (!Usable(connection)) {
        ShowMessage(&builder, QString(), Tr(QStringLiteral("msg.no_connection")));
        return QString();
    }
    const QString sql = TrimSQLStatement(builder.GenerateSQL());
    // A text that opens with a comment is treated as no statement, just like an empty one.
    if (sql.isEmpty() || sql.startsWith(QLatin1String("--"))) {
        ShowMessage(&builder, QString(), Tr(QStringLiteral("msg.no_sql")));
        return QString();
    }
    return sql;
}

void ShowResults(TOstrivel &builder, TDBConnection *connection, const QString &sql, const QStringList &values)
{
    TQueryResultsWindow window(connection, sql, values, &builder);
    // Capturing the builder by reference is enough, because exec returns before the window goes
    // out of scope and the builder outlives this call.
    window.AddToHistory = [&builder](const QString &s) { builder.AddHistoryEntry(s, QString()); };
    window.Start();
    window.exec();
}

} // namespace

const char *ParamTypeName(TParamValueType t)
{
    // Indexed by the enum value, so the order here has to follow TParamValueType. The dialog fills
    // its type list from it in the same order.
    static const char *const names[pvCount] = {"VARCHAR", "INTEGER", "DECIMAL", "DATE", "TIMESTAMP"};
    return t >= 0 && t < pvCount ? names[t] : names[0];
}

// Looks only at the text directly before each use of the parameter. For "o.qty >= :q" the part up
// to the marker ends in "qty >=", so the type of a column qty decides. Table aliases are ignored:
// if several tables have a column of that name, the first one that is not text wins. A use without
// one of the listed operators, such as BETWEEN :a, gives no hint, and the result stays text.
TParamValueType ParamTypeFromColumns(const QString &sql, TSQLDialect dialect, const QString &name,
                                     const QList<QPair<QString, QString>> &columnTypes)
{
    const QVector<TParamUse> uses = ScanParameterUses(sql, dialect);
    // The column name right before the comparison operator: [alias.]col op :name
    static const QRegularExpression before(QStringLiteral("([A-Za-z_][A-Za-z0-9_$]*)[\"`\\]]?\\s*(=|<>|!=|<=|>=|<|>|LIKE)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const TParamUse &u : uses) {
        if (u.Name != name)
            continue;
        const QRegularExpressionMatch m = before.match(sql.left(u.Pos));
        if (!m.hasMatch())
            continue;
        for (const auto &c : columnTypes)
            if (c.first.compare(m.captured(1), Qt::CaseInsensitive) == 0) {
                const TParamValueType t = TypeOfColumn(c.second);
                // Text is also the answer for an unknown type, so it does not end the search; a
                // later column or a later use may still tell more.
                if (t != pvText)
                    return t;
            }
    }
    return pvText;
}

// Wraps every use of a parameter whose type has a cast name. In the default dialects "qty = :q"
// with an integer type becomes "qty = CAST(:q AS BIGINT)". The marker itself stays in the text, so
// the value is still supplied separately.
QString TypedParameterStatement(const QString &sql, TSQLDialect dialect, const QStringList &names,
                                const QList<TParamValueType> &types)
{
    const QVector<TParamUse> uses = ScanParameterUses(sql, dialect);
    QString out = sql;
    // From the end, so earlier positions stay valid.
    for (int i = uses.size() - 1; i >= 0; --i) {
        const TParamUse &u = uses[i];
        const int k = names.indexOf(u.Name);
        // A name missing from the list, or one with no type at its position, falls back to text
        // and gets no cast.
        const TParamValueType t = k >= 0 ? types.value(k, pvText) : pvText;
        const QString cast = CastName(dialect, t);
        if (cast.isEmpty())
            continue;
        // The marker is copied from the unchanged sql; its position is valid in out as well, since
        // only text behind it has been replaced so far.
        out.replace(u.Pos, u.Length, QStringLiteral("CAST(") + sql.mid(u.Pos, u.Length) + QStringLiteral(" AS ") + cast +
                                         QLatin1Char(')'));
    }
    return out;
}

// ---------------------------------------------------------------- parameters dialog

TBuilderParamsDialog::TBuilderParamsDialog(const QStringList &names, const QList<TParamValueType> &types, QWidget *parent)
    : QDialog(parent)
{
    const int n = names.size();
    setWindowTitle(Tr(QStringLiteral("editor.qr_params_title")) + QStringLiteral(" (%1)").arg(n));
    setStyleSheet(QStringLiteral("QDialog{background:%1;}").arg(TColorToQColor(0x0D1117).name()));
    auto *lay = new QVBoxLayout(this);
    auto *label = new QLabel(Tr(QStringLiteral("lbl.params_set")), this);
    label->setStyleSheet(QStringLiteral("color:") + TColorToQColor(0x8090A0).name());
    lay->addWidget(label);
    FGrid = new QTableWidget(n, 3, this);
    FGrid->setHorizontalHeaderLabels({Tr(QStringLiteral("editor.params.col0")), Tr(QStringLiteral("editor.params.col1")),
                                      Tr(QStringLiteral("editor.params.col2"))});
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->setStyleSheet(QStringLiteral("QTableWidget{background:%1;color:%2;} QHeaderView::section{background:%3;color:%2;}")
                             .arg(TColorToQColor(0x161B22).name(), TColorToQColor(0xC9D1D9).name(), TColorToQColor(0x1A1E24).name()));
    for (int i = 0; i < n; ++i) {
        auto *nameItem = new QTableWidgetItem(names[i]);
        // The name is read-only, because the values and types are matched to the parameters by
        // row.
        nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
        FGrid->setItem(i, 0, nameItem);
        auto *combo = new QComboBox(FGrid);
        for (int t = 0; t < pvCount; ++t)
            combo->addItem(QString::fromLatin1(ParamTypeName(TParamValueType(t))));
        // The index in the list equals the enum value; Types relies on this when it casts the
        // index back.
        combo->setCurrentIndex(types.value(i, pvText));
        FGrid->setCellWidget(i, 1, combo);
        FGrid->setItem(i, 2, new QTableWidgetItem(QString()));
    }
    // Measured only now, when the rows are filled. The name column then gets at least 160 pixels,
    // and the last one stretches over the rest.
    FGrid->resizeColumnToContents(1);
    FGrid->setColumnWidth(0, qMax(160, FGrid->columnWidth(0)));
    lay->addWidget(FGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *run = new QPushButton(Tr(QStringLiteral("editor.params.run")), this);
    run->setObjectName(QStringLiteral("run"));
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(Tr(QStringLiteral("btn.cancel")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(run);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    // The height grows with the rows up to a limit: 3 parameters give 22 * 3 + 26 + 120 = 212,
    // while 10 or more stay at 240 + 120 = 360 and the grid scrolls.
    resize(560, qMin(22 * n + 26, 240) + 120);
}

// One entry per row, in the order of the names given to the constructor. Blanks around a value are
// removed, and a field left alone gives an empty string, so the list is as long as the list of
// names.
QStringList TBuilderParamsDialog::Values() const
{
    QStringList v;
    for (int i = 0; i < FGrid->rowCount(); ++i)
        v << (FGrid->item(i, 2) ? FGrid->item(i, 2)->text().trimmed() : QString());
    return v;
}

QList<TParamValueType> TBuilderParamsDialog::Types() const
{
    QList<TParamValueType> t;
    for (int i = 0; i < FGrid->rowCount(); ++i) {
        auto *combo = qobject_cast<QComboBox *>(FGrid->cellWidget(i, 1));
        t << TParamValueType(combo ? combo->currentIndex() : 0);
    }
    return t;
}

// ---------------------------------------------------------------- run commands

void ExecuteBuilderQuery(TOstrivel &builder, TDBConnection *connection)
{
    const QString sql = CheckedStatement(builder, connection);
    if (!sql.isEmpty())
        ShowResults(builder, connection, sql, {});
}

void ExecuteBuilderQueryWithParameters(TOstrivel &builder, TDBConnection *connection)
{
    const QString sql = CheckedStatement(builder, connection);
    if (sql.isEmpty())
        return;
    // The connection can be used without another check, as a statement that is not empty means
    // CheckedStatement found it connected.
    const TSQLDialect dialect = connection->Dialect();
    const QStringList names = ScanParameters(sql, dialect);
    if (names.isEmpty()) {
        ExecuteBuilderQuery(builder, connection);
        return;
    }
    // Gathered from all nodes of the diagram without their table names, since ParamTypeFromColumns
    // matches by column name alone.
    QList<QPair<QString, QString>> columns;
    for (const auto &node : builder.Model.Nodes)
        for (const TQBField &f : node->Fields)
            columns.append({f.Name, f.Type});
    QList<TParamValueType> types;
    for (const QString &n : names)
        types << ParamTypeFromColumns(sql, dialect, n, columns);
    TBuilderParamsDialog dlg(names, types, &builder);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Types and values come from the same grid rows, so both lists run parallel to names.
    ShowResults(builder, connection, TypedParameterStatement(sql, dialect, names, dlg.Types()), dlg.Values());
}

// ---------------------------------------------------------------- column statistics

bool IsStatsNumericType(const QString &typeText)
{
    return TypeOfColumn(typeText) == pvInteger || TypeOfColumn(typeText) == pvDecimal ||
           QRegularExpression(QStringLiteral("^(DOUBLE PRECISION|BIT|SMALLMONEY|BINARY_FLOAT|BINARY_DOUBLE)\\b"))
               .match(typeText.toUpper().trimmed())
               .hasMatch();
}

// The aliases are a contract with ReadColumnStats, which finds the figures by them. COUNT of the
// column skips NULL while COUNT(*) does not, so the difference of the two is the number of NULLs.
// A column that is not numeric is compared as text, so its smallest and largest values follow text
// order, in which '10' comes before '9'.
QString ColumnStatsStatement(TSQLDialect dialect, const QString &table, const QString &column, bool numeric)
{
    const QString qt = QuoteSqlIdent(table, dialect), qc = QuoteSqlIdent(column, dialect);
    // MySQL and MariaDB cast to CHAR; VARCHAR is no cast target there.
    const QString text = dialect == sdMySQL ? QStringLiteral("CHAR(200)") : QStringLiteral("VARCHAR(200)");
    QString s = QStringLiteral("SELECT\n  COUNT(*) AS cnt_total,\n  COUNT(") + qc + QStringLiteral(") AS cnt_notnull,\n  COUNT(DISTINCT ") +
                qc + QStringLiteral(") AS cnt_distinct");
    if (numeric)
        s += QStringLiteral(",\n  MIN(") + qc + QStringLiteral(") AS val_min,\n  MAX(") + qc + QStringLiteral(") AS val_max,\n  AVG(") + qc +
             QStringLiteral(") AS val_avg");
    else
        s += QStringLiteral(",\n  MIN(CAST(") + qc + QStringLiteral(" AS ") + text + QStringLiteral(")) AS val_min,\n  MAX(CAST(") + qc +
             QStringLiteral(" AS ") + text + QStringLiteral(")) AS val_max");
    return s + QStringLiteral("\nFROM ") + qt;
}

// Returns true with rows filled, or false with the reason in error. Both pointers must be given,
// while cancelled may be null. rows is touched only after a successful read, so a failure leaves
// the caller's list as it was.
bool ReadColumnStats(QWidget *busy, TDBConnection *connection, const QString &statement, bool numeric, QList<TColumnStatsRow> *rows,
                     QString *error, bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (!Usable(connection)) {
        *error = Tr(QStringLiteral("msg.no_connection"));
        return false;
    }
    // On a session of its own: the server counts on its thread, the window waits with
    // Cancel, which stops the statement there (or gives up a server that stopped answering).
    TSQLSession session(connection);
    QList<TResultField> fields;
    QVector<QVariant> values;
    QString err;
    bool ok = false, pressed = false;
    // The lambda hands its results back through the captured locals, which are evaluated only
    // after RunWaiting has returned. Setting ok as its last step tells a complete read from one
    // that stopped halfway.
    const bool ran = session.RunWaiting(busy, [&](TSQLSessionRun &run) {
        // Read as the grid reads: a minimum, maximum or average whole, in the grid's text.
        const TExactRead read(run.Db, statement);
        QSqlQuery q(run.Db);
        // Must be set before exec to take effect. The precision policy below asks the driver not
        // to squeeze large decimals into a double, which would round them.
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(read.Sql())) {
            err = DriverErrorText(run.Db, q.lastError());
            run.Failed = true;
            return;
        }
        fields = read.Fields(q, run.Db.driverName());
        // Hides the parameter of the same name inside the lambda; the caller's list is not meant
        // here.
        TExactRows rows(q);
        if (rows.Next()) {
            for (int i = 0; i < fields.size(); ++i)
                values << rows.Value(i);
        } else if (q.lastError().isValid()) {
            // Firebird counts as the row is fetched: a cancel ends the fetch, not the execution.
            err = DriverErrorText(run.Db, q.lastError());
            run.Failed = true;
            return;
        }
        ok = true;
    }, SessionWaitTexts(), &err, &pressed);
    // Tells that Cancel was pressed, which can happen just as the count finishes. The function may
    // then still return true, so a caller has to look at this flag first.
    if (cancelled)
        *cancelled = pressed;
    if (!ran || !ok) {
        *error = pressed ? Tr(QStringLiteral("msg.wait_cancelled")) : err;
        return false;
    }
    // Ignores case because some engines, Firebird and Oracle among them, return unquoted aliases
    // in capitals: cnt_total arrives as CNT_TOTAL. Gives -1 when the result has no such field.
    auto column = [&](const char *name) {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].FieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    auto text = [&](int i) {
        const QVariant v = values.value(i);
        return v.isNull() ? QStringLiteral("(null)") : FieldAsString(v, fields[i].DataType);
    };
    rows->clear();
    // A result without a row is no error: the list is left empty.
    if (values.isEmpty())
        return true;
    // Label is a translation key if it contains a dot, otherwise the text itself. A null Column
    // marks the row that is computed instead of read.
    struct TEntry {
        const char *Label, *Column;
    };
    // NULL and DISTINCT are the SQL words in every language.
    const TEntry entries[] = {{"editor.qr_stat_total", "cnt_total"}, {"editor.qr_stat_notnull", "cnt_notnull"}, {"NULL", nullptr},
                              {"DISTINCT", "cnt_distinct"}, {"editor.qr_stat_min", "val_min"}, {"editor.qr_stat_max", "val_max"},
                              {"editor.qr_stat_avg", numeric ? "val_avg" : ""}};
    auto label = [](const char *k) {
        const QString key = QString::fromLatin1(k);
        return key.contains(QLatin1Char('.')) ? Tr(key) : key;
    };
    for (const TEntry &e : entries) {
        if (!e.Column) {
            const int t = column("cnt_total"), n = column("cnt_notnull");
            // With 10 rows in total and 7 that are not NULL, the row shows 3. A missing count is
            // taken as 0.
            const qint64 total = t >= 0 ? values.value(t).toLongLong() : 0, notNull = n >= 0 ? values.value(n).toLongLong() : 0;
            rows->append({label(e.Label), QString::number(total - notNull)});
            continue;
        }
        const int i = column(e.Column);
        // Figures that the statement did not select simply get no row.
        if (i < 0)
            continue;
        rows->append({label(e.Label), text(i)});
    }
    return true;
}

TColumnStatsDialog::TColumnStatsDialog(const QString &caption, QWidget *parent) : QDialog(parent), FCaption(caption)
{
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    FGrid = new QTableWidget(0, 2, this);
    FGrid->setHorizontalHeaderLabels({Tr(QStringLiteral("editor.qr_stat_name")), Tr(QStringLiteral("editor.qr_stat_value"))});
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setColumnWidth(0, 160);
    lay->addWidget(FGrid, 1);
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(close, 0, Qt::AlignRight);
    resize(400, 300);
}

void TColumnStatsDialog::ShowRows(const QList<TColumnStatsRow> &rows)
{
    // The rows have to exist before setItem can fill them. Old rows beyond the new count go away
    // with this call, so the dialog can be filled again.
    FGrid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        FGrid->setItem(i, 0, new QTableWidgetItem(rows[i].Label));
        FGrid->setItem(i, 1, new QTableWidgetItem(rows[i].Value));
    }
    setWindowTitle(FCaption + QStringLiteral(" [OK]"));
}

void TColumnStatsDialog::ShowError(const QString &message)
{
    FGrid->setRowCount(1);
    FGrid->setItem(0, 0, new QTableWidgetItem(Tr(QStringLiteral("editor.qr_stat_error"))));
    FGrid->setItem(0, 1, new QTableWidgetItem(message));
    // Takes away the mark that an earlier ShowRows may have added to the title.
    setWindowTitle(FCaption);
}

void AnalyzeBuilderField(TOstrivel &builder, int tableID, int fieldIdx, TDBConnection *connection)
{
    // The server counts while the window goes on: a second request meanwhile is refused.
    static bool counting = false;
    if (counting || !Usable(connection))
        return;
    const TQBTable *t = builder.FindTable(tableID);
    if (!t || fieldIdx < 0 || fieldIdx >= int(t->Fields.size()))
        return;
    // This reference leads into the diagram, which may change while the server counts. Everything
    // needed from it, the statement and the caption, is therefore built before the read starts,
    // and it must not be used afterwards.
    const TQBField &f = t->Fields[size_t(fieldIdx)];
    const bool numeric = IsStatsNumericType(f.Type);
    const QString sql = ColumnStatsStatement(connection->Dialect(), t->Name, f.Name, numeric);
    // Created before the count to keep the caption, but not shown until exec at the end.
    TColumnStatsDialog dlg(Tr(QStringLiteral("editor.qr_stats_title")) + t->Name + QLatin1Char('.') + f.Name, &builder);
    QList<TColumnStatsRow> rows;
    QString error;
    bool cancelled = false;
    counting = true;
    const bool read = ReadColumnStats(&builder, connection, sql, numeric, &rows, &error, &cancelled);
    // Cleared directly after the read and ahead of every return below; if it stayed set, each
    // later request would be refused.
    counting = false;
    // A count the user stopped has nothing to show.
    if (cancelled)
        return;
    if (read)
        dlg.ShowRows(rows);
    else
        dlg.ShowError(error);
    dlg.exec();
}

} // namespace qv
