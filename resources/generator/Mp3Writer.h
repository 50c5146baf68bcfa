#pragma once
// Encodes mono samples into an MP3 file with libmp3lame. The file starts with
// a LAME info frame that records the encoder delay and padding, so decoders
// that honour it play the sound gaplessly (the music loops cleanly).

#include <string>
#include <vector>

namespace res {

class Mp3Writer {
public:
    static bool write(const std::vector<float>& samples, int sampleRate, const std::string& file,
                      std::string* error);
};

}  // namespace res
