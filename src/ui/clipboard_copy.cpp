#include "ui/clipboard_copy.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>

#include "platform/codec.h"

namespace {

// A copy of the whole document is 2.5 MB of bytes: decoded in up to four parts, each but the
// first on a thread of its own (std::async), it stays well within a frame. Smaller copies are
// decoded on the calling thread.
constexpr std::size_t kBytesPerPart = 512 * 1024;
constexpr unsigned kMostParts = 4;

// The text with the bytes that are no character left out, their number in dropped.
QString decodeInParts(std::string_view bytes, std::size_t &dropped)
{
    const unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
    const auto parts = static_cast<unsigned>(
        std::clamp<std::size_t>(bytes.size() / kBytesPerPart, 1, std::min(kMostParts, cpus)));
    if (parts == 1)
        return cp932::decodeDroppingInvalid(bytes, dropped);
    // A part begins after a line feed: no byte of a character (a trail byte is 0x40 or
    // above), so every part begins at a character. The text of each part is written where
    // its bytes begin, which leaves it room, and moved up behind the part before it after.
    std::vector<std::size_t> starts = {0};
    for (unsigned k = 1; k < parts; ++k) {
        const std::size_t want = std::max(starts.back(), bytes.size() * k / parts);
        const auto *lf = static_cast<const char *>(
            std::memchr(bytes.data() + want, '\n', bytes.size() - want));
        if (!lf)
            break;
        starts.push_back(static_cast<std::size_t>(lf - bytes.data()) + 1);
    }
    starts.push_back(bytes.size());
    const std::size_t count = starts.size() - 1;
    QString text;
    text.resize(static_cast<qsizetype>(bytes.size()));
    auto *units = reinterpret_cast<char16_t *>(text.data());
    std::vector<std::size_t> written(count, 0), partDropped(count, 0);
    const auto decodePart = [&](std::size_t k) {
        written[k] = cp932::decodeDroppingInvalidInto(
            bytes.substr(starts[k], starts[k + 1] - starts[k]), units + starts[k], partDropped[k]);
    };
    std::vector<std::future<void>> others;
    for (std::size_t k = 1; k < count; ++k) {
        try {
            others.push_back(std::async(std::launch::async, decodePart, k));
        } catch (const std::system_error &) {
            // No thread to be had: the part is decoded here.
            decodePart(k);
            others.emplace_back();
        }
    }
    decodePart(0);
    std::size_t end = written[0];
    dropped = partDropped[0];
    for (std::size_t k = 1; k < count; ++k) {
        if (others[k - 1].valid())
            others[k - 1].get();
        std::memmove(units + end, units + starts[k], written[k] * sizeof(char16_t));
        end += written[k];
        dropped += partDropped[k];
    }
    text.truncate(static_cast<qsizetype>(end));
    return text;
}

} // namespace

std::string droppedBytesText(std::size_t n)
{
    return "    文字でないバイトを " + std::to_string(n)
           + " バイト除いてコピーしました。           ";
}

void copyToClipboard(std::string_view bytes, Messages &msgs)
{
    if (bytes.empty())
        return;
    std::size_t dropped = 0;
    const QString text = decodeInParts(bytes, dropped);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
    if (dropped > 0)
        msgs.show(MsgKind::Information, droppedBytesText(dropped), MsgButtons::Ok);
}
