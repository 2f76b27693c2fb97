// The explorer's small DDL dialogs: create index, create view, add foreign
// key, create sequence and reset a sequence's value. Each collects the values,
// and on OK builds the statement for the active dialect.
#include "explorer/ExplorerTree.h"

#include "editor/sql/SQLEditor.h"
#include "explorer/objects/DDLBuilders.h"
#include "explorer/DialogHelpers.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// QColor::name gives the #rrggbb text that style sheets read, so colours go through this
// conversion rather than being formatted straight from the TColor number.
QString Css(TColor c)
{
    return TColorToQColor(c).name();
}

// One dialog of this file: header band, a form of labelled fields, OK and Cancel.
class TDdlDialog : public QDialog {
public:
    // Builds the header band and an empty form. Callers then add their fields and call Finish
    // last, since it appends the separator and the buttons below the form.
    TDdlDialog(QWidget *parent, const QString &caption, const QString &title, const QString &subtitle) : QDialog(parent)
    {
        setWindowTitle(caption);
        setObjectName(QStringLiteral("dlgDdl"));
        // The selectors carry the object name, so these colours stay with this dialog and its
        // children. The title and subtitle labels set their own colour, which wins over this one.
        setStyleSheet(QStringLiteral("QDialog#dlgDdl { background-color: %1; } QDialog#dlgDdl QLabel, QDialog#dlgDdl QCheckBox { color: %2; }")
                          .arg(Css(0x252525), Css(0xE0E0E0)));
        auto *main = new QVBoxLayout(this);
        // No side or top margin here, so the coloured band reaches the dialog's edges; the form
        // and the button box bring their own 12 pixels.
        main->setContentsMargins(0, 0, 0, 8);
        auto *band = new QFrame(this);
        band->setObjectName(QStringLiteral("pnlDlgHeader"));
        band->setStyleSheet(QStringLiteral("QFrame#pnlDlgHeader { background-color: %1; }").arg(Css(0x402020)));
        auto *bl = new QVBoxLayout(band);
        auto *t = new QLabel(title, band);
        QFont f = t->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 3);
        t->setFont(f);
        t->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0xFFFFFF)));
        auto *s = new QLabel(subtitle, band);
        s->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0xAAAAAA)));
        s->setWordWrap(true);
        bl->addWidget(t);
        bl->addWidget(s);
        main->addWidget(band);
        // Created without a parent; addLayout below hands it to the main layout, which belongs to
        // the dialog.
        Form = new QFormLayout;
        Form->setContentsMargins(12, 8, 12, 8);
        main->addLayout(Form);
        Main = main;
    }

    QLabel *Label(const QString &caption)
    {
        auto *l = new QLabel(caption, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    }
    // The dialog owns the field. Callers keep the returned pointer and read it after exec, which
    // works because the dialog is a local that lives until they return.
    QLineEdit *AddEdit(const QString &label, const QString &text, const QString &name)
    {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(name);
        // The width is 36 times that of an "x", so it follows the font instead of a fixed pixel
        // count.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
        Form->addRow(Label(label), e);
        return e;
    }
    QCheckBox *AddCheck(const QString &caption, bool checked, const QString &name)
    {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(name);
        c->setChecked(checked);
        // A row with a single widget spans both columns, since the check box carries its own
        // caption.
        Form->addRow(c);
        return c;
    }
    QComboBox *AddCombo(const QString &label, const QStringList &items, const QString &name)
    {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        // Filling an empty combo box selects its first item, so the order of the list sets the
        // default.
        c->addItems(items);
        Form->addRow(Label(label), c);
        return c;
    }
    // The OK button runs check first; the dialog closes only when it agrees.
    void Finish(std::function<bool()> check = {})
    {
        // Adds the separator and buttons at the end of the main layout. The check is copied into
        // the button's handler, but whatever it captured by reference has to outlive exec.
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        Main->addWidget(line);
        auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        box->setContentsMargins(12, 0, 12, 0);
        box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
        box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
        // The button box only signals; closing is up to this handler. When the check returns false
        // nothing is accepted, and the dialog stays open with the user's entries for correction.
        connect(box, &QDialogButtonBox::accepted, this, [this, check] {
            if (!check || check())
                accept();
        });
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        Main->addWidget(box);
    }

    // Open to callers so that they can add rows the helpers do not cover, as the view dialog does
    // with its editor.
    QFormLayout *Form = nullptr;
    QVBoxLayout *Main = nullptr;
};

