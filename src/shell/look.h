#pragma once
#include "shell/gui.h"
class QApplication;
namespace trv {
// The one look of the program: Fusion, a warm palette and one style sheet.
void applyLook(QApplication& app);
} // namespace trv
