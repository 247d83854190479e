#pragma once
// The remaining-stock window: after a sale, the stock left of every
// ingredient the sale consumed. Its list lives as long as the program and is
// emptied only by "Cerrar".
#include "shell/screens/gui.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class TNotificar : public QDialog {
    Q_OBJECT
public:
    explicit TNotificar(QWidget* parent = nullptr);

    // Notes the stock left of ingredient `name` (exact name): the line of that
    // name is updated, or a line is appended.
    void NoteRemaining(const QString& name, double quantity);
    // Shows the window modally with its lines, each in the stock colour of
    // the ingredients screen for the thresholds the settings file has now.
    void ShowRemaining();
    // "Cerrar": closes the window and empties the list.
    void CloseAndClear();

    QTableWidget* SG1;
    QPushButton* BGRAButton1;
    QLabel* LeyendaAdvertencia;
    QLabel* LeyendaAlerta;

private:
    // Colours the lines and writes the legend with the present thresholds.
    void colourLines();
};
