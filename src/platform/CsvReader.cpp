#include "platform/CsvReader.h"

#include <QStringDecoder>

namespace qv {

namespace {

constexpr qint64 ChunkSize = 1 << 20;

bool StartsWith(const QByteArray &d, const char *bom, int n)
{
    return d.size() >= n && memcmp(d.constData(), bom, size_t(n)) == 0;
}

// Length of the valid UTF-8 prefix; a sequence cut off by the end counts as
// valid when partialOk, so chunks can be checked one after the other.
qsizetype ValidUtf8Prefix(const unsigned char *s, qsizetype n, bool partialOk, bool *bad)
{
    qsizetype i = 0;
    *bad = false;
    while (i < n) {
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
    }
    return i;
}

void AppendLatin1AsUtf8(std::string &out, const char *s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

} // namespace

bool IsValidUtf8(const char *data, qsizetype size)
{
    bool bad = false;
    ValidUtf8Prefix(reinterpret_cast<const unsigned char *>(data), size, false, &bad);
    return !bad;
}

QString DecodeTextBytes(const QByteArray &data, TTextEncoding *encoding)
{
    TTextEncoding e;
    QString text;
    if (StartsWith(data, "\xEF\xBB\xBF", 3)) {
        const QByteArray rest = data.mid(3);
        e = IsValidUtf8(rest.constData(), rest.size()) ? TTextEncoding::Utf8Bom : TTextEncoding::Latin1;
        text = e == TTextEncoding::Latin1 ? QString::fromLatin1(data) : QString::fromUtf8(rest);
    } else if (StartsWith(data, "\xFF\xFE", 2) || StartsWith(data, "\xFE\xFF", 2)) {
        e = data.at(0) == '\xFF' ? TTextEncoding::Utf16LE : TTextEncoding::Utf16BE;
        QStringDecoder dec(e == TTextEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = dec(data.mid(2));
    } else if (IsValidUtf8(data.constData(), data.size())) {
        e = TTextEncoding::Utf8;
        text = QString::fromUtf8(data);
    } else {
        e = TTextEncoding::Latin1;
        text = QString::fromLatin1(data);
    }
    if (encoding)
        *encoding = e;
    return text;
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
    const QByteArray head = FFile.peek(4);
    if (StartsWith(head, "\xFF\xFE", 2) || StartsWith(head, "\xFE\xFF", 2)) {
        // UTF-16 is rare here: decode it whole rather than stream it.
        const QByteArray all = FFile.readAll();
        if (FFile.error() != QFileDevice::NoError) {
            if (error)
                *error = FFile.errorString();
            return false;
        }
        OpenData(all);
        FRawRead = FTotal;
        return true;
    }
    qint64 skip = StartsWith(head, "\xEF\xBB\xBF", 3) ? 3 : 0;
    // One pass to learn whether the whole file is UTF-8: Latin-1 applies to a
    // file only as a whole, never from the first bad byte on.
    FFile.seek(skip);
    QByteArray carry;
    bool bad = false;
    while (!bad) {
        QByteArray chunk = FFile.read(ChunkSize);
        if (chunk.isEmpty())
            break;
        chunk.prepend(carry);
        const qsizetype ok = ValidUtf8Prefix(reinterpret_cast<const unsigned char *>(chunk.constData()), chunk.size(), true, &bad);
        carry = chunk.mid(ok);
    }
    if (FFile.error() != QFileDevice::NoError) {
        if (error)
            *error = FFile.errorString();
        return false;
    }
    if (!carry.isEmpty())
        bad = true;
    FEncoding = bad ? TTextEncoding::Latin1 : (skip ? TTextEncoding::Utf8Bom : TTextEncoding::Utf8);
    if (bad)
        skip = 0; // the three bytes were Latin-1 text after all
    FFile.seek(skip);
    FRawRead = skip;
    Prepare();
    return true;
}

void TCsvReader::OpenData(const QByteArray &data)
{
    TTextEncoding e;
    const QString text = DecodeTextBytes(data, &e);
    FEncoding = e;
    FBuf = text.toStdString();
    FFromFile = false;
    FEof = true;
    FTotal = data.size();
    FRawRead = data.size();
    Prepare();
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
    if (!FFromFile || FEncoding == TTextEncoding::Latin1)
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
    if (chunk.isEmpty()) {
        FEof = true;
        if (FFile.error() != QFileDevice::NoError && FError.isEmpty())
            FError = FFile.errorString();
    } else {
        FRawRead += chunk.size();
        if (FEncoding == TTextEncoding::Latin1)
            AppendLatin1AsUtf8(FBuf, chunk.constData(), chunk.size());
        else
            FBuf.append(chunk.constData(), size_t(chunk.size()));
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
                        FError = QStringLiteral("Line %1: the quoted field that starts on this line is not closed").arg(FRecordLine);
                        return false;
                    }
                    const size_t q = FBuf.find('"', FPos);
                    const size_t end = q == std::string::npos ? FBuf.size() : q;
                    for (size_t i = FPos; i < end; ++i)
                        if (FBuf[i] == '\n' || (FBuf[i] == '\r' && (i + 1 >= FBuf.size() || FBuf[i + 1] != '\n')))
                            ++FLine;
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
                    size_t i = FPos;
                    while (i < n && b[i] != sep && b[i] != '\n' && b[i] != '\r')
                        ++i;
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
