/*
 * Finds texts in a window that do not fit their widget or that belong to another language's table.
 * CheckWindow renders the window into a paint device that records text only, then walks the
 * visible children, and one TChecker gathers the problems in a list that is empty when nothing was
 * found. Language checks compare texts reduced by Core with sets built from the translation tables
 * on first use and kept in function statics. Width checks compare the font's measure of a text
 * with the room its widget or style gives it. SaveShot stands apart and writes a picture only when
 * an environment variable names a folder.
 */
#include "UiCheck.h"

#include "i18n/LangTables.h"
#include "i18n/LanguageManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <map>
#include <set>

namespace uitest {

namespace {

// Each language's own entries, without the copies the tables start from.
const std::map<QString, std::map<QString, QString>> &OwnEntries()
{
    // Built once, on first use. With Copy doing nothing, a key that a language does not write
    // itself stays absent from its map, so an untranslated text still counts as foreign there.
    static const auto own = [] {
        std::map<QString, std::map<QString, QString>> out;
        qv::lang::TTableBuilder b;
        b.Add = [&](const QString &language, const QString &key, const QString &text) { out[language][key] = text; };
        b.Copy = [](const QString &, const QString &) {};
        qv::lang::BuildAll(b);
        return out;
    }();
    return own;
}

// What a text says without its decoration: mnemonics, digits, punctuation and symbols
// dropped, so "Tabelle (3)" and "&Tabelle:" both read "Tabelle".
QString Core(const QString &text)
{
    QString out;
    bool space = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The marker is dropped without leaving a gap, so a mnemonic inside a word does not split
        // it. The first "&" of a doubled pair falls through and counts as punctuation.
        if (c == QLatin1Char('&') && i + 1 < text.size() && text[i + 1] != QLatin1Char('&'))
            continue;
        if (c.isLetter() || c.isMark()) {
            if (space && !out.isEmpty())
                out += QLatin1Char(' ');
            out += c;
            space = false;
        } else if (c.isSpace() || c.isPunct() || c.isSymbol() || c.isDigit()) {
            // A placeholder is no word of the text.
            if (c == QLatin1Char('%') && i + 1 < text.size() && (text[i + 1] == QLatin1Char('d') || text[i + 1] == QLatin1Char('s') || text[i + 1].isDigit()))
                ++i;
            // The gap is only noted here and written before the next letter, so separators at
            // either end vanish and a run of them becomes one space: "Save &as %1..." gives "Save
            // as".
            space = true;
        }
    }
    return out;
}

// The cores of every line of every own text of a language: what a window of that language
// may show, and what betrays it in a window of another.
const std::set<QString> &LanguageCores(const QString &language)
{
    static std::map<QString, std::set<QString>> cache;
    auto it = cache.find(language);
    if (it != cache.end())
        return it->second;
    // References into a std::map stay valid when other languages are added, so callers may keep
    // the returned set. An unknown language gets an empty set, which is cached as well.
    std::set<QString> &cores = cache[language];
    const auto own = OwnEntries().find(language);
    if (own != OwnEntries().end())
        for (const auto &[key, text] : own->second) {
            // Core turns a line break into a space, so the whole entry is kept beside its lines
            // and also matches when it is shown on a single line.
            cores.insert(Core(text));
            for (const QString &line : text.split(QLatin1Char('\n')))
                cores.insert(Core(line));
        }
    // Entries made only of digits, signs or placeholders reduce to an empty core, which says
    // nothing about a language.
    cores.erase(QString());
    return cores;
}

// Texts that read the same in English and Italian and in every other language's window.
const std::set<QString> &SharedCores()
{
    // Compared with the whole core, so "SQL" lets that word through but not a longer caption
    // containing it. Entries under three letters, such as "OK", already pass by the length test in
    // LangText.
    static const std::set<QString> shared = {
        QStringLiteral("OK"), QStringLiteral("SQL"), QStringLiteral("DDL"), QStringLiteral("ID"), QStringLiteral("FK"),
        QStringLiteral("PK"), QStringLiteral("ER"), QStringLiteral("CSV"), QStringLiteral("JSON"), QStringLiteral("XML"),
        QStringLiteral("HTML"), QStringLiteral("SVG"), QStringLiteral("PNG"), QStringLiteral("SSH"), QStringLiteral("ODBC"),
        QStringLiteral("Excel"), QStringLiteral("Markdown"), QStringLiteral("Velmora"), QStringLiteral("LocalSQL"),
        QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"), QStringLiteral("MySQL"), QStringLiteral("MariaDB"),
        QStringLiteral("Firebird"), QStringLiteral("InterBase"), QStringLiteral("Oracle"), QStringLiteral("SQL Server"),
        QStringLiteral("Ollama"), QStringLiteral("Claude"), QStringLiteral("OpenAI"), QStringLiteral("Anthropic"),
        // Key caps, and the default name of a query tab (a name the user edits and projects keep).
        QStringLiteral("Tab"), QStringLiteral("Query"),
    };
    return shared;
}

// Records the text a widget paints, whatever paints it: styles, delegates, custom controls.
class TTextEngine : public QPaintEngine {
public:
    // Claiming every feature makes QPainter hand its calls to this engine instead of emulating
    // some of them by other means.
    TTextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    // The drawing calls that are not text are swallowed, so a caption already turned into a
    // picture or a path leaves no record.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPoints(const QPointF *, int) override {}
    // Qt may split a line into several items, for instance where the font changes, so an entry can
    // be a piece of a text.
    void drawTextItem(const QPointF &, const QTextItem &item) override { Texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList Texts;
};

// Holds no pixels: it offers a size and plausible metrics so that a widget can be rendered onto
// it, and keeps the engine that collects the texts.
class TTextDevice : public QPaintDevice {
public:
    explicit TTextDevice(QSize size) : FSize(size) {}
    QPaintEngine *paintEngine() const override { return &FEngine; }
    QStringList Texts() const { return FEngine.Texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return FSize.width();
        case PdmHeight: return FSize.height();
        // Millimetres at 96 dots per inch, 25.4 / 96 written in whole numbers: 960 px give 254 mm.
        case PdmWidthMM: return FSize.width() * 254 / 960;
        case PdmHeightMM: return FSize.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt expects this ratio multiplied by its fixed scale, so a plain 1 here would be read as
        // almost zero.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize FSize;
    // Mutable because paintEngine() is const yet has to return a pointer the painter can write
    // through.
    mutable TTextEngine FEngine;
};

QString StripMnemonic(QString s)
{
    // Doubled ampersands are parked under a control character before the single ones go, otherwise
    // both would be lost: "Save && &Close" becomes "Save & Close".
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return s;
}

// Width of the widest line, as horizontalAdvance alone would measure a text with line breaks as
// one long line.
int LinesWidth(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

QString Describe(const QWidget *w, const QString &text)
{
    const QString name = w->objectName().isEmpty() ? QString() : QStringLiteral(" '%1'").arg(w->objectName());
    return QStringLiteral("%1%2 \"%3\"").arg(QLatin1String(w->metaObject()->className()), name, text.left(60));
}

// Serves one window in one language. Language has to be set before the first check, because
// LangText picks its table by it; the checks only append to Problems.
struct TChecker {
    QString Language;
    QStringList Problems;
    bool Clips = true; // Qt's own dialogs lay themselves out: only their language is checked

    void Clip(const QWidget *w, const QString &text, int need, int room)
    {
        // An exact fit passes: 80 px in 80 is fine, 81 in 80 is reported.
        if (Clips && need > room)
            Problems << QStringLiteral("clipped: %1 needs %2 px, has %3").arg(Describe(w, text)).arg(need).arg(room);
    }

    // A text is of another language when it is the English text of a key in a window that is
    // not English, or an Italian one in a window that is not Italian, and the window's own
    // language does not write it the same way.
    void Lang(const QWidget *w, const QString &shown) { LangText(w ? Describe(w, shown) : QStringLiteral("painted \"%1\"").arg(shown.left(60)), shown); }

    void LangText(const QString &where, const QString &shown)
    {
        for (const QString &line : shown.split(QLatin1Char('\n'))) {
            const QString core = Core(line);
            // The window's own language is asked first, so a word it shares with English or
            // Italian passes. Cores of one or two letters are too short to tell languages apart.
            if (core.size() < 3 || SharedCores().count(core) || LanguageCores(Language).count(core))
                continue;
            // A text found in neither table, such as a name or a value from a database, is not
            // reported.
            for (const char *other : {"en", "it"}) {
                const QString lang = QLatin1String(other);
                if (lang != Language && LanguageCores(lang).count(core)) {
                    // LiveLanguageTest filters problems by the start of this message and by the
                    // quoted text, so a change of wording has to be made there too.
                    Problems << QStringLiteral("wrong language: %1 is a text of the '%2' table").arg(where, lang);
                    // One report for each text is enough, even if several of its lines are
                    // foreign.
                    return;
                }
            }
        }
    }

    // Every text the window paints, and the texts it holds for later: menus, list entries,
    // placeholders and tooltips.
    void Painted(QWidget *window)
    {
        // At least one pixel each way, so that a window without a size still gives a device that
        // can be painted on.
        TTextDevice device(window->size().expandedTo(QSize(1, 1)));
        window->render(&device);
        for (const QString &t : device.Texts())
            Lang(nullptr, t);
    }

    void Held(QWidget *w)
    {
        // A placeholder is not painted while its field holds text, and a closed combo box paints
        // only its current entry, so both are read from the widget.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            Lang(w, e->placeholderText());
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            Lang(w, p->placeholderText());
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            Lang(w, t->placeholderText());
        else if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                Lang(w, c->itemText(i));
        if (!w->statusTip().isEmpty())
            Lang(w, w->statusTip());
        for (QAction *a : w->actions())
            Action(w, a);
    }

    void Action(const QWidget *w, QAction *a)
    {
        if (a->isSeparator())
            return;
        Lang(w, a->text());
        // QAction derives a tooltip from its text when none is set; skipping the equal one avoids
        // reporting the same words twice.
        if (a->toolTip() != StripMnemonic(a->text()))
            Lang(w, a->toolTip());
        // Goes down through submenus at any depth, without opening them.
        if (QMenu *m = a->menu())
            for (QAction *sub : m->actions())
                Action(w, sub);
    }

    void Label(const QLabel *l)
    {
        QString text = l->text();
        if (text.isEmpty())
            return;
        // Follows QLabel's own choice of format. The markup is then turned into plain text, so
        // that tag names are not read as words.
        const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        Lang(l, text);
        // A wrapped or rich text has no fixed line width to compare, and an Ignored policy means
        // the label accepts any width. Their language has been checked by now.
        if (l->wordWrap() || rich || l->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            return;
        int room = l->contentsRect().width() - 2 * l->margin();
        // A negative indent leaves the choice to Qt, which indents by the font when the label has
        // a frame; the width of an "x" is taken off for it.
        if (l->indent() > 0)
            room -= l->indent();
        else if (l->indent() < 0 && l->frameWidth() > 0)
            room -= l->fontMetrics().horizontalAdvance(QLatin1Char('x'));
        Clip(l, text, LinesWidth(l->fontMetrics(), StripMnemonic(text)), room);
    }

    void Button(QAbstractButton *b)
    {
        const QString text = StripMnemonic(b->text());
        if (text.isEmpty())
            return;
        Lang(b, b->text());
        // The style works out the contents rectangle from this option, so it needs the text, icon
        // and state the button would be drawn with.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox *>(b))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(b))
            contents = QStyle::SE_RadioButtonContents;
        else if (auto *t = qobject_cast<QToolButton *>(b)) {
            // A text-only tool button draws its caption unelided inside its frame.
            if (t->icon().isNull())
                Clip(b, text, LinesWidth(b->fontMetrics(), text), b->contentsRect().width());
            // A tool button with an icon is checked for language only, and so is a button of a
            // kind not named here.
            return;
        } else if (!qobject_cast<QPushButton *>(b))
            return;
        // A style may keep extra space around a default or auto-default button, which leaves less
        // room for its caption.
        if (auto *p = qobject_cast<QPushButton *>(b)) {
            if (p->isDefault())
                opt.features |= QStyleOptionButton::DefaultButton;
            if (p->autoDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
        }
        const int room = b->style()->subElementRect(contents, &opt, b).width();
        // An icon adds its own width and a gap of 4 px: a 60 px caption with a 16 px icon needs
        // 80.
        int need = LinesWidth(b->fontMetrics(), text);
        if (!b->icon().isNull())
            need += b->iconSize().width() + 4;
        Clip(b, text, need, room);
    }

    void Group(const QGroupBox *g)
    {
        if (g->title().isEmpty())
            return;
        Lang(g, g->title());
        // A checkable group needs 20 px more for its box, and 12 px of the width are not counted
        // as room. A 100 px title that can be ticked therefore needs a group 132 px wide.
        const int need = g->fontMetrics().horizontalAdvance(StripMnemonic(g->title())) + (g->isCheckable() ? 20 : 0);
        Clip(g, g->title(), need, g->width() - 12);
    }

    void Header(const QHeaderView *h)
    {
        if (!h->model() || h->orientation() != Qt::Horizontal)
            return;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            // A hidden section has size 0, so its title would be reported as clipped.
            if (h->isSectionHidden(i))
                continue;
            const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            Lang(h, text);
            // The margin counts on both sides: a 50 px title with a margin of 4 needs 58. The
            // sorted column adds the arrow and one more margin.
            int need = h->fontMetrics().horizontalAdvance(text) + 2 * margin;
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
                need += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin;
            Clip(h, text, need, h->sectionSize(i));
        }
    }
};

} // namespace

QStringList CheckWindow(QWidget *window, const QString &language)
{
    TChecker c;
    c.Language = language;
    c.Clips = !qobject_cast<QFileDialog *>(window);
    // The title bar is usually drawn by the window system, so rendering the window does not record
    // its title.
    c.Lang(window, window->windowTitle());
    c.Painted(window);
    QList<QWidget *> all = window->findChildren<QWidget *>();
    // findChildren() leaves out the window itself, which can hold actions and a tooltip of its
    // own.
    all.prepend(window);
    for (QWidget *w : all) {
        // Asks whether the widget would show if the window did. Pages that are not on top are
        // skipped, so a caller has to bring up each page and check again.
        if (!w->isVisibleTo(window) && w != window)
            continue;
        c.Held(w);
        // A tooltip is read as a text of the window too, though it has no width to hold.
        if (!w->toolTip().isEmpty()) {
            QTextDocument tip;
            tip.setHtml(w->toolTip());
            c.Lang(w, Qt::mightBeRichText(w->toolTip()) ? tip.toPlainText() : w->toolTip());
        }
        if (auto *l = qobject_cast<QLabel *>(w))
            c.Label(l);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            c.Button(b);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            c.Group(g);
        else if (auto *h = qobject_cast<QHeaderView *>(w))
            c.Header(h);
        else if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i) {
                // Read from the bar itself, since a tab scrolled out of view or elided is not
                // painted whole. Tabs are checked for language, not for width.
                c.Lang(t, t->tabText(i));
                c.Lang(t, t->tabToolTip(i));
            }
    }
    return c.Problems;
}

void SaveShot(QWidget *window, const QString &name, const QString &language)
{
    // Without the variable the call does nothing, so tests can ask for a picture unconditionally.
    const QString dir = qEnvironmentVariable("QV_UI_SHOTS");
    if (dir.isEmpty())
        return;
    // save() does not create folders. The name "ResultRoom" with language "en" gives
    // ResultRoom_en.png, and a later shot of the same name and language replaces it.
    QDir().mkpath(dir);
    window->grab().save(QDir(dir).filePath(name + QLatin1Char('_') + language + QStringLiteral(".png")));
}

} // namespace uitest
