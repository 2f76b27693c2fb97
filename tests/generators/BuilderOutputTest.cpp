// The builder's side of the generators: the snippet library and its file, the dialogs
// (snippets, find and rename, shortcuts, print options), the file exports and printing.
#include "GenCases.h"
#include "TestSupport.h"

#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"
#include "querybuilder/generators/QBPrint.h"
#include "querybuilder/generators/QBSnippets.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace qv;
using namespace gentest;

namespace {

// Tests the query builder with nobody at the screen. The BuilderOutput fixture answers message
// boxes itself and keeps their texts, while a test sets DialogRunner to play the user in a dialog
// and InputBox to answer typed prompts; the number the runner returns stands for the button
// pressed. Results are read back from the builder's model, from files in a temporary folder, from
// the clipboard and from the editor stub, which keeps the last snippet list handed to it. The
// runner and the print device hook live outside the fixture, so TearDown has to clear them.
class FakeEditor : public TQBEditorLink {
public:
    void SetBuilderSQL(const QString &) override {}
    void SetSchemaInfo(const QStringList &, const QMap<QString, QStringList> &) override {}
    void SetSnippets(const std::vector<std::pair<QString, QString>> &s) override
    {
        Last = s;
        ++Calls;
    }
    std::vector<std::pair<QString, QString>> Last;
    // Counts hand-overs even when the list is unchanged, which tells a refused load (none) from a
    // delete that found nothing (one).
    int Calls = 0;
};

// Stands in for the saved undo state, with just the names a rename can change. A table "t" with
// field "a" and a condition on "id" gives "t:a,|id".
QString FakeState(const TOstrivel &b)
{
    QString s;
    for (const auto &n : b.Model.Nodes) {
        s += n->Name + ':';
        for (const auto &f : n->Fields)
            s += f.Name + ',';
    }
    for (const auto &w : b.Model.WhereNodes)
        s += '|' + w->Field;
    return s;
}

// Reports success and restores nothing, which is enough here because the tests count undo states
// and never go back to one.
bool RestoreFake(TOstrivel &, const QString &) { return true; }

class BuilderOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests compare message texts literally, so the language has to be fixed before each
        // of them.
        UseEnglish();
        B.SetLanguage(0);
        B.StateHooks.Write = FakeState;
        B.StateHooks.Read = RestoreFake;
        // Message boxes are answered at once with the current value of Answer, read at the time of
        // the call, so a test can change it between two steps. The hook captures the fixture and
        // must not outlive it.
        SetDialogHook([this](const TDialogRequest &r) {
            Messages << r.Text;
            return TDialogAnswer{Answer, QString()};
        });
    }
    // The runner and device lambdas capture locals of the test body, which are already gone when
    // this runs, and the dialog hook points at the fixture, which goes next. A hook left set would
    // be called with dangling references by a later test.
    void TearDown() override
    {
        SetDialogHook(nullptr);
        TQBCanvas::DialogRunner() = nullptr;
        DiagramPrintDevice() = nullptr;
    }
    QString Path(const QString &name) const { return Dir.path() + "/" + name; }

    TOstrivel B;
    // The folder and the files in it are removed with the fixture, so tests can reuse plain file
    // names.
    QTemporaryDir Dir;
    QStringList Messages;
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
};

