/*
 * Produces a reproducible input script by walking frame by frame and, for each kind of input,
 * asking a seeded generator whether it happens in this frame. Key and button presses toggle state
 * kept in two bitsets, so the next pick of the same key or button sends its release. Taps push
 * their release into a list that is emitted at the start of the following frame. The calls to the
 * generator follow a fixed order, so reordering or adding a check changes every script made from a
 * given seed.
 */
#include "RandomInput.h"

#include "core/platform/Joystick.h"

#include <SDL.h>

#include <bitset>
#include <iterator>

namespace {

// SplitMix64: a small generator whose output is fixed by its definition, unlike
// the standard library's distributions.
class Generator {
public:
    // Any seed, zero included, gives a working stream, because next adds a constant to the state
    // before mixing.
    explicit Generator(uint64_t seed) : state_(seed) {}

    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0..count-1; the bias of the modulo is far below anything a soak notices.
    int below(int count) { return static_cast<int>(next() % static_cast<uint64_t>(count)); }
    // True with a chance of one in count. count must be positive, since below takes the remainder
    // by it.
    bool oneIn(int count) { return below(count) == 0; }

private:
    uint64_t state_;
};

// The positions line up with the bits of keysHeld.
const int actionKeys[] = {SDLK_w, SDLK_s, SDLK_a, SDLK_d, SDLK_SPACE, SDLK_PERIOD, SDLK_COMMA};
// Buttons held for a while: the pad and the face buttons.
const int heldButtons[] = {gp2x::buttonUp,     gp2x::buttonLeft,   gp2x::buttonDown,
                           gp2x::buttonRight,  gp2x::buttonScroll, gp2x::buttonAttack,
                           gp2x::buttonJump};
// Buttons tapped: they change modes or the volume.
const int tappedButtons[] = {gp2x::buttonStart, gp2x::buttonSelect, gp2x::buttonVolumeUp,
                             gp2x::buttonVolumeDown};

// Fills every field; x and y stay 0 for key and button events.
ScriptEvent event(uint64_t frame, ScriptEvent::Kind kind, int code, int x = 0, int y = 0)
{
    ScriptEvent made;
    made.frame = frame;
    made.kind = kind;
    made.code = code;
    made.x = x;
    made.y = y;
    return made;
}

}  // namespace

std::vector<ScriptEvent> randomScript(uint64_t seed, uint64_t frames)
{
    using Kind = ScriptEvent::Kind;
    Generator random(seed);
    std::vector<ScriptEvent> script;
    std::vector<ScriptEvent> releases;  // due in the next frame
    std::bitset<std::size(actionKeys)> keysHeld;
    std::bitset<std::size(heldButtons)> buttonsHeld;
    int pointerX = 320;  // the middle of the screen
    int pointerY = 240;
    for (uint64_t frame = 0; frame < frames; ++frame) {
        // Releases queued in the last frame are stamped with this frame, so each lands exactly one
        // frame after its press.
        for (ScriptEvent& release : releases) {
            release.frame = frame;
            script.push_back(release);
        }
        releases.clear();
        // In one frame out of six, a randomly chosen action key is toggled: pressed if it was up,
        // released if it was held.
        if (random.oneIn(6)) {
            size_t key = static_cast<size_t>(random.below(static_cast<int>(keysHeld.size())));
            script.push_back(event(frame, keysHeld[key] ? Kind::KeyUp : Kind::KeyDown,
                                   actionKeys[key]));
            keysHeld.flip(key);
        }
        if (random.oneIn(400)) {
            script.push_back(event(frame, Kind::KeyDown, SDLK_ESCAPE));
            releases.push_back(event(frame, Kind::KeyUp, SDLK_ESCAPE));
        }
        // The pointer jumps to any point in 0..639 by 0..479, and later clicks use this last
        // position.
        if (random.oneIn(40)) {
            pointerX = random.below(640);
            pointerY = random.below(480);
            script.push_back(event(frame, Kind::MouseMove, 0, pointerX, pointerY));
        }
        if (random.oneIn(150)) {
            script.push_back(event(frame, Kind::MouseDown, 0, pointerX, pointerY));
            releases.push_back(event(frame, Kind::MouseUp, 0, pointerX, pointerY));
        }
        if (random.oneIn(60)) {
            size_t button =
                static_cast<size_t>(random.below(static_cast<int>(buttonsHeld.size())));
            script.push_back(event(frame, buttonsHeld[button] ? Kind::JoyUp : Kind::JoyDown,
                                   heldButtons[button]));
            buttonsHeld.flip(button);
        }
        // Taps pick one of the four tapped buttons with equal chance.
        if (random.oneIn(500)) {
            int button = tappedButtons[random.below(static_cast<int>(std::size(tappedButtons)))];
            script.push_back(event(frame, Kind::JoyDown, button));
            releases.push_back(event(frame, Kind::JoyUp, button));
        }
    }
    return script;
}
