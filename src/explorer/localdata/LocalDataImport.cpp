#include "explorer/localdata/LocalDataImport.h"

#include "editor/exec/SQLExecutionSession.h"
#include "platform/ConnectionText.h"
#include "explorer/localdata/ImportRows.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/ConnectionNative.h"
#include "platform/Dialogs.h"
#include "platform/PgCopy.h"
#include "platform/SafeFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace qv {

namespace {

// Engines whose transaction refuses every statement after a failed one until
// a rollback: skipping a row there needs a savepoint around each row.
// Engines that take many rows in one INSERT ... VALUES (...),(...) statement
// get rows in batches: one round trip per row is far too slow on a server.
struct TImportDialectRule {
    TSQLDialect Dialect;
    bool FailureAbortsTransaction;
    bool MultiRowValues;
};
const TImportDialectRule ImportRules[] = {
    {sdPostgreSQL, true, true},
    {sdMySQL, false, true},
    {sdSQLite, false, true},
    {sdStandard, false, false},
};

const TImportDialectRule &ImportRule(TSQLDialect d)
{
    for (const TImportDialectRule &r : ImportRules)
        if (r.Dialect == d)
            return r;
    return ImportRules[std::size(ImportRules) - 1];
}

bool FailureAbortsTransaction(TSQLDialect d) { return ImportRule(d).FailureAbortsTransaction; }
bool MultiRowValues(TSQLDialect d) { return ImportRule(d).MultiRowValues; }

bool AsciiEqualNoCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a[i], y = b[i];
        if (x >= QLatin1Char('a') && x <= QLatin1Char('z'))
            x = QChar(x.unicode() - 32);
        if (y >= QLatin1Char('a') && y <= QLatin1Char('z'))
            y = QChar(y.unicode() - 32);
        if (x != y)
            return false;
    }
    return true;
}

QString ImportInsertRowsSql(const TImportPlan &plan, const QStringList &columns, int rows)
{
    const QString one = BuildImportInsertSQL(plan.Schema, plan.Table, columns, plan.Dialect);
    QString sql = one.left(one.indexOf(QStringLiteral(" VALUES (")) + 8);
    int k = 0;
    for (int r = 0; r < rows; ++r) {
        sql += r ? QStringLiteral(",(") : QStringLiteral("(");
        for (int c = 0; c < columns.size(); ++c)
            sql += (c ? QStringLiteral(",:p") : QStringLiteral(":p")) + QString::number(k++);
        sql += QLatin1Char(')');
    }
    return sql;
}

QString ImportSelectSql(const TImportPlan &plan)
{
    return QStringLiteral("SELECT * FROM ") + ExplorerQuoteName(plan.Schema, plan.Table, plan.Dialect) + QStringLiteral(" WHERE 1=0");
}

} // namespace

bool ReadImportColumns(const QString &path, QStringList *columns, QStringList *samples, QString *error)
{
    QString reason;
    std::unique_ptr<TLocalRowSource> src = MakeLocalRowSource(path, TLocalReadOptions(), &reason);
    if (!src || !src->Open()) {
        *error = Tr(QStringLiteral("msg.cant_open_file")) + (src ? src->Error() : reason);
        return false;
    }
    if (src->Columns().empty()) {
        *error = Tr(QStringLiteral("msg.no_columns"));
        return false;
    }
    if (!src->Next()) {
        *error = src->Error().isEmpty() ? Tr(QStringLiteral("msg.file_no_data")) : Tr(QStringLiteral("msg.cant_open_file")) + src->Error();
        return false;
    }
    columns->clear();
    samples->clear();
    for (const LocalTableColumn &c : src->Columns())
        *columns << c.Name;
    for (const TLocalCell &c : src->Cells())
        *samples << LocalCellText(c);
    return true;
}