// A file that can't be opened reads as empty, so a missing export shows up as a failed content
// check in the caller.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces earlier content, so one name can serve a series of texts. It has to return void for
// ASSERT_TRUE, and a failed open leaves only this helper: the calling test goes on.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(BuilderOutput, SnippetIdsTitlesAndEditorHandOver)
{
    FakeEditor editor;
    B.SetSQLEditor(&editor);
    // A counter other than 1 shows that both the id and the default title are taken from it: id 7,
    // "Snippet 7", then 8 as the next one.
    B.NextSnippetId = 7;
    EXPECT_EQ(B.AddSnippet("", "SELECT 1", "", ""), 7);
    EXPECT_EQ(B.NextSnippetId, 8);
    EXPECT_EQ(B.Snippets.back().Title, "Snippet 7");
    EXPECT_EQ(B.Snippets.back().Category, "General");
    // Defaults replace empty text only. Blanks count as text and are kept as they are, for the
    // title and the category alike.
    EXPECT_EQ(B.AddSnippet("  ", "x", " ", "t"), 8);
    EXPECT_EQ(B.Snippets.back().Title, "  ");
    EXPECT_EQ(B.Snippets.back().Category, " ");
    B.DeleteSnippet(7);
    // Id 7 is free again after the delete, but ids are not reused: the counter has moved on to 9.
    EXPECT_EQ(B.AddSnippet("again", "y", "c", ""), 9);
    const int calls = editor.Calls;
    // Deleting an unknown id changes no snippet and still hands the list to the editor once more.
    B.DeleteSnippet(12345);
    EXPECT_EQ(editor.Calls, calls + 1);
    ASSERT_EQ(editor.Last.size(), 2u);
    EXPECT_EQ(editor.Last[1], std::make_pair(QString("again"), QString("y")));
    // The editor is a local and dies before the builder, which belongs to the fixture, so the link
    // is cut first.
    B.SetSQLEditor(nullptr);
}

TEST_F(BuilderOutput, SnippetsFileRoundTripAndLayout)
{
    // Quote, backslash, tab and both kinds of line break are the characters JSON needs escaped; a
    // raw one would also upset the line count below.
    B.AddSnippet("quote \" back \\ line\nbreak", "SELECT\t1\r\nFROM t", "cat", "a b");
    B.AddSnippet("second", "", "", "");
    const QString file = Path("s.json");
    ASSERT_TRUE(B.SaveSnippetsFile(file));
    const QByteArray bytes = ReadAll(file);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF{\r\n\"snippets\":[\r\n{\"id\":1,\"title\":\"quote \\\" back \\\\ line\\nbreak\""));
    EXPECT_TRUE(bytes.endsWith("}\r\n]}\r\n"));
    // The opening holds two CR LF pairs and the ending two, so none is left between the records,
    // and the one inside the first snippet's SQL is written as an escape.
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_TRUE(bytes.contains("\"sql\":\"SELECT\\t1\\r\\nFROM t\"")) << "control characters are escaped";

    TOstrivel other;
    other.NextSnippetId = 5;
    ASSERT_TRUE(other.LoadSnippetsFile(file));
    ASSERT_EQ(other.Snippets.size(), 2u);
    EXPECT_EQ(other.Snippets[0].Title, B.Snippets[0].Title);
    EXPECT_EQ(other.Snippets[0].SQL, B.Snippets[0].SQL);
    // The file's highest id is 2, which would allow 3 as the next one, but loading never lowers
    // the counter from its 5.
    EXPECT_EQ(other.NextSnippetId, 5);
    // Saving with no path writes to the file last used.
    B.AddSnippet("third", "", "", "");
    ASSERT_TRUE(B.SaveSnippetsFile(QString()));
    ASSERT_TRUE(other.LoadSnippetsFile(file));
    EXPECT_EQ(other.Snippets.size(), 3u);

    // An empty list keeps the same frame with a blank line where the records would be, and loading
    // it succeeds and empties the other builder's list.
    B.Snippets.clear();
    ASSERT_TRUE(B.SaveSnippetsFile(file));
    EXPECT_EQ(ReadAll(file), QByteArray("\xEF\xBB\xBF{\r\n\"snippets\":[\r\n\r\n]}\r\n"));
    EXPECT_TRUE(other.LoadSnippetsFile(file));
    EXPECT_TRUE(other.Snippets.empty());
}

