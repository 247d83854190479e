/*
 * Shows a PagedDocument in a print-preview dialog. TPageView lays the document out once at 300 dpi
 * and paints only the visible pages, scaled to screen millimetres. TReportPreview wraps the view
 * in a scroll area with page navigation, zoom, print and export buttons. The shown page number is
 * derived from the vertical scroll position, and page jumps set that position, so the spin box and
 * scroll bar update each other under signal blockers. The fitting zooms are recomputed when the
 * viewport is resized.
 */
#include "reports/screens/preview.h"
#include "reports/export.h"
#include "reports/table.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "store/paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace trv {

// Pages one under the other on a grey desk; only the pages in view are drawn.
class TPageView : public QWidget {
public:
    static constexpr int kDpi = 300;   // resolution the document is laid out for on screen
    static constexpr int kGap = 16;

    // The page count comes from this single paginate call and is not recomputed while the widget
    // lives.
    TPageView(PagedDocument& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
    {
        setObjectName(QStringLiteral("PageView"));
        const QPageLayout pl = doc.pageLayout();
        m_paperMm = pl.fullRect(QPageLayout::Millimeter).size();
        m_marginMm = pl.margins(QPageLayout::Millimeter);
        m_pages = doc.paginate(kDpi);
        setZoom(1.0);
    }
    int pages() const { return m_pages; }
    double pxPerMm() const { return m_pxPerMm; }
    // zoom 1 = natural size on this screen
    void setZoom(double z)
    {
        // On a 96-dpi screen at zoom 1 this is 96 / 25.4 ≈ 3.78 px per mm, so a 210 mm page is
        // about 793 px wide. The 0.5 floor keeps tiny zooms from collapsing the page.
        m_pxPerMm = std::max(0.5, z * logicalDpiX() / 25.4);
        // The widget is sized to hold every page stacked with a gap above, below and between them,
        // so the scroll range covers the whole document.
        resize(pageSize().width() + 2 * kGap, m_pages * (pageSize().height() + kGap) + kGap);
        update();
    }
    double fitWidthZoom(int available) const
    {
        // Inverse of setZoom for the width. A viewport 825 px wide on a 96-dpi screen fits a 210
        // mm page at (825 − 32) / 210 / 3.78 ≈ 1.0.
        return std::max(0.1, (available - 2 * kGap) / m_paperMm.width() / (logicalDpiX() / 25.4));
    }
    double fitPageZoom(int w, int h) const
    {
        // Takes the smaller of the width and height fits, so the whole page is visible in both
        // directions.
        return std::min(fitWidthZoom(w), std::max(0.1, (h - 2 * kGap) / m_paperMm.height() / (logicalDpiX() / 25.4)));
    }
    QSize pageSize() const
    {
        return QSize(int(m_paperMm.width() * m_pxPerMm), int(m_paperMm.height() * m_pxPerMm));
    }
    int pageTop(int index) const { return kGap + index * (pageSize().height() + kGap); }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        p.fillRect(e->rect(), QColor(0x80, 0x80, 0x80));
        const QSize ps = pageSize();
        const int step = ps.height() + kGap;
        // Only pages crossing the exposed rectangle are painted, with first and last found from
        // the fixed step of page height plus gap.
        const int first = std::max(0, (e->rect().top() - kGap) / step);
        const int last = std::min(m_pages - 1, e->rect().bottom() / step);
        for (int i = first; i <= last; ++i) {
            const QRect page(kGap, pageTop(i), ps.width(), ps.height());
            p.fillRect(page.translated(3, 3), QColor(0x50, 0x50, 0x50));
            p.fillRect(page, Qt::white);
            p.save();
            p.setClipRect(page);
            // The origin moves to the page's top-left margin, so the document paints relative to
            // its printable area, as on the printer.
            p.translate(page.left() + m_marginMm.left() * m_pxPerMm, page.top() + m_marginMm.top() * m_pxPerMm);
            // One 300-dpi unit becomes pxPerMm · 25.4 / 300 pixels, about 0.32 px at 3.78 px per
            // mm.
            p.scale(m_pxPerMm * 25.4 / kDpi, m_pxPerMm * 25.4 / kDpi);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            guarded([&] { m_doc.paintPage(i, p); });
            p.restore();
        }
    }

private:
    PagedDocument& m_doc;
    QSizeF m_paperMm;
    QMarginsF m_marginMm;
    int m_pages = 0;
    double m_pxPerMm = 4;
};

TReportPreview* showPreview(std::unique_ptr<PagedDocument> doc, QWidget* parent)
{
    auto* w = new TReportPreview(std::move(doc), parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // A modal window blocks every other: the preview opened from one must be
    // modal too to receive input.
    w->setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal);
    w->show();
    w->activateWindow();
    return w;
}

} // namespace trv

using namespace trv;

