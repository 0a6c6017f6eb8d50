/*
 * Moves the settings between the file and the shared state. Both methods that write for a caller
 * read the file anew, change the parsed copy and hand the whole text back, and they give up when
 * that read yields nothing. readAtStart has to run before writeAtExit, which relies on the flag it
 * sets.
 */
#include "ui/settings_file.h"

#include "core/grid_widths.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/codec.h"

namespace {

std::string shown(const std::string &path)
{
    return displayPath(path).toStdString();
}

} // namespace

SettingsFile::SettingsFile(Platform &pf, DocumentState &st) : m_pf(pf), m_st(st) {}

void SettingsFile::readAtStart()
{
    const std::optional<IniFile> ini = read(true);
    m_unreadableAtStart = !ini;
    readSettings(ini.value_or(IniFile()), m_st);
}

void SettingsFile::readRememberedWidths()
{
    readResumeSlots(read(false).value_or(IniFile()), m_st);
}

void SettingsFile::rememberWidths(const std::string &path, const std::vector<int> &widths)
{
    std::optional<IniFile> ini = read(true);
    if (!ini)
        return;
    storeWidths(*ini, path, widths);
    write(*ini);
}

void SettingsFile::writeAtExit(const std::string &path,
                               const std::optional<std::vector<int>> &gridWidths)
{
    // After a failed start the file is not even read here, so the warning shown then does not come
    // a second time.
    std::optional<IniFile> ini = m_unreadableAtStart ? std::nullopt : read(true);
    if (!ini)
        return;
    if (m_st.gridSavesWidthsAtExit && !path.empty() && gridWidths)
        storeWidths(*ini, path, *gridWidths);
    writeSettings(*ini, m_st);
    write(*ini);
}

void SettingsFile::storeWidths(IniFile &ini, const std::string &path,
                               const std::vector<int> &widths)
{
    // The slots in the state may be older than the file. Read from ini first, they are what the
    // file holds now when the new entry joins them; without this writeResumeSlots would put the
    // older ones back.
    readResumeSlots(ini, m_st);
    storeResumeSlot(m_st, path, formatWidths(widths));
    writeResumeSlots(ini, m_st);
}

void SettingsFile::write(const IniFile &ini)
{
    std::string error;
    if (!m_pf.settings.write(ini.serialize(), error))
        m_pf.messages.show(MsgKind::Warning,
                           shown(m_pf.settings.path()) + " に書き込めません" + kLfCr + error,
                           MsgButtons::Abort);
}

std::optional<IniFile> SettingsFile::read(bool warn)
{
    const SettingsText text = m_pf.settings.read();
    // Every state but Unreadable gives an IniFile, so an empty result means the one case in which
    // a caller must not write.
    if (text.state != SettingsText::State::Unreadable)
        return IniFile::parse(text.bytes);
    if (warn)
        m_pf.messages.show(MsgKind::Warning,
                           shown(m_pf.settings.path()) + " を読み込めません" + kLfCr + text.error,
                           MsgButtons::Abort);
    return std::nullopt;
}
