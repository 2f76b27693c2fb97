/*
 * Asks the user how to read a text file that has a byte not valid in its encoding, and words a
 * note on how a file was read. AskTextDecoding() runs the dialog, which is built from the check's
 * result: it names the first bad byte, offers the decodings with the likeliest first, and shows
 * the bad line as the selected one would read it. The dialog works on the bytes kept in the check
 * and does not open the file.
 */
#include "explorer/localdata/TextEncodingDialog.h"

#include "i18n/LanguageManager.h"
#include "platform/SafeFormat.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

bool IsUtf16(TTextEncoding e)
{
    return e == TTextEncoding::Utf16LE || e == TTextEncoding::Utf16BE;
}

QString EncodingName(TTextEncoding e)
{
    switch (e) {
    case TTextEncoding::Utf16LE: return QStringLiteral("UTF-16 LE");
    case TTextEncoding::Utf16BE: return QStringLiteral("UTF-16 BE");
    default: return QStringLiteral("UTF-8");
    }
}

// Strict has no wording of its own and gives the plain encoding name. Replacing also names the
// encoding and shows the mark that stands in for a bad byte.
QString DecodingName(const TTextEncodingCheck &check, TTextDecoding d)
{
    switch (d) {
    case TTextDecoding::Replacing: return Fmt(Tr(QStringLiteral("enc.replacing")), EncodingName(check.Encoding), QStringLiteral("\u00ab\uFFFD\u00bb"));
    case TTextDecoding::Windows1252: return Tr(QStringLiteral("enc.cp1252"));
    case TTextDecoding::Latin1: return Tr(QStringLiteral("enc.latin1"));
    case TTextDecoding::Strict: break;
    }
    return EncodingName(check.Encoding);
}

} // namespace

TTextEncodingDialog::TTextEncodingDialog(const QString &fileName, const TTextEncodingCheck &check, QWidget *parent)
    : QDialog(parent), FCheck(check)
{
    setWindowTitle(Tr(QStringLiteral("enc.title")));
    auto *layout = new QVBoxLayout(this);
    const QString encoding = EncodingName(check.Encoding);
    // The byte is shown as two upper-case hex digits, for example E9.
    QString text = Fmt(Tr(QStringLiteral("enc.not_valid")), fileName, encoding, check.FirstBadLine,
                       QStringLiteral("%1").arg(check.FirstBadByte, 2, 16, QLatin1Char('0')).toUpper(), check.FirstBadColumn);
    // Characters of more than one byte elsewhere in the file show it is UTF-8 with a few damaged bytes.
    const bool damaged = check.MultiByteChars > 0 || IsUtf16(check.Encoding);
    text += QLatin1Char('\n') + (damaged ? Fmt(Tr(QStringLiteral("enc.likely_damaged")), check.MultiByteChars, encoding, encoding)
                                         : Tr(QStringLiteral("enc.likely_single")));
    FExplanation = new QLabel(text, this);
    FExplanation->setWordWrap(true);
    FExplanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(FExplanation);
    layout->addWidget(new QLabel(Tr(QStringLiteral("enc.ask")), this));
    auto *group = new QButtonGroup(this);
    std::vector<TTextDecoding> order;
    // The first entry becomes the preselected answer. UTF-16 text cannot sensibly be read as a
    // single-byte code page, so only replacing is offered. Damaged UTF-8 puts replacing first, and
    // a file without any multi-byte character puts Windows-1252 first.
    if (IsUtf16(check.Encoding))
        order = {TTextDecoding::Replacing};
    else if (damaged)
        order = {TTextDecoding::Replacing, TTextDecoding::Windows1252, TTextDecoding::Latin1};
    else
        order = {TTextDecoding::Windows1252, TTextDecoding::Latin1, TTextDecoding::Replacing};
    for (TTextDecoding d : order) {
        auto *b = new QRadioButton(DecodingName(check, d), this);
        group->addButton(b);
        layout->addWidget(b);
        FChoices.emplace_back(b, d);
        // Switching buttons signals both the one going off and the one going on; only the latter
        // redraws the preview.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ShowPreview();
        });
    }
    FPreview = new QLabel(this);
    FPreview->setWordWrap(true);
    // The line comes from the file, so anything in it that looks like markup must show as written.
    FPreview->setTextFormat(Qt::PlainText);
    FPreview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(FPreview);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *read = buttons->addButton(Tr(QStringLiteral("enc.read")), QDialogButtonBox::AcceptRole);
    buttons->addButton(Tr(QStringLiteral("btn.cancel")), QDialogButtonBox::RejectRole);
    read->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // This must follow the creation of FPreview: checking the button fires toggled, and
    // ShowPreview() writes to that label.
    FChoices.front().first->setChecked(true);
    // At least 80 average characters wide, so the wrapped labels get long lines; the 0 leaves the
    // height to the size hint.
    resize(sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 80, 0)));
}

// FChoices is never empty, as each order has at least one entry, so front() is valid as the
// fallback.
TTextDecoding TTextEncodingDialog::Decoding() const
{
    for (const auto &[button, decoding] : FChoices)
        if (button->isChecked())
            return decoding;
    return FChoices.front().second;
}

// Decodes the stored bytes of the first bad line again for each choice, so the user can compare
// the results. Tabs become four blanks for display only.
void TTextEncodingDialog::ShowPreview()
{
    QString line = DecodeTextLine(FCheck.FirstBadLineBytes, FCheck.Encoding, Decoding());
    line.replace(QLatin1Char('\t'), QStringLiteral("    "));
    FPreview->setText(Fmt(Tr(QStringLiteral("enc.preview")), FCheck.FirstBadLine) + QLatin1Char('\n') + line);
}

// Modal. decoding is written only when the user accepts; after a cancel it keeps the caller's
// value.
bool AskTextDecoding(QWidget *parent, const QString &fileName, const TTextEncodingCheck &check, TTextDecoding *decoding)
{
    TTextEncodingDialog dialog(fileName, check, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *decoding = dialog.Decoding();
    return true;
}

QString TextEncodingNote(const TTextEncodingCheck &check, TTextDecoding decoding)
{
    const QString encoding = EncodingName(check.Encoding);
    // The chosen decoding is tested first, so a UTF-16 file read with replacement gets this note
    // and not the one on its encoding. The two notes below are for Strict reads.
    if (decoding != TTextDecoding::Strict)
        return Fmt(Tr(QStringLiteral("enc.note_chosen")), DecodingName(check, decoding), check.FirstBadLine, encoding);
    if (check.Encoding != TTextEncoding::Utf8)
        return Fmt(Tr(QStringLiteral("enc.note_bom")), encoding);
    return Fmt(Tr(QStringLiteral("enc.note_valid")), encoding, encoding);
}

} // namespace qv
