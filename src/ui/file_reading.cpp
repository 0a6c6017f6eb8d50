#include "ui/file_reading.h"

#include <memory>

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
