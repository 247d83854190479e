#pragma once
// A document made of pages that can be drawn onto any paged device: the
// preview window, a printer, a PDF file. Reports built from a description and
// printable grids both present themselves this way, so one preview and one
// set of print/export paths serve every printed document of the program.
#include <QPageLayout>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace trv {

class PagedDocument {
public:
    virtual ~PagedDocument() = default;

    // Title shown by the preview and proposed as the file name of exports.
    virtual QString title() const = 0;
    // Paper, orientation and margins the document is laid out for.
    virtual QPageLayout pageLayout() const = 0;
    // Lays the document out for a device of this resolution (dots per inch)
    // and returns the number of pages.
    virtual int paginate(int dpi) = 0;
    // Draws page `index` (0-based) of the last pagination. The painter is
    // already on the page, its origin at the top-left corner of the printable
    // area (inside the margins), in device units of the paginated resolution.
    virtual void paintPage(int index, QPainter& painter) = 0;
};

} // namespace trv
