// The table and column dialogs of the schema designer, built in code on each use.
#include "designer/SchemaDesigner.h"

#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QString Tr(const char *key) { return TLanguageManager::Instance()->Translate(QLatin1String(key)); }

// Enter and Escape leave these dialogs open: only the buttons and the window's close decide.
class TSDDialog : public QDialog {
public:
    // Colours and font are set on the dialog before the fields exist, and Qt children take both
    // from their parent, so a field added later matches without styling of its own. Caption then
    // overrides just the text colour.
    explicit TSDDialog(QWidget *parent) : QDialog(parent)
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, TColorToQColor(0x161B22));
        pal.setColor(QPalette::WindowText, TColorToQColor(0xC9D1D9));
        pal.setColor(QPalette::Base, TColorToQColor(0x0D1117));
        pal.setColor(QPalette::Text, TColorToQColor(0xC9D1D9));
        pal.setColor(QPalette::Button, TColorToQColor(0x161B22));
        pal.setColor(QPalette::ButtonText, TColorToQColor(0xC9D1D9));
        setPalette(pal);
        setAutoFillBackground(true);
        QFont f(QStringLiteral("Segoe UI"));
        f.setPointSize(9);
        setFont(f);
    }
    QLabel *Caption(const char *key)
    {
        auto *l = new QLabel(Tr(key), this);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, TColorToQColor(0x808898));
        l->setPalette(pal);
        return l;
    }
    QLineEdit *Edit(const QString &text, const char *name)
    {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        return e;
    }
    QHBoxLayout *Buttons()
    {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        auto *cancel = new QPushButton(Tr("sd.dlg.cancel"), this);
        ok->setObjectName(QStringLiteral("ok"));
        cancel->setObjectName(QStringLiteral("cancel"));
        // Qt makes push buttons in a dialog auto-default, which lets Enter press one. Turning that
        // off works together with keyPressEvent below; either alone would still let Enter or
        // Escape close the dialog.
        for (QPushButton *b : {ok, cancel}) {
            b->setAutoDefault(false);
            b->setDefault(false);
            row->addWidget(b);
        }
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        return row;
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }
};

// The order is a contract: a row's index in the combo box is cast straight to TSDColumnType, so
// VARCHAR must be value 10 and CUSTOM 23. Adding or moving a type here means the same change in
// the enum and in SDColumnTypeCount.
constexpr const char *TypeItems[] = {"INTEGER", "BIGINT", "SMALLINT", "TINYINT", "NUMERIC", "DECIMAL", "FLOAT", "DOUBLE",
                                     "REAL",    "CHAR",   "VARCHAR",  "TEXT",    "NCHAR",   "NVARCHAR", "NTEXT", "DATE",
                                     "TIME",    "DATETIME", "TIMESTAMP", "BOOLEAN", "BLOB",  "GUID",    "JSON",  "CUSTOM"};

int RunDialog(QDialog *d)
{
    if (TSchemaDesigner::DialogRunner())
        return TSchemaDesigner::DialogRunner()(d);
    return d->exec();
}

// An empty edit stands for the field's default; anything else must be a whole number.
bool ReadNumber(const QLineEdit *e, int empty, int &out)
{
    if (e->text().isEmpty()) {
        out = empty;
        return true;
    }
    bool ok = false;
    // Surrounding blanks are allowed, so " 12 " gives 12; "12.5", "abc", a field of blanks and
    // values beyond int fail. On failure out is 0, so callers must check the result before using
    // it.
    out = e->text().trimmed().toInt(&ok);
    return ok;
}

} // namespace

