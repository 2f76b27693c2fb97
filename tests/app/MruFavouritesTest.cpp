// The recent-files section's bytes, the favourites file and the main
// window's close question.
#include "app/MainWindow.h"
#include "app/home/RecentProjectList.h"
#include "app/recent/RecentFiles.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "TestSupport.h"

#include "editor/sql/RecoveryFiles.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Opened without text mode, so "\r\n" stays as it is for the byte comparisons. A file that cannot
// be opened gives the same empty array as an empty file.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders and replaces whatever the file held, so it serves both to create a
// project file and to plant a damaged favourites file.
void Touch(const QString &path, const QByteArray &data = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Keeps the order of Entries(), which the tests compare as the order of the list, newest first.
QStringList Paths(const TMRUQV &m)
{
    QStringList out;
    for (const THomeListItem &e : m.Entries())
        out << e.Text0;
    return out;
}

// Answers dialogs in place of a user for as long as it lives. The hook holds this object's
// address, so the destructor takes it off again. Two of these at once would not work: the second
// replaces the first's hook, and whichever ends first removes it.
struct TDialogAnswers {
    TDialogAnswers() { SetDialogHook([this](const TDialogRequest &r) { return Answer(r); }); }
    ~TDialogAnswers() { SetDialogHook(nullptr); }
    TDialogAnswer Answer(const TDialogRequest &r)
    {
        // Recorded before the answer is given, so Requests.back() is the latest question asked.
        Requests.push_back(r);
        return {Button, {}};
    }
    // Read at each request, so a test can change the answer between two steps.
    QMessageBox::StandardButton Button = QMessageBox::Ok;
    std::vector<TDialogRequest> Requests;
};

} // namespace

TEST(RecentFiles, SaveWritesExactBytesAndKeepsAmpersands)
{
    const QString ini = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("mru.ini"));
    {
        TMRUQV m;
        m.FileIni = ini;
        m.MaxFile = 3;
        m.Add(QStringLiteral("/p/R&D.mfdproj"), {}, {}, {}, {});
        // The second and fourth arguments are filled and the others left empty, to show that each
        // detail keeps its own position.
        m.Add(QStringLiteral("/p/b.mfdproj"), QStringLiteral("db1"), {}, QStringLiteral("db2"), {});
        ASSERT_TRUE(m.Save());
    } // waits for the background save
    // The newest entry is key 1, an empty detail is written as a single space, and MaxFile = 3
    // gives a third key, left empty, for only two entries.
    EXPECT_EQ(ReadAll(ini), QByteArray("[MRUList]\r\n1=/p/b.mfdproj;db1; ;db2; ;\r\n2=/p/R&D.mfdproj; ; ; ; ;\r\n"
                                       "3=\r\n\r\n"));

    TMRUQV again;
    again.FileIni = ini;
    again.MaxFile = 3;
    QMenu menu;
    // The menu is set before Load, and the loaded entries then appear in it as actions.
    again.SetRadice(&menu);
    again.Load();
    EXPECT_EQ(Paths(again), (QStringList{QStringLiteral("/p/b.mfdproj"), QStringLiteral("/p/R&D.mfdproj")}));
    const THomeListItem *e = again.FindEntry(QStringLiteral("/p/R&D.mfdproj"));
    ASSERT_TRUE(e);
    // The space written for an empty detail is read back as a space, not as an empty string.
    EXPECT_EQ(e->Text1, QStringLiteral(" "));
    EXPECT_FALSE(e->Flag); // no such file
    ASSERT_EQ(menu.actions().size(), 2);
    // Qt takes a single '&' in a menu text as the shortcut mark, so the menu doubles it while the
    // entry's path keeps one.
    EXPECT_EQ(menu.actions().at(1)->text(), QStringLiteral("/p/R&&D.mfdproj"));
    EXPECT_FALSE(menu.actions().at(1)->isEnabled());

    // Picking an item reports its path, moves it to the top and rewrites the section.
    QString picked;
    again.OnClickItemFile = [&](QObject *, const QString &p) { picked = p; };
    again.MenuItemClick(menu.actions().at(1));
    EXPECT_EQ(picked, QStringLiteral("/p/R&D.mfdproj"));
    // Save is not called here: the click alone has to bring the new order into the file. The
    // details db1 and db2 move down with their path.
    EXPECT_TRUE(ReadAll(ini).startsWith("[MRUList]\r\n1=/p/R&D.mfdproj; ; ; ; ;\r\n2=/p/b.mfdproj;db1; ;db2; ;"));
}

