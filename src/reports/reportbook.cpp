/*
 * Builds the program's printed reports. Each public function fills a ReportLayout with name, host,
 * titles, columns and grouping, then passes it with its SQL to a helper. The helper loads the
 * logo, runs the queries against the given Tbase and wraps layout, rows and logo in a
 * ReportDocument. Both sales reports share one layout and one helper, which runs a second
 * aggregate query for the footer totals. reportNames, reportTakesDates and reportByName offer the
 * same reports by short name, so all three must stay in step when a report is added.
 */
#include "reports/reportbook.h"
#include "store/errors.h"
#include "store/ubase.h"

namespace trv {

namespace {

// Builds one column in a single expression so layouts can list columns inline. Align defaults to
// left and mask to empty, and the other ReportColumn members keep their defaults.
ReportColumn col(const QString& heading, const QString& field, double width, Align align = Align::Left,
                 const QString& mask = QString())
{
    ReportColumn c;
    c.heading = heading;
    c.field = field;
    c.width = width;
    c.align = align;
    c.mask = mask;
    return c;
}

// Layout shared by both sales reports, which differ only in name, host, caption and subtitle. The
// twelve columns read the fields of the list query in salesDocument, so a field renamed there must
// be renamed here.
ReportLayout salesLayout(const QString& name, const QString& host)
{
    ReportLayout l;
    l.name = name;
    l.host = host;
    l.title = QStringLiteral("REPORTE DE VENTAS");
    l.fontSize = 7;
    l.lineHeight = 5;
    l.columns = {
        col(QStringLiteral("Código"), QStringLiteral("cod"), 11, Align::Right),
        col(QStringLiteral("Vendedor:"), QStringLiteral("nombre"), 21),
        col(QStringLiteral("Cedula Cliente"), QStringLiteral("cliente_cedula"), 22, Align::Center),
        col(QStringLiteral("Fecha"), QStringLiteral("fecha"), 17),
        col(QStringLiteral("Hora"), QStringLiteral("hora"), 14),
        col(QStringLiteral("Frm Pago"), QStringLiteral("pago"), 15),
        col(QStringLiteral("Pagado"), QStringLiteral("pagado"), 15, Align::Right),
        col(QStringLiteral("Cambio"), QStringLiteral("cambio"), 14, Align::Right),
        col(QStringLiteral("IVA"), QStringLiteral("IVA"), 16, Align::Right, QStringLiteral("##")),
        col(QStringLiteral("SUB"), QStringLiteral("sub"), 17, Align::Right, QStringLiteral("##")),
        col(QStringLiteral("DSC"), QStringLiteral("descuento"), 12, Align::Right),
        col(QStringLiteral("Total"), QStringLiteral("total"), 16, Align::Right),
    };
    // Each pair puts a totals field under the column with that zero-based index: TI (sum of IVA)
    // under IVA at 8, TS (sum of sub) under SUB at 9, descuento at 10 and total at 11. The names
    // are the aliases of the totals query in salesDocument.
    l.columnFooter.label = QStringLiteral("Total");
    l.columnFooter.values = {{8, QStringLiteral("TI")}, {9, QStringLiteral("TS")}, {10, QStringLiteral("descuento")},
                             {11, QStringLiteral("total")}};
    return l;
}

// "2026-03-01" as the reader writes it: 01/03/2026.
QString shownDate(const QString& stored)
{
    // Text that does not parse as yyyy-MM-dd, such as a day past the month's end, is returned as
    // given rather than dropped.
    const QDate d = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : stored;
}

// The period and payment filter a sales report lists.
QString salesSubtitle(const QString& start, const QString& end, const QString& payment)
{
    // Both ends are shown as dd/MM/yyyy. An empty payment reads as every payment form; otherwise
    // its name follows "Forma de pago:".
    const QString period = QStringLiteral("Ventas del %1 al %2").arg(shownDate(start), shownDate(end));
    return period + (payment.isEmpty() ? QStringLiteral(" - Todas las formas de pago")
                                       : QStringLiteral(" - Forma de pago: %1").arg(payment));
}

// Maps lower-cased field names to the cells of the first row, so the totals can be looked up by
// name. With no rows the map is empty, and any later rows are ignored.
QMap<QString, QString> firstRow(const ReportRows& rows)
{
    QMap<QString, QString> out;
    if (rows.size() > 0)
        for (int c = 0; c < rows.fields().size(); ++c)
            out.insert(rows.fields()[c].toLower(), rows.cell(0, c));
    return out;
}

// `where` must hold one ? per entry of `params`, in order, because the same condition and values
// feed both the list and the totals query. The list is joined to usuario for the seller's name and
// sorted by date, then by sale code.
ReportPtr salesDocument(Tbase& db, ReportLayout layout, const QString& where, const QVariantList& params)
{
    QImage logo = loadReportLogo(layout.logoFile);
    ReportRows rows = queryRows(db,
                                QStringLiteral("SELECT cod, nombre, cliente_cedula, fecha, hora, descuento, sub, IVA, total, "
                                               "pago, pagado, cambio FROM ventas, usuario WHERE ")
                                    + where + QStringLiteral(" AND idusuario = usuario_idusuario ORDER BY fecha, cod"),
                                params);
    // The totals count every sale of the range, also one whose seller no
    // longer exists (left out of the list above).
    const ReportRows totals = queryRows(db,
                                        QStringLiteral("SELECT SUM(descuento) AS descuento, SUM(total) AS total, "
                                                       "SUM(IVA) AS TI, SUM(sub) AS TS FROM ventas WHERE ")
                                            + where,
                                        params);
    auto doc = std::make_unique<ReportDocument>(std::move(layout), std::move(rows), std::move(logo));
    doc->setTotals(firstRow(totals));
    return doc;
}

// For reports without totals: one statement with no bound values, with rows in the order the
// statement yields.
ReportPtr simpleDocument(Tbase& db, ReportLayout layout, const QString& sql)
{
    QImage logo = loadReportLogo(layout.logoFile);
    ReportRows rows = queryRows(db, sql);
    return std::make_unique<ReportDocument>(std::move(layout), std::move(rows), std::move(logo));
}

} // namespace

ReportPtr salesReport(Tbase& db, const QString& title, const QString& start, const QString& end)
{
    ReportLayout l = salesLayout(QStringLiteral("RLR2"), QStringLiteral("TFVentasR"));
    l.caption = title;
    l.subtitle = salesSubtitle(start, end, QString());
    // The two ? take start and end in that order, and BETWEEN includes both ends.
    return salesDocument(db, std::move(l), QStringLiteral("fecha BETWEEN ? AND ?"), {start, end});
}

ReportPtr salesReportByPayment(Tbase& db, const QString& start, const QString& end, const QString& payment)
{
    ReportLayout l = salesLayout(QStringLiteral("RepVen2"), QStringLiteral("TFPago"));
    l.caption = QStringLiteral("Reporte de ventas - %1").arg(payment);
    l.subtitle = salesSubtitle(start, end, payment);
    // lower() on both sides makes the match ignore letter case, so a payment given as "efectivo"
    // also finds sales stored as "Efectivo".
    return salesDocument(db, std::move(l), QStringLiteral("fecha BETWEEN ? AND ? AND lower(pago) = lower(?)"),
                         {start, end, payment});
}

// Each product joins at most one row of the per-product sums, so SUM(C.cantidad) is that row's
// quantity. For example, a product priced 2.50 sold in lines of 3 and 4 shows 7 sold and a total
// of 17.50. Products never sold have no sum row and do not appear.
ReportPtr bestSellersReport(Tbase& db, const QString& title)
{
    ReportLayout l;
    l.name = QStringLiteral("RMV");
    l.host = QStringLiteral("TFRmasvendido");
    l.title = QStringLiteral("PRODUCTOS MAS VENDIDOS");
    l.subtitle = QStringLiteral("Todas las ventas registradas");
    l.caption = title;
    l.titleBold = true;
    l.columns = {
        col(QStringLiteral("Nombre Del Producto"), QStringLiteral("Nombre"), 60),
        col(QStringLiteral("Categoría"), QStringLiteral("Nombre_Cat"), 45),
        col(QStringLiteral("Precio"), QStringLiteral("Precio"), 25, Align::Right),
        col(QStringLiteral("Cantidad De Ventas"), QStringLiteral("Cantidad_Compras"), 30, Align::Right),
        col(QStringLiteral("Total"), QStringLiteral("Total"), 30, Align::Right),
    };
    l.boxed = false;
    l.group.field = QStringLiteral("Nombre");
    l.group.prefix = 1;
    l.group.bold = true;
    l.group.underline = true;
    l.group.fontScale = 1.4;
    // Total: price times quantity over the product's sale lines, so it does
    // not depend on how the sales were split into lines. The lines are added
    // up first, per stored product id, in the order of an index that holds
    // both columns read, so the whole history is read once without its table
    // and without sorting; only the few sums meet the products.
    return simpleDocument(db, std::move(l),
                          QStringLiteral("SELECT upper(A.nom) AS Nombre, upper(B.nombre) AS Nombre_Cat, A.precio AS Precio, "
                                         "SUM(C.cantidad) AS Cantidad_Compras, SUM(C.cantidad) * A.precio AS Total "
                                         "FROM producto AS A, categoria AS B, "
                                         "(SELECT producto_idproducto, SUM(cantidad) AS cantidad "
                                         "FROM producto_has_ventas GROUP BY producto_idproducto) AS C "
                                         "WHERE A.categoria_idcategoria = B.idcategoria "
                                         "AND CAST(A.idproducto AS TEXT) = C.producto_idproducto "
                                         "GROUP BY A.idproducto, B.idcategoria ORDER BY A.nom"));
}

// Products with their category, joined on the category id. The statement has no ORDER BY, so rows
// come in whatever order the database returns them. A product without a matching category is left
// out.
ReportPtr productListReport(Tbase& db, const QString& title)
{
    ReportLayout l;
    l.name = QStringLiteral("RLR1");
    l.host = QStringLiteral("TREPPRO");
    l.title = QStringLiteral("LISTA DE PRODUCTOS");
    l.caption = title;
    l.columns = {
        col(QStringLiteral("ID"), QStringLiteral("ID_Producto"), 20, Align::Right),
        col(QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 80),
        col(QStringLiteral("CATEGORIA"), QStringLiteral("Nombre_Categoria"), 55),
        col(QStringLiteral("PRECIO"), QStringLiteral("Precio"), 35, Align::Right),
    };
    return simpleDocument(db, std::move(l),
                          QStringLiteral("SELECT idproducto AS ID_Producto, nom AS Nombre, precio AS Precio, "
                                         "nombre AS Nombre_Categoria FROM producto, categoria "
                                         "WHERE categoria_idcategoria = idcategoria"));
}

// Ordering by the upper-cased product name keeps each product's ingredient rows together under its
// group. Products with no rows in producto_has_ingredientes do not appear.
ReportPtr productIngredientsReport(Tbase& db)
{
    ReportLayout l;
    l.name = QStringLiteral("RProIng");
    l.host = QStringLiteral("TFProIng");
    l.title = QStringLiteral("PRODUCTOS - INGREDIENTES");
    l.columns = {
        col(QStringLiteral("Ingrediente"), QStringLiteral("Nombre_Ingrediente"), 120),
        col(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 40, Align::Right),
    };
    l.columnHeader = false;
    l.group.field = QStringLiteral("Nombre_Producto");
    l.group.label = QStringLiteral("Producto:");
    l.group.boxed = true;
    l.group.headingsAfterHeader = true;
    l.group.footerLabel = QStringLiteral("Cantidad De Ingredientes");
    // The date and page number move to the top right, and the bottom-left date and bottom-right
    // page number are switched off.
    l.pageTopRight = true;
    l.dateTopRight = true;
    l.dateBottomLeft = false;
    l.pageBottomRight = false;
    return simpleDocument(db, std::move(l),
                          QStringLiteral("SELECT upper(A.nom) AS Nombre_Producto, C.nom AS Nombre_Ingrediente, "
                                         "B.cantidad AS Cantidad FROM producto AS A, producto_has_ingredientes AS B, "
                                         "ingredientes AS C WHERE A.idproducto = B.producto_idproducto "
                                         "AND C.codingrediente = B.ingredientes_codingrediente ORDER BY Nombre_Producto"));
}

// Rows are sorted by upper-cased category and then product name, matching the group field NomC, so
// each category's products stay together in alphabetical order.
ReportPtr menuCardReport(Tbase& db)
{
    ReportLayout l;
    l.name = QStringLiteral("RPCarta");
    l.host = QStringLiteral("Tfrcarta");
    l.title = QStringLiteral("CARTA DE PRODUCTOS");
    // The first column has no field, so it takes no row value; the category name comes from the
    // group field NomC set below.
    l.columns = {
        col(QStringLiteral("CATEGORIA"), QString(), 70),
        col(QStringLiteral("PRODUCTO"), QStringLiteral("NomP"), 80),
        col(QStringLiteral("PRECIO"), QStringLiteral("Valor"), 40, Align::Right),
    };
    l.boxed = false;
    l.group.field = QStringLiteral("NomC");
    l.group.bold = true;
    l.dateTopRight = true;
    l.dateBottomLeft = false;
    return simpleDocument(db, std::move(l),
                          QStringLiteral("SELECT UPPER(A.nom) AS NomP, A.precio AS Valor, UPPER(B.nombre) AS NomC, "
                                         "B.ruta AS Ruta FROM producto AS A, categoria AS B "
                                         "WHERE A.categoria_idcategoria = B.idcategoria ORDER BY UPPER(B.nombre), UPPER(A.nom)"));
}

// Rows whose cedula is '0' are left out. The rest are sorted by surname, then first name.
ReportPtr clientDirectoryReport(Tbase& db)
{
    ReportLayout l;
    l.name = QStringLiteral("RClientes");
    l.host = QStringLiteral("TFRClientes");
    l.title = QStringLiteral("DIRECTORIO DE CLIENTES");
    l.fontSize = 8;
    l.columns = {
        col(QStringLiteral("CEDULA"), QStringLiteral("cedula"), 28),
        col(QStringLiteral("NOMBRE"), QStringLiteral("nom"), 35),
        col(QStringLiteral("APELLIDO"), QStringLiteral("ape"), 35),
        col(QStringLiteral("TELEFONO"), QStringLiteral("tel"), 28),
        col(QStringLiteral("DIRECCION"), QStringLiteral("dir"), 64),
    };
    l.dateTopRight = true;
    l.dateBottomLeft = false;
    return simpleDocument(db, std::move(l),
                          QStringLiteral("SELECT cedula, nom, ape, tel, dir FROM cliente WHERE cedula <> '0' ORDER BY ape, nom"));
}

ReportPtr barcodeReport(Tbase& db)
{
    ReportLayout l;
    l.name = QStringLiteral("RBarcode");
    l.host = QStringLiteral("TFreportebarcode");
    l.title = QStringLiteral("CÓDIGOS DE BARRA");
    l.caption = QStringLiteral("Reporte Código de barras");
    l.columns = {
        col(QStringLiteral("Producto"), QStringLiteral("Nombre"), 100),
        col(QStringLiteral("Código De Barras"), QStringLiteral("barcode"), 90, Align::Center),
    };
    // Index 1 is the "Código De Barras" column, declared second above; reordering the columns
    // means changing this index.
    l.columns[1].barcode = true;
    return simpleDocument(db, std::move(l), QStringLiteral("SELECT UPPER(nom) AS Nombre, barcode FROM producto ORDER BY nom"));
}

// The short names reportByName accepts, also used in its error message. A new report needs an
// entry here and a branch there.
QStringList reportNames()
{
    return {QStringLiteral("sales"),    QStringLiteral("cash"),   QStringLiteral("credit"),
            QStringLiteral("best-sellers"), QStringLiteral("products"), QStringLiteral("recipes"),
            QStringLiteral("menu"),     QStringLiteral("clients"), QStringLiteral("barcodes")};
}

// Only the three sales reports use the date range; the command line rejects --from and --to for
// the others.
bool reportTakesDates(const QString& name)
{
    return name == QLatin1String("sales") || name == QLatin1String("cash") || name == QLatin1String("credit");
}

// start and end reach only the sales reports; the other branches ignore them. best-sellers and
// products get an empty caption.
ReportPtr reportByName(Tbase& db, const QString& name, const QString& start, const QString& end)
{
    if (name == QLatin1String("sales"))
        return salesReport(db, QStringLiteral("REPORTE DE VENTAS"), start, end);
    if (name == QLatin1String("cash"))
        return salesReportByPayment(db, start, end, QStringLiteral("Efectivo"));
    if (name == QLatin1String("credit"))
        return salesReportByPayment(db, start, end, QStringLiteral("Credito"));
    if (name == QLatin1String("best-sellers"))
        return bestSellersReport(db, QString());
    if (name == QLatin1String("products"))
        return productListReport(db, QString());
    if (name == QLatin1String("recipes"))
        return productIngredientsReport(db);
    if (name == QLatin1String("menu"))
        return menuCardReport(db);
    if (name == QLatin1String("clients"))
        return clientDirectoryReport(db);
    if (name == QLatin1String("barcodes"))
        return barcodeReport(db);
    // Reached for any name not matched above, including a different letter case, since every
    // comparison is exact.
    throw Error(QStringLiteral("Reporte desconocido \"%1\"; los reportes son: %2").arg(name, reportNames().join(QStringLiteral(", "))));
}

} // namespace trv
