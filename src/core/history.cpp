#include "core/history.h"

#include <algorithm>

void promoteInHistory(DocumentState &st, int k)
{
    if (k < 1 || k > DocumentState::kHistorySlots)
        return;
    std::string top = st.recentFiles[k];
    for (int s = k; s > 1; --s)
        st.recentFiles[s] = st.recentFiles[s - 1];
    st.recentFiles[1] = top;
}

void addToHistory(DocumentState &st, const std::string &path)
{
    // Paths are compared byte for byte: Linux file names differ by letter case, and an entry
    // standing for two files would reopen the wrong one.
    for (int k = 1; k <= DocumentState::kHistorySlots; ++k) {
        if (st.recentFiles[k] == path) {
            promoteInHistory(st, k);
            return;
        }
    }
    for (int s = DocumentState::kHistorySlots; s > 1; --s)
        st.recentFiles[s] = st.recentFiles[s - 1];
    st.recentFiles[1] = path;
}

void trimHistory(DocumentState &st)
{
    // A count read from a hand-edited settings file never reaches past the nine slots.
    int keep = std::clamp<int>(st.recentFilesShown, 0, DocumentState::kHistorySlots);
    for (int s = DocumentState::kHistorySlots; s > keep; --s)
        st.recentFiles[s] = "none";
}
