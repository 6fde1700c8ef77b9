#pragma once

// Every host the program talks to by itself, in one place. Feed sites are
// whatever the user subscribes to; these are the maker's portal and the
// search services behind keyword subscriptions.
namespace ServiceHosts {

// The maker's web server: help page, sponsor list, built-in banner link.
inline constexpr const char* kMakerWeb = "www.partano.example";
// The maker's feed portal: headline search (engine 0) and the keyword page.
inline constexpr const char* kFeedPortal = "rss.partano.example";

// The blog search services of keyword subscriptions, engines 1 to 7.
inline constexpr const char* kGooBlogSearch = "blog.search.goo.example";
inline constexpr const char* kSonetBlogSearch = "blogsearch.so-net.example";
inline constexpr const char* kBlogzineSearch = "search.blogzine.example";
inline constexpr const char* kLoveLogSearch = "search.lovelog.example";
inline constexpr const char* kBulkfeedsSearch = "bulkfeeds.example";
inline constexpr const char* kBulknewsSearch = "bulknews.example";
inline constexpr const char* kWebSearch = "search.websearch.example";
// The one blog host that engine 7 restricts its web search to.
inline constexpr const char* kEngine7BlogHost = "blog.partano.example";

}  // namespace ServiceHosts
