/*
 * Shows project kinds or templates as cards and reports the chosen one through callbacks. Each
 * card has a record in a map under its row number; painting reads it and also stores where the
 * help link was drawn, which the mouse handlers test later. Template cards come from an owned
 * table, loaded with previews or refilled by category. Drawing selects the card layout and also
 * which values a double click passes on. ImageList and the callbacks are set from outside and may
 * be empty.
 */
#include "app/home/NewProjectList.h"

#include "platform/MemTable.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace qv {

namespace {

// Card texts: "DB Source: " and the misspelt link prefix are the program's own.
const QString KDbSource = QStringLiteral("DB Source: ");
const QString KLinkPrefix = QStringLiteral("Info Configuraztion: ");

} // namespace

TListNewProject::TListNewProject(QWidget *parent) : THomeListBox(parent)
{
    SetItemHeight(13);
    OpenLink = [](const QString &link) { QDesktopServices::openUrl(QUrl::fromUserInput(link)); };
    connect(this, &QListWidget::itemClicked, this, [this] { TemplateClick(this); });
}

// Defined here because the unique_ptr must see the whole TMemTable to delete it, and the header
// only declares that class.
TListNewProject::~TListNewProject() = default;

const QStringList &TListNewProject::CategoryNames()
{
    static const QStringList names = {
        QStringLiteral("All"),          QStringLiteral("Admin Templates"), QStringLiteral("Blog/Magazine/News"),
        QStringLiteral("Creative"),     QStringLiteral("Business"),        QStringLiteral("Coming soon"),
        QStringLiteral("eCommerce"),    QStringLiteral("Landing Pages"),   QStringLiteral("Wedding"),
        QStringLiteral("Miscellaneous"), QStringLiteral("Music"),          QStringLiteral("Photo"),
        QStringLiteral("Medical"),      QStringLiteral("Hotel"),           QStringLiteral("Restaurants"),
        QStringLiteral("Travel"),       QStringLiteral("Software/Internet"),
    };
    return names;
}

// The number is a position in CategoryNames, so "4" gives "Business" and "17" is already past the
// end.
QString TListNewProject::CategoryName(const QString &number)
{
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    if (!ok || n < 0 || n >= CategoryNames().size())
        return number; // not a known category: shown as written
    return CategoryNames().at(n);
}

// With the constructor's item height of 13, a brimel card is 65 high and the others 52. Changing
// Drawing does not itself lay the rows out again, so set it before filling the list.
int TListNewProject::CardHeight(TypeDrawing d, int itemHeight)
{
    return d == TypeDrawing::brimel ? itemHeight * 5 : itemHeight * 4;
}

int TListNewProject::ImageSize(TypeDrawing d, int h)
{
    if (d == TypeDrawing::brimel)
        return h - 2;
    return h > 50 ? 48 : h - 2;
}

int TListNewProject::TextLeft(TypeDrawing d, int left, int imageSize)
{
    return d == TypeDrawing::brimel ? left + imageSize + 30 : left + 60;
}

// s = 63 gives d = 10 and e = 53, so the box is 53 * 800 / 450 = 94 wide and runs from y + 10 to y
// + 52, 43 high. One is subtracted from the corner because QRect counts its bottom right point as
// inside.
QRect TListNewProject::PreviewRect(int x, int y, int s)
{
    const int d = s / 6;
    const int e = s - d;
    return QRect(QPoint(x, y + d), QPoint(x + e * 800 / 450, y + e) - QPoint(1, 1));
}

void TListNewProject::AddProject(int imageIndex, const QString &caption, const QString &path,
                                 const QString &framework, const QString &copyRight, const QString &categoria,
                                 const QString &link, int indexDest, bool enabled)
{
    // The row has to exist first: the record's key is the last row number, count() - 1.
    AppendBlank();
    THomeListItem rec(imageIndex, caption, path, framework, copyRight, categoria, indexDest);
    rec.Text5 = link;
    // A card that is not enabled is drawn hatched, ignores a double click and does not open its
    // link.
    rec.Flag = enabled;
    FItems[count() - 1] = rec;
}

// Use this and not the inherited clear(), which empties the rows but leaves their records behind
// in FItems.
void TListNewProject::Clear()
{
    setUpdatesEnabled(false);
    clear();
    FItems.clear();
    setUpdatesEnabled(true);
}

// The pointer leads into FItems and is valid until Clear; a row without a record gives null.
const THomeListItem *TListNewProject::Record(int index) const
{
    auto it = FItems.find(index);
    return it == FItems.end() ? nullptr : &it->second;
}

// The previous table is destroyed here, so pointers taken from TemplateDataSet end with it. The
// cards stay as they are until FillFromTemplates or LoadTemplates runs.
void TListNewProject::SetTemplateDataSet(std::unique_ptr<TMemTable> table)
{
    FTemplateDataSet = std::move(table);
    FTemplateRecNo = 0;
}