TReportPreview::TReportPreview(std::unique_ptr<PagedDocument> doc, QWidget* parent)
    : QDialog(parent), m_doc(std::move(doc))
{
    setObjectName(QStringLiteral("TReportPreview"));
    // An untitled document gets "Vista previa" as its caption.
    setWindowTitle(m_doc->title().isEmpty() ? QStringLiteral("Vista previa") : m_doc->title());
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // As tall as a page allows, within the screen.
    const QRect avail = screen()->availableGeometry();
    // At most 980 by 900 pixels, less a margin when the screen's available area is smaller.
    resize(qMin(980, avail.width() - 24), qMin(900, avail.height() - 48));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    auto* bar = new QHBoxLayout;
    auto button = [this, bar](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // A QDialog otherwise makes push buttons auto-default, and Enter in the page spin box
        // would also press one of them.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    BPrimera = button("BPrimera", QStringLiteral("|<"), QStringLiteral("Primera página"));
    BAnterior = button("BAnterior", QStringLiteral("<"), QStringLiteral("Página anterior"));
    EPagina = new QSpinBox(this);
    EPagina->setObjectName(QStringLiteral("EPagina"));
    EPagina->setToolTip(QStringLiteral("Página"));
    bar->addWidget(EPagina);
    LPaginas = new QLabel(this);
    LPaginas->setObjectName(QStringLiteral("LPaginas"));
    bar->addWidget(LPaginas);
    BSiguiente = button("BSiguiente", QStringLiteral(">"), QStringLiteral("Página siguiente"));
    BUltima = button("BUltima", QStringLiteral(">|"), QStringLiteral("Última página"));
    CBZoom = new QComboBox(this);
    CBZoom->setObjectName(QStringLiteral("CBZoom"));
    CBZoom->setToolTip(QStringLiteral("Zoom"));
    // The item data encodes the zoom: -1 fits the page width, -2 the whole page, and positive
    // values are scale factors, such as 0.75 for 75 %.
    CBZoom->addItem(QStringLiteral("Ancho de página"), -1.0);
    CBZoom->addItem(QStringLiteral("Página entera"), -2.0);
    for (int z : {50, 75, 100, 150, 200})
        CBZoom->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    bar->addWidget(CBZoom);
    bar->addStretch(1);
    BImprimir = button("BImprimir", QStringLiteral("Imprimir..."), QStringLiteral("Imprimir el reporte"));
    BPdf = button("BPdf", QStringLiteral("PDF..."), QStringLiteral("Guardar como PDF"));
    BExcel = button("BExcel", QStringLiteral("Excel..."), QStringLiteral("Guardar como hoja de cálculo (.xlsx)"));
    BHtml = button("BHtml", QStringLiteral("HTML..."), QStringLiteral("Guardar como página web (.html)"));
    BCerrar = button("BCerrar", QStringLiteral("Cerrar"), QStringLiteral("Cerrar la vista previa"));
    v->addLayout(bar);

    SAPaginas = new QScrollArea(this);
    SAPaginas->setObjectName(QStringLiteral("SAPaginas"));
    SAPaginas->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SAPaginas->setBackgroundRole(QPalette::Dark);
    m_view = new TPageView(*m_doc, SAPaginas);
    SAPaginas->setWidget(m_view);
    // The view keeps the size setZoom gives it instead of being stretched to the viewport, so the
    // scroll bars reflect the real page stack.
    SAPaginas->setWidgetResizable(false);
    v->addWidget(SAPaginas, 1);
    // Viewport resizes reach eventFilter, which refits the page while a fitting zoom is selected.
    SAPaginas->viewport()->installEventFilter(this);
    LEstado = new QLabel(this);
    LEstado->setObjectName(QStringLiteral("LEstado"));
    v->addWidget(LEstado);

    m_pages = m_view->pages();
    EPagina->setRange(1, std::max(1, m_pages));
    LPaginas->setText(QStringLiteral("de %1").arg(m_pages));
    // Excel and HTML are enabled only for documents that are also a TableSource; PDF and printing
    // work for any document.
    const bool table = dynamic_cast<TableSource*>(m_doc.get()) != nullptr;
    BExcel->setEnabled(table);
    BHtml->setEnabled(table);

    connect(BPrimera, &QPushButton::clicked, this, [this] { goToPage(1); });
    connect(BAnterior, &QPushButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(BSiguiente, &QPushButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(BUltima, &QPushButton::clicked, this, [this] { goToPage(m_pages); });
    // Only a value other than the page in view scrolls, so echoing the current page back into the
    // spin box does nothing.
    connect(EPagina, &QSpinBox::valueChanged, this, [this](int p) {
        if (p != currentPage())
            goToPage(p);
    });
    connect(SAPaginas->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { syncPageFromScroll(); });
    on(CBZoom, &QComboBox::currentIndexChanged, this, [this] { CBZoomChange(); });
    on(BImprimir, &QPushButton::clicked, this, [this] { BImprimirClick(); });
    on(BPdf, &QPushButton::clicked, this, [this] { BPdfClick(); });
    on(BExcel, &QPushButton::clicked, this, [this] { BExcelClick(); });
    on(BHtml, &QPushButton::clicked, this, [this] { BHtmlClick(); });
    connect(BCerrar, &QPushButton::clicked, this, &QDialog::close);
    // Applies the first zoom item, page width, before the dialog is shown.
    CBZoomChange();
}

TReportPreview::~TReportPreview() = default;

int TReportPreview::currentPage() const
{
    const int step = m_view->pageSize().height() + TPageView::kGap;
    // A page counts as current once its top is a third of the view down, capped at a third of a
    // page. With step 1000, viewport 600 and scroll 2900, y is 3100, which gives page 4.
    const int y = SAPaginas->verticalScrollBar()->value() + std::min(step / 3, SAPaginas->viewport()->height() / 3);
    // The result is clamped to the existing pages; max(1, step) guards the division when the page
    // height is zero.
    return std::clamp(y / std::max(1, step) + 1, 1, std::max(1, m_pages));
}

void TReportPreview::goToPage(int page)
{
    page = std::clamp(page, 1, std::max(1, m_pages));
    // The page top lands half a gap below the viewport's top edge. The scroll bar clamps the
    // value, so the last pages may stop short.
    SAPaginas->verticalScrollBar()->setValue(m_view->pageTop(page - 1) - TPageView::kGap / 2);
    // The blocker keeps the spin box from calling goToPage again. Setting it after scrolling makes
    // it show the requested page even when the scroll was clamped.
    const QSignalBlocker block(EPagina);
    EPagina->setValue(page);
}

void TReportPreview::syncPageFromScroll()
{
    const QSignalBlocker block(EPagina);
    EPagina->setValue(currentPage());
}

void TReportPreview::CBZoomChange()
{
    // The page is read before rezooming because the view's resize changes what the scroll position
    // means; goToPage then returns to that page.
    const int page = currentPage();
    const double z = CBZoom->currentData().toDouble();
    const QSize vp = SAPaginas->viewport()->size();
    if (z == -1.0)
        m_view->setZoom(m_view->fitWidthZoom(vp.width()));
    else if (z == -2.0)
        m_view->setZoom(m_view->fitPageZoom(vp.width(), vp.height()));
    else
        m_view->setZoom(z);
    goToPage(page);
}

bool TReportPreview::eventFilter(QObject* o, QEvent* e)
{
    // The fitting zooms follow the size of the visible area.
    if (o == SAPaginas->viewport() && e->type() == QEvent::Resize && CBZoom->currentData().toDouble() < 0
        && !m_fitting) {
        // m_fitting stops recursion: setZoom resizes the view, which can add or remove scroll bars
        // and resize the viewport again during this call.
        m_fitting = true;
        CBZoomChange();
        m_fitting = false;
    }
    return QDialog::eventFilter(o, e);
}

void TReportPreview::BImprimirClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_doc->pageLayout());
    printer.setDocName(m_doc->title());
    // The print dialog offers pages 1 to the page count, with all pages preselected.
    printer.setFromTo(1, std::max(1, m_pages));
    printer.setPrintRange(QPrinter::AllPages);
    if (!dialogs().PrinterSetup(printer))
        return;
    // When the user picks a range, its bounds are passed on; otherwise both bounds are 0.
    const bool range = printer.printRange() == QPrinter::PageRange;
    paintDocument(*m_doc, printer, printer.resolution(), range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    LEstado->setText(QStringLiteral("Reporte enviado a la impresora"));
}

void TReportPreview::saveAs(const QString& caption, const QString& filter, const QString& ext)
{
    QString base = m_doc->title();
    try {
        // If safeFileName throws or yields nothing, the proposed name falls back to "Reporte".
        base = safeFileName(base);
    } catch (const std::exception&) {
        base.clear();
    }
    if (base.isEmpty())
        base = QStringLiteral("Reporte");
    const QString proposed = workDir() + QLatin1Char('/') + base + ext;
    QString file = dialogs().SaveFile(caption, proposed, filter);
    if (file.isEmpty())
        return;
    // A name typed without a suffix gets the extension of the clicked button's format.
    if (QFileInfo(file).suffix().isEmpty())
        file += ext;
    exportDocument(*m_doc, file);
    LEstado->setText(QStringLiteral("Guardado en %1").arg(QDir::toNativeSeparators(file)));
}

void TReportPreview::BPdfClick()
{
    saveAs(QStringLiteral("Guardar como PDF"), QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral(".pdf"));
}

void TReportPreview::BExcelClick()
{
    saveAs(QStringLiteral("Guardar como hoja de cálculo"), QStringLiteral("Libro de Excel (*.xlsx)"),
           QStringLiteral(".xlsx"));
}

void TReportPreview::BHtmlClick()
{
    saveAs(QStringLiteral("Guardar como página web"), QStringLiteral("Página web (*.html)"), QStringLiteral(".html"));
}
