// JSON escaping benchmark: a long editor tab's text (SQL with quotes, backslashes,
// tabs, line breaks, non-ASCII letters and a few other control characters) escaped
// for a project file, against Qt's own JSON writer on the same text in the same run.
// Targets: no slower than Qt's writer, and linear: the cost per MB of the large text
// (32 MB, 8 in CI mode) within twice that of 1 MB and under 20 ms. Every escaped text is read back by
// Qt's JSON reader and must give the text again. Exits 1 when a target is missed,
// 2 when a check fails.
//   bench_JsonEscapeBench [megabytes]
#include "BenchSupport.h"

#include "platform/JsonEscape.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <vector>

using namespace qv;
using namespace qvbench;

namespace {

QString Text(qsizetype chars)
{
    const QString pattern = QString::fromUtf8(
        "select c.\"Name\", 'it''s \\\\ a path' as p,\tcount(*) -- per customer\r\n"
        "from \"Kunden\" c where c.ort = 'M\u00fcnchen' and c.note <> '\u4e2d\u6587\u30c6\u30b9\u30c8' \x01\x1f;\n");
    QString s;
    s.reserve(chars + pattern.size());
    while (s.size() < chars)
        s += pattern;
    s.truncate(chars);
    return s;
}

// The median of five alternating runs of each, in ms.
struct TPair {
    double Ours;
    double Peer;
};

TPair Measure(const QString &text)
{
    std::vector<double> ours, peer;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        const QString escaped = JsonEscape(text);
        ours.push_back(double(t.nsecsElapsed()) / 1e6);
        QV_BENCH_CHECK(escaped.size() >= text.size());
        t.restart();
        const QByteArray written = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        peer.push_back(double(t.nsecsElapsed()) / 1e6);
        QV_BENCH_CHECK(written.size() > text.size());
    }
    return {Median(ours), Median(peer)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TWatchdog watchdog(300);
    PrintLoad();
    const double megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : double(Size(32, 8));
    // A megabyte here is 2^20 characters, as a text of that size the editor holds.
    const QString small = Text(1024 * 1024);
    const QString large = Text(qsizetype(megabytes * 1024 * 1024));

    // The escaped text is a JSON string that reads back as the text.
    const QJsonDocument back = QJsonDocument::fromJson(("[\"" + JsonEscape(large) + "\"]").toUtf8());
    QV_BENCH_CHECK(back.isArray() && back.array().at(0).toString() == large, "the escaped text does not read back");
    const QString plain = QStringLiteral("select 1 from dual").repeated(1000);
    QV_BENCH_CHECK(JsonEscape(plain).isSharedWith(plain), "a text without escapes was copied");

    const TPair one = Measure(small), many = Measure(large);
    const double mbSmall = double(small.size()) / (1024.0 * 1024.0), mbLarge = double(large.size()) / (1024.0 * 1024.0);
    std::printf("1 MB: escape %.2f ms, Qt's writer %.2f ms\n", one.Ours, one.Peer);
    std::printf("%.0f MB: escape %.1f ms (%.2f ms per MB), Qt's writer %.1f ms\n", mbLarge, many.Ours, many.Ours / mbLarge,
                many.Peer);
    Target("escape time / Qt's JSON writer, large text", many.Ours / many.Peer, AtMost, 1.0, "ratio", Ratio);
    Target("escape ms per MB, large text / 1 MB", (many.Ours / mbLarge) / (one.Ours / mbSmall), AtMost, 2.0, "ratio", Ratio);
    Target("escape ms per MB, large text", many.Ours / mbLarge, AtMost, 20.0, "ms");
    return Finish();
}
