#pragma once
// A small set of stored orders on the demo catalogue: order 5 of client Laura
// Gómez with two hamburgers and one custom pizza kept as "07", order 6 of
// Andrés Pérez with three sodas and a tax with decimals, order 8 of the
// generic client "0" whose row does not exist, sold by a user since deleted.
#include "domainkit.h"

namespace ok {

inline void addOrders(tk::Folder& fx)
{
    fx.exec(QStringLiteral(
        "INSERT INTO usuario VALUES (1, 'Ana Cajera', 'ana', '', 'Administrador');"
        "UPDATE cliente SET ultima = '2026-03-02' WHERE cedula = '1020304050';"
        "INSERT INTO productotemp VALUES (7, 0, 'Pizza mitad y mitad', 15000);"
        "INSERT INTO proingtemp VALUES (7, 8, 0.5);"
        "INSERT INTO proingtemp VALUES (7, 3, 2);"
        "INSERT INTO ventas VALUES (5, 1, '1020304050', '2026-03-02', '10:15:00', 0, 32000, 26880.0, 5120.0, 'Efectivo', 35000, 3000);"
        "INSERT INTO producto_has_ventas VALUES ('1', 5, 2);"
        "INSERT INTO producto_has_ventas VALUES ('999', 5, 4);"
        "INSERT INTO producto_has_ventas VALUES ('07', 5, 1);"
        "INSERT INTO ventas VALUES (6, 1, '79555123', '2026-03-03', '18:40:05', 0, 1234, 1036.56, 197.44, 'Credito', 1234, 0);"
        "INSERT INTO producto_has_ventas VALUES ('8', 6, 3);"
        "INSERT INTO ventas VALUES (8, 2, '0', '2026-03-02', '20:00:00', 0, 9000, 7560.0, 1440.0, 'Efectivo', 10000, 1000);"
        "INSERT INTO producto_has_ventas VALUES ('4', 8, 1);"));
}

// Stock of an ingredient by code, as text.
inline QString stock(tk::Folder& fx, int code)
{
    return fx.value(QStringLiteral("SELECT cantidad FROM ingredientes WHERE codingrediente = %1").arg(code));
}

} // namespace ok
