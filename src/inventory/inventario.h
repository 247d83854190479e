/*
 * Ingredients work screen that is opened through OpenScreen with a mode and title.
 */
#pragma once
#include "shell/workscreen.h"

class TFinventario : public TWorkScreen {
    Q_OBJECT
public:
    explicit TFinventario(QWidget* parent = nullptr);
    void OpenScreen(int mode, const QString& title) override;
};