QVariant ImportBindValue(const TLocalCell &cell, QMetaType target, bool emptyAsNull)
{
    const QMetaType nullType = target.isValid() ? target : QMetaType::fromType<QString>();
    if (cell.Kind == TLocalCell::Null)
        return QVariant(nullType);
    if (cell.Kind == TLocalCell::Blob)
        return QByteArray(cell.Bytes.data(), qsizetype(cell.Bytes.size()));
    const bool hasText = cell.HasText || cell.Kind == TLocalCell::Text;
    if (hasText && cell.Bytes.empty())
        // A null QString would be bound as NULL: the empty text must be a non-null one.
        return emptyAsNull ? QVariant(nullType) : QVariant(QStringLiteral(""));
    // Numbers of a JSON file have no text of their own.
    const std::string number = hasText ? std::string() : LocalCellText(cell).toStdString();
    const std::string_view s = hasText ? cell.Bytes : std::string_view(number);
    const auto text = [&] { return QString::fromUtf8(s.data(), qsizetype(s.size())); };
    switch (target.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        qint64 v;
        if (cell.Kind == TLocalCell::Integer)
            return qlonglong(cell.Int);
        if (ParseLocalInteger(s, v))
            return qlonglong(v);
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Decimal columns report Double: the validated text keeps every digit.
        double d;
        if (ParseLocalReal(s, d))
            return text();
        break;
    }
    case QMetaType::QDate:
        if (IsIsoDateTime(s)) {
            const QDate d(int(std::stoi(std::string(s.substr(0, 4)))), int(std::stoi(std::string(s.substr(5, 2)))),
                          int(std::stoi(std::string(s.substr(8, 2)))));
            if (d.isValid())
                return d;
        }
        break;
    case QMetaType::QDateTime:
        if (IsIsoDateTime(s)) {
            QString iso = text();
            if (iso.size() > 10)
                iso[10] = QLatin1Char('T');
            const QDateTime dt = iso.size() == 10 ? QDateTime(QDate::fromString(iso, Qt::ISODate), QTime(0, 0))
                                                  : QDateTime::fromString(iso, Qt::ISODateWithMs);
            if (dt.isValid())
                return dt;
        }
        break;
    case QMetaType::QTime: {
        const QTime t = QTime::fromString(text(), Qt::ISODateWithMs);
        if (t.isValid())
            return t;
        break;
    }
    case QMetaType::Bool:
        if (s == "true" || s == "1")
            return true;
        if (s == "false" || s == "0")
            return false;
        break;
    default:
        break;
    }
    // Whatever the rules above do not convert goes as text: the database then
    // refuses it with its own reason instead of a guess being stored.
    return text();
}

