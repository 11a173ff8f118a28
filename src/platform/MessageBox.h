#pragma once
// The message box in which an error that ends a command is shown.
#include <functional>
#include <string>

// Shows `text` in a modal message box titled `title` and waits for the user,
// or hands both to the interceptor when one is set.
void ShowMessageBox(const std::string& title, const std::string& text);

// Tests set an interceptor so that no box blocks them; an empty function
// restores the real box. Returns the previous interceptor.
using MessageBoxInterceptor = std::function<void(const std::string& title, const std::string& text)>;
MessageBoxInterceptor SetMessageBoxInterceptor(MessageBoxInterceptor interceptor);
