#include "core/history.h"

#include <algorithm>

namespace {

bool sameIgnoringAsciiCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

void HistoryPromote(DocumentState &st, int k)
{
    if (k < 1 || k > DocumentState::kHistorySlots)
        return;
    std::string top = st.OpenFileNames[k];
    for (int s = k; s > 1; --s)
        st.OpenFileNames[s] = st.OpenFileNames[s - 1];
    st.OpenFileNames[1] = top;
}

void HistoryAdd(DocumentState &st, const std::string &path)
{
    for (int k = 1; k <= DocumentState::kHistorySlots; ++k) {
        if (sameIgnoringAsciiCase(st.OpenFileNames[k], path)) {
            HistoryPromote(st, k);
            return;
        }
    }
    for (int s = DocumentState::kHistorySlots; s > 1; --s)
        st.OpenFileNames[s] = st.OpenFileNames[s - 1];
    st.OpenFileNames[1] = path;
}

void HistoryTrim(DocumentState &st)
{
    // A count read from a hand-edited settings file never reaches past the nine slots.
    int keep = std::clamp<int>(st.HistoryMax, 0, DocumentState::kHistorySlots);
    for (int s = DocumentState::kHistorySlots; s > keep; --s)
        st.OpenFileNames[s] = "none";
}
