#pragma once

#include <optional>
#include <string>

#include "platform/services.h"

class QWidget;

// The refusal of a file that could not be written: its path and the system's reason.
void warnCannotWrite(Messages &msgs, const std::string &path, const std::string &error);

// The warning of a save in place whose copy of the old content the file's other names cannot
// find (its pointer could not be left): the folder, the reason and where the copy lies.
void warnCopyPointerFailure(Messages &msgs, const CopyPointerFailure &failure);

// Writes lines to path for a command of the user. A file that cannot be written is reported
// with its path and the system's reason (false); a save that succeeded but could not keep
// everything the file was, or cannot promise to survive a power loss, is told as a warning.
// A save in place of a file with several names whose copy of the old content could not be
// pointed to is told before the file changes (warnCopyPointerFailure), and goes on.
bool writeFileOrWarn(Platform &pf, const std::string &path, const TextLines &lines,
                     LineEnds ends = LineEnd::CrLf);

// The name a save under a name the user chooses writes to: the file dialog titled title,
// proposing proposed (a path: the dialog opens in its folder with its name filled in; empty:
// no name), then the checks of the name (acceptSaveName). Empty when the dialog was
// cancelled or a refusal was shown. It does not ask about an existing file: see
// mayReplaceExisting.
std::optional<std::string> chooseSaveName(Platform &pf, QWidget *parent, const std::string &title,
                                          const std::string &proposed = std::string());

// Whether a file the user named may be written: true when nothing of that name exists, or
// when the user answers はい to "PATH は既に存在します。置き換えますか。" (askReplaceExisting).
// Every write to a name the user chose asks it before it writes, after the checks of the
// name; a save over the document's own file has its own questions instead.
bool mayReplaceExisting(Platform &pf, const std::string &path);
