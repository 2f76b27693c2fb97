#include "platform/CsvReader.h"

#include "platform/ByteScan.h"

#include <QBuffer>

#include <cstring>
#include <sys/stat.h>
#include <time.h>

namespace qv {

namespace {

constexpr qint64 ChunkSize = 1 << 20;
constexpr char Replacement[] = "\xEF\xBF\xBD";

bool StartsWith(const QByteArray &d, const char *bom, int n)
{
    return d.size() >= n && memcmp(d.constData(), bom, size_t(n)) == 0;
}

TTextEncoding EncodingOf(const QByteArray &head)
{
    if (StartsWith(head, "\xEF\xBB\xBF", 3))
        return TTextEncoding::Utf8Bom;
    if (StartsWith(head, "\xFF\xFE", 2))
        return TTextEncoding::Utf16LE;
    if (StartsWith(head, "\xFE\xFF", 2))
        return TTextEncoding::Utf16BE;
    return TTextEncoding::Utf8;
}

int BomSize(TTextEncoding e)
{
    return e == TTextEncoding::Utf8Bom ? 3 : e == TTextEncoding::Utf8 ? 0 : 2;
}

// Length of the valid UTF-8 prefix; a sequence cut off by the end counts as
// valid when partialOk, so chunks can be checked one after the other.
// multi (optional) counts the characters of more than one byte.
qsizetype ValidUtf8Prefix(const unsigned char *s, qsizetype n, bool partialOk, bool *bad, qint64 *multi = nullptr)
{
    qsizetype i = 0;
    *bad = false;
    while (i < n) {
        // Most files are ASCII: eight bytes at a time until one has its high bit set.
        for (quint64 w; n - i >= 8; i += 8) {
            std::memcpy(&w, s + i, 8);
            if (w & 0x8080808080808080ULL)
                break;
        }
        if (i == n)
            break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            *bad = true;
            return i;
        }
        for (int k = 1; k < len; ++k) {
            if (i + k >= n) {
                if (!partialOk)
                    *bad = true;
                return i;
            }
            const unsigned char t = s[i + k];
            if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) {
                *bad = true;
                return i;
            }
        }
        i += len;
        if (multi)
            ++*multi;
    }
    return i;
}

void AppendCodePoint(std::string &out, char32_t u)
{
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

// Windows-1252's characters for 0x80..0x9F; its five unassigned bytes read as Latin-1 does.
const char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendSingleByte(std::string &out, const char *s, qsizetype n, bool cp1252)
{
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80)
            out += char(c);
        else
            AppendCodePoint(out, cp1252 && c < 0xA0 ? Cp1252High[c - 0x80] : char32_t(c));
    }
}

// Appends UTF-8 bytes, each byte of a bad sequence as U+FFFD; a sequence cut
// off at the end waits in carry unless last.
void AppendUtf8Replacing(std::string &out, QByteArray &carry, QByteArray chunk, bool last)
{
    if (!carry.isEmpty()) {
        chunk.prepend(carry);
        carry.clear();
    }
    const auto *p = reinterpret_cast<const unsigned char *>(chunk.constData());
    qsizetype pos = 0;
    const qsizetype n = chunk.size();
    while (pos < n) {
        bool bad = false;
        const qsizetype ok = ValidUtf8Prefix(p + pos, n - pos, !last, &bad);
        out.append(chunk.constData() + pos, size_t(ok));
        pos += ok;
        if (!bad) {
            carry = chunk.mid(pos);
            return;
        }
        out += Replacement;
        ++pos;
    }
}

// Checks UTF-8 bytes chunk after chunk.
class TUtf8Check {
public:
    TUtf8Check(TTextEncodingCheck &check, qint64 offset) : C(check), FOffset(offset) {}

