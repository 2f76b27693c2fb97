// Local data files of any bytes: CSV, TXT with a separator, JSON arrays and
// table files, read to the end as a local-data connection reads them. The
// first byte picks the kind and the options, the second how text is decoded.
// A file refused for its encoding says where; every text read is UTF-8.
#include "FuzzSupport.h"
#include "explorer/localdata/LocalDataReaders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qv;

namespace {

// A strict read that checks as it goes refuses a file for its encoding as the
// check of the whole file does, or first for a record it could not read.
void SameRefusal(const QString &path, const TLocalReadOptions &options, const TLocalRowSource &read)
{
    if (!options.CheckWhileReading || options.Decoding != TTextDecoding::Strict || LocalFileKindForPath(path) != TLocalFileKind::Delimited)
        return;
    TLocalReadOptions whole = options;
    whole.CheckWhileReading = false;
    QString error;
    const std::unique_ptr<TLocalRowSource> check = MakeLocalRowSource(path, whole, &error);
    const bool refused = check && !check->Open() && check->EncodingRefused();
    if (read.EncodingRefused() ? !refused || check->Error() != read.Error() : refused && read.Error().isEmpty())
        qvfuzz::Fail("a check while reading that refuses otherwise than the whole file's", read.Error());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const char *const Names[] = {"in.csv", "in.txt", "in.json", "in.qvt"};
    static const char Separators[] = {0, ',', ';', '\t', '|', ' ', 'x', '"'};
    const uint8_t pick = qvfuzz::TakeByte(data, size);
    const uint8_t how = qvfuzz::TakeByte(data, size);
    const QString path = dir.filePath(QLatin1String(Names[pick & 3]));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qvfuzz::Fail("the input file cannot be written", path);
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TLocalReadOptions options;
    options.Separator = Separators[(pick >> 2) & 7];
    options.EmptyAsNull = (pick & 0x20) != 0;
    options.TypeSampleRows = (pick & 0x40) ? 2 : 1000;
    options.Decoding = TTextDecoding(how & 3);
    // A strict read checking as it goes must refuse where the whole file's check does.
    options.CheckWhileReading = (how & 4) != 0;
    QString error;
    const std::unique_ptr<TLocalRowSource> source = MakeLocalRowSource(path, options, &error);
    if (!source)
        return 0;
    if (!source->Open()) {
        if (source->Error().isEmpty())
            qvfuzz::Fail("a file that does not open without a reason");
        const TTextEncodingCheck &c = source->EncodingCheck();
        if (source->EncodingRefused() &&
            (options.Decoding != TTextDecoding::Strict || c.Valid() || c.FirstBadLine < 1 || c.FirstBadOffset < 0 || c.FirstBadOffset >= qint64(size)))
            qvfuzz::Fail("a refusal for the encoding that does not say where", source->Error());
        SameRefusal(path, options, *source);
        return 0;
    }
    const size_t columns = source->Columns().size();
    while (source->Next()) {
        if (source->Cells().size() != columns)
            qvfuzz::Fail("a row with another number of cells than columns");
        for (const TLocalCell &c : source->Cells()) {
            if (c.Kind == TLocalCell::Text && !IsValidUtf8(c.Bytes.data(), qsizetype(c.Bytes.size())))
                qvfuzz::Fail("a text that is not UTF-8", QString::fromLatin1(c.Bytes.data(), qsizetype(c.Bytes.size())));
            (void)LocalCellText(c);
        }
        (void)source->Position();
    }
    SameRefusal(path, options, *source);
    return 0;
}
