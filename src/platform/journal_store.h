#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/journal_folder.h"
#include "platform/journal_writer.h"

// The crash journals as the main window uses them, over one folder: the journals that ended
// processes left there (JournalFolder) and this process's journal of its document, written on
// a thread of its own (JournalWriter). Each call is the one of the same name there.
class JournalStore {
public:
    // folder: where the journals live; empty: no journal is kept.
    explicit JournalStore(std::string folder) : m_folder(std::move(folder)), m_writer(m_folder) {}

    static std::string defaultFolder() { return JournalFolder::defaultPath(); }
    const std::string &folder() const { return m_folder.path(); }

    // ---- the journals other processes left
    std::vector<CrashJournal> crashJournalsFor(const journal::Header &file) const
    {
        return m_folder.crashJournalsFor(file);
    }
    std::vector<CrashJournal> orphans() const { return m_folder.orphans(); }
    void removeCrashJournal(const std::string &file) const { m_folder.removeCrashJournal(file); }

    // ---- this process's journal of its document
    void bind(const journal::Header &header) { m_writer.bind(header); }
    void unbind() { m_writer.unbind(); }
    void rebind(const journal::Header &header) { m_writer.rebind(header); }
    void append(const EditHistory::Change &change, const TextLines &doc, EditHistory::Place place)
    {
        m_writer.append(change, doc, place);
    }
    void takeOver(const CrashJournal &left, std::size_t from, std::size_t to)
    {
        m_writer.takeOver(left, from, to);
    }
    void flush() { m_writer.flush(); }
    std::string currentFile() { return m_writer.currentFile(); }
    void setFailureListener(std::function<void()> listener)
    {
        m_writer.setFailureListener(std::move(listener));
    }
    std::optional<JournalFailure> takeFailure() { return m_writer.takeFailure(); }

private:
    const JournalFolder m_folder;
    JournalWriter m_writer; // made from m_folder, so declared after it
};
