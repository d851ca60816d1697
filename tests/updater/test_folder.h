// A private folder for one test, removed afterwards, with small helpers to
// make and read files in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

class TestFolder {
  public:
    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "updater.XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so it needs the string's writable buffer; it
        // creates the folder with owner-only access.
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a test folder");
        }
        path_ = pattern;
    }
    ~TestFolder() {
        // Errors are swallowed, so a failed removal leaves the folder behind instead of throwing
        // from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is forbidden so that two objects never remove the same folder.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::wstring Wide() const { return path_.wstring(); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path file = path_ / name;
        // Creates any subfolders named in the path, and replaces an existing file.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The file's bytes, or "<missing>".
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        if (!in) {
            return "<missing>";
        }
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    std::filesystem::path path_;
};
