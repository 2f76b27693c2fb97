// Printing of the builder's diagram: the page layout, either scaled onto one page or cut
// into tiles at half size, each page with a header and a numbered footer.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace qv {

class TOstrivel;

struct TQBPrintOptions {
    QString Title;
    bool FitOnOnePage = false;
    bool ColorPrint = true;
};

// The device a print job goes to: the default printer unless a test installs another.
// Null with the reason when there is none.
using TQBPrintDeviceFactory = std::function<std::unique_ptr<QPagedPaintDevice>(QString *error)>;
TQBPrintDeviceFactory &DiagramPrintDevice();

// Draws every page on the device; the number of pages, or -1 with the reason (the job is
// then aborted where the device can abort).
int PrintDiagramPages(TOstrivel &builder, QPagedPaintDevice &device, const TQBPrintOptions &options,
                      QString *error = nullptr);

} // namespace qv
