/*
 * Lists the objects that use a given one and opens the definition of the one chosen in a new
 * editor tab. FindUsage checks the connection, then ShowFindUsageDialog runs RunFindUsage through
 * RunCatalogReadOffThread and shows the lines. After the dialog is accepted, LookupDefinition
 * fetches the text in a second read. The list row is the link between the two halves: line i
 * belongs to result row i, and an error line comes after the rows.
 */
#include "explorer/tools/FindUsage.h"

#include "explorer/tools/ToolDialogHelpers.h"
#include "explorer/ExplorerLinks.h"
#include "explorer/ExplorerTree.h"
#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"
#include "platform/Catalog.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "platform/SqlQuote.h"
#include "platform/TextTrim.h"
#include "platform/UiFont.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// Kind VIEW, schema dbo and name v_orders give "[VIEW]  dbo.v_orders"; an empty schema drops the
// dot too. UsageChosenName takes this format apart, so the two have to change together.
QString UsageLine(const TUsageRow &row)
{
    return QLatin1Char('[') + row.Kind + QStringLiteral("]  ") + (row.Schema.isEmpty() ? QString() : row.Schema + QLatin1Char('.'))
           + row.Name;
}

// Lines and Rows are filled in step, which lets the dialog use a list index for both. On failure
// the message goes into Lines only, after whatever rows arrived, so Lines is then one longer than
// Rows.
TUsageResult RunFindUsage(const TDBConnection &conn, TSQLDialect dialect, const QString &objectName)
{
    TUsageResult r;
    const TMetaRows rows = RunCatalogQuery(conn.Database(), FindUsageSQL(dialect, objectName));
    for (const QVariantList &v : rows.Rows) {
        // A cell that is null or beyond the end of a short row reads as an empty string.
        auto cell = [&v](int i) { return i < v.size() && !v[i].isNull() ? TrimControl(v[i].toString()) : QString(); };
        TUsageRow row{cell(0), cell(1), cell(2), cell(3)};
        r.Lines << UsageLine(row);
        r.Rows.push_back(row);
    }
    if (!rows.Ok)
        r.Lines << Tr(QStringLiteral("msg.error_prefix")) + rows.Error;
    return r;
}

// In "[VIEW]  dbo.v_orders" the bracket is at 5, so the text is taken from 7 on, past the bracket
// and one space, and then goes through TrimControl. A line without a bracket is used whole.
QString UsageChosenName(const QString &line)
{
    const int p = int(line.indexOf(QLatin1Char(']')));
    return TrimControl(p >= 0 ? line.mid(p + 2) : line);
}

// Only the first cell of the first row is used. The result is never empty: in place of a missing
// text comes an SQL comment naming the object.
QString LookupDefinition(const TDBConnection &conn, TSQLDialect dialect, const TUsageRow &row)
{
    const TMetaRows rows = RunCatalogQuery(conn.Database(), DefinitionSQL(dialect, row));
    QString text;
    // A failed lookup is not an error of its own: the tab says the text is not available.
    if (rows.Ok && !rows.Rows.empty() && !rows.Rows.front().isEmpty() && !rows.Rows.front().front().isNull())
        text = rows.Rows.front().front().toString();
    if (text.isEmpty())
        text = QStringLiteral("-- definition not available for: ") + UsageQualifiedName(row);
    return text;
}

