/*
 * Shows the advisor's findings in one of two layouts chosen at construction: a single label when
 * there are none, or a list with a read-only statement box and a copy button. The free function
 * runs the whole path: it reads the index catalogue, runs the rules over the builder's model,
 * shows the dialog modally and acts on its result code. The dialog leaves the clipboard alone; its
 * copy button ends it with CopyResult, and the caller, which still holds the findings, builds and
 * copies the text.
 */
#include "querybuilder/explain/PerfAdvisorDialog.h"

#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/UiFont.h"
#include "querybuilder/QueryBuilder.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

// The widgets of the layout that is not built stay null: without findings List, SQLBox and
// CopyButton return null, with findings NoIssues does. Code that uses these accessors has to check
// first.
TPerfAdvisorDialog::TPerfAdvisorDialog(const std::vector<TQBPerfFinding> &findings, TIndexCatalog::TMode mode,
                                       QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(Tr(QStringLiteral("dlg.title.perf_advisor")) + AdvisorModeLabel(mode));
    setSizeGripEnabled(true);
    auto *lay = new QVBoxLayout(this);
    if (findings.empty()) {
        FNoIssues = new QLabel(Tr(QStringLiteral("qb.w_pa_none")), this);
        FNoIssues->setObjectName(QStringLiteral("noIssues"));
        FNoIssues->setFont(UiFont(10));
        FNoIssues->setWordWrap(true);
        lay->addWidget(FNoIssues);
        lay->addStretch(1);
    } else {
        FList = new QTreeWidget(this);
        FList->setObjectName(QStringLiteral("findings"));
        FList->setRootIsDecorated(false);
        FList->setSelectionMode(QAbstractItemView::SingleSelection);
        FList->setSelectionBehavior(QAbstractItemView::SelectRows);
        FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
        FList->setFont(UiFont(8));
        FList->setHeaderLabels({Tr(QStringLiteral("qb.w_pa_severity")), Tr(QStringLiteral("qb.w_pa_table")), Tr(QStringLiteral("qb.w_pa_column")),
                                Tr(QStringLiteral("qb.w_pa_reason")), Tr(QStringLiteral("qb.w_pa_fix"))});
        // One width for each header label above; the loop's 5 has to change together with both
        // lists.
        const int widths[] = {130, 110, 110, 200, 180};
        for (int i = 0; i < 5; ++i)
            FList->setColumnWidth(i, widths[i]);
        for (const TQBPerfFinding &f : findings) {
            auto *item = new QTreeWidgetItem(FList, {f.Severity, f.TableName, f.ColumnName, f.Reason, f.SuggestedFix});
            // The selection handler reads the statement from this role of column 0, so it does not
            // depend on which column shows the fix.
            item->setData(0, Qt::UserRole, f.SuggestedFix);
        }
        lay->addWidget(FList, 1);
        FSQL = new QPlainTextEdit(Tr(QStringLiteral("qb.w_pa_pick")), this);
        FSQL->setObjectName(QStringLiteral("sql"));
        FSQL->setReadOnly(true);
        FSQL->setFont(MonoFont(7));
        FSQL->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;color:%2;}")
                                .arg(TColorToQColor(0x141414).name(), TColorToQColor(0x80FF80).name()));
        // Room for three text lines plus 12 pixels; the font must be set before this, as the line
        // height is taken from it.
        FSQL->setFixedHeight(FSQL->fontMetrics().lineSpacing() * 3 + 12);
        lay->addWidget(FSQL);
        // The selection, not the current item: the list makes its first row current when it takes the focus.
        connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] {
            // Clearing the selection leaves the last statement in the box.
            const QList<QTreeWidgetItem *> chosen = FList->selectedItems();
            if (!chosen.isEmpty())
                FSQL->setPlainText(chosen.first()->data(0, Qt::UserRole).toString());
        });
    }
    auto *buttons = new QHBoxLayout;
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    close->setObjectName(QStringLiteral("close"));
    if (!findings.empty()) {
        FCopy = new QPushButton(Tr(QStringLiteral("qb.w_pa_copy")), this);
        FCopy->setObjectName(QStringLiteral("copy"));
        buttons->addWidget(FCopy);
        // CopyResult is 6, apart from QDialog's Rejected (0) and Accepted (1), so closing by the
        // button or by Escape copies nothing.
        connect(FCopy, &QPushButton::clicked, this, [this] { done(CopyResult); });
    }
    buttons->addStretch(1);
    buttons->addWidget(close);
    lay->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 480);
}

void ShowPerformanceAdvisor(TOstrivel &builder, TDBConnection *connection)
{
    const TIndexCatalog catalog = ReadIndexCatalog(connection, builder.Dialect(), &builder);
    const std::vector<TQBPerfFinding> findings = AnalyzePerformance(builder.Model, builder.Dialect(), catalog.Entries);
    TPerfAdvisorDialog dialog(findings, catalog.Mode, &builder);
    if (dialog.exec() != TPerfAdvisorDialog::CopyResult)
        return;
    // Findings may hold no index statement at all; the clipboard then keeps what it had.
    const QString text = IndexFixesText(findings);
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

} // namespace qv