TImportResult RunImportOn(QSqlDatabase db, const TImportPlan &plan, TLocalLoadProgress *progress)
{
    TImportResult r;
    QString reason;
    std::unique_ptr<TLocalRowSource> src = MakeLocalRowSource(plan.Path, TLocalReadOptions(), &reason);
    if (!src || !src->Open()) {
        r.Error = src ? src->Error() : reason;
        return r;
    }
    if (progress)
        progress->TotalBytes = src->TotalBytes();
    QStringList columns;
    std::vector<QMetaType> types;
    std::vector<bool> required;
    {
        QSqlQuery probe(db);
        if (!probe.exec(ImportSelectSql(plan))) {
            r.Error = DriverErrorText(db, probe.lastError());
            return r;
        }
        const QSqlRecord rec = probe.record();
        for (const ImportColumnMapping &m : plan.Mapping) {
            columns << m.TargetColumn;
            const int i = rec.indexOf(m.TargetColumn);
            types.push_back(i >= 0 ? rec.field(i).metaType() : QMetaType());
            required.push_back(i >= 0 && rec.field(i).requiredStatus() == QSqlField::Required);
        }
    }
    if (!db.transaction()) {
        r.Error = DriverErrorText(db, db.lastError());
        return r;
    }
    QSqlQuery ins(db);
    if (!ins.prepare(BuildImportInsertSQL(plan.Schema, plan.Table, columns, plan.Dialect))) {
        r.PrepareFailed = true;
        r.Error = DriverErrorText(db, ins.lastError());
        db.rollback();
        return r;
    }
    const int width = int(plan.Mapping.size());
    // PostgreSQL takes batches through COPY, far faster than any INSERT.
    const bool copy = plan.Dialect == sdPostgreSQL && PgCopyAvailable(db);
    const int batchRows = copy ? 5000 : MultiRowValues(plan.Dialect) ? qBound(1, 20000 / qMax(1, width), 500) : 1;
    QString copySql;
    if (copy) {
        QStringList quoted;
        for (const QString &c : columns)
            quoted << ExplorerQuoteIdent(c, plan.Dialect);
        copySql = QStringLiteral("COPY ") + ExplorerQuoteName(plan.Schema, plan.Table, plan.Dialect) + QStringLiteral(" (") +
                  quoted.join(QStringLiteral(", ")) + QStringLiteral(") FROM STDIN");
    }
    QSqlQuery many(db);
    if (batchRows > 1 && !copy && !many.prepare(ImportInsertRowsSql(plan, columns, batchRows))) {
        r.PrepareFailed = true;
        r.Error = DriverErrorText(db, many.lastError());
        db.rollback();
        return r;
    }
    const bool abortsTx = FailureAbortsTransaction(plan.Dialect);
    QSqlQuery sp(db);
    QString stopError;

    struct TRow {
        qint64 Position = 0;
        std::vector<QVariant> Values;
        QString Refused;
        // COPY mode: the row as a COPY line, and its cells kept for a row-by-row retry.
        QByteArray Line;
        std::vector<TLocalCell> Cells;
        std::vector<std::string> Texts;
    };
    auto valuesOf = [&](const TRow &row) {
        if (!row.Values.empty() || row.Cells.empty())
            return row.Values;
        std::vector<QVariant> values;
        for (int i = 0; i < width; ++i) {
            TLocalCell c = row.Cells[size_t(i)];
            c.Bytes = row.Texts[size_t(i)];
            values.push_back(ImportBindValue(c, types[size_t(i)], plan.EmptyAsNull));
        }
        return values;
    };
    std::vector<TRow> batch;
    batch.reserve(size_t(batchRows));

    // One row on its own statement; false when the run must stop.
    auto single = [&](const TRow &row) {
        const std::vector<QVariant> values = valuesOf(row);
        for (int i = 0; i < width; ++i)
            ins.bindValue(i, values[size_t(i)]);
        const bool guard = plan.SkipRowsWithErrors && abortsTx;
        if (guard)
            sp.exec(QStringLiteral("SAVEPOINT qv_import_row"));
        if (row.Refused.isEmpty() && ins.exec()) {
            ++r.Imported;
            if (guard)
                sp.exec(QStringLiteral("RELEASE SAVEPOINT qv_import_row"));
            return true;
        }
        const QString why = QStringLiteral("%1 %2: %3")
                                .arg(src->PositionName())
                                .arg(row.Position)
                                .arg(row.Refused.isEmpty() ? DriverErrorText(db, ins.lastError()) : row.Refused);
        if (!plan.SkipRowsWithErrors) {
            stopError = why;
            return false;
        }
        ++r.Skipped;
        if (guard)
            sp.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_row"));
        return true;
    };
    // A full batch goes in one statement; a short one, or one the database
    // refused (undone to its savepoint), goes row by row to find the culprits.
    auto flush = [&] {
        bool ok = true;
        if (copy && batch.size() > 1) {
            QByteArray data;
            for (const TRow &row : batch)
                data += row.Line;
            sp.exec(QStringLiteral("SAVEPOINT qv_import_batch"));
            QString error;
            if (PgCopyRows(db, copySql, data, &error)) {
                r.Imported += qint64(batch.size());
                sp.exec(QStringLiteral("RELEASE SAVEPOINT qv_import_batch"));
                batch.clear();
                return true;
            }
            sp.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_batch"));
        } else if (int(batch.size()) == batchRows && batchRows > 1) {
            if (abortsTx)
                sp.exec(QStringLiteral("SAVEPOINT qv_import_batch"));
            int k = 0;
            for (const TRow &row : batch)
                for (const QVariant &v : row.Values)
                    many.bindValue(k++, v);
            if (many.exec()) {
                r.Imported += qint64(batch.size());
                if (abortsTx)
                    sp.exec(QStringLiteral("RELEASE SAVEPOINT qv_import_batch"));
                batch.clear();
                return true;
            }
            if (abortsTx)
                sp.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_batch"));
        }
        for (const TRow &row : batch)
            if (!(ok = single(row)))
                break;
        batch.clear();
        return ok;
    };
    auto stop = [&](const QString &error) {
        db.rollback();
        r.Ok = false;
        r.Imported = 0;
        r.Skipped = 0;
        r.Error = error;
        return r;
    };

    qint64 rows = 0;
    for (;;) {
        if (progress && (rows & 255) == 0) {
            progress->Rows = rows;
            progress->Bytes = src->BytesRead();
            if (progress->Cancel) {
                stop(QString());
                r.Cancelled = true;
                return r;
            }
        }
        if (!src->Next()) {
            if (!src->Error().isEmpty())
                return stop(src->Error());
            break;
        }
        ++rows;
        TRow row;
        row.Position = src->Position();
        const auto &cells = src->Cells();
        if (copy) {
            // The server reads numbers and ISO dates from their text whatever
            // the locale, so COPY takes each value as the file wrote it.
            for (int i = 0; i < width; ++i) {
                const int s = plan.Mapping[size_t(i)].SourceIndex;
                const TLocalCell cell = s >= 0 && size_t(s) < cells.size() ? cells[size_t(s)] : TLocalCell();
                const bool hasText = cell.HasText || cell.Kind == TLocalCell::Text || cell.Kind == TLocalCell::Blob;
                row.Texts.emplace_back(hasText ? std::string(cell.Bytes) : LocalCellText(cell).toStdString());
                row.Cells.push_back(cell);
                const bool isNull = cell.Kind == TLocalCell::Null || (hasText && cell.Bytes.empty() && plan.EmptyAsNull);
                if (i)
                    row.Line += '\t';
                if (isNull)
                    row.Line += "\\N";
                else if (cell.Kind == TLocalCell::Blob)
                    AppendPgCopyValue(row.Line, QByteArray(cell.Bytes.data(), qsizetype(cell.Bytes.size())));
                else
                    AppendPgCopyText(row.Line, row.Texts.back());
                if (required[size_t(i)] && isNull && row.Refused.isEmpty())
                    row.Refused = QStringLiteral("the column %1 does not accept NULL").arg(plan.Mapping[size_t(i)].TargetColumn);
            }
            row.Line += '\n';
        }
        for (int i = 0; i < width && !copy; ++i) {
            const int s = plan.Mapping[size_t(i)].SourceIndex;
            const TLocalCell cell = s >= 0 && size_t(s) < cells.size() ? cells[size_t(s)] : TLocalCell();
            row.Values.push_back(ImportBindValue(cell, types[size_t(i)], plan.EmptyAsNull));
            // The Firebird driver turns NULL for a NOT NULL column into zero instead of letting the server refuse it.
            if (required[size_t(i)] && row.Values.back().isNull() && row.Refused.isEmpty())
                row.Refused = QStringLiteral("the column %1 does not accept NULL").arg(plan.Mapping[size_t(i)].TargetColumn);
        }
        if (!row.Refused.isEmpty()) {
            if (!flush() || !single(row))
                return stop(stopError);
            continue;
        }
        batch.push_back(std::move(row));
        if (int(batch.size()) == batchRows && !flush())
            return stop(stopError);
    }
    if (!flush())
        return stop(stopError);
    ins.finish();
    many.finish();
    if (!db.commit()) {
        const QString why = DriverErrorText(db, db.lastError());
        return stop(why);
    }
    if (progress) {
        progress->Rows = rows;
        progress->Bytes = src->TotalBytes();
    }
    r.Ok = true;
    return r;
}

