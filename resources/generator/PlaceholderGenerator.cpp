/*
 * Checks a manifest and writes its sheet descriptions, particle descriptions and synthesised
 * sounds below one output folder; picture rows are checked but not drawn. run validates each row
 * before anything is written, then lets worker threads call generate. Sheets and particles go
 * straight to their writers, while a sound is first rendered into samples and then encoded. The
 * threads share a row counter and a locked error list, and the manifest stays unchanged
 * throughout.
 */
#include "resources/generator/PlaceholderGenerator.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "resources/generator/Mp3Writer.h"
#include "resources/generator/ParticleWriter.h"
#include "resources/generator/SheetWriter.h"
#include "resources/generator/SoundSynth.h"

namespace fs = std::filesystem;

namespace res {

namespace {

// "0.35s" -> 0.35; 0 when malformed.
float seconds(const std::string& text) {
    // stof reads the leading number and ignores what follows, so the unit is not checked. It
    // throws when there is no number or it is out of range, and the 0 returned then fails the
    // length checks in validate.
    try {
        return std::stof(text);
    } catch (...) {
        return 0.f;
    }
}

}  // namespace

PlaceholderGenerator::PlaceholderGenerator(const ResourceManifest& manifest, std::string outDir)
    : manifest_(manifest), outDir_(std::move(outDir)) {}

bool PlaceholderGenerator::validate(const ManifestEntry& e, std::string* error) const {
    auto fail = [&](const std::string& what) {
        if (error)
            *error = "manifest line " + std::to_string(e.line) + " (" + e.path + "): " + what;
        return false;
    };
    switch (e.kind) {
        case ResourceKind::Picture:
            // Drawn with the art; a sheet's texture must be the size its frames pack into.
            for (const auto& s : manifest_.entries())
                if (s.kind == ResourceKind::Sheet && folderOf(s.path) + s.lookValue("texture") == e.path &&
                    (s.width != e.width || s.height != e.height))
                    return fail("size differs from its sheet's");
            return true;
        case ResourceKind::Sheet: {
            int w = 0, h = 0;
            SheetWriter::packedSize(e, w, h);
            if (w != e.width || h != e.height)
                return fail("frames pack into " + std::to_string(w) + "x" + std::to_string(h));
            return true;
        }
        case ResourceKind::Particle:
            if (!ParticleWriter::knowsEffect(e.lookValue("effect"))) return fail("unknown effect");
            if (!e.hasLook("embedded") &&
                !manifest_.find(folderOf(e.path) + e.lookValue("texture")))
                return fail("its texture is not in the manifest");
            return true;
        case ResourceKind::Sound:
            // fail always returns false, so this yields true for a positive length and otherwise
            // sets the message. A music row needs no style, and its effect clause is not looked
            // at.
            if (e.hasLook("music"))
                return seconds(e.lookValue("music")) > 0 || fail("music needs a length");
            // For sounds the effect clause holds a length, whereas for particles it holds the
            // effect's name.
            if (seconds(e.lookValue("effect")) <= 0) return fail("an effect needs a length");
            if (!SoundSynth::knowsStyle(e.lookValue("style"))) return fail("unknown sound style");
            return true;
    }
    return fail("unknown kind");
}

bool PlaceholderGenerator::generate(const ManifestEntry& e, std::string* error) const {
    fs::path file = fs::path(outDir_) / e.path;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    switch (e.kind) {
        case ResourceKind::Picture:
            return true;  // drawn with the art
        case ResourceKind::Sheet:
            return SheetWriter::write(e, outDir_, error);
        case ResourceKind::Particle:
            return ParticleWriter::write(e, outDir_, error);
        case ResourceKind::Sound: {
            std::vector<float> pcm;
            // The seed comes from the path, so renaming a sound can change how it is rendered.
            uint32_t seed = SoundSynth::hash(e.path);
            if (e.hasLook("music"))
                SoundSynth::music(seconds(e.lookValue("music")), seed, pcm);
            else
                SoundSynth::effect(e.lookValue("style"), seconds(e.lookValue("effect")), seed, pcm);
            // Mp3Writer gets the complete file path, unlike the sheet and particle writers, which
            // join the folder and the row's path themselves.
            return Mp3Writer::write(pcm, SoundSynth::kSampleRate, file.string(), error);
        }
    }
    return false;
}

bool PlaceholderGenerator::run(int threads, std::vector<std::string>& errors) const {
    for (const auto& e : manifest_.entries()) {
        std::string error;
        if (!validate(e, &error)) errors.push_back(error);
    }
    // One bad row stops the whole run before any file is written. The list has to arrive empty, as
    // older messages count too.
    if (!errors.empty()) return false;
    std::atomic<size_t> next{0};
    std::mutex lock;
    auto worker = [&] {
        for (size_t i = next++; i < manifest_.entries().size(); i = next++) {
            std::string error;
            if (!generate(manifest_.entries()[i], &error)) {
                std::lock_guard<std::mutex> guard(lock);
                // Messages from this stage come in the order the threads finish, not in manifest
                // order.
                errors.push_back(manifest_.entries()[i].path + ": " + error);
            }
        }
    };
    std::vector<std::thread> pool;
    // A thread count of zero or less still starts one worker.
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    return errors.empty();
}

}  // namespace res
