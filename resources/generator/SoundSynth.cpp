/*
 * Synthesises placeholder sounds as float samples. effect looks up a recipe by style name and runs
 * it on a Voice, whose tone and hiss add layers to a zeroed buffer; music drives the same Voice
 * from a pseudo-random note sequence. Because layers are summed, the level is unbounded until
 * normalise sets the final peak. Variation comes from the seed, so equal arguments give equal
 * samples.
 */
#include "resources/generator/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace res {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kRate = float(SoundSynth::kSampleRate);

// A tiny deterministic noise source.
struct Noise {
    uint32_t state;
    float next() {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in this kind of generator, and maps the
        // other 24 to -1 up to just under 1. A state of 0x80000000 gives 0.
        return float(state >> 8) / float(1u << 23) - 1.f;
    }
};

struct Voice {
    // Voice is filled by an ordered initialiser list in effect and music, so reordering these
    // fields means changing both.
    std::vector<float>& out;
    uint32_t seed;
    Noise noise{seed | 1u};
    float pitch;  // a factor near 1 taken from the seed

    // Time to sample index, rounded down; negative times count as 0.
    size_t at(float t) const { return size_t(std::max(0.f, t) * kRate); }
    // A tone with harmonics, an attack and an exponential decay.
    void tone(float start, float dur, float freq, float amp, float decay, int harmonics = 3,
              float glide = 0.f) {
        // Phase is accumulated sample by sample, because computing it from the time would bend the
        // pitch wrongly while the frequency glides.
        float phase = 0;
        // Clipped to the buffer, so a recipe may run past the end: "snap" starts a tone of full
        // length 0.01 s late and loses its tail.
        for (size_t i = at(start), end = std::min(out.size(), at(start + dur)); i < end; ++i) {
            float t = float(i - at(start)) / kRate;
            // The frequency changes linearly and reaches 1 + glide times its start: "pop" rises
            // from 320 towards 960 before the pitch factor.
            float f = freq * pitch * (1.f + glide * t / dur);
            phase += kTwoPi * f / kRate;
            // Rises in 5 ms, decays, and fades out over the last 10 ms, so a note neither starts
            // nor stops with a click. A decay of 60 leaves about 5 percent after 0.05 s.
            float env =
                std::min(1.f, t / 0.005f) * std::exp(-t * decay) * std::min(1.f, (dur - t) / 0.01f);
            float v = 0;
            // Harmonics weaken with the square of their number: 1, 1/4, 1/9. Their sum can exceed
            // 1, so amp is a relative level and not an exact peak.
            for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * float(h)) / float(h * h);
            out[i] += amp * env * v;
        }
    }
    // Noise through a one-pole low-pass (`colour` 0..1: 0 dark, 1 bright), shaped by `env`.
    void hiss(float start, float dur, float amp, float colour,
              const std::function<float(float)>& env) {
        float lp = 0, prev = 0;
        for (size_t i = at(start), end = std::min(out.size(), at(start + dur)); i < end; ++i) {
            float t = float(i - at(start)) / kRate;
            // The noise state carries on from one call to the next, so repeated bursts in a recipe
            // differ, and reordering hiss calls changes the sound.
            float n = noise.next();
            // Squaring gives finer control at the dark end: colour 0 follows the noise by 0.05 per
            // sample, 0.5 by 0.275 and 1 by 0.95.
            lp += (n - lp) * (0.05f + 0.9f * colour * colour);
            // Above 0.9 the filter is bypassed and the difference of neighbouring samples is used,
            // which favours high frequencies.
            float v = colour > 0.9f ? n - prev : lp;
            prev = n;
            out[i] += amp * env(t / dur) * v;
        }
    }
};

// Half a sine as an envelope: 0 at both ends and 1 in the middle.
float bump(float x) {
    return std::sin(std::clamp(x, 0.f, 1.f) * 3.14159265f);
}

using Recipe = std::function<void(Voice&, float)>;

