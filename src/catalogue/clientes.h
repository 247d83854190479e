/*
 * Declares a client work screen that overrides only opening with a title.
 */
#pragma once
#include "shell/workscreen.h"

class TFormClientes : public TWorkScreen {
    Q_OBJECT
public:
    explicit TFormClientes(QWidget* parent = nullptr);
    void OpenScreen(int mode, const QString& title) override;
};
