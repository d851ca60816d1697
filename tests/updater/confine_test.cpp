/*
 * Checks the path guards the updater relies on. ConfineLocalPath maps a script's target to a path
 * inside the app folder or refuses it. IsServerObjectName accepts only names that stay under the
 * download base path. DownloadUrl percent-encodes a path into an https URL. The local cases run
 * against a temporary tree whose links point inside the folder, outside it, and at nothing.
 */
#include "updater/confine.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_folder.h"
#include "updater/download.h"

namespace {

namespace fs = std::filesystem;

TEST(ConfineTest, LocalPathsStayInsideTheFolder) {
    TestFolder root;
    // canonical resolves the temporary folder's own links so that the expected strings match
    // resolved results.
    const std::string app = fs::canonical(root.path()).string() + "/app";
    root.Write("app/f", "f");
    root.Write("app/sub/g", "g");
    // appx shares the prefix "app", so a plain string-prefix test would wrongly accept it.
    root.Write("appx/y", "sibling");
    root.Write("outside/secret", "s");
    fs::create_symlink(app + "/sub", app + "/in");
    fs::create_symlink(root / "outside", app + "/out");
    fs::create_symlink(root / "outside/secret", app + "/outfile");
    fs::create_symlink(root / "outside/none", app + "/dangling");

    struct Case {
        std::string path;
        std::string expected;  // empty: refused
    };
    // Relative paths resolve against app, and ".", ".." and doubled slashes are normalised.
    // Missing folders are allowed. A link is judged by where it leads, but a dangling one is kept
    // under its own name. The folder itself, empty text and an embedded NUL are refused.
    const Case cases[] = {
        {"f", app + "/f"},
        {app + "/f", app + "/f"},
        {"sub/./g", app + "/sub/g"},
        {app + "/sub/../f", app + "/f"},
        {app + "//sub//g", app + "/sub/g"},
        {app + "/new/deeper/x", app + "/new/deeper/x"},
        {app + "/in/g", app + "/in/g"},
        {app + "/dangling", app + "/dangling"},
        {app + "/../outside/secret", ""},
        {"../outside/secret", ""},
        {"/etc/passwd", ""},
        {app, ""},
        {app + "/", ""},
        {app + "/sub/..", ""},
        {app + "x/y", ""},
        {app + "/out/secret", ""},
        {app + "/out", ""},
        {app + "/outfile", ""},
        {app + "/in/../../outside", ""},
        {"", ""},
        {std::string("a\0b", 3), ""},
    };
    const std::wstring wideApp(app.begin(), app.end());
    for (const Case& c : cases) {
        std::wstring path(c.path.begin(), c.path.end());
        std::optional<std::string> confined = ConfineLocalPath(wideApp, path);
        // value_or("") turns a refusal into the empty expected string.
        EXPECT_EQ(confined.value_or(""), c.expected) << c.path;
    }
}

TEST(ConfineTest, ServerObjectsStayUnderTheBasePath) {
    struct Case {
        const wchar_t* name;
        bool allowed;
    };
    // The cases show that a ':' is refused only before the first slash, that any ".." segment is
    // refused while "..." is not, and that backslashes and control characters, DEL included, are
    // refused.
    const Case cases[] = {
        {L"Plakato", true},     {L"sub/file.dll", true}, {L"a b", true},
        {L"a?b#c", true},       {L"a/b:c", true},        {L"...", true},
        {L"", false},           {L"/etc/passwd", false}, {L"../x", false},
        {L"a/../b", false},     {L"a/..", false},        {L"http://evil/x", false},
        {L"evil:443/x", false}, {L"a\\b", false},        {L"a\nb", false},
        {L"a\x7f", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsServerObjectName(c.name), c.allowed) << c.name;
    }
}

// Letters, digits, "-_.~" and '/' pass through, and everything else becomes %XX of its UTF-8
// bytes, for example ä becomes %C3%A4.
TEST(ConfineTest, UrlsEncodeEverythingButPlainCharacters) {
    EXPECT_EQ(DownloadUrl(L"h.example", L"/plakato/autoupdate/sub/a-b_c.d~"),
              "https://h.example/plakato/autoupdate/sub/a-b_c.d~");
    EXPECT_EQ(DownloadUrl(L"h.example", L"/x/a b?#%\u00e4"),
              "https://h.example/x/a%20b%3F%23%25%C3%A4");
}

}  // namespace
