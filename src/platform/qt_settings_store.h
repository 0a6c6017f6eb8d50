#pragma once

#include <string>

#include "platform/services.h"

// The settings file beside the program (the program's name with the extension ".INI"), or,
// when the program's folder is not writable (an installed program), the same name under
// $XDG_CONFIG_HOME/celdo/ (~/.config/celdo/ by default). The place is chosen once, when the
// store is made.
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
