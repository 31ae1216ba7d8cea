/*
 * Builds the window scene the benchmarks ask for and keeps it in g_scene, the one live scene.
 * GetScene hands back the current scene while it still fits; otherwise it drops that one, makes
 * sure the skin files exist, picks the backend, loads the application and only then creates the
 * frame window. PumpScene reads g_scene to decide how queued messages are delivered.
 */
#include "bench/bench_scene.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_skin.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/internal/backend.h"

namespace bench {

unsigned short BenchFrame::GetDesignID() {
    return kSkinDesign;
}

namespace {

Scene* g_scene = nullptr;

// The skin files of each size, written once per run into a directory removed at exit.
bool SkinFiles(int tiles, std::string (&paths)[2], std::string& why) {
    // dir is constructed before atexit registers the handler, so at exit the handler runs before
    // dir is destroyed and still reads a valid path.
    static std::string dir;
    if (dir.empty()) {
        char name[] = "/tmp/veneer-bench-XXXXXX";
        if (!mkdtemp(name)) {
            why = "cannot make a scratch directory in /tmp";
            return false;
        }
        dir = name;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
    }
    // With tiles 2 there is one look: look % 1 is 0, so both paths name look0-2.vmk and it is
    // written once. With tiles 1 they name look0-1.vmk and look1-1.vmk.
    const int looks = tiles == 1 ? 2 : 1;
    for (int look = 0; look < 2; ++look) {
        paths[look] =
            dir + "/look" + std::to_string(look % looks) + "-" + std::to_string(tiles) + ".vmk";
        if (look < looks && !std::filesystem::exists(paths[look]) &&
            !WriteBenchSkin(paths[look], look, tiles, why))
            return false;
    }
    return true;
}

} // namespace

void PumpScene() {
    if (!g_scene || g_scene->backend == "headless") {
        veneer::headless::Pump();
        return;
    }
    // What the server has sent arrives within the short wait; the queue is then run dry.
    for (int round = 0; round < 3; ++round) {
        veneer::backend::DispatchQueued();
        veneer::backend::CurrentBackend().WaitInput(5);
    }
    veneer::backend::DispatchQueued();
}

Scene* GetScene(const std::string& backend, std::string& why, int tiles) {
    if (g_scene && g_scene->backend == backend && g_scene->tiles == tiles &&
        ::IsWindow(g_scene->Window()))
        return g_scene;
    // From here the old scene is gone even if building the new one fails.
    DropScene();
    if (backend != "headless" && tiles != 1) {
        why = "the tiled scene is headless only";
        return nullptr;
    }
    auto scene = std::make_unique<Scene>();
    if (!SkinFiles(tiles, scene->paths, why))
        return nullptr;
    scene->backend = backend;
    scene->tiles = tiles;
    scene->version = NewVersion();
    if (backend != "headless") {
        if (!veneer::backend::SelectBackendByName(backend.c_str())) {
            why = "the " + backend + " backend cannot start";
            return nullptr;
        }
        veneer::backend::ResetWindowSystem();
    } else {
        // A desktop a little larger than the window, as the screen of a user running it.
        veneer::headless::Reset(kSkinW * tiles + 128, kSkinH * tiles + 120);
    }
    scene->app = std::make_unique<BenchApp>();
    scene->app->path = scene->paths[0];
    if (scene->app->LoadApp() != 1) {
        why = "the library cannot load the bench skin";
        return nullptr;
    }
    scene->frame = std::make_unique<BenchFrame>();
    CRect rect(0, 0, 1, 1);
    if (!scene->frame->Create("veneer-bench", WS_POPUP | WS_VISIBLE, rect, nullptr, 0)) {
        why = "the bench skin's window cannot be made";
        return nullptr;
    }
    // Set before pumping, because PumpScene chooses the queue by g_scene's backend and takes the
    // headless one while it is null. Up to this point an early return destroys the half-built
    // scene through the unique_ptr.
    g_scene = scene.release();
    PumpScene();
    CRect r;
    ::GetWindowRect(g_scene->Window(), &r);
    if (r.Width() != kSkinW * tiles || r.Height() != kSkinH * tiles) {
        why = "the bench skin's window is not as large as its design says";
        DropScene();
        return nullptr;
    }
    return g_scene;
}

unsigned NewVersion() {
    // The first version is 1, apart from the 0 of a fresh Scene.
    static unsigned last = 0;
    return ++last;
}

void DropScene() {
    if (!g_scene)
        return;
    if (g_scene->frame && ::IsWindow(g_scene->Window()))
        g_scene->frame->DestroyWindow();
    // Members are destroyed in reverse order of declaration, so the frame goes before the app.
    delete g_scene;
    g_scene = nullptr;
}

} // namespace bench
