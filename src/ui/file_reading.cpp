#include "ui/file_reading.h"

#include <memory>
#include <optional>

#include "platform/codec.h"

namespace {

template <class Lines>
LoadOutcome readChecked(Platform &pf, const std::string &path, ReadingMode mode, Lines &lines,
                        LoadRecord *record, const LoadOptions &options)
{
    std::string error;
    LoadOutcome r = LoadOutcome::ReadError;
    if (std::unique_ptr<ReadableFile> file = pf.files.openRead(path, error)) {
        r = record ? loadCheck(*file, lines, mode, pf.messages, *record, options)
                   : loadCheck(*file, lines, mode, pf.messages, options);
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

} // namespace

void offerInterruptedSave(Platform &pf, const std::string &path)
{
    const std::optional<std::string> copy = pf.files.interruptedSaveCopy(path);
    if (!copy)
        return;
    const std::string shown = displayPath(path).toStdString();
    const MsgAnswer answer = pf.messages.show(
        MsgKind::Information,
        "   " + shown + " の前回の保存は途中で終わっています。" + kLfCr + "   保存前の内容が "
            + displayPath(*copy).toStdString() + " に残っています。" + kLfCr
            + "   保存前の内容に戻しますか。           ",
        MsgButtons::YesNo);
    if (answer != MsgAnswer::Yes) {
        pf.files.discardInterruptedSave(*copy);
        return;
    }
    std::string error;
    if (!pf.files.restoreInterruptedSave(path, *copy, error))
        pf.messages.show(MsgKind::Warning,
                         "   " + shown + " に書き込めません。" + kLfCr + "   " + error
                             + "           ",
                         MsgButtons::Abort);
}

LoadOutcome readCheckedFile(Platform &pf, const std::string &path, ReadingMode mode,
                            TextLines &lines, LoadRecord *record, const LoadOptions &options)
{
    return readChecked(pf, path, mode, lines, record, options);
}

LoadOutcome readCheckedFile(Platform &pf, const std::string &path, ReadingMode mode,
                            std::vector<std::string> &lines, LoadRecord *record,
                            const LoadOptions &options)
{
    return readChecked(pf, path, mode, lines, record, options);
}