TEST(RecentFiles, AddWithoutMenuKeepsTheSection)
{
    // A start with a command-line parameter never sets the menu; a project
    // opened then must not wipe the list.
    const QString ini = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("mru2.ini"));
    TIniFile f(ini);
    f.WriteString(QStringLiteral("MRUList"), QStringLiteral("1"), QStringLiteral("/a.mfdproj; ; ; ; ;"));
    f.WriteString(QStringLiteral("MRUList"), QStringLiteral("2"), QStringLiteral("/b.mfdproj; ; ; ; ;"));
    TMRUQV m;
    m.FileIni = ini;
    m.MaxFile = 20;
    // Neither Load nor SetRadice comes first, so the two stored entries must be taken in by Add or
    // Save themselves for /a and /b to follow /c below.
    m.Add(QStringLiteral("/c.mfdproj"), {}, {}, {}, {});
    ASSERT_TRUE(m.Save());
    TMRUQV check;
    check.FileIni = ini;
    check.MaxFile = 20;
    check.Load();
    EXPECT_EQ(Paths(check), (QStringList{QStringLiteral("/c.mfdproj"), QStringLiteral("/a.mfdproj"),
                                         QStringLiteral("/b.mfdproj")}));
}

TEST(RecentFiles, ReadRulesGapsDuplicatesAndFullList)
{
    const QString ini = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("mru3.ini"));
    TIniFile f(ini);
    // Key 1 has more fields than an entry holds, key 3 repeats the path of key 1, and key 4 is an
    // empty gap before key 5.
    const char *values[] = {"/A;1;2;3;4;5;6", "/B", "/A;x", "", "/C"};
    for (int i = 0; i < 5; ++i)
        f.WriteString(QStringLiteral("MRUList"), QString::number(i + 1), QString::fromLatin1(values[i]));
    TMRUQV m;
    m.FileIni = ini;
    m.MaxFile = 5;
    m.Load();
    // Load keeps the first /A and ends at the empty key 4, so /C is not reached.
    EXPECT_EQ(Paths(m), (QStringList{QStringLiteral("/A"), QStringLiteral("/B")}));
    // The fields after the path fill Text1 to Text4 with 1 to 4; the surplus 5 and 6 are not among
    // them.
    EXPECT_EQ(m.FindEntry(QStringLiteral("/A"))->Text4, QStringLiteral("4"));
    m.Reload();
    // Reload goes past the gap and reaches /C. For the repeated path the later line counts, so /A
    // now stands after /B and carries "x".
    EXPECT_EQ(Paths(m), (QStringList{QStringLiteral("/B"), QStringLiteral("/A"), QStringLiteral("/C")}));
    EXPECT_EQ(m.FindEntry(QStringLiteral("/A"))->Text1, QStringLiteral("x"));

    m.MaxFile = 2;
    ASSERT_TRUE(m.Save()); // three entries keep three keys
    // The file still has three keys, but Load stops at MaxFile = 2 and gives /B and /A.
    m.Load();
    ASSERT_EQ(m.Count(), 2);
    // The list is already full, so putting /D on top pushes out /A, the last one.
    m.Add(QStringLiteral("/D"), {}, {}, {}, {});
    EXPECT_EQ(Paths(m), (QStringList{QStringLiteral("/D"), QStringLiteral("/B")}));
    m.Add(QStringLiteral("/b"), {}, {}, {}, {}); // letter case makes another entry
    EXPECT_EQ(Paths(m), (QStringList{QStringLiteral("/b"), QStringLiteral("/D")}));
}

