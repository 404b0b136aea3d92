#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One loaded effect; the chunk belongs to the SoundCache.
struct SoundRef {
    Mix_Chunk* chunk = nullptr;
};

// Program-wide: every effect file of ./data/sounds/ is loaded at most once per run.
class SoundCache {
public:
    static constexpr const char* directory = "./data/sounds/";

    SoundCache() = default;
    ~SoundCache();
    SoundCache(const SoundCache&) = delete;
    SoundCache& operator=(const SoundCache&) = delete;

    // fileName may be null. None when the file cannot be loaded (tried again next time).
    Mix_Chunk* getChunk(const char* fileName);
    // How many effects are loaded.
    size_t size() const { return chunks_.size(); }
    // Frees every loaded effect (halting the channels that play one) and drops
    // the queued effects, which are chunks of this cache: for long-lived
    // processes that load many configurations one after another, once no sound
    // set uses the effects any more.
    void clear();

private:
    std::map<std::string, Mix_Chunk*> chunks_;
};

extern SoundCache soundCache;

// Requests an effect for this frame; ref may be null (played as a warning).
// action is the name it was asked for by, kept for what playQueued reports.
void queueSound(const SoundRef* ref, const std::string& action = std::string());
// Number of effects waiting to be played.
size_t queuedSoundCount();
// Forgets the effects queued so far without playing them.
void discardQueuedSounds();

// An object's table from action name to effect.
class SoundSet {
public:
    SoundSet() = default;
    // The same effects and file names (copyFrom, for templates, keeps the file
    // names out and says so).
    // The same effects and file names, the effects' table shared with other
    // (a level's snapshots copy every object again and again; play never
    // changes a table, and add and copyFrom give a set a table of its own).
    // copyFrom, for templates, keeps the file names out and says so.
    SoundSet(const SoundSet& other) = default;
    SoundSet& operator=(const SoundSet& other) = default;

    void add(const std::string& action, const std::string& fileName);
    // The effect of that action, or null.
    const SoundRef* get(const std::string& action) const;
    void copyFrom(const SoundSet& other);
    std::string toXml() const;

    const std::map<std::string, std::string>& files() const { return files_; }

private:
    using Sounds = std::map<std::string, SoundRef>;
    // The table, ready to be changed: a new one while none is held or another
    // set shares it.
    Sounds& ownSounds();

    std::shared_ptr<Sounds> sounds_;  // none while the set has no effect
    std::map<std::string, std::string> files_;
};

// The audio device, the on/off setting and the current music.
class SoundSystem {
public:
    SoundSystem() = default;
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    static bool openAudio(int frequency, uint16_t format, int channels, int chunkSize);
    void setEnabled(int32_t value) { enabled_ = value; }
    int32_t enabled() const { return enabled_; }
    // fileName may be null (nothing happens).
    void loadMusic(const char* fileName);
    void playMusic();
    // Stops and forgets the current music, if any.
    void stopMusic();
    void playQueued();
    // The action names of the effects the last playQueued handed to the mixer,
    // in order; empty after forgetPlayed (headless runs trace them per frame).
    const std::vector<std::string>& played() const { return played_; }
    void forgetPlayed() { played_.clear(); }

    bool hasMusic() const { return music_ != nullptr; }

private:
    Mix_Music* music_ = nullptr;
    int32_t enabled_ = 1;
    std::vector<std::string> played_;
};
