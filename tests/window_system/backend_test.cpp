// Choosing the backend (by name and by VENEER_BACKEND, and what a name nobody knows does) and
// a backend table with no operations at all.
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "tests/support/toolrun.h"
#include "veneer/platform/gdi/region.h"
#include "window_system_fixtures.h"

namespace {

// An environment variable for one scope, the old value back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// VENEER_BACKEND for one scope, on a machine that names no display: a developer's desktop
// must not change what the tests see.
class ScopedBackendVariable {
public:
    explicit ScopedBackendVariable(const char* value) : backend_("VENEER_BACKEND", value) {}

private:
    ScopedVariable backend_;
    ScopedVariable wayland_{"WAYLAND_DISPLAY", nullptr};
    ScopedVariable socket_{"WAYLAND_SOCKET", nullptr};
    ScopedVariable display_{"DISPLAY", nullptr};
};

// The message names the name asked for and every backend there is (headless at least, since
// the build may have more).
std::string UnknownMessage(const std::string& name) {
    return "veneer: unknown backend \"" + name +
           "\" \\(known: ([a-z0-9]+, )*headless(, [a-z0-9]+)*\\)\n";
}

struct ProgramCase {
    const char* name;
    const char* variable; // null: unset
    bool starts;
};

class BackendVariable : public ::testing::TestWithParam<ProgramCase> {};

// A program run with the variable either uses the backend it names or stops at once with the
// reason; it never falls back to another one, and never hangs.
TEST_P(BackendVariable, ChoosesTheNamedBackendOrStopsSayingWhy) {
    const ProgramCase& c = GetParam();
    veneer::test::ToolRun run;
    {
        ScopedBackendVariable variable(c.variable);
        run = veneer::test::RunTool(VENEER_BACKEND_PROBE, {});
    }
    if (c.starts) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "headless: screen 1024 x 768\n");
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.status, EXIT_FAILURE);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(std::regex_match(run.err, std::regex(UnknownMessage(c.variable)))) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Program, BackendVariable,
                         ::testing::Values(ProgramCase{"Unset", nullptr, true},
                                           ProgramCase{"Empty", "", true},
                                           ProgramCase{"Headless", "headless", true},
                                           ProgramCase{"Unknown", "foo", false},
                                           ProgramCase{"NamesAreExact", "Headless", false},
                                           ProgramCase{"NoPrefixes", "head", false}),
                         [](const auto& test) { return std::string(test.param.name); });

class BackendChoice : public wstest::WindowSystemTest {};

TEST_F(BackendChoice, AnUnknownNameIsRefusedAndTheCurrentBackendStays) {
    const veneer::backend::Backend* before = &veneer::backend::CurrentBackend();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(veneer::backend::SelectBackendByName("foo"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_match(err, std::regex(UnknownMessage("foo")))) << err;
    EXPECT_EQ(&veneer::backend::CurrentBackend(), before);

    ScopedBackendVariable variable("headless");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(veneer::backend::SelectBackendByName(nullptr));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(veneer::backend::CurrentBackend().name, "headless");
}

// Every operation of the table may be missing: the core then runs without a clock, a screen
// or input, and a message loop ends instead of waiting for input that cannot come.
TEST_F(BackendChoice, ATableWithNoOperationsStillRunsTheWindowSystem) {
    static const veneer::backend::Backend bare{.name = "bare"};
    ASSERT_TRUE(veneer::backend::SelectBackend(bare));
    EXPECT_EQ(GetTickCount(), 0u);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 0);
    EXPECT_EQ(veneer::backend::PresentationScale(), 1);

    HWND top = Popup(10, 10, 40, 30, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    ASSERT_NE(top, nullptr);
    HWND child = Child(top, 2, 2, 10, 10);
    SetWindowTextA(top, "title");
    SetWindowRgn(top, CreateEllipticRgn(0, 0, 40, 30), TRUE);
    SetActiveWindow(top);
    SetCapture(child);
    ReleaseCapture();
    SetCursor(nullptr);
    MoveWindow(child, 5, 5, 10, 10, TRUE);
    MoveWindow(top, 20, 20, 50, 40, TRUE);
    ASSERT_NE(SetTimer(top, 1, 10, nullptr), 0u);
    MSG msg;
    int dispatched = 0;
    while (dispatched < 100 && GetMessageA(&msg, nullptr, 0, 0)) {
        DispatchMessageA(&msg);
        ++dispatched;
    }
    EXPECT_LT(dispatched, 100);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_TRUE(DestroyWindow(top));
}

} // namespace
