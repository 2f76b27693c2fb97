/*
 * Runs the diagram's search dialog and passes single-match searches on to B.Documents. The dialog
 * is built once and then reopened in a loop: its buttons end a run with a result code, the loop
 * acts on that code, writes the outcome to the status label and opens the same dialog again, so
 * the typed text stays. Finding one table goes through SearchDiagram, while selecting the matches
 * walks the model here and rewrites both the selection list and the nodes' own flags.
 */
#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/LanguageManager.h"
#include "platform/SafeFormat.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"
#include "querybuilder/sql/QuerySql.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The fixed design's size is a floor: a longer text (another language, another font)
// widens the widget, and the layout never squeezes it below what its text needs.
void AtLeast(QWidget *w, int width, int height)
{
    // The larger value wins in each dimension: a floor of 90 x 28 with a hint of 120 x 24 gives
    // 120 x 28. The hint is read once, so the text must be set before the call.
    w->setMinimumSize(QSize(width, height).expandedTo(w->sizeHint()));
}

} // namespace

TQBTable *TQBCanvas::SearchDiagram(const QString &text, bool includeFields)
{
    // With no documents object the answer is nullptr, which the dialog shows as not found.
    return B.Documents ? B.Documents->SearchDiagram(text, includeFields) : nullptr;
}

void TQBCanvas::ShowSearchDialog()
{
    QDialog dlg(QApplication::activeWindow());
    B.ApplyThemeToDialog(&dlg);
    dlg.setWindowTitle(Tr(QStringLiteral("action.search_diagram")));
    // Laid out by Qt layouts; the fixed design's sizes are minimum sizes.
    dlg.setMinimumSize(440, 200);
    auto *rows = new QVBoxLayout(&dlg);
    rows->setContentsMargins(14, 16, 14, 14);
    auto *label = new QLabel(
        Tr(QStringLiteral("qb.u_search_label")),
        &dlg);
    rows->addWidget(label);
    auto *edit = new QLineEdit(&dlg);
    edit->setObjectName(QStringLiteral("text"));
    edit->setMinimumSize(400, 24);
    QFont f = edit->font();
    f.setPointSize(10);
    edit->setFont(f);
    rows->addWidget(edit);
    auto *fields =
        new QCheckBox(Tr(QStringLiteral("qb.u_search_fields")),
                      &dlg);
    fields->setObjectName(QStringLiteral("fields"));
    fields->setChecked(true);
    rows->addWidget(fields);
    auto *status = new QLabel(&dlg);
    status->setObjectName(QStringLiteral("status"));
    status->setMinimumSize(400, 20);
    status->setStyleSheet(QStringLiteral("color: #606060"));
    rows->addWidget(status);
    auto button = [&](const QString &text, int w, int result, const char *name) {
        auto *b = new QPushButton(text, &dlg);
        AtLeast(b, w, 28);
        b->setObjectName(QLatin1String(name));
        // An auto-default button takes over Enter when it gets the focus; with that off, Enter in
        // the text box stays with the Find button.
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, &dlg, [&dlg, result] { dlg.done(result); });
        return b;
    };
    QPushButton *find = button(Tr(QStringLiteral("qb.u_find")), 90, mrRetry, "find");
    find->setDefault(true);
    QPushButton *close = button(Tr(QStringLiteral("btn.close")), 90, mrCancel, "close");
    QPushButton *all = button(Tr(QStringLiteral("qb.u_select_matches")),
                              140, mrYes, "all");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addStretch(1);
    buttons->addWidget(find);
    buttons->addWidget(close);
    rows->addLayout(buttons);
    rows->addStretch(1);
    // A null color keeps the color of the previous message.
    auto setStatus = [&](const QString &text, const char *color) {
        status->setText(text);
        if (color)
            status->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(color)));
    };
    for (;;) {
        const int r = RunDialog(&dlg);
        // The Close button gives mrCancel; Escape and the window's close box give Rejected.
        if (r == mrCancel || r == QDialog::Rejected)
            break;
        const QString text = edit->text();
        // An empty string is contained in any name, so going on would select the whole diagram.
        if (text.isEmpty()) {
            setStatus(Tr(QStringLiteral("qb.u_enter_term")),
                      nullptr);
            continue;
        }
        if (r == mrYes) {
            const QString t = text.toUpper();
            B.Selection.clear();
            int n = 0;
            for (const auto &node : B.Model.Nodes) {
                // Both sides are upper-cased, so "ord" finds ORDERS; the fields are looked at only
                // if the table name fails.
                bool match = node->Name.toUpper().contains(t);
                if (!match && fields->isChecked())
                    for (const TQBField &fl : node->Fields)
                        if (fl.Name.toUpper().contains(t)) {
                            match = true;
                            break;
                        }
                // Written for non-matches as well, so that flags left from an earlier selection
                // agree with the rebuilt Selection list.
                node->Selected = match;
                if (match) {
                    B.Selection.push_back(node->Id);
                    ++n;
                }
            }
            ZoomToSelection();
            setStatus(Fmt(Tr(QStringLiteral("qb.u_selected_nodes")),
                          n),
                      "#30A030");
            Repaint();
        } else if (r == mrRetry) {
            if (TQBTable *node = SearchDiagram(text, fields->isChecked()))
                setStatus(Tr(QStringLiteral("qb.u_found")) + node->Name,
                          "#30A030");
            else
                setStatus(Tr(QStringLiteral("qb.u_not_found")), "#CC0000");
        }
    }
}

} // namespace qv
