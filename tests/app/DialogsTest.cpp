// The shell's small dialogs driven offscreen: recent projects, file history
// recovery and the About box.
#include "TestSupport.h"
#include "app/recent/FileHistory.h"
#include "app/recent/FileHistoryDialog.h"
#include "app/AboutBox.h"
#include "app/TaxQueryConversion.h"
#include "app/LinkLabel.h"
#include "i18n/InfoNotesMultiLingua.h"
#include "app/home/RecentProjectList.h"
#include "app/recent/RecentProjectsDialog.h"
#include "app/recent/RecentFiles.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Drives the small dialogs by calling their handlers and sending them events, then checks widgets,
// ini entries, files and the clipboard. Message boxes and file dialogs go through one process-wide
// hook, which answers at once and records what was asked, so no test waits for a user. TAnswer
// keeps such a hook in place for a scope with one fixed button; the test of titles and start
// folders installs its own. The current language is shared in the same way and decides the texts
// that some checks expect.
struct TAnswer {
    explicit TAnswer(QMessageBox::StandardButton b)
    {
        // The hook keeps this object's address, so a TAnswer must not be copied or moved while it
        // is in place.
        SetDialogHook([this, b](const TDialogRequest &r) {
            Requests.push_back(r);
            return TDialogAnswer{b, {}};
        });
    }
    // Clears the hook rather than bringing back an earlier one, so an inner TAnswer would also end
    // the outer one's answers.
    ~TAnswer() { SetDialogHook(nullptr); }
    std::vector<TDialogRequest> Requests;
};

QStringList ListPaths(const TListRecent &l)
{
    QStringList out;
    for (int i = 0; i < l.count(); ++i)
        out << l.Record(i)->Text0;
    return out;
}

} // namespace

TEST(RecentProjectsDialog, ListsDeletesAndKeepsThePreference)
{
    const QString ini = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("dlg.ini"));
    TIniFile f(ini);
    // Keys 1 and 3 both name /A, which gives the list a duplicate to drop.
    f.WriteString(QStringLiteral("MRUList"), QStringLiteral("1"), QStringLiteral("/A;a1; ; ; ;"));
    f.WriteString(QStringLiteral("MRUList"), QStringLiteral("2"), QStringLiteral("/B; ; ; ; ;"));
    f.WriteString(QStringLiteral("MRUList"), QStringLiteral("3"), QStringLiteral("/A; ; ; ; ;"));
    f.WriteString(QStringLiteral("MRUList"), QStringLiteral("4"), QStringLiteral("/C; ; ; ; ;"));
    TMRUQV mru;
    mru.FileIni = ini;
    mru.MaxFile = 5;
    mru.Load();

    TMRUDLG dlg;
    dlg.IniFile = ini;
    dlg.MRU = &mru;
    dlg.MaxFile = 5;
    dlg.SelectIndex = 2;
    dlg.show();
    // Of the two /A entries the later one stays, so the four records show as /B, /A, /C, and
    // SelectIndex 2 lands on /C.
    EXPECT_EQ(ListPaths(*dlg.ListRecent1), (QStringList{QStringLiteral("/B"), QStringLiteral("/A"), QStringLiteral("/C")}));
    EXPECT_EQ(dlg.ListRecent1->currentRow(), 2);
    EXPECT_TRUE(dlg.CheckBox1->isChecked()); // OpenRecent absent reads false

    dlg.DeleteSelected(); // the last entry: the new last one is selected
    // The save also dropped the duplicate, so /A is back under key 1.
    EXPECT_EQ(ListPaths(*dlg.ListRecent1), (QStringList{QStringLiteral("/A"), QStringLiteral("/B")}));
    EXPECT_EQ(dlg.ListRecent1->currentRow(), 1);
    EXPECT_EQ(mru.Count(), 2);
    // The default "?" would come back for a missing key, so an empty result means the save blanked
    // key 3 instead of leaving the old entry there.
    EXPECT_TRUE(TIniFile(ini).ReadString(QStringLiteral("MRUList"), QStringLiteral("3"), QStringLiteral("?")).isEmpty());

    // The box holds the opposite of OpenRecent: clearing it stores true, and the choice is kept
    // even though the dialog is closed by reject().
    dlg.CheckBox1->setChecked(false);
    dlg.reject();
    EXPECT_TRUE(TIniFile(ini).ReadBool(QStringLiteral("Main"), QStringLiteral("OpenRecent"), false));
}

