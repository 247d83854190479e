#pragma once
#include "shell/screens/gui.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTextLayout;

namespace trv {

// The text of a message box: wrapped at the width it is given (at word
// boundaries, a word longer than a line wherever it must), one paragraph per
// line end of the text, never cut.
class MessageText : public QWidget {
    Q_OBJECT
public:
    explicit MessageText(const QString& text, QWidget* parent = nullptr);
    void setWrapWidth(int width);
    // The width of the longest paragraph on one line.
    int naturalWidth() const;
    // The lines as they show at the widget's present width.
    QStringList lines() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<QTextLayout*> layOut(int width, int* height = nullptr) const;
    QStringList m_paragraphs;
    int m_width = 300;
};

} // namespace trv
