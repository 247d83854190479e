/*
 * Declares the categories work screen, a TWorkScreen opened with a title.
 */
#pragma once
#include "shell/workscreen.h"

class TCategorias : public TWorkScreen {
    Q_OBJECT
public:
    explicit TCategorias(QWidget* parent = nullptr);
    void OpenScreen(int mode, const QString& title) override;
};
