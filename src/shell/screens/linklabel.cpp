/*
 * Gives a label link behaviour. Entering and leaving switch the hover property, the cursor and the
 * style. A release counts as a click only when the left button was pressed on the label and
 * released inside it.
 */
#include "shell/screens/linklabel.h"

#include <QMouseEvent>
#include <QStyle>

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setProperty("link", true);
    setProperty("hover", false);
    setFocusPolicy(Qt::NoFocus);
}

void TLinkLabel::setHovered(bool on)
{
    m_hovered = on;
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    setProperty("hover", on);
    // The style sheet's [hover="true"] rule applies on the next polish.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void TLinkLabel::enterEvent(QEnterEvent* e)
{
    QLabel::enterEvent(e);
    setHovered(true);
    emit entered();
}

void TLinkLabel::leaveEvent(QEvent* e)
{
    QLabel::leaveEvent(e);
    setHovered(false);
    emit left();
}

void TLinkLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(e);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // A right click, or a left press released outside the label, emits nothing.
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(e);
    if (click)
        emit clicked();
}
