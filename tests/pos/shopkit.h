#pragma once
// A small shop for the tests of placing orders. Ingredients: 1 Pan (3),
// 2 Carne (10), 3 Salsa (100). Products: 1 Perro (2 Pan, 1 Carne),
// 2 Hamburguesa (2 Pan, 1.5 Salsa), 3 Agua (no recipe). User 1 "Ana Cajera",
// client "123" Luis Mora, the order counter at 0. In a folder on SQLite
// (Folder) or on PostgreSQL (PgFolder, pgkit.h).
#include "domainkit.h"

namespace tk {

template <class Shop>
inline void smallShop(Shop& fx)
{
    fx.exec(QStringLiteral(
        "INSERT INTO ingredientes VALUES (1, 'Pan', 3, '2026-01-01', '2027-01-01', 'Unidad');"
        "INSERT INTO ingredientes VALUES (2, 'Carne', 10, '2026-01-01', '2027-01-01', 'Unidad');"
        "INSERT INTO ingredientes VALUES (3, 'Salsa', 100, '2026-01-01', '2027-01-01', 'CC');"
        "INSERT INTO categoria VALUES (1, 'Comidas', 'x.jpg', '');"
        "INSERT INTO producto VALUES (1, 1, 'Perro', 5000, '', '111');"
        "INSERT INTO producto VALUES (2, 1, 'Hamburguesa', 7000, '', '222');"
        "INSERT INTO producto VALUES (3, 1, 'Agua', 2000, '', '333');"
        "INSERT INTO producto_has_ingredientes VALUES (1, 1, 2);"
        "INSERT INTO producto_has_ingredientes VALUES (1, 2, 1);"
        "INSERT INTO producto_has_ingredientes VALUES (2, 1, 2);"
        "INSERT INTO producto_has_ingredientes VALUES (2, 3, 1.5);"
        "INSERT INTO usuario VALUES (1, 'Ana Cajera', 'ana', '', 'Empleado');"
        "INSERT INTO cliente VALUES ('123', 'Luis', 'Mora', '555', 'Calle 1', NULL, '', '');"
        "INSERT INTO consecutivo VALUES (0);"));
}

} // namespace tk
