/*
 * A progress window with one bar. Start sets the range, puts the bar at 0 and shows the window.
 * Each Step adds one. Finish hides the window and resets the bar.
 */
#include "pos/screens/uprogresos.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

TFprogreso::TFprogreso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TFprogreso"));
    setWindowTitle(QStringLiteral("PROGRESO"));
    barpro = new QProgressBar(this);
    barpro->setObjectName(QStringLiteral("barpro"));
    barpro->setMinimumWidth(320);
    auto* v = new QVBoxLayout(this);
    v->addWidget(barpro);
}

void TFprogreso::Start(int maximum)
{
    // qMax turns a negative maximum into 0. In Qt, a range of 0 to 0 shows a busy indicator
    // instead of a filling bar.
    barpro->setRange(0, qMax(0, maximum));
    barpro->setValue(0);
    show();
    raise();
}

void TFprogreso::Step()
{
    barpro->setValue(barpro->value() + 1);
}

void TFprogreso::Finish()
{
    hide();
    barpro->setValue(0);
}
