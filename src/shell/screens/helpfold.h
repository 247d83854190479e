#pragma once
// A help text that folds to its first line and unfolds to the whole text
// (the window's click handler switches it). Folded, it shows one line that
// ends in "…" when there is more; unfolded, every line, wrapped to the
// width. The heights are those the window gives for the normal font; a
// larger font (the cashier's windows on large screens) gets the room its
// lines need, and only whole lines ever show.
#include "shell/screens/gui.h"
#include <QObject>

class QLabel;

namespace trv {

class HelpFold : public QObject {
public:
    HelpFold(QLabel* label, int foldedHeight, int unfoldedHeight, bool folded);

    void setFolded(bool folded);
    bool folded() const { return m_folded; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fit();
    void paintFolded();

    QLabel* m_label;
    int m_foldedHeight;
    int m_unfoldedHeight;
    bool m_folded;
};

} // namespace trv
