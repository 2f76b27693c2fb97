// The completion engine's popup: a frameless list window shown under the caret
// without taking the focus, its row painter and its key and click handling.
#include "editor/sql/SQLCompletion.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QVBoxLayout>

namespace qv {

namespace {

// Paints a row from its text, the characters that spell the filter in bold.
class TCompletionDelegate : public QStyledItemDelegate {
public:
    explicit TCompletionDelegate(TSQLCompletionEngine *engine) : QStyledItemDelegate(engine), FEngine(engine) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        if (row < 0 || row >= int(FEngine->Items.size()))
            return;
        const TCompletionItem &item = FEngine->Items[size_t(row)];
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        const QString h = FEngine->FilterText().toUpper();
        QFont regular = option.font;
        QFont bold = option.font;
        bold.setBold(true);
        const QColor text = FEngine->Theme ? TColorToQColor(FEngine->Theme->PopupText) : option.palette.text().color();
        int x = option.rect.left() + 2;
        const int baseline = option.rect.top() + 1 + QFontMetrics(regular).ascent();
        int j = 0;
        for (QChar c : item.Text) {
            const bool hit = j < h.size() && c.toUpper() == h[j];
            if (hit)
                ++j;
            p->setFont(hit ? bold : regular);
            p->setPen(hit ? TColorToQColor(0x58CCFF) : text);
            p->drawText(x, baseline, QString(c));
            x += QFontMetrics(hit ? bold : regular).horizontalAdvance(c);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {300, 18}; }

private:
    TSQLCompletionEngine *FEngine;
};

} // namespace

TSQLCompletionEngine::TSQLCompletionEngine(QPlainTextEdit *editor, const TSQLEditorTheme *theme, QObject *parent)
    : QObject(parent), Editor(editor), Theme(theme)
{
    if (!Editor)
        return;
    Popup = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                     Qt::WindowDoesNotAcceptFocus);
    Popup->setAttribute(Qt::WA_ShowWithoutActivating);
    Popup->setObjectName(QStringLiteral("CompletionPopup"));
    Popup->resize(320, 196);
    auto *layout = new QVBoxLayout(Popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    List = new QListWidget(Popup);
    List->setFrameShape(QFrame::NoFrame);
    List->setFont(QFont(QStringLiteral("Cascadia Code"), 9));
    List->setUniformItemSizes(true);
    List->setItemDelegate(new TCompletionDelegate(this));
    List->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(List, 1);
    DetailBar = new QWidget(Popup);
    DetailBar->setFixedHeight(20);
    DetailBar->setAutoFillBackground(true);
    auto *dl = new QVBoxLayout(DetailBar);
    dl->setContentsMargins(4, 0, 4, 0);
    DetailLabel = new QLabel(DetailBar);
    DetailLabel->setFont(QFont(QStringLiteral("Segoe UI"), 8));
    DetailLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    dl->addWidget(DetailLabel);
    layout->addWidget(DetailBar);
    ApplyTheme();

    connect(List, &QListWidget::itemClicked, this, [this]() {
        if (Active && SelectedIndex >= 0) {
            Accept();
            Editor->setFocus();
        }
    });
    connect(List, &QListWidget::currentRowChanged, this, [this](int row) {
        SelectedIndex = row;
        ShowDetail();
    });
    List->installEventFilter(this);
    Editor->installEventFilter(this);
}

void TSQLCompletionEngine::ApplyTheme()
{
    if (!Popup || !Theme)
        return;
    QPalette pal = Popup->palette();
    pal.setColor(QPalette::Window, TColorToQColor(Theme->PopupBackground));
    pal.setColor(QPalette::Base, TColorToQColor(Theme->PopupBackground));
    pal.setColor(QPalette::Text, TColorToQColor(Theme->PopupText));
    Popup->setPalette(pal);
    Popup->setAutoFillBackground(true);
    List->setPalette(pal);
    QPalette dp = DetailBar->palette();
    dp.setColor(QPalette::Window, TColorToQColor(0x3C3737));
    dp.setColor(QPalette::WindowText, TColorToQColor(0xB4B4B4));
    DetailBar->setPalette(dp);
    DetailLabel->setPalette(dp);
}

void TSQLCompletionEngine::LoadList()
{
    if (!List)
        return;
    const QSignalBlocker block(List);
    List->setUpdatesEnabled(false);
    List->clear();
    for (const TCompletionItem &item : Items)
        List->addItem(KindMarker(item.Kind) + item.Text);
    if (!Items.empty())
        List->setCurrentRow(0);
    List->setUpdatesEnabled(true);
}

void TSQLCompletionEngine::SelectRow(int row)
{
    SelectedIndex = row;
    if (List) {
        const QSignalBlocker block(List);
        List->setCurrentRow(row);
    }
}

void TSQLCompletionEngine::ShowAt(QWidget *window, int across, int down)
{
    if (!Active || !Editor || !Popup)
        return;
    const QRect caret = Editor->cursorRect();
    const int lh = QFontMetrics(Editor->font()).height();
    // The caret rectangle is in the surface's viewport; the offsets are those
    // of the surface inside the editor control.
    QPoint pt = Editor->viewport()->mapTo(window, QPoint(caret.left(), caret.top()));
    Q_UNUSED(across);
    Q_UNUSED(down);
    pt = window->mapToGlobal(QPoint(pt.x(), pt.y() + lh + 2));
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1920, 1080);
    if (pt.x() + Popup->width() > screen.right())
        pt.setX(screen.right() - Popup->width());
    if (pt.y() + Popup->height() > screen.bottom())
        pt.setY(pt.y() - (lh + 2) - Popup->height());
    Popup->move(pt);
    if (!Popup->isVisible())
        Popup->show();
    Popup->raise();
    ShowDetail();
}

void TSQLCompletionEngine::Accept()
{
    if (!Active || SelectedIndex < 0 || SelectedIndex >= int(Items.size()))
        return;
    const QString s = Items[size_t(SelectedIndex)].Text;
    if (s.isEmpty()) {
        Hide();
        return;
    }
    if (Editor) {
        const int dot = Word.indexOf(QLatin1Char('.'));
        int from = WordStart + (dot < 0 ? 0 : dot + 1);
        int to = WordStart + int(Word.size());
        const int n = Editor->document()->characterCount() - 1;
        from = std::max(from, 0);
        to = std::min(to, n);
        from = std::min(from, to);
        QTextCursor c = Editor->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        c.insertText(s); // one undoable edit
        Editor->setTextCursor(c);
    }
    Items.clear();
    SelectedIndex = -1;
    if (List)
        List->clear();
    Hide();
}

void TSQLCompletionEngine::ShowDetail()
{
    if (!DetailLabel)
        return;
    if (SelectedIndex >= 0 && SelectedIndex < int(Items.size()))
        DetailLabel->setText(Items[size_t(SelectedIndex)].Detail);
}

bool TSQLCompletionEngine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            if (key == Qt::Key_Escape)
                Hide();
            else
                Accept();
            Editor->setFocus();
            return true;
        }
    } else if (watched == Editor && event->type() == QEvent::FocusOut && Active) {
        QWidget *f = QApplication::focusWidget();
        if (f != List && f != Popup)
            Hide();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv
