/*
 * Declares the products work screen, which overrides only opening with a mode and title.
 */
#pragma once
#include "shell/workscreen.h"

class TFormSelecProductos : public TWorkScreen {
    Q_OBJECT
public:
    explicit TFormSelecProductos(QWidget* parent = nullptr);
    void OpenScreen(int mode, const QString& title) override;
};