void ShowFindUsageDialog(TPalvenor *explorer, TDBConnection *conn, const QString &objectName, TSQLDialect dialect)
{
    if (!conn || !conn->Connected())
        return;
    QWidget *parent = explorer ? explorer->window() : nullptr;
    TUsageResult result;
    QString openError;
    // If the read can't be run, the message becomes the list's only line and Rows stays empty.
    if (!RunCatalogReadOffThread(parent, *conn,
                                 [&](const TDBConnection &c) { result = RunFindUsage(c, dialect, objectName); },
                                 &openError))
        result.Lines << Tr(QStringLiteral("msg.error_prefix")) + openError;
    const int n = int(result.Lines.size());

    QDialog form(parent);
    form.setObjectName(QStringLiteral("FindUsageDialog"));
    form.setWindowTitle(Fmt(Tr(n == 1 ? QStringLiteral("deps.fu_title_one") : QStringLiteral("deps.fu_title")), objectName, n));
    form.setStyleSheet(QStringLiteral("QDialog{background:%1}").arg(TColorToQColor(0x0D1117).name()));
    auto *label = new QLabel(Fmt(Tr(n > 0 ? QStringLiteral("deps.fu_header") : QStringLiteral("deps.fu_none")), objectName), &form);
    label->setStyleSheet(QStringLiteral("color:%1").arg(TColorToQColor(0x8090A0).name()));
    auto *list = new QListWidget(&form);
    list->setFont(MonoFont(9));
    list->setStyleSheet(QStringLiteral("QListWidget{background:%1;color:%2}")
                            .arg(TColorToQColor(0x161B22).name(), TColorToQColor(0xC9D1D9).name()));
    list->addItems(result.Lines);
    // Starts with no current row, so a definition is opened only for a line the user picked.
    list->setCurrentRow(-1);
    auto *open = new QPushButton(Tr(QStringLiteral("deps.fu_open")), &form);
    open->setObjectName(QStringLiteral("fuOpen"));
    open->setAutoDefault(false);
    auto *helper = new TFindUsageHelper(&form);
    list->setObjectName(QStringLiteral("fuList"));
    QObject::connect(list, &QListWidget::itemDoubleClicked, helper, [helper, list] { helper->ListDblClick(list); });
    QObject::connect(open, &QPushButton::clicked, helper, [helper, open] { helper->OpenDefinitionClick(open); });
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), &form);
    close->setObjectName(QStringLiteral("fuClose"));
    close->setAutoDefault(false);
    // Close and Esc both end in Rejected, which returns below before anything is looked up.
    QObject::connect(close, &QPushButton::clicked, &form, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    form.resize(560, 420);

    if (form.exec() != QDialog::Accepted)
        return;
    // The form is a local that lives until the function returns, so the list can still be asked
    // for its row after exec().
    const int index = list->currentRow();
    if (index < 0 || !explorer || !explorer->Editor)
        return;
    // Search rows carry kind, schema and name; the error line is looked up by its text.
    const TUsageRow row = index < int(result.Rows.size()) ? result.Rows[size_t(index)]
                                                          : TUsageRow{QString(), UsageChosenName(result.Lines[index]), QString(), QString()};
    QString text;
    // Cleared because the first read used the same variable.
    openError.clear();
    if (!RunCatalogReadOffThread(parent, *conn, [&](const TDBConnection &c) { text = LookupDefinition(c, dialect, row); }, &openError)) {
        ShowError(parent, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + openError);
        return;
    }
    // The tab joins the group of the connection on show (groups go by the slot's id, not its place).
    const int slot = explorer->ActiveSlotIndex;
    // The bounds check covers an index with no slot behind it; the tab then gets group -1.
    const int group = slot >= 0 && slot < int(explorer->Slots.size()) ? explorer->Slots[size_t(slot)].GroupId : -1;
    explorer->Editor->AddTab(UsageQualifiedName(row), text, group);
}

// Tells the user when there is no live connection, whereas the dialog function just returns in
// that case. The dialect comes from the explorer and decides which catalogue statements are built.
void FindUsage(TPalvenor *explorer, const QString &objectName)
{
    if (!explorer)
        return;
    TDBConnection *conn = explorer->ActiveConnection();
    if (!conn || !conn->Connected()) {
        ShowMessage(explorer->window(), Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_connection")));
        return;
    }
    ShowFindUsageDialog(explorer, conn, objectName, explorer->ActiveDialect());
}

} // namespace qv
