#include "BenchCommand.h"

#include "BenchMeter.h"
#include "CrowdedLevel.h"
#include "ExitStatus.h"
#include "InputScript.h"
#include "ScriptPlayer.h"
#include "SdlSetup.h"
#include "ToolOptions.h"

#include "core/Game.h"
#include "level/Level.h"

#include <libxml/parser.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <memory>

namespace {

const char* const commandName = "runewald-tool bench";

// One figure: the counts of the measured thing and of its floor, a count per
// repetition (a frame, a load).
struct Figure {
    std::string name;
    std::string per;  // "/frame" or ""
    std::vector<uint64_t> counts;
    std::vector<uint64_t> floorCounts;
    const char* unit = nullptr;  // the meter's unit when null
};

// Instruction counts do not vary between runs, so their mean is exact; times
// do, and their median shrugs off the repetitions that the machine disturbed.
double summary(std::vector<uint64_t> counts, bool instructions)
{
    if (counts.empty())
        return 0.0;
    if (instructions) {
        double sum = 0.0;
        for (uint64_t count : counts)
            sum += static_cast<double>(count);
        return sum / static_cast<double>(counts.size());
    }
    std::sort(counts.begin(), counts.end());
    size_t middle = counts.size() / 2;
    if (counts.size() % 2 == 1)
        return static_cast<double>(counts[middle]);
    return (static_cast<double>(counts[middle - 1]) + static_cast<double>(counts[middle])) / 2.0;
}

void printFigure(const Figure& figure, const BenchMeter& meter)
{
    // The ratio is that of the whole numbers printed, so that a reader's
    // VALUE / FLOOR gives it too. A figure with its own unit is a time.
    bool instructions = figure.unit == nullptr && meter.countsInstructions();
    double value = std::round(summary(figure.counts, instructions));
    double floor = std::round(summary(figure.floorCounts, instructions));
    std::string unit = std::string(figure.unit ? figure.unit : meter.unit()) + figure.per;
    printf("%s: %.0f %s, floor %.0f %s, ratio %.3f\n", figure.name.c_str(), value, unit.c_str(),
           floor, unit.c_str(), floor > 0.0 ? value / floor : 0.0);
    fflush(stdout);
}

// Which parts of a level frame one play measures.
enum class Measure { Update, Draw, Floor };

// Plays frames of a level and measures parts of every level frame: the level's
// update, its drawing with the HUD, or (the floor of drawing) SDL's own blits of
// what the drawing blitted, repeated right after it with nothing in between.
class PlayObserver : public FrameObserver {
public:
    PlayObserver(Game& game, BenchMeter& meter, ScriptPlayer& player, uint64_t frames,
                 Measure measure, std::vector<uint64_t>& counts)
        : game_(game), meter_(meter), player_(player), frames_(frames), measure_(measure),
          counts_(counts)
    {
    }

    void beforeFrame(uint64_t frame) override { player_.beginFrame(frame); }
    bool afterFrame(uint64_t frame) override { return frame + 1 < frames_; }

    void beforePart(LevelFramePart part) override
    {
        if (part == LevelFramePart::Update && measure_ == Measure::Update)
            meter_.start();
        if (part == LevelFramePart::Draw && measure_ == Measure::Draw)
            meter_.start();
        if (part == LevelFramePart::Draw && measure_ == Measure::Floor) {
            blits_.clear();
            game_.screen().setBlitLog(&blits_);
        }
    }

