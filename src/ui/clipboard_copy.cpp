#include "ui/clipboard_copy.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/codec.h"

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
    const QString text = cp932::decodeDroppingInvalid(bytes, dropped);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
    if (dropped > 0)
        msgs.show(MsgKind::Information, droppedBytesText(dropped), MsgButtons::Ok);
}
