#pragma once

#include <cstdint>

// What tells one state of a file from another: which file a path names (device and inode)
// and when it was last written or changed (times to the nanosecond), with its size. Another
// program's write, a replacement by rename or a change of the file's links or mode gives
// another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const FileStamp &) const = default;
    // The same file with the same content as far as a write can tell: the same device and
    // inode, size and modification time. A change of mode, owner or links alone changes only
    // the change time, which this does not compare.
    bool sameWrite(const FileStamp &other) const
    {
        return sameFile(other) && size == other.size && modifiedSeconds == other.modifiedSeconds
               && modifiedNanoseconds == other.modifiedNanoseconds;
    }
    // The same file, whatever name led to it (a second link, another way through the folders).
    bool sameFile(const FileStamp &other) const
    {
        return device == other.device && inode == other.inode;
    }
};
