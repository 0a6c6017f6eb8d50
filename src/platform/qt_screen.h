/*
 * Declares the screen service that answers from Qt's primary screen.
 */
#pragma once

#include "platform/services.h"

class QtScreenInfo : public ScreenInfo {
public:
    QSize size() const override;
    QRect available() const override;
};
