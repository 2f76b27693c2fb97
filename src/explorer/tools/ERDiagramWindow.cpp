/*
 * Runs the diagram command from its checks to a modal window showing the page's HTML source.
 * ShowERDiagram takes the connection and slot from the explorer and hands them to
 * ShowERDiagramFor, which reads the schema, lays it out, builds the page and passes it to
 * BuildERDWindow. Each obstacle, such as no connection, local data files, a failed read or no
 * tables, ends the command with its own message before any window is built.
 */
#include "explorer/tools/ERDiagramWindow.h"

#include "explorer/tools/ERDiagram.h"
#include "explorer/tools/ToolDialogHelpers.h"
#include "explorer/ExplorerTree.h"
#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/UiFont.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace qv {

namespace {

// QColor::name() gives the "#rrggbb" form that Qt style sheets accept.
QString ColorCss(TColor c) { return TColorToQColor(c).name(); }

} // namespace

// The caller owns the dialog through the returned pointer, and the dialog owns its widgets,
// layouts and helper as children. The object names are the handles by which other code can find
// the widgets.
std::unique_ptr<QDialog> BuildERDWindow(QWidget *parent, const QString &caption, const QString &page)
{
    auto form = std::make_unique<QDialog>(parent);
    form->setObjectName(QStringLiteral("ERDWindow"));
    form->setWindowTitle(caption);
    form->setStyleSheet(QStringLiteral("QDialog{background:%1}").arg(ColorCss(0x0D1117)));
    auto *hint = new QLabel(
        QStringLiteral("Salva come .html e aprilo nel browser per la visualizzazione interattiva con zoom:"), form.get());
    hint->setStyleSheet(QStringLiteral("color:%1").arg(ColorCss(0x8090A0)));
    hint->setWordWrap(true);
    auto *save = new QPushButton(Tr(QStringLiteral("erd.save_btn")), form.get());
    save->setObjectName(QStringLiteral("erdSave"));
    // Without this a button in a QDialog is auto-default, and Enter could press it.
    save->setAutoDefault(false);
    auto *helper = new TERDSaveHelper(form.get());
    // The helper is the context object of the connection, so the link ends when the helper is
    // destroyed with the form.
    QObject::connect(save, &QPushButton::clicked, helper, [helper, save] { helper->SaveClick(save); });
    auto *memo = new QPlainTextEdit(form.get());
    memo->setObjectName(QStringLiteral("erdMemo"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(MonoFont(8));
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;color:%2}").arg(ColorCss(0x0D1117), ColorCss(0xC9D1D9)));
    memo->setPlainText(page);
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), form.get());
    close->setObjectName(QStringLiteral("erdClose"));
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, form.get(), &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(hint, 1);
    top->addWidget(save);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(close);
    bottom->addStretch(1);
    auto *layout = new QVBoxLayout(form.get());
    layout->addLayout(top);
    layout->addWidget(memo, 1);
    layout->addLayout(bottom);
    form->resize(900, 680);
    return form;
}

void ShowERDiagramFor(QWidget *parent, TDBConnection *conn, bool localSql)
{
    const QString title = Tr(QStringLiteral("erd.title"));
    if (!conn || !conn->Connected()) {
        ShowMessage(parent, title, Tr(QStringLiteral("tree.localsql.noconn")));
        return;
    }
    if (localSql) {
        ShowMessage(parent, title, Tr(QStringLiteral("tree.localsql.erd_na")));
        return;
    }
    // Starts with Ok false, so a read that never got going is reported as a failure below, with
    // openError as its text.
    TERDReadResult read;
    QString openError;
    {
        // The inner block ends the wait cursor before any of the message boxes below can open.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // The reader works on the connection it is handed and not on conn itself. It writes to
        // read by reference, so read must outlive the call.
        if (!RunCatalogReadOffThread(parent, *conn, [&read](const TDBConnection &c) { read = ReadERDSchema(c); },
                                     &openError))
            read.Error = openError;
    }
    if (!read.Ok) {
        ShowMessage(parent, title, Tr(QStringLiteral("erd.err_schema")) + read.Error);
        return;
    }
    if (read.Schema.Tables.empty()) {
        ShowMessage(parent, title, Tr(QStringLiteral("tree.localsql.notables")));
        return;
    }
    // A missing detail listing is said, and the diagram still shows what was read.
    if (!read.Warning.isEmpty())
        ShowWarning(parent, title, Tr(QStringLiteral("erd.err_schema")) + read.Warning);
    const TERDLayout layout = LayoutERD(read.Schema.Tables);
    // The same table list feeds the layout and the page, which BuildERDHtml depends on for its
    // position lookups.
    const QString page = BuildERDHtml(read.Schema, layout);
    const QString caption = ERDWindowCaption(conn->Param(QStringLiteral("Database")), int(read.Schema.Tables.size()),
                                             int(read.Schema.ForeignKeys.size()));
    std::unique_ptr<QDialog> window = BuildERDWindow(parent, caption, page);
    window->exec();
}

void ShowERDiagram(TPalvenor *explorer)
{
    if (!explorer)
        return;
    const TConnectionSlot *slot = explorer->ActiveSlot();
    // Without an active slot the connection counts as an ordinary one; a null connection is dealt
    // with in the function called.
    ShowERDiagramFor(explorer->window(), explorer->ActiveConnection(), slot && slot->LocalSQLType != lstNone);
}

} // namespace qv
