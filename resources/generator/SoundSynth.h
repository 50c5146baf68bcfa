#pragma once
// Synthesizes the placeholder sounds: short effects in a handful of styles
// (click, pop, whoosh, fanfare, bell, noise textures, ...) and a looping tune.
// A seed taken from the sound's name shifts pitch and pattern, so every name
// sounds different even within one style.

#include <cstdint>
#include <string>
#include <vector>

namespace res {

class SoundSynth {
public:
    static constexpr int kSampleRate = 22050;

    // Mono samples in [-1, 1]; false for an unknown style.
    static bool effect(const std::string& style, float seconds, uint32_t seed,
                       std::vector<float>& out);
    static bool knowsStyle(const std::string& style);
    // A tune of whole beats whose every note has died away before the next, so
    // the end joins the start without a click.
    static void music(float seconds, uint32_t seed, std::vector<float>& out);
    // FNV-1a of the text.
    static uint32_t hash(const std::string& text);
};

}  // namespace res
