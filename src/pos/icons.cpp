/*
 * Turns stored picture paths into icons for list widgets and sets those widgets up as a wrapping
 * grid of fixed tiles. pictureIcon picks a reader format from the stored name, reads the file
 * resolved under the working folder, and frames the image centred on a transparent square at
 * kIconSide and at twice that. Any failure still yields a framed, empty square, with the reason
 * put into the optional error text. reportUnreadablePictures shows each distinct reason only once
 * per run, in one error dialog.
 */
#include "pos/icons.h"
#include "shell/dialogs.h"
#include "store/errors.h"
#include "store/paths.h"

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
    // The cell is 64 pixels wider and 52 taller than the icon, which leaves room for the caption
    // that wraps under it.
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

// Fits the image inside side×side keeping its shape and centres it: a 200×100 image at side 100
// becomes 100×50 and is drawn at (0,25), with transparent bands above and below. A null image
// gives a fully transparent square.
QPixmap framedAt(const QImage& img, int side)
{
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
        // The same pixmap is given for the selected state, so a selected tile shows the picture
        // itself rather than one derived from it.
        icon.addPixmap(canvas, QIcon::Normal);
        icon.addPixmap(canvas, QIcon::Selected);
    }
    return icon;
}

} // namespace

QIcon pictureIcon(const QString& stored, QString* error)
{
    // Only the last three characters choose the format, and the comparison is case-sensitive:
    // "a.jpg" reads as JPEG, but "a.JPG" or "a.jpeg" get an empty tile and no error text.
    const QString ext = stored.right(3);
    QByteArray format;
    if (ext == QLatin1String("jpg"))
        format = "jpeg";
    else if (ext == QLatin1String("png"))
        format = "png";
    else
        return framed(QImage());
    QImage img;
    // An Error thrown while resolving the path, or a failed read, only fills the error text; the
    // empty tile is returned either way.
    try {
        QImageReader reader(resolvePath(stored), format);
        if (!reader.read(&img) && error)
            *error = QStringLiteral("No se puede leer la imagen %1: %2").arg(stored, reader.errorString());
    } catch (const Error& e) {
        if (error)
            *error = e.text();
    }
    return framed(img);
}

void reportUnreadablePictures(const QStringList& errors)
{
    // The set lives for the whole run, so a picture that stays unreadable is reported only the
    // first time; repeats within one call also collapse.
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