// Edits one column or, when the index is outside the table's columns, adds a new one at the end.
// The dialog works on copies: FSchema is touched only after OK was chosen, the numbers parsed and
// the name is not empty, so leaving earlier adds no undo step and announces nothing.
void TSchemaDesigner::ShowColumnDialog(int table, int column)
{
    // The modal dialog takes over the mouse, so the release that would end a drag or pan may not
    // arrive here. Ending the modes first keeps the table from following the pointer afterwards.
    EndModes();
    if (table < 0 || table >= FSchema.Tables.size())
        return;
    const bool isNew = column < 0 || column >= FSchema.Tables[table].Columns.size();
    TSDColumn c;
    if (isNew) {
        c.Name = QStringLiteral("new_column");
        c.Length = 100;
    } else {
        c = FSchema.Tables[table].Columns[column];
    }
    TSDDialog dlg(this);
    dlg.setObjectName(QStringLiteral("SDColumnDialog"));
    dlg.setWindowTitle(Tr(isNew ? "sd.dlg.new_col" : "sd.dlg.edit_col"));
    auto *grid = new QGridLayout;
    QLineEdit *name = dlg.Edit(c.Name, "name");
    auto *type = new QComboBox(&dlg);
    type->setObjectName(QStringLiteral("type"));
    for (const char *t : TypeItems)
        type->addItem(QLatin1String(t));
    // A type value outside the list shows as CUSTOM rather than as an empty selection, whose index
    // of -1 would be cast to a type on OK.
    type->setCurrentIndex(int(c.Type) >= 0 && int(c.Type) < SDColumnTypeCount ? int(c.Type) : int(ctCustom));
    QLineEdit *len = dlg.Edit(QString::number(c.Length), "len");
    QLineEdit *prec = dlg.Edit(QString::number(c.Precision), "prec");
    QLineEdit *scale = dlg.Edit(QString::number(c.Scale), "scale");
    QLineEdit *def = dlg.Edit(c.DefaultValue, "default");
    QLineEdit *check = dlg.Edit(c.Check, "check");
    QLineEdit *comment = dlg.Edit(c.Comment, "comment");
    QLineEdit *custom = dlg.Edit(c.CustomType, "custom");
    grid->addWidget(dlg.Caption("sd.dlg.col_name"), 0, 0, 1, 3);
    grid->addWidget(dlg.Caption("sd.dlg.col_type"), 0, 3);
    grid->addWidget(name, 1, 0, 1, 3);
    grid->addWidget(type, 1, 3);
    grid->addWidget(dlg.Caption("sd.dlg.col_len"), 2, 0);
    grid->addWidget(dlg.Caption("sd.dlg.col_prec"), 2, 1);
    grid->addWidget(dlg.Caption("sd.dlg.col_scale"), 2, 2);
    grid->addWidget(dlg.Caption("sd.dlg.col_default"), 2, 3);
    grid->addWidget(len, 3, 0);
    grid->addWidget(prec, 3, 1);
    grid->addWidget(scale, 3, 2);
    grid->addWidget(def, 3, 3);
    grid->addWidget(dlg.Caption("sd.dlg.col_check"), 4, 0, 1, 4);
    grid->addWidget(check, 5, 0, 1, 4);
    grid->addWidget(dlg.Caption("sd.dlg.col_cmt"), 6, 0, 1, 4);
    grid->addWidget(comment, 7, 0, 1, 4);
    grid->addWidget(dlg.Caption("sd.dlg.col_custom"), 8, 0, 1, 4);
    grid->addWidget(custom, 9, 0, 1, 4);
    auto box = [&](const char *text, const char *objName, bool on) {
        auto *b = new QCheckBox(QLatin1String(text), &dlg);
        b->setObjectName(QLatin1String(objName));
        b->setChecked(on);
        return b;
    };
    QCheckBox *nullable = box("Nullable", "nullable", c.Nullable);
    QCheckBox *pk = box("Primary Key", "pk", c.PrimaryKey);
    QCheckBox *ai = box("Auto Inc", "ai", c.AutoIncrement);
    QCheckBox *uq = box("Unique", "unique", c.Unique);
    auto *flags = new QHBoxLayout;
    for (QCheckBox *b : {nullable, pk, ai, uq})
        flags->addWidget(b);
    flags->addStretch(1);
    auto *outer = new QVBoxLayout(&dlg);
    outer->addLayout(grid);
    outer->addLayout(flags);
    outer->addLayout(dlg.Buttons());
    grid->setColumnStretch(3, 1);
    dlg.setMinimumWidth(dlg.fontMetrics().averageCharWidth() * 60);
    releaseMouse();
    if (RunDialog(&dlg) != QDialog::Accepted)
        return;

    // Starts from defaults, not from c, and replaces the column as a whole. A property added to
    // TSDColumn therefore needs a field here, or editing would reset it.
    TSDColumn read;
    read.Name = name->text().trimmed();
    read.Type = TSDColumnType(type->currentIndex());
    // Emptied fields become length 255, precision 10 and scale 0. The first field that does not
    // parse ends the edit with a message, before anything is stored.
    if (!ReadNumber(len, 255, read.Length) || !ReadNumber(prec, 10, read.Precision) || !ReadNumber(scale, 0, read.Scale)) {
        ShowError(this, Tr("app.name"), Tr("sd.msg.bad_integer"));
        return;
    }
    read.DefaultValue = def->text();
    read.Check = check->text();
    read.Comment = comment->text();
    read.CustomType = custom->text();
    read.Nullable = nullable->isChecked();
    read.PrimaryKey = pk->isChecked();
    read.AutoIncrement = ai->isChecked();
    read.Unique = uq->isChecked();
    if (read.Name.isEmpty())
        return;
    // The undo step must copy the schema before the change, and t must be taken after it. Qt lists
    // share their data until written through the list, so a reference from before the copy would
    // let the edit leak into the undo step.
    PushUndo();
    TSDTable &t = FSchema.Tables[table];
    if (isNew)
        t.Columns << read;
    else
        t.Columns[column] = read;
    DoSchemaChanged();
    update();
}

