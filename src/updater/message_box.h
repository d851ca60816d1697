// Brisko2's only user interface: a modal box with English texts, titled
// "Brisko2". An interface, so that tests can answer it.
#pragma once

#include <string>

enum class BoxButtons { Ok, AbortRetryIgnore };
enum class BoxIcon { Information, Exclamation };
enum class BoxAnswer { Ok, Abort, Retry, Ignore };

class UpdaterMessageBox {
  public:
    virtual ~UpdaterMessageBox() = default;
    // Shows `text` and waits for the answer.
    virtual BoxAnswer Show(const std::wstring& text, BoxButtons buttons, BoxIcon icon) = 0;
};

inline constexpr wchar_t BoxTitle[] = L"Brisko2";
