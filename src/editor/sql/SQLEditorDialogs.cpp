// The editor's modal dialogs built in code: find and replace, the formatter
// options and the query history.
#include "editor/sql/SQLEditor.h"

#include "editor/EditorText.h"
#include "editor/sql/DocumentAside.h"
#include "editor/results/CellDelegate.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/OffThread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace qv {

namespace {

// Builds three modal dialogs from plain widgets at fixed positions, each living on the stack of
// the method that shows it. Find and replace reopens the same dialog after each action: its
// buttons end exec with one of these codes, and the loop acts on the code with the texts still in
// the fields. The formatter options are copied into controls and written back only on OK. The
// history dialog filters a copy of the rows and opens the chosen one through AddTab.
enum { mrFindNext = 1, mrClose = 2, mrReplaceAll = 3, mrReplace = 4 };

// The dialog owns the button, so callers need not free it. The object name is set for lookup and
// does not depend on the language.
QPushButton *DialogButton(QDialog *d, const QString &caption, const char *name, int left, int top, int w, int h)
{
    auto *b = new QPushButton(caption, d);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, top, w, h);
    // Qt makes buttons in a dialog automatic defaults, and Enter in a text field would press one.
    // A dialog that wants a default button sets it itself.
    b->setAutoDefault(false);
    return b;
}

void AddDialogLabel(const QString &caption, QDialog *dialog, int top, TColor colour)
{
    auto *l = new QLabel(caption, dialog);
    l->move(8, top);
    l->setStyleSheet(QStringLiteral("color:%1;").arg(TColorToQColor(colour).name()));
}

} // namespace

void TSQLEditor::ShowFindReplace()
{
    if (!reEditor || TextAside())
        return;
    QDialog dlg(window());
    dlg.setObjectName(QStringLiteral("FindReplaceDialog"));
    dlg.setWindowTitle(Tr(QStringLiteral("dlg.title.find_replace")));
    dlg.setFixedSize(484, 160);
    dlg.setStyleSheet(QStringLiteral("QDialog{background:%1;}").arg(TColorToQColor(Theme.PopupBackground).name()));
    AddDialogLabel(Tr(QStringLiteral("ed.w_find")), &dlg, 14, Theme.PopupText);
    AddDialogLabel(Tr(QStringLiteral("ed.w_replace_with")), &dlg, 46, Theme.PopupText);
    auto *edtFind = new QLineEdit(SelectedText(), &dlg);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setGeometry(80, 10, 396, 22);
    auto *edtReplace = new QLineEdit(&dlg);
    edtReplace->setObjectName(QStringLiteral("edtReplace"));
    edtReplace->setGeometry(80, 42, 396, 22);
    QObject::connect(DialogButton(&dlg, Tr(QStringLiteral("ed.w_find_next")), "btnFindNext", 8, 76, 114, 28), &QPushButton::clicked, &dlg,
                     [&dlg]() { dlg.done(mrFindNext); });
    QObject::connect(DialogButton(&dlg, Tr(QStringLiteral("ed.w_replace")), "btnReplace", 126, 76, 114, 28), &QPushButton::clicked, &dlg,
                     [&dlg]() { dlg.done(mrReplace); });
    QObject::connect(DialogButton(&dlg, Tr(QStringLiteral("ed.w_replace_all")), "btnReplaceAll", 244, 76, 114, 28), &QPushButton::clicked,
                     &dlg, [&dlg]() { dlg.done(mrReplaceAll); });
    QObject::connect(DialogButton(&dlg, Tr(QStringLiteral("btn.close")), "btnClose", 362, 76, 114, 28), &QPushButton::clicked, &dlg,
                     [&dlg]() { dlg.done(mrClose); });

    // A long text is searched beside the window, which repaints meanwhile: a word that is not
    // there takes a tenth of a second in 20 MB.
    const auto aside = [](const QString &text, const std::function<void()> &work) {
        // The work fills locals of its caller by reference, and they are read right after this
        // returns, so it has to be complete on both paths.
        if (text.size() > LoadAsideSize)
            RunAndWait(nullptr, work);
        else
            work();
    };
    auto findNext = [&](const QString &f, const QString &text) {
        const QTextCursor cur = reEditor->textCursor();
        int p = -1;
        // The current selection is passed as start and length, so the search can go on from the
        // occurrence found last.
        aside(text, [&] { p = FindNextOccurrence(text, f, cur.selectionStart(), cur.selectionEnd() - cur.selectionStart()); });
        if (p < 0) {
            ShowMessage(this, QString(), Tr(QStringLiteral("msg.not_found_prefix")) + f);
            return;
        }
        QTextCursor c = reEditor->textCursor();
        c.setPosition(p);
        // Anchor at the start, caret at the end: a 4-character word found at 10 selects 10 to 14.
        // The replace branch recognises the occurrence by this selection.
        c.setPosition(p + int(f.size()), QTextCursor::KeepAnchor);
        reEditor->setTextCursor(c);
    };
    while (true) {
        const int result = dlg.exec();
        // Besides the Close button's 2, Escape and the window's own close end exec with 0; both
        // leave the loop.
        if (result != mrFindNext && result != mrReplaceAll && result != mrReplace)
            break;
        const QString f = edtFind->text();
        // An empty search text matches nothing useful, so the dialog simply opens again.
        if (f.isEmpty())
            continue;
        const QString r = edtReplace->text();
        const QString text = GetText();
        if (result == mrReplaceAll) {
            const int caret = reEditor->textCursor().selectionStart();
            QString replaced;
            aside(text, [&] { replaced = ReplaceAllOccurrences(text, f, r); });
            SetText(replaced);
            QTextCursor c = reEditor->textCursor();
            // characterCount includes the closing paragraph mark, so the last valid position is
            // one less: 5 characters count as 6, and a caret from 9 is put at 5.
            c.setPosition(std::min<int>(caret, reEditor->document()->characterCount() - 1));
            reEditor->setTextCursor(c);
            ShowMessage(this, QString(), Tr(QStringLiteral("msg.replaced_all")));
        } else if (result == mrReplace) {
            // One replacement: the selected occurrence, then on to the next one.
            QTextCursor c = reEditor->textCursor();
            // Only a selection equal to the search text, case aside, is replaced: searching "id"
            // replaces a selected "ID". With anything else selected the first press just finds the
            // next occurrence.
            if (c.hasSelection() && SelectedText().compare(f, Qt::CaseInsensitive) == 0) {
                c.insertText(r);
                reEditor->setTextCursor(c);
            }
            // Read anew, because the insertion above may have made the earlier copy outdated.
            // After it the caret stands behind the inserted text.
            findNext(f, GetText());
        } else {
            findNext(f, text);
        }
    }
}

