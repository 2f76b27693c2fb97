/*
 * Builds dialog parts by hand at fixed pixel positions, with no layouts, so a later resize of the
 * form moves nothing. The header and button makers read the form's width once, which is why it
 * must be final before they run. Widgets are handed to the form or parent given, and Qt deletes
 * them with it. The SQL editor is the one part that lives on after its maker returns: it may still
 * wait for a signal from the explorer to receive its table and column names.
 */
#include "explorer/DialogHelpers.h"

#include "editor/sql/SQLEditor.h"
#include "explorer/ExplorerTree.h"
#include "platform/Colors.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

static QString ColorCss(TColor c)
{
    return TColorToQColor(c).name();
}

// The band covers rows 0 to 61 and the spacer rows 62 and 63, so the dialog's own content starts
// at 64.
void MakeDlgHeader(QDialog *form, const QString &title, const QString &subtitle)
{
    auto *panel = new QFrame(form);
    panel->setObjectName(QStringLiteral("pnlDlgHeader"));
    panel->setGeometry(0, 0, form->width(), 62);
    panel->setAutoFillBackground(true);
    // The name selector keeps the rule to the band; a bare QFrame rule would also reach the two
    // labels, because QLabel derives from QFrame.
    panel->setStyleSheet(QStringLiteral("QFrame#pnlDlgHeader { background-color: %1; border: none; }").arg(ColorCss(0x402020)));
    auto *t = new QLabel(title, panel);
    t->setObjectName(QStringLiteral("lblDlgTitle"));
    t->move(14, 10);
    QFont f = t->font();
    f.setPointSize(12);
    f.setBold(true);
    t->setFont(f);
    t->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ColorCss(0xFFFFFF)));
    t->adjustSize();
    auto *s = new QLabel(subtitle, panel);
    s->setObjectName(QStringLiteral("lblDlgSubtitle"));
    s->move(16, 34);
    s->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ColorCss(0xAAAAAA)));
    s->adjustSize();
    // The spacer keeps the two pixels under the band free; it is not resized later.
    auto *spacer = new QWidget(form);
    spacer->setObjectName(QStringLiteral("bvlDlgHeader"));
    spacer->setGeometry(0, 62, form->width(), 2);
}

QLabel *MakeDlgLabel(QWidget *parent, int left, int top, int width, const QString &caption, bool bold)
{
    auto *l = new QLabel(caption, parent);
    l->move(left, top);
    l->resize(width, l->sizeHint().height());
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // Measured after the font is set, so a bold caption gets its full width.
    l->adjustSize(); // the label follows its caption
    return l;
}

QComboBox *MakeDlgCombo(QWidget *parent, int left, int top, int width, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setEditable(false);
    c->move(left, top);
    c->resize(width, c->sizeHint().height());
    c->addItems(items);
    c->setCurrentIndex(items.isEmpty() ? -1 : 0);
    return c;
}

void MakeDlgButtons(QDialog *form, int clientHeight)
{
    // With a width of 400 and a clientHeight of 300, OK spans x 224 to 303 and Cancel 312 to 391,
    // both from y 262, and the line lies at y 254. The height is a parameter because the form does
    // not have it yet.
    const int w = form->width();
    auto *ok = new QPushButton(QStringLiteral("OK"), form);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setGeometry(w - 176, clientHeight - 38, 80, 30);
    ok->setDefault(true);
    // accept is virtual, so a dialog class can check its input by overriding it.
    QObject::connect(ok, &QPushButton::clicked, form, &QDialog::accept);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), form);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(w - 88, clientHeight - 38, 80, 30);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    auto *line = new QFrame(form);
    line->setObjectName(QStringLiteral("bvlDlgButtons"));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(0, clientHeight - 46, w, 2);
}

TSQLEditor *MakeSQLEditor(QWidget *parent, int top, int width, int height, TPalvenor *explorer)
{
    auto *editor = new TSQLEditor(parent);
    editor->setGeometry(12, top, width, height);
    editor->ShowLineNumbers = true;
    editor->CompletionEnabled = true;
    TConnectionSlot *slot = explorer ? explorer->ActiveSlot() : nullptr;
    TDBConnection *conn = slot ? slot->Connection : nullptr;
    if (conn && conn->Connected()) {
        editor->SetDialect(slot->Dialect);
        // The slot is a parameter and not captured: Slots is a vector, and a slot's address may
        // have changed by the time a late read arrives.
        auto fill = [editor](const TConnectionSlot &s) {
            if (s.SchemaTables.isEmpty())
                return;
            std::map<QString, QStringList> columns;
            for (auto it = s.SchemaColumns.cbegin(); it != s.SchemaColumns.cend(); ++it)
                columns.emplace(it.key(), it.value());
            editor->SetSchemaInfo(s.SchemaTables, columns);
            editor->SetSchemaRoutines(s.SchemaRoutines);
            editor->SetDialect(s.Dialect);
        };
        // A schema already read is taken from the slot at once, as a new request in the same
        // session would start no second read.
        if (slot->SchemaFed) {
            fill(*slot);
        } else {
            // The schema arrives from a worker thread; the editor takes it when it comes,
            // unless the dialog has been closed by then.
            QObject::connect(explorer, &TPalvenor::OnSchemaRead, editor, [explorer, editor, conn, fill](TDBConnection *c, bool ok, const QString &) {
                // The signal is raised for every slot's read, so results of other connections and
                // failed reads are passed over.
                if (c != conn || !ok)
                    return;
                for (const TConnectionSlot &s : explorer->Slots)
                    if (s.Connection == conn)
                        fill(s);
            });
            // Requested after the connect above, so the answer cannot come before the editor
            // listens.
            explorer->RequestSlotSchema(*slot);
        }
    }
    // Done for a closed connection too. The loop walks a copy of Tabs, so a change to the list
    // during SetTabConnection cannot upset it.
    if (conn) {
        // Every tab of the embedded editor runs on the explorer's connection.
        for (const TEditorTab &t : std::vector<TEditorTab>(editor->Tabs))
            editor->SetTabConnection(t.Id, conn);
        editor->ExecConnection = conn;
        editor->UpdateConnectionStatus();
    }
    editor->SetDarkMode(true);
    return editor;
}

static QLineEdit *MakeToolEdit(QDialog *form, int top, int width)
{
    auto *e = new QLineEdit(form);
    e->setGeometry(110, top, width, 24);
    QFont f(QStringLiteral("Cascadia Code"), 9);
    // Lets Qt choose another monospaced font where the named family is not installed.
    f.setStyleHint(QFont::Monospace);
    e->setFont(f);
    e->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: %2; }").arg(ColorCss(0x161B22), ColorCss(0xC9D1D9)));
    return e;
}

// RowTop is not advanced here; the caller moves it on before the next row, or the inputs would
// cover each other.
QLineEdit *TToolWizardRows::MakeBackupEdit(int width) const
{
    return MakeToolEdit(Form, RowTop, width);
}

QLineEdit *TToolWizardRows::MakeRestoreEdit(const QString &name, int width) const
{
    QLineEdit *e = MakeToolEdit(Form, RowTop, width);
    e->setObjectName(name);
    return e;
}

} // namespace qv
