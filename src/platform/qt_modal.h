/*
 * Runs dialogs modally for callers that know only the DialogRunner interface.
 */
#pragma once

#include "platform/services.h"

class QtDialogRunner : public DialogRunner {
public:
    int exec(QDialog &dialog) override;
};
