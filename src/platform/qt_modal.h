/*
 * Declares the modal service that really runs the dialog it is given.
 */
#pragma once

#include "platform/services.h"

class QtModalShow : public ModalShow {
public:
    int exec(QDialog &dialog) override;
};
