#pragma once

#include <string>
#include <vector>

#include <QString>

#include "core/messages.h"

// The text a message box draws: each LF CR pair (and a CR LF pair, a lone LF or a lone CR)
// becomes one line break; every other character, blanks included, stays as it is.
QString messageBoxText(const std::string &utf8);

// Draws every message of the program as a modal QMessageBox over the active window.
class QtMessages : public Messages {
public:
    MsgAnswer show(MsgKind kind, const std::string &text, MsgButtons buttons) override;
    int choose(MsgKind kind, const std::string &text, const std::vector<std::string> &labels,
               int enter, int escape) override;
};
