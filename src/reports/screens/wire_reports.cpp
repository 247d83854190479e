// Connects the reports to the frame's "Reportes" and "Generar" menus.
#include "reports/screens/preview.h"
#include "reports/reportbook.h"
#include "reports/screens/ureporteventa.h"
#include "shell/screens/registry.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"
#include "store/ubase.h"

#include <QApplication>

namespace trv {

// Fills the frame's report actions, so each menu entry opens either the sales date-range dialog or
// a report preview directly.
void wireReports()
{
    FrameActions& a = frameActions();
    // The action takes the mode first, but the dialog takes the title first; the lambda swaps the
    // two arguments.
    a.OpenSalesReportDialog = [](int mode, const QString& title) {
        win<TFRepVentas>()->OpenSalesReportDialog(title, mode);
    };
    // These reports need no date range: each one is built from base() when the entry is chosen and
    // opens a preview with no parent.
    a.ShowBestSellersReport = [] { showPreview(bestSellersReport(base(), QString()), nullptr); };
    a.ShowProductList = [] { showPreview(productListReport(base(), QString()), nullptr); };
    a.ShowProductIngredientsReport = [] { showPreview(productIngredientsReport(base()), nullptr); };
    a.ShowClientDirectory = [] { showPreview(clientDirectoryReport(base()), nullptr); };
    a.ShowMenuCard = [] { showPreview(menuCardReport(base()), nullptr); };
    a.ShowBarcodeReport = [] { showPreview(barcodeReport(base()), nullptr); };
}

} // namespace trv