// A category below 1 lets all records through, which covers "All" at 0 and a combo without a
// selection at -1.
void TListNewProject::FillFromTemplates(int category)
{
    if (!FTemplateDataSet)
        return;
    FTemplateRecNo = 0;
    setUpdatesEnabled(false);
    Clear();
    const TMemTable &t = *FTemplateDataSet;
    for (int r = 0; r < t.RecordCount(); ++r) {
        if (category >= 1 && t.Value(r, QStringLiteral("CATEGORIA")).toInt() != category)
            continue;
        // The image index is the record number, not the row: if only record 3 matches, row 0 still
        // draws image 3, the preview LoadTemplates stored for it.
        AddProject(r, t.AsString(r, QStringLiteral("Name")), t.AsString(r, QStringLiteral("PATH")),
                   t.AsString(r, QStringLiteral("Framework")), t.AsString(r, QStringLiteral("CopyRight")),
                   t.AsString(r, QStringLiteral("Categoria")), QString(), -1, true);
    }
    setUpdatesEnabled(true);
}

void TListNewProject::LoadTemplates()
{
    if (!FTemplateDataSet)
        return;
    FTemplateRecNo = 0;
    setUpdatesEnabled(false);
    Clear();
    if (ImageList)
        ImageList->Clear();
    const TMemTable &t = *FTemplateDataSet;
    for (int i = 0; i < t.RecordCount(); ++i) {
        if (ImageList) {
            const QString file = t.AsString(i, QStringLiteral("Path")) + QLatin1Char('/') +
                                 t.AsString(i, QStringLiteral("NAME")) + QStringLiteral(".jpg");
            QImage img;
            if (QFileInfo::exists(file))
                img = QImageReader(file).read();
            if (img.isNull()) { // missing or unreadable preview: a blank one keeps images paired with rows
                img = QImage(270, 270, QImage::Format_RGB32);
                img.fill(Qt::white);
            }
            ImageList->Add(QString::number(i + 1), img);
        }
        AddProject(i, t.AsString(i, QStringLiteral("Name")), t.AsString(i, QStringLiteral("PATH")),
                   t.AsString(i, QStringLiteral("Framework")), t.AsString(i, QStringLiteral("CopyRight")),
                   t.AsString(i, QStringLiteral("Categoria")), QString(), -1, true);
    }
    setUpdatesEnabled(true);
    // Called last, so the handler finds cards and previews in place; without a table it is not
    // called.
    if (OnComplete)
        OnComplete(this);
}

void TListNewProject::SetComboFilter(QComboBox *combo)
{
    if (!combo) {
        FComboFilter = nullptr;
        return;
    }
    FComboFilter = combo;
    // Filling the combo would emit currentIndexChanged and could rebuild the cards, so its signals
    // are held back until the function returns.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(CategoryNames());
    combo->setCurrentIndex(0);
    // Passing the same combo twice would otherwise leave two connections and refill the list twice
    // per change.
    disconnect(combo, nullptr, this, nullptr);
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { ComboFilterChange(FComboFilter); });
}

void TListNewProject::ComboFilterChange(QObject *)
{
    FillFromTemplates(FComboFilter ? FComboFilter->currentIndex() : -1);
}

void TListNewProject::TemplateClick(QObject *)
{
    if (!FTemplateDataSet || Drawing != TypeDrawing::brimel || currentRow() < 0)
        return;
    FTemplateRecNo = currentRow();
    if (OnClickTemplate)
        OnClickTemplate(this);
}

int TListNewProject::MeasureItem(int) const
{
    return CardHeight(Drawing, ItemHeight());
}

void TListNewProject::DrawItemImage(QPainter &p, const QRect &r, int s, int imageIndex)
{
    if (imageIndex < 0 || !ImageList)
        return;
    if (Drawing == TypeDrawing::tessaroid)
        ImageList->Draw(p, QRect(r.left(), r.top(), s, s), imageIndex);
    else
        ImageList->Draw(p, PreviewRect(r.left(), r.top(), s), imageIndex);
}

