// A GL context with no window and no display server: EGL on Mesa (llvmpipe without a
// GPU). Frames are drawn into an offscreen framebuffer of a fixed size and read back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kite {

class HeadlessGL {
public:
    enum class Api {
        GLES2,
        // A desktop GL 2.1 compatibility context, as a window host may make one.
        DESKTOP_GL,
    };

    // Tries Mesa's surfaceless platform with a framebuffer object first, then the
    // default display with a pbuffer; 8-bit RGBA, 24-bit depth, 8-bit stencil. On
    // success the context is current and its framebuffer bound. On failure returns
    // nullptr with `error` naming what each way reported.
    static std::unique_ptr<HeadlessGL> create(int pixelsWide, int pixelsHigh, std::string* error = nullptr,
                                              Api api = Api::GLES2);
    ~HeadlessGL();
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    // "surfaceless" or "pbuffer".
    const std::string& getKind() const { return m_kind; }
    // The GL renderer's name, as "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& getRendererName() const { return m_renderer; }

    // Makes the context current on this thread, with its framebuffer bound.
    bool makeCurrent();
    // Leaves the context current on no thread, so that another thread can make it current.
    void release();
    // Waits until everything asked of GL so far is drawn.
    void finish();
    // Ends a frame as a window's swap does. Without it nothing hands the driver a frame: it queues
    // the work, and every buffer the frames orphan, for as long as the run lasts.
    void endFrame();
    // Every pixel of the framebuffer, whatever part of it a frame drew in: RGBA, 4 bytes each,
    // bottom row first as GL counts rows.
    std::vector<uint8_t> readPixels() const;

private:
    struct State;
    HeadlessGL();

    std::unique_ptr<State> m_state;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    std::string m_kind;
    std::string m_renderer;
};

} // namespace kite
