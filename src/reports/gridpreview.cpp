/*
 * Sends a paged document to a printer: directly, after the printer setup dialog, or through a
 * non-modal preview window that repaints it on request.
 */
#include "reports/gridpreview.h"
#include "shell/dialogs.h"
#include "shell/guard.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace trv {

void printDocument(PagedDocument& doc, QPrinter& printer)
{
    printer.setPageLayout(doc.pageLayout());
    printer.setDocName(doc.title());
    const int pages = doc.paginate(printer.resolution());
    QPainter painter;
    // A printer that cannot begin prints nothing and reports nothing.
    if (!painter.begin(&printer))
        return;
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        // Saving and restoring around each page keeps one page's painter settings from carrying
        // into the next.
        painter.save();
        doc.paintPage(i, painter);
        painter.restore();
    }
    painter.end();
}

bool printDocumentWithSetup(PagedDocument& doc)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(doc.pageLayout());
    printer.setDocName(doc.title());
    // Returns false, printing nothing, when PrinterSetup does.
    if (!dialogs().PrinterSetup(printer))
        return false;
    printDocument(doc, printer);
    return true;
}

QWidget* previewDocument(PagedDocument& doc, QWidget* parent)
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageLayout(doc.pageLayout());
    printer->setDocName(doc.title());
    auto* dlg = new QPrintPreviewDialog(printer, parent, Qt::Window);
    dlg->setObjectName(QStringLiteral("PPDMain"));
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowTitle(doc.title());
    // The lambda holds the document by reference, so the document must outlive the preview window.
    QObject::connect(dlg, &QPrintPreviewDialog::paintRequested, dlg,
                     [&doc](QPrinter* p) { guarded([&] { printDocument(doc, *p); }); });
    // The printer lives on the heap as long as the dialog, which deletes itself on close and then
    // frees it.
    QObject::connect(dlg, &QObject::destroyed, [printer] { delete printer; });
    dlg->setModal(false);
    dlg->show();
    return dlg;
}

} // namespace trv
