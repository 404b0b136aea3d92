/*
 * Tests ScriptPlayer, which hands out through next the scripted events due in the frame passed to
 * beginFrame, followed by whatever the live event queue holds. Scripted joystick presses only set
 * button state: buttonDown answers from them, buttons the script never touched are asked of the
 * live joystick, and open is passed through to it. LiveJoystick counts opens and reports a single
 * held button, so the tests can see when a call reaches the live device.
 */
#include "ScriptPlayer.h"

#include "support/QueuedEvents.h"

#include <gtest/gtest.h>


namespace {

using Kind = ScriptEvent::Kind;

using LiveEvents = QueuedEvents;

class LiveJoystick : public Joystick {
public:
    void open() override { ++opens; }
    bool buttonDown(int button) override { return button == held; }
    // No button the tests ask about is 1000, so nothing reads as held until held is changed.
    int held = 1000;  // none
    int opens = 0;
};

// The events the player hands out in one frame, script and live.
std::vector<SDL_Event> drain(ScriptPlayer& player, uint64_t frame)
{
    // beginFrame must come first; next then fills event with that frame's events until it returns
    // false.
    player.beginFrame(frame);
    std::vector<SDL_Event> events;
    SDL_Event event;
    while (player.next(event)) {
        events.push_back(event);
    }
    return events;
}

}  // namespace

TEST(ScriptPlayer, EventsReachTheirFrameInScriptOrder)
{
    ScriptPlayer player({{1, Kind::KeyDown, 119, 0, 0},
                         {1, Kind::KeyDown, 27, 0, 0},
                         {3, Kind::KeyUp, 119, 0, 0}},
                        nullptr, nullptr);
    EXPECT_TRUE(drain(player, 0).empty());
    std::vector<SDL_Event> first = drain(player, 1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].type, SDL_KEYDOWN);
    EXPECT_EQ(first[0].key.keysym.sym, 119);
    EXPECT_EQ(first[1].key.keysym.sym, 27);
    EXPECT_TRUE(drain(player, 2).empty());
    std::vector<SDL_Event> third = drain(player, 3);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].type, SDL_KEYUP);
    EXPECT_TRUE(drain(player, 4).empty());
}

// Polling frame 2 straight after construction skips frame 1's event instead of delivering it late.
TEST(ScriptPlayer, EventsOfFramesThatWereNotPolledAreDropped)
{
    ScriptPlayer player({{1, Kind::KeyDown, 1, 0, 0}, {2, Kind::KeyDown, 2, 0, 0}}, nullptr,
                        nullptr);
    std::vector<SDL_Event> events = drain(player, 2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keysym.sym, 2);
}

TEST(ScriptPlayer, MouseEventsCarryPositionAndMotionSinceTheLastScriptedPosition)
{
    // The last line's extra field, 3, picks the right button; the down line, which has none, gives
    // the left.
    ScriptPlayer player({{0, Kind::MouseMove, 0, 10, 20},
                         {0, Kind::MouseDown, 0, 15, 25},
                         {0, Kind::MouseMove, 0, 12, 30},
                         {0, Kind::MouseUp, 0, 12, 30, 3}},
                        nullptr, nullptr);
    std::vector<SDL_Event> events = drain(player, 0);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, SDL_MOUSEMOTION);
    EXPECT_EQ(events[0].motion.x, 10);
    // The first move is measured from 0,0, so its motion equals its position; the third is 12 - 15
    // and 30 - 25, measured from the button line's position.
    EXPECT_EQ(events[0].motion.xrel, 10);
    EXPECT_EQ(events[0].motion.yrel, 20);
    EXPECT_EQ(events[1].type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(events[1].button.button, SDL_BUTTON_LEFT);
    EXPECT_EQ(events[1].button.x, 15);
    EXPECT_EQ(events[1].button.y, 25);
    EXPECT_EQ(events[3].button.button, SDL_BUTTON_RIGHT);
    EXPECT_EQ(events[2].motion.xrel, -3);
    EXPECT_EQ(events[2].motion.yrel, 5);
    EXPECT_EQ(events[3].type, SDL_MOUSEBUTTONUP);
}

TEST(ScriptPlayer, JoystickButtonsStayDownUntilTheirUp)
{
    LiveJoystick live;
    ScriptPlayer player({{2, Kind::JoyDown, 8, 0, 0}, {4, Kind::JoyUp, 8, 0, 0}}, nullptr, &live);
    // Indexed by frame: the button goes down in frame 2 and comes up in frame 4.
    const bool expected[] = {false, false, true, true, false, false};
    for (uint64_t frame = 0; frame < 6; ++frame) {
        player.beginFrame(frame);
        player.open();
        EXPECT_EQ(player.buttonDown(8), expected[frame]) << "frame " << frame;
        EXPECT_FALSE(player.buttonDown(9));
        // Joystick lines never reach the event queue.
        SDL_Event event;
        EXPECT_FALSE(player.next(event));
    }
    EXPECT_EQ(live.opens, 6);
    // Negative and large button indices read as up.
    EXPECT_FALSE(player.buttonDown(-1));
    EXPECT_FALSE(player.buttonDown(40));
    // A button the script never names falls through to the live joystick.
    live.held = 13;
    EXPECT_TRUE(player.buttonDown(13));
}

TEST(ScriptPlayer, LiveEventsFollowTheScriptedOnes)
{
    LiveEvents live;
    SDL_Event typed{};
    typed.type = SDL_KEYDOWN;
    typed.key.keysym.sym = SDLK_F1;
    live.pending.push_back(typed);
    // Within one frame the scripted events come before the live queue's.
    ScriptPlayer player({{0, Kind::KeyDown, 27, 0, 0}}, &live, nullptr);
    std::vector<SDL_Event> events = drain(player, 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key.keysym.sym, 27);
    EXPECT_EQ(events[1].key.keysym.sym, SDLK_F1);
}