    void Feed(QByteArray chunk, bool last)
    {
        if (!FCarry.isEmpty()) {
            chunk.prepend(FCarry);
            FCarry.clear();
        }
        const auto *p = reinterpret_cast<const unsigned char *>(chunk.constData());
        const qsizetype n = chunk.size();
        qsizetype pos = 0;
        while (pos < n) {
            bool bad = false;
            pos += ValidUtf8Prefix(p + pos, n - pos, !last, &bad, &C.MultiByteChars);
            if (!bad) {
                FCarry = chunk.mid(pos);
                break;
            }
            if (C.FirstBadOffset < 0) {
                C.FirstBadOffset = FOffset + pos;
                C.FirstBadByte = p[pos];
            }
            ++C.InvalidBytes;
            ++pos;
        }
        FOffset += n - FCarry.size();
    }

private:
    TTextEncodingCheck &C;
    qint64 FOffset;
    QByteArray FCarry;
};

// UTF-16 units after the byte-order mark: unpaired surrogates are not valid.
void CheckUtf16(const QByteArray &data, TTextEncodingCheck &check)
{
    const bool le = check.Encoding == TTextEncoding::Utf16LE;
    const auto unit = [&](qsizetype i) {
        const uchar a = uchar(data[i]), b = uchar(data[i + 1]);
        return char16_t(le ? a | (b << 8) : (a << 8) | b);
    };
    const auto bad = [&](qsizetype at) {
        if (check.FirstBadOffset < 0) {
            check.FirstBadOffset = at;
            check.FirstBadByte = uchar(data[at]);
        }
        ++check.InvalidBytes;
    };
    qsizetype i = 2;
    for (; i + 1 < data.size(); i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < data.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            i += 2;
            ++check.MultiByteChars;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            bad(i);
        } else if (u >= 0x80) {
            ++check.MultiByteChars;
        }
    }
    if (i < data.size())
        bad(i); // half a unit at the end
}

// The line of the first bad byte, counted as the reader counts lines (a line
// feed, a carriage return and both together each end one), its column and bytes.
void LocateFirstBad(QIODevice &in, qint64 start, TTextEncodingCheck &check)
{
    if (check.FirstBadOffset < 0 || !in.seek(start))
        return;
    const int width = check.Encoding == TTextEncoding::Utf16LE || check.Encoding == TTextEncoding::Utf16BE ? 2 : 1;
    const int low = check.Encoding == TTextEncoding::Utf16BE ? 1 : 0; // where the unit's ASCII byte is
    qint64 line = 1, lineStart = start, at = start;
    bool cr = false;
    while (at < check.FirstBadOffset) {
        const QByteArray chunk = in.read(qMin<qint64>(ChunkSize, check.FirstBadOffset - at));
        if (chunk.isEmpty())
            return;
        for (qsizetype i = 0; i + width <= chunk.size(); i += width) {
            const char c = chunk[i + low];
            const bool ascii = width == 1 || chunk[i + 1 - low] == 0;
            if (ascii && c == '\n') {
                if (!cr)
                    ++line;
                lineStart = at + i + width;
                cr = false;
            } else if (ascii && c == '\r') {
                ++line;
                lineStart = at + i + width;
                cr = true;
            } else {
                cr = false;
            }
        }
        at += chunk.size();
    }
    check.FirstBadLine = line;
    check.FirstBadColumn = (check.FirstBadOffset - lineStart) / width + 1;
    if (!in.seek(lineStart))
        return;
    QByteArray bytes = in.read(240);
    for (qsizetype i = 0; i + width <= bytes.size(); i += width) {
        const char c = bytes[i + low];
        if ((width == 1 || bytes[i + 1 - low] == 0) && (c == '\n' || c == '\r')) {
            bytes.truncate(i);
            break;
        }
    }
    check.FirstBadLineBytes = bytes;
}

