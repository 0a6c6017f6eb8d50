#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/messages.h"

// The information box of a copy that left bytes out, for n bytes.
std::string droppedBytesText(std::size_t n);

// Puts CP932 bytes on the system clipboard as Unicode text, what other programs read. Bytes
// that are no CP932 character cannot be given as text: they are left out, and one
// information box says how many. Nothing copied (no bytes) leaves the clipboard as it is.
void copyToClipboard(std::string_view bytes, Messages &msgs);
