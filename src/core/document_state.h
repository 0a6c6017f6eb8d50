#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text_lines.h"

// The state every window shares, owned by the main window and handed by reference to each
// working window. Document texts are CP932 bytes; paths (FileName, OpenFileNames,
// ResumeFileName, OpenTarget) are the operating system's bytes. Tables indexed from 1 keep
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
    TextLines FileLines;
    std::string FileName;
    bool CreateSaved = false;
    bool LoadError = false;
    // How the document's file ends its lines (a save writes them so), as the main window's
    // Document has it: a command may leave no line holding a byte that would end it when the
    // file is read back.
    LineEnd LineEnds = LineEnd::CrLf;

    // Record window tables, [1..64].
    std::array<std::string, kRecordSlots + 1> TitleKoumoku{};
    std::array<std::string, kRecordSlots + 1> EditKoumoku{};
    std::int16_t KoumokuCount = 0;

    // Find and jump, histories [1..3], entry 1 newest.
    std::string FindText;
    std::string JumpText;
    std::array<std::string, kFindHistory + 1> FindHistory{};
    std::array<std::string, kFindHistory + 1> JumpHistory{};
    // The find commands take half-width and full-width forms as one (the find dialog's check
    // box); kept in the settings file.
    bool FindFoldWidth = false;
    // The replace dialog's two entries, each with its own histories [1..3] in memory.
    std::array<std::string, kFindHistory + 1> ReplaceFindHistory{};
    std::array<std::string, kFindHistory + 1> ReplaceWithHistory{};

    // File history, [1..9]; "none" marks an empty slot.
    std::array<std::string, kHistorySlots + 1> OpenFileNames{};
    std::int16_t HistoryMax = 9;
    std::int16_t HistoryMenuBase = 0;
    std::string OpenTarget;
    bool OpenFailed = false;

    // Placement records, window numbers 0..15; -1 means none.
    std::array<bool, kPlacementSlots> PosMem{};
    std::array<std::int16_t, kPlacementSlots> PosLeft{};
    std::array<std::int16_t, kPlacementSlots> PosTop{};
    std::array<std::int16_t, kPlacementSlots> PosWidth{};
    std::array<std::int16_t, kPlacementSlots> PosHeight{};
    // The window was closed maximised: it opens maximised again, over the normal place above.
    std::array<bool, kPlacementSlots> PosMaximized{};

    // Grid.
    bool GridDisp = true;
    bool GridResum = true;
    bool GridWidthSave = false;
    std::int16_t GridColWidth = 84;
    bool GridLoaded = false;
    bool GridWidthResumed = false;
    // [1..32] working copies of the remembered widths; entry 0 is scratch for the file in hand.
    std::array<std::string, kResumeSlots + 1> ResumeFileName{};
    std::array<std::string, kResumeSlots + 1> ResumeColumNum{};

    // Other.
    bool ConfirmDialogs = false;
    std::string MainCaption;

    DocumentState()
    {
        PosMem.fill(true);
        PosLeft.fill(-1);
        PosTop.fill(-1);
        PosWidth.fill(-1);
        PosHeight.fill(-1);
        for (int k = 1; k <= kHistorySlots; ++k)
            OpenFileNames[k] = "none";
        JumpHistory[1] = "0";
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
