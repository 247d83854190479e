#pragma once
// The one print preview of the program: the pages of any PagedDocument,
// drawn as they scroll into view, with page navigation, zoom, printing with
// printer choice and saving as PDF, and, for documents that are also tables,
// as spreadsheet (.xlsx) and web page (.html).
#include "reports/paged.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace trv {
class TPageView;
}

class TReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TReportPreview(std::unique_ptr<trv::PagedDocument> doc, QWidget* parent = nullptr);
    ~TReportPreview() override;

    trv::PagedDocument& document() const { return *m_doc; }
    int pageCount() const { return m_pages; }
    int currentPage() const;            // 1-based
    void goToPage(int page);            // 1-based, clamped

    QPushButton* BPrimera;
    QPushButton* BAnterior;
    QSpinBox* EPagina;
    QLabel* LPaginas;
    QPushButton* BSiguiente;
    QPushButton* BUltima;
    QComboBox* CBZoom;
    QPushButton* BImprimir;
    QPushButton* BPdf;
    QPushButton* BExcel;
    QPushButton* BHtml;
    QPushButton* BCerrar;
    QLabel* LEstado;
    QScrollArea* SAPaginas;

public Q_SLOTS:
    void BImprimirClick();
    void BPdfClick();
    void BExcelClick();
    void BHtmlClick();
    void CBZoomChange();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void saveAs(const QString& caption, const QString& filter, const QString& ext);
    void syncPageFromScroll();

    std::unique_ptr<trv::PagedDocument> m_doc;
    trv::TPageView* m_view;
    int m_pages = 0;
    bool m_fitting = false;
};

namespace trv {

// Opens a preview of the document (the preview owns it and is deleted when
// closed). Over a modal window the preview is modal too, so it can be used.
TReportPreview* showPreview(std::unique_ptr<PagedDocument> doc, QWidget* parent = nullptr);

} // namespace trv