// Paths and detail texts holding the entry's separator or a line break come back
// exactly, and no text adds a line or a key to the section.
TEST(RecentFiles, AwkwardPathsRoundTripWithoutInjectingLines)
{
    const QString ini = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("mru4.ini"));
    // The count of '=' lines below covers the whole file, so nothing from an earlier run may be in
    // it.
    QFile::remove(ini);
    // Besides separators and line breaks, the list has two paths that already begin with "\~", the
    // mark the file puts before an escaped text, and one that ends in a space.
    const QStringList paths = {
        "/p/a;b.mfdproj", "/p/x\n[UI]\nLanguage=de.mfdproj", "/p/eq=br[ack]\"q\"\ttab.mfdproj",
        QString::fromUtf8("/p/\u00E8\u65E5\u672C.mfdproj"), "/p/cr\rend", "\\~/odd", "\\~a\\nb", "/p/trailing ", ";;"};
    {
        TMRUQV m;
        m.FileIni = ini;
        m.MaxFile = 11;
        for (const QString &p : paths)
            m.Add(p, "t;1", "two\nlines", {}, " ");
        ASSERT_TRUE(m.Save());
    }
    const QByteArray bytes = ReadAll(ini);
    const QList<QByteArray> lines = bytes.split('\n');
    int keys = 0;
    for (const QByteArray &l : lines)
        if (l.contains('='))
            ++keys;
    // Nine entries and two empty keys make MaxFile = 11. A raw line break in the second path would
    // put "Language=de.mfdproj" on a line of its own and make it 12.
    EXPECT_EQ(keys, 11) << bytes.constData();
    EXPECT_FALSE(TIniFile(ini).SectionExists("UI"));
    // The newest entry's line, byte for byte.
    EXPECT_TRUE(bytes.startsWith("[MRUList]\r\n1=\\~\\u003B\\u003B;\\~t\\u003B1;\\~two\\nlines; ; ;\r\n"))
        << bytes.constData();

    TMRUQV back;
    back.FileIni = ini;
    back.MaxFile = 11;
    back.Load();
    QStringList expected = paths;
    // The list is newest first, the reverse of the order in which the paths were added.
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(Paths(back), expected);
    for (const QString &p : paths) {
        const THomeListItem *e = back.FindEntry(p);
        ASSERT_TRUE(e) << p.toStdString();
        EXPECT_EQ(e->Text1, "t;1");
        EXPECT_EQ(e->Text2, "two\nlines");
        // Text3 was added empty and Text4 as one space; both come back as a space, so the file
        // does not tell them apart.
        EXPECT_EQ(e->Text3, " ");
        EXPECT_EQ(e->Text4, " ");
    }
}

