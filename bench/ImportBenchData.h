// The CSV file both import benchmarks load: an integer, a quoted text with
// commas and doubled quotes, a numeric(12,2), a time stamp with microseconds
// on some rows, a time stamp for a column with a time zone, a boolean as 1/0
// and a text that is empty (NULL) on every tenth row.
#pragma once

#include "BenchSupport.h"

#include "explorer/localdata/LocalDataImport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace qvbench {

inline QByteArray Two(qint64 v)
{
    return QByteArray::number(v).rightJustified(2, '0');
}

inline void WriteImportCsv(const QString &path, qint64 rows)
{
    QFile f(path);
    QV_BENCH_CHECK(f.open(QIODevice::WriteOnly), "cannot write %s", qPrintable(path));
    QByteArray chunk = "id,name,amount,created,seen,active,note\n";
    for (qint64 i = 1; i <= rows; ++i) {
        const qint64 s = i * 17;
        const QByteArray day = "2024-" + Two(1 + i % 12) + '-' + Two(1 + i % 28) + ' ';
        const QByteArray time = Two(s / 3600 % 24) + ':' + Two(s / 60 % 60) + ':' + Two(s % 60);
        chunk += QByteArray::number(i) + (i % 7 ? ",\"item " + QByteArray::number(i % 9973) + (i % 5 ? ", blue\"," : ", caf\xC3\xA9 \xE6\x9D\xB1\",") : ",\"say \"\"hi\"\", " + QByteArray::number(i) + "\",") +
                 QByteArray::number(i % 100000) + '.' + QByteArray::number(10 + i % 90) + ',' + day + time +
                 (i % 4 ? QByteArray() : '.' + QByteArray::number(100000 + i % 900000)) + ",2023-" + Two(1 + i % 12) + '-' + Two(1 + i % 27) +
                 ' ' + Two(i % 24) + ':' + Two(i % 60) + ":07," + (i % 3 ? '0' : '1') + ',' +
                 (i % 10 ? "note " + QByteArray::number(i) : QByteArray()) + '\n';
        if (chunk.size() > (1 << 20)) {
            QV_BENCH_CHECK(f.write(chunk) == chunk.size(), "cannot write %s", qPrintable(path));
            chunk.clear();
        }
    }
    QV_BENCH_CHECK(f.write(chunk) == chunk.size() && f.flush(), "cannot write %s", qPrintable(path));
}

// The columns of that file as PostgreSQL (and SQLite, which takes the same
// declaration) has them.
inline const char *const StandardImportColumns = "(id INTEGER, name VARCHAR(60), amount NUMERIC(12,2), created TIMESTAMP, seen TIMESTAMPTZ, "
                                                 "active BOOLEAN, note TEXT)";

// A benchmark's file in a folder of its own, with the arguments [rows] [runs].
class TImportBenchFile {
public:
    TImportBenchFile(int argc, char **argv, const char *columnKinds)
    {
        Rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : Size(1000000, 200000);
        // Enough pairs that one slowed by the machine's other work does not make the median.
        Runs = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 7;
        QV_BENCH_CHECK(FDir.isValid(), "no temporary folder");
        Csv = Path("import.csv");
        WriteImportCsv(Csv, Rows);
        std::printf("file: %lld rows x 7 columns (%s), %lld bytes\n", Rows, columnKinds, qlonglong(QFileInfo(Csv).size()));
    }
    QString Path(const char *name) const { return FDir.filePath(QString::fromLatin1(name)); }

    qint64 Rows = 0;
    int Runs = 0;
    QString Csv;

private:
    QTemporaryDir FDir;
};

// The import of that file into a table of the same columns.
inline qv::TImportPlan ImportBenchPlan(const QString &csv, const QString &table, qv::TSQLDialect dialect)
{
    qv::TImportPlan plan;
    plan.Table = table;
    plan.Dialect = dialect;
    plan.Path = csv;
    const char *const columns[] = {"id", "name", "amount", "created", "seen", "active", "note"};
    for (int i = 0; i < 7; ++i)
        plan.Mapping.push_back({i, QString::fromLatin1(columns[i])});
    return plan;
}

} // namespace qvbench
