#pragma once

#include <string>
#include <vector>

// Moving, removing and inserting entries of a window's own list (the line order editor's
// lines, the item settings window's items). A view over the list is told about each change as
// it is made, so that it follows row by row instead of being refilled: on 10000 lines a
// refill is what would cost the frame.
class ListEdits {
public:
    virtual ~ListEdits() = default;
    virtual void beginInsert(int /*row*/) {}
    virtual void endInsert() {}
    virtual void beginRemove(int /*row*/) {}
    virtual void endRemove() {}
    // Rows a and b hold each other's text now.
    virtual void exchanged(int /*a*/, int /*b*/) {}
    // Rows first .. last (inclusive) are inserted, removed; each followed by endInsert,
    // endRemove.
    virtual void beginInsertBlock(int /*first*/, int /*last*/) {}
    virtual void beginRemoveBlock(int /*first*/, int /*last*/) {}
    // Rows first .. last hold other text now (a block moved over them).
    virtual void changed(int /*first*/, int /*last*/) {}
};

// For callers without a view (tests, benchmarks).
inline ListEdits &noListEdits()
{
    static ListEdits none;
    return none;
}

// In every operation s is the selected entry (-1 when none) and comes back as the entry to
// select afterwards. An operation on a selection that names no entry does nothing: nothing
// is done to a line that does not exist.

// True when s names an entry of the list.
bool entrySelected(const std::vector<std::string> &list, int s);

// Exchanges the selected entry with the one above (below); the moved entry stays selected.
// Nothing happens with fewer than two entries or at the top (bottom). True when it moved.
bool entryUp(std::vector<std::string> &list, int &s, ListEdits &edits);
bool entryDown(std::vector<std::string> &list, int &s, ListEdits &edits);

// Removes the selected entry, unless it is the only one: the list never becomes empty. The
// selection goes to the first entry when one is left, to the entry above when the last was
// removed, otherwise to the entry that moved into the removed one's place. True when removed.
bool entryDelete(std::vector<std::string> &list, int &s, ListEdits &edits);

// Inserts text as entry row (0 .. size).
void entryInsert(std::vector<std::string> &list, int row, std::string text, ListEdits &edits);
