#pragma once

class QCoreApplication;

// Installs Qt's own Japanese texts (qtbase_ja: the file dialog, the standard context menus),
// whatever the desktop's language, since every other text of the program is Japanese.
// False when the translation is not installed; Qt then speaks English.
bool installJapaneseQtTranslation(QCoreApplication &app);
