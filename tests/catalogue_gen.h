#pragma once
// A catalogue of a chosen size for tests and benchmarks: clients, categories
// with icons, products with pictures (a few picture files shared by many
// products, as in a real shop), ingredients. Written straight into the
// database file of a prepared working folder, in one transaction.
#include <QString>

namespace tk {

struct CatalogueSize {
    int clients = 5000;
    int products = 2000;
    int categories = 20;
    int ingredients = 300;
    int pictures = 8;  // distinct product picture files

    // 5,000 clients and 2,000 products times `scale`; the categories and
    // the picture files stay the same, so each category grows.
    static CatalogueSize scaled(int scale);
};

// Cedula of the i-th generated client (0-based): 8 digits, all different.
QString generatedCedula(int i);
// Name of the i-th generated product (0-based).
QString generatedProductName(int i);
// Name of the i-th category (0-based).
QString generatedCategoryName(int i);

// Fills the database of working folder `dir` (made by setupWorkingFolder,
// without demo data) and writes the pictures under "imagenes/iconos". The
// generic client "0" is added too. Same sizes give the same rows.
void fillCatalogue(const QString& dir, const CatalogueSize& size);

} // namespace tk
