#pragma once
// A label that acts as a link: a hand pointer and the "hover" look while the
// pointer is over it, and a clicked() signal.
#include "shell/screens/gui.h"
#include <QLabel>

class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);
    bool hovered() const { return m_hovered; }
    // Switches the hover look (also what the pointer entering and leaving do).
    void setHovered(bool on);

Q_SIGNALS:
    void clicked();
    void entered();
    void left();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_hovered = false;
    bool m_pressed = false;
};
