#include "shell/startup.h"

namespace trv {

void wireApplication()
{
    wireShell();
    wirePos();
    wireCatalogue();
    wireInventory();
}

} // namespace trv
