/*
 * Keeps a label at a fixed height that holds either one line or the whole wrapped text, and
 * recomputes that height when the fold state, size, font or style changes. An event filter on the
 * label drives this: resizes and font or style changes refit the label, and while it is folded the
 * filter paints the first line itself instead of letting the label draw.
 */
#include "shell/screens/helpfold.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace trv {

HelpFold::HelpFold(QLabel* label, int foldedHeight, int unfoldedHeight, bool folded)
    : QObject(label), m_label(label), m_foldedHeight(foldedHeight), m_unfoldedHeight(unfoldedHeight), m_folded(folded)
{
    // The text never widens its window: it folds or wraps to the width given.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setMinimumWidth(1);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->installEventFilter(this);
    // Applies the initial state the same way a later switch does: wrap mode, height and repaint.
    setFolded(folded);
}

void HelpFold::setFolded(bool folded)
{
    m_folded = folded;
    m_label->setWordWrap(!folded);
    fit();
    m_label->update();
}

void HelpFold::fit()
{
    const QFontMetrics fm = m_label->fontMetrics();
    const int line = std::max(fm.lineSpacing(), 1);
    int height = 0;
    if (m_folded) {
        // At least one line plus two pixels, so a larger font never cuts the folded line.
        height = std::max(m_foldedHeight, line + 2);
    } else {
        const int width = std::max(m_label->contentsRect().width(), 1);
        // The text is measured inside a 100000-pixel-tall rectangle, so the measured height is not
        // limited by the rectangle.
        const int text = fm.boundingRect(QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::TextWordWrap, m_label->text()).height();
        height = std::max(m_unfoldedHeight, text + 2);
    }
    // The height is set only when it differs, because fit() also runs on the label's own Resize
    // events.
    if (m_label->minimumHeight() != height || m_label->maximumHeight() != height)
        m_label->setFixedHeight(height);
    // Whatever is left below the last whole line stays empty.
    const int rest = m_folded ? 0 : height % line;
    if (m_label->contentsMargins().bottom() != rest)
        m_label->setContentsMargins(0, 0, 0, rest);
}

void HelpFold::paintFolded()
{
    const QString text = m_label->text();
    const QString first = text.section(QLatin1Char('\n'), 0, 0);
    // An ellipsis is added whenever text follows the first line break, and the result is elided
    // again if it is wider than the label.
    const QString shown = first.size() < text.size() ? first + QStringLiteral("…") : first;
    QPainter p(m_label);
    const QRect r = m_label->contentsRect();
    p.setPen(m_label->palette().color(m_label->foregroundRole()));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, m_label->fontMetrics().elidedText(shown, Qt::ElideRight, r.width()));
}

bool HelpFold::eventFilter(QObject* o, QEvent* e)
{
    if (o != m_label)
        return false;
    switch (e->type()) {
    case QEvent::Paint:
        if (!m_folded)
            return false;
        paintFolded();
        // Returning true stops QLabel's own painting while the label is folded.
        return true;
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        fit();
        // Refits the label but still lets it handle the event.
        return false;
    default:
        return false;
    }
}

} // namespace trv
