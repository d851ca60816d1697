/*
 * Covers file drops end to end: decoding a single file URI into a local path, reading a
 * text/uri-list into paths, and the offscreen host handing a dropped list to the window under the
 * point that takes files. A drop is refused if nothing there takes it, or if no local path is
 * left.
 */
#include "platform/ui/drop.h"

#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/offscreen_host.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

TEST(FileUri, LocalFilesDecodedStrictly) {
    // A URI naming this machine's own host name counts as local, like an empty host or localhost.
    const std::string ownHost = std::string("file://") + g_get_host_name() + "/tmp/own";
    struct Case {
        std::string uri;
        std::optional<std::wstring> path;
    };
    // The scheme and localhost match in any case. Percent escapes decode as UTF-8, and %2e%2E is
    // left as a literal "..", not resolved. Raw spaces, tabs, ? and #, bad or short escapes, an
    // escaped NUL, bytes that are not UTF-8, a foreign host or a missing authority all give no
    // path.
    const Case cases[] = {
        {"file:///home/u/a.jpg", L"/home/u/a.jpg"},
        {"file://localhost/tmp/x", L"/tmp/x"},
        {"FILE://LocalHost/tmp/x", L"/tmp/x"},
        {ownHost, L"/tmp/own"},
        {"file:///tmp/caf%C3%A9%20b.png", L"/tmp/caf\u00e9 b.png"},
        {"file:///tmp/100%25", L"/tmp/100%"},
        {"file:///tmp/%2e%2E", L"/tmp/.."},
        {"file://elsewhere.example/tmp/x", std::nullopt},
        {"http://localhost/x.jpg", std::nullopt},
        {"file:/tmp/x", std::nullopt},
        {"file://", std::nullopt},
        {"file:///tmp/%zz", std::nullopt},
        {"file:///tmp/%4", std::nullopt},
        {"file:///tmp/a%00b", std::nullopt},
        {"file:///tmp/a b", std::nullopt},
        {"file:///tmp/a\tb", std::nullopt},
        {"file:///tmp/a?b", std::nullopt},
        {"file:///tmp/a#b", std::nullopt},
        {"file:///tmp/%FF%FE", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathFromFileUri(c.uri), c.path) << c.uri;
    }
}

TEST(FileUri, ListKeepsOrderAndLeavesOutWhatIsNoLocalFile) {
    const std::string longName(1000, 'n');
    // Comment lines, blank lines, bare LF endings and non-file URIs are skipped. The
    // 1000-character name shows that no length limit cuts a path.
    const std::string list =
        "# dragged from a file manager\r\nfile:///a.png\r\nhttp://x/y.png\r\n"
        "file:///b%20c.jpg\n\nfile:///" +
        longName + "\r\n";
    EXPECT_THAT(PathsFromUriList(list),
                ElementsAre(L"/a.png", L"/b c.jpg", L"/" + std::wstring(1000, L'n')));
    EXPECT_TRUE(PathsFromUriList("").empty());
    // A line starting with # is a comment even when the rest is a file URI.
    EXPECT_TRUE(PathsFromUriList("http://x/y\r\n#file:///a\r\n").empty());
}

// Keeps each drop's path list, in order of arrival.
class Target : public Window, public DropTarget {
  public:
    void OnDropFiles(const std::vector<std::wstring>& paths) override { drops.push_back(paths); }
    std::vector<std::vector<std::wstring>> drops;
};

class Drop : public ::testing::Test {
  protected:
    // In top's coordinates target spans 10..110 and inner spans 20..40, so (25, 25) falls on
    // inner, (50, 50) on target alone, and (200, 150) on top alone. Only target takes files.
    Drop() {
        top.CreateTopLevel(nullptr, Rect::from_size(0, 0, 300, 200), {});
        target.CreateChild(top, 10, Rect::from_size(10, 10, 100, 100));
        inner.CreateChild(target, 11, Rect::from_size(10, 10, 20, 20));
        target.DragAcceptFiles();
    }

    // Declared before the windows, the host is built before them and destroyed after them.
    OffscreenHost host{{1920, 1080}, 96};
    Window top;
    Target target;
    Window inner;
};

TEST_F(Drop, GoesToTheWindowThatTakesItUnderThePoint) {
    EXPECT_TRUE(host.DropUriList(top, {50, 50}, "file:///a.png\r\nfile:///b.png\r\n"));
    // Over a child that takes no drops, its parent takes them.
    EXPECT_TRUE(host.DropUriList(top, {25, 25}, "file:///c.png"));
    ASSERT_EQ(target.drops.size(), 2u);
    EXPECT_THAT(target.drops[0], ElementsAre(L"/a.png", L"/b.png"));
    EXPECT_THAT(target.drops[1], ElementsAre(L"/c.png"));
}

TEST_F(Drop, RefusedWhereNobodyTakesIt) {
    struct Case {
        const char* what;
        Point pos;
        std::string list;
    };
    const Case cases[] = {
        {"beside the target", {200, 150}, "file:///a.png"},
        {"no local file", {50, 50}, "http://x/a.png\r\nfile://far/b.png"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(host.DropUriList(top, c.pos, c.list)) << c.what;
    }
    // Taking files is turned off and then back on, so the disabled case below fails only because
    // of Enable.
    target.DragAcceptFiles(false);
    EXPECT_FALSE(host.DropUriList(top, {50, 50}, "file:///a.png"));
    target.DragAcceptFiles();
    // A disabled window, as during a modal run, takes nothing.
    top.Enable(false);
    EXPECT_FALSE(host.DropUriList(top, {50, 50}, "file:///a.png"));
    // None of the refused drops reached the target.
    EXPECT_TRUE(target.drops.empty());
}

}  // namespace
}  // namespace platform
