#include "editor/export/ExportPgCopy.h"

#include "editor/export/ExportRunner.h"
#include "editor/exec/SQLExecStatement.h"
#include "platform/PgCopy.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

namespace qv {

namespace {

// PostgreSQL type ids this export reads from their text.
enum : quint32 {
    PgBool = 16, PgBytea = 17, PgInt8 = 20, PgInt2 = 21, PgInt4 = 23, PgFloat4 = 700, PgFloat8 = 701, PgDate = 1082,
    PgTime = 1083, PgTimestamp = 1114, PgTimestampTz = 1184, PgNumeric = 1700
};
// Types the driver reads into values other than text that this export does not rebuild.
constexpr quint32 DriverOnlyTypes[] = {24, 26, 28, 29, 702, 703, 1266};

// The Qt type the PostgreSQL driver gives a column of this type (text for every type it does not know).
QMetaType DriverMetaType(quint32 oid)
{
    switch (oid) {
    case PgBool: return QMetaType(QMetaType::Bool);
    case PgInt8: return QMetaType(QMetaType::LongLong);
    case PgInt2:
    case PgInt4: return QMetaType(QMetaType::Int);
    case PgNumeric:
    case PgFloat4:
    case PgFloat8: return QMetaType(QMetaType::Double);
    case PgDate: return QMetaType(QMetaType::QDate);
    case PgTime: return QMetaType(QMetaType::QTime);
    case PgTimestamp:
    case PgTimestampTz: return QMetaType(QMetaType::QDateTime);
    case PgBytea: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType(QMetaType::QString);
    }
}

// The length of a bytea value in the escape form the driver asks the server for.
qint64 ByteaLength(std::string_view s)
{
    if (s.size() >= 2 && s[0] == '\\' && s[1] == 'x')
        return qint64(s.size() - 2) / 2;
    qint64 n = 0;
    for (size_t i = 0; i < s.size(); ++n) {
        if (s[i] != '\\')
            i += 1;
        else if (i + 1 < s.size() && s[i + 1] == '\\')
            i += 2;
        else
            i += 4; // \ooo
    }
    return n;
}

// The value the driver gives for the text of a cell, for the cells the export does not shortcut.
QVariant DriverValue(quint32 oid, std::string_view s)
{
    const QString latin = QString::fromLatin1(s.data(), qsizetype(s.size()));
    switch (oid) {
    case PgBool: return QVariant(!s.empty() && s[0] == 't');
    case PgInt8: return QVariant(latin.toLongLong());
    case PgInt2:
    case PgInt4: return QVariant(latin.toInt());
    case PgNumeric: return QVariant(latin);
    case PgFloat4:
    case PgFloat8: {
        bool ok = false;
        const double d = QByteArray::fromRawData(s.data(), qsizetype(s.size())).toDouble(&ok);
        if (ok)
            return QVariant(d);
        if (latin.compare(QLatin1String("NaN"), Qt::CaseInsensitive) == 0)
            return QVariant(qQNaN());
        if (latin.compare(QLatin1String("Infinity"), Qt::CaseInsensitive) == 0)
            return QVariant(qInf());
        if (latin.compare(QLatin1String("-Infinity"), Qt::CaseInsensitive) == 0)
            return QVariant(-qInf());
        return QVariant();
    }
    case PgDate: return QVariant(QDate::fromString(latin, Qt::ISODate));
    case PgTime: return QVariant(QTime::fromString(latin, Qt::ISODate));
    case PgTimestamp:
    case PgTimestampTz: return QVariant(QDateTime::fromString(latin, Qt::ISODate).toLocalTime());
    case PgBytea: return QVariant(QByteArray(int(ByteaLength(s)), '\0'));
    default: return QVariant(QString::fromUtf8(s.data(), qsizetype(s.size())));
    }
}

// Two digits at p; false unless both are digits.
bool Digits(const char *p, int n, int &v)
{
    v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    return true;
}

// A date, a time of day and an offset from the text of a date, time or time stamp.
struct TParsedTime {
    QDate Date;
    int MsecOfDay = 0;
    int OffsetSeconds = 0;
};

// "HH:MM:SS[.f...]" rounded to milliseconds the way the driver's parse rounds
// (on the fourth digit); false where that would carry into the next second.
bool ParseTimeOfDay(std::string_view s, size_t &i, int &msec)
{
    int h, m, sec;
    if (s.size() < i + 8 || !Digits(&s[i], 2, h) || s[i + 2] != ':' || !Digits(&s[i + 3], 2, m) || s[i + 5] != ':' ||
        !Digits(&s[i + 6], 2, sec) || h > 23 || m > 59 || sec > 59)
        return false;
    i += 8;
    int ms = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        int digits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            if (digits < 3)
                ms = ms * 10 + (s[i] - '0');
            else if (digits == 3 && s[i] >= '5')
                ++ms;
            ++digits;
            ++i;
        }
        if (digits == 0)
            return false;
        for (int d = digits; d < 3; ++d)
            ms *= 10;
        if (ms >= 1000)
            return false;
    }
    msec = ((h * 60 + m) * 60 + sec) * 1000 + ms;
    return true;
}

