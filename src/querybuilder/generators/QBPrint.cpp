/*
 * Asks for print options, obtains a device from a replaceable factory and draws the diagram on it
 * page by page. TOstrivel::PrintDiagram turns away an empty diagram, runs the dialog, copies the
 * choices into TQBPrintOptions and passes them with the device to PrintDiagramPages. That function
 * measures the page, settles the scale and the page grid, then has the canvas paint each tile into
 * an image that goes between header and footer. Failures travel back as -1 with a reason, which
 * PrintDiagram shows to the user.
 */
#include "querybuilder/generators/QBPrint.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

TQBPrintDeviceFactory &DiagramPrintDevice()
{
    // Built on the first call and kept for the life of the program. Callers get a reference, so
    // assigning to it changes the device of later print jobs.
    static TQBPrintDeviceFactory factory = [](QString *error) -> std::unique_ptr<QPagedPaintDevice> {
        if (QPrinterInfo::defaultPrinter().isNull()) {
            if (error)
                *error = QStringLiteral("no printer is installed");
            return nullptr;
        }
        return std::make_unique<QPrinter>(QPrinter::HighResolution);
    };
    return factory;
}

int PrintDiagramPages(TOstrivel &b, QPagedPaintDevice &device, const TQBPrintOptions &o, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        // Only QPrinter has a job to abort; for other paged devices the -1 is the whole signal.
        // Once painting has begun, the callers end the painter before they come here.
        if (auto *printer = dynamic_cast<QPrinter *>(&device))
            printer->abort();
        return -1;
    };
    QPainter p;
    if (!p.begin(&device))
        return fail(QStringLiteral("the print job could not be started"));
    const int pageW = device.width();
    const int pageH = device.height();
    // All margins derive from the height of the default font on this device, so the layout follows
    // the printer's resolution. With h = 100, m is 250, hH 350 and fH 180; a page of 4800 by 6800
    // then leaves pw = 4300 and ph = 5770.
    const int h = QFontMetrics(p.font(), &device).height();
    const int m = int(h * 2.5);
    const int hH = int(h * 3.5);
    const int fH = int(h * 1.8);
    const int pw = pageW - 2 * m;
    const int ph = pageH - 2 * m - hH - fH;
    // A page whose margins leave nothing to print on would divide by zero below.
    if (pw <= 0 || ph <= 0) {
        p.end();
        return fail(QStringLiteral("the page leaves no room for the diagram"));
    }
    const TQBBounds bd = b.DiagramBounds();
    // The 80 units are a border of 40 on each side, matched by the 40 in the paint offset below.
    // They also keep the divisors for the scale above zero for bounds that are not inverted.
    const int dw = bd.Right - bd.Left + 80;
    const int dh = bd.Bottom - bd.Top + 80;
    // The cap of 1.0 means that fitting only shrinks: a small diagram is not blown up to fill the
    // page.
    const double s = o.FitOnOnePage ? std::min({double(pw) / dw, double(ph) / dh, 1.0}) : 0.5;
    const int W = int(s * dw);
    const int H = int(s * dh);
    int columns = 1, rows = 1;
    if (!o.FitOnOnePage) {
        // Division rounded up, at the same half scale as W and H. With pw = 1000 and dw = 4500 the
        // scaled width is 2250, and 3249 / 1000 gives 3 columns.
        columns = (pw + int(0.5 * dw) - 1) / pw;
        rows = (ph + int(0.5 * dh) - 1) / ph;
    }
    const int pages = columns * rows;
    const int nodes = int(b.Model.Nodes.size());
    const int relations = int(b.Model.Relations.size());
    auto font = [&](int points, bool bold) {
        QFont f = p.font();
        f.setPointSize(points);
        f.setBold(bold);
        return f;
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int n = r * columns + c + 1;
            // begin() has already opened the first page, so a new one is requested from the second
            // on; otherwise the job would start with a blank sheet.
            if (n > 1 && !device.newPage()) {
                p.end();
                return fail(QStringLiteral("a new page could not be started"));
            }
            p.setFont(font(11, true));
            p.setPen(Qt::black);
            // drawText places the baseline, so the ascent is added to put the top of the letters
            // at the margin.
            const int top11 = QFontMetrics(p.font(), &device).ascent();
            p.drawText(m, m + top11, o.Title);
            p.setFont(font(8, false));
            const QFontMetrics fm8(p.font(), &device);
            p.setPen(TColorToQColor(0x606060));
            const QString info = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral("  \u2014  ")
                                 + QString::number(nodes) + Tr(QStringLiteral("erd.tables"))
                                 + QString::number(relations) + Tr(QStringLiteral("qb.u_relations"));
            p.drawText(m, m + 2 + fm8.height() + fm8.ascent(), info);
            // The last row and column take only what remains: a scaled width of 2250 on pw = 1000
            // gives tiles 1000, 1000 and 250 wide.
            const int th = std::min(H - r * ph, ph);
            const int tw = std::min(W - c * pw, pw);
            // An extremely long, thin diagram shrunk to one page can round to zero in one
            // direction; that page then keeps its header alone.
            if (th <= 0 || tw <= 0)
                continue;
            // One pixel larger each way, because the frame drawn with tw and th puts its right and
            // bottom lines at those offsets.
            QImage tile(tw + 1, th + 1, QImage::Format_RGB32);
            if (tile.isNull()) {
                p.end();
                return fail(QStringLiteral("out of memory for the page picture"));
            }
            tile.fill(o.ColorPrint ? TColorToQColor(b.ColorBg()) : QColor(Qt::white));
            {
                // The block ends this painter before the tile is drawn on the page. Subtracting c
                // * pw and r * ph shifts the whole diagram so that the part for this page falls
                // inside the image, and the rest is clipped.
                QPainter tp(&tile);
                if (b.Canvas)
                    b.Canvas->PaintDiagramTo(tp, int(s * (40 - bd.Left)) - c * pw,
                                             int(s * (40 - bd.Top)) - r * ph - b.DiagramTopOffset(), s);
            }
            p.drawImage(m, m + hH, tile);
            p.setPen(QPen(TColorToQColor(0xC0C0C0), 1, Qt::SolidLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(m, m + hH, tw, th);
            p.setBrush(Qt::SolidPattern);
            p.setPen(QPen(TColorToQColor(0xAAAAAA), 1));
            p.drawLine(m, pageH - m - fH, pageW - m, pageH - m - fH);
            p.setFont(font(7, false));
            p.setPen(TColorToQColor(0x808080));
            QString footer = QStringLiteral("TOstrivel  |  ")
                             + Tr(QStringLiteral("qb.u_page")).arg(n).arg(pages);
            if (pages >= 2)
                footer += Tr(QStringLiteral("qb.u_page_cell"))
                              .arg(c + 1)
                              .arg(r + 1);
            p.drawText(m, pageH - m - fH + 3 + QFontMetrics(p.font(), &device).ascent(), footer);
        }
    // Ending the painter can still fail, so success is reported only after this check.
    if (!p.end())
        return fail(QStringLiteral("the print job could not be finished"));
    return pages;
}

void TOstrivel::PrintDiagram(const QString &title)
{
    if (Model.Nodes.empty()) {
        ShowMessage(this, QString(), Tr(QStringLiteral("msg.nothing_to_print")));
        return;
    }
    const TQBBounds bd = DiagramBounds();
    // Nodes may exist and still span no area, which would leave nothing to scale.
    if (bd.Right <= bd.Left || bd.Bottom <= bd.Top) {
        ShowMessage(this, QString(), Tr(QStringLiteral("qb.u_empty_diagram")));
        return;
    }
    auto dlg = std::make_unique<QDialog>();
    dlg->setObjectName(QStringLiteral("PrintOptionsDialog"));
    dlg->setWindowTitle(Tr(QStringLiteral("qb.u_print_options")));
    ApplyThemeToDialog(dlg.get());
    auto *layout = new QVBoxLayout(dlg.get());
    auto *label = new QLabel(Tr(QStringLiteral("qb.u_diagram_title")), dlg.get());
    QFont f9 = label->font();
    f9.setPointSize(9);
    label->setFont(f9);
    layout->addWidget(label);
    auto *edit = new QLineEdit(title.isEmpty() ? Tr(QStringLiteral("qb.u_default_title"))
                                               : title,
                               dlg.get());
    edit->setObjectName(QStringLiteral("titleEdit"));
    edit->setMinimumWidth(300);
    layout->addWidget(edit);
    auto *fit = new QCheckBox(Tr(QStringLiteral("qb.u_fit_page")),
                              dlg.get());
    fit->setObjectName(QStringLiteral("fitCheck"));
    fit->setFont(f9);
    layout->addWidget(fit);
    auto *color = new QCheckBox(Tr(QStringLiteral("qb.u_color_print")),
                                dlg.get());
    color->setObjectName(QStringLiteral("colorCheck"));
    color->setFont(f9);
    color->setChecked(true);
    layout->addWidget(color);
    auto *ok = new QPushButton(Tr(QStringLiteral("qb.u_print")), dlg.get());
    ok->setObjectName(QStringLiteral("printButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(Tr(QStringLiteral("btn.cancel")), dlg.get());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton *button : {ok, cancel})
        button->setMinimumSize(QSize(80, 28).expandedTo(button->sizeHint()));
    QObject::connect(ok, &QPushButton::clicked, dlg.get(), &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dlg.get(), &QDialog::reject);
    layout->addLayout(ButtonRow({ok, cancel}));
    if (QScreen *screen = QApplication::primaryScreen())
        dlg->move(screen->availableGeometry().center() - dlg->rect().center());
    const int result = Canvas ? Canvas->RunDialog(dlg.get()) : dlg->exec();
    if (result != QDialog::Accepted)
        return;
    // The choices are copied out before the reset deletes the widgets that hold them.
    TQBPrintOptions o;
    o.Title = edit->text();
    o.FitOnOnePage = fit->isChecked();
    o.ColorPrint = color->isChecked();
    dlg.reset();

    QString error;
    // An empty std::function would throw when called, so it is tested first. The error text then
    // stays empty and the message shows only its prefix.
    std::unique_ptr<QPagedPaintDevice> device = DiagramPrintDevice() ? DiagramPrintDevice()(&error) : nullptr;
    if (!device || PrintDiagramPages(*this, *device, o, &error) < 0) {
        ShowError(this, QString(), Tr(QStringLiteral("qb.print.err")) + error);
        return;
    }
    ShowMessage(this, QString(),
                Tr(QStringLiteral("qb.print.done")));
}

} // namespace qv