    void afterPart(LevelFramePart part) override
    {
        if ((part == LevelFramePart::Update && measure_ == Measure::Update) ||
            (part == LevelFramePart::Draw && measure_ == Measure::Draw)) {
            meter_.stop();
            counts_.push_back(meter_.take());
        }
        if (part == LevelFramePart::Draw && measure_ == Measure::Floor) {
            game_.screen().setBlitLog(nullptr);
            SDL_Surface* target = game_.screen().surface();
            meter_.start();
            for (const RecordedBlit& blit : blits_) {
                // SDL writes the clipped rectangles back; each blit gets fresh ones.
                SDL_Rect source = blit.source;
                SDL_Rect destination = blit.destination;
                SDL_BlitSurface(blit.image, blit.whole ? nullptr : &source, target,
                                &destination);
            }
            meter_.stop();
            counts_.push_back(meter_.take());
        }
    }

private:
    Game& game_;
    BenchMeter& meter_;
    ScriptPlayer& player_;
    uint64_t frames_;
    Measure measure_;
    std::vector<uint64_t>& counts_;
    std::vector<RecordedBlit> blits_;
};

// Plays level index from its start for frames frames with the script.
bool play(Game& game, uint32_t index, const std::vector<ScriptEvent>& script, bool broadPhase,
          BenchMeter& meter, uint64_t frames, Measure measure, std::vector<uint64_t>& counts)
{
    ScriptPlayer player(script, nullptr, nullptr);
    VirtualClock clock;
    game.setPlatform(&player, &player, &clock);
    game.setBroadPhase(broadPhase);
    if (!game.startAtLevel(index)) {
        fprintf(stderr, "%s: level %u did not start\n", commandName, index);
        return false;
    }
    PlayObserver observer(game, meter, player, frames, measure, counts);
    game.run(&observer);
    game.setPlatform(nullptr, nullptr, nullptr);
    return !meter.failed();
}

// Calls measure for every level of game.xml in the current directory with the
// events of its replay (none where it has none); false as soon as one fails.
bool eachBundledLevel(const BenchOptions& options,
                      const std::function<bool(Game&, uint32_t, const std::string&,
                                               const std::vector<ScriptEvent>&)>& measure)
{
    Game game;
    if (!game.init())
        return false;
    restoreStopSignals();
    std::vector<std::string> levels = game.levelFiles();
    for (uint32_t index = 0; index < levels.size(); ++index) {
        std::vector<ScriptEvent> script;
        auto replay = options.replays.find(index);
        if (replay != options.replays.end() && !loadInputScript(replay->second, script))
            return false;
        if (!measure(game, index, levels[index], script))
            return false;
    }
    return true;
}

// Simulation and drawing of every level of game.xml in the current directory.
bool benchBundledLevels(const BenchOptions& options, BenchMeter& meter)
{
    return eachBundledLevel(options, [&](Game& game, uint32_t index, const std::string& name,
                                         const std::vector<ScriptEvent>& script) {
        Figure simulation{"simulation " + name, "/frame", {}, {}};
        Figure drawing{"drawing " + name, "/frame", {}, {}};
        // The same play four times (the broad phase changes nothing in it), one
        // part measured in each, so no measurement disturbs another.
        if (!play(game, index, script, true, meter, options.frames, Measure::Update,
                  simulation.counts) ||
            !play(game, index, script, false, meter, options.frames, Measure::Update,
                  simulation.floorCounts) ||
            !play(game, index, script, true, meter, options.frames, Measure::Draw,
                  drawing.counts) ||
            !play(game, index, script, true, meter, options.frames, Measure::Floor,
                  drawing.floorCounts))
            return false;
        printFigure(simulation, meter);
        printFigure(drawing, meter);
        return true;
    });
}

uint64_t processorNanoseconds();

// Snapshots and restores of every level of game.xml after its first frames of
// play: two snapshots some frames apart restored in turn, each followed by a
// new snapshot, as a search does; once made anew each time and once into a
// snapshot whose memory is reused. Also the heap bytes one snapshot holds.
bool benchSnapshots(const BenchOptions& options, BenchMeter& meter)
{
    return eachBundledLevel(options, [&](Game& game, uint32_t index, const std::string& name,
                                         const std::vector<ScriptEvent>& script) {
        std::vector<uint64_t> unused;
        if (!play(game, index, script, true, meter, options.frames, Measure::Update, unused))
            return false;
        Level& level = *game.level();
        uint64_t before = heapBytes();
        LevelSnapshot first = level.snapshot();
        uint64_t bytes = heapBytes() - before;
        for (int frame = 0; frame < 30; ++frame)
            level.update();
        LevelSnapshot second = level.snapshot();
        const int rounds = 200;
        uint64_t started = processorNanoseconds();
        for (int round = 0; round < rounds; ++round) {
            level.restore(round % 2 == 0 ? first : second);
            LevelSnapshot made = level.snapshot();
        }
        uint64_t fresh = processorNanoseconds() - started;
        LevelSnapshot reused;
        started = processorNanoseconds();
        for (int round = 0; round < rounds; ++round) {
            level.restore(round % 2 == 0 ? first : second);
            level.snapshot(reused);
        }
        uint64_t reusing = processorNanoseconds() - started;
        printf("snapshot+restore %s: %.0f /s, reusing the snapshot %.0f /s, %llu bytes a "
               "snapshot, %zu objects\n",
               name.c_str(), rounds * 1e9 / static_cast<double>(fresh),
               rounds * 1e9 / static_cast<double>(reusing),
               static_cast<unsigned long long>(bytes), level.objects().size());
        fflush(stdout);
        return true;
    });
}

// Processor time (user plus system) of the calling thread, in nanoseconds: what
// a load costs where instruction counts leave out the system calls and page
// faults. The thread's own clock leaves out the game's audio thread beside it.
uint64_t processorNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// glibc's malloc keeps freed small blocks aside and sorts them all at the next
// request of a kilobyte or more, wherever that comes. Each measured stretch
// ends with such a request, so that it pays for sorting its own frees and not
// for those of the stretch before it.
void settleAllocator()
{
    // Volatile, or the compiler drops the pair.
    void* volatile block = std::malloc(4096);
    std::free(block);
}

// What one frame of a level cost on the handheld: its update, its drawing and
// SDL's own blits of what that drawing blitted (0 when the frame drew nothing,
// as when the level restarts).
struct FrameCost {
    uint64_t update = 0;
    uint64_t draw = 0;
    uint64_t blits = 0;
};

// Under the qemu plugin the counts do not disturb the play, so a single play
// measures all three parts of every frame, and the frames can be told apart.
class HandheldObserver : public FrameObserver {
public:
    HandheldObserver(Game& game, BenchMeter& meter, ScriptPlayer& player, uint64_t frames,
                     std::vector<FrameCost>& costs)
        : game_(game), meter_(meter), player_(player), frames_(frames), costs_(costs)
    {
    }