bool ParseDate(std::string_view s, QDate &date)
{
    int y, m, d;
    if (s.size() < 10 || !Digits(&s[0], 4, y) || s[4] != '-' || !Digits(&s[5], 2, m) || s[7] != '-' || !Digits(&s[8], 2, d))
        return false;
    date = QDate(y, m, d);
    return date.isValid();
}

// "YYYY-MM-DD HH:MM:SS[.f][+HH[:MM]]"; false for every other form (BC, infinity, five-digit years).
bool ParseTimestamp(std::string_view s, bool withZone, TParsedTime &t)
{
    if (!ParseDate(s, t.Date) || s.size() < 19 || s[10] != ' ')
        return false;
    size_t i = 11;
    if (!ParseTimeOfDay(s, i, t.MsecOfDay))
        return false;
    if (!withZone)
        return i == s.size();
    if (i >= s.size() || (s[i] != '+' && s[i] != '-'))
        return false;
    const int sign = s[i] == '-' ? -1 : 1;
    int oh, om = 0;
    if (s.size() < i + 3 || !Digits(&s[i + 1], 2, oh))
        return false;
    i += 3;
    if (i < s.size()) {
        if (s.size() != i + 3 || s[i] != ':' || !Digits(&s[i + 1], 2, om))
            return false;
        i += 3;
    }
    t.OffsetSeconds = sign * (oh * 3600 + om * 60);
    return true;
}

constexpr qint64 MsPerDay = 86400000;

