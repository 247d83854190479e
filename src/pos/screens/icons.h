#pragma once
// Pictures of the sale screen's category list and of the product picker:
// 100 x 100 icons, read only for names ending exactly in "jpg" or "png".
#include "shell/screens/gui.h"
#include <QHash>
#include <QIcon>
#include <QStringList>

class QListWidget;

namespace trv {

inline constexpr int kIconSide = 100;

// Icon mode, 100 x 100 icons, read only, fixed grid.
void setupIconList(QListWidget* list);

// The icon of a picture file given by its stored name (relative to the
// working folder): scaled into 100 x 100 keeping its aspect. A name not
// ending in "jpg" or "png" (exact letter case) gives the empty icon; a file
// that cannot be read gives the empty icon and sets `error`. Each file is
// decoded once while its size and modification time stay the same.
QIcon pictureIcon(const QString& stored, QString* error);

// The icons of one listing: each stored name is looked at once however many
// rows name it; the errors are gathered for reportUnreadablePictures.
class PictureIcons {
public:
    QIcon icon(const QString& stored);
    const QStringList& errors() const { return m_errors; }

private:
    QHash<QString, QIcon> m_seen;
    QStringList m_errors;
};

// Forgets every decoded picture.
void clearPictureCache();

// Shows the unreadable pictures in one message, each text once per run.
void reportUnreadablePictures(const QStringList& errors);

} // namespace trv
