#include "ui/file_writing.h"

#include <vector>

#include "platform/codec.h"

bool writeFileTold(Platform &pf, const std::string &path, const TextLines &lines, LineEnd ends)
{
    const std::string shown = displayPath(path).toStdString();
    std::string error;
    std::vector<std::string> notes;
    if (!pf.files.writeLines(path, lines, error, ends, notes)) {
        pf.messages.show(MsgKind::Warning,
                         "   " + shown + " に書き込めません。" + kLfCr + "   " + error
                             + "           ",
                         MsgButtons::Abort);
        return false;
    }
    if (!notes.empty()) {
        std::string text = "   " + shown + " に保存しました。";
        for (const std::string &note : notes)
            text += kLfCr + std::string("   ") + note;
        pf.messages.show(MsgKind::Warning, text + "           ", MsgButtons::Ok);
    }
    return true;
}
