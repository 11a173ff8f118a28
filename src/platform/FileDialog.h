#pragma once
// The dialog in which the user names a file to save.
#include <functional>
#include <string>
#include <vector>

class QWidget;

// Asks for the name of a file to save in a modal dialog titled `title`,
// which starts with `suggested` and offers the name filters `filters`
// ("PNG image (*.png)" ...), the first of them chosen; a name typed without a
// suffix gets that of the filter chosen. The dialog belongs to the window
// `owner` (the main window when null), which has the focus again when it
// closes. Gives the name, or "" when the user cancels; or gives what the
// interceptor answers for `title` and `suggested` when one is set.
std::string AskSaveFileName(const std::string& title, const std::string& suggested,
                            const std::vector<std::string>& filters, QWidget* owner = nullptr);

// Tests set an interceptor so that no dialog blocks them; an empty function
// restores the real dialog. Returns the previous interceptor.
using SaveFileNameInterceptor = std::function<std::string(const std::string& title, const std::string& suggested)>;
SaveFileNameInterceptor SetSaveFileNameInterceptor(SaveFileNameInterceptor interceptor);
