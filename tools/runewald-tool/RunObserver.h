#pragma once

#include "RunCommand.h"
#include "core/FrameObserver.h"

#include <cstdint>
#include <ostream>

class Game;
class InputRecorder;
class ScriptPlayer;

// Feeds the platform wrappers the frame number and writes traces and shots.
class RunObserver : public FrameObserver {
public:
    RunObserver(Game& game, const RunOptions& options, ScriptPlayer* player,
                InputRecorder* recorder, std::ostream* trace)
        : game_(game), options_(options), player_(player), recorder_(recorder), trace_(trace)
    {
    }

    void beforeFrame(uint64_t frame) override;

    // Writes the trace line and the shots of the frame; false after the last.
    bool afterFrame(uint64_t frame) override;

    uint64_t framesRun() const { return framesRun_; }
    bool shotsFailed() const { return shotsFailed_; }

private:
    Game& game_;
    const RunOptions& options_;
    ScriptPlayer* player_;
    InputRecorder* recorder_;
    std::ostream* trace_;
    uint64_t framesRun_ = 0;
    bool shotsFailed_ = false;
};

// The intro, the editor, or straight into play on one level, as the options say.
bool startGame(Game& game, const RunOptions& options);
