#pragma once

class QWidget;

namespace quenvo {

// What a screen reader says for the windows' controls: a name for every control that has
// no caption of its own (the device table, each address field and each of its four parts,
// "IP地址 第1段" …) and a description of what each control does and which key does the
// same, in the language in use. Applied by object name once a window's controls are built,
// and again when the language changes.
void describeMainWindowControls(QWidget &window);
void describeNetworkSettingsControls(QWidget &dialog);

} // namespace quenvo
