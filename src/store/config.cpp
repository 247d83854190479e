#include "store/config.h"
#include "store/settings.h"

#include <QFile>

namespace trv {

Config configFromBytes(const QByteArray& content, bool exists)
{
    auto read = [&content](const char* section, const char* key) {
        return iniValue(content, QString::fromLatin1(section), QString::fromLatin1(key));
    };
    auto yes = [&read](const char* section, const char* key) { return read(section, key) == QLatin1String("SI"); };

    Config c;
    c.exists = exists;
    c.client = read("general", "cliente");
    c.askPrint = yes("general", "impresion");
    c.icons = read("general", "icono");

    c.prefix = read("facturacion", "pre");
    c.start = read("facturacion", "de");
    c.end = read("facturacion", "hasta");
    c.digits = read("facturacion", "digitos");
    c.regime = read("facturacion", "regimen");
    c.fontSize = read("facturacion", "tamletra");

    c.inventoryState = read("inventario", "controlinv");
    c.periodDate = read("inventario", "fechainv");
    c.showRemaining = yes("inventario", "mostraring");

    c.warningMax = read("advertencia", "maximo");
    c.warningMin = read("advertencia", "minimo");
    c.alertMax = read("alerta", "max");

    c.birthdays.always = yes("cumple", "siempre");
    c.birthdays.day = yes("cumple", "dia");
    c.birthdays.week = yes("cumple", "semana");
    c.birthdays.month = yes("cumple", "mes");
    c.birthdays.once = yes("cumple", "unasolavez");
    c.birthdays.lastDay = read("cumple", "fechadia");
    c.birthdays.weekDue = read("cumple", "fechasemana");
    c.birthdays.lastMonth = read("cumple", "fechames");

    c.backupsKept = read("respaldos", "cantidad");
    c.tutorial = read("tooltip", "Activo");
    return c;
}

Config readConfig()
{
    bool exists = false;
    const QByteArray content = iniFileBytes(iniPath(), &exists);
    return configFromBytes(content, exists);
}

} // namespace trv
