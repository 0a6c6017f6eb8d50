#pragma once

#include <string>
#include <vector>

// The header line of a new file: the names from the first field up to the first empty one,
// joined by commas exactly as typed (a comma or a quote inside a name is not treated).
// fields holds the fields in order; an empty first field gives an empty line.
std::string joinHeaderNames(const std::vector<std::string> &fields);

// True when a chosen path holds no "." anywhere, in the file name or in a folder name: the
// save then asks whether ".CSV" is to be appended. A path is the system's bytes, and "."
// never occurs inside a UTF-8 character.
bool pathHasNoDot(const std::string &path);
