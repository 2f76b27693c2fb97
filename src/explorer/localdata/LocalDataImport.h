// The file import into a table of any connection: reading the file's columns,
// the column-mapping dialog, and the insertion of the rows through one
// prepared INSERT in one transaction on a connection of its own.
#pragma once

#include "explorer/localdata/LocalDataLoad.h"
#include "platform/SQLDialect.h"

#include <QDialog>
#include <QMetaType>
#include <QSqlDatabase>
#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace qv {

struct ImportColumnMapping {
    int SourceIndex = 0;
    QString TargetColumn;
};

struct TImportPlan {
    QString Schema;  // may be empty
    QString Table;   // unquoted
    TSQLDialect Dialect = sdStandard;
    QString Path;
    std::vector<ImportColumnMapping> Mapping;
    bool SkipRowsWithErrors = true;
    bool EmptyAsNull = true;
    TTextDecoding Decoding = TTextDecoding::Strict;
    // A strict read's CheckedStamp of the file before the import: while the
    // file keeps it, the import does not check its bytes again.
    QByteArray CheckedStamp;
};

struct TImportResult {
    bool Ok = false;            // the run ended and committed what it counts
    bool Cancelled = false;
    bool PrepareFailed = false;
    qint64 Imported = 0;
    qint64 Skipped = 0;
    QString Error;              // where and why (prepare, the stopping row, the file)
};

// Column names and the first data row's values of an import file read by
// decoding, and what its bytes hold; false with the reason (encoding then
// tells whether Strict refused the file for a byte that is not valid).
struct TImportColumns {
    QStringList Columns;
    QStringList Samples;
    TTextEncodingCheck Encoding;
    bool EncodingRefused = false;
    QByteArray CheckedStamp; // the source's, for the import's plan
    QString Error;
};
// progress: where a worker shows the read, its bytes and Cancel (a cancelled
// read is false with Cancel set).
bool ReadImportColumns(const QString &path, TTextDecoding decoding, TImportColumns *out,
                       TLocalLoadProgress *progress = nullptr);

// The value to bind for a cell into a column of that type: numbers and ISO
// dates are converted by fixed rules, texts stay as the file wrote them.
QVariant ImportBindValue(const TLocalCell &cell, QMetaType target, bool emptyAsNull);
// The column types ImportBindValue gives a whole number (a text that reads as one).
bool ImportTakesWholeNumber(int typeId);

// Runs the import on db (on the calling thread). A failing row with
// SkipRowsWithErrors off, a cancel or a failed commit rolls everything back.
TImportResult RunImportOn(QSqlDatabase db, const TImportPlan &plan, TLocalLoadProgress *progress);
// The same on a connection of its own opened from the parameter rows.
TImportResult RunImport(const QStringList &connectionParams, const TImportPlan &plan, TLocalLoadProgress *progress);

// The column-mapping dialog: one row per file column with its sample value
// and a list of the table's columns ("(skip)" first).
class TImportMappingDialog : public QDialog {
    Q_OBJECT
public:
    // encodingNote: which encoding the file is read in and why.
    TImportMappingDialog(const QString &fileName, const QString &table, const QStringList &sources, const QStringList &samples,
                         const QStringList &targets, const QString &encodingNote, QWidget *parent = nullptr);

    std::vector<ImportColumnMapping> Mapping() const;
    bool SkipRowsWithErrors() const;
    bool EmptyAsNull() const;
    const std::vector<QComboBox *> &Lists() const { return FLists; }
    QCheckBox *SkipBox() const { return FSkip; }
    QCheckBox *NullBox() const { return FNull; }
    QLabel *EncodingLabel() const { return FEncoding; }

private:
    QStringList FTargets;
    std::vector<QComboBox *> FLists;
    QCheckBox *FSkip = nullptr;
    QCheckBox *FNull = nullptr;
    QLabel *FEncoding = nullptr;
};

} // namespace qv
