/*
 * Copies rows of a data file into an existing table, from the table node picked in the tree to the
 * message with the row counts. ImportDataIntoTable leads and fills one TImportPlan on the way:
 * ReadImportColumns supplies the file's columns, a probe query the table's, and
 * TImportMappingDialog pairs the two. The order matters, because the column read also settles the
 * decoding and the stamp that the import relies on. The finished plan goes to RunImport on a
 * worker, or to RunImportOn on this thread. ImportBindValue holds the rules that turn a file's
 * cell into a value for a column type.
 */
#include "explorer/localdata/LocalDataImport.h"

#include "editor/exec/SQLExecutionSession.h"
#include "explorer/localdata/ImportRows.h"
#include "explorer/localdata/TextEncodingDialog.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/ConnectionNative.h"
#include "platform/Dialogs.h"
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
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace qv {

namespace {

// Folds a to z only, so "Name" equals "NAME" while "é" and "É" stay different. Sizes are compared
// first, which keeps the index into b within range.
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

} // namespace

// Opens the source and reads one row, just enough for names and samples. Columns and Samples are
// replaced only on success; after a failure out->Error holds the message to show.
bool ReadImportColumns(const QString &path, TTextDecoding decoding, TImportColumns *out, TLocalLoadProgress *progress)
{
    QString reason;
    TLocalReadOptions options;
    options.Decoding = decoding;
    // The source counts and looks for Cancel through pointers into progress, so progress must
    // outlive src.
    if (progress) {
        progress->TotalBytes = QFileInfo(path).size();
        options.CheckedBytes = &progress->Bytes;
        options.Cancel = &progress->Cancel;
    }
    std::unique_ptr<TLocalRowSource> src = MakeLocalRowSource(path, options, &reason);
    if (!src || !src->Open()) {
        // With no source there is only the factory's reason. A source that failed to open still
        // knows what it found in the bytes, and the caller needs that to offer another decoding.
        if (src) {
            out->Encoding = src->EncodingCheck();
            out->EncodingRefused = src->EncodingRefused();
        }
        out->Error = Tr(QStringLiteral("msg.cant_open_file")) + (src ? src->Error() : reason);
        return false;
    }
    out->Encoding = src->EncodingCheck();
    out->CheckedStamp = src->CheckedStamp();
    if (src->Columns().empty()) {
        out->Error = Tr(QStringLiteral("msg.no_columns"));
        return false;
    }
    // Next returns false both at the end of the data and on a read error; an empty Error() means
    // that the file simply has no data row.
    if (!src->Next()) {
        out->Error = src->Error().isEmpty() ? Tr(QStringLiteral("msg.file_no_data")) : Tr(QStringLiteral("msg.cant_open_file")) + src->Error();
        return false;
    }
    out->Columns.clear();
    out->Samples.clear();
    for (const LocalTableColumn &c : src->Columns())
        out->Columns << c.Name;
    for (const TLocalCell &c : src->Cells())
        out->Samples << LocalCellText(c);
    return true;
}

// ImportBindValue asks this before its own switch, so a type added here no longer reaches the
// cases there.
bool ImportTakesWholeNumber(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

// The order of the tests is the rule: null, blob and empty text are settled before the target type
// is looked at. For an integer column the text "42" becomes the number 42, while "abc" is bound as
// it stands.
QVariant ImportBindValue(const TLocalCell &cell, QMetaType target, bool emptyAsNull)
{
    // A null also carries a type; a column of unknown type gets a text null.
    const QMetaType nullType = target.isValid() ? target : QMetaType::fromType<QString>();
    if (cell.Kind == TLocalCell::Null)
        return QVariant(nullType);
    if (cell.Kind == TLocalCell::Blob)
        return QByteArray(cell.Bytes.data(), qsizetype(cell.Bytes.size()));
    // A cell of a number kind may still carry the file's own spelling in Bytes. That spelling is
    // preferred to a number formatted anew.
    const bool hasText = cell.HasText || cell.Kind == TLocalCell::Text;
    // This comes before the type rules, so an empty field takes the same way for number and date
    // columns as for texts.
    if (hasText && cell.Bytes.empty())
        // A null QString would be bound as NULL: the empty text must be a non-null one.
        return emptyAsNull ? QVariant(nullType) : QVariant(QStringLiteral(""));
    // Numbers of a JSON file have no text of their own.
    const std::string number = hasText ? std::string() : LocalCellText(cell).toStdString();
    // s is only a view, into the cell or into number, so number has to stay a named local up to
    // the last return.
    const std::string_view s = hasText ? cell.Bytes : std::string_view(number);
    const auto text = [&] { return QString::fromUtf8(s.data(), qsizetype(s.size())); };
    if (ImportTakesWholeNumber(target.id())) {
        qint64 v;
        // An integer cell is taken directly, without going through its text.
        if (cell.Kind == TLocalCell::Integer)
            return qlonglong(cell.Int);
        if (ParseLocalInteger(s, v))
            return qlonglong(v);
        return text();
    }
    switch (target.id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Decimal columns report Double: the validated text keeps every digit.
        double d;
        // d serves the test only and is then dropped: "0.10" is bound as "0.10", not as a rounded
        // double.
        if (ParseLocalReal(s, d))
            return text();
        break;
    }
    case QMetaType::QDate:
        // The pattern test must come first: std::stoi throws on anything that is not a number, and
        // substr throws past the end. Only the first ten characters count, so "2024-03-05 10:20"
        // gives 5 March 2024. A date that QDate finds invalid leaves the switch and goes as text.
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
            // Position 10 holds the separator between date and time. Qt's ISO format wants a T
            // there, so "2024-03-05 10:20:30" becomes "2024-03-05T10:20:30".
            if (iso.size() > 10)
                iso[10] = QLatin1Char('T');
            // Ten characters are a date alone, which is bound as midnight of that day.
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
        // Just these four spellings are converted; "TRUE" or "yes" falls through and is bound as
        // text.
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

// Builds one grid row per file column, in file order. Mapping depends on two rules kept here:
// FLists[i] belongs to sources[i], and item 0 of a list is the skip entry, so that item k + 1
// stands for FTargets[k].
TImportMappingDialog::TImportMappingDialog(const QString &fileName, const QString &table, const QStringList &sources,
                                           const QStringList &samples, const QStringList &targets, const QString &encodingNote,
                                           QWidget *parent)
    : QDialog(parent), FTargets(targets)
{
    setWindowTitle(Tr(QStringLiteral("dlg.title.col_mapping")) + fileName + QStringLiteral("  \u2192  ") + table);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tr(QStringLiteral("lbl.col_mapping_instr")), this));
    FEncoding = new QLabel(encodingNote, this);
    FEncoding->setWordWrap(true);
    FEncoding->setVisible(!encodingNote.isEmpty());
    layout->addWidget(FEncoding);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget(scroll);
    auto *grid = new QGridLayout(inner);
    for (int i = 0; i < sources.size(); ++i) {
        grid->addWidget(new QLabel(sources[i], inner), i, 0);
        // value(i) yields an empty text where there is no sample, so samples may be shorter than
        // sources or empty.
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
        // choice is both the result and the loop's stop: 0 means no match yet, and the first match
        // wins. With targets ID and NAME, the source "name" matches at k = 1 and selects item 2.
        int choice = 0;
        for (int k = 0; k < targets.size() && !choice; ++k)
            if (AsciiEqualNoCase(targets[k], sources[i]))
                choice = k + 1;
        list->setCurrentIndex(choice);
        grid->addWidget(list, i, 3);
        FLists.push_back(list);
    }
    grid->setColumnStretch(3, 1);
    // The empty row below the last one takes the spare height, which keeps the rows together at
    // the top.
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
    // Starts no smaller than about 90 average characters by 24 lines of the current font, so the
    // size follows the user's font.
    resize(sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 24)));
}

