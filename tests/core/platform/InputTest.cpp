/*
 * Tests Input's per-poll state: a QueuedEvents fake is given through setEventSource, and each
 * poll() takes every queued event and sets the held, pressed and released flags, lastKey and the
 * mouse position and motion. Pressed, released and lastKey describe only the latest poll; held
 * lasts until the matching release. Key codes outside 0 to keyCount - 1 are dropped. The mouse
 * queries treat every button as button 0, while the pointer queries keep SDL's button number.
 * Without a source, poll reads SDL's own queue.
 */
#include "core/platform/Input.h"

#include "support/TestSupport.h"

#include "support/QueuedEvents.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class InputPolling : public testing::Test {
protected:
    // Events queued in a test are taken on the next poll.
    void SetUp() override { input.setEventSource(&events); }

    QueuedEvents events;
    Input input;
};

}  // namespace

TEST(InputStart, EverythingIsClear)
{
    Input input;
    for (int key = 0; key < Input::keyCount; ++key) {
        ASSERT_FALSE(input.isHeld(key) || input.wasPressed(key) || input.wasReleased(key)) << key;
    }
    EXPECT_FALSE(input.mouseHeld(0));
    EXPECT_EQ(input.mousePosition().x, 0);
    EXPECT_EQ(input.mousePosition().y, 0);
    EXPECT_EQ(input.lastKey(), 0);
}

TEST_F(InputPolling, PressAndReleaseBetweenPollsIsPressedAndReleasedButNotHeld)
{
    // Both events arrive in one poll, so pressed and released are both set, and held is false
    // because the release came last.
    events.key(true, SDLK_SPACE).key(false, SDLK_SPACE);
    input.poll();
    EXPECT_TRUE(input.wasPressed(SDLK_SPACE));
    EXPECT_TRUE(input.wasReleased(SDLK_SPACE));
    EXPECT_FALSE(input.isHeld(SDLK_SPACE));
    EXPECT_EQ(input.lastKey(), SDLK_SPACE);
    input.poll();
    EXPECT_FALSE(input.wasPressed(SDLK_SPACE));
    EXPECT_FALSE(input.wasReleased(SDLK_SPACE));
    // A poll with no key going down resets lastKey to 0.
    EXPECT_EQ(input.lastKey(), 0);
}

TEST_F(InputPolling, HeldKeyIsPressedInTheFirstFrameOnly)
{
    events.key(true, SDLK_a);
    input.poll();
    EXPECT_TRUE(input.isHeld(SDLK_a));
    EXPECT_TRUE(input.wasPressed(SDLK_a));
    for (int frame = 0; frame < 3; ++frame) {
        input.poll();
        EXPECT_TRUE(input.isHeld(SDLK_a));
        EXPECT_FALSE(input.wasPressed(SDLK_a));
        EXPECT_FALSE(input.wasReleased(SDLK_a));
    }
    events.key(false, SDLK_a);
    input.poll();
    EXPECT_FALSE(input.isHeld(SDLK_a));
    EXPECT_TRUE(input.wasReleased(SDLK_a));
    EXPECT_FALSE(input.wasPressed(SDLK_a));
}

TEST_F(InputPolling, LastKeyIsTheLaterOfTwo)
{
    events.key(true, SDLK_w).key(true, SDLK_ESCAPE);
    input.poll();
    EXPECT_EQ(input.lastKey(), SDLK_ESCAPE);
    EXPECT_TRUE(input.isHeld(SDLK_w));
    // A key going up does not change lastKey.
    events.key(true, SDLK_F1).key(false, SDLK_w);
    input.poll();
    EXPECT_EQ(input.lastKey(), SDLK_F1);
}

TEST_F(InputPolling, EveryMouseButtonIsButtonZero)
{
    // A right click counts as button 0; index 2 stays false, and the button event alone sets the
    // position.
    events.mouseButton(true, SDL_BUTTON_RIGHT, 7, 8);
    input.poll();
    EXPECT_TRUE(input.mousePressed(0));
    EXPECT_TRUE(input.mouseHeld(0));
    EXPECT_FALSE(input.mousePressed(2));
    EXPECT_FALSE(input.mouseHeld(2));
    EXPECT_EQ(input.mousePosition().x, 7);
    EXPECT_EQ(input.mousePosition().y, 8);
    events.mouseButton(false, SDL_BUTTON_MIDDLE, 9, 10);
    input.poll();
    EXPECT_FALSE(input.mousePressed(0));
    EXPECT_FALSE(input.mouseHeld(0));
    EXPECT_TRUE(input.mouseReleased(0));
    EXPECT_EQ(input.mousePosition().x, 9);
    EXPECT_EQ(input.mousePosition().y, 10);
    // Indices below 0 or above 2 answer false.
    EXPECT_FALSE(input.mouseReleased(-1));
    EXPECT_FALSE(input.mouseReleased(3));
}

