// Parses one feed file and exits, so that the whole process can be timed
// against other programs that do the same.
//
//   parse_feed_once FILE                 FeedParser::FetchFeed into an empty list
//   parse_feed_once --bare-libxml2 FILE  read the file, xmlReadMemory, free
//   parse_feed_once --loop N FILE        N times LoadAndDetectBytes and
//                                        MergeLoadedDocument of the bytes into
//                                        an empty list (for profilers)
//
// Prints the number of items taken (or 0 for the bare parse) and exits with 0
// when the document was read.
#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "feeds/FeedParser.h"
#include "feeds/HttpClient.h"
#include "feeds/XmlDocument.h"

namespace {

int BareParse(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return 1;
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const bool ok = doc != nullptr;
    xmlFreeDoc(doc);
    std::printf("0\n");
    return ok ? 0 : 1;
}

int ParseLoop(const char* path, int rounds) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    XmlDocument::InitializeLibrary();
    FeedParser parser;
    RssSite site;
    site.name = "Bench";
    site.address = path;
    int count = 0;
    for (int i = 0; i < rounds; ++i) {
        ItemList list;
        if (!parser.LoadAndDetectBytes(bytes)) return 1;
        parser.MergeLoadedDocument(site, list, false);
        count = list.GetCount();
    }
    std::printf("%d\n", count);
    return 0;
}

int FetchFeed(const char* path) {
    // The program sets both libraries up in the same way before any pass.
    HttpClient::GlobalInit();
    XmlDocument::InitializeLibrary();
    FeedParser parser;
    RssSite site;
    site.name = "Bench";
    site.address = path;
    ItemList list;
    const bool ok = parser.FetchFeed(path, site, list, false);
    std::printf("%d\n", list.GetCount());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return FetchFeed(argv[1]);
    if (argc == 3 && std::strcmp(argv[1], "--bare-libxml2") == 0) {
        xmlInitParser();
        return BareParse(argv[2]);
    }
    if (argc == 4 && std::strcmp(argv[1], "--loop") == 0) {
        const int rounds = std::atoi(argv[2]);
        if (rounds > 0) return ParseLoop(argv[3], rounds);
    }
    std::fprintf(stderr, "usage: %s [--bare-libxml2 | --loop N] FILE\n", argv[0]);
    return 2;
}
