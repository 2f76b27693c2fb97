/*
 * Paints small lettered badges in memory and hands them out as named images or toolbar icons. Two
 * constant tables pair a name, a colour and a label; the fill functions walk a table and append
 * one badge per row to a collection, while the toolbar icons come from a plain label array. All
 * three use the same drawing routine, so a change of shape or font there shows everywhere. The
 * resource initialiser is separate from the drawing and does its work once.
 */
#include "app/home/HomeImages.h"

#include "platform/Colors.h"

#include <QPainter>
#include <QPainterPath>

namespace qv {

namespace {

struct TBadge {
    const char *Name;
    TColor Colour;
    const char *Label;
};

// Names and positions carry meaning: the position is a card's kind code.
const TBadge KKindImages[] = {
    {"csv", 0x3C9A2B, "CSV"},          {"txt_trac", 0x707070, "TXT"},
    {"fiscora", 0x2B6FD9, "FX"},       {"ODBC_NEW", 0x9A6B2B, "ODBC"},
    {"FIREBIRD", 0x1F5FF0, "FB"},      {"icon-MSsql", 0x2020C0, "MS"},
    {"icon-sqlite_new", 0xC08030, "SQL\nite"}, {"ib-logo-2", 0x3030A0, "IB"},
    {"icon-mysql", 0x8A6A00, "My"},    {"icon", 0x905030, "PG"},
    {"icon-access", 0x303090, "ACC"},  {"icon-xml", 0x208080, "XML"},
    {"MEMT", 0x6A3A9A, "MEM"},         {"icon-oraclesalescloud", 0x2020D0, "ORA"},
    {"CDS_ICON", 0x5A8A20, "CDS"},     {"MARIAS", 0x5A4A20, "Ma"},
    {"AZURE", 0xD08A00, "AZ"},         {"icon-json", 0x208AB0, "{ }"},
    {"icon-rest", 0x4A9A4A, "REST"},   {"icon-ibminformix", 0x8A3A3A, "IFX"},
    {"DB2", 0x9A5A1A, "DB2"},          {"icon-azureanalysisservices", 0xB07A10, "AAS"},
    {"icon-sybase", 0x3A6A8A, "SYB"},  {"icon-teradata", 0x2A5AD0, "TD"},
    {"DATASNAP", 0x6A6A2A, "DS"},      {"icon-mongodb", 0x2A8A3A, "MDB"},
    {"relation", 0x7A4A8A, "REL"},     {"query", 0x8A5A2A, "Q"},
    {"firebase_google_icon", 0x10A0F0, "FBG"},
};

const TBadge KTemplateImages[] = {
    {"tessaroid", 0x8A5A2A, "DB"},
    {"brimel", 0x2A6A8A, "WEB"},
    {"vue", 0x3A8A2A, "VUE"},
};

// ToolbarImages loops to the same literal 33, so change both together. A surplus label would not
// compile, but a missing one leaves a null pointer at the end and an icon without text.
const char *const KToolbarLabels[33] = {
    "New", "Open", "Save", "Save+", "Run", "Scr", "Tx", "Cmt", "Rbk", "Con", "Dis",
    "Undo", "Redo", "Fmt", "AI", "Cmp", "Dat", "Tag", "+T", "FK", "Del", "Lay",
    "Fit", "Z+", "Z-", "DDL<", "DB<", "DDL>", "Sav", "Opn", "Clr", "AI+", "AI~",
};

} // namespace

QImage DrawBadge(int size, unsigned colour, const QString &label)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = TColorToQColor(colour);
    QPainterPath path;
    const qreal m = size * 0.06;
    path.addRoundedRect(QRectF(m, m, size - 2 * m, size - 2 * m), size * 0.18, size * 0.18);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, c.lighter(130));
    g.setColorAt(1, c.darker(120));
    p.fillPath(path, g);
    p.setPen(QPen(c.lighter(160), std::max(1.0, size / 32.0)));
    p.drawPath(path);
    QFont f(QStringLiteral("Sans"));
    f.setBold(true);
    const int lines = int(label.count(QLatin1Char('\n'))) + 1;
    const int longest = [&] {
        int n = 1;
        for (const QString &l : label.split(QLatin1Char('\n')))
            n = std::max(n, int(l.size()));
        return n;
    }();
    // The font takes the smaller of a height share and a width share, but at least 6 pixels. At
    // size 96, "CSV" gives min(38, 124 / 4 = 31) = 31, while the two lines of "SQL\nite" give
    // min(38 / 2 = 19, 31) = 19.
    f.setPixelSize(std::max(6, std::min(size * 4 / 10 / lines, size * 13 / 10 / (longest + 1))));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, label);
    return img;
}

// Add appends, so a badge's index equals its kind code only when the collection starts out empty.
void FillKindImages(TImageCollection &collection)
{
    for (const TBadge &b : KKindImages)
        collection.Add(QString::fromLatin1(b.Name), DrawBadge(96, b.Colour, QString::fromUtf8(b.Label)));
}

void FillTemplateImages(TImageCollection &collection)
{
    for (const TBadge &b : KTemplateImages)
        collection.Add(QString::fromLatin1(b.Name), DrawBadge(96, b.Colour, QString::fromUtf8(b.Label)));
}

std::vector<QIcon> ToolbarImages()
{
    std::vector<QIcon> icons;
    for (int i = 0; i < 33; ++i) {
        // The step raises blue by 3, green by 5 and red by 7 per icon, so neighbours differ
        // slightly. At the last icon, i = 32, red passes 255 and carries into green: 0xC0E100,
        // still within 24 bits.
        const TColor colour = 0x604020 + TColor(i * 0x030507);
        icons.push_back(QIcon(QPixmap::fromImage(DrawBadge(32, colour, QString::fromLatin1(KToolbarLabels[i])))));
    }
    return icons;
}

} // namespace qv

// Outside the namespace: the resource initialiser is a global symbol, and
// calling it keeps the static library's resources linked in.
static void InitAppResourcesImpl() { Q_INIT_RESOURCE(app); }

namespace qv {
void InitAppResources()
{
    static bool done = false;
    if (!done) {
        InitAppResourcesImpl();
        done = true;
    }
}
} // namespace qv
