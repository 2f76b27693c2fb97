// What the export benches share: the program's export of a statement as a user
// starts one, timed with its processor time and memory peak and checked row for row,
// and the lines of the files both sides write.
#pragma once

#include "BenchSupport.h"

#include "editor/export/ExportRunner.h"

#include <QSqlDatabase>

#include <malloc.h>

namespace qvbench {

// The line feeds in a file.
inline qint64 FileLines(const QString &file)
{
    QFile f(file);
    QV_BENCH_CHECK(f.open(QIODevice::ReadOnly), "cannot read %s", qPrintable(file));
    qint64 n = 0;
    while (!f.atEnd())
        n += f.read(1 << 20).count('\n');
    return n;
}

// The line at index (0 is the first), without its break.
inline QByteArray FileLine(const QString &file, int index)
{
    QFile f(file);
    QV_BENCH_CHECK(f.open(QIODevice::ReadOnly), "cannot read %s", qPrintable(file));
    QByteArray line;
    for (int i = 0; i <= index; ++i)
        line = f.readLine();
    return line.trimmed();
}

struct TExportRun {
    double Ms = 0;
    double CpuMs = 0;
    long PeakDeltaKb = 0;
};

// The export of select to file in a format, its options the given ones; it must
// write the rows and the lines expected of them.
inline TExportRun RunExport(QSqlDatabase db, const QString &select, qv::TExportFormat format, const qv::TExportOptions &options,
                            qint64 rows, const QString &file, qint64 lines)
{
    malloc_trim(0);
    const long idle = StatusKb("VmRSS:");
    ResetPeak();
    const double cpu = CpuMs();
    QElapsedTimer t;
    t.start();
    std::atomic<qint64> progress{0};
    std::atomic_bool cancel{false};
    const qv::TExportOutcome out = qv::ExportStatement(db, select, format, options, file, &progress, &cancel);
    TExportRun r;
    r.Ms = t.nsecsElapsed() / 1e6;
    r.CpuMs = CpuMs() - cpu;
    r.PeakDeltaKb = StatusKb("VmHWM:") - idle;
    QV_BENCH_CHECK(out.Ok, "export failed: %s", qPrintable(out.Error));
    QV_BENCH_CHECK(out.Rows == rows, "export wrote %lld rows of %lld", out.Rows, rows);
    QV_BENCH_CHECK(FileLines(file) == lines, "the file does not hold %lld lines", lines);
    return r;
}

// The export of select to file as CSV: it must write a header and the rows.
inline TExportRun RunCsvExport(QSqlDatabase db, const QString &select, qint64 rows, const QString &file)
{
    return RunExport(db, select, qv::efCSV, {}, rows, file, rows + 1);
}

} // namespace qvbench
