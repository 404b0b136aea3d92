#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A fresh temporary directory that is also the working directory while the
// object lives; the game's data paths are relative to it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file below the directory, creating missing parent directories.
    void write(const std::string& relativePath, const std::string& content) const;
    // Writes a solid-colour RGBA PNG (0xRRGGBBAA) below the directory.
    void writeImage(const std::string& relativePath, int width, int height,
                    uint32_t rgba) const;
    std::string read(const std::string& relativePath) const;
    // Copies a file of the source tree (relative to its top) into the directory.
    void copyFromSource(const std::string& sourcePath, const std::string& relativePath) const;

private:
    std::string path_;
    std::string previous_;
};

// Sets SDL's 640x480 16-bit video mode on the dummy driver once per process,
// so that images can be converted to the display format.
SDL_Surface* ensureVideo();

class Screen;

// One initialised Screen for the whole test program, never destroyed: destroying
// a Screen shuts SDL down under every other test. Test programs that destroy
// Screens or Games of their own must not use it.
Screen& sharedScreen();

// The pixel of a surface as 0xRRGGBB.
uint32_t pixelAt(SDL_Surface* surface, int x, int y);

// A mono 16-bit PCM WAV file at 22050 Hz, samples long (a quiet ramp).
std::string wavSound(int samples);

// Path of a file in the source tree.
std::string sourcePath(const std::string& relative);

// The level files the bundled game/game.xml lists, in playing order (one
// <level> element per line, as the file is written).
std::vector<std::string> bundledLevels();

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with arguments in a working directory, with SDL's dummy drivers.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory);

// Runs body in a child process and returns its result (0 to 125), or -1 when the
// child did not exit normally. With unprivileged, a child of a root process first
// becomes the user "nobody" (65534), so that file permissions apply to it.
int runInChild(const std::function<int()>& body, bool unprivileged = false);

// Empty when an unprivileged child can run here; otherwise why not (root that
// may not switch to "nobody", as in some containers), for the test to skip with.
std::string whyNoUnprivilegedChild();
