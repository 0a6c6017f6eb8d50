#pragma once

class QCoreApplication;

// Every button of the program reached by its accelerator (Alt with the underlined letter of
// its caption: the main window's panel, the working windows' buttons, the answers of a
// message box) fires at once, as a click does. Qt's own handling of a button's accelerator
// draws it pressed and fires it 100 ms later (QAbstractButton::animateClick); here the
// button is drawn pressed in the frame the key arrives in and its click runs right after.
// One filter on the application does it for every button, whoever built it; an accelerator
// that two buttons of a window share keeps Qt's handling (the focus moves between them).
void fireAcceleratorsAtOnce(QCoreApplication &app);