// What the export keeps of a decimal's text unchanged (as IsPlainDecimal does for the driver's text).
bool PlainDecimal(std::string_view s)
{
    if (s.empty() || s.size() > 300)
        return false;
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digits = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

class TPgCsvConverter {
public:
    explicit TPgCsvConverter(const TPgCsvPlan &plan) : FPlan(plan)
    {
        FPoint = QLocale().decimalPoint().toUtf8();
        QString timeFormat = QLocale().timeFormat(QLocale::LongFormat);
        // Milliseconds matter only where the time's format shows them.
        FTimeBySecond = !timeFormat.contains(QLatin1Char('z'));
        FCells.reserve(plan.Types.size());
    }

    bool AppendLine(std::string_view line, QByteArray &o)
    {
        const int n = int(FPlan.Types.size());
        if (!SplitPgCopyLine(line, n, FCells, FScratch))
            return false;
        for (int c = 0; c < n; ++c) {
            if (c)
                o += ',';
            Cell(o, c, FCells[size_t(c)]);
        }
        return true;
    }

private:
    void Cell(QByteArray &o, int c, const TPgCopyCell &cell)
    {
        const quint32 oid = FPlan.Types[size_t(c)];
        const TFieldType t = FPlan.Fields[c].DataType;
        if (cell.Null) {
            AppendCsvCell(o, QVariant(DriverMetaType(oid)), t, FPoint);
            return;
        }
        const std::string_view s = cell.Bytes;
        switch (oid) {
        case PgInt2:
        case PgInt4:
        case PgInt8:
            // The server writes whole numbers as the driver's value prints them.
            if (AppendCsvAsciiText(o, s.data(), qsizetype(s.size()), t))
                return;
            break;
        case PgBool:
            o += s == "t" ? QByteArrayView("\"True\"") : QByteArrayView("\"False\"");
            return;
        case PgDate: {
            QDate d;
            if (s.size() == 10 && ParseDate(s, d)) {
                o += '"';
                o += DateText(d);
                o += '"';
                return;
            }
            break;
        }
        case PgTime: {
            size_t i = 0;
            int ms = 0;
            if (ParseTimeOfDay(s, i, ms) && i == s.size()) {
                o += '"';
                o += TimeText(ms);
                o += '"';
                return;
            }
            break;
        }
        case PgTimestamp:
        case PgTimestampTz: {
            TParsedTime p;
            if (!ParseTimestamp(s, oid == PgTimestampTz, p))
                break;
            if (oid == PgTimestampTz && !ToLocal(p))
                break;
            o += '"';
            o += DateText(p.Date);
            o += ' ';
            o += TimeText(p.MsecOfDay);
            o += '"';
            return;
        }
        case PgNumeric:
            // A plain decimal is written with its digits as they are, where the point is the locale's.
            if (FPoint == "." && PlainDecimal(s)) {
                AppendCsvAsciiText(o, s.data(), qsizetype(s.size()), ftWideString);
                return;
            }
            break;
        case PgBytea:
        case PgFloat4:
        case PgFloat8:
            break;
        default:
            if (AppendCsvAsciiText(o, s.data(), qsizetype(s.size()), t))
                return;
        }
        AppendCsvCell(o, DriverValue(oid, s), t, FPoint);
    }

    // The time stamp in the program's time zone, as the driver converts it;
    // the zone is asked once per hour of time stamps, not once per value.
    bool ToLocal(TParsedTime &p)
    {
        const qint64 utc = (p.Date.toJulianDay() - FEpochDay) * MsPerDay + p.MsecOfDay - qint64(p.OffsetSeconds) * 1000;
        const qint64 hour = utc >= 0 ? utc / 3600000 : (utc - 3599999) / 3600000;
        if (hour != FZoneHour) {
            const int atStart = OffsetAt(hour * 3600000);
            const int atEnd = OffsetAt(hour * 3600000 + 3599999);
            FZoneHour = atStart == atEnd ? hour : std::numeric_limits<qint64>::min();
            FZoneOffset = atStart;
        }
        const int offset = FZoneHour == hour ? FZoneOffset : OffsetAt(utc);
        const qint64 local = utc + qint64(offset) * 1000;
        const qint64 day = local >= 0 ? local / MsPerDay : (local - MsPerDay + 1) / MsPerDay;
        p.Date = QDate::fromJulianDay(FEpochDay + day);
        p.MsecOfDay = int(local - day * MsPerDay);
        return p.Date.isValid();
    }
    static int OffsetAt(qint64 utcMs)
    {
        return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toLocalTime().offsetFromUtc();
    }

    // The cell texts of dates and times as the grid shows them, quotes doubled, made once each.
    const QByteArray &DateText(QDate d)
    {
        const qint64 jd = d.toJulianDay();
        auto it = FDates.constFind(jd);
        if (it != FDates.constEnd())
            return *it;
        if (FDates.size() > 100000)
            FDates.clear();
        return *FDates.insert(jd, Quoted(FieldAsString(QVariant(d), ftDate)));
    }
    const QByteArray &TimeText(int msecOfDay)
    {
        if (FTimeBySecond && msecOfDay >= 0 && msecOfDay < MsPerDay) {
            // A table of the day's seconds, filled as they come.
            if (FSeconds.empty())
                FSeconds.resize(86400);
            QByteArray &text = FSeconds[size_t(msecOfDay / 1000)];
            if (text.isNull())
                text = Quoted(FieldAsString(QVariant(QTime::fromMSecsSinceStartOfDay(msecOfDay / 1000 * 1000)), ftTime));
            return text;
        }
        const int key = msecOfDay;
        auto it = FTimes.constFind(key);
        if (it != FTimes.constEnd())
            return *it;
        if (FTimes.size() > 100000)
            FTimes.clear();
        return *FTimes.insert(key, Quoted(FieldAsString(QVariant(QTime::fromMSecsSinceStartOfDay(msecOfDay)), ftTime)));
    }
    static QByteArray Quoted(const QString &text)
    {
        QByteArray b = text.toUtf8();
        b.replace('"', "\"\"");
        return b;
    }

    const TPgCsvPlan &FPlan;
    QByteArray FPoint;
    bool FTimeBySecond = true;
    std::vector<TPgCopyCell> FCells;
    std::string FScratch;
    QHash<qint64, QByteArray> FDates;
    QHash<int, QByteArray> FTimes;
    std::vector<QByteArray> FSeconds;
    const qint64 FEpochDay = QDate(1970, 1, 1).toJulianDay();
    qint64 FZoneHour = std::numeric_limits<qint64>::min();
    int FZoneOffset = 0;
};

} // namespace