// Appends bytes after any byte-order mark to out as UTF-8 by the decoding;
// the last call of a text sets last.
void DecodeInto(std::string &out, QByteArray &carry, const QByteArray &chunk, TTextDecoding decoding, bool last)
{
    switch (decoding) {
    case TTextDecoding::Strict: out.append(chunk.constData(), size_t(chunk.size())); break;
    case TTextDecoding::Replacing: AppendUtf8Replacing(out, carry, chunk, last); break;
    case TTextDecoding::Windows1252: AppendSingleByte(out, chunk.constData(), chunk.size(), true); break;
    case TTextDecoding::Latin1: AppendSingleByte(out, chunk.constData(), chunk.size(), false); break;
    }
}

// UTF-16 units as text, an unpaired surrogate and half a unit at the end as U+FFFD.
QString DecodeUtf16(const QByteArray &units, bool le)
{
    QString out;
    out.reserve(units.size() / 2 + 1);
    const auto unit = [&](qsizetype i) {
        const uchar a = uchar(units[i]), b = uchar(units[i + 1]);
        return char16_t(le ? a | (b << 8) : (a << 8) | b);
    };
    qsizetype i = 0;
    for (; i + 1 < units.size(); i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < units.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            out += QChar(u);
            out += QChar(unit(i + 2));
            i += 2;
        } else {
            out += u >= 0xD800 && u <= 0xDFFF ? QChar(QChar::ReplacementCharacter) : QChar(u);
        }
    }
    if (i < units.size())
        out += QChar(QChar::ReplacementCharacter);
    return out;
}

// The identity of an open regular file: where it lies and when its bytes
// last changed; empty for anything else, and for a file changed in the last
// two seconds: a file system keeps its times in steps (up to two seconds),
// so a change within the same step would leave the same times.
QByteArray OpenFileStamp(int handle)
{
    struct stat st;
    if (handle < 0 || fstat(handle, &st) != 0 || !S_ISREG(st.st_mode))
        return QByteArray();
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || st.st_ctim.tv_sec > now.tv_sec - 2 || st.st_mtim.tv_sec > now.tv_sec - 2)
        return QByteArray();
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':' +
           QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ':' + QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
}

} // namespace

// Strict's check of a file read once: the bytes are checked chunk by chunk
// as they are read, and the lines counted on the way as LocateFirstBad counts
// them, so the refusal names the line of the first bad byte without a second
// read (the file may be a pipe).
struct TCsvReader::TReadCheck {
    TReadCheck(TTextEncodingCheck &check, qint64 start) : C(check), Scan(check, start), At(start), LineStart(start) {}

    // False once a bad byte was found; C then tells where.
    bool Feed(const QByteArray &chunk, bool last)
    {
        Scan.Feed(chunk, last);
        const qint64 size = chunk.size();
        const qint64 end = C.FirstBadOffset >= 0 ? std::min(C.FirstBadOffset, At + size) : At + size;
        const char *p = chunk.constData();
        const qint64 n = end - At;
        const char *nl = nullptr, *cr = nullptr; // the next of each, looked for again once passed
        bool noNl = false, noCr = false;
        for (qint64 i = 0; i < n;) {
            if (!noNl && (!nl || nl < p + i))
                noNl = !(nl = static_cast<const char *>(std::memchr(p + i, '\n', size_t(n - i))));
            if (!noCr && (!cr || cr < p + i))
                noCr = !(cr = static_cast<const char *>(std::memchr(p + i, '\r', size_t(n - i))));
            const char *next = noNl ? (noCr ? nullptr : cr) : noCr ? nl : std::min(nl, cr);
            if (!next)
                break;
            const qint64 k = next - p;
            // A line feed right after a carriage return ends no further line.
            if (*next == '\r' || !(k > 0 ? p[k - 1] == '\r' : Cr))
                ++Line;
            LineStart = At + k + 1;
            i = k + 1;
        }
        if (n > 0)
            Cr = p[n - 1] == '\r';
        if (C.FirstBadOffset < 0 || C.FirstBadOffset >= At + size) {
            // The head of the line the next chunk continues.
            if (LineStart >= At)
                Head = chunk.mid(LineStart - At, 240);
            else if (Head.size() < 240)
                Head += chunk.left(240 - Head.size());
            At += size;
            return true;
        }
        C.FirstBadLine = Line;
        C.FirstBadColumn = C.FirstBadOffset - LineStart + 1;
        QByteArray bytes = LineStart >= At ? chunk.mid(LineStart - At, 240) : (Head + chunk).left(240);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n' || bytes[i] == '\r') {
                bytes.truncate(i);
                break;
            }
        }
        C.FirstBadLineBytes = bytes;
        return false;
    }

    TTextEncodingCheck &C;
    TUtf8Check Scan;
    qint64 At;                // the file offset of the next chunk
    qint64 Line = 1;
    qint64 LineStart;
    bool Cr = false;          // the last byte counted was a carriage return
    QByteArray Head;          // the first bytes of the line at LineStart
};

