// A feed server for trying the ticker without the Internet: it serves the
// files of one folder (the sample feeds of resources/demo by default) on
// 127.0.0.1, answering GET and HEAD with a Last-Modified header taken from
// each file's modification time. Only plain file names directly inside the
// folder are served; anything else is 404. In text files "@PORT@" becomes
// the server's port, so feeds can point at images and feeds of this server.
//
// It also plays the maker's portal when the ticker uses it as its HTTP proxy
// (http_proxy): requests in absolute form are served by their path, the
// sponsor list's address serves the folder's "sponsor_list.txt", and the
// portal's search page ("search.html") finds the demo feeds for any keyword.
//
// Usage: demo_feed_server PORT [FOLDER]
// PORT 0 picks a free port. The address is printed on the first line of
// standard output ("http://127.0.0.1:PORT/"); SIGINT or SIGTERM ends it.

#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr std::uintmax_t kMaxFileSize = 4 * 1024 * 1024;

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (const unsigned char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// "Tue, 24 Feb 2026 08:45:00 GMT"
std::string HttpDate(std::time_t time) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday],
                  utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

std::string ContentType(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".xml" || extension == ".rss") return "application/rss+xml";
    if (extension == ".rdf") return "application/rdf+xml";
    if (extension == ".opml") return "text/x-opml";
    if (extension == ".html") return "text/html; charset=EUC-JP";
    if (extension == ".gif") return "image/gif";
    if (extension == ".png") return "image/png";
    return "text/plain; charset=utf-8";
}

// The folder's servable files, one link per line.
std::string Index(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && IsPlainFileName(name)) names.insert(name);
    }
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>demo feeds</title>"
            "</head><body><ul>\n";
    for (const std::string& name : names)
        html << "<li><a href=\"/" << name << "\">" << name << "</a></li>\n";
    html << "</ul></body></html>\n";
    return html.str();
}

bool IsText(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".xml" || extension == ".rss" || extension == ".rdf" ||
           extension == ".txt" || extension == ".opml" || extension == ".html";
}

std::string WithPort(std::string text, int port) {
    const std::string mark = "@PORT@";
    const std::string value = std::to_string(port);
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), value);
    return text;
}

// The path of a request, also when it came through us as a proxy
// ("http://host/path?query" becomes "/path").
std::string RequestPath(const httplib::Request& request) {
    std::string path = request.path;
    if (path.rfind("http://", 0) == 0) {
        const std::size_t slash = path.find('/', 7);
        path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    return path.substr(0, path.find('?'));
}

constexpr const char* kSponsorListPath = "/flinder/partano2005/findFile.cgi";

void ServeFile(const std::filesystem::path& folder, const std::string& name, int port,
               httplib::Response& response) {
    const std::filesystem::path file = folder / name;
    struct stat info {};
    if (!IsPlainFileName(name) || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > kMaxFileSize) {
        response.status = 404;
        response.set_content("not found\n", "text/plain");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        response.status = 500;
        return;
    }
    response.set_header("Last-Modified", HttpDate(info.st_mtime));
    if (IsText(file)) body = WithPort(std::move(body), port);
    response.set_content(std::move(body), ContentType(file).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s PORT [FOLDER]\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    errno = 0;
    const long port = std::strtol(argv[1], &end, 10);
    if (errno != 0 || end == argv[1] || *end != '\0' || port < 0 || port > 65535) {
        std::fprintf(stderr, "not a port number: %s\n", argv[1]);
        return 2;
    }
    const std::filesystem::path folder = argc == 3 ? argv[2] : RSSSCRODA_DEMO_FOLDER;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "not a folder: %s\n", folder.c_str());
        return 2;
    }

    // The signals are taken by sigwait below, not by a handler: stopping the
    // server is not safe from inside a signal handler. Block them before any
    // thread starts so every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    int bound = static_cast<int>(port);
    // HEAD requests reach the GET handler; httplib sends the headers only.
    server.Get(".*",
               [&folder, &bound](const httplib::Request& request, httplib::Response& response) {
                   const std::string path = RequestPath(request);
                   if (path == "/") {
                       response.set_content(Index(folder), "text/html; charset=utf-8");
                   } else if (path == kSponsorListPath) {
                       ServeFile(folder, "sponsor_list.txt", bound, response);
                   } else {
                       ServeFile(folder, path.substr(1), bound, response);
                   }
               });
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::printf("%s %s %d\n", request.method.c_str(), RequestPath(request).c_str(),
                    response.status);
        std::fflush(stdout);
    });

    if (port == 0) {
        bound = server.bind_to_any_port("127.0.0.1");
    } else if (!server.bind_to_port("127.0.0.1", bound)) {
        bound = -1;
    }
    if (bound <= 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    std::printf("http://127.0.0.1:%d/ serving %s\n", bound, folder.c_str());
    std::fflush(stdout);

    std::thread listener([&server] { server.listen_after_bind(); });
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    listener.join();
    return 0;
}