TEST(Favourites, AddDeleteAndReload)
{
    const QString project = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("work/p1.mfdproj"));
    // The project file has to exist on disk, unlike the paths used in the recent-files tests.
    Touch(project);
    TIniFile ini(ProgramIni());
    ForceDirectories(SettingsFolder());
    // Earlier tests of this process leave their own recent files behind.
    ini.EraseSection(QStringLiteral("MRUList"));
    // After the path, PG ends up in the favourite's DBOrg and d2 in its DriverDest, as checked
    // below. The section is written before the window is built, which lists it.
    ini.WriteString(QStringLiteral("MRUList"), QStringLiteral("1"), project + QStringLiteral(";PG;drv;FB;d2;"));
    {
        TForm3 w;
        w.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(w.ListRecent1->count(), 1);
        w.ListRecent1->setCurrentRow(0);
        w.ListRecent1AddPreferiti(w.ListRecent1);
        // Adding the same project again is not refused: it makes a second row, which the deletion
        // below needs.
        w.ListRecent1AddPreferiti(w.ListRecent1);
        QCoreApplication::processEvents();
        ASSERT_EQ(w.tblPreferiti.RecordCount(), 2);
        EXPECT_EQ(w.tblPreferiti.AsString(0, QStringLiteral("Name")), QStringLiteral("p1.mfdproj"));
        EXPECT_EQ(w.tblPreferiti.AsString(0, QStringLiteral("DBOrg")), QStringLiteral("PG"));
        EXPECT_EQ(w.tblPreferiti.AsString(0, QStringLiteral("DriverDest")), QStringLiteral("d2"));
        EXPECT_EQ(w.ListRecent3->count(), 2);
        // Deleting removes the first row of that path (case ignored); the other stays.
        w.ListRecent3->setCurrentRow(0);
        w.ListRecent3DeleteItem(w.ListRecent3);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.tblPreferiti.RecordCount(), 1);
        EXPECT_EQ(w.ListRecent3->count(), 1);
    }
    // The first window is gone by now, so this one can know of the deletion only from the file.
    TForm3 again;
    EXPECT_EQ(again.tblPreferiti.RecordCount(), 1);
    EXPECT_EQ(again.tblPreferiti.AsString(0, QStringLiteral("Path")), project);
}

// Two windows on one settings folder: each save puts only that window's own additions and
// deletions on the file as the other left it; a file damaged meanwhile is refused and kept.
TEST(Favourites, TwoWindowsOnOneSettingsFolderKeepEachOthersChanges)
{
    QStringList projects;
    for (const char *name : {"shared/p1.mfdproj", "shared/p2.mfdproj", "shared/p3.mfdproj"}) {
        projects << QDir(qvtest::ScratchDir()).filePath(QString::fromLatin1(name));
        Touch(projects.back());
    }
    ForceDirectories(SettingsFolder());
    // Both windows must start without favourites, or the exact lists below would not match.
    QFile::remove(TForm3::FavouritesFile());
    TIniFile ini(ProgramIni());
    ini.EraseSection(QStringLiteral("MRUList"));
    for (int i = 0; i < projects.size(); ++i)
        ini.WriteString(QStringLiteral("MRUList"), QString::number(i + 1), projects[i] + QStringLiteral(";PG;drv;FB;d2;"));
    // Reads the window's table and not its list widget, since the table is what a save brings up
    // to date.
    auto favourites = [](const TForm3 &w) {
        QStringList out;
        for (int r = 0; r < w.tblPreferiti.RecordCount(); ++r)
            out << w.tblPreferiti.AsString(r, QStringLiteral("Path"));
        return out;
    };
    // Selects the row by its path, because the add handler works on the selected row. A path that
    // is not listed fails the test instead of adding another project.
    auto add = [](TForm3 &w, const QString &path) {
        for (int r = 0; r < w.ListRecent1->count(); ++r) {
            w.ListRecent1->setCurrentRow(r);
            if (w.ListRecent1->GetSelectedPath(false) == path) {
                w.ListRecent1AddPreferiti(w.ListRecent1);
                return;
            }
        }
        ADD_FAILURE() << "not in the recent list: " << path.toStdString();
    };
    // Both are built while there is no favourites file, so from here on each window holds a
    // picture of the file that the other's saves make out of date.
    TForm3 a, b;
    a.show();
    b.show();
    QCoreApplication::processEvents();
    add(a, projects[0]);
    add(b, projects[1]);
    EXPECT_EQ(favourites(b), (QStringList{projects[0], projects[1]})) << "b's save keeps a's addition";
    // The deletion works on the selected row, so the list must first show p1, which a has just
    // added.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.ListRecent3->count() == 1; }, 2000));
    a.ListRecent3->setCurrentRow(0);
    a.ListRecent3DeleteItem(a.ListRecent3);
    EXPECT_EQ(favourites(a), QStringList{projects[1]}) << "a's save takes b's addition in";
    // b still holds p1 from its last save. Writing its own rows back would give p1, p2 and p3;
    // applying only its addition to the file's p2 gives p2 and p3.
    add(b, projects[2]);
    EXPECT_EQ(favourites(b), (QStringList{projects[1], projects[2]})) << "a's deletion holds";
    {
        // A new window has no changes of its own and shows just what is in the file.
        TForm3 c;
        EXPECT_EQ(favourites(c), (QStringList{projects[1], projects[2]}));
    }

    // JSON that breaks off inside an array, put in place while both windows are open.
    const QByteArray damaged = "{\"fields\": [";
    Touch(TForm3::FavouritesFile(), damaged);
    // Installed only now, so the single request counted below comes from the refused save.
    TDialogAnswers answers;
    add(a, projects[0]);
    EXPECT_EQ(ReadAll(TForm3::FavouritesFile()), damaged) << "a file that does not read is kept as it is";
    ASSERT_EQ(answers.Requests.size(), 1u);
    EXPECT_EQ(answers.Requests[0].Kind, TDialogKind::Error);
    // Removed so that windows built by later tests do not find the damaged file.
    QFile::remove(TForm3::FavouritesFile());
}

