#pragma once
// The progress window shown while a sale is registered.
#include "shell/screens/gui.h"
#include <QDialog>

class QProgressBar;

class TFprogreso : public QDialog {
    Q_OBJECT
public:
    explicit TFprogreso(QWidget* parent = nullptr);
    // Shows the window with the bar at 0 of `maximum`.
    void Start(int maximum);
    void Step();
    // Closes the window and puts the bar back to 0.
    void Finish();

    QProgressBar* barpro;
};