    void beforeFrame(uint64_t frame) override
    {
        player_.beginFrame(frame);
        cost_ = FrameCost();
        updated_ = false;
    }

    bool afterFrame(uint64_t frame) override
    {
        if (updated_)
            costs_.push_back(cost_);
        return frame + 1 < frames_;
    }

    void beforePart(LevelFramePart part) override
    {
        if (part == LevelFramePart::Draw) {
            blits_.clear();
            game_.screen().setBlitLog(&blits_);
        }
        meter_.start();
    }

    void afterPart(LevelFramePart part) override
    {
        meter_.stop();
        if (part == LevelFramePart::Update) {
            cost_.update = meter_.take();
            updated_ = true;
            return;
        }
        cost_.draw = meter_.take();
        game_.screen().setBlitLog(nullptr);
        SDL_Surface* target = game_.screen().surface();
        meter_.start();
        for (const RecordedBlit& blit : blits_) {
            SDL_Rect source = blit.source;
            SDL_Rect destination = blit.destination;
            SDL_BlitSurface(blit.image, blit.whole ? nullptr : &source, target, &destination);
        }
        meter_.stop();
        cost_.blits = meter_.take();
    }

private:
    Game& game_;
    BenchMeter& meter_;
    ScriptPlayer& player_;
    uint64_t frames_;
    std::vector<FrameCost>& costs_;
    FrameCost cost_;
    bool updated_ = false;
    std::vector<RecordedBlit> blits_;
};

// The mean and the worst of one part of the frames, beside the floor.
void printHandheld(const std::string& what, const std::string& level,
                   const std::vector<FrameCost>& costs, uint64_t (*part)(const FrameCost&),
                   const BenchMeter& meter)
{
    Figure mean{"handheld " + what + " " + level, "/frame", {}, {}};
    size_t worst = 0;
    for (size_t i = 0; i < costs.size(); ++i) {
        mean.counts.push_back(part(costs[i]));
        mean.floorCounts.push_back(costs[i].blits);
        if (part(costs[i]) > part(costs[worst]))
            worst = i;
    }
    printFigure(mean, meter);
    if (costs.empty())
        return;
    // The frame is counted among the level frames measured, from 0.
    Figure top{"handheld worst " + what + " " + level + " frame " + std::to_string(worst), "",
               {part(costs[worst])}, {costs[worst].blits}};
    printFigure(top, meter);
}

// Every level of game.xml played once under the counting plugin: the update,
// the drawing and the whole frame, each as the mean and the worst frame, with
// SDL's own blits of the frame's images as the floor.
bool benchHandheld(const BenchOptions& options, BenchMeter& meter)
{
    return eachBundledLevel(options, [&](Game& game, uint32_t index, const std::string& name,
                                         const std::vector<ScriptEvent>& script) {
        ScriptPlayer player(script, nullptr, nullptr);
        VirtualClock clock;
        game.setPlatform(&player, &player, &clock);
        game.setBroadPhase(true);
        if (!game.startAtLevel(index)) {
            fprintf(stderr, "%s: level %u did not start\n", commandName, index);
            return false;
        }
        std::vector<FrameCost> costs;
        HandheldObserver observer(game, meter, player, options.frames, costs);
        game.run(&observer);
        game.setPlatform(nullptr, nullptr, nullptr);
        if (meter.failed())
            return false;
        printHandheld("update", name, costs,
                      [](const FrameCost& cost) { return cost.update; }, meter);
        printHandheld("drawing", name, costs,
                      [](const FrameCost& cost) { return cost.draw; }, meter);
        printHandheld("frame", name, costs,
                      [](const FrameCost& cost) { return cost.update + cost.draw; }, meter);
        return true;
    });
}

// Runs load with the standard error stream sent to /dev/null: a big level's
// loader writes a line per route point, which says nothing here.
template <typename Load>
bool quietly(Load load)
{
    fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    bool result = load();
    fflush(stderr);
    if (saved >= 0 && null >= 0)
        dup2(saved, STDERR_FILENO);
    if (null >= 0)
        close(null);
    if (saved >= 0)
        close(saved);
    return result;
}

// The crowded levels' simulation and the large level's loading, in the
// generated game of the current directory.
bool benchGeneratedLevels(const BenchOptions& options, BenchMeter& meter)
{
    Game game;
    if (!game.init())
        return false;
    restoreStopSignals();
    if (!options.loadingOnly) {
        // Level 0 holds the mixed crowd, level 1 the walkers on the long floors.
        const std::string crowds[] = {"simulation crowded " + std::to_string(options.crowd) +
                                          " objects",
                                      "simulation floors " + std::to_string(options.crowd) +
                                          " walkers"};
        for (uint32_t index = 0; index < 2; ++index) {
            Figure crowd{crowds[index], "/frame", {}, {}};
            if (!play(game, index, {}, true, meter, options.crowdFrames, Measure::Update,
                      crowd.counts) ||
                !play(game, index, {}, false, meter, options.crowdFrames, Measure::Update,
                      crowd.floorCounts))
                return false;
            printFigure(crowd, meter);
        }
    }

    const std::string file = "large.xml";
    const std::string path = "./data/levels/" + file;
    struct stat status {};
    stat(path.c_str(), &status);
    char size[64];
    snprintf(size, sizeof size, "%.2f MB", static_cast<double>(status.st_size) / 1e6);
    Figure loading{"loading " + file + " " + size, "", {}, {}};
    // Under callgrind the processor time is valgrind's own, so that figure
    // comes from a run without it (scripts/bench.sh makes one).
    Figure loadingTime{"loading " + file + " " + size + " processor time", "", {}, {}, "ns"};
    const int parseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    for (uint64_t repeat = 0; repeat < options.loadRepeat; ++repeat) {
        bool loaded = quietly([&] {
            uint64_t started = processorNanoseconds();
            meter.start();
            bool result;
            {
                Level level;
                result = level.load(file, &game.templates().map());
            }
            settleAllocator();
            meter.stop();
            loadingTime.counts.push_back(processorNanoseconds() - started);
            return result;
        });
        loading.counts.push_back(meter.take());
        uint64_t started = processorNanoseconds();
        meter.start();
        xmlDocPtr document = xmlReadFile(path.c_str(), nullptr, parseOptions);
        if (document)
            xmlFreeDoc(document);
        settleAllocator();
        meter.stop();
        loadingTime.floorCounts.push_back(processorNanoseconds() - started);
        loading.floorCounts.push_back(meter.take());
        if (!loaded || !document) {
            fprintf(stderr, "%s: the generated level '%s' did not load\n", commandName,
                    path.c_str());
            return false;
        }
    }
    if (meter.failed())
        return false;
    printFigure(loading, meter);
    if (!meter.countsInstructions())
        printFigure(loadingTime, meter);
    return true;
}

bool parseReplay(const std::string& value, BenchOptions& options)
{
    std::string::size_type colon = value.find(':');
    uint64_t index = 0;
    if (colon == std::string::npos || colon + 1 == value.size() ||
        !parseUnsigned(value.substr(0, colon), UINT32_MAX, index)) {
        fprintf(stderr, "%s: --replay wants LEVEL:SCRIPT, not '%s'\n", commandName,
                value.c_str());
        return false;
    }
    options.replays[static_cast<uint32_t>(index)] = value.substr(colon + 1);
    return true;
}

std::vector<ToolOption> benchOptionTable(BenchOptions& options)
{
    auto count = [](uint64_t& target, const char* name, uint64_t maximum) {
        return [&target, name, maximum](const std::string& value) {
            uint64_t number = 0;
            if (!parseUnsigned(value, maximum, number) || number == 0) {
                fprintf(stderr, "%s: %s wants a whole number from 1 to %llu, not '%s'\n",
                        commandName, name, static_cast<unsigned long long>(maximum),
                        value.c_str());
                return false;
            }
            target = number;
            return true;
        };
    };
    return {
        {"--frames", "N", "frames played on each level of game.xml (default 600)",
         count(options.frames, "--frames", 1000000)},
        {"--replay", "N:FILE", "play level N (from 0) with the input script FILE (repeatable)",
         [&options](const std::string& value) { return parseReplay(value, options); }},
        {"--crowd", "N", "objects in each generated crowded level (default 2000)",
         count(options.crowd, "--crowd", 100000)},
        {"--crowd-frames", "N", "frames played on each crowded level (default 10)",
         count(options.crowdFrames, "--crowd-frames", 1000000)},
        {"--load-bytes", "N", "size of the generated level that is loaded (default 1000000)",
         count(options.loadBytes, "--load-bytes", 100000000)},
        {"--load-repeat", "N", "loads of it (default 5)",
         count(options.loadRepeat, "--load-repeat", 1000000)},
        {"--loading-only", "", "measure only the loading of the generated level",
         [&options](const std::string&) {
             options.loadingOnly = true;
             return true;
         }},
        {"--snapshots", "", "measure only snapshots and restores on the bundled levels, after "
                            "--frames frames",
         [&options](const std::string&) {
             options.snapshotsOnly = true;
             return true;
         }},
        {"--callgrind-out", "FILE", "the --callgrind-out-file given to valgrind, if any",
         [&options](const std::string& value) {
             options.callgrindOut = value;
             return true;
         }},
        {"--count-file", "FILE", "count the handheld's instructions: the bundled levels only, "
                                 "under qemu-arm -plugin armcount.so,out=FILE",
         [&options](const std::string& value) {
             options.countFile = value;
             return true;
         }},
        {"--work-dir", "DIR", "write the generated game into DIR (kept) instead of a "
                              "temporary directory",
         [&options](const std::string& value) {
             options.workDirectory = value;
             return true;
         }},
        {"--help", "", "show this help",
         [&options](const std::string&) {
             options.help = true;
             return true;
         }},
    };
}

// The directory the generated game goes to, made when it is a temporary one.
bool makeWorkDirectory(BenchOptions& options, bool& temporary)
{
    temporary = options.workDirectory.empty();
    if (temporary) {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/runewald-bench-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            fprintf(stderr, "%s: cannot make a directory '%s'\n", commandName, pattern.c_str());
            return false;
        }
        options.workDirectory = name.data();
    } else if (mkdir(options.workDirectory.c_str(), 0755) != 0 && errno != EEXIST) {
        fprintf(stderr, "%s: cannot make the directory '%s'\n", commandName,
                options.workDirectory.c_str());
        return false;
    }
    return true;
}

