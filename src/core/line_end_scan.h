#pragma once

#include <cstddef>

#include "core/line_check.h"
#include "core/text_lines.h"

// The reader's pass over the bytes of a file: where a line's text ends, and on the same pass
// what the load needs of the line's commas and double quotes. It compares many bytes at once;
// the line check itself (scanLine) walks a line one comma or quote at a time and is what this
// pass must agree with wherever it decides a line.

// What the load needs of a line, found by comparing many bytes at once. When quick is false
// the line is out of the common case (too many double quotes or items, or longer than 256
// bytes) and must be scanned by scanLine; nothing else is set then.
struct QuickScan {
    bool quick = false;
    int separators = 0;
    // The one item (from 0) longer than 128 bytes, or -1. A line of at most 256 bytes holds
    // at most one such item, and it covers bytes 127 and 128.
    int longItem = -1;
    SeparatorMask mask{};
};

// The function that finds the first of the limit bytes at p (at most 256) that ends the text
// of a line (CR, Ctrl+Z or NUL), or limit when there is none; 256 bytes at p must be
// readable, whatever lies there. quick, when given, gets the quick scan of the bytes before
// that end, found on the same pass.
//
// There is more than one such function because the load spends most of its time here. The
// SIMD ones take the widest compares the processor has: AVX2, picked once at run time (the
// program is built for the base x86-64 set), 32 bytes a step, or SSE2, which every x86-64
// processor has, 16; a byte-at-a-time pass serves a build for any other processor. They give
// the same answers; the tests and the fuzz target hold each of them to the walk of the line
// check.
enum class CompareWidth {
    Widest,  // what the load uses: AVX2 where the processor has it, else as Base
    Base,    // SSE2 on x86-64; the portable pass where the build has no SSE2
    Portable // one byte at a time, on any processor
};
using LineEndScan = std::size_t (*)(const char *p, std::size_t limit, QuickScan *quick);

// With Lf an LF ends the text too, and so does a CR: the reader must see a file that mixes
// them.
LineEndScan lineEndScan(CompareWidth width = CompareWidth::Widest, LineEnd ends = LineEnd::CrLf);