void TListNewProject::DrawItem(QPainter &p, int index, const QRect &rect, TOwnerDrawState state)
{
    const auto it = FItems.find(index);
    if (it == FItems.end())
        return;
    // Not const, because drawing the link below writes its place into rec.Bounds.
    THomeListItem &rec = it->second;
    const QPalette &pal = palette();
    const int h = rect.height();
    const int s = ImageSize(Drawing, h);
    QRect t(QPoint(TextLeft(Drawing, rect.left(), s), rect.top() + 3), QPoint(rect.right() - 20, rect.bottom()));

    p.fillRect(rect, state.Any() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    QRect imageRect = rect;
    if (!rec.Flag) {
        imageRect = rect.adjusted(4, 4, -4, -4);
        p.fillRect(imageRect, QBrush(pal.color(QPalette::Base), Qt::BDiagPattern));
    }
    DrawItemImage(p, imageRect, s, rec.ImageIndex);

    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const QColor textColour = rec.Flag ? pal.color(QPalette::Text) : QColor(Qt::white);
    p.setPen(textColour);
    const QString title = FileNamePart(rec.Text0);
    const int lineH = QFontMetrics(f).height();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    p.drawText(t, flags, title);
    t.setTop(t.top() + lineH);

    f.setBold(false);
    p.setFont(f);
    const bool plain = Template || Drawing != TypeDrawing::tessaroid;
    p.drawText(t, flags, plain ? rec.Text1 : KDbSource + rec.Text1);

    if (Drawing == TypeDrawing::brimel) {
        t.setTop(t.top() + lineH);
        f.setBold(true);
        p.setFont(f);
        p.drawText(t, flags, rec.Text2 + QLatin1Char(' ') + CategoryName(rec.Text4));
        t.setTop(t.top() + lineH);
        f.setBold(false);
        p.setFont(f);
        p.drawText(t, flags, rec.Text3);
    } else if (Drawing == TypeDrawing::tessaroid && !rec.Text5.isEmpty()) {
        t.setTop(t.top() + lineH + 6);
        QFont lf = font();
        // pointSizeF is -1 for a font sized in pixels; the lower limit keeps the argument
        // positive, as setPointSizeF demands.
        lf.setPointSizeF(std::max(1.0, lf.pointSizeF() - 1));
        lf.setBold(false);
        lf.setUnderline(false);
        p.setFont(lf);
        const QColor linkColour = state.Any() ? pal.color(QPalette::Light) : pal.color(QPalette::Link);
        p.setPen(linkColour);
        const QString text = KLinkPrefix + rec.Text5;
        const QFontMetrics fm(lf);
        const int w = fm.horizontalAdvance(text);
        const int v = fm.height();
        // LinkAt tests the mouse against this box, so a link can be hit only once it has been
        // painted. The extra pixel of height takes in the underline, which is filled by hand at
        // t.top() + v.
        rec.Bounds = QRect(t.left(), t.top(), w, v + 1);
        p.drawText(rec.Bounds, flags, text);
        p.fillRect(QRect(t.left(), t.top() + v, w, 1), linkColour);
    }
}

void TListNewProject::DoubleClickSelected()
{
    const int sel = currentRow();
    const THomeListItem *rec = Record(sel);
    if (sel < 0 || !rec || !rec->Flag)
        return;
    switch (Drawing) {
    case TypeDrawing::tessaroid:
        // A template list reports the name first and then still goes on to OnNewPrg.
        if (Template && OnNewT)
            OnNewT(this, rec->Text0);
        if (OnNewPrg)
            OnNewPrg(this, rec->ImageIndex, rec->Tag);
        break;
    case TypeDrawing::vue:
    case TypeDrawing::brimel: {
        if (FTemplateDataSet)
            FTemplateRecNo = sel;
        // brimel counts from 1 and vue from 0: image index 0 is passed on as 1 or 0, in both
        // arguments.
        const int idx = rec->ImageIndex + (Drawing == TypeDrawing::brimel ? 1 : 0);
        if (OnNewPrg)
            OnNewPrg(this, idx, idx);
        break;
    }
    }
}

void TListNewProject::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
    SelectAt(e->position().toPoint());
    DoubleClickSelected();
}

void TListNewProject::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        DoubleClickSelected();
        return;
    }
    THomeListBox::keyPressEvent(e);
}

// Hovering asks with requireOpenable false, so the hand also appears over a disabled card's link;
// a press asks with true.
int TListNewProject::LinkAt(const QPoint &pos, bool requireOpenable) const
{
    for (const auto &[key, rec] : FItems) {
        if (!rec.Bounds.isEmpty() && rec.Bounds.contains(pos)) {
            if (!requireOpenable)
                return key;
            if (!rec.Text5.isEmpty() && rec.Flag)
                return key;
        }
    }
    return -1;
}

void TListNewProject::mouseMoveEvent(QMouseEvent *e)
{
    THomeListBox::mouseMoveEvent(e);
    const QPoint pos = e->position().toPoint();
    viewport()->setCursor(LinkAt(pos, false) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TListNewProject::mousePressEvent(QMouseEvent *e)
{
    // The base goes first, so the card is selected before its link opens.
    THomeListBox::mousePressEvent(e);
    const int key = LinkAt(e->position().toPoint(), true);
    if (key >= 0 && OpenLink)
        OpenLink(FItems.at(key).Text5);
}

} // namespace qv
