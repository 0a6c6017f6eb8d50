#pragma once

#include <optional>
#include <string>
#include <vector>

// Every word the program says to its user goes through this interface: the core reports
// refusals and asks its questions here, the platform draws them as message boxes, and the
// tests record them. Texts are UTF-8 and are kept exactly (leading and trailing blanks, the
// LF CR pairs that separate lines); only the box that draws them turns LF CR into a break.

// Error is the standard report of a text a dialog cannot take (caption "エラー", OK).
enum class MsgKind { Warning, Information, Error };

// Button sets used by the program. Abort alone is the refusal box, YesNo the question,
// YesAbort the item-count question of the load check, Ok the plain notice, Yes alone the
// item settings window's 32-item refusal; YesNoDefaultNo the question whose はい loses
// something, where Enter answers いいえ; YesNoCancel the question about unsaved changes
// (of the document, or of the record shown), where ｷｬﾝｾﾙ keeps everything as it is.
enum class MsgButtons { Abort, Ok, YesNo, YesAbort, Yes, YesNoDefaultNo, YesNoCancel };

enum class MsgAnswer { Yes, No, Ok, Abort, Cancel };

class Messages {
public:
    virtual ~Messages() = default;
    virtual MsgAnswer show(MsgKind kind, const std::string &text, MsgButtons buttons) = 0;
    // A box with buttons of its own, for a choice none of the sets above offers: labels are
    // their texts left to right (an "&" before the accelerator), enter the index of the
    // button Enter presses, escape that of the one Esc and the close button press. Returns
    // the index of the button chosen. Messages that ask no one (reports kept for later, a
    // harness) answer escape, which is to be the choice that changes nothing.
    virtual int choose(MsgKind kind, const std::string &text,
                       const std::vector<std::string> &labels, int enter, int escape)
    {
        (void)kind;
        (void)text;
        (void)labels;
        (void)enter;
        return escape;
    }
};

// The two bytes that separate the lines of a message, in this order.
inline constexpr const char *kLfCr = "\n\r";

// The one answer a box with a single button (Abort, Ok, Yes) can give; none for a question.
std::optional<MsgAnswer> onlyAnswer(MsgButtons buttons);

// Keeps the reports it is given, to tell them later, in the same order, to other messages:
// for work done on another thread whose reports are refusals with one button, whose answer
// changes nothing (each is answered with that button). A question (buttons with more than
// one answer, see onlyAnswer) is a programming error: show() writes it to stderr and calls
// std::abort, in every build type.
class DeferredMessages : public Messages {
public:
    struct Report {
        MsgKind kind;
        std::string text;
        MsgButtons buttons;
    };
    MsgAnswer show(MsgKind kind, const std::string &text, MsgButtons buttons) override;
    void replayTo(Messages &to) const;
    const std::vector<Report> &reports() const { return m_reports; }

private:
    std::vector<Report> m_reports;
};
