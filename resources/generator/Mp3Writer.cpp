/*
 * Turns one channel of float samples into a 64 kbit/s MP3 in memory, then writes it to the file in
 * one go. The encoder must be configured, fed, flushed and only then asked for its info tag, in
 * that order. A failure at any step fills `error`, if given, and returns false.
 */
#include "resources/generator/Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>

namespace res {

namespace {

// Lets unique_ptr close the encoder on every return path, the early failures included.
struct LameCloser {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};

}  // namespace

bool Mp3Writer::write(const std::vector<float>& samples, int sampleRate, const std::string& file,
                      std::string* error) {
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) {
        if (error) *error = "libmp3lame could not start";
        return false;
    }
    lame_set_num_channels(lame.get(), 1);
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), 64);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        if (error) *error = "libmp3lame refused the settings";
        return false;
    }
    // Five quarters of the sample count plus 7200 is LAME's worst case for one encode call; the
    // rest is room for the flush. 1000 samples give 24834 bytes.
    std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200 + 16384);
    // Mono input, so the same samples stand in for both channels. Full scale is -1 to 1.
    int n = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(),
                                          int(samples.size()), mp3.data(), int(mp3.size()));
    if (n < 0) {
        if (error) *error = "libmp3lame failed to encode " + file;
        return false;
    }
    // Writes the frames still held back, right after the first n bytes.
    int tail = lame_encode_flush(lame.get(), mp3.data() + n, int(mp3.size()) - n);
    if (tail < 0) {
        if (error) *error = "libmp3lame failed to finish " + file;
        return false;
    }
    mp3.resize(size_t(n + tail));
    // The first frame was reserved for the info tag; fill it in now that the
    // length is known.
    unsigned char tag[4096];
    size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagSize > 0 && tagSize <= mp3.size()) std::copy(tag, tag + tagSize, mp3.begin());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
    if (!out) {
        if (error) *error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace res
