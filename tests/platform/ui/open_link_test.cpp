/*
 * Tests link opening. IsOpenableLink accepts only http, https and mailto links that have something
 * after the scheme and contain no spaces or control characters, up to kMaxLinkLength characters.
 * OpenLink passes only the links that pass this check to the opener installed with SetLinkOpener,
 * converted to UTF-8, and returns the opener's answer.
 */
#include "platform/ui/open_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::IsOpenableLink;
using platform::OpenLink;

TEST(OpenLink, OnlyWebAndMailLinksAreOpenable) {
    struct Case {
        std::wstring link;
        bool openable;
    };
    // The scheme is matched without regard to case, and a non-ASCII host is accepted. A bare
    // scheme, an empty host before a path, backslashes, other schemes, a leading space, and an
    // embedded space, newline or DEL are all refused.
    const Case cases[] = {
        {L"http://www.example.com/index.htm", true},
        {L"https://example.com", true},
        {L"HTTPS://Example.com/a?b=c&d=e", true},
        {L"mailto:someone@example.com", true},
        {L"MailTo:someone@example.com", true},
        {L"http://ex\u00e4mple.com/", true},
        {L"", false},
        {L"www.example.com", false},
        {L"http://", false},
        {L"http:///etc/passwd", false},
        {L"https:", false},
        {L"mailto:", false},
        {L"http:\\\\example.com", false},
        {L"file:///etc/passwd", false},
        {L"/usr/bin/xterm", false},
        {L"javascript:alert(1)", false},
        {L"ftp://example.com", false},
        {L"smb://server/share", false},
        {L" http://example.com", false},
        {L"http://example.com/a b", false},
        {L"http://example.com/\nfile:///x", false},
        {L"http://example.com/\x7f", false},
        {L"httpx://example.com", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableLink(c.link), c.openable) << std::string(c.link.begin(), c.link.end());
    }
    // resize pads the link with 'a' to exactly kMaxLinkLength characters, which is still accepted.
    // One more character is refused.
    std::wstring longest = L"https://example.com/";
    longest.resize(platform::kMaxLinkLength, L'a');
    EXPECT_TRUE(IsOpenableLink(longest));
    EXPECT_FALSE(IsOpenableLink(longest + L"a"));
}

TEST(OpenLink, HandsOnlyOpenableLinksToTheOpener) {
    std::vector<std::string> opened;
    bool answer = true;
    platform::LinkOpener previous = platform::SetLinkOpener([&](const std::string& uri) {
        opened.push_back(uri);
        return answer;
    });
    EXPECT_FALSE(previous);  // the desktop's opener was in place
    // The accented character reaches the opener as the UTF-8 bytes c3 a9, as the recorded list
    // below shows.
    EXPECT_TRUE(OpenLink(L"https://example.com/caf\u00e9"));
    // A refused link never reaches the opener, so it is missing from opened.
    EXPECT_FALSE(OpenLink(L"file:///etc/passwd"));
    answer = false;
    // Here the opener is called and records the link, but OpenLink passes on its false answer.
    EXPECT_FALSE(OpenLink(L"mailto:a@example.com"));  // the desktop refused
    EXPECT_THAT(opened,
                ::testing::ElementsAre("https://example.com/caf\xc3\xa9", "mailto:a@example.com"));
    // The lambda's captured locals die with this test, so the empty opener is put back before they
    // go.
    platform::SetLinkOpener({});
}

}  // namespace
