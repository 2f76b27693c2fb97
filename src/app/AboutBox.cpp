#include "app/AboutBox.h"

#include "app/HomeImages.h"
#include "app/LinkLabel.h"
#include "i18n/InfoNotesMultiLingua.h"
#include "i18n/Langmanager.h"

#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace qv {

namespace {

// One notice per language, shipped as UTF-8 text in the resources.
QStringList ReadNotice(const char *code)
{
    QFile f(QStringLiteral(":/app/notice/notice_%1.txt").arg(QLatin1String(code)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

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
    WbLabel2->Link = WbLabel2->text();
    WbLabel2->LinkTyp = TURLType::lnMailto;
    WbLabel2->ActiveFontColor = 0x000040;
    WbLabel2->NormalFontColor = 0xFF0000;
    WbLabel2->setFont(ArialFont(13, false));
    WbLabel2->SetUnderline(true);
    WbLabel2->SetFontColor(0x000080);
    WbLabel2->setGeometry(186, 189, 200, 16);

    Label11 = new QLabel(QStringLiteral("Internet:"), this);
    Label11->setFont(ArialFont(11, true));
    Label11->setGeometry(136, 211, 50, 14);
    // The caption is set at its place; the width follows the font it is drawn in.
    Label11->setMinimumWidth(Label11->sizeHint().width());
    Label11->adjustSize();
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
    WbLabel4->setText(QStringLiteral("Clicca qui per registrarti al canale Youtube"));
    WbLabel4->Link = QStringLiteral("www.youtube.com/@zentaro?sub_confirmation=1");
    WbLabel4->LinkTyp = TURLType::lnHttps;
    WbLabel4->setGeometry(136, 471, 271, 16);
    WbLabel4->setWordWrap(true);
    WbLabel4->setVisible(false);

    Chiudi = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    Chiudi->setGeometry(324, 515, 157, 25);
    connect(Chiudi, &QPushButton::clicked, this, &QDialog::accept);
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
    using TList = QStringList &(TNoteInfo::*)();
    static const struct {
        const char *Code;
        TList List;
    } known[] = {
        {"it", &TNoteInfo::ItText}, {"ja", &TNoteInfo::JaText}, {"zh", &TNoteInfo::ZhText},
        {"en", &TNoteInfo::EnText}, {"es", &TNoteInfo::EsText}, {"fr", &TNoteInfo::FrText},
        {"pt", &TNoteInfo::PtText}, {"ru", &TNoteInfo::RuText}, {"de", &TNoteInfo::DeText},
    };
    for (const auto &k : known) {
        if (lang == QLatin1String(k.Code)) {
            const QStringList lines = (NoteInfo1->*k.List)();
            Memo1->setPlainText(lines.join(QLatin1Char('\n')));
            break;
        }
    }
    Version->setText(QStringLiteral("Version ") + CurVersion);
    Version->adjustSize();
}

} // namespace qv
