#pragma once
#include <string>

namespace numi {

enum class MessageIcon { None, Information, Warning, Error };
enum class MessageButtons { Ok, YesNo };
enum class MessageResult { Ok, Yes, No };

// A modal box drawn by the program itself, so it works full screen and headless alike.
// Enter chooses the first button, Escape the last.
MessageResult ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon = MessageIcon::None,
                             MessageButtons buttons = MessageButtons::Ok);

}  // namespace numi
