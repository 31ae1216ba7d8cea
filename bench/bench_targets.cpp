#include "bench/bench_targets.h"

namespace bench {

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = [] {
        std::vector<Target> t;
        // Regions from a key colour against a vector scan feeding pixman_region32_init_rects.
        t.push_back({"region_skin_1024x1024", "library", "pixman_simd", 1.0, false});
        t.push_back({"region_noise_1024x1024", "library", "pixman_simd", 1.2, false});
        // Keyed 24-bit composition against memcpy of the same rows: switch on at 128² and
        // above, tighter at 512²; switch off everywhere the switch-on target holds. Switch on,
        // against the floor of any keyed kernel, at 128² and 512².
        for (const char* size : {"sprite128", "sprite512", "sprite2048", "sprite2048_cold"}) {
            const std::string group = std::string("combine24_key_") + size;
            t.push_back(
                {group, "simd", "memcpy", group == "combine24_key_sprite512" ? 1.3 : 1.5, false});
            t.push_back({group, "plain", "memcpy", 4.0, false});
            if (group == "combine24_key_sprite128" || group == "combine24_key_sprite512")
                t.push_back({group, "simd", "floor", 1.25, false});
        }
        t.push_back({"combine24_key_frame", "plain", "memcpy", 4.0, false});
        t.push_back({"alpha32_over_24", "library", "pixman", 0.5, false});
        t.push_back({"draw24_1920x1080", "library", "memcpy", 2.0, false});
        // The full repaint with the switch on against pixman repainting the same scene, in its
        // best layout and doing the same 24-bit work, at both sizes.
        for (const char* g : {"paint_full_1920x1080", "paint_full_3840x2160"}) {
            t.push_back({g, "simd", "pixman_best", 1.0, false});
            t.push_back({g, "simd", "pixman_24", 0.5, false});
        }
        for (const char* v : {"plain", "simd"}) {
            const std::string peer = std::string("repaint_") + v;
            t.push_back({"paint_full_1920x1080", v, "memcpy", 3.0, false});
            t.push_back({"paint_hover_32x32", v, peer, 0.01, false});
            t.push_back({"paint_slider_drag", v, peer, 0.01, false});
            t.push_back({"paint_skin_switch_40", v, peer, 5.0, true});
        }
        // Presentation against writing the same rectangle into the shared image and putting it.
        for (const char* g : {"present_x11_32x32", "present_x11_256x256", "present_x11_1920x1080"})
            t.push_back({g, "library", "xshmputimage", 1.2, false});
        // A damaged rectangle to the compositor's release of its buffer, against a bare client.
        for (const char* g :
             {"present_wayland_32x32", "present_wayland_256x256", "present_wayland_1920x1080"})
            t.push_back({g, "library", "wl_shm", 1.2, false});
        return t;
    }();
    return targets;
}

} // namespace bench
