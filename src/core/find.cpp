#include "core/find.h"

#include <cstring>

int findLine(const std::vector<std::string> &lines, int from, std::string_view text)
{
    if (text.empty())
        return -1;
    const int count = static_cast<int>(lines.size());
    for (int i = from < 0 ? 0 : from; i < count; ++i) {
        const std::string &line = lines[i];
        // glibc's memmem is linear in the line's length whatever the bytes, which keeps the
        // largest document well inside one frame.
        if (line.size() >= text.size()
            && ::memmem(line.data(), line.size(), text.data(), text.size()) != nullptr)
            return i;
    }
    return -1;
}

void pushRecent(std::array<std::string, 4> &history, const std::string &text)
{
    history[3] = std::move(history[2]);
    history[2] = std::move(history[1]);
    history[1] = text;
}

std::optional<int> jumpLine(long n, int lineCount)
{
    if (n < 0 || lineCount <= 0)
        return std::nullopt;
    return n > lineCount - 1 ? lineCount - 1 : static_cast<int>(n);
}
