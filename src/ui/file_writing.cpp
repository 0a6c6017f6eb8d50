/*
 * Takes a save from the choice of a name to the written file, telling the user of problems in
 * message boxes. The functions keep no state, and writeFileOrWarn replaces without asking, so a
 * caller that wants the question calls mayReplaceExisting first.
 */
#include "ui/file_writing.h"

#include <vector>

#include "platform/codec.h"
#include "ui/path_check.h"
#include "ui/texts.h"

void warnCannotWrite(Messages &msgs, const std::string &path, const std::string &error)
{
    msgs.show(MsgKind::Warning,
              "   " + displayPath(path).toStdString() + " に書き込めません。" + kLfCr + "   "
                  + error + "           ",
              MsgButtons::Abort);
}

bool writeFileOrWarn(Platform &pf, const std::string &path, const TextLines &lines, LineEnds ends)
{
    std::string error;
    std::vector<std::string> notes;
    if (!pf.files.writeLines(path, lines, error, ends, notes)) {
        warnCannotWrite(pf.messages, path, error);
        return false;
    }
    // Notes do not make the save a failure: they are shown and the result is still true.
    if (!notes.empty()) {
        std::string text = "   " + displayPath(path).toStdString() + " に保存しました。";
        for (const std::string &note : notes)
            text += kLfCr + std::string("   ") + note;
        pf.messages.show(MsgKind::Warning, text + "           ", MsgButtons::Ok);
    }
    return true;
}

std::optional<std::string> chooseSaveName(Platform &pf, QWidget *parent, const std::string &title,
                                          const std::string &proposed)
{
    const std::optional<std::string> chosen = pf.dialogs.saveFile(parent, title, proposed);
    // The name returned can differ from the one chosen ("data" may become "data.CSV"), so an
    // existence check belongs on the result. Empty also when the dialog gave no name.
    return chosen ? acceptSaveName(*chosen, pf.messages) : std::nullopt;
}

bool mayReplaceExisting(Platform &pf, const std::string &path)
{
    // A path not yet there is accepted without a question; any answer but Yes refuses.
    return !pf.files.exists(path)
           || pf.messages.show(MsgKind::Information,
                               askReplaceExisting(displayPath(path).toStdString()),
                               MsgButtons::YesNo)
                  == MsgAnswer::Yes;
}
