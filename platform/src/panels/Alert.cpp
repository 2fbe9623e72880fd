/*
 * Answers alert panels from an installed script: runAlertPanel records the alert, asks the script,
 * then stores and returns the answer. Script and record are shared by all callers.
 */
#include <pf/Alert.h>

namespace pf {

namespace {

AlertScript& script()
{
    static AlertScript installed;
    return installed;
}

std::vector<AlertShown>& shown()
{
    static std::vector<AlertShown> alerts;
    return alerts;
}

// A button counts as offered only if it has a title; the default one always does.
bool offers(const AlertShown& alert, int answer)
{
    switch (answer) {
    case AlertDefaultReturn:
        return true;
    case AlertAlternateReturn:
        return !alert.alternateButton.empty();
    case AlertOtherReturn:
        return !alert.otherButton.empty();
    default:
        return false;
    }
}

} // namespace

int runAlertPanel(std::string_view title, std::string_view message, std::string_view defaultButton,
    std::string_view alternateButton, std::string_view otherButton)
{
    AlertShown alert{std::string(title.empty() ? "Alert" : title), std::string(message),
        std::string(defaultButton.empty() ? "OK" : defaultButton), std::string(alternateButton),
        std::string(otherButton)};
    // Recorded as it shows: an alert the script runs meanwhile comes after it.
    std::size_t index = shown().size();
    shown().push_back(alert);
    // A copy, so the script may install another while it runs.
    AlertScript answerer = script();
    int answer = answerer ? answerer(alert) : AlertErrorReturn;
    answer = offers(alert, answer) ? answer : AlertErrorReturn;
    // The script may have cleared or extended the list, so the entry is found by index and
    // checked.
    if (index < shown().size())
        shown()[index].answer = answer;
    return answer;
}

void setAlertScript(AlertScript answerer)
{
    script() = std::move(answerer);
}

const std::vector<AlertShown>& shownAlerts()
{
    return shown();
}

void clearShownAlerts()
{
    shown().clear();
}

} // namespace pf
