// A private folder for one test, removed with everything in it afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& native() const { return path_; }
    std::wstring path() const;
    std::wstring Path(const std::string& name) const;
    std::string NativePath(const std::string& name) const { return path_ + "/" + name; }

    void WriteBytes(const std::string& name, const std::string& bytes) const;
    std::string ReadBytes(const std::string& name) const;
    // Names in the folder, sorted, "." and ".." left out.
    std::vector<std::string> Names() const;

  private:
    std::string path_;
};

// Runs `step` in a child process without root's right to write anywhere (as
// user "nobody" when the tests run as root) and answers what it answered.
bool RunWithoutPrivileges(const std::function<bool()>& step);

}  // namespace testing_support