TCsvReader::TCsvReader(char separator, TTextDecoding decoding) : FSeparator(separator), FDecoding(decoding) {}

TCsvReader::~TCsvReader() = default;

bool IsValidUtf8(const char *data, qsizetype size)
{
    bool bad = false;
    ValidUtf8Prefix(reinterpret_cast<const unsigned char *>(data), size, false, &bad);
    return !bad;
}

QString DecodeTextBytes(const QByteArray &data, TTextDecoding decoding, TTextEncodingCheck *check)
{
    TTextEncodingCheck c;
    c.Encoding = EncodingOf(data);
    const int bom = BomSize(c.Encoding);
    const bool utf16 = c.Encoding == TTextEncoding::Utf16LE || c.Encoding == TTextEncoding::Utf16BE;
    if (decoding == TTextDecoding::Strict || check) {
        if (utf16) {
            CheckUtf16(data, c);
        } else {
            TUtf8Check scan(c, bom);
            scan.Feed(data.mid(bom), true);
        }
        QBuffer buffer(const_cast<QByteArray *>(&data));
        buffer.open(QIODevice::ReadOnly);
        LocateFirstBad(buffer, bom, c);
    }
    if (check)
        *check = c;
    if (decoding == TTextDecoding::Strict && !c.Valid())
        return QString();
    if (utf16)
        return DecodeUtf16(data.mid(2), c.Encoding == TTextEncoding::Utf16LE);
    std::string out;
    QByteArray carry;
    DecodeInto(out, carry, data.mid(bom), decoding, true);
    return QString::fromStdString(out);
}

QString DecodeTextLine(const QByteArray &line, TTextEncoding encoding, TTextDecoding decoding)
{
    if (encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE)
        return DecodeUtf16(line, encoding == TTextEncoding::Utf16LE);
    std::string out;
    QByteArray carry;
    DecodeInto(out, carry, line, decoding == TTextDecoding::Strict ? TTextDecoding::Replacing : decoding, true);
    return QString::fromStdString(out);
}

QString EncodingProblemText(const TTextEncodingCheck &check)
{
    const bool utf16 = check.Encoding == TTextEncoding::Utf16LE || check.Encoding == TTextEncoding::Utf16BE;
    return QStringLiteral("Line %1 holds the byte 0x%2 (byte %3 of the line), which is not valid %4; the file's encoding must be chosen")
        .arg(check.FirstBadLine)
        .arg(check.FirstBadByte, 2, 16, QLatin1Char('0'))
        .arg(check.FirstBadColumn)
        .arg(utf16 ? QStringLiteral("UTF-16") : QStringLiteral("UTF-8"));
}

char DetectSeparator(std::string_view line)
{
    static const char candidates[] = {',', ';', '\t', '|'};
    int counts[4] = {0, 0, 0, 0};
    bool inQuotes = false;
    for (char c : line) {
        if (c == '"')
            inQuotes = !inQuotes;
        else if (c == '\n' || c == '\r')
            break;
        else if (!inQuotes)
            for (int k = 0; k < 4; ++k)
                counts[k] += c == candidates[k];
    }
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (counts[k] > counts[best])
            best = k;
    return candidates[best];
}

