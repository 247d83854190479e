/*
 * Builds and caches the picture icons of the icon lists. pictureIcon maps the name's ending to an
 * image format and resolves the path. It then looks in a process-wide cache keyed by format and
 * path, and decodes again only when the file's size or modification time changed. decode reads the
 * file, and framed centres the scaled image on transparent squares of 100 and 200. PictureIcons
 * remembers the icons of one listing and gathers their errors. reportUnreadablePictures shows each
 * error text only once per run.
 */
#include "pos/screens/icons.h"
#include "shell/screens/dialogs.h"
#include "store/errors.h"
#include "store/paths.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSet>

namespace trv {

void setupIconList(QListWidget* list)
{
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(kIconSide, kIconSide));
    // With word wrap on, the extra 64 by 52 beyond the icon leaves room for the wrapped caption.
    list->setGridSize(QSize(kIconSide + 64, kIconSide + 52));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setWrapping(true);
    list->setWordWrap(true);
    list->setUniformItemSizes(false);
    list->setTextElideMode(Qt::ElideNone);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSpacing(6);
}

namespace {

QPixmap framedAt(const QImage& img, int side)
{
    // For example, a 400 x 200 image at side 100 scales to 100 x 50 and is drawn at (0, 25). A
    // null image leaves a fully transparent square.
    QPixmap canvas(side, side);
    canvas.fill(Qt::transparent);
    if (!img.isNull()) {
        const QImage scaled = img.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter p(&canvas);
        p.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    }
    return canvas;
}

// The picture at its size and at twice it, for the tiles that grow with the
// window on large screens.
QIcon framed(const QImage& img)
{
    QIcon icon;
    for (int side : {kIconSide, 2 * kIconSide}) {
        const QPixmap canvas = framedAt(img, side);
        // The Selected mode gets the same pixmap, so a selected tile shows the picture unchanged
        // instead of a variant made by the style.
        icon.addPixmap(canvas, QIcon::Normal);
        icon.addPixmap(canvas, QIcon::Selected);
    }
    return icon;
}

} // namespace

namespace {

// A decoded picture and what its file was when it was decoded.
struct CachedPicture {
    qint64 size = -1;
    QDateTime modified;
    QIcon icon;
    QString error;
};

// Pictures by resolved path; a few hundred icons of 100 x 100 at most.
QCache<QString, CachedPicture>& pictureCache()
{
    // Entries are inserted at the default cost of 1, so up to 400 pictures stay cached and the
    // least recently used ones are dropped.
    static QCache<QString, CachedPicture> cache(400);
    return cache;
}

QIcon decode(const QString& stored, const QString& path, const QByteArray& format, QString* error)
{
    QImage img;
    QImageReader reader(path, format);
    // On failure the image stays null, so framed returns the empty icon.
    if (!reader.read(&img) && error)
        *error = QStringLiteral("No se puede leer la imagen %1: %2").arg(stored, reader.errorString());
    return framed(img);
}

} // namespace

QIcon pictureIcon(const QString& stored, QString* error)
{
    // The check is case-sensitive: "a.JPG" and "a.jpeg" give the empty icon and set no error.
    const QString ext = stored.right(3);
    QByteArray format;
    if (ext == QLatin1String("jpg"))
        format = "jpeg";
    else if (ext == QLatin1String("png"))
        format = "png";
    else
        return framed(QImage());
    QString path;
    try {
        path = resolvePath(stored);
    } catch (const Error& e) {
        if (error)
            *error = e.text();
        return framed(QImage());
    }
    const QFileInfo info(path);
    // A missing file is cached as size -1 with a null time. That entry stays valid until the file
    // appears.
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const QString key = QString::fromLatin1(format) + QLatin1Char('|') + path;
    if (const CachedPicture* c = pictureCache().object(key); c && c->size == size && c->modified == modified) {
        // The stored error is repeated on every cache hit, so each listing still collects it.
        if (error && !c->error.isEmpty())
            *error = c->error;
        return c->icon;
    }
    auto* c = new CachedPicture{size, modified, QIcon(), QString()};
    c->icon = decode(stored, path, format, &c->error);
    if (error && !c->error.isEmpty())
        *error = c->error;
    // QCache takes ownership on insert and may delete the entry at once, so the icon is copied out
    // first.
    const QIcon icon = c->icon;
    pictureCache().insert(key, c);
    return icon;
}

void clearPictureCache()
{
    pictureCache().clear();
}

QIcon PictureIcons::icon(const QString& stored)
{
    // A name seen before in this listing returns its icon without adding its error again.
    if (const auto it = m_seen.constFind(stored); it != m_seen.constEnd())
        return it.value();
    QString error;
    const QIcon icon = pictureIcon(stored, &error);
    if (!error.isEmpty())
        m_errors << error;
    m_seen.insert(stored, icon);
    return icon;
}

void reportUnreadablePictures(const QStringList& errors)
{
    // This set lives for the whole process, so an error text shown once is never shown again by
    // later listings.
    static QSet<QString> shown;
    QStringList fresh;
    for (const QString& e : errors) {
        if (!shown.contains(e)) {
            shown.insert(e);
            fresh << e;
        }
    }
    if (!fresh.isEmpty())
        dialogs().Error(fresh.join(QLatin1Char('\n')));
}

} // namespace trv
