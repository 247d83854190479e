#pragma once
// The order document of one stored order: its grid `Kgg` and the print
// preview of it.
#include "reports/printgrid.h"
#include "reports/screens/printgridview.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QTableView;

class TFOrden : public QWidget {
    Q_OBJECT
public:
    explicit TFOrden(QWidget* parent = nullptr);

    // Builds the document of order `number` and opens its print preview,
    // captioned `title`. The logo is printed at the top of the document.
    void ShowOrderDocument(const QString& title, qint64 number, const QImage& logo = {});

    trv::PrintGrid* document() const { return m_doc.get(); }
    QWidget* preview() const { return m_preview; }

    QTableView* Kgg;

private:
    std::unique_ptr<trv::PrintGrid> m_doc;
    trv::PrintGridModel* m_model;
    QPointer<QWidget> m_preview;
};
