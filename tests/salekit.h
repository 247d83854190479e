#pragma once
// The sale screen as a signed-in cashier first sees it: started as a sign-in
// starts it, by the administrator "admin" unless a test has signed in
// someone else.
#include "pos/screens/pventaproductos.h"
#include "testkit.h"

namespace tk {

inline Tpuntodeventaproductos* openSale()
{
    if (trv::CurrentUser.login.isEmpty())
        trv::CurrentUser = {QStringLiteral("admin"), QStringLiteral("Administrador"), QStringLiteral("1")};
    auto* s = trv::win<Tpuntodeventaproductos>();
    s->StartSaleScreen(1, QStringLiteral("Trivanta v1.1 - Punto de venta"));
    return s;
}

} // namespace tk
