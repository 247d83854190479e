/*
 * Shows a caught exception's message, read as UTF-8, in an error box.
 */
#include "shell/screens/guard.h"

namespace trv {

void showError(const std::exception& e)
{
    dialogs().Error(QString::fromUtf8(e.what()));
}

} // namespace trv
