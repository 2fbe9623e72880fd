#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// The answers of alert panels, numbered as the platform numbers them.
inline constexpr int AlertDefaultReturn = 1;
inline constexpr int AlertAlternateReturn = 0;
inline constexpr int AlertOtherReturn = -1;
inline constexpr int AlertErrorReturn = -2;

// What an alert panel showed, and the answer it gave. A button that was not shown is empty.
struct AlertShown {
    std::string title;
    std::string message;
    std::string defaultButton;
    std::string alternateButton;
    std::string otherButton;
    int answer{AlertErrorReturn};
};

// Runs an alert panel with a title ("Alert" when empty), a message and up to three buttons: the
// default one ("OK" when empty), and the alternate and the other ones, left out when empty. Answers
// the button pressed, or AlertErrorReturn when nobody could answer.
//
// Alerts have no user in headless runs: the alert script answers for one (a host with a display
// installs one that shows a real panel). Without a script, or when the script answers with a button
// the panel did not show, the panel answers AlertErrorReturn. Every alert is recorded.
int runAlertPanel(std::string_view title, std::string_view message, std::string_view defaultButton = {},
    std::string_view alternateButton = {}, std::string_view otherButton = {});

using AlertScript = std::function<int(const AlertShown&)>;
void setAlertScript(AlertScript);
// The alerts run so far, oldest first, with their answers.
const std::vector<AlertShown>& shownAlerts();
void clearShownAlerts();

} // namespace pf