// A whole number, or a message naming the text; a mistyped value is never taken as some default.
bool ReadInt64(QWidget *parent, const QLineEdit *edit, qint64 &value)
{
    // Accepts surrounding spaces and a sign. "12a", an empty field and 9223372036854775808, one
    // above the range, all fail; the value is then 0 and must not be used.
    bool ok = false;
    value = edit->text().trimmed().toLongLong(&ok);
    if (!ok)
        ShowWarning(parent, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.seq_bad_number")) + edit->text());
    return ok;
}

// The context node's table when the dialog was given its name, with its schema.
TDdlName TableOfContext(const TPalvenor &p, const QString &table)
{
    // The schema comes from the tree's context node, but only while that node's table has the
    // given name. Otherwise the name stands alone as a catalogue name without a schema.
    TDdlName t = TableOfNode(p.ContextNode);
    return t.Name == table ? t : TDdlName(table);
}

} // namespace

// Returns true with the statement in sql, or false with sql untouched when the user cancels. The
// statement is only built here, not run.
bool TPalvenor::ShowCreateIndexDialog(const QString &table, QString &sql)
{
    TDdlDialog d(this, Tr(QStringLiteral("tree.w_ddl_index")), Tr(QStringLiteral("tree.w_ddl_index")),
                 Tr(QStringLiteral("tree.w_ddl_index_sub")));
    QLineEdit *eTable = d.AddEdit(Tr(QStringLiteral("wz.w_table")), table, QStringLiteral("edtTable"));
    QLineEdit *eName = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_index_name")), QStringLiteral("IDX_") + table, QStringLiteral("edtIndex"));
    QLineEdit *eCols = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_columns")), QString(), QStringLiteral("edtColumns"));
    QCheckBox *cUnique = d.AddCheck(Tr(QStringLiteral("tree.w_ddl_unique")), false, QStringLiteral("chkUnique"));
    QCheckBox *cDesc = d.AddCheck(Tr(QStringLiteral("tree.w_ddl_desc")), false, QStringLiteral("chkDescending"));
    d.Finish();
    if (d.exec() != QDialog::Accepted)
        return false;
    // A table name left as the tree gave it names that table exactly; an edited one is read as typed.
    const TDdlName t = eTable->text() == table ? TableOfContext(*this, table) : TDdlName::FromTyped(eTable->text());
    // The index name is read as typed even when the suggested IDX_ name was left unchanged.
    sql = CreateIndexSQL(TDdlName::FromTyped(eName->text()), t, eCols->text(), cUnique->isChecked(), cDesc->isChecked(),
                         ActiveDialect());
    return true;
}

bool TPalvenor::ShowCreateViewDialog(QString &sql)
{
    TDdlDialog d(this, Tr(QStringLiteral("tree.w_ddl_view")), Tr(QStringLiteral("tree.w_ddl_view")),
                 Tr(QStringLiteral("tree.w_ddl_view_sub")));
    QLineEdit *eName = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_view_name")), QStringLiteral("V_"), QStringLiteral("edtView"));
    // The tick is only a wish: CreateViewSQL writes a plain CREATE VIEW for a dialect without a
    // replacing form.
    QCheckBox *cReplace = d.AddCheck(QStringLiteral("OR REPLACE  (not supported by SQL Server \u2014 use CREATE OR ALTER there)"), true,
                                     QStringLiteral("chkOrReplace"));
    d.Form->addRow(d.Label(QStringLiteral("SELECT statement:")));
    // The editor is made with the dialog as its parent and added to the form directly, as a row
    // across both columns under its own label.
    TSQLEditor *editor = MakeSQLEditor(&d, 0, 460, 160, this);
    editor->setObjectName(QStringLiteral("edtSelect"));
    editor->SetText(QStringLiteral("SELECT * FROM ..."));
    editor->setMinimumHeight(160);
    d.Form->addRow(editor);
    d.Finish();
    if (d.exec() != QDialog::Accepted)
        return false;
    sql = CreateViewSQL(TDdlName::FromTyped(eName->text()), editor->GetText(), cReplace->isChecked(), ActiveDialect());
    return true;
}