void TSchemaDesigner::ShowTableDialog(int table)
{
    EndModes();
    if (table < 0 || table >= FSchema.Tables.size())
        return;
    TSDDialog dlg(this);
    dlg.setObjectName(QStringLiteral("SDTableDialog"));
    dlg.setWindowTitle(Tr("sd.dlg.edit_table"));
    QLineEdit *name = dlg.Edit(FSchema.Tables[table].Name, "name");
    QLineEdit *comment = dlg.Edit(FSchema.Tables[table].Comment, "comment");
    auto *outer = new QVBoxLayout(&dlg);
    outer->addWidget(dlg.Caption("sd.dlg.table_name"));
    outer->addWidget(name);
    outer->addWidget(dlg.Caption("sd.dlg.comment"));
    outer->addWidget(comment);
    outer->addLayout(dlg.Buttons());
    dlg.setMinimumWidth(dlg.fontMetrics().averageCharWidth() * 50);
    releaseMouse();
    if (RunDialog(&dlg) != QDialog::Accepted)
        return;

    PushUndo();
    const QString oldName = FSchema.Tables[table].Name;
    const QString newName = name->text().trimmed();
    FSchema.Tables[table].Name = newName;
    FSchema.Tables[table].Comment = comment->text();
    // Keys refer to tables by name, not by index, so a rename must be carried into them or their
    // ends would no longer match a table. When users becomes clients, a key from orders to users
    // then targets clients.
    if (newName != oldName) {
        const QString oldId = oldName + QStringLiteral("_id"), newId = newName + QStringLiteral("_id");
        for (TSDForeignKey &k : FSchema.ForeignKeys) {
            const bool asSource = k.SourceTable == oldName, asTarget = k.TargetTable == oldName;
            if (asSource)
                k.SourceTable = newName;
            if (asTarget)
                k.TargetTable = newName;
            // Needs both ends updated already: fk_orders_users becomes fk_orders_clients. A name
            // that does not contain the old table name is kept.
            if ((asSource || asTarget) && k.Name.contains(oldName))
                k.Name = QStringLiteral("fk_") + k.SourceTable + QLatin1Char('_') + k.TargetTable;
            // Only the referencing columns of keys into the renamed table follow its name;
            // a column of another table that merely looks alike keeps its own.
            if (!asTarget)
                continue;
            // Looked up after the key and the table carry the new name, so a key from the table to
            // itself is found as well.
            const int src = FindSchemaTable(FSchema, k.SourceTable);
            for (QString &col : k.SourceColumns) {
                if (!SameNameAscii(col, oldId))
                    continue;
                // With users renamed to clients, orders.users_id becomes clients_id in the table
                // and in the key's list, which must stay in step. If a second key shares the
                // column, the column already has its new name and just that key's list changes.
                if (src >= 0)
                    for (TSDColumn &c : FSchema.Tables[src].Columns)
                        if (SameNameAscii(c.Name, oldId))
                            c.Name = newId;
                col = newId;
            }
        }
    }
    DoSchemaChanged();
    update();
}

} // namespace qv
