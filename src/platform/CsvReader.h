// A streaming reader of delimited text files (CSV and separator-delimited
// TXT): RFC 4180 quoting, UTF-8 with or without byte-order mark, UTF-16 with a
// byte-order mark. A file that is not valid in its encoding is refused with
// where its first bad byte is, unless the caller chose how to read it (the
// bad bytes replaced, or the file read as Windows-1252 or Latin-1): text is
// never silently re-decoded. Fields come out as UTF-8 bytes; the file is
// read in chunks, so memory does not grow with the file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The encoding a file declares with its byte-order mark, else UTF-8.
enum class TTextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE };

// How the bytes of a text file are read.
enum class TTextDecoding {
    Strict,      // in the file's encoding; a byte that is not valid in it refuses the file
    Replacing,   // in the file's encoding, each byte (UTF-16: unit) that is not valid read as U+FFFD
    Windows1252, // one character a byte, Windows-1252 (a UTF-8 byte-order mark dropped)
    Latin1,      // one character a byte, ISO 8859-1 (a UTF-8 byte-order mark dropped)
};

// What the bytes of a text file hold: its encoding, and where the first
// byte is that is not valid in it.
struct TTextEncodingCheck {
    TTextEncoding Encoding = TTextEncoding::Utf8;
    qint64 InvalidBytes = 0;      // bytes (UTF-16: units) not valid in the encoding
    qint64 MultiByteChars = 0;    // valid characters of more than one byte (UTF-8 beyond ASCII)
    qint64 FirstBadOffset = -1;   // in the file
    qint64 FirstBadLine = 0;      // from 1, as the reader counts lines
    qint64 FirstBadColumn = 0;    // byte of that line, from 1
    uchar FirstBadByte = 0;
    QByteArray FirstBadLineBytes; // that line without its line break (at most 240 bytes)
    bool Valid() const { return InvalidBytes == 0; }
};

// The text of bytes by the reader's rules; with Strict, empty when check
// finds a byte that is not valid. check (optional) gets what the bytes hold.
QString DecodeTextBytes(const QByteArray &data, TTextDecoding decoding, TTextEncodingCheck *check = nullptr);
// A line of a file in an encoding, read by a decoding (for showing a choice).
QString DecodeTextLine(const QByteArray &line, TTextEncoding encoding, TTextDecoding decoding);
// "Line 12 holds the byte 0xE9, which is not valid UTF-8": the reader's refusal.
QString EncodingProblemText(const TTextEncodingCheck &check);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const char *data, qsizetype size);
// The separator of a delimited file from its first line: the most frequent of
// comma, semicolon, tab and bar outside quotes; comma when none occurs.
char DetectSeparator(std::string_view firstLine);

class TCsvReader {
public:
    explicit TCsvReader(char separator = ',', TTextDecoding decoding = TTextDecoding::Strict);
    TCsvReader(const TCsvReader &) = delete;
    TCsvReader &operator=(const TCsvReader &) = delete;

    ~TCsvReader();

    // Strict checks the bytes as the records are read instead of the whole
    // file before the first: a bad byte then ends the reading where it is
    // met, with the same refusal. For a caller that takes back what it did
    // with the records before; the file is read once.
    void CheckWhileReading() { FCheckWhileReading = true; }
    // Strict does not check the bytes again where a strict read of this file
    // found every one valid (CheckedStamp gave stamp) and the file opened is
    // still the one it was then; a file changed since is checked as before.
    void TrustCheck(const QByteArray &stamp) { FTrusted = stamp; }
    // After Open: the file's identity (device, inode, size, modification and
    // change times) where Strict's pass over the whole file found every byte
    // valid, or the bytes were trusted by TrustCheck; empty otherwise (a pipe
    // has none).
    const QByteArray &CheckedStamp() const { return FCheckedStamp; }
    // Strict's pass over the whole file before the first record adds the
    // bytes it has checked to bytes and stops at cancel (Open then fails with
    // Cancelled), for a caller that shows it off the window's thread.
    void WatchCheck(std::atomic<qint64> *bytes, const std::atomic_bool *cancel)
    {
        FCheckBytes = bytes;
        FCheckCancel = cancel;
    }
    bool Cancelled() const { return FCancelled; }
    // separator 0: detected from the first line. False with the reason, also
    // for a file that Strict refuses (EncodingRefused, Check tell where).
    bool Open(const QString &path, QString *error);

    // The next record, blank lines passed over. False at the end of the file
    // and after a malformed record (Error() then tells the line and why).
    bool Next();
    int FieldCount() const { return int(FSpans.size()); }
    std::string_view Field(int i) const { return {FData.data() + FSpans[i].first, FSpans[i].second}; }
    bool FieldQuoted(int i) const { return FQuoted[i] != 0; }
    // Physical line (from 1) on which the current record starts.
    qint64 Line() const { return FRecordLine; }
    qint64 BytesRead() const;
    qint64 TotalBytes() const { return FTotal; }
    TTextEncoding Encoding() const { return FCheck.Encoding; }
    // What Strict's pass over the file found (other decodings read without one).
    const TTextEncodingCheck &Check() const { return FCheck; }
    bool EncodingRefused() const { return FEncodingRefused; }
    char Separator() const { return FSeparator; }
    const QString &Error() const { return FError; }

private:
    bool Fill();
    bool AtEnd() { return FPos >= FBuf.size() && !Fill(); }
    void Prepare();

    struct TReadCheck;

    char FSeparator;
    TTextDecoding FDecoding;
    bool FCheckWhileReading = false;
    std::atomic<qint64> *FCheckBytes = nullptr;
    const std::atomic_bool *FCheckCancel = nullptr;
    bool FCancelled = false;
    QByteArray FTrusted, FCheckedStamp;
    std::unique_ptr<TReadCheck> FReadCheck;
    QFile FFile;
    bool FFromFile = false;
    bool FEof = false;
    std::string FBuf;
    size_t FPos = 0;
    qint64 FRawRead = 0;
    qint64 FTotal = 0;
    TTextEncodingCheck FCheck;
    bool FEncodingRefused = false;
    QByteArray FCarry; // a UTF-8 sequence cut off by the end of a chunk
    std::string FData;
    std::vector<std::pair<size_t, size_t>> FSpans;
    std::vector<char> FQuoted; // bytes, not bits: one is added for every field
    qint64 FLine = 1;
    qint64 FRecordLine = 0;
    QString FError;
};

} // namespace qv
