/*
 * Remembers the most recently constructed application object and lets run() launch it once,
 * turning the launch result into an exit code of 0 or 1.
 */
#include "engine/Application.h"

#include "engine/Log.h"

namespace eng {

namespace {
Application* g_application = nullptr;
}

Application::Application() {
    if (g_application) log("a second application object replaces the first");
    g_application = this;
}

Application::~Application() {
    // An object that was already replaced must leave its successor registered.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

int Application::run() {
    if (launched_) return 0;
    launched_ = true;
    return applicationDidFinishLaunching() ? 0 : 1;
}

}  // namespace eng
