#pragma once
#include "shell/workscreen.h"

class Tpuntodeventaproductos : public TWorkScreen {
    Q_OBJECT
public:
    explicit Tpuntodeventaproductos(QWidget* parent = nullptr);
    void OpenScreen(int mode, const QString& title) override;

    // Initialises the screen for a new sign-in and shows it.
    void StartSaleScreen(int tag, const QString& title);
    // Reloads the category pictures of LV1.
    void LoadCategoryIcons();

protected:
    void ShowAgain() override;
};