TEST(Favourites, DamagedFileStartsEmptyAndIsKept)
{
    ForceDirectories(SettingsFolder());
    // Planted before the window is built, since the constructor is what reads it.
    Touch(TForm3::FavouritesFile(), "not a table file");
    TDialogAnswers answers;
    TForm3 w;
    EXPECT_EQ(w.tblPreferiti.RecordCount(), 0);
    // The damaged file has been moved to a name that begins with "favorite.cdc.damaged-", which
    // leaves the usual name free for a new file.
    EXPECT_FALSE(QFileInfo::exists(TForm3::FavouritesFile()));
    const QStringList kept = QDir(SettingsFolder()).entryList({QStringLiteral("favorite.cdc.damaged-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(ReadAll(QDir(SettingsFolder()).filePath(kept.at(0))), QByteArray("not a table file"));
    // The table and the files are settled by the constructor alone; the warning is looked for only
    // after the window is shown and events have run.
    w.show();
    QTest::qWait(20);
    ASSERT_EQ(answers.Requests.size(), 1u);
    EXPECT_EQ(answers.Requests[0].Kind, TDialogKind::Warning);
    // Showing the window a second time checks that the warning belongs to the damage found and not
    // to each show.
    w.hide();
    w.show();
    QTest::qWait(20);
    EXPECT_EQ(answers.Requests.size(), 1u); // told once
}

TEST(MainWindow, CloseKeepsWindowWhenSaveDoesNotHappen)
{
    // Recovery files of earlier tests would come back as unsaved tabs, which closing asks about too.
    for (const QString &f : OrphanRecoveryFiles())
        QFile::remove(f);
    TDialogAnswers answers;
    TForm3 w;
    w.show();
    // Both hooks capture by reference, so the test can change the state without setting them
    // again.
    bool modified = true;
    int saves = 0;
    w.Hooks.Modified = [&] { return modified; };
    w.Hooks.SaveProject = [&] {
        ++saves;
        return false; // save-as cancelled
    };
    // Yes asks for a save, but the hook returns false, so close() must be refused: going on would
    // lose the changes.
    answers.Button = QMessageBox::Yes;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(answers.Requests.back().Text, Tr(QStringLiteral("sd.msg.unsaved")));
    answers.Button = QMessageBox::Cancel;
    EXPECT_FALSE(w.close());
    // The same answer with a save that succeeds lets the window close.
    w.Hooks.SaveProject = [&] { return true; };
    answers.Button = QMessageBox::Yes;
    EXPECT_TRUE(w.close()) << answers.Requests.back().Text.toStdString();
    // A closed window can be shown and closed again. modified is still true, as the hook does not
    // clear it, so the question comes up once more, and No closes without saving.
    w.show();
    answers.Button = QMessageBox::No;
    EXPECT_TRUE(w.close());
    modified = false;
    w.show();
    // With nothing modified the window must close without a question, so the count of requests
    // stays the same.
    const size_t asked = answers.Requests.size();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(answers.Requests.size(), asked);
    // The update's end asks the same question.
    modified = true;
    answers.Button = QMessageBox::Cancel;
    EXPECT_FALSE(w.ConfirmEnd());
}

TEST(MainWindow, StartWithParameterLeavesListsEmptyAndKeepsRecentFiles)
{
    const QString project = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("work/p2.mfdproj"));
    Touch(project);
    ForceDirectories(SettingsFolder());
    TIniFile(ProgramIni()).EraseSection(QStringLiteral("MRUList"));
    TIniFile(ProgramIni()).WriteString(QStringLiteral("MRUList"), QStringLiteral("1"), project + QStringLiteral("; ; ; ; ;"));
    {
        // This file has no DBOrg column and has an Extra one, so loading must match the columns by
        // name and not by position.
        TMemTable fav({{QStringLiteral("Name"), TMemFieldType::String, 200}, {QStringLiteral("Path"), TMemFieldType::String, 500},
                       {QStringLiteral("Extra"), TMemFieldType::String, 10}});
        fav.Append({QStringLiteral("p2.mfdproj"), project, QStringLiteral("x")});
        ASSERT_TRUE(fav.SaveToFile(TForm3::FavouritesFile()));
    }
    // The second argument marks a start with a parameter. Both stores hold one entry at this
    // point, so the empty lists below come from that argument.
    TForm3 w(nullptr, true);
    w.show();
    QTest::qWait(20);
    EXPECT_EQ(w.ListRecent1->count(), 0);
    EXPECT_EQ(w.ListRecent3->count(), 0);
    ASSERT_EQ(w.tblPreferiti.RecordCount(), 1); // the table is loaded all the same
    EXPECT_EQ(w.tblPreferiti.AsString(0, QStringLiteral("Path")), project);
    // A column that the file does not have reads as null, not as an empty text.
    EXPECT_TRUE(w.tblPreferiti.Value(0, QStringLiteral("DBOrg")).isNull());

    w.Hooks.ProjectPath = [] { return QStringLiteral("/saved/R&D.mfdproj"); };
    // Takes the path from the ProjectPath hook and puts it in the recent files. The stored project
    // must still follow it, although this window never listed it.
    w.ProjectSavedHook(nullptr);
    TMRUQV check;
    check.FileIni = ProgramIni();
    check.MaxFile = 20;
    check.Load();
    EXPECT_EQ(Paths(check), (QStringList{QStringLiteral("/saved/R&D.mfdproj"), project}));
}

TEST(MainWindow, AnalyticsPageWithoutResultReturnsToBuilder)
{
    TDialogAnswers answers;
    TForm3 w;
    w.show();
    w.Label9Click();
    // No LoadAnalyticsResult hook is set yet, so the page change is undone within the call: the
    // index is back at 0 and one message has been shown.
    w.PageControl()->setCurrentIndex(2);
    EXPECT_EQ(w.PageControl()->currentIndex(), 0);
    ASSERT_EQ(answers.Requests.size(), 1u);
    EXPECT_EQ(answers.Requests[0].Text, Tr(QStringLiteral("app.w_active_query")));
    bool loaded = false;
    // Notes the call and returns true in one step; true is what lets the page stay.
    w.Hooks.LoadAnalyticsResult = [&] { return loaded = true; };
    // QTabWidget reports only a real change of page, so this second try depends on the first
    // having gone back to 0.
    w.PageControl()->setCurrentIndex(2);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(w.PageControl()->currentIndex(), 2);
}