// The keys are the style names a manifest may use; a recipe gets the voice and the length in
// seconds. Built once and constant afterwards, so threads can share it.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> all = {
        {"click",
         [](Voice& v, float d) {
             v.tone(0, d, 1800, 0.6f, 60);
             v.hiss(0, 0.01f, 0.5f, 1, bump);
         }},
        {"pop", [](Voice& v, float d) { v.tone(0, d, 320, 0.8f, 14, 2, 2.0f); }},
        {"blip", [](Voice& v, float d) { v.tone(0, d, 660, 0.7f, 10, 2, 0.8f); }},
        {"snap",
         [](Voice& v, float d) {
             v.hiss(0, 0.03f, 0.8f, 1, bump);
             v.tone(0.01f, d, 520, 0.5f, 18);
         }},
        {"whoosh",
         [](Voice& v, float d) { v.hiss(0, d, 0.9f, 0.35f + float(v.seed % 7) * 0.05f, bump); }},
        {"fanfare",
         [](Voice& v, float d) {
             // Frequency ratios to the base note of 523, with one row chosen by the seed. Three
             // notes take a fifth of the length and the last takes two, which fills it exactly.
             static const float steps[3][4] = {
                 {1, 1.26f, 1.5f, 2}, {1, 1.5f, 1.26f, 2}, {1.5f, 1.26f, 1.5f, 2}};
             const float* s = steps[(v.seed >> 4) % 3];
             for (int i = 0; i < 4; ++i)
                 v.tone(float(i) * d / 5, i == 3 ? d * 2 / 5 : d / 5, 523 * s[i], 0.5f, 3);
         }},
        {"horn",
         [](Voice& v, float d) {
             v.tone(0, d * 0.45f, 400, 0.5f, 1, 6);
             v.tone(d * 0.5f, d * 0.5f, 500, 0.5f, 1, 6);
         }},
        {"voice-low",
         [](Voice& v, float d) {
             v.tone(0, d * 0.4f, 150, 0.6f, 2, 6, -0.2f);
             v.tone(d * 0.5f, d * 0.5f, 130, 0.6f, 2, 6, -0.3f);
         }},
        {"voice-high",
         [](Voice& v, float d) {
             v.tone(0, d * 0.4f, 300, 0.6f, 2, 5, -0.2f);
             v.tone(d * 0.5f, d * 0.5f, 260, 0.6f, 2, 5, -0.3f);
         }},
        {"pour",
         [](Voice& v, float d) {
             v.hiss(0, d, 0.8f, 0.3f,
                    [](float x) { return bump(x) * (0.7f + 0.3f * std::sin(x * 60)); });
         }},
        {"sand", [](Voice& v, float d) { v.hiss(0, d, 0.5f, 1, [](float x) { return bump(x); }); }},
        {"shaker",
         [](Voice& v, float d) {
             // Bursts start every quarter second while at least 0.1 s remains: a length of 0.7
             // gives three, at 0, 0.25 and 0.5. At 0.1 s or less the result is silent.
             for (float t = 0; t + 0.1f < d; t += 0.25f) v.hiss(t, 0.12f, 0.7f, 1, bump);
         }},
        {"stir",
         [](Voice& v, float d) {
             // 12.566 is about 4 pi, so the level swells twice over the sound whatever its length.
             v.hiss(0, d, 0.7f, 0.2f, [](float x) { return 0.5f + 0.5f * std::sin(x * 12.566f); });
         }},
        {"roll",
         [](Voice& v, float d) {
             v.hiss(0, d, 0.9f, 0.1f, [](float x) { return 0.6f + 0.4f * std::sin(x * 18.85f); });
         }},
        {"crunch",
         [](Voice& v, float d) {
             // Three bursts start a third of the length apart and last a quarter, leaving short
             // gaps; the envelope starts at full level and falls to 0.
             for (int i = 0; i < 3; ++i)
                 v.hiss(float(i) * d / 3, d / 4, 0.8f, 0.7f, [](float x) { return 1 - x; });
         }},
        {"creak", [](Voice& v, float d) { v.tone(0, d, 180, 0.5f, 2, 8, 0.6f); }},
        {"thud",
         [](Voice& v, float d) {
             v.tone(0, d, 80, 0.9f, 12, 2);
             v.hiss(0, 0.05f, 0.4f, 0.3f, bump);
         }},
        {"hum",
         [](Voice& v, float d) {
             v.tone(0, d, 120, 0.4f, 0, 4);
             v.hiss(0, d, 0.1f, 0.2f, [](float) { return 1.f; });
         }},
        {"bell",
         [](Voice& v, float d) {
             // The upper partials are not whole multiples of the base, which gives the metallic
             // ring, and dividing by k makes them quieter.
             for (float k : {1.f, 2.76f, 5.4f}) v.tone(0, d, 880 * k, 0.4f / k, 4, 1);
         }},
        {"chime",
         [](Voice& v, float d) {
             v.tone(0, d, 784, 0.4f, 5, 1);
             v.tone(d * 0.3f, d * 0.7f, 1175, 0.4f, 5, 1);
         }},
        {"applause",
         [](Voice& v, float d) {
             // Claps of 10 ms follow 13 to 17 ms apart depending on the seed, and bump over the
             // whole length lets the crowd swell and fade.
             for (float t = 0; t < d; t += 0.013f + float(v.seed % 5) * 0.001f)
                 v.hiss(t, 0.01f, 0.5f * bump(t / d), 1, bump);
         }},
        {"question",
         [](Voice& v, float d) {
             v.tone(0, d / 2, 500, 0.5f, 4);
             v.tone(d / 2, d / 2, 750, 0.5f, 4, 3, 0.2f);
         }},
        {"buzz", [](Voice& v, float d) { v.tone(0, d, 110, 0.5f, 1, 9); }},
        {"drop", [](Voice& v, float d) { v.tone(0, d, 900, 0.6f, 8, 2, -0.6f); }},
        {"crack",
         [](Voice& v, float d) {
             // Full level for the first tenth, then a drop to 0.36 that runs out to 0.
             v.hiss(0, d, 0.9f, 1, [](float x) { return x < 0.1f ? 1.f : 0.4f * (1 - x); });
         }},
        {"motor",
         [](Voice& v, float d) {
             v.tone(0, d, 90, 0.4f, 0, 8);
             v.hiss(0, d, 0.2f, 0.5f, [](float) { return 1.f; });
         }},
        {"sizzle",
         [](Voice& v, float d) {
             v.hiss(0, d, 0.4f, 1, [](float) { return 1.f; });
             for (float t = 0.05f; t < d; t += 0.09f) v.hiss(t, 0.015f, 0.6f, 1, bump);
         }},
        {"tick",
         [](Voice& v, float d) {
             // Two ticks a second, alternating high and low: a length of 2 gives four.
             for (int i = 0; float(i) * 0.5f < d; ++i)
                 v.tone(float(i) * 0.5f, 0.04f, i % 2 ? 1500 : 1900, 0.6f, 80);
         }},
        {"crash",
         [](Voice& v, float d) {
             v.hiss(0, d, 0.9f, 0.8f, [](float x) { return std::exp(-x * 4); });
             v.tone(0, d * 0.5f, 60, 0.7f, 8, 2);
         }},
        {"skid",
         [](Voice& v, float d) {
             v.tone(0, d, 900, 0.3f, 2, 2, -0.3f);
             v.hiss(0, d, 0.4f, 0.6f, bump);
         }},
    };
    return all;
}

