// A box that answers by itself from a list and records what it was shown;
// for tests only.
#pragma once

#include <string>
#include <vector>

#include "updater/message_box.h"

class ScriptedMessageBox : public UpdaterMessageBox {
  public:
    // When the answers run out, Abort (or OK) ends the work.
    // With `logPath` each text is also appended to that file, one line each
    // with "\n" and "\r" written as those two characters.
    explicit ScriptedMessageBox(std::vector<BoxAnswer> answers, std::string logPath = "")
        : answers_(std::move(answers)), logPath_(std::move(logPath)) {}
    BoxAnswer Show(const std::wstring& text, BoxButtons buttons, BoxIcon icon) override;

    struct Shown {
        std::wstring text;
        BoxButtons buttons;
        BoxIcon icon;
    };
    const std::vector<Shown>& shown() const { return shown_; }

    // "retry,ignore,abort" to answers; nothing for an unknown word.
    static std::vector<BoxAnswer> ParseAnswers(const std::string& list);

  private:
    std::vector<BoxAnswer> answers_;
    std::string logPath_;
    size_t next_ = 0;
    std::vector<Shown> shown_;
};
