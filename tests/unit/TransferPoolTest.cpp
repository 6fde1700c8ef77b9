#include "feeds/TransferPool.h"

#include <gtest/gtest.h>

namespace {

TEST(TransferPoolHostKey, OneKeyPerHostAndPort) {
    const struct {
        const char* url;
        const char* want;
    } cases[] = {
        {"http://example.jp/feed.xml", "example.jp:80"},
        {"HTTP://Example.JP/a?b#c", "example.jp:80"},
        {"https://example.jp", "example.jp:443"},
        {"http://example.jp:8080/x", "example.jp:8080"},
        {"http://example.jp:/x", "example.jp:80"},
        {"http://user:pass@example.jp/x", "example.jp:80"},
        {"http://example.jp?q=a@b", "example.jp:80"},
        {"http://[::1]:8080/x", "[::1]:8080"},
        {"http://[::1]/x", "[::1]:80"},
        {"/local/feed.xml", "/local/feed.xml"},
    };
    for (const auto& c : cases) EXPECT_EQ(TransferPool::HostKey(c.url), c.want) << c.url;
}

}  // namespace
