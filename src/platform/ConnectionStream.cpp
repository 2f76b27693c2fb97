/*
 * Sends a statement over the Qt driver's own MySQL connection and hands its rows out one at a time
 * without buffering the whole result. Start sends the text, opens the result and turns the
 * library's column descriptions into Qt fields; Next then moves to a row, whose cells IsNull,
 * Bytes and Value read. The connection, result and row pointers are shared by these methods, and a
 * null one means nothing is open there. Close drains what the server still has to send, so it must
 * run before the connection takes another statement; Start and the destructor call it themselves.
 */
#include "platform/ConnectionStream.h"

#include "platform/ConnectionNative.h"
#include "platform/EngineText.h"
#include "platform/MyClient.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace qv {

namespace {

// Type ids and flags of the client protocol.
enum : int {
    MyDecimal = 0, MyTiny = 1, MyShort = 2, MyLong = 3, MyFloat = 4, MyDouble = 5, MyTimestamp = 7, MyLongLong = 8,
    MyInt24 = 9, MyDate = 10, MyTime = 11, MyDateTime = 12, MyYear = 13, MyBit = 16, MyJson = 245, MyNewDecimal = 246,
    MyEnum = 247, MySet = 248, MyTinyBlob = 249, MyMediumBlob = 250, MyLongBlob = 251, MyBlob = 252, MyVarString = 253,
    MyString = 254, MyGeometry = 255
};
constexpr unsigned MyNotNullFlag = 1, MyUnsignedFlag = 32, MyAutoIncrementFlag = 512;

// The Qt type of a column, as the MySQL driver types its field (text of a
// binary collation is text all the same: only the binary character set holds bytes).
QMetaType MyQtType(int type, unsigned flags, unsigned charset)
{
    // Flags are single bits that add up: 33 is 32 + 1, unsigned and NOT NULL, so a MyLong column
    // with it becomes UInt.
    const bool isUnsigned = flags & MyUnsignedFlag;
    switch (type) {
    case MyTiny: return QMetaType(isUnsigned ? QMetaType::UChar : QMetaType::Char);
    case MyShort: return QMetaType(isUnsigned ? QMetaType::UShort : QMetaType::Short);
    case MyLong:
    case MyInt24: return QMetaType(isUnsigned ? QMetaType::UInt : QMetaType::Int);
    case MyYear: return QMetaType(QMetaType::Int);
    case MyLongLong: return QMetaType(isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong);
    case MyFloat:
    case MyDouble:
    case MyDecimal:
    case MyNewDecimal: return QMetaType(QMetaType::Double);
    case MyDate: return QMetaType(QMetaType::QDate);
    case MyTime: return QMetaType(QMetaType::QTime);
    case MyDateTime:
    case MyTimestamp: return QMetaType(QMetaType::QDateTime);
    case MyBit: return QMetaType(QMetaType::ULongLong);
    case MyString:
    case MyVarString:
    case MyBlob:
    case MyTinyBlob:
    case MyMediumBlob:
    case MyLongBlob:
    case MyGeometry:
    case MyJson:
        // Asks the same MyTextCell as MyTextValue does, so the declared type and the cell values
        // agree on what counts as bytes.
        return QMetaType(MyTextCell(type, flags, charset) == TTextCell::Bytes ? QMetaType::QByteArray : QMetaType::QString);
    default: return QMetaType(QMetaType::QString);
    }
}

QString Utf8(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

QVariant MyTextValue(const TStreamColumn &column, const char *data, qsizetype size)
{
    // A null pointer stands for SQL NULL and gives a null value that still carries the column's
    // type; an empty text has a pointer and size 0.
    if (!data)
        return QVariant(column.Field.metaType());
    return TextCellValue(QByteArrayView(data, size), MyTextCell(column.EngineType, column.Flags, unsigned(column.CharsetNr)));
}

TMyResultStream::~TMyResultStream()
{
    // Close still talks to the server through the driver's handle, so the stream must be destroyed
    // before the connection closes.
    Close();
}

bool TMyResultStream::Available(const QSqlDatabase &db)
{
    return NativeHandle(db, "MYSQL*") && MyClient().StreamOk();
}

bool TMyResultStream::Start(const QSqlDatabase &db, const QString &sql, QString *error)
{
    Close();
    FColumns.clear();
    FError.clear();
    const TMyClient &my = MyClient();
    FConn = NativeHandle(db, "MYSQL*");
    if (!FConn || !my.StreamOk()) {
        FConn = nullptr;
        *error = QStringLiteral("The MySQL client library offers no unbuffered read");
        return false;
    }
    // The length sent counts UTF-8 bytes, not characters: "é" is one QChar but two bytes.
    const QByteArray text = sql.toUtf8();
    if (my.RealQuery(FConn, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        *error = Utf8(my.Error(FConn)).trimmed();
        // With no handle kept, a later Close has nothing to drain.
        FConn = nullptr;
        return false;
    }
    FResult = my.UseResult(FConn);
    if (!FResult) {
        // A null result means either a statement without rows or a failure; a field count other
        // than zero says columns were due, so it is a failure.
        if (my.FieldCount(FConn) != 0) {
            *error = Utf8(my.Error(FConn)).trimmed();
            FConn = nullptr;
            return false;
        }
        // A statement without rows: done already.
        Close();
        return true;
    }
    const unsigned n = my.NumFields(FResult);
    for (unsigned i = 0; i < n; ++i) {
        const TMyField *f = my.FetchFieldDirect(FResult, i);
        if (!f) {
            *error = QStringLiteral("The MySQL client library described no column %1").arg(i + 1);
            Close();
            return false;
        }
        TStreamColumn c;
        // Utf8 copies the names, so the columns stay readable after the result is freed.
        c.Field = QSqlField(Utf8(f->Name), MyQtType(f->Type, f->Flags, f->CharsetNr), Utf8(f->Table));
        c.Field.setRequired(f->Flags & MyNotNullFlag);
        c.Field.setLength(int(f->Length));
        c.Field.setPrecision(int(f->Decimals));
        c.Field.setSqlType(f->Type);
        c.Field.setAutoValue(f->Flags & MyAutoIncrementFlag);
        c.Schema = Utf8(f->Db);
        c.OrgTable = Utf8(f->OrgTable);
        c.OrgColumn = c.OrgTable.isEmpty() ? QString() : Utf8(f->OrgName);
        c.EngineType = f->Type;
        c.Flags = f->Flags;
        c.CharsetNr = int(f->CharsetNr);
        FColumns << c;
    }
    return true;
}

bool TMyResultStream::Next()
{
    if (!FResult)
        return false;
    const TMyClient &my = MyClient();
    FRow = my.FetchRow(FResult);
    if (!FRow) {
        // A null row means the end or an error alike; only the error number, then the end mark,
        // tell them apart.
        if (my.Errno(FConn) != 0)
            FError = Utf8(my.Error(FConn)).trimmed();
        else if (my.Eof && !my.Eof(FResult))
            // The client library dropped the rest, as it does for another statement sent meanwhile.
            FError = QStringLiteral("The result was dropped before its end");
        FLengths = nullptr;
        return false;
    }
    FLengths = my.FetchLengths(FResult);
    return FLengths != nullptr;
}

bool TMyResultStream::IsNull(int column) const
{
    return !FRow || !FRow[column];
}

std::string_view TMyResultStream::Bytes(int column) const
{
    if (IsNull(column))
        return {};
    // The view points into the client library's row and holds only until the next Next or Close.
    return std::string_view(FRow[column], size_t(FLengths[column]));
}

QVariant TMyResultStream::Value(int column) const
{
    const std::string_view b = Bytes(column);
    return MyTextValue(FColumns[column], IsNull(column) ? nullptr : b.data(), qsizetype(b.size()));
}

void TMyResultStream::Close()
{
    const TMyClient &my = MyClient();
    if (FResult) {
        // Freeing an unbuffered result reads and drops the rows still on the way.
        my.FreeResult(FResult);
        FResult = nullptr;
    }
    if (FConn) {
        // A call or a multiple statement can leave further results; each is stored and freed, one
        // without rows gives null, and a failing step ends the loop.
        while (my.MoreResults(FConn) && my.NextResult(FConn) == 0)
            if (void *extra = my.StoreResult(FConn))
                my.FreeResult(extra);
    }
    FConn = nullptr;
    FRow = nullptr;
    FLengths = nullptr;
}

} // namespace qv
