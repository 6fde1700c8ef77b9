/*
 * Centres or crops an unscaled picture along each side independently, then copies its rows into a
 * client surface painted white.
 */
#include "PicturePlacement.h"

#include <algorithm>
#include <cstring>

namespace {

// Offset and copied length along one side.
void PlaceSide(int client, int picture, int& offset, int& length) {
    client = std::max(client, 0);
    picture = std::max(picture, 0);
    // Client 100 and picture 60 give offset 20 and length 60; picture 150 gives offset 0 and
    // length 100. Negative sizes count as 0.
    offset = picture < client ? (client - picture) / 2 : 0;
    length = std::min(picture, client);
}

}  // namespace

PicturePlacement PicturePlacement::Place(int clientWidth, int clientHeight, int pictureWidth,
                                         int pictureHeight) {
    PicturePlacement placement;
    PlaceSide(clientWidth, pictureWidth, placement.left, placement.width);
    PlaceSide(clientHeight, pictureHeight, placement.top, placement.height);
    return placement;
}

void PicturePlacement::Paint(const PixelSurface& picture, PixelSurface& client) {
    // The fill comes before the empty check, so an early return still leaves the client white.
    client.Fill(0xFFFFFF);
    if (picture.Empty() || client.Empty()) return;
    const PicturePlacement at =
        Place(client.Width(), client.Height(), picture.Width(), picture.Height());
    for (int y = 0; y < at.height; ++y) {
        // Each source row starts at the picture's own stride, and only its first at.width columns
        // are copied.
        const std::uint32_t* from =
            picture.Pixels() + static_cast<std::size_t>(y) * picture.Width();
        std::uint32_t* to =
            client.Pixels() + static_cast<std::size_t>(at.top + y) * client.Width() + at.left;
        std::memcpy(to, from, static_cast<std::size_t>(at.width) * sizeof(std::uint32_t));
    }
}