TImportResult RunImport(const QStringList &connectionParams, const TImportPlan &plan, TLocalLoadProgress *progress)
{
    TDBConnection conn;
    conn.Params = connectionParams;
    QString error;
    if (!conn.Open(&error)) {
        TImportResult r;
        r.Error = error;
        return r;
    }
    return RunImportOn(conn.Database(), plan, progress);
}

TImportMappingDialog::TImportMappingDialog(const QString &fileName, const QString &table, const QStringList &sources,
                                           const QStringList &samples, const QStringList &targets, QWidget *parent)
    : QDialog(parent), FTargets(targets)
{
    setWindowTitle(Tr(QStringLiteral("dlg.title.col_mapping")) + fileName + QStringLiteral("  \u2192  ") + table);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tr(QStringLiteral("lbl.col_mapping_instr")), this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget(scroll);
    auto *grid = new QGridLayout(inner);
    for (int i = 0; i < sources.size(); ++i) {
        grid->addWidget(new QLabel(sources[i], inner), i, 0);
        QString sample = samples.value(i);
        if (sample.size() > 22)
            sample = sample.left(22) + QStringLiteral("...");
        auto *sampleLabel = new QLabel(sample, inner);
        sampleLabel->setEnabled(false);
        grid->addWidget(sampleLabel, i, 1);
        grid->addWidget(new QLabel(QStringLiteral("\u2192"), inner), i, 2);
        auto *list = new QComboBox(inner);
        // "(skip)" stays as written: the instruction text of every language names it so.
        list->addItem(QStringLiteral("(skip)"));
        list->addItems(targets);
        int choice = 0;
        for (int k = 0; k < targets.size() && !choice; ++k)
            if (AsciiEqualNoCase(targets[k], sources[i]))
                choice = k + 1;
        list->setCurrentIndex(choice);
        grid->addWidget(list, i, 3);
        FLists.push_back(list);
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(int(sources.size()), 1);
    scroll->setWidget(inner);
    layout->addWidget(scroll, 1);
    FSkip = new QCheckBox(Tr(QStringLiteral("msg.import_skip_errors")), this);
    FSkip->setChecked(true);
    FNull = new QCheckBox(Tr(QStringLiteral("msg.import_empty_null")), this);
    FNull->setChecked(true);
    layout->addWidget(FSkip);
    layout->addWidget(FNull);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(Tr(QStringLiteral("msg.import_button")), QDialogButtonBox::AcceptRole);
    buttons->addButton(Tr(QStringLiteral("btn.cancel")), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 24)));
}

