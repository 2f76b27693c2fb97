// A streaming reader of delimited text files (CSV and separator-delimited
// TXT): RFC 4180 quoting, UTF-8 with or without byte-order mark, UTF-16 with a
// byte-order mark, and Latin-1 only for files that are not valid UTF-8.
// Fields come out as UTF-8 bytes; the file is read in chunks, so memory does
// not grow with the file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class TTextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Latin1 };

// Whole text of a file's bytes by the same rules as the reader.
QString DecodeTextBytes(const QByteArray &data, TTextEncoding *encoding = nullptr);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const char *data, qsizetype size);
// The separator of a delimited file from its first line: the most frequent of
// comma, semicolon, tab and bar outside quotes; comma when none occurs.
char DetectSeparator(std::string_view firstLine);

class TCsvReader {
public:
    explicit TCsvReader(char separator = ',') : FSeparator(separator) {}
    TCsvReader(const TCsvReader &) = delete;
    TCsvReader &operator=(const TCsvReader &) = delete;

    // separator 0: detected from the first line.
    bool Open(const QString &path, QString *error);
    // The same on bytes already in memory (tests, small files).
    void OpenData(const QByteArray &data);

    // The next record, blank lines passed over. False at the end of the file
    // and after a malformed record (Error() then tells the line and why).
    bool Next();
    int FieldCount() const { return int(FSpans.size()); }
    std::string_view Field(int i) const { return {FData.data() + FSpans[i].first, FSpans[i].second}; }
    bool FieldQuoted(int i) const { return FQuoted[i]; }
    // Physical line (from 1) on which the current record starts.
    qint64 Line() const { return FRecordLine; }
    qint64 BytesRead() const;
    qint64 TotalBytes() const { return FTotal; }
    TTextEncoding Encoding() const { return FEncoding; }
    char Separator() const { return FSeparator; }
    const QString &Error() const { return FError; }

private:
    bool Fill();
    bool AtEnd() { return FPos >= FBuf.size() && !Fill(); }
    void Prepare();

    char FSeparator;
    QFile FFile;
    bool FFromFile = false;
    bool FEof = false;
    std::string FBuf;
    size_t FPos = 0;
    qint64 FRawRead = 0;
    qint64 FTotal = 0;
    TTextEncoding FEncoding = TTextEncoding::Utf8;
    std::string FData;
    std::vector<std::pair<size_t, size_t>> FSpans;
    std::vector<bool> FQuoted;
    qint64 FLine = 1;
    qint64 FRecordLine = 0;
    QString FError;
};

} // namespace qv
