#pragma once

#include <string_view>

// Qt's GIF, JPEG and BMP readers show whatever part of a cut-off file they
// got, padded with background; a download cut short would then pass for a
// picture. This tells such files apart by their structure alone, before
// anything is decoded.
class PictureTruncation {
public:
    // True when `bytes` is a GIF whose first image's data stops before its
    // terminating block, a JPEG without an end-of-image marker after its
    // first scan, or a BMP shorter than its pixel rows. Other data (PNG,
    // whose reader refuses cut files itself, or no picture at all) is never
    // called truncated: the decoder judges it.
    static bool IsTruncated(std::string_view bytes);
};
