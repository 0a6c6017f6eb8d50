#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/document_state.h"
#include "core/ini_file.h"
#include "platform/services.h"

// The settings file as the main window uses it: read once at start into the shared state,
// its remembered grid widths read anew before each use and stored on request, and every
// setting written back in one write at the end. A file that is there but could not be read at
// start is never written: the program runs on the defaults and the user's file stays as it is.
// A failed read or write names the file and the system's reason.
class SettingsFile {
public:
    SettingsFile(Platform &pf, DocumentState &st);

    // Every setting into the state, the defaults for what is missing or unreadable; a file
    // that cannot be read is warned about.
    void readAtStart();
    // The remembered widths of the file as it stands into the working copies; nothing is
    // warned here, a file that cannot be read leaves them empty.
    void readRememberedWidths();
    // The grid's widths for the file at path into slot 1 of the remembered widths, written at
    // once.
    void rememberWidths(const std::string &path, const std::vector<int> &widths);
    // The end of the program: the file read anew so that every line the program does not own
    // survives, the grid's widths for the file at path when given (and kept at the end by the
    // user's choice), then every setting of the state in one write.
    void writeAtExit(const std::string &path, const std::optional<std::vector<int>> &gridWidths);

private:
    // The file as it stands; nothing when it is there but cannot be read (warned when warn
    // is set), so that it is never replaced by the program's own keys.
    std::optional<IniFile> read(bool warn);
    // The whole file at once.
    void write(const IniFile &ini);
    // The widths for the file at path into slot 1 of the remembered-width sections of ini.
    void storeWidths(IniFile &ini, const std::string &path, const std::vector<int> &widths);

    Platform m_pf;
    DocumentState &m_st;
    bool m_unreadableAtStart = false;
};
