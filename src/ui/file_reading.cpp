#include "ui/file_reading.h"

#include <memory>
#include <optional>

#include "core/encoding_guess.h"
#include "platform/codec.h"
#include "ui/save_file.h"

namespace {

// As much as the first read of the load: what the look at the encoding sees.
constexpr std::size_t kPeekBytes = std::size_t{64} * 1024;

// A file that seems to be in another encoding is named first; false when the user would
// rather not open it.
bool openAnyway(Platform &pf, const PeekedSource &peeked)
{
    if (peeked.failed())
        return true; // the read error is reported by the load
    const OtherEncoding other = guessOtherEncoding(peeked.head(), peeked.whole());
    return other == OtherEncoding::None
           || pf.messages.show(MsgKind::Warning, otherEncodingQuestion(other),
                               MsgButtons::YesNoDefaultNo)
                  == MsgAnswer::Yes;
}

} // namespace

void offerInterruptedSave(Platform &pf, const std::string &path)
{
    const std::optional<std::string> copy = pf.files.interruptedSaveCopy(path);
    if (!copy)
        return;
    const bool cut = pf.files.interruptedFileState(*copy) == InterruptedFile::Cut;
    const std::string shown = displayPath(path).toStdString();
    const MsgAnswer answer = pf.messages.show(
        MsgKind::Information,
        "   " + shown + " の前回の保存は途中で終わっています。" + kLfCr
            + (cut ? kInterruptedFileCut : kInterruptedFileUnknown) + kLfCr + "   保存前の内容が "
            + displayPath(*copy).toStdString() + " に残っています。" + kLfCr
            + kInterruptedRestoreQuestion,
        MsgButtons::YesNoCancel);
    switch (answer) {
    case MsgAnswer::Yes: {
        std::string error;
        if (!pf.files.restoreInterruptedSave(path, *copy, error))
            warnCannotWrite(pf.messages, path, error);
        return;
    }
    case MsgAnswer::No:
        // The copy may be the only whole content left: it goes only when the user says so
        // twice, Enter keeping it.
        if (pf.messages.show(MsgKind::Warning,
                             std::string(cut ? kDiscardCutFile : kDiscardUnknownFile) + kLfCr
                                 + kDiscardCopyQuestion,
                             MsgButtons::YesNoDefaultNo)
            == MsgAnswer::Yes)
            pf.files.discardInterruptedSave(*copy);
        return;
    default:
        return; // Esc and the close box: asked again at the next opening
    }
}

LoadOutcome readCheckedFile(Platform &pf, const std::string &path, ReadingMode mode,
                            TextLines &lines, LoadRecord *record, const LoadOptions &options)
{
    std::string error;
    LoadOutcome r = LoadOutcome::ReadError;
    if (std::unique_ptr<ReadableFile> file = pf.files.openRead(path, error)) {
        PeekedSource peeked(*file, kPeekBytes);
        // Declined, the file is left unread, as one that cannot be read is.
        if (!openAnyway(pf, peeked))
            return LoadOutcome::ReadError;
        r = record ? loadCheck(peeked, lines, mode, pf.messages, *record, options)
                   : loadCheck(peeked, lines, mode, pf.messages, options);
        if (r == LoadOutcome::ReadError)
            error = file->errorText();
    }
    if (r == LoadOutcome::ReadError)
        pf.messages.show(MsgKind::Warning,
                         "   " + displayPath(path).toStdString() + " を読み込めません。" + kLfCr
                             + "   " + error + "           ",
                         MsgButtons::Abort);
    return r;
}