bool TPalvenor::ShowAddForeignKeyDialog(const QString &table, QString &sql)
{
    // Needed before the fields are built, because the action lists depend on the dialect.
    const TSQLDialect dialect = ActiveDialect();
    TDdlDialog d(this, Tr(QStringLiteral("tree.w_ddl_fk")), Tr(QStringLiteral("tree.w_ddl_fk")),
                 Tr(QStringLiteral("tree.w_ddl_fk_sub")));
    QLineEdit *eTable = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_child")), table, QStringLiteral("edtTable"));
    QLineEdit *eName = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_fk_name")), QStringLiteral("FK_") + table, QStringLiteral("edtConstraint"));
    QLineEdit *eCols = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_fk_cols")), QString(), QStringLiteral("edtColumns"));
    QLineEdit *eRef = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_parent")), QString(), QStringLiteral("edtRefTable"));
    QLineEdit *eRefCols = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_ref_cols")), QStringLiteral("ID"), QStringLiteral("edtRefColumns"));
    // The choices come from ForeignKeyActions, so the text read back later is an action listed for
    // this dialect. Without ON UPDATE support the second box offers just NO ACTION.
    QComboBox *cDel = d.AddCombo(QStringLiteral("ON DELETE:"), ForeignKeyActions(dialect, false), QStringLiteral("cmbOnDelete"));
    QComboBox *cUpd = d.AddCombo(QStringLiteral("ON UPDATE:"), ForeignKeyActions(dialect, true), QStringLiteral("cmbOnUpdate"));
    d.Finish();
    if (d.exec() != QDialog::Accepted)
        return false;
    // The child table keeps its exact catalogue name and schema unless the field was edited. The
    // parent table has no such source and is read as typed, so a schema for it must be typed too.
    const TDdlName t = eTable->text() == table ? TableOfContext(*this, table) : TDdlName::FromTyped(eTable->text());
    sql = AddForeignKeySQL(t, TDdlName::FromTyped(eName->text()), eCols->text(), TDdlName::FromTyped(eRef->text()),
                           eRefCols->text(), cDel->currentText(), cUpd->currentText(), ActiveDialect());
    return true;
}

bool TPalvenor::ShowCreateSequenceDialog(QString &sql)
{
    TDdlDialog d(this, Tr(QStringLiteral("tree.w_ddl_seq_title")), Tr(QStringLiteral("tree.w_ddl_seq")),
                 Tr(QStringLiteral("tree.w_ddl_seq_sub")));
    QLineEdit *eName = d.AddEdit(Tr(QStringLiteral("qb.w_name")), QStringLiteral("SEQ_"), QStringLiteral("edtName"));
    QLineEdit *eStart = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_start")), QStringLiteral("1"), QStringLiteral("edtStart"));
    QLineEdit *eInc = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_inc")), QStringLiteral("1"), QStringLiteral("edtIncrement"));
    // Declared before Finish because its check writes into them by reference; after an accepted
    // dialog they hold the parsed numbers.
    qint64 start = 1, inc = 1;
    // The second field is read only if the first is valid, so one press of OK shows at most one
    // warning.
    d.Finish([&] { return ReadInt64(&d, eStart, start) && ReadInt64(&d, eInc, inc); });
    if (d.exec() != QDialog::Accepted)
        return false;
    sql = CreateSequenceSQL(TDdlName::FromTyped(eName->text()), ActiveDialect(), start, inc);
    return true;
}

bool TPalvenor::ShowResetSequenceDialog(const TDdlName &sequence, QString &sql)
{
    // This joined name is for display only. The statement is built from the sequence itself, so a
    // dot inside a schema or sequence name cannot be misread.
    const QString name = sequence.Schema.isEmpty() ? sequence.Name : sequence.Schema + QLatin1Char('.') + sequence.Name;
    TDdlDialog d(this, Tr(QStringLiteral("tree.w_ddl_reset_title")), Tr(QStringLiteral("tree.w_ddl_reset")),
                 Tr(QStringLiteral("tree.w_ddl_reset_sub")));
    QLineEdit *eName = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_sequence")), name, QStringLiteral("edtName"));
    // Read-only because the field's text is never read back; an edit would have no effect on the
    // statement.
    eName->setReadOnly(true);
    eName->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(Css(0x303030)));
    QLineEdit *eValue = d.AddEdit(Tr(QStringLiteral("tree.w_ddl_new_value")), QStringLiteral("0"), QStringLiteral("edtValue"));
    qint64 value = 0;
    // The number is parsed when OK is pressed and kept in value, so the field need not be read
    // again afterwards.
    d.Finish([&] { return ReadInt64(&d, eValue, value); });
    if (d.exec() != QDialog::Accepted)
        return false;
    sql = ResetSequenceSQL(sequence, ActiveDialect(), value);
    return true;
}

} // namespace qv