bool TCsvReader::Open(const QString &path, QString *error)
{
    FFile.setFileName(path);
    if (!FFile.open(QIODevice::ReadOnly)) {
        if (error)
            *error = FFile.errorString();
        return false;
    }
    FFromFile = true;
    FTotal = FFile.size();
    FCheck = TTextEncodingCheck();
    FCheckedStamp.clear();
    FCancelled = false;
    const QByteArray stamp = OpenFileStamp(FFile.handle());
    FCheck.Encoding = EncodingOf(FFile.peek(4));
    if (FCheck.Encoding == TTextEncoding::Utf16LE || FCheck.Encoding == TTextEncoding::Utf16BE) {
        // UTF-16 is rare here: decode it whole rather than stream it.
        const QByteArray all = FFile.readAll();
        if (FFile.error() != QFileDevice::NoError) {
            if (error)
                *error = FFile.errorString();
            return false;
        }
        const QString text = DecodeTextBytes(all, FDecoding, &FCheck);
        if (FDecoding == TTextDecoding::Strict && !FCheck.Valid()) {
            FEncodingRefused = true;
            if (error)
                *error = EncodingProblemText(FCheck);
            return false;
        }
        FBuf = text.toStdString();
        FFromFile = false;
        FEof = true;
        FRawRead = FTotal;
        Prepare();
        return true;
    }
    const qint64 skip = BomSize(FCheck.Encoding);
    FReadCheck.reset();
    if (FDecoding == TTextDecoding::Strict && !stamp.isEmpty() && stamp == FTrusted) {
        FCheckedStamp = stamp; // checked when it was read before, and unchanged since
    } else if (FDecoding == TTextDecoding::Strict && FCheckWhileReading) {
        FReadCheck = std::make_unique<TReadCheck>(FCheck, skip);
    } else if (FDecoding == TTextDecoding::Strict) {
        // One pass over the whole file before any row: a file with a byte
        // that is not UTF-8 anywhere is refused before the caller stores a row.
        FFile.seek(skip);
        TUtf8Check scan(FCheck, skip);
        for (;;) {
            if (FCheckCancel && FCheckCancel->load()) {
                FCancelled = true;
                if (error)
                    *error = QStringLiteral("cancelled");
                return false;
            }
            const QByteArray chunk = FFile.read(ChunkSize);
            scan.Feed(chunk, chunk.isEmpty());
            if (FCheckBytes)
                *FCheckBytes += chunk.size();
            if (chunk.isEmpty())
                break;
        }
        if (FFile.error() != QFileDevice::NoError) {
            if (error)
                *error = FFile.errorString();
            return false;
        }
        if (!FCheck.Valid()) {
            LocateFirstBad(FFile, skip, FCheck);
            FEncodingRefused = true;
            if (error)
                *error = EncodingProblemText(FCheck);
            return false;
        }
        FCheckedStamp = stamp;
    }
    FFile.seek(skip);
    FRawRead = skip;
    Prepare();
    return true;
}

void TCsvReader::Prepare()
{
    FPos = 0;
    FLine = 1;
    if (FSeparator == 0) {
        Fill();
        const size_t nl = FBuf.find('\n');
        FSeparator = DetectSeparator(std::string_view(FBuf).substr(0, nl));
    }
}

qint64 TCsvReader::BytesRead() const
{
    // Decoded text is longer than its bytes: the bytes taken from the file then tell.
    if (!FFromFile || FDecoding != TTextDecoding::Strict)
        return qMin(FRawRead, FTotal);
    return FRawRead - qint64(FBuf.size() - FPos);
}