// Changes nothing in the text on show; the options take effect with the next formatting. Cancel
// leaves FormatOptions untouched.
void TSQLEditor::ShowFormatterOptions()
{
    QDialog dlg(window());
    dlg.setObjectName(QStringLiteral("FormatOptionsDialog"));
    dlg.setWindowTitle(Tr(QStringLiteral("dlg.title.format_options")));
    dlg.setFixedSize(340, 224);
    dlg.setStyleSheet(QStringLiteral("QDialog{background:#11170D;} QLabel{color:#909090;} QCheckBox{color:#D9D1C9;}"));
    auto label = [&](const QString &t, int top) {
        auto *l = new QLabel(t, &dlg);
        l->move(14, top);
    };
    label(Tr(QStringLiteral("ed.w_kw_case")), 14);
    auto *cbCase = new QComboBox(&dlg);
    cbCase->setObjectName(QStringLiteral("cbKeywordCase"));
    cbCase->addItems({Tr(QStringLiteral("ed.w_upper")), Tr(QStringLiteral("ed.w_lower")), Tr(QStringLiteral("ed.w_preserve"))});
    cbCase->setGeometry(140, 14, 130, 22);
    // The stored value is the index itself, so the order of the entries must stay. A value out of
    // range is brought to the nearest entry, 7 to 2 for instance.
    cbCase->setCurrentIndex(std::clamp(FormatOptions.KeywordCase, 0, 2));
    label(Tr(QStringLiteral("ed.w_indent")), 44);
    auto *cbIndent = new QComboBox(&dlg);
    cbIndent->setObjectName(QStringLiteral("cbIndent"));
    cbIndent->addItems({Tr(QStringLiteral("ed.w_indent2")), Tr(QStringLiteral("ed.w_indent4")), Tr(QStringLiteral("ed.w_indent8"))});
    cbIndent->setGeometry(140, 44, 130, 22);
    // Sizes other than 2 and 8 show as 4, so a stored 3 becomes 4 once the user presses OK.
    cbIndent->setCurrentIndex(FormatOptions.IndentSize == 2 ? 0 : FormatOptions.IndentSize == 8 ? 2 : 1);
    auto check = [&](const QString &t, const char *name, int top, bool value) {
        auto *c = new QCheckBox(t, &dlg);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(14, top, 220, 20);
        c->setChecked(value);
        return c;
    };
    auto *chkComma = check(Tr(QStringLiteral("ed.w_lead_comma")), "chkLeadingComma", 74, FormatOptions.LeadingComma);
    auto *chkAs = check(Tr(QStringLiteral("ed.w_align_as")), "chkAlignAs", 100, FormatOptions.AlignAs);
    auto *chkAndOr = check(Tr(QStringLiteral("ed.w_andor")), "chkAndOr", 126, FormatOptions.AndOrNewLine);
    auto *chkCase = check(Tr(QStringLiteral("ed.w_compact_case")), "chkCompactCase", 152, FormatOptions.CompactCase);
    // Places are counted from the right edge: OK covers 172 to 248 and Cancel 256 to 332, which
    // leaves 8 between them and 8 at the edge.
    auto *ok = DialogButton(&dlg, QStringLiteral("OK"), "btnOK", 340 - 168, 188, 76, 26);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(DialogButton(&dlg, Tr(QStringLiteral("btn.cancel")), "btnCancel", 340 - 84, 188, 76, 26), &QPushButton::clicked,
                     &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted)
        return;
    FormatOptions.KeywordCase = cbCase->currentIndex();
    FormatOptions.IndentSize = cbIndent->currentIndex() == 0 ? 2 : cbIndent->currentIndex() == 2 ? 8 : 4;
    FormatOptions.LeadingComma = chkComma->isChecked();
    FormatOptions.AlignAs = chkAs->isChecked();
    FormatOptions.AndOrNewLine = chkAndOr->isChecked();
    FormatOptions.CompactCase = chkCase->isChecked();
}

