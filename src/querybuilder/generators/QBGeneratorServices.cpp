/*
 * Hands the canvas a set of callbacks that lead back to the builder, and runs two of the dialogs
 * behind them. InstallGeneratorServices fills the canvas's Services once a canvas exists; a call
 * through them then reaches either a builder method or one of the two dialog functions here. Both
 * dialogs are built on the heap, centred and run modally through Run. The export dialog is closed
 * before the file name is asked for, and the chosen format number then selects the filter, the
 * extension and the export method.
 */
#include "querybuilder/generators/QBGeneratorServices.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/UiFont.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <algorithm>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace qv {

namespace {

void Center(QDialog *dlg)
{
    // primaryScreen() is null when no screen is attached; the dialog then keeps its default
    // position.
    if (QScreen *screen = QApplication::primaryScreen())
        dlg->move(screen->availableGeometry().center() - dlg->rect().center());
}

// Goes through the canvas when there is one and falls back to a plain exec() otherwise, so the
// dialogs also work on a builder without a canvas.
int Run(TOstrivel &b, QDialog *dlg) { return b.Canvas ? b.Canvas->RunDialog(dlg) : dlg->exec(); }

} // namespace

void ShowDDLScriptWindow(TOstrivel &b)
{
    const QString ddl = b.GenerateDDL(true, true);
    // The copy happens before the window opens, so the label that reports it is already true when
    // the user reads it.
    QApplication::clipboard()->setText(ddl);
    auto dlg = std::make_unique<QDialog>();
    dlg->setObjectName(QStringLiteral("DDLScriptWindow"));
    dlg->setWindowTitle(Tr(QStringLiteral("qb.u_ddl_script")));
    dlg->resize(700, 500);
    dlg->setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(dlg.get());
    auto *memo = new QPlainTextEdit(ddl, dlg.get());
    memo->setObjectName(QStringLiteral("ddlText"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(MonoFont(9));
    layout->addWidget(memo, 1);
    layout->addWidget(new QLabel(Tr(QStringLiteral("qb.u_ddl_copied")),
                                 dlg.get()));
    Center(dlg.get());
    Run(b, dlg.get());
}

void ShowExportDiagramDialog(TOstrivel &b)
{
    auto dlg = std::make_unique<QDialog>();
    dlg->setObjectName(QStringLiteral("ExportDiagramDialog"));
    dlg->setWindowTitle(Tr(QStringLiteral("qb.export.title")));
    auto *layout = new QVBoxLayout(dlg.get());
    auto *box = new QGroupBox(Tr(QStringLiteral("qb.u_format")), dlg.get());
    auto *boxLayout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(dlg.get());
    const char *const formats[] = {"PNG", "SVG", "HTML", "Markdown"};
    // The index is also the button's id in the group, and later the index into files and the case
    // in the switch. The order of formats must therefore match both: 2 is HTML in all three.
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(formats[i]), box);
        r->setObjectName(QStringLiteral("format%1").arg(i));
        r->setChecked(i == 0);
        group->addButton(r, i);
        boxLayout->addWidget(r);
    }
    layout->addWidget(box);
    auto *ok = new QPushButton(QStringLiteral("OK"), dlg.get());
    auto *cancel = new QPushButton(Tr(QStringLiteral("btn.cancel")), dlg.get());
    for (QPushButton *button : {ok, cancel}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so without this the
        // Enter key would press one of them.
        button->setAutoDefault(false);
        button->setMinimumSize(QSize(75, 25).expandedTo(button->sizeHint()));
    }
    QObject::connect(ok, &QPushButton::clicked, dlg.get(), &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dlg.get(), &QDialog::reject);
    layout->addLayout(ButtonRow({ok, cancel}));
    Center(dlg.get());
    if (Run(b, dlg.get()) != QDialog::Accepted)
        return;
    // Must be read before the reset below, because the dialog owns the group and deletes it.
    const int format = group->checkedId();
    dlg.reset();
    struct TFormat {
        const char *Filter, *Extension, *Name;
    };
    static const TFormat files[] = {{"PNG (*.png)", "png", "diagram.png"},
                                    {"SVG (*.svg)", "svg", "diagram.svg"},
                                    {"HTML (*.html)", "html", "diagram.html"},
                                    {"Markdown (*.md)", "md", "diagram.md"}};
    // checkedId() gives -1 when no button is checked; the clamp turns that into 0, PNG, which is
    // also what the default case of the switch exports.
    const TFormat &f = files[std::clamp(format, 0, 3)];
    QString path = AskSaveFileName(&b, Tr(QStringLiteral("qb.export.title")),
                                   QString::fromLatin1(f.Filter), QString::fromLatin1(f.Name));
    if (path.isEmpty())
        return;
    // A typed extension is kept even if it differs from the chosen format: with SVG chosen, "erd"
    // becomes "erd.svg" but "erd.txt" stays, and still receives SVG.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QLatin1String(f.Extension);
    QString error;
    bool ok2 = false;
    switch (format) {
    case 1: ok2 = b.ExportSVG(path, &error); break;
    case 2: ok2 = b.ExportHTML(path, &error); break;
    case 3: ok2 = b.ExportMarkdown(path, &error); break;
    default: ok2 = b.ExportPNG(path, 0, 0, &error); break;
    }
    if (!ok2)
        ShowError(&b, QString(), Tr(QStringLiteral("msg.error_prefix")) + error);
}

void InstallGeneratorServices(TOstrivel &b)
{
    // The canvas must already exist, since it is dereferenced unchecked. The callbacks hold a
    // plain pointer to the builder, so they must not be called after it is gone.
    TQBCanvasServices &s = b.Canvas->Services;
    TOstrivel *p = &b;
    s.PrintDiagram = [p](const QString &title) { p->PrintDiagram(title); };
    s.DDLScriptDialog = [p] { ShowDDLScriptWindow(*p); };
    s.ShowSnippetsDialog = [p] { p->ShowSnippetsDialog(); };
    s.AddSnippet = [p](const QString &title, const QString &sql) { p->AddSnippet(title, sql, QString(), QString()); };
    s.ExportDiagramDialog = [p] { ShowExportDiagramDialog(*p); };
    s.ShowFindRenameDialog = [p] { p->ShowFindRenameDialog(); };
    s.ShowShortcutsDialog = [p] { p->ShowShortcutsDialog(); };
}

} // namespace qv
