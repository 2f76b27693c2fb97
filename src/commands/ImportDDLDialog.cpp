/*
 * Builds the paste dialog on the stack, runs it and reads the choices back from its widgets once
 * it has closed. The caller's text and dialect are written only after an accepted run with text
 * that is not blank, so a cancelled dialog leaves both as they were. The widgets are children of
 * the dialog and go with it, which is why everything is copied out before returning.
 */
#include "commands/ImportDDLDialog.h"

#include "designer/SchemaDesigner.h"
#include "editor/sql/LongPasteEdit.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/SQLDialectInfo.h"
#include "platform/UiFont.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

bool AskImportDDLText(QWidget *owner, QString &text, std::optional<TSQLDialect> &dialect)
{
    auto tr = [](const char *key) { return TLanguageManager::Instance()->Translate(QLatin1String(key)); };
    QDialog dlg(owner);
    dlg.setObjectName(QStringLiteral("SDImportDDLDialog"));
    dlg.setWindowTitle(tr("action.sd_import_ddl"));
    QPalette pal = dlg.palette();
    pal.setColor(QPalette::Window, TColorToQColor(0x161B22));
    pal.setColor(QPalette::WindowText, TColorToQColor(0xC9D1D9));
    pal.setColor(QPalette::Base, TColorToQColor(0x0D1117));
    pal.setColor(QPalette::Text, TColorToQColor(0xC9D1D9));
    dlg.setPalette(pal);
    dlg.setAutoFillBackground(true);
    auto *hint = new QLabel(tr("sd.paste_ddl_hint"), &dlg);
    QPalette hp = hint->palette();
    hp.setColor(QPalette::WindowText, TColorToQColor(0x808898));
    hint->setPalette(hp);
    hint->setWordWrap(true);
    // A schema's script of thousands of tables is pasted beside the window.
    auto *edit = new TLongPasteEdit(&dlg);
    edit->setObjectName(QStringLiteral("ddl"));
    edit->setFont(MonoFont(8));
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Engines read some forms apart (serial, a number as a date's default): the text's own dialect decides them.
    auto *dialectLabel = new QLabel(tr("sd.import_dialect"), &dlg);
    auto *dialects = new QComboBox(&dlg);
    dialects->setObjectName(QStringLiteral("dialect"));
    // The unknown entry comes first and carries -1; the others carry their dialect's number as
    // item data, which is what the selection is read back from.
    dialects->addItem(tr("sd.import_dialect_unknown"), -1);
    for (int d = 0; d < SQLDialectCount; ++d)
        dialects->addItem(DialectDisplayName(d), d);
    // findData gives -1 when nothing matches, and max turns that into row 0, the unknown entry. A
    // dialect numbered 3 sits in row 4, as the unknown entry shifts the rest by one.
    dialects->setCurrentIndex(std::max(0, dialects->findData(dialect ? int(*dialect) : -1)));
    dialectLabel->setBuddy(dialects);
    auto *import = new QPushButton(Tr(QStringLiteral("qb.w_import_btn")), &dlg);
    auto *cancel = new QPushButton(tr("btn.cancel"), &dlg);
    import->setObjectName(QStringLiteral("ok"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in the dialect list
    // would then press one of them.
    for (QPushButton *b : {import, cancel})
        b->setAutoDefault(false);
    QObject::connect(import, &QPushButton::clicked, &dlg, &QDialog::accept);
    // Import stays off while the edit is still loading a long paste, so a script cannot be
    // accepted half loaded.
    QObject::connect(edit, &TLongPasteEdit::LoadingChanged, import, [import](bool loading) { import->setEnabled(!loading); });
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(dialectLabel);
    buttons->addWidget(dialects);
    buttons->addStretch(1);
    buttons->addWidget(import);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(hint);
    layout->addWidget(edit, 1);
    layout->addLayout(buttons);
    const QFontMetrics fm(edit->font());
    // Sized from the edit's own font, about 90 average characters by 22 lines.
    dlg.resize(fm.averageCharWidth() * 90, fm.height() * 22);
    // A runner, when set, takes the place of exec and must return a QDialog result code, since
    // only Accepted counts below.
    const int result = TSchemaDesigner::DialogRunner() ? TSchemaDesigner::DialogRunner()(&dlg) : dlg.exec();
    if (result != QDialog::Accepted || edit->toPlainText().trimmed().isEmpty())
        return false;
    text = edit->toPlainText();
    const int chosen = dialects->currentData().toInt();
    // Any negative number means no dialect: -1 becomes nullopt, while 0 is already a real dialect.
    dialect = chosen < 0 ? std::nullopt : std::optional<TSQLDialect>(TSQLDialect(chosen));
    return true;
}

} // namespace qv
