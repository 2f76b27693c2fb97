/*
 * Rewrites query text line by line and provides a dialog to copy from. ConvertQueryText passes
 * lines through unchanged until one holds FROM, then sends that line and the later ones through
 * SplitWords, ConvertWord and JoinWords. Words are cut at blanks and joined with single spaces, so
 * spacing outside quotes is not kept. The one state handed from line to line in that splitting is
 * inLiteral, so lines must be split in order. ConvertTableName does the lookup in the order of
 * BrennoTables. TBrennoForm converts nothing itself, and its memo starts empty.
 */
#include "app/TaxQueryConversion.h"

#include "i18n/LanguageManager.h"
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// ConvertTableName takes the first entry contained in a word, so the order decides the result:
// with IMMOBILI ahead of IMMOBILI_CATASTO, the longer name would come out as <COMUNE>IMMOBILI.
// Entries must be in upper case, because the word is upper-cased first and the comparison is
// exact.
const std::vector<TBrennoTable> &BrennoTables()
{
    using T = TBrennoTemplate;
    static const std::vector<TBrennoTable> tables = {
        {"ANAGRAFE_CONTRIBUENTI", T::Comune}, {"CONTRIBUENTI", T::Comune},    {"IMMOBILI_CATASTO", T::Comune},
        {"IMMOBILI", T::Comune},              {"FABBRICATI", T::Comune},      {"TERRENI", T::Comune},
        {"AREE_FABBRICABILI", T::Comune},     {"UTENZE_TARI", T::Comune},     {"UTENZE", T::Comune},
        {"CATEGORIE_TARIFFE", T::Comune},     {"TARIFFE", T::Comune},         {"ALIQUOTE_IMU", T::Comune},
        {"ALIQUOTE", T::Comune},              {"DETRAZIONI", T::Comune},      {"RIDUZIONI", T::Comune},
        {"ESENZIONI", T::Comune},             {"VIE_STRADARIO", T::Comune},   {"STRADARIO", T::Comune},
        {"CIVICI", T::Comune},                {"ZONE_CENSUARIE", T::Comune},  {"ZONE", T::Comune},
        {"DENUNCE", T::Comune},               {"DICHIARAZIONI", T::Comune},   {"AVVISI_ACCERTAMENTO", T::Comune},
        {"ACCERTAMENTI", T::Comune},          {"RUOLI", T::Comune},           {"RATE", T::Comune},
        {"SOGGETTI_PASSIVI", T::Comune},      {"TITOLARITA", T::Comune},      {"CODICI_TRIBUTO", T::Comune},
        {"PARAMETRI", T::Comune},             {"OPERATORI", T::Comune},

        {"VERSAMENTI_F", T::Comunee},         {"VERSAMENTI", T::Comunee},     {"RIMBORSI", T::Comunee},
        {"COMPENSAZIONI", T::Comunee},        {"SANZIONI", T::Comunee},       {"INTERESSI_MORA", T::Comunee},

        {"IMU_CALCOLO", T::ComuneeAnno},      {"IMU_DETTAGLIO", T::ComuneeAnno},   {"IMU_RIEPILOGO", T::ComuneeAnno},
        {"TARI_CALCOLO", T::ComuneeAnno},     {"TARI_DETTAGLIO", T::ComuneeAnno},  {"TARI_RIEPILOGO", T::ComuneeAnno},
        {"TASI_CALCOLO", T::ComuneeAnno},     {"TASI_DETTAGLIO", T::ComuneeAnno},  {"TASI_RIEPILOGO", T::ComuneeAnno},
        {"ICI_CALCOLO", T::ComuneeAnno},      {"ICI_DETTAGLIO", T::ComuneeAnno},   {"ICI_RIEPILOGO", T::ComuneeAnno},
        {"IMU_PAGAMENTI", T::ComuneeAnno},    {"TARI_PAGAMENTI", T::ComuneeAnno},  {"TASI_PAGAMENTI", T::ComuneeAnno},
        {"ICI_PAGAMENTI", T::ComuneeAnno},    {"IMU_LIQUIDAZIONI", T::ComuneeAnno}, {"TARI_LIQUIDAZIONI", T::ComuneeAnno},
        {"TASI_LIQUIDAZIONI", T::ComuneeAnno}, {"ICI_LIQUIDAZIONI", T::ComuneeAnno}, {"IMU_PROSPETTI", T::ComuneeAnno},
        {"TARI_PROSPETTI", T::ComuneeAnno},   {"TASI_PROSPETTI", T::ComuneeAnno},  {"ICI_PROSPETTI", T::ComuneeAnno},
        {"BOLLETTE_TARI", T::ComuneeAnno},    {"SOLLECITI", T::ComuneeAnno},       {"INGIUNZIONI", T::ComuneeAnno},
        {"STATISTICHE", T::ComuneeAnno},      {"MOVIMENTI", T::ComuneeAnno},       {"CARICHI", T::ComuneeAnno},
    };
    return tables;
}