bool PlanPgCopyCsv(QSqlDatabase db, const QString &statement, TPgCsvPlan *plan)
{
    if (!PgCopyAvailable(db) || !IsPlainQuery(statement, sdPostgreSQL))
        return false;
    QVector<TPgColumn> columns;
    QString error;
    if (!PgDescribe(db, statement, &columns, &error) || columns.isEmpty())
        return false;
    plan->Fields.clear();
    plan->Types.clear();
    QSqlRecord rec;
    for (const TPgColumn &c : columns) {
        if (std::find(std::begin(DriverOnlyTypes), std::end(DriverOnlyTypes), c.TypeOid) != std::end(DriverOnlyTypes))
            return false;
        QSqlField f(c.Name, DriverMetaType(c.TypeOid));
        f.setSqlType(int(c.TypeOid));
        rec.append(f);
        plan->Types.push_back(c.TypeOid);
    }
    plan->Fields = FieldsFromRecord(rec, QStringLiteral("QPSQL"));
    return true;
}

bool PgCopyCsvRows(QSqlDatabase db, const QString &statement, const TPgCsvPlan &plan, TResultExportWriter &w,
                   std::atomic<qint64> *progress, const std::atomic_bool *cancel, TExportOutcome &out)
{
    TPgCsvConverter converter(plan);
    bool badLine = false;
    auto row = [&](std::string_view line) {
        QByteArray &o = w.Output();
        if (!converter.AppendLine(line, o)) {
            badLine = true;
            return false;
        }
        o += "\r\n";
        w.RowAdded();
        if ((w.RowsWritten() & 1023) == 0) {
            if (progress)
                *progress = w.RowsWritten();
            if ((cancel && cancel->load()) || w.Failed())
                return false;
        }
        return true;
    };
    QString error;
    const bool ok = PgCopyOut(db, QStringLiteral("COPY (") + CleanStatement(statement) + QStringLiteral(") TO STDOUT"), row, &error);
    out.Rows = w.RowsWritten();
    if (ok)
        return true;
    if (cancel && cancel->load())
        out.Cancelled = true;
    else if (w.Failed())
        out.Error = w.ErrorString();
    else if (badLine)
        out.Error = QStringLiteral("The server sent a row that does not fit the statement's columns");
    else
        out.Error = error;
    return false;
}

bool AppendPgCopyCsvLine(std::string_view line, const TPgCsvPlan &plan, QByteArray &out)
{
    TPgCsvConverter converter(plan);
    return converter.AppendLine(line, out);
}

} // namespace qv
