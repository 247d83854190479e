#include "reports/screens/gridpreview.h"
#include "shell/screens/dialogs.h"
#include "reports/screens/preview.h"
#include "shell/screens/guard.h"

#include <QPainter>
#include <QPrinter>

namespace trv {

void printDocument(PagedDocument& doc, QPrinter& printer)
{
    printer.setPageLayout(doc.pageLayout());
    printer.setDocName(doc.title());
    const int pages = doc.paginate(printer.resolution());
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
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
    if (!dialogs().PrinterSetup(printer))
        return false;
    printDocument(doc, printer);
    return true;
}

namespace {
// The preview owns what it shows; the windows of the order list and the
// weekly report keep their document, so the preview gets a view of it.
class DocumentView : public PagedDocument {
public:
    explicit DocumentView(PagedDocument& doc) : m_doc(doc) {}
    QString title() const override { return m_doc.title(); }
    QPageLayout pageLayout() const override { return m_doc.pageLayout(); }
    int paginate(int dpi) override { return m_doc.paginate(dpi); }
    void paintPage(int index, QPainter& painter) override { m_doc.paintPage(index, painter); }

private:
    PagedDocument& m_doc;
};
} // namespace

// The program's one preview, as a window of its own parent: opened from the
// modal order list it takes clicks as the list's child.
QWidget* previewDocument(PagedDocument& doc, QWidget* parent)
{
    auto* preview = new TReportPreview(std::make_unique<DocumentView>(doc), parent);
    preview->setObjectName(QStringLiteral("PPDMain"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::NonModal);
    preview->show();
    return preview;
}

} // namespace trv