TEST(RecoveryDialog, ReportsAFailedRestoreAndDeletesOnlyItsCopies)
{
    const QString folder = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("work"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("report.sql"));
    // The name also starts with "report.", so matching copies by that beginning alone would take
    // in this file's copies too.
    const QString other = QDir(folder).filePath(QStringLiteral("report.old.sql"));
    for (const QString &p : {file, other}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("v1");
    }
    THistoryQVKORVEN history;
    // SaveCopy returns the copy's name inside the folder given by HistoryFolderOf, not a full
    // path, and an empty string on failure.
    const QString copy = history.SaveCopy(file);
    ASSERT_FALSE(copy.isEmpty());
    ASSERT_FALSE(history.SaveCopy(other).isEmpty());

    THistory dlg;
    dlg.FileName = file;
    dlg.show();
    ASSERT_EQ(dlg.ListBox1->count(), 1);
    EXPECT_TRUE(dlg.Button2->isEnabled());
    dlg.ListBox1->setCurrentRow(0);
    // The list was filled before this, so the selected row now names a copy that no longer exists
    // and the restore has to fail.
    QFile::remove(QDir(HistoryFolderOf(file)).filePath(copy)); // the copy vanished meanwhile
    {
        TAnswer ok(QMessageBox::Ok);
        dlg.Button1Click();
        // The first request is the confirmation, the second the error. The Italian title means the
        // test relies on Italian being the current language, as it selects none itself.
        ASSERT_EQ(ok.Requests.size(), 2u);
        EXPECT_EQ(ok.Requests[0].Title, QStringLiteral("Conferma"));
        EXPECT_EQ(ok.Requests[1].Kind, TDialogKind::Error);
    }
    EXPECT_TRUE(dlg.isVisible()); // not closed as if it had worked

    // The only copy was removed above, so a new one is needed for the deletion. The dialog is
    // still open, hence the direct call to FormShow to fill the list again.
    ASSERT_FALSE(history.SaveCopy(file).isEmpty());
    dlg.FormShow();
    {
        TAnswer ok(QMessageBox::Ok);
        dlg.Button2Click();
    }
    EXPECT_EQ(dlg.ListBox1->count(), 0);
    EXPECT_TRUE(ListHistoryCopies(file).isEmpty());
    // Deleting the copies of report.sql must leave the one of report.old.sql alone.
    EXPECT_EQ(ListHistoryCopies(other).size(), 1);
}

TEST(AboutBox, ShowsVersionAndNotice)
{
    TdlgInfo dlg;
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/app/logo.svg")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/app/delete.svg")));
    EXPECT_FALSE(dlg.Image1->pixmap().isNull());
    dlg.CurVersion = QStringLiteral("1.0.0.1");
    // Taken before show(), while the memo still holds its design-time lines; the second dialog
    // below must end up with the same text.
    const QString designLines = dlg.Memo1->toPlainText();
    dlg.NoteInfo1->SetJaText(QStringList{QStringLiteral("notice ja")});
    TLanguageManager::Instance()->CurrentLanguage = QStringLiteral("ja");
    dlg.show();
    EXPECT_EQ(dlg.Version->text(), Tr(QStringLiteral("app.w_version")) + QStringLiteral("1.0.0.1"));
    EXPECT_EQ(dlg.Memo1->toPlainText(), QStringLiteral("notice ja"));

    // Neither a version nor a known language is set here: the label shows just its caption and the
    // memo keeps its design lines.
    TdlgInfo other;
    TLanguageManager::Instance()->CurrentLanguage = QStringLiteral("xx");
    other.show();
    EXPECT_EQ(other.Version->text(), Tr(QStringLiteral("app.w_version")));
    EXPECT_EQ(other.Memo1->toPlainText(), designLines);
}

TEST(HyperlinkLabelWidget, HoverAndClick)
{
    TWbLabel l;
    l.setText(QStringLiteral("site"));
    l.Link = QStringLiteral("h.example/p");
    l.resize(80, 20);
    l.show();
    EXPECT_TRUE(l.font().underline());
    // With the hover effect switched on, the label loses its underline until the pointer enters
    // it.
    l.SetHover(true);
    EXPECT_FALSE(l.font().underline());
    // Enter and leave events are sent by hand, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), l.mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(&l, &enter);
    EXPECT_EQ(l.palette().color(QPalette::WindowText), TColorToQColor(0x808080));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&l, &leave);
    EXPECT_TRUE(l.font().underline());
    EXPECT_EQ(l.palette().color(QPalette::WindowText), TColorToQColor(0xFF0000));
    QString opened;
    // Opener receives the address instead of a browser. Link was stored without a scheme, and the
    // click must pass it on with http in front.
    l.Opener = [&](const QString &a) { opened = a; };
    QTest::mouseClick(&l, Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("http://h.example/p"));
}

