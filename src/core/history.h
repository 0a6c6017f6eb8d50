#pragma once

#include <string>

#include "core/document_state.h"

// The nine-entry file history of the File menu, entry 1 newest, "none" marking a free slot.

// Puts a file just opened at the top; an entry holding the same bytes moves up instead.
void addToHistory(DocumentState &st, const std::string &path);
// Moves entry k to the top; the entries above it move down by one.
void promoteInHistory(DocumentState &st, int k);
// Frees the entries above recentFilesShown.
void trimHistory(DocumentState &st);
