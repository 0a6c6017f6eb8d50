/*
 * Joins header names up to the first empty one, and looks for a dot anywhere in a path.
 */
#include "core/new_file.h"

std::string joinHeaderNames(const std::vector<std::string> &fields)
{
    std::string line;
    for (std::size_t k = 0; k < fields.size() && !fields[k].empty(); ++k) {
        if (k > 0)
            line += ',';
        line += fields[k];
    }
    return line;
}

bool pathHasNoDot(const std::string &path)
{
    return path.find('.') == std::string::npos;
}
