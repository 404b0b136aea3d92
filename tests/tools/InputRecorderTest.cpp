/*
 * Tests how SDL events become input-script lines, and tests the InputRecorder that sits between
 * the game and an event source plus a joystick. The recorder hands each event on unchanged and
 * writes one line per recorded event or joystick button change, stamped with the frame given to
 * beginFrame. Every frame follows the same order: beginFrame, then open, then next until it
 * returns false. Person plays both the event queue and the joystick. The last test parses a
 * recording, replays it through ScriptPlayer under a second recorder and expects the same text
 * back.
 */
#include "InputRecorder.h"
#include "ScriptPlayer.h"

#include "support/QueuedEvents.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

SDL_Event keyEvent(Uint8 type, int code)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = static_cast<SDLKey>(code);
    return event;
}

// xrel is set to a value that no expected line contains, so only the absolute position is
// recorded. Buttons default to right, which the script writes as 3.
SDL_Event mouseEvent(Uint8 type, Uint16 x, Uint16 y, Uint8 button = SDL_BUTTON_RIGHT)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = 99;
    } else {
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

// Person is a fake user that plays both the event queue and the joystick. buttonDown reads held
// and is false for any index outside 0 to 31.
class Person : public QueuedEvents, public Joystick {
public:
    void open() override {}
    bool buttonDown(int button) override { return button >= 0 && button < 32 && held[button]; }

    bool held[32] = {};
};

}  // namespace

TEST(InputRecorder, ScriptLinesForEvents)
{
    struct Case {
        SDL_Event event;
        std::string line;  // empty: not recorded
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event active{};
    active.type = SDL_ACTIVEEVENT;
    SDL_Event joystick{};
    joystick.type = SDL_JOYBUTTONDOWN;
    // Quit, focus and joystick-button events give no line. Joystick buttons reach the script
    // through the per-frame button readings instead, as the next test shows.
    const Case cases[] = {
        {keyEvent(SDL_KEYDOWN, 27), "7 key down 27"},
        {keyEvent(SDL_KEYUP, 282), "7 key up 282"},
        {mouseEvent(SDL_MOUSEMOTION, 300, 200), "7 mouse move 300 200"},
        {mouseEvent(SDL_MOUSEBUTTONDOWN, 1, 2), "7 mouse down 1 2 3"},
        {mouseEvent(SDL_MOUSEBUTTONUP, 639, 479), "7 mouse up 639 479 3"},
        // The left button is what a line without one means.
        {mouseEvent(SDL_MOUSEBUTTONDOWN, 1, 2, SDL_BUTTON_LEFT), "7 mouse down 1 2"},
        {mouseEvent(SDL_MOUSEBUTTONUP, 1, 2, SDL_BUTTON_MIDDLE), "7 mouse up 1 2 2"},
        {quit, ""},
        {active, ""},
        {joystick, ""},
    };
    for (const Case& c : cases) {
        std::optional<ScriptEvent> line = scriptEventFor(7, c.event);
        EXPECT_EQ(line ? formatScriptEvent(*line) : std::string(), c.line);
    }
}

TEST(InputRecorder, WritesEventsAndButtonChangesWithTheirFrames)
{
    Person person;
    std::ostringstream out;
    InputRecorder recorder(person, person, out);

    recorder.beginFrame(0);
    recorder.open();
    person.pending.push_back(keyEvent(SDL_KEYDOWN, 119));
    SDL_Event event;
    ASSERT_TRUE(recorder.next(event));
    EXPECT_EQ(event.key.keysym.sym, 119);
    EXPECT_FALSE(recorder.next(event));

    recorder.beginFrame(3);
    // Button 9 goes down before frame 3's open. It is written as "3 joy down 9", ahead of the
    // mouse event queued later in that frame.
    person.held[9] = true;
    recorder.open();
    // The frame sees the reading of its start even when the button lets go later.
    person.held[9] = false;
    EXPECT_TRUE(recorder.buttonDown(9));
    person.pending.push_back(mouseEvent(SDL_MOUSEBUTTONDOWN, 4, 5));
    while (recorder.next(event)) {
    }

    // The release is first read by frame 4's open, so "joy up" carries frame 4.
    recorder.beginFrame(4);
    recorder.open();
    EXPECT_FALSE(recorder.buttonDown(9));

    EXPECT_EQ(out.str(),
              "0 key down 119\n"
              "3 joy down 9\n"
              "3 mouse down 4 5 3\n"
              "4 joy up 9\n");
}

TEST(InputRecorder, RecordingReplaysTheSameInput)
{
    Person person;
    std::ostringstream out;
    InputRecorder recorder(person, person, out);
    std::vector<std::vector<int>> heldPerFrame;
    // Button 2 is held in frames 1 and 2 only, so the recording holds a down at 1 and an up at 3,
    // plus two events at frame 2.
    for (uint64_t frame = 0; frame < 4; ++frame) {
        recorder.beginFrame(frame);
        person.held[2] = frame == 1 || frame == 2;
        if (frame == 2) {
            person.pending.push_back(keyEvent(SDL_KEYDOWN, 32));
            person.pending.push_back(mouseEvent(SDL_MOUSEMOTION, 8, 9));
        }
        recorder.open();
        SDL_Event event;
        while (recorder.next(event)) {
        }
    }

    std::istringstream script(out.str());
    std::vector<ScriptEvent> events;
    ASSERT_TRUE(parseInputScript(script, "recorded", events)) << out.str();
    ScriptPlayer player(events, nullptr, nullptr);
    std::ostringstream replayed;
    InputRecorder again(player, player, replayed);
    for (uint64_t frame = 0; frame < 4; ++frame) {
        // The player is moved to each frame before the recorder opens it, so open and next read
        // what the script holds for that frame.
        player.beginFrame(frame);
        again.beginFrame(frame);
        again.open();
        SDL_Event event;
        while (again.next(event)) {
        }
    }
    EXPECT_EQ(replayed.str(), out.str());
    // This guards against both recordings being empty, which would make the equality above pass
    // trivially.
    EXPECT_NE(out.str(), "");
}
