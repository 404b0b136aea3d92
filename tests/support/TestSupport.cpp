/*
 * Helpers shared by the tests: a scratch directory that is the working directory while it lives,
 * file and PNG writers below it, one video surface and one Screen for the whole process, pixel
 * reading, a generated WAV file, paths into the source tree, and running programs or functions in
 * forked children. Problems are reported with ADD_FAILURE or ASSERT_TRUE, so they fail the current
 * test instead of throwing; an ASSERT_TRUE only returns from the helper, and the caller keeps
 * running.
 */
#include "support/TestSupport.h"

#include "core/platform/PngWriter.h"
#include "core/platform/Screen.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

ScratchDir::ScratchDir()
{
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern is copied into a writable
    // buffer that ends in a NUL.
    std::string pattern = (fs::temp_directory_path() / "runewald-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        ADD_FAILURE() << "cannot make a scratch directory: " << std::strerror(errno);
        // On failure path_ stays empty and the working directory is unchanged; the destructor then
        // does nothing.
        return;
    }
    path_ = buffer.data();
    // The old working directory is kept so the destructor can return to it; from here on the
    // test's relative paths resolve inside the scratch directory.
    previous_ = fs::current_path().string();
    fs::current_path(path_);
}

ScratchDir::~ScratchDir()
{
    if (path_.empty()) {
        return;
    }
    std::error_code ignored;
    // It leaves the directory before removing it, using error_code overloads so the destructor
    // never throws.
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& relativePath, const std::string& content) const
{
    fs::path target = fs::path(path_) / relativePath;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << content;
    ASSERT_TRUE(out.good()) << "cannot write " << target;
}

void ScratchDir::writeImage(const std::string& relativePath, int width, int height,
                            uint32_t rgba) const
{
    fs::path target = fs::path(path_) / relativePath;
    fs::create_directories(target.parent_path());
    // The count is multiplied as size_t so that width times height cannot overflow int; for
    // example, 12 x 17 gives 204 pixels, all of one colour.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, rgba);
    ASSERT_TRUE(writeRgbaPng(target.string(), width, height, pixels));
}

std::string ScratchDir::read(const std::string& relativePath) const
{
    std::ifstream in(fs::path(path_) / relativePath, std::ios::binary);
    std::stringstream content;
    // A file that cannot be opened yields an empty string.
    content << in.rdbuf();
    return content.str();
}

void ScratchDir::copyFromSource(const std::string& source, const std::string& relativePath) const
{
    fs::path target = fs::path(path_) / relativePath;
    fs::create_directories(target.parent_path());
    // overwrite_existing lets a test copy the same file more than once.
    fs::copy_file(sourcePath(source), target, fs::copy_options::overwrite_existing);
}

SDL_Surface* ensureVideo()
{
    // An already set mode is reused, so only the first call initialises video.
    SDL_Surface* surface = SDL_GetVideoSurface();
    if (surface) {
        return surface;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ADD_FAILURE() << "SDL video: " << SDL_GetError();
        return nullptr;
    }
    surface = SDL_SetVideoMode(640, 480, 16, SDL_HWPALETTE);
    if (!surface) {
        ADD_FAILURE() << "video mode: " << SDL_GetError();
    }
    return surface;
}

Screen& sharedScreen()
{
    // A function-local static, so the lambda runs once even when init fails; every later call gets
    // the same Screen, which is never deleted.
    static Screen* shared = [] {
        // Its start-up lines go to the test's output: a capture may be running.
        auto* created = new Screen;
        if (!created->init()) {
            ADD_FAILURE() << "the screen did not start: " << SDL_GetError();
        }
        return created;
    }();
    return *shared;
}

