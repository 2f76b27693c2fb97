// Every writer of a user's file on a full file system: the write is refused
// with the system's reason, the previous file stays byte for byte, and no
// temporary or partial file is left beside it. Each writer is tried with a
// write below the file system's block size on a full disk and with one above
// it that runs out of room part way. As root the disk is a small tmpfs filled
// for real; the write-failure seam of the atomic writer gives the same failure
// everywhere else.
#include "TestSupport.h"

#include "app/recent/FileHistory.h"
#include "auth/UsersStore.h"
#include "editor/charts/ChartControl.h"
#include "editor/export/ExportRunner.h"
#include "editor/results/ResultModel.h"
#include "explorer/tools/ToolDialogHelpers.h"
#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/MemTable.h"
#include "querybuilder/documents/QBTextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/mount.h>

using namespace qv;

namespace {

const QByteArray Previous = "the previous file\n";
const QString NoSpace = QStringLiteral("No space left on device");
constexpr int BlockSize = 4096;

struct TWriterCase {
    const char *Name;
    QString Target; // the file, relative to the folder
    // Writes about `size` bytes to the file; false with the reason its caller gets.
    std::function<bool(const QString &path, int size, QString *error)> Write;
    // What the writer reads, made before the disk fills.
    std::function<void(const QString &path, int size)> Prepare = {};
};

QList<TResultField> TextField()
{
    TResultField f;
    f.FieldName = QStringLiteral("v");
    f.DataType = ftString;
    return {f};
}

QVector<TResultRow> Rows(int size)
{
    QVector<TResultRow> rows;
    for (int done = 0; done < size; done += 100)
        rows.push_back({QVariant(QString(98, QLatin1Char('r')))});
    return rows;
}

void WriteRaw(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadRaw(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A bar chart whose files grow with size: a bar and a label per 100 bytes.
std::unique_ptr<TFDChart> ChartOf(int size, TResultModel &result)
{
    TResultField label, value;
    label.FieldName = QStringLiteral("label");
    label.DataType = ftWideString;
    value.FieldName = QStringLiteral("value");
    value.DataType = ftFloat;
    result.Reset({label, value});
    QVector<TResultRow> rows;
    for (int i = 0; i * 100 < size; ++i)
        rows.push_back({QStringLiteral("category %1").arg(i), double(i * 37 % 101)});
    result.AppendRows(rows);
    TFDChartOptions o;
    o.ShowValues = true;
    o.Series << TFDChartSeries{value.FieldName, 1, 0x3080F0, true};
    auto chart = std::make_unique<TFDChart>();
    chart->resize(size < BlockSize ? 60 : 1200, size < BlockSize ? 40 : 800);
    chart->LoadFromDataSet(&result, o);
    return chart;
}

// APPDATA pointed at the folder while the users layer writes there.
struct TAppDataAt {
    explicit TAppDataAt(const QString &folder) : FOld(qgetenv("APPDATA")) { qputenv("APPDATA", folder.toLocal8Bit()); }
    ~TAppDataAt() { qputenv("APPDATA", FOld); }
    QByteArray FOld;
};

std::vector<TWriterCase> Writers()
{
    std::vector<TWriterCase> w;
    w.push_back({"WriteFileAtomically", QStringLiteral("plain.txt"), [](const QString &p, int size, QString *e) {
                     return WriteFileAtomically(p, QByteArray(size, 'x'), e);
                 }});
    w.push_back({"TAtomicFile streamed in pieces", QStringLiteral("streamed.txt"), [](const QString &p, int size, QString *e) {
                     TAtomicFile f(p);
                     bool ok = f.Open();
                     for (int done = 0; ok && done < size; done += 700)
                         ok = f.Write(QByteArray(700, 's'));
                     ok = f.Commit() && ok;
                     *e = f.errorString();
                     return ok;
                 }});
    w.push_back({"table file, favourites (TMemTable::SaveToFile)", QStringLiteral("favorite.cdc"),
                 [](const QString &p, int size, QString *e) {
                     TMemTable t({{QStringLiteral("Path"), TMemFieldType::Memo, 0}});
                     t.Append({QString(size, QLatin1Char('f'))});
                     return t.SaveToFile(p, e);
                 }});
    w.push_back({"result saved as table file (SaveTableFile)", QStringLiteral("data.bin"), [](const QString &p, int size, QString *e) {
                     const TExportOutcome out = SaveTableFile(TextField(), Rows(size), p);
                     *e = out.Error;
                     return out.Ok;
                 }});
    w.push_back({"users file (TVelmoraAuth::SaveUsers)", QStringLiteral("Velmora/users.json"),
                 [](const QString &p, int size, QString *e) {
                     TAppDataAt appData(QFileInfo(QFileInfo(p).path()).path());
                     TVelmoraAuth::Instance()->Reset();
                     const bool ok = TVelmoraAuth::Instance()->CreateUser(QString(size, QLatin1Char('u')), QStringLiteral("secret1"),
                                                                          TVelmoraRole::Admin, *e);
                     TVelmoraAuth::Instance()->Reset();
                     return ok;
                 }});
    w.push_back({"settings file (TIniFile)", QStringLiteral("Velmora/settings.ini"), [](const QString &p, int size, QString *e) {
                     TIniFile ini(p);
                     ini.SetFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                     const bool ok = ini.WriteString(QStringLiteral("AI"), QStringLiteral("Model"), QString(size, QLatin1Char('k')));
                     *e = ini.ErrorString();
                     return ok;
                 }});
    w.push_back({"export in one go (WriteExportFile)", QStringLiteral("export.json"), [](const QString &p, int size, QString *e) {
                     return WriteExportFile(p, QByteArray(size, 'j'), e);
                 }});
    w.push_back({"streamed export of cached rows (ExportRows)", QStringLiteral("rows.csv"), [](const QString &p, int size, QString *e) {
                     const TExportOutcome out = ExportRows(TextField(), Rows(size), efCSV, TExportOptions(), p);
                     *e = out.Error;
                     return out.Ok;
                 }});
    w.push_back({"streamed export of a statement (ExportStatement)", QStringLiteral("statement.csv"),
                 [](const QString &p, int size, QString *e) {
                     const QString name = QUuid::createUuid().toString();
                     TExportOutcome out;
                     {
                         QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                         db.setDatabaseName(QStringLiteral(":memory:"));
                         EXPECT_TRUE(db.open());
                         QSqlQuery q(db);
                         q.exec(QStringLiteral("CREATE TABLE t (v TEXT)"));
                         for (int done = 0; done < size; done += 100)
                             q.exec(QStringLiteral("INSERT INTO t VALUES ('%1')").arg(QString(96, QLatin1Char('q'))));
                         out = ExportStatement(db, QStringLiteral("SELECT v FROM t"), efCSV, TExportOptions(), p, nullptr, nullptr);
                     }
                     QSqlDatabase::removeDatabase(name);
                     *e = out.Error;
                     return out.Ok;
                 }});
    w.push_back({"explorer's text file (SaveUtf8BomLines)", QStringLiteral("erd.html"), [](const QString &p, int size, QString *e) {
                     return SaveUtf8BomLines(p, QString(size, QLatin1Char('h')), e);
                 }});
    w.push_back({"builder's text file (WriteBuilderTextFile)", QStringLiteral("query.qbs"), [](const QString &p, int size, QString *e) {
                     return WriteBuilderTextFile(p, QString(size, QLatin1Char('b')), e);
                 }});
    w.push_back({"history copy restored (RestoreHistoryCopy)", QStringLiteral("project.mfdproj"),
                 [](const QString &p, int, QString *e) { return RestoreHistoryCopy(p, QStringLiteral("copy-project.mfdproj"), e); },
                 [](const QString &p, int size) {
                     WriteRaw(QDir(HistoryFolderOf(p)).filePath(QStringLiteral("copy-project.mfdproj")), QByteArray(size, 'c'));
                 }});
    w.push_back({"history copy saved (SaveCopy)", QStringLiteral("notes.sql"),
                 [](const QString &p, int, QString *e) {
                     // The copy is new; the file it copies is the one that must stay whole.
                     THistoryQVKORVEN history;
                     return !history.SaveCopy(p, QDateTime::currentDateTime(), e).isEmpty();
                 },
                 [](const QString &p, int size) {
                     WriteRaw(p, Previous + QByteArray(size, 'n'));
                     QDir().mkpath(HistoryFolderOf(p));
                 }});
    w.push_back({"chart image (TFDChart::SaveToPNG)", QStringLiteral("chart.png"), [](const QString &p, int size, QString *e) {
                     TResultModel result;
                     const std::unique_ptr<TFDChart> chart = ChartOf(size, result);
                     return chart->SaveToPNG(p, e);
                 }});
    w.push_back({"chart drawing (TFDChart::SaveToSVG)", QStringLiteral("chart.svg"), [](const QString &p, int size, QString *e) {
                     TResultModel result;
                     const std::unique_ptr<TFDChart> chart = ChartOf(size, result);
                     return chart->SaveToSVG(p, e);
                 }});
    return w;
}

// The files below the folder with their bytes, the filler left out.
std::map<QString, QByteArray> Files(const QString &folder)
{
    std::map<QString, QByteArray> out;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (QFileInfo(path).fileName() != QLatin1String("filler"))
            out[QDir(folder).relativeFilePath(path)] = ReadRaw(path);
    }
    return out;
}

// How a disk runs out of room under a writer.
struct TFullDisk {
    virtual ~TFullDisk() = default;
    // A fresh, empty folder on the disk.
    virtual QString Folder() = 0;
    // From now on at most `room` more bytes fit.
    virtual void Fill(qint64 room) = 0;
    // The room is back; the folder's files stay.
    virtual void Release() = 0;
};

// A 64 KiB tmpfs, filled by a file of its own.
struct TTmpfsDisk : TFullDisk {
    QString Dir = qvtest::ScratchDir() + QStringLiteral("/tmpfs");
    bool Mounted = false;
    // Empty when mounted, else why not.
    QString Mount()
    {
        QDir().mkpath(Dir);
        if (::mount("tmpfs", QFile::encodeName(Dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
            return QString::fromLocal8Bit(strerror(errno));
        Mounted = true;
        return QString();
    }
    QString Folder() override
    {
        Unmount();
        const QString why = Mount();
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        return Dir;
    }
    void Fill(qint64 room) override
    {
        QFile f(Dir + QStringLiteral("/filler"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(BlockSize, 'f');
        while (f.write(block) == block.size()) {
        }
        // The file system hands out whole blocks: cutting the filler frees exactly room / BlockSize of them.
        if (room > 0) {
            ASSERT_TRUE(f.resize(f.size() - room));
        }
    }
    void Release() override { QFile::remove(Dir + QStringLiteral("/filler")); }
    void Unmount()
    {
        if (Mounted)
            ::umount2(QFile::encodeName(Dir).constData(), MNT_DETACH);
        Mounted = false;
    }
    ~TTmpfsDisk() override { Unmount(); }
};

// The atomic writer's seam: a folder of the scratch disk where the writer's
// writes stop after `room` bytes.
struct TSeamDisk : TFullDisk {
    QString Dir = qvtest::ScratchDir() + QStringLiteral("/seam");
    QString Folder() override
    {
        Release();
        QDir(Dir).removeRecursively();
        QDir().mkpath(Dir);
        return Dir;
    }
    void Fill(qint64 room) override { SetAtomicWriteLimitForTests(room); }
    void Release() override { SetAtomicWriteLimitForTests(-1); }
    ~TSeamDisk() override { Release(); }
};

void ExpectEveryWriterRefused(TFullDisk &disk)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    struct Fill {
        const char *Name;
        int Size;
        qint64 Room;
    };
    const Fill fills[] = {{"below the block size, full disk", 1000, 0},
                          {"above the block size, two blocks of room", 5 * BlockSize, 2 * BlockSize}};
    for (const TWriterCase &c : Writers())
        for (const Fill &f : fills) {
            SCOPED_TRACE(std::string(c.Name) + ", " + f.Name);
            const QString folder = disk.Folder();
            const QString path = QDir(folder).filePath(c.Target);
            WriteRaw(path, Previous);
            if (c.Prepare)
                c.Prepare(path, f.Size);
            const std::map<QString, QByteArray> before = Files(folder);
            disk.Fill(f.Room);
            QString error;
            const bool written = c.Write(path, f.Size, &error);
            disk.Release();
            EXPECT_FALSE(written);
            EXPECT_TRUE(error.contains(NoSpace)) << error.toStdString();
            EXPECT_EQ(Files(folder), before) << "the previous file is kept whole, nothing is left beside it";
        }
    disk.Release();
}

} // namespace

TEST(FullDisk, EveryWriterRefusesOnARealFullFileSystem)
{
    TTmpfsDisk disk;
    if (const QString why = disk.Mount(); !why.isEmpty())
        GTEST_SKIP() << "no tmpfs can be mounted here (" << why.toStdString()
                     << "); FullDisk.EveryWriterRefusesThroughTheWriteSeam covers the writers";
    ExpectEveryWriterRefused(disk);
}

TEST(FullDisk, EveryWriterRefusesThroughTheWriteSeam)
{
    TSeamDisk disk;
    ExpectEveryWriterRefused(disk);
}

// The same writers with room to spare write the whole file.
TEST(FullDisk, EveryWriterWritesWithRoom)
{
    TSeamDisk disk;
    for (const TWriterCase &c : Writers()) {
        SCOPED_TRACE(c.Name);
        const QString path = QDir(disk.Folder()).filePath(c.Target);
        WriteRaw(path, Previous);
        if (c.Prepare)
            c.Prepare(path, 5 * BlockSize);
        QString error;
        EXPECT_TRUE(c.Write(path, 5 * BlockSize, &error)) << error.toStdString();
        // Large enough to outgrow the room the full-disk case leaves.
        qint64 written = 0;
        for (const auto &[name, bytes] : Files(QFileInfo(path).path()))
            written = std::max(written, qint64(bytes.size()));
        EXPECT_GT(written, 2 * BlockSize);
    }
}