void TSQLEditor::ShowQueryHistory()
{
    if (QueryHistory.empty()) {
        ShowMessage(this, QString(), Tr(QStringLiteral("msg.no_history")));
        return;
    }
    QDialog dlg(window());
    dlg.setObjectName(QStringLiteral("HistoryDialog"));
    dlg.setWindowTitle(Tr(QStringLiteral("ed.w_history_title")).arg(QueryHistory.size()));
    dlg.resize(760, 540);
    dlg.setStyleSheet(QStringLiteral("QDialog{background:#11170D;} QLineEdit,QListWidget,QPlainTextEdit{background:#221B16;color:#D9D1C9;}"));
    const int W = 760, H = 540;
    const QFont code(QStringLiteral("Cascadia Code"), 9);
    auto *search = new QLineEdit(&dlg);
    search->setObjectName(QStringLiteral("edtSearch"));
    search->setToolTip(Tr(QStringLiteral("hint.search_history")));
    search->setGeometry(8, 8, W - 16, 24);
    search->setFont(code);
    auto *list = new QListWidget(&dlg);
    // A view does not own its delegate, so the list is made its parent and frees it.
    list->setItemDelegate(new TCellDelegate(list));
    list->setObjectName(QStringLiteral("lstHistory"));
    list->setGeometry(8, 36, W - 16, H - 100);
    list->setFont(code);
    const QStringList rows = HistoryRows(QueryHistory);
    list->addItems(rows);
    // No row is chosen at the start, so Enter on the default button opens no tab until the user
    // picks one.
    list->setCurrentRow(-1);
    auto *preview = new QPlainTextEdit(&dlg);
    preview->setObjectName(QStringLiteral("memPreview"));
    preview->setReadOnly(true);
    // The heights add up to the window: 36 + 440 + 4 puts the preview at 480, and its 52 end at
    // 532, 8 above the lower edge.
    preview->setGeometry(8, 36 + H - 100 + 4, W - 200, 52);
    preview->setFont(code);
    auto *use = DialogButton(&dlg, Tr(QStringLiteral("btn.use_in_editor")), "btnUse", W - 186, preview->y(), 178, 26);
    use->setDefault(true);
    QObject::connect(use, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(DialogButton(&dlg, Tr(QStringLiteral("btn.close")), "btnClose", W - 186, preview->y() + 28, 178, 26),
                     &QPushButton::clicked, &dlg, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemClicked, &dlg, [list, preview]() {
        // A long statement's start: the whole goes into the editor.
        if (list->currentItem())
            preview->setPlainText(ViewableStart(list->currentItem()->text()));
    });
    // The handler holds the full rows, so each change filters from all of them and a shorter
    // search brings rows back. Painting is off while the list is refilled.
    QObject::connect(search, &QLineEdit::textChanged, &dlg, [list, rows](const QString &t) {
        list->setUpdatesEnabled(false);
        list->clear();
        list->addItems(FilterHistoryRows(rows, t));
        // The former choice is dropped with the old rows, so accepting after a new search needs a
        // fresh one.
        list->setCurrentRow(-1);
        list->setUpdatesEnabled(true);
    });
    // A current item alone is not enough, it must also be selected. With group -1 AddTab uses the
    // group being filtered on, if there is one.
    if (dlg.exec() == QDialog::Accepted && list->currentItem() && list->currentItem()->isSelected())
        AddTab(Tr(QStringLiteral("editor.tab.history")), list->currentItem()->text(), -1);
}

} // namespace qv