// Returns the chosen pairs in file order and leaves out the skipped columns. If list 0 stays on
// the skip entry and list 1 is at item 3, the result is the single pair {1, FTargets[2]}.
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

// No row is inserted before the call of RunImport or RunImportOn near the end. Until then a cancel
// by the user returns without a message, and a failed step returns after showing one.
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
    // A file that is not valid in its encoding is read only as the user says, before any row.
    TImportColumns file;
    // Keeps the findings of the strict read. A later read in another decoding does not replace
    // them, so the note in the mapping dialog still tells what was found.
    TTextEncodingCheck encoding;
    // The first pass reads strictly. If the file is refused for its encoding, the user picks a
    // decoding and the loop reads again; a failure under a decoding other than Strict ends the
    // import.
    for (;;) {
        // A strict read checks every byte of the file first: off the window's thread, with Cancel.
        TLocalLoadProgress read;
        bool columnsRead = false;
        RunWithProgress(this, Tr(QStringLiteral("msg.import_progress")) + QStringLiteral(": ") + QFileInfo(plan.Path).fileName(), read,
                        [&] { columnsRead = ReadImportColumns(plan.Path, plan.Decoding, &file, &read); });
        // Cancel is tested before the result, since a cancelled read also returns false and would
        // otherwise be reported as an error.
        if (read.Cancel)
            return;
        if (columnsRead) {
            // Only a strict read vouches for the bytes. With another decoding the plan's stamp
            // stays empty.
            if (plan.Decoding == TTextDecoding::Strict) {
                encoding = file.Encoding;
                // This read checked every byte: the import reads the file without checking it again.
                plan.CheckedStamp = file.CheckedStamp;
            }
            break;
        }
        if (!file.EncodingRefused || plan.Decoding != TTextDecoding::Strict) {
            ShowMessage(this, QStringLiteral("Import"), file.Error);
            return;
        }
        encoding = file.Encoding;
        if (!AskTextDecoding(this, QFileInfo(plan.Path).fileName(), encoding, &plan.Decoding))
            return;
    }
    QStringList sources = file.Columns, samples = file.Samples, targets;
    {
        // Only the names in the result's record are wanted, so no row is fetched. The inner block
        // destroys the query before the import may use the same connection.
        QSqlQuery probe(conn->Database());
        if (!probe.exec(ImportProbeSql(plan.Schema, plan.Table, plan.Dialect))) {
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
    // The sample column of the dialog is filled for delimited files only; the other kinds show
    // their names alone.
    if (LocalFileKindForPath(plan.Path) != TLocalFileKind::Delimited)
        samples.clear();
    const QString note = LocalFileKindForPath(plan.Path) == TLocalFileKind::TableFile ? QString() : TextEncodingNote(encoding, plan.Decoding);
    TImportMappingDialog dialog(QFileInfo(plan.Path).fileName(), plan.Table, sources, samples, targets, note, this);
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
        // The parameters are copied on this thread, so the worker opens its own connection and
        // does not touch conn.
        const QStringList params = conn->CopyParams();
        RunWithProgress(this, Tr(QStringLiteral("msg.import_progress")) + QStringLiteral(": ") + QFileInfo(plan.Path).fileName(), progress,
                        [&] { result = RunImport(params, plan, &progress); });
    } else {
        // An in-memory database exists only on its own connection, which lives on this thread.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // No progress dialog runs here and the window does not respond until the call returns, so
        // the user has no way to cancel.
        result = RunImportOn(conn->Database(), plan, &progress);
        QApplication::restoreOverrideCursor();
    }
    // The specific outcomes are tested before the general !Ok, so that each gets its own message.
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