TEST_F(InputPolling, ThePointerButtonsAreAlsoToldApartBySdlsNumber)
{
    events.mouseButton(true, SDL_BUTTON_RIGHT, 7, 8);
    input.poll();
    EXPECT_TRUE(input.pointerPressed(SDL_BUTTON_RIGHT));
    EXPECT_TRUE(input.pointerHeld(SDL_BUTTON_RIGHT));
    EXPECT_FALSE(input.pointerPressed(SDL_BUTTON_LEFT));
    input.poll();
    EXPECT_FALSE(input.pointerPressed(SDL_BUTTON_RIGHT));
    // Held lasts across polls; pressed holds for the first poll only.
    EXPECT_TRUE(input.pointerHeld(SDL_BUTTON_RIGHT));
    events.mouseButton(false, SDL_BUTTON_RIGHT, 9, 10);
    // A release of one button and a press of another in the same poll are tracked separately.
    events.mouseButton(true, SDL_BUTTON_LEFT, 9, 10);
    input.poll();
    EXPECT_TRUE(input.pointerReleased(SDL_BUTTON_RIGHT));
    EXPECT_FALSE(input.pointerHeld(SDL_BUTTON_RIGHT));
    EXPECT_TRUE(input.pointerPressed(SDL_BUTTON_LEFT));
    // -1, 0 and 6 are not SDL button numbers here and answer false.
    for (int outside : {-1, 0, 6})
        EXPECT_FALSE(input.pointerHeld(outside) || input.pointerPressed(outside)) << outside;
}

TEST_F(InputPolling, KeyCodesOutsideTheTableAreIgnored)
{
    // keyCount and 400 are dropped without changing lastKey, which stays q.
    events.key(true, SDLK_q).key(true, Input::keyCount).key(true, 400);
    input.poll();
    EXPECT_EQ(input.lastKey(), SDLK_q);
    EXPECT_FALSE(input.isHeld(Input::keyCount));
    EXPECT_FALSE(input.wasPressed(400));
    EXPECT_FALSE(input.isHeld(-1));
    EXPECT_TRUE(input.isHeld(SDLK_q));
    // The last valid code is kept.
    events.key(true, Input::keyCount - 1);
    input.poll();
    EXPECT_TRUE(input.isHeld(Input::keyCount - 1));
}

TEST_F(InputPolling, MotionSetsPositionAndMovement)
{
    events.motion(100, 200, 3, -4);
    input.poll();
    EXPECT_EQ(input.mousePosition().x, 100);
    EXPECT_EQ(input.mousePosition().y, 200);
    EXPECT_EQ(input.mouseMotion().x, 3);
    EXPECT_EQ(input.mouseMotion().y, -4);
    EXPECT_FALSE(input.mousePressed(0));
    // The position stays until the next mouse event.
    input.poll();
    EXPECT_EQ(input.mousePosition().x, 100);
}

TEST_F(InputPolling, OtherEventsAreTakenAndIgnored)
{
    // Unrelated event types are still taken from the queue, so nothing is left after the poll.
    events.other(SDL_QUIT).other(SDL_ACTIVEEVENT).other(SDL_JOYBUTTONDOWN).key(true, SDLK_p);
    input.poll();
    EXPECT_TRUE(input.wasPressed(SDLK_p));
    SDL_Event left;
    EXPECT_FALSE(events.next(left));
}

TEST(InputSdlQueue, WithoutASourceTheSdlQueueIsRead)
{
    // Video must be up for SDL's queue to work; events already queued are drained first so that
    // only F1 is read.
    ASSERT_NE(ensureVideo(), nullptr);
    SDL_Event drained;
    while (SDL_PollEvent(&drained)) {
    }
    Input input;
    SDL_Event event;
    // The event is zeroed so every field not set below reads as 0.
    std::memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F1;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    input.poll();
    EXPECT_TRUE(input.wasPressed(SDLK_F1));
    EXPECT_EQ(input.lastKey(), SDLK_F1);
}
