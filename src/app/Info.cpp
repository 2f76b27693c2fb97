/*
 * Builds the About dialog with its controls at fixed places, then fills in the version and the
 * notice when it is shown. The constructor puts in the Italian notice and a beta version text;
 * FormShow, run from each show event, replaces the version and, where NoticeText has lines for the
 * current language, the notice. CurVersion and NoticeText must therefore be set before the dialog
 * opens.
 */
#include "app/Info.h"

#include "app/HomeImages.h"
#include "app/Wblabel.h"
#include "i18n/Langmanager.h"

#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qv {

// Shared by all About boxes and empty until set, so FormShow tests it before the call.
std::function<QStringList(const QString &)> TdlgInfo::NoticeText;

namespace {

// Accented letters are written with an apostrophe, which keeps the literal plain ASCII.
const char *const KDesignNotice =
    "AVVISO\n"
    "Questo software e' una versione beta destinata a prove e valutazione.\n"
    "Puo' contenere errori e non deve essere usato su dati di produzione\n"
    "senza una copia di sicurezza.\n"
    "\n"
    "CONDIZIONI D'USO\n"
    "Il software e' fornito cosi' com'e', senza garanzie di alcun tipo.\n"
    "L'autore non risponde di danni o perdite di dati derivanti dal suo uso.\n"
    "E' vietato distribuire copie modificate senza autorizzazione scritta.\n"
    "\n"
    "CONTATTI\n"
    "Per segnalazioni e supporto usare i recapiti riportati sopra.\n";

// Sizes are in pixels, like the fixed label rectangles, so text and boxes keep their proportion.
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
    InitAppResources();
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(508, 558);
    QFont base(QStringLiteral("Tahoma"));
    base.setPixelSize(11);
    setFont(base);

    Image1 = new QLabel(this);
    Image1->setGeometry(22, 27, 64, 64);
    Image1->setPixmap(QIcon(QStringLiteral(":/app/logo.svg")).pixmap(64, 64));

    Label1 = new QLabel(QStringLiteral("Zentaro"), this);
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(44);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setGeometry(130, 27, 240, 54);

    Version = new QLabel(QStringLiteral("Versione beta"), this);
    Version->move(136, 114);
    Version->adjustSize();

    Label12 = new QLabel(QStringLiteral("E-mail:"), this);
    Label12->setFont(ArialFont(11, true));
    Label12->setGeometry(136, 191, 46, 14);
    WbLabel2 = new TWbLabel(this);
    WbLabel2->setText(QStringLiteral("info@zentaro.example"));
    // Link holds the address without a scheme; LinkTyp puts "mailto:" in front when it opens.
    WbLabel2->Link = WbLabel2->text();
    WbLabel2->LinkTyp = TURLType::lnMailto;
    // These two colours are used only while hover is on, and it is off by default; the colour
    // shown is the one SetFontColor sets below.
    WbLabel2->ActiveFontColor = 0x000040;
    WbLabel2->NormalFontColor = 0xFF0000;
    WbLabel2->setFont(ArialFont(13, false));
    // Must follow setFont, which brings in a font without underline.
    WbLabel2->SetUnderline(true);
    WbLabel2->SetFontColor(0x000080);
    WbLabel2->setGeometry(186, 189, 200, 16);

    Label11 = new QLabel(QStringLiteral("Internet:"), this);
    Label11->setFont(ArialFont(11, true));
    Label11->setGeometry(136, 211, 50, 14);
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
    WbLabel1->setGeometry(190, 209, 200, 16);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(136, 235, 347, 226);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setPlainText(QString::fromUtf8(KDesignNotice));

    WbLabel4 = new TWbLabel(this);
    WbLabel4->setText(QStringLiteral("Clicca qui per registrarti al canale Youtube"));
    WbLabel4->Link = QStringLiteral("www.youtube.com/@zentaro?sub_confirmation=1");
    WbLabel4->LinkTyp = TURLType::lnHttps;
    WbLabel4->setGeometry(136, 471, 271, 16);
    WbLabel4->setWordWrap(true);
    WbLabel4->setVisible(false);

    Chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    Chiudi->setGeometry(324, 515, 157, 25);
    connect(Chiudi, &QPushButton::clicked, this, &QDialog::accept);
    // The focus starts on the button rather than in the memo, and Tab goes from there to the memo.
    Chiudi->setFocus();
    setTabOrder(Chiudi, Memo1);
}

void TdlgInfo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TdlgInfo::FormShow()
{
    const QString lang = TLanguageManager::Instance()->CurrentLanguage;
    static const char *const known[] = {"it", "ja", "zh", "en", "es", "fr", "pt", "ru", "de"};
    // Languages outside this list never reach NoticeText and keep the text already in the memo.
    for (const char *code : known) {
        if (lang == QLatin1String(code)) {
            if (NoticeText) {
                const QStringList lines = NoticeText(lang);
                if (!lines.isEmpty())
                    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
            }
            break;
        }
    }
    Version->setText(QStringLiteral("Version ") + CurVersion);
    // The label is outside any layout, so it is resized by hand; a longer version text would
    // otherwise be cut off.
    Version->adjustSize();
}

} // namespace qv
