#pragma once

#include <QComboBox>

// A combo box that offers a fixed list to choose from. A screen reader hears it by its
// accessible name (what it is for) with the chosen entry as its value; Qt's own interface
// names a plain combo box by its current text on this platform.
class ChoiceCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceCombo(QWidget *parent = nullptr);
};