std::vector<ImportColumnMapping> TImportMappingDialog::Mapping() const
{
    std::vector<ImportColumnMapping> out;
    for (size_t i = 0; i < FLists.size(); ++i) {
        const int s = FLists[i]->currentIndex();
        if (s > 0)
            out.push_back({int(i), FTargets.value(s - 1)});
    }
    return out;
}

bool TImportMappingDialog::SkipRowsWithErrors() const { return FSkip->isChecked(); }
bool TImportMappingDialog::EmptyAsNull() const { return FNull->isChecked(); }

void TPalvenor::ImportDataIntoTable()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec || rec->Kind != TExplorerNodeKind::nkTable)
        return;
    TImportPlan plan;
    plan.Table = rec->Name;
    plan.Schema = rec->Extra;
    TDBConnection *conn = ActiveConnection();
    if (!conn || !conn->Connected()) {
        ShowMessage(this, QStringLiteral("Import"), Tr(QStringLiteral("msg.no_connection")));
        return;
    }
    plan.Dialect = ActiveDialect();
    plan.Path = AskOpenFileName(this, Tr(QStringLiteral("tree.w_import_pick")),
                                Tr(QStringLiteral("tree.w_import_filter")));
    if (plan.Path.isEmpty())
        return;
    QStringList sources, samples, targets;
    QString error;
    if (!ReadImportColumns(plan.Path, &sources, &samples, &error)) {
        ShowMessage(this, QStringLiteral("Import"), error);
        return;
    }
    {
        QSqlQuery probe(conn->Database());
        if (!probe.exec(ImportSelectSql(plan))) {
            ShowMessage(this, QStringLiteral("Import"), Tr(QStringLiteral("msg.cant_read_cols")) + DriverErrorText(conn->Database(), probe.lastError()));
            return;
        }
        const QSqlRecord r = probe.record();
        for (int i = 0; i < r.count(); ++i)
            targets << r.fieldName(i);
    }
    if (targets.isEmpty()) {
        ShowMessage(this, QStringLiteral("Import"), Tr(QStringLiteral("msg.table_no_cols")));
        return;
    }
    if (LocalFileKindForPath(plan.Path) != TLocalFileKind::Delimited)
        samples.clear();
    TImportMappingDialog dialog(QFileInfo(plan.Path).fileName(), plan.Table, sources, samples, targets, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    plan.Mapping = dialog.Mapping();
    plan.SkipRowsWithErrors = dialog.SkipRowsWithErrors();
    plan.EmptyAsNull = dialog.EmptyAsNull();
    if (plan.Mapping.empty()) {
        ShowMessage(this, QStringLiteral("Import"), Tr(QStringLiteral("msg.no_cols_mapped")));
        return;
    }
    TLocalLoadProgress progress;
    TImportResult result;
    if (TSQLSession::CanClone(conn)) {
        const QStringList params = conn->Params;
        RunWithProgress(this, Tr(QStringLiteral("msg.import_progress")) + QStringLiteral(": ") + QFileInfo(plan.Path).fileName(), progress,
                        [&] { result = RunImport(params, plan, &progress); });
    } else {
        // An in-memory database exists only on its own connection, which lives on this thread.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = RunImportOn(conn->Database(), plan, &progress);
        QApplication::restoreOverrideCursor();
    }
    if (result.PrepareFailed) {
        ShowMessage(this, QStringLiteral("Import"), Tr(QStringLiteral("msg.insert_prepare_err")) + result.Error);
        return;
    }
    if (result.Cancelled) {
        ShowMessage(this, QStringLiteral("Import"), Tr(QStringLiteral("msg.import_cancelled")));
        return;
    }
    if (!result.Ok) {
        ShowMessage(this, QStringLiteral("Import"), Tr(QStringLiteral("msg.import_stopped")) + result.Error);
        return;
    }
    ShowMessage(this, QStringLiteral("Import"), Fmt(Tr(QStringLiteral("msg.import_done")), result.Imported, result.Skipped));
    if (AutoExecuteDDL)
        RefreshActiveTables();
}

} // namespace qv