TEST_F(BuilderOutput, SnippetsFileReadingRules)
{
    std::vector<TQBSnippet> list;
    int next = 5;
    // Five entries make four records, as the bare 7 is skipped. The id "10" is accepted as text
    // and moves the counter from 5 to 11. A category left out becomes "General", null becomes the
    // word "null", and an empty one stays empty; a missing id becomes 0. White space after the
    // closing brace is allowed.
    ASSERT_TRUE(ReadSnippetsText("{\"snippets\":[{\"id\":3},{\"id\":\"10\",\"cat\":null},7,{\"cat\":\"\"},{}]} \r\n", list, next));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(next, 11);
    EXPECT_EQ(list[0].Category, "General");
    EXPECT_EQ(list[1].Category, "null");
    EXPECT_EQ(list[2].Category, "");
    EXPECT_EQ(list[2].Id, 0);
    EXPECT_EQ(list[3].Id, 0);
    // Two records share id 0 here, and a delete takes only the first match: of ids 3, 10, 0, 0 the
    // list keeps 3, 10, 0.
    DeleteSnippetRecord(list, 0);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].Id, 0);

    next = 5;
    ASSERT_TRUE(ReadSnippetsText("{\"snippets\":[{\"id\":1},{\"id\":2}]}", list, next));
    EXPECT_EQ(next, 5);
}

