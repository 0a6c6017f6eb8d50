#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/messages.h"

// Records every box the core shows. Questions take their answers from a queue in order; a
// question with no answer left fails the test (and is answered Abort, the safe way out), and
// answers nobody asked for fail it when the recorder goes away.
class RecordingMessages : public Messages {
public:
    struct Box {
        MsgKind kind;
        std::string text;
        MsgButtons buttons;
    };

    ~RecordingMessages() override
    {
        EXPECT_TRUE(answers.empty()) << answers.size() << " queued answer(s) never asked for";
    }

    MsgAnswer show(MsgKind kind, const std::string &text, MsgButtons buttons) override
    {
        boxes.push_back({kind, text, buttons});
        if (const std::optional<MsgAnswer> only = onlyAnswer(buttons))
            return *only;
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return MsgAnswer::Abort;
        }
        const MsgAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const Box &b : boxes)
            out.push_back(b.text);
        return out;
    }

    std::vector<Box> boxes;
    std::deque<MsgAnswer> answers;
};
