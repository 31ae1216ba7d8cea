// Programs on a desktop: one not told which backend to use takes the one its environment
// names (Wayland when WAYLAND_DISPLAY reaches a compositor, else X11 when DISPLAY is set, else
// headless) and says which when asked; VENEER_BACKEND still forces one; and a program whose
// compositor goes away ends with a message and a failure, never hanging.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/toolrun.h"
#include "wlprogram.h"
#include "wltest.h"

namespace veneer::test {
namespace {

// The environment variables a backend is chosen by, set or unset for one scope.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

struct ChoiceCase {
    const char* name;
    const char* backend;         // VENEER_BACKEND, null: unset
    bool waylandReachable;       // WAYLAND_DISPLAY names the compositor, or a dead socket
    bool display;                // DISPLAY names the compositor's X server
    const char* out;             // what the probe prints, null when it must fail
    const char* err;             // what it says on stderr then
};

// On a weston with its XWayland, so that both displays can be named.
class WaylandBackendChoice : public ::testing::TestWithParam<ChoiceCase> {
protected:
    static void SetUpTestSuite() {
        compositor_ = wlrig::Compositor::Start(wlrig::Kind::Weston,
                                               wlrig::Options{1024, 768, 1.0, true}, &why_)
                          .release();
    }
    static void TearDownTestSuite() {
        delete compositor_;
        compositor_ = nullptr;
    }
    void SetUp() override {
        if (!compositor_)
            GTEST_SKIP() << "weston with XWayland cannot run here: " << why_;
    }
    static wlrig::Compositor* compositor_;
    static std::string why_;
};
wlrig::Compositor* WaylandBackendChoice::compositor_ = nullptr;
std::string WaylandBackendChoice::why_;

TEST_P(WaylandBackendChoice, TheEnvironmentChoosesAndVeneerBackendForces) {
    const ChoiceCase& c = GetParam();
    ToolRun run;
    {
        ScopedEnvironment env({{"VENEER_BACKEND", c.backend ? std::optional<std::string>(c.backend)
                                                            : std::nullopt},
                               {"WAYLAND_DISPLAY", c.waylandReachable
                                                       ? compositor_->WaylandDisplay()
                                                       : std::string("no-such-compositor")},
                               {"XDG_RUNTIME_DIR", compositor_->RuntimeDir()},
                               {"WAYLAND_SOCKET", std::nullopt},
                               {"DISPLAY", c.display ? std::optional<std::string>(
                                                           compositor_->XDisplay())
                                                     : std::nullopt}});
        run = RunTool(VENEER_BACKEND_PROBE, {});
    }
    if (c.out) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.status, EXIT_FAILURE);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

// The compositor's output is 1024 x 768, and so is its X server's screen.
INSTANTIATE_TEST_SUITE_P(
    Program, WaylandBackendChoice,
    ::testing::Values(
        ChoiceCase{"WaylandFirst", nullptr, true, true, "wayland: screen 1024 x 768\n", nullptr},
        ChoiceCase{"X11WithoutACompositor", nullptr, false, true, "x11: screen 1024 x 768\n",
                   nullptr},
        ChoiceCase{"HeadlessWithoutEither", nullptr, false, false,
                   "headless: screen 1024 x 768\n", nullptr},
        ChoiceCase{"HeadlessForced", "headless", true, true, "headless: screen 1024 x 768\n",
                   nullptr},
        ChoiceCase{"X11Forced", "x11", true, true, "x11: screen 1024 x 768\n", nullptr},
        ChoiceCase{"WaylandForcedWithoutOne", "wayland", false, false, nullptr,
                   "veneer: cannot connect to the Wayland compositor \"no-such-compositor\"\n"}),
    [](const auto& param) { return std::string(param.param.name); });

class WaylandLostCompositor : public ::testing::TestWithParam<wlrig::Kind> {};

TEST_P(WaylandLostCompositor, AProgramWhoseCompositorGoesEndsWithAMessageAndAFailure) {
    std::string why;
    auto own = wlrig::Compositor::Start(GetParam(), wlrig::Options{}, &why);
    if (!own)
        GTEST_SKIP() << wlrig::KindName(GetParam()) << " cannot run here: " << why;
    Program program(WAYLAND_CLIENT, {}, {{"VENEER_BACKEND", std::nullopt},
                                     {"WAYLAND_DISPLAY", own->WaylandDisplay()},
                                     {"XDG_RUNTIME_DIR", own->RuntimeDir()},
                                     {"WAYLAND_SOCKET", std::nullopt},
                                     {"DISPLAY", std::nullopt}});
    const auto idle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
    // It runs on Wayland, its window on the screen.
    ASSERT_TRUE(wlrig::WaitFor([&] { return program.Out() == "backend wayland\n"; }, idle))
        << program.Out() << program.Err();
    ASSERT_TRUE(wlrig::WaitFor(
        [&] {
            wlrig::Picture p;
            if (!own->Screenshot(&p))
                return false;
            return std::count(p.pixels.begin(), p.pixels.end(), 0x20A040u) == 120 * 80;
        },
        idle));
    own->Kill();
    int status = -1;
    EXPECT_TRUE(wlrig::WaitFor([&] { return program.Exited(&status); }, idle));
    EXPECT_EQ(status, EXIT_FAILURE);
    // Once it has gone, all it wrote is read.
    EXPECT_TRUE(wlrig::WaitFor(
        [&] { return program.Err() == "veneer: the Wayland compositor closed the connection\n"; },
        idle))
        << program.Err();
}

INSTANTIATE_TEST_SUITE_P(On, WaylandLostCompositor, AllCompositors(), CompositorName);

} // namespace
} // namespace veneer::test
