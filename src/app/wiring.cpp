#include "app/startup.h"

namespace trv {

void wireApplication()
{
    wireShell();
    wirePos();
    wireCatalogue();
    wireInventory();
    wirePeriphery();
}

} // namespace trv
