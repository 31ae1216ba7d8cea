// What compositor.cpp's factory calls, one per compositor, and the pieces they share.
#pragma once

#include <memory>
#include <string>

#include "compositor.h"

namespace wlrig {

std::unique_ptr<Compositor> StartWeston(const Options& options, std::string* whyNot);
std::unique_ptr<Compositor> StartSway(const Options& options, std::string* whyNot);
std::unique_ptr<Compositor> StartKWin(const Options& options, std::string* whyNot);

// How long a compositor may take to answer after it was started, and a tool to finish.
constexpr int kStartDeadlineMs = 30000;
constexpr int kToolDeadlineMs = 10000;

// The output's size in device pixels.
int DeviceSize(int logical, double scale);

// A binary PPM (P6, maxval 255) as grim writes it.
bool ReadPpm(const std::string& bytes, Picture* out);

// The last lines of a log, for a reason to show.
std::string Tail(const std::string& log, std::size_t lines = 15);

} // namespace wlrig
