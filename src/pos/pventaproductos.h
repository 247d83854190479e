#pragma once
#include "shell/workscreen.h"

class Tpuntodeventaproductos : public TWorkScreen {
    Q_OBJECT
public:
    explicit Tpuntodeventaproductos(QWidget* parent = nullptr);
    void OpenScreen(int mode, const QString& title) override;
};
