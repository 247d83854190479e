#pragma once
// Pieces shared by the catalogue's list screens: the list grid on the shared
// query Q1 / data source DSQ, icon buttons, picture boxes.
#include <QImage>
#include <QString>
#include <QStyle>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace trv::cat {

// A button that shows a picture from the style and its hint as tool tip.
QPushButton* iconButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap icon);
// A button with a caption and a hint.
QPushButton* textButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint);
// A label that names a control.
QLabel* fieldLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy);

// The list grid `DBG` bound to DSQ.
QTableView* listGrid(QWidget* parent, const QString& hint);

// Rebinds DSQ to Q1 and loads numbered query n into Q1.
void listNumbered(QTableView* grid, int n);
// Rebinds DSQ to Q1 and opens `sql` with its bound values in Q1.
void listQuery(QTableView* grid, const QString& sql, const QVariantList& params);
// Unbinds DSQ and closes Q1 (the end of the process).
void releaseList();

// The current row of Q1 (the list): whether there is one, and a column of it.
bool hasCurrentRow();
QVariant currentField(const QString& name);

// Picture boxes: 100 x 100, the picture stretched to fill.
QLabel* pictureBox(QWidget* parent, const QString& name);
void showImage(QLabel* box, const QImage& img);
// Shows the stored picture file; an empty box when it cannot be read.
void showStoredPicture(QLabel* box, const QString& stored);
void clearPicture(QLabel* box);

} // namespace trv::cat
