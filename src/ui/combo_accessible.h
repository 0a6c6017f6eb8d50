#pragma once

// Qt names an editable combo box on this platform by its text, leaving its label to a
// relation that not every screen reader follows; "0" says nothing of what the box is for.
// A combo box of the class named (its QObject class name) is named by its accessible name
// instead, and its text is its value. Installs the accessible interface factory once; each
// class name is added once, however often this is called.
void nameComboByLabel(const char *className);
