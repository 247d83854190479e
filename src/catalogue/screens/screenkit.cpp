/*
 * Builds the catalogue screens' fixed-size picture boxes and fills them. showStoredPicture
 * resolves the stored path, reads the file with its format taken from the content, and hands the
 * result to showImage or clearPicture. A blank name, an unreadable file or a thrown exception all
 * end in an empty box.
 */
#include "catalogue/screens/screenkit.h"
#include "store/paths.h"

#include <QImageReader>
#include <QLabel>

namespace trv::cat {

QLabel* pictureBox(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFixedSize(100, 100);
    l->setScaledContents(true);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void showImage(QLabel* box, const QImage& img)
{
    box->setPixmap(QPixmap::fromImage(img));
}

void showStoredPicture(QLabel* box, const QString& stored)
{
    QImage img;
    if (!stored.trimmed().isEmpty()) {
        try {
            QImageReader r(resolvePath(stored));
            r.setDecideFormatFromContent(true);
            const QSize s = r.size();
            // A picture is read only if its header reports it readable and neither side is over
            // 5000 pixels. For example, 6000 x 200 is skipped and the box is cleared.
            if (r.canRead() && !(s.isValid() && (s.width() > 5000 || s.height() > 5000)))
                img = r.read();
        } catch (const std::exception&) {
            img = QImage();
        }
    }
    if (img.isNull())
        clearPicture(box);
    else
        showImage(box, img);
}

void clearPicture(QLabel* box)
{
    box->clear();
}

} // namespace trv::cat