void removeWorkDirectory(const std::string& directory)
{
    for (const char* file : {"/data/levels/crowded.xml", "/data/levels/floors.xml",
                             "/data/levels/large.xml",
                             "/data/images/box.png", "/game.xml"})
        std::remove((directory + file).c_str());
    for (const char* sub : {"/data/levels", "/data/images", "/data/sounds", "/data", ""})
        rmdir((directory + sub).c_str());
}

}  // namespace

bool parseBenchOptions(const std::vector<std::string>& arguments, BenchOptions& options)
{
    return parseOptions(commandName, arguments, benchOptionTable(options));
}

std::string benchUsage()
{
    BenchOptions unused;
    return "usage: runewald-tool bench [options]\n"
           "Measures, in the game of the working directory and in generated levels, the\n"
           "simulation per frame (floor: every object tried, --broad-phase off), drawing per\n"
           "frame (floor: SDL's own blits of the same images) and loading a big level (floor:\n"
           "libxml2's parse of it); one line 'NAME: VALUE UNIT, floor FLOOR UNIT, ratio R' each.\n"
           "Under valgrind --tool=callgrind --collect-atstart=no it counts instructions.\n" +
           optionUsage(benchOptionTable(unused));
}

int benchCommand(const std::vector<std::string>& arguments)
{
    BenchOptions options;
    if (!parseBenchOptions(arguments, options))
        return exitUsage;
    if (options.help) {
        fputs(benchUsage().c_str(), stdout);
        return exitSuccess;
    }
    for (const auto& replay : options.replays) {
        std::vector<ScriptEvent> script;
        if (!loadInputScript(replay.second, script))
            return exitUsage;
    }
    useDummyDrivers();
    BenchMeter meter;
    if (!meter.init(options.callgrindOut, options.countFile))
        return exitRunFailed;
    if (!options.countFile.empty())
        return benchHandheld(options, meter) ? exitSuccess : exitRunFailed;
    // Scripts named relative to the working directory stay readable after the
    // change to the generated game.
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) {
        fprintf(stderr, "%s: cannot read the current directory\n", commandName);
        return exitRunFailed;
    }
    if (options.snapshotsOnly)
        return benchSnapshots(options, meter) ? exitSuccess : exitRunFailed;
    if (!options.loadingOnly && !benchBundledLevels(options, meter))
        return exitRunFailed;

    bool temporary = false;
    if (!makeWorkDirectory(options, temporary))
        return exitRunFailed;
    bool good = writeCrowdedGame(options.workDirectory, static_cast<int>(options.crowd), 1) &&
                writeLargeLevel(options.workDirectory, options.loadBytes, 2);
    if (good && chdir(options.workDirectory.c_str()) != 0) {
        fprintf(stderr, "%s: cannot enter '%s'\n", commandName, options.workDirectory.c_str());
        good = false;
    }
    if (good) {
        good = benchGeneratedLevels(options, meter);
        if (chdir(here) != 0)
            fprintf(stderr, "%s: cannot go back to '%s'\n", commandName, here);
    }
    if (temporary)
        removeWorkDirectory(options.workDirectory);
    return good ? exitSuccess : exitRunFailed;
}
