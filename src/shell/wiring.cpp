#include "shell/startup.h"
#include "shell/workscreen.h"

namespace trv {

void wireApplication()
{
    FrameActions& a = frameActions();
    Q_UNUSED(a);
}

} // namespace trv
