#include "audio/SoundSystem.h"

#include "resources/XmlTag.h"

#include <cstdio>
#include <vector>

SoundCache soundCache;

namespace {

// Effects requested since the last playQueued, oldest first. The queue keeps
// the chunks themselves, not the SoundRef records: an object and its SoundSet
// may be destroyed before the queue is played (a level replaced in the same
// frame), while the chunks stay in soundCache for the whole run. Null stands
// for "no effect" and is played as a warning.
struct QueuedSound {
    Mix_Chunk* chunk;
    std::string action;
};

std::vector<QueuedSound>& playQueue()
{
    static std::vector<QueuedSound> queue;
    return queue;
}

}  // namespace

SoundCache::~SoundCache()
{
    // Only frees memory when the audio device is already closed.
    for (auto& entry : chunks_) {
        Mix_FreeChunk(entry.second);
    }
}

void SoundCache::clear()
{
    // The queue may hold chunks of any cache; none of them may be played once
    // this one's are gone.
    playQueue().clear();
    for (auto& entry : chunks_) {
        Mix_FreeChunk(entry.second);
    }
    chunks_.clear();
}

Mix_Chunk* SoundCache::getChunk(const char* fileName)
{
    if (!fileName) {
        fprintf(stderr, "File name is NULL\n");
        return nullptr;
    }
    auto found = chunks_.find(fileName);
    if (found != chunks_.end()) {
        return found->second;
    }
    std::string path = std::string(directory) + fileName;
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
        chunk = Mix_LoadWAV_RW(file, 1);  // the mixer closes the file
    }
    if (!chunk) {
        // Nothing is cached, so the next request tries the file again.
        fprintf(stderr, "Couldn't load %s\n", path.c_str());
        return nullptr;
    }
    chunks_[fileName] = chunk;
    return chunk;
}

void queueSound(const SoundRef* ref, const std::string& action)
{
    playQueue().push_back({ref ? ref->chunk : nullptr, action});
}

size_t queuedSoundCount()
{
    return playQueue().size();
}

void discardQueuedSounds()
{
    playQueue().clear();
}

SoundSet::Sounds& SoundSet::ownSounds()
{
    if (!sounds_)
        sounds_ = std::make_shared<Sounds>();
    else if (sounds_.use_count() > 1)
        sounds_ = std::make_shared<Sounds>(*sounds_);
    return *sounds_;
}

void SoundSet::add(const std::string& action, const std::string& fileName)
{
    files_[action] = fileName;
    Mix_Chunk* chunk = soundCache.getChunk(fileName.c_str());
    if (!chunk) {
        fprintf(stderr, "Failed to load sound %s\n", fileName.c_str());
        return;
    }
    fprintf(stderr, "Loaded sound %s from %s\n", action.c_str(), fileName.c_str());
    ownSounds()[action].chunk = chunk;
}

const SoundRef* SoundSet::get(const std::string& action) const
{
    if (!sounds_)
        return nullptr;
    auto found = sounds_->find(action);
    return found == sounds_->end() ? nullptr : &found->second;
}

void SoundSet::copyFrom(const SoundSet& other)
{
    fprintf(stderr, "Copying sounds...\n");
    // A table shared with other holds its effects already.
    if (!other.sounds_ || other.sounds_ == sounds_)
        return;
    Sounds& mine = ownSounds();
    for (const auto& entry : *other.sounds_)
        mine[entry.first] = entry.second;
    // files_ stays as it is: a copy plays the effects but writes no elements.
}

std::string SoundSet::toXml() const
{
    std::string xml;
    for (const auto& entry : files_) {
        AttributeList attributes{{"action", entry.first}};
        xml += xmlTag("sound", &attributes, TagKind::Open, false);
        xml += xmlEscape(entry.second);
        xml += xmlTag("sound", nullptr, TagKind::Close, true);
    }
    return xml;
}

SoundSystem::~SoundSystem()
{
    if (music_) {
        // Safe after SDL has shut down: then only memory is freed.
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
}

bool SoundSystem::openAudio(int frequency, uint16_t format, int channels, int chunkSize)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "Could not initialize audio subsystem. Turning sound off...\n");
        return false;
    }
    if (Mix_OpenAudio(frequency, format, channels, chunkSize) != 0) {
        fprintf(stderr, "Unable to open audio! Turning sound off...\n");
        return false;
    }
    fprintf(stderr, "Got audio!\n");
    return true;
}

void SoundSystem::loadMusic(const char* fileName)
{
    if (!fileName) {
        return;
    }
    std::string path = std::string(SoundCache::directory) + fileName;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        fprintf(stderr, "Unable to load music: %s\n", fileName);
        return;
    }
    fprintf(stderr, "Loaded music %s!\n", fileName);
    if (music_) {
        Mix_FreeMusic(music_);  // stops it first when it is playing
    }
    music_ = music;
}

void SoundSystem::playMusic()
{
    if (enabled_ == 0) {
        return;
    }
    if (!music_) {
        fprintf(stderr, "Warning: song is NULL\n");
        return;
    }
    fprintf(stderr, "Playing music...\n");
    Mix_PlayMusic(music_, -1);
}

void SoundSystem::stopMusic()
{
    if (music_) {
        Mix_FreeMusic(music_);  // stops it first when it is playing
        music_ = nullptr;
    }
}

void SoundSystem::playQueued()
{
    std::vector<QueuedSound>& queue = playQueue();
    played_.clear();
    if (enabled_ != 0) {
        for (const QueuedSound& sound : queue) {
            if (!sound.chunk) {
                fprintf(stderr, "Warning: sound is NULL\n");
                continue;
            }
            // With every channel busy the effect is dropped; it counts as played
            // all the same, since which channels are busy depends on the mixer's
            // own thread and would make the record differ from run to run.
            Mix_PlayChannel(-1, sound.chunk, 0);
            played_.push_back(sound.action);
        }
    }
    // With sound off the requests are discarded, never played late.
    queue.clear();
}
