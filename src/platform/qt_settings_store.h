#pragma once

#include <string>

#include "platform/services.h"

// The settings file beside the program (the program's name with the extension ".INI"), or the
// same name under $XDG_CONFIG_HOME/celdo/ (~/.config/celdo/ by default) for an installed
// program (its folder is a "bin" beside the "share/celdo" that holds its help) and for a
// program whose folder is not writable. The place is chosen once, when the store is made.
// The running program's file as the kernel names it (/proc/self/exe), byte for byte whatever
// its folder names are; fallback where there is no /proc.
std::string runningProgramPath(const std::string &fallback);

class QtSettingsStore : public SettingsStore {
public:
    // programPath: the program file as the operating system's bytes.
    explicit QtSettingsStore(const std::string &programPath);

    std::string path() const override { return m_path; }
    SettingsText read() override;
    bool write(const std::string &bytes, std::string &error) override;

private:
    std::string m_path;
    // The folder to create before a write, when the file lies in the user's config folder.
    std::string m_createFolder;
};
