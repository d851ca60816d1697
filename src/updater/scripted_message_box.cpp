/*
 * Answers message boxes from a preset list instead of showing them. Each Show call is recorded,
 * can be appended to a log file as one escaped UTF-8 line, and is answered with the next listed
 * answer. ParseAnswers builds that list from a comma-separated word list.
 */
#include "updater/scripted_message_box.h"

#include <fstream>

#include "platform/text/codecs.h"

BoxAnswer ScriptedMessageBox::Show(const std::wstring& text, BoxButtons buttons, BoxIcon icon) {
    shown_.push_back({text, buttons, icon});
    if (!logPath_.empty()) {
        std::string line;
        for (char c : platform::ToUtf8(text)) {
            // Newlines and carriage returns become two-character escapes, so a text of several
            // lines still takes exactly one line of the log.
            line += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
        }
        std::ofstream(logPath_, std::ios::app) << line << '\n';
    }
    // An OK-only box uses up no listed answer, so the list only needs answers for boxes that offer
    // a choice.
    if (buttons == BoxButtons::Ok) {
        return BoxAnswer::Ok;
    }
    // Once the list is used up, every further choice box gets Abort.
    return next_ < answers_.size() ? answers_[next_++] : BoxAnswer::Abort;
}

std::vector<BoxAnswer> ScriptedMessageBox::ParseAnswers(const std::string& list) {
    std::vector<BoxAnswer> answers;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        // Unknown and empty words are dropped: "retry,,abort" gives {Retry, Abort}.
        std::string word = list.substr(start, end - start);
        if (word == "abort") {
            answers.push_back(BoxAnswer::Abort);
        } else if (word == "retry") {
            answers.push_back(BoxAnswer::Retry);
        } else if (word == "ignore") {
            answers.push_back(BoxAnswer::Ignore);
        }
        // After the last word, start moves past the size and the loop ends, even when the list
        // ends in a comma.
        start = end + 1;
    }
    return answers;
}
