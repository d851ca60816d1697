// What the language table needs of a window: its text, to read and to set.
// The UI layer's windows and controls provide it.
#pragma once

#include <string>

namespace platform {

class WindowText {
  public:
    virtual std::wstring GetText() const = 0;
    virtual void SetText(std::wstring text) = 0;

  protected:
    ~WindowText() = default;
};

}  // namespace platform