bool TCsvReader::Fill()
{
    if (!FFromFile || FEof)
        return FPos < FBuf.size();
    FBuf.erase(0, FPos);
    FPos = 0;
    const QByteArray chunk = FFile.read(ChunkSize);
    if (FReadCheck && !FReadCheck->Feed(chunk, chunk.isEmpty())) {
        FEof = true;
        FEncodingRefused = true;
        FError = EncodingProblemText(FCheck);
        return false;
    }
    if (chunk.isEmpty()) {
        FEof = true;
        if (FFile.error() != QFileDevice::NoError && FError.isEmpty())
            FError = FFile.errorString();
        DecodeInto(FBuf, FCarry, QByteArray(), FDecoding, true);
    } else {
        FRawRead += chunk.size();
        DecodeInto(FBuf, FCarry, chunk, FDecoding, false);
    }
    return FPos < FBuf.size();
}

bool TCsvReader::Next()
{
    const char sep = FSeparator;
    for (;;) {
        FSpans.clear();
        FQuoted.clear();
        FData.clear();
        if (!FError.isEmpty() || AtEnd())
            return false;
        FRecordLine = FLine;
        for (;;) {
            const size_t start = FData.size();
            bool quoted = false;
            if (!AtEnd() && FBuf[FPos] == '"') {
                quoted = true;
                ++FPos;
                for (;;) {
                    if (AtEnd()) {
                        if (FError.isEmpty()) // not a refused byte that ended the reading
                            FError = QStringLiteral("Line %1: the quoted field that starts on this line is not closed").arg(FRecordLine);
                        return false;
                    }
                    const size_t q = FBuf.find('"', FPos);
                    const size_t end = q == std::string::npos ? FBuf.size() : q;
                    const char *const b = FBuf.data();
                    for (const char *at = FindFirstOf(b + FPos, b + end, '\n', '\r'); at < b + end;
                         at = FindFirstOf(at + 1, b + end, '\n', '\r')) {
                        const size_t i = size_t(at - b);
                        if (*at == '\n' || i + 1 >= FBuf.size() || FBuf[i + 1] != '\n')
                            ++FLine;
                    }
                    FData.append(FBuf, FPos, end - FPos);
                    FPos = end;
                    if (q == std::string::npos)
                        continue;
                    ++FPos;
                    if (AtEnd())
                        break;
                    if (FBuf[FPos] == '"') {
                        FData += '"';
                        ++FPos;
                        continue;
                    }
                    break;
                }
                if (!AtEnd()) {
                    const char c = FBuf[FPos];
                    if (c != sep && c != '\r' && c != '\n') {
                        FError = QStringLiteral("Line %1: unexpected text after the closing quote of a field").arg(FLine);
                        return false;
                    }
                }
            } else {
                while (!AtEnd()) {
                    const char *b = FBuf.data();
                    const size_t n = FBuf.size();
                    const size_t i = size_t(FindFirstOf(b + FPos, b + n, sep, '\n', '\r') - b);
                    FData.append(b + FPos, i - FPos);
                    FPos = i;
                    if (i < n)
                        break;
                }
            }
            FSpans.emplace_back(start, FData.size() - start);
            FQuoted.push_back(quoted);
            if (AtEnd())
                break;
            const char c = FBuf[FPos++];
            if (c == sep) {
                if (AtEnd()) { // a separator at the very end still ends an empty last field
                    FSpans.emplace_back(FData.size(), 0);
                    FQuoted.push_back(false);
                    break;
                }
                continue;
            }
            if (c == '\r' && !AtEnd() && FBuf[FPos] == '\n')
                ++FPos;
            ++FLine;
            break;
        }
        if (!FError.isEmpty())
            return false;
        // A line of blanks only is no record.
        if (FSpans.size() == 1 && !FQuoted[0]) {
            bool blank = true;
            for (char ch : FData)
                blank = blank && static_cast<unsigned char>(ch) <= ' ';
            if (blank)
                continue;
        }
        return true;
    }
}

} // namespace qv
