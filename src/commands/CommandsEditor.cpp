// Export and editor commands: the editor's text to a file, the result-export tips,
// undo and redo of the diagram, clipboard, find and replace, formatting, clearing, free mode, floating and exit.
#include "commands/CommandMenu.h"

#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/OffThread.h"
#include "platform/SafeFormat.h"
#include "platform/TextTrim.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace qv {

namespace {
// UTF-8 with a byte-order mark, CR LF after every line, the last included.
// Written to a temporary file renamed over the target, so a failed write (a
// full disk) keeps the previous file and reports the system's reason. A long
// text takes a while: it is written beside the window, which takes no input
// meanwhile.
bool WriteTextFile(const QString &path, const QString &text, QString *error)
{
    // The lambda works on references to this function's variables and written is read right after
    // it, so this relies on RunAndWait returning only once the write has ended.
    bool written = false;
    RunAndWait(nullptr, [&] { written = WriteFileAtomically(path, QByteArray("\xEF\xBB\xBF") + BrokenLines(text, u"\r\n").toUtf8(), error); });
    return written;
}
} // namespace

// Settles the given tabs before they go away. True means that none needed saving, that the user
// gave the texts up, or that every one was written; false means the caller must keep them. The
// caller supplies the wording through question, which receives the tab names one per line, each
// indented by two spaces.
bool TVelmoraMenu::ConfirmUnsavedTabs(const std::vector<TCmdEditor::TTabText> &tabs,
                                      const std::function<QString(const QString &names)> &question)
{
    if (!Editor || tabs.empty())
        return true;
    QStringList names;
    for (const auto &t : tabs)
        names << QStringLiteral("  ") + t.Name;
    const auto answer = AskQuestion(MainForm, Tr(QStringLiteral("app.name")), question(names.join(QLatin1Char('\n'))),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) {
        // Discarded text is not offered back at the next start.
        for (const auto &t : tabs)
            Editor->DiscardTabText(t.Id);
        return true;
    }
    if (answer != QMessageBox::Yes)
        return false;
    // Tabs are saved one after another and the first cancel or error stops the run. With three
    // tabs and a cancel at the second, the first is on disk and marked saved, the other two are
    // untouched, and the result is false.
    for (const auto &t : tabs) {
        QString path = AskSaveFileName(MainForm, Tr(QStringLiteral("dlg.export_sql")) + QStringLiteral(" - ") + t.Name,
                                       QStringLiteral("SQL files (*.sql)"), t.Name + QStringLiteral(".sql"));
        // A cancelled file dialog keeps the window and the text.
        if (path.isEmpty())
            return false;
        // "report" becomes "report.sql"; a name that already has a suffix is kept.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".sql");
        QString error;
        if (!WriteTextFile(path, t.Text, &error)) {
            ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
            return false;
        }
        // Reached only after a successful write, so a tab whose file could not be written is not
        // marked as saved.
        Editor->MarkTabSaved(t.Id);
    }
    return true;
}

// Asks about some tabs only: the modified ones whose id is in tabIds. Ids of unmodified tabs drop
// out here, and if nothing remains ConfirmUnsavedTabs returns true without a question.
bool TVelmoraMenu::ConfirmUnsavedTabIds(const std::vector<int> &tabIds,
                                        const std::function<QString(const QString &names)> &question)
{
    if (!Editor)
        return true;
    std::vector<TCmdEditor::TTabText> closing;
    for (const TCmdEditor::TTabText &t : Editor->ModifiedTabs())
        if (std::find(tabIds.begin(), tabIds.end(), t.Id) != tabIds.end())
            closing.push_back(t);
    return ConfirmUnsavedTabs(closing, question);
}

