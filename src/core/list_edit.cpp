/*
 * Changes a list of strings by one step at a time and reports each step to a ListEdits. Inserting
 * and removing are announced before the list changes and closed after it, while an exchange is
 * reported once done.
 */
#include "core/list_edit.h"

#include <utility>

namespace {

int count(const std::vector<std::string> &list)
{
    // Signed, so that a selection of -1 compares as less than row 0.
    return static_cast<int>(list.size());
}

void exchange(std::vector<std::string> &list, int a, int b, ListEdits &edits)
{
    std::swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]);
    edits.exchanged(a, b);
}

} // namespace

bool entrySelected(const std::vector<std::string> &list, int s)
{
    return s >= 0 && s < count(list);
}

bool entryUp(std::vector<std::string> &list, int &s, ListEdits &edits)
{
    if (count(list) < 2 || !entrySelected(list, s) || s <= 0)
        return false;
    exchange(list, s, s - 1, edits);
    --s;
    return true;
}

bool entryDown(std::vector<std::string> &list, int &s, ListEdits &edits)
{
    if (count(list) < 2 || !entrySelected(list, s) || s >= count(list) - 1)
        return false;
    exchange(list, s, s + 1, edits);
    ++s;
    return true;
}

bool entryDelete(std::vector<std::string> &list, int &s, ListEdits &edits)
{
    if (count(list) < 2 || !entrySelected(list, s))
        return false;
    edits.beginRemove(s);
    list.erase(list.begin() + s);
    edits.endRemove();
    // With three entries, removing row 2 leaves two, so s becomes 1; removing row 0 leaves s at 0.
    const int left = count(list);
    if (left == 1)
        s = 0;
    else if (s == left)
        s = left - 1;
    return true;
}

void entryInsert(std::vector<std::string> &list, int row, std::string text, ListEdits &edits)
{
    // The row is brought into range before the view hears of it: row 9 of three entries becomes 3,
    // which appends.
    if (row < 0)
        row = 0;
    if (row > count(list))
        row = count(list);
    edits.beginInsert(row);
    list.insert(list.begin() + row, std::move(text));
    edits.endInsert();
}
