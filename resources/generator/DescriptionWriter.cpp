/*
 * Checks the rows of a resource manifest, then writes its sheet and particle descriptions below
 * one output folder. run drives both stages: validate sees each row first, and generate starts
 * only when the error list is empty. Picture and sound rows pass through without producing a file.
 * The workers share an atomic row counter and a mutex around the error list, while the manifest is
 * only read and needs no lock.
 */
#include "resources/generator/DescriptionWriter.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "resources/generator/ParticleWriter.h"
#include "resources/generator/SheetWriter.h"

namespace fs = std::filesystem;

namespace res {

// The manifest is held by reference, so it must outlive this object.
DescriptionWriter::DescriptionWriter(const ResourceManifest& manifest, std::string outDir)
    : manifest_(manifest), outDir_(std::move(outDir)) {}

bool DescriptionWriter::validate(const ManifestEntry& e, std::string* error) const {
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
            // An embedded texture is not looked up in the manifest; ParticleWriter::write looks
            // for it on disk instead.
            if (!e.hasLook("embedded") &&
                !manifest_.find(folderOf(e.path) + e.lookValue("texture")))
                return fail("its texture is not in the manifest");
            return true;
        case ResourceKind::Sound:
            // Rendered from their sources by the sound build (resources/sound/).
            return true;
    }
    return fail("unknown kind");
}

bool DescriptionWriter::generate(const ManifestEntry& e, std::string* error) const {
    fs::path file = fs::path(outDir_) / e.path;
    std::error_code ec;
    // The folder is made for picture and sound rows too, although they write no file here.
    fs::create_directories(file.parent_path(), ec);
    switch (e.kind) {
        case ResourceKind::Sheet:
            return SheetWriter::write(e, outDir_, error);
        case ResourceKind::Particle:
            return ParticleWriter::write(e, outDir_, error);
        case ResourceKind::Picture:  // drawn with the art (resources/art/)
        case ResourceKind::Sound:    // rendered from its source (resources/sound/)
            return true;
    }
    return false;
}

bool DescriptionWriter::run(int threads, std::vector<std::string>& errors) const {
    for (const auto& e : manifest_.entries()) {
        std::string error;
        if (!validate(e, &error)) errors.push_back(error);
    }
    // A message already in errors on entry also stops the run here, so callers pass an empty list.
    if (!errors.empty()) return false;
    std::atomic<size_t> next{0};
    std::mutex lock;
    auto worker = [&] {
        // next++ hands each index to exactly one worker, so no two threads write the same row.
        for (size_t i = next++; i < manifest_.entries().size(); i = next++) {
            std::string error;
            if (!generate(manifest_.entries()[i], &error)) {
                std::lock_guard<std::mutex> guard(lock);
                errors.push_back(manifest_.entries()[i].path + ": " + error);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    // The workers use next, lock and errors by reference, so they must end before this function
    // returns.
    for (auto& t : pool) t.join();
    return errors.empty();
}

}  // namespace res
