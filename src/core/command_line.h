#pragma once

#include <string>
#include <vector>

// A path from the command line made absolute against folder (itself absolute), by its
// letters only: "." steps and doubled "/" go, ".." stays, because behind a symbolic link
// it does not lead to the parent that the letters show. An absolute path only loses its
// "." steps and doubled "/". An empty path stays empty (no file named), and so does a
// relative one when the folder is not known (empty).
std::string absoluteCommandLinePath(const std::string &path, const std::string &folder);

// The program's parameters as the user gave them (argv[1] onwards), taken before the
// window toolkit takes its own options out.
std::vector<std::string> commandLineParameters(int argc, const char *const *argv);
