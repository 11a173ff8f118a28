#pragma once
// The message box in which an error that ends a command is shown.
#include <functional>
#include <string>

class QWidget;

// Shows `text` in a modal message box titled `title` and waits for the user,
// or hands both to the interceptor when one is set. The box belongs to the
// window `owner` (the main window when null), which has the focus again
// when it closes.
void ShowMessageBox(const std::string& title, const std::string& text, QWidget* owner = nullptr);

// Tests set an interceptor so that no box blocks them; an empty function
// restores the real box. Returns the previous interceptor.
using MessageBoxInterceptor = std::function<void(const std::string& title, const std::string& text)>;
MessageBoxInterceptor SetMessageBoxInterceptor(MessageBoxInterceptor interceptor);
