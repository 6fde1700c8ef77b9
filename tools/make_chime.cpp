// Writes the news sound that installations offer: a short two-note chime
// (a rising fourth, each note a bell-like sum of sine partials with a fast
// attack and an exponential decay) as a mono 16-bit PCM WAV file. It reads
// the file back through libsndfile, as the program plays it, and fails when
// the format or any sample differs.
//
//   make_chime <output.wav>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 0.75;
constexpr double kPeak = 0.5;  // about -6 dBFS: clear, never harsh

struct Note {
    double start;  // seconds
    double frequency;
    double decay;  // seconds for the level to fall to 1/e
};

// G5, then C6 a little later.
constexpr Note kNotes[] = {{0.0, 783.99, 0.16}, {0.14, 1046.50, 0.22}};
// Partials relative to the fundamental, with their levels: a soft bell.
constexpr double kPartials[][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}};

int Fail(const std::string& output, const std::string& message) {
    std::fprintf(stderr, "make_chime: %s\n", message.c_str());
    if (!output.empty()) std::remove(output.c_str());
    return 1;
}

std::vector<std::int16_t> Synthesize() {
    const int frames = static_cast<int>(kSeconds * kRate);
    std::vector<double> mix(static_cast<std::size_t>(frames), 0.0);
    constexpr double kTwoPi = 6.283185307179586;
    for (const Note& note : kNotes) {
        const int first = static_cast<int>(note.start * kRate);
        for (int i = first; i < frames; ++i) {
            const double t = static_cast<double>(i - first) / kRate;
            // A 4 ms attack keeps the start free of clicks.
            const double envelope = std::min(1.0, t / 0.004) * std::exp(-t / note.decay);
            double value = 0.0;
            for (const auto& partial : kPartials)
                value += partial[1] * std::sin(kTwoPi * note.frequency * partial[0] * t);
            mix[static_cast<std::size_t>(i)] += envelope * value;
        }
    }
    // The last 30 ms fade to silence so the end does not click either.
    const int fade = kRate * 30 / 1000;
    for (int i = 0; i < fade; ++i)
        mix[static_cast<std::size_t>(frames - fade + i)] *= 1.0 - static_cast<double>(i + 1) / fade;

    double loudest = 0.0;
    for (double v : mix) loudest = std::max(loudest, std::abs(v));
    std::vector<std::int16_t> samples;
    samples.reserve(mix.size());
    for (double v : mix)
        samples.push_back(static_cast<std::int16_t>(std::lround(v / loudest * kPeak * 32767.0)));
    return samples;
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string EncodeWav(const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);         // format chunk size
    PutLe(out, 1, 2);          // PCM
    PutLe(out, 1, 2);          // mono
    PutLe(out, kRate, 4);      // frames per second
    PutLe(out, kRate * 2, 4);  // bytes per second
    PutLe(out, 2, 2);          // bytes per frame
    PutLe(out, 16, 2);         // bits per sample
    out += "data";
    PutLe(out, dataBytes, 4);
    for (std::int16_t s : samples) PutLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail("", "usage: make_chime <output.wav>");
    const std::string output = argv[1];
    const std::vector<std::int16_t> samples = Synthesize();
    if (!WriteWholeFile(output, EncodeWav(samples))) return Fail(output, "cannot write " + output);

    SF_INFO info{};
    SNDFILE* file = sf_open(output.c_str(), SFM_READ, &info);
    if (!file) return Fail(output, output + ": libsndfile cannot open it: " + sf_strerror(nullptr));
    std::vector<short> check(samples.size() + 1);
    const sf_count_t got = sf_read_short(file, check.data(), static_cast<sf_count_t>(check.size()));
    sf_close(file);
    if (info.samplerate != kRate || info.channels != 1 ||
        info.format != (SF_FORMAT_WAV | SF_FORMAT_PCM_16) ||
        got != static_cast<sf_count_t>(samples.size()) ||
        !std::equal(samples.begin(), samples.end(), check.begin()))
        return Fail(output, output + " reads back differently through libsndfile");
    return 0;
}
