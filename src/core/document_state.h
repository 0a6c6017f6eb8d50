#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text_lines.h"

// The state every window shares, owned by the main window and handed by reference to each
// working window. Document texts are CP932 bytes; paths (documentPath, recentFiles,
// rememberedWidthFiles, openTarget) are the operating system's bytes. Tables indexed from 1 keep
// their element 0 unused (or as scratch, where noted) so that the indices read as the user
// sees them.
struct DocumentState {
    static constexpr int kRecordSlots = 64;
    static constexpr int kHistorySlots = 9;
    static constexpr int kPlacementSlots = 16;
    static constexpr int kResumeSlots = 32;
    static constexpr int kFindHistory = 3;

    // The document's lines and file name, which the main window's Document changes and hands
    // to each window at its opening.
    TextLines documentLines;
    std::string documentPath;
    bool newFileWritten = false;
    bool recordLineRefused = false;
    // How the document's file ends its lines (a save writes them so), as the main window's
    // Document has it: a command may leave no line holding a byte that would end it when the
    // file is read back.
    LineEnd lineEnds = LineEnd::CrLf;

    // Record window tables, [1..64].
    std::array<std::string, kRecordSlots + 1> recordLabels{};
    std::array<std::string, kRecordSlots + 1> recordValues{};
    std::int16_t recordFieldCount = 0;

    // Find and jump, histories [1..3], entry 1 newest.
    std::string findText;
    std::string jumpText;
    std::array<std::string, kFindHistory + 1> findHistory{};
    std::array<std::string, kFindHistory + 1> jumpHistory{};
    // The find commands take half-width and full-width forms as one (the find dialog's check
    // box); kept in the settings file.
    bool findFoldsWidth = false;
    // The replace dialog's two entries, each with its own histories [1..3] in memory.
    std::array<std::string, kFindHistory + 1> replaceFindHistory{};
    std::array<std::string, kFindHistory + 1> replaceWithHistory{};

    // File history, [1..9]; "none" marks an empty slot.
    std::array<std::string, kHistorySlots + 1> recentFiles{};
    std::int16_t recentFilesShown = 9;
    std::int16_t recentMenuBase = 0;
    std::string openTarget;
    bool openFailed = false;

    // Placement records, window numbers 0..15; -1 means none.
    std::array<bool, kPlacementSlots> placementKept{};
    std::array<std::int16_t, kPlacementSlots> placementLeft{};
    std::array<std::int16_t, kPlacementSlots> placementTop{};
    std::array<std::int16_t, kPlacementSlots> placementWidth{};
    std::array<std::int16_t, kPlacementSlots> placementHeight{};
    // The window was closed maximised: it opens maximised again, over the normal place above.
    std::array<bool, kPlacementSlots> placementMaximized{};

    // Grid.
    bool gridFillsWhenShown = true;
    bool gridResumesWidths = true;
    bool gridSavesWidthsAtExit = false;
    std::int16_t gridColumnWidth = 84;
    bool gridFilled = false;
    bool gridShowsRememberedWidths = false;
    // [1..32] working copies of the remembered widths; entry 0 is scratch for the file in hand.
    std::array<std::string, kResumeSlots + 1> rememberedWidthFiles{};
    std::array<std::string, kResumeSlots + 1> rememberedWidths{};

    // Other.
    bool confirmClosing = false;
    std::string mainCaption;

    DocumentState()
    {
        placementKept.fill(true);
        placementLeft.fill(-1);
        placementTop.fill(-1);
        placementWidth.fill(-1);
        placementHeight.fill(-1);
        for (int k = 1; k <= kHistorySlots; ++k)
            recentFiles[k] = "none";
        jumpHistory[1] = "0";
    }
};

// Window numbers of the placement records.
enum WindowNumber : int {
    kWinMain = 0,
    kWinRecord = 1,
    kWinLineOrder = 2,
    kWinCreate = 6,
    kWinItemSet = 7,
    kWinMerge = 8,
    kWinConvert = 9,
    kWinSort = 10,
};
