#pragma once
// The application object's three lifecycle hooks, called by the program that
// hosts the game (the desktop window, the headless runner, or the Android
// renderer through the native entries).

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    // The one application object of the process, or nullptr before it exists.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls applicationDidFinishLaunching once; 0 when it succeeded, 1 when it
    // failed. Later calls do nothing and return 0.
    int run();

private:
    bool launched_ = false;
};

}  // namespace eng
