/*
 * Shows the differences between the current diagram and a saved one as rows of status, table and
 * changes, and turns them into a migration script on request. The dialog holds no compare logic:
 * it displays rows made beforehand and reports the choice through its result code. The builder's
 * method parses the saved JSON, runs the dialog, then reads the drops check box and copies the
 * script to the clipboard. The script is made from the model and the JSON again, not from the
 * displayed rows.
 */
#include "querybuilder/import/SchemaCompareDialog.h"

#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

TQBSchemaCompareDialog::TQBSchemaCompareDialog(const std::vector<TQBCompareRow> &rows, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("schemaCompare"));
    setWindowTitle(Tr(QStringLiteral("dlg.title.schema_compare")));
    resize(700, 500);
    auto *layout = new QVBoxLayout(this);

    auto *legend = new QHBoxLayout;
    const struct {
        const char *Caption;
        TColor Color;
    } items[] = {{"Added", 0x30A030}, {"Removed", 0x0030C0}, {"Changed", 0xC0A000}, {"Unchanged", 0xC0C0C0}};
    for (const auto &i : items) {
        auto *dot = new QLabel(QStringLiteral("\u25CF"), this);
        dot->setStyleSheet(QStringLiteral("color: %1;").arg(TColorToQColor(i.Color).name()));
        auto *caption = new QLabel(QString::fromLatin1(i.Caption), this);
        QFont f = caption->font();
        f.setPointSize(8);
        caption->setFont(f);
        legend->addWidget(dot);
        legend->addWidget(caption);
        legend->addSpacing(12);
    }
    legend->addStretch();
    layout->addLayout(legend);

    FList = new QTreeWidget(this);
    FList->setObjectName(QStringLiteral("compareList"));
    FList->setColumnCount(3);
    FList->setHeaderLabels({Tr(QStringLiteral("qb.w_scd_status")), Tr(QStringLiteral("qb.w_pa_table")), Tr(QStringLiteral("qb.w_scd_changes"))});
    FList->setRootIsDecorated(false);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont lf = FList->font();
    lf.setPointSize(9);
    FList->setFont(lf);
    for (const TQBCompareRow &r : rows)
        FList->addTopLevelItem(new QTreeWidgetItem({r.Status, r.Table, r.Changes}));
    // Widths are fitted after the rows are in, because the fit measures their contents. The third
    // column is left out: a tree's last section stretches over the remaining width by default.
    for (int c = 0; c < 2; ++c)
        FList->resizeColumnToContents(c);
    layout->addWidget(FList, 1);

    FDrops = new QCheckBox(Tr(QStringLiteral("chk.migration_include_drops")), this);
    FDrops->setObjectName(QStringLiteral("includeDrops"));
    layout->addWidget(FDrops);

    auto *buttons = new QHBoxLayout;
    auto *script = new QPushButton(Tr(QStringLiteral("btn.gen_alter_script")), this);
    script->setObjectName(QStringLiteral("generateScript"));
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    close->setObjectName(QStringLiteral("close"));
    buttons->addWidget(script);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The result code is the dialog's whole answer: mrYes asks for the script, while mrOk, like
    // closing with Escape, ends without one.
    connect(script, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(close, &QPushButton::clicked, this, [this] { done(mrOk); });
}

QString TOstrivel::GenerateMigrationScript(const QString &oldStateJSON, bool includeDrops) const
{
    return qv::GenerateMigrationScript(Model.Nodes, FDialect, oldStateJSON, TMigrationOptions{includeDrops});
}

void TOstrivel::ShowSchemaCompareDialog(const QString &oldStateJSON)
{
    TQBNodeList old;
    // Saved text that cannot be read ends here with a message, so a broken file is not shown as a
    // diagram whose tables were all added.
    if (!ReadDiagramNodes(oldStateJSON, old)) {
        ShowMessage(this, QString(), Tr(QStringLiteral("msg.load_compare_error")));
        return;
    }
    TQBSchemaCompareDialog dialog(CompareDiagrams(Model.Nodes, old), this);
    if (Canvas->RunDialog(&dialog) != mrYes)
        return;
    // The dialog lives on the stack and is still in scope here, so its check box can be read after
    // the dialog has closed.
    QApplication::clipboard()->setText(GenerateMigrationScript(oldStateJSON, dialog.IncludeDrops()->isChecked()));
    ShowMessage(this, QString(), Tr(QStringLiteral("msg.alter_copied")));
}

} // namespace qv
