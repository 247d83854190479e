// The catalogue's rules without windows: barcodes, picture files, recipes.
#include "store/barcode.h"
#include "catalogue/catalogue_ops.h"
#include "domainkit.h"

using namespace trv;

class CatalogueOpsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a product number, the six digits the barcode must start with, and the four
    // digits that follow. The six are the number modulo 1000000, zero-padded, so 1000000 gives
    // 000000 and 1234567 gives 234567.
    void barcode_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("six");
        QTest::addColumn<QString>("derived");
        QTest::newRow("1") << qint64(1) << "000001" << "0245";
        QTest::newRow("2") << qint64(2) << "000002" << "9411";
        QTest::newRow("10") << qint64(10) << "000010" << "1747";
        QTest::newRow("123") << qint64(123) << "000123" << "9252";
        QTest::newRow("999999") << qint64(999999) << "999999" << "0007";
        QTest::newRow("1000000") << qint64(1000000) << "000000" << "0273";
        QTest::newRow("1234567") << qint64(1234567) << "234567" << "7543";
        QTest::newRow("987654321") << qint64(987654321) << "654321" << "6800";
    }
    // The generator passed to makeProductBarcode fills the 11th and 12th digits, so with r = 7
    // mid(10, 2) must read "07". For the same n the first ten digits must not change whatever r
    // is, and each code must pass the EAN-13 check of its last digit.
    void barcode()
    {
        QFETCH(qint64, n);
        QFETCH(QString, six);
        QFETCH(QString, derived);
        for (int r : {0, 7, 42, 99}) {
            const QString code = makeProductBarcode(n, [r] { return r; });
            QCOMPARE(code.left(6), six);
            QCOMPARE(code.mid(6, 4), derived);
            QCOMPARE(code.mid(10, 2), QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')));
            QVERIFY2(tk::isEan13(code), qPrintable(code));
        }
    }

    // nextProductBarcode needs the product sequence row, which exists only after the first stored
    // product. addProduct called without a generator stores no barcode.
    void barcodeOfNextProduct()
    {
        tk::Folder fx;
        // No product was ever stored: no sequence row, no barcode.
        QCOMPARE(nextProductBarcode([] { return 5; }), QString());
        const auto first = addProduct({QStringLiteral("Gaseosa"), QStringLiteral("3000"), QString(), QString()});
        QVERIFY(first);
        // fx.value shows NULL as "<null>", so the barcode is stored as empty text while the blank
        // category is stored as NULL.
        QCOMPARE(fx.value("SELECT barcode FROM producto WHERE idproducto = 1"), QString());
        QCOMPARE(fx.value("SELECT categoria_idcategoria FROM producto WHERE idproducto = 1"), QStringLiteral("<null>"));
        // The second product gets id 2, so its code comes from the "2" row of barcode_data:
        // 000002, then 9411, then 05 from the generator.
        addProduct({QStringLiteral("Jugo"), QStringLiteral("4000"), QString(), QString()}, [] { return 5; });
        const QString code = fx.value("SELECT barcode FROM producto WHERE idproducto = 2");
        QCOMPARE(code.left(12), QStringLiteral("000002941105"));
        QVERIFY2(tk::isEan13(code), qPrintable(code));
    }

    // Pizza.png and Pizza1.png are already taken, so the picture is written as Pizza2.png. The
    // returned path uses backslashes and is relative to the fixture folder, and the files already
    // there keep their bytes.
    void pictureNaming()
    {
        tk::Folder fx;
        QImage img(50, 40, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString folder = fx.path(QStringLiteral("imagenes/iconos/productos/"));
        for (const char* f : {"Pizza.png", "Pizza1.png"}) {
            QFile file(folder + QLatin1String(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        QCOMPARE(saveProductPicture(img, QStringLiteral("Pizza")), QStringLiteral("imagenes\\iconos\\productos\\Pizza2.png"));
        QCOMPARE(fx.fileBytes(QStringLiteral("imagenes/iconos/productos/Pizza.png")), QByteArray("old"));
        QCOMPARE(fx.fileBytes(QStringLiteral("imagenes/iconos/productos/Pizza1.png")), QByteArray("old"));
        QCOMPARE(QImage(folder + QStringLiteral("Pizza2.png")).size(), QSize(50, 40));
        // Letter case does not make a file new.
        QCOMPARE(saveProductPicture(img, QStringLiteral("PIZZA")), QStringLiteral("imagenes\\iconos\\productos\\PIZZA3.png"));
    }

    // Names with folder steps, with separators, with characters refused in file names, with only
    // dots or with only spaces.
    void pictureNameStaysInFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("dotdot") << "../../Pizza";
        QTest::newRow("slashes") << "a/b\\c";
        QTest::newRow("refused chars") << "Pi:za*?<>|\"";
        QTest::newRow("dots only") << "..";
        QTest::newRow("blank") << "   ";
    }
    // Whatever the name, the file lands directly in the product picture folder, with no separator
    // and no leading dot in its name. The fixture's root folder still holds only Reporte.png, so
    // nothing was written above the folder.
    void pictureNameStaysInFolder()
    {
        QFETCH(QString, name);
        tk::Folder fx;
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString stored = saveProductPicture(img, name);
        QVERIFY(stored.startsWith(QStringLiteral("imagenes\\iconos\\productos\\")));
        const QString file = stored.mid(QStringLiteral("imagenes\\iconos\\productos\\").size());
        QVERIFY2(!file.contains('/') && !file.contains('\\') && !file.startsWith('.'), qPrintable(file));
        QVERIFY(QFileInfo::exists(fx.path(QStringLiteral("imagenes/iconos/productos/") + file)));
        QCOMPARE(QDir(fx.path(QString())).entryList(QStringList() << "*.png", QDir::Files), QStringList{"Reporte.png"});
    }

    // Postres.png already exists, so the icon becomes Postres1.png. Its name is appended as one
    // line to iconos.txt, and readIconList then returns 16 names with it last.
    void categoryIconAppendsToList()
    {
        tk::Folder fx;
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(QFile(fx.path("imagenes/iconos/Postres.png")).open(QIODevice::WriteOnly));
        const QByteArray before = fx.fileBytes(QStringLiteral("imagenes/iconos/iconos.txt"));
        QCOMPARE(saveCategoryIcon(img, QStringLiteral("Postres")), QStringLiteral("Postres1.png"));
        QCOMPARE(fx.fileBytes(QStringLiteral("imagenes/iconos/iconos.txt")), before + "Postres1.png\n");
        QCOMPARE(readIconList().last(), QStringLiteral("Postres1.png"));
        QCOMPARE(readIconList().size(), 16);
    }

    // Without iconos.txt, saveCategoryIcon throws FileError naming the list by its backslash path.
    // The icon file is not written, so the list is checked before the picture is saved.
    void categoryIconWithoutListStoresNothing()
    {
        tk::Folder fx;
        QVERIFY(QFile::remove(fx.path("imagenes/iconos/iconos.txt")));
        QImage img(20, 20, QImage::Format_RGB32);
        try {
            saveCategoryIcon(img, QStringLiteral("Postres"));
            QFAIL("no error");
        } catch (const FileError& e) {
            QCOMPARE(e.text(), QStringLiteral("No se encuentra el archivo de la lista de iconos imagenes\\iconos\\iconos.txt"));
        }
        QVERIFY(!QFileInfo::exists(fx.path("imagenes/iconos/Postres.png")));
    }

    // readPicture throws FileError for a file that does not decode as a picture and for one of
    // 6000 x 10 pixels, naming the file without its folder. A 100 x 100 picture loads at its own
    // size.
    void readPictureRefusals()
    {
        tk::Folder fx;
        const QString text = tk::makeFile(fx, QStringLiteral("nota.png"), "esto no es una imagen");
        try {
            readPicture(text);
            QFAIL("no error");
        } catch (const FileError& e) {
            QCOMPARE(e.text(), QStringLiteral("El archivo \"nota.png\" no es una imagen que se pueda leer (use una imagen "
                                              "PNG o JPG); no se cargó."));
        }
        const QString huge = tk::makePicture(fx, QStringLiteral("enorme.png"), 6000, 10);
        try {
            readPicture(huge);
            QFAIL("no error");
        } catch (const FileError& e) {
            QCOMPARE(e.text(), QStringLiteral("La imagen \"enorme.png\" es demasiado grande (6000 x 10 pixels); no se cargó."));
        }
        QCOMPARE(readPicture(tk::makePicture(fx, QStringLiteral("ok.png"), 100, 100)).size(), QSize(100, 100));
    }

    // Quantities use a decimal comma. The stored column is the value as the database prints it
    // back, so "2" reads "2.0" and ",25" reads "0.25".
    void quantity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        QTest::newRow("0,5") << "0,5" << true << "0.5";
        QTest::newRow("2") << "2" << true << "2.0";
        QTest::newRow(",25") << ",25" << true << "0.25";
        QTest::newRow("1,2,3") << "1,2,3" << false << "";
        QTest::newRow(",") << "," << false << "";
        QTest::newRow("letters") << "dos" << false << "";
        QTest::newRow("negative") << "-1" << false << "";
    }
    // fx(true) loads the demo data, which holds the Gaseosa product and the queso ingredient. A
    // refused text throws ConversionError and leaves the number of recipe rows unchanged.
    void quantity()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        tk::Folder fx(true);
        const qint64 product = *productIdByName(QStringLiteral("Gaseosa"));
        const qint64 queso = *ingredientCodeByName(QStringLiteral("queso"));
        if (ok) {
            QCOMPARE(assignIngredient(product, queso, text), AssignResult::Assigned);
            // Stored as a real number (PostgreSQL's name for it: double precision).
            QCOMPARE(fx.rows(QStringLiteral("SELECT cantidad, %3(cantidad) FROM producto_has_ingredientes WHERE "
                                             "producto_idproducto = %1 AND ingredientes_codingrediente = %2")
                                 .arg(product)
                                 .arg(queso)
                                 .arg(fx.pg ? QStringLiteral("pg_typeof") : QStringLiteral("typeof"))),
                     (QList<QStringList>{{stored, fx.pg ? QStringLiteral("double precision") : QStringLiteral("real")}}));
        } else {
            const QString before = fx.value("SELECT COUNT(*) FROM producto_has_ingredientes");
            QVERIFY_THROWS_EXCEPTION(ConversionError, assignIngredient(product, queso, text));
            QCOMPARE(fx.value("SELECT COUNT(*) FROM producto_has_ingredientes"), before);
        }
    }

    // Assigning the same ingredient to the same product a second time reports AlreadyAssigned and
    // keeps the first quantity, 1.0. The same ingredient on another product is accepted.
    void assignTwiceAndToAnother()
    {
        tk::Folder fx(true);
        const qint64 gaseosa = *productIdByName(QStringLiteral("Gaseosa"));
        const qint64 jugo = *productIdByName(QStringLiteral("jugo de naranja"));
        const qint64 hielo = *ingredientCodeByName(QStringLiteral("Tomate"));
        QCOMPARE(assignIngredient(gaseosa, hielo, "1"), AssignResult::Assigned);
        QCOMPARE(assignIngredient(gaseosa, hielo, "2"), AssignResult::AlreadyAssigned);
        // An ingredient already in the recipe is reported before its quantity is read.
        QCOMPARE(assignIngredient(gaseosa, hielo, "1,2,3"), AssignResult::AlreadyAssigned);
        QCOMPARE(assignIngredient(jugo, hielo, "1"), AssignResult::Assigned);
        QCOMPARE(fx.value(QStringLiteral("SELECT cantidad FROM producto_has_ingredientes WHERE producto_idproducto = %1 "
                                         "AND ingredientes_codingrediente = %2")
                              .arg(gaseosa)
                              .arg(hielo)),
                 QStringLiteral("1.0"));
    }

    // A percent sign matches no name at all. The search is a case-insensitive part match: "PAN"
    // finds both names containing "Pan".
    void searchTakesWildcardsLiterally()
    {
        tk::Folder fx(true);
        QCOMPARE(searchIngredientNames(QStringLiteral("%")), QStringList());
        QCOMPARE(searchIngredientNames(QStringLiteral("PAN")), (QStringList{"Pan hamburguesa", "Pan perro"}));
    }

    // deleteAllProducts empties producto and producto_has_ventas but leaves every row of
    // producto_has_ingredientes in place.
    void deleteAllProductsKeepsRecipes()
    {
        tk::Folder fx(true);
        fx.exec("INSERT INTO producto_has_ventas VALUES ('1', 1, 2)");
        const QString recipes = fx.value("SELECT COUNT(*) FROM producto_has_ingredientes");
        deleteAllProducts();
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto_has_ventas"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto_has_ingredientes"), recipes);
    }

    // deleteProduct removes product 1's recipe rows but not its sale link, which still counts 1.
    // Deleting the same id again returns false.
    void deleteProductTakesItsRecipe()
    {
        tk::Folder fx(true);
        fx.exec("INSERT INTO producto_has_ventas VALUES ('1', 1, 2)");
        QVERIFY(deleteProduct(1));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto_has_ingredientes WHERE producto_idproducto = 1"),
                 QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto_has_ventas"), QStringLiteral("1"));
        QVERIFY(!deleteProduct(1));
    }
};

QTEST_MAIN(CatalogueOpsTest)
#include "tst_catalogue_ops.moc"