// Asks before the diagrams of one connection group are given up. Nothing is saved here, so the
// choice is only to go on or to stay, and anything but Yes returns false.
bool TVelmoraMenu::ConfirmCloseDiagrams(const QString &connection, int group)
{
    if (!Builder || !Builder->Documents)
        return true;
    QStringList lines;
    for (const TQBTab &t : Builder->QueryTabs) {
        if (t.GroupId != group)
            continue;
        // Tabs without tables are left out, so a group of empty diagrams closes without a
        // question. A tab "Orders" with 3 tables is listed as "Orders (3)".
        if (const int tables = Builder->Documents->QueryTabTableCount(t.Id); tables > 0)
            lines << QStringLiteral("%1 (%2)").arg(t.Name).arg(tables);
    }
    if (lines.isEmpty())
        return true;
    const QString question = Fmt(Tr(QStringLiteral("qb.group_diagrams_disconnect")), connection, lines.join(QLatin1Char('\n')));
    return AskQuestion(MainForm, Tr(QStringLiteral("app.name")), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool TVelmoraMenu::ConfirmCloseEditor()
{
    if (!Editor)
        return true;
    const auto question = [](const QString &names) { return Fmt(Tr(QStringLiteral("editor.unsaved_tabs")), names); };
    // The order matters: the sessions are asked about only after the texts are settled, and a
    // cancel at the first question skips the second.
    return ConfirmUnsavedTabs(Editor->ModifiedTabs(), question) && Editor->ConfirmEndSessions();
}

void TVelmoraMenu::ConnectExportEditorCommands()
{
    Connect(7, [this] {
        if (!Editor)
            return;
        // AskFileName takes its filter as "label|pattern", unlike AskSaveFileName above, which
        // takes the label alone. The last argument is true for saving and false for opening.
        const QString path = AskFileName(Tr(QStringLiteral("dlg.export_sql")), QStringLiteral("SQL files (*.sql)|*.sql"),
                                         QString(), true);
        if (path.isEmpty())
            return;
        QString error;
        if (!WriteTextFile(path, Editor->GetText(), &error))
            ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
    });
    // Diagram exports: each writer reports its failure, none is taken for success.
    auto exportTo = [this](const char *titleKey, const char *filter, const std::function<bool(const QString &, QString *)> &write) {
        if (!Builder)
            return;
        // The title key is translated when the command runs, not when it is connected, so the
        // dialog follows a later change of language.
        const QString path = AskFileName(Tr(QString::fromLatin1(titleKey)), QString::fromLatin1(filter), QString(), true);
        if (path.isEmpty())
            return;
        QString error;
        if (!write(path, &error))
            ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
    };
    // exportTo is captured by value because it is a local of this function, which has returned
    // long before the command runs. The writer may use Builder unchecked: exportTo returns before
    // calling it when there is no builder.
    Connect(12, [this, exportTo] {
        exportTo("dlg.export_svg", "SVG files (*.svg)|*.svg",
                 [this](const QString &p, QString *e) { return Builder->ExportSVG(p, e); });
    });
    Connect(13, [this, exportTo] {
        exportTo("dlg.export_png", "PNG files (*.png)|*.png",
                 [this](const QString &p, QString *e) { return Builder->ExportPNG(p, 0, 0, e); });
    });
    Connect(14, [this, exportTo] {
        exportTo("dlg.export_html", "HTML files (*.html)|*.html",
                 [this](const QString &p, QString *e) { return Builder->ExportHTML(p, e); });
    });
    Connect(15, [this, exportTo] {
        // The builder only supplies the script here. WriteTextFile does the writing, so this file
        // gets the same byte-order mark, line ends and atomic replacement as the editor's export.
        exportTo("dlg.export_ddl", "SQL files (*.sql)|*.sql",
                 [this](const QString &p, QString *e) { return WriteTextFile(p, Builder->GenerateDDL(true, true), e); });
    });
    Connect(16, [this, exportTo] {
        exportTo("dlg.export_markdown", "Markdown (*.md)|*.md",
                 [this](const QString &p, QString *e) { return Builder->ExportMarkdown(p, e); });
    });
    Connect(17, [this] {
        if (Builder)
            Builder->PrintDiagram(QString());
    });
    Connect(29, [this] {
        if (Builder)
            Builder->ShowFindRenameDialog();
    });
    const std::pair<int, const char *> tips[] = {
        {8, "msg.tip_export_xml"}, {9, "msg.tip_export_excel"}, {10, "msg.tip_export_csv"}, {11, "msg.tip_export_json"}};
    // These four commands export nothing themselves: they show a hint. The key, not the translated
    // text, is captured, so the hint appears in the language in use at the click.
    for (const auto &[index, key] : tips) {
        const QString k = QString::fromLatin1(key);
        Connect(index, [this, k] {
            if (Editor)
                ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(k));
        });
    }
    Connect(18, [this] {
        // close() sends the window a close event, which the window may refuse, so this is a
        // request to exit and not an immediate end.
        if (MainForm)
            MainForm->close();
    });
    // Undo and redo act on the builder's active query tab, or on the designer on its page.
    Connect(19, [this] {
        // CanUndo is tested inside the branch on purpose. Joined to the outer condition, a
        // designer with nothing left to undo would fall through to the else and undo a step in the
        // builder, out of the user's sight.
        if (PageMode == 1 && Designer) {
            if (Designer->CanUndo())
                Designer->Undo();
        } else if (Builder && Builder->CanUndo()) {
            Builder->Undo();
        }
    });
    Connect(20, [this] {
        // Nested as for undo: with nothing to redo, the designer's page must not redo in the
        // builder.
        if (PageMode == 1 && Designer) {
            if (Designer->CanRedo())
                Designer->Redo();
        } else if (Builder && Builder->CanRedo()) {
            Builder->Redo();
        }
    });
    Connect(21, [this] {
        if (Editor)
            QApplication::clipboard()->setText(Editor->GetText());
    });
    Connect(22, [this] {
        if (Editor)
            Editor->ShowFindReplace();
    });
    Connect(23, [this] {
        if (Editor)
            Editor->FormatText();
    });
    Connect(24, [this] { ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.tip_format_options"))); });
    Connect(25, [this] {
        if (!Editor)
            return;
        Editor->SetText(QString());
        // Runs after the text is emptied, so the actions are judged by the new state.
        UpdateActionStates();
    });
    Connect(26, [this] {
        if (Editor)
            Editor->ToggleFreeMode();
        // Refreshed even without an editor, whereas the clear, float and dock commands return
        // early.
        UpdateActionStates();
    });
    Connect(27, [this] {
        if (!Editor)
            return;
        Editor->FloatEditor(-1, -1, 550, 900);
        UpdateActionStates();
    });
    Connect(28, [this] {
        if (!Editor)
            return;
        Editor->DockEditor();
        UpdateActionStates();
    });
}

} // namespace qv
