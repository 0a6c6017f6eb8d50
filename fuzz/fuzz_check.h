#pragma once

// What the fuzz targets share: a check that stops the run loudly (libFuzzer and the replay
// driver both take the abort as a found fault), and a message service that answers without
// anyone there.

#include <cstdio>
#include <cstdlib>

#include "core/messages.h"

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);          \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Answers every question with the same button and counts the boxes.
class SilentMessages : public Messages {
public:
    explicit SilentMessages(MsgAnswer answer = MsgAnswer::Abort) : m_answer(answer) {}
    MsgAnswer show(MsgKind, const std::string &, MsgButtons) override
    {
        ++shown;
        return m_answer;
    }
    int shown = 0;

private:
    MsgAnswer m_answer;
};
