#include "GameSession.h"

#include <cstdlib>
#include <ostream>

#include "ResourceRoots.h"
#include "app/SceneRegistry.h"
#include "bridge/StoreLinks.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/GrownUpDialog.h"
#include "engine/Render.h"
#include "engine/Texture.h"
#include "engine/WebHost.h"

namespace runner {

GameSession::~GameSession() {
    // Scenes first (they hold textures and sounds), then the surface.
    eng::Director::getInstance().reset();
    app_.reset();
    eng::TextureCache::getInstance().releaseGpuAll();
    eng::Director::getInstance().setRenderer(nullptr);
    eng::Director::getInstance().setDrawsEveryFrame(true);
    platform_.reset();
    eng::AudioEngine::end();
    eng::HostChannel::set(nullptr);
    if (pageObserver_) eng::setObserver(nullptr);
}

void GameSession::firstFrameShown() {
    if (audioOpened_) return;
    audioOpened_ = true;
    eng::AudioEngine::openDevice();
}

GameSession::Setup GameSession::fromOptions(const Options& options) {
    Setup setup;
    setup.headless = options.headless;
    setup.seed = options.seed;
    // Headless there is nobody to ask: links are only traced.
    setup.openLinks = options.openLinks && !options.headless;
    setup.windowWidth = options.windowWidth;
    setup.windowHeight = options.windowHeight;
    setup.firstScene = options.scene;
    return setup;
}

bool GameSession::checkFirstScene(const Options& options, std::ostream& err) {
    if (options.scene.empty() || isSceneName(options.scene)) return true;
    err << "ovenfrolic: unknown scene '" << options.scene << "'; the scenes are: " << sceneList()
        << '\n';
    return false;
}

bool GameSession::isSceneName(const std::string& name) {
    for (const auto& n : sceneNames())
        if (n == name) return true;
    return false;
}

std::string GameSession::sceneList() {
    std::string list;
    for (const auto& n : sceneNames()) list += (list.empty() ? "" : ", ") + n;
    return list;
}

bool GameSession::start(const Setup& setup, std::string& error) {
    // Found before any window opens; real art wins over the generated placeholders.
    const ResourceRoots resources = findResourceRoots();
    if (resources.folders.empty()) {
        error = resources.error;
        return false;
    }
    eng::FileUtils::getInstance().setSearchRoots(resources.folders);
    // Headless frames stay at 1x; a window takes the 2x set where its screen asks for it.
    eng::FileUtils::getInstance().setDenseRoots(setup.headless ? std::vector<std::string>{}
                                                               : resources.denseFolders);

    if (setup.headless) {
        // No display and no sound device, whatever the environment says.
        eng::Platform::useHeadlessDrivers();
    }
    eng::PlatformConfig config;
    config.headless = setup.headless;
    config.windowWidth = setup.windowWidth;
    config.windowHeight = setup.windowHeight;
    config.keyboardBackMayEnd = !setup.webPage;
    platform_ = eng::Platform::create(config);
    if (!platform_) {
        error = "no renderer could be made (see the log above)";
        return false;
    }
    if (setup.headless)
        eng::AudioEngine::init(true);
    else
        eng::AudioEngine::initOpeningLater();
    audioOpened_ = setup.headless;
    // Nobody sees a headless frame until a script reads it back.
    eng::Director::getInstance().setDrawsEveryFrame(!setup.headless);

    // The catching game draws its spawn points from lrand48 itself.
    if (setup.seed) srand48(long(*setup.seed));
    if (setup.webPage) {
        pageObserver_ = std::make_unique<eng::PageObserver>();
        eng::setObserver(pageObserver_.get());
        host_ = setup.seed ? std::make_shared<eng::WebHost>(*setup.seed)
                           : std::make_shared<eng::WebHost>();
    } else {
        host_ = setup.seed ? std::make_shared<eng::DesktopHost>(*setup.seed)
                           : std::make_shared<eng::DesktopHost>();
    }
    host_->setOutput(setup.hostOut);
    host_->setOpenLinks(setup.openLinks);
    // Headless there is nobody to ask, so no link opens there.
    if (setup.openLinks && !setup.headless)
        host_->setGrownUpAsker(eng::messageBoxAsker(platform_->window()));
    // The rating prompt leads to the store page where links may open.
    if ((setup.openLinks && !setup.headless) || setup.webPage)
        host_->setRatingPage(StoreLinks::kAppStoreUrl);
    if (!setup.firstRandom.empty()) host_->queueRandom(setup.firstRandom);
    eng::HostChannel::set(host_);

    app_ = std::make_unique<AppDelegate>();
    if (!setup.firstScene.empty()) {
        const std::string name = setup.firstScene;
        app_->setFirstScene([name] { return makeSceneByName(name); });
    }
    app_->run();
    return true;
}

}  // namespace runner
