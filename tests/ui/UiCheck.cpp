#include "UiCheck.h"

#include "i18n/LangTables.h"
#include "i18n/Langmanager.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <map>
#include <set>

namespace uitest {

namespace {

// Each language's own entries, without the copies the tables start from.
const std::map<QString, std::map<QString, QString>> &OwnEntries()
{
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

// The texts the current language shows for any key, copies from its base language included.
std::set<QString> CurrentTexts(const QString &language)
{
    std::set<QString> out;
    const auto &tables = qv::TLanguageManager::Instance()->Tables;
    for (const QString &lang : {language, QStringLiteral("en")}) {
        const auto t = tables.find(lang);
        if (t != tables.end())
            for (const auto &[key, text] : t->second)
                out.insert(text.trimmed());
    }
    return out;
}

QString StripMnemonic(QString s)
{
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return s;
}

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

struct TChecker {
    QString Language;
    std::set<QString> Current;
    QStringList Problems;

    void Clip(const QWidget *w, const QString &text, int need, int room)
    {
        if (need > room)
            Problems << QStringLiteral("clipped: %1 needs %2 px, has %3").arg(Describe(w, text)).arg(need).arg(room);
    }

    void Lang(const QWidget *w, const QString &shown)
    {
        const QString t = StripMnemonic(shown).trimmed();
        if (t.isEmpty() || Current.count(t) || Current.count(shown.trimmed()))
            return;
        for (const auto &[lang, entries] : OwnEntries()) {
            if (lang == Language)
                continue;
            for (const auto &[key, text] : entries)
                if (text.trimmed() == t || text.trimmed() == shown.trimmed()) {
                    Problems << QStringLiteral("wrong language: %1 is the '%2' text of %3")
                                    .arg(Describe(w, shown), lang, key);
                    return;
                }
        }
    }

    void Label(const QLabel *l)
    {
        QString text = l->text();
        if (text.isEmpty())
            return;
        const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        Lang(l, text);
        if (l->wordWrap() || rich || l->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            return;
        int room = l->contentsRect().width() - 2 * l->margin();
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
            return;
        } else if (!qobject_cast<QPushButton *>(b))
            return;
        if (auto *p = qobject_cast<QPushButton *>(b)) {
            if (p->isDefault())
                opt.features |= QStyleOptionButton::DefaultButton;
            if (p->autoDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
        }
        const int room = b->style()->subElementRect(contents, &opt, b).width();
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
        const int need = g->fontMetrics().horizontalAdvance(StripMnemonic(g->title())) + (g->isCheckable() ? 20 : 0);
        Clip(g, g->title(), need, g->width() - 12);
    }

    void Header(const QHeaderView *h)
    {
        if (!h->model() || h->orientation() != Qt::Horizontal)
            return;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            Lang(h, text);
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
    c.Current = CurrentTexts(language);
    c.Lang(window, window->windowTitle());
    QList<QWidget *> all = window->findChildren<QWidget *>();
    all.prepend(window);
    for (QWidget *w : all) {
        if (!w->isVisibleTo(window) && w != window)
            continue;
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
                c.Lang(t, t->tabText(i));
                c.Lang(t, t->tabToolTip(i));
            }
    }
    return c.Problems;
}

void SaveShot(QWidget *window, const QString &name, const QString &language)
{
    const QString dir = qEnvironmentVariable("QV_UI_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window->grab().save(QDir(dir).filePath(name + QLatin1Char('_') + language + QStringLiteral(".png")));
}

} // namespace uitest