// Scales the loudest sample to peakWanted, so a peak of 1.6 with 0.8 wanted halves everything. A
// silent buffer is left alone, as there is nothing to divide by.
void normalise(std::vector<float>& out, float peakWanted) {
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 0)
        for (float& s : out) s *= peakWanted / peak;
}

}  // namespace

uint32_t SoundSynth::hash(const std::string& text) {
    // FNV-1a in 32 bits. The result seeds the sounds, so changing it changes them all. Reading
    // bytes as unsigned keeps values above 127 from being sign-extended.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

bool SoundSynth::knowsStyle(const std::string& style) {
    return recipes().count(style) > 0;
}

bool SoundSynth::effect(const std::string& style, float seconds, uint32_t seed,
                        std::vector<float>& out) {
    auto it = recipes().find(style);
    if (it == recipes().end()) return false;
    // Clears whatever the caller's buffer held, which matters because Voice adds to it. An unknown
    // style returns earlier and leaves the buffer as it was.
    out.assign(size_t(seconds * kRate), 0.f);
    // The pitch factor runs from 0.8 to just under 1.2; a seed ending in 500 gives exactly the
    // written frequencies.
    Voice v{out, seed, Noise{seed | 1u}, 0.8f + 0.4f * float(seed % 1000) / 1000.f};
    it->second(v, seconds);
    normalise(out, 0.8f);
    return true;
}

void SoundSynth::music(float seconds, uint32_t seed, std::vector<float>& out) {
    const float beat = 0.25f;  // eighth notes at 120 beats a minute
    // Rounds down to whole beats, with a minimum of one second: 10.1 s becomes 40 beats, or 10 s.
    int beats = std::max(4, int(seconds / beat));
    out.assign(size_t(float(beats) * beat * kRate), 0.f);
    // A pitch of 1 keeps the notes on the frequencies of the scale.
    Voice v{out, seed, Noise{seed | 1u}, 1.f};
    static const float scale[] = {262, 294, 330, 392, 440, 523, 587, 659};
    uint32_t s = seed;
    for (int i = 0; i < beats; ++i) {
        // Advances once per beat, and different bit ranges of the same value decide rest, melody
        // note and bass note. About one beat in five is a rest.
        s = s * 1103515245u + 12345u;
        float start = float(i) * beat;
        // Each note ends inside its own beat, so the loop point falls in silence.
        if ((s >> 16) % 5 != 0) v.tone(start, beat * 0.95f, scale[(s >> 8) % 8], 0.35f, 9, 3);
        // Every fourth beat adds a longer bass note, an octave below one of the first four scale
        // notes.
        if (i % 4 == 0) v.tone(start, beat * 1.9f, scale[(s >> 20) % 4] / 2, 0.3f, 3, 2);
    }
    normalise(out, 0.7f);
}

}  // namespace res