namespace {

// Changes only a to z, by code: 'a' (97) becomes 'A' (65). Other letters stay as they are and the
// length never changes.
QString AsciiUpper(const QString &s)
{
    QString u = s;
    for (QChar &c : u)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return u;
}

// IMU_CALCOLO, listed with ComuneeAnno, becomes <COMUNEE>IMU_CALCOLO<ANNO>.
QString TemplateForm(const TBrennoTable &t)
{
    const QString name = QString::fromLatin1(t.Name);
    switch (t.Template) {
    case TBrennoTemplate::Comune: return QStringLiteral("<COMUNE>") + name;
    case TBrennoTemplate::Comunee: return QStringLiteral("<COMUNEE>") + name;
    case TBrennoTemplate::ComuneeAnno: return QStringLiteral("<COMUNEE>") + name + QStringLiteral("<ANNO>");
    }
    return name;
}

struct TWord {
    // For a double-quoted word this is the content without the outer quotes, with each doubled
    // quote reduced to one.
    QString Text;
    bool Literal = false;   // holds a single-quoted literal: written as it stands
    bool Continued = false; // begins inside a literal opened on an earlier line
};

// Splits a line into words; inLiteral carries an open single-quoted literal
// from one line to the next.
std::vector<TWord> SplitWords(const QString &line, bool &inLiteral)
{
    std::vector<TWord> words;
    const int n = int(line.size());
    int i = 0;
    // Expects i just after the opening quote, or at the start of a line that continues a literal.
    // In 'it''s' the second and third quotes are taken as a pair and the fourth one closes.
    // Running out of line leaves inLiteral true for the next call.
    auto readLiteralTail = [&](QString &out) {
        // From inside a literal up to and including its closing quote ('' stays inside).
        while (i < n) {
            const QChar c = line.at(i);
            out += c;
            ++i;
            if (c == QLatin1Char('\'')) {
                if (i < n && line.at(i) == QLatin1Char('\'')) {
                    out += line.at(i);
                    ++i;
                    continue;
                }
                inLiteral = false;
                return;
            }
        }
        inLiteral = true;
    };
    while (i < n) {
        // An empty line inside a literal does not get here: it yields no words, JoinWords returns
        // an empty line, and inLiteral stays true for the line after it.
        if (inLiteral) {
            TWord w;
            w.Literal = true;
            w.Continued = true;
            readLiteralTail(w.Text);
            while (!inLiteral && i < n && line.at(i).unicode() > 32)
                w.Text += line.at(i++);
            words.push_back(w);
            continue;
        }
        if (line.at(i).unicode() <= 32) {
            ++i;
            continue;
        }
        TWord w;
        // Only a double quote that begins a word opens this form. "A B" gives the single word A B,
        // and a name without a closing quote runs to the end of the line.
        if (line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                        w.Text += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                w.Text += line.at(i++);
            }
            words.push_back(w);
            continue;
        }
        // A single quote does not end the word: the literal is read to its closing quote, blanks
        // included, and the word goes on behind it. So x='a b') stays one word.
        while (i < n && line.at(i).unicode() > 32) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('\'')) {
                w.Literal = true;
                w.Text += c;
                ++i;
                readLiteralTail(w.Text);
                continue;
            }
            w.Text += c;
            ++i;
        }
        words.push_back(w);
    }
    return words;
}

