/*
 * Game calls beforeFrame and afterFrame around each frame. The observer forwards the frame number
 * to the script player and recorder, then, after the frame, traces it, saves its shots and says
 * whether to go on.
 */
#include "RunObserver.h"

#include "InputRecorder.h"
#include "ScriptPlayer.h"
#include "Trace.h"

#include "core/Game.h"
#include "core/platform/PngWriter.h"

void RunObserver::beforeFrame(uint64_t frame)
{
    // A frame that plays no effects (a menu frame) traces none.
    game_.sound().forgetPlayed();
    if (player_) {
        player_->beginFrame(frame);
    }
    if (recorder_) {
        recorder_->beginFrame(frame);
    }
}

bool RunObserver::afterFrame(uint64_t frame)
{
    framesRun_ = frame + 1;
    bool quitting = game_.quitRequested() != 0;
    // With --frames 3 the run ends after frame 2, when framesRun reaches 3.
    bool last = (options_.frames && framesRun_ >= *options_.frames) ||
                (quitting && !options_.ignoreQuit);
    if (trace_ && (frame % options_.traceEvery == 0 || last)) {
        // Line by line, so that an interrupted run leaves whole lines behind.
        *trace_ << traceLine(game_, frame) << '\n' << std::flush;
    }
    // Reached only with --ignore-quit, which keeps the game going past the quit request.
    if (quitting && !last) {
        game_.withdrawQuit();
    }
    auto shots = options_.shots.find(frame);
    if (shots != options_.shots.end()) {
        for (const std::string& file : shots->second) {
            if (!saveSurfacePng(game_.screen().surface(), file)) {
                shotsFailed_ = true;
            }
        }
    }
    return !last;
}

bool startGame(Game& game, const RunOptions& options)
{
    // Checked first; parseRunOptions refuses it together with --lvledit anyway.
    if (options.startLevel) {
        return game.startAtLevel(*options.startLevel);
    }
    std::vector<std::string> arguments;
    if (options.editorLevel) {
        arguments = {"--lvledit", *options.editorLevel};
    }
    return game.start(arguments);
}