TEST_F(BuilderOutput, DamagedSnippetsFileKeepsTheSnippets)
{
    B.AddSnippet("mine", "SELECT 1", "", "");
    FakeEditor editor;
    B.SetSQLEditor(&editor);
    const int calls = editor.Calls;
    // Each text breaks one rule: the wrong root, no snippets key, an object in place of the array,
    // a fractional id, an id that isn't a number, text after the end, and no JSON at all. The bad
    // id in the fifth follows a good record, so a reader that filled the list as it went would
    // lose "mine".
    const char *const damaged[] = {"[1,2]", "{\"other\":[]}", "{\"snippets\":{}}", "{\"snippets\":[{\"id\":2.5}]}",
                                   "{\"snippets\":[{\"id\":1},{\"id\":\"abc\"}]}", "{\"snippets\":[]} x", "not json"};
    for (const char *text : damaged) {
        WriteAll(Path("bad.json"), text);
        QString error;
        EXPECT_FALSE(B.LoadSnippetsFile(Path("bad.json"), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
        ASSERT_EQ(B.Snippets.size(), 1u) << text;
        EXPECT_EQ(B.Snippets[0].Title, "mine");
        // "mine" took id 1, so the counter must still stand at 2 after a refused load.
        EXPECT_EQ(B.NextSnippetId, 2) << text;
    }
    // A refused load doesn't reach the editor, so its list stays in step with the builder's.
    EXPECT_EQ(editor.Calls, calls);
    QString error;
    // A file that isn't there also fails, but with no error text, which sets it apart from a
    // damaged one.
    EXPECT_FALSE(B.LoadSnippetsFile(Path("missing.json"), &error));
    EXPECT_TRUE(error.isEmpty());
    B.SetSQLEditor(nullptr);
}

TEST_F(BuilderOutput, SnippetsDialogNewDeleteAndUse)
{
    B.AddSnippet("alpha", "SELECT 'a'", "Reports", "monthly");
    B.AddSnippet("beta", "SELECT 'b'", "reports", "");
    // Each run of the dialog takes the next step; the state is checked as the dialog shows it.
    std::vector<std::function<int(QDialog *)>> steps;
    QStringList seen;
    // ShowSnippetsDialog runs the dialog again after a button is handled, so this is called once
    // per round. It notes what the dialog shows before the step acts; seen[3] is therefore the
    // state left by the third step. With no steps left, 2 ends the loop.
    TQBCanvas::DialogRunner() = [&](QDialog *dlg) {
        auto *list = dlg->findChild<QListWidget *>("snippetList");
        auto *pane = dlg->findChild<QPlainTextEdit *>("sqlPane");
        auto *cat = dlg->findChild<QComboBox *>("categoryBox");
        seen << QString("%1 items, pane '%2', %3 categories").arg(list->count()).arg(pane->toPlainText()).arg(cat->count());
        if (steps.empty())
            return 2;
        auto step = steps.front();
        steps.erase(steps.begin());
        return step(dlg);
    };
    QStringList asked;
    std::vector<const char *> inputs;
    // Notes the caption with the suggested value, then takes the next input. A null input, or none
    // left, plays a cancelled prompt.
    B.InputBox = [&](const QString &caption, const QString &, QString &value) {
        asked << caption + "=" + value;
        const char *v = inputs.empty() ? nullptr : inputs.front();
        if (!inputs.empty())
            inputs.erase(inputs.begin());
        if (!v)
            return false;
        value = QString::fromUtf8(v);
        return true;
    };
    steps = {[](QDialog *) { return 4; },  // + New, title cancelled
             [](QDialog *) { return 4; },  // + New, SQL cancelled
             [](QDialog *) { return 4; },  // + New, added
             [](QDialog *) { return 7; },  // Delete with nothing selected
             [](QDialog *d) {
                 auto *list = d->findChild<QListWidget *>("snippetList");
                 list->setCurrentRow(1);
                 return 7;  // Delete beta, after a question answered No
             },
             [](QDialog *d) {
                 d->findChild<QListWidget *>("snippetList")->setCurrentRow(1);
                 return 1;  // use beta
             }};
    // These are used up across the three rounds of + New: the first cancels at the title, the
    // second gives "t2" and cancels at the SQL, the third gives both. Only the third adds a
    // snippet.
    inputs = {nullptr, "t2", nullptr, "gamma", "SELECT 'g'"};
    Answer = QMessageBox::No;
    B.ShowSnippetsDialog();
    EXPECT_EQ(asked, (QStringList{"New snippet title=My Snippet", "New snippet title=My Snippet", "SQL body=SELECT ...",
                                  "New snippet title=My Snippet", "SQL body=SELECT ..."}));
    ASSERT_EQ(B.Snippets.size(), 3u);
    EXPECT_EQ(B.Snippets[2].Title, "gamma");
    EXPECT_EQ(B.Snippets[2].Category, "General");
    EXPECT_EQ(seen.first(), "2 items, pane 'SELECT 'a'', 2 categories") << "categories differing in case are listed once";
    // Gamma brings in "General", yet the box still counts 2 categories in this run of
    // ShowSnippetsDialog. The next call, which opens the dialog afresh, counts 3.
    EXPECT_EQ(seen[3], "3 items, pane 'SELECT 'a'', 2 categories") << "after + New nothing is selected";
    EXPECT_TRUE(Messages.contains("Delete the snippet? beta"));
    // Using a snippet copies its SQL, adds a history entry noted with its title and then tells the
    // user so.
    EXPECT_EQ(QApplication::clipboard()->text(), "SELECT 'b'");
    ASSERT_EQ(B.QueryHistory.size(), 1u);
    EXPECT_EQ(B.QueryHistory[0].Note, "beta");
    EXPECT_EQ(Messages.last(), "SQL copied to clipboard.");

    // Delete answered Yes removes it and selects the first remaining one.
    Answer = QMessageBox::Yes;
    seen.clear();
    steps = {[](QDialog *d) {
        d->findChild<QListWidget *>("snippetList")->setCurrentRow(0);
        return 7;
    }};
    B.ShowSnippetsDialog();
    EXPECT_EQ(B.Snippets.size(), 2u);
    EXPECT_EQ(seen.last(), "2 items, pane 'SELECT 'b'', 3 categories");
}

TEST_F(BuilderOutput, FindAndRename)
{
    TQBTable &a = Node(B.Model, "orders", {{"id", "INT"}, {"name", "TEXT"}});
    Node(B.Model, "id", {{"id", "INT"}}, nkNote);
    Node(B.Model, "x", {{"Id", "INT"}, {"id", "INT"}});
    auto w = std::make_unique<TWhereNode>();
    w->Id = B.TakeId();
    w->Field = "id";
    w->TableId = a.Id;
    // A disabled condition is renamed like an enabled one, and counts in the total of 5 below.
    w->Enabled = false;
    B.Model.WhereNodes.push_back(std::move(w));
    auto g = std::make_unique<TWhereNode>();
    g->Id = B.TakeId();
    g->IsGroup = true;
    g->Field = "id";
    B.Model.WhereNodes.push_back(std::move(g));

    struct TFill {
        const char *Search, *Replace;
        bool Tables, Where;
        bool Accept = true;
    } fill{};
    TQBCanvas::DialogRunner() = [&fill](QDialog *d) {
        d->findChild<QLineEdit *>("searchEdit")->setText(fill.Search);
        d->findChild<QLineEdit *>("replaceEdit")->setText(fill.Replace);
        d->findChild<QCheckBox *>("renameTables")->setChecked(fill.Tables);
        d->findChild<QCheckBox *>("renameInWhere")->setChecked(fill.Where);
        return fill.Accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    const int undo0 = B.UndoStates.size();
    // The three refused or cancelled tries come first, so that one check of the undo count covers
    // them: a blank field, a name starting with a digit and a cancelled dialog leave no undo
    // state.
    fill = {" ", "key", false, true};
    B.ShowFindRenameDialog();
    EXPECT_EQ(Messages.last(), "Both fields required.");
    fill = {"id", "1st", false, true};
    B.ShowFindRenameDialog();
    EXPECT_EQ(Messages.last(), "Invalid name: Name cannot start with a digit");
    fill = {"id", "key", false, true, false};
    B.ShowFindRenameDialog();
    EXPECT_EQ(B.UndoStates.size(), undo0);

    fill = {" id ", "key", true, true};
    B.ShowFindRenameDialog();
    // The spaces around " id " are trimmed. The five are the field in orders, the note's name, the
    // note's field, the second field of x and the condition; "Id" and the group don't count.
    EXPECT_EQ(Messages.last(), "Renamed 5 occurrence(s) of 'id' to 'key'.");
    EXPECT_EQ(B.UndoStates.size(), undo0 + 1);
    EXPECT_EQ(B.Model.Nodes[1]->Name, "key") << "a note of that name is renamed too";
    EXPECT_EQ(B.Model.Nodes[2]->Fields[0].Name, "Id") << "case counts";
    EXPECT_EQ(B.Model.WhereNodes[0]->Field, "key");
    EXPECT_EQ(B.Model.WhereNodes[1]->Field, "id") << "groups are never touched";

    fill = {"name", "title", false, false};
    B.ShowFindRenameDialog();
    EXPECT_EQ(Messages.last(), "Renamed 1 occurrence(s) of 'name' to 'title'.");
    fill = {"nothing", "other", false, false};
    B.ShowFindRenameDialog();
    EXPECT_EQ(Messages.last(), "Renamed 0 occurrence(s) of 'nothing' to 'other'.");
    // A rename that finds nothing still pushes an undo state, so three accepted renames make
    // three.
    EXPECT_EQ(B.UndoStates.size(), undo0 + 3);
}

TEST_F(BuilderOutput, ShortcutsDialogListsTheTableInTheUiLanguage)
{
    QStringList first, last;
    int rows = 0;
    TQBCanvas::DialogRunner() = [&](QDialog *d) {
        auto *list = d->findChild<QTreeWidget *>("shortcutList");
        rows = list->topLevelItemCount();
        first = {list->topLevelItem(0)->text(0), list->topLevelItem(0)->text(1)};
        last = {list->topLevelItem(rows - 1)->text(0), list->topLevelItem(rows - 1)->text(1)};
        EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        return 1;
    };
    const QString before = B.GenerateSQL();
    B.ShowShortcutsDialog();
    EXPECT_EQ(rows, 34);
    EXPECT_EQ(first, (QStringList{"Ctrl+Z", "Undo (tooltip shows step name)"}));
    EXPECT_EQ(last, (QStringList{"Right-click drag", "Pan the canvas"}));
    // The language belongs to a shared instance, not to the builder, so English is set back before
    // the SQL is compared with the earlier text.
    TLanguageManager::Instance()->SetLanguage("it");
    B.ShowShortcutsDialog();
    EXPECT_EQ(first[0], "Ctrl+Z");
    EXPECT_NE(first[1], "Undo (tooltip shows step name)");
    UseEnglish();
    EXPECT_EQ(B.GenerateSQL(), before);
    EXPECT_TRUE(B.UndoStates.isEmpty());
}

TEST_F(BuilderOutput, FileExports)
{
    // With an empty diagram the PNG export reports success and writes no file, while the SVG
    // export below writes a page of a default size.
    EXPECT_TRUE(B.ExportPNG(Path("none.png"), 0, 0));
    EXPECT_FALSE(QFile::exists(Path("none.png"))) << "no picture of an empty diagram";
    ASSERT_TRUE(B.ExportSVG(Path("empty.svg")));
    EXPECT_TRUE(ReadAll(Path("empty.svg")).contains("width=\"860\" height=\"660\""));

    TQBTable &t = Node(B.Model, "t", {{"a", "INT"}});
    t.X = 20;
    t.Y = 20;
    t.Width = 400;  // bounds 0,0 .. 440,110
    const int panX = B.PanX;
    ASSERT_TRUE(B.ExportPNG(Path("d.png"), 0, 0));
    const QByteArray png = ReadAll(Path("d.png"));
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage img = QImage::fromData(png, "PNG");
    // The table's right edge is 20 + 400 = 420, and the bounds reach 440. With 80 added and the
    // result doubled, the picture is 1040 pixels wide.
    EXPECT_EQ(img.size(), QSize((440 + 80) * 2, (130 + 80) * 2));
    EXPECT_FALSE(img.hasAlphaChannel());
    EXPECT_EQ(B.PanX, panX);
    ASSERT_TRUE(B.ExportPNG(Path("w.png"), 1, 0));
    // A requested width is doubled as well, so 1 gives 2 pixels.
    EXPECT_EQ(QImage(Path("w.png")).width(), 2);

    ASSERT_TRUE(B.ExportHTML(Path("p.html")));
    const QByteArray html = ReadAll(Path("p.html"));
    EXPECT_TRUE(html.startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(html.count("\n"), html.count("\r\n"));
    ASSERT_TRUE(B.ExportMarkdown(Path("d.md")));
    EXPECT_TRUE(ReadAll(Path("d.md")).contains("## t\r\n"));

    QString error;
    EXPECT_FALSE(B.ExportSVG(Path("no/such/folder/x.svg"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(B.ExportPNG(Path("no/such/folder/x.png"), 0, 0, &error));
}

TEST_F(BuilderOutput, PrintingPagesAndOutcomes)
{
    // An empty diagram is reported before a dialog comes up; no runner is set yet at this point.
    B.PrintDiagram(QString());
    EXPECT_EQ(Messages.last(), "Nothing to print.");
    for (int i = 0; i < 2; ++i) {
        TQBTable &t = Node(B.Model, QString("t%1").arg(i), {{"a", "INT"}});
        // The tables stand 3000 apart, so that at half size they are still too far apart for one
        // page.
        t.X = 40 + 3000 * i;
        t.Y = 40;
    }
    QString shownTitle;
    bool accept = false;
    TQBCanvas::DialogRunner() = [&](QDialog *d) {
        shownTitle = d->findChild<QLineEdit *>("titleEdit")->text();
        return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    const int before = Messages.size();
    B.PrintDiagram(QString());
    EXPECT_EQ(shownTitle, "Query Builder Diagram");
    EXPECT_EQ(Messages.size(), before) << "a cancelled dialog prints nothing and says nothing";

    // The pages go to a PDF writer standing in for the printer.
    DiagramPrintDevice() = [this](QString *) {
        auto w = std::make_unique<QPdfWriter>(Path("print.pdf"));
        w->setResolution(72);
        return std::unique_ptr<QPagedPaintDevice>(std::move(w));
    };
    accept = true;
    B.PrintDiagram(QString());
    EXPECT_EQ(Messages.last(), Tr(QStringLiteral("qb.print.done")));
    EXPECT_TRUE(ReadAll(Path("print.pdf")).startsWith("%PDF"));

    QPdfWriter pdf(Path("pages.pdf"));
    pdf.setResolution(72);
    TQBPrintOptions o;
    EXPECT_GT(PrintDiagramPages(B, pdf, o), 1) << "half size spreads over several page widths";
    QPdfWriter one(Path("one.pdf"));
    one.setResolution(72);
    o.FitOnOnePage = true;
    EXPECT_EQ(PrintDiagramPages(B, one, o), 1);
    // Without the second table the wide gap is gone, and the same options now need a single page.
    B.Model.Nodes.pop_back();
    QPdfWriter small(Path("small.pdf"));
    small.setResolution(72);
    o.FitOnOnePage = false;
    EXPECT_EQ(PrintDiagramPages(B, small, o), 1) << "a diagram whose half size fits needs one page";

    // A page the margins leave no room on is refused, not divided by.
    QPdfWriter tiny(Path("tiny.pdf"));
    tiny.setResolution(72);
    tiny.setPageSize(QPageSize(QSizeF(10, 10), QPageSize::Millimeter));
    // The writer's own margins are zero, so the room on the 10 mm page is used up by the margins
    // that PrintDiagramPages takes off itself.
    tiny.setPageMargins(QMarginsF(0, 0, 0, 0));
    QString error;
    EXPECT_EQ(PrintDiagramPages(B, tiny, o, &error), -1);
    EXPECT_FALSE(error.isEmpty());

    // A null device with a filled error text is how a missing printer is reported; accept is still
    // true, so the dialog lets the call get this far.
    DiagramPrintDevice() = [](QString *error) {
        *error = "no printer is installed";
        return std::unique_ptr<QPagedPaintDevice>();
    };
    B.PrintDiagram(QString());
    EXPECT_EQ(Messages.last(), "Print error: no printer is installed");
}

TEST_F(BuilderOutput, CanvasKeysAndToolbarOpenTheDialogs)
{
    Node(B.Model, "t", {{"a", "INT"}});
    QStringList opened;
    // Returning 0 closes each dialog without a choice, so the names alone show which command
    // opened what, in order.
    TQBCanvas::DialogRunner() = [&opened](QDialog *d) {
        opened << d->objectName();
        return 0;
    };
    TQBCanvas &c = *B.Canvas;
    EXPECT_TRUE(c.KeyDown(Qt::Key_F1, Qt::ShiftModifier));
    EXPECT_TRUE(c.KeyDown(Qt::Key_R, Qt::ControlModifier));
    EXPECT_TRUE(c.KeyDown(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_TRUE(c.KeyDown(Qt::Key_P, Qt::ControlModifier));
    c.Services.DDLScriptDialog();
    c.Services.ExportDiagramDialog();
    EXPECT_EQ(opened, (QStringList{"ShortcutsDialog", "FindRenameDialog", "SnippetsDialog", "PrintOptionsDialog",
                                   "DDLScriptWindow", "ExportDiagramDialog"}));
    EXPECT_EQ(QApplication::clipboard()->text(), B.GenerateDDL(true, true)) << "the DDL window copies its script";
    // The prompt is asked for the title only; the snippet's SQL is the builder's current
    // statement.
    B.InputBox = [](const QString &, const QString &, QString &v) {
        v = "from keys";
        return true;
    };
    EXPECT_TRUE(c.KeyDown(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier));
    ASSERT_EQ(B.Snippets.size(), 1u);
    EXPECT_EQ(B.Snippets[0].Title, "from keys");
    EXPECT_EQ(B.Snippets[0].SQL, B.GenerateSQL());
}