TEST(TaxConversionDialog, CopiesOnlyTheSelection)
{
    TBrennoForm dlg;
    dlg.Memo1->setPlainText(QStringLiteral("from <COMUNE>RATE"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Nothing is selected after setPlainText, so the handler must leave the clipboard as it was,
    // not empty it.
    dlg.Button2Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    dlg.Memo1->selectAll();
    dlg.Button2Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("from <COMUNE>RATE"));
}

// A box asked for without a title shows the program's title; a file dialog for a bare name
// opens in the user's documents folder, then in the folder of the last file chosen.
TEST(DialogDefaults, ProgramTitleAndStartFolder)
{
    std::vector<TDialogRequest> asked;
    // For a save dialog the hook returns the proposed name, as if the user had accepted it; other
    // kinds get an empty text.
    SetDialogHook([&](const TDialogRequest &r) {
        asked.push_back(r);
        return TDialogAnswer{QMessageBox::Ok, r.Kind == TDialogKind::SaveFile ? r.Default : QString()};
    });
    for (const char *code : {"en", "de"}) {
        TLanguageManager::Instance()->SetLanguage(QString::fromLatin1(code));
        ShowMessage(nullptr, QString(), QStringLiteral("x"));
        ASSERT_FALSE(asked.empty());
        // The title is the same in both languages, as the program's name is not translated.
        EXPECT_EQ(asked.back().Title, QStringLiteral("Velmora")) << code;
    }
    ShowError(nullptr, QStringLiteral("Own"), QStringLiteral("x"));
    EXPECT_EQ(asked.back().Title, QStringLiteral("Own"));
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("it"));

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist; the home folder is expected
    // then.
    const QString home = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    // Has to run before AskSaveFileName below, because once a file is chosen a bare name starts in
    // that file's folder.
    const QString first = DialogStartPath(QStringLiteral("result.csv"));
    EXPECT_NE(QFileInfo(first).absolutePath(), QDir::currentPath());
    EXPECT_EQ(first, QDir(home).filePath(QStringLiteral("result.csv")));
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("mine.json"));
    // The hook accepts mine.json in the temporary folder, which makes that folder the start for
    // result.xml on the next line. Neither file has to exist.
    EXPECT_EQ(AskSaveFileName(nullptr, QString(), QStringLiteral("JSON (*.json)"), chosen), chosen);
    EXPECT_EQ(DialogStartPath(QStringLiteral("result.xml")), dir.filePath(QStringLiteral("result.xml")));
    EXPECT_EQ(DialogStartPath(chosen), chosen); // a start with its own folder stays
    // The hook refers to the local vector, so it must be gone before the vector is.
    SetDialogHook(nullptr);
}

// A text box is wide enough for its title and a long value; an expression gets lines of its own.
TEST(DialogDefaults, TextBoxesHoldTheirTitleAndAWholeExpression)
{
    for (const bool multiLine : {false, true}) {
        SCOPED_TRACE(multiLine);
        // The box has no parent, so the test owns it and must delete it.
        std::unique_ptr<QInputDialog> box(CreateTextBox(nullptr, QStringLiteral("Computed expression"), QStringLiteral("full SQL expression:"),
                                                         QStringLiteral("CASE WHEN a > 1 THEN 'x' ELSE 'y' END"), multiLine));
        box->show();
        // Sizes are measured only once the window is on screen, when its layout has been applied.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        const QFontMetrics fm(box->font());
        // The limits are in units of the box's own font, so they hold whatever font the platform
        // picks: the title plus 16 average characters, and at least 48 in all.
        EXPECT_GE(box->width(), fm.horizontalAdvance(box->windowTitle()) + fm.averageCharWidth() * 16);
        EXPECT_GE(box->width(), fm.averageCharWidth() * 48);
        auto *area = box->findChild<QPlainTextEdit *>();
        // The plain text area exists only in the multi-line form; the single-line form must not
        // have one.
        EXPECT_EQ(area != nullptr, multiLine);
        if (area) {
            EXPECT_GE(area->height(), fm.lineSpacing() * 4);
            EXPECT_EQ(area->toPlainText(), QStringLiteral("CASE WHEN a > 1 THEN 'x' ELSE 'y' END"));
        }
    }
}
