#pragma once
// The dialog in which the user chooses a whole number.
#include <functional>
#include <optional>
#include <string>

class QWidget;

// Asks for a whole number from `minimum` to `maximum` in a modal dialog
// titled `title`, the field labelled `label` and starting at `value`. The
// dialog belongs to the window `owner` (the main window when null), which
// has the focus again when it closes. Gives the number, or nothing when the
// user cancels; or gives what the interceptor answers for `title`, `label`
// and `value` when one is set.
std::optional<int> AskWholeNumber(const std::string& title, const std::string& label, int value, int minimum,
                                  int maximum, QWidget* owner = nullptr);

// Tests set an interceptor so that no dialog blocks them; an empty function
// restores the real dialog. Returns the previous interceptor.
using WholeNumberInterceptor =
    std::function<std::optional<int>(const std::string& title, const std::string& label, int value)>;
WholeNumberInterceptor SetWholeNumberInterceptor(WholeNumberInterceptor interceptor);
