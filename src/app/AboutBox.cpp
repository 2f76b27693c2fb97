/*
 * Builds the About box once in the constructor, then fills in the language and version each time
 * it is shown. The constructor loads the notice in nine languages into NoteInfo1 and lays out the
 * widgets; showEvent calls FormShow, which picks one notice for Memo1 and writes the version line.
 * Text set in the constructor with Tr stays as it was at creation.
 */
#include "app/AboutBox.h"

#include "app/home/HomeImages.h"
#include "app/LinkLabel.h"
#include "i18n/InfoNotesMultiLingua.h"
#include "i18n/LanguageManager.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace qv {

namespace {

// One notice per language, shipped as UTF-8 text in the resources.
QStringList ReadNotice(const char *code)
{
    QFile f(QStringLiteral(":/app/notice/notice_%1.txt").arg(QLatin1String(code)));
    // A notice that cannot be opened becomes an empty list, so the memo is blank for that
    // language.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // Dropping carriage returns makes files with either line ending split alike. One final newline
    // is dropped too, so "a\nb\n" gives two lines and not a third empty one.
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// The fixed design's size is a floor: a longer text (another language, another font)
// widens the widget, and the layout never squeezes it below what its text needs.
void AtLeast(QWidget *w, int width, int height)
{
    // Takes the larger value in each direction: a hint of 260 x 40 against 240 x 54 gives 260 x
    // 54. The hint is read once, so text and font must be set before this call.
    w->setMinimumSize(QSize(width, height).expandedTo(w->sizeHint()));
}

// The size is in pixels, the unit of the layout's own measures, not in points.
QFont ArialFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace

TdlgInfo::TdlgInfo(QWidget *owner) : QDialog(owner)
{
    // Comes before the first read of a ":/app/" path, which the logo and the notices below need.
    InitAppResources();
    setWindowTitle(Tr(QStringLiteral("app.w_about")));
    // Laid out by Qt layouts; the fixed design's sizes are minimum sizes, so a longer
    // caption or another font widens the box instead of being cut.
    setMinimumSize(508, 558);
    // Child widgets without a font of their own inherit this one, and their size hints follow from
    // it.
    QFont base(QStringLiteral("Tahoma"));
    base.setPixelSize(11);
    setFont(base);

    Image1 = new QLabel(this);
    Image1->setFixedSize(64, 64);
    Image1->setPixmap(QIcon(QStringLiteral(":/app/logo.svg")).pixmap(64, 64));

    Label1 = new QLabel(QStringLiteral("Zentaro"), this);
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(44);
    title.setBold(true);
    Label1->setFont(title);
    AtLeast(Label1, 240, 54);

    Version = new QLabel(Tr(QStringLiteral("app.w_beta")), this);

    Label12 = new QLabel(Tr(QStringLiteral("app.w_email")), this);
    Label12->setFont(ArialFont(11, true));
    AtLeast(Label12, 46, 14);
    WbLabel2 = new TWbLabel(this);
    WbLabel2->setText(QStringLiteral("info@zentaro.example"));
    WbLabel2->Link = WbLabel2->text();
    WbLabel2->LinkTyp = TURLType::lnMailto;
    WbLabel2->ActiveFontColor = 0x000040;
    WbLabel2->NormalFontColor = 0xFF0000;
    WbLabel2->setFont(ArialFont(13, false));
    WbLabel2->SetUnderline(true);
    WbLabel2->SetFontColor(0x000080);
    AtLeast(WbLabel2, 200, 16);

    Label11 = new QLabel(Tr(QStringLiteral("app.w_internet")), this);
    Label11->setFont(ArialFont(11, true));
    AtLeast(Label11, 50, 14);
    WbLabel1 = new TWbLabel(this);
    WbLabel1->setText(TWbLabel::DefaultSiteAddress);
    WbLabel1->Link = WbLabel1->text();
    WbLabel1->LinkTyp = TURLType::lnHttp;
    WbLabel1->ActiveFontColor = 0x000040;
    WbLabel1->NormalFontColor = 0xFF0000;
    WbLabel1->setFont(ArialFont(13, false));
    WbLabel1->SetUnderline(true);
    WbLabel1->SetFontColor(0x000080);
    WbLabel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    AtLeast(WbLabel1, 200, 16);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setMinimumSize(347, 226);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Parented to the dialog, which deletes it with the other children.
    NoteInfo1 = new TNoteInfo(this);
    NoteInfo1->SetItText(ReadNotice("it"));
    NoteInfo1->SetEnText(ReadNotice("en"));
    NoteInfo1->SetDeText(ReadNotice("de"));
    NoteInfo1->SetFrText(ReadNotice("fr"));
    NoteInfo1->SetEsText(ReadNotice("es"));
    NoteInfo1->SetPtText(ReadNotice("pt"));
    NoteInfo1->SetRuText(ReadNotice("ru"));
    NoteInfo1->SetJaText(ReadNotice("ja"));
    NoteInfo1->SetZhText(ReadNotice("zh"));
    // The design-time lines are the Italian notice.
    Memo1->setPlainText(NoteInfo1->ItText().join(QLatin1Char('\n')));

    WbLabel4 = new TWbLabel(this);
    WbLabel4->setText(Tr(QStringLiteral("app.w_channel")));
    WbLabel4->Link = QStringLiteral("www.youtube.com/@zentaro?sub_confirmation=1");
    WbLabel4->LinkTyp = TURLType::lnHttps;
    WbLabel4->setMinimumSize(271, 16);
    WbLabel4->setWordWrap(true);
    // Explicitly hidden, so showing the dialog does not show it; a hidden widget also takes no
    // room in the layout.
    WbLabel4->setVisible(false);

    Chiudi = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    AtLeast(Chiudi, 157, 25);

    // The logo on the left; name, version, addresses, notice and the button in one column.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(22, 27, 25, 18);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setColumnMinimumWidth(0, 108);
    grid->addWidget(Image1, 0, 0, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(Label1);
    column->addSpacing(33);
    auto *versionRow = new QHBoxLayout;
    versionRow->setContentsMargins(6, 0, 0, 0);
    versionRow->addWidget(Version);
    column->addLayout(versionRow);
    column->addSpacing(60);
    // Puts a caption and its link side by side; the stretch at the end takes the spare width, so
    // the pair stays at the left.
    auto addressRow = [&](QLabel *caption, QWidget *link) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(6, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(caption);
        row->addWidget(link);
        row->addStretch(1);
        column->addLayout(row);
    };
    addressRow(Label12, WbLabel2);
    column->addSpacing(4);
    addressRow(Label11, WbLabel1);
    column->addSpacing(8);
    auto *rest = new QVBoxLayout;
    rest->setContentsMargins(6, 0, 0, 0);
    rest->setSpacing(10);
    // The stretch factor gives the memo the extra height when the box is enlarged.
    rest->addWidget(Memo1, 1);
    rest->addWidget(WbLabel4);
    rest->addSpacing(18);
    rest->addWidget(Chiudi, 0, Qt::AlignRight);
    column->addLayout(rest, 1);
    // The text column spans both grid rows while the logo sits in the first; the stretch on the
    // second row lets the column grow without moving the logo.
    grid->addLayout(column, 0, 1, 2, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    connect(Chiudi, &QPushButton::clicked, this, &QDialog::accept);
    // With the focus on the button, the keyboard can close the box straight away.
    Chiudi->setFocus();
    setTabOrder(Chiudi, Memo1);
}

// Filling in here rather than in the constructor lets the caller set CurVersion, and the language
// change, between creation and showing.
void TdlgInfo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

// Looks the current language up in a table that pairs each code with the TNoteInfo getter for its
// text, so another language needs a row here and a ReadNotice call in the constructor.
void TdlgInfo::FormShow()
{
    const QString lang = TLanguageManager::Instance()->CurrentLanguage;
    using TList = QStringList &(TNoteInfo::*)();
    static const struct {
        const char *Code;
        TList List;
    } known[] = {
        {"it", &TNoteInfo::ItText}, {"ja", &TNoteInfo::JaText}, {"zh", &TNoteInfo::ZhText},
        {"en", &TNoteInfo::EnText}, {"es", &TNoteInfo::EsText}, {"fr", &TNoteInfo::FrText},
        {"pt", &TNoteInfo::PtText}, {"ru", &TNoteInfo::RuText}, {"de", &TNoteInfo::DeText},
    };
    // A code outside the table changes nothing: the memo keeps the Italian text from the
    // constructor, or the notice of the previous showing.
    for (const auto &k : known) {
        if (lang == QLatin1String(k.Code)) {
            const QStringList lines = (NoteInfo1->*k.List)();
            Memo1->setPlainText(lines.join(QLatin1Char('\n')));
            break;
        }
    }
    // Replaces the caption the constructor gave this label.
    Version->setText(Tr(QStringLiteral("app.w_version")) + CurVersion);
}

} // namespace qv