QString JoinWords(const std::vector<TWord> &words)
{
    // A line holding just "" arrives as one empty word. The loop below finds no character in it
    // that calls for quotes, so the line would come out empty.
    if (words.size() == 1 && words[0].Text.isEmpty() && !words[0].Literal)
        return QStringLiteral("\"\"");
    QStringList out;
    for (const TWord &w : words) {
        // Adding double quotes because of the blanks in a literal would change the query's
        // meaning.
        if (w.Literal) {
            out << w.Text;
            continue;
        }
        bool quote = false;
        for (QChar c : w.Text)
            if (c.unicode() <= 32 || c == QLatin1Char('"'))
                quote = true;
        // Puts back what SplitWords took off: A B becomes "A B", and an inner double quote is
        // doubled again.
        if (quote) {
            QString q = w.Text;
            q.replace(QLatin1Char('"'), QLatin1String("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << w.Text;
        }
    }
    return out.join(QLatin1Char(' '));
}

QString ConvertWord(const TWord &w)
{
    if (!w.Literal) {
        bool found = false;
        const QString c = ConvertTableName(w.Text, &found);
        // On a miss ConvertTableName still returns an upper-cased, cut text, so found decides and
        // the word keeps its own spelling.
        return found ? c : w.Text;
    }
    // The first quote in a continued word is not an opening one, so the text before it belongs to
    // the literal.
    if (w.Continued)
        return w.Text;
    // Only the text before the literal may name a table.
    const int q = int(w.Text.indexOf(QLatin1Char('\'')));
    // Nothing stands before the literal. In N'RATE' q is 1, only N is looked up, and the word
    // stays as it is although RATE is a listed name.
    if (q <= 0)
        return w.Text;
    bool found = false;
    const QString c = ConvertTableName(w.Text.left(q), &found);
    return found ? c + w.Text.mid(q) : w.Text;
}

} // namespace

QString ConvertTableName(const QString &word, bool *found)
{
    QString u = AsciiUpper(word);
    const int dot = int(u.indexOf(QLatin1Char('.')));
    if (dot >= 0)
        u = u.left(dot);
    for (const TBrennoTable &t : BrennoTables()) {
        if (u.contains(QLatin1String(t.Name))) {
            if (found)
                *found = true;
            // The form is built from the list entry, not from the word, so immobili_catasto gives
            // <COMUNE>IMMOBILI_CATASTO.
            return TemplateForm(t);
        }
    }
    if (found)
        *found = false;
    return u;
}

TBrennoResult ConvertQueryText(const QString &text)
{
    TBrennoResult r;
    QString t = text;
    // The pair has to go first: replacing lone carriage returns before it would turn each CR LF
    // into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // Only one empty line is dropped, so a text ending in two breaks keeps one. An empty text
    // splits into one empty line and ends with no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // a final line break adds no empty line
    bool converting = false;
    bool inLiteral = false;
    for (const QString &line : lines) {
        // The test finds FROM anywhere in the line and in any case. Once set, converting stays on,
        // and the words standing before FROM on that same line are converted too.
        if (!converting && AsciiUpper(line).contains(QLatin1String("FROM")))
            converting = true;
        if (!converting) {
            r.Lines << line;
            continue;
        }
        r.Converted = true;
        std::vector<TWord> words = SplitWords(line, inLiteral);
        for (TWord &w : words)
            w.Text = ConvertWord(w);
        r.Lines << JoinWords(words);
    }
    return r;
}

namespace {

// The fixed design's size is a floor: a longer text (another language, another font)
// widens the widget, and the layout never squeezes it below what its text needs.
void AtLeast(QWidget *w, int width, int height)
{
    // Takes the larger value in each direction: a minimum of 149 x 25 with a hint of 180 x 23
    // gives 180 x 25. The hint is read once, so text and font must be set before the call.
    w->setMinimumSize(QSize(width, height).expandedTo(w->sizeHint()));
}

} // namespace

TBrennoForm::TBrennoForm(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(Tr(QStringLiteral("app.w_brenno_title")));
    // Laid out by Qt layouts; the fixed design's sizes are minimum sizes.
    setMinimumSize(843, 506);
    // Set before the buttons exist, so that they inherit it and AtLeast measures their text in
    // this font.
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(9);
    setFont(f);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setMinimumSize(763, 383);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    AtLeast(Button1, 149, 25);
    // Ok only closes the dialog; its result is Rejected, so callers can't read a confirmation from
    // it.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    Button2 = new QPushButton(Tr(QStringLiteral("btn.copy_clipboard")), this);
    AtLeast(Button2, 215, 25);
    connect(Button2, &QPushButton::clicked, this, &TBrennoForm::Button2Click);
    auto *rows = new QVBoxLayout(this);
    // The margins, spacing and minimum sizes add up to the dialog's minimum: 36 + 763 + 44 = 843
    // wide and 38 + 383 + 21 + 25 + 39 = 506 high. Change them together.
    rows->setContentsMargins(36, 38, 44, 39);
    rows->setSpacing(21);
    rows->addWidget(Memo1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    rows->addLayout(buttons);
    // Tab reaches Ok before the copy button, although that button stands to its left.
    setTabOrder(Memo1, Button1);
    setTabOrder(Button1, Button2);
}

void TBrennoForm::Button2Click()
{
    const QString sel = Memo1->textCursor().selectedText();
    // Without a selection the clipboard keeps what it held.
    if (sel.isEmpty())
        return;
    QString text = sel;
    // Qt separates the lines of selectedText with U+2029, which other programs may not take as a
    // line break.
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    QApplication::clipboard()->setText(text);
}

} // namespace qv