uint32_t pixelAt(SDL_Surface* surface, int x, int y)
{
    const SDL_PixelFormat* format = surface->format;
    // Byte offset of the pixel: y rows of pitch bytes plus x pixels of BytesPerPixel bytes. With a
    // pitch of 1280 on a 16-bit surface, (3, 2) is 2*1280 + 3*2 = 2566. There is no bounds check,
    // so callers keep x and y inside the surface.
    const uint8_t* at = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                        x * format->BytesPerPixel;
    uint32_t raw = 0;
    std::memcpy(&raw, at, format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(raw, const_cast<SDL_PixelFormat*>(format), &r, &g, &b);
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

std::string wavSound(int samples)
{
    // WAV fields are little-endian, so the low byte is written first.
    auto put16 = [](std::string& out, uint16_t value) {
        out += char(value & 0xff);
        out += char(value >> 8);
    };
    auto put32 = [&](std::string& out, uint32_t value) {
        put16(out, uint16_t(value & 0xffff));
        put16(out, uint16_t(value >> 16));
    };
    const uint32_t rate = 22050;
    const uint32_t dataBytes = uint32_t(samples) * 2;
    std::string out = "RIFF";
    // The RIFF size counts everything after this field: 36 header bytes plus the data. For
    // example, 100 samples give 200 data bytes and a size of 236.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);        // format chunk size
    put16(out, 1);         // PCM
    put16(out, 1);         // mono
    put32(out, rate);
    put32(out, rate * 2);  // bytes per second
    put16(out, 2);         // bytes per sample frame
    put16(out, 16);        // bits per sample
    out += "data";
    put32(out, dataBytes);
    for (int i = 0; i < samples; ++i) {
        // A sawtooth of 0, 16, ... 1008 that repeats every 64 samples.
        put16(out, uint16_t((i % 64) * 16));
    }
    return out;
}

std::string sourcePath(const std::string& relative)
{
    // RUNEWALD_SOURCE_DIR is a compile-time definition that the build supplies.
    return (fs::path(RUNEWALD_SOURCE_DIR) / relative).string();
}

std::vector<std::string> bundledLevels()
{
    std::vector<std::string> levels;
    std::ifstream config(sourcePath("game/game.xml"));
    const std::string open = "<level>";
    for (std::string line; std::getline(config, line);) {
        std::string::size_type at = line.find(open);
        std::string::size_type end = line.find("</level>");
        // Only lines holding both tags in that order count; an element split over lines is
        // skipped.
        if (at != std::string::npos && end != std::string::npos && end > at)
            levels.push_back(line.substr(at + open.size(), end - at - open.size()));
    }
    return levels;
}

namespace {

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t count;
    // It reads until end of file (0) or an error (-1).
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory)
{
    ProcessResult result;
    std::string outPath = (fs::temp_directory_path() / "runewald-out-XXXXXX").string();
    std::string errPath = (fs::temp_directory_path() / "runewald-err-XXXXXX").string();
    // mkstemp fills in the X's of each string in place through data(); the output goes to files,
    // which the parent reads only after the child has exited.
    int outFd = mkstemp(outPath.data());
    int errFd = mkstemp(errPath.data());
    if (outFd < 0 || errFd < 0) {
        ADD_FAILURE() << "cannot capture the output of " << program;
        return result;
    }
    pid_t child = fork();
    if (child == 0) {
        if (chdir(workingDirectory.c_str()) != 0) {
            // 127 marks a child that could not start, as does the exec failure below.
            _exit(127);
        }
        dup2(outFd, 1);
        dup2(errFd, 2);
        // Overwrite set to 1 forces the dummy drivers even when the environment names others.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<std::string> words;
#ifdef RUNEWALD_TEST_EMULATOR
        // The emulator command line is split on whitespace and placed before the program, which
        // then runs as its argument.
        std::istringstream emulator(RUNEWALD_TEST_EMULATOR);
        for (std::string word; emulator >> word;) {
            words.push_back(word);
        }
#endif
        words.push_back(program);
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // execvp searches PATH for argv[0] and returns only when it fails.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // When the child does not exit normally, status keeps ProcessResult's -1.
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    // Parent and child share these file offsets, which the child's writes moved to the end, so the
    // parent rewinds before reading.
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    result.out = readAll(outFd);
    result.err = readAll(errFd);
    close(outFd);
    close(errFd);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

int runInChild(const std::function<int()>& body, bool unprivileged)
{
    // Whatever the child wrote to the standard streams must not be written twice.
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // Only a root process drops privileges, setting the group before the user, since a
        // non-root process may no longer change its group. If either step fails, the child exits
        // with 126.
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(126);
        }
        int result = body();
        fflush(nullptr);
        // _exit skips the exit handlers and static destructors copied from the parent; the flush
        // above keeps the body's output.
        _exit(result);
    }
    int status = 0;
    // A failed fork, a failed wait or a child killed by a signal all give -1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::string whyNoUnprivilegedChild()
{
    // A non-root process always qualifies; root qualifies only when a trivial unprivileged child
    // exits with 0.
    if (geteuid() != 0 || runInChild([] { return 0; }, true) == 0)
        return "";
    return "running as root without the right to switch to the user nobody (65534), "
           "so file permissions cannot be tried";
}
