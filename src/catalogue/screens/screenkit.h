#pragma once
// Pieces of the catalogue's screens: picture boxes. The list screens' common
// parts (buttons, the list side, the edit panel) are in shell/listkit.h, and
// each screen's own list in TListScreen, shared with the ingredients screen.
#include "shell/screens/gui.h"
#include "shell/screens/listkit.h"

#include <QImage>
#include <QString>

class QLabel;
class QWidget;

namespace trv::cat {

// Picture boxes: 100 x 100, the picture stretched to fill.
QLabel* pictureBox(QWidget* parent, const QString& name);
void showImage(QLabel* box, const QImage& img);
// Shows the stored picture file; an empty box when it cannot be read.
void showStoredPicture(QLabel* box, const QString& stored);
void clearPicture(QLabel* box);

} // namespace trv::cat
