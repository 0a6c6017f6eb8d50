/*
 * Takes a save the user asked for from the choice of a name to the boxes that tell how it went.
 * chooseSaveName and mayReplaceExisting write nothing; their callers act on the answers before
 * they write, since writeFileOrWarn asks no question itself. It writes, then shows at most one box
 * about the outcome: a refusal or the notes.
 */
#include "ui/save_file.h"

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

void warnCopyPointerFailure(Messages &msgs, const CopyPointerFailure &failure)
{
    msgs.show(MsgKind::Warning,
              "   保存前の内容の場所を " + displayPath(failure.folder).toStdString()
                  + " に書き込めません。" + kLfCr + "   " + failure.reason + kLfCr
                  + "   保存が途中で終わったときは、保存前の内容が "
                  + displayPath(failure.copy).toStdString() + " に残ります。" + kLfCr
                  + "   このファイルをほかの名前（ハードリンク）で開いたときには、それを戻すかどう"
                    "か尋ねられません。           ",
              MsgButtons::Ok);
}

bool writeFileOrWarn(Platform &pf, const std::string &path, const TextLines &lines, LineEnds ends)
{
    std::string error;
    std::vector<std::string> notes;
    // Told during the save, before the file changes: after it the copy is gone anyway.
    pf.files.setCopyPointerWarning(
        [&pf](const CopyPointerFailure &failure) { warnCopyPointerFailure(pf.messages, failure); });
    const bool written = pf.files.writeLines(path, lines, error, ends, notes);
    // The lambda refers to the caller's pf, so it is taken out once the write returns and a later
    // save cannot call it.
    pf.files.setCopyPointerWarning(nullptr);
    if (!written) {
        warnCannotWrite(pf.messages, path, error);
        return false;
    }
    // Two notes make one box of three lines, the line naming the file first; a save without notes
    // shows nothing here.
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
    // A cancelled dialog gives an empty result without a message, since acceptSaveName is not
    // called for it.
    return chosen ? acceptSaveName(*chosen, pf.messages) : std::nullopt;
}

bool mayReplaceExisting(Platform &pf, const std::string &path)
{
    // A free name is answered before the box is reached; where the box is shown, every answer but
    // Yes means no.
    return !pf.files.exists(path)
           || pf.messages.show(MsgKind::Information,
                               askReplaceExisting(displayPath(path).toStdString()),
                               MsgButtons::YesNo)
                  == MsgAnswer::Yes;
}
