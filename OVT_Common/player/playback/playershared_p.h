#pragma once

// Inside the playback layer only: what a player's callers, its thread and its renderer share.

#include "player/playback/player.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ovt::playback {

// A callback slot that can be replaced while the player's thread calls it: a caller takes a
// reference that keeps the callable alive until the call returns.
template <typename Callable>
class CallbackSlot
{
public:
    void set(Callable callable)
    {
        auto next = callable ? std::make_shared<const Callable>(std::move(callable)) : nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callable = std::move(next);
    }
    std::shared_ptr<const Callable> get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_callable;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Callable> m_callable;
};

struct PlayerShared
{
    CallbackSlot<Player::StateCallback> stateCallback;
    CallbackSlot<Player::StatusCallback> statusCallback;
    CallbackSlot<Player::FrameCallback> frameCallback;
    CallbackSlot<Player::RenderCallback> renderCallback;

    std::atomic<float> rate{1.0f};
    std::atomic<bool> mute{false};
    std::atomic<float> brightness{0.0f};
    std::atomic<float> contrast{0.0f};

    void setProperty(const std::string& key, const std::string& value)
    {
        std::lock_guard<std::mutex> lock(propertyMutex);
        properties[key] = value;
    }
    std::string property(const std::string& key) const
    {
        std::lock_guard<std::mutex> lock(propertyMutex);
        const auto it = properties.find(key);
        return it == properties.end() ? std::string() : it->second;
    }

    // The picture renderVideo() draws, with a number that changes with every new picture.
    void setPicture(const VideoFrame& frame)
    {
        std::lock_guard<std::mutex> lock(pictureMutex);
        picture = frame;
        ++pictureSerial;
    }
    VideoFrame currentPicture(uint64_t* serial) const
    {
        std::lock_guard<std::mutex> lock(pictureMutex);
        *serial = pictureSerial;
        return picture;
    }

private:
    mutable std::mutex propertyMutex;
    std::map<std::string, std::string> properties;
    mutable std::mutex pictureMutex;
    VideoFrame picture;
    uint64_t pictureSerial = 0;
};

} // namespace ovt::playback
